// Growth-direction criteria (maximum hoop stress, maximum energy release
// rate, minimum strain energy density, straight ahead, Tian's criterion)
// and the three extension laws.
#include <algorithm>
#include <cmath>

#include "CrkObj/crk_grow.h"
#include "CrkObj/crk_sif.h"
#include "Err/err.h"

namespace {

// Chooses the angle of crack growth at the points of a front from their stress intensity factors,
// and the length of growth from one of three laws. GetCrkDirection runs the chosen criterion point
// by point, turns the angle into a direction in the e1-e2 plane and then repairs points marked
// with CRK_FAILED_ANGLE. The two energy criteria start from the hoop-stress angle and refine it
// with Optimize, while Tian's criterion brackets a root and solves for it. GetCrkExtension takes
// its settings from static records that last between calls.
const double kPi = std::acos(-1.0);

bool is_failed_angle(float a) { return std::fabs(a - CRK_FAILED_ANGLE) < 0.0005f; }

// dir = cos(theta) e1 + sin(theta) e2, theta in degrees.
void direction_of(const LocBasis& b, float theta, GeoPoint* dir) {
  const double t = theta * kPi / 180.0;
  const double c = std::cos(t), s = std::sin(t);
  dir->x = float(c * b.e1.x + s * b.e2.x);
  dir->y = float(c * b.e1.y + s * b.e2.y);
  dir->z = float(c * b.e1.z + s * b.e2.z);
}

// E, nu and K_Ic (entry 0) of the material at a front point.
bool material_at(OdcObject obj, Edge* edge, const GeoPoint& pt, float* E, float* nu, float* kic) {
  int mtype = 0;
  float emod[3], nus[3], gmod[3], kics[3], angles[3], temp = 0.0f;
  if (!Crk_MatProps(obj, edge, pt, &mtype, emod, nus, gmod, kics, angles, &temp)) return false;
  if (E) *E = emod[0];
  if (nu) *nu = nus[0];
  if (kic) *kic = kics[0];
  return true;
}

DgbCrkExtPOW pow_params;
DgbCrkExtK1c k1c_params;
DgbCrkExtKEff keff_params;
bool pow_preset = false, k1c_preset = false, keff_preset = false;

// Scales ext by max_da over its largest value; false when that is below
// 1e-20.
bool normalise(int n, float* ext, float max_da) {
  float m = 0.0f;
  for (int i = 0; i < n; ++i)
    if (ext[i] > m) m = ext[i];
  if (m < 1e-20f) return false;
  // Values 1, 4 and 2 with max_da 0.5 become 0.125, 0.5 and 0.25.
  for (int i = 0; i < n; ++i) ext[i] = max_da * ext[i] / m;
  return true;
}

}  // namespace

