// The tetrahedral mesher end to end on closed test boundaries (cube,
// icosphere, holed block) of growing size. Counters: tets (elements made),
// tets/s, created nodes, the smallest shape measure and the share of
// elements below shape 0.2; every mesh is checked for conformity first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Msh3D/msh3d.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "support/tet_check.h"

namespace {

struct Result {
  int ok = 0, ngen = 0, nelem = 0;
  double min_shape = 1.0, low_share = 0.0;
  std::string check;
};

Result run(const kt::TetBoundary& b, bool check) {
  std::vector<std::array<double, 3>> coords = b.pts;
  std::vector<std::array<int, 3>> tris = b.tris;
  std::vector<double*> np;
  for (auto& p : coords) np.push_back(p.data());
  std::vector<int*> fp;
  for (auto& t : tris) fp.push_back(t.data());
  std::vector<int> tn(b.pts.size());
  for (size_t i = 0; i < tn.size(); ++i) tn[i] = static_cast<int>(i);
  Result r;
  double* gen = nullptr;
  int* tgen = nullptr;
  int* el = nullptr;
  int keep = print_echo;
  print_echo = 0;
  r.ok = Msh3DGeneration(1, 1, 0.4, 1e-6, 0, static_cast<int>(b.pts.size()),
                         static_cast<int>(b.tris.size()), np.data(), tn.data(), fp.data(), &r.ngen,
                         &gen, &tgen, &r.nelem, &el);
  print_echo = keep;
  if (r.ok && check) {
    std::vector<std::array<double, 3>> pts = b.pts;
    for (int i = 0; i < r.ngen; ++i) pts.push_back({gen[3 * i], gen[3 * i + 1], gen[3 * i + 2]});
    std::vector<std::array<int, 4>> tets;
    int low = 0;
    for (int e = 0; e < r.nelem; ++e) {
      std::array<int, 4> t = {el[4 * e], el[4 * e + 1], el[4 * e + 2], el[4 * e + 3]};
      tets.push_back(t);
      double v, s;
      if (Msh3DTetShapeMeasure(pts[t[0]].data(), pts[t[1]].data(), pts[t[2]].data(),
                               pts[t[3]].data(), &v, &s)) {
        r.min_shape = std::min(r.min_shape, s);
        if (s < 0.2) ++low;
      }
    }
    r.low_share = r.nelem ? double(low) / r.nelem : 0.0;
    r.check = kt::tet_check_mesh(b, pts, tets);
  }
  if (gen) utl_free(gen);
  if (tgen) utl_free(tgen);
  if (el) utl_free(el);
  Msh3DOctFreeAll();
  return r;
}

void report(benchmark::State& state, const kt::TetBoundary& b) {
  Result first = run(b, true);
  if (!first.ok || !first.check.empty()) {
    state.SkipWithError(("mesh failed: " + first.check).c_str());
    return;
  }
  for (auto _ : state) {
    Result r = run(b, false);
    benchmark::DoNotOptimize(r.nelem);
  }
  state.counters["tets"] = first.nelem;
  state.counters["created"] = first.ngen;
  state.counters["min_shape"] = first.min_shape;
  state.counters["below_0.2"] = first.low_share;
  state.counters["tets/s"] = benchmark::Counter(double(first.nelem) * state.iterations(),
                                                benchmark::Counter::kIsRate);
}

void BM_Cube(benchmark::State& s) { report(s, kt::tet_cube(static_cast<int>(s.range(0)))); }
void BM_Icosphere(benchmark::State& s) {
  report(s, kt::tet_icosphere(static_cast<int>(s.range(0))));
}
void BM_HoledBlock(benchmark::State& s) {
  report(s, kt::tet_holed_block(static_cast<int>(s.range(0))));
}

BENCHMARK(BM_Cube)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Icosphere)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HoledBlock)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
