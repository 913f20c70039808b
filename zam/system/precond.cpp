/*
 * Builds a sparse approximate inverse of the dense matrix from small local solves and applies it
 * to vectors. formulate_preconditioner recreates P_sparse and asks precond_cluster_source for one
 * cluster after another. A usable cluster's submatrix is copied out of the dense matrix,
 * Gauss_elimination solves it for the node's unknowns, and the solution columns are appended as
 * rows of P_sparse. Rows still empty after the last cluster become unit rows, so the later
 * products find every row filled. precondition and preconditionT read the global P_sparse and
 * therefore need a finished build first.
 */
#include "precond.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "DM.h"
#include "iterative.h"
#include "ocit.h"
#include "sparse.h"

ClusterSource precond_cluster_source = get_connectivity;
CrsMatrix P_sparse;
int Preconditioner = 2;

void crs_create(CrsMatrix& m, int rows, int per_row) {
  m = CrsMatrix{};
  m.row_count = rows;
  m.row_start.assign(static_cast<size_t>(rows) + 1, 0);
  m.row_end.assign(static_cast<size_t>(rows) + 1, 0);
  const size_t room = static_cast<size_t>(rows) * static_cast<size_t>(std::max(per_row, 0));
  m.col_index.reserve(room);
  m.values.reserve(room);
}

// Bad row numbers and k <= 0 are ignored without a message. columns and values must not point into
// m itself, because appending may reallocate its arrays.
void crs_add_entries(CrsMatrix& m, int row, int k, const int* columns, const double* values) {
  if (row < 0 || row >= m.row_count || k <= 0) return;
  const size_t r = static_cast<size_t>(row);
  if (row != m.last_row) {
    // Move the row's entries (if any) to the end of the store.
    const int start = static_cast<int>(m.values.size());
    // With row 0 at positions 0..1 and row 1 at position 2, adding one entry to row 0 copies the
    // old pair to 3..4 and puts the new entry at 5. Positions 0..1 stay in the arrays but belong
    // to no row.
    for (int j = m.row_start[r]; j < m.row_end[r]; ++j) {
      m.col_index.push_back(m.col_index[static_cast<size_t>(j)]);
      m.values.push_back(m.values[static_cast<size_t>(j)]);
    }
    m.row_start[r] = start;
    m.row_end[r] = static_cast<int>(m.values.size());
    m.last_row = row;
  }
  m.col_index.insert(m.col_index.end(), columns, columns + k);
  m.values.insert(m.values.end(), values, values + k);
  m.row_end[r] = static_cast<int>(m.values.size());
}

int crs_row_length(const CrsMatrix& m, int row) {
  if (row < 0 || row >= m.row_count) return 0;
  return m.row_end[static_cast<size_t>(row)] - m.row_start[static_cast<size_t>(row)];
}

// x and y must not overlap, since y[i] is stored while later rows still read x. Duplicate entries
// simply add up.
void crs_multiply_by_x(const CrsMatrix& m, const double* x, double* y) {
  for (int i = 0; i < m.row_count; ++i) {
    double sum = 0.0;
    for (int j = m.row_start[static_cast<size_t>(i)]; j < m.row_end[static_cast<size_t>(i)]; ++j)
      sum += m.values[static_cast<size_t>(j)] * x[m.col_index[static_cast<size_t>(j)]];
    y[i] = sum;
  }
}

void crs_T_multiply_by_x(const CrsMatrix& m, const double* x, double* y) {
  // y is cleared over row_count elements and then gathers contributions in column order of
  // arrival, so every column index must be below row_count.
  std::fill(y, y + m.row_count, 0.0);
  for (int i = 0; i < m.row_count; ++i)
    for (int j = m.row_start[static_cast<size_t>(i)]; j < m.row_end[static_cast<size_t>(i)]; ++j)
      y[m.col_index[static_cast<size_t>(j)]] += x[i] * m.values[static_cast<size_t>(j)];
}

// An entry that is not a number leaves the maximum unchanged, because std::max keeps its first
// argument when the comparison is false.
double crs_infty_norm(const CrsMatrix& m) {
  double big = 0.0;
  for (int i = 0; i < m.row_count; ++i)
    for (int j = m.row_start[static_cast<size_t>(i)]; j < m.row_end[static_cast<size_t>(i)]; ++j)
      big = std::max(big, std::fabs(m.values[static_cast<size_t>(j)]));
  return big;
}

// Rows of G and B stay where they are; perm[s] names the row used at step s. For rows (0 2), (1 3)
// and right-hand side (4, 5), perm becomes {1, 0}, back substitution gives X[1] = 4 / 2 = 2, then
// X[0] = (5 - 2 * 3) / 1 = -1.
int Gauss_elimination(int m, int k, int* perm, double* G, double* B, double* X) {
  auto g = [&](int r, int c) -> double& { return G[static_cast<size_t>(r) * m + c]; };
  auto b = [&](int r, int q) -> double& { return B[r + static_cast<size_t>(m) * q]; };
  for (int i = 0; i < m; ++i) perm[i] = i;
  for (int s = 0; s + 1 < m; ++s) {
    int best = s;
    double big = 0.0;
    for (int i = s; i < m; ++i)
      if (std::fabs(g(perm[i], s)) > big) {
        big = std::fabs(g(perm[i], s));
        best = i;
      }
    std::swap(perm[s], perm[best]);
    const int pr = perm[s];
    const double pivot = g(pr, s);
    // The negated comparison also catches a pivot that is not a number, which "< mchtol" would let
    // through.
    if (!(std::fabs(pivot) >= mchtol)) return -1;
    const double inv = 1.0 / pivot;
    for (int i = s + 1; i < m; ++i) {
      const int r = perm[i];
      const double f = g(r, s) * inv;
      if (f == 0.0) continue;
      for (int c = s; c < m; ++c) g(r, c) -= f * g(pr, c);
      for (int q = 0; q < k; ++q) b(r, q) -= f * b(pr, q);
    }
  }
  // The loop above stops before the last pivot, so it is tested here; for m = 1 this is the only
  // test.
  if (m > 0 && !(std::fabs(g(perm[m - 1], m - 1)) >= mchtol)) return -2;
  for (int s = m - 1; s >= 0; --s) {
    const int r = perm[s];
    for (int q = 0; q < k; ++q) {
      const double xs = b(r, q) / g(r, s);
      X[s + static_cast<size_t>(m) * q] = xs;
      // Each solved unknown is removed at once from the rows still to be solved, which is why s
      // runs downwards.
      for (int i = 0; i < s; ++i) b(perm[i], q) -= xs * g(perm[i], s);
    }
  }
  return 0;
}

