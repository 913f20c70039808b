#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "sparse.h"

namespace {

struct Destroy {
  void operator()(SparseMatrix* m) const { spDestroy(m); }
};
using Matrix = std::unique_ptr<SparseMatrix, Destroy>;

Matrix make_matrix() {
  int error = -1;
  Matrix m(spCreate(0, 0, error));
  EXPECT_EQ(error, sp_ok);
  EXPECT_NE(m, nullptr);
  return m;
}

// Coefficients by external (row, column), kept beside the sparse matrix so
// that results can be checked against the original equations.
using Entries = std::map<std::pair<int, int>, double>;

void enter(SparseMatrix* m, Entries& a, int row, int col, double value) {
  SparseElement* e = spGetElement(m, row, col);
  ASSERT_NE(e, nullptr);
  e->value += value;
  a[{row, col}] += value;
}

// sum over the columns in `cols` of a(row, col) x[col]
double row_times(const Entries& a, int row, const std::vector<int>& cols,
                 const std::vector<double>& x) {
  double sum = 0.0;
  for (int col : cols) {
    auto it = a.find({row, col});
    if (it != a.end()) sum += it->second * x[col];
  }
  return sum;
}

// A random nonsingular sparse system: about `density` of the off-diagonal
// positions set, rows and columns numbered by permutations of scattered
// external numbers (two different ones unless `same_order`). Diagonal magnitudes lie in [2, 4], the others
// in [0.5, 1]: a relative pivot threshold as low as 1 % then cannot take a
// tiny pivot, so the growth of the factors stays moderate.
struct RandomSystem {
  std::vector<int> numbers;  // the external numbers in use
  int largest = 0;
  Entries a;
};

RandomSystem random_system(SparseMatrix* m, int n, double density, unsigned seed,
                           bool same_order = false) {
  RandomSystem s;
  std::mt19937 rng(seed);
  std::vector<int> pool(8 * n);
  std::iota(pool.begin(), pool.end(), 1);
  std::shuffle(pool.begin(), pool.end(), rng);
  s.numbers.assign(pool.begin(), pool.begin() + n);
  s.largest = *std::max_element(s.numbers.begin(), s.numbers.end());
  std::vector<int> row_of = s.numbers, col_of = s.numbers;
  std::shuffle(row_of.begin(), row_of.end(), rng);
  if (same_order)
    col_of = row_of;
  else
    std::shuffle(col_of.begin(), col_of.end(), rng);
  std::uniform_real_distribution<double> unit(-1.0, 1.0), chance(0.0, 1.0);
  std::vector<std::pair<int, int>> positions;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (i == j || chance(rng) < density) positions.push_back({i, j});
  std::shuffle(positions.begin(), positions.end(), rng);
  for (auto [i, j] : positions) {
    double v = unit(rng);
    v = std::copysign(0.5 + 0.5 * std::fabs(v), v);
    if (i == j) v *= 4.0;
    enter(m, s.a, row_of[i], col_of[j], v);
  }
  return s;
}

TEST(ZamSparse, RandomSystemsSolveToRoundoff) {
  struct Case {
    unsigned seed;
    double rel_threshold;
    bool diag_pivoting;
  };
  const Case cases[] = {{1, 0.01, false}, {2, 0.01, false}, {3, 0.01, false},
                        {4, 0.5, false},  {5, 0.01, true},  {6, -1.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    Matrix m = make_matrix();
    RandomSystem s = random_system(m.get(), 60, 0.05, c.seed, c.diag_pivoting);
    ASSERT_EQ(m->current_size, 60);
    std::mt19937 rng(c.seed + 100);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<double> x_true(s.largest + 1, 0.0), b(s.largest + 1, 0.0);
    for (int k : s.numbers) x_true[k] = unit(rng);
    for (int row : s.numbers) b[row] = row_times(s.a, row, s.numbers, x_true);

    ASSERT_EQ(spOrderAndFactor(m.get(), nullptr, c.rel_threshold, 0.0, c.diag_pivoting), sp_ok);
    EXPECT_TRUE(m->factored);
    if (c.diag_pivoting) {  // the strong diagonal gives every pivot
      for (int i = 1; i <= m->size; ++i) EXPECT_EQ(m->int_to_ext_row[i], m->int_to_ext_col[i]);
    }
    int row = -1, col = -1;
    spWhereSingular(m.get(), row, col);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 0);

    std::vector<double> x(s.largest + 1, 0.0);
    spSolveSubmatrix(m->size, true, true, m.get(), b.data(), x.data());
    for (int k : s.numbers) EXPECT_NEAR(x[k], x_true[k], 1e-12) << "unknown " << k;
    // the solution vector may be the right-hand side itself
    spSolveSubmatrix(m->size, true, true, m.get(), b.data(), b.data());
    for (int k : s.numbers) EXPECT_NEAR(b[k], x_true[k], 1e-12) << "unknown " << k;
  }
}

// The way the equation system eliminates its sparse part: K equations in n
// unknowns, every unknown given a (zero) diagonal element; the factorization
// stops after K steps, and the first K pivots give y = Ass^-1 bs and the
// columns of S = Ass^-1 Asd.
TEST(ZamSparse, SingularStopGivesThePartialElimination) {
  for (unsigned seed : {11u, 12u, 13u}) {
    SCOPED_TRACE(seed);
    const int n = 30, k = 20;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> any_unknown(1, n);
    Matrix m = make_matrix();
    Entries a;
    for (int e = 1; e <= k; ++e) {
      enter(m.get(), a, e, e, 3.0 + unit(rng));
      for (int t = 0; t < 3; ++t) enter(m.get(), a, e, any_unknown(rng), unit(rng));
    }
    for (int e = 1; e <= n; ++e) ASSERT_NE(spGetElement(m.get(), e, e), nullptr);

    ASSERT_EQ(spOrderAndFactor(m.get(), nullptr, 0.01, 0.0, false), sp_singular);
    EXPECT_FALSE(m->factored);
    int row = 0, col = 0;
    spWhereSingular(m.get(), row, col);
    EXPECT_GT(row, k);  // only an empty equation is left
    EXPECT_LE(row, n);
    EXPECT_EQ(m->ext_to_int_row[row], k + 1);
    EXPECT_EQ(m->ext_to_int_col[col], k + 1);

    std::vector<int> eliminated, dense;
    for (int i = 1; i <= n; ++i) (i <= k ? eliminated : dense).push_back(m->int_to_ext_col[i]);

    std::vector<double> b(n + 1, 0.0), y(n + 1, 0.0);
    for (int e = 1; e <= k; ++e) b[e] = unit(rng);
    spSolveSubmatrix(k, true, true, m.get(), b.data(), y.data());
    for (int e = 1; e <= k; ++e) EXPECT_NEAR(row_times(a, e, eliminated, y), b[e], 1e-12);

    for (int c : dense) {
      std::vector<double> v(n + 1, 0.0), s(n + 1, 0.0);
      spExtractColumnEntries(m.get(), c, v.data());
      spSolveSubmatrix(k, false, true, m.get(), v.data(), s.data());
      for (int e = 1; e <= k; ++e) {
        auto it = a.find({e, c});
        EXPECT_NEAR(row_times(a, e, eliminated, s), it == a.end() ? 0.0 : it->second, 1e-12)
            << "equation " << e << " column " << c;
      }
    }
  }
}

// A sparse part of the solver's shape on a few hundred unknowns (so that
// the index sets of the pivot searches span several 64-bit words): most
// equations hold a small entry of their own beside larger ones (singletons
// that fail the threshold test until their column changes), stored zeros
// and a few long rows. The pivot order and every factor value are those the
// plain searches (every index and every column looked at, at every step)
// have always given; the fingerprint was taken from them. The columns of S
// come out the same from the matrix's own work vector and from a caller's.
// The small case (one entry beside an equation's own) has steps whose pivot
// rows are singletons, so rows of the active part lose an element and get
// no fill-in: the products in the columns crossing them fall after those
// columns were last searched.
uint64_t fingerprint(const SparseMatrix* m, int steps) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) {
    for (int b = 0; b < 8; ++b) {
      h ^= (v >> (8 * b)) & 0xff;
      h *= 1099511628211ull;
    }
  };
  for (int i = 1; i <= m->size; ++i) {
    mix(static_cast<uint64_t>(m->int_to_ext_row[i]));
    mix(static_cast<uint64_t>(m->int_to_ext_col[i]));
  }
  for (int i = 1; i <= steps; ++i)
    for (const SparseElement* e = m->first_in_col[i]; e != nullptr; e = e->next_in_col) {
      uint64_t bits = 0;
      std::memcpy(&bits, &e->value, sizeof bits);
      mix(static_cast<uint64_t>(e->row));
      mix(bits);
    }
  return h;
}

