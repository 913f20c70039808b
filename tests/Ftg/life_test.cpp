/*
 * Checks the life integrators, which turn a history of K against crack length into a curve of
 * cycles against length, for constant amplitude and for load spectra. Each test builds a history,
 * runs one law from a starting length and compares the curve with a closed form, a numerical
 * integral or a cycle-by-cycle sum. The return code says how the run ended: 1 for a curve, 2 for a
 * crack that arrests on the way, -1 for no growth at the start and 0 for refused input. Runs that
 * return 0 or -1 must leave the caller's arrays as they were, which the sentinel values in the
 * curve buffer reveal. Spectra are read from temporary text files and must be freed by the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Ftg/ftg_life.h"
#include "Ftg/ftg_spect.h"
#include "ftg_fixtures.h"
#include "support/echo_state.h"
#include "support/tmpdir.h"

namespace {

using ftgt::History;

// The closed forms use these doubles while the records hold floats, so a comparison has to leave
// room for single precision rounding.
constexpr double kC = 1e-9, kN = 3;

_FtgParisDataRec paris(double ys = 58) {
  _FtgParisDataRec p{};
  p.C = (float)kC;
  p.n = (float)kN;
  p.ys = (float)ys;
  return p;
}

// Constant K at ten lengths 0.1 … 1.0.
History constant_k(double K = 20) {
  std::vector<double> a, k;
  for (int i = 1; i <= 10; ++i) {
    a.push_back(0.1 * i);
    k.push_back(K);
  }
  return History(a, k);
}

// A centre crack K = S sqrt(pi a) at n lengths 0.05 … 1.0.
History through_crack(int n, double S = 10) {
  std::vector<double> a, k;
  for (int i = 0; i < n; ++i) {
    a.push_back(0.05 + 0.95 * i / (n - 1));
    k.push_back(S * std::sqrt(M_PI * a.back()));
  }
  return History(a, k);
}

// A result buffer of 100 points, filled with -99 so that any write shows. A run that is refused or
// finds no growth must leave both arrays and the preset count of 100 alone, which is what
// untouched() tests.
struct Curve {
  int n = 100;
  float cycles[100], length[100];
  Curve() {
    for (int i = 0; i < 100; ++i) cycles[i] = length[i] = -99.0f;
  }
  bool untouched() const {
    for (int i = 0; i < 100; ++i)
      if (cycles[i] != -99.0f || length[i] != -99.0f) return false;
    return n == 100;
  }
};

// Factor and offset of a linear transfer. The life calls take two of them, first for the history K
// and then for the load; this one changes nothing.
const _FtgTransferDataRec kUnit{1.0f, 0.0f};
const _FtgTransferDataRec kTwice{2.0f, 0.0f};

// Returns a spectrum the caller must release with FtgFreeSpectrum. The directory is local, so the
// file has to be read completely before the return. EXPECT is used because ASSERT cannot appear in
// a function that returns a value.
_FtgSpectrum* spectrum_from(const std::string& text) {
  kt::TempDir dir;
  _FtgSpectrum* s = nullptr;
  std::string path = dir.write("s.fsf", text);
  EXPECT_EQ(FtgReadSpectrumFile(path.c_str(), &s), 1);
  return s;
}

// n lengths from 0.01 to 2.0 spaced evenly in log a
// (spacing 0), in sqrt a (spacing 1) or in a (spacing 2).
std::vector<double> spaced_lengths(int n, int spacing) {
  std::vector<double> a;
  for (int i = 0; i < n; ++i) {
    // Needs n of at least 2, or the division is by 0. With n = 10 the second length is 0.018 in
    // log spacing, 0.061 in root spacing and 0.231 in even spacing, so the first interval differs
    // greatly between the three.
    double u = i / (n - 1.0);
    a.push_back(spacing == 0   ? 0.01 * std::pow(200.0, u)
                : spacing == 1 ? std::pow(0.1 + (std::sqrt(2.0) - 0.1) * u, 2)
                               : 0.01 + 1.99 * u);
  }
  return a;
}

// K = S sqrt(pi a) at those lengths.
History sqrt_history(int n, int spacing, double S = 8) {
  // With the default S of 8, K runs from 1.42 at a = 0.01 to 20.05 at a = 2, so the history ends
  // below the toughness 32.
  std::vector<double> a = spaced_lengths(n, spacing), k;
  for (double x : a) k.push_back(S * std::sqrt(M_PI * x));
  return History(a, k);
}

// Cycles from a0 to a1 of an FNK crack with K = S sqrt(pi a), by Simpson's
// rule on fine steps even in log a; the rate is the law's own.
double fnk_cycles(const _FtgFNKPropsRec& f, double S, double R, double a0, double a1) {
  // Integrates da / rate. The unit code 0, stress state 0 and thickness 1.0 in the rate call must
  // match those given to the life run, or the two sides describe different cracks.
  const int n = 20000;
  auto dnda = [&](double a) {
    double r = 0;
    FtgFNKGrowthRate((1 - R) * S * std::sqrt(M_PI * a), a, R, 1.0, 0, 0, &f, &r);
    // A rate of 0 would make the integrand infinite. Returning 0 instead drops that stretch from
    // the sum, so the result is a life only where the crack grows over the whole interval.
    return r > 0 ? 1 / r : 0.0;
  };
  double sum = 0, q = std::pow(a1 / a0, 1.0 / n);
  for (int i = 0; i < n; ++i) {
    // The last step ends at a1 itself, so that rounding in the powers of q cannot leave a gap or
    // an overlap there.
    double x0 = a0 * std::pow(q, i), x1 = i == n - 1 ? a1 : x0 * q;
    sum += (x1 - x0) / 6 * (dnda(x0) + 4 * dnda(0.5 * (x0 + x1)) + dnda(x1));
  }
  return sum;
}

// A material whose threshold lets a crack of 0.01 grow.
_FtgFNKPropsRec low_threshold() {
  _FtgFNKPropsRec f = ftgt::us_props();
  // At a = 0.01 and S = 8 the range is 1.42 for R = 0, while the threshold is about 0.85. With the
  // usual DK_0 of 8 it would be about 6.8, and every run from the first history point would end
  // with no growth.
  f.DK_0 = 1;
  return f;
}

// Paris with exponent m from a0 over 1000 steps.
int paris_from(const History& h, double m, double a0, Curve& c) {
  // Replaces only the exponent; C stays 1e-9, R is 0 and both transfers are the identity.
  _FtgParisDataRec p = paris();
  p.n = (float)m;
  return FtgConstantAmpParisLife(&h.rec, &kUnit, &kUnit, 0.0, a0, &p, 1000, &c.n, c.cycles,
                                 c.length);
}

TEST(FtgLife, FromTheFirstHistoryPointMatchesTheClosedForm) {
  // The dialog's default start: a0 is the first history length.
  const double k = 8 * std::sqrt(M_PI);
  for (int spacing : {0, 1, 2}) {
    for (int n : {10, 30, 100, 1000}) {
      History h = sqrt_history(n, spacing);
      const double a0 = h.a[0];
      for (double m : {2.0, 3.0, 4.0}) {
        SCOPED_TRACE(testing::Message() << "spacing " << spacing << " n " << n << " m " << m);
        Curve c;
        ASSERT_EQ(paris_from(h, m, a0, c), 1);
        // The comparison ends at the last stored length, not at the end of the history, because
        // only every 10th step is stored and the final steps are missing from the curve.
        const double af = c.length[c.n - 1];
        // With K = k sqrt(a) the life is the integral of da / (C k^m a^(m/2)). For m = 2 that is a
        // logarithm, as the general form would divide by m/2 - 1 = 0. For m = 3 it becomes 2
        // (1/sqrt(a0) - 1/sqrt(af)) / (C k^3).
        const double closed =
            m == 2 ? std::log(af / a0) / (kC * k * k)
                   : (std::pow(a0, 1 - m / 2) - std::pow(af, 1 - m / 2)) / ((m / 2 - 1) * kC * std::pow(k, m));
        EXPECT_NEAR(c.cycles[c.n - 1], closed, 5e-3 * closed);
      }
      _FtgFNKPropsRec f = low_threshold();
      for (double R : {0.0, 0.5}) {
        SCOPED_TRACE(testing::Message() << "FNK spacing " << spacing << " n " << n << " R " << R);
        Curve c;
        double th;
        int crit = -1;
        ASSERT_EQ(FtgConstantAmpFNKLife(&h.rec, &kUnit, &kUnit, 0, R, a0, &f, 0, 1.0, 1000, &c.n,
                                        c.cycles, c.length, &th, &crit),
                  1);
        EXPECT_EQ(crit, 0);
        const double want = fnk_cycles(f, 8, R, a0, c.length[c.n - 1]);
        EXPECT_NEAR(c.cycles[c.n - 1], want, 5e-3 * want);
      }
    }
  }
}

TEST(FtgLife, FNKToTheToughnessFromTheFirstHistoryPoint) {
  // K_c 32 is reached at a = 1.541.
  const double S = 32 / std::sqrt(M_PI * 1.541);
  _FtgFNKPropsRec f = low_threshold();
  for (int spacing : {0, 1}) {
  for (int n : {spacing == 0 ? 20 : 10, 100, 1000}) {
    History h = sqrt_history(n, spacing, S);
    // The ratio changes the range but not the critical length: the history gives Kmax, which
    // reaches 32 at the same a for R = 0 and R = 0.8.
    for (double R : {0.0, 0.8}) {
      SCOPED_TRACE(testing::Message() << "spacing " << spacing << " n " << n << " R " << R);
      Curve c;
      double th;
      int crit = -1;
      testing::internal::CaptureStdout();
      int r = FtgConstantAmpFNKLife(&h.rec, &kUnit, &kUnit, 0, R, h.a[0], &f, 0, 1.0, 1000, &c.n,
                                    c.cycles, c.length, &th, &crit);
      testing::internal::GetCapturedStdout();
      ASSERT_EQ(r, 1);
      EXPECT_EQ(crit, 1);
      // 1000 steps to the critical length, every 10th stored: the last
      // point stored is step 990.
      ASSERT_EQ(c.n, 100);
      const double a0 = h.a[0], last = c.length[99];
      // The 1000 points span 999 intervals, so the length at step 990 is stretched by 999/990 to
      // recover the end. From a0 = 0.01 the last stored length is 0.01 + 1.531 * 990/999 = 1.527,
      // which leads back to 1.541.
      EXPECT_NEAR(a0 + (last - a0) * 999 / 990, 1.541, 1e-3 * 1.541);
      const double want = fnk_cycles(f, S, R, a0, last);
      EXPECT_NEAR(c.cycles[c.n - 1], want, 5e-3 * want);
    }
  }
  }
}

// K = S sqrt(pi a) F(a), with F = 1 for a crack in a wide plate and
// F = sqrt(sec(pi a / 2W)) in a plate of width 2W, W such that a/W reaches
// 0.48 at a = 2.
double plate_k(double S, bool finite, double a) {
  // The finite width raises K by about 17% at a = 2, where the cosine is 0.729 and F = 1.171. The
  // formula holds only for a below W, about 4.17.
  const double W = 2.0 / 0.48;
  return S * std::sqrt(M_PI * a) * (finite ? std::sqrt(1 / std::cos(M_PI * a / (2 * W))) : 1.0);
}

// The integral of f over [lo, hi] by adaptive Simpson's rule, to a relative
// tolerance far below the figures compared.
double adaptive_simpson(const std::function<double(double)>& f, double lo, double hi) {
  // The function calls itself, so it needs a named std::function rather than a plain auto lambda.
  // The end and middle values are passed down, which leaves two new evaluations of f per call.
  std::function<double(double, double, double, double, double, double, int)> rec =
      [&](double a, double b, double fa, double fm, double fb, double whole, int depth) {
        const double m = 0.5 * (a + b), lm = 0.5 * (a + m), rm = 0.5 * (m + b);
        const double flm = f(lm), frm = f(rm);
        const double left = (m - a) / 6 * (fa + 4 * flm + fm);
        const double right = (b - m) / 6 * (fm + 4 * frm + fb);
        // The difference between the two half-interval sums and the whole one estimates the error.
        // Simpson's error falls by a factor of 16 when the step is halved, so a fifteenth of the
        // difference is added as a correction. The depth limit ends the recursion even where the
        // tolerance is not met.
        if (depth <= 0 || std::fabs(left + right - whole) <= 1e-11 * std::fabs(left + right))
          return left + right + (left + right - whole) / 15;
        return rec(a, m, fa, flm, fm, left, depth - 1) + rec(m, b, fm, frm, fb, right, depth - 1);
      };
  const double fa = f(lo), fm = f(0.5 * (lo + hi)), fb = f(hi);
  return rec(lo, hi, fa, fm, fb, (hi - lo) / 6 * (fa + 4 * fm + fb), 40);
}

TEST(FtgLife, SparseHistoriesFromTheFirstPointAgainstTheIntegralOfTheirFormula) {
  // Wide and finite-width plates sampled at 10 to 1000 points spaced three
  // ways; lives from the first history point against adaptive quadrature
  // of the formula's own K: Paris m = 2, 3, 4 and FNK to the last length,
  // and FNK to the toughness, whose length is found from the formula.
  const char* spacing_name[] = {"log", "sqrt", "even"};
  _FtgFNKPropsRec f = low_threshold();
  const double Kc = 32;
  // K is proportional to the stress, so dividing 32 by K at unit stress gives the stress wanted:
  // about 14.5 for the wide plate and 13.3 for the finite one.
  for (bool finite : {false, true}) {
    // The stress at which K reaches K_c at a = 1.541.
    const double Sc = Kc / plate_k(1, finite, 1.541);
    for (int spacing : {0, 1, 2}) {
      for (int n : {10, 20, 100, 1000}) {
        const std::vector<double> a = spaced_lengths(n, spacing);
        std::vector<double> k8, kc;
        for (double x : a) {
          k8.push_back(plate_k(8, finite, x));
          kc.push_back(plate_k(Sc, finite, x));
        }
        // Two histories share the same lengths. The first, at stress 8, peaks at 23.5 even in the
        // finite plate and so never reaches the toughness; the second passes it at a = 1.541.
        History h(a, k8), hc(a, kc);
        const double a0 = a[0];
        for (double m : {2.0, 3.0, 4.0}) {
          SCOPED_TRACE(testing::Message() << (finite ? "finite" : "wide") << " " << spacing_name[spacing]
                                          << " n " << n << " Paris m " << m);
          Curve c;
          ASSERT_EQ(paris_from(h, m, a0, c), 1);
          const double want = adaptive_simpson(
              [&](double x) { return 1 / (kC * std::pow(plate_k(8, finite, x), m)); }, a0,
              c.length[c.n - 1]);
          const double err = std::fabs(c.cycles[c.n - 1] / want - 1);
          EXPECT_LT(err, 5e-3);
        }
        // Cycles per unit length from the formula's own K instead of the interpolated history, so
        // the error measured includes that of the interpolation. The stress is a parameter because
        // both histories are checked with it.
        auto fnk_dnda = [&](double S, double x) {
          double r = 0;
          FtgFNKGrowthRate(plate_k(S, finite, x), x, 0.0, 1.0, 0, 0, &f, &r);
          return r > 0 ? 1 / r : 0.0;
        };
        {
          SCOPED_TRACE(testing::Message() << (finite ? "finite" : "wide") << " "
                                          << spacing_name[spacing] << " n " << n << " FNK");
          Curve c;
          double th;
          int crit = -1;
          ASSERT_EQ(FtgConstantAmpFNKLife(&h.rec, &kUnit, &kUnit, 0, 0.0, a0, &f, 0, 1.0, 1000,
                                          &c.n, c.cycles, c.length, &th, &crit),
                    1);
          EXPECT_EQ(crit, 0);
          const double want =
              adaptive_simpson([&](double x) { return fnk_dnda(8, x); }, a0, c.length[c.n - 1]);
          const double err = std::fabs(c.cycles[c.n - 1] / want - 1);
          EXPECT_LT(err, 5e-3);
        }
        {
          SCOPED_TRACE(testing::Message() << (finite ? "finite" : "wide") << " "
                                          << spacing_name[spacing] << " n " << n << " FNK to K_c");
          Curve c;
          double th;
          int crit = -1;
          testing::internal::CaptureStdout();
          int r = FtgConstantAmpFNKLife(&hc.rec, &kUnit, &kUnit, 0, 0.0, a0, &f, 0, 1.0, 1000,
                                        &c.n, c.cycles, c.length, &th, &crit);
          testing::internal::GetCapturedStdout();
          ASSERT_EQ(r, 1);
          EXPECT_EQ(crit, 1);
          // 1000 steps to the toughness length, every 10th stored: the last
          // point stored is step 990.
          ASSERT_EQ(c.n, 100);
          const double last = c.length[99], a_c = a0 + (last - a0) * 999 / 990;
          double lo = 1.0, hi = 2.0;  // K_c length of the formula, by bisection
          // Each pass moves one end to the midpoint and keeps K below the toughness at lo and at
          // or above it at hi. This needs K to rise over the bracket and the root to lie between 1
          // and 2; about 44 halvings reach the tolerance.
          while (hi - lo > 1e-13)
            (plate_k(Sc, finite, 0.5 * (lo + hi)) < Kc ? lo : hi) = 0.5 * (lo + hi);
          const double kc_err = std::fabs(a_c / lo - 1);
          // Ten points even in log a leave the finite plate two points in
          // the last 70% of its length, where its width bends K most.
          EXPECT_LT(kc_err, finite && spacing == 0 && n == 10 ? 6e-3 : 1e-3);
          const double want = adaptive_simpson([&](double x) { return fnk_dnda(Sc, x); }, a0, last);
          const double err = std::fabs(c.cycles[99] / want - 1);
          EXPECT_LT(err, 5e-3);
        }
      }
    }
  }
}

TEST(FtgLife, FromBelowTheFirstHistoryPoint) {
  // An initial flaw shorter than the first history length lies on the curve
  // from the origin.
  const double k = 8 * std::sqrt(M_PI);
  for (int spacing : {0, 1, 2}) {
    History h = sqrt_history(20, spacing);
    // Both starts lie below the first history length 0.01. The run must accept them and read K
    // from the part of the curve that joins the origin to the first point.
    for (double a0 : {0.005, 0.008}) {
      SCOPED_TRACE(testing::Message() << "spacing " << spacing << " a0 " << a0);
      _FtgParisDataRec p = paris();
      Curve c;
      ASSERT_EQ(FtgConstantAmpParisLife(&h.rec, &kUnit, &kUnit, 0.0, a0, &p, 1000, &c.n,
                                        c.cycles, c.length),
                1);
      const double af = c.length[c.n - 1];
      // The closed form for an exponent of 3, as the integral of a^(-3/2) is -2 / sqrt(a).
      const double closed = 2 * (1 / std::sqrt(a0) - 1 / std::sqrt(af)) / (kC * k * k * k);
      EXPECT_NEAR(c.cycles[c.n - 1], closed, 5e-3 * closed);
    }
  }
}

TEST(FtgLife, FallingRangeArrestsTheCrackAtTheThreshold) {
  // K falls from 5.0 to 1.2 over 0.1 … 1.0; the threshold is about 3.4.
  std::vector<double> a, k;
  for (int i = 0; i < 20; ++i) {
    a.push_back(0.1 + 0.9 * i / 19.0);
    k.push_back(5.0 - 3.8 * i / 19.0);
  }
  History h(a, k);
  _FtgFNKPropsRec f = ftgt::us_props();
  // The threshold is close to 3.5 sqrt(a / (a + 0.004)), or 3.485 at a = 0.459. The falling
  // history passes the same value there, since 5 - 3.8 * 0.359 / 0.9 = 3.485, so the crack stops
  // near 0.459.
  f.DK_0 = 3.5;
  Curve c;
  double th = 0;
  int crit = -1;
  ASSERT_EQ(FtgConstantAmpFNKLife(&h.rec, &kUnit, &kUnit, 0, 0.0, 0.1, &f, 0, 1.0, 1000, &c.n,
                                  c.cycles, c.length, &th, &crit),
            2);
  // On an arrest the last point of the curve is the arrest length itself, so K there can be
  // compared directly with the threshold.
  const double stop = c.length[c.n - 1];
  // A second curve through the same points gives K at the arrest length as interpolated, not as
  // the straight line would have it. It has to be freed here.
  _HermiteDataRec* curve = HermiteInit(20, a.data(), k.data());
  double K_stop, want_th;
  HermiteFindY(curve, stop, &K_stop);
  HermiteFree(curve);
  ThresholdDK(stop, 0.0, 0, &f, &want_th);
  EXPECT_NEAR(K_stop, want_th, 1e-4 * want_th);
  EXPECT_NEAR(th, want_th, 1e-6 * want_th);
  EXPECT_NEAR(th, 3.4, 0.1);
  EXPECT_GT(stop, 0.4);
  EXPECT_LT(stop, 0.6);
  for (int i = 1; i < c.n; ++i) EXPECT_GE(c.cycles[i], c.cycles[i - 1]);
  EXPECT_GT(c.cycles[c.n - 1], 0.0f);

  // Paris has no threshold: the crack stops where K falls to 0.
  std::vector<double> kz;
  // K runs from 5 to -5 and crosses 0 halfway, at 0.1 + 0.45 = 0.55. A start at 0.6 therefore has
  // a negative K and no growth.
  for (int i = 0; i < 20; ++i) kz.push_back(5.0 - 10.0 * i / 19.0);
  History hz(a, kz);
  _FtgParisDataRec p = paris();
  Curve d;
  ASSERT_EQ(FtgConstantAmpParisLife(&hz.rec, &kUnit, &kUnit, 0.0, 0.1, &p, 1000, &d.n, d.cycles,
                                    d.length),
            2);
  EXPECT_NEAR(d.length[d.n - 1], 0.55, 1e-3);
  // From beyond that length it does not grow at all, and draws no curve.
  Curve e;
  EXPECT_EQ(FtgConstantAmpParisLife(&hz.rec, &kUnit, &kUnit, 0.0, 0.6, &p, 1000, &e.n, e.cycles,
                                    e.length),
            -1);
  EXPECT_TRUE(e.untouched());
}

TEST(FtgLife, SpectrumFNKTestsEachCycleAgainstItsOwnThreshold) {
  // Two levels: (0, 1) at R = 0 and (rmin, 1) at a higher R, whose own
  // threshold is far lower than that of R = 0.
  _FtgFNKPropsRec f = ftgt::us_props();
  // In the first case K is 8.97 at a = 0.1. The R = 0 cycle exceeds its threshold of about 7.8,
  // while the R = 0.6 cycle has a range of 3.59 against 3.8 and joins in only a little later.
  // Measured against the R = 0 threshold, it would stay idle until K neared 20.
  f.C = 7e-7;
  std::vector<double> a, k;
  for (int i = 0; i < 40; ++i) {
    a.push_back(0.05 * std::pow(20.0, i / 39.0));
    k.push_back(16 * std::sqrt(M_PI * a.back()));
  }
  History h(a, k);
  struct Two {
    int low, high;
    double rmin;
  } cases[] = {{3, 1, 0.6}, {2, 5, 0.5}};
  for (const Two& t : cases) {
    SCOPED_TRACE(testing::Message() << t.low << " x R 0, " << t.high << " x R " << t.rmin);
    char text[200];
    std::snprintf(text, sizeof text, "1 2 1\n1 1\n2 b\n1 %d\n2 %d\n1 lo\n1 hi\n0 1\n%g 1\n", t.low,
                  t.high, t.rmin);
    _FtgSpectrum* sp = spectrum_from(text);
    Curve c;
    double th;
    int crit;
    ASSERT_EQ(FtgSpectrumFNKLife(&h.rec, &kUnit, &kUnit, sp, 0, 0.1, &f, 0, 1.0, 0, 0, &c.n,
                                 c.cycles, c.length, &th, &crit),
              1);
    // The cycle-by-cycle sum in the evaluator's order, K from its formula.
    _FtgSpectEvalHandle* e = FtgSpectEvalInit(sp);
    double x = 0.1, N = 0;
    float lo, hi;
    _FtgEvalFlags fl;
    // The evaluator is asked for cycles until the crack reaches the last history length, however
    // often the spectrum has to repeat. A cycle below its threshold adds no length but is still
    // counted in N.
    while (x < 1.0) {
      FtgSpectEvalNextCycle(e, &lo, &hi, &fl);
      double K = 16 * std::sqrt(M_PI * x), r = 0;
      FtgFNKGrowthRate((hi - lo) * K, x, (double)lo / hi, 1.0, 0, 0, &f, &r);
      x += r;
      N += 1;
    }
    FtgSpectEvalFree(e);
    EXPECT_NEAR(c.cycles[c.n - 1], N, 5e-3 * N);
    FtgFreeSpectrum(sp);
  }
}

TEST(FtgLife, BadInputsAreRefusedNamingTheValue) {
  History h = through_crack(10);
  History one({0.3}, {10});
  History nan_k({0.1, 0.2, 0.3}, {5, 6, std::nan("")});
  History falling({0.1, 0.2, 0.15, 0.3}, {5, 6, 7, 8});
  History zero_start({0.0, 0.2, 0.3}, {0, 6, 7});
  _FtgParisDataRec p = paris(), n0 = paris(), nneg = paris();
  n0.n = 0;
  nneg.n = -2;
  _FtgSinhDataRec sh{};
  sh.A = 0.5f; sh.B = 1.0f; sh.C = -1.0f; sh.D = -6.0f;
  _FtgFNKPropsRec f = ftgt::us_props(), fn0 = f, fneg = f, fk0 = f;
  fn0.n = 0;
  fneg.n = -1;
  fk0.K_Ic = 0;
  // Three cycles whose minimum equals their maximum, so the spectrum has cycles but no range. It
  // also serves the case with the negative FNK exponent, where the message must name the exponent:
  // that check comes before the one on the spectrum.
  _FtgSpectrum* flat = spectrum_from("1 1 1\n1 1\n1 b\n1 1\n3 e\n0.5 0.5\n0.3 0.3\n0 0\n");
  double th;
  int crit;
  auto paris_ca = [&](const History& hh, const _FtgParisDataRec& pp, double R, int steps, Curve& c) {
    return FtgConstantAmpParisLife(&hh.rec, &kUnit, &kUnit, R, 0.2, &pp, steps, &c.n, c.cycles, c.length);
  };
  auto fnk_ca = [&](const _FtgFNKPropsRec& ff, double R, Curve& c) {
    return FtgConstantAmpFNKLife(&h.rec, &kUnit, &kUnit, 0, R, 0.2, &ff, 0, 1.0, 1000, &c.n, c.cycles, c.length, &th, &crit);
  };
  // Pairs the exact message with a run that must cause it. The lambdas hold the records above by
  // reference and run later in the loop, so those records and the flat spectrum must live until
  // the loop is done.
  struct Case {
    const char* message;
    std::function<int(Curve&)> run;
  } cases[] = {
      {"The stress intensity history holds 1 point; at least 2 are needed.", [&](Curve& c) { return FtgConstantAmpParisLife(&one.rec, &kUnit, &kUnit, 0, 0.2, &p, 1000, &c.n, c.cycles, c.length); }},
      {"The Paris exponent n = 0 must be positive.", [&](Curve& c) { return paris_ca(h, n0, 0, 1000, c); }},
      {"The Paris exponent n = -2 must be positive.", [&](Curve& c) { return paris_ca(h, nneg, 0, 1000, c); }},
      {"The FNK exponent n = 0 must be positive.", [&](Curve& c) { return fnk_ca(fn0, 0, c); }},
      {"The FNK exponent n = -1 must be positive.", [&](Curve& c) { return FtgSpectrumFNKLife(&h.rec, &kUnit, &kUnit, flat, 0, 0.2, &fneg, 0, 1, 0, 0, &c.n, c.cycles, c.length, &th, &crit); }},
      {"The FNK toughness K_Ic = 0 must be positive.", [&](Curve& c) { return fnk_ca(fk0, 0, c); }},
      {"The number of integration steps (0) must be at least 2.", [&](Curve& c) { return paris_ca(h, p, 0, 0, c); }},
      {"The number of integration steps (-5) must be at least 2.", [&](Curve& c) { return FtgConstantAmpSinhLife(&h.rec, &kUnit, &kUnit, 0, 0.2, &sh, -5, &c.n, c.cycles, c.length); }},
      {"History point 3 is not a number: a = 0.3, K = nan.", [&](Curve& c) { return paris_ca(nan_k, p, 0, 1000, c); }},
      {"History lengths must increase: point 3 has a = 0.15 after a = 0.2.", [&](Curve& c) { return paris_ca(falling, p, 0, 1000, c); }},
      {"History point 1 has the crack length 0; lengths must be positive.", [&](Curve& c) { return paris_ca(zero_start, p, 0, 1000, c); }},
      {"Every one of the 3 cycles of the load spectrum has a range of 0.", [&](Curve& c) { return FtgSpectrumParisLife(&h.rec, &kUnit, &kUnit, flat, 0.2, &p, 0, 0, &c.n, c.cycles, c.length); }},
      {"The stress ratio R = 1 leaves no range of load; R must be below 1.", [&](Curve& c) { return paris_ca(h, p, 1.0, 1000, c); }},
      {"The stress ratio R = 1.2 leaves no range of load; R must be below 1.", [&](Curve& c) { return FtgConstantAmpSinhLife(&h.rec, &kUnit, &kUnit, 1.2, 0.2, &sh, 1000, &c.n, c.cycles, c.length); }},
      {"The stress ratio R = 1 leaves no range of load; R must be below 1.", [&](Curve& c) { return fnk_ca(f, 1.0, c); }},
  };
  for (const Case& k : cases) {
    Curve c;
    EXPECT_EQ(k.run(c), 0) << k.message;
    // The text describes the latest run only, so it has to be read before another life call is
    // made.
    EXPECT_EQ(FtgLifeProblem(), k.message);
    EXPECT_TRUE(c.untouched()) << k.message;
  }
  // A run that goes ahead clears the last refusal.
  Curve c;
  ASSERT_EQ(paris_ca(h, p, 0, 1000, c), 1);
  EXPECT_EQ(FtgLifeProblem(), "");
  FtgFreeSpectrum(flat);
}

TEST(FtgLife, ParisThroughCrackMatchesTheClosedForm) {
  History h = through_crack(20);
  _FtgParisDataRec p = paris();
  Curve c;
  const double a0 = 0.2;
  ASSERT_EQ(FtgConstantAmpParisLife(&h.rec, &kUnit, &kUnit, 0.0, a0, &p, 1000, &c.n, c.cycles,
                                    c.length),
            1);
  ASSERT_EQ(c.n, 100);  // every 10th of 1000 steps; no final point
  EXPECT_FLOAT_EQ(c.length[0], (float)a0);
  EXPECT_EQ(c.cycles[0], 0.0f);
  // Steps 0, 10, ... 990 make the 100 stored points, and the last one lies at 0.2 + 0.8 * 990/999
  // = 0.9928. The closed form gives about 443,000 cycles up to there.
  const double a_last = a0 + 990.0 / 999.0 * (1.0 - a0);
  EXPECT_NEAR(c.length[99], a_last, 1e-6);
  double closed = 2 * (1 / std::sqrt(a0) - 1 / std::sqrt(a_last)) / (kC * std::pow(10 * std::sqrt(M_PI), 3));
  EXPECT_NEAR(c.cycles[99], closed, closed * 1e-3);
}

TEST(FtgLife, ConstantKIsExactFromTheSecondHistoryPoint) {
  History h = constant_k();
  _FtgParisDataRec p = paris();
  // Starts no earlier than 0.2, the second history length: before it the curve still carries the
  // rise from the origin, and K is not exactly 20. From there on the rate is 8e-6 per cycle, so
  // the last stored point lies near 99,100 cycles.
  for (double a0 : {0.2, 0.35}) {
    Curve c;
    ASSERT_EQ(FtgConstantAmpParisLife(&h.rec, &kUnit, &kUnit, 0.0, a0, &p, 1000, &c.n, c.cycles,
                                      c.length),
              1);
    ASSERT_EQ(c.n, 100);
    for (int i = 0; i < c.n; ++i) {
      double want = (c.length[i] - a0) / (p.C * std::pow(20.0, 3.0));
      // The absolute part of the tolerance is for the first point, where the expected count is 0
      // and a relative bound would allow nothing.
      EXPECT_NEAR(c.cycles[i], want, 1e-5 * want + 1e-3) << a0 << " " << i;
    }
  }
}

TEST(FtgLife, LoadFactorTwoEqualsTheHistoryDoubledForEveryLaw) {
  History h = through_crack(20, 6.0);
  History h2 = through_crack(20, 12.0);
  _FtgParisDataRec p = paris();
  _FtgSinhDataRec s{};
  s.A = 0.5f; s.B = 1.0f; s.C = -1.0f; s.D = -6.0f;
  _FtgFNKPropsRec f = ftgt::us_props();
  _FtgSpectrum* sp = spectrum_from("1 1 1\n1 1\n1 b\n1 1\n2 e\n0.1 1\n0 0.8\n");
  // Each law takes the load transfer as a parameter while the history transfer stays the identity.
  // A factor of 2 on K = 6 sqrt(pi a) must then give the curve of K = 12 sqrt(pi a), retardation
  // included, as the spectrum Paris run has it switched on.
  struct Run {
    const char* law;
    std::function<int(const History&, const _FtgTransferDataRec*, Curve&)> run;
  } runs[] = {
      {"Paris", [&](const History& hh, const _FtgTransferDataRec* st, Curve& c) {
         return FtgConstantAmpParisLife(&hh.rec, &kUnit, st, 0.1, 0.3, &p, 1000, &c.n, c.cycles, c.length);
       }},
      {"Sinh", [&](const History& hh, const _FtgTransferDataRec* st, Curve& c) {
         return FtgConstantAmpSinhLife(&hh.rec, &kUnit, st, 0.1, 0.3, &s, 1000, &c.n, c.cycles, c.length);
       }},
      {"FNK", [&](const History& hh, const _FtgTransferDataRec* st, Curve& c) {
         double th;
         int crit;
         return FtgConstantAmpFNKLife(&hh.rec, &kUnit, st, 0, 0.1, 0.3, &f, 0, 1.0, 1000, &c.n,
                                      c.cycles, c.length, &th, &crit);
       }},
      {"spectrum Paris", [&](const History& hh, const _FtgTransferDataRec* st, Curve& c) {
         return FtgSpectrumParisLife(&hh.rec, &kUnit, st, sp, 0.7, &p, 1, 0, &c.n, c.cycles, c.length);
       }},
      {"spectrum FNK", [&](const History& hh, const _FtgTransferDataRec* st, Curve& c) {
         double th;
         int crit;
         return FtgSpectrumFNKLife(&hh.rec, &kUnit, st, sp, 0, 0.7, &f, 0, 1.0, 0, 0, &c.n,
                                   c.cycles, c.length, &th, &crit);
       }},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.law);
    Curve twice, doubled;
    ASSERT_EQ(r.run(h, &kTwice, twice), 1);
    ASSERT_EQ(r.run(h2, &kUnit, doubled), 1);
    ASSERT_EQ(twice.n, doubled.n);
    // Guards against two curves that agree only because they hold next to nothing.
    EXPECT_GT(twice.n, 2);
    for (int i = 0; i < twice.n; ++i) {
      EXPECT_FLOAT_EQ(twice.cycles[i], doubled.cycles[i]) << i;
      EXPECT_FLOAT_EQ(twice.length[i], doubled.length[i]) << i;
    }
  }
  FtgFreeSpectrum(sp);
}

TEST(FtgLife, FNKConstantAmplitudeToughnessAndThreshold) {
  _FtgFNKPropsRec f = ftgt::us_props();
  History h = through_crack(20, 3.0);  // K up to 5.3: below K_c 32
  double th = 0;
  int crit = -1;
  Curve c;
  ASSERT_EQ(FtgConstantAmpFNKLife(&h.rec, &kUnit, &kUnit, 0, 0.1, 0.3, &f, 0, 1.0, 1000, &c.n,
                                  c.cycles, c.length, &th, &crit),
            -1);  // 0.9 * K(0.3) = 2.6 lies below the threshold
  EXPECT_TRUE(c.untouched());
  double want;
  ThresholdDK(0.3, 0.1, 0, &f, &want);
  // The threshold is handed back even when the run finds no growth, so a caller can report it. It
  // belongs to the starting length 0.3 and to R = 0.1.
  EXPECT_DOUBLE_EQ(th, want);

  History big = through_crack(20, 25.0);  // K from 9.9 to 44: passes K_c 32
  Curve d;
  testing::internal::CaptureStdout();
  ASSERT_EQ(FtgConstantAmpFNKLife(&big.rec, &kUnit, &kUnit, 0, 0.1, 0.2, &f, 0, 1.0, 1000, &d.n,
                                  d.cycles, d.length, &th, &crit),
            1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(crit, 1);
  double a_c = 32.0 * 32.0 / (625 * M_PI);  // where 25 sqrt(pi a) = 32
  // The critical length is 1024 / (625 pi) = 0.5215. The last stored point, step 990 of the way
  // there from 0.2, lies at 0.5186, which the tolerance of 5e-3 allows for.
  EXPECT_NEAR(d.length[d.n - 1], a_c, 5e-3);
  EXPECT_LT(d.length[d.n - 1], 1.0f);
  for (int i = 1; i < d.n; ++i) EXPECT_GT(d.cycles[i], d.cycles[i - 1]);

  History mid = through_crack(20, 15.0);  // K up to 26.6: below K_c
  Curve e;
  ASSERT_EQ(FtgConstantAmpFNKLife(&mid.rec, &kUnit, &kUnit, 0, 0.1, 0.2, &f, 0, 1.0, 1000, &e.n,
                                  e.cycles, e.length, &th, &crit),
            1);
  EXPECT_EQ(crit, 0);
  EXPECT_EQ(e.n, 100);
  EXPECT_NEAR(e.length[99], 0.2 + 990.0 / 999.0 * 0.8, 1e-6);
}

TEST(FtgLife, RefusedRunsLeaveTheCurveAlone) {
  History h = constant_k();
  _FtgParisDataRec p = paris(), bad = paris();
  bad.C = 0;
  _FtgFNKPropsRec f = ftgt::us_props(), fbad = f;
  fbad.C = -1;  // an unknown material
  _FtgSpectrum* sp = spectrum_from("1 1 1\n1 1\n1 b\n1 1\n1 e\n0 1\n");
  // Differs from the spectrum above in the second line, whose last number is 0 here; no cycle is
  // left to count.
  _FtgSpectrum* none = spectrum_from("1 1 1\n1 0\n1 b\n1 1\n1 e\n0 1\n");
  _FtgKvsADataRec empty{};
  double th;
  int crit;
  struct Case {
    const char* what;
    std::function<int(Curve&)> run;
  } cases[] = {
      {"a0 below 0", [&](Curve& c) { return FtgConstantAmpParisLife(&h.rec, &kUnit, &kUnit, 0, -0.1, &p, 1000, &c.n, c.cycles, c.length); }},
      {"a0 beyond the history", [&](Curve& c) { return FtgConstantAmpParisLife(&h.rec, &kUnit, &kUnit, 0, 1.01, &p, 1000, &c.n, c.cycles, c.length); }},
      {"Paris C 0", [&](Curve& c) { return FtgConstantAmpParisLife(&h.rec, &kUnit, &kUnit, 0, 0.2, &bad, 1000, &c.n, c.cycles, c.length); }},
      {"no history", [&](Curve& c) { return FtgConstantAmpParisLife(&empty, &kUnit, &kUnit, 0, 0.0, &p, 1000, &c.n, c.cycles, c.length); }},
      {"FNK C -1", [&](Curve& c) { return FtgConstantAmpFNKLife(&h.rec, &kUnit, &kUnit, 0, 0, 0.2, &fbad, 0, 1, 1000, &c.n, c.cycles, c.length, &th, &crit); }},
      {"spectrum FNK C -1", [&](Curve& c) { return FtgSpectrumFNKLife(&h.rec, &kUnit, &kUnit, sp, 0, 0.2, &fbad, 0, 1, 0, 0, &c.n, c.cycles, c.length, &th, &crit); }},
      {"spectrum a0 beyond", [&](Curve& c) { return FtgSpectrumParisLife(&h.rec, &kUnit, &kUnit, sp, 2.0, &p, 0, 0, &c.n, c.cycles, c.length); }},
      {"no countable cycle", [&](Curve& c) { return FtgSpectrumParisLife(&h.rec, &kUnit, &kUnit, none, 0.2, &p, 0, 0, &c.n, c.cycles, c.length); }},
      {"retardation without yield stress", [&](Curve& c) { _FtgParisDataRec z = paris(0); return FtgSpectrumParisLife(&h.rec, &kUnit, &kUnit, sp, 0.2, &z, 1, 0, &c.n, c.cycles, c.length); }},
  };
  for (const Case& k : cases) {
    Curve c;
    // These inputs must give 0 and not -1, which is kept for valid input where the crack does not
    // grow.
    EXPECT_EQ(k.run(c), 0) << k.what;
    EXPECT_TRUE(c.untouched()) << k.what;
  }
  FtgFreeSpectrum(sp);
  FtgFreeSpectrum(none);
}

TEST(FtgLife, LookUpLawPrintsItsLinesAndComputesNothing) {
  kt::EchoState keep;
  print_echo = 1;
  echo_file = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(FtgConstantAmpLookUpLife(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Lookup table integration not implemented yet!\n"
            "Need to redefine the lookup table spreadsheet\n"
            "and define the integration scheme in FtgPredict\n");
}

TEST(FtgLife, SinhStopsAtItsToughness) {
  History h = through_crack(20, 10.0);
  _FtgSinhDataRec s{};
  // K = 10 sqrt(pi a) reaches 15 at a = 225 / (100 pi) = 0.716, well before the history ends at
  // 1.0.
  s.A = 0.5f; s.B = 1.0f; s.C = -1.0f; s.D = -6.0f; s.Kc = 15.0f;
  Curve c;
  testing::internal::CaptureStdout();
  ASSERT_EQ(FtgConstantAmpSinhLife(&h.rec, &kUnit, &kUnit, 0, 0.2, &s, 1000, &c.n, c.cycles, c.length), 1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("K exceeds K_c\n"), std::string::npos);
  EXPECT_LT(c.n, 100);
  EXPECT_FLOAT_EQ(c.length[c.n - 1], 1.0f);  // the stop sets the last history length
  // The point before the last is the final one on the integrated curve. Stored points are 10 * 0.8
  // / 999 = 0.008 apart, so it cannot lie more than the allowed 0.01 beyond the toughness length.
  EXPECT_LT(c.length[c.n - 2], 15.0 * 15.0 / (100 * M_PI) + 0.01);
}

TEST(FtgLife, SpectrumOfOneCycleGrowsCycleByCycle) {
  History h = constant_k();
  _FtgParisDataRec p = paris();
  _FtgSpectrum* sp = spectrum_from("1 1 1\n1 1\n1 b\n1 1\n1 e\n0 1\n");
  Curve c;
  ASSERT_EQ(FtgSpectrumParisLife(&h.rec, &kUnit, &kUnit, sp, 0.2, &p, 0, 0, &c.n, c.cycles, c.length), 1);
  EXPECT_EQ(c.cycles[0], 0.0f);
  EXPECT_FLOAT_EQ(c.length[0], 0.2f);
  EXPECT_LE(c.n, 100);
  // One cycle adds 1e-9 * 20^3 = 8e-6, so growth from 0.2 to 1.0 takes 100,000 cycles. The curve
  // must still fit the 100 points of the buffer. Growth comes in whole cycles, hence the tolerance
  // of 1.5 and a last length that may pass 1.0.
  double per_cycle = kC * 8000.0;
  EXPECT_NEAR(c.cycles[c.n - 1], 0.8 / per_cycle, 1.5);
  EXPECT_GE(c.length[c.n - 1], 1.0f);
  FtgFreeSpectrum(sp);
}

TEST(FtgLife, SpectrumWithoutGrowthFromTheStartIsNoGrowth) {
  // Every cycle's range lies below its own threshold at a0: no curve.
  _FtgFNKPropsRec f = ftgt::us_props();
  // With K = 2 the two cycles have ranges of 2 and 1, against thresholds of about 7.9 at R = 0 and
  // 4.7 at R = 0.5.
  History h = constant_k(2.0);
  _FtgSpectrum* sp = spectrum_from("1 1 1\n1 1\n1 b\n1 1\n2 e\n0 1\n0.5 1\n");
  Curve c;
  double th = 0;
  int crit = -1;
  ASSERT_EQ(FtgSpectrumFNKLife(&h.rec, &kUnit, &kUnit, sp, 0, 0.2, &f, 0, 1.0, 0, 0, &c.n,
                               c.cycles, c.length, &th, &crit),
            -1);
  EXPECT_TRUE(c.untouched());
  EXPECT_GT(th, 2.0);
  FtgFreeSpectrum(sp);
}

TEST(FtgLife, SpectrumFNKToughnessAndThreshold) {
  _FtgFNKPropsRec f = ftgt::us_props();
  _FtgSpectrum* sp = spectrum_from("1 1 1\n1 1\n1 b\n1 1\n2 e\n0 1\n0.1 0.5\n");
  History big = through_crack(20, 25.0);
  double th = 0;
  int crit = -1;
  Curve c;
  testing::internal::CaptureStdout();
  ASSERT_EQ(FtgSpectrumFNKLife(&big.rec, &kUnit, &kUnit, sp, 0, 0.3, &f, 0, 1.0, 0, 0, &c.n,
                               c.cycles, c.length, &th, &crit),
            1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Kmax exceeds K_c\n");
  EXPECT_EQ(crit, 1);
  // At the toughness the spectrum run closes its curve with the last history length, as the Sinh
  // run does, although K reaches 32 at about 0.52. The constant amplitude FNK run ends near the
  // critical length instead.
  EXPECT_FLOAT_EQ(c.length[c.n - 1], 1.0f);
  EXPECT_GT(c.cycles[c.n - 1], 0.0f);

  // The first cycle returned is (0.1, 0.5): R0 = 0.2, range 0.4 K.
  History small = through_crack(20, 5.0);
  Curve d;
  ASSERT_EQ(FtgSpectrumFNKLife(&small.rec, &kUnit, &kUnit, sp, 0, 0.3, &f, 0, 1.0, 0, 0, &d.n,
                               d.cycles, d.length, &th, &crit),
            -1);
  double want;
  // The ratio is formed from floats widened to double, as the spectrum holds its loads in single
  // precision. A plain 0.2 differs in about the ninth digit and would fail the comparison below.
  ThresholdDK(0.3, (double)0.1f / (double)0.5f, 0, &f, &want);
  // The range of 0.4 * 4.85 = 1.94 is far below this threshold of about 6.8. The other cycle, with
  // range 4.85 at R = 0, stays below its own as well, so nothing grows.
  EXPECT_DOUBLE_EQ(th, want);
  EXPECT_TRUE(d.untouched());
  FtgFreeSpectrum(sp);
}

TEST(FtgLife, OneOverloadRetardsGrowthThroughItsZone) {
  // Constant K 20, C 1e-9, n 3, ys 58, plane strain: an overload of 1.5
  // (K 30) first, then 20,000 cycles of 1.0.
  std::vector<double> a{0.1, 0.2, 0.3}, k{20, 20, 20};
  History h(a, k);
  // Without retardation, growth from 0.2 to 0.3 at 8e-6 per cycle takes about 12,500 cycles, and
  // the overload adds some 2,200. Both stay below 20,000, so the spectrum does not come round to a
  // second overload.
  _FtgParisDataRec p = paris(58);
  _FtgSpectrum* sp = spectrum_from(
      "1 2 1\n1 1\n3 b\n1 1\n2 1\n1 20000\n1 base\n1 overload\n0 1\n0 1.5\n");
  Curve plain, retarded;
  ASSERT_EQ(FtgSpectrumParisLife(&h.rec, &kUnit, &kUnit, sp, 0.2, &p, 0, 0, &plain.n,
                                 plain.cycles, plain.length), 1);
  ASSERT_EQ(FtgSpectrumParisLife(&h.rec, &kUnit, &kUnit, sp, 0.2, &p, 1, 0, &retarded.n,
                                 retarded.cycles, retarded.length), 1);
  // Both runs contain the overload and its own growth, so the difference leaves only the cycles
  // lost to retardation.
  double extra = retarded.cycles[retarded.n - 1] - plain.cycles[plain.n - 1];

  // Through the zone the effective range is 2 K_b - K_OL sqrt(1 - x/r_OL).
  const double ys = 58, Kb = 20, Kol = 30;
  double r_ol = (Kol / ys) * (Kol / ys) / (6 * M_PI), r_b = (Kb / ys) * (Kb / ys) / (6 * M_PI);
  // The zone ends where the plastic zone of a base cycle reaches the edge of the overload's:
  // 0.01419 - 0.00631 = 0.00789. There the root is 20/30, and the effective range is 40 - 20 = 20,
  // the full one again.
  double L = r_ol - r_b;
  auto zone = [&](double x0) {
    const int n = 200000;
    double sum = 0, dx = (L - x0) / n;
    for (int i = 0; i < n; ++i) {
      double x = x0 + (i + 0.5) * dx;
      // Midpoint sum of the cycles through the zone. At its start the effective range is 40 - 30 =
      // 10, so the rate is an eighth of the normal one.
      sum += dx / (kC * std::pow(2 * Kb - Kol * std::sqrt(1 - x / r_ol), 3));
    }
    return sum;
  };
  double unretarded = L / (kC * 8000);
  EXPECT_NEAR(zone(0), 3154, 1);
  EXPECT_NEAR(unretarded, 986, 1);
  // The overload cycle itself grows the crack by C K_OL^3 before the zone.
  double x0 = kC * std::pow(Kol, 3);
  // The overload's own growth of 2.7e-5 has already moved the crack into the zone, so both the
  // retarded and the normal count start from there.
  double want = zone(x0) - (L - x0) / (kC * 8000);
  EXPECT_NEAR(extra, want, 0.02 * zone(0));
  EXPECT_NEAR(extra + unretarded, 3154, 0.02 * 3154);
  FtgFreeSpectrum(sp);
}

}  // namespace
