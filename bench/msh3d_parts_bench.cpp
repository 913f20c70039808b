// Parts of the tetrahedral mesher at 10^4, 10^5 and 10^6 items: building
// the point and range trees and 10^5 box queries against them, and the
// smoothing, face-swap and edge-swap passes over jittered cubes of
// six-tetrahedron cells (n = 12, 26, 55 cells a side), and the triangle
// pair test of the validity check (BM_TrianglePairs). Counter items/s
// gives the time per item; the goal is that an item at 10^6 costs at most
// twice what it costs at 10^4.
//
// The queries come in two orders. The scattered one (BM_*Query) jumps
// across the whole tree from one query to the next, so at 10^6 entries
// each query waits on memory for the lower levels of the tree. The mesher
// does not ask that way: it takes the next front face beside the element
// it has just made, so each query lies next to the one before. The local
// order (BM_*QueryLocal) follows the items along a Z-order curve, each
// query beside the last, and shows what such queries cost.
//
// A query walks the trees' compact copy: records for the upper levels,
// laid out in clusters of four levels that a query asks for whole, and
// buckets of up to 15 items for the small subtrees at the bottom, whose
// codes are tested eight at a time. The walk goes over the records first,
// asking for each bucket it reaches at once, and tests the buckets after,
// so a scattered query waits on memory for the buckets once, not bucket by
// bucket. At 10^6 the copy takes 15 MB (point) and 21 MB (range) instead
// of 32 and 64, and a scattered point query reads 28 records and up to 8
// buckets instead of 52 records. In a tree of more than 2^15 items the
// walk asks for these lines into the second-level cache: the 30 to 40
// lines a scattered query asks for at 10^6 would crowd the first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

#include "../tests/Msh3D/jittered_cube.h"
#include "Msh3D/msh3d.h"
#include "Msh3D/vmx_hash.h"
#include "Msh3D/vomex_tree.h"
#include "Utl/utl_mem.h"

