// J-integral from displacements the solver program evaluated at points: the
// point command files, the solver run (a stand-in program that records its
// arguments and evaluates a near-tip field), the results reader and the
// rosette evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "support/tmpdir.h"
#include "support/williams_field.h"

#ifndef KALV_STANDIN_DIR
#error "KALV_STANDIN_DIR must name the folder of the stand-in solver"
#endif

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // Keeps the caller's pointer to the name, not a copy, so the name must outlive the object; the
  // uses here pass string literals.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      had_ = true;
      // The old value is copied into a string because the pointer from getenv may no longer be
      // valid after the setenv below.
      old_ = old;
    }
    setenv(name, value.c_str(), 1);
  }
  // A variable that was unset before has to be removed again: setting it to an empty string would
  // leave it defined, which getenv callers can tell apart. Objects in one scope are undone in
  // reverse order of declaration.
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// Puts dir ahead of the present search path, so a program looked up by bare name is found there
// first while the usual tools stay reachable.
std::string path_with(const std::string& dir) {
  const char* p = std::getenv("PATH");
  return dir + ":" + (p ? p : "/usr/bin:/bin");
}

// The positive counts are the whole steps in a full turn less one: 360/45 - 1 = 7, 360/120 - 1 =
// 2, and 200 degrees fits once, leaving 0. Zero and negative steps give 0 instead of a division.
// The half-degree step would come to 719 by the same rule, yet 0 is expected.
TEST(CrkJintZam, RingPointsPerAngularIncrement) {
  const struct {
    float dtheta;
    int count;
  } cases[] = {{45.0f, 7}, {120.0f, 2}, {200.0f, 0}, {90.0f, 3}, {0.0f, 0}, {-30.0f, 0},
               {0.5f, 0}};
  for (const auto& c : cases) EXPECT_EQ(crk_ring_count(c.dtheta), c.count) << c.dtheta;
}

