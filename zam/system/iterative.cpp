/*
 * Solves A x = b for one or more right-hand sides with a choice of seven Krylov methods, applied
 * to the preconditioned system P A x = P b. iterative_solution_cases scans A, builds or reuses P
 * and passes each right-hand side to solve_case, which runs the method, restarting after
 * breakdowns, and puts the result in place of b. The methods reach A only through yAt, yATt and
 * evaluate_residual, which choose between the in-memory matrix and the out-of-core products by
 * storage_A. Vectors, norms and the preconditioning flag are shared file-level state, so two
 * solves cannot run at the same time.
 */
#include "iterative.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "dense_blas.h"
#include "ocit.h"
#include "precond.h"

int itermax = 1000;
double stop_tol = 1e-12;
// Scalars below this magnitude count as zero in the breakdown tests of the methods.
double mtol = 1e-40;
// 0 means the in-memory matrix it_A, by columns; 2 means the out-of-core products. allocate_shared
// sets it.
int storage_A = 0;
// The terms of the stopping bound: abA is the largest magnitude in A when A is in memory, abb the
// 2-norm of the current right-hand side, abP the factor for P.
double abA = 0.0, abb = 0.0, abP = 1.0;
const double* it_A = nullptr;
int it_iterations = 0;
// Products with A or its transpose, counted over all restarts of a case and set to zero by
// solve_case.
long long it_products = 0;

