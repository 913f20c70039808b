#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "DM.h"
#include "errors.h"
#include "flex.h"
#include "mmf.h"
#include "ocit.h"
#include "support/tmpdir.h"
#include "zam_build.h"
#include "zam_testing.h"

namespace {

using zt::has;
using zt::quiet;
using zt::use_build;

struct Store {
  const char* name;
  ZamDenseStorage storage;
  ZamDenseSolver solver;
  double default_buffer;
};
const Store kLU = {"LU in memory", ZAM_IN_MEMORY, ZAM_LU, 0.0};
const Store kQR = {"QR in the column file", ZAM_OUT_OF_CORE, ZAM_BLOCKED_QR, 33600000.0};
const Store kDirectStores[] = {kLU, kQR};

// The collocated equation of each unknown, as the test wants it; unknowns
// not listed pair with equation 0, which is never a dense equation.
std::map<int, int> collocated;
int pairing_calls = 0;
void test_identify_equation(int& dof, int&, int& equation) {
  ++pairing_calls;
  auto it = collocated.find(dof);
  equation = it == collocated.end() ? 0 : it->second;
}

// The neighbour list: the unknown and its two successors' dense ids.
std::vector<int> neighbour_calls;
void test_identify_dofslist(int& index, const int* map, int& count, int* list) {
  neighbour_calls.push_back(index);
  count = 0;
  for (int d = index; d < index + 3; ++d) list[count++] = map[d];
}

// Every case runs in a fresh directory (where the column file goes), with a
// fresh system and no flexibility sets.
class EquationSystem : public testing::Test {
protected:
  kt::TempDir dir;
  kt::ScopedChdir cd{dir.path()};
  ZamBuild keep = zam_build;
  DMNumbering keep_numbering = dm_numbering;

  void SetUp() override {
    error_counts.error_count = 0;
    ocit.buffer_size = 0.0;
    flex.flex_exist = 0;
    collocated.clear();
    pairing_calls = 0;
    neighbour_calls.clear();
    dm_numbering = {test_identify_equation, test_identify_dofslist};
    quiet([] { gm_init(); });
  }
  void TearDown() override {
    quiet([] {
      gm_init();
      mm_start_setup();
    });
    zam_build = keep;
    dm_numbering = keep_numbering;
    flex.flex_exist = 0;
    error_counts.error_count = 0;
  }
};

// A square system by equation and unknown number (from 1): A(e, d), b(e).
struct System {
  int n;
  std::vector<double> a, b;
  explicit System(int order) : n(order), a(static_cast<size_t>(order) * order, 0.0), b(order, 0.0) {}
  double& A(int e, int d) { return a[static_cast<size_t>(e - 1) * n + (d - 1)]; }
  double A(int e, int d) const { return a[static_cast<size_t>(e - 1) * n + (d - 1)]; }
  double& B(int e) { return b[static_cast<size_t>(e - 1)]; }

  // Gaussian elimination with partial pivoting on a copy.
  std::vector<double> solution() const {
    std::vector<double> m = a, x = b;
    auto M = [&](int i, int j) -> double& { return m[static_cast<size_t>(i) * n + j]; };
    for (int k = 0; k < n; ++k) {
      int p = k;
      for (int i = k + 1; i < n; ++i)
        if (std::fabs(M(i, k)) > std::fabs(M(p, k))) p = i;
      for (int j = 0; j < n; ++j) std::swap(M(k, j), M(p, j));
      std::swap(x[static_cast<size_t>(k)], x[static_cast<size_t>(p)]);
      for (int i = k + 1; i < n; ++i) {
        double f = M(i, k) / M(k, k);
        for (int j = k; j < n; ++j) M(i, j) -= f * M(k, j);
        x[static_cast<size_t>(i)] -= f * x[static_cast<size_t>(k)];
      }
    }
    for (int k = n - 1; k >= 0; --k) {
      for (int j = k + 1; j < n; ++j) x[static_cast<size_t>(k)] -= M(k, j) * x[static_cast<size_t>(j)];
      x[static_cast<size_t>(k)] /= M(k, k);
    }
    return x;
  }
};

// Ten unknowns: equations 1..6 are sparse (a coupled chain over unknowns
// 1..6 that also reaches into 7..10), equations 7..10 are full rows.
System ten_unknowns(unsigned seed) {
  System s(10);
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int e = 1; e <= 6; ++e) {
    s.A(e, e) = 4.0 + u(gen);
    s.A(e, e % 6 + 1) = 1.0 + u(gen);
    s.A(e, 7 + (e - 1) % 4) = 0.5 + u(gen);
    s.B(e) = u(gen);
  }
  for (int e = 7; e <= 10; ++e) {
    for (int d = 1; d <= 10; ++d) s.A(e, d) = u(gen);
    s.A(e, e) += 5.0;
    s.B(e) = u(gen);
  }
  return s;
}

