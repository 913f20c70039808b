// The subregion about a closed crack front.
//
// BM_FrontRegion/<edges>/<rings>: a penny of <edges> chords (5, 10, 25, 50)
// in the unit block, its tube built with <rings> rings along the front (5,
// 25), edges subdivided, no volume mesh; the block's making is not timed.
// The time per front edge ("per_edge") should stay within 2x over the
// table: the build is near-linear in the edges, and the rings only add
// points to the edges along the front ("per_edge_ring" then falls with
// more rings).
#include <benchmark/benchmark.h>

#include <string>

#include "Dgb/dgb_hook.h"
#include "Err/err.h"
#include "Gbl/gbl_crkncl.h"
#include "Utl/utl_echo.h"
#include "support/crack_blocks_ait.h"

namespace {

void BM_FrontRegion(benchmark::State& state) {
  const int edges = static_cast<int>(state.range(0));
  const int rings = static_cast<int>(state.range(1));
  err_kalv();
  print_echo = 0;
  int built = 0;
  for (auto _ : state) {
    state.PauseTiming();
    kt::crk_program_init();
    const kt::CrkBlockCrack c = kt::crk_penny_fan_block(edges, 0.3f, 2);
    if (!c.ok) state.SkipWithError("the penny was not made");
    Edge* fe = nullptr;
    OdcSendMsg(c.crack, "getFrontEdge", OdcPtrArg(&fe));
    CrkObjEdgeDsc d{c.crack, fe, nullptr};
    // Radius, no cut, subdivided, the rings, no volume mesh.
    DgbAnswerClear();
    DgbAnswerItem(2, "0.02");
    DgbAnswerItem(3, "0");
    DgbAnswerItem(6, "1");
    DgbAnswerItem(10, std::to_string(rings).c_str());
    DgbAnswerItem(11, "0");
    DgbAnswerButton("Accept");
    state.ResumeTiming();
    built += gbl_add_crkfrtreg(&d);
    state.PauseTiming();
    kt::crk_program_clear();
    state.ResumeTiming();
  }
  state.counters["built"] = benchmark::Counter(double(built), benchmark::Counter::kAvgIterations);
  state.counters["per_edge"] = benchmark::Counter(
      double(edges), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["per_edge_ring"] = benchmark::Counter(
      double(edges * rings),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_FrontRegion)
    ->ArgsProduct({{5, 10, 25, 50}, {5, 25}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
