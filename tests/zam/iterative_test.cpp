// The Krylov driver and the neighbour-cluster preconditioner on small dense
// systems, against LAPACK.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "iterative.h"
#include "precond.h"
#include "zam_testing.h"

extern "C" void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv,
                       double* b, const int* ldb, int* info);

namespace {

using zt::has;
using Matrix = std::vector<double>;  // n x n by columns

double& at(Matrix& a, int n, int i, int j) { return a[static_cast<size_t>(i) + static_cast<size_t>(n) * j]; }

// Deterministic numbers in [-1, 1).
struct Numbers {
  unsigned long long state;
  double next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / 9007199254740992.0 * 2.0 - 1.0;
  }
};

// A nonsymmetric matrix with a dominant diagonal.
Matrix nonsymmetric(int n, unsigned long long seed) {
  Numbers r{seed};
  Matrix a(static_cast<size_t>(n) * n);
  for (double& v : a) v = r.next();
  for (int i = 0; i < n; ++i) at(a, n, i, i) += 2.0 * n;
  return a;
}

// B^T B + n I: symmetric positive definite.
Matrix spd(int n, unsigned long long seed) {
  Matrix b = nonsymmetric(n, seed), a(static_cast<size_t>(n) * n, 0.0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double s = i == j ? n : 0.0;
      for (int k = 0; k < n; ++k) s += at(b, n, k, i) * at(b, n, k, j);
      at(a, n, i, j) = s;
    }
  return a;
}

std::vector<double> lapack_solve(Matrix a, std::vector<double> b) {
  const int n = static_cast<int>(b.size()), one = 1;
  std::vector<int> pivot(b.size());
  int info = 0;
  dgesv_(&n, &one, a.data(), &n, pivot.data(), b.data(), &n, &info);
  EXPECT_EQ(info, 0);
  return b;
}

int system_order = 0;  // of the system under test

// Clusters of test systems: unknowns 3k .. 3k + 2 are node k; a node's
// cluster is itself and the next node (the last node alone).
void pair_clusters(const int& i, int& count, int& first, int* list) {
  count = 0;
  const int n = system_order;
  if (i > n) {
    first = -2;
    return;
  }
  if ((i - 1) % 3 != 0) {
    first = -1;
    return;
  }
  first = i - 1;
  for (int d = first; d < std::min(first + 6, 3 * (n / 3)); ++d) list[count++] = d;
}

int cluster_size_of_first = 0;

// Node 0's cluster holds the first cluster_size_of_first unknowns; every
// other node is a cluster of its own.
void one_large_cluster(const int& i, int& count, int& first, int* list) {
  count = 0;
  first = (i - 1) % 3 == 0 ? i - 1 : -1;
  if (first < 0) return;
  const int m = first == 0 ? cluster_size_of_first : 3;
  for (int d = 0; d < m; ++d) list[count++] = first + d;
}

void no_clusters(const int&, int& count, int& first, int*) {
  count = 0;
  first = -1;
}

class Iterative : public zt::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    saved_ = precond_cluster_source;
    precond_cluster_source = pair_clusters;
  }
  void TearDown() override {
    precond_cluster_source = saved_;
    if (HasFailure()) std::fputs(earlier_.c_str(), stderr);
    QuietTest::TearDown();
  }
  // Solves with the method; b becomes the solution.
  static int solve(int code, Matrix a, std::vector<double>& b) {
    system_order = static_cast<int>(b.size());
    std::vector<double> x0(b.size(), 0.0);
    double norm = 0.0, ratio = 0.0;
    return iterative_solution(code, static_cast<int>(b.size()), a.data(), x0.data(), b.data(),
                              norm, ratio);
  }
  // Runs f and returns what it printed.
  // (What was printed before, failure reports included, is kept for a
  // failed test.)
  template <class F>
  std::string run(F f) {
    earlier_ += printed();
    f();
    return printed();
  }
  ClusterSource saved_ = nullptr;
  std::string earlier_;
};

double largest_difference(const std::vector<double>& a, const std::vector<double>& b) {
  double d = 0.0;
  for (size_t i = 0; i < a.size(); ++i) d = std::max(d, std::fabs(a[i] - b[i]));
  return d;
}

