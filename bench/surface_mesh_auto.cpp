// One face through the automatic driver's unstructured step
// (msh_auto_arbitrary): the unit square in the xy plane, its sides
// subdivided into N segments, meshed with triangles in its projection
// plane (the solid defaults) and stored as mesh-level faces, for about
// 10^4, 10^5 and 10^6 triangles. The mesh is removed between iterations
// outside the timing. Counters: triangles, triangles per second, the
// smallest angle in degrees (min_angle), elements turned against the face
// (inverted) and the relative difference between the elements' area and
// the face's (area_error).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Err/err.h"
#include "Gbl/gbl_meshparm.h"
#include "Msh/msh_surf.h"
#include "Red/red.h"
#include "Red/red_delmanif.h"
#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Utl/utl_echo.h"
#include "support/geo_models.h"
#include "support/mesh_check.h"
#include "support/msh_models.h"

namespace {

// Triangle counts towards 10^4, 10^5, 10^6: sides of N segments give
// between about 1.2 N^2 and 3 N^2 triangles (the interior spacing follows
// the quadtree's power-of-two cells), so the largest case has about
// 5·10^5; compare sizes by the triangles counter.
const int kAutoSides[] = {66, 208, 660};

// The solid defaults: the shell-topology question answered "no".
int solid_model(int, intptr_t, intptr_t) { return 0; }

struct Quality {
  double min_angle = 180.0;
  int inverted = 0;
  double area = 0.0;
  long tris = 0;
};

Quality measure(Face* sdv) {
  Quality q;
  const kt::FaceMesh m = kt::face_mesh(sdv);
  red_setmodel(MSH_MODEL);
  for (Face* f : m.elems) {
    int nv = 0;
    red_g_nvf(f, &nv);
    if (nv != 3) continue;
    ++q.tris;
    Vertex* v[3];
    red_g_vflist(f, v, 3);
    GeoPoint p[3];
    for (int i = 0; i < 3; ++i) red_vertex_xyz(v[i], &p[i]);
    const double cross = (static_cast<double>(p[1].x) - p[0].x) * (static_cast<double>(p[2].y) - p[0].y) -
                         (static_cast<double>(p[2].x) - p[0].x) * (static_cast<double>(p[1].y) - p[0].y);
    q.area += std::fabs(cross) * 0.5;
    for (int i = 0; i < 3; ++i) {
      const GeoPoint& a = p[i];
      const GeoPoint& b = p[(i + 1) % 3];
      const GeoPoint& c = p[(i + 2) % 3];
      const double ux = b.x - a.x, uy = b.y - a.y, wx = c.x - a.x, wy = c.y - a.y;
      const double lu = std::hypot(ux, uy), lw = std::hypot(wx, wy);
      if (lu <= 0.0 || lw <= 0.0) continue;
      const double cosv = std::clamp((ux * wx + uy * wy) / (lu * lw), -1.0, 1.0);
      q.min_angle = std::min(q.min_angle, std::acos(cosv) * 180.0 / M_PI);
    }
  }
  // The checker reports elements that run against the face's loop.
  q.inverted = kt::mesh_check_face(sdv).empty() ? 0 : 1;
  return q;
}

void bm_auto_arbitrary(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  print_echo = 0;
  err_kalv();
  err_report_control(0, 0, 0x32);
  kt::geo_init();
  Red_state_dispatcher saved = red_kalvcurr;
  red_kalvcurr = solid_model;
  gbl_mesh_params_reset();
  kt::MshFace f = kt::msh_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {n, n, n, n});
  if (!f.ok) {
    state.SkipWithError("the square was not built");
    return;
  }
  long tris = 0;
  for (auto _ : state) {
    state.PauseTiming();
    red_setmodel(SDV_MODEL);
    red_d_mesharea(f.sdv);
    red_setmodel(SRG_MODEL);
    msh_set_face_context(f.srg);
    const double tol = c_tol;
    state.ResumeTiming();
    if (msh_auto_arbitrary(f.srg, tol) != 1) {
      state.SkipWithError("the face was not meshed");
      break;
    }
    state.PauseTiming();
    tris += kt::face_mesh(f.sdv).tris;
    state.ResumeTiming();
  }
  const Quality q = measure(f.sdv);
  state.counters["triangles"] = static_cast<double>(q.tris);
  state.counters["triangles_per_s"] =
      benchmark::Counter(static_cast<double>(tris), benchmark::Counter::kIsRate);
  state.counters["min_angle"] = q.min_angle;
  state.counters["inverted"] = q.inverted;
  state.counters["area_error"] = std::fabs(q.area - 1.0);
  red_kalvcurr = saved;
  gbl_mesh_params_reset();
  kt::geo_clear();
  err_reset();
}

void auto_sides(benchmark::internal::Benchmark* b) {
  for (int n : kAutoSides) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->Iterations(1);
}

}  // namespace

BENCHMARK(bm_auto_arbitrary)->Apply(auto_sides);
