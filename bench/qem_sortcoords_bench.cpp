// Chaining picked points (SortCoords) for 10^3 to 10^4 points. Its working
// memory is measured through the C++ allocator (the used flags) plus the
// chain it hands back; it should stay a few bytes a point, where a table
// of distances would take 4 n^2. Up to 4000 points the chain is checked
// against the plain rule computed with the whole table.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "Utl/utl_mem.h"
#include "qem/Main/qemchain.h"

namespace {

std::size_t live = 0, peak = 0;

std::vector<GeoPoint> cloud(int n) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> u(0, 100);
  std::vector<GeoPoint> p(static_cast<std::size_t>(n));
  for (GeoPoint& q : p) q = {u(gen), u(gen), u(gen)};
  return p;
}

// The chain by the plain rule, with the whole table.
std::vector<GeoPoint> by_table(const std::vector<GeoPoint>& p) {
  const std::size_t n = p.size();
  std::vector<float> d(n * n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      float dx = p[i].x - p[j].x, dy = p[i].y - p[j].y, dz = p[i].z - p[j].z;
      d[i * n + j] = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
  float far = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (d[i * n + j] > far) far = d[i * n + j], start = i;
  std::vector<bool> used(n, false);
  std::vector<GeoPoint> out = {p[start]};
  used[start] = true;
  std::size_t last = start;
  for (std::size_t s = 1; s < n; ++s) {
    float best = 2 * far;
    std::size_t next = n;
    for (std::size_t k = 0; k < n; ++k)
      if (!used[k] && d[last * n + k] < best) best = d[last * n + k], next = k;
    if (next == n) break;
    used[next] = true;
    if (best == 0) continue;
    out.push_back(p[next]);
    last = next;
  }
  return out;
}

void BM_SortCoords(benchmark::State& state) {
  const int n = int(state.range(0));
  std::vector<GeoPoint> pts = cloud(n);
  if (n <= 4000) {
    std::vector<GeoPoint> want = by_table(pts);
    GeoPoint* got = nullptr;
    int m = SortCoords(n, pts.data(), &got);
    bool equal = m == int(want.size());
    for (int i = 0; equal && i < m; ++i)
      equal = got[i].x == want[std::size_t(i)].x && got[i].y == want[std::size_t(i)].y &&
              got[i].z == want[std::size_t(i)].z;
    utl_free(got);
    if (!equal) {
      state.SkipWithError("chain differs from the plain rule");
      return;
    }
  }
  std::size_t held = 0;
  for (auto _ : state) {
    GeoPoint* chain = nullptr;
    live = peak = 0;
    int m = SortCoords(n, pts.data(), &chain);
    held = peak + std::size_t(m) * sizeof(GeoPoint);
    benchmark::DoNotOptimize(chain);
    utl_free(chain);
  }
  state.counters["bytes_per_point"] = double(held) / n;
}
BENCHMARK(BM_SortCoords)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

// The C++ allocator, counted (sized deletes are not relied on: every block
// carries its size in front).
void* operator new(std::size_t size) {
  auto* p = static_cast<std::size_t*>(std::malloc(size + sizeof(std::max_align_t)));
  if (!p) throw std::bad_alloc();
  *p = size;
  live += size;
  if (live > peak) peak = live;
  return reinterpret_cast<char*>(p) + sizeof(std::max_align_t);
}
void operator delete(void* q) noexcept {
  if (!q) return;
  auto* p = reinterpret_cast<std::size_t*>(static_cast<char*>(q) - sizeof(std::max_align_t));
  live -= *p;
  std::free(p);
}
void operator delete(void* q, std::size_t) noexcept { operator delete(q); }