namespace {

using Vec = std::vector<double>;

// Shared vectors of a solve.
Vec x, r, r0, temp, temp1;
// The right-hand side of the current case, borrowed from the caller. evaluate_residual reads it,
// so it must stay unchanged until the method has ended.
double* b_vec = nullptr;
// True only while the cases are solved; P is built with it off, when yAt gives plain A t.
bool preconditioned = false;
double last_norm = 0.0, last_ratio = 0.0;  // of the last case solved
double cluster_abA = 0.0;  // abA of the column file when P was built

double* p(Vec& v) { return v.data(); }

bool tiny(double v) { return std::fabs(v) < mtol; }

// Processor time, not elapsed time, cut to whole seconds: 1.9 gives 1.
int seconds_of(std::clock_t start) {
  return static_cast<int>((std::clock() - start) / CLOCKS_PER_SEC);
}

// The residual test on a norm, with |x| given.
bool within_bound(double norm, double xnorm) {
  // With abP = 2, stop_tol = 1e-12, |x| = 3, abA = 4 and abb = 5 the bound is 2e-12 * 17 =
  // 3.4e-11. Equality passes, so a zero right-hand side with the zero start converges at once
  // although its bound is 0.
  return norm <= abP * stop_tol * (xnorm * abA + abb);
}

// The test of every method but GMRES, on the shared r and x.
bool convergence(int n, double& norm) {
  // Uses the r that the method updates by recurrence, not a freshly formed b - A x. `norm` is set
  // whether or not the test passes.
  norm = vect_mag(n, r.data());
  const double xnorm = vect_mag(n, x.data());
  const bool ok = within_bound(norm, xnorm);
  if (ok && storage_A == 0) std::printf("%g, %g, %g, %g \n", abP, abA, xnorm, abb);
  return ok;
}

void dense_yAt(int n, double* y, const double* t) {
  // gemv_add adds to its target, so temp must be cleared first. Neither t nor y may be temp
  // itself: t would be erased, and y would be overwritten while P reads it.
  zero_out(n, p(temp));
  dense_blas::gemv_add(n, n, it_A, n, t, p(temp));
  if (preconditioned)
    precondition(n, y, p(temp));
  else
    equate(n, y, p(temp));
}

void dense_yATt(int n, double* y, const double* t) {
  // The transpose of P A is A^T P^T, so P^T comes first here, the reverse of dense_yAt. Entry i is
  // then the dot product of column i of A with temp, which must therefore not be y.
  if (preconditioned)
    preconditionT(n, p(temp), t);
  else
    equate(n, p(temp), t);
  for (int i = 0; i < n; ++i)
    y[i] = dense_blas::dot(n, p(temp), it_A + static_cast<size_t>(n) * i);
}

void unknown_storage() { std::printf("UNKNOWN STORAGE SCHEME for matrix A\n"); }

// The end of a method that ran its loop: the final line and the ratio.
int finish(int i, bool converged, double norm, double reference, double& out_norm,
           double& ratio) {
  it_iterations = i;
  std::printf("%d,%g\n", i, norm);
  out_norm = norm;
  // A zero starting residual gives ratio 0 instead of a division by zero.
  ratio = reference > 0.0 ? norm / reference : 0.0;
  return converged ? 0 : IT_NO_CONVERGENCE;
}

// Conjugate gradients with P A as the operator; the recurrences presume it symmetric and positive
// definite. x0 is only read, and the iterate moves in the shared x, which is how run_with_restarts
// sees progress.
int CG_iterates(int n, double* x0, double& out_norm, double& ratio) {
  equate(n, p(x), x0);
  evaluate_residual(n, p(x), p(r0));
  Vec pv(r0), w(static_cast<size_t>(n));
  equate(n, p(r), p(r0));
  const double reference = vect_mag(n, p(r0));
  // Set already here for the return on a breakdown, which does not go through finish.
  out_norm = reference;
  double rho_prev = 0.0, norm = 0.0;
  int i = 0;
  bool converged = false;
  for (; i < itermax && !(converged = convergence(n, norm)); ++i) {
    const double rho = dot_product(n, p(r), p(r));
    // rho is |r|^2, so with mtol = 1e-40 this stops at |r| below 1e-20, before rho can become the
    // next divisor.
    if (tiny(rho)) return -1;
    // In the first pass pv already equals r and rho_prev is still 0, so the update has to be
    // skipped.
    if (i > 0) ttbpy(n, p(pv), rho / rho_prev, p(r));
    yAt(n, p(w), p(pv));
    const double alpha = rho / dot_product(n, p(pv), p(w));
    ttpby(n, p(x), alpha, p(pv));
    ttmby(n, p(r), alpha, p(w));
    rho_prev = rho;
    std::printf("%d,%g\n", i, norm);
  }
  return finish(i, converged, norm, reference, out_norm, ratio);
}

// Conjugate gradients on the normal equations. Here r is (P A)^T (P b - P A x), so the norm tested
// and printed is that of the transformed residual.
int CGNR_iterates(int n, double* x0, double& out_norm, double& ratio) {
  equate(n, p(x), x0);
  evaluate_residual(n, p(x), p(temp1));
  yATt(n, p(r), p(temp1));
  equate(n, p(r0), p(r));
  Vec pv(r), w(static_cast<size_t>(n));
  const double reference = vect_mag(n, p(r0));
  double rho_prev = 0.0, norm = 0.0;
  int i = 0;
  bool converged = false;
  for (; i < itermax && !(converged = convergence(n, norm)); ++i) {
    const double rho = dot_product(n, p(r), p(r));
    if (tiny(rho)) return -1;
    if (i > 0) ttbpy(n, p(pv), rho / rho_prev, p(r));
    // The product in between goes to temp1 because yAt and yATt both overwrite temp.
    yAt(n, p(temp1), p(pv));
    yATt(n, p(w), p(temp1));
    const double alpha = rho / dot_product(n, p(pv), p(w));
    ttpby(n, p(x), alpha, p(pv));
    ttmby(n, p(r), alpha, p(w));
    rho_prev = rho;
    std::printf("%d,%g\n", i, norm);
  }
  return finish(i, converged, norm, reference, out_norm, ratio);
}

// Carries a second, shadow sequence rt and pt, advanced with the transpose, so each pass costs one
// product with A and one with its transpose. Breakdown is -1 when the two residuals are nearly
// orthogonal and -2 when the step's divisor vanishes.
int BiCG_iterates(int n, double* x0, double& out_norm, double& ratio) {
  equate(n, p(x), x0);
  evaluate_residual(n, p(x), p(r0));
  equate(n, p(r), p(r0));
  Vec pv(r0), pt(r0), rt(r0), w(static_cast<size_t>(n)), wt(static_cast<size_t>(n));
  const double reference = vect_mag(n, p(r0));
  double rho_prev = 0.0, norm = 0.0;
  int i = 0;
  bool converged = false;
  for (; i < itermax && !(converged = convergence(n, norm)); ++i) {
    const double rho = dot_product(n, p(rt), p(r));
    if (tiny(rho)) return -1;
    if (i > 0) {
      const double beta = rho / rho_prev;
      ttbpy(n, p(pv), beta, p(r));
      ttbpy(n, p(pt), beta, p(rt));
    }
    yAt(n, p(w), p(pv));
    yATt(n, p(wt), p(pt));
    const double sigma = dot_product(n, p(pt), p(w));
    if (tiny(sigma)) return -2;
    const double alpha = rho / sigma;
    ttpby(n, p(x), alpha, p(pv));
    ttmby(n, p(r), alpha, p(w));
    ttmby(n, p(rt), alpha, p(wt));
    rho_prev = rho;
    std::printf("%d,%g\n", i, norm);
  }
  return finish(i, converged, norm, reference, out_norm, ratio);
}

// Needs no transpose: the starting residual r0 stays fixed as the shadow vector, and each pass
// makes two products with A instead.
int CGS_iterates(int n, double* x0, double& out_norm, double& ratio) {
  equate(n, p(x), x0);
  evaluate_residual(n, p(x), p(r0));
  equate(n, p(r), p(r0));
  Vec pv(r0), u(r0), q(static_cast<size_t>(n), 0.0), v(static_cast<size_t>(n));
  const double reference = vect_mag(n, p(r0));
  double rho_prev = 0.0, norm = 0.0;
  int i = 0;
  bool converged = false;
  for (; i < itermax && !(converged = convergence(n, norm)); ++i) {
    const double rho = dot_product(n, p(r0), p(r));
    if (tiny(rho)) return -1;
    // The three updates give p = u + beta (q + beta p) with the new u, so u has to be formed
    // first, from the q of the previous pass.
    if (i > 0) {
      const double beta = rho / rho_prev;
      ztbpy(n, p(u), p(q), beta, p(r));      // u = beta q + r
      ttbpy(n, p(pv), beta * beta, p(u));    // p = beta^2 p + u
      ttpby(n, p(pv), beta, p(q));           // p += beta q
    }
    yAt(n, p(v), p(pv));
    const double sigma = dot_product(n, p(r0), p(v));
    if (tiny(sigma)) return -2;
    const double alpha = rho / sigma;
    ztmby(n, p(q), p(u), alpha, p(v));  // q = u - alpha v
    // u may be overwritten with the sum, since the next pass rebuilds it from q and r. v likewise
    // serves again for the product with the sum.
    yypt(n, p(u), p(q));                // u = u + q
    ttpby(n, p(x), alpha, p(u));
    yAt(n, p(v), p(u));
    ttmby(n, p(r), alpha, p(v));
    rho_prev = rho;
    std::printf("%d,%g\n", i, norm);
  }
  return finish(i, converged, norm, reference, out_norm, ratio);
}

// P is inside the operator, so y and z are plain copies of vt and wt. Returns -1 for a vanishing
// rho or xi, -2 for delta, -3 for beta or eps.
int QMR_iterates(int n, double* x0, double& out_norm, double& ratio) {
  equate(n, p(x), x0);
  evaluate_residual(n, p(x), p(r0));
  equate(n, p(r), p(r0));
  const size_t sz = static_cast<size_t>(n);
  Vec vt(r0), y(r0), wt(r0), z(r0), pv(sz), q(sz), pt(sz), d(sz), s(sz);
  double rho = vect_mag(n, p(r0)), xi = rho, gamma = 1.0, eta = -1.0, theta_prev = 0.0;
  double eps_prev = 0.0;
  const double reference = rho;
  double norm = 0.0;
  int i = 0;
  bool converged = false;
  for (; i < itermax && !(converged = convergence(n, norm)); ++i) {
    if (tiny(rho) || tiny(xi)) return -1;
    tbt(n, p(vt), 1.0 / rho);
    tbt(n, p(y), 1.0 / rho);
    tbt(n, p(wt), 1.0 / xi);
    tbt(n, p(z), 1.0 / xi);
    const double delta = dot_product(n, p(z), p(y));
    if (tiny(delta)) return -2;
    // eps_prev is still 0 in the first pass, so the directions start as copies.
    if (i == 0) {
      equate(n, p(pv), p(y));
      equate(n, p(q), p(z));
    } else {
      ttbpy(n, p(pv), -(xi * delta / eps_prev), p(y));
      ttbpy(n, p(q), -(rho * delta / eps_prev), p(z));
    }
    yAt(n, p(pt), p(pv));
    const double eps = dot_product(n, p(q), p(pt));
    const double beta = eps / delta;
    if (tiny(beta) || tiny(eps)) return -3;
    ttbpy(n, p(vt), -beta, p(pt));  // vt = pt - beta vt
    equate(n, p(y), p(vt));
    const double rho_next = vect_mag(n, p(y));
    yATt(n, p(temp1), p(q));
    ttbpy(n, p(wt), -beta, p(temp1));  // wt = (PA)^T q - beta wt
    equate(n, p(z), p(wt));
    const double xi_next = vect_mag(n, p(z));
    const double gamma_prev = gamma, eta_prev = eta;
    // theta compares the new vector's norm with the old scale and gamma is the matching cosine:
    // theta = 0.75 gives gamma = 1 / sqrt(1.5625) = 0.8. In the first pass, with eta_prev = -1 and
    // gamma_prev = 1, eta is then 0.64 rho / beta.
    const double theta = rho_next / (gamma_prev * std::fabs(beta));
    gamma = 1.0 / std::sqrt(1.0 + theta * theta);
    eta = -eta_prev * rho * gamma * gamma / (beta * gamma_prev * gamma_prev);
    if (i == 0) {
      ybt(n, p(d), eta, p(pv));
      ybt(n, p(s), eta, p(pt));
    } else {
      const double f = (theta_prev * gamma) * (theta_prev * gamma);
      tbt(n, p(d), f);
      ttpby(n, p(d), eta, p(pv));
      tbt(n, p(s), f);
      ttpby(n, p(s), eta, p(pt));
    }
    // s is kept equal to P A d by the same recurrence as d, so r follows x without another
    // product.
    yypt(n, p(x), p(d));
    yymt(n, p(r), p(s));
    rho = rho_next;
    xi = xi_next;
    theta_prev = theta;
    eps_prev = eps;
    std::printf("%d,%g\n", i, norm);
  }
  return finish(i, converged, norm, reference, out_norm, ratio);
}

// Each pass makes two half steps, along y1 and then y2, each moving x by eta d and r by eta e with
// e = P A d. i starts at 1, so the count given to finish is one more than the passes completed.
int TFQMR_iterates(int n, double* x0, double& out_norm, double& ratio) {
  equate(n, p(x), x0);
  evaluate_residual(n, p(x), p(r0));
  const size_t sz = static_cast<size_t>(n);
  Vec w(r0), y1(r0), y2(sz), v(sz), u1(sz), u2(sz), wh(sz), d(sz, 0.0), e(sz, 0.0);
  equate(n, p(r), p(r0));
  yAt(n, p(v), p(y1));
  equate(n, p(u1), p(v));  // P A y1, formed once per y1
  double tau = vect_mag(n, p(r0)), rho = tau * tau, theta = 0.0, eta = 0.0;
  const double reference = tau;
  double norm = 0.0;
  int i = 1;
  bool converged = false;
  for (; i <= itermax && !(converged = convergence(n, norm)); ++i) {
    if (tiny(tau)) return -1;
    if (tiny(rho)) return -2;
    const double sigma = dot_product(n, p(r0), p(v));
    if (tiny(sigma)) return -3;
    const double alpha = rho / sigma;
    ztmby(n, p(y2), p(y1), alpha, p(v));
    ztmby(n, p(wh), p(w), alpha, p(u1));
    // theta and eta are 0 in the first pass, so f is 0 and d and e start as y1 and u1.
    double f = theta * theta * eta / alpha;
    ttbpy(n, p(d), f, p(y1));
    ttbpy(n, p(e), f, p(u1));
    // Must divide by the old tau, before it is updated. With theta1 = 0.75, c1 is 0.8, tau falls
    // to 0.6 of its value and eta is 0.64 alpha.
    const double theta1 = vect_mag(n, p(wh)) / tau;
    const double c1 = 1.0 / std::sqrt(1.0 + theta1 * theta1);
    tau = tau * theta1 * c1;
    eta = alpha * c1 * c1;
    ttpby(n, p(x), eta, p(d));
    ttmby(n, p(r), eta, p(e));
    yAt(n, p(u2), p(y2));
    ztmby(n, p(w), p(wh), alpha, p(u2));
    f = theta1 * theta1 * eta / alpha;
    ttbpy(n, p(d), f, p(y2));
    ttbpy(n, p(e), f, p(u2));
    theta = vect_mag(n, p(w)) / tau;
    const double c = 1.0 / std::sqrt(1.0 + theta * theta);
    eta = alpha * c * c;
    ttpby(n, p(x), eta, p(d));
    ttmby(n, p(r), eta, p(e));
    tau = tau * theta * c;
    const double rho_new = dot_product(n, p(r0), p(w));
    const double beta = rho_new / rho;
    ztpby(n, p(y1), p(w), beta, p(y2));
    yAt(n, p(u1), p(y1));
    // Together these give v = u1 + beta (u2 + beta v) from the two products already at hand,
    // saving a third. u2 has to go in before u1 to receive the factor beta.
    ttbpy(n, p(v), beta, p(u2));  // v = beta v + u2
    ttbpy(n, p(v), beta, p(u1));  // v = beta (beta v + u2) + u1
    std::printf("%d,%g\n", i, norm);
    rho = rho_new;
  }
  return finish(i, converged, norm, reference, out_norm, ratio);
}

// Givens rotation of (a, e) = (H(j, j), H(j + 1, j)).
void Givens_rotation(double* H, double* g, double* Givens, int j) {
  // H is stored by rows of GMRST entries. For a = 3, e = 4: f = 0.75, c = 0.6, s = 0.8, so a
  // becomes 5 and e 0, while (g, 0) turns into (0.6 g, -0.8 g). s takes the sign of f. A
  // subdiagonal entry of at most 1e-16 gets the identity rotation.
  double& a = H[j * GMRST + j];
  double& e = H[(j + 1) * GMRST + j];
  double c = 1.0, s = 0.0;
  if (std::fabs(e) > 1e-16) {
    const double f = a / e;
    if (std::fabs(f) > 1e-16) {
      c = std::sqrt(f * f / (f * f + 1.0));
      s = c / f;
    } else {
      c = 0.0;
      s = 1.0;
    }
    a = e / s;
    e = 0.0;
    const double gj = g[j], gj1 = g[j + 1];
    g[j] = c * gj + s * gj1;
    g[j + 1] = c * gj1 - s * gj;
  }
  Givens[2 * j] = c;
  Givens[2 * j + 1] = s;
}

// Restarted GMRES with a basis of at most GMRST vectors. Unlike the other methods it also updates
// x0, at the end of each cycle, because the next cycle starts from it.
int GMRES_iterates(int n, double* x0, double& out_norm, double& ratio) {
  const int m = GMRST;
  const size_t sz = static_cast<size_t>(n);
  std::vector<double> H(static_cast<size_t>(m + 1) * m), Givens(2 * static_cast<size_t>(m));
  std::vector<double> g(static_cast<size_t>(m) + 1), y(static_cast<size_t>(m));
  std::vector<Vec> v(static_cast<size_t>(m) + 1, Vec(sz));
  Vec w(sz);
  // Whole cycles are counted, so the step limit is rounded up: itermax = 1000 with m = 30 would
  // give 34 cycles, up to 1020 steps.
  const int cycles = itermax / m + 1;
  double reference = 0.0, norm = 0.0;
  bool converged = false;
  int steps = 0;
  for (int cycle = 0; cycle < cycles && !converged; ++cycle) {
    std::fill(H.begin(), H.end(), 0.0);
    std::fill(Givens.begin(), Givens.end(), 0.0);
    std::fill(g.begin(), g.end(), 0.0);
    for (Vec& vk : v) std::fill(vk.begin(), vk.end(), 0.0);
    evaluate_residual(n, x0, p(r0));
    equate(n, p(r), p(r0));
    const double beta = vect_mag(n, p(r));
    if (cycle == 0) reference = beta;
    // The norm of the iterate at the start of the cycle serves for the whole cycle, as x is not
    // formed in between. It is 0 in the first cycle from the zero start.
    const double xnorm = vect_mag(n, p(x));
    norm = beta;
    // A residual that already passes (a zero one included) ends the solve.
    if (within_bound(beta, xnorm)) {
      converged = true;
      break;
    }
    ybt(n, p(v[0]), 1.0 / beta, p(r));
    g[0] = beta;
    int k = -1;
    for (int j = 0; j < m && !converged; ++j) {
      yAt(n, p(w), p(v[static_cast<size_t>(j)]));
      // Each coefficient is taken from w as already reduced by the earlier vectors (modified
      // Gram-Schmidt), so the subtraction must stay inside the loop.
      for (int kk = 0; kk <= j; ++kk) {
        const double h = dot_product(n, p(w), p(v[static_cast<size_t>(kk)]));
        ttmby(n, p(w), h, p(v[static_cast<size_t>(kk)]));
        H[static_cast<size_t>(kk) * m + j] = h;
      }
      const double hn = vect_mag(n, p(w));
      H[static_cast<size_t>(j + 1) * m + j] = hn;
      if (hn != 0.0) ybt(n, p(v[static_cast<size_t>(j) + 1]), 1.0 / hn, p(w));
      // The new column has to pass through the earlier rotations, in order, before its own is
      // computed from its last two entries.
      for (int i = 0; i < j; ++i) {
        const double c = Givens[2 * static_cast<size_t>(i)], s = Givens[2 * static_cast<size_t>(i) + 1];
        const double hi = H[static_cast<size_t>(i) * m + j], hi1 = H[static_cast<size_t>(i + 1) * m + j];
        H[static_cast<size_t>(i) * m + j] = c * hi + s * hi1;
        H[static_cast<size_t>(i + 1) * m + j] = c * hi1 - s * hi;
      }
      Givens_rotation(H.data(), g.data(), Givens.data(), j);
      // After the rotation this entry of g is the residual norm of the step, so convergence is
      // tested without forming x.
      norm = std::fabs(g[static_cast<size_t>(j) + 1]);
      converged = within_bound(norm, xnorm);
      std::printf("%d,%g\n", ++steps, norm);
      k = j;
      // A Krylov vector of norm 0: the space holds the solution; the cycle
      // ends with the steps made.
      if (hn == 0.0) break;
    }
    // Update: x = x0 + sum y_i v_i with H(0..k, 0..k) y = g.
    for (int i = k; i >= 0; --i) {
      double sum = g[static_cast<size_t>(i)];
      for (int c = i + 1; c <= k; ++c) sum -= H[static_cast<size_t>(i) * m + c] * y[static_cast<size_t>(c)];
      const double diag = H[static_cast<size_t>(i) * m + i];
      // Leaves before the update, so x0 still holds the iterate at the start of the cycle.
      if (diag == 0.0) return -1;
      y[static_cast<size_t>(i)] = sum / diag;
    }
    equate(n, p(x), x0);
    for (int i = 0; i <= k; ++i) ttpby(n, p(x), y[static_cast<size_t>(i)], p(v[static_cast<size_t>(i)]));
    equate(n, x0, p(x));
  }
  out_norm = norm;
  ratio = reference > 0.0 ? norm / reference : 0.0;
  it_iterations = steps;
  return converged ? 0 : IT_NO_CONVERGENCE;
}

// The codes must stay in step with the name table in it_method_name and with the 0 to 6 range
// tests elsewhere.
int run_method(int code, int n, double* x0, double& norm, double& ratio) {
  switch (code) {
    case 0: return CG_iterates(n, x0, norm, ratio);
    case 1: return CGNR_iterates(n, x0, norm, ratio);
    case 2: return BiCG_iterates(n, x0, norm, ratio);
    case 3: return CGS_iterates(n, x0, norm, ratio);
    case 4: return GMRES_iterates(n, x0, norm, ratio);
    case 5: return QMR_iterates(n, x0, norm, ratio);
    case 6: return TFQMR_iterates(n, x0, norm, ratio);
    default:
      std::printf(" UNKNOWN choice of ITERATIVE SCHEME. /n");
      return IT_UNKNOWN_METHOD;
  }
}

constexpr int kMaxRestarts = 10;

// Runs the method; after a breakdown that followed some progress (a unit
// right-hand side typically makes the shadow residual orthogonal to the
// residual after the first pass) the method starts again from the current
// iterate, at most kMaxRestarts times. A breakdown without progress fails.
int run_with_restarts(int code, int n, double* x0, double& norm, double& ratio) {
  // Only negative codes restart. Each run has its own itermax, and it_iterations counts the last
  // run alone, while it_products covers them all.
  for (int restart = 0;; ++restart) {
    const int status = run_method(code, n, x0, norm, ratio);
    if (status >= 0 || restart == kMaxRestarts || code < 0 || code > 6) return status;
    bool progress = false;
    // Compares exactly: one changed entry is progress. Without any, the next run would start from
    // the same point and break down the same way.
    for (int i = 0; i < n && !progress; ++i) progress = x[static_cast<size_t>(i)] != x0[i];
    if (!progress) return status;
    std::printf(" %s broke down (code %d): starting again from the current iterate\n",
                it_method_name(code), status);
    equate(n, x0, p(x));
  }
}

void report_failure(int code, int status) {
  if (status == IT_NO_CONVERGENCE)
    std::printf(" Iterative solution failed: %s did not converge in %d iterations\n",
                it_method_name(code), itermax);
  else if (status == IT_PRECONDITIONER_FAILED)
    std::printf(" Iterative solution failed: the preconditioner could not be built\n");
  else if (status == IT_UNKNOWN_METHOD)
    std::printf(" Iterative solution failed: unknown method code %d\n", code);
  else if (status < 0)
    std::printf(" Iterative solution failed: %s broke down (code %d)\n", it_method_name(code),
                status);
}

// One case with the preconditioner as it stands.
int solve_case(int code, int n, double* x0, double* b, std::clock_t start) {
  b_vec = b;
  abb = vect_mag(n, b);
  if (storage_A == 2) std::printf("%g\n", abb);
  zero_out(n, x0);
  // x is cleared as well as x0 because GMRES takes its norm before storing anything in it.
  zero_out(n, p(x));
  const std::clock_t iteration_start = std::clock();
  it_iterations = 0;
  it_products = 0;
  double norm = 0.0, ratio = 0.0;
  const int status = run_with_restarts(code, n, x0, norm, ratio);
  last_norm = norm;
  last_ratio = ratio;
  std::printf("Total iteration time = %d\n", seconds_of(iteration_start));
  // Only now may b be overwritten: b_vec points to it, and every restart reads it again.
  equate(n, b, p(x));
  std::printf("Total solution time = %d\n", seconds_of(start));
  if (status != 0) report_failure(code, status);
  return status;
}

// Sets up the shared vectors and abA. Returns false when a row or a column
// of A is entirely zero: the matrix is singular and no iterate can be
// trusted as the solution.
bool allocate_shared(int n, double* A) {
  // A null A selects the out-of-core storage. In memory, one sweep by columns finds abA and any
  // column or row without an entry different from exactly 0.
  const size_t sz = static_cast<size_t>(n);
  for (Vec* v : {&x, &r, &r0, &temp, &temp1}) v->assign(sz, 0.0);
  it_A = A;
  storage_A = A != nullptr ? 0 : 2;
  abA = 0.0;
  bool zero_row = false, zero_column = false;
  if (A != nullptr) {
    std::vector<char> row_used(sz, 0);
    for (size_t j = 0; j < sz; ++j) {
      bool used = false;
      for (size_t i = 0; i < sz; ++i) {
        const double v = A[i + sz * j];
        if (v == 0.0) continue;
        used = true;
        row_used[i] = 1;
        abA = std::max(abA, std::fabs(v));
      }
      zero_column = zero_column || !used;
    }
    zero_row = std::find(row_used.begin(), row_used.end(), 0) != row_used.end();
  } else {
    prepare_for_it_solution();
    oc_zero_lines(n, zero_row, zero_column);  // abA comes from the clusters
  }
  if (zero_row || zero_column)
    std::printf(" Iterative solution failed: the matrix has an empty %s (it is singular)\n",
                zero_row ? "row" : "column");
  return !(zero_row || zero_column);
}

}  // namespace