TEST(ZamSparse, LargeSparsePartKeepsItsPivotOrder) {
  struct Case {
    unsigned seed;
    int n, k;
    int others;  // entries of an equation beside its own, but for the long rows
    uint64_t expected;
  };
  for (const Case& c : {Case{21u, 300, 200, 2, 0xb869fa7f1a5e37c4ull},
                        Case{22u, 520, 390, 2, 0x07bff1568598dc71ull},
                        Case{49u, 60, 50, 1, 0x23052c584de60e60ull}}) {
    SCOPED_TRACE(c.seed);
    std::mt19937 rng(c.seed);
    // portable draws: from the generator's integers only
    auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto value = [&rng] { return static_cast<double>(static_cast<int>(rng() % 2001) - 1000) / 250.0; };
    Matrix m = make_matrix();
    for (int e = 1; e <= c.k; ++e) {
      const int own = 1 + below(c.n);
      const int kind = below(4);
      spGetElement(m.get(), e, own)->value += kind == 0 ? 0.001 : value();
      for (int t = 0; t < c.others + (below(10) == 0 ? 12 : 0); ++t)
        spGetElement(m.get(), e, 1 + below(c.n))->value += below(5) == 0 ? 0.0 : value();
    }
    for (int e = 1; e <= c.n; ++e) ASSERT_NE(spGetElement(m.get(), e, e), nullptr);
    const int status = spOrderAndFactor(m.get(), nullptr, 0.01, 0.0, false);
    ASSERT_TRUE(status == sp_singular || status == sp_ok || status == sp_small_pivot) << status;
    int row = 0, col = 0;
    spWhereSingular(m.get(), row, col);
    const int steps = status == sp_singular ? m->ext_to_int_row[row] - 1 : c.n;
    EXPECT_EQ(fingerprint(m.get(), steps), c.expected) << std::hex << fingerprint(m.get(), steps);

    std::vector<double> column(c.n + 11, 0.0), own(c.n + 11, 0.0), theirs(c.n + 11, 0.0);
    std::vector<double> work(static_cast<size_t>(m->size) + 1, 0.0);
    for (int i = steps + 1; i <= c.n; ++i) {
      const int dense = m->int_to_ext_col[i];
      spExtractColumnEntries(m.get(), dense, column.data());
      spSolveSubmatrix(steps, false, true, m.get(), column.data(), own.data());
      spSolveSubmatrixWith(steps, false, true, m.get(), column.data(), theirs.data(), work.data());
      spClearColumnEntries(m.get(), dense, column.data());
      ASSERT_EQ(std::memcmp(own.data(), theirs.data(), own.size() * sizeof(double)), 0) << dense;
    }
    // The column solve that visits only the steps it can reach gives the
    // nonzero entries of the full one bit for bit, for every column (those
    // of the pivots too) and with fewer steps than the matrix took.
    SparseColumnWork reach;
    for (int k : {steps, steps / 2}) {
      for (int i = 1; i <= c.n; ++i) {
        const int number = m->int_to_ext_col[i];
        spExtractColumnEntries(m.get(), number, column.data());
        spSolveSubmatrix(k, false, true, m.get(), column.data(), own.data());
        spClearColumnEntries(m.get(), number, column.data());
        std::vector<int> rows;
        std::vector<double> values;
        for (int b = 1; b < static_cast<int>(own.size()); ++b)
          if (own[b] != 0.0) {
            rows.push_back(b);
            values.push_back(own[b]);
          }
        std::vector<int> reached_rows = {-1};  // appended after what is there
        std::vector<double> reached_values = {-1.0};
        spSolveColumnUpper(m.get(), k, number, reach, reached_rows, reached_values);
        rows.insert(rows.begin(), -1);
        values.insert(values.begin(), -1.0);
        ASSERT_EQ(reached_rows, rows) << "k " << k << " column " << number;
        ASSERT_EQ(reached_values.size(), values.size());
        EXPECT_EQ(std::memcmp(reached_values.data(), values.data(), values.size() * sizeof(double)),
                  0)
            << "k " << k << " column " << number;
      }
    }
  }
}

