// Point sets about a crack front: the orientation of the front's bases onto
// the crack surface, the rings of points about a front point and the stress
// points ahead of it, on the through crack of the block (front x = 0.5,
// y = 0.5, crack on y < 0.5).
#include <cmath>
#include <string>
#include <vector>

#include "crk_model_testing.h"
#include "support/tmpdir.h"

namespace {

class FrontPoints : public CrkModelTest {
 protected:
  // The through crack with its front points and bases for 4 subdivisions.
  OdcObject through() {
    const kt::CrkBlockCrack c = kt::crk_through_block();
    EXPECT_TRUE(c.ok);
    ThreeDCrkRec* r = crk_3d(c.crack);
    r->crk_options->n_sdv = 4;
    OdcSendMsg(c.crack, "setCrackTolerance");
    int count = 0;
    EXPECT_EQ(OdcSendMsg(c.crack, "fillCrackFrontPoints", 0, OdcPtrArg(&count), 0, 0), 1);
    EXPECT_EQ(count, 5);
    return c.crack;
  }
};

TEST_F(FrontPoints, BasesTurnOntoTheCrackSurfaceOnce) {
  const OdcObject crk = through();
  ThreeDCrkRec* c = crk_3d(crk);
  ASSERT_GT(c->tolerance, 0.0f);
  SifResp& r = c->sif_resp[0];
  // Turned away from the crack first (e1 along +y): the step reverses them;
  // a second step finds them right and leaves them.
  for (int i = 0; i <= r.n_sdv; ++i) {
    ASSERT_NEAR(std::fabs(r.loc_triad[i].e1.y), 1.0f, 1e-5f);
    if (r.loc_triad[i].e1.y < 0.0f) crk_reverse_basis(&r.loc_triad[i]);
    ASSERT_NEAR(r.loc_triad[i].e1.y, 1.0f, 1e-5f);
  }
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    ASSERT_EQ(crk_orient_front_bases(crk, 0, c->tolerance, 1), 1);
    for (int i = 0; i <= r.n_sdv; ++i) {
      const LocBasis& b = r.loc_triad[i];
      EXPECT_NEAR(b.e1.y, -1.0f, 1e-5f);
      // Right-handed: e3 = e1 x e2.
      EXPECT_NEAR(b.e3.x, b.e1.y * b.e2.z - b.e1.z * b.e2.y, 1e-5f);
      EXPECT_NEAR(b.e3.z, b.e1.x * b.e2.y - b.e1.y * b.e2.x, 1e-5f);
    }
  }
}

TEST_F(FrontPoints, NoDecisionLeavesTheBases) {
  const OdcObject crk = through();
  ThreeDCrkRec* c = crk_3d(crk);
  SifResp& r = c->sif_resp[0];
  const LocBasis before = r.loc_triad[2];
  // A step far longer than the crack is deep finds no crack face either way.
  EXPECT_EQ(crk_orient_front_bases(crk, 0, 5.0f, 1), 0);
  EXPECT_EQ(r.loc_triad[2].e1.y, before.e1.y);
  EXPECT_EQ(crk_orient_front_bases(crk, 3, c->tolerance, 1), 0);
}

// The selector over the front of an edge: bases turned onto the crack
// surface (a tenth of the length to find a face, half of it to step) and
// the front's points and bases handed out; a length reaching past the
// crack fails with its text.
TEST_F(FrontPoints, SubVolumePointsTurnTheBasesOntoTheCrack) {
  const OdcObject crk = through();
  ThreeDCrkRec* c = crk_3d(crk);
  SifResp& r = c->sif_resp[0];
  for (int i = 0; i <= r.n_sdv; ++i)
    if (r.loc_triad[i].e1.y < 0.0f) crk_reverse_basis(&r.loc_triad[i]);
  Edge* edge = r.edge_list[2];
  ASSERT_NE(edge, nullptr);
  float length = 0.2f;
  GeoPoint* pts = nullptr;
  LocBasis* bases = nullptr;
  ASSERT_EQ(OdcSendMsg(crk, "getSubVolumePts", OdcPtrArg(edge), OdcPtrArg(&length),
                       OdcPtrArg(&pts), OdcPtrArg(&bases)),
            1);
  EXPECT_EQ(pts, r.pt_list);
  EXPECT_EQ(bases, r.loc_triad);
  for (int i = 0; i <= r.n_sdv; ++i) {
    EXPECT_NEAR(r.loc_triad[i].e1.y, -1.0f, 1e-5f) << i;
    EXPECT_NEAR(r.loc_triad[i].e3.x,
                r.loc_triad[i].e1.y * r.loc_triad[i].e2.z - r.loc_triad[i].e1.z * r.loc_triad[i].e2.y,
                1e-5f);
  }
  float too_long = 10.0f;
  testing::internal::CaptureStdout();
  EXPECT_EQ(OdcSendMsg(crk, "getSubVolumePts", OdcPtrArg(edge), OdcPtrArg(&too_long),
                       OdcPtrArg(&pts), OdcPtrArg(&bases)),
            0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "error getting crack surface vector");
}

