// The J-integral selectors on crack blocks: ring points and J-integral
// points written for the boundary-element solver, and the finite-element
// rosettes placed at geometry points, mesh nodes and mesh-edge midpoints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

}  // namespace
