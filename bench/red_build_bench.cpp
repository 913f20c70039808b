// Building five-level models face by face: a closed surface of plane
// quadrilaterals made with red_a_gextf (the faces of a cube, each side cut
// into k x k squares), and an n x n quadrilateral mesh made element by
// element with red_a_mf inside one face and deleted again with
// red_d_mesharea. All should grow near-linearly
// with the number of faces (10x the faces in at most 15x the time).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Err/err.h"
#include "Red/red_addmanif.h"
#include "Red/red_delmanif.h"
#include "Red/red_editops.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "red_bench_models.h"

namespace {

using red_bench::fresh_database;
using red_bench::plane_face;

// The point of side s (0 .. 5) of the cube [0,1]^3 at grid position
// (i, j) of k: each side listed counterclockwise seen from outside.
GeoPoint side_point(int s, int i, int j, int k) {
  float a = static_cast<float>(i) / k, b = static_cast<float>(j) / k;
  switch (s) {
    case 0: return {0, b, a};      // x = 0
    case 1: return {1, a, b};      // x = 1
    case 2: return {a, 0, b};      // y = 0
    case 3: return {b, 1, a};      // y = 1
    case 4: return {b, a, 0};      // z = 0
    default: return {a, b, 1};     // z = 1
  }
}

void BM_ClosedSurface(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    fresh_database();
    state.ResumeTiming();
    for (int s = 0; s < 6; ++s)
      for (int j = 0; j < k; ++j)
        for (int i = 0; i < k; ++i) {
          Face* f = nullptr;
          if (plane_face({side_point(s, i, j, k), side_point(s, i + 1, j, k),
                          side_point(s, i + 1, j + 1, k), side_point(s, i, j + 1, k)},
                         &f) != 1) {
            state.SkipWithError("a face was refused");
            return;
          }
        }
  }
  state.counters["faces"] = 6.0 * k * k;
}
BENCHMARK(BM_ClosedSurface)->Arg(13)->Arg(41)->Arg(129)->Unit(benchmark::kMillisecond)->Iterations(1);

Face* child(Face* f, int level) {
  static Sas_accessor const acc[4] = {sas_geo_face, sas_sdm_face, sas_srg_face, sas_sdv_face};
  static const int msg[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
  return sas_p<Face>(acc[level](msg[level], sas_w(f->a_ptr), 0, 0, 0));
}

// An n x n quadrilateral mesh made element by element with red_a_mf inside
// the SDV face of the unit square; the SDV face in *sdv_out. Timing runs
// only around the elements when timed.
bool quad_mesh(benchmark::State& state, int n, bool timed, Face** sdv_out) {
  fresh_database();
  Face* geo = nullptr;
  plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, &geo);
  Face* sdv = geo;
  for (int k = 0; k < 3; ++k) sdv = child(sdv, k);
  Face* mf = child(sdv, 3);
  *sdv_out = sdv;
  // The face's parameters at its corners give the frame of the grid.
  Map_pnt c[4];
  Vertex* corner[4];
  {
    Edgeuse* first = mf->ffu_ptr->fulu_ptr->dwn.lueu_ptr;
    Edgeuse* eu = first;
    for (int i = 0; i < 4; ++i, eu = eu->fwd.lueu_cw) corner[i] = eu->euvu_ptr->vuv_ptr;
    for (int i = 0; i < 4; ++i) {
      c[i] = Map_pnt{};
      red_GetUVCoords_VonF(corner[i], mf, &c[i]);
    }
  }
  Fgeomdesc_attr* d = red_face_geomdesc(mf);
  auto point = [&](int i, int j) {
    // Bilinear in the corners over the middle of the face, 0.1 .. 0.9
    // of its sides: the elements stay clear of its boundary edges.
    float a = 0.1f + 0.8f * static_cast<float>(i) / n, b = 0.1f + 0.8f * static_cast<float>(j) / n;
    Map_pnt p{};
    p.face = mf;
    p.f_type = 4;
    p.c_tol = 1e-4f;
    p.mu_tol = p.mv_tol = 1e-5f;
    p.u = (1 - a) * (1 - b) * c[0].u + a * (1 - b) * c[1].u + a * b * c[2].u + (1 - a) * b * c[3].u;
    p.v = (1 - a) * (1 - b) * c[0].v + a * (1 - b) * c[1].v + a * b * c[2].v + (1 - a) * b * c[3].v;
    GeoPoint nrm;
    d->geo_func->eval_func(d, &p, 0, &nrm);
    return p;
  };
  red_setmodel(MSH_MODEL);
  if (timed) state.ResumeTiming();
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      std::vector<Map_pnt> pts = {point(i, j), point(i + 1, j), point(i + 1, j + 1),
                                  point(i, j + 1)};
      for (Map_pnt& p : pts) p.face = mf;
      Vertex* bdry[4] = {};
      if (red_a_mf(4, pts.data(), bdry, sdv) != 1) {
        state.SkipWithError("an element was refused");
        return false;
      }
    }
  return true;
}

void BM_QuadMesh(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Face* sdv = nullptr;
    if (!quad_mesh(state, n, true, &sdv)) return;
  }
  state.counters["faces"] = static_cast<double>(n) * n;
}
BENCHMARK(BM_QuadMesh)->Arg(32)->Arg(100)->Arg(317)->Unit(benchmark::kMillisecond)->Iterations(1);

// Deleting the n x n mesh again with red_d_mesharea on its SDV face.
void BM_QuadMeshDelete(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Face* sdv = nullptr;
    if (!quad_mesh(state, n, false, &sdv)) return;
    state.ResumeTiming();
    if (red_d_mesharea(sdv) != 1) {
      state.SkipWithError("the mesh was not deleted");
      return;
    }
  }
  state.counters["faces"] = static_cast<double>(n) * n;
}
BENCHMARK(BM_QuadMeshDelete)->Arg(32)->Arg(100)->Arg(317)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