TEST_F(FrontPoints, RingAndStressPointsAboutAFrontPoint) {
  const float P[3] = {0.5f, 0.5f, 0.5f};
  // e1 behind the front (-y), e2 the face normal (x), e3 = e1 x e2 (+z).
  const _locbasis b = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
  const struct {
    float dtheta;
    int count;
  } rings[] = {{45.0f, 7}, {120.0f, 2}, {200.0f, 0}};
  for (const auto& ring : rings) {
    std::vector<GeoPoint> pts;
    crk_ring_points(P, &b, ring.dtheta, 0.1f, &pts);
    ASSERT_EQ(static_cast<int>(pts.size()), ring.count) << ring.dtheta;
    for (const GeoPoint& p : pts) EXPECT_NEAR(std::hypot(p.x - 0.5f, p.y - 0.5f), 0.1f, 1e-6f);
  }
  std::vector<GeoPoint> ring;
  crk_ring_points(P, &b, 120.0f, 0.1f, &ring);
  // 120 degrees: behind and above the plane; 240: behind and below.
  EXPECT_NEAR(ring[0].y, 0.55f, 1e-6f);
  EXPECT_NEAR(ring[0].x, 0.5f + 0.1f * std::sin(2.0943951f), 1e-6f);
  EXPECT_NEAR(ring[1].x, 0.5f - 0.1f * std::sin(2.0943951f), 1e-6f);

  std::vector<GeoPoint> ahead;
  crk_ucci_stress_points(P, &b, 4, 0.2f, &ahead);
  ASSERT_EQ(ahead.size(), 8u);
  // Ahead of the front (+y), part by part, the nearer point first.
  for (int j = 0; j < 4; ++j) {
    EXPECT_NEAR(ahead[2 * j].y, 0.5f + (j + 0.2113248f) * 0.05f, 1e-6f);
    EXPECT_NEAR(ahead[2 * j + 1].y, 0.5f + (j + 0.7886751f) * 0.05f, 1e-6f);
    EXPECT_FLOAT_EQ(ahead[2 * j].x, 0.5f);
  }
}

}  // namespace

