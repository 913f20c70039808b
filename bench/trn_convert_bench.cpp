// The translators of the ANSYS growth loops on a block of n * n * n bricks
// ("Brick1I"): the neutral file with a constraint per bottom node, a force
// per top node, a pressure per ten elements and a node group, translated
// into an ANSYS deck; and a displacement listing of every node (in pages
// of 50 lines under their headers) translated into the FE result file.
// Sizes 46 and 99: about 10^5 and 10^6 nodes. Counters: nodes, the time
// per node (near-linear: 10 times the nodes in at most 12 times the time)
// and the input read per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Trn/trn_ansys_convert.h"
#include "bench_quiet.h"
#include "support/tmpdir.h"

namespace {

std::string marker(const std::string& tag) {
  std::string m = "#" + tag;
  m.resize(38, '-');
  return m + "#\n";
}

std::string block_fem(int n) {
  const int side = n + 1;
  auto id = [&](int i, int j, int k) { return i + side * (j + side * k); };
  const int nodes = side * side * side;
  const int elems = n * n * n;
  std::string s = marker("CNT") + std::to_string(nodes) + " " + std::to_string(elems) + " 0 0\n" +
                  marker("CS") + marker("ND");
  char buf[256];
  for (int k = 0; k < side; ++k)
    for (int j = 0; j < side; ++j)
      for (int i = 0; i < side; ++i) {
        std::snprintf(buf, sizeof buf, "%d  %12.6f %12.6f %12.6f\n", id(i, j, k), double(i), double(j),
                      double(k));
        s += buf;
      }
  s += marker("EL");
  int e = 0;
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%d  Brick1I  0  8\n%10d%10d%10d%10d%10d%10d%10d%10d\n", e++,
                      id(i, j, k + 1), id(i, j, k), id(i + 1, j, k), id(i + 1, j, k + 1),
                      id(i, j + 1, k + 1), id(i, j + 1, k), id(i + 1, j + 1, k), id(i + 1, j + 1, k + 1));
        s += buf;
      }
  s += marker("DBC") + "D " + std::to_string(side * side) + "\n";
  for (int v = 0; v < side * side; ++v) s += std::to_string(v) + " z 0.000000\n";
  s += marker("FBC") + "F  " + std::to_string(side * side) + "\n";
  for (int v = nodes - side * side; v < nodes; ++v) s += std::to_string(v) + "  z        -10\n";
  s += marker("PBC") + "CP " + std::to_string((elems + 9) / 10) + "\n";
  for (int el = 0; el < elems; el += 10) s += std::to_string(el) + " 2 1.5\n";
  s += marker("GRP") + "node  BOTTOM  " + std::to_string(side * side) + "\n";
  for (int v = 0; v < side * side; ++v) {
    std::snprintf(buf, sizeof buf, "%10d", v);
    s += buf;
    if (v % 8 == 7) s += "\n";
  }
  return s + "\n" + marker("END");
}

std::string listing(int nodes) {
  std::string s;
  char buf[160];
  for (int v = 1; v <= nodes; ++v) {
    if ((v - 1) % 50 == 0) s += "\n PRINT U    NODAL SOLUTION PER NODE\n\n    NODE       UX           UY           UZ\n";
    std::snprintf(buf, sizeof buf, "%8d  %.4E  %.4E  %.4E\n", v, 1e-4 * v, -2e-5 * v, 3e-6);
    s += buf;
  }
  return s;
}

void finish(benchmark::State& state, double nodes, size_t bytes) {
  state.counters["nodes"] = nodes;
  state.counters["per_node"] = benchmark::Counter(nodes * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

void bm_fem_to_deck(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  kt::TempDir dir;
  const std::string text = block_fem(n);
  const std::string fem = dir.write("block.fem", text);
  const std::string cdb = dir.file("block.cdb");
  Quiet quiet;
  for (auto _ : state) {
    if (!ans_convert_fem_cdb(1, fem.c_str(), 0, nullptr, 1, cdb.c_str(), 0, 0)) {
      state.SkipWithError("the neutral file was not translated");
      break;
    }
  }
  quiet.end();
  finish(state, static_cast<double>(n + 1) * (n + 1) * (n + 1), text.size());
}

void bm_listing_to_ffr(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int nodes = (n + 1) * (n + 1) * (n + 1);
  kt::TempDir dir;
  const std::string text = listing(nodes);
  const std::string dsp = dir.write("block.dsp", text);
  const std::string ffr = dir.file("block.ffr");
  Quiet quiet;
  for (auto _ : state) {
    if (!ans_convert_results(1, dsp.c_str(), 0, nullptr, 0, nullptr, 1, ffr.c_str())) {
      state.SkipWithError("the listing was not translated");
      break;
    }
  }
  quiet.end();
  finish(state, nodes, text.size());
}

BENCHMARK(bm_fem_to_deck)->Arg(46)->Arg(99)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(bm_listing_to_ffr)->Arg(46)->Arg(99)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