// The presets go in on the first call only. The pointer leads to the shared record, so what a
// caller changes through it holds for later calls.
DgbCrkExtPOW* Crk_ExtPOWParams() {
  if (!pow_preset) {
    pow_params = DgbCrkExtPOW{1.0f, 1.0f, 0.0f};
    pow_preset = true;
  }
  return &pow_params;
}
DgbCrkExtK1c* Crk_ExtK1cParams() {
  if (!k1c_preset) {
    k1c_params = DgbCrkExtK1c{1.0f, 1.0f, 1.0f, 0.0f};
    k1c_preset = true;
  }
  return &k1c_params;
}
DgbCrkExtKEff* Crk_ExtKEffParams() {
  if (!keff_preset) {
    keff_params = DgbCrkExtKEff{1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
    keff_preset = true;
  }
  return &keff_params;
}

// ---------------------------------------------------------------------------
// Criteria

int Crk_MaxCircStress(float* ki, float* kii, float* theta) {
  // An absolute threshold: factors within 1e-6 of zero count as zero. The method returns 1 with an
  // angle in degrees, also when both are zero, and -1 with angle 0 for a negative KI.
  const float t = 1e-6f;
  const float k1 = *ki, k2 = *kii;
  if (std::fabs(k1) <= t && std::fabs(k2) <= t) {
    err_direct_error(ERR_INFORMATION, "CRK", "NULL_KI_KII",
                     "crk_growth: null values of KI and KII were found\n",
                     "determination of growth direction skipped.", nullptr, ERR_NO_PARAM);
    *theta = 0.0f;
    return 1;
  }
  if (std::fabs(k1) <= t) {
    // KII alone gives about 70.5 degrees, with the sign opposite to KII. KII is outside the
    // threshold here, so one of the two lines applies.
    const float a = float(std::acos(1.0 / 3.0) * 180.0 / kPi);
    if (k2 <= -t) *theta = a;
    if (k2 >= t) *theta = -a;
    return 1;
  }
  if (k1 < -t) {
    err_direct_error(ERR_INFORMATION, "CRK", "NEGATIVE_KI",
                     "crk_growth: a negative value of KI was found\n",
                     "determination of growth direction skipped.", nullptr, ERR_NO_PARAM);
    *theta = 0.0f;
    return -1;
  }
  if (std::fabs(k2) <= t) {
    *theta = 0.0f;
    return 1;
  }
  // KI = KII gives x = 1 and c = (3 + 3) / 10 = 0.6, hence s = -0.8 and an angle of about -53.1
  // degrees.
  const double x = double(k2) / double(k1);
  const double c = (std::sqrt(8.0 * x * x + 1.0) + 3.0 * x * x) / (9.0 * x * x + 1.0);
  // Rounding can take c slightly above 1, and the max keeps the root real.
  double s = std::sqrt(std::max(0.0, 1.0 - c * c));
  if (k2 > 0) s = -s;
  *theta = float(std::atan2(s, c) * 180.0 / kPi);
  return 1;
}

float Crk_SifToGTheta(float theta, float ki, float kii, float kiii, float E, float nu) {
  const double phi = theta * kPi / 180.0;
  const double c = std::cos(phi), s = std::sin(phi);
  // At theta 0 this factor is 1 and the result is (KI^2 + KII^2 + (1 + nu) KIII^2) / E. theta must
  // stay between -180 and 180 degrees, where the base of the power is positive.
  const double f = 4.0 / (3.0 + c * c) *
                   std::pow((1.0 - phi / 3.141592654) / (1.0 + phi / 3.141592654),
                            phi / 6.283185308);
  const double k1 = f * (ki * c - 1.5 * kii * s);
  const double k2 = f * (kii * c + 0.5 * ki * s);
  return float((k1 * k1 + k2 * k2 + (1.0 + nu) * double(kiii) * kiii) / E);
}

float Crk_SifToSedTheta(float theta, float ki, float kii, float kiii, float E, float nu) {
  const double t = theta * kPi / 180.0;
  const double c = std::cos(t), s = std::sin(t);
  if (std::fabs(c) < 1e-6) return 0.0f;
  const double kappa = 3.0 - 4.0 * nu;
  const double mu = E / (2.0 * (1.0 + nu));
  const double a11 = (1.0 + c) * (kappa - c) / (16.0 * mu);
  const double a12 = (2.0 * c - kappa + 1.0) * s / (16.0 * mu);
  const double a22 = ((kappa + 1.0) * (1.0 - c) + (1.0 + c) * (3.0 * c - 1.0)) / (16.0 * mu);
  const double a33 = 1.0 / (4.0 * mu);
  return float((a11 * ki * ki + 2.0 * a12 * ki * kii + a22 * double(kii) * kii +
                a33 * double(kiii) * kiii) /
               3.141592654);
}

// Looks for a minimum of maxmin * f with three angles d apart; maxmin must be 1 to minimise f or
// -1 to maximise it. guess and delta are overwritten with the final middle angle and spacing, and
// the number of passes is returned.
int Optimize(int maxmin, CrkThetaFunc f, float* ki, float* kii, float* kiii, float* E, float* nu,
             float* guess, float* delta, float* f_min) {
  auto g = [&](float th) { return float(maxmin) * f(th, *ki, *kii, *kiii, *E, *nu); };
  float d = *delta;
  float x = *guess - d, y = *guess, z = *guess + d;
  float gx = g(x), gy = g(y), gz = g(z);
  int count = 0;
  for (;;) {
    // The values rise with the angle, so the three points step down by d. Two known values are
    // reused and one is new: -2, 0, 2 becomes -4, -2, 0.
    if (gx < gy && gy < gz) {
      x -= d;
      y -= d;
      z -= d;
      gz = gy;
      gy = gx;
      gx = g(x);
    } else if (gx > gy && gy > gz) {
      x += d;
      y += d;
      z += d;
      gx = gy;
      gy = gz;
      gz = g(z);
    } else if (gy < gx && gx < gz) {
      // The middle is lowest and the lower end beats the upper, so the lower half is kept with
      // half the spacing: 0, 2, 4 becomes 0, 1, 2.
      z = y;
      gz = gy;
      d /= 2.0f;
      y = x + d;
      gy = g(y);
    } else if (gy < gz && gz < gx) {
      x = y;
      gx = gy;
      d /= 2.0f;
      y = x + d;
      gy = g(y);
    }
    ++count;
    // Written as negated conditions, so a NaN ends the loop as well. The limit is 500 passes.
    if (!(d > 1e-6f)) break;
    if (!(count <= 499)) break;
    if (!(x >= -90.0f)) break;
    if (!(z <= 90.0f)) break;
    // A middle value close to 0 stops the search before it becomes the divisor in the next test.
    if (!(std::fabs(gy) > 1e-6f)) break;
    if (!(std::fabs((gz - gx) / gy) > 1e-12f)) break;
  }
  *delta = d;
  *guess = y;
  *f_min = float(maxmin) * gy;
  return count;
}

namespace {

int searched_angle(int maxmin, CrkThetaFunc f, float* ki, float* kii, float* kiii, float* E,
                   float* nu, float* theta, float* extremum) {
  float start = 0.0f;
  // A negative KI ends the call with theta unset, while two zero factors still start a search at
  // 0.
  if (Crk_MaxCircStress(ki, kii, &start) != 1) {
    *extremum = 0.0f;
    return 0;
  }
  float delta = 2.0f;
  Optimize(maxmin, f, ki, kii, kiii, E, nu, &start, &delta, extremum);
  *theta = start;
  return 1;
}

}  // namespace

int Crk_MaxGTheta(float* ki, float* kii, float* kiii, float* E, float* nu, float* theta,
                  float* gmax) {
  return searched_angle(-1, Crk_SifToGTheta, ki, kii, kiii, E, nu, theta, gmax);
}

int Crk_MinSedTheta(float* ki, float* kii, float* kiii, float* E, float* nu, float* theta,
                    float* smin) {
  return searched_angle(1, Crk_SifToSedTheta, ki, kii, kiii, E, nu, theta, smin);
}

// ---------------------------------------------------------------------------
// Tian's criterion

double Tian_Operator(double nu, double KI, double KII, double KIII, double x) {
  // x is in radians. The square root below can have a negative argument and give NaN, which the
  // bracket search does not take as a change of sign.
  const double h = x / 2.0;
  const double c = std::cos(h), s = std::sin(h), c2 = c * c;
  const double t1 = KI * s * (3.0 * c2 + 2.0 * nu);
  const double t2 = KII * c * (9.0 * c2 - 6.0 + 2.0 * nu);
  const double t3 = KI * c * (c2 - 2.0 * nu);
  const double t4 = KII * s * (3.0 * c2 - 2.0 * nu);
  const double t5 = 4.0 * KIII * KIII * c2;
  const double t8 = KI * s * (3.0 * c2 - 2.0 * nu);
  const double t9 = KII * c2 * (9.0 * c2 - 6.0 - 2.0 * nu);
  const double t0 = 4.0 * KIII * KIII * c * s;
  return -t1 - t2 - std::sqrt(t3 - t4 + t5) * ((t3 - t4) * (t8 + t9) + t0);
}

// Walks in steps of 0.01 through -1.57 to 1.57, from the positive end for a negative KII and from
// the negative end otherwise. The first change of sign wins, so the order of the walk decides
// which of several roots is found. Without one the outputs stay unset.
int Tian_FindBracket(double nu, double KI, double KII, double KIII, double* x1, double* x2,
                     double* f1, double* f2) {
  const bool down = KII < 0;
  double a = down ? 1.56 : -1.56;
  double b = down ? 1.57 : -1.57;
  double fa = Tian_Operator(nu, KI, KII, KIII, a);
  // Whole steps from the start, so that the walk does not drift.
  for (int k = 1; k <= 314; ++k) {
    b = down ? 1.57 - 0.01 * k : -1.57 + 0.01 * k;
    const double fb = Tian_Operator(nu, KI, KII, KIII, b);
    if (fa * fb <= 0.0) {
      *x1 = a;
      *x2 = b;
      *f1 = fa;
      *f2 = fb;
      return 1;
    }
    a = b;
    fa = fb;
  }
  return 0;
}

double Tian_FindRoot(double nu, double KI, double KII, double KIII, double x1, double x2,
                     double f1, double f2) {
  double a = x1, b = x2, fa = f1, fb = f2;
  if (a > b) {
    std::swap(a, b);
    std::swap(fa, fb);
  }
  // A bracket 0.01 wide gives a tolerance of 1e-5 radians.
  const double tol = 0.001 * (b - a);
  const double eps = 1e-8;
  double c = b, fc = fb, d = b - a, e = d;
  for (int iter = 0; iter <= 20; ++iter) {
    // b is the estimate and c must lie across the root from it. When their values have the same
    // sign, the previous point a takes over as c.
    if ((fb > 0 && fc > 0) || (fb < 0 && fc < 0)) {
      c = a;
      fc = fa;
      e = d = b - a;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const double tol1 = 2.0 * eps * std::fabs(b) + 0.5 * tol;
    const double xm = 0.5 * (c - b);
    if (std::fabs(xm) <= tol1 || fb == 0.0) return b;
    if (iter == 20) break;
    // Interpolation is tried when the earlier step was large enough and the residual fell: a
    // secant step with two distinct points, an inverse quadratic one with three.
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      double p, q, r;
      const double s = fb / fa;
      if (a == c) {
        p = 2.0 * xm * s;
        q = 1.0 - s;
      } else {
        q = fa / fc;
        r = fb / fc;
        p = s * (2.0 * xm * q * (q - r) - (b - a) * (r - 1.0));
        q = (q - 1.0) * (r - 1.0) * (s - 1.0);
      }
      if (p > 0) q = -q;
      p = std::fabs(p);
      const double min1 = 3.0 * xm * q - std::fabs(tol1 * q);
      const double min2 = std::fabs(e * q);
      // The step is accepted if it stays within about three quarters of the way to c and below
      // half the step before last; otherwise the interval is halved.
      if (2.0 * p < std::min(min1, min2)) {
        e = d;
        d = p / q;
      } else {
        d = xm;
        e = d;
      }
    } else {
      d = xm;
      e = d;
    }
    a = b;
    fa = fb;
    // A step smaller than tol1 is raised to tol1 towards c, so the search keeps moving.
    b += std::fabs(d) > tol1 ? d : (xm >= 0 ? tol1 : -tol1);
    fb = Tian_Operator(nu, KI, KII, KIII, b);
  }
  // Marks a search that ran out of steps; Crk_Tian tests for values above 1e25.
  return 1e26;
}

int Crk_Tian(float* nu, float* ki, float* kii, float* kiii, float* theta) {
  const double n = *nu, k1 = *ki, k2 = *kii, k3 = *kiii;
  double x1 = 0, x2 = 0, f1 = 0, f2 = 0;
  // No change of sign means straight ahead, not a failed point. The method returns 1 either way,
  // so a failure shows only in theta.
  if (!Tian_FindBracket(n, k1, k2, k3, &x1, &x2, &f1, &f2)) {
    *theta = 0.0f;
    return 1;
  }
  const double root = Tian_FindRoot(n, k1, k2, k3, x1, x2, f1, f2);
  // A search without convergence leaves the point to the repair of the
  // failed directions.
  if (!std::isfinite(root) || std::fabs(root) > 1e25) {
    *theta = CRK_FAILED_ANGLE;
    return 1;
  }
  *theta = float(root * 180.0 / 3.14159);
  return 1;
}

// ---------------------------------------------------------------------------
// All points of a front

int GetCrkDirection(int dir_model, OdcObject obj, int n_pts, GeoPoint* pts, Edge** edges,
                    float* ki, float* kii, float* kiii, LocBasis* triad, GeoPoint* dir,
                    float* theta) {
  if (dir_model < CRK_DIR_SIGMA_MAX || dir_model > CRK_DIR_TIAN) return 1;
  for (int i = 0; i < n_pts; ++i) {
    float E = 0.0f, nu = 0.0f, extremum = 0.0f;
    switch (dir_model) {
      case CRK_DIR_SIGMA_MAX:
        if (Crk_MaxCircStress(&ki[i], &kii[i], &theta[i]) == 1)
          direction_of(triad[i], theta[i], &dir[i]);
        else
          theta[i] = CRK_FAILED_ANGLE;
        break;
      case CRK_DIR_G_MAX:
      case CRK_DIR_S_MIN: {
        if (!material_at(obj, edges ? edges[i] : nullptr, pts[i], &E, &nu, nullptr)) return 0;
        const int ok = dir_model == CRK_DIR_G_MAX
                           ? Crk_MaxGTheta(&ki[i], &kii[i], &kiii[i], &E, &nu, &theta[i], &extremum)
                           : Crk_MinSedTheta(&ki[i], &kii[i], &kiii[i], &E, &nu, &theta[i],
                                             &extremum);
        // A negative KI ends the whole call here, while the hoop-stress case marks just that point
        // as failed.
        if (!ok) return 0;
        direction_of(triad[i], theta[i], &dir[i]);
        break;
      }
      case CRK_DIR_PLANAR:
        theta[i] = 0.0f;
        dir[i] = triad[i].e1;
        break;
      case CRK_DIR_TIAN:
        if (!material_at(obj, edges ? edges[i] : nullptr, pts[i], nullptr, &nu, nullptr)) return 0;
        Crk_Tian(&nu, &ki[i], &kii[i], &kiii[i], &theta[i]);
        if (!is_failed_angle(theta[i])) direction_of(triad[i], theta[i], &dir[i]);
        break;
    }
  }
  // A failed point between two good neighbours takes their mean: 10 and 20 degrees give 15. Failed
  // points side by side or at the ends go straight ahead in the next loop.
  for (int i = 1; i < n_pts - 1; ++i)
    if (is_failed_angle(theta[i]) && !is_failed_angle(theta[i - 1]) &&
        !is_failed_angle(theta[i + 1])) {
      theta[i] = (theta[i - 1] + theta[i + 1]) / 2.0f;
      direction_of(triad[i], theta[i], &dir[i]);
    }
  for (int i = 0; i < n_pts; ++i)
    if (is_failed_angle(theta[i])) {
      theta[i] = 0.0f;
      dir[i] = triad[i].e1;
    }
  return 1;
}

int GetCrkExtension(int ext_model, OdcObject obj, int num_pts, GeoPoint* pts, Edge** edges,
                    float* ki, float* kii, float* kiii, LocBasis* triad, float* ext) {
  (void)triad;
  switch (ext_model) {
    case CRK_EXT_POWER: {
      DgbCrkExtPOW* p = Crk_ExtPOWParams();
      if (!DgbBlockingCrkExtPOW(p)) return 0;
      for (int i = 0; i < num_pts; ++i) {
        // One point without a positive KI refuses the whole front, and ext may be partly filled by
        // then.
        if (!(ki[i] > 0.0f)) return 0;
        ext[i] = std::pow(std::fabs(ki[i]), p->pow_b);
      }
      return normalise(num_pts, ext, p->max_da) ? 1 : 0;
    }
    case CRK_EXT_K1C: {
      DgbCrkExtK1c* p = Crk_ExtK1cParams();
      if (!DgbBlockingCrkExtK1c(p)) return 0;
      float kmax = 0.0f;
      for (int i = 0; i < num_pts; ++i)
        if (ki[i] > kmax) kmax = ki[i];
      for (int i = 0; i < num_pts; ++i) {
        float kic = 0.0f;
        if (!material_at(obj, edges ? edges[i] : nullptr, pts[i], nullptr, nullptr, &kic))
          return 0;
        const float t = p->mul_c * kic;
        if (t > ki[i]) {
          ext[i] = 0.0f;
          continue;
        }
        float top = ki[i] - t;
        if (top < 0.0f) top = 0.0f;
        // kmax is at least ki[i], so a positive top means a positive divisor. ki = 40, kmax = 50
        // and t = 30 give a base of 0.5, and an exponent of 2 then yields a quarter of ext_a.
        const float base = top > 0.0f ? top / (kmax - t) : 0.0f;
        // Zero to a negative power is infinite and to the power 0 is 1, so a point right at the
        // threshold is set to 0 instead.
        if (base == 0.0f && p->pow_b <= 0.0f)
          ext[i] = 0.0f;
        else
          ext[i] = p->ext_a * std::pow(base, p->pow_b);
      }
      return 1;
    }
    case CRK_EXT_KEFF: {
      DgbCrkExtKEff* p = Crk_ExtKEffParams();
      if (!DgbBlockingCrkExtKEff(p)) return 0;
      for (int i = 0; i < num_pts; ++i) {
        // KI = 3, KII = 4, KIII = 0 and F2 = 1 give 5. Squaring drops the signs, so a negative KI
        // counts like a positive one.
        const float keff = std::sqrt(ki[i] * ki[i] + p->F2 * kii[i] * kii[i] +
                                     p->F3 * kiii[i] * kiii[i]);
        ext[i] = std::pow(keff, p->pow_b);
      }
      return normalise(num_pts, ext, p->max_da) ? 1 : 0;
    }
    default:
      // Another model number counts as success and leaves ext as it was passed in.
      return 1;
  }
}
