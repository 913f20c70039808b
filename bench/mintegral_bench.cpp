// Interaction-integral evaluations per second at one crack-front node inside
// the front (two front segments, two rings: 32 elements, about 900 Gauss
// points), for an isotropic, a symmetric-orthotropic and a general
// anisotropic material, and for the isotropic kernel.
#include <benchmark/benchmark.h>

#include "CrkObj/IsoMIntegral.h"
#include "CrkObj/MIntegral.h"
#include "support/ring_template.h"

namespace {

struct Template {
  kt::RingTemplate t;
  double disp[kRingNodes][3];
  Template() {
    kt::ring_template(2.0, 1.0, 2.0, &t);
    const double K[3] = {1.0, 0.5, 0.3};
    kt::ring_williams(t, 200000.0, 0.3, K, disp);
  }
};

// Material angles (degrees about z, x, y) per class.
const double kAngles[3][3] = {{0, 0, 0}, {30, 0, 0}, {20, 35, -15}};

void BM_MIntegral(benchmark::State& state) {
  static const Template tp;
  const int cls = static_cast<int>(state.range(0));
  const double G = 200000.0 / 2.6;
  const double E[3] = {200000.0, cls == 0 ? 200000.0 : 120000.0, 150000.0};
  const double* a = kAngles[cls];
  const double Kc[6] = {1, 1, 1, 1, 1, 1};
  double K[3], J, orig[3], xv[3], yv[3], zv[3], angle;
  for (auto _ : state) {
    MIntegral(2, 0, E[0], E[1], cls == 0 ? E[0] : E[2], 0.3, 0.3, 0.3, G, G,
              G, a[0], a[1], a[2], Kc, tp.t.coords, tp.disp, K, &J, orig, xv,
              yv, zv, &angle);
    benchmark::DoNotOptimize(K);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MIntegral)->Arg(0)->Arg(1)->Arg(2);

void BM_IsoMIntegral(benchmark::State& state) {
  static const Template tp;
  double K[3];
  for (auto _ : state) {
    IsoMIntegral(2, 0, 200000.0, 0.3, tp.t.coords, tp.disp, K);
    benchmark::DoNotOptimize(K);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IsoMIntegral);

}  // namespace
