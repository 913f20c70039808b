/*
 * Gathers the conditions of one node in a dense table and finds how many are independent. The
 * first three columns are the node's shared displacement, and each call of bct_add_3_constraints
 * appends three rows with three traction columns of their own. bct_evaluate_rank then factors the
 * table in place with dqrdc and counts the significant pivots. Because that destroys the entries,
 * bct_init must start the table again before more rows are added.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bc.h"
#include "dense_blas.h"
#include "errors.h"
#include "f_format.h"

BcTable bct;

namespace {

double& D(int row, int col) { return bct.D[row + BCT_SIZE * col]; }

}  // namespace

void bct_init() { bct.rows = bct.cols = 0; }

void bct_add_3_constraints(const double* A, const double* B, const double* r) {
  // The first triple also takes the displacement columns, so 15 triples fit (45 rows by 48
  // columns) and the next is refused.
  if (bct.rows + 3 > BCT_SIZE || bct.cols + 3 > BCT_SIZE) {
    std::printf(" Error: bct dimension overflow %d %d %d \n", bct.rows, bct.cols, BCT_SIZE);
    mark_error();
    return;
  }
  if (bct.cols == 0) bct.cols = 3;
  const int row0 = bct.rows, col0 = bct.cols;
  // bct_init resets only the counts, so the entries that new rows and columns bring in must be
  // cleared of former values.
  for (int j = col0; j < col0 + 3; ++j)
    for (int i = 0; i < row0; ++i) D(i, j) = 0.0;
  for (int i = row0; i < row0 + 3; ++i)
    for (int j = 0; j < col0; ++j) D(i, j) = 0.0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      D(row0 + i, j) = A[i + 3 * j];
      D(row0 + i, col0 + j) = B[i + 3 * j];
    }
    bct.c[row0 + i] = r[i];
  }
  bct.rows += 3;
  bct.cols += 3;
}

void bct_show() {
  std::printf(" BC matrix (%d x %d) \n", bct.rows, bct.cols);
  for (int i = 0; i < bct.rows; ++i) {
    for (int j = 0; j < bct.cols; ++j) std::printf(" %8.4lf ", D(i, j));
    std::printf(" %8.4lf \n", bct.c[i]);
  }
}

void bct_evaluate_rank(int& nr, int& nc, int& rank) {
  nr = bct.rows;
  nc = bct.cols;
  rank = 0;
  if (nr > 0 && nr < nc) {
    for (int j = 0; j < nc; ++j) bct.pivot[j] = 0;
    dqrdc(bct.D, BCT_SIZE, nr, nc, bct.qraux, bct.pivot, bct.work, 1);
    // Pivoting puts the largest column norm first, so r11 sets the tolerance. Two sectors that
    // both prescribe u give 6 rows but rank 3; one with u and one with t give rank 6.
    const double r11 = std::fabs(D(0, 0));
    for (int k = 0; k < nr; ++k)
      if (std::fabs(D(k, k)) > 1e-5 * r11) ++rank;
  }
  if (rank == 0) {
    out_line(" QR system Rank 0?!?!!? ");
    bct_show();
  }
}

namespace {

void swap_columns(double* x, int ldx, int n, int a, int b) {
  for (int i = 0; i < n; ++i) std::swap(x[i + ldx * a], x[i + ldx * b]);
}

}  // namespace

// Columns are 0-based here; jpvt holds 1-based column numbers on return.
void dqrdc(double* x, int ldx, int n, int p, double* qraux, int* jpvt, double* work, int job) {
  auto col = [&](int row, int c) { return x + row + ldx * c; };
  int pl = 0, pu = -1;  // the free columns pl..pu
  if (job != 0) {
    // initial columns to the front
    for (int j = 0; j < p; ++j) {
      const bool initial = jpvt[j] > 0, final_col = jpvt[j] < 0;
      jpvt[j] = final_col ? -(j + 1) : j + 1;
      if (!initial) continue;
      if (j != pl) swap_columns(x, ldx, n, pl, j);
      jpvt[j] = jpvt[pl];
      jpvt[pl] = j + 1;
      ++pl;
    }
    // final columns to the back
    pu = p - 1;
    for (int j = p - 1; j >= 0; --j) {
      if (jpvt[j] >= 0) continue;
      jpvt[j] = -jpvt[j];
      if (j != pu) {
        swap_columns(x, ldx, n, pu, j);
        std::swap(jpvt[pu], jpvt[j]);
      }
      --pu;
    }
  }
  // qraux tracks the norm left below the finished rows, work the norm last computed in full.
  for (int j = pl; j <= pu; ++j) qraux[j] = work[j] = dense_blas::nrm2(n, col(0, j));

  const int lup = std::min(n, p);
  for (int l = 0; l < lup; ++l) {
    // the free column of largest remaining norm into the pivot position
    if (l >= pl && l < pu) {
      double largest = 0.0;
      int maxj = l;
      for (int j = l; j <= pu; ++j)
        if (qraux[j] > largest) {
          largest = qraux[j];
          maxj = j;
        }
      if (maxj != l) {
        swap_columns(x, ldx, n, l, maxj);
        qraux[maxj] = qraux[l];
        work[maxj] = work[l];
        std::swap(jpvt[maxj], jpvt[l]);
      }
    }
    qraux[l] = 0.0;
    if (l == n - 1) continue;
    // the Householder reflection of column l
    const int m = n - l;
    double norm = dense_blas::nrm2(m, col(l, l));
    if (norm == 0.0) continue;
    // Matching signs make the leading entry at least 1 and avoid cancellation: (3, 4) scales to
    // (0.6, 0.8), becomes (1.6, 0.8), and R gets -5.
    if (*col(l, l) != 0.0) norm = std::copysign(norm, *col(l, l));
    dense_blas::scal(m, 1.0 / norm, col(l, l));
    *col(l, l) += 1.0;
    for (int j = l + 1; j < p; ++j) {
      const double t = -dense_blas::dot(m, col(l, l), col(l, j)) / *col(l, l);
      dense_blas::axpy(m, t, col(l, l), col(l, j));
      if (j < pl || j > pu || qraux[j] == 0.0) continue;
      // update the remaining norm, recomputing it when too much was lost
      double shrink = 1.0 - std::pow(std::fabs(*col(l, j)) / qraux[j], 2);
      shrink = std::max(shrink, 0.0);
      const double check = 1.0 + 0.05 * shrink * std::pow(qraux[j] / work[j], 2);
      // A check of exactly 1 means the updated norm has lost its digits to rounding.
      if (check != 1.0) {
        qraux[j] *= std::sqrt(shrink);
      } else {
        qraux[j] = work[j] = dense_blas::nrm2(m - 1, col(l + 1, j));
      }
    }
    // The reflection's leading entry moves to qraux because R needs the diagonal; the rest stays
    // below it.
    qraux[l] = *col(l, l);
    *col(l, l) = -norm;
  }
}