// Column 2 holds stored zeros only: it is never searched, so the
// factorization takes columns 1 and 3 and stops at column 2.
TEST(ZamSparse, ZeroColumnIsNeverAPivot) {
  Matrix m = make_matrix();
  const double values[][3] = {{2, 0, 0}, {0, 0, 1}, {1, 0, 5}};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c)
      if (values[r - 1][c - 1] != 0.0 || c == 2) spGetElement(m.get(), r, c)->value = values[r - 1][c - 1];
  EXPECT_EQ(spOrderAndFactor(m.get(), nullptr, 0.01, 0.0, false), sp_singular);
  int row = 0, col = 0;
  spWhereSingular(m.get(), row, col);
  EXPECT_EQ(col, 2);
  EXPECT_EQ(m->ext_to_int_col[2], 3);
  EXPECT_EQ(m->ext_to_int_row[row], 3);
  // a second factorization of a matrix that stopped is a programming error
  EXPECT_DEATH(spOrderAndFactor(m.get(), nullptr, 0.01, 0.0, false),
               "sparse: panic in file `spFactor' at line [0-9]+\\.");
}

// A triangular matrix with scrambled numbering offers a singleton at every
// step, so it factors without fill-in.
// The factored n x n matrix m of entries a solves a x = (row sums of a)
// to all ones within tol.
void expect_ones_solve(SparseMatrix* m, const Entries& a, int n, double tol) {
  std::vector<double> b(n + 1, 0.0), x(n + 1, 0.0);
  std::vector<int> all(n);
  std::iota(all.begin(), all.end(), 1);
  for (int r = 1; r <= n; ++r) b[r] = row_times(a, r, all, std::vector<double>(n + 1, 1.0));
  spSolveSubmatrix(n, true, true, m, b.data(), x.data());
  for (int i = 1; i <= n; ++i) EXPECT_NEAR(x[i], 1.0, tol);
}

