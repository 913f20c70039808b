// FE results read back and M-integral factors along a crack front. Time per
// node should stay flat across the sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_ffr.h"
#include "Gbl/gbl_mint.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "support/fem_front.h"

namespace {

// An n^3 lattice of 8-node bricks in the FE tables (no mesh vertices, so no
// crack faces) and a results file with one "D" line per node.
std::string lattice(int n) {
  gbl_fem_done();
  const int m = n + 1;
  // A side of n bricks has n + 1 nodes, so n = 45 gives 46^3 = 97336 nodes but 45^3 = 91125
  // elements.
  num_global_nodes = m * m * m;
  global_nodes = static_cast<FemNode*>(utl_calloc(unsigned(num_global_nodes), sizeof(FemNode)));
  // The id grows fastest with i, then j, then k. The connectivity below and the "D" lines both
  // rely on this order, so the three loops must stay nested this way.
  for (int k = 0, id = 0; k < m; ++k)
    for (int j = 0; j < m; ++j)
      for (int i = 0; i < m; ++i, ++id) {
        FemNode& nd = global_nodes[id];
        nd.index = id;
        nd.x = float(i);
        nd.y = float(j);
        nd.z = float(k);
        nd.ent_id = -1;
      }
  num_elems = n * n * n;
  elem_table = static_cast<FemElem*>(utl_calloc(unsigned(num_elems), sizeof(FemElem)));
  // Gives the id the node loop assigned to lattice point (i, j, k): with m = 46, point (1, 2, 3)
  // is 1 + 46 * (2 + 46 * 3) = 6441.
  auto at = [m](int i, int j, int k) { return i + m * (j + m * k); };
  for (int k = 0, e = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i, ++e) {
        FemElem& el = elem_table[e];
        el.type = 9;
        el.num_nodes = 8;
        // The four corners at level k in turn around the face, then the four above them at k + 1
        // in the same turn.
        const int c[8] = {at(i, j, k),     at(i + 1, j, k),     at(i + 1, j + 1, k),     at(i, j + 1, k),
                          at(i, j, k + 1), at(i + 1, j, k + 1), at(i + 1, j + 1, k + 1), at(i, j + 1, k + 1)};
        for (int p = 0; p < 8; ++p) el.nodes[p] = c[p];
      }
  const std::string path = "/tmp/kalv_bench_" + std::to_string(n) + ".ffr";
  FILE* fp = std::fopen(path.c_str(), "w");
  // Node numbers are written from 0, matching the index fields set above; node 1000 gets 1e-3,
  // -1e-3 and 0.5.
  for (int i = 0; i < num_global_nodes; ++i)
    std::fprintf(fp, "D %d %e %e %e\n", i, i * 1e-6, -i * 1e-6, 0.5);
  std::fclose(fp);
  return path;
}

void BM_FfrReadAndResponseSet(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::string path = lattice(n);
  // Sized from the global count that lattice() has just set, so the lattice must be built first.
  std::vector<FemNodeResultRec> table(static_cast<std::size_t>(num_global_nodes));
  for (auto _ : state) {
    FILE* fp = std::fopen(path.c_str(), "r");
    // Each pass starts from blank records, so nothing read in the pass before can carry over; the
    // clearing is part of the measured time.
    std::fill(table.begin(), table.end(), FemNodeResultRec{});
    if (!gbl_fem_read_results(fp, table.data(), path.c_str())) state.SkipWithError("read failed");
    std::fclose(fp);
    if (!gbl_fem_dsp_mrp(table.data(), 0)) state.SkipWithError("no response set");
  }
  state.counters["nodes"] = num_global_nodes;
  // Inverted rate, hence seconds per node: a pass of 100 ms over 97336 nodes shows as about
  // 1.03e-6.
  state.counters["per_node"] = benchmark::Counter(double(num_global_nodes),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
  gbl_fem_done();
  std::remove(path.c_str());
}
// 46^3 ~ 1.0e5, 66^3 ~ 3.0e5, 99^3 = 1.0e6 nodes.
BENCHMARK(BM_FfrReadAndResponseSet)->Arg(45)->Arg(66)->Arg(99)->Unit(benchmark::kMillisecond);

void BM_MintegralFront(benchmark::State& state) {
  const int nodes = int(state.range(0));
  kt::FrontMesh fm;
  gbl_fem_done();
  // The lambda ignores its position argument, so the three prescribed factors are the same all
  // along the front.
  kt::make_front(fm, nodes - 1, 0.1, 0.02, 0.05, 200000, 0.3, [](double, double K[3]) {
    K[0] = 1;
    K[1] = 0.2;
    K[2] = 0.1;
  });
  fm.front.end_option = 0;
  const int echo = print_echo;
  print_echo = 0;  // no end-treatment line per evaluation
  for (auto _ : state) {
    int count = 0;
    FemSifRec* recs = nullptr;
    if (!gbl_fem_front_Mintegral(fm.front, &count, &recs)) state.SkipWithError("no factors");
    // The array is handed over to the caller on each pass and is released here, inside the timing.
    if (recs) utl_free(recs);
  }
  state.counters["per_node"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
  print_echo = echo;
  gbl_fem_done();
}
BENCHMARK(BM_MintegralFront)->Arg(24)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

}  // namespace
