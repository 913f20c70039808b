#include <gtest/gtest.h>

#include <cmath>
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

const _FtgTransferDataRec kUnit{1.0f, 0.0f};
const _FtgTransferDataRec kTwice{2.0f, 0.0f};

_FtgSpectrum* spectrum_from(const std::string& text) {
  kt::TempDir dir;
  _FtgSpectrum* s = nullptr;
  std::string path = dir.write("s.fsf", text);
  EXPECT_EQ(FtgReadSpectrumFile(path.c_str(), &s), 1);
  return s;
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
  const double a_last = a0 + 990.0 / 999.0 * (1.0 - a0);
  EXPECT_NEAR(c.length[99], a_last, 1e-6);
  double closed = 2 * (1 / std::sqrt(a0) - 1 / std::sqrt(a_last)) / (kC * std::pow(10 * std::sqrt(M_PI), 3));
  EXPECT_NEAR(c.cycles[99], closed, closed * 1e-3);
}

TEST(FtgLife, ConstantKIsExactFromTheSecondHistoryPoint) {
  History h = constant_k();
  _FtgParisDataRec p = paris();
  for (double a0 : {0.2, 0.35}) {
    Curve c;
    ASSERT_EQ(FtgConstantAmpParisLife(&h.rec, &kUnit, &kUnit, 0.0, a0, &p, 1000, &c.n, c.cycles,
                                      c.length),
              1);
    ASSERT_EQ(c.n, 100);
    for (int i = 0; i < c.n; ++i) {
      double want = (c.length[i] - a0) / (p.C * std::pow(20.0, 3.0));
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
  EXPECT_EQ(FtgConstantAmpLookUpLife(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Lookup table integration not implemented yet!\n"
            "Need to redefine the lookup table spreadsheet\n"
            "and define the integration scheme in FtgPredict\n");
}

TEST(FtgLife, SinhStopsAtItsToughness) {
  History h = through_crack(20, 10.0);
  _FtgSinhDataRec s{};
  s.A = 0.5f; s.B = 1.0f; s.C = -1.0f; s.D = -6.0f; s.Kc = 15.0f;
  Curve c;
  testing::internal::CaptureStdout();
  ASSERT_EQ(FtgConstantAmpSinhLife(&h.rec, &kUnit, &kUnit, 0, 0.2, &s, 1000, &c.n, c.cycles, c.length), 1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("K exceeds K_c\n"), std::string::npos);
  EXPECT_LT(c.n, 100);
  EXPECT_FLOAT_EQ(c.length[c.n - 1], 1.0f);  // the stop sets the last history length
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
  double per_cycle = kC * 8000.0;
  EXPECT_NEAR(c.cycles[c.n - 1], 0.8 / per_cycle, 1.5);
  EXPECT_GE(c.length[c.n - 1], 1.0f);
  FtgFreeSpectrum(sp);
}

TEST(FtgLife, SpectrumWithoutGrowthStopsAfterAPass) {
  kt::EchoState keep;
  print_echo = 1;
  echo_file = nullptr;
  History h = constant_k();
  _FtgParisDataRec p = paris();
  _FtgSpectrum* sp = spectrum_from("1 1 1\n1 1\n1 b\n1 1\n3 e\n0.5 0.5\n0.3 0.3\n0 0\n");
  Curve c;
  testing::internal::CaptureStdout();
  ASSERT_EQ(FtgSpectrumParisLife(&h.rec, &kUnit, &kUnit, sp, 0.2, &p, 0, 0, &c.n, c.cycles, c.length), 1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("no crack growth over a whole pass"), std::string::npos) << out;
  ASSERT_EQ(c.n, 2);
  EXPECT_EQ(c.cycles[1], 3.0f);
  EXPECT_FLOAT_EQ(c.length[1], 0.2f);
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
  EXPECT_FLOAT_EQ(c.length[c.n - 1], 1.0f);
  EXPECT_GT(c.cycles[c.n - 1], 0.0f);

  // The first cycle returned is (0.1, 0.5): R0 = 0.2, range 0.4 K.
  History small = through_crack(20, 5.0);
  Curve d;
  ASSERT_EQ(FtgSpectrumFNKLife(&small.rec, &kUnit, &kUnit, sp, 0, 0.3, &f, 0, 1.0, 0, 0, &d.n,
                               d.cycles, d.length, &th, &crit),
            -1);
  double want;
  ThresholdDK(0.3, (double)0.1f / (double)0.5f, 0, &f, &want);
  EXPECT_DOUBLE_EQ(th, want);
  EXPECT_TRUE(d.untouched());
  FtgFreeSpectrum(sp);
}

TEST(FtgLife, OneOverloadRetardsGrowthThroughItsZone) {
  // Constant K 20, C 1e-9, n 3, ys 58, plane strain: an overload of 1.5
  // (K 30) first, then 20,000 cycles of 1.0.
  std::vector<double> a{0.1, 0.2, 0.3}, k{20, 20, 20};
  History h(a, k);
  _FtgParisDataRec p = paris(58);
  _FtgSpectrum* sp = spectrum_from(
      "1 2 1\n1 1\n3 b\n1 1\n2 1\n1 20000\n1 base\n1 overload\n0 1\n0 1.5\n");
  Curve plain, retarded;
  ASSERT_EQ(FtgSpectrumParisLife(&h.rec, &kUnit, &kUnit, sp, 0.2, &p, 0, 0, &plain.n,
                                 plain.cycles, plain.length), 1);
  ASSERT_EQ(FtgSpectrumParisLife(&h.rec, &kUnit, &kUnit, sp, 0.2, &p, 1, 0, &retarded.n,
                                 retarded.cycles, retarded.length), 1);
  double extra = retarded.cycles[retarded.n - 1] - plain.cycles[plain.n - 1];

  // Through the zone the effective range is 2 K_b - K_OL sqrt(1 - x/r_OL).
  const double ys = 58, Kb = 20, Kol = 30;
  double r_ol = (Kol / ys) * (Kol / ys) / (6 * M_PI), r_b = (Kb / ys) * (Kb / ys) / (6 * M_PI);
  double L = r_ol - r_b;
  auto zone = [&](double x0) {
    const int n = 200000;
    double sum = 0, dx = (L - x0) / n;
    for (int i = 0; i < n; ++i) {
      double x = x0 + (i + 0.5) * dx;
      sum += dx / (kC * std::pow(2 * Kb - Kol * std::sqrt(1 - x / r_ol), 3));
    }
    return sum;
  };
  double unretarded = L / (kC * 8000);
  EXPECT_NEAR(zone(0), 3154, 1);
  EXPECT_NEAR(unretarded, 986, 1);
  // The overload cycle itself grows the crack by C K_OL^3 before the zone.
  double x0 = kC * std::pow(Kol, 3);
  double want = zone(x0) - (L - x0) / (kC * 8000);
  EXPECT_NEAR(extra, want, 0.02 * zone(0));
  EXPECT_NEAR(extra + unretarded, 3154, 0.02 * 3154);
  FtgFreeSpectrum(sp);
}

}  // namespace
