#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "Ftg/ftg_life.h"
#include "Utl/utl_clib.h"

namespace {

void coefs(double p0, double p1, double t0, double t1, _HermiteCoef* c) {
  c->a0 = p0;
  c->a1 = t0;
  c->a2 = 3.0 * (p1 - p0) - 2.0 * t0 - t1;
  c->a3 = 2.0 * (p0 - p1) + t0 + t1;
}

double eval(const _HermiteCoef& c, double t) { return c.a0 + t * (c.a1 + t * (c.a2 + t * c.a3)); }
double deriv(const _HermiteCoef& c, double t) { return c.a1 + t * (2.0 * c.a2 + 3.0 * c.a3 * t); }

// The parameter in [lo, hi] at which c(t) = target, for a c that runs
// across the target between lo and hi: Newton steps from t, kept inside the
// bracket about the root and halving it where a step would leave it, to
// the precision of the numbers. (Where the curve leaves the origin the
// derivative is small, and a floor on it would leave the first guess.)
double root_between(const _HermiteCoef& c, double target, double lo, double hi, double t) {
  const bool rising = eval(c, hi) >= eval(c, lo);
  t = t < lo ? lo : (t > hi ? hi : t);
  for (int iter = 0; iter < 200; ++iter) {
    double f = eval(c, t) - target;
    if (f == 0.0) return t;
    if ((f < 0.0) == rising) lo = t;
    else hi = t;
    double d = deriv(c, t), tn = d != 0.0 ? t - f / d : lo - 1.0;
    if (!(tn > lo && tn < hi)) tn = 0.5 * (lo + hi);
    if (std::fabs(tn - t) <= 1e-15) return tn;
    t = tn;
  }
  return t;
}

// Length, in x, of the tangent of slope s at one end of a segment with
// chord (dx, dy): the tangent's rise is the chord's, so that K grows evenly
// along the segment as it does where K^2 grows with a, at most twice the
// chord's run, which keeps the length growing along the segment. A slope
// against the chord, or a flat chord, gives the chord's run.
double tangent_run(double dx, double dy, double s) {
  const double rho = dy != 0.0 ? s * dx / dy : 0.0;  // slope over chord slope
  if (!(rho > 0.0)) return dx;
  return dx * std::min(1.0 / rho, 2.0);
}

// The slope at v of the polynomial through the k points (u[i], y[i]),
// 2 <= k <= 4, from its divided differences.
double polynomial_slope(const double* u, const double* y, int k, double v) {
  double c[4];
  for (int i = 0; i < k; ++i) c[i] = y[i];
  for (int j = 1; j < k; ++j)
    for (int i = k - 1; i >= j; --i) c[i] = (c[i] - c[i - 1]) / (u[i] - u[i - j]);
  double p = c[k - 1], dp = 0.0;
  for (int i = k - 2; i >= 0; --i) {
    dp = dp * (v - u[i]) + p;
    p = p * (v - u[i]) + c[i];
  }
  return dp;
}

// The segments of a history whose lengths are positive and rising. K of a
// crack grows as the square root of its length times a factor that varies
// slowly, so along each segment the parameter runs evenly in u = sqrt(a),
// and K is the cubic in u with the values and slopes in u of its end
// nodes: a parameter even in a, with tangents from the mean chord, leaves
// K off between unevenly spaced points and where K bends most, at short
// lengths. The slope at a node is the mean of those of two cubics in u
// through four neighbouring history points, one reaching two points to the
// left and one two to the right (near the ends, the first or last four); at
// the first point it is that of the cubic through the origin, where the
// curve starts, and the next three points. The curve so follows
// K = c1 u + c2 u^2 + c3 u^3 exactly at any spacing, and with a constant
// added from the second point on. From the origin K rises evenly to the
// first point, with the first point's slope there.
void root_spaced_segments(_HermiteDataRec* h) {
  const int n = h->num_segs;
  const double* x = h->x;
  const double* y = h->y;
  std::vector<double> u(n + 1, 0.0), d(n + 1);
  for (int i = 1; i <= n; ++i) u[i] = std::sqrt(x[i]);
  const int k = std::min(n, 4);  // points per cubic (fewer for short histories)
  d[1] = polynomial_slope(&u[0], &y[0], std::min(n + 1, 4), u[1]);
  for (int i = 2; i <= n; ++i) {
    const int j0 = std::clamp(i - 2, 1, n - k + 1), j1 = std::clamp(i - 1, 1, n - k + 1);
    d[i] = 0.5 * (polynomial_slope(&u[j0], &y[j0], k, u[i]) +
                  polynomial_slope(&u[j1], &y[j1], k, u[i]));
  }
  for (int i = 1; i <= n; ++i)
    if (!std::isfinite(d[i])) return;
  const double s1 = d[1] / (2.0 * u[1]), l = tangent_run(x[1], y[1], s1);
  coefs(0.0, x[1], 0.0, l, &h->x_coefs[0]);
  coefs(0.0, y[1], y[1], l * s1, &h->y_coefs[0]);
  for (int i = 1; i < n; ++i) {
    const double du = u[i + 1] - u[i];
    coefs(x[i], x[i + 1], 2.0 * u[i] * du, 2.0 * u[i + 1] * du, &h->x_coefs[i]);
    coefs(y[i], y[i + 1], d[i] * du, d[i + 1] * du, &h->y_coefs[i]);
  }
}

}  // namespace

