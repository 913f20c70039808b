// The vector and matrix operations of the dense solvers, taken from the
// system BLAS through its Fortran interface. All vectors are contiguous
// (unit stride).
#pragma once

extern "C" {
double ddot_(const int* n, const double* x, const int* incx, const double* y,
             const int* incy);
void daxpy_(const int* n, const double* a, const double* x, const int* incx, double* y,
            const int* incy);
void dscal_(const int* n, const double* a, double* x, const int* incx);
int idamax_(const int* n, const double* x, const int* incx);
double dnrm2_(const int* n, const double* x, const int* incx);
void dgemv_(const char* trans, const int* m, const int* n, const double* alpha,
            const double* a, const int* lda, const double* x, const int* incx,
            const double* beta, double* y, const int* incy, unsigned long trans_len);
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k,
            const double* alpha, const double* a, const int* lda, const double* b,
            const int* ldb, const double* beta, double* c, const int* ldc,
            unsigned long transa_len, unsigned long transb_len);
void dtrmm_(const char* side, const char* uplo, const char* transa, const char* diag,
            const int* m, const int* n, const double* alpha, const double* a, const int* lda,
            double* b, const int* ldb, unsigned long side_len, unsigned long uplo_len,
            unsigned long transa_len, unsigned long diag_len);
void dtrsm_(const char* side, const char* uplo, const char* transa, const char* diag,
            const int* m, const int* n, const double* alpha, const double* a, const int* lda,
            double* b, const int* ldb, unsigned long side_len, unsigned long uplo_len,
            unsigned long transa_len, unsigned long diag_len);
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dlaswp_(const int* n, double* a, const int* lda, const int* k1, const int* k2,
             const int* ipiv, const int* incx);
}

// OpenBLAS's thread count, when the BLAS is OpenBLAS (null otherwise).
extern "C" void openblas_set_num_threads(int threads) __attribute__((weak));
extern "C" int openblas_get_num_threads() __attribute__((weak));

namespace dense_blas {

// The library's own thread count: 1 when it cannot be told.
inline int library_threads() {
  return openblas_set_num_threads && openblas_get_num_threads ? openblas_get_num_threads() : 1;
}
inline void set_library_threads(int threads) {
  if (openblas_set_num_threads && openblas_get_num_threads) openblas_set_num_threads(threads);
}

// Keeps every library call on its calling thread while it lives, the
// library's thread count restored afterwards.
struct SingleThreadedLibrary {
  int saved = library_threads();
  SingleThreadedLibrary() {
    if (saved > 1) set_library_threads(1);
  }
  ~SingleThreadedLibrary() {
    if (saved > 1) set_library_threads(saved);
  }
  SingleThreadedLibrary(const SingleThreadedLibrary&) = delete;
  SingleThreadedLibrary& operator=(const SingleThreadedLibrary&) = delete;
};

inline const int one = 1;

// x . y over n entries
inline double dot(int n, const double* x, const double* y) {
  return n > 0 ? ddot_(&n, x, &one, y, &one) : 0.0;
}
// y += a x over n entries
inline void axpy(int n, double a, const double* x, double* y) {
  if (n > 0) daxpy_(&n, &a, x, &one, y, &one);
}
// x *= a over n entries
inline void scal(int n, double a, double* x) {
  if (n > 0) dscal_(&n, &a, x, &one);
}
// index (from 0) of the first entry of largest magnitude
inline int iamax(int n, const double* x) { return n > 0 ? idamax_(&n, x, &one) - 1 : 0; }
// Euclidean norm, without overflow for large entries
inline double nrm2(int n, const double* x) { return n > 0 ? dnrm2_(&n, x, &one) : 0.0; }
// y += A x, A of m rows and n columns stored by columns with leading dimension lda
inline void gemv_add(int m, int n, const double* a, int lda, const double* x, double* y) {
  if (m <= 0 || n <= 0) return;
  const double alpha = 1.0, beta = 1.0;
  dgemv_("N", &m, &n, &alpha, a, &lda, x, &one, &beta, y, &one, 1);
}

// C = alpha op(A) op(B) + beta C with op(X) = X or its transpose ('T'):
// op(A) of m x k, op(B) of k x n, C of m x n, all by columns
inline void gemm(char transa, char transb, int m, int n, int k, double alpha, const double* a,
                 int lda, const double* b, int ldb, double beta, double* c, int ldc) {
  if (m <= 0 || n <= 0) return;
  dgemm_(&transa, &transb, &m, &n, &k, &alpha, a, &lda, b, &ldb, &beta, c, &ldc, 1, 1);
}

// B = L^-1 B, L lower triangular of order m with a unit diagonal (its
// diagonal entries are not read), B of m x n
inline void trsm_lower_unit_left(int m, int n, const double* l, int ldl, double* b, int ldb) {
  if (m <= 0 || n <= 0) return;
  const double alpha = 1.0;
  dtrsm_("L", "L", "N", "U", &m, &n, &alpha, l, &ldl, b, &ldb, 1, 1, 1, 1);
}

// LU factorization with partial pivoting (the first row of largest
// magnitude) of the m x n matrix A: the unit lower factor's multipliers
// below the diagonal, U on and above it; ipiv[i] (from 1) is the row
// exchanged with row i + 1. Returns 0, or the first column (from 1) with an
// exactly zero pivot, the factorization then having gone on past it.
inline int getrf(int m, int n, double* a, int lda, int* ipiv) {
  int info = 0;
  if (m > 0 && n > 0) dgetrf_(&m, &n, a, &lda, ipiv, &info);
  return info;
}

// Applies the row interchanges ipiv[k1-1..k2-1] (rows from 1, in order) to
// the n columns of A
inline void laswp(int n, double* a, int lda, int k1, int k2, const int* ipiv) {
  if (n <= 0 || k2 < k1) return;
  dlaswp_(&n, a, &lda, &k1, &k2, ipiv, &one);
}

// B = B T, T upper triangular of order n (non-unit diagonal), B of m x n
inline void trmm_upper_right(int m, int n, const double* t, int ldt, double* b, int ldb) {
  if (m <= 0 || n <= 0) return;
  const double alpha = 1.0;
  dtrmm_("R", "U", "N", "N", &m, &n, &alpha, t, &ldt, b, &ldb, 1, 1, 1, 1);
}

}  // namespace dense_blas
