// Vertices and wire edges on a five-level plate of n x n unit squares in
// z = 0 made with red_a_gextf, an SDM edge drawn in each square with
// red_a_de: a GEO vertex added inside every square (red_a_gv, which clears
// the square's subdomain area first), a wire edge from it to a point above
// the plate (red_a_nm_ge), then the wire edges deleted (red_d_nm_ge) and
// both vertices of each (red_d_gv). Every phase should grow near-linearly
// with the number of faces (10x the faces in at most 15x the time). The
// counters give each phase's seconds and how many of its edits succeeded.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "Err/err.h"
#include "Red/red_addedge.h"
#include "Red/red_addvert.h"
#include "Red/red_delvert.h"
#include "Red/red_delwire.h"
#include "Red/red_wire.h"
#include "Sas/sas.h"
#include "red_bench_models.h"

namespace {

using red_bench::fresh_database;
using red_bench::plane_face;

Face* sdm_child(Face* f) { return sas_p<Face>(sas_geo_face(GET_G_D_PTR, sas_w(f->a_ptr), 0, 0, 0)); }

// A point at (x, y, 0) on a plane face, its parameters from the surface.
Map_pnt point_on(Face* f, float x, float y) {
  Map_pnt p{};
  p.face = f;
  p.c_tol = 1e-4f;
  p.mu_tol = p.mv_tol = 1e-4f;
  p.x = x;
  p.y = y;
  Fgeomdesc_attr* d = red_face_geomdesc(f);
  d->geo_func->proxmty_func(d, &p);
  return p;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_VertexWirePlate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double t_vert = 0, t_wire = 0, t_dwire = 0, t_dvert = 0;
  int n_vert = 0, n_wire = 0, n_dwire = 0, n_dvert = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fresh_database();
    std::vector<Face*> cells(static_cast<size_t>(n) * n);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(i), y = static_cast<float>(j);
        Face* f = nullptr;
        if (plane_face({{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}}, &f) != 1) {
          state.SkipWithError("a face was refused");
          return;
        }
        cells[static_cast<size_t>(j) * n + i] = f;
      }
    for (size_t c = 0; c < cells.size(); ++c) {
      const float x = static_cast<float>(c % n), y = static_cast<float>(c / n);
      Face* sdm = sdm_child(cells[c]);
      MapLine l{point_on(sdm, x + 0.6f, y + 0.2f), point_on(sdm, x + 0.8f, y + 0.3f)};
      Edge* e = nullptr;
      Face* nf = nullptr;
      if (red_a_de(&l, &e, &nf) != 1) {
        state.SkipWithError("an SDM edge was refused");
        return;
      }
    }
    red_setmodel(GEO_MODEL);
    Model* m = nullptr;
    red_getcurrmodel(&m);
    Region* free_region = m->mr_ptr;
    state.ResumeTiming();

    auto t0 = std::chrono::steady_clock::now();
    std::vector<Vertex*> verts;
    verts.reserve(cells.size());
    for (size_t c = 0; c < cells.size(); ++c) {
      const float x = static_cast<float>(c % n), y = static_cast<float>(c / n);
      Map_pnt p{};
      p.c_tol = 1e-4f;
      p.x = x + 0.3f;
      p.y = y + 0.6f;
      Vertex* v = nullptr;
      if (red_a_gv(FACE, GEO_MODEL, &p, &v, cells[c]) == 1) {
        ++n_vert;
        verts.push_back(v);
      }
    }
    t_vert += seconds_since(t0);

    t0 = std::chrono::steady_clock::now();
    std::vector<Edge*> wires;
    std::vector<Vertex*> tops;
    wires.reserve(verts.size());
    tops.reserve(verts.size());
    for (Vertex* v : verts) {
      GeoPoint at{};
      red_vertex_xyz(v, &at);
      Map_pnt pts[2] = {};
      pts[0].x = at.x;
      pts[0].y = at.y;
      pts[0].vt = v;
      pts[1].x = at.x;
      pts[1].y = at.y;
      pts[1].z = 0.5f;
      pts[0].c_tol = pts[1].c_tol = 1e-4f;
      int found[2] = {1, 0};
      Vertex* v0 = v;
      Vertex* v1 = nullptr;
      Edge* e = nullptr;
      if (red_a_nm_ge(GEO_MODEL, free_region, found, 2, pts, &v0, &v1, &e) == 1) {
        ++n_wire;
        wires.push_back(e);
        tops.push_back(v1);
      }
    }
    t_wire += seconds_since(t0);

    t0 = std::chrono::steady_clock::now();
    for (Edge* e : wires)
      if (red_d_nm_ge(e) == 1) ++n_dwire;
    t_dwire += seconds_since(t0);

    t0 = std::chrono::steady_clock::now();
    for (Vertex* v : tops)
      if (red_d_gv(v) == 1) ++n_dvert;
    for (Vertex* v : verts)
      if (red_d_gv(v) == 1) ++n_dvert;
    t_dvert += seconds_since(t0);
  }
  state.counters["faces"] = static_cast<double>(n) * n;
  state.counters["add_vertex_s"] = t_vert;
  state.counters["add_wire_s"] = t_wire;
  state.counters["delete_wire_s"] = t_dwire;
  state.counters["delete_vertex_s"] = t_dvert;
  state.counters["vertices"] = n_vert;
  state.counters["wires"] = n_wire;
  state.counters["wires_deleted"] = n_dwire;
  state.counters["vertices_deleted"] = n_dvert;
}
BENCHMARK(BM_VertexWirePlate)
    ->Arg(10)
    ->Arg(32)
    ->Arg(100)
    ->Arg(317)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
