// k-d tree of element boxes: building over the boxes of a tetrahedral mesh
// of a jittered grid (six tetrahedra per cell) and point queries against
// it, with testing every box as the reference. Counter "candidates" is the
// mean number of boxes a query returns.
//
// Measured (RelWithDebInfo, per query at about 10^4 / 10^5 / 10^6 boxes,
// cachegrind with a 32 MB 16-way last level, 20000 distinct random points
// less the same run without queries): with the child bounds in 16-bit codes
// (32-byte walk nodes, leaf children's boxes found from the parent's node)
// 6.4k / 7.6k / 8.2k instructions, 39 / 55 / 60 first-level and 0 / 0 / 14.2
// last-level misses; before, with float bounds in 64-byte nodes, 5.6k /
// 6.5k / 7.0k, 45 / 63 / 69 and 0 / 0 / 16.1. At 10^6 the walk's own
// last-level misses fell from 0.8 to 0.1 per query; nearly all that remain
// are reads of the boxes tested in the leaves (about 50 boxes per query).
// CPU time per query under load 25-30, min / median of three alternating
// rounds: 1.11 / 1.17, 1.65 / 2.09, 3.05 / 4.23 us; before 1.22 / 1.45,
// 1.99 / 2.25, 4.24 / 5.22 us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Geo/kdtree.h"
#include "Utl/utl_mem.h"

namespace {

// Boxes of the six tetrahedra of each of k^3 cells of a unit grid whose
// points are moved at random by up to 0.3 in each direction.
std::vector<KDTreeData> mesh_boxes(int k) {
  std::mt19937 rng(4711);
  std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
  int m = k + 1;
  std::vector<GeoPoint> grid(static_cast<std::size_t>(m) * m * m);
  for (int z = 0; z < m; ++z)
    for (int y = 0; y < m; ++y)
      for (int x = 0; x < m; ++x)
        grid[(static_cast<std::size_t>(z) * m + y) * m + x] = {x + jitter(rng), y + jitter(rng),
                                                               z + jitter(rng)};
  auto at = [&](int x, int y, int z) {
    return grid[(static_cast<std::size_t>(z) * m + y) * m + x];
  };
  static const int order[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  std::vector<KDTreeData> boxes;
  boxes.reserve(static_cast<std::size_t>(6) * k * k * k);
  int id = 0;
  for (int z = 0; z < k; ++z)
    for (int y = 0; y < k; ++y)
      for (int x = 0; x < k; ++x)
        for (const auto& o : order) {
          int step[3] = {0, 0, 0};
          GeoPoint p = at(x, y, z);
          KDTreeData b{++id, p, p};
          for (int axis : o) {
            step[axis] = 1;
            GeoPoint q = at(x + step[0], y + step[1], z + step[2]);
            b.min = {std::min(b.min.x, q.x), std::min(b.min.y, q.y), std::min(b.min.z, q.z)};
            b.max = {std::max(b.max.x, q.x), std::max(b.max.y, q.y), std::max(b.max.z, q.z)};
          }
          boxes.push_back(b);
        }
  return boxes;
}

std::vector<GeoPoint> query_points(int k, int n) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> pos(0.0f, static_cast<float>(k));
  std::vector<GeoPoint> pts(static_cast<std::size_t>(n));
  for (GeoPoint& p : pts) p = {pos(rng), pos(rng), pos(rng)};
  return pts;
}

// Cells per side for about 10^4, 10^5 and 10^6 boxes.
const int SIDES[] = {12, 26, 55};

void BM_KdTreeBuild(benchmark::State& state) {
  const std::vector<KDTreeData> boxes = mesh_boxes(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<KDTreeData> work = boxes;
    state.ResumeTiming();
    KDTreeEntry* root;
    kdtree_create(static_cast<int>(work.size()), work.data(), 4, &root);
    benchmark::DoNotOptimize(root);
    state.PauseTiming();
    kdtree_free(root);
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(boxes.size()) + " boxes");
  state.SetItemsProcessed(state.iterations() * static_cast<long>(boxes.size()));
}

void BM_KdTreeQuery(benchmark::State& state) {
  int k = static_cast<int>(state.range(0));
  std::vector<KDTreeData> boxes = mesh_boxes(k);
  KDTreeEntry* root;
  kdtree_create(static_cast<int>(boxes.size()), boxes.data(), 4, &root);
  const std::vector<GeoPoint> pts = query_points(k, 4096);
  const float tol = 1.0e-4f;
  std::size_t i = 0;
  long found = 0;
  for (auto _ : state) {
    int n;
    KDTreeData* hits;
    kdtree_point_query(root, pts[i++ % pts.size()], &tol, &n, &hits);
    found += n;
    if (hits) utl_free(hits);
  }
  kdtree_free(root);
  state.SetLabel(std::to_string(boxes.size()) + " boxes");
  state.counters["candidates"] =
      benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations());
}

// The reference: testing every box for one point.
void BM_EveryBoxQuery(benchmark::State& state) {
  int k = static_cast<int>(state.range(0));
  const std::vector<KDTreeData> boxes = mesh_boxes(k);
  const std::vector<GeoPoint> pts = query_points(k, 4096);
  const float tol = 1.0e-4f;
  std::size_t i = 0;
  for (auto _ : state) {
    const GeoPoint& p = pts[i++ % pts.size()];
    int n = 0;
    for (const KDTreeData& b : boxes)
      n += b.min.x - tol <= p.x && p.x <= b.max.x + tol && b.min.y - tol <= p.y &&
           p.y <= b.max.y + tol && b.min.z - tol <= p.z && p.z <= b.max.z + tol;
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_KdTreeBuild)->Arg(SIDES[1])->Arg(SIDES[2])->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KdTreeQuery)->Arg(SIDES[0])->Arg(SIDES[1])->Arg(SIDES[2]);
BENCHMARK(BM_EveryBoxQuery)->Arg(SIDES[1]);
