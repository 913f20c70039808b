#include <cmath>
#include <cstdlib>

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

int HermiteFindX(_HermiteDataRec* h, double y, double* x) {
  int n = h->num_segs;
  if (n < 1 || std::isnan(y)) return -1;
  int s = h->cur_seg_y;
  if (s < 0 || s >= n) s = 0;
  bool found = false;
  double guess = 0.0;
  for (int tries = 0; tries < n; ++tries, s = (s + 1) % n) {
    double y0 = h->y[s], y1 = h->y[s + 1];
    if ((y0 <= y && y <= y1) || (y0 >= y && y >= y1)) {
      guess = y1 != y0 ? (y - y0) / (y1 - y0) : 0.0;
      h->cur_seg_y = s;
      found = true;
      break;
    }
    // The cubic may turn inside the segment and reach the value there.
    const _HermiteCoef& c = h->y_coefs[s];
    double d = (2.0 * c.a2) * (2.0 * c.a2) - 12.0 * c.a3 * c.a1;
    if (d < 0.0) continue;
    double t1, t2;
    if (c.a3 != 0.0) {
      t1 = (-2.0 * c.a2 + std::sqrt(d)) / (6.0 * c.a3);
      t2 = (-2.0 * c.a2 - std::sqrt(d)) / (6.0 * c.a3);
    } else if (c.a2 != 0.0) {
      t1 = t2 = -c.a1 / (2.0 * c.a2);
    } else {
      continue;  // a straight line has no extremum
    }
    if ((t1 >= 0.0 && t1 <= 1.0) || (t2 >= 0.0 && t2 <= 1.0)) {
      guess = t2;
      found = true;
      break;
    }
  }
  if (!found) return -1;
  double y0 = h->y[s], y1 = h->y[s + 1];
  double fallback = clamp01(y1 != y0 ? (y - y0) / (y1 - y0) : 0.0);
  double t = newton(h->y_coefs[s], y, guess, fallback);
  *x = eval(h->x_coefs[s], t);
  return 0;
}

void HermiteFree(_HermiteDataRec* h) {
  if (!h) return;
  std::free(h->x);
  std::free(h->y);
  std::free(h->x_coefs);
  std::free(h->y_coefs);
  std::free(h);
}
