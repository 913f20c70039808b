// Curve and surface evaluation of the parsed IGES records.
#include "qem/Iges/igeseval.h"

#include <algorithm>
#include <cmath>
#include <vector>

void IgesLineEval(const IgesLineDataRec* r, double t, double* x, double* y, double* z) {
  *x = r->p1[0] + t * (r->p2[0] - r->p1[0]);
  *y = r->p1[1] + t * (r->p2[1] - r->p1[1]);
  *z = r->p1[2] + t * (r->p2[2] - r->p1[2]);
}

namespace {

// The segment of u among n segments with breakpoints t[0..n]: the first
// with t[i] <= u <= t[i + 1]; beyond the breakpoints the terminal set n.
int Segment(const double* t, int n, double u, double* s) {
  for (int i = 0; i < n; ++i) {
    if (t[i] <= u && u <= t[i + 1]) {
      *s = u - t[i];
      return i;
    }
  }
  *s = u - t[n];
  return n;
}

double Clamp(double v, double a, double b) {
  if (!(a <= b)) std::swap(a, b);
  if (!(v >= a)) return a;  // NaN as well
  if (v > b) return b;
  return v;
}

}  // namespace

void IgesParamSplCrvEval(const IgesParamSplCrvDataRec* r, double u, double* x, double* y,
                         double* z) {
  double s;
  const int i = Segment(r->t, r->n, u, &s);
  double* out[3] = {x, y, z};
  double* const* c[3] = {r->x, r->y, r->z};
  for (int d = 0; d < 3; ++d)
    *out[d] = c[d][0][i] + s * (c[d][1][i] + s * (c[d][2][i] + s * c[d][3][i]));
}

void IgesParamSplSurfEval(const IgesParamSplSurfDataRec* r, double u, double v, double* x,
                          double* y, double* z) {
  double s, t;
  const int i = Segment(r->tu, r->m, u, &s);
  const int j = Segment(r->tv, r->n, v, &t);
  double sp[4] = {1, s, s * s, s * s * s}, tp[4] = {1, t, t * t, t * t * t};
  double* out[3] = {x, y, z};
  double** const* c[3] = {r->x, r->y, r->z};
  for (int d = 0; d < 3; ++d) {
    double sum = 0;
    for (int k = 0; k < 16; ++k) sum += c[d][k][i][j] * sp[k % 4] * tp[k / 4];
    *out[d] = sum;
  }
}

int IgesBSplSpan(int k, int num_ctrl, const double* T, double t) {
  const int lo = k - 1, hi = num_ctrl - 1;
  if (hi < lo) return lo;
  // The last span whose start is at or below t, a non-empty one at the end.
  int s = hi;
  while (s > lo && !(T[s] <= t && T[s] < T[s + 1])) --s;
  if (s == hi && t >= T[hi + 1]) {
    while (s > lo && !(T[s] < T[s + 1])) --s;
  }
  return s;
}

void IgesBSplBasisFuns(int k, int s, double t, const double* T, double* N) {
  // The triangular scheme of the recursion: order 1 is 1 on span s alone,
  // each higher order spreads it over one more function.
  std::vector<double> left(static_cast<size_t>(k) + 1), right(static_cast<size_t>(k) + 1);
  N[0] = 1.0;
  for (int j = 1; j < k; ++j) {
    left[j] = t - T[s + 1 - j];
    right[j] = T[s + j] - t;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      const double den = right[r + 1] + left[j - r];
      const double temp = den != 0.0 ? N[r] / den : 0.0;
      N[r] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    N[j] = saved;
  }
}