const char* it_method_name(int code) {
  static const char* const names[7] = {"CG", "CGNR", "BiCG", "CGS", "GMRES", "QMR", "TFQMR"};
  return code >= 0 && code <= 6 ? names[code] : "unknown";
}

// y = P A t, or A t while preconditioned is off. temp is overwritten, so a caller must not keep a
// value there across the call or pass it as an argument.
void yAt(int n, double* y, const double* t) {
  ++it_products;
  if (storage_A == 0) {
    dense_yAt(n, y, t);
  } else if (storage_A == 2) {
    oc_dense_yAx(n, p(temp), t);
    if (preconditioned)
      precondition(n, y, p(temp));
    else
      equate(n, y, p(temp));
  } else {
    unknown_storage();
  }
}

// y = A^T P^T t, with the same use of temp as in yAt.
void yATt(int n, double* y, const double* t) {
  ++it_products;
  if (storage_A == 0) {
    dense_yATt(n, y, t);
  } else if (storage_A == 2) {
    if (preconditioned)
      preconditionT(n, p(temp), t);
    else
      equate(n, p(temp), t);
    oc_dense_yATx(n, y, p(temp));
  } else {
    unknown_storage();
  }
}

// Forms P b - P A x, or b - A x without P. P b is put into temp only after yAt, which would
// overwrite it.
void evaluate_residual(int n, const double* xv, double* rv) {
  yAt(n, rv, xv);
  if (preconditioned) {
    precondition(n, p(temp), b_vec);
    ytmy(n, rv, p(temp));
  } else {
    ytmy(n, rv, b_vec);
  }
}

