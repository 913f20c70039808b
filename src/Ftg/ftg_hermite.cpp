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

double clamp01(double t) { return t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t); }

// Newton iteration on c(t) = target from the first guess t; falls back to
// `fallback` when the derivative vanishes or after eleven iterations.
double newton(const _HermiteCoef& c, double target, double t, double fallback) {
  for (int iter = 1;; ++iter) {
    double d = deriv(c, t);
    if (std::fabs(d) < 0.0001) return fallback;
    double tn = clamp01(t + (target - eval(c, t)) / d);
    bool more = tn - t >= 0.005;
    t = tn;
    if (!more) return t;
    if (iter >= 11) return fallback;
  }
}

// Length of a tangent of slope s at one end of a segment with chord
// (dx, dy): the tangent's share of the chord, measured in the chord's own
// scale on each axis, equals the chord (dx for a tangent along the chord,
// 2 dy for a vertical one). A slope against the chord, or a flat chord,
// gives the tangent of a straight sweep in x.
double tangent_length(double dx, double dy, double s) {
  if (dy == 0.0 || s / dy <= 0.0) return dx;
  return 2.0 / (1.0 / dx + s / dy);
}

// The two segments at the first history point. The mean chord would take
// the origin as a neighbour at a spacing unlike the history's own, and K
// would be off on the first history interval. There the slope is that of
// K = sqrt(a) (b0 + b1 a) through the first two points, the growth of K
// from a crack of no length; each segment takes the tangent at its length.
void first_point_segments(_HermiteDataRec* h, const double* tx, const double* ty) {
  const double x1 = h->x[1], x2 = h->x[2], y1 = h->y[1], y2 = h->y[2];
  const double r1 = std::sqrt(x1), r2 = std::sqrt(x2);
  const double b1 = (y2 / r2 - y1 / r1) / (x2 - x1), b0 = y1 / r1 - b1 * x1;
  const double s = b0 / (2.0 * r1) + 1.5 * b1 * r1;
  if (!std::isfinite(s)) return;
  double l = tangent_length(x1, y1, s);
  coefs(0.0, x1, 0.0, l, &h->x_coefs[0]);
  coefs(0.0, y1, 2.0 * y1, l * s, &h->y_coefs[0]);
  const double dx = x2 - x1, dy = y2 - y1;
  l = tangent_length(dx, dy, s);
  double s2 = tx[2] != 0.0 ? ty[2] / tx[2] : 0.0;
  double l2 = tx[2] != 0.0 ? tangent_length(dx, dy, s2) : tx[2];
  coefs(x1, x2, l, tx[2] != 0.0 ? l2 : tx[2], &h->x_coefs[1]);
  coefs(y1, y2, l * s, tx[2] != 0.0 ? l2 * s2 : ty[2], &h->y_coefs[1]);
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
  // inside, the last chord at the end.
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
  if (n >= 2 && h->x[1] > 0.0 && h->x[2] > h->x[1]) first_point_segments(h, tx, ty);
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
  double t = newton(h->x_coefs[s], x, guess, guess);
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

// The parameter of the root of c(t) = target on a piece where c is
// monotone, by bisection to the precision of the numbers.
bool piece_root(const _HermiteCoef& c, double target, double tl, double tr, double* t) {
  double fl = eval(c, tl) - target, fr = eval(c, tr) - target;
  if (fl == 0.0) {
    *t = tl;
    return true;
  }
  if (fr == 0.0) {
    *t = tr;
    return true;
  }
  if ((fl < 0.0) == (fr < 0.0)) return false;
  for (int i = 0; i < 200 && tr - tl > 1e-15; ++i) {
    double tm = 0.5 * (tl + tr), fm = eval(c, tm) - target;
    if (fm == 0.0) {
      tl = tr = tm;
      break;
    }
    if ((fm < 0.0) == (fl < 0.0)) {
      tl = tm;
      fl = fm;
    } else {
      tr = tm;
    }
  }
  *t = 0.5 * (tl + tr);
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
