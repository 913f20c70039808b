// The radial-edge build of a unit box whose sides are n x n planar quads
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
#include "qem/Gobj/plnpatch.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Red/red_features.h"

namespace {

// The box's quads, each anticlockwise seen from outside.
OdcObject box_model(int n) {
  auto model = static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new"));
  struct Side {
    GeoCoord o, u, v;  // u x v points out
  } sides[6] = {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
                {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  const float h = 1.0f / float(n);
  for (const Side& s : sides)
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        GeoCoord q[4];
        const int a[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
        for (int k = 0; k < 4; ++k) {
          const float fu = h * float(a[k][0]), fv = h * float(a[k][1]);
          q[k] = {s.o.x + fu * s.u.x + fv * s.v.x, s.o.y + fu * s.u.y + fv * s.v.y,
                  s.o.z + fu * s.u.z + fv * s.v.z};
        }
        OdcSendMsg(model, "add",
                   OdcSendFactoryMsg(PlnPatchClass, "new", 4, OdcPtrArg(q), OdcPtrArg("q")));
      }
  return model;
}

void BM_BoxFeatures(benchmark::State& state) {
  const int n = int(state.range(0));
  print_echo = 0;
  utl_free(utl_malloc(8));
  for (auto _ : state) {
    state.PauseTiming();
    OdcObject model = box_model(n);
    state.ResumeTiming();
    auto red = static_cast<OdcObject>(OdcSendFactoryMsg(RadialEdgeClass, "new"));
    if (OdcSendMsg(model, "addSurfaceToRED", red) != 1 || !OdcSendMsg(red, "closedRegion"))
      state.SkipWithError("the box did not close");
    DgbAnswerItem(2, "10");
    DgbAnswerButton("Accept");
    int count = 10;
    auto* objs = static_cast<OdcObject*>(utl_calloc(10, sizeof(OdcObject)));
    OdcSendMsg(red, "extractFeatures", model, OdcPtrArg(&count), OdcPtrArg(&objs));
    state.PauseTiming();
    RadialEdgePart& r = red_part(red);
    if (r.num_all != 12 || count != 8 + 12 + 6) state.SkipWithError("wrong features");
    utl_free(objs);
    OdcSendMsg(red, "free");
    OdcSendMsg(model, "free");
    state.ResumeTiming();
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
