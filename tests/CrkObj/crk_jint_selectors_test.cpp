// The J-integral selectors on crack blocks: ring points and J-integral
// points written for the boundary-element solver, and the finite-element
// rosettes placed at geometry points, mesh nodes and mesh-edge midpoints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "CrkObj/crk_capture.h"
#include "CrkObj/crk_sif_testing.h"
#include "CrkObj/jint.h"
#include "Gbl/gbl_modchk.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_mem.h"
#include "support/tmpdir.h"
#include "support/williams_field.h"

namespace {

// Scripted answers of the selectors' dialogs, in order.
std::deque<int> int_answers;
std::deque<float> float_answers;
DgbCrkJIntOpt jint_answer;
bool jint_accept = true;
DgbCrkJIntOpt jint_preset;

int answer_int(const char*, int* v) {
  if (int_answers.empty()) return 0;
  *v = int_answers.front();
  int_answers.pop_front();
  return 1;
}
int answer_float(const char*, float* v) {
  if (float_answers.empty()) return 0;
  *v = float_answers.front();
  float_answers.pop_front();
  return 1;
}
int answer_jint(DgbCrkJIntOpt* o) {
  jint_preset = *o;
  if (!jint_accept) return 0;
  *o = jint_answer;
  return 1;
}

float dist(const GeoPoint& a, const GeoPoint& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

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

// Per front point of a selector's printout (each point's lines begin with
// the line holding `begins`; a prompt may come first on that line), the
// three numbers of its line holding `prefix`, read from there with
// `format`; empty for a point that printed none.
std::vector<std::vector<double>> per_point(const std::string& out, const char* begins,
                                           const char* prefix, const char* format) {
  std::vector<std::vector<double>> k;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) {
    if (l.find(begins) != std::string::npos) k.emplace_back();
    const size_t at = l.find(prefix);
    double a = 0, b = 0, c = 0;
    if (!k.empty() && at != std::string::npos &&
        std::sscanf(l.c_str() + at, format, &a, &b, &c) == 3)
      k.back() = {a, b, c};
  }
  return k;
}

GeoPoint point_of(const std::string& line) {
  GeoPoint p{};
  std::sscanf(line.c_str(), "%f %f %f", &p.x, &p.y, &p.z);
  return p;
}

class JintSelectors : public crk_sif_test::CrkSifProgram {
 protected:
  void SetUp() override {
    CrkSifProgram::SetUp();
    keep_ = crk_jint_dialogs;
    crk_jint_dialogs = {answer_int, answer_float, answer_jint};
    int_answers.clear();
    float_answers.clear();
    jint_accept = true;
  }
  void TearDown() override {
    crk_jint_dialogs = keep_;
    jint_SetPlnMode(0);
    UgnSetFileBoxName(nullptr);
    CrkSifProgram::TearDown();
  }
  void iso_material() {
    // The default constants: E 200000, nu 0.3.
    crk_sif_test::set_all_regions(crk_sif_test::add_material("iso", {}));
  }
  // The rosettes of the edge's front ("getFEMJIntegralPts").
  static int fem_points(OdcObject crack, Edge* edge, int* n, JPts** jp) {
    return static_cast<int>(
        OdcSendMsg(crack, "getFEMJIntegralPts", OdcPtrArg(edge), OdcPtrArg(n), OdcPtrArg(jp)));
  }
  CrkJIntDialogs keep_{};
  kt::TempDir dir;
};

TEST_F(JintSelectors, RingPointsReportAndStressCommandFile) {
  const kt::CrkBlockCrack c = kt::crk_through_block();
  ASSERT_TRUE(c.ok);
  Edge* edge = crk_sif_test::front_edge(c.crack);
  const std::string base = dir.file("ring");
  int_answers = {4};
  float_answers = {90.0f, 0.05f};
  UgnSetFileBoxName(base.c_str());
  ASSERT_EQ(OdcSendMsg(c.crack, "getPtsAroundCrkFrt", OdcPtrArg(edge)), 1);
  EXPECT_EQ(crk_sif_test::rec(c.crack)->crk_options->n_sdv, 4);
  const SifResp& r = crk_sif_test::rec(c.crack)->sif_resp[0];
  ASSERT_EQ(r.n_sdv, 4);
  const std::string report = kt::read_file(base + ".pts");
  const std::string head = std::string("\n# ") + crk_sif_test::rec(c.crack)->crack.name +
                           "\n#\tcrack_front:  0\n\n-1 FRTCOORD\n";
  EXPECT_EQ(report.substr(0, head.size()), head);
  EXPECT_EQ(report.substr(report.size() - 7), "\n-1 END");
  // Three ring points a front point at 90, 180 and 270 degrees, 0.05 away.
  const std::vector<std::string> cmd = lines_of(kt::read_file(base + ".pts.zam"));
  ASSERT_EQ(cmd.size(), 3u + 15u);
  EXPECT_EQ(cmd[0], "cd_dump_stress_at_points");
  EXPECT_EQ(cmd[1], "15");
  EXPECT_EQ(cmd.back(), base + ".pts.zam.pt_stress");
  for (int k = 0; k < 5; ++k)
    for (int j = 0; j < 3; ++j) {
      const std::string& l = cmd[2 + 3 * k + j];
      EXPECT_EQ(l.substr(0, 2), "  ") << l;
      EXPECT_NEAR(dist(point_of(l), r.pt_list[k]), 0.05f, 1e-5) << k << " " << j;
    }
  // The point at 180 degrees lies straight ahead, away from the crack.
  const GeoPoint ahead = point_of(cmd[2 + 1]);
  GeoPoint probe{r.pt_list[0].x - 0.05f * r.loc_triad[0].e1.x,
                 r.pt_list[0].y - 0.05f * r.loc_triad[0].e1.y,
                 r.pt_list[0].z - 0.05f * r.loc_triad[0].e1.z};
  EXPECT_LT(dist(ahead, probe), 1e-5);
}

TEST_F(JintSelectors, RingPointsRefusedWithoutPoints) {
  const kt::CrkBlockCrack c = kt::crk_through_block();
  ASSERT_TRUE(c.ok);
  Edge* edge = crk_sif_test::front_edge(c.crack);
  const struct {
    std::deque<int> ints;
    std::deque<float> floats;
  } cases[] = {{{}, {45, 0.05f}},       // count dialog cancelled
               {{0}, {45, 0.05f}},      // no subdivisions
               {{4}, {200, 0.05f}},     // no ring point fits
               {{4}, {-45, 0.05f}},     // angle not positive
               {{4}, {45, 0.0f}},       // distance not positive
               {{4}, {45}}};            // distance dialog cancelled
  for (const auto& cs : cases) {
    int_answers = cs.ints;
    float_answers = cs.floats;
    UgnSetFileBoxName(dir.file("never").c_str());
    EXPECT_EQ(OdcSendMsg(c.crack, "getPtsAroundCrkFrt", OdcPtrArg(edge)), 0);
    UgnSetFileBoxName(nullptr);
    EXPECT_EQ(std::fopen(dir.file("never.pts").c_str(), "r"), nullptr);
  }
}

TEST_F(JintSelectors, JIntegralPointsInsideTheModel) {
  const kt::CrkBlockCrack c = kt::crk_through_block();
  ASSERT_TRUE(c.ok);
  Edge* edge = crk_sif_test::front_edge(c.crack);
  crk_sif_test::rec(c.crack)->tolerance = 0.1f;
  const std::string base = dir.file("jpts");
  int_answers = {3};
  UgnSetFileBoxName(base.c_str());
  ASSERT_EQ(OdcSendMsg(c.crack, "getJIntegralPts", OdcPtrArg(edge)), 1);
  const std::vector<std::string> cmd = lines_of(kt::read_file(base + ".zam"));
  ASSERT_EQ(cmd.size(), 3u + 60u);
  EXPECT_EQ(cmd[0], "cd_dump_disp_at_points");
  EXPECT_EQ(cmd[1], "60");
  // The solver run and the evaluation take the name typed for this file.
  EXPECT_EQ(cmd.back(), base + ".zam.pt_disp");
  const SifResp& r = crk_sif_test::rec(c.crack)->sif_resp[0];
  const float t = crk_sif_test::rec(c.crack)->tolerance;
  for (int i = 0; i < 60; ++i) {
    const std::string& l = cmd[2 + i];
    EXPECT_EQ(l[0], ' ');
    EXPECT_NE(l[1], ' ');
    GeoPoint p = point_of(l);
    Region* reg = nullptr;
    EXPECT_EQ(gbl_chk_region(GEO, &p, &reg), 1) << i;
    // Inner points keep their distance; an end point may have moved.
    const int k = i / 15;
    if (k > 0 && k < 3) {
      EXPECT_NEAR(dist(p, r.pt_list[k]), t, 1e-4 * (1 + t)) << i;
    }
    // The end point on the block's face z = 1, whose points the region
    // test puts outside, moved inward.
    if (k == 0) {
      EXPECT_LT(p.z, 1.0f - 1e-4f) << i;
    }
  }
}

// Rosettes as wide as the block never fit, however far an end point moves.
TEST_F(JintSelectors, JIntegralPointsThatNeverFitAreRefused) {
  const kt::CrkBlockCrack c = kt::crk_through_block();
  ASSERT_TRUE(c.ok);
  Edge* edge = crk_sif_test::front_edge(c.crack);
  crk_sif_test::rec(c.crack)->tolerance = 0.5f;
  int_answers = {3};
  UgnSetFileBoxName(dir.file("wide").c_str());
  std::string echo;
  {
    crk_test::EchoCapture capture;
    EXPECT_EQ(OdcSendMsg(c.crack, "getJIntegralPts", OdcPtrArg(edge)), 0);
    echo = capture.text();
  }
  UgnSetFileBoxName(nullptr);
  EXPECT_EQ(echo,
            "ThreeDCrk:GetJIntegralPts -> the points about front point 0 do not fit in the "
            "model.\n");
  EXPECT_EQ(std::fopen(dir.file("wide.zam").c_str(), "r"), nullptr);
}

TEST_F(JintSelectors, FemRosettesAtGeometryPoints) {
  const kt::CrkBlockCrack c = kt::crk_through_block();
  ASSERT_TRUE(c.ok);
  Edge* edge = crk_sif_test::front_edge(c.crack);
  ThreeDCrkRec* rc = crk_sif_test::rec(c.crack);
  rc->crk_options->n_sdv = 7;
  jint_answer = {CRK_JINT_AT_GEOM_PTS, 4, 0.05f, 0, 0};
  int n = -1;
  JPts* jp = nullptr;
  ASSERT_EQ(fem_points(c.crack, edge, &n, &jp), 1);
  // The presets: mid-element points, the crack's subdivisions, 1.2 times
  // the tolerance, plotting on, plane strain.
  EXPECT_EQ(jint_preset.loc_opt, CRK_JINT_AT_MID_ELEM);
  EXPECT_EQ(jint_preset.n_sdv, 7);
  EXPECT_FLOAT_EQ(jint_preset.radius, 1.2f * rc->tolerance);
  EXPECT_EQ(jint_preset.plt, 1);
  EXPECT_EQ(jint_preset.pln_mode, 0);
  EXPECT_EQ(rc->crk_options->plt, 0);
  ASSERT_EQ(n, 5);
  ASSERT_NE(jp, nullptr);
  const SifResp& r = rc->sif_resp[0];
  for (int i = 0; i < n; ++i) {
    EXPECT_LT(dist(jp[i].pts[0], r.pt_list[i]), 1e-6) << i;
    EXPECT_FLOAT_EQ(jp[i].radius, 0.05f);
    EXPECT_NEAR(dist(jp[i].pts[14], jp[i].pts[0]), 0.05f, 1e-5);
    // e1 points onto the crack (x = 0.5, y < 0.5): the face points lie
    // on it, the point at 180 degrees ahead of the front.
    EXPECT_LT(dist(jp[i].pts[18], GeoPoint{0.5f, 0.45f, r.pt_list[i].z}), 1e-5) << i;
    EXPECT_LT(dist(jp[i].pts[10], jp[i].pts[18]), 1e-5) << i;
    EXPECT_LT(dist(jp[i].pts[14], GeoPoint{0.5f, 0.55f, r.pt_list[i].z}), 1e-5) << i;
  }
  utl_free(jp);
  // A cancelled dialog, and an edge on no front.
  jint_accept = false;
  EXPECT_EQ(fem_points(c.crack, edge, &n, &jp), 0);
  jint_accept = true;
  n = -1;
  EXPECT_EQ(fem_points(c.crack, nullptr, &n, &jp), 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(jp, nullptr);
}

// A closed front walked by mesh nodes ends with its start node twice; its
// mesh-edge midpoints are one fewer than the nodes.
TEST_F(JintSelectors, FemRosettesOnTheMeshOfAClosedFront) {
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(12, 0.2f, 4);
  ASSERT_TRUE(c.ok);
  iso_material();
  OdcSendMsg(c.crack, "setMeshCdPoints");
  Edge* edge = crk_sif_test::front_edge(c.crack);
  ThreeDCrkRec* rc = crk_sif_test::rec(c.crack);
  int nodes = 0;
  for (int loc : {CRK_JINT_AT_MESH_NODES, CRK_JINT_AT_MID_ELEM}) {
    SCOPED_TRACE(loc);
    jint_answer = {loc, 4, 0.02f, 0, 0};
    int n = -1;
    JPts* jp = nullptr;
    ASSERT_EQ(fem_points(c.crack, edge, &n, &jp), 1);
    ASSERT_GT(n, 3);
    ASSERT_NE(jp, nullptr);
    for (int i = 0; i < n; ++i) {
      const GeoPoint& p = jp[i].pts[0];
      const double rho = std::hypot(p.y - c.centre.y, p.z - c.centre.z);
      if (loc == CRK_JINT_AT_MESH_NODES) EXPECT_NEAR(rho, c.radius, 1e-4) << i;
      else EXPECT_LT(rho, c.radius + 1e-4) << i;
      // The tangent along the front, the normal across the crack plane.
      EXPECT_NEAR(std::fabs(jp[i].triad.e2.x), 1.0f, 1e-3) << i;
      EXPECT_NEAR(jp[i].triad.e3.x, 0.0f, 1e-3) << i;
      // e1 behind the front: toward the centre.
      EXPECT_LT(dist(jp[i].pts[10], c.centre), dist(p, c.centre)) << i;
    }
    if (loc == CRK_JINT_AT_MESH_NODES) {
      nodes = n;
      EXPECT_LT(dist(jp[0].pts[0], jp[n - 1].pts[0]), 1e-6);
      for (int i = 1; i < n - 1; ++i) EXPECT_GT(dist(jp[0].pts[0], jp[i].pts[0]), 1e-3) << i;
    } else {
      EXPECT_EQ(n, nodes - 1);
    }
    EXPECT_EQ(rc->sif_resp[0].n_sdv, n - 1);
    // Without finite-element results there is nothing to evaluate.
    EXPECT_EQ(OdcSendMsg(c.crack, "computeFEMJIntegral", OdcPtrArg(edge), n, OdcPtrArg(jp)), 0);
    utl_free(jp);
  }
}

TEST_F(JintSelectors, ComputeWithResultsFillsThePositions) {
  const kt::CrkBlockCrack c = kt::crk_through_block();
  ASSERT_TRUE(c.ok);
  iso_material();
  const GeoPoint nrm = kt::crk_main_normal(c);
  ASSERT_GT(kt::crk_fe_openings(c, [&](GeoPoint) { return GeoPoint{nrm.x * 1e-5f, nrm.y * 1e-5f, nrm.z * 1e-5f}; }), 0);
  Edge* edge = crk_sif_test::front_edge(c.crack);
  ThreeDCrkRec* rc = crk_sif_test::rec(c.crack);
  jint_answer = {CRK_JINT_AT_GEOM_PTS, 4, 0.05f, 0, 0};
  int n = -1;
  JPts* jp = nullptr;
  ASSERT_EQ(fem_points(c.crack, edge, &n, &jp), 1);
  ASSERT_EQ(n, 5);
  ASSERT_EQ(OdcSendMsg(c.crack, "computeFEMJIntegral", OdcPtrArg(edge), n, OdcPtrArg(jp)), 1);
  // Positions along the front from its start, the last one at most 1.
  const SifResp& r = rc->sif_resp[0];
  for (int i = 1; i < n; ++i) EXPECT_GT(r.csi[i], r.csi[i - 1]) << i;
  EXPECT_LE(r.csi[n - 1], 1.0f);
  EXPECT_NEAR(r.csi[n - 1] - r.csi[0], 1.0f, 1e-4);
  // The rosettes' triads were turned to point ahead of the front; the
  // front's own bases still point onto the crack.
  for (int i = 0; i < n; ++i) {
    const GeoPoint& a = jp[i].triad.e1;
    const GeoPoint& b = r.loc_triad[i].e1;
    EXPECT_NEAR(a.x * b.x + a.y * b.y + a.z * b.z, -1.0f, 1e-5) << i;
  }
  utl_free(jp);
}

// The near-tip field of a straight front in the frame the selectors
// evaluate in: a1 straight ahead, a2 the crack's normal, a3 = a1 x a2.
struct NearTipField {
  GeoPoint P{}, a1{}, a2{}, a3{};
  double E = 200000.0, nu = 0.3;
  double K[3] = {0, 0, 0};

  // The frame of a front basis whose e1 points onto the crack.
  NearTipField(const GeoPoint& at, const _locbasis& onto_crack, const double k[3]) : P(at) {
    a1 = {-onto_crack.e1.x, -onto_crack.e1.y, -onto_crack.e1.z};
    a2 = onto_crack.e2;
    a3 = {a1.y * a2.z - a1.z * a2.y, a1.z * a2.x - a1.x * a2.z, a1.x * a2.y - a1.y * a2.x};
    for (int i = 0; i < 3; ++i) K[i] = k[i];
  }
  static double dot(const GeoPoint& a, const GeoPoint& b) {
    return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
  }
  GeoPoint global(const double v[3]) const {
    return {float(v[0] * a1.x + v[1] * a2.x + v[2] * a3.x),
            float(v[0] * a1.y + v[1] * a2.y + v[2] * a3.y),
            float(v[0] * a1.z + v[1] * a2.z + v[2] * a3.z)};
  }
  void polar(const GeoPoint& p, double* r, double* theta) const {
    const GeoPoint d{p.x - P.x, p.y - P.y, p.z - P.z};
    const double x = dot(d, a1), y = dot(d, a2);
    *r = std::sqrt(x * x + y * y);
    *theta = std::atan2(y, x);
  }
  GeoPoint displacement(const GeoPoint& p) const {
    double r, theta, u[3];
    polar(p, &r, &theta);
    kt::williams_displacement(E, nu, K, r, theta, u);
    return global(u);
  }
  // A node of a crack-face element: its face by the normal, which points
  // out of the material (down on the upper face).
  GeoPoint face_displacement(const GeoPoint& p, const GeoPoint& normal) const {
    const GeoPoint d{p.x - P.x, p.y - P.y, p.z - P.z};
    const double behind = std::max(0.0, -dot(d, a1));
    double u[3];
    kt::williams_displacement(E, nu, K, behind, dot(normal, a2) < 0 ? M_PI : -M_PI, u);
    return global(u);
  }
  // The analysis model's crack faces take the field; the nodes given one.
  int give_crack_faces() const {
    return kt::crk_face_responses([this](const GeoPoint& p, const GeoPoint& n, float u[3]) {
      const GeoPoint d = face_displacement(p, n);
      u[0] = d.x, u[1] = d.y, u[2] = d.z;
    });
  }
  // Stresses in global axes: xx, yy, zz, xy, yz, zx.
  void stress(const GeoPoint& p, double out[6]) const {
    double r, theta, s[6];
    polar(p, &r, &theta);
    kt::williams_stress(nu, K, r, theta, s);
    const double L[3][3] = {{s[0], s[3], s[5]}, {s[3], s[1], s[4]}, {s[5], s[4], s[2]}};
    const GeoPoint* ax[3] = {&a1, &a2, &a3};
    double G[3][3] = {};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int a = 0; a < 3; ++a)
          for (int b = 0; b < 3; ++b)
            G[i][j] += (&ax[a]->x)[i] * L[a][b] * (&ax[b]->x)[j];
    out[0] = G[0][0], out[1] = G[1][1], out[2] = G[2][2];
    out[3] = G[0][1], out[4] = G[1][2], out[5] = G[2][0];
  }
};

// The points of a points command file (between the count and the name).
std::vector<GeoPoint> command_points(const std::string& path) {
  const std::vector<std::string> cmd = lines_of(kt::read_file(path));
  std::vector<GeoPoint> pts;
  for (size_t i = 2; i + 1 < cmd.size(); ++i) pts.push_back(point_of(cmd[i]));
  return pts;
}

// The rectangular crack whose straight side's analysis-model nodes lie at
// the distances the selectors look up behind the front: r = 0.125 for the
// J-integral, the crack-closure sample points of 8 divisions over 0.25.
kt::CrkBlockCrack sampled_strip() {
  std::vector<float> behind = {0.0f, 0.125f, 0.3f};
  const double dl = 0.25 / 8;
  for (int j = 0; j < 8; ++j)
    for (double g : {0.2113248, 0.7886751}) behind.push_back(float((j + g) * dl));
  std::sort(behind.begin(), behind.end());
  return kt::crk_strip_block(behind, {0.25f, 0.375f, 0.5f, 0.625f, 0.75f});
}

// The front points on the straight side away from its ends.
std::vector<int> straight_side_points(const SifResp& r) {
  std::vector<int> out;
  for (int k = 0; k <= r.n_sdv; ++k)
    if (std::fabs(r.pt_list[k].y - 0.5f) < 1e-5f && r.pt_list[k].z > 0.37f &&
        r.pt_list[k].z < 0.63f)
      out.push_back(k);
  return out;
}

// The selectors on the near-tip field of K = (100, 50, 30): the solver's
// displacements at the J-integral points and the crack faces' displacements
// in the analysis model.
TEST_F(JintSelectors, JIntegralOfTheNearTipFieldThroughTheSelectors) {
  const kt::CrkBlockCrack c = sampled_strip();
  ASSERT_TRUE(c.ok);
  iso_material();
  Edge* edge = crk_sif_test::front_edge(c.crack);
  ThreeDCrkRec* rc = crk_sif_test::rec(c.crack);
  rc->tolerance = 0.125f;
  const std::string base = dir.file("jpts");
  int_answers = {16};
  UgnSetFileBoxName(base.c_str());
  ASSERT_EQ(OdcSendMsg(c.crack, "getJIntegralPts", OdcPtrArg(edge)), 1);
  const SifResp& r = rc->sif_resp[0];
  const std::vector<int> side = straight_side_points(r);
  ASSERT_FALSE(side.empty());
  const double K[3] = {100.0, 50.0, 30.0};
  const NearTipField field(r.pt_list[side[0]], r.loc_triad[side[0]], K);
  ASSERT_NEAR(std::fabs(field.a1.y), 1.0f, 1e-6);
  ASSERT_GT(field.give_crack_faces(), 0);
  // The analysis model set the crack's tolerance from its mesh: back to
  // the rosette radius the points were placed with.
  rc->tolerance = 0.125f;
  const std::vector<GeoPoint> pts = command_points(base + ".zam");
  ASSERT_FALSE(pts.empty());
  ASSERT_EQ(pts.size() % 15, 0u);
  const size_t n = pts.size() / 15;
  {
    std::FILE* fp = std::fopen((base + ".zam.pt_disp").c_str(), "w");
    ASSERT_NE(fp, nullptr);
    std::fprintf(fp, "point displacements %d at\n", int(pts.size()));
    for (size_t i = 0; i < pts.size(); ++i) {
      const GeoPoint u = field.displacement(pts[i]);
      std::fprintf(fp, "pt %d %f %f %f disp %.9g %.9g %.9g\n", int(i + 1), double(pts[i].x),
                   double(pts[i].y), double(pts[i].z), double(u.x), double(u.y), double(u.z));
    }
    std::fclose(fp);
  }
  // The front's factors were computed before (no rebuild of its points).
  rc->sif_resp[0].sif_avail = CrkTrue;
  int ok = -1;
  testing::internal::CaptureStdout();
  with_input(dir.file("answers"), base + "\n", [&] {
    ok = int(OdcSendMsg(c.crack, "computeJIntegral", OdcPtrArg(edge)));
  });
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(ok, 1) << out;
  // Every front point prints its material, then its factors or why not.
  const auto k = per_point(out, "emod=", "K1=", "K1=%lf, K2=%lf, K3=%lf");
  ASSERT_EQ(k.size(), n) << out;
  for (int i : straight_side_points(rc->sif_resp[0])) {
    ASSERT_EQ(k[size_t(i)].size(), 3u) << i;
    SCOPED_TRACE(i);
    EXPECT_NEAR(k[size_t(i)][0], 100.0, 2.0) << out;
    EXPECT_NEAR(k[size_t(i)][1], 50.0, 1.0) << out;
    EXPECT_NEAR(k[size_t(i)][2], 30.0, 0.6) << out;
  }
  EXPECT_NE(out.find("emod=200000 nu=0.3\n"), std::string::npos);
}

// Crack closure of the solver's stresses ahead of the front with the
// analysis model's face displacements behind it, pure mode I.
TEST_F(JintSelectors, CrackClosureOfTheNearTipFieldThroughTheSelectors) {
  const kt::CrkBlockCrack c = sampled_strip();
  ASSERT_TRUE(c.ok);
  iso_material();
  Edge* edge = crk_sif_test::front_edge(c.crack);
  ThreeDCrkRec* rc = crk_sif_test::rec(c.crack);
  const std::string base = dir.file("ucci");
  const std::string answers = "16\n8\n0.25\n" + base + "\n";
  int ok = -1;
  testing::internal::CaptureStdout();
  with_input(dir.file("answers1"), answers,
             [&] { ok = int(OdcSendMsg(c.crack, "getUCCIPts", OdcPtrArg(edge))); });
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(ok, 1) << out;
  const SifResp& r = rc->sif_resp[0];
  const std::vector<int> side = straight_side_points(r);
  ASSERT_FALSE(side.empty());
  const double K[3] = {100.0, 0.0, 0.0};
  const NearTipField field(r.pt_list[side[0]], r.loc_triad[side[0]], K);
  ASSERT_GT(field.give_crack_faces(), 0);
  const std::vector<GeoPoint> pts = command_points(base + ".zam");
  ASSERT_FALSE(pts.empty());
  ASSERT_EQ(pts.size() % 16, 0u);
  const size_t n = pts.size() / 16;
  {
    std::FILE* fp = std::fopen((base + ".zam.pt_stress").c_str(), "w");
    ASSERT_NE(fp, nullptr);
    std::fprintf(fp, "point stresses %d at\n", int(pts.size()));
    for (const GeoPoint& p : pts) {
      double s[6];
      field.stress(p, s);
      // xx, xy, xz, yy, yz, zz
      std::fprintf(fp, "%f %f %f %.9g %.9g %.9g %.9g %.9g %.9g\n", double(p.x), double(p.y),
                   double(p.z), s[0], s[3], s[5], s[1], s[4], s[2]);
    }
    std::fclose(fp);
  }
  testing::internal::CaptureStdout();
  with_input(dir.file("answers2"), answers,
             [&] { ok = int(OdcSendMsg(c.crack, "computeUCCI", OdcPtrArg(edge))); });
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(ok, 1) << out;
  const char* begins = "Point on front:";
  const auto at = per_point(out, begins, begins, "Point on front: %lf, %lf, %lf");
  const auto k = per_point(out, begins, "Mode I, II, and III SIFS:",
                           "Mode I, II, and III SIFS: %lf, %lf, %lf");
  ASSERT_EQ(at.size(), n) << out;
  ASSERT_EQ(k.size(), n) << out;
  for (int i : side) {
    SCOPED_TRACE(i);
    ASSERT_EQ(k[size_t(i)].size(), 3u) << out;
    EXPECT_NEAR(at[size_t(i)][1], 0.5, 1e-6);
    EXPECT_NEAR(k[size_t(i)][0], 100.0, 0.5) << out;
    EXPECT_NEAR(k[size_t(i)][1], 0.0, 0.5) << out;
    EXPECT_NEAR(k[size_t(i)][2], 0.0, 0.5) << out;
  }
}

}  // namespace
