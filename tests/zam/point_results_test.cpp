// Displacements and stresses at points inside a solved model, asked for by
// the point commands of a points file and answered by the "jint" run from
// the stored solution: the unit cube under uniaxial tension, whose interior
// field is linear.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "support/run_program.h"
#include "support/tmpdir.h"
#include "zam_testing.h"

namespace {

const std::string kData = ZAM_TEST_DATA;
const double kE = 1000.0, kNu = 0.25, kSigma = 10.0;

using zt::has;

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

kt::RunResult run(const kt::TempDir& dir, std::vector<std::string> args) {
  kt::RunOptions opt;
  opt.cwd = dir.path();
  opt.timeout_s = 120;
  args.insert(args.begin(), CGE_ZAM);
  return kt::run_program(args, opt);
}

struct P {
  double x, y, z;
};

std::string points_file(const char* command, const std::vector<P>& pts, const std::string& out) {
  std::ostringstream s;
  s << command << "\n" << pts.size() << "\n";
  char line[128];
  for (const P& p : pts) {
    std::snprintf(line, sizeof line, " %f %f %f\n", p.x, p.y, p.z);
    s << line;
  }
  s << out << "\n";
  return s.str();
}

// The cube solved; its points, from near a corner to the centre.
class PointResults : public testing::Test {
 protected:
  void SetUp() override {
    dir.write("cube.zam", kt::read_file(kData + "/cube.zam"));
    const kt::RunResult r = run(dir, {"-file", "cube"});
    ASSERT_EQ(r.exit_code, 0) << r.out;
  }
  kt::TempDir dir;
  const std::vector<P> inside = {{0.5, 0.5, 0.5}, {0.25, 0.3, 0.7}, {0.1, 0.1, 0.1},
                                 {0.9, 0.2, 0.95}, {0.5, 0.02, 0.5}};
};

TEST_F(PointResults, DisplacementsAndStressesInsideTheCubeAreTheClosedForm) {
  dir.write("pts.zam", points_file("cd_dump_disp_at_points", inside, "pts.zam.pt_disp") +
                           points_file("cd_dump_stress_at_points", inside, "pts.zam.pt_stress"));
  const kt::RunResult r = run(dir, {"dump", "jint", "pts.zam", "./cube.l.zamout"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  // the displacement file as computeJIntegral reads it
  std::FILE* fp = std::fopen(dir.file("pts.zam.pt_disp").c_str(), "r");
  ASSERT_NE(fp, nullptr);
  char w1[64], w2[64], w3[64];
  int n = 0;
  ASSERT_EQ(std::fscanf(fp, "%63s %63s %d %63s", w1, w2, &n, w3), 4);
  ASSERT_EQ(n, int(inside.size()));
  for (const P& p : inside) {
    char a[64], b[64];
    int id;
    float x, y, z, u, v, w;
    ASSERT_EQ(std::fscanf(fp, "%63s %d %f %f %f %63s %g %g %g", a, &id, &x, &y, &z, b, &u, &v, &w),
              9);
    const double scale = kSigma / kE;
    EXPECT_NEAR(u, -kNu * kSigma * p.x / kE, 1e-4 * scale) << p.x << " " << p.y << " " << p.z;
    EXPECT_NEAR(v, -kNu * kSigma * p.y / kE, 1e-4 * scale);
    EXPECT_NEAR(w, kSigma * p.z / kE, 1e-4 * scale);
  }
  std::fclose(fp);
  // the stress file as computeUCCI reads it: xx, xy, xz, yy, yz, zz
  fp = std::fopen(dir.file("pts.zam.pt_stress").c_str(), "r");
  ASSERT_NE(fp, nullptr);
  ASSERT_EQ(std::fscanf(fp, "%63s %63s %d %63s", w1, w2, &n, w3), 4);
  ASSERT_EQ(n, int(inside.size()));
  for (size_t i = 0; i < inside.size(); ++i) {
    float x, y, z;
    double s[6];
    ASSERT_EQ(std::fscanf(fp, "%g %g %g %lg %lg %lg %lg %lg %lg", &x, &y, &z, &s[0], &s[1], &s[2],
                          &s[3], &s[4], &s[5]),
              9);
    EXPECT_NEAR(x, inside[i].x, 1e-6);
    for (int c = 0; c < 5; ++c) EXPECT_NEAR(s[c], 0.0, 1e-3 * kSigma) << i << " " << c;
    EXPECT_NEAR(s[5], kSigma, 1e-3 * kSigma) << i;
  }
  std::fclose(fp);
}

// A point on the surface and one outside the cube are named and counted;
// the run ends with status 1 and writes no answer, not even those of the
// requests that could be answered.
TEST_F(PointResults, PointsOnTheBoundaryOrOutsideAreErrorsAndNothingIsWritten) {
  std::vector<P> pts = inside;
  pts.push_back({0.5, 0.5, 1.0});
  pts.push_back({2.0, 2.0, 2.0});
  dir.write("pts.zam", points_file("cd_dump_stress_at_points", inside, "good.pt_stress") +
                           points_file("cd_dump_disp_at_points", pts, "pts.zam.pt_disp"));
  const kt::RunResult r = run(dir, {"dump", "jint", "pts.zam", "./cube.l.zamout"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(has(r.out, "cd_dump_disp_at_points: point 6 (0.5, 0.5, 1) lies on the boundary of region 1"))
      << r.out;
  EXPECT_TRUE(has(r.out, "cd_dump_disp_at_points: point 7 (2, 2, 2) lies outside every region"))
      << r.out;
  EXPECT_TRUE(has(r.out, "ERROR COUNT =  2")) << r.out;
  EXPECT_FALSE(exists(dir.file("pts.zam.pt_disp")));
  EXPECT_FALSE(exists(dir.file("good.pt_stress")));
}

// The run's command line and files: each failure ends with status 1 and
// says what failed.
TEST_F(PointResults, RunWithoutItsFilesFailsWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string points;  // written to pts.zam when not empty
    const char* message;
  };
  const std::string good = points_file("cd_dump_disp_at_points", inside, "pts.zam.pt_disp");
  const Case cases[] = {
      {{"dump", "jint", "pts.zam"}, good, "Flag jint needs a points file and a solution file"},
      {{"dump", "jint", "pts.zam", "./cube.zam"}, good, "is no .l.zamout or .q.zamout file"},
      {{"dump", "jint", "none.zam", "./cube.l.zamout"}, good, "File none.zam could not be opened"},
      {{"dump", "jint", "pts.zam", "./other.l.zamout"}, good, "File ./other.zam could not be opened"},
      {{"dump", "jint", "pts.zam", "./cube.l.zamout"}, "cd_cf_edge\n 1 2\n",
       "No cd_dump_disp_at_points or cd_dump_stress_at_points in pts.zam"},
      {{"dump", "jint", "pts.zam", "./cube.l.zamout"}, "cd_dump_disp_at_points\n2\n 0.5 0.5 0.5\n x y z\nout\n",
       "cd_dump_disp_at_points: argument line not readable"},
      {{"dump", "jint", "pts.zam", "./cube.l.zamout"}, "cd_dump_disp_at_points\n0\nx.pt_disp\n",
       "cd_dump_disp_at_points: number of points out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    dir.write("pts.zam", c.points);
    const kt::RunResult r = run(dir, c.args);
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_TRUE(has(r.out, c.message)) << r.out;
    EXPECT_FALSE(exists(dir.file("pts.zam.pt_disp")));
  }
}

}  // namespace
