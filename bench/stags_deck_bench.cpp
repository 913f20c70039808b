// Writing the STAGS model deck of a plane plate of N x N quadrilaterals in
// two layers riveted at every interior vertex (a spring element with its
// tables and reference node per rivet), for about 10^3, 10^4 and 10^5
// quadrilaterals per layer, with stiff springs to the rivet pattern nodes
// (option 0) and without a pattern. The analysis model and the element maps are built
// once; each iteration writes the whole deck to /dev/null. Counters:
// elements (both layers) and the time per element, which stays within a
// factor of 2 across the sizes.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_program.h"
#include "Ait/Ait.h"
#include "Ait/ait_cplr.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_state.h"
#include "Utl/utl_echo.h"
#include "support/geo_models.h"
#include "support/stags_models.h"

namespace {

void bm_model_deck(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool pattern = state.range(1) != 0;
  bench_program_once();
  kt::MshFace m = kt::stags_riveted_grid(n, n);
  if (!m.ok) {
    state.SkipWithError("the plate was not meshed");
    return;
  }
  AitSetGblAnalParams(0, 2);
  if (!AitSTAGInitialize(aitGET)) {
    state.SkipWithError("the analysis model was not built");
    return;
  }
  DgbRunSTAGS run = kt::stags_run();
  run.rivet_pattern = pattern ? 1 : 0;
  run.rivet_ptn_opt = 0;
  FILE* sink = std::fopen("/dev/null", "w");
  long elems = 0;
  for (auto _ : state) {
    if (!ait_writeSTAGSInp(sink, "plate", &run, nullptr)) {
      state.SkipWithError("the deck was not written");
      break;
    }
    elems += ait_num_elements;
  }
  std::fclose(sink);
  state.counters["elements"] = double(ait_num_elements);
  state.counters["per_element"] =
      benchmark::Counter(double(elems), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  AitSTAGDone();
  ait_Reset();
  kt::geo_clear();
  gas_init();
}

BENCHMARK(bm_model_deck)
    ->ArgsProduct({{32, 100, 316}, {0, 1}})
    ->ArgNames({"n", "pattern"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