_HermiteDataRec* HermiteInit(int n, const double* a, const double* K) {
  _HermiteDataRec* h = (_HermiteDataRec*)utl_c_realloc(nullptr, sizeof(_HermiteDataRec));
  h->num_segs = n;
  h->cur_seg_x = h->cur_seg_y = 0;
  h->extrap_to_zero = 1;
  h->x = (double*)utl_c_realloc(nullptr, sizeof(double) * (n + 1));
  h->y = (double*)utl_c_realloc(nullptr, sizeof(double) * (n + 1));
  h->x_coefs = (_HermiteCoef*)utl_c_realloc(nullptr, sizeof(_HermiteCoef) * (n > 0 ? n : 1));
  h->y_coefs = (_HermiteCoef*)utl_c_realloc(nullptr, sizeof(_HermiteCoef) * (n > 0 ? n : 1));
  h->x[0] = h->y[0] = 0.0;
  for (int i = 0; i < n; ++i) {
    h->x[i + 1] = a[i];
    h->y[i + 1] = K[i];
  }
  if (n < 1) return h;
  // Tangents: vertical at the origin, the mean of the adjacent chords
  // inside, along the last chord at the end. A history of rising lengths,
  // as the integrators take, is then followed more closely below.
  double* tx = (double*)utl_c_realloc(nullptr, sizeof(double) * (n + 1));
  double* ty = (double*)utl_c_realloc(nullptr, sizeof(double) * (n + 1));
  tx[0] = 0.0;
  ty[0] = 2.0 * h->y[1];
  for (int i = 1; i < n; ++i) {
    tx[i] = (h->x[i + 1] - h->x[i - 1]) / 2.0;
    ty[i] = (h->y[i + 1] - h->y[i - 1]) / 2.0;
  }
  tx[n] = h->x[n] - h->x[n - 1];
  ty[n] = h->y[n] - h->y[n - 1];
  for (int i = 0; i < n; ++i) {
    coefs(h->x[i], h->x[i + 1], tx[i], tx[i + 1], &h->x_coefs[i]);
    coefs(h->y[i], h->y[i + 1], ty[i], ty[i + 1], &h->y_coefs[i]);
  }
  bool rising = n >= 2 && h->x[1] > 0.0;
  for (int i = 1; i < n && rising; ++i) rising = h->x[i + 1] > h->x[i];
  if (rising) root_spaced_segments(h);
  std::free(tx);
  std::free(ty);
  return h;
}

void HermiteEvaluate(const _HermiteCoef* c, double t, double* value) { *value = eval(*c, t); }
void HermiteDerivEvaluate(const _HermiteCoef* c, double t, double* value) { *value = deriv(*c, t); }

