// Crack closure of point stresses: the calibration integral, the ideal
// fields, the search for the integration length, the stress transform and
// the reader of the solver's point stresses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CrkObj/crk_crack.h"

namespace {

constexpr double kG1 = 0.2113248;
constexpr double kG2 = 0.7886751;

// Stress and displacement tables of the ideal fields with factors K on a
// line of nd parts, length L (material E, nu).
struct Tables {
  std::vector<double> s, d;
  const double (*stress() const)[6] { return reinterpret_cast<const double(*)[6]>(s.data()); }
  const double (*disp() const)[6] { return reinterpret_cast<const double(*)[6]>(d.data()); }
};

Tables ideal_tables(int nd, double L, const double K[3], double E, double nu) {
  Tables t;
  t.s.assign(static_cast<size_t>(nd) * 6, 0.0);
  t.d.assign(static_cast<size_t>(nd) * 6, 0.0);
  const double dl = L / nd;
  const double c[3] = {1 - nu * nu, 1 - nu * nu, 1 + nu};
  const double g[2] = {kG1, kG2};
  for (int row = 0; row < nd; ++row)
    for (int m = 0; m < 3; ++m)
      for (int q = 0; q < 2; ++q) {
        // Stress at (row + g) D ahead; displacement at L - (row + g) D behind.
        double sg, dd;
        field1((row + g[q]) * dl, K[m], L, c[m], E, &sg, &dd);
        t.s[static_cast<size_t>(row) * 6 + 2 * m + q] = std::fabs(sg);
        t.d[static_cast<size_t>(row) * 6 + 2 * m + q] = std::fabs(dd);
      }
  return t;
}

TEST(CrkUcci, CalibrationIntegralMatchesClosedForm) {
  double m = 0.0;
  get_mult1(2, 6, 8, 1.0, &m);
  EXPECT_NEAR(m, M_PI / 6.0, 1e-6);
  // Scales with the length: x j/r .. x k/r of sqrt((x - s)/s) is x times
  // the integral over j/r .. k/r.
  double m2 = 0.0;
  get_mult1(2, 6, 8, 2.5, &m2);
  EXPECT_NEAR(m2, 2.5 * M_PI / 6.0, 1e-5);
}

TEST(CrkUcci, IdealFieldsFollowTheSquareRootLaws) {
  double s1, d1, s4, d4;
  field1(0.01, 100.0, 0.2, 0.91, 1000.0, &s1, &d1);
  field1(0.04, 100.0, 0.2, 0.91, 1000.0, &s4, &d4);
  EXPECT_NEAR(s1, 100.0 / std::sqrt(2 * M_PI * 0.01), 1e-3 * s1);
  EXPECT_NEAR(s1 / s4, 2.0, 1e-6);
  EXPECT_NEAR(d1, 4 * 0.91 / 1000.0 * 100.0 / std::sqrt(2 * M_PI) * std::sqrt(0.19), 1e-6 * d1);
  EXPECT_NEAR(d4 / d1, std::sqrt(0.16 / 0.19), 1e-6);
}

struct SifCase {
  const char* name;
  double K[3];
  int nd;
};

TEST(CrkUcci, FactorsOfIdealFieldsComeBack) {
  const SifCase cases[] = {
      {"pure mode I", {100.0, 0.0, 0.0}, 16},
      {"pure mode I, nd 8", {100.0, 0.0, 0.0}, 8},
      {"mixed modes", {100.0, 40.0, 20.0}, 24},
  };
  const double E = 1000.0, nu = 0.3, L = 0.4;
  for (const SifCase& c : cases) {
    SCOPED_TRACE(c.name);
    Tables t = ideal_tables(c.nd, L, c.K, E, nu);
    CrkUcciCache cache;
    crk_ucci_cache(c.nd, L, &cache);
    CrkUcciResult res;
    crk_ucci_point(cache, nu, E, t.stress(), t.disp(), &res);
    ASSERT_EQ(res.found, 1);
    for (int m = 0; m < 3; ++m) {
      if (c.K[m] == 0.0) {
        EXPECT_EQ(res.K[m], 0.0) << "mode " << m + 1;
      } else {
        EXPECT_NEAR(res.K[m], c.K[m], 0.005 * c.K[m]) << "mode " << m + 1;
      }
    }
    EXPECT_GE(res.r, 8);
    EXPECT_LE(res.r, c.nd);
    EXPECT_EQ(res.j + res.k, res.r);
  }
}

TEST(CrkUcci, EightDivisionsGiveTwoCandidates) {
  CrkUcciCache cache;
  crk_ucci_cache(8, 1.0, &cache);
  std::set<std::pair<int, int>> used;
  for (size_t i = 0; i < cache.mult.size(); ++i)
    if (cache.mult[i] != 0.0) used.insert({8 + static_cast<int>(i) / 9, static_cast<int>(i) % 9});
  EXPECT_EQ(used, (std::set<std::pair<int, int>>{{8, 2}, {8, 3}}));
  double m2, m3;
  get_mult1(2, 6, 8, 1.0, &m2);
  get_mult1(3, 5, 8, 1.0, &m3);
  EXPECT_EQ(cache.mult[2], m2);
  EXPECT_EQ(cache.mult[3], m3);
}

TEST(CrkUcci, NoCandidateGivesNoFactors) {
  const double K[3] = {100.0, 0.0, 0.0};
  // Fewer than eight divisions: no integration length to try.
  Tables few = ideal_tables(7, 1.0, K, 1000.0, 0.3);
  CrkUcciCache cache;
  crk_ucci_cache(7, 1.0, &cache);
  CrkUcciResult res;
  crk_ucci_point(cache, 0.3, 1000.0, few.stress(), few.disp(), &res);
  EXPECT_EQ(res.found, 0);
  // No mode above 0.01.
  Tables zero = ideal_tables(12, 1.0, K, 1000.0, 0.3);
  std::fill(zero.s.begin(), zero.s.end(), 0.0);
  crk_ucci_cache(12, 1.0, &cache);
  crk_ucci_point(cache, 0.3, 1000.0, zero.stress(), zero.disp(), &res);
  EXPECT_EQ(res.found, 0);
}

TEST(CrkUcci, DeviationMeasuresTheMisfit) {
  const double K[3] = {100.0, 0.0, 0.0};
  const int nd = 12;
  Tables t = ideal_tables(nd, 1.0, K, 1000.0, 0.3);
  double dev[3], total = -1.0;
  const double Kfit[3] = {100.0, 0.0, 0.0};
  ASSERT_EQ(deviation(3, 7, 10, nd, 1.0, 0.3, 1000.0, Kfit, t.stress(), t.disp(), dev, &total), 1);
  EXPECT_LT(total, 1e-3);
  // Ten per cent too high a factor: the products are 21 per cent off.
  const double Khigh[3] = {110.0, 0.0, 0.0};
  ASSERT_EQ(deviation(3, 7, 10, nd, 1.0, 0.3, 1000.0, Khigh, t.stress(), t.disp(), dev, &total),
            1);
  EXPECT_NEAR(total, 21.0, 0.01);
  EXPECT_EQ(dev[1], 0.0);
  EXPECT_EQ(dev[2], 0.0);
}

TEST(CrkUcci, StressTransformPicksNormalAndShears) {
  // s: xx, yy, zz, xy, yz, xz.
  const double s[6] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  // Rows e1, e3, e2 with e1 = x, e2 = y, e3 = z.
  const double id[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  double out[3];
  stress_transform(id, s, out);
  EXPECT_DOUBLE_EQ(out[0], 2.0);  // yy: normal on the plane y = 0
  EXPECT_DOUBLE_EQ(out[1], 4.0);  // xy
  EXPECT_DOUBLE_EQ(out[2], 5.0);  // zy
  // Crack plane normal along z, e1 = x, e3 = -y.
  const double rz[3][3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
  stress_transform(rz, s, out);
  EXPECT_DOUBLE_EQ(out[0], 3.0);
  EXPECT_DOUBLE_EQ(out[1], 6.0);
  EXPECT_DOUBLE_EQ(out[2], -5.0);
  // Turned 45 degrees about z: e1 = (x + y)/sqrt 2, e2 = z, e3 = (x - y)/sqrt 2.
  const double h = std::sqrt(0.5);
  const double r45[3][3] = {{h, h, 0}, {h, -h, 0}, {0, 0, 1}};
  stress_transform(r45, s, out);
  EXPECT_NEAR(out[0], 3.0, 1e-12);
  EXPECT_NEAR(out[1], h * (6.0 + 5.0), 1e-12);
  EXPECT_NEAR(out[2], h * (6.0 - 5.0), 1e-12);
}

TEST(CrkUcci, DirectionCosineRoundsToSinglePrecision) {
  const double x[3] = {1, 0, 0};
  const double d[3] = {2, 2, 0};
  double c = 0.0;
  direction_cosine(x, d, &c);
  EXPECT_NEAR(c, std::sqrt(0.5), 1e-12);
  const double tiny[3] = {1.0 + 1e-12, 0, 0};
  direction_cosine(tiny, x, &c);
  EXPECT_EQ(c, 1.0);
}

std::FILE* text_file(const std::string& text) {
  std::FILE* fp = std::tmpfile();
  std::fputs(text.c_str(), fp);
  std::rewind(fp);
  return fp;
}

TEST(CrkUcci, StressResultsReadInFileOrder) {
  std::FILE* fp = text_file(
      "STRESS COUNT 2 END\n"
      "0.1 0.2 0.3 11 12 13 22 23 33\n"
      "1 2 3 -1 -2 -3 -4 -5 -6\n");
  std::vector<double> s;
  std::vector<GeoPoint> p;
  std::string err;
  ASSERT_EQ(crk_read_point_stresses(fp, 2, &s, &p, &err), 1) << err;
  std::fclose(fp);
  // Kept as xx, yy, zz, xy, yz, xz.
  EXPECT_EQ(s, (std::vector<double>{11, 22, 33, 12, 23, 13, -1, -4, -6, -2, -5, -3}));
  ASSERT_EQ(p.size(), 2u);
  EXPECT_FLOAT_EQ(p[0].y, 0.2f);
  EXPECT_FLOAT_EQ(p[1].z, 3.0f);
}

TEST(CrkUcci, BadStressResultsAreRefusedWithoutChange) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"STRESS COUNT 3 END\n1 2 3 1 2 3 4 5 6\n1 2 3 1 2 3 4 5 6\n", "holds 3 points, not 2"},
      {"STRESS COUNT 2 END\n1 2 3 1 2 3 4 5 6\n1 2 3 1 2 3\n", "point 2 is missing"},
      {"STRESS COUNT 2 END\n1 2 3 1 2 3 4 5 6\n1 2 3 1 x 3 4 5 6\n", "point 2 is missing"},
      {"STRESS COUNT\n", "no header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::FILE* fp = text_file(c.text);
    std::vector<double> s{7.0};
    std::vector<GeoPoint> p(1, GeoPoint{9, 9, 9});
    std::string err;
    EXPECT_EQ(crk_read_point_stresses(fp, 2, &s, &p, &err), 0);
    std::fclose(fp);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(s, std::vector<double>{7.0});
    EXPECT_EQ(p[0].x, 9.0f);
  }
}

}  // namespace
