// Building the analysis model (node and element tables, coordinates,
// connectivity and element boxes) of a plane plate meshed with N x N
// quadrilaterals, for about 10^3, 10^4 and 10^5 elements per layer: one
// layer, and two layers joined by rivets and adhesive (a node per layer,
// every node list rewritten to its layer's nodes). Each iteration clears
// the program's current flag and rebuilds from the mesh. Counters:
// elements built and the time per element (seconds), which stays within a
// factor of 2 across the sizes.
#include <benchmark/benchmark.h>

#include "bench_program.h"
#include "Ait/Ait.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Utl/utl_echo.h"
#include "support/ait_models.h"
#include "support/geo_models.h"

namespace {

void bm_initialize(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool layered = state.range(1) != 0;
  bench_program_once();
  kt::MshFace m = kt::ait_plate(n, n);
  if (!m.ok) {
    state.SkipWithError("the plate was not meshed");
    return;
  }
  if (layered) kt::ait_layered_gp(m.geo, {{0.0f, 2}, {0.01f, 0}});
  gbl_kalvcurr(SET_INTERP_ORDER, 0, 0);
  long elems = 0;
  for (auto _ : state) {
    gbl_kalvcurr(CLR_AIT_VALID, 0, 0);
    if (AitInitialize(aitGET) != AIT_OK) {
      state.SkipWithError("the analysis model was not built");
      break;
    }
    elems += ait_num_elements;
  }
  state.counters["elements"] = double(ait_num_elements);
  state.counters["per_element"] =
      benchmark::Counter(double(elems), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  ait_Reset();
  kt::geo_clear();
  gas_init();
}

BENCHMARK(bm_initialize)
    ->ArgsProduct({{32, 100, 316}, {0, 1}})
    ->ArgNames({"n", "layers2"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