namespace {

// Points spread so that a query box of side 2 around a point holds about
// ten of them, whatever their number.
std::vector<PointCoord> points(int n) {
  std::mt19937 rng(99);
  double side = std::cbrt(n / 10.0) * 2;
  std::uniform_real_distribution<double> u(0, side);
  std::vector<PointCoord> p(n);
  for (auto& x : p)
    for (double& c : x) c = u(rng);
  return p;
}

void BM_PointTreeBuild(benchmark::State& st) {
  int n = static_cast<int>(st.range(0));
  auto p = points(n);
  std::vector<int> ids(n);
  for (int i = 0; i < n; ++i) ids[i] = i;
  for (auto _ : st) {
    InitPointTree(n, p.data(), ids.data());
    CleanPointTree();
  }
  st.SetItemsProcessed(st.iterations() * n);
}

const int kQueries = 100000;

// Morton key of a point of the cube [0, side)^3: 21 bits an axis,
// interleaved.
std::uint64_t z_key(const double* c, double side) {
  std::uint64_t key = 0;
  std::uint32_t q[3];
  for (int k = 0; k < 3; ++k) {
    double t = c[k] / side * 2097152.0;
    q[k] = static_cast<std::uint32_t>(std::clamp(t, 0.0, 2097151.0));
  }
  for (int b = 20; b >= 0; --b)
    for (int k = 0; k < 3; ++k) key = (key << 1) | ((q[k] >> b) & 1u);
  return key;
}

// The item each query is centred on: scattered (item 7919 i mod n for query
// i) or local (the items in Z order, query after query, from the start
// again when they run out).
std::vector<int> query_items(const std::vector<PointCoord>& c, bool local) {
  int n = static_cast<int>(c.size());
  std::vector<int> at(kQueries);
  if (!local) {
    for (int i = 0; i < kQueries; ++i) at[i] = static_cast<int>((static_cast<std::int64_t>(i) * 7919) % n);
    return at;
  }
  double side = 0;
  for (const auto& x : c)
    for (double v : x) side = std::max(side, v);
  side = side * (1 + 1e-9) + 1e-300;
  std::vector<std::pair<std::uint64_t, int>> keyed(n);
  for (int i = 0; i < n; ++i) keyed[i] = {z_key(c[i], side), i};
  std::sort(keyed.begin(), keyed.end());
  for (int i = 0; i < kQueries; ++i) at[i] = keyed[i % n].second;
  return at;
}

// The query boxes, in query order, made before the timing starts: what
// is timed is the tree's walk, not the fetch of a scattered item's box from
// the benchmark's own arrays (48 MB at 10^6), which a caller such as the
// mesher has at hand.
struct QueryBox {
  double lo[3], hi[3];
};
template <class Make>
std::vector<QueryBox> query_boxes(const std::vector<int>& at, Make make) {
  std::vector<QueryBox> box(at.size());
  for (size_t i = 0; i < at.size(); ++i) make(at[i], box[i]);
  return box;
}

void point_query(benchmark::State& st, bool local) {
  int n = static_cast<int>(st.range(0));
  auto p = points(n);
  std::vector<int> ids(n);
  for (int i = 0; i < n; ++i) ids[i] = i;
  InitPointTree(n, p.data(), ids.data());
  const std::vector<QueryBox> box = query_boxes(query_items(p, local), [&](int j, QueryBox& b) {
    for (int k = 0; k < 3; ++k) {
      b.lo[k] = p[j][k] - 1;
      b.hi[k] = p[j][k] + 1;
    }
  });
  const int q = kQueries;
  long found = 0;
  for (auto _ : st) {
    for (int i = 0; i < q; ++i) {
      int k = 0;
      QueryPointTree(box[i].lo, box[i].hi, &k);
      found += k;
      QueryCleanPointTree();
    }
  }
  CleanPointTree();
  st.SetItemsProcessed(st.iterations() * q);
  st.counters["found"] = static_cast<double>(found) / (st.iterations() * q);
}

void BM_PointTreeQuery(benchmark::State& st) { point_query(st, false); }
void BM_PointTreeQueryLocal(benchmark::State& st) { point_query(st, true); }

void boxes(int n, std::vector<RangeCoord>& lo, std::vector<RangeCoord>& hi) {
  auto p = points(n);
  lo = std::vector<RangeCoord>(n);
  hi = std::vector<RangeCoord>(n);
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> w(0, 1);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) {
      lo[i][k] = p[i][k];
      hi[i][k] = p[i][k] + w(rng);
    }
}

void BM_RangeTreeBuild(benchmark::State& st) {
  int n = static_cast<int>(st.range(0));
  std::vector<RangeCoord> lo, hi;
  boxes(n, lo, hi);
  std::vector<int> ids(n);
  for (int i = 0; i < n; ++i) ids[i] = i;
  for (auto _ : st) {
    InitRangeTree(n, lo.data(), hi.data(), ids.data());
    CleanRangeTree();
  }
  st.SetItemsProcessed(st.iterations() * n);
}

void range_query(benchmark::State& st, bool local) {
  int n = static_cast<int>(st.range(0));
  std::vector<RangeCoord> lo, hi;
  boxes(n, lo, hi);
  std::vector<int> ids(n);
  for (int i = 0; i < n; ++i) ids[i] = i;
  InitRangeTree(n, lo.data(), hi.data(), ids.data());
  const std::vector<QueryBox> box = query_boxes(query_items(lo, local), [&](int j, QueryBox& b) {
    for (int k = 0; k < 3; ++k) {
      b.lo[k] = lo[j][k];
      b.hi[k] = hi[j][k];
    }
  });
  const int q = kQueries;
  long found = 0;
  for (auto _ : st) {
    for (int i = 0; i < q; ++i) {
      int k = 0;
      QueryRangeTree(box[i].lo, box[i].hi, &k);
      found += k;
      QueryCleanRangeTree();
    }
  }
  CleanRangeTree();
  st.SetItemsProcessed(st.iterations() * q);
  st.counters["found"] = static_cast<double>(found) / (st.iterations() * q);
}