TEST(ZamSparse, PermutedTriangularMatrixTakesNoFillin) {
  const int n = 12;
  std::vector<int> perm(n);
  std::iota(perm.begin(), perm.end(), 1);
  std::shuffle(perm.begin(), perm.end(), std::mt19937(7));
  Matrix m = make_matrix();
  Entries a;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= i; ++j)
      if (j == i || (i + j) % 3 == 0) enter(m.get(), a, perm[i - 1], j, j == i ? 1.0 + i : 0.5);
  EXPECT_EQ(spOrderAndFactor(m.get(), nullptr, 0.01, 0.0, false), sp_ok);
  EXPECT_EQ(m->fillin_count, 0);
  std::vector<double> x_true(n + 1), b(n + 1, 0.0), x(n + 1, 0.0);
  std::vector<int> all(n);
  std::iota(all.begin(), all.end(), 1);
  for (int i = 1; i <= n; ++i) x_true[i] = 1.0 / i;
  for (int r = 1; r <= n; ++r) b[r] = row_times(a, r, all, x_true);
  spSolveSubmatrix(n, true, true, m.get(), b.data(), x.data());
  for (int i = 1; i <= n; ++i) EXPECT_NEAR(x[i], x_true[i], 1e-14);
}

// An arrow matrix numbered hub first fills in completely when eliminated in
// its own order; the Markowitz order leaves the hub to the end and creates
// no fill-in.
TEST(ZamSparse, MarkowitzOrderAvoidsFillin) {
  const int n = 40;
  Matrix m = make_matrix();
  Entries a;
  for (int i = 1; i <= n; ++i) {
    enter(m.get(), a, i, i, 4.0);
    if (i > 1) {
      enter(m.get(), a, 1, i, 1.0);
      enter(m.get(), a, i, 1, 1.0);
    }
  }
  ASSERT_EQ(spOrderAndFactor(m.get(), nullptr, 0.01, 0.0, false), sp_ok);
  EXPECT_EQ(m->fillin_count, 0);
  EXPECT_GE(m->ext_to_int_col[1], n - 1);  // with one leaf left the two tie
  expect_ones_solve(m.get(), a, n, 1e-14);
}

// A singleton that fails the threshold test at one step is tried again at
// the next with its column as it is then. Row 5 holds only 0.001 at (5, 5),
// small beside the 100 at (4, 5): passed over at step 1, which takes the
// singleton (4, 4) and so removes row 4 from the active part. At step 2 the
// 0.001 is alone in its column and goes before the singleton (3, 3), which
// comes later in the search.
TEST(ZamSparse, RejectedSingletonIsJudgedByItsColumnAtEachStep) {
  Matrix m = make_matrix();
  Entries a;
  const struct {
    int row, col;
    double value;
  } entries[] = {{1, 1, 4.0}, {1, 2, 1.0}, {2, 1, 1.0}, {2, 2, 4.0}, {3, 3, 2.0},
                 {4, 4, 1.0}, {4, 5, 100.0}, {5, 5, 1e-3}};
  for (const auto& e : entries) enter(m.get(), a, e.row, e.col, e.value);
  ASSERT_EQ(spOrderAndFactor(m.get(), nullptr, 0.01, 0.0, false), sp_ok);
  EXPECT_EQ(m->int_to_ext_row[1], 4);
  EXPECT_EQ(m->int_to_ext_row[2], 5);
  EXPECT_EQ(m->int_to_ext_col[2], 5);
  EXPECT_EQ(m->fillin_count, 0);
  expect_ones_solve(m.get(), a, 5, 1e-12);
}

