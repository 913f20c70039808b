// The model: adding curves and patches through the duplicate tests, and
// merging close points. The duplicate tests look only at the items in the
// cells of the model's index near the new one, and merging looks for pairs
// in a grid, so all three should grow about linearly with the items.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "qem/Gobj/line.h"
#include "qem/Gobj/point.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Gobj/splpatch.h"

namespace {

OdcObject new_model() { return static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new")); }

void BM_ModelAddCurves(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    OdcObject m = new_model();
    for (int i = 0; i < n; ++i) {
      GeoPoint a = {float(i % 100), float(i / 100), 0}, b = {a.x + 0.5f, a.y, 0.3f};
      std::string name = "c" + std::to_string(i);
      OdcObject l = static_cast<OdcObject>(OdcSendFactoryMsg(
          LineClass, "new", OdcPtrArg(&a), OdcPtrArg(&b), OdcPtrArg(name.c_str())));
      OdcSendMsg(m, "addCurve", l);
    }
    OdcSendMsg(m, "free");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ModelAddCurves)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ModelAddPatches(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    OdcObject m = new_model();
    for (int i = 0; i < n; ++i) {
      float x = float(i % 100), y = float(i / 100);
      GeoPoint g[4] = {{x, y, 0}, {x + 1, y, 0}, {x, y + 1, 0}, {x + 1, y + 1, 0}};
      std::string name = "s" + std::to_string(i);
      OdcObject p = static_cast<OdcObject>(
          OdcSendFactoryMsg(SplPatchClass, "new", 2, 2, OdcPtrArg(g), OdcPtrArg(name.c_str())));
      OdcObject dup = 0;
      if (OdcSendMsg(m, "duplicatePatch", p, OdcPtrArg(&dup)))
        OdcSendMsg(p, "free");
      else
        OdcSendMsg(m, "addSurface", p);
    }
    OdcSendMsg(m, "free");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ModelAddPatches)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// Pairs of points 0.001 apart on a lattice of spacing 1, merged at 0.01.
void BM_MakePointsEqual(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    OdcObject m = new_model();
    for (int i = 0; i < n; ++i) {
      int k = i / 2;
      GeoPoint p = {float(k % 50), float(k / 50 % 50), float(k / 2500) + (i % 2) * 0.001f};
      OdcSendMsg(m, "addPoint", OdcSendFactoryMsg(PointClass, "new", OdcPtrArg(&p), OdcPtrArg("p")));
    }
    float tol = 0.01f;
    state.ResumeTiming();
    OdcSendMsg(m, "makePointsEqual", OdcPtrArg(&tol));
    state.PauseTiming();
    OdcSendMsg(m, "free");
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_MakePointsEqual)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
