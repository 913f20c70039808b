// The modeller's geometric objects: reparametrising spline curves by arc
// length (its cost should hardly depend on the number of spans), and filling
// an octree the way a model does (depth 3, the whole batch as the cell
// capacity), whose time and memory should grow linearly with the points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "qem/Gobj/octtree.h"
#include "qem/Gobj/point.h"
#include "qem/Gobj/splcrv.h"

namespace {

void BM_SplCrvUniformParam(benchmark::State& state) {
  const int spans = int(state.range(0));
  std::vector<GeoPoint> pts;
  for (int i = 0; i <= spans; i++) {
    float s = float(i) / float(spans);
    pts.push_back({10 * s * s, std::sin(6 * s), 0.5f * s});
  }
  OdcObject c = static_cast<OdcObject>(OdcSendFactoryMsg(
      SplCrvClass, "new", int(pts.size()), OdcPtrArg(pts.data()), OdcPtrArg("c")));
  for (auto _ : state) OdcSendMsg(c, "uniformParam");
  OdcSendMsg(c, "free");
}
BENCHMARK(BM_SplCrvUniformParam)->Arg(2)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// Bytes held by the cells' object arrays, summed over the tree.
std::size_t array_bytes(const QemOctTreeRec* c) {
  if (!c) return 0;
  std::size_t n = c->objs.capacity() * sizeof(OdcObject) + c->objs_type.capacity() * sizeof(int) +
                  sizeof(QemOctTreeRec);
  for (const QemOctTreeRec* k : c->child) n += array_bytes(k);
  return n;
}

void BM_OctTreeFill(benchmark::State& state) {
  const int n = int(state.range(0));
  std::vector<OdcObject> points(n);
  std::vector<GeoPoint> where(n);
  unsigned seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return float((seed >> 8) & 0xffff) / 65535.0f;
  };
  for (int i = 0; i < n; i++) {
    where[i] = {100 * next(), 50 * next(), 20 * next()};
    points[i] = static_cast<OdcObject>(
        OdcSendFactoryMsg(PointClass, "new", OdcPtrArg(&where[i]), OdcPtrArg("p")));
  }
  float box[6] = {0, 0, 0, 100, 50, 20};
  std::size_t bytes = 0;
  for (auto _ : state) {
    OdcObject t = static_cast<OdcObject>(OdcSendFactoryMsg(OctTreeClass, "new"));
    OdcSendMsg(t, "setSize", OdcPtrArg(box));
    OdcSendMsg(t, "refine", 3, n);
    for (int i = 0; i < n; i++) OdcSendMsg(t, "addQemObj", points[i], OdcPtrArg(&where[i]), 1, n);
    state.PauseTiming();
    bytes = array_bytes(reinterpret_cast<OctTreeRec*>(OdcObjectAddress(t))->oct.root);
    OdcSendMsg(t, "free");
    state.ResumeTiming();
  }
  state.counters["bytes"] = double(bytes);
  state.counters["bytes_per_point"] = double(bytes) / n;
  state.SetItemsProcessed(state.iterations() * n);
  for (OdcObject p : points) OdcSendMsg(p, "free");
}
BENCHMARK(BM_OctTreeFill)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
