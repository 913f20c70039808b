// Displacements and stresses at points inside a solved model, asked for by
// the point commands of a points file and answered by the "jint" run from
// the stored solution: the unit cube under uniaxial tension, whose interior
// field is linear.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <cstdio>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "support/run_program.h"
#include "support/tmpdir.h"
#include "support/zam_files.h"
#include "zam_testing.h"

namespace {

const std::string kData = ZAM_TEST_DATA;
const double kE = 1000.0, kNu = 0.25, kSigma = 10.0;

using zt::has;
using kt::Vec;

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

namespace {

// Lame's thick cylinder: a quarter of the tube a <= r <= b, 0 <= z <= h,
// under the pressure p inside, free outside, held on its two cut planes and
// its two ends by symmetry (plane strain), meshed with curved eight-node
// elements; its displacements and stresses are the closed form
//   sigma_rr = A - B / r^2, sigma_tt = A + B / r^2, sigma_zz = 2 nu A,
//   u_r = (1 + nu) / E ((1 - 2 nu) A r + B / r),
// A = p a^2 / (b^2 - a^2), B = p a^2 b^2 / (b^2 - a^2).
constexpr double kA = 1.0, kB = 2.0, kH = 1.0, kP = 10.0;

std::string lame_model() {
  std::ostringstream out;
  out.precision(15);
  out << "cd_clear_domain\n 0\ncd_region_properties\n 1 " << kE << " " << kNu << "\n";
  std::map<std::tuple<long, long, long>, int> ids;
  auto node = [&](const Vec& x) {
    const auto key = std::make_tuple(std::lround(x.v[0] * 1e7), std::lround(x.v[1] * 1e7),
                                     std::lround(x.v[2] * 1e7));
    auto it = ids.find(key);
    if (it != ids.end()) return it->second;
    const int id = static_cast<int>(ids.size()) + 1;
    ids[key] = id;
    out << "cd_define_node\n " << id << " " << x.v[0] << " " << x.v[1] << " " << x.v[2] << "\n";
    return id;
  };
  int element = 0;
  // one face: its map of [0, 1]^2, divisions, outward normal at a point,
  // and the conditions (kinds, and the traction for a point)
  auto face = [&](const std::function<Vec(double, double)>& X, int ns, int nt,
                  const std::function<Vec(const Vec&)>& outward, int kind,
                  const std::function<Vec(const Vec&)>& traction) {
    for (int i = 0; i < ns; ++i)
      for (int j = 0; j < nt; ++j) {
        auto at = [&](double di, double dj) { return X((i + di) / ns, (j + dj) / nt); };
        std::vector<Vec> corner = {at(0, 0), at(1, 0), at(1, 1), at(0, 1)};
        std::vector<Vec> mid = {at(0.5, 0), at(1, 0.5), at(0.5, 1), at(0, 0.5)};
        const Vec c = at(0.5, 0.5), su = at(0.6, 0.5), sd = at(0.4, 0.5), tu = at(0.5, 0.6),
                  td = at(0.5, 0.4);
        double du[3], dv[3], n[3];
        for (int k = 0; k < 3; ++k) du[k] = su.v[k] - sd.v[k], dv[k] = tu.v[k] - td.v[k];
        n[0] = du[1] * dv[2] - du[2] * dv[1];
        n[1] = du[2] * dv[0] - du[0] * dv[2];
        n[2] = du[0] * dv[1] - du[1] * dv[0];
        const Vec o = outward(c);
        std::vector<Vec> list;
        if (n[0] * o.v[0] + n[1] * o.v[1] + n[2] * o.v[2] > 0)
          list = {corner[0], corner[1], corner[2], corner[3], mid[0], mid[1], mid[2], mid[3]};
        else
          list = {corner[0], corner[3], corner[2], corner[1], mid[3], mid[2], mid[1], mid[0]};
        std::vector<int> nodes;
        for (const Vec& x : list) nodes.push_back(node(x));
        out << "cd_define_element\n " << ++element << " 8";
        for (int id : nodes) out << " " << id;
        out << "\ncd_element_regions\n " << element << " 1 0\n";
        for (size_t slot = 1; slot <= 8; ++slot) {
          const Vec t = traction(list[slot - 1]);
          for (int axis = 1; axis <= 3; ++axis)
            out << "cd_simple_bc\n " << element << " " << slot << " " << axis << " " << kind << " "
                << (kind == 8 ? 0.0 : t.v[axis - 1]) << "\n";
        }
      }
  };
  auto cyl = [](double r) {
    return [r](double s, double t) {
      const double th = 0.5 * M_PI * s;
      return Vec{{r * std::cos(th), r * std::sin(th), kH * t}};
    };
  };
  auto radial = [](const Vec& x) {
    const double r = std::hypot(x.v[0], x.v[1]);
    return Vec{{x.v[0] / r, x.v[1] / r, 0.0}};
  };
  auto none = [](const Vec&) { return Vec{{0, 0, 0}}; };
  const int nth = 8, nz = 3, nr = 3;
  face(cyl(kA), nth, nz, [&](const Vec& x) { Vec r = radial(x); return Vec{{-r.v[0], -r.v[1], 0}}; },
       4, [&](const Vec& x) { Vec r = radial(x); return Vec{{kP * r.v[0], kP * r.v[1], 0}}; });
  face(cyl(kB), nth, nz, radial, 4, none);
  // the planes y = 0 and x = 0
  face([](double s, double t) { return Vec{{kA + (kB - kA) * s, 0, kH * t}}; }, nr, nz,
       [](const Vec&) { return Vec{{0, -1, 0}}; }, 8, none);
  face([](double s, double t) { return Vec{{0, kA + (kB - kA) * s, kH * t}}; }, nr, nz,
       [](const Vec&) { return Vec{{-1, 0, 0}}; }, 8, none);
  // the ends z = 0 and z = h
  for (double z : {0.0, kH})
    face(
        [z](double s, double t) {
          const double r = kA + (kB - kA) * s, th = 0.5 * M_PI * t;
          return Vec{{r * std::cos(th), r * std::sin(th), z}};
        },
        nr, nth, [z](const Vec&) { return Vec{{0, 0, z == 0.0 ? -1.0 : 1.0}}; }, 8, none);
  out << "cd_finish_domain\n";
  return out.str();
}

TEST(PointResultsLame, ThickCylinderUnderPressureInsideIsLamesField) {
  kt::TempDir dir;
  dir.write("tube.zam", lame_model());
  kt::RunResult r = run(dir, {"-quad", "-nostress", "-file", "tube"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  // points at least 0.4 from every face; elements of 0.2 to 0.4
  const std::vector<P> pts = {{1.5 * std::cos(M_PI / 4), 1.5 * std::sin(M_PI / 4), 0.5},
                              {1.4 * std::cos(M_PI / 6), 1.4 * std::sin(M_PI / 6), 0.5},
                              {1.6 * std::cos(M_PI / 3), 1.6 * std::sin(M_PI / 3), 0.45}};
  dir.write("pts.zam", points_file("cd_dump_disp_at_points", pts, "pts.zam.pt_disp") +
                           points_file("cd_dump_stress_at_points", pts, "pts.zam.pt_stress"));
  r = run(dir, {"dump", "jint", "pts.zam", "./tube.q.zamout"});
  ASSERT_EQ(r.exit_code, 0) << r.out;
  const double A = kP * kA * kA / (kB * kB - kA * kA), B = A * kB * kB;
  auto ur = [&](double rr) { return (1 + kNu) / kE * ((1 - 2 * kNu) * A * rr + B / rr); };
  std::istringstream du(kt::read_file(dir.file("pts.zam.pt_disp")));
  std::istringstream ds(kt::read_file(dir.file("pts.zam.pt_stress")));
  std::string w1, w2, w3;
  int n = 0;
  du >> w1 >> w2 >> n >> w3;
  ASSERT_EQ(n, 3);
  ds >> w1 >> w2 >> n >> w3;
  ASSERT_EQ(n, 3);
  for (const P& p : pts) {
    std::string a, b;
    int id;
    double x, y, z, u[3], s[6];
    du >> a >> id >> x >> y >> z >> b >> u[0] >> u[1] >> u[2];
    ds >> x >> y >> z >> s[0] >> s[1] >> s[2] >> s[3] >> s[4] >> s[5];
    ASSERT_TRUE(du && ds);
    const double rr = std::hypot(p.x, p.y), c = p.x / rr, sn = p.y / rr;
    SCOPED_TRACE(rr);
    const double scale = ur(kA);
    EXPECT_NEAR(u[0], ur(rr) * c, 1e-4 * scale);
    EXPECT_NEAR(u[1], ur(rr) * sn, 1e-4 * scale);
    EXPECT_NEAR(u[2], 0.0, 1e-4 * scale);
    const double srr = A - B / (rr * rr), stt = A + B / (rr * rr);
    // xx, xy, xz, yy, yz, zz
    const double want[6] = {srr * c * c + stt * sn * sn, (srr - stt) * c * sn, 0.0,
                            srr * sn * sn + stt * c * c, 0.0, 2 * kNu * A};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(s[k], want[k], 1e-3 * kP) << k;
  }
}

}  // namespace