int iterative_solution(int code, int n, double* A, double* x0, double* b,
                       double& residual_norm, double& residual_ratio) {
  // Cleared first so that a return before any case is solved reports 0 for both.
  last_norm = last_ratio = 0.0;
  const int status = iterative_solution_cases(code, n, A, x0, b, 1, n, true);
  residual_norm = last_norm;
  residual_ratio = last_ratio;
  return status;
}

// The right-hand sides lie `stride` doubles apart in b and are replaced by their solutions; x0 is
// work space for all of them. The first failure ends the loop and leaves the later ones untouched.
// A singular matrix returns before b is changed.
int iterative_solution_cases(int code, int n, double* A, double* x0, double* b, int count,
                             long long stride, bool build_P) {
  if (!allocate_shared(n, A)) return IT_SINGULAR;
  const std::clock_t start = std::clock();
  if (code < 0 || code > 6) {
    // Runs nothing: the cases receive the zero start.
    double norm = 0.0, ratio = 0.0;
    run_method(code, n, x0, norm, ratio);
    for (int c = 0; c < count; ++c) zero_out(n, b + c * stride);
    report_failure(code, IT_UNKNOWN_METHOD);
    return IT_UNKNOWN_METHOD;
  }
  // An existing P is reused when its row count equals n. Nothing else is compared, so a caller
  // passing build_P = false must know that it belongs to this matrix.
  if (build_P || P_sparse.row_count != n) {
    abP = 1.0;
    const int status = formulate_preconditioner(n);
    std::printf("Total preconditioner time = %d\n", seconds_of(start));
    if (status != 0) {
      // Empties P so that a later call cannot reuse the failed one.
      P_sparse = CrsMatrix{};
      report_failure(code, IT_PRECONDITIONER_FAILED);
      return IT_PRECONDITIONER_FAILED;
    }
    cluster_abA = abA;
  } else {
    abP = crs_infty_norm(P_sparse);
    // allocate_shared has reset abA to 0, and without a new build nothing would set it for the
    // column file.
    if (storage_A == 2) abA = cluster_abA;  // found while P was built
  }
  preconditioned = true;
  int status = 0;
  for (int c = 0; c < count && status == 0; ++c) status = solve_case(code, n, x0, b + c * stride, start);
  preconditioned = false;
  return status;
}

