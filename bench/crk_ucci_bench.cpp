// Crack closure of point stresses at one front point: the search over the
// integration lengths and trimmed parts of a line of nd divisions. The
// calibration integrals are made once for all front points of a front; the
// per-point cost is the search itself (cubic in nd at most).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "CrkObj/crk_crack.h"

namespace {

void fill_tables(int nd, double L, double E, double nu, std::vector<double>* s,
                 std::vector<double>* d) {
  const double K[3] = {100.0, 40.0, 20.0};
  const double c[3] = {1 - nu * nu, 1 - nu * nu, 1 + nu};
  const double g[2] = {0.2113248, 0.7886751};
  const double dl = L / nd;
  s->assign(static_cast<size_t>(nd) * 6, 0.0);
  d->assign(static_cast<size_t>(nd) * 6, 0.0);
  for (int row = 0; row < nd; ++row)
    for (int m = 0; m < 3; ++m)
      for (int q = 0; q < 2; ++q) {
        double sg, dd;
        // A little noise so the search has a real minimum to find.
        const double f = 1.0 + 0.01 * std::sin(7.0 * row + m + q);
        field1((row + g[q]) * dl, K[m], L, c[m], E, &sg, &dd);
        (*s)[static_cast<size_t>(row) * 6 + 2 * m + q] = sg * f;
        (*d)[static_cast<size_t>(row) * 6 + 2 * m + q] = dd;
      }
}

// computeUCCI's work for one front point of a front of 25 points: the
// point's search plus its share of the calibration integrals.
void BM_ComputeUcciPerFrontPoint(benchmark::State& state) {
  const int nd = static_cast<int>(state.range(0));
  const double L = 1.0, E = 1000.0, nu = 0.3;
  const int front_points = 25;
  std::vector<double> s, d;
  fill_tables(nd, L, E, nu, &s, &d);
  const auto* st = reinterpret_cast<const double(*)[6]>(s.data());
  const auto* dt = reinterpret_cast<const double(*)[6]>(d.data());
  for (auto _ : state) {
    CrkUcciCache cache;
    crk_ucci_cache(nd, L, &cache);
    for (int p = 0; p < front_points; ++p) {
      CrkUcciResult res;
      crk_ucci_point(cache, nu, E, st, dt, &res);
      benchmark::DoNotOptimize(res.K[0]);
    }
  }
  state.SetItemsProcessed(state.iterations() * front_points);
  state.SetComplexityN(nd);
}
BENCHMARK(BM_ComputeUcciPerFrontPoint)->Arg(16)->Arg(64)->Arg(256)->Complexity()->Unit(
    benchmark::kMicrosecond);

}  // namespace
