// Picking on models of 10^3 .. 10^5 faces: a slab whose top is a grid of
// k x k unit squares in the plane z = 0, each a plane face; the second
// argument 0 gives every square a plane of its own, 1 one plane over the
// whole top that all squares share (a surface split into faces). Per pick:
// the faces hit along a ray (gbl_hit_face), the nearest edge and vertex;
// per typed point: the face within a tolerance (gbl_clstpt_face, which
// locates the face carrying the point); per mapped point: the face of the
// shared plane that carries it (gbl_chk_mapface), through the face index
// (third argument 0) or walking every face (1). Rays and points are spread
// uniformly over the grid.
//
// Release build, CPU time per call on a machine shared with other builds
// (wall times were 4 to 7 times these under that load), 10^3 / 10^4 /
// 10^5 faces:
//   gbl_hit_face, planes of their own  0.09 / 1.1 / 20 ms (every surface
//                                       is tried against the ray)
//   gbl_hit_face, one shared plane     0.002 / 0.006 / 0.010 ms
//   edge and vertex picks together     0.2 / 4.3 / 48 ms
//   gbl_clstpt_face, own planes        0.04 / 0.54 / 7.9 ms (surfaces walked)
//   gbl_clstpt_face, shared plane      0.002 / 0.006 / 0.011 ms
//   gbl_chk_mapface, face index        1.3 / 6.4 / 9.8 us
//   gbl_chk_mapface, every face walked 15 us / 0.38 ms / 15.7 ms
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "Err/err.h"
#include "Gbl/gbl_map.h"
#include "Red/red.h"
#include "Red/red_index.h"
#include "Sas/sas.h"
#include "Utl/utl_mem.h"
#include "support/geo_models.h"

namespace {

// The grid of the current run; rebuilt when the size or the sharing
// changes.
int built_k = 0;
int built_shared = -1;
Face* carrier = nullptr;  // a top face; on the shared plane when shared

// The grid slab (support/geo_models.h), its top squares on planes of their
// own or on one shared plane.
void grid(int k, int shared) {
  if (built_k == k && built_shared == shared) return;
  kt::geo_clear();
  kt::geo_init();
  err_kalv();
  kt::GeoSolid slab = kt::geo_grid_slab(k, shared != 0);
  if (!slab.ok) std::abort();
  carrier = slab.f[0];
  built_k = k;
  built_shared = shared;
}

std::vector<GeoPoint> spots(int k) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(0.05f, static_cast<float>(k) - 0.05f);
  std::vector<GeoPoint> p(1024);
  for (auto& q : p) q = {u(rng), u(rng), 0.0f};
  return p;
}

int side(const benchmark::State& state) { return static_cast<int>(state.range(0)); }
int sharing(const benchmark::State& state) { return static_cast<int>(state.range(1)); }

void BM_HitFace(benchmark::State& state) {
  const int k = side(state);
  grid(k, sharing(state));
  const std::vector<GeoPoint> p = spots(k);
  std::size_t i = 0;
  long hits = 0;
  for (auto _ : state) {
    Pick_pnt pick{{p[i].x, p[i].y, 1.0f}, {p[i].x, p[i].y, -1.0f}, 0.01f, 0.01f};
    Map_pnt* list = nullptr;
    int n = 0;
    hits += gbl_hit_face(GEO, &pick, &list, &n) ? n : 0;
    if (list) utl_free(list);
    i = (i + 1) % p.size();
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
  state.counters["faces"] = static_cast<double>(k) * k;
}

void BM_HitEdgeAndVertex(benchmark::State& state) {
  const int k = side(state);
  grid(k, sharing(state));
  const std::vector<GeoPoint> p = spots(k);
  std::size_t i = 0;
  long hits = 0;
  for (auto _ : state) {
    const float x = static_cast<float>(static_cast<int>(p[i].x));
    Pick_pnt pick{{x, p[i].y, 1.0f}, {x, p[i].y, -1.0f}, 0.01f, 0.01f};
    EdgPnt ep{};
    VtxPnt vp{};
    hits += gbl_hit_edge(GEO, &pick, &ep) + gbl_hit_vertex(GEO, &pick, &vp);
    i = (i + 1) % p.size();
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
  state.counters["faces"] = static_cast<double>(k) * k;
}

void BM_LocateFace(benchmark::State& state) {
  const int k = side(state);
  grid(k, sharing(state));
  const std::vector<GeoPoint> p = spots(k);
  std::size_t i = 0;
  long found = 0;
  float tol = 0.001f;
  for (auto _ : state) {
    GeoPoint q = p[i];
    Map_pnt m{};
    found += gbl_clstpt_face(GEO, &tol, &q, &m, 0);
    i = (i + 1) % p.size();
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations());
  state.counters["faces"] = static_cast<double>(k) * k;
}

void BM_MapFace(benchmark::State& state) {
  const int k = side(state);
  grid(k, 1);
  red_index_walk_only = static_cast<int>(state.range(2));
  Fgeomdesc_attr* plane = red_face_geomdesc(carrier);
  std::vector<Map_pnt> mapped;
  for (GeoPoint p : spots(k)) {
    Map_pnt m{};
    m.c_tol = 0.001f;
    m.x = p.x;
    m.y = p.y;
    m.z = p.z;
    if (!plane->geo_func->proxmty_func(plane, &m)) std::abort();
    m.mu_tol = m.mv_tol = 0.001f;
    mapped.push_back(m);
  }
  std::size_t i = 0;
  long found = 0;
  for (auto _ : state) {
    Map_pnt m = mapped[i];
    found += gbl_chk_mapface(GEO, &m, plane, &m.face);
    i = (i + 1) % mapped.size();
  }
  red_index_walk_only = 0;
  if (found != static_cast<long>(state.iterations())) state.SkipWithError("a point found no face");
  state.SetItemsProcessed(state.iterations());
  state.counters["faces"] = static_cast<double>(k) * k;
}

// k = 32, 100, 317: about 10^3, 10^4 and 10^5 faces; planes of their own
// and one shared plane.
void sizes(benchmark::internal::Benchmark* b) {
  for (int shared : {0, 1})
    for (int k : {32, 100, 317}) b->Args({k, shared});
}
BENCHMARK(BM_HitFace)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitEdgeAndVertex)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocateFace)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFace)
    ->ArgsProduct({{32, 100, 317}, {1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
