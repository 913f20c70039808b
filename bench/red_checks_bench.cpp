// Checks and look-ups on large level models: the non-manifold check of a
// closed mesh level of 10^5 and 10^6 quadrilateral faces, and snapping
// 10^3 points to the vertices of models of 10^4 and 10^5 vertices (nine in
// ten points lie near a vertex, the rest near none, so every call walks
// all vertices). Both should grow linearly with the model.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Red/red_chk.h"
#include "Red/red_chk_torus.h"

namespace {

// The database holds one torus at a time, rebuilt when another is asked.
struct Built {
  int n = 0, m = 0;
  bool positions = false;
  tor::Torus t;
};
Built built;

const tor::Torus& torus(int n, int m, M_sub_type level, bool positions) {
  if (built.n != n || built.m != m || built.positions != positions) {
    sas_init();
    built.t = tor::torus(n, m, level, positions);
    built.n = n;
    built.m = m;
    built.positions = positions;
  }
  return built.t;
}

void BM_NonManifold(benchmark::State& state) {
  int faces = static_cast<int>(state.range(0));
  int m = faces >= 1000000 ? 500 : 200;
  torus(faces / m, m, MSH_MODEL, false);
  for (auto _ : state) {
    int ok = red_chk_nonmanifold(MSH_MODEL);
    if (ok != 1) {
      state.SkipWithError("the torus should pass");
      break;
    }
  }
  state.counters["faces/s"] =
      benchmark::Counter(static_cast<double>(faces), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_NonManifold)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Verts(benchmark::State& state) {
  int verts = static_cast<int>(state.range(0));
  int m = 100;
  int n = verts / m;
  const tor::Torus& t = torus(n, m, GEO_MODEL, true);
  red_setmodel(GEO_MODEL);
  const int num = 1000;
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> pick_i(0, n - 1), pick_j(0, m - 1);
  std::uniform_real_distribution<float> jitter(-0.0009f, 0.0009f);
  std::vector<GeoPoint> pts(num);
  for (int k = 0; k < num; ++k) {
    GeoPoint p = tor::torus_point(n, m, pick_i(rng), pick_j(rng));
    if (k % 10 == 9) p.z += 5.0f;  // near no vertex
    pts[static_cast<size_t>(k)] = {p.x + jitter(rng), p.y + jitter(rng), p.z + jitter(rng)};
  }
  std::vector<GeoPoint> work(pts);
  std::vector<Vertex*> found_v(num);
  std::vector<int> found(num);
  int hits = 0;
  for (auto _ : state) {
    work = pts;
    red_chk_verts(0.001, num, work.data(), found_v.data(), found.data());
    hits = 0;
    for (int f : found) hits += f;
  }
  if (hits != 900) state.SkipWithError("nine in ten points should be found");
  (void)t;
  state.counters["vertices/s"] =
      benchmark::Counter(static_cast<double>(verts), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Verts)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