// No element passes an absolute threshold above every magnitude: the
// largest is used, the status says so, and the result is still right.
TEST(ZamSparse, SmallPivotsAreReported) {
  Matrix m = make_matrix();
  const double values[3][3] = {{1e-3, 2e-3, 0}, {4e-3, 0, 1e-3}, {0, 1e-3, 3e-3}};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c)
      if (values[r - 1][c - 1] != 0.0) spGetElement(m.get(), r, c)->value = values[r - 1][c - 1];
  EXPECT_EQ(spOrderAndFactor(m.get(), nullptr, 0.01, 1.0, false), sp_small_pivot);
  EXPECT_EQ(m->abs_threshold, 1.0);
  const double x_true[4] = {0, 1, -2, 3};
  double b[4] = {0, 0, 0, 0}, x[4] = {0, 0, 0, 0};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) b[r] += values[r - 1][c - 1] * x_true[c];
  spSolveSubmatrix(3, true, true, m.get(), b, x);
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(x[i], x_true[i], 1e-12);
}

TEST(ZamSparse, ExternalNumbersGetInternalIndicesInOrderOfAppearance) {
  Matrix m = make_matrix();
  ASSERT_EQ(m->allocated_ext_size, 6);
  spGetElement(m.get(), 10, 3);
  EXPECT_EQ(m->allocated_ext_size, 10);
  spGetElement(m.get(), 11, 1);
  EXPECT_EQ(m->allocated_ext_size, 15);  // 1.5 times the old capacity
  EXPECT_EQ(m->ext_size, 11);
  const int order[] = {10, 3, 11, 1};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(m->ext_to_int_row[order[i - 1]], i);
    EXPECT_EQ(m->ext_to_int_col[order[i - 1]], i);
    EXPECT_EQ(m->int_to_ext_row[i], order[i - 1]);
    EXPECT_EQ(m->int_to_ext_col[i], order[i - 1]);
  }
  EXPECT_EQ(m->ext_to_int_row[2], -1);
  EXPECT_EQ(m->current_size, 4);
  EXPECT_EQ(m->size, 4);
  // the same position gives the same element
  SparseElement* e = spGetElement(m.get(), 10, 3);
  e->value = 4.0;
  EXPECT_EQ(spGetElement(m.get(), 10, 3), e);
  EXPECT_EQ(spGetElement(m.get(), 10, 3)->value, 4.0);
  EXPECT_EQ(m->element_count, 2);
}

// Lists of a matrix by internal index as (external number, value), in list
// order: the columns, or the rows once they are linked.
using Lists = std::vector<std::vector<std::pair<int, double>>>;

Lists lists_of(const SparseMatrix* m, bool rows) {
  Lists lists(m->size + 1);
  for (int i = 1; i <= m->size; ++i)
    for (const SparseElement* e = rows ? m->first_in_row[i] : m->first_in_col[i]; e != nullptr;
         e = rows ? e->next_in_row : e->next_in_col) {
      EXPECT_EQ(rows ? e->row : e->col, i);
      lists[i].push_back({rows ? m->int_to_ext_col[e->col] : m->int_to_ext_row[e->row], e->value});
    }
  return lists;
}

// The lists the entries call for: every column (row) in increasing internal
// row (column) order, repeated entries summed.
std::pair<Lists, Lists> expected_lists(const SparseMatrix* m, const Entries& a) {
  Lists cols(m->size + 1), rows(m->size + 1);
  std::vector<std::pair<std::pair<int, int>, double>> sorted(a.begin(), a.end());
  auto internal = [m](const std::pair<int, int>& p) {
    return std::pair{m->ext_to_int_row[p.first], m->ext_to_int_col[p.second]};
  };
  std::sort(sorted.begin(), sorted.end(), [&](const auto& x, const auto& y) {
    return internal(x.first) < internal(y.first);
  });
  for (const auto& [p, v] : sorted) {  // row by row
    rows[m->ext_to_int_row[p.first]].push_back({p.second, v});
    cols[m->ext_to_int_col[p.second]].push_back({p.first, v});
  }
  return {cols, rows};
}

