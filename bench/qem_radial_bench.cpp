// The radial-edge build of a model's planar patches: a sheet of unit
// squares sharing their edges and corners, so that every new face looks up
// the vertices and edges already made. The look-ups go through the
// topology's spatial index, so the build should grow about linearly with
// the patches.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "qem/Gobj/plnpatch.h"
#include "qem/Red/radialedge.h"

namespace {

void BM_RadialEdgeBuild(benchmark::State& state) {
  const int n = int(state.range(0));
  const int cols = int(std::ceil(std::sqrt(double(n))));
  std::vector<OdcObject> patches;
  for (int i = 0; i < n; ++i) {
    float x = float(i % cols), y = float(i / cols);
    GeoCoord q[4] = {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}};
    patches.push_back(static_cast<OdcObject>(
        OdcSendFactoryMsg(PlnPatchClass, "new", 4, OdcPtrArg(q), OdcPtrArg("p"))));
  }
  float tol = 1e-3f;
  // One build first: the program heap grows to its size once, untimed.
  {
    OdcObject red = static_cast<OdcObject>(OdcSendFactoryMsg(RadialEdgeClass, "new"));
    OdcSendMsg(red, "addSurfaceToRED", OdcPtrArg(&tol), n, OdcPtrArg(patches.data()), 0);
    OdcSendMsg(red, "free");
  }
  for (auto _ : state) {
    OdcObject red = static_cast<OdcObject>(OdcSendFactoryMsg(RadialEdgeClass, "new"));
    OdcReturnVal r = OdcSendMsg(red, "addSurfaceToRED", OdcPtrArg(&tol), n,
                                OdcPtrArg(patches.data()), 0);
    if (r != 1) state.SkipWithError("a face was refused");
    state.PauseTiming();
    OdcSendMsg(red, "free");
    state.ResumeTiming();
  }
  for (OdcObject p : patches) OdcSendMsg(p, "free");
  state.SetComplexityN(n);
}
BENCHMARK(BM_RadialEdgeBuild)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