TEST_F(Iterative, EveryMethodSolvesAsLapackDoes) {
  struct Case {
    int code;
    bool symmetric;
  };
  const Case cases[] = {{0, true}, {1, false}, {2, false}, {3, false},
                        {4, false}, {5, false}, {6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(it_method_name(c.code));
    const int n = 17;  // five nodes and two unknowns that start no cluster
    // CG needs a symmetric P A: it runs without clusters (P = I).
    precond_cluster_source = c.symmetric ? no_clusters : pair_clusters;
    Matrix a = c.symmetric ? spd(n, 7) : nonsymmetric(n, 11 + c.code);
    std::vector<double> b(n);
    Numbers r{99};
    for (double& v : b) v = r.next();
    const std::vector<double> expected = lapack_solve(a, b);
    std::string text;
    int status = -9;
    text = run([&] { status = solve(c.code, a, b); });
    EXPECT_EQ(status, 0) << text;
    EXPECT_LT(largest_difference(b, expected), 1e-10);
    EXPECT_TRUE(has(text, "Total preconditioner time = 0\n"));
    EXPECT_TRUE(has(text, "Total iteration time = "));
    EXPECT_TRUE(has(text, "Total solution time = "));
    EXPECT_TRUE(has(text, "\n1,"));
  }
}

TEST_F(Iterative, ZeroRightHandSideGivesZero) {
  for (int code = 0; code <= 6; ++code) {
    SCOPED_TRACE(it_method_name(code));
    std::vector<double> b(9, 0.0);
    int status = -9;
    run([&] { status = solve(code, nonsymmetric(9, 3), b); });
    EXPECT_EQ(status, 0);
    for (double v : b) EXPECT_EQ(v, 0.0);
  }
}

TEST_F(Iterative, BreakdownFailsTheSolve) {
  // [[0, 1], [1, 0]] with b = e1: the shadow residual is orthogonal to A p.
  for (int code : {2, 3}) {
    SCOPED_TRACE(it_method_name(code));
    Matrix a = {0.0, 1.0, 1.0, 0.0};
    std::vector<double> b = {1.0, 0.0};
    int status = 0;
    std::string text = run([&] { status = solve(code, a, b); });
    EXPECT_EQ(status, -2);
    EXPECT_TRUE(has(text, "broke down (code -2)")) << text;
  }
}

TEST_F(Iterative, NoConvergenceFailsTheSolve) {
  // CG on a matrix with a large skew part wanders without converging.
  const int n = 12;
  Matrix a = nonsymmetric(n, 5);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (i != j) at(a, n, i, j) = (i < j ? 8.0 : -8.0) * (1.0 + 0.1 * at(a, n, i, j));
  std::vector<double> b(n, 1.0);
  int status = 0;
  precond_cluster_source = no_clusters;
  std::string text = run([&] { status = solve(0, a, b); });
  EXPECT_EQ(status, IT_NO_CONVERGENCE);
  // lines "0,..." to "999,..." and a last "1000,..."
  size_t at_line = text.find("\n0,");
  ASSERT_NE(at_line, std::string::npos);
  std::istringstream in(text.substr(at_line + 1));
  std::string line;
  for (int i = 0; i <= 1000; ++i) {
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line.substr(0, line.find(',') + 1), std::to_string(i) + ",") << i;
  }
  EXPECT_TRUE(has(text, "CG did not converge in 1000 iterations")) << text;
}

TEST_F(Iterative, GmresStopsAtAKrylovVectorOfNormZero) {
  // A = I: the first step spans the solution.
  const int n = 6;
  Matrix a(n * n, 0.0);
  for (int i = 0; i < n; ++i) at(a, n, i, i) = 1.0;
  std::vector<double> b = {1, 2, 3, 4, 5, 6}, expected = b;
  int status = -9;
  std::string text = run([&] { status = solve(4, a, b); });
  EXPECT_EQ(status, 0);
  EXPECT_LT(largest_difference(b, expected), 1e-14);
  EXPECT_TRUE(has(text, "\n1,0\n")) << text;
  EXPECT_FALSE(has(text, "\n2,")) << text;
}

TEST_F(Iterative, UnknownMethodSolvesNothing) {
  std::vector<double> b = {1.0, 2.0, 3.0};
  int status = 0;
  std::string text = run([&] { status = solve(7, nonsymmetric(3, 1), b); });
  EXPECT_EQ(status, IT_UNKNOWN_METHOD);
  EXPECT_TRUE(has(text, " UNKNOWN choice of ITERATIVE SCHEME. /n"));
  EXPECT_EQ(b, std::vector<double>(3, 0.0));
}

