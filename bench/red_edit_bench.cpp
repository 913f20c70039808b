// Editing a five-level plate of n x n unit squares in z = 0 made with
// red_a_gextf, an SDM edge drawn in each square with red_a_de: splitting
// every GEO edge at its middle (red_spt_ge), then a diagonal added to each
// square (red_a_ge) and deleted again (red_d_ge). Every phase should grow
// near-linearly with the number of faces (10x the faces in at most 15x
// the time). The counters give each phase's seconds and how many of its
// edits succeeded.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "Err/err.h"
#include "Red/red_addedge.h"
#include "Red/red_addmanif.h"
#include "Red/red_deledge.h"
#include "Red/red_editops.h"
#include "Red/red_split.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "red_bench_models.h"

namespace {

using red_bench::fresh_database;
using red_bench::plane_face;

// The link is read from the face's attribute block (a_ptr), and the word that comes back is turned
// into a Face pointer.
Face* sdm_child(Face* f) { return sas_p<Face>(sas_geo_face(GET_G_D_PTR, sas_w(f->a_ptr), 0, 0, 0)); }

// The affine map from (x, y) to a face's parameters, from three of its
// corners.
struct UvFrame {
  double u0 = 0, ux = 0, uy = 0, v0 = 0, vx = 0, vy = 0;
};

// Reads three consecutive corners of the face's loop and solves for the map. They must not be
// collinear in x and y, or det is zero; so the frames are taken before the edges are split, when a
// corner, a midpoint and the next corner could come up in a row.
UvFrame frame_of(Face* f) {
  Edgeuse* eu = f->ffu_ptr->fulu_ptr->dwn.lueu_ptr;
  double x[3], y[3], u[3], v[3];
  for (int i = 0; i < 3; ++i, eu = eu->fwd.lueu_cw) {
    Vertex* vt = eu->euvu_ptr->vuv_ptr;
    GeoPoint p{};
    red_vertex_xyz(vt, &p);
    Map_pnt m{};
    red_GetUVCoords_VonF(vt, f, &m);
    x[i] = p.x;
    y[i] = p.y;
    u[i] = m.u;
    v[i] = m.v;
  }
  const double ax = x[1] - x[0], ay = y[1] - y[0], bx = x[2] - x[0], by = y[2] - y[0];
  // For corners (2,3), (3,3), (3,4) the differences are (1,0) and (1,1), so det = 1. Walking the
  // loop the other way only flips signs that cancel in the quotients.
  const double det = ax * by - ay * bx;
  UvFrame F;
  // Fits w = c0 + cx x + cy y: subtracting the first corner removes c0, Cramer's rule gives cx and
  // cy, and the first corner then gives c0.
  auto solve = [&](const double w[3], double* c0, double* cx, double* cy) {
    const double da = w[1] - w[0], db = w[2] - w[0];
    *cx = (da * by - ay * db) / det;
    *cy = (ax * db - da * bx) / det;
    *c0 = w[0] - *cx * x[0] - *cy * y[0];
  };
  solve(u, &F.u0, &F.ux, &F.uy);
  solve(v, &F.v0, &F.vx, &F.vy);
  return F;
}

// Leaves z at zero, the plane of the plate, and takes u and v from the frame instead of asking the
// surface.
Map_pnt point_on(Face* f, const UvFrame& F, float x, float y) {
  Map_pnt p{};
  p.face = f;
  p.f_type = 4;
  p.c_tol = 1e-4f;
  p.mu_tol = p.mv_tol = 1e-4f;
  p.x = x;
  p.y = y;
  p.u = static_cast<float>(F.u0 + F.ux * x + F.uy * y);
  p.v = static_cast<float>(F.v0 + F.vx * x + F.vy * y);
  return p;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_EditPlate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // Times and counts add up over all iterations, so they describe one plate only because the
  // benchmark is registered with a single iteration.
  double t_split = 0, t_add = 0, t_del = 0;
  int n_split = 0, n_add = 0, n_del = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fresh_database();
    std::vector<Face*> cells(static_cast<size_t>(n) * n);
    std::vector<UvFrame> frames(cells.size());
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
      frames[c] = frame_of(cells[c]);
      // Inverts the index j * n + i: with n = 10, cell 37 has its lower left corner at (7, 3).
      const float x = static_cast<float>(c % n), y = static_cast<float>(c / n);
      Face* sdm = sdm_child(cells[c]);
      // The segment lies strictly inside the square and below its diagonal y = x, so it does not
      // cross the diagonal added later. The GEO face's frame serves its SDM child too.
      MapLine l{point_on(sdm, frames[c], x + 0.6f, y + 0.2f),
                point_on(sdm, frames[c], x + 0.8f, y + 0.3f)};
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
    // The edges are listed before any split, so that edges created by splitting are not split in
    // turn.
    std::vector<Edge*> geo_edges;
    for (Edge* e = m->me_ptr; e != nullptr;) {
      geo_edges.push_back(e);
      // The ring is circular: step first, then stop on returning to the head. An empty ring skips
      // the loop.
      e = e->e_next;
      if (e == m->me_ptr) break;
    }
    state.ResumeTiming();

    auto t0 = std::chrono::steady_clock::now();
    for (Edge* e : geo_edges) {
      Vertex* a = nullptr;
      Vertex* b = nullptr;
      red_g_ve(e, &a, &b);
      GeoPoint pa{}, pb{};
      red_vertex_xyz(a, &pa);
      red_vertex_xyz(b, &pb);
      // Edge (2,3)-(3,3) gives the point (2.5, 3, 0), with 0.5 as the position along the edge.
      EdgPnt ep{e, GEO_MODEL, 0.5f * (pa.x + pb.x), 0.5f * (pa.y + pb.y), 0.5f * (pa.z + pb.z), 0.5f};
      Edge* newe = nullptr;
      Vertex* vs = nullptr;
      if (red_spt_ge(&ep, &newe, &vs) == 1) ++n_split;
    }
    t_split += seconds_since(t0);

    t0 = std::chrono::steady_clock::now();
    std::vector<Edge*> diagonals;
    diagonals.reserve(cells.size());
    for (size_t c = 0; c < cells.size(); ++c) {
      const float x = static_cast<float>(c % n), y = static_cast<float>(c / n);
      // Runs from the lower left to the upper right corner, clear of the new midpoint vertices.
      MapLine l{point_on(cells[c], frames[c], x, y), point_on(cells[c], frames[c], x + 1, y + 1)};
      Edge* e = nullptr;
      Face* nf = nullptr;
      if (red_a_ge(&l, &e, &nf) == 1) {
        ++n_add;
        // Only diagonals that were really added are kept, so the delete phase never gets a null
        // edge.
        diagonals.push_back(e);
      }
    }
    t_add += seconds_since(t0);

    t0 = std::chrono::steady_clock::now();
    for (Edge* e : diagonals)
      if (red_d_ge(e) == 1) ++n_del;
    t_del += seconds_since(t0);
  }
  state.counters["faces"] = static_cast<double>(n) * n;
  state.counters["split_s"] = t_split;
  state.counters["add_s"] = t_add;
  state.counters["delete_s"] = t_del;
  state.counters["splits"] = n_split;
  state.counters["added"] = n_add;
  state.counters["deleted"] = n_del;
}
// The sizes give 100, 1024, 10000 and 100489 faces, about ten times more at each step.
BENCHMARK(BM_EditPlate)->Arg(10)->Arg(32)->Arg(100)->Arg(317)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