// Numbers the system, enters its first `sparse` equations, switches with
// `cases` cases and enters the remaining equations (into case 1).
void enter(const System& s, int sparse, int cases = 1) {
  gm_init();
  int id;
  for (int k = 0; k < s.n; ++k) gm_get_dof(id), gm_get_eqn(id);
  for (int e = 1; e <= sparse; ++e) {
    for (int d = 1; d <= s.n; ++d)
      if (s.A(e, d) != 0.0) gm_add_to_coff(e, d, s.A(e, d));
    gm_add_to_rhs(1, e, s.b[static_cast<size_t>(e - 1)]);
  }
  gm_triangularize(cases);
  for (int e = sparse + 1; e <= s.n; ++e) {
    for (int d = 1; d <= s.n; ++d) gm_add_to_coff(e, d, s.A(e, d));
    gm_add_to_rhs(1, e, s.b[static_cast<size_t>(e - 1)]);
  }
}

std::vector<double> retrieved(int n, int rhs_case = 1) {
  std::vector<double> x(static_cast<size_t>(n));
  for (int d = 1; d <= n; ++d) gm_get_dof_value(rhs_case, d, x[static_cast<size_t>(d - 1)]);
  return x;
}

void expect_close(const std::vector<double>& got, const std::vector<double>& want,
                  double tol = 1e-12) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], tol) << "unknown " << k + 1;
}

// Each unknown 7..10 pairs with one of the dense equations 7..10 (whichever
// unknowns the sparse LU leaves dense, the pairing must stay one to one).
void pair_ten() {
  for (int d = 1; d <= 10; ++d) collocated[d] = 7 + (d - 1) % 4;
}

TEST_F(EquationSystem, SparseAndDenseRowsSolveAsOneSystem) {
  for (const Store& store : kDirectStores) {
    SCOPED_TRACE(store.name);
    use_build(store);
    pair_ten();
    pairing_calls = 0;
    System s = ten_unknowns(11);
    int solve = -1, retrieve = -1;
    std::string text = quiet([&] {
      enter(s, 6);
      solve = gm_solve();
      retrieve = gm_retrieve(1);
    });
    EXPECT_EQ(solve, 0);
    EXPECT_EQ(retrieve, 0);
    EXPECT_TRUE(has(text, " --------------------------------------\n"
                          " Sparse System     6  \n"
                          "  Dense System     4  \n"
                          " --------------------------------------\n"))
        << text;
    EXPECT_TRUE(has(text, " Factoring status 3 \n\n ******* Sparse Factorization Results ******* \n"));
    EXPECT_TRUE(has(text, "       Equations to eliminate    6  \n"));
    EXPECT_TRUE(has(text, "  ***** CONSTRUCTING SPARSE INVERSION ****** \n"));
    EXPECT_TRUE(has(text, " Allocating row/col pointers: 10 \n"));
    expect_close(retrieved(10), s.solution());
    DMState* st = gm_current();
    EXPECT_EQ(st->mode, DM_RETRIEVED);
    EXPECT_EQ(st->first_dense, 7);
    EXPECT_EQ(st->error_count, 0);
    EXPECT_EQ(pairing_calls, 4);
  }
}

