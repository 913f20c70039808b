// Point in region (red_i_rinclsn) on closed solids of plane faces: a cube
// whose sides are split into k x k squares (6 k^2 faces: 96, 1014, 10086).
// Time per point, uniform in a box a little larger than the cube (about
// two thirds of them inside); every answer is checked against the box
// ("wrong" counts the misses). Building the solid face by face is
// quadratic in faces (each new face walks its shell to see whether it
// closes a volume); the time it takes is printed on stderr.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

#include "Err/err.h"
#include "Red/red_region_incl.h"
#include "support/geo_models.h"

namespace {

// The faces of the cube 0 .. k split into unit squares, listed
// counterclockwise seen from outside.
kt::GeoSolid grid_cube(int k) {
  std::map<std::tuple<int, int, int>, int> index;
  std::vector<GeoPoint> pts;
  auto at = [&](int x, int y, int z) {
    auto key = std::make_tuple(x, y, z);
    auto it = index.find(key);
    if (it != index.end()) return it->second;
    pts.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    index[key] = static_cast<int>(pts.size()) - 1;
    return static_cast<int>(pts.size()) - 1;
  };
  std::vector<std::vector<int>> faces;
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side)
      for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) {
          // (a, b) run over the two other axes, right-handed with the axis.
          auto p = [&](int a, int b) {
            int c[3];
            c[axis] = side * k;
            c[(axis + 1) % 3] = a;
            c[(axis + 2) % 3] = b;
            return at(c[0], c[1], c[2]);
          };
          std::vector<int> q = {p(i, j), p(i + 1, j), p(i + 1, j + 1), p(i, j + 1)};
          if (side == 0) q = {q[0], q[3], q[2], q[1]};
          faces.push_back(q);
        }
  return kt::geo_polyhedron(pts, faces);
}

void rinclsn(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  // One solid per size, built when the size is first asked for.
  static int built = -1;
  static kt::GeoSolid c;
  if (built != k) {
    if (built < 0) err_kalv();
    kt::geo_init();
    auto t0 = std::chrono::steady_clock::now();
    c = grid_cube(k);
    std::chrono::duration<double> dt = std::chrono::steady_clock::now() - t0;
    std::fprintf(stderr, "built %zu faces in %.2f s\n", c.f.size(), dt.count());
    built = k;
  }
  if (!c.ok) {
    state.SkipWithError("the solid could not be built");
    return;
  }
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-0.07f * k, 1.07f * k);
  std::vector<GeoPoint> p(512);
  for (auto& q : p) q = {u(rng), u(rng), u(rng)};
  std::size_t i = 0;
  long wrong = 0;
  for (auto _ : state) {
    GeoPoint q = p[i];
    int in = red_i_rinclsn(&q, c.inside);
    bool inside = q.x > 0 && q.x < k && q.y > 0 && q.y < k && q.z > 0 && q.z < k;
    wrong += in != (inside ? 1 : 0);
    i = (i + 1) % p.size();
  }
  // Items are point-face pairs: a constant rate means time linear in faces.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(c.f.size()));
  state.counters["faces"] = static_cast<double>(c.f.size());
  state.counters["wrong"] = static_cast<double>(wrong);
}

BENCHMARK(rinclsn)->Arg(4)->Arg(13)->Arg(41)->Unit(benchmark::kMicrosecond);

}  // namespace
