// Picking on models of 10^3 .. 10^5 faces: a grid of k x k unit squares in
// the plane z = 0, each a plane face of its own. Per pick: the faces hit
// along a ray (gbl_hit_face), the nearest edge and vertex; per typed point:
// the face within a tolerance (gbl_clstpt_face, which locates the face
// carrying the point). Rays and points are spread uniformly over the grid.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Err/err.h"
#include "Gbl/gbl_map.h"
#include "Red/red.h"
#include "Sas/sas.h"
#include "Utl/utl_mem.h"
#include "support/geo_models.h"

namespace {

// The grid of the current run; rebuilt when the size changes.
int built_k = 0;

void grid(int k) {
  if (built_k == k) return;
  kt::geo_clear();
  kt::geo_init();
  Region* outside = nullptr;
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j) {
      const float x = static_cast<float>(i), y = static_cast<float>(j);
      kt::GeoSolid s = kt::geo_lamina(
          {GeoPoint{x, y, 0}, GeoPoint{x + 1, y, 0}, GeoPoint{x + 1, y + 1, 0},
           GeoPoint{x, y + 1, 0}},
          outside);
      if (!outside) outside = s.outside;
    }
  built_k = k;
}

std::vector<GeoPoint> spots(int k) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(0.05f, static_cast<float>(k) - 0.05f);
  std::vector<GeoPoint> p(1024);
  for (auto& q : p) q = {u(rng), u(rng), 0.0f};
  return p;
}

int side(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void BM_HitFace(benchmark::State& state) {
  const int k = side(state);
  grid(k);
  const std::vector<GeoPoint> p = spots(k);
  std::size_t i = 0;
  long hits = 0;
  for (auto _ : state) {
    Pick_pnt pick{{p[i].x, p[i].y, 1.0f}, {p[i].x, p[i].y, -1.0f}, 0.01f, 0.01f};
    Map_pnt* list = nullptr;
    int n = 0;
    hits += gbl_hit_face(GEO, &pick, &list, &n) ? n : 0;
    utl_free(list);
    i = (i + 1) % p.size();
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
  state.counters["faces"] = static_cast<double>(k) * k;
}

void BM_HitEdgeAndVertex(benchmark::State& state) {
  const int k = side(state);
  grid(k);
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
  grid(k);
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

// k = 32, 100, 317: about 10^3, 10^4 and 10^5 faces.
BENCHMARK(BM_HitFace)->Arg(32)->Arg(100)->Arg(317)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitEdgeAndVertex)->Arg(32)->Arg(100)->Arg(317)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocateFace)->Arg(32)->Arg(100)->Arg(317)->Unit(benchmark::kMillisecond);

}  // namespace