void BM_RangeTreeQuery(benchmark::State& st) { range_query(st, false); }
void BM_RangeTreeQueryLocal(benchmark::State& st) { range_query(st, true); }

// ---- Quality passes on jittered cubes ----

struct Cube {
  kt::TetMesh mesh;
  VmxHashFaceTable bfaces = nullptr;
  VmxHashEdgeTable bedges = nullptr;
};

// One cube per size, with the tables of its boundary faces and edges.
Cube& cube(int n) {
  static std::map<int, std::unique_ptr<Cube>> made;
  auto& c = made[n];
  if (c) return *c;
  c = std::make_unique<Cube>();
  c->mesh = kt::jittered_cube(n, 0.45, 5);
  const auto& el = c->mesh.elems;
  std::unordered_map<std::uint64_t, std::array<int, 4>> uses;  // sorted face -> count, nodes
  const int F[4][3] = {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {0, 2, 3}};
  for (size_t e = 0; e < el.size() / 4; ++e)
    for (auto& f : F) {
      std::array<int, 3> k = {el[4 * e + f[0]], el[4 * e + f[1]], el[4 * e + f[2]]};
      std::sort(k.begin(), k.end());
      std::uint64_t key = (static_cast<std::uint64_t>(k[0]) << 42) |
                          (static_cast<std::uint64_t>(k[1]) << 21) | static_cast<std::uint64_t>(k[2]);
      auto& u = uses[key];
      ++u[0];
      u[1] = k[0];
      u[2] = k[1];
      u[3] = k[2];
    }
  c->bfaces = VmxNewHashFaceTable();
  c->bedges = VmxNewHashEdgeTable();
  int i = 0;
  for (auto& [key, u] : uses) {
    if (u[0] != 1) continue;
    VmxHashFaceInsert(c->bfaces, i, u[1], u[2], u[3]);
    VmxHashEdgeInsert(c->bedges, i, u[1], u[2]);
    VmxHashEdgeInsert(c->bedges, i, u[2], u[3]);
    VmxHashEdgeInsert(c->bedges, i, u[3], u[1]);
    ++i;
  }
  return *c;
}

struct Loaded {
  int* el = nullptr;
  double* shape = nullptr;
  int ne = 0;
  explicit Loaded(const kt::TetMesh& m) {
    el = kt::load(m);
    ne = static_cast<int>(m.elems.size() / 4);
    shape = static_cast<double*>(utl_calloc(static_cast<unsigned>(ne), sizeof(double)));
    Msh3DTetShape(ne, el, shape, 0);
  }
  ~Loaded() {
    utl_free(el);
    utl_free(shape);
    Msh3DAdjElemFreeAll();
    Msh3DNodeFreeAll();
  }
};

void BM_Smooth(benchmark::State& st) {
  Cube& c = cube(static_cast<int>(st.range(0)));
  Loaded l(c.mesh);
  for (auto _ : st)
    Msh3DSmooth(static_cast<int>(c.mesh.pts.size()), c.mesh.bdr, l.ne, l.el);
  st.SetItemsProcessed(st.iterations() * l.ne);
}

void BM_FaceSwap(benchmark::State& st) {
  Cube& c = cube(static_cast<int>(st.range(0)));
  long made = 0, items = 0;
  std::unique_ptr<Loaded> l;
  for (auto _ : st) {
    st.PauseTiming();
    l.reset();  // the last round's mesh goes while the clock stands
    l = std::make_unique<Loaded>(c.mesh);
    int before = l->ne;
    st.ResumeTiming();
    Msh3DTetFaceSwap(msh3d::node_list, c.bfaces, &l->ne, &l->el, &l->shape);
    st.PauseTiming();
    made += l->ne - before;
    items += before;
    st.ResumeTiming();
  }
  st.SetItemsProcessed(items);
  st.counters["swaps"] = static_cast<double>(made) / st.iterations();
}

