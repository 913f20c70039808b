// The J-integral of a penny crack from the boundary-element solution, end
// to end: the penny sample's cube with a penny remeshed with quadratic
// elements, solved by cge_zam; then, in the program holding the model and
// its results, the J-integral points written by the crack's selector, the
// solver started on them for their displacements, and the factors of every
// front point from the J-integral over the rosettes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "CrkObj/crk_ptsif.h"
#include "Err/err.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_batch.h"
#include "Ugn/ugn_filebox.h"
#include "support/crack_blocks_ait.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

constexpr double kPi = 3.14159265358979;

int subdivisions = 24;
int answer_int(const char*, int* v) {
  *v = subdivisions;
  return 1;
}
int answer_float(const char*, float*) { return 0; }

// Runs f with standard input read from a file holding text.
template <typename F>
void with_input(const std::string& path, const std::string& text, F f) {
  std::FILE* w = std::fopen(path.c_str(), "w");
  ASSERT_NE(w, nullptr);
  std::fputs(text.c_str(), w);
  std::fclose(w);
  const int fd = open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  const int saved = dup(0);
  dup2(fd, 0);
  close(fd);
  clearerr(stdin);
  f();
  dup2(saved, 0);
  close(saved);
  clearerr(stdin);
}

// The three factors of every "K1=..., K2=..., K3=..." line.
std::vector<std::vector<double>> factors(const std::string& out) {
  std::vector<std::vector<double>> k;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) {
    double a, b, c;
    if (std::sscanf(l.c_str(), "K1=%lf, K2=%lf, K3=%lf", &a, &b, &c) == 3) k.push_back({a, b, c});
  }
  return k;
}

class JintPenny : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    keep_ = crk_jint_dialogs;
    crk_jint_dialogs = {answer_int, answer_float, nullptr};
    const char* path = std::getenv("PATH");
    keep_path_ = path ? path : "";
    std::string dir = CGE_ZAM_EXE;
    dir.resize(dir.rfind('/'));
    setenv("PATH", (dir + ":" + keep_path_).c_str(), 1);
  }
  void TearDown() override {
    crk_jint_dialogs = keep_;
    UgnSetFileBoxName(nullptr);
    setenv("PATH", keep_path_.c_str(), 1);
    kt::crk_program_clear();
    err_reset();
  }
  CrkJIntDialogs keep_{};
  std::string keep_path_;
};

// The penny of radius a with 12 front elements (a short solve in the
// sanitized build; the rosette radius, the crack's tolerance, is then
// 0.64 a), turned by tilt degrees about the x axis: the factors printed by
// computeJIntegral, one triple a front point, into *k.
void penny_factors(double a, double tilt, std::vector<std::vector<double>>* k) {
  const int front = 12;
  kt::TempDir dir;
  for (const char* f : {"block.dat", "steel.mat"})
    dir.write(f, kt::read_file(std::string(KALV_DATA_DIR "/penny/") + f));
  kt::RunOptions opt;
  opt.env_unset = {"DISPLAY"};
  opt.cwd = dir.path();
  opt.timeout_s = 900;
  kt::RunResult r = kt::run_program(
      {PENNY_SAMPLE_EXE, "--refined", dir.path(), std::to_string(front), std::to_string(a),
       std::to_string(tilt)},
      opt);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  r = kt::run_program({CGE_ZAM_EXE, "-quad", "-nostress", "-file", "block"}, opt);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;

  const std::string here = std::filesystem::current_path();
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  const char* argv[] = {"kalvern", "-sifs", "block.afys", "-zam", "block.q.zamout"};
  testing::internal::CaptureStdout();
  const int read = gbl_kalv_batch_compute_sifs(5, const_cast<char**>(argv));
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(read, 1) << out;
  const std::vector<OdcObject> cracks = gbl_auto_cracks_3d();
  ASSERT_EQ(cracks.size(), 1u);
  OdcObject crack = cracks[0];
  Vertex* tip = reinterpret_cast<Vertex*>(OdcSendMsg(crack, "getTipVertex", 0));
  Edge* edge = gbl_auto_front_edge(tip);
  ASSERT_NE(edge, nullptr);
  UgnSetFileBoxName("pts");
  testing::internal::CaptureStdout();
  const long wrote = OdcSendMsg(crack, "getJIntegralPts", OdcPtrArg(edge));
  out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(wrote, 1) << out;
  long ran = 0;
  testing::internal::CaptureStdout();
  with_input(dir.file("answers1"), "block.q.zamout\npts\n",
             [&] { ran = OdcSendMsg(crack, "doJIntegralZAM"); });
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(ran, 1) << out;
  EXPECT_NE(out.find("Finished computing displacements!"), std::string::npos) << out;
  long computed = 0;
  testing::internal::CaptureStdout();
  with_input(dir.file("answers2"), "pts\n",
             [&] { computed = OdcSendMsg(crack, "computeJIntegral", OdcPtrArg(edge)); });
  out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(chdir(here.c_str()), 0);
  EXPECT_EQ(computed, 1) << out;
  *k = factors(out);
  ASSERT_EQ(k->size(), size_t(subdivisions + 1));
}

