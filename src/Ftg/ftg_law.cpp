/*
 * Computes crack growth per cycle from the stress intensity range by three laws, and the retarded
 * range and ratio of a load cycle. The FNK rate rests on CritToughness and ThresholdDK, which
 * bound the range in which a crack grows; the curve functions sample that rate between the same
 * bounds for plotting. Nothing is kept between calls: the only running value, a_recover, belongs
 * to the caller.
 */
#include "Ftg/ftg_law.h"

#include <cmath>
#include <cstdio>

// The order must match the table in FtgFNKProp, since both are indexed by the same k.
const char* const ftg_fnk_prop_names[FTG_FNK_NPROPS] = {
    "uts", "ys", "K_Ie", "K_Ic", "A_k", "B_k", "C", "n", "p", "q", "DK_0", "R_cl", "alpha", "S_ratio"};

double* FtgFNKProp(_FtgFNKPropsRec* r, int k) {
  double* f[FTG_FNK_NPROPS] = {&r->uts, &r->ys,   &r->K_Ie, &r->K_Ic, &r->A_k,
                               &r->B_k, &r->C,    &r->n,    &r->p,    &r->q,
                               &r->DK_0, &r->R_cl, &r->alpha, &r->S_ratio};
  return (k >= 0 && k < FTG_FNK_NPROPS) ? f[k] : nullptr;
}

double FtgParisRate(const _FtgParisDataRec* p, double DK) {
  return p->C * std::pow(DK, (double)p->n);
}

// DK must be positive. At DK = 10^-C the sinh vanishes and the rate is 10^D: C = -1 and D = -6
// give 1e-6 at DK = 10.
double FtgSinhRate(const _FtgSinhDataRec* s, double DK) {
  return std::pow(10.0, s->D + s->A * std::sinh(s->B * (std::log10(DK) + s->C)));
}

void CritToughness(double t, int units, int prob_type, const _FtgFNKPropsRec* m, double* K_c) {
  if (units == 3) t *= 1000.0;
  double kc = m->K_Ic;
  if (prob_type != 0) {
    double r = m->K_Ic / m->ys;
    // With K_Ic = 50 and ys = 100, t0 is 0.625. For A_k = B_k = 1 and t = 0.625 the result is 50 *
    // (1 + e^-1), about 68.4; thick plates approach K_Ic.
    double t0 = 2.5 * r * r;
    double e = m->A_k * t / t0;
    kc = m->K_Ic * (1.0 + m->B_k * std::exp(-(e * e)));
  }
  if (units == 1) kc *= 1000.0;
  // 1 / sqrt(1000), from MPa sqrt(mm) to MPa sqrt(m).
  if (units == 3) kc *= 0.0316228;
  *K_c = kc;
}

void ThresholdDK(double a, double R, int units, const _FtgFNKPropsRec* m, double* DK_th) {
  double a0 = (units == 2 || units == 3) ? 0.102 : 0.004;
  if (units == 3) a *= 1000.0;
  // Above R_cl the threshold stops falling with R.
  double Rc = R <= m->R_cl ? R : m->R_cl;
  // At R = 0 the arctangent is pi/4, so this is just DK_0. The next factor lowers it for short
  // cracks, to 0.707 of it at a = a0.
  double closure = m->DK_0 * (4.0 / M_PI) * std::atan(1.0 - Rc);
  double th = closure * std::sqrt(a / (a + a0));
  if (units == 1) th *= 1000.0;
  if (units == 3) th *= 0.0316228;
  *DK_th = th;
}

// Gives 0 at or below the threshold and also beyond the toughness, so callers must test the
// toughness first to tell fracture from arrest.
void FtgFNKGrowthRate(double DK, double a, double R, double t, int units, int prob_type,
                      const _FtgFNKPropsRec* m, double* dadN) {
  *dadN = 0.0;
  if (!(DK > 0.0)) return;
  int base = units;
  if (units == 1) {
    DK /= 1000.0;
    base = 0;
  } else if (units == 3) {
    a *= 1000.0;
    t *= 1000.0;
    DK *= 31.6228;
    base = 2;
  }
  // The inputs are already in the base system; passing units here would convert them twice.
  double Kc, th;
  CritToughness(t, base, prob_type, m, &Kc);
  ThresholdDK(a, R, base, m, &th);
  if (th > DK) return;
  if (DK > Kc) {
    std::printf("delta K exceeds K_c - dadN not computed\n");
    return;
  }
  double al = m->alpha, S = m->S_ratio;
  double A0 = (0.825 - 0.34 * al + 0.05 * al * al) * std::pow(std::cos(M_PI / 2.0 * S), 1.0 / al);
  double A1 = (0.415 - 0.071 * al) * S;
  // A2 and A3 are chosen so that f reaches 1 with slope 1 at R = 1. For alpha = 1 and S = 0, the
  // terms are 0.535 + 0 + 0.395 + 0.07.
  double A3 = 2.0 * A0 + A1 - 1.0;
  double A2 = 1.0 - A0 - A1 - A3;
  double f;
  if (R >= 0.0) {
    f = A0 + A1 * R + A2 * R * R + A3 * R * R * R;
    if (f < R) f = R;
  } else {
    f = A0 + A1 * R;
  }
  // DK / (1 - R) is Kmax: DK = 40 at R = 0.5 against Kc = 100 leaves 0.2.
  double tough = 1.0 - DK / ((1.0 - R) * Kc);
  double thr = 1.0 - th / DK;
  if (tough > 0.0 && thr > 0.0 && 1.0 - f > 0.0 && DK > 0.0) {
    double r = m->C * std::pow(1.0 - f, m->n) * std::pow(DK, m->n) * std::pow(thr, m->p) /
               (std::pow(1.0 - R, m->n) * std::pow(tough, m->q));
    if (units == 3) r /= 1000.0;
    *dadN = r;
  }
}

