// The solver's direct dense solvers against LAPACK on the same random
// matrix, on OPENBLAS_NUM_THREADS threads for both: the in-memory LU
// (factor and one solve) against dgesv, and the out-of-core blocked QR factorization with a buffer of n/4 columns
// and with the whole matrix in the buffer against dgeqrf. Each benchmark
// also times its reference and reports the ratio (ours / reference) as a
// counter. Both run three alternating rounds of ours and LAPACK's and
// compare the best times, the LU also in processor time
// (cpu_ratio_to_dgesv, the fairer one on a busy machine with one thread),
// with the one-minute load average (/proc/loadavg) before and after and the
// library's thread count. n = 16000 takes 2 GB a matrix.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "dense_blas.h"
#include "direct.h"
#include "ocit.h"
#include "zam_build.h"

extern "C" {
void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b,
            const int* ldb, int* info);
void dgeqrf_(const int* m, const int* n, double* a, const int* lda, double* tau, double* work,
             const int* lwork, int* info);
}

namespace {

std::vector<double> random_matrix(int n) {
  std::mt19937 gen(2024);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> a(static_cast<size_t>(n) * n);
  for (double& v : a) v = u(gen);
  return a;
}

// Processor seconds of the last silent_seconds call, all threads of the
// process: with one BLAS thread on a busy machine a fairer figure than the
// wall clock.
double last_cpu_seconds = 0.0;

double process_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Runs f with the solver's progress lines sent to /dev/null; returns seconds.
template <class F>
double silent_seconds(F f) {
  std::fflush(stdout);
  int saved = dup(1);
  int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  close(null);
  const double c0 = process_cpu_seconds();
  auto t0 = std::chrono::steady_clock::now();
  f();
  auto t1 = std::chrono::steady_clock::now();
  last_cpu_seconds = process_cpu_seconds() - c0;
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  return std::chrono::duration<double>(t1 - t0).count();
}

double lapack_dgesv(std::vector<double> a, std::vector<double> b, int n) {
  std::vector<int> ipiv(static_cast<size_t>(n));
  int one = 1, info = 0;
  return silent_seconds([&] { dgesv_(&n, &one, a.data(), &n, ipiv.data(), b.data(), &n, &info); });
}

double lapack_dgeqrf(std::vector<double> a, int n) {
  std::vector<double> tau(static_cast<size_t>(n));
  int info = 0, query = -1;
  double size = 0.0;
  dgeqrf_(&n, &n, a.data(), &n, tau.data(), &size, &query, &info);
  int lwork = static_cast<int>(size);
  std::vector<double> work(static_cast<size_t>(lwork));
  return silent_seconds([&] { dgeqrf_(&n, &n, a.data(), &n, tau.data(), work.data(), &lwork, &info); });
}

// The one-minute load average now.
double load_average() {
  double load[1] = {0.0};
  return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

// Ours and dgesv alternately, `rounds` times each; the ratios are those of
// the best times (wall and processor), the load averages those at the
// start and the end.
void BM_LuAgainstDgesv(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int rounds = 3;
  std::vector<double> a0 = random_matrix(n), b0(static_cast<size_t>(n), 1.0);
  std::vector<int> pivot(static_cast<size_t>(n));
  double ours = 1e30, ours_cpu = 1e30, theirs = 1e30, theirs_cpu = 1e30;
  const double load_before = load_average();
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round) {
      std::vector<double> a = a0, b = b0;
      int status = 0;
      const double t = silent_seconds([&] {
        dgefab(a.data(), n, n, pivot.data(), status);
        ge_backsub(a.data(), n, n, pivot.data(), b.data(), 1, n);
      });
      ours = std::min(ours, t);
      ours_cpu = std::min(ours_cpu, last_cpu_seconds);
      theirs = std::min(theirs, lapack_dgesv(a0, b0, n));
      theirs_cpu = std::min(theirs_cpu, last_cpu_seconds);
    }
    state.SetIterationTime(ours);
  }
  state.counters["dgesv_s"] = theirs;
  state.counters["ratio_to_dgesv"] = ours / theirs;
  state.counters["cpu_ratio_to_dgesv"] = ours_cpu / theirs_cpu;
  state.counters["load_before"] = load_before;
  state.counters["load_after"] = load_average();
  state.counters["threads"] = dense_blas::library_threads();
}

// Out-of-core QR with a buffer of n / `divisor` columns (1: the whole
// matrix) and dgeqrf alternately, three rounds each; the ratio is that of
// the best times.
void BM_QrAgainstDgeqrf(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  int divisor = static_cast<int>(state.range(1));
  const int rounds = 3;
  char dir_template[] = "/tmp/zam_qr_bench_XXXXXX";
  char* dir = mkdtemp(dir_template);
  if (!dir || chdir(dir) != 0) {
    state.SkipWithError("no scratch directory");
    return;
  }
  zam_build.solver = ZAM_BLOCKED_QR;
  zam_build.storage = ZAM_OUT_OF_CORE;
  std::vector<double> a0 = random_matrix(n), rdiag(static_cast<size_t>(n));
  ocit.buffer_size = 8.0 * n * (n / divisor);
  double ours = 1e30, theirs = 1e30;
  const double load_before = load_average();
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round) {
      silent_seconds([&] {
        oc_reset();
        oc_open(n);
        PutnCol(0, n, n, a0.data());
      });
      int status = 0;
      ours = std::min(ours, silent_seconds([&] { QR_blocked_reduce(n, rdiag.data(), status); }));
      theirs = std::min(theirs, lapack_dgeqrf(a0, n));
    }
    state.SetIterationTime(ours);
  }
  oc_reset();
  unlink("coef.dat");
  if (chdir("/tmp") == 0) rmdir(dir);
  state.counters["buffer_columns"] = n / divisor;
  state.counters["dgeqrf_s"] = theirs;
  state.counters["ratio_to_dgeqrf"] = ours / theirs;
  state.counters["load_before"] = load_before;
  state.counters["load_after"] = load_average();
  state.counters["threads"] = dense_blas::library_threads();
}

}  // namespace

BENCHMARK(BM_LuAgainstDgesv)
    ->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_QrAgainstDgeqrf)
    ->Args({2000, 4})->Args({2000, 1})->Args({4000, 4})->Args({4000, 1})
    ->Args({8000, 4})->Args({8000, 1})->Args({16000, 4})
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
