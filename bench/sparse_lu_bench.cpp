// Sparse LU with Markowitz pivoting: order, factor and solve a random sparse
// system of n unknowns, each equation holding a diagonal coefficient and k
// coefficients at random unknowns, with the 1 % pivot threshold the solver
// uses. Building the matrix is not timed. Counters: elements (entered plus
// fill-ins) and fill-ins, which set the cost together with n.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "sparse.h"

namespace {

SparseMatrix* random_matrix(int n, int per_row) {
  int error = 0;
  SparseMatrix* m = spCreate(0, 0, error);
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> any(1, n);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int i = 1; i <= n; ++i) {
    spGetElement(m, i, i)->value += 4.0;
    for (int k = 0; k < per_row; ++k) spGetElement(m, i, any(rng))->value += unit(rng);
  }
  return m;
}

void BM_SparseFactorSolve(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int per_row = static_cast<int>(state.range(1));
  std::vector<double> b(n + 1, 1.0), x(n + 1, 0.0);
  double elements = 0, fillins = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SparseMatrix* m = random_matrix(n, per_row);
    state.ResumeTiming();
    if (spOrderAndFactor(m, nullptr, 0.01, 0.0, false) != sp_ok) state.SkipWithError("not factored");
    spSolveSubmatrix(n, true, true, m, b.data(), x.data());
    benchmark::DoNotOptimize(x.data());
    state.PauseTiming();
    elements = m->element_count;
    fillins = m->fillin_count;
    spDestroy(m);
    state.ResumeTiming();
  }
  state.counters["elements"] = elements;
  state.counters["fillins"] = fillins;
}

}  // namespace

BENCHMARK(BM_SparseFactorSolve)
    ->Args({1000, 2})
    ->Args({2000, 2})
    ->Args({4000, 2})
    ->Args({1000, 3})
    ->Args({2000, 3})
    ->Unit(benchmark::kMillisecond);
