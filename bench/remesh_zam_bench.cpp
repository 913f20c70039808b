// Remeshing of the crack surfaces after a growth step.
//
// BM_RemeshPenny: the penny of radius 0.2 in the unit block as a fan of n
// triangles and one ring of n quadrilaterals (n = 24, 48, 96 front
// chords), its crack faces seeded and the whole surface meshed again by
// gbl_auto_Remesh_ZAM with the crack's own front count. Only the remeshing
// is timed; "per_face" (the time per crack face) should stay within 2x
// across the counts (near-linear in the crack faces).
#include <benchmark/benchmark.h>

#include "Err/err.h"
#include "Gbl/gbl_auto.h"
#include "Utl/utl_echo.h"
#include "support/crack_blocks_ait.h"

namespace {

void BM_RemeshPenny(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  err_kalv();
  int ok = 0, runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    kt::crk_program_init();
    print_echo = 0;
    const kt::CrkBlockCrack c = kt::crk_penny_fan_block(n, 0.2f, 2);
    float q = 1.3f, b = 0.8f;
    state.ResumeTiming();
    if (c.ok) ok += gbl_auto_Remesh_ZAM(0, 0, &q, &b, 0);
    state.PauseTiming();
    ++runs;
    kt::crk_program_clear();
    print_echo = 1;
    state.ResumeTiming();
  }
  state.counters["ok"] = runs > 0 ? double(ok) / runs : 0.0;
  state.counters["per_face"] = benchmark::Counter(double(2 * n) * state.iterations(),
                                                  benchmark::Counter::kIsRate |
                                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_RemeshPenny)->Arg(24)->Arg(48)->Arg(96)->Unit(benchmark::kMillisecond);

}  // namespace
