// Picking on models of 10^3 .. 10^5 faces: a slab whose top is a grid of
// k x k unit squares in the plane z = 0, each a plane face of its own. Per pick: the faces hit
// along a ray (gbl_hit_face), the nearest edge and vertex; per typed point:
// the face within a tolerance (gbl_clstpt_face, which locates the face
// carrying the point). Rays and points are spread uniformly over the grid.
#include <benchmark/benchmark.h>

#include <cstdlib>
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

// A slab under the grid: k x k unit squares on top (z = 0), four sides and
// a bottom (z = -1), one closed solid.
void grid(int k) {
  if (built_k == k) return;
  kt::geo_clear();
  kt::geo_init();
  err_kalv();
  const int n = k + 1;
  auto top = [n](int i, int j) { return i * n + j; };
  std::vector<GeoPoint> pts;
  for (int i = 0; i <= k; ++i)
    for (int j = 0; j <= k; ++j) pts.push_back(GeoPoint{float(i), float(j), 0.0f});
  const float K = static_cast<float>(k);
  const int b00 = static_cast<int>(pts.size());
  for (GeoPoint q : {GeoPoint{0, 0, -1}, GeoPoint{K, 0, -1}, GeoPoint{K, K, -1}, GeoPoint{0, K, -1}})
    pts.push_back(q);
  std::vector<std::vector<int>> faces;
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j)
      faces.push_back({top(i, j), top(i + 1, j), top(i + 1, j + 1), top(i, j + 1)});
  faces.push_back({b00, b00 + 3, b00 + 2, b00 + 1});
  std::vector<int> side = {b00, b00 + 1};  // y = 0
  for (int i = k; i >= 0; --i) side.push_back(top(i, 0));
  faces.push_back(side);
  side = {b00 + 1, b00 + 2};  // x = k
  for (int j = k; j >= 0; --j) side.push_back(top(k, j));
  faces.push_back(side);
  side = {b00 + 2, b00 + 3};  // y = k
  for (int i = 0; i <= k; ++i) side.push_back(top(i, k));
  faces.push_back(side);
  side = {b00 + 3, b00};  // x = 0
  for (int j = 0; j <= k; ++j) side.push_back(top(0, j));
  faces.push_back(side);
  if (!kt::geo_polyhedron(pts, faces).ok) std::abort();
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