namespace {

// The cluster matrix C(r, c) = A(list[r], list[c]) by columns, and the unit
// right-hand sides of the node's unknowns first .. first + 2.
void generate_reduced_A(int n, int m, int first, const int* list, double* C, double* E) {
  if (storage_A == 2) {
    get_oc_reduced_A(n, m, list, C);
    // Entries are read from the file only on this branch, and abA is raised to the largest
    // magnitude met in them.
    for (size_t i = 0; i < static_cast<size_t>(m) * m; ++i) abA = std::max(abA, std::fabs(C[i]));
  } else {
    for (int c = 0; c < m; ++c)
      for (int r = 0; r < m; ++r)
        C[r + static_cast<size_t>(m) * c] =
            it_A[static_cast<size_t>(list[r]) + static_cast<size_t>(n) * list[c]];
  }
  // Column j is all zeros when first + j is not in the list; update_precond then adds no row for
  // it.
  for (int j = 0; j < dofs_per_node; ++j)
    for (int i = 0; i < m; ++i) E[i + static_cast<size_t>(m) * j] = list[i] == first + j ? 1.0 : 0.0;
}

void unit_row(int row) {
  const int col = row;
  const double one = 1.0;
  crs_add_entries(P_sparse, row, 1, &col, &one);
}

// Appends the rows of the node's unknowns first .. first + dofs_per_node - 1
// to P: row first + j gets the m entries (list[i], X(i, j)) in list order,
// when the row is still empty and the node's own unknown is in the list.
// row_values is room for m values.
void update_precond(int m, int first, const int* list, const double* solution,
                    double* row_values) {
  for (int j = 0; j < dofs_per_node; ++j) {
    const int row = first + j;
    // A row filled by an earlier cluster is kept, so reaching the same node again adds no
    // duplicates.
    if (crs_row_length(P_sparse, row) != 0) continue;
    bool present = false;
    for (int i = 0; i < m; ++i) {
      row_values[i] = solution[i + static_cast<size_t>(m) * j];
      present = present || list[i] == row;
    }
    if (present) crs_add_entries(P_sparse, row, m, list, row_values);
  }
}

}  // namespace

int spatial_neighbor_prec(int n) {
  std::vector<double> C(static_cast<size_t>(max_cluster) * max_cluster);
  std::vector<double> E(static_cast<size_t>(dofs_per_node) * max_cluster);
  std::vector<double> X(static_cast<size_t>(dofs_per_node) * max_cluster);
  std::vector<int> list(2 * static_cast<size_t>(max_cluster)), perm(max_cluster);
  std::vector<double> row_values(max_cluster);
  crs_create(P_sparse, n, max_cluster / 4);
  int status = 0;
  // Only whole nodes are walked: n = 10 gives g = 1..9, and row 9 is left for the unit rows.
  for (int g = 1; g <= 3 * (n / 3); ++g) {
    int m = 0, first = -1;
    precond_cluster_source(g, m, first, list.data());
    if (first < 0) continue;
    // This must come before C, E, X and perm are used, as they are sized for max_cluster unknowns.
    // Leaving the loop still lets the unit rows be filled in below.
    if (m >= max_cluster) {
      std::printf("Cluster size exceeds the predefined maximum \n");
      std::printf("Unrecoverable Error:\n");
      status = -1;
      break;
    }
    if (first + dofs_per_node > n || m <= 0) continue;
    // The list is rearranged before C and E are built from it, so that both, and the column
    // indices stored in P, follow the same order.
    if (storage_A == 2) sh_srt(m, list.data());
    generate_reduced_A(n, m, first, list.data(), C.data(), E.data());
    // The elimination reads C by rows, so it solves C^T X = E: column j of
    // X is the row of C^-1 that belongs to unknown first + j.
    const int singular = Gauss_elimination(m, dofs_per_node, perm.data(), C.data(), E.data(),
                                           X.data());
    // A singular cluster adds nothing, and its rows are filled as unit rows unless another cluster
    // supplies them.
    if (singular == 0) update_precond(m, first, list.data(), X.data(), row_values.data());
  }
  // Rows that no cluster filled act as the identity.
  for (int i = 0; i < n; ++i)
    if (crs_row_length(P_sparse, i) == 0) unit_row(i);
  return status;
}

int formulate_preconditioner(int n) {
  Preconditioner = 2;
  const int status = spatial_neighbor_prec(n);
  abP = crs_infty_norm(P_sparse);
  return status;
}

void precondition(int, double* y, const double* x) { crs_multiply_by_x(P_sparse, x, y); }
void preconditionT(int, double* y, const double* x) { crs_T_multiply_by_x(P_sparse, x, y); }