void FtgWillenborg(double Kmax, double Kmin, double a, double ys, int anal_type,
                   double* a_recover, double* DK, double* R) {
  double c = anal_type == 1 ? 2.0 : 6.0;
  double q = Kmax / ys;
  double rp = q * q / (c * M_PI);
  double Kred = 0.0;
  // a_recover holds the farthest reach of the plastic zones so far. The caller must pass the same
  // variable for every cycle.
  if (a + rp > *a_recover) {
    *a_recover = a + rp;
  } else {
    // The Kmax whose zone would just reach a_recover, hence not below the actual Kmax.
    double Kreq = std::sqrt((*a_recover - a) * c * M_PI * ys * ys);
    Kred = Kreq - Kmax;
  }
  // Kmax = 30, Kmin = 10 and Kreq = 45 give Kred = 15, so DK = 15 and R = 0.
  double kx = Kmax - Kred, kn = Kmin - Kred;
  if (kx < 0.0) kx = 0.0;
  if (kn < 0.0) kn = 0.0;
  *DK = kx - kn;
  *R = kx == 0.0 ? 1.0 : kn / kx;
}

namespace {

// Threshold at a = 1, toughness with prob_type 1, and the log10 range of
// the da/dN curve.
struct CurveRange {
  double th, dkc, lth, lc, step;
};

CurveRange curve_range(const _FtgFNKPropsRec* m, int units, double R, double thickness) {
  CurveRange c;
  double Kc;
  ThresholdDK(1.0, R, units, m, &c.th);
  CritToughness(thickness, units, 1, m, &Kc);
  // Equals Kc in terms of Kmax, as in the rate law.
  c.dkc = (1.0 - R) * Kc;
  c.lth = std::log10(c.th);
  c.lc = std::log10(c.dkc);
  c.step = (c.lc - c.lth) / 100.0;
  return c;
}

// Decade exponent of a rate: the power e with 10^-e just below the rate.
double decade(double r) {
  // 3e-7 gives 7, and 50 gives -1.
  double l = std::log10(r);
  return l > 0.0 ? std::ceil(-l) : std::floor(-l) + 1.0;
}

}  // namespace

void FtgFNKData(const _FtgFNKPropsRec* m, int units, double R, double thickness, double miny,
                double maxy, float* xdata, float* ydata, int* num_pts) {
  CurveRange c = curve_range(m, units, R, thickness);
  // The rate is 0 at both ends, which a logarithmic axis cannot show, so the caller's limits stand
  // in. The arrays need 101 entries.
  xdata[0] = (float)c.th;
  ydata[0] = (float)miny;
  for (int k = 1; k <= 99; ++k) {
    double dk = std::pow(10.0, c.lth + k * c.step), r;
    FtgFNKGrowthRate(dk, 1.0, R, thickness, units, 1, m, &r);
    xdata[k] = (float)dk;
    ydata[k] = (float)r;
  }
  xdata[100] = (float)c.dkc;
  ydata[100] = (float)maxy;
  *num_pts = 101;
}

void FtgFNKLimits(const _FtgFNKPropsRec* m, int units, double R, double thickness, float* x0,
                  float* y0, float* x1, float* y1) {
  CurveRange c = curve_range(m, units, R, thickness);
  double r1, r2;
  FtgFNKGrowthRate(std::pow(10.0, c.lth + c.step), 1.0, R, thickness, units, 1, m, &r1);
  // The lower limit drops one more decade when the rate is close above its own: 3e-9 gives 1e-9,
  // but 1.5e-9 gives 1e-10.
  double e1 = decade(r1);
  *y0 = (float)(std::pow(10.0, e1) * r1 >= 2.0 ? std::pow(10.0, -e1) : std::pow(10.0, -(e1 + 1.0)));
  *x0 = (float)c.th;
  FtgFNKGrowthRate(std::pow(10.0, c.lc - c.step), 1.0, R, thickness, units, 1, m, &r2);
  // The upper limit is the next decade above: 4e-3 gives 1e-2.
  double e2 = decade(r2);
  *y1 = (float)std::pow(10.0, -(e2 - 1.0));
  *x1 = (float)c.dkc;
}