namespace {

std::FILE* answers(const std::string& text) {
  std::FILE* fp = std::tmpfile();
  std::fputs(text.c_str(), fp);
  std::rewind(fp);
  return fp;
}

TEST_F(FrontPoints, UcciStressPointsFile) {
  const OdcObject crk = through();
  ThreeDCrkRec* c = crk_3d(crk);
  Edge* edge = c->end_bdry_edge[0];
  kt::TempDir dir;
  const std::string base = dir.file("ucci");
  std::FILE* in = answers("4 extra words\n8\n0.04\n" + base + "\n");
  int r = 0;
  const std::string out = printed([&] { r = crk_get_ucci_pts(crk, edge, in); });
  std::fclose(in);
  ASSERT_EQ(r, 1) << out;
  EXPECT_EQ(out.rfind("Current number of divisions along the front is 4.\n", 0), 0u);
  const int n = c->sif_resp[0].n_sdv + 1;
  EXPECT_EQ(c->crk_options->n_sdv, n - 1);
  const std::string text = kt::read_file(base + ".zam");
  std::FILE* fp = std::fopen((base + ".zam").c_str(), "r");
  ASSERT_NE(fp, nullptr);
  char command[64];
  int count = 0;
  ASSERT_EQ(std::fscanf(fp, "%63s %d", command, &count), 2);
  EXPECT_STREQ(command, "cd_dump_stress_at_points");
  EXPECT_EQ(count, 2 * 8 * n);
  // Every point ahead of the front (y > 0.5) within the line's length.
  for (int i = 0; i < count; ++i) {
    float x, y, z;
    ASSERT_EQ(std::fscanf(fp, "%f %f %f", &x, &y, &z), 3);
    EXPECT_NEAR(x, 0.5f, 1e-6f);
    EXPECT_GT(y, 0.5f);
    EXPECT_LT(y, 0.5f + 0.04f);
  }
  std::fclose(fp);
  EXPECT_EQ(text.substr(text.rfind('\n') + 1), base + ".zam.pt_stress");
  EXPECT_NE(text.find("\n           0.50000000           0.50"), std::string::npos);
}

TEST_F(FrontPoints, UcciAnswersOutOfRangeAreRefused) {
  const OdcObject crk = through();
  Edge* edge = crk_3d(crk)->end_bdry_edge[0];
  kt::TempDir dir;
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"0\n8\n0.04\nx\n", ""},
      {"four\n8\n0.04\nx\n", ""},
      {"4\n10001\n0.04\nx\n", "10001 is more than 10000.\n"},
      {"4\n8\n-0.5\nx\n", ""},
      {"4\n8\n0.04\n\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::FILE* in = answers(c.text);
    int r = -1;
    const std::string out = printed([&] { r = crk_get_ucci_pts(crk, edge, in); });
    std::fclose(in);
    EXPECT_EQ(r, 0);
    if (*c.message) {
      EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
  }
}

TEST_F(FrontPoints, UcciResultsFileMustMatchTheLine) {
  const OdcObject crk = through();
  ThreeDCrkRec* c = crk_3d(crk);
  Edge* edge = c->end_bdry_edge[0];
  kt::TempDir dir;
  const std::string base = dir.file("res");
  // Written for 4 divisions, read for 8.
  std::string text = "STRESS COUNT 40 END\n";
  for (int i = 0; i < 40; ++i) text += "0.5 0.6 0.5 1 0 0 2 0 3\n";
  dir.write("res.zam.pt_stress", text);
  const LocBasis before = c->sif_resp[0].loc_triad[2];
  std::FILE* in = answers("4\n8\n0.04\n" + base + "\n");
  int r = -1;
  std::string out = printed([&] { r = crk_compute_ucci(crk, edge, in); });
  std::fclose(in);
  EXPECT_EQ(r, 0);
  EXPECT_NE(out.find("res.zam.pt_stress: holds 40 points, not 80"), std::string::npos) << out;
  // Nothing evaluated: the bases were not turned.
  EXPECT_EQ(c->sif_resp[0].loc_triad[2].e1.y, before.e1.y);

  in = answers("4\n8\n0.04\n" + dir.file("none") + "\n");
  out = printed([&] { r = crk_compute_ucci(crk, edge, in); });
  std::fclose(in);
  EXPECT_EQ(r, 0);
  EXPECT_NE(out.find("Error opening file " + dir.file("none") + ".zam.pt_stress\n"),
            std::string::npos)
      << out;
}

TEST_F(FrontPoints, JIntegralResultsWithBadCountsChangeNothing) {
  const OdcObject crk = through();
  ThreeDCrkRec* c = crk_3d(crk);
  Edge* edge = c->end_bdry_edge[0];
  kt::TempDir dir;
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"POINT COUNT 0 END\n", "holds 0 points"},
      {"POINT COUNT 20 END\n", "holds 20 points"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    dir.write("j.zam.pt_disp", k.text);
    std::FILE* in = answers(dir.file("j") + "\n");
    int r = -1;
    const std::string out = printed([&] { r = crk_compute_jintegral(crk, edge, in); });
    std::fclose(in);
    EXPECT_EQ(r, 0);
    EXPECT_NE(out.find(k.message), std::string::npos) << out;
    EXPECT_EQ(c->crk_options->n_sdv, 4);
    EXPECT_EQ(c->sif_resp[0].n_sdv, 4);
  }
  std::FILE* in = answers(dir.file("missing") + "\n");
  int r = -1;
  const std::string out = printed([&] { r = crk_compute_jintegral(crk, edge, in); });
  std::fclose(in);
  EXPECT_EQ(r, 0);
  EXPECT_NE(out.find("Error opening file " + dir.file("missing") + ".zam.pt_disp"),
            std::string::npos);
}

}  // namespace