// The lists, the diagonal, the counts and the factorization depend only on
// what was entered, not on the order of entry, whether the rows were linked
// part way, or how often a position was entered.
TEST(ZamSparse, EntryOrderDoesNotChangeTheMatrix) {
  const int n = 50;
  std::mt19937 rng(77);
  std::vector<int> numbers(n);
  std::iota(numbers.begin(), numbers.end(), 1);
  std::shuffle(numbers.begin(), numbers.end(), rng);  // order of first appearance
  std::uniform_int_distribution<int> value(-9, 9), repeats(1, 3);
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  struct Entry {
    int row, col;
    double value;
  };
  std::vector<Entry> entries;  // exact integer values: every sum order agrees
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      if (i == j || chance(rng) < 0.2)
        for (int k = repeats(rng); k > 0; --k)
          entries.push_back({i, j, static_cast<double>(i == j ? 40 + k : value(rng))});
  auto position = [&numbers](const Entry& e) {  // internal (row, col) once introduced
    const auto at = [&numbers](int x) { return std::find(numbers.begin(), numbers.end(), x); };
    return std::pair{at(e.row), at(e.col)};
  };

  enum Order { by_column, by_row, reversed, random_a, random_b };
  struct Case {
    const char* name;
    Order order;
    bool introduce;  // the numbers first enter in a fixed order on the diagonal
    bool link_halfway;
  };
  const Case cases[] = {
      {"by column", by_column, true, false}, {"by row", by_row, true, false},
      {"reversed", reversed, true, true},    {"random", random_a, true, false},
      {"random, rows linked", random_b, true, true},
      {"by row, new numbers", by_row, false, false},
      {"random, new numbers, rows linked", random_a, false, true},
  };
  std::vector<double> b(n + 1), reference_x;
  for (int i = 1; i <= n; ++i) b[i] = i % 7 - 3;
  std::vector<int> reference_rows, reference_cols;
  int reference_fillins = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Entry> order = entries;
    if (c.order == by_column || c.order == by_row)
      std::stable_sort(order.begin(), order.end(), [&](const Entry& x, const Entry& y) {
        auto [px, py] = std::pair{position(x), position(y)};
        return c.order == by_row ? px < py
                                 : std::pair{px.second, px.first} < std::pair{py.second, py.first};
      });
    else if (c.order == reversed)
      std::reverse(order.begin(), order.end());
    else
      std::shuffle(order.begin(), order.end(), std::mt19937(c.order == random_a ? 5 : 6));
    Matrix m = make_matrix();
    Entries a;
    if (c.introduce)
      for (int k : numbers) spGetElement(m.get(), k, k);
    for (std::size_t k = 0; k < order.size(); ++k) {
      if (c.link_halfway && k == order.size() / 2) {
        int cols[n], count = 0;
        double values[n];
        spExtractPackedRow(m.get(), order[k].row, cols, values, count);
        ASSERT_TRUE(m->rows_linked);
      }
      enter(m.get(), a, order[k].row, order[k].col, order[k].value);
    }

    ASSERT_EQ(m->size, n);
    auto [want_cols, want_rows] = expected_lists(m.get(), a);
    EXPECT_EQ(lists_of(m.get(), false), want_cols);
    if (c.link_halfway) {
      EXPECT_EQ(lists_of(m.get(), true), want_rows);
    }
    EXPECT_EQ(m->element_count, static_cast<int>(a.size()));
    for (int i = 1; i <= n; ++i) {
      ASSERT_NE(m->diag[i], nullptr);
      EXPECT_EQ(m->diag[i]->row, i);
      EXPECT_EQ(m->diag[i]->col, i);
    }

    ASSERT_EQ(spOrderAndFactor(m.get(), nullptr, 0.01, 0.0, false), sp_ok);
    std::vector<double> x(n + 1, 0.0);
    spSolveSubmatrix(n, true, true, m.get(), b.data(), x.data());
    for (int i = 1; i <= n; ++i)
      EXPECT_NEAR(row_times(a, i, numbers, x), b[i], 1e-9) << "equation " << i;
    if (!c.introduce) continue;  // another numbering may pivot otherwise
    std::vector<int> rows(m->int_to_ext_row.begin() + 1, m->int_to_ext_row.begin() + n + 1);
    std::vector<int> cols(m->int_to_ext_col.begin() + 1, m->int_to_ext_col.begin() + n + 1);
    if (reference_fillins < 0) {
      reference_rows = rows, reference_cols = cols, reference_x = x;
      reference_fillins = m->fillin_count;
      continue;
    }
    EXPECT_EQ(rows, reference_rows);
    EXPECT_EQ(cols, reference_cols);
    EXPECT_EQ(m->fillin_count, reference_fillins);
    EXPECT_EQ(x, reference_x);  // bit for bit
  }
}

