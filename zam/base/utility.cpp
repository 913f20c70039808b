/*
 * Clears arrays and multiplies dense matrices stored by columns.
 */
#include "algebra.h"

void fclr(double* a, int n) {
  for (int k = 0; k < n; ++k) a[k] = 0.0;
}

void iclr(int* a, int n) {
  for (int k = 0; k < n; ++k) a[k] = 0;
}

// a is m x k, b is k x n and c is m x n, all packed. c must not overlap an input, since both are
// read again after c is first written.
void mmult(const double* a, const double* b, double* c, int m, int n, int k) {
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < m; ++i) {
      double s = 0.0;
      for (int l = 0; l < k; ++l) s += a[i + m * l] * b[l + k * j];
      c[i + m * j] = s;
    }
}

// The transpose of b comes from indexing it as b[j + ldb * l]. The ld arguments are column
// strides, so blocks inside larger arrays can be passed.
void m_abt(const double* a, const double* b, double* c, int lda, int ldb, int ldc, int m,
           int k, int n) {
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < m; ++i) {
      double s = 0.0;
      for (int l = 0; l < k; ++l) s += a[i + lda * l] * b[j + ldb * l];
      c[i + ldc * j] = s;
    }
}
