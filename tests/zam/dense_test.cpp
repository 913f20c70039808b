/*
 * Checks the dense system solvers end to end and against plain loop-by-loop factorizations written
 * here. A solver case picks storage and solver with use_build, enters a random matrix with a known
 * solution through the mm_ calls, solves, and compares the values, the printed text and, out of
 * core, the contents of coef.dat. Other cases call dgefab, the column file or the argument parser
 * directly. The solver state lies in globals such as zam_build, ocit and mmf, so the fixture
 * resets it around every case; within a case the build is set first, then any buffer size, then
 * the system.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "dense_blas.h"
#include "direct.h"
#include "errors.h"
#include "mmf.h"
#include "ocit.h"
#include "precond.h"
#include "support/tmpdir.h"
#include "ZamMain.h"
#include "zam_build.h"
#include "zam_testing.h"

namespace {

using zt::has;
using zt::quiet;
using zt::use_build;

// One combination of storage, solver and default buffer in bytes, as passed to use_build. The
// constants below fill it by position, so the order of the fields matters.
struct BuildKind {
  ZamDenseStorage storage;
  ZamDenseSolver solver;
  double default_buffer;
};
const BuildKind kLU = {ZAM_IN_MEMORY, ZAM_LU, 0.0};
const BuildKind kQR = {ZAM_OUT_OF_CORE, ZAM_BLOCKED_QR, 33600000.0};
const BuildKind kColumnIterative = {ZAM_OUT_OF_CORE, ZAM_ITERATIVE, 16000000.0};
const BuildKind kMemoryIterative = {ZAM_IN_MEMORY, ZAM_ITERATIVE, 0.0};

// Every case runs in a fresh directory (where "coef.dat" goes), as one of
// the builds.
class ZamDense : public testing::Test {
protected:
  // The order of these members matters: cd needs the path of dir, and as members are destroyed in
  // reverse, the working directory is left before the temporary one goes away. The copy of
  // zam_build is taken before any case can change it.
  kt::TempDir dir;
  kt::ScopedChdir cd{dir.path()};
  ZamBuild keep = zam_build;

  void SetUp() override {
    error_counts.error_count = 0;
    ocit.buffer_size = 0.0;
    quiet([] { mm_start_setup(); });
  }
  void TearDown() override {
    // Starts an empty setup while the case's own build is still in force, and only then puts the
    // saved build back.
    quiet([] { mm_start_setup(); });
    zam_build = keep;
    error_counts.error_count = 0;
  }
};

// Random n x n matrix by columns, and a known solution.
struct Problem {
  int n;
  std::vector<double> a, x;
  // The fixed default seed gives the same matrix on every run. Matrix and solution are drawn from
  // one generator in turn, so x also depends on the order n.
  explicit Problem(int order, unsigned seed = 7) : n(order) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    a.resize(static_cast<size_t>(n) * n);
    x.resize(static_cast<size_t>(n));
    for (double& v : a) v = u(gen);
    for (double& v : x) v = u(gen);
  }
  double at(int i, int j) const { return a[static_cast<size_t>(i) + static_cast<size_t>(n) * j]; }
  std::vector<double> times(const std::vector<double>& v) const {
    std::vector<double> y(static_cast<size_t>(n), 0.0);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) y[static_cast<size_t>(i)] += at(i, j) * v[static_cast<size_t>(j)];
    return y;
  }
};

// Numbers an n x n dense system with `cases` cases and enters `p`; case 1
// gets A x split between cases 0 and 1, case 2 (when present) A (2 x).
// Prints what the setup prints.
void enter(const Problem& p, int cases) {
  // The calls must come in this order: start, then all case, equation and dof numbers, then the
  // finish that sizes the system, and only then the entries. If the finish fails nothing is
  // entered.
  mm_start_setup();
  int id;
  for (int c = 0; c < cases; ++c) mm_get_case(id);
  for (int k = 0; k < p.n; ++k) mm_get_eqn_id(id), mm_get_dof_id(id);
  if (mm_finish_setup() != 0) return;
  for (int j = 0; j < p.n; ++j)
    for (int i = 0; i < p.n; ++i) mm_add_to_coefficient(i, j, p.at(i, j));
  std::vector<double> b = p.times(p.x);
  for (int e = 0; e < p.n; ++e) {
    // The solver adds case 0 to case 1, so 0.25 b + 0.75 b = b and case 1 must come back as x. A
    // solver that left case 0 out would return 0.75 x.
    mm_add_to_case(0, e, 0.25 * b[static_cast<size_t>(e)]);
    mm_add_to_case(1, e, 0.75 * b[static_cast<size_t>(e)]);
    if (cases > 2) mm_add_to_case(2, e, 2.0 * b[static_cast<size_t>(e)]);
  }
}

// Reads the values of case c back and returns the length of their difference from scale * x
// divided by the length of scale * x. The scale is 2 for case 2, which is entered with twice the
// right-hand side.
double relative_error(const Problem& p, int c, double scale) {
  double err = 0.0, ref = 0.0;
  for (int d = 0; d < p.n; ++d) {
    double v;
    mm_get_dof_value(c, d, v);
    double want = scale * p.x[static_cast<size_t>(d)];
    err += (v - want) * (v - want);
    ref += want * want;
  }
  return std::sqrt(err / ref);
}

// A cluster source that reports no clusters, so that the preconditioner can be built for a bare
// matrix with no elements or nodes behind it.
void no_clusters(const int&, int& count, int& first, int*) {
  count = 0;
  first = -1;
}

size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(ZamDense, IterativeBuildsSolveEveryCaseWithOnePreconditioner) {
  // The cluster source is a global that the fixture does not reset, so the case saves it here and
  // puts it back at its end.
  const ClusterSource saved = precond_cluster_source;
  precond_cluster_source = no_clusters;
  for (const BuildKind& build : {kMemoryIterative, kColumnIterative}) {
    SCOPED_TRACE(build.storage == ZAM_IN_MEMORY ? "in memory" : "column file");
    use_build(build);
    Problem p(60, 3);
    // Adds n to the diagonal. The entries lie between -1 and 1, so each diagonal entry is at least
    // 59 while the other 59 in its row sum to at most 59 in size: the matrix is diagonally
    // dominant and suits an iterative solver.
    for (int i = 0; i < p.n; ++i) p.a[static_cast<size_t>(i) * (p.n + 1)] += p.n;
    int status = -9;
    std::string text = quiet([&] {
      enter(p, 3);
      status = mm_solve(4);
    });
    EXPECT_EQ(status, 0);
    EXPECT_LT(relative_error(p, 1, 1.0), 1e-9);
    EXPECT_LT(relative_error(p, 2, 2.0), 1e-9);
    // The preconditioner is built once and reused. There are two iterations for three cases
    // because case 0 is part of case 1 and is not solved by itself.
    EXPECT_EQ(count_of(text, "Total preconditioner time = "), 1u);
    EXPECT_EQ(count_of(text, "Total iteration time = "), 2u);
    EXPECT_TRUE(has(text, " ITERATIVE SOLUTION STATUS = 0 "));
    EXPECT_FALSE(has(text, "Assigning CGS"));
  }
  precond_cluster_source = saved;
}

TEST_F(ZamDense, LuSolvesRandomSystemWithProgressLines) {
  use_build(kLU);
  Problem p(300);
  int status = -9;
  std::string text = quiet([&] {
    enter(p, 3);
    status = mm_solve(3);
  });
  EXPECT_EQ(status, 0);
  EXPECT_LT(relative_error(p, 1, 1.0), 1e-10);
  EXPECT_LT(relative_error(p, 2, 2.0), 1e-10);
  EXPECT_TRUE(has(text, "\n FACTORING order 300 system \n"));
  EXPECT_TRUE(has(text, "\n STARTING FACTORING with ge_solver\n Factoring with dgefab\n"));
  // list-directed: the items " pivot step ", k, " flops = ", total
  for (const char* k : {" pivot step  100  flops =  ", " pivot step  200  flops =  ",
                        " pivot step  300  flops =  "})
    EXPECT_TRUE(has(text, k)) << k;
  EXPECT_FALSE(has(text, " pivot step  150 "));
  // the running total of the step counts floor(k^2/2) + k (n - k)
  long total = 0;
  // The integer division gives the floor: k = 1 adds 0 + 299, k = 300 adds 45000 + 0. The same
  // formula gives 0 for n = 1, as the next test expects.
  for (long k = 1; k <= 300; ++k) total += k * k / 2 + k * (300 - k);
  EXPECT_TRUE(has(text, " pivot step  300  flops =  " + std::to_string(total) + "\n"));
  EXPECT_TRUE(has(text, "\n FACTOR STATUS = 0 \n"));
  EXPECT_TRUE(has(text, "\n STARTING BACKSUB with ge_solver \n"));
}

TEST_F(ZamDense, LuEdgeCases) {
  // n = 1: one progress line, no multipliers
  double one[1] = {4.0};
  int piv1[1] = {-1}, status = -1;
  // Progress lines come at every hundredth step and at the last one, so a single step still
  // prints. Pivots count from 0.
  EXPECT_EQ(quiet([&] { dgefab(one, 1, 1, piv1, status); }), " pivot step  1  flops =  0\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(piv1[0], 0);

  // largest entries already on the diagonal: no interchanges
  Problem p(40, 3);
  // Diagonal entries of 100 to 139 against others of at most 1 in size: elimination changes them
  // too little to make another row the pivot.
  for (int k = 0; k < p.n; ++k) p.a[static_cast<size_t>(k) * (p.n + 1)] = 100.0 + k;
  std::vector<int> piv(static_cast<size_t>(p.n));
  quiet([&] { dgefab(p.a.data(), p.n, p.n, piv.data(), status); });
  EXPECT_EQ(status, 0);
  for (int k = 0; k < p.n; ++k) EXPECT_EQ(piv[static_cast<size_t>(k)], k);
}

// The factorization one column at a time, loop for loop, as the reference
// for the panelled form (rows and columns from 0).
void column_by_column_lu(std::vector<double>& a, int n, std::vector<int>& pivot) {
  // Column-major access, the layout dgefab works on.
  auto A = [&](int i, int j) -> double& { return a[static_cast<size_t>(i) + static_cast<size_t>(n) * j]; };
  for (int k = 0; k < n; ++k) {
    // Brings column k up to date with the row interchanges of the earlier steps, in the order they
    // were made, since those steps swapped only the columns up to their own.
    for (int i = 0; i < k; ++i) std::swap(A(i, k), A(pivot[static_cast<size_t>(i)], k));
    // Solves with the unit lower triangle for the part above the diagonal. The multipliers are
    // stored negated, so the updates here and below add instead of subtracting.
    for (int i = 0; i < k; ++i)
      for (int j = i + 1; j < k; ++j) A(j, k) += A(i, k) * A(j, i);
    for (int j = 0; j < k; ++j)
      for (int i = k; i < n; ++i) A(i, k) += A(j, k) * A(i, j);
    int p = k;
    // The strict comparison keeps the first of several equally large entries. The pivots are
    // compared exactly with those of dgefab, so ties must be broken in the same way.
    for (int i = k; i < n; ++i)
      if (std::fabs(A(i, k)) > std::fabs(A(p, k))) p = i;
    pivot[static_cast<size_t>(k)] = p;
    // Swaps only columns 0 to k, multipliers included; the later columns catch up at the start of
    // their own step.
    for (int j = 0; j <= k; ++j) std::swap(A(k, j), A(p, j));
    // With a pivot of 4, an entry of 2 becomes the multiplier -0.5. There is no test for a zero
    // pivot, so the reference needs a nonsingular matrix.
    for (int i = k + 1; i < n; ++i) A(i, k) *= -1.0 / A(k, k);
  }
}

TEST_F(ZamDense, PanelledLuIsTheColumnByColumnFactorization) {
  // three panels, the last one partial
  const int n = 600;
  Problem p(n, 21);
  // A copy, because both factorizations overwrite their matrix.
  std::vector<double> ref = p.a;
  std::vector<int> ref_pivot(n), pivot(n);
  column_by_column_lu(ref, n, ref_pivot);
  int status = -1;
  quiet([&] { dgefab(p.a.data(), n, n, pivot.data(), status); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(pivot, ref_pivot);
  double worst = 0.0;
  for (size_t e = 0; e < ref.size(); ++e) worst = std::max(worst, std::fabs(p.a[e] - ref[e]));
  EXPECT_LT(worst, 1e-10);
}

// The LU shares the panels' updates among as many threads as the BLAS
// library has; on one and on several the pivots are the same and the
// factors and the solution agree to rounding, also when the last panel is
// partial and the rows below a panel are few.
TEST_F(ZamDense, LuOnSeveralThreadsIsTheLuOnOne) {
  // The thread count belongs to the whole process, so it is put back before the checks, whatever
  // they find.
  const int saved = dense_blas::library_threads();
  for (int n : {1100, 777}) {
    SCOPED_TRACE(n);
    Problem p(n, 33);
    std::vector<double> one = p.a, several = p.a;
    std::vector<double> x_one(static_cast<size_t>(n), 1.0), x_several = x_one;
    std::vector<int> pivot_one(static_cast<size_t>(n)), pivot_several(static_cast<size_t>(n));
    int status_one = -1, status_several = -1;
    std::string text_one, text_several;
    dense_blas::set_library_threads(1);
    text_one = quiet([&] {
      dgefab(one.data(), n, n, pivot_one.data(), status_one);
      ge_backsub(one.data(), n, n, pivot_one.data(), x_one.data(), 1, n);
    });
    dense_blas::set_library_threads(4);
    text_several = quiet([&] {
      dgefab(several.data(), n, n, pivot_several.data(), status_several);
      ge_backsub(several.data(), n, n, pivot_several.data(), x_several.data(), 1, n);
    });
    dense_blas::set_library_threads(saved);
    EXPECT_EQ(status_one, 0);
    EXPECT_EQ(status_several, 0);
    EXPECT_EQ(text_several, text_one);
    EXPECT_EQ(pivot_several, pivot_one);
    double worst = 0.0, worst_x = 0.0;
    for (size_t e = 0; e < one.size(); ++e) worst = std::max(worst, std::fabs(several[e] - one[e]));
    // Dividing by 1 + |x| makes the test absolute for small values and relative for large ones: at
    // x = 999 a difference of 1e-6 is the limit.
    for (int i = 0; i < n; ++i)
      worst_x = std::max(worst_x, std::fabs(x_several[static_cast<size_t>(i)] - x_one[static_cast<size_t>(i)]) /
                                      (1.0 + std::fabs(x_one[static_cast<size_t>(i)])));
    EXPECT_LT(worst, 1e-9);
    EXPECT_LT(worst_x, 1e-9);
  }
}

TEST_F(ZamDense, LuZeroPivotFailsAndLeavesCasesAlone) {
  use_build(kLU);
  // column 2 (from 1) is twice column 1, with multipliers that are exact
  // in binary: exact zero pivot at column 2
  Problem p(4);
  // The pivot is 2 and the multipliers 0.5, -0.5 and 0.25. Column 2 is (4, 2, -2, 1), and 2 - 0.5
  // * 4, -2 + 0.5 * 4 and 1 - 0.25 * 4 are all exactly 0.
  const double first[4] = {2.0, 1.0, -1.0, 0.5};
  for (int i = 0; i < 4; ++i) p.a[static_cast<size_t>(i)] = first[i];
  for (int i = 0; i < 4; ++i) p.a[static_cast<size_t>(4 + i)] = 2.0 * first[i];
  double before = 0.0, after = 1.0;
  int solve = 0, again = 0;
  std::string text = quiet([&] {
    enter(p, 2);
    mm_get_dof_value(1, 3, before);
    solve = mm_solve(0);
    // A second back substitution must be refused as well, with the status kept from the
    // factorization.
    again = mm_backsub();
    mm_get_dof_value(1, 3, after);
  });
  EXPECT_EQ(solve, 2);
  EXPECT_EQ(again, 2);
  EXPECT_TRUE(has(text, "\n FACTOR STATUS = 2 \n BACKSUB SKIPPED ---- PRIOR STATUS 2 \n"));
  EXPECT_EQ(after, before);
  // a zero column stops at its column, in the first panel and in a later
  // one (the panel's other columns going on past it print nothing)
  for (const auto& [n, zero] : std::vector<std::pair<int, int>>{{140, 100}, {600, 520}}) {
    std::vector<double> m(static_cast<size_t>(n) * n, 0.0);
    // A diagonal matrix with one zero, at column zero counted from 1, so the status must be that
    // same number.
    for (int k = 0; k < n; ++k) m[static_cast<size_t>(k) * (n + 1)] = k == zero - 1 ? 0.0 : 1.0 + k;
    std::vector<int> piv(static_cast<size_t>(n));
    int status = 0;
    text = quiet([&] { dgefab(m.data(), n, n, piv.data(), status); });
    EXPECT_EQ(status, zero);
    if (zero > 100) {
      // The last line before the stop: for 520 this is 519 / 100 * 100 = 500. For 100 there is
      // none, and step 100 itself must not print although it is a multiple of 100.
      EXPECT_TRUE(has(text, " pivot step  " + std::to_string((zero - 1) / 100 * 100) + " ")) << n;
    }
    EXPECT_FALSE(has(text, " pivot step  " + std::to_string(zero) + " ")) << n;
    EXPECT_FALSE(has(text, " pivot step  " + std::to_string(n) + " ")) << n;
  }
}

TEST_F(ZamDense, OutOfCoreQrWithSmallBuffer) {
  use_build(kQR);
  Problem p(500, 11);
  int status = -9;
  std::string text = quiet([&] {
    // 1 MB counts as 1,024,000 bytes. A column of 500 doubles takes 4000, so the buffer holds 256
    // columns and the second block has the remaining 244.
    set_solver_buffer_size(1);
    enter(p, 3);
    status = mm_solve(0);
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(has(text, " \n buffer size set to 1024000 \n"));
  EXPECT_TRUE(has(text, " *** DENSE LINEAR SYSTEM STORAGE MODE: OUT OF CORE\n"));
  EXPECT_TRUE(has(text, "Zeroing out coefficient file\nDone with zeroing\n"));
  EXPECT_TRUE(has(text, "\n STARTING FACTORING with oc_qr_solver\n"));
  EXPECT_TRUE(has(text, "\n\n BLOCKED OUT-OF-CORE QR FACTORIZATION. \n  Buffer Size = 256 Columns \n"));
  EXPECT_TRUE(has(text, "\n Reading buffer block starting at column 0 \n"));
  EXPECT_TRUE(has(text, "\n Reading buffer block starting at column 256 \n"));
  EXPECT_TRUE(has(text, "\n     Applying prior colums to the  244 buffer columns \n"));
  EXPECT_TRUE(has(text, "\n Factorization complete \n\n FACTOR STATUS = 0 \n"));
  EXPECT_TRUE(has(text, "\n STARTING BACKSUB with oc_qr_solver\n"));
  EXPECT_LT(relative_error(p, 1, 1.0), 1e-10);
  EXPECT_LT(relative_error(p, 2, 2.0), 1e-10);

  struct stat st;
  ASSERT_EQ(stat("coef.dat", &st), 0);
  // The matrix takes 2,000,000 bytes and one right-hand side 4000 more, at the offset read below.
  EXPECT_EQ(st.st_size, 8 * 500 * 500 + 8 * 500);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // the first case's right-hand side (cases 0 and 1 added) follows the matrix
  std::vector<double> b = p.times(p.x), stored(500);
  int fd = open("coef.dat", O_RDONLY);
  ASSERT_EQ(pread(fd, stored.data(), 8 * 500, 8 * 500 * 500), 8 * 500);
  close(fd);
  for (int e = 0; e < 500; e += 97)
    EXPECT_NEAR(stored[static_cast<size_t>(e)], b[static_cast<size_t>(e)], 1e-12);
}

// The column-by-column Householder QR the out-of-core factorization must
// reproduce to rounding: column t ends with R above the diagonal and the
// reflector (v'v = 2) from the diagonal down. Stops at a zero column.
int reference_qr(int n, std::vector<double>& a, std::vector<double>& rdiag) {
  auto col = [&](int j) { return a.data() + static_cast<size_t>(n) * j; };
  for (int t = 0; t < n; ++t) {
    double* p = col(t);
    double u = 0.0;
    for (int i = t; i < n; ++i) u += p[i] * p[i];
    u = std::sqrt(u);
    // Returns the column counted from 1, so that 0 can mean success, and leaves before anything is
    // divided by the zero length.
    if (u == 0.0) return t + 1;
    // R takes the sign opposite to the diagonal entry, so the next line adds numbers of like sign
    // and nothing cancels. For the column (3, 4): u = 5, R = -5 and the reflector starts as (8,
    // 4). An entry of 0 gives R = +u.
    rdiag[static_cast<size_t>(t)] = p[t] > 0.0 ? -u : u;
    p[t] += p[t] > 0.0 ? u : -u;
    double norm2 = 0.0;
    for (int i = t; i < n; ++i) norm2 += p[i] * p[i];
    // Scales to v'v = 2, so the reflection is I - vv' and the loop below needs no further factor.
    // For (8, 4) the squares sum to 80 and f = 1 / sqrt(40).
    double f = 1.0 / std::sqrt(norm2 / 2.0);
    for (int i = t; i < n; ++i) p[i] *= f;
    for (int m = t + 1; m < n; ++m) {
      double d = 0.0;
      for (int i = t; i < n; ++i) d += p[i] * col(m)[i];
      for (int i = t; i < n; ++i) col(m)[i] -= d * p[i];
    }
  }
  return 0;
}

// Buffers narrower and wider than the blocks of reflectors, and not
// multiples of them; a zero column inside a later block of the buffer.
TEST_F(ZamDense, BlockedQrIsTheColumnByColumnFactorization) {
  const int n = 150;
  for (int zero_column : {-1, 101}) {
    for (int g : {1, 7, 32, 45, 64, 150}) {
      SCOPED_TRACE("buffer " + std::to_string(g) + ", zero column " + std::to_string(zero_column));
      use_build(kQR);
      Problem p(n, 5);
      // A zero column stays zero under every reflection, so column 101 stops the factorization
      // with status 102.
      if (zero_column >= 0)
        for (int i = 0; i < n; ++i) p.a[static_cast<size_t>(n) * zero_column + i] = 0.0;
      std::vector<double> want = p.a, want_rdiag(n, 0.0);
      int want_status = reference_qr(n, want, want_rdiag);
      int status = -9;
      // Sets the size in bytes directly, since whole megabytes could not give such narrow buffers:
      // 7 columns are 8 * 150 * 7 = 8400 bytes.
      ocit.buffer_size = 8.0 * n * g;
      std::string text = quiet([&] {
        enter(p, 2);
        status = mm_solve(0);
      });
      EXPECT_EQ(status, want_status);
      EXPECT_TRUE(has(text, "Buffer Size = " + std::to_string(g) + " Columns"));
      // The status counts from 1, so 102 means that columns 0 to 100, 101 in all, were finished.
      int done = want_status ? want_status - 1 : n;
      for (int t = 0; t < done; ++t)
        ASSERT_NEAR(mmf.rdiag[static_cast<size_t>(t)], want_rdiag[static_cast<size_t>(t)], 1e-12) << t;
      // the columns reduced before a stop are in the file
      std::vector<double> stored(static_cast<size_t>(n) * done);
      int fd = open("coef.dat", O_RDONLY);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(pread(fd, stored.data(), stored.size() * 8, 0), static_cast<ssize_t>(stored.size() * 8));
      close(fd);
      double worst = 0.0;
      // The file and the reference share one layout, R above the diagonal and the reflector from
      // it down, so they can be compared entry by entry.
      for (size_t i = 0; i < stored.size(); ++i) worst = std::max(worst, std::fabs(stored[i] - want[i]));
      EXPECT_LT(worst, 1e-12);
      if (!want_status) {
        EXPECT_LT(relative_error(p, 1, 1.0), 1e-11);
      }
      quiet([] { mm_start_setup(); });
    }
  }
}

TEST_F(ZamDense, QrSingleBlockAndZeroLeadingEntry) {
  use_build(kQR);
  // [[0 1] [1 0]]: w = 0 at the first step gives R(0,0) = +u
  Problem p(2);
  p.a = {0.0, 1.0, 1.0, 0.0};
  p.x = {3.0, -2.0};
  int status = -9;
  std::string text = quiet([&] {
    enter(p, 2);
    status = mm_solve(0);
  });
  EXPECT_EQ(status, 0);
  // The default buffer could hold far more than two columns; the count is limited to the order of
  // the system.
  EXPECT_TRUE(has(text, "Buffer Size = 2 Columns"));
  EXPECT_FALSE(has(text, "starting at column 1"));
  EXPECT_EQ(mmf.rdiag[0], 1.0);
  EXPECT_LT(relative_error(p, 1, 1.0), 1e-14);
}

TEST_F(ZamDense, QrZeroColumnFailsWithoutDividing) {
  use_build(kQR);
  Problem p(6);
  for (int i = 0; i < 6; ++i) p.a[static_cast<size_t>(6 * 3 + i)] = 0.0;
  int status = -9;
  std::string text = quiet([&] {
    enter(p, 2);
    status = mm_solve(0);
  });
  // The message counts columns from 0 and the status from 1, so column 3 goes with status 4.
  EXPECT_EQ(status, 4);
  EXPECT_TRUE(has(text, "column 3 is zero from the diagonal down"));
  EXPECT_TRUE(has(text, "\n FACTOR STATUS = 4 \n BACKSUB SKIPPED ---- PRIOR STATUS 4 \n"));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isfinite(mmf.rdiag[static_cast<size_t>(k)]));
}

TEST_F(ZamDense, ColumnFileCollectsUpdatesInBlocks) {
  use_build(kColumnIterative);
  const int n = 800;
  Problem p(n, 5);
  quiet([&] {
    // 1 MB: blocks of 80 columns while collecting (800 is a multiple),
    // 32,000 update records
    set_solver_buffer_size(1);
    enter(p, 2);
    mm_add_to_coefficient(5, 70, 0.5);  // updates of one element add up
    mm_add_to_coefficient(5, 70, 0.0);
    mm_add_to_coefficient(5, 70, 0.25);
  });
  // A column of 800 doubles takes 6400 bytes, so 80 columns fill half of the 1,024,000. The other
  // half leaves 16 bytes for each of the 32,000 records.
  EXPECT_EQ(ocit.block_cols, 80);
  // Counts the blocks before the last one: 9 * 80 + 80 = 800. An exact multiple leaves a full last
  // block, not an empty one.
  EXPECT_EQ(ocit.num_blocks, 9);
  EXPECT_EQ(ocit.last_block, 80);
  EXPECT_EQ(ocit.CACHED_ENTS, 32000);
  // Repeats the three updates, 0.5 + 0 + 0.25, in the reference matrix.
  p.a[5 + n * 70] += 0.75;

  std::vector<double> x(n), want(n), y(n);
  for (int k = 0; k < n; ++k) x[static_cast<size_t>(k)] = std::sin(k + 1.0);
  want = p.times(x);
  oc_dense_yAx(n, y.data(), x.data());
  EXPECT_EQ(ocit.block_cols, 160);  // reading: a block fills the buffer
  for (int k = 0; k < n; ++k)
    EXPECT_NEAR(y[static_cast<size_t>(k)], want[static_cast<size_t>(k)], 1e-12);
  oc_dense_yATx(n, y.data(), x.data());
  for (int j = 0; j < n; ++j) {
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += p.at(i, j) * x[static_cast<size_t>(i)];
    EXPECT_NEAR(y[static_cast<size_t>(j)], s, 1e-12);
  }
  // the file holds A by columns
  std::vector<double> col(n);
  GetnCol(70, 1, n, col.data());
  EXPECT_EQ(col[5], p.at(5, 70));

  // Columns 159 and 160 lie on either side of the border between two reading blocks of 160, 799 is
  // the last column, and 5 with 70 picks the updated entry.
  const int list[] = {3, 5, 70, 159, 160, 799};
  double sub[36];
  get_oc_reduced_A(n, 6, list, sub);
  for (int c = 0; c < 6; ++c)
    for (int r = 0; r < 6; ++r) EXPECT_EQ(sub[r + 6 * c], p.at(list[r], list[c]));
}

TEST_F(ZamDense, CacheFlushesWhenFull) {
  use_build(kColumnIterative);
  // 1 MB keeps 32,000 records: three passes over a 200 x 200 matrix
  // overflow the cache several times
  Problem p(200, 9);
  quiet([&] {
    set_solver_buffer_size(1);
    enter(p, 2);
    // With the entry made by enter each coefficient is added three times, 120,000 records in all.
    // The cache fills three times and 24,000 are left over.
    for (int pass = 0; pass < 2; ++pass)
      for (int j = 0; j < 200; ++j)
        for (int i = 0; i < 200; ++i) mm_add_to_coefficient(i, j, p.at(i, j));
  });
  // Must come before the columns are read, as the records left in the cache are not yet part of
  // the file.
  prepare_for_it_solution();
  std::vector<double> col(200);
  for (int j : {0, 63, 64, 199}) {
    GetnCol(j, 1, 200, col.data());
    for (int i = 0; i < 200; i += 37)
      EXPECT_DOUBLE_EQ(col[static_cast<size_t>(i)], 3.0 * p.at(i, j));
  }
}

TEST_F(ZamDense, BufferSizeRequests) {
  use_build(kColumnIterative);
  bool ok = false;
  EXPECT_EQ(quiet([&] { ok = set_solver_buffer_size(10); }), " \n buffer size set to 10240000 \n");
  EXPECT_TRUE(ok);
  EXPECT_EQ(oc_buffer_bytes(), 10240000.0);
  for (int bad : {0, -3}) {
    EXPECT_TRUE(has(quiet([&] { ok = set_solver_buffer_size(bad); }), "buffer size refused"));
    EXPECT_FALSE(ok);
  }
  // Each refusal counts one error and leaves the earlier size in place.
  EXPECT_EQ(error_counts.error_count, 2);
  EXPECT_EQ(oc_buffer_bytes(), 10240000.0);
  use_build(kLU);
  // The in-memory build has no buffer, so the request prints nothing.
  EXPECT_EQ(quiet([&] { ok = set_solver_buffer_size(10); }), "");

  // "-mem" of 0 or less stops the program at the command line
  ZamArgs args;
  for (const char* value : {"0", "-1", "many"}) {
    zam_default_args(args);
    const char* argv[] = {"cocqr_zam", "-mem", value, "-file", "cube"};
    // Starts at 1, the value for accepted arguments, so that the 0 must come from parse_args.
    int result = 1;
    std::string text = quiet([&] { result = parse_args(5, const_cast<char**>(argv), args); });
    EXPECT_EQ(result, 0) << value;
    EXPECT_TRUE(has(text, "-mem needs a buffer size of at least 1 MB")) << value;
  }
  zam_default_args(args);
  const char* argv[] = {"cocqr_zam", "-mem", "64", "-file", "cube"};
  EXPECT_EQ(parse_args(5, const_cast<char**>(argv), args), 1);
  EXPECT_EQ(args.mem_size, 64);
}

TEST_F(ZamDense, SetupAndEntryChecks) {
  use_build(kLU);
  int result = 0;
  // Nothing has been numbered yet, so the system has order 0 and the setup must fail.
  EXPECT_EQ(quiet([&] { result = mm_finish_setup(); }),
            "  ERROR: ill-defined system: dofs 0 eqns 0 \n");
  EXPECT_EQ(result, 1);
  Problem p(3);
  std::string text = quiet([&] {
    enter(p, 2);
    // With two cases and three equations the valid numbers are 0 to 1 and 0 to 2; the two calls
    // after this one each go one past a limit.
    mm_add_to_case(0, 2, 1.0);  // case 0 is valid
    mm_add_to_case(2, 0, 1.0);
    mm_add_to_case(1, 3, 1.0);
    mm_clear_case(5);
    mm_clear_case(1);
  });
  EXPECT_TRUE(has(text, " mm_add_to_case: case 2 eqn 0 limits 2 3 \n"));
  EXPECT_TRUE(has(text, " mm_add_to_case: case 1 eqn 3 limits 2 3 \n"));
  EXPECT_TRUE(has(text, " Error: Invalid case 5 \n"));
  double v;
  // Clearing case 1 must zero it and leave case 0 alone, which still holds its share of b plus the
  // 1.0 added above.
  mm_get_dof_value(1, 1, v);
  EXPECT_EQ(v, 0.0);
  mm_get_dof_value(0, 2, v);
  EXPECT_NE(v, 0.0);
}

using ZamDenseDeathTest = ZamDense;

// Googletest runs suites whose name ends in DeathTest before the others. The threadsafe style
// starts the program afresh for each child instead of only forking, which matters where a library
// may have threads running.
TEST_F(ZamDenseDeathTest, RefusedStoresEndTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  use_build(kColumnIterative);
  // a coefficient outside the system halts on the counted error
  EXPECT_EXIT(
      {
        Problem p(3);
        enter(p, 2);
        mm_add_to_coefficient(3, 0, 1.0);
      },
      testing::ExitedWithCode(1), "ZAM HALTING DUE TO ERRORS");
  // a buffer that cannot hold one column (1 MB for 100,000 rows)
  EXPECT_EXIT(
      {
        set_solver_buffer_size(1);
        cinsert(100000, 0, 0, 1.0);
      },
      testing::ExitedWithCode(1), "cannot hold one column");
  // "coef.dat" is never opened through a symbolic link
  ASSERT_EQ(symlink("victim", "coef.dat"), 0);
  EXPECT_EXIT(cinsert(10, 0, 0, 1.0), testing::ExitedWithCode(1), "coef.dat: ");
  struct stat st;
  // The link points to a name that does not exist. Opening it for creation in the ordinary way
  // would make that file, so its absence shows that the link was not followed.
  EXPECT_NE(lstat("victim", &st), 0);
}

TEST_F(ZamDense, ColumnOffsetsBeyondTwoGigabytes) {
  // order 20,000: column 19,999 starts at byte 3,199,840,000
  const int n = 20000;
  // The column routines work on the descriptor in ocit, so the test opens the file itself and
  // needs no system of this order in memory.
  ocit.file = open("coef.dat", O_RDWR | O_CREAT, 0600);
  ASSERT_GE(ocit.file, 0);
  std::vector<double> col(n), back(n);
  for (int i = 0; i < n; ++i) col[static_cast<size_t>(i)] = i + 0.5;
  // Only the last column is written. The offset 19,999 * 20,000 * 8 exceeds the 32-bit limit of
  // 2,147,483,647, so it must be computed in 64 bits.
  PutnCol(n - 1, 1, n, col.data());
  GetnCol(n - 1, 1, n, back.data());
  EXPECT_EQ(back, col);
  struct stat st;
  ASSERT_EQ(stat("coef.dat", &st), 0);
  EXPECT_EQ(st.st_size, 8LL * n * n);
}

}  // namespace
