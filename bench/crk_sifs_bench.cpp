// ComputeSifs by displacement correlation at geometry points.
//
// BM_ComputeSifsPoints: the through crack of the unit block (front along
// z, finite-element openings of a through crack on a grid) at 25, 250 and
// 2500 points; the time per point ("per_point") should stay within 2x
// across the counts (near-linear).
// BM_ComputeSifsFaces: points on a penny whose crack is made of 10 or 1000
// faces; the time per point should stay within 2x.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "CrkObj/crk_sif.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Red/red.h"
#include "Sas/sas.h"
#include "Sas/sas_msg.h"
#include "Utl/utl_echo.h"
#include "support/crack_blocks_ait.h"
#include "support/crack_blocks_resp.h"

namespace {

// Gives the geometry's regions one isotropic material. Its modulus 200000 and ratio 0.3 are the
// values both benchmarks pass to their opening formulas; change them together, or the openings no
// longer belong to the material.
void iso_everywhere() {
  gasMatProps m{};
  mpInit(&m.mp_handle);
  gas_CopyName(m.name, "iso");
  m.mp_handle->E11 = 200000.0f;
  m.mp_handle->v12 = 0.3f;
  int num = -1;
  gas_AddMPs(&m, 0, nullptr, &num);
  red_setmodel(GEO_MODEL);
  for (Region* r = curr_model->mr_ptr; r; r = r->mr_next) {
    if (r->a_ptr) sas_geo_region(SET_MATNUM, sas_w(r->a_ptr), num);
    // The regions form a ring, so the walk ends when the next one is the head; the loop's null
    // test covers a model without regions.
    if (r->mr_next == curr_model->mr_ptr) break;
  }
}

// The list entry holds an Edge pointer, so x is the address of that pointer and is read through
// once more. The crack must already have a front with an edge.
Edge* first_front_edge(OdcObject crack) {
  ThreeDCrkRec* c = crk_3d(crack);
  lstPtr x = nullptr;
  lstRETRIEVE(c->fronts[0].elst, lstNUM(c->fronts[0].elst, 1), &x);
  return *static_cast<Edge**>(x);
}

// n_sdv counts the intervals along the front, one fewer than the points: 24 gives 25 points. The
// other options stay zero.
int compute(OdcObject crack, int n_sdv) {
  DgbCrkOpt o{};
  o.n_sdv = n_sdv;
  return int(OdcSendMsg(crack, "getSifsAuto", OdcPtrArg(first_front_edge(crack)), OdcPtrArg(&o)));
}

void BM_ComputeSifsPoints(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  err_kalv();
  kt::crk_program_init();
  print_echo = 0;
  const kt::CrkBlockCrack c = kt::crk_through_block();
  iso_everywhere();
  crk_3d(c.crack)->tolerance = 0.002f;
  const GeoPoint n = kt::crk_main_normal(c);
  std::vector<float> s, t;
  for (int i = 0; i < 9; ++i) s.push_back(0.05f * i);
  // The grid is coarse far from the front, 0 to 0.4 in steps of 0.05, then fine from 0.45 to 0.5
  // in steps of 0.0005. The tolerance of 0.002 thus spans four fine steps next to the front at y =
  // 0.5.
  for (int i = 0; i <= 100; ++i) s.push_back(0.45f + 0.0005f * i);
  for (int i = 0; i <= 100; ++i) t.push_back(0.01f * i);
  kt::crk_fe_grid_openings(GeoPoint{0.5f, 0, 0}, GeoPoint{0, 1, 0}, GeoPoint{0, 0, 1}, s, t,
                           [&](GeoPoint p) {
                             // The formula gives a scalar jump, which the next line turns into a
                             // vector along the main side's normal.
                             const double j = kt::crk_griffith_jump_in_plane(100, 200000, 0.3, 0.5, p.y);
                             return GeoPoint{float(n.x * j), float(n.y * j), float(n.z * j)};
                           });
  for (auto _ : state) benchmark::DoNotOptimize(compute(c.crack, points - 1));
  state.counters["per_point"] = benchmark::Counter(
      double(points), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  kt::crk_fe_openings_done();
  kt::crk_program_clear();
}
BENCHMARK(BM_ComputeSifsPoints)->Arg(25)->Arg(250)->Arg(2500)->Unit(benchmark::kMillisecond);

void BM_ComputeSifsFaces(benchmark::State& state) {
  const int sectors = static_cast<int>(state.range(0)), rings = static_cast<int>(state.range(1));
  err_kalv();
  kt::crk_program_init();
  print_echo = 0;
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(sectors, 0.2f, rings);
  iso_everywhere();
  // The same sampling distance on both cracks.
  crk_3d(c.crack)->tolerance = 0.002f;
  const GeoPoint n = kt::crk_main_normal(c);
  kt::crk_fe_openings(c, [&](GeoPoint p) {
    // The penny lies in a plane of constant x, so the distance from its centre needs y and z
    // alone.
    const double rho = std::hypot(p.y - c.centre.y, p.z - c.centre.z);
    const double j = kt::crk_penny_opening(100, 200000, 0.3, c.radius, rho);
    return GeoPoint{float(n.x * j), float(n.y * j), float(n.z * j)};
  });
  // The interval count is fixed at 24 for both cracks, so that the number of faces is what differs
  // between the runs.
  for (auto _ : state) benchmark::DoNotOptimize(compute(c.crack, 24));
  const int pts = crk_3d(c.crack)->sif_resp[0].n_sdv + 1;
  state.counters["points"] = pts;
  // Two sides of sectors times rings: 2 * 5 * 1 = 10 and 2 * 25 * 20 = 1000.
  state.counters["crack_faces"] = 2.0 * sectors * rings;
  state.counters["per_point"] = benchmark::Counter(
      double(pts), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  kt::crk_fe_openings_done();
  kt::crk_program_clear();
}
BENCHMARK(BM_ComputeSifsFaces)->Args({5, 1})->Args({25, 20})->Unit(benchmark::kMillisecond);

}  // namespace