void BSplBasis(int k, double t, const double* T, double* N) {
  if (k < 1) {
    *N = 0.0;
    return;
  }
  // Order-1 functions on the k intervals of T[0..k], then the recursion
  // upward in place: level j holds the k - j functions of order j + 1.
  std::vector<double> n(static_cast<size_t>(k));
  for (int i = 0; i < k; ++i) n[i] = (T[i] <= t && t <= T[i + 1]) ? 1.0 : 0.0;
  for (int ord = 2; ord <= k; ++ord) {
    for (int i = 0; i + ord <= k; ++i) {
      const double d1 = T[i + ord - 1] - T[i], d2 = T[i + ord] - T[i + 1];
      const double a = d1 != 0.0 ? (t - T[i]) * n[i] / d1 : 0.0;
      const double b = d2 != 0.0 ? (T[i + ord] - t) * n[i + 1] / d2 : 0.0;
      n[i] = a + b;
    }
  }
  *N = n[0];
}

namespace {

// A weighted sum that vanishes (zero weights) falls back to the plain sum.
void Divide(const double num[3], double den, const double plain[3], double* x, double* y,
            double* z) {
  if (den != 0.0 && std::isfinite(den)) {
    *x = num[0] / den;
    *y = num[1] / den;
    *z = num[2] / den;
  } else {
    *x = plain[0];
    *y = plain[1];
    *z = plain[2];
  }
}

}  // namespace

void IgesBSplCrvEval(const IgesBSplCrvDataRec* r, double u, double* x, double* y, double* z) {
  const int k = r->m + 1, nc = r->k + 1;
  if (r->k < 1 || r->m < 1 || r->m > r->k) {
    *x = *y = *z = 0.0;
    return;
  }
  u = Clamp(u, r->v_0, r->v_1);
  u = Clamp(u, r->T[k - 1], r->T[nc]);
  const int s = IgesBSplSpan(k, nc, r->T, u);
  std::vector<double> N(static_cast<size_t>(k));
  IgesBSplBasisFuns(k, s, u, r->T, N.data());
  double num[3] = {0, 0, 0}, plain[3] = {0, 0, 0}, den = 0;
  for (int a = 0; a < k; ++a) {
    const int i = s - k + 1 + a;
    const double w = r->W[i] * N[a];
    num[0] += w * r->X[i];
    num[1] += w * r->Y[i];
    num[2] += w * r->Z[i];
    plain[0] += N[a] * r->X[i];
    plain[1] += N[a] * r->Y[i];
    plain[2] += N[a] * r->Z[i];
    den += w;
  }
  Divide(num, den, plain, x, y, z);
}

void IgesBSplSurfEval(const IgesBSplSurfDataRec* r, double u, double v, double* x, double* y,
                      double* z) {
  const int ku = r->m1 + 1, kv = r->m2 + 1, nu = r->k1 + 1, nv = r->k2 + 1;
  if (r->k1 < 1 || r->k2 < 1 || r->m1 < 1 || r->m2 < 1 || r->m1 > r->k1 || r->m2 > r->k2) {
    *x = *y = *z = 0.0;
    return;
  }
  u = Clamp(Clamp(u, r->u_0, r->u_1), r->S[ku - 1], r->S[nu]);
  v = Clamp(Clamp(v, r->v_0, r->v_1), r->T[kv - 1], r->T[nv]);
  const int su = IgesBSplSpan(ku, nu, r->S, u), sv = IgesBSplSpan(kv, nv, r->T, v);
  std::vector<double> Nu(static_cast<size_t>(ku)), Nv(static_cast<size_t>(kv));
  IgesBSplBasisFuns(ku, su, u, r->S, Nu.data());
  IgesBSplBasisFuns(kv, sv, v, r->T, Nv.data());
  double num[3] = {0, 0, 0}, plain[3] = {0, 0, 0}, den = 0;
  for (int b = 0; b < kv; ++b) {
    const int i = sv - kv + 1 + b;  // v index
    for (int a = 0; a < ku; ++a) {
      const int j = su - ku + 1 + a;  // u index
      const double n = Nu[a] * Nv[b], w = r->W[i][j] * n;
      num[0] += w * r->X[i][j];
      num[1] += w * r->Y[i][j];
      num[2] += w * r->Z[i][j];
      plain[0] += n * r->X[i][j];
      plain[1] += n * r->Y[i][j];
      plain[2] += n * r->Z[i][j];
      den += w;
    }
  }
  Divide(num, den, plain, x, y, z);
}
