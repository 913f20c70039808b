// Quantities derived from a stress state: principal stresses (a cubic
// solved with Newton on the middle root), their directions, maximum shear,
// strain energy density, von Mises stress, the displacement sum, the fibre
// stresses of shell elements, and the largest layer count of the model.
#include <algorithm>
#include <cmath>

#include "Ait/Ait.h"
#include "Gas/gas.h"
#include "Pos/pos_bem.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"

namespace {

// A square root of a value that is negative only by rounding.
double root0(double v) { return v > 0.0 ? std::sqrt(v) : 0.0; }

}  // namespace

int PosCubPolRoots(const double p[3], double x[3], const double* tol) {
  const double a = p[0], b = p[1], c = p[2];
  auto f = [&](double l) { return ((l + a) * l + b) * l + c; };
  const double d = root0(a * a - 3.0 * b);
  const double e1 = (-a - d) / 3.0, e2 = (d - a) / 3.0;
  const double f1 = f(e1), f2 = f(e2);
  if (std::fabs(f1) < *tol) {
    x[0] = e1, x[1] = e1, x[2] = -(2.0 * e1 + a);
    return 1;
  }
  if (f1 == f2) {
    x[0] = x[1] = x[2] = e1;
    return 1;
  }
  if (std::fabs(f2) < *tol) {
    x[0] = -(a + 2.0 * e2), x[1] = e2, x[2] = e2;
    return 1;
  }
  constexpr int kSteps = 500;
  double g = (e2 * f1 - e1 * f2) / (f1 - f2);
  double q0 = 0.0, q1 = 0.0, r = 0.0;
  auto evaluate = [&](double at) {
    q0 = at + a;
    q1 = q0 * at + b;
    r = q1 * at + c;
  };
  // The tolerance is often finer than the rounding of r, so the iteration
  // settles without meeting it: on one value, or swapping between two. Its
  // state is g alone, so from there on every step repeats; the outcome of
  // the remaining steps is known without taking them.
  double prev = std::nan("");
  for (int step = 0; step < kSteps; ++step) {
    evaluate(g);
    if (std::fabs(r) <= *tol) break;
    const double slope = (3.0 * g + 2.0 * a) * g + b;
    if (slope == 0.0) break;
    const double next = g - r / slope;
    if (next == g) break;  // the last step, evaluated at g, leaves g
    if (next == prev) {
      // g and prev alternate: the last step is evaluated at one of them
      // and leaves the other.
      const bool ends_on_g = (kSteps - step) % 2 == 0;
      evaluate(ends_on_g ? prev : g);
      g = ends_on_g ? g : prev;
      break;
    }
    prev = g;
    g = next;
  }
  const double s = root0(q0 * q0 - 4.0 * q1);
  x[0] = (-q0 - s) / 2.0;
  x[1] = g;
  x[2] = (s - q0) / 2.0;
  // Rounding may put the middle root a hair outside the other two.
  std::sort(x, x + 3);
  return std::fabs(r) <= *tol ? 1 : 0;
}

int PosEigenValues(const double s[6], double e[3]) {
  // The cubic of the deviator: the mean stress shifted out keeps clustered
  // roots far apart relative to the coefficients.
  const double m = (s[0] + s[1] + s[2]) / 3.0;
  const double xx = s[0] - m, yy = s[1] - m, zz = s[2] - m, xy = s[3], xz = s[4], yz = s[5];
  const double tol = 1e-15 * std::sqrt(xx * xx + yy * yy + zz * zz +
                                       2.0 * (xy * xy + xz * xz + yz * yz));
  double p[3];
  p[0] = -(xx + yy + zz);
  p[1] = yy * zz - yz * yz + zz * xx - xz * xz + yy * xx - xy * xy;
  p[2] = -(xx * yy * zz + 2.0 * xy * xz * yz - yy * xz * xz - zz * xy * xy - xx * yz * yz);
  const int ok = PosCubPolRoots(p, e, &tol);
  for (int k = 0; k < 3; ++k) e[k] += m;
  return ok;
}

void pos_PrincipalStress(const float s[6], float p[3]) {
  double d[6], e[3];
  for (int k = 0; k < 6; ++k) d[k] = s[k];
  PosEigenValues(d, e);
  for (int k = 0; k < 3; ++k) p[k] = static_cast<float>(e[k]);
}

