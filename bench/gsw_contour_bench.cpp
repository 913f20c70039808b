// Contour build of the result window on plates of n x n quadrilaterals
// with stored boundary-element results (10^4 and about 10^5 elements): the
// patches with their node values and automatic range, unsmoothed and
// smoothed (each node value the mean over the elements about the node),
// and the cutting of all patches into ten bands. All should grow near
// linearly with the element count.
#include <benchmark/benchmark.h>

#include <vector>

#include "Ctr/ctr_contour.h"
#include "Gsw/gsw_contour.h"
#include "Gsw/gsw_filter.h"
#include "Gsw/result_models.h"
#include "bench_plates.h"

namespace {

// A plate of n x n elements, sigma_zz = x + y; built once per size.
void plate(int n) {
  if (kb::bench_plate(n))
    kt::store_results(kt::no_displacement, [](const Ait3DVect& p, int) { return p.x + p.y; });
}

void BM_ContourPatches(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int smooth = static_cast<int>(state.range(1));
  plate(n);
  const GswFilterSet none = {};
  float range[2] = {0, 0};
  // In a batch run the patches and range are built and nothing is drawn.
  for (auto _ : state) gsw_ContourUndeformMesh(nullptr, smooth, 0, range, SIGMA_ZZ, none, none, none);
  state.counters["elements"] = ait_num_elements;
  state.counters["max"] = range[1];
  state.SetComplexityN(ait_num_elements);
}
BENCHMARK(BM_ContourPatches)
    ->Args({100, 0})
    ->Args({316, 0})
    ->Args({100, 1})
    ->Args({316, 1})
    ->Unit(benchmark::kMillisecond);

void Count(void* data, int n, TdgVertex*, int) { *static_cast<long*>(data) += n; }

void BM_BandCut(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  plate(n);
  std::vector<ConPatch> patches(static_cast<size_t>(ait_num_elements));
  for (int e = 1; e <= ait_num_elements; ++e)
    gsw_ElementPatch(e, 0, SIGMA_ZZ, 0, 0, &patches[static_cast<size_t>(e - 1)]);
  float levels[9];
  for (int i = 0; i < 9; ++i) levels[i] = 2.0f * (i + 1) / 10;
  long pts = 0;
  for (auto _ : state)
    for (const ConPatch& p : patches)
      ConTdContour(static_cast<int>(p.vcnt), p.vert, p.value, 9, levels, Count, &pts);
  benchmark::DoNotOptimize(pts);
  state.counters["elements"] = ait_num_elements;
  state.SetComplexityN(ait_num_elements);
}
BENCHMARK(BM_BandCut)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);

}  // namespace
