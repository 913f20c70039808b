// Message sends against a virtual call: a selector found in the receiver's
// own class, one inherited from the root (found through the cache after the
// first send), and two classes that take turns in one cache slot.
#include <benchmark/benchmark.h>

#include "Odcp/odc.h"

namespace {

ODC_METHOD(ping) { return a1 + 1; }
ODC_METHOD(pong) { return a1 + 2; }
const OdcSelEntry ping_selectors[] = {{"ping", ping}};
const OdcSelEntry pong_selectors[] = {{"ping", pong}};
alignas(256) OdcClassRec PingClassRec = {&_OdcObjectClassRec, &OdcObjectClassRec, "Ping",
                                         sizeof(OdcObjectRec), ping_selectors, 1, 0, 0, nullptr};
alignas(256) OdcClassRec PongClassRec = {&_OdcObjectClassRec, &OdcObjectClassRec, "Pong",
                                         sizeof(OdcObjectRec), pong_selectors, 1, 0, 0, nullptr};

OdcObject make(OdcClassRec* c) { return static_cast<OdcObject>(OdcSendFactoryMsg(c, "new")); }

void BM_SendOwnSelector(benchmark::State& state) {
  OdcObject a = make(&PingClassRec);
  OdcArg n = 0;
  for (auto _ : state) n = OdcSendMsg(a, "ping", n);
  benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_SendOwnSelector);

void BM_SendInheritedSelector(benchmark::State& state) {
  OdcObject a = make(&PingClassRec);
  OdcArg n = 0;
  for (auto _ : state) n += OdcSendMsg(a, "isSame", a);
  benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_SendInheritedSelector);

// Every send misses the cache and walks the class table.
void BM_SendCollidingClasses(benchmark::State& state) {
  OdcObject a = make(&PingClassRec);
  OdcObject b = make(&PongClassRec);
  OdcArg n = 0;
  for (auto _ : state) {
    n = OdcSendMsg(a, "ping", n);
    n = OdcSendMsg(b, "ping", n);
  }
  benchmark::DoNotOptimize(n);
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SendCollidingClasses);

struct Base {
  virtual ~Base() = default;
  virtual long ping(long n) = 0;
};
struct Derived : Base {
  long ping(long n) override { return n + 1; }
};

void BM_VirtualCall(benchmark::State& state) {
  Derived d;
  Base* b = &d;
  long n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(b);
    n = b->ping(n);
    benchmark::DoNotOptimize(n);
  }
  benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_VirtualCall);

}  // namespace