TEST_F(EquationSystem, EveryUnknownEliminated) {
  // x1 + x2 = 3, x2 = 1, x3 - x1 = 4, with the right-hand sides named as
  // different cases: before the switch there is one right-hand side.
  for (const Store& store : {kLU, kQR, Store{"iterative", ZAM_IN_MEMORY, ZAM_ITERATIVE, 0.0}}) {
    SCOPED_TRACE(store.name);
    use_build(store);
    int results[4] = {-1, -1, -1, -1};
    std::string text = quiet([&] {
      gm_init();
      int id;
      for (int k = 0; k < 3; ++k) gm_get_dof(id), gm_get_eqn(id);
      gm_add_to_coff(1, 1, 1.0);
      gm_add_to_coff(1, 2, 1.0);
      gm_add_to_coff(2, 2, 1.0);
      gm_add_to_coff(3, 3, 1.0);
      gm_add_to_coff(3, 1, -1.0);
      gm_add_to_rhs(1, 1, 3.0);
      gm_add_to_rhs(4, 2, 1.0);
      gm_add_to_rhs(0, 3, 4.0);
      gm_triangularize(1);
      results[0] = gm_factor();
      results[1] = gm_backsub();
      results[2] = gm_iterative_solve(3);
      results[3] = gm_retrieve(1);
    });
    for (int r : results) EXPECT_EQ(r, 0);
    EXPECT_TRUE(has(text, " Factoring status 0 \n"));
    EXPECT_TRUE(has(text, " Sparse System     3  \n  Dense System     0  \n"));
    EXPECT_FALSE(has(text, "FACTORING order"));
    EXPECT_EQ(pairing_calls, 0);
    expect_close(retrieved(3), {2.0, 1.0, 6.0});
  }
}

TEST_F(EquationSystem, SingularDensePartFailsTheSolve) {
  for (const Store& store : kDirectStores) {
    SCOPED_TRACE(store.name);
    use_build(store);
    pair_ten();
    System s = ten_unknowns(5);
    // unknown 10 occurs in no equation: it stays dense with an exactly zero
    // column in the reduced system
    for (int e = 1; e <= 10; ++e) s.A(e, 10) = 0.0;
    int solve = 0, again = 0, retrieve = 0;
    std::string text = quiet([&] {
      enter(s, 6);
      solve = gm_solve();
      again = gm_backsub();
      retrieve = gm_retrieve(1);
    });
    EXPECT_NE(solve, 0);
    EXPECT_EQ(again, solve);
    EXPECT_EQ(retrieve, solve);
    EXPECT_TRUE(has(text, " Solution not retrieved: dense solve status ")) << text;
    // nothing that looks like a solution comes back
    for (double v : retrieved(10)) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(gm_current()->mode, DM_DENSE);
  }
}

TEST_F(EquationSystem, EliminatedUnknownsReachTheDenseRowsThroughTheTransform) {
  use_build(kLU);
  pair_ten();
  System s = ten_unknowns(3);
  std::string text = quiet([&] { enter(s, 6); });
  // the rows of S are linked once, at the first row read
  const size_t linking = text.find(" linking rows ...\n");
  EXPECT_NE(linking, std::string::npos);
  EXPECT_EQ(text.find(" linking rows", linking + 1), std::string::npos);
  DMState* st = gm_current();
  // entering a zero adds nothing anywhere: the transformed zeros, including
  // the one on an eliminated column, are not passed on
  const std::vector<double> before(mmf.A.begin(), mmf.A.end());
  int eliminated = 0;
  for (int d = 1; d <= 10 && eliminated == 0; ++d)
    if (st->dof_map[d] == -1) eliminated = d;
  ASSERT_NE(eliminated, 0);
  text = quiet([&] { gm_add_to_coff(7, eliminated, 0.0); });
  EXPECT_FALSE(has(text, "coefficient of eliminated column?"));
  EXPECT_EQ(text, "");
  EXPECT_EQ(std::vector<double>(mmf.A.begin(), mmf.A.end()), before);
  // a NaN is passed on, also to the eliminated column (reported and dropped)
  text = quiet([&] { gm_add_to_coff(7, eliminated, std::numeric_limits<double>::quiet_NaN()); });
  EXPECT_TRUE(has(text, " coefficient of eliminated column? 7 " + std::to_string(eliminated)))
      << text;
  EXPECT_FALSE(has(text, "linking rows"));
  int nan_count = 0;
  for (int j = 0; j < 4; ++j) nan_count += std::isnan(mmf.A[static_cast<size_t>(st->eqn_map[7]) + 4 * j]);
  EXPECT_GT(nan_count, 0);
  EXPECT_EQ(st->error_count, 0);
}