void BM_EdgeSwap(benchmark::State& st) {
  Cube& c = cube(static_cast<int>(st.range(0)));
  long items = 0;
  std::unique_ptr<Loaded> l;
  for (auto _ : st) {
    st.PauseTiming();
    l.reset();
    l = std::make_unique<Loaded>(c.mesh);
    // The edge pass follows a face pass, whose three-element edges it
    // undoes or keeps.
    Msh3DTetFaceSwap(msh3d::node_list, c.bfaces, &l->ne, &l->el, &l->shape);
    Msh3DTetShape(l->ne, l->el, l->shape, 0);
    items += l->ne;
    st.ResumeTiming();
    Msh3DTetEdgeSwap(msh3d::node_list, c.bedges, &l->ne, &l->el, &l->shape);
  }
  st.SetItemsProcessed(items);
}

}  // namespace

// Triangle pairs on a coarse lattice, some nodes nudged off it: shared
// nodes, coplanar and piercing pairs come up often, as among the faces the
// validity test meets. One item is one pair.
void BM_TrianglePairs(benchmark::State& st) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> cell(0, 2), coin(0, 3);
  std::uniform_real_distribution<double> nudge(-1e-4, 1e-4);
  struct Pair {
    double P[6][3], n1[3], n2[3], du[3], da[3];
  };
  std::vector<Pair> pairs(4096);
  for (Pair& q : pairs) {
    for (auto& p : q.P)
      for (double& x : p) x = 0.5 * cell(rng) + (coin(rng) == 0 ? nudge(rng) : 0.0);
    int share = coin(rng);
    if (share >= 1) std::copy(q.P[1], q.P[1] + 3, q.P[3]);
    if (share >= 2) std::copy(q.P[0], q.P[0] + 3, q.P[4]);
    msh3d::GeoCrossNorm(q.P[0], q.P[1], q.P[2], q.n1);
    msh3d::GeoCrossNorm(q.P[3], q.P[4], q.P[5], q.n2);
    const double D1 = -msh3d::GeoDot(q.n1, q.P[0]), D2 = -msh3d::GeoDot(q.n2, q.P[3]);
    for (int i = 0; i < 3; ++i) {
      q.du[i] = msh3d::GeoDot(q.n1, q.P[3 + i]) + D1;
      q.da[i] = msh3d::GeoDot(q.n2, q.P[i]) + D2;
    }
  }
  msh3d::vomex_version = 1;
  msh3d::tol_inters = 1e-3;
  long crossing = 0;
  for (auto _ : st)
    for (const Pair& q : pairs)
      crossing += msh3d::GeoTriIntersectDist(q.n1, q.P[0], q.P[1], q.P[2], q.n2, q.P[3], q.P[4],
                                             q.P[5], q.du, q.da) == 0;
  benchmark::DoNotOptimize(crossing);
  st.SetItemsProcessed(st.iterations() * static_cast<long>(pairs.size()));
}

// A build or a pass over 10^6 items takes about half a second, so that
// the default half second of timing would run it once: the first run of the
// process, paying the fresh pages and cold caches that every later run
// finds ready. Two seconds give four or more runs at every size, whose
// mean is the figure.
constexpr double kMinTime = 2.0;

BENCHMARK(BM_PointTreeBuild)->Arg(10000)->Arg(100000)->Arg(1000000)->MinTime(kMinTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointTreeQuery)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointTreeQueryLocal)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeTreeBuild)->Arg(10000)->Arg(100000)->Arg(1000000)->MinTime(kMinTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeTreeQuery)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeTreeQueryLocal)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Smooth)->Arg(12)->Arg(26)->Arg(55)->MinTime(kMinTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FaceSwap)->Arg(12)->Arg(26)->Arg(55)->MinTime(kMinTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrianglePairs);
BENCHMARK(BM_EdgeSwap)->Arg(12)->Arg(26)->Arg(55)->MinTime(kMinTime)->Unit(benchmark::kMillisecond);
