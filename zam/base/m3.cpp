/*
 * Small dense algebra on 3x3 matrices held as nine doubles by columns, so 0-based element (1,2) is
 * at index 1 + 3 * 2 = 7. The products and the transpose collect their result in a local array and
 * copy it out last, which lets the output be one of the inputs. The composed forms build on m3_ax,
 * m3_atx, m3_ab and m3_transpose and rely on that.
 */
#include <cmath>

#include "algebra.h"

// (i,j), 0-based, of a matrix stored by columns
static inline int at(int i, int j) { return i + 3 * j; }

void m3_zero(double* a) { fclr(a, 9); }

void m3_zero_n(double* a, int n) { fclr(a, 9 * n); }

void m3_transpose(const double* a, double* b) {
  double t[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[at(i, j)] = a[at(j, i)];
  for (int k = 0; k < 9; ++k) b[k] = t[k];
}

// i and j count from 1, unlike the indices of at(). Elements are written straight into b with no
// local copy, so a and b should be different matrices.
void m3_copy_col_to_row(const double* a, int j, double* b, int i) {
  for (int k = 0; k < 3; ++k) b[at(i - 1, k)] = a[at(k, j - 1)];
}

void m3_ax(const double* a, const double* x, double* y) {
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = a[at(i, 0)] * x[0] + a[at(i, 1)] * x[1] + a[at(i, 2)] * x[2];
  v3_copy(r, y);
}

void m3_atx(const double* a, const double* x, double* y) {
  double r[3];
  for (int j = 0; j < 3; ++j) r[j] = a[at(0, j)] * x[0] + a[at(1, j)] * x[1] + a[at(2, j)] * x[2];
  v3_copy(r, y);
}

void m3_a_xmy(const double* a, const double* x, const double* y, double* z) {
  double d[3];
  v3_sub(x, y, d);
  m3_ax(a, d, z);
}

void m3_x_plus_aty(const double* x, const double* a, const double* y, double* z) {
  double r[3];
  m3_atx(a, y, r);
  v3_sum(x, r, z);
}

void m3_x_plus_say(const double* x, double s, const double* a, const double* y, double* z) {
  double r[3];
  m3_ax(a, y, r);
  v3_sx_plus_ty(1.0, x, s, r, z);
}

void m3_ab(const double* a, const double* b, double* c) {
  double t[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0.0;
      for (int l = 0; l < 3; ++l) s += a[at(i, l)] * b[at(l, j)];
      t[at(i, j)] = s;
    }
  for (int k = 0; k < 9; ++k) c[k] = t[k];
}

void m3_abt(const double* a, const double* b, double* c) {
  double bt[9];
  m3_transpose(b, bt);
  m3_ab(a, bt, c);
}

// Computes a * b * transpose(a); b need not be symmetric.
void m3_abat(const double* a, const double* b, double* c) {
  double ab[9];
  m3_ab(a, b, ab);
  m3_abt(ab, a, c);
}

void m3_acc_si(double s, double* a) {
  for (int i = 0; i < 3; ++i) a[at(i, i)] += s;
}

void m3_acc_sa(double s, const double* a, double* b) { m3_accumulate_nsa(1, s, a, b); }

void m3_accumulate_sa(double s, const double* a, double* b) { m3_accumulate_nsa(1, s, a, b); }

// The n matrices lie one after another in both a and b; b is added to, so it must hold valid
// values beforehand.
void m3_accumulate_nsa(int n, double s, const double* a, double* b) {
  for (int k = 0; k < 9 * n; ++k) b[k] += s * a[k];
}

void m3_scale(double s, const double* a, double* b) {
  for (int k = 0; k < 9; ++k) b[k] = s * a[k];
}

void m3_scale_over(double s, double* a) { m3_scale(s, a, a); }

// The sum starts from zero, so n = 0 gives the zero matrix, and b may be one of the summed
// matrices.
void m3_sum_n(const double* a, int n, double* b) {
  double t[9] = {};
  for (int m = 0; m < n; ++m) m3_accumulate_nsa(1, 1.0, a + 9 * m, t);
  for (int k = 0; k < 9; ++k) b[k] = t[k];
}

// Square root of the sum of squared elements; s is cleared first, so it must not refer to an
// element of a.
void m3_2norm(const double* a, double& s) {
  s = 0.0;
  for (int k = 0; k < 9; ++k) s += a[k] * a[k];
  s = std::sqrt(s);
}