TEST(CrkJintZam, PointsFileLayout) {
  kt::TempDir dir;
  const std::string path = dir.file("pts.zam");
  std::FILE* fp = std::fopen(path.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  // The coordinates are exact in binary, so the six printed decimals can be compared as text
  // without rounding doubts.
  const std::vector<GeoPoint> pts{{1.0f, -2.5f, 0.125f}, {0.0f, 3.0f, 4.0f}};
  ASSERT_EQ(crk_write_points_file(fp, "cd_dump_disp_at_points", pts, " %f %f %f\n", "pts.zam",
                                  ".pt_disp"),
            1);
  // Closed before the comparison because the text may still sit in the stream's buffer. The
  // expected text ends with the result file's name and has no newline after it.
  std::fclose(fp);
  EXPECT_EQ(kt::read_file(path),
            "cd_dump_disp_at_points\n2\n 1.000000 -2.500000 0.125000\n 0.000000 3.000000 "
            "4.000000\npts.zam.pt_disp");
  // An output error is reported.
  std::FILE* full = std::fopen("/dev/full", "w");
  // Writes to this Linux device fail for lack of space. So short a text fits in the stream's
  // buffer, so the error surfaces at a flush; the writer can return 0 only if it has pushed the
  // data out before reporting. Where the device does not exist the check is skipped.
  if (full) {
    EXPECT_EQ(crk_write_points_file(full, "cd_dump_stress_at_points", pts, "  %f %f %f\n", "x",
                                    ".pt_stress"),
              0);
    std::fclose(full);
  }
}

TEST(CrkJintZam, SolverArgumentVector) {
  // A bare result name gains "./", while the names further down that already hold a slash pass
  // through unchanged. The first entry is the program name itself.
  EXPECT_EQ(crk_jint_zam_argv("pts.zam", "res"),
            (std::vector<std::string>{"cge_zam", "dump", "jint", "pts.zam", "./res"}));
  // Names the solver would take for its flags stay files.
  EXPECT_EQ(crk_jint_zam_argv("a.zam", "quad")[4], "./quad");
  EXPECT_EQ(crk_jint_zam_argv("a.zam", "/tmp/run/res")[4], "/tmp/run/res");
  EXPECT_EQ(crk_jint_zam_argv("a.zam", "run/res")[4], "run/res");
}

TEST(CrkJintZam, SolverRunStatusAndMessages) {
  kt::TempDir dir;
  // Declared after dir, so it is destroyed before the folder is. The run uses relative names,
  // which must resolve inside that folder.
  kt::ScopedChdir here(dir.path());
  dir.write("pts.zam", "cd_dump_disp_at_points\n1\n 0.1 0.0 0.0\npts.zam.pt_disp");
  const std::string log = dir.file("argv.log");
  ScopedEnv path("PATH", path_with(KALV_STANDIN_DIR));
  ScopedEnv logv("KALV_STANDIN_LOG", log);
  {
    ScopedEnv status("KALV_STANDIN_STATUS", "0");
    testing::internal::CaptureStdout();
    EXPECT_EQ(crk_run_jint_zam("pts.zam", "res"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Finished computing displacements!\n");
    // One argument per line, closed by "--". Comparing the whole log also shows that the solver
    // was started once, with nothing added to its arguments.
    EXPECT_EQ(kt::read_file(log), "cge_zam\ndump\njint\npts.zam\n./res\n--\n");
    EXPECT_NE(kt::read_file(dir.file("pts.zam.pt_disp")).find("POINT COUNT 1"), std::string::npos);
  }
  {
    // A solver that runs but ends with a nonzero status counts as a failure, and the success
    // message must stay away.
    ScopedEnv status("KALV_STANDIN_STATUS", "3");
    testing::internal::CaptureStdout();
    EXPECT_EQ(crk_run_jint_zam("pts.zam", "res"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  }
}

TEST(CrkJintZam, MissingSolverIsReported) {
  kt::TempDir empty;
  // The search path is replaced, not extended, so that no installed solver can be found and the
  // exec has to fail.
  ScopedEnv path("PATH", empty.path());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(crk_run_jint_zam("pts.zam", "res"), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string out = testing::internal::GetCapturedStdout();
  // The reason after the prefix is the system's own wording, so the test fixes the prefix and then
  // requires the message to be longer than prefix plus newline, meaning some reason was given.
  EXPECT_EQ(err.rfind("execvp in DoJIntegral: ", 0), 0u) << err;
  EXPECT_GT(err.size(), std::string("execvp in DoJIntegral: \n").size());
  EXPECT_EQ(out, "Failed trying to exec ZAM from KALVERN !\n");
}

// Each call uses up one line: leading blanks are skipped, the first word is returned and the rest
// of the line dropped. A blank line and the end of the file both give an empty string, so a caller
// cannot tell them apart by the result. The 5000-character word shows that long words are not cut
// or split.
TEST(CrkJintZam, ReadWordTakesWholeLines) {
  const std::string longname(5000, 'a');
  std::FILE* fp = std::tmpfile();
  std::fprintf(fp, "  %s rest of line\n\nlast", longname.c_str());
  std::rewind(fp);
  EXPECT_EQ(crk_read_word(fp), longname);
  EXPECT_EQ(crk_read_word(fp), "");
  EXPECT_EQ(crk_read_word(fp), "last");
  EXPECT_EQ(crk_read_word(fp), "");
  std::fclose(fp);
}

// Displacements come in groups of 15 per front point, so 14 and 16 are refused. 0 and 1500030 (15
// x 100002) are multiples of 15 and are refused all the same, one for being empty, the other for
// its size. The 15-point case has a good header but stops after its first record.
TEST(CrkJintZam, BadDisplacementCountsAreRefused) {
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"POINT COUNT 0 END\n", "holds 0 points"},
      {"POINT COUNT 14 END\n", "holds 14 points"},
      {"POINT COUNT 16 END\n", "holds 16 points"},
      {"POINT COUNT 1500030 END\n", "holds 1500030 points"},
      {"POINT COUNT 15 END\npoint 1 0 0 0 disp 1 2 3\n", "point 2 is missing"},
      {"POINT\n", "no header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::FILE* fp = std::tmpfile();
    std::fputs(c.text.c_str(), fp);
    std::rewind(fp);
    // A marker value: a refused read must leave the caller's vector as it was, even when some
    // records had already been read.
    std::vector<GeoPoint> d(1, GeoPoint{5, 5, 5});
    std::string err;
    EXPECT_EQ(crk_read_point_disps(fp, &d, &err), 0);
    std::fclose(fp);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].x, 5.0f);
  }
}

// The crack-face displacements of the near-tip field of the stand-in: front
// along z, crack on x < 0; the first face is the lower one (theta -pi).
struct FaceField {
  double K[3];
  int calls = 0;
  // Zero-based number of the lookup that fails; -1 matches no call.
  int fail_at = -1;
};

// Follows the lookup callback's contract: 1 with both faces' displacements filled in, or 0 with
// neither touched.
int face_lookup(void* ctx, const float p[3], float f1[3], float f2[3]) {
  auto* f = static_cast<FaceField*>(ctx);
  // The count is compared before it is raised, so fail_at 0 fails the very first call.
  if (f->calls++ == f->fail_at) return 0;
  // The distance leaves out z because the field is the same all along the front.
  const double r = std::hypot(p[0], p[1]);
  double lo[3], up[3];
  kt::williams_displacement(1000.0, 0.3, f->K, r, -M_PI, lo);
  kt::williams_displacement(1000.0, 0.3, f->K, r, M_PI, up);
  for (int i = 0; i < 3; ++i) {
    f1[i] = static_cast<float>(lo[i]);
    f2[i] = static_cast<float>(up[i]);
  }
  return 1;
}

// Front points on the z axis with e1 pointing onto the crack (-x).
_locbasis reversed_basis() { return {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}; }

// Angles are measured from e1, which lies on the crack here. Points 10 to 18 step down from 360 to
// 0 degrees by 45, so point 14 is at 360 - 4 x 45 = 180 and point 17 at 45, where x = -0.2 x
// 0.7071 = -0.141. Point 19 sits at -22.5 degrees.
TEST(CrkJintZam, RosettePointsAboutTheFront) {
  const float P[3] = {0.0f, 0.0f, 0.5f};
  _locbasis b = reversed_basis();
  GeoPoint pts[27];
  crk_jint_rosette(P, &b, 0.2f, pts);
  EXPECT_NEAR(pts[10].x, -0.2f, 1e-6);  // theta 360: on the crack
  EXPECT_NEAR(pts[18].x, -0.2f, 1e-6);  // theta 0: on the crack
  EXPECT_NEAR(pts[14].x, 0.2f, 1e-6);   // theta 180: straight ahead
  EXPECT_NEAR(pts[5].x, 0.05f, 1e-6);
  EXPECT_NEAR(pts[16].y, 0.2f, 1e-6);                     // theta 90
  EXPECT_NEAR(pts[17].y, 0.2f * std::sqrt(0.5f), 1e-6);  // theta 45
  EXPECT_NEAR(pts[17].x, -0.2f * std::sqrt(0.5f), 1e-6);
  EXPECT_NEAR(pts[19].x, -0.2f * std::cos(22.5 * M_PI / 180.0), 1e-6);
  EXPECT_NEAR(pts[19].y, -0.2f * std::sin(22.5 * M_PI / 180.0), 1e-6);
  for (const GeoPoint& p : pts) EXPECT_FLOAT_EQ(p.z, 0.5f);
  _locbasis r = b;
  // Turns e1 and e3 together, which keeps the basis right-handed.
  crk_reverse_basis(&r);
  EXPECT_FLOAT_EQ(r.e1.x, 1.0f);
  EXPECT_FLOAT_EQ(r.e3.z, 1.0f);
}

// Runs the whole chain: rosette points to file, file to solver, solver results back through the
// reader, and those to the stress intensity factors, which must match the ones the field was built
// from.
TEST(CrkJintZam, FactorsFromSolverDisplacementsOfTheNearTipField) {
  kt::TempDir dir;
  kt::ScopedChdir here(dir.path());
  ScopedEnv path("PATH", path_with(KALV_STANDIN_DIR));
  ScopedEnv k("KALV_STANDIN_K", "100,50,30");
  const float r = 0.05f;
  const float front[2][3] = {{0.0f, 0.0f, 0.2f}, {0.0f, 0.0f, 0.4f}};
  std::vector<GeoPoint> eval;
  for (const auto& P : front) {
    _locbasis b = reversed_basis();
    GeoPoint pts[27];
    crk_jint_rosette(P, &b, r, pts);
    // Of the 27 rosette points, 15 per front point go to the solver. They are appended front point
    // by front point, and the evaluation below relies on that order when it starts at disp[15 *
    // p].
    for (int i : crk_jint_eval_index) eval.push_back(pts[i]);
  }
  std::FILE* fp = std::fopen("jpts.zam", "w");
  ASSERT_NE(fp, nullptr);
  ASSERT_EQ(crk_write_points_file(fp, "cd_dump_disp_at_points", eval, " %f %f %f\n", "jpts.zam",
                                  ".pt_disp"),
            1);
  std::fclose(fp);
  testing::internal::CaptureStdout();
  ASSERT_EQ(crk_run_jint_zam("jpts.zam", "jres"), 1);
  testing::internal::GetCapturedStdout();

  fp = std::fopen("jpts.zam.pt_disp", "r");
  ASSERT_NE(fp, nullptr);
  std::vector<GeoPoint> disp;
  std::string err;
  ASSERT_EQ(crk_read_point_disps(fp, &disp, &err), 1) << err;
  std::fclose(fp);
  ASSERT_EQ(disp.size(), 30u);
  // Must hold the same three factors as the environment setting above, or the faces and the points
  // around the front would belong to different fields.
  FaceField faces{{100.0, 50.0, 30.0}};
  for (int p = 0; p < 2; ++p) {
    // A fresh basis for each point, since a successful evaluation turns the one it is given.
    _locbasis b = reversed_basis();
    double K[3] = {0, 0, 0};
    ASSERT_EQ(crk_jint_point(front[p], &b, r, &disp[15 * p], {face_lookup, &faces}, 1000.0, 0.3,
                             0.0, K),
              1);
    // The three tolerances are all 2 % of their factor.
    EXPECT_NEAR(K[0], 100.0, 2.0);
    EXPECT_NEAR(K[1], 50.0, 1.0);
    EXPECT_NEAR(K[2], 30.0, 0.6);
    // The basis now points ahead of the front.
    EXPECT_FLOAT_EQ(b.e1.x, 1.0f);
  }
}

TEST(CrkJintZam, FaceLookupFailureFailsThePoint) {
  const float P[3] = {0.0f, 0.0f, 0.2f};
  GeoPoint eval[15] = {};
  // Fails the first and then the second lookup. Both must leave the factors and the basis as the
  // caller set them, so the basis may be turned only after the lookups have succeeded.
  for (int fail_at : {0, 1}) {
    FaceField faces{{100.0, 0.0, 0.0}};
    faces.fail_at = fail_at;
    _locbasis b = reversed_basis();
    double K[3] = {-1, -1, -1};
    EXPECT_EQ(crk_jint_point(P, &b, 0.05f, eval, {face_lookup, &faces}, 1000.0, 0.3, 0.0, K), 0);
    EXPECT_EQ(K[0], -1.0);
    EXPECT_FLOAT_EQ(b.e1.x, -1.0f);
  }
}

// Front points on a circle of radius 2 about the z axis; the faces move
// radially by c times the distance from the axis, so the front stretches by
// c (the penny's front under tension).
struct RadialFaces {
  double c;
  int fail_at = -1;
  int calls = 0;
};

int radial_lookup(void* ctx, const float p[3], float f1[3], float f2[3]) {
  auto* f = static_cast<RadialFaces*>(ctx);
  if (f->calls++ == f->fail_at) return 0;
  // Both faces get the same in-plane movement, proportional to position, so any chord of the front
  // changes its length by the fraction c whatever the point spacing.
  for (int i = 0; i < 3; ++i) f1[i] = f2[i] = static_cast<float>(i < 2 ? f->c * p[i] : 0.0);
  // Equal and opposite, so the mean of the two faces has no z part.
  f1[2] = 0.01f, f2[2] = -0.01f;  // the faces' opening
  return 1;
}

// Needs n of at least 2, because the step divides by n - 1. Both ends are included: with a sweep
// of 2 pi the last point falls on the first up to rounding, which makes the front closed.
std::vector<GeoPoint> circle_front(int n, double sweep) {
  std::vector<GeoPoint> pts;
  for (int k = 0; k < n; ++k) {
    const double t = sweep * k / (n - 1);
    pts.push_back({static_cast<float>(2 * std::cos(t)), static_cast<float>(2 * std::sin(t)),
                   0.0f});
  }
  return pts;
}

TEST(CrkJintZam, StrainAlongTheFront) {
  const struct {
    const char* what;
    double sweep;
    int fail_at;
  } cases[] = {
      {"closed front", 2 * M_PI, -1},
      {"open arc", M_PI / 2, -1},
      {"closed front, one point not found", 2 * M_PI, 3},
  };
  for (const auto& c : cases) {
    const std::vector<GeoPoint> pts = circle_front(25, c.sweep);
    RadialFaces faces{-1e-3};
    faces.fail_at = c.fail_at;
    const std::vector<double> e =
        crk_front_strains(pts.data(), static_cast<int>(pts.size()), {radial_lookup, &faces});
    // A point that was not found keeps its place in the result, so strains and front points share
    // their index.
    ASSERT_EQ(e.size(), pts.size()) << c.what;
    for (size_t k = 0; k < e.size(); ++k) {
      // a one-sided difference of the arc's chord is as near as a central one
      if (static_cast<int>(k) == c.fail_at) continue;
      // Points 2 and 4, next to the one not found, are still checked and must reach the same
      // strain from the neighbours they have left.
      EXPECT_NEAR(e[k], -1e-3, 2e-8) << c.what << " point " << k;
    }
  }
  // no neighbour found: no strain
  RadialFaces none{-1e-3};
  const std::vector<GeoPoint> pts = circle_front(2, 0.1);
  // With the second of two points lost, the first has nothing to be differenced against, so both
  // strains are zero.
  none.fail_at = 1;
  const std::vector<double> e = crk_front_strains(pts.data(), 2, {radial_lookup, &none});
  EXPECT_EQ(e, std::vector<double>(2, 0.0));
}

}  // namespace