void pos_StrainEnergyDensity(const float s[6], const float* E, const float* nu, float* sed) {
  const double xx = s[0], yy = s[1], zz = s[2], xy = s[3], xz = s[4], yz = s[5];
  const double v = *nu;
  const double w = xx * (xx - v * (yy + zz)) + yy * (yy - v * (xx + zz)) +
                   zz * (zz - v * (xx + yy)) + (2.0 * v + 2.0) * (xy * xy + xz * xz + yz * yz);
  *sed = *E != 0.0f ? static_cast<float>(w / (2.0 * *E)) : 0.0f;
}

void pos_TauMax(const float p[3], float* tau) { *tau = (p[2] - p[0]) / 2.0f; }

void pos_vonMisesStress(const float s[6], float* vm) {
  const double xx = s[0], yy = s[1], zz = s[2], xy = s[3], xz = s[4], yz = s[5];
  const double q = (xx - yy) * (xx - yy) + (yy - zz) * (yy - zz) + (zz - xx) * (zz - xx) +
                   6.0 * (xy * xy + xz * xz + yz * yz);
  *vm = static_cast<float>(std::sqrt(q) * 0.7071067811865475);
}

void pos_DispSum(const float dsp[3], float* usum) {
  *usum = static_cast<float>(
      std::sqrt(double(dsp[0]) * dsp[0] + double(dsp[1]) * dsp[1] + double(dsp[2]) * dsp[2]));
}

void pos_FibreStress(float t, float e, const float fval[5], float pstr[4]) {
  const double tt = t;
  for (int dir = 0; dir < 2; ++dir) {
    const double n = fval[dir], m = double(fval[3 + dir]) - double(fval[dir]) * e;
    pstr[2 * dir] = static_cast<float>(n / tt + 6.0 * m / (tt * tt));
    pstr[2 * dir + 1] = static_cast<float>(n / tt - 6.0 * m / (tt * tt));
  }
}

void pos_TopBottomStress(int el, const float* fval, float pstr[4]) {
  float t = 0.0f, ecc = 0.0f;
  int mat = 0, conn = 0, type = 0;
  if (AitGetGeomProps(el, &t, &ecc, &mat, &conn, &type) != AIT_OK || t == 0.0f) return;
  float e = 0.0f;
  if (AitElemEccentOpt(el) && !AitElemRelativeEccent(el, &e)) e = 0.0f;
  pos_FibreStress(t, e, fval, pstr);
}

int pos_MaxLayersInModel() {
  int most = 0;
  redPushModel();
  red_setmodel(GEO_MODEL);
  void* first = red_g_b(FIRST, FACE);
  for (void* x = first; x != nullptr;) {
    Face* f = static_cast<Face*>(x);
    const int gp = f->a_ptr ? int(sas_geo_face(GET_GPNUM, sas_w(f->a_ptr))) : 0;
    if (gp > 0) most = std::max(most, gas_GetGPNumLayers(gp));
    x = red_g_b(NEXT, FACE);
    if (x == first) break;
  }
  redPopModel();
  return most;
}

