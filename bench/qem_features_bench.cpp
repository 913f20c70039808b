// The radial-edge build of a box whose sides are n x n planar quads
// (6 n^2 patches), then its key features and their extraction: twelve
// chains of n edges, six loops. Feature lookups go through sets and the loop
// search stays within its step bound, so the whole should grow about
// linearly with the patches.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Dgb/dgb_hook.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Red/red_features.h"
#include "support/qem_boxes.h"

namespace {

void BM_BoxFeatures(benchmark::State& state) {
  const int n = int(state.range(0));
  print_echo = 0;
  utl_free(utl_malloc(8));
  for (auto _ : state) {
    state.PauseTiming();
    auto model = static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new"));
    qem_add_box_quads(model, n);
    DgbAnswerItem(2, "10");
    DgbAnswerButton("Accept");
    int count = 10;
    auto* objs = static_cast<OdcObject*>(utl_calloc(10, sizeof(OdcObject)));
    state.ResumeTiming();
    auto red = static_cast<OdcObject>(OdcSendFactoryMsg(RadialEdgeClass, "new"));
    const bool closed =
        OdcSendMsg(model, "addSurfaceToRED", red) == 1 && OdcSendMsg(red, "closedRegion") != 0;
    if (closed) OdcSendMsg(red, "extractFeatures", model, OdcPtrArg(&count), OdcPtrArg(&objs));
    state.PauseTiming();
    // The box has no points of its own: twelve curves and six patches.
    const bool right = closed && red_part(red).num_all == 12 && count == 12 + 6;
    utl_free(objs);
    OdcSendMsg(red, "free");
    OdcSendMsg(model, "free");
    DgbAnswerClear();
    state.ResumeTiming();
    if (!right) {
      state.SkipWithError("the box did not give its twelve edges and six sides");
      break;
    }
  }
  state.SetComplexityN(6 * n * n);
}
BENCHMARK(BM_BoxFeatures)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
