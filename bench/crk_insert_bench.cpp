// Flaw insertion of each template into a 10 x 10 x 10 block.
//
// BM_InsertFlaw/<template>/<factor>: the template at its default front
// point count times factor (1 and 4), inserted from its record into a new
// block each iteration (the block's making is not timed). The time per
// front point ("per_point") should stay within 2x between the two factors
// (near-linear).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "CrkObj/crk_lib.h"
#include "Err/err.h"
#include "Gbl/gbl_newgeom.h"
#include "Utl/utl_echo.h"
#include "support/crack_blocks.h"
#include "support/red_fixtures.h"

namespace {

struct Template {
  const char* name;
  float len[4];
  float trans[3];
  int points;  // default front points
};

// Placed so that each one lies in the block as its shape asks: the corner,
// a face, the centre.
const Template kTemplates[] = {
    {"QrtrEllipse", {1, 1, 0, 0}, {0, 0, 5}, 24},
    {"HalfEllipse", {1, 1, 0, 0}, {5, 0, 5}, 48},
    {"FullEllipse", {1, 1, 0, 0}, {5, 5, 5}, 128},
    {"PartEllipse", {1, 1, 90, 0}, {0, 0, 5}, 128},
    {"ExtHalfEllipse", {1, 1, 1, 0}, {5, 0, 5}, 128},
    {"ThroughCrk", {1, 1, 1, 10}, {0, 0, 5}, 48},
};


void BM_InsertFlaw(benchmark::State& state) {
  const Template& t = kTemplates[state.range(0)];
  const int points = t.points * static_cast<int>(state.range(1));
  err_kalv();
  print_echo = 0;
  _ArbCrackInfo info{};
  std::snprintf(info.crack_type, sizeof info.crack_type, "%s", t.name);
  for (int i = 0; i < 4; i++) info.crk_len[i] = t.len[i];
  for (int i = 0; i < 3; i++) info.trans[i] = t.trans[i];
  info.num_pts = points;
  int inserted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    kt::crk_blocks_init();
    gbl_install_crk_hooks();
    if (!kt::crk_box(10)) state.SkipWithError("the block was not made");
    state.ResumeTiming();
    inserted += crk_lib_CreateFlaw(&info);
    state.PauseTiming();
    kt::crk_blocks_clear();
    state.ResumeTiming();
  }
  state.SetLabel(t.name);
  state.counters["inserted"] = benchmark::Counter(double(inserted), benchmark::Counter::kAvgIterations);
  state.counters["per_point"] = benchmark::Counter(
      double(points), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_InsertFlaw)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1, 4}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
