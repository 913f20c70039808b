// The guarded Newton iteration shared by every intersection and
// closest-point search of curves and patches.
#include <cmath>

#include "Spl/spl_local.h"

namespace {

constexpr int kIterLimit = 81;
constexpr float kHalvingEnd = 0.001f;     // smallest step factor tried
constexpr float kProximity = 0.001f;      // of the step, for bound proximity
constexpr float kTriangleMove = 0.0005f;  // accepted move of a stuck triangle step

// FIX_SNAPPED means halving ran out close enough to a bound to finish there; FIX_FAIL ends the
// whole search.
enum Fix { FIX_INSIDE, FIX_SNAPPED, FIX_FAIL };

// Brings the new value *nx of a variable back into its range.
Fix correct_range(const SplNewton& s, const SplNewtonVar& v, float cur, float d, float* nx) {
  float lim = kProximity * std::fabs(d);
  float crossed = *nx < v.lo ? v.lo : v.hi;
  switch (s.proximity) {
    case SPL_PROX_NEW:
      if (std::fabs(*nx - crossed) <= lim) {
        *nx = crossed;
        return FIX_INSIDE;
      }
      break;
    // Here the current value decides: a search already sitting on a bound that steps outward again
    // stays there, so its move is zero and it can converge on the edge.
    case SPL_PROX_CURRENT:
      if (std::fabs(cur - v.lo) <= lim || std::fabs(cur - v.hi) <= lim) {
        *nx = crossed;
        return FIX_INSIDE;
      }
      break;
    case SPL_PROX_ANY:
      if (std::fabs(*nx - v.lo) <= lim) {
        *nx = v.lo;
        return FIX_INSIDE;
      }
      if (std::fabs(*nx - v.hi) <= lim) {
        *nx = v.hi;
        return FIX_INSIDE;
      }
      break;
  }
  float cand = *nx;
  // Nine factors are tried, 1/2 down to 1/512. With cur = 0.9, d = -0.3 and hi = 1 the full step
  // gives 1.2, the half step 1.05, and the quarter step 0.975 is taken. If none fits, cand keeps
  // the 1/512 step for the snap test.
  for (float f = 0.5f; f >= kHalvingEnd; f *= 0.5f) {
    cand = cur - f * d;
    if (cand >= v.lo && cand <= v.hi) {
      *nx = cand;
      return FIX_INSIDE;
    }
  }
  if (!s.exhaust_snap) return FIX_FAIL;
  if (std::fabs(cand - v.lo) <= v.exhaust) {
    *nx = v.lo;
    return FIX_SNAPPED;
  }
  if (std::fabs(cand - v.hi) <= v.exhaust) {
    *nx = v.hi;
    return FIX_SNAPPED;
  }
  return FIX_FAIL;
}

float clamp01(float a) { return a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a); }
bool in01(float a) { return a >= 0.0f && a <= 1.0f; }

}  // namespace

// Solves d[0] c0 + d[1] c1 + d[2] c2 = r by inverting the matrix; d is not written when that
// fails.
bool spl_solve_columns(const float c0[3], const float c1[3], const float c2[3], const float r[3],
                       float d[3]) {
  float a[3][3], inv[3][3];
  for (int i = 0; i < 3; ++i) {
    a[i][0] = c0[i];
    a[i][1] = c1[i];
    a[i][2] = c2[i];
  }
  if (GeoInvert3x3(a, inv) != GeoValid) return false;
  for (int i = 0; i < 3; ++i) d[i] = inv[i][0] * r[0] + inv[i][1] * r[1] + inv[i][2] * r[2];
  return true;
}

int spl_newton(const SplNewton& s, SplNewtonProblem& problem, float result[3]) {
  const int nv = s.nv;
  float x[3] = {0, 0, 0}, nx[3] = {0, 0, 0}, d[3], prev[3] = {0, 0, 0};
  for (int i = 0; i < nv; ++i) x[i] = s.var[i].x;
  auto give = [&](const float* v) {
    for (int i = 0; i < nv; ++i) result[i] = v[i];
  };
  for (int iter = 1;; ++iter) {
    d[0] = d[1] = d[2] = 0.0f;
    // The step may adjust x itself, as the patch evaluator does when it clamps or nudges a
    // parameter, so the new value must be formed from x after this call.
    if (!problem.step(x, d)) return 0;
    for (int i = 0; i < nv; ++i) nx[i] = x[i] - d[i];

    for (int i = 0; i < nv; ++i) {
      const SplNewtonVar& v = s.var[i];
      if (!v.bounded) continue;
      if (std::fabs(nx[i] - v.lo) <= v.snap)
        nx[i] = v.lo;
      else if (std::fabs(nx[i] - v.hi) <= v.snap)
        nx[i] = v.hi;
    }
    bool marked = false;
    for (int i = 0; i < nv; ++i) {
      const SplNewtonVar& v = s.var[i];
      if (!v.bounded || (nx[i] >= v.lo && nx[i] <= v.hi)) continue;
      // A shortened step can be small without the residual being small, so a marked iteration may
      // not converge.
      if (s.mark_corrections) marked = true;
      Fix fix = correct_range(s, v, x[i], d[i], &nx[i]);
      if (fix == FIX_FAIL) return 0;
      if (fix == FIX_SNAPPED) marked = false;
    }

    // Both variables can be in range while their sum exceeds 1, as with 0.7 and 0.6, so both are
    // shortened together by the same factor.
    if (s.triangle && nx[0] + nx[1] > 1.0f) {
      bool inside = false;
      for (float f = 0.5f; f >= kHalvingEnd && !inside; f *= 0.5f) {
        nx[0] = clamp01(x[0] - f * d[0]);
        nx[1] = clamp01(x[1] - f * d[1]);
        inside = nx[0] + nx[1] <= 1.0f;
      }
      if (!inside) {
        bool ok = std::fabs(nx[0] - x[0]) <= kTriangleMove &&
                  std::fabs(nx[1] - x[1]) <= kTriangleMove && in01(nx[0]) && in01(nx[1]);
        if (ok) give(nx);
        return ok ? 1 : 0;
      }
    }

    if (iter < kIterLimit) {
      bool converged = !marked;
      for (int i = 0; i < nv && converged; ++i)
        converged = std::fabs(nx[i] - x[i]) <= s.var[i].conv;
      if (converged) {
        // x rather than nx is returned because the problem was last evaluated there, so a point or
        // derivative it has kept belongs to the result.
        give(x);
        return 1;
      }
      for (int i = 0; i < nv; ++i) {
        prev[i] = d[i];
        x[i] = nx[i];
      }
      continue;
    }

    // The iteration limit: damp an oscillation, then accept or give up.
    for (int i = 0; i < nv; ++i) {
      float damp = s.var[i].damp;
      // A positive last step that the previous one cancels is replaced by the midpoint: with damp
      // = 0.00005, d = 0.2 and prev = -0.2 the sum is 0, so x and nx become equal and the
      // acceptance test sees no move. A negative damp turns this off.
      if (damp >= 0.0f && d[i] > damp && d[i] + prev[i] < damp) x[i] = nx[i] = 0.5f * (x[i] + nx[i]);
    }
    bool ok = true;
    for (int i = 0; i < nv && ok; ++i) {
      const SplNewtonVar& v = s.var[i];
      ok = std::fabs(nx[i] - x[i]) <= v.accept;
      if (ok && s.limit_in_range && v.bounded) ok = nx[i] >= v.lo && nx[i] <= v.hi;
    }
    if (ok) give(s.limit_gives_new ? nx : x);
    return ok ? 1 : 0;
  }
}
