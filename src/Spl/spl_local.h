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