// Long columns and rows entered in list order, with repeats and new numbers
// mixed in, stay sorted and complete.
TEST(ZamSparse, LongListsEnteredInOrder) {
  Matrix m = make_matrix();
  Entries a;
  const int n = 3000;
  for (int i = 1; i <= n; ++i) enter(m.get(), a, i, 1, i);  // new numbers, one column
  for (int i = 1; i <= n; i += 3) enter(m.get(), a, i, 1, 1.0);  // again, in order
  enter(m.get(), a, n / 2, 1, 1.0);  // back up, then a new number at the end
  enter(m.get(), a, n + 1, 1, 1.0);
  int cols[n + 1], count = 0;
  double values[n + 1];
  spExtractPackedRow(m.get(), 1, cols, values, count);  // links the rows
  for (int j = 2; j <= n; j += 2) enter(m.get(), a, 2, j, j);  // one row, in order
  enter(m.get(), a, 2, 7, 1.0);
  enter(m.get(), a, 2, n + 1, 1.0);
  EXPECT_EQ(m->element_count, static_cast<int>(a.size()));
  auto [want_cols, want_rows] = expected_lists(m.get(), a);
  EXPECT_EQ(lists_of(m.get(), false), want_cols);
  EXPECT_EQ(lists_of(m.get(), true), want_rows);
}

TEST(ZamSparse, RowOrColumnZeroIsTheTrashCan) {
  Matrix m = make_matrix();
  spGetElement(m.get(), 1, 1)->value = 2.0;
  for (auto [row, col] : {std::pair{0, 1}, {1, 0}, {0, 0}}) {
    SparseElement* e = spGetElement(m.get(), row, col);
    EXPECT_EQ(e, &m->trash_can);
    EXPECT_EQ(e->value, 0.0);
    e->value += 99.0;
  }
  EXPECT_EQ(m->element_count, 1);
  EXPECT_EQ(m->current_size, 1);
  EXPECT_EQ(spOrderAndFactor(m.get(), nullptr, 0.01, 0.0, false), sp_ok);
  double b[2] = {0, 4}, x[2] = {0, 0};
  spSolveSubmatrix(1, true, true, m.get(), b, x);
  EXPECT_EQ(x[1], 2.0);
}

TEST(ZamSparse, CopiesBetweenMatrixAndVectors) {
  Matrix m = make_matrix();
  // column 5 gets rows 7 and 2; row 7 gets columns 5, 2 (in that order of
  // appearance, so internal columns 2 before 3)
  spGetElement(m.get(), 7, 5)->value = 1.5;
  spGetElement(m.get(), 2, 5)->value = -2.0;
  spGetElement(m.get(), 7, 2)->value = 3.0;

  double v[8];
  std::fill(v, v + 8, 9.0);
  spExtractColumnEntries(m.get(), 5, v);
  EXPECT_EQ(v[7], 1.5);
  EXPECT_EQ(v[2], -2.0);
  EXPECT_EQ(v[1], 9.0);  // other entries are left alone
  spAddScaledColumn(m.get(), 5, 2.0, v);
  EXPECT_EQ(v[7], 4.5);
  EXPECT_EQ(v[2], -6.0);
  spExtractColumnEntries(m.get(), 4, v);  // unknown number: nothing
  EXPECT_EQ(v[4], 9.0);

  int columns[8], count = -1;
  double values[8];
  testing::internal::CaptureStdout();
  spExtractPackedRow(m.get(), 7, columns, values, count);
  spExtractPackedRow(m.get(), 7, columns, values, count);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " linking rows ...\n");
  ASSERT_EQ(count, 2);
  EXPECT_EQ(columns[0], 5);  // internal column 2
  EXPECT_EQ(values[0], 1.5);
  EXPECT_EQ(columns[1], 2);  // internal column 3
  EXPECT_EQ(values[1], 3.0);

  // once rows are linked, new elements join their row in column order
  m->needs_ordering = false;
  const double full[8] = {0, 0, 0, 0, 0, 0, 0, std::numeric_limits<double>::quiet_NaN()};
  const double more[8] = {0, 0, 0, 0, 0, 0, 0.25, 0};
  spInsertFromFullCol(m.get(), 7, full, 1, 7);
  spInsertFromFullCol(m.get(), 7, more, 1, 7);
  EXPECT_TRUE(m->needs_ordering);
  EXPECT_EQ(m->element_count, 5);  // the zeros are skipped, the NaN is not
  spExtractPackedRow(m.get(), 7, columns, values, count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(columns[0], 7);  // internal column 1
  EXPECT_TRUE(std::isnan(values[0]));
  EXPECT_EQ(columns[1], 5);
  EXPECT_EQ(columns[2], 2);
  std::fill(v, v + 8, 0.0);
  spExtractColumnEntries(m.get(), 7, v);
  EXPECT_TRUE(std::isnan(v[7]));
  EXPECT_EQ(v[6], 0.25);
  spExtractPackedRow(m.get(), 4, columns, values, count);
  EXPECT_EQ(count, 0);
}

