// The kink angle of a shell crack tip: the maximum tangential stress
// criterion with the T-stress term at a critical distance and a toughness
// that varies with the direction about the material axis (the global x
// axis).
#include <cmath>

#include "CrkObj/crk_shell_local.h"
#include "Geo/geo.h"
#include "Utl/utl_echo.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Bounds the residual of the criterion, not the error of the angle.
constexpr double kStopTol = 1.0e-4;
constexpr int kMaxIter = 1000;

// The denominator of the criterion without the factor 2/n.
double denom(double theta, double alpha, double C) {
  const double w = 2.0 * (alpha + theta);
  return 2.0 * std::cos(theta) - std::sin(theta) * C * std::sin(w) / (1.0 + C * std::cos(w));
}

}  // namespace

// a is K_II/K_I, b the material angle, c the toughness contrast and e the exponent n. With c = 0,
// D vanishes and the numerator becomes a(3 cos theta - 1) + sin theta, the classical maximum
// tangential stress condition. theta = 0 makes the denominator zero, so callers approach 0 without
// evaluating there.
double Eval_TB(double a, double b, double theta, double c, double e) {
  const double w = 2.0 * (b + theta);
  const double D = (2.0 * c / e) * std::sin(w) / (1.0 + c * std::cos(w));
  const double num = (3.0 * std::cos(theta) - 1.0) * a + std::sin(theta) -
                     2.0 * D * (a * std::sin(theta) - (1.0 + std::cos(theta)) / 3.0);
  const double den = (2.0 * std::cos(theta) - D * std::sin(theta)) * std::sin(theta / 2.0);
  return num / den;
}

