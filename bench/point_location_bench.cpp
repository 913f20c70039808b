// Point location in result meshes of k^3 distorted B8 elements (k = 22, 46,
// 100: about 10^4, 10^5 and 10^6 elements): points located per second with
// the k-d tree and, up to 10^5 elements, by testing every element box; and
// value queries (mrpQuery) per second. The points are uniform in the mesh.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "Att/mrp_query.h"
#include "Elc/elc.h"
#include "support/mrp_query_form.h"

namespace {

double field(double x, double y, double z, int j) { return x + 2 * y - z + j; }

struct MeshFree {
  void operator()(elcHandle* m) const { mrpFreeRep(m); }
};

// One mesh per size for the whole run.
elcHandle* mesh(int k) {
  static std::map<int, std::unique_ptr<elcHandle, MeshFree>> meshes;
  auto& slot = meshes[k];
  if (!slot) {
    elc_Init();
    slot.reset(qform::grid(k, 1.0, 9, 3, field, 0.2, 17));
  }
  return slot.get();
}

std::vector<GeoPoint> points(int k) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> u(0.001f, static_cast<float>(k) - 0.001f);
  std::vector<GeoPoint> p(4096);
  for (auto& q : p) q = {u(rng), u(rng), u(rng)};
  return p;
}

void locate(benchmark::State& state, int search_flag) {
  const int k = static_cast<int>(state.range(0));
  elcHandle* m = mesh(k);
  const std::vector<GeoPoint> p = points(k);
  std::size_t i = 0;
  long found = 0;
  for (auto _ : state) {
    elcElemInfo e;
    int idx;
    GeoPoint c;
    NatCoord n;
    found += elc_find_element(p[i], m, &e, &idx, &c, &n, &m->tol, 0, search_flag);
    i = (i + 1) % p.size();
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations());
  state.counters["elements"] = m->num_elems;
}

void BM_LocateTree(benchmark::State& state) { locate(state, 1); }
void BM_LocateScan(benchmark::State& state) { locate(state, 0); }

void BM_Query(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  elcHandle* m = mesh(k);
  const std::vector<GeoPoint> p = points(k);
  std::size_t i = 0;
  float v[3];
  for (auto _ : state) {
    mrpQuery(m, {p[i].x, p[i].y, p[i].z}, &m->tol, v, 0, 1);
    benchmark::DoNotOptimize(v);
    i = (i + 1) % p.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["elements"] = m->num_elems;
}

}  // namespace

BENCHMARK(BM_LocateTree)->Arg(22)->Arg(46)->Arg(100);
BENCHMARK(BM_LocateScan)->Arg(22)->Arg(46);
BENCHMARK(BM_Query)->Arg(22)->Arg(46)->Arg(100);