TEST_F(EquationSystem, EntriesForEliminatedEquationsAreReportedAndDropped) {
  use_build(kLU);
  pair_ten();
  System s = ten_unknowns(2);
  quiet([&] { enter(s, 6); });
  int eliminated = 0;
  for (int e = 1; e <= 10 && eliminated == 0; ++e)
    if (gm_current()->eqn_map[e] == -1) eliminated = e;
  ASSERT_NE(eliminated, 0);
  std::string text = quiet([&] {
    gm_add_to_coff(eliminated, 8, 5.0);
    gm_add_to_rhs(1, eliminated, 5.0);
    gm_add_to_coff(11, 8, 5.0);  // never numbered
  });
  EXPECT_TRUE(has(text, "\n  ######################################"
                        "\n  ###### DM package error ERROR: DM_add_to_coff for eliminated equation " +
                            std::to_string(eliminated) + "\n  #####################################\n"))
      << text;
  EXPECT_TRUE(has(text, "ERROR: DM_add_to_coff for eliminated equation\n"));
  EXPECT_EQ(gm_current()->error_count, 3);
  // the dropped values change nothing
  int solve = -1;
  quiet([&] {
    solve = gm_solve();
    gm_retrieve(1);
  });
  EXPECT_EQ(solve, 0);
  expect_close(retrieved(10), s.solution());
}

TEST_F(EquationSystem, FlexibilityRunsSeveralRightHandSidesAgainstOneFactorization) {
  for (const Store& store : kDirectStores) {
    SCOPED_TRACE(store.name);
    use_build(store);
    flex.flex_exist = 1;  // no sorting and no pairing
    System s = ten_unknowns(8);
    std::vector<double> first, second;
    std::string text = quiet([&] {
      enter(s, 6, 2);
      ASSERT_EQ(gm_factor(), 0);
      ASSERT_EQ(gm_backsub(), 0);
      ASSERT_EQ(gm_retrieve(1), 0);
      first = retrieved(10);
      // mode 2: coefficients are ignored, right-hand sides reach the cases
      gm_clear_rhs(0);
      gm_add_to_coff(7, 7, 100.0);
      gm_add_to_rhs(1, 9, 1.0);
      ASSERT_EQ(gm_backsub(), 0);
      ASSERT_EQ(gm_retrieve(1), 0);
      second = retrieved(10, 2);
    });
    EXPECT_EQ(pairing_calls, 0);
    // dense ids follow pivot order
    DMState* st = gm_current();
    for (int i = st->first_dense; i <= 10; ++i)
      EXPECT_EQ(st->dof_map[st->coeffs->int_to_ext_col[i]], i - st->first_dense);
    expect_close(first, s.solution());
    System unit = s;
    unit.b.assign(10, 0.0);
    unit.B(9) = 1.0;
    expect_close(second, unit.solution());
  }
}

TEST_F(EquationSystem, PairingGivesEveryDenseUnknownItsOwnId) {
  // No sparse equations: all six unknowns are dense, in number order, and
  // so are the equations, so that the pairing alone decides the ids.
  struct Case {
    const char* what;
    std::map<int, int> equation_of;
    std::vector<int> ids;  // dense id of unknowns 1..6
  };
  const Case cases[] = {
      {"one to one", {{1, 2}, {2, 1}, {3, 3}, {4, 6}, {5, 5}, {6, 4}}, {1, 0, 2, 5, 4, 3}},
      {"a taken equation yields the last free id of its group",
       {{1, 1}, {2, 1}, {3, 2}, {4, 4}, {5, 5}, {6, 5}}, {0, 2, 1, 3, 4, 5}},
      {"three claimants of one equation",
       {{1, 1}, {2, 1}, {3, 1}, {4, 4}, {5, 5}, {6, 6}}, {0, 2, 1, 3, 4, 5}},
      {"a full group falls back on the lowest free id",
       {{1, 1}, {2, 2}, {3, 3}, {4, 1}, {5, 5}, {6, 6}}, {0, 1, 2, 3, 4, 5}},
  };
  use_build(kLU);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    collocated = c.equation_of;
    System s(6);
    std::mt19937 gen(4);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (double& v : s.a) v = u(gen);
    for (int k = 1; k <= 6; ++k) s.A(k, k) += 4.0, s.B(k) = u(gen);
    int solve = -1;
    std::string text = quiet([&] {
      enter(s, 0);
      solve = gm_solve();
      gm_retrieve(1);
    });
    EXPECT_TRUE(has(text, " Sparse System     0  \n  Dense System     6  \n"));
    std::vector<int> ids(gm_current()->dof_map.begin() + 1, gm_current()->dof_map.begin() + 7);
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(solve, 0);
    expect_close(retrieved(6), s.solution());
  }
}

