// Krylov solvers of the iterative builds. The driver solves P A x = P b with
// the neighbour-cluster preconditioner P (precond.h) from a zero start; the
// methods reach the matrix only through y = P A t and y = (P A)^T t, with A
// in memory (storage_A 0) or in the column file (storage_A 2).
//
// Method codes: 0 CG, 1 CGNR, 2 BiCG, 3 CGS, 4 restarted GMRES, 5 QMR,
// 6 TFQMR. The command line hands "-BiCG" as code 1 and "-CGNR" as code 2.
//
// A solve succeeds only when the residual test holds:
//   |r| <= abP stop_tol (|x| abA + |b|)
// (a zero right-hand side gives x = 0 at once). No convergence within
// itermax passes (GMRES: itermax / GMRST + 1 cycles), a breakdown, an
// unknown method, a failed preconditioner or a matrix with an empty row or
// column fails the solve.
#pragma once

// Settings.
extern int itermax;        // 1000
extern double stop_tol;    // 1e-12
constexpr int GMRST = 20;  // GMRES restart length
extern double mtol;        // breakdown threshold, 1e-40
extern int storage_A;      // 0 in memory, 2 column file

// Scales of the convergence test (see above) and the in-memory matrix.
extern double abA, abb, abP;
extern const double* it_A;

// Failure statuses of a solve besides the breakdown codes -1 .. -3.
constexpr int IT_NO_CONVERGENCE = 1;
constexpr int IT_PRECONDITIONER_FAILED = 2;
constexpr int IT_UNKNOWN_METHOD = 3;
constexpr int IT_SINGULAR = 4;  // a row or column of A is entirely zero

// Solves P A x = P b (A n x n by columns, or null in the column-file build),
// leaving x in b. Returns 0 on convergence, otherwise the failure status;
// b then holds the last iterate, which is no solution.
int iterative_solution(int code, int n, double* A, double* x0, double* b,
                       double& residual_norm, double& residual_ratio);

// The same for `count` right-hand sides, the first at b and each next one
// `stride` doubles further, with one preconditioner: it is built when
// build_P is true, otherwise the one built last is used. Stops at the first
// failed case and returns its status.
int iterative_solution_cases(int code, int n, double* A, double* x0, double* b, int count,
                             long long stride, bool build_P);

// What the last case solved took: passes of its method (GMRES: steps) and
// products with A (either way).
extern int it_iterations;
extern long long it_products;

// The name of a method code ("CGS", ...), "unknown" outside 0..6.
const char* it_method_name(int code);

// The products of the methods.
void yAt(int n, double* y, const double* t);   // y = P A t
void yATt(int n, double* y, const double* t);  // y = (P A)^T t = A^T P^T t
void evaluate_residual(int n, const double* x, double* r);  // r = P (b - A x)

// Vector kernels, n entries each.
double dot_product(int n, const double* a, const double* c);
double vect_mag(int n, const double* a);
void equate(int n, double* y, const double* t);
void zero_out(int n, double* y);
double infty_norm(int n, const double* a);
void unit_vect(int n, double* y, const double* t, double& m);
void ybt(int n, double* y, double s, const double* t);
void tbt(int n, double* t, double s);
void ytmy(int n, double* y, const double* t);
void yymt(int n, double* y, const double* t);
void yypt(int n, double* y, const double* t);
void ttbpy(int n, double* t, double s, const double* y);
void ztbpy(int n, double* z, const double* t, double s, const double* y);
void ttpby(int n, double* t, double s, const double* y);
void ztpby(int n, double* z, const double* t, double s, const double* y);
void ttmby(int n, double* t, double s, const double* y);
void ztmby(int n, double* z, const double* t, double s, const double* y);
