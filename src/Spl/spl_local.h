#pragma once
// One-direction conventions shared by the curve and patch evaluators:
// clamping into the domain, span search and the six knots of the window.
// Not for use outside the module.
#include "Spl/spl.h"

// a / b, or 0 when b is exactly 0.
inline float spl_ratio(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

// Moves *par to the nearer domain end when it lies outside by at most
// 100000; true when it then lies in [lo, hi] (a NaN never does).
bool spl_clamp_param(float* par, float lo, float hi);

// The span of *par, which lies in the domain: for FREE_END_NET the k >= 2
// with par in [u[k], u[k+1]], otherwise the k >= 1 with par in [u[k-1],
// u[k]]; a parameter on a knot belongs to the span that ends there.
int spl_find_span(Spl_bdy_cond bc, float par, const float* knots, int n);

// The six window knots of span k. FREE_END_NET takes the stored knots
// u[k-2] ... u[k+3]. The other end conditions take phantom or repeated knots
// next to the ends and the integers k-3 ... k+2 elsewhere.
void spl_span_knots(Spl_bdy_cond bc, int k, const float* knots, int n, float loc[6]);

// Where a net index lies along a direction of last index n: -1 below the
// net, +1 above it, 0 on it.
inline int spl_off_net(int idx, int n) { return idx < 0 ? -1 : (idx > n ? 1 : 0); }

// norm = der_u x der_v made unit, its length rounded to float; when that
// length is not positive, raises `mnemonic` (information level) and
// returns 0 with the unnormalised product in norm.
int spl_unit_normal(const float der_u[3], const float der_v[3], float norm[3],
                    const char* mnemonic);

// ---- The guarded Newton search of the intersection and closest-point
// routines ----

// One variable of a search.
struct SplNewtonVar {
  float x = 0.0f;  // the start value
  bool bounded = false;
  float lo = 0.0f, hi = 0.0f;
  float snap = 0.0f;     // new values this close to a bound go onto it
  float exhaust = 0.0f;  // the same for the last candidate of a halving
  float conv = 0.0f;     // convergence tolerance on the move
  float accept = 0.0f;   // acceptance tolerance at the iteration limit
  float damp = -1.0f;    // damping tolerance at the limit; negative: none
};

// How a new value outside its range is tested for being close enough to
// the bound to be put on it.
enum SplProximity {
  SPL_PROX_NEW,      // its distance to the bound it crossed
  SPL_PROX_CURRENT,  // the current value lies at either bound
  SPL_PROX_ANY,      // its distance to the lower, then the upper bound
};

struct SplNewton {
  int nv = 0;  // variables in use, 1 to 3
  SplNewtonVar var[3];
  SplProximity proximity = SPL_PROX_NEW;
  bool exhaust_snap = true;      // false: an exhausted halving fails
  bool mark_corrections = false;  // a range-corrected iteration never converges
  bool triangle = false;          // the first two variables keep u + v <= 1
  bool limit_in_range = false;    // at the limit the new values must lie in range
  bool limit_gives_new = true;    // at the limit the result is the new values
};

// What a search iterates on.
struct SplNewtonProblem {
  // Evaluates at x (it may change x, as the evaluators clamp) and writes
  // the Newton step d (new = x - d). False ends the search with 0.
  virtual bool step(float x[3], float d[3]) = 0;

 protected:
  ~SplNewtonProblem() = default;
};

// Runs at most 81 iterations. 1 with the final values in result, or 0.
int spl_newton(const SplNewton& search, SplNewtonProblem& problem, float result[3]);

// d = a^-1 r for the 3 x 3 matrix with the columns c0, c1, c2; false when
// the matrix is singular.
bool spl_solve_columns(const float c0[3], const float c1[3], const float c2[3], const float r[3],
                       float d[3]);