TEST(ZamSparse, CreationChecksItsArguments) {
  struct Case {
    int size, complex, error;
  };
  for (const Case& c : {Case{-1, 0, sp_panic}, Case{0, 1, sp_panic}}) {
    int error = -1;
    EXPECT_EQ(spCreate(c.size, c.complex, error), nullptr);
    EXPECT_EQ(error, c.error);
  }
  int error = -1;
  Matrix m(spCreate(20, 0, error));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->allocated_size, 20);
  EXPECT_EQ(m->id, sp_matrix_id);
  EXPECT_EQ(m->rel_threshold, 0.001);
  // an empty matrix of order 0 factors at once
  Matrix empty = make_matrix();
  EXPECT_EQ(spOrderAndFactor(empty.get(), nullptr, 2.0, -1.0, false), sp_ok);
  EXPECT_EQ(empty->rel_threshold, 0.001);  // the threshold out of range is replaced
}

TEST(ZamSparse, ShellSortSortsEveryLength) {
  std::mt19937 rng(5);
  for (int n : {1, 2, 3, 7, 8, 9, 31, 64, 1000, 1024, 65536}) {
    SCOPED_TRACE(n);
    std::vector<int> a(n);
    std::uniform_int_distribution<int> value(-50, 50);  // with repeats
    for (int& x : a) x = value(rng);
    std::vector<int> expected = a;
    std::sort(expected.begin(), expected.end());
    sh_srt(n, a.data());
    EXPECT_EQ(a, expected);
  }
  int a[3] = {3, 2, 1};
  sh_srt(0, a);
  sh_srt(-4, a);
  EXPECT_EQ(a[0], 3);
  sh_srt(1, a);
  EXPECT_EQ(a[0], 3);
  EXPECT_EQ(a[1], 2);
}

// Programming errors stop the process with the module's panic line.
TEST(ZamSparseDeathTest, MisuseAborts) {
  SparseMatrix not_a_matrix;  // id never set
  int row = 0, col = 0;
  double v[8] = {};
  EXPECT_DEATH(spGetElement(&not_a_matrix, 1, 1), "^sparse: panic in file `spBuild' at line [0-9]+\\.\n$");
  EXPECT_DEATH(spGetElement(nullptr, 1, 1), "sparse: panic in file `spBuild' at line [0-9]+\\.");
  EXPECT_DEATH(spOrderAndFactor(&not_a_matrix, nullptr, 0.01, 0.0, false),
               "sparse: panic in file `spFactor' at line [0-9]+\\.");
  EXPECT_DEATH(spWhereSingular(&not_a_matrix, row, col),
               "sparse: panic in file `spAllocate' at line [0-9]+\\.");
  EXPECT_DEATH(spSolveSubmatrix(0, true, true, &not_a_matrix, v, v),
               "sparse: panic in file `spSolve' at line [0-9]+\\.");
  EXPECT_DEATH(spExtractColumnEntries(&not_a_matrix, 1, v),
               "sparse: panic in file `spBuild' at line [0-9]+\\.");

  Matrix m = make_matrix();
  spGetElement(m.get(), 1, 1)->value = 1.0;
  spGetElement(m.get(), 2, 2)->value = 1.0;
  EXPECT_DEATH(spGetElement(m.get(), -1, 1), "sparse: panic in file `spBuild'");
  EXPECT_DEATH(spGetElement(m.get(), 1, -3), "sparse: panic in file `spBuild'");
  // more pivots than the factorization made
  EXPECT_DEATH(spSolveSubmatrix(1, true, true, m.get(), v, v), "sparse: panic in file `spSolve'");
  ASSERT_EQ(spOrderAndFactor(m.get(), nullptr, 0.01, 0.0, false), sp_ok);
  EXPECT_DEATH(spSolveSubmatrix(3, true, true, m.get(), v, v), "sparse: panic in file `spSolve'");
  EXPECT_DEATH(spGetElement(m.get(), 1, 2), "sparse: panic in file `spBuild'");
  EXPECT_DEATH(spOrderAndFactor(m.get(), nullptr, 0.01, 0.0, false),
               "sparse: panic in file `spFactor'");
}

}  // namespace
