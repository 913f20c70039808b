// The bundled penny sample's model file is what its builder makes of the
// sample's inputs today (only the dates of the file's header may differ).
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Gbl/gbl_testing.h"
#include "support/run_program.h"
#include "support/tmpdir.h"
#include "support/zam_files.h"

namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(PennySample, RebuiltModelFileMatchesTheBundledOne) {
  kt::TempDir dir;
  for (const char* f : {"block.dat", "steel.mat"})
    dir.write(f, kt::read_file(std::string(KALV_DATA_DIR "/penny/") + f));
  kt::RunOptions opt;
  opt.env_unset = {"DISPLAY"};
  const kt::RunResult r = kt::run_program({PENNY_SAMPLE_EXE, dir.path()}, opt);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(kt::read_file(dir.file("penny.flaw")), kt::read_file(KALV_DATA_DIR "/penny/penny.flaw"));
  const std::vector<std::string> got = lines(kt::read_file(dir.file("block.afys")));
  const std::vector<std::string> want = lines(kt::read_file(KALV_DATA_DIR "/penny/block.afys"));
  ASSERT_EQ(got.size(), want.size());
  ASSERT_GT(got.size(), 6u);
  // Lines 5 and 6 of the header hold the dates the file was made and changed.
  for (size_t i = 0; i < got.size(); ++i) {
    if (i != 4 && i != 5) {
      ASSERT_EQ(got[i], want[i]) << "line " << i + 1;
    }
  }
}

// The sample solved with its quadratic elements: the crack faces open as a
// penny in an unbounded body under the far stress, within 2.5 % wherever the
// faces lie inside 0.9 of the radius (the front is a polygon of 24 chords),
// and the stress intensity factors by displacement correlation one element
// row behind the front (r = 0.25 a with the sample's 24 front elements),
// extrapolated to the front with a second reading at r / 4, within 3 % of
// 2 sigma sqrt(a / pi) (read at r alone they came out at sqrt(1 - r / 2a)
// of it, 0.92 to 0.97).
TEST(PennySample, QuadraticSolutionOpensTheCrackAsTheClosedForm) {
  kt::TempDir dir;
  for (const char* f : {"block.afys", "block.dat", "steel.mat", "penny.flaw"})
    dir.write(f, kt::read_file(std::string(KALV_DATA_DIR "/penny/") + f));
  kt::RunOptions opt;
  opt.env_unset = {"DISPLAY"};
  opt.cwd = dir.path();
  opt.timeout_s = 900;  // the sanitized solver takes minutes
  kt::RunResult r = kt::run_program({PENNY_SAMPLE_EXE, "--quad-zam", dir.path()}, opt);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  r = kt::run_program({CGE_ZAM_EXE, "-quad", "-nostress", "-file", "block"}, opt);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;

  const double E = 200000, nu = 0.3, sigma = 100, a = 1;
  const kt::Mesh mesh = kt::read_mesh(kt::read_file(dir.file("block.zam")));
  const kt::Solution s = kt::read_solution(kt::read_file(dir.file("block.q.zamout")));
  // the normal displacements of each crack-face position, both faces
  std::map<std::pair<long, long>, std::vector<double>> at;
  for (const auto& [e, list] : mesh.elements) {
    if (!s.u.count(e)) continue;
    for (size_t k = 0; k < list.size() && k < s.u.at(e).size(); ++k) {
      const kt::Vec& x = mesh.nodes.at(list[k]);
      if (std::fabs(x.v[2]) > 1e-6 || std::hypot(x.v[0], x.v[1]) > 0.9 * a) continue;
      at[{std::lround(x.v[0] * 1e5), std::lround(x.v[1] * 1e5)}].push_back(s.u.at(e)[k].v[2]);
    }
  }
  ASSERT_GT(at.size(), 50u);
  for (const auto& [key, w] : at) {
    ASSERT_GE(w.size(), 2u);
    const double rho = std::hypot(key.first * 1e-5, key.second * 1e-5);
    const double exact = 8 * (1 - nu * nu) * sigma * std::sqrt(a * a - rho * rho) / (M_PI * E);
    const double opening = *std::max_element(w.begin(), w.end()) - *std::min_element(w.begin(), w.end());
    EXPECT_NEAR(opening / exact, 1.0, 0.025) << "at radius " << rho;
  }

  r = kt::run_program({KALVERN_EXE, "-sifs", "block.afys", "-zam", "block.q.zamout"}, opt);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  // The first table of the file: a header, then one row per front point.
  const std::vector<std::string> sifs = lines(kt::read_file(dir.file("block.SIFs")));
  const double k_exact = 2 * sigma * std::sqrt(a / M_PI);
  size_t rows = 0;
  for (size_t i = 1; i < sifs.size(); ++i) {
    std::istringstream in(sifs[i]);
    double position, k1;
    if (!(in >> position >> k1)) break;
    ++rows;
    EXPECT_GT(k1 / k_exact, 0.97) << sifs[i];
    EXPECT_LT(k1 / k_exact, 1.03) << sifs[i];
  }
  EXPECT_EQ(rows, 25u);
}

}  // namespace

