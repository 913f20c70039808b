/*
 * Works on arrays of 3x3x3 tensors stored one after another, 27 doubles each, so tensor m starts
 * at 27 * m. The scaling, adding and clearing routines run over the flat 27 * n values without
 * regard to indices, while the contraction and the change of axes address single entries through
 * at3.
 */
#include "algebra.h"

// S(i,j,k), 0-based, first index fastest
static inline int at3(int i, int j, int k) { return i + 3 * j + 9 * k; }

// Contracts the middle index and stores the 3x3 result by columns. m must not overlap x, which is
// read again for each entry.
void m3_sijkxj(const double* s, const double* x, double* m) {
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) {
      double sum = 0.0;
      for (int j = 0; j < 3; ++j) sum += s[at3(i, j, k)] * x[j];
      m[i + 3 * k] = sum;
    }
}

void m3_nsijkq(int n, const double* s, const double* q, double* t) {
  for (int m = 0; m < n; ++m) {
    const double* sm = s + 27 * m;
    // Each rotated entry reads all 27 inputs, so the results wait in r; this lets t be the same
    // array as s.
    double r[27];
    for (int l = 0; l < 3; ++l)
      for (int mm = 0; mm < 3; ++mm)
        for (int p = 0; p < 3; ++p) {
          double sum = 0.0;
          for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
              for (int k = 0; k < 3; ++k)
                sum += sm[at3(i, j, k)] * q[i + 3 * l] * q[j + 3 * mm] * q[k + 3 * p];
          r[at3(l, mm, p)] = sum;
        }
    for (int k = 0; k < 27; ++k) t[27 * m + k] = r[k];
  }
}

void m3_sijk_zeron(double* t, int n) { fclr(t, 27 * n); }

void m3_sijkl_sa(int n, double s, const double* a, double* b) {
  for (int k = 0; k < 27 * n; ++k) b[k] = s * a[k];
}

void m3_sijkl_sa_plus_tb(int n, double s, const double* a, double t, const double* b,
                         double* c) {
  for (int k = 0; k < 27 * n; ++k) c[k] = s * a[k] + t * b[k];
}

void m3_accumulate_nssijk(int n, double s, const double* a, double* b) {
  for (int k = 0; k < 27 * n; ++k) b[k] += s * a[k];
}

void m3_sum_sijkl(int n, const double* a, double* s) {
  double t[27] = {};
  for (int m = 0; m < n; ++m) m3_accumulate_nssijk(1, 1.0, a + 27 * m, t);
  for (int k = 0; k < 27; ++k) s[k] = t[k];
}
