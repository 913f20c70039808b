// One growth step of a crack front in the topology.
//
// BM_GrowPenny: the penny of radius 0.2 in the unit block, its front
// sampled at 32 or 128 points and fitted to a circle a tenth larger, then
// grown ("growCrack"). Only the growth is timed; the time per point
// ("per_point") should stay within 2x across the counts (near-linear).
//
// BM_GrowCorner: the quarter-ellipse flaw of radius 1 inserted at a corner
// of the 10 x 10 x 10 block, its front sampled at 16 or 64 points, fitted
// to the circle of radius 1.2 and grown, timed the same way.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "CrkObj/crk_lib.h"
#include "Err/err.h"
#include "Gbl/gbl_newgeom.h"
#include "Utl/utl_echo.h"
#include "support/crack_blocks.h"
#include "support/crack_blocks_ait.h"

namespace {

Edge* first_front_edge(OdcObject crack) {
  ThreeDCrkRec* c = crk_3d(crack);
  lstPtr x = nullptr;
  lstRETRIEVE(c->fronts[0].elst, lstNUM(c->fronts[0].elst, 1), &x);
  return *static_cast<Edge**>(x);
}

// A penny whose front is fitted to the grown circle; 0 on failure.
OdcObject fitted_penny(int n_sdv) {
  const kt::CrkBlockCrack p = kt::crk_penny_block(0.2f);
  if (!p.ok) return 0;
  ThreeDCrkRec* c = crk_3d(p.crack);
  c->crk_options->n_sdv = n_sdv;
  int count = 0;
  if (!OdcSendMsg(p.crack, "fillCrackFrontPoints", 0, OdcPtrArg(&count), 0, 0)) return 0;
  SifResp* r = &c->sif_resp[0];
  std::vector<float> pts;
  for (int i = 0; i < count; ++i) {
    r->ki[i] = 1.0f;
    const GeoPoint& q = r->pt_list[i];
    const float phi = std::atan2(q.z - p.centre.z, q.y - p.centre.y);
    pts.insert(pts.end(), {p.centre.x, p.centre.y + 0.22f * std::cos(phi), p.centre.z + 0.22f * std::sin(phi)});
  }
  r->sif_avail = CrkTrue;
  DgbAutoProp ap{};
  if (OdcSendMsg(p.crack, "showNewFrontAuto", OdcPtrArg(first_front_edge(p.crack)), OdcPtrArg(pts.data()),
                 OdcPtrArg(&ap)) != 1)
    return 0;
  return p.crack;
}

// Times "growCrack" on the first front of the crack that make(n_sdv) builds
// between init() and clear(), n_sdv the benchmark's argument.
void time_growth(benchmark::State& state, void (*init)(), void (*clear)(), OdcObject (*make)(int)) {
  const int n_sdv = static_cast<int>(state.range(0));
  err_kalv();
  const int saved = batch_run;
  int grown = 0;
  for (auto _ : state) {
    state.PauseTiming();
    init();
    print_echo = 0;
    const OdcObject crack = make(n_sdv);
    Edge* edge = crack ? first_front_edge(crack) : nullptr;
    state.ResumeTiming();
    if (crack) grown += int(OdcSendMsg(crack, "growCrack", OdcPtrArg(edge), 0, 0));
    state.PauseTiming();
    clear();
    state.ResumeTiming();
  }
  batch_run = saved;
  state.counters["grown"] = grown;
  state.counters["per_point"] = benchmark::Counter(
      double(n_sdv + 1), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  err_reset();
}

void BM_GrowPenny(benchmark::State& state) {
  time_growth(state, kt::crk_program_init, kt::crk_program_clear, fitted_penny);
}
BENCHMARK(BM_GrowPenny)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond)->Iterations(5);


// The corner flaw of radius 1 about (0, 0, 5), its front fitted to radius
// 1.2; 0 on failure.
OdcObject fitted_corner(int n_sdv) {
  _ArbCrackInfo info{};
  std::snprintf(info.crack_type, sizeof info.crack_type, "%s", "QrtrEllipse");
  info.crk_len[0] = info.crk_len[1] = 1.0f;
  info.trans[2] = 5.0f;
  info.num_pts = 24;
  if (!kt::crk_box(10) || crk_lib_CreateFlaw(&info) != 1) return 0;
  const std::vector<OdcObject> cracks = kt::crk_table_cracks();
  if (cracks.size() != 1) return 0;
  const OdcObject crack = cracks[0];
  ThreeDCrkRec* c = crk_3d(crack);
  c->crk_options->n_sdv = n_sdv;
  int count = 0;
  if (!OdcSendMsg(crack, "fillCrackFrontPoints", 0, OdcPtrArg(&count), 0, 0)) return 0;
  SifResp* r = &c->sif_resp[0];
  std::vector<float> pts;
  for (int i = 0; i < count; ++i) {
    r->ki[i] = 1.0f;
    const GeoPoint& q = r->pt_list[i];
    pts.insert(pts.end(), {1.2f * q.x, 1.2f * q.y, 5.0f + 1.2f * (q.z - 5.0f)});
  }
  r->sif_avail = CrkTrue;
  DgbAutoProp ap{};
  if (OdcSendMsg(crack, "showNewFrontAuto", OdcPtrArg(first_front_edge(crack)), OdcPtrArg(pts.data()),
                 OdcPtrArg(&ap)) != 1)
    return 0;
  return crack;
}

void BM_GrowCorner(benchmark::State& state) {
  time_growth(
      state, [] { kt::crk_blocks_init(); gbl_install_crk_hooks(); }, kt::crk_blocks_clear, fitted_corner);
}
BENCHMARK(BM_GrowCorner)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