// Solves Eval_TB = V for theta, trying the straight path, then a linear estimate, then a bracketed
// search. *out is written on success alone.
int ShellCrkKinkAngle(double KI, double KII, double T, double rc, double KIc1, double KIc2,
                      double n, double alpha, float* out) {
  if (KI < 0.0) return 0;
  double r = 1.0;
  if (KIc1 <= 0.0 || KIc2 <= 0.0) {
    utl_echo("Fracture Orthotropy <= 0.0, assuming KIc_ratio = 1 \n");
    n = 1.0;
  } else {
    r = KIc2 / KIc1;
  }
  utl_echo("Material Angle: %g  degrees \n", alpha * 180.0 / kPi);
  // The T-stress term made dimensionless; T = 0 or rc = 0 drops it.
  const double V = std::sqrt(2.0 * kPi * rc) * (8.0 / 3.0) * T / KI;
  const double W = KII / KI;
  const double rn = std::pow(r, n);
  // Maps the toughness ratio into the range -1 to 1: a ratio of 2 with n = 2 gives (4 - 1)/(4 + 1)
  // = 0.6. Equal toughnesses give C = 0, hence B = 0, Q = 1 and R = W.
  const double C = (rn - 1.0) / (rn + 1.0);
  const double d2a = 1.0 + C * std::cos(2.0 * alpha);
  const double B = d2a == 0.0 ? -1.0e6 : (2.0 * C / n) * std::sin(2.0 * alpha) / d2a;
  const double Q = 1.0 + (4.0 / 3.0) * (B * B + (4.0 * C / n) * (std::cos(2.0 * alpha) + C));
  const double R = W + (2.0 / 3.0) * B;

  double theta = 0.0;
  const auto f_of = [&](double t) { return Eval_TB(W, alpha, t, C, n) - V; };
  // Without a sideways driving term the crack runs straight as long as V does not exceed Q.
  if (Q >= V && R == 0.0) {
    theta = 0.0;
  } else {
    // Small-angle estimate, kept if its residual is small enough. For C = 0 and T = 0 it reduces
    // to -2W, so W = 0.1 gives -0.2 rad.
    const double S = 2.0 * R / (2.0 * B * W + V - 1.0);
    // The crack turns to the side opposite the sign of R, and the search stays on that side.
    const double sigma = R > 0.0 ? -1.0 : 1.0;
    if (Q > V && std::fabs(f_of(S)) < kStopTol) {
      theta = S;
    } else if (Eval_TB(W, alpha, 1.0e-6 * sigma, C, n) > V) {
      theta = 0.0;
    } else {
      // The root of the denominator bounds the search.
      double ta = sigma * 5.0 * kPi / 6.0, tb = sigma * kPi / 6.0;
      bool found = false;
      for (int i = 0; i < kMaxIter; ++i) {
        const double gb = denom(tb, alpha, C);
        if (std::fabs(gb) < 1.0e-4) {
          found = true;
          break;
        }
        const double ga = denom(ta, alpha, C);
        // Secant step. For C = 0 the starting angles of 30 and 150 degrees meet at 90 degrees in
        // one step.
        const double tn = tb - 1.0e-6 - gb * (tb - ta) / (gb - ga);
        ta = tb;
        tb = tn;
      }
      if (!found) return 0;
      // Scan from the root towards 0 for a change of sign.
      double t = tb, t_prev = tb, f_prev = 0.0;
      double t1 = 0, t2 = 0, f1 = 0, f2 = 0, O = 0;
      bool bracket = false, ended = false;
      for (int i = 0; i < kMaxIter; ++i) {
        const double f = f_of(t);
        // f_prev starts at 0, so the first sample, taken at the denominator's root, cannot open a
        // bracket. The scan goes on after a hit, so the sign change nearest 0 wins.
        if (f_prev * f < 0.0) {
          t1 = t_prev;
          t2 = t;
          f1 = f_prev;
          f2 = f;
          O = t_prev - f_prev * (t_prev - t) / (f_prev - f);
          bracket = true;
        }
        if (std::fabs(t) < 5.0e-7) {
          ended = true;
          break;
        }
        t_prev = t;
        f_prev = f;
        // Fixed steps of 0.05 stop below 0.051, so none lands on or crosses 0; from there t is
        // quartered until the scan ends.
        t = std::fabs(t) < 0.051 ? t / 4.0 : t - 0.05 * sigma;
      }
      if (!ended || !bracket) return 0;
      // Regula falsi inside the bracket.
      double fO = f_of(O);
      bool conv = std::fabs(fO) < kStopTol;
      for (int i = 0; i < kMaxIter && !conv; ++i) {
        double next;
        // Opposite signs at t1 and O place the root between them, so O replaces t2; otherwise it
        // replaces t1.
        if (fO * f1 < 0.0) {
          next = O - fO * (t1 - O) / (f1 - fO);
          t2 = O;
          f2 = fO;
        } else {
          next = O - fO * (t2 - O) / (f2 - fO);
          t1 = O;
          f1 = fO;
        }
        O = next;
        fO = f_of(O);
        conv = std::fabs(fO) < kStopTol;
      }
      if (!conv) return 0;
      theta = O;
    }
  }
  *out = static_cast<float>(theta * 180.0 / std::acos(-1.0));
  return 1;
}

// ---------------------------------------------------------------------------
// Selectors

ODC_METHOD(shell_m_findInclinedAngle) {
  // Angle in radians between the global x axis and the crack direction e1, both taken from the
  // origin.
  auto* out = OdcPtrResult<double>(a2);
  float sys[9];
  TipCoordSys(OdcPtrResult<Vertex>(a1), sys);
  const GeoPoint o = {0, 0, 0}, x = {1, 0, 0}, e1 = {sys[0], sys[1], sys[2]};
  if (out) *out = GeoAngPtAboutPt(&o, &x, &e1);
  return 1;
}

ODC_METHOD(shell_m_sigMaxAngle) {
  auto* p = OdcPtrResult<DgbShellCrkProp>(a1);
  auto* out = OdcPtrResult<float>(a2);
  // Returning 0 makes the dialog code keep its current angle and print that no prediction was
  // possible.
  if (!p || !out || p->sif_KI < 0.0f) return 0;
  // The material angle echoes nothing, so the kernel's lines keep their
  // order (orthotropy first, then the material angle).
  double alpha = 0.0;
  OdcSendMsg(self, "findInclinedAngle", OdcPtrArg(static_cast<Vertex*>(p->v_tip)),
             OdcPtrArg(&alpha));
  return ShellCrkKinkAngle(p->sif_KI, p->sif_KII, p->T, p->rc, p->KIc1, p->KIc2, p->nexp, alpha,
                           out);
}