TEST_F(EquationSystem, ClustersOfTheDenseUnknowns) {
  use_build(kLU);
  for (int d = 1; d <= 6; ++d) collocated[d] = d;
  System s(6);
  for (int k = 1; k <= 6; ++k) s.A(k, k) = 1.0;
  quiet([&] { enter(s, 0); });
  int list[300];
  struct Want {
    int i, first, count;
  };
  for (const Want& w : {Want{1, 0, 3}, Want{2, -1, 0}, Want{4, 3, 3}, Want{6, -1, 0},
                        Want{7, -2, 0}}) {
    int count = -9, first = -9;
    get_connectivity(w.i, count, first, list);
    EXPECT_EQ(first, w.first) << w.i;
    EXPECT_EQ(count, w.count) << w.i;
  }
  EXPECT_EQ(neighbour_calls, (std::vector<int>{1, 4}));
  EXPECT_EQ(list[0], 3);
}

using EquationSystemDeathTest = EquationSystem;

TEST_F(EquationSystemDeathTest, EquationLimit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Count {
    int dofs, eqns;
    const char* line;
  };
  for (const Count& c : {Count{300001, 300001, "300000 300001 300001"},
                         Count{300001, 1, "300000 1 300001"},
                         Count{1, 300001, "300000 300001 1"}}) {
    EXPECT_EXIT(
        {
          dup2(2, 1);  // the message goes to standard output
          int id;
          for (int k = 0; k < c.dofs; ++k) gm_get_dof(id);
          for (int k = 0; k < c.eqns; ++k) gm_get_eqn(id);
          gm_triangularize(1);
        },
        testing::ExitedWithCode(1000 & 0xff),  // what a parent sees of status 1000
        std::string(" ERROR: equation limit exceeded in DM_switch_to_dense_mode ") + c.line);
  }
}

TEST_F(EquationSystem, ExactlyTheEquationLimitPasses) {
  // 300,000 equations 2 x_d = b_d, all eliminated; every other equation
  // loaded, the rest left at 0
  const int n = 300000;
  int solve = -1, retrieve = -1;
  std::string text = quiet([&] {
    int id;
    for (int k = 0; k < n; ++k) gm_get_dof(id), gm_get_eqn(id);
    for (int d = 1; d <= n; ++d) gm_add_to_coff(d, d, 2.0);
    for (int d = 1; d <= n; d += 2) gm_add_to_rhs(1, d, 2.0 * d);
    gm_triangularize(1);
    solve = gm_solve();
    retrieve = gm_retrieve(1);
  });
  EXPECT_TRUE(has(text, " Sparse System  300000  \n  Dense System     0  \n"));
  EXPECT_EQ(solve, 0);
  EXPECT_EQ(retrieve, 0);
  int wrong = 0;
  for (int d = 1; d <= n; ++d) {
    double v = -1.0;
    gm_get_dof_value(1, d, v);
    if (v != (d % 2 == 1 ? d : 0.0) && wrong++ < 5) ADD_FAILURE() << d << ": " << v;
  }
}

TEST_F(EquationSystemDeathTest, DenseUnknownWithoutADenseEquationStopsTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  use_build(kLU);
  for (int d = 1; d <= 10; ++d) collocated[d] = 1;  // a sparse equation
  System s = ten_unknowns(11);
  EXPECT_EXIT(
      {
        dup2(2, 1);
        enter(s, 6);
      },
      testing::ExitedWithCode(1), "Error: stop now\\. [0-9]+,[0-9]+,1\n");
}

}  // namespace
