#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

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

// The segments from the origin and from the first history point. The mean
// chord would take the origin as a neighbour of the first point at a
// spacing unlike the history's own, and K would be off on the first history
// interval. There K is taken from the history's first three points as a
// quadratic in the square root of a, which follows the rise of K from a
// crack of no length as well as a constant or straight K, and the slopes
// at the first two points are its own; K rises evenly along both segments.
// A history with K^2 growing as a is followed exactly from the origin to
// the second point. The segment from the second point keeps its tangent.
void first_point_segments(_HermiteDataRec* h) {
  const double* x = h->x;
  const double* y = h->y;
  double s1, s2;
  if (h->num_segs >= 3) {
    const double u1 = std::sqrt(x[1]), u2 = std::sqrt(x[2]), u3 = std::sqrt(x[3]);
    const double f12 = (y[2] - y[1]) / (u2 - u1), f13 = (y[3] - y[1]) / (u3 - u1),
                 f23 = (y[3] - y[2]) / (u3 - u2);
    s1 = (f12 + f13 - f23) / (2.0 * u1);
    s2 = (f12 + f23 - f13) / (2.0 * u2);
  } else {
    s1 = s2 = (y[2] - y[1]) / (x[2] - x[1]);
  }
  if (!std::isfinite(s1) || !std::isfinite(s2)) return;
  double l = tangent_run(x[1], y[1], s1);
  coefs(0.0, x[1], 0.0, l, &h->x_coefs[0]);
  coefs(0.0, y[1], y[1], l * s1, &h->y_coefs[0]);
  const double dx = x[2] - x[1], dy = y[2] - y[1];
  l = tangent_run(dx, dy, s1);
  const double l2 = tangent_run(dx, dy, s2);
  coefs(x[1], x[2], l, l2, &h->x_coefs[1]);
  coefs(y[1], y[2], l * s1, l2 * s2, &h->y_coefs[1]);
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
  // inside, along the last chord at the end.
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
  if (n >= 3) {
    // At the last point the slope of the quadratic through the last three
    // points: the last chord alone would leave K off by its bend on the
    // last interval, where the toughness is often reached.
    const double h1 = h->x[n - 1] - h->x[n - 2], h2 = h->x[n] - h->x[n - 1];
    const double d1 = (h->y[n - 1] - h->y[n - 2]) / h1, d2 = (h->y[n] - h->y[n - 1]) / h2;
    const double sl = d2 + (d2 - d1) * h2 / (h1 + h2);
    if (h1 > 0.0 && h2 > 0.0 && std::isfinite(sl)) ty[n] = sl * tx[n];
  }
  for (int i = 0; i < n; ++i) {
    coefs(h->x[i], h->x[i + 1], tx[i], tx[i + 1], &h->x_coefs[i]);
    coefs(h->y[i], h->y[i + 1], ty[i], ty[i + 1], &h->y_coefs[i]);
  }
  if (n >= 2 && h->x[1] > 0.0 && h->x[2] > h->x[1]) first_point_segments(h);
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