namespace {

// Row k of the cofactor matrix of the symmetric matrix m.
void cofactor_row(const double m[3][3], int k, double v[3]) {
  const int i = (k + 1) % 3, j = (k + 2) % 3;
  for (int c = 0; c < 3; ++c) {
    const int c1 = (c + 1) % 3, c2 = (c + 2) % 3;
    v[c] = m[i][c1] * m[j][c2] - m[i][c2] * m[j][c1];
  }
}

double dot3(const double a[3], const double b[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void cross3(const double a[3], const double b[3], double c[3]) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

bool normalise(double v[3]) {
  const double l = std::sqrt(dot3(v, v));
  if (!(l > 0.0)) return false;
  for (int c = 0; c < 3; ++c) v[c] /= l;
  return true;
}

// A unit vector normal to the unit vector a: the axis least aligned with
// it, made orthogonal.
void normal_to(const double a[3], double v[3]) {
  int axis = 0;
  for (int c = 1; c < 3; ++c)
    if (std::fabs(a[c]) < std::fabs(a[axis])) axis = c;
  v[0] = v[1] = v[2] = 0.0;
  v[axis] = 1.0;
  const double d = dot3(v, a);
  for (int c = 0; c < 3; ++c) v[c] -= d * a[c];
  normalise(v);
}

}  // namespace

void pos_PStressDir(const float s[6], float p[3], float e1[3], float e2[3], float e3[3], int*) {
  const double xx = s[0], yy = s[1], zz = s[2], xy = s[3], xz = s[4], yz = s[5];
  // The invariants of the deviator (the mean stress added back to the
  // roots): the same formulas with I1 = 0, without its cancellations.
  const double mean = (xx + yy + zz) / 3.0;
  const double dx = xx - mean, dy = yy - mean, dz = zz - mean;
  const double i2 = dx * dy - xy * xy + dx * dz - xz * xz + dy * dz - yz * yz;
  const double i3 = dx * (dy * dz - yz * yz) - xy * (xy * dz - yz * xz) + xz * (xy * yz - dy * xz);
  const double a = -i2;
  const double b = i3;
  double scale = 0.0;
  for (int k = 0; k < 6; ++k) scale = std::max(scale, std::fabs(double(s[k])));
  // A repeated root (a = 0) or rounding past the range of the cosine.
  double cos_phi = a > 1e-13 * scale * scale ? std::pow(3.0, 1.5) * b / (2.0 * std::pow(a, 1.5))
                                             : 1.0;
  cos_phi = std::clamp(cos_phi, -1.0, 1.0);
  const double phi = std::acos(cos_phi);
  const double pi = std::fabs(std::acos(-1.0));
  const double r = 2.0 * root0(a / 3.0);
  double pr[3] = {r * std::cos(phi / 3.0) + mean, r * std::cos((2.0 * pi + phi) / 3.0) + mean,
                  r * std::cos((4.0 * pi + phi) / 3.0) + mean};
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int k = 0; k < 2; ++k)
      if (pr[k] < pr[k + 1]) {
        std::swap(pr[k], pr[k + 1]);
        swapped = true;
      }
  }
  // Directions: the first cofactor row of S - p I, or the longer of the
  // other two rows when the first vanishes. The frame is then made exactly
  // orthonormal starting from the best separated value: rounding (and
  // repeated values, whose rows vanish or repeat) leave the others less
  // sure; a direction still undefined completes the frame.
  const double zero = 1e-10 * scale * scale;
  double d[3][3];
  bool defined[3];
  for (int k = 0; k < 3; ++k) {
    const double m[3][3] = {{xx - pr[k], xy, xz}, {xy, yy - pr[k], yz}, {xz, yz, zz - pr[k]}};
    double rows[3][3];
    for (int i = 0; i < 3; ++i) cofactor_row(m, i, rows[i]);
    int pick = 0;
    if (std::sqrt(dot3(rows[0], rows[0])) <= zero)
      pick = dot3(rows[1], rows[1]) >= dot3(rows[2], rows[2]) ? 1 : 2;
    for (int c = 0; c < 3; ++c) d[k][c] = rows[pick][c];
    defined[k] = std::sqrt(dot3(d[k], d[k])) > zero && normalise(d[k]);
  }
  int order[3] = {0, 1, 2};
  double gap[3];
  for (int k = 0; k < 3; ++k)
    gap[k] = std::min(std::fabs(pr[k] - pr[(k + 1) % 3]), std::fabs(pr[k] - pr[(k + 2) % 3]));
  std::stable_sort(order, order + 3, [&](int i, int j) { return gap[i] > gap[j]; });
  int first = -1;
  for (int k : order)
    if (defined[k]) {
      first = k;
      break;
    }
  if (first < 0) {
    for (int k = 0; k < 3; ++k)
      for (int c = 0; c < 3; ++c) d[k][c] = k == c ? 1.0 : 0.0;
  } else {
    int second = -1;
    for (int k : order) {
      if (k == first || !defined[k]) continue;
      const double t = dot3(d[k], d[first]);
      double v[3] = {d[k][0] - t * d[first][0], d[k][1] - t * d[first][1], d[k][2] - t * d[first][2]};
      if (std::fabs(t) < 0.9 && normalise(v)) {
        for (int c = 0; c < 3; ++c) d[k][c] = v[c];
        second = k;
        break;
      }
    }
    if (second < 0) {
      second = order[0] != first ? order[0] : order[1];
      normal_to(d[first], d[second]);
    }
    const int third = 3 - first - second;
    double v[3];
    cross3(d[first], d[second], v);
    const double sign = defined[third] && dot3(v, d[third]) < 0.0 ? -1.0 : 1.0;
    for (int c = 0; c < 3; ++c) d[third][c] = sign * v[c];
  }
  float* out[3] = {e1, e2, e3};
  for (int k = 0; k < 3; ++k) {
    p[k] = static_cast<float>(pr[k]);
    for (int c = 0; c < 3; ++c) out[k][c] = static_cast<float>(d[k][c] + 0.0);  // no -0
  }
}