int HermiteFindY(_HermiteDataRec* h, double x, double* y) {
  int n = h->num_segs;
  if (n < 1 || !(x >= h->x[0]) || !(x <= h->x[n])) return -1;
  int s = h->cur_seg_x;
  if (s < 0 || s >= n || x < h->x[s]) s = 0;
  for (; s < n; ++s)
    if (h->x[s] <= x && x <= h->x[s + 1]) break;
  if (s >= n) return -1;
  h->cur_seg_x = s;
  double dx = h->x[s + 1] - h->x[s];
  double guess = dx != 0.0 ? (x - h->x[s]) / dx : 0.0;
  double t = root_between(h->x_coefs[s], x, 0.0, 1.0, guess);
  *y = eval(h->y_coefs[s], t);
  return 0;
}

namespace {

// The parameters 0 < t < 1 where the cubic turns, in order, between 0 and 1:
// the cubic is monotone between consecutive entries. Result the count.
int monotone_pieces(const _HermiteCoef& c, double* b) {
  int k = 0;
  b[k++] = 0.0;
  double t[2];
  int m = 0;
  const double A = 3.0 * c.a3, B = 2.0 * c.a2, C = c.a1;  // derivative A t^2 + B t + C
  if (A != 0.0) {
    double d = B * B - 4.0 * A * C;
    if (d > 0.0) {
      double r = std::sqrt(d);
      double q = -0.5 * (B + (B >= 0.0 ? r : -r));
      t[m++] = q / A;
      if (q != 0.0) t[m++] = C / q;
    }
  } else if (B != 0.0) {
    t[m++] = -C / B;
  }
  if (m == 2 && t[1] < t[0]) std::swap(t[0], t[1]);
  for (int i = 0; i < m; ++i)
    if (t[i] > 0.0 && t[i] < 1.0) b[k++] = t[i];
  b[k++] = 1.0;
  return k;
}

// The parameter of the root of c(t) = target on a piece [tl, tr] where c
// is monotone; false when the piece does not reach the target.
bool piece_root(const _HermiteCoef& c, double target, double tl, double tr, double* t) {
  const double fl = eval(c, tl) - target, fr = eval(c, tr) - target;
  if (fl != 0.0 && fr != 0.0 && (fl < 0.0) == (fr < 0.0)) return false;
  *t = root_between(c, target, tl, tr, 0.5 * (tl + tr));
  return true;
}

// The first length on segment s, not below x_from, where K reaches y.
bool segment_x(const _HermiteDataRec* h, int s, double y, double x_from, double* x) {
  double b[4];
  int k = monotone_pieces(h->y_coefs[s], b);
  for (int i = 0; i + 1 < k; ++i) {
    double t;
    if (!piece_root(h->y_coefs[s], y, b[i], b[i + 1], &t)) continue;
    double at = eval(h->x_coefs[s], t);
    if (at >= x_from) {
      *x = at;
      return true;
    }
  }
  return false;
}

}  // namespace

// A segment is taken only where its cubic reaches the value: between its
// end values or at a turn inside it; the length is that of the first root.
int HermiteFindX(_HermiteDataRec* h, double y, double* x) {
  int n = h->num_segs;
  if (n < 1 || !std::isfinite(y)) return -1;
  int s = h->cur_seg_y;
  if (s < 0 || s >= n) s = 0;
  for (int tries = 0; tries < n; ++tries, s = (s + 1) % n) {
    if (segment_x(h, s, y, -HUGE_VAL, x)) {
      h->cur_seg_y = s;
      return 0;
    }
  }
  return -1;
}

int HermiteFindXAfter(_HermiteDataRec* h, double y, double x_from, double* x) {
  int n = h->num_segs;
  if (n < 1 || !std::isfinite(y) || !std::isfinite(x_from)) return -1;
  for (int s = 0; s < n; ++s) {
    if (h->x[s + 1] < x_from) continue;
    if (segment_x(h, s, y, x_from, x)) {
      h->cur_seg_y = s;
      return 0;
    }
  }
  return -1;
}

void HermiteFree(_HermiteDataRec* h) {
  if (!h) return;
  std::free(h->x);
  std::free(h->y);
  std::free(h->x_coefs);
  std::free(h->y_coefs);
  std::free(h);
}