TEST_F(JintPenny, FactorsOfEveryFrontPointFromTheSolversPointDisplacements) {
  const double a = 2.0;
  std::vector<std::vector<double>> k;
  penny_factors(a, 0.0, &k);
  ASSERT_FALSE(HasFatalFailure());
  // Every point is computed. The factors are alike along the front, mode I
  // (K_II, K_III within 4 % of K_I on the mid-element points of so coarse a
  // front), and near the closed form 2 sigma sqrt(a / pi) of a penny in an
  // unbounded body even with the rosette radius, the crack's tolerance, at
  // 0.64 a: the strain along the front that the opening makes is taken into
  // the rosette's stresses (left out, K_I was 1.20 to 1.22 of it here).
  const double exact = 2 * 100.0 * std::sqrt(a / kPi);
  std::vector<double> ratio;
  for (const auto& f : k) {
    ASSERT_TRUE(std::isfinite(f[0]) && std::isfinite(f[1]) && std::isfinite(f[2]));
    ratio.push_back(f[0] / exact);
    EXPECT_LT(std::fabs(f[1]), 0.04 * f[0]);
    EXPECT_LT(std::fabs(f[2]), 0.04 * f[0]);
  }
  std::sort(ratio.begin(), ratio.end());
  EXPECT_NEAR(ratio[ratio.size() / 2], 1.0, 0.03);
  EXPECT_GT(ratio.front(), 0.97);
  EXPECT_LT(ratio.back(), 1.06);
}

TEST_F(JintPenny, FactorsOfThePennyTurnedBy45Degrees) {
  // Tension sigma on the cube, the penny's normal at 45 degrees to it: a
  // normal stress and a shear of sigma / 2 on its plane. In an unbounded
  // body K_I = 2 s sqrt(a / pi), and with the front angle w from the shear's
  // direction K_II = 4 t sqrt(a / pi) cos w / (2 - nu), K_III = -(1 - nu)
  // times that with sin w: the two shear factors' shares of their peaks
  // add up to one in squares at every point.
  const double a = 2.0, nu = 0.3, s = 50.0;
  std::vector<std::vector<double>> k;
  penny_factors(a, 45.0, &k);
  ASSERT_FALSE(HasFatalFailure());
  const double k1 = 2 * s * std::sqrt(a / kPi);
  const double k2 = 4 * s * std::sqrt(a / kPi) / (2 - nu), k3 = (1 - nu) * k2;
  double peak2 = 0.0, peak3 = 0.0;
  for (const auto& f : k) {
    ASSERT_TRUE(std::isfinite(f[0]) && std::isfinite(f[1]) && std::isfinite(f[2]));
    EXPECT_NEAR(f[0] / k1, 1.0, 0.05);
    const double shares = std::hypot(f[1] / k2, f[2] / k3);
    EXPECT_GT(shares, 0.8);
    EXPECT_LT(shares, 1.05);
    peak2 = std::max(peak2, std::fabs(f[1]));
    peak3 = std::max(peak3, std::fabs(f[2]));
  }
  EXPECT_NEAR(peak2 / k2, 1.0, 0.03);
  // K_III by displacement correlation over so wide a rosette falls short
  // (0.83 here, 0.97 with 48 front elements at 0.16 a)
  EXPECT_GT(peak3 / k3, 0.8);
  EXPECT_LT(peak3 / k3, 1.0);
}

}  // namespace
