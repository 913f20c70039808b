// Entering elements into a sparse matrix with spGetElement, the way the
// equation system fills its right-hand side and coefficients: n entries into
// one column in increasing row order, and a banded matrix of n entries
// (half-bandwidth h) entered row by row. Counter: entries per second.
// Freed memory stays with the process, so that every iteration does not pay
// again for the kernel's fresh pages.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>

#include "sparse.h"

namespace {

SparseMatrix* new_matrix() {
  static const bool kept = mallopt(M_TRIM_THRESHOLD, 1 << 30) && mallopt(M_MMAP_THRESHOLD, 1 << 25);
  benchmark::DoNotOptimize(kept);
  int error = 0;
  return spCreate(0, 0, error);
}

void BM_SparseEnterOneColumn(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    SparseMatrix* m = new_matrix();
    for (int row = 1; row <= n; ++row) spGetElement(m, row, 1)->value += row;
    benchmark::DoNotOptimize(m->element_count);
    state.PauseTiming();
    spDestroy(m);
    state.ResumeTiming();
  }
  state.counters["entries"] = benchmark::Counter(static_cast<double>(n) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}

void BM_SparseEnterBanded(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  const int n = std::max(1, entries / (2 * h + 1));
  for (auto _ : state) {
    SparseMatrix* m = new_matrix();
    for (int row = 1; row <= n; ++row)
      for (int col = std::max(1, row - h); col <= std::min(n, row + h); ++col)
        spGetElement(m, row, col)->value += 1.0;
    benchmark::DoNotOptimize(m->element_count);
    state.PauseTiming();
    spDestroy(m);
    state.ResumeTiming();
  }
  state.counters["entries"] = benchmark::Counter(
      static_cast<double>(n) * (2 * h + 1) * state.iterations(), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_SparseEnterOneColumn)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_SparseEnterBanded)
    ->Args({100000, 2})
    ->Args({1000000, 2})
    ->Args({100000, 50})
    ->Args({1000000, 50})
    ->Unit(benchmark::kMillisecond);
