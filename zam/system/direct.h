// Direct solvers of the dense part: LU with partial pivoting on the
// in-memory matrix, and blocked Householder QR on the column file.
#pragma once

// LU factorization in place, column by column (left-looking). `a` is n x n
// by columns with leading dimension lda. Afterwards the upper triangle holds
// U and column k below the diagonal the negated multipliers of step k;
// pivot[k] (from 0) is the row exchanged with row k at step k. status is 0,
// or k (from 1) when column k had an exactly zero pivot. Prints a progress line every hundredth column, at
// the last one and whenever more than 1e8 operations have accumulated.
void dgefab(double* a, int lda, int n, int* pivot, int& status);

// Solves with the factors of dgefab for `count` right-hand sides, the first
// at b and each next one `stride` doubles further; solutions replace them.
void ge_backsub(const double* a, int lda, int n, const int* pivot, double* b, int count,
                int stride);

// Householder QR of the n x n matrix in the column file, reading the columns
// through a buffer of as many columns as the out-of-core buffer holds.
// Afterwards column k of the file holds R(0..k-1, k) and the reflector v_k
// (|v_k|^2 = 2) in places k..n-1, and rdiag[k] = R(k, k). status is 0, or
// k + 1 when the remaining part of column k is entirely zero (the matrix is
// singular; the factorization stops there).
void QR_blocked_reduce(int n, double* rdiag, int& status);

// Solves with the QR factors for `count` right-hand sides laid out as in
// ge_backsub; the first is also written to the file after the matrix.
void QR_blocked_solve(int n, const double* rdiag, double* b, int count, int stride);