namespace {

// The sample's block with its side faces cut at z = 5 and an interior face
// there: two regions of the same steel, the penny inside the lower one.
std::string cut_block() {
  struct Face {
    const char* name;
    float p[4][3];
  };
  auto sides = [](float z0, float z1, std::vector<Face>* out) {
    out->push_back({"x_low", {{-10, -10, z0}, {-10, -10, z1}, {-10, 10, z1}, {-10, 10, z0}}});
    out->push_back({"x_high", {{10, -10, z0}, {10, 10, z0}, {10, 10, z1}, {10, -10, z1}}});
    out->push_back({"y_low", {{-10, -10, z0}, {10, -10, z0}, {10, -10, z1}, {-10, -10, z1}}});
    out->push_back({"y_high", {{-10, 10, z0}, {-10, 10, z1}, {10, 10, z1}, {10, 10, z0}}});
  };
  std::vector<Face> faces;
  sides(-10, 5, &faces);
  sides(5, 10, &faces);
  faces.push_back({"z_low", {{-10, -10, -10}, {-10, 10, -10}, {10, 10, -10}, {10, -10, -10}}});
  faces.push_back({"z_high", {{-10, -10, 10}, {10, -10, 10}, {10, 10, 10}, {-10, 10, 10}}});
  std::ostringstream t;
  t << "0.001\n";
  for (const Face& f : faces) {
    t << f.name << " 1\n4\n";
    for (const auto& p : f.p) t << p[0] << " " << p[1] << " " << p[2] << "\n";
  }
  t << "cut 4\n4\n-10 -10 5\n10 -10 5\n10 10 5\n-10 10 5\nEND -1\n";
  return t.str();
}

// The model in dir solved with quadratic elements: K_I at each front point.
std::vector<double> solved_k1(const kt::TempDir& dir) {
  kt::RunOptions opt;
  opt.env_unset = {"DISPLAY"};
  opt.cwd = dir.path();
  opt.timeout_s = 600;
  kt::RunResult r = kt::run_program({PENNY_SAMPLE_EXE, "--quad-zam", dir.path()}, opt);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  r = kt::run_program({CGE_ZAM_EXE, "-quad", "-nostress", "-file", "block"}, opt);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("ERROR"), std::string::npos) << r.out;
  r = kt::run_program({KALVERN_EXE, "-sifs", "block.afys", "-zam", "block.q.zamout"}, opt);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  std::vector<double> k1;
  const std::vector<std::string> sifs = lines(kt::read_file(dir.file("block.SIFs")));
  for (size_t i = 1; i < sifs.size(); ++i) {
    std::istringstream in(sifs[i]);
    double position, k;
    if (!(in >> position >> k)) break;
    k1.push_back(k);
  }
  return k1;
}

// The penny inside the lower of two regions of one steel: the interface
// changes K_I by less than 0.5 % at every front point. Two models meshed
// and solved: the optimized build only.
TEST(PennySample, PennyInTheLowerOfTwoRegionsGivesTheSameStressIntensity) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "two quadratic penny models take the sanitized solver too long";
#endif
  kt::TempDir one, two;
  for (const char* f : {"block.afys", "block.dat", "steel.mat", "penny.flaw"})
    one.write(f, kt::read_file(std::string(KALV_DATA_DIR "/penny/") + f));
  two.write("block.dat", cut_block());
  two.write("steel.mat", kt::read_file(KALV_DATA_DIR "/penny/steel.mat"));
  kt::RunOptions opt;
  opt.env_unset = {"DISPLAY"};
  opt.timeout_s = 600;
  const kt::RunResult built = kt::run_program({PENNY_SAMPLE_EXE, two.path()}, opt);
  ASSERT_EQ(built.exit_code, 0) << built.err;
  const std::vector<double> k_one = solved_k1(one), k_two = solved_k1(two);
  ASSERT_EQ(k_one.size(), 25u);
  ASSERT_EQ(k_two.size(), k_one.size());
  // both regions named, with the steel each
  const std::string zam = kt::read_file(two.file("block.zam"));
  EXPECT_NE(zam.find("cd_region_properties\n 1 200000 0.3\ncd_region_properties\n 2 200000 0.3\n"),
            std::string::npos);
  double worst = 0.0;
  for (size_t i = 0; i < k_one.size(); ++i) {
    EXPECT_NEAR(k_two[i] / k_one[i], 1.0, 0.005) << "front point " << i;
    worst = std::max(worst, std::fabs(k_two[i] / k_one[i] - 1.0));
  }
  std::printf("largest relative difference of K_I %g\n", worst);
}

}  // namespace