TEST(CompressedRows, ProductsAgreeWithTheDenseMatrix) {
  // Rows appended out of order and in pieces, duplicates kept.
  const int n = 5;
  Matrix dense(n * n, 0.0);
  CrsMatrix m;
  crs_create(m, n, 1);
  struct Piece {
    int row;
    std::vector<int> cols;
    std::vector<double> vals;
  };
  const Piece pieces[] = {{3, {0, 4}, {1.5, -2.0}}, {0, {2}, {3.0}},  {3, {4, 1}, {0.5, 7.0}},
                          {4, {4}, {-1.0}},         {0, {0, 2}, {2.0, 1.0}}};
  for (const Piece& p : pieces) {
    crs_add_entries(m, p.row, static_cast<int>(p.cols.size()), p.cols.data(), p.vals.data());
    for (size_t k = 0; k < p.cols.size(); ++k) at(dense, n, p.row, p.cols[k]) += p.vals[k];
  }
  EXPECT_EQ(crs_row_length(m, 3), 4);
  EXPECT_EQ(crs_row_length(m, 1), 0);
  EXPECT_EQ(crs_infty_norm(m), 7.0);
  std::vector<double> x = {1.0, -2.0, 0.5, 3.0, 0.25}, y(n), yt(n);
  crs_multiply_by_x(m, x.data(), y.data());
  crs_T_multiply_by_x(m, x.data(), yt.data());
  for (int i = 0; i < n; ++i) {
    double s = 0.0, st = 0.0;
    for (int j = 0; j < n; ++j) {
      s += at(dense, n, i, j) * x[static_cast<size_t>(j)];
      st += at(dense, n, j, i) * x[static_cast<size_t>(j)];
    }
    EXPECT_DOUBLE_EQ(y[static_cast<size_t>(i)], s) << i;
    EXPECT_DOUBLE_EQ(yt[static_cast<size_t>(i)], st) << i;
  }
  CrsMatrix empty;
  crs_create(empty, 3, 0);
  EXPECT_EQ(crs_infty_norm(empty), 0.0);
}

// Builds P for the matrix with the current cluster source.
int build_P(Matrix& a, int n) {
  system_order = n;
  storage_A = 0;
  it_A = a.data();
  return formulate_preconditioner(n);
}

TEST_F(Iterative, NodeRowsAreRowsOfTheClusterInverse) {
  const int n = 14;  // four nodes; unknowns 12 and 13 start no cluster
  Matrix a = nonsymmetric(n, 21);
  ASSERT_EQ(build_P(a, n), 0);
  for (int node = 0; node < 4; ++node) {
    const int first = 3 * node, m = std::min(first + 6, 12) - first;
    Matrix c(static_cast<size_t>(m) * m), inverse(static_cast<size_t>(m) * m, 0.0);
    for (int i = 0; i < m; ++i) {
      at(inverse, m, i, i) = 1.0;
      for (int j = 0; j < m; ++j) at(c, m, i, j) = at(a, n, first + i, first + j);
    }
    std::vector<int> pivot(static_cast<size_t>(m));
    int info = 0;
    dgesv_(&m, &m, c.data(), &m, pivot.data(), inverse.data(), &m, &info);
    ASSERT_EQ(info, 0);
    for (int j = 0; j < 3; ++j) {
      const int row = first + j;
      ASSERT_EQ(crs_row_length(P_sparse, row), m);
      for (int k = P_sparse.row_start[static_cast<size_t>(row)]; k < P_sparse.row_end[static_cast<size_t>(row)]; ++k) {
        const int col = P_sparse.col_index[static_cast<size_t>(k)];
        EXPECT_NEAR(P_sparse.values[static_cast<size_t>(k)], at(inverse, m, j, col - first), 1e-12);
      }
    }
  }
  // the unknowns past the last node keep unit rows
  for (int row : {12, 13}) {
    ASSERT_EQ(crs_row_length(P_sparse, row), 1);
    EXPECT_EQ(P_sparse.col_index[static_cast<size_t>(P_sparse.row_start[static_cast<size_t>(row)])], row);
    EXPECT_EQ(P_sparse.values[static_cast<size_t>(P_sparse.row_start[static_cast<size_t>(row)])], 1.0);
  }
}

TEST_F(Iterative, SingularClusterGivesUnitRows) {
  const int n = 6;
  Matrix a = nonsymmetric(n, 4);
  for (int i = 0; i < n; ++i) at(a, n, i, 1) = 0.0;  // column 1 is zero
  ASSERT_EQ(build_P(a, n), 0);
  // node 0's cluster holds column 1: unit rows; node 1 alone is regular
  for (int row = 0; row < 3; ++row) {
    ASSERT_EQ(crs_row_length(P_sparse, row), 1);
    EXPECT_EQ(P_sparse.values[static_cast<size_t>(P_sparse.row_start[static_cast<size_t>(row)])], 1.0);
  }
  EXPECT_EQ(crs_row_length(P_sparse, 3), 3);
}

TEST_F(Iterative, ClusterOf399IsAcceptedAnd400Refused) {
  const int n = 402;
  Matrix a = nonsymmetric(n, 8);
  precond_cluster_source = one_large_cluster;
  cluster_size_of_first = 399;
  EXPECT_EQ(build_P(a, n), 0);
  EXPECT_EQ(crs_row_length(P_sparse, 0), 399);
  cluster_size_of_first = 400;
  std::string text = run([&] { EXPECT_EQ(formulate_preconditioner(n), -1); });
  EXPECT_TRUE(has(text, "Cluster size exceeds the predefined maximum \nUnrecoverable Error:\n"));
  std::vector<double> b(n, 1.0);
  int status = 0;
  text = run([&] { status = solve(3, a, b); });
  EXPECT_EQ(status, IT_PRECONDITIONER_FAILED);
  EXPECT_TRUE(has(text, "the preconditioner could not be built")) << text;
}

}  // namespace