double dot_product(int n, const double* a, const double* c) { return dense_blas::dot(n, a, c); }
double vect_mag(int n, const double* a) { return std::sqrt(dot_product(n, a, a)); }
void equate(int n, double* y, const double* t) { std::copy(t, t + n, y); }
void zero_out(int n, double* y) { std::fill(y, y + n, 0.0); }
// Gives 0 for n = 0.
double infty_norm(int n, const double* a) {
  double big = 0.0;
  for (int i = 0; i < n; ++i) big = std::max(big, std::fabs(a[i]));
  return big;
}
// t must not be the zero vector, since its norm is the divisor; the norm is returned in m.
void unit_vect(int n, double* y, const double* t, double& m) {
  m = vect_mag(n, t);
  for (int i = 0; i < n; ++i) y[i] = t[i] / m;
}
void ybt(int n, double* y, double s, const double* t) {
  for (int i = 0; i < n; ++i) y[i] = s * t[i];
}
void tbt(int n, double* t, double s) {
  for (int i = 0; i < n; ++i) t[i] *= s;
}
// Subtracts the old y from t, the opposite sign of yymt: y = 2, t = 5 gives 3 here and -3 there.
void ytmy(int n, double* y, const double* t) {
  for (int i = 0; i < n; ++i) y[i] = t[i] - y[i];
}
void yymt(int n, double* y, const double* t) {
  for (int i = 0; i < n; ++i) y[i] -= t[i];
}
void yypt(int n, double* y, const double* t) {
  for (int i = 0; i < n; ++i) y[i] += t[i];
}
// The factor scales the vector being updated, while in ttpby it scales the one added: t = 2, s =
// 3, y = 1 gives 7 here and 5 there.
void ttbpy(int n, double* t, double s, const double* y) {
  for (int i = 0; i < n; ++i) t[i] = s * t[i] + y[i];
}
// The factor belongs to t, in ztpby to y. z may be the same vector as either, since each entry
// depends only on its own index.
void ztbpy(int n, double* z, const double* t, double s, const double* y) {
  for (int i = 0; i < n; ++i) z[i] = s * t[i] + y[i];
}
void ttpby(int n, double* t, double s, const double* y) {
  for (int i = 0; i < n; ++i) t[i] += s * y[i];
}
void ztpby(int n, double* z, const double* t, double s, const double* y) {
  for (int i = 0; i < n; ++i) z[i] = t[i] + s * y[i];
}
void ttmby(int n, double* t, double s, const double* y) {
  for (int i = 0; i < n; ++i) t[i] -= s * y[i];
}
void ztmby(int n, double* z, const double* t, double s, const double* y) {
  for (int i = 0; i < n; ++i) z[i] = t[i] - s * y[i];
}
