// The ShellCrk class on the nine-face plate: ends and tips, stored factors,
// the crack record of the model file, the crack-edge links, the paths and
// the tip system, the material at end 0, and deletion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "CrkObj/crk_shell.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"
#include "support/red_fixtures.h"
#include "support/geo_models.h"
#include "support/shell_cracks.h"

namespace {

// Adds the write and read helpers for ShellCrk records. Both go through a temporary file, because
// the messages take a stream, and pass plain bytes to the tests so that these can compare or
// damage them.
class ShellCrkModel : public kt::ShellCrkTest {
 protected:
  static std::string written(OdcObject crk, int ascii) {
    FILE* fp = std::tmpfile();
    EXPECT_EQ(OdcSendMsg(crk, "write", OdcPtrArg(fp), ascii), 1);
    std::string out;
    std::rewind(fp);
    // The character is held as an int to keep a 0xFF byte of the binary form apart from EOF.
    for (int c; (c = std::fgetc(fp)) != EOF;) out.push_back(static_cast<char>(c));
    std::fclose(fp);
    return out;
  }
  static OdcObject read_back(const std::string& bytes, int ascii, int* ok) {
    FILE* fp = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), fp);
    std::rewind(fp);
    *ok = -1;
    // The read message goes to the class, not to an object. It returns the new crack, or 0 on
    // refusal, and reports success separately through ok.
    auto o = static_cast<OdcObject>(
        OdcSendFactoryMsg(&ShellCrkClassRec, "read", OdcPtrArg(fp), ascii, OdcPtrArg(ok)));
    std::fclose(fp);
    return o;
  }
};

TEST_F(ShellCrkModel, EndsOfCracksInsideAndAcross) {
  struct Case {
    const char* name;
    // i0 and i1 are the grid columns where the crack starts and ends. The plate has unit spacing,
    // so the length is i1 - i0: 1 for columns 1 to 2, and 3 for 0 to 3.
    int i0, i1;
    int tips;
    float length;
  } cases[] = {{"inside a face row", 1, 2, 2, 1.0f}, {"boundary to boundary", 0, 3, 0, 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an uncut plate, so the model is rebuilt before the next crack is made.
    kt::geo_clear();
    kt::geo_init();
    const kt::ShellPlate s = kt::shell_plate();
    ASSERT_TRUE(s.ok);
    const OdcObject crk = kt::shell_crack(s, c.i0, c.i1, 1);
    ASSERT_NE(crk, 0u);
    ShellCrkRec* r = crk_shell(crk);
    EXPECT_EQ(OdcSendMsg(crk, "numTips"), c.tips);
    EXPECT_EQ(OdcSendMsg(crk, "endNumOfVt", OdcPtrArg(r->end_vt[0])), 0);
    EXPECT_EQ(OdcSendMsg(crk, "endNumOfVt", OdcPtrArg(r->end_vt[1])), 1);
    // A plate corner is no end of the crack, which is reported as -1, since 0 and 1 are real end
    // numbers.
    EXPECT_EQ(OdcSendMsg(crk, "endNumOfVt", OdcPtrArg(s.p.point[0][0])), -1);
    EXPECT_EQ(kt::red_xyz(r->end_vt[0]).x, float(c.i0));
    EXPECT_EQ(kt::red_xyz(r->end_vt[1]).x, float(c.i1));
    // Sides are numbered from end 0; a boundary end 1 is kept on side 1.
    red_setmodel(GEO_MODEL);
    // Only the crack that runs from boundary to boundary gets here, because the other one has a
    // tip at end 1.
    if (!r->is_tip[1]) {
      EXPECT_EQ(sas_GetDSvt(r->end_vt[1]), sMain);
    }
    float len = 0;
    EXPECT_EQ(OdcSendMsg(crk, "crackLength", OdcPtrArg(&len)), 1);
    EXPECT_FLOAT_EQ(len, c.length);
    // Every side-1 crack edge names the crack.
    int linked = 0;
    for (Edge* e : kt::red_level_edges(0)) {
      // The crack has an edge on each side. Skipping the other side counts every unit of length
      // once, so columns 0 to 3 give three edges.
      if (!sas_EdgeIsPartOfCrkObj(e, crk) || sas_GetDSedge(e) != sMain) continue;
      OdcObject o = 0;
      EXPECT_TRUE(sas_GetCrkGeoEdge(e, &o) && o == crk);
      ++linked;
    }
    EXPECT_EQ(linked, c.i1 - c.i0);
    OdcSendMsg(crk, "free");
  }
}

TEST_F(ShellCrkModel, StoredFactorsPerEnd) {
  const kt::ShellPlate s = kt::shell_plate();
  const OdcObject crk = kt::shell_crack(s, 1, 2, 1);
  ASSERT_NE(crk, 0u);
  // The -1 values show whether a failed getSif leaves the caller's array alone.
  float k[4] = {-1, -1, -1, -1};
  EXPECT_EQ(OdcSendMsg(crk, "getSif", 1, OdcPtrArg(k)), 0);
  EXPECT_EQ(k[0], -1.0f);
  const float v[4] = {10.5f, -2.0f, 0.25f, 3.0f};
  EXPECT_EQ(OdcSendMsg(crk, "setSif", 1, OdcPtrArg(v)), 1);
  EXPECT_EQ(OdcSendMsg(crk, "getSif", 1, OdcPtrArg(k)), 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(k[i], v[i]);
  // Setting end 1 must not make end 0 look as if it had factors.
  EXPECT_EQ(OdcSendMsg(crk, "getSif", 0, OdcPtrArg(k)), 0);
  // An end other than 0 or 1 touches nothing.
  EXPECT_EQ(OdcSendMsg(crk, "setSif", 2, OdcPtrArg(v)), 0);
  EXPECT_EQ(OdcSendMsg(crk, "getSif", -1, OdcPtrArg(k)), 0);
  Vertex* before = crk_shell(crk)->end_vt[0];
  // End 2 lies past the two-entry arrays. The null vertex would be seen if the call fell back to
  // end 0.
  SetEndInfo(crk, 2, nullptr, 0);
  EXPECT_EQ(crk_shell(crk)->end_vt[0], before);
}

TEST_F(ShellCrkModel, RecordRoundTrip) {
  const kt::ShellPlate s = kt::shell_plate();
  // One boundary end and one tip, so that both values of the tip flag go through the record.
  const OdcObject crk = kt::shell_crack(s, 0, 2, 1);  // boundary end 0, tip end 1
  ASSERT_NE(crk, 0u);
  const float v[4] = {1, 2, 3, 4};
  OdcSendMsg(crk, "setSif", 1, OdcPtrArg(v));
  ShellCrkRec* r = crk_shell(crk);
  ASSERT_EQ(r->is_tip[0], 0);
  ASSERT_NE(r->is_tip[1], 0);
  for (int ascii : {0, 1}) {
    SCOPED_TRACE(ascii);
    const std::string bytes = written(crk, ascii);
    if (ascii) {
      char want[96];
      // Six lines: the type, the name, then a tip flag and a vertex mark for each end. Comparing
      // the full text also shows that the stored factors are not written.
      std::snprintf(want, sizeof want, "0\n%s\n0\n%d\n1\n%d\n", r->crack.name,
                    red_get_mark(r->end_vt[0], VERTEX), red_get_mark(r->end_vt[1], VERTEX));
      EXPECT_EQ(bytes, want);
    }
    int ok = 0;
    const OdcObject back = read_back(bytes, ascii, &ok);
    ASSERT_EQ(ok, 1);
    ASSERT_NE(back, 0u);
    ShellCrkRec* b = crk_shell(back);
    EXPECT_STREQ(b->crack.name, r->crack.name);
    for (int e = 0; e < 2; ++e) {
      // The flag in memory may be any nonzero value, but the file holds 1, so the original is
      // reduced to 0 or 1 before comparing.
      EXPECT_EQ(b->is_tip[e], r->is_tip[e] ? 1 : 0);
      EXPECT_EQ(b->end_vt[e], r->end_vt[e]);
      // Factors were set at end 1 before writing. As the record does not carry them, the crack
      // read back must not claim to have any.
      EXPECT_EQ(b->par_exists[e], 0);
    }
    OdcFreeObject(back);
  }
}

TEST_F(ShellCrkModel, DamagedRecordsRefused) {
  const kt::ShellPlate s = kt::shell_plate();
  const OdcObject crk = kt::shell_crack(s, 1, 2, 1);
  ASSERT_NE(crk, 0u);
  const std::string good = written(crk, 1);
  // The part that all damaged records share, type and name; the cases add flag and mark for each
  // end. In the second case mark 1 is a real vertex, so the reader gets past end 0 and stops at
  // end 1.
  const std::string head = "0\n" + std::string(crk_shell(crk)->crack.name) + "\n";
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"mark of no vertex", head + "1\n99999\n1\n1\n", "ShellCrk.Read(): end 0 names no live vertex (mark 99999).\n"},
      {"negative mark", head + "1\n1\n1\n-4\n", "ShellCrk.Read(): end 1 names no live vertex (mark -4).\n"},
      {"ends early", good.substr(0, good.size() - 3), "ShellCrk.Read(): the crack record ends early"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int ok = -1;
    OdcObject back = 0;
    // The messages are captured, since the text must name the end and the mark as well as the
    // failure.
    const std::string out = printed([&] { back = read_back(c.bytes, 1, &ok); });
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(back, 0u);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
  // A short binary record.
  const std::string bin = written(crk, 0);
  int ok = -1;
  // Two bytes short leaves the last value incomplete, which the binary reader must treat as a
  // failed read.
  const std::string out = printed([&] { EXPECT_EQ(read_back(bin.substr(0, bin.size() - 2), 0, &ok), 0u); });
  EXPECT_EQ(ok, 0);
  EXPECT_NE(out.find("ioREAD macro failed in ShellCrk.Read().\n"), std::string::npos) << out;
}

TEST_F(ShellCrkModel, TipSystemsOfAStraightCrack) {
  const kt::ShellPlate s = kt::shell_plate();
  const OdcObject crk = kt::shell_crack(s, 1, 2, 1);
  ASSERT_NE(crk, 0u);
  ShellCrkRec* r = crk_shell(crk);
  // The first axis points out of the crack, so it has opposite signs at the two ends.
  const float e1x[2] = {-1.0f, 1.0f};  // away from the crack at x = 1 and x = 2
  for (int e = 0; e < 2; ++e) {
    SCOPED_TRACE(e);
    // The three axes lie one after another: e1 in b[0] to b[2], e2 in b[3] to b[5] and e3 in b[6]
    // to b[8].
    float b[9] = {};
    ASSERT_EQ(OdcSendMsg(crk, "tipCoordSys", OdcPtrArg(r->end_vt[e]), OdcPtrArg(b)), 1);
    EXPECT_NEAR(b[0], e1x[e], 1e-6);
    EXPECT_NEAR(b[1], 0, 1e-6);
    EXPECT_NEAR(b[2], 0, 1e-6);
    EXPECT_NEAR(b[8], 1, 1e-6);
    // Right-handed: e2 = e3 x e1.
    EXPECT_NEAR(b[3], 0, 1e-6);
    // At end 0, e1 = (-1, 0, 0) and e3 = (0, 0, 1) give e2 = (0, -1, 0), so b[4] has the same sign
    // as b[0].
    EXPECT_NEAR(b[4], e1x[e], 1e-6);
    float m = 0;
    EXPECT_EQ(OdcSendMsg(crk, "tipMetric", OdcPtrArg(r->end_vt[e]), OdcPtrArg(&m)), 1);
    EXPECT_FLOAT_EQ(m, 1.0f);
    double a = -1;
    EXPECT_EQ(OdcSendMsg(crk, "findInclinedAngle", OdcPtrArg(r->end_vt[e]), OdcPtrArg(&a)), 1);
    // The angle of the outward direction: end 0 looks along -x, which is pi, and end 1 along +x,
    // which is 0.
    EXPECT_NEAR(a, e == 0 ? M_PI : 0.0, 1e-3);
  }
}

TEST_F(ShellCrkModel, MaterialAndThicknessAtEndZero) {
  // A second layer makes the thickness ambiguous. The call still succeeds with the values of layer
  // 0, but prints a notice.
  for (int layers : {1, 2}) {
    SCOPED_TRACE(layers);
    kt::geo_clear();
    kt::geo_init();
    const kt::ShellPlate s = kt::shell_plate(3.0e7f, 0.28f, 0.125f, layers);
    const OdcObject crk = kt::shell_crack(s, 1, 2, 1);
    ASSERT_NE(crk, 0u);
    float E = 0, nu = 0, h = 0;
    const std::string out = printed([&] {
      EXPECT_EQ(OdcSendMsg(crk, "matAndGeomProps", OdcPtrArg(&E), OdcPtrArg(&nu), OdcPtrArg(&h)), 1);
    });
    EXPECT_FLOAT_EQ(E, 3.0e7f);
    EXPECT_FLOAT_EQ(nu, 0.28f);
    EXPECT_FLOAT_EQ(h, 0.125f);  // layer 0
    // The whole output is compared, so a plate with one layer must print nothing at all.
    EXPECT_EQ(out, layers == 1 ? "" : "ShellCrk.MatAndGeomProps(): More than 1 layer at end0 of crack.\n");
    OdcSendMsg(crk, "free");
  }
}

TEST_F(ShellCrkModel, PathsAlongTheCrack) {
  const kt::ShellPlate s = kt::shell_plate();
  const OdcObject crk = kt::shell_crack(s, 0, 2, 1);  // (0,1) boundary .. (2,1) tip
  ASSERT_NE(crk, 0u);
  ShellCrkRec* r = crk_shell(crk);
  red_setmodel(GEO_MODEL);
  std::vector<ShellBdryEntry> from_tip, from_end;
  FillBdryLST(r->end_vt[1], &from_tip);
  FillBdryLST(r->end_vt[0], &from_end);
  // Two unit edges join three vertices, and each vertex has an entry. The last one has no edge to
  // go on with, so its edge is null.
  ASSERT_EQ(from_tip.size(), 3u);
  ASSERT_EQ(from_end.size(), 3u);
  EXPECT_EQ(from_end.front().vertex, r->end_vt[0]);
  EXPECT_EQ(from_end.back().vertex, r->end_vt[1]);
  EXPECT_EQ(from_end.back().edge, nullptr);
  // From the tip the walk ends at the boundary copy of its first edge's side.
  EXPECT_EQ(kt::red_xyz(from_tip.back().vertex).x, 0.0f);
  // At the boundary the crack splits the vertex into two copies, so the position alone would not
  // tell which one the walk reached.
  EXPECT_EQ(sas_GetDSvt(from_tip.back().vertex), sas_GetDSedge(from_tip.front().edge));
  // The main tip edge is on side 1 even when asked at the side-2 copy.
  Edge* main = TipEdgeOnMain(r->end_vt[1]);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(sas_GetDSedge(main), sMain);
  // The children of a GEO vertex on the lower levels sit at its position.
  for (int level = 1; level < 5; ++level) {
    Vertex* v = ChildVt(level, r->end_vt[1]);
    ASSERT_NE(v, nullptr) << level;
    EXPECT_EQ(kt::red_xyz(v).x, 2.0f);
  }
  EXPECT_EQ(ChildVt(4, nullptr), nullptr);
}

TEST_F(ShellCrkModel, DeletionGluesTheSidesBack) {
  // Starting at 1 gives two tips; starting at 0 puts one end on the boundary, where the end vertex
  // is split too and has to be joined again.
  for (int i0 : {1, 0}) {
    SCOPED_TRACE(i0);
    kt::geo_clear();
    kt::geo_init();
    const kt::ShellPlate s = kt::shell_plate();
    // Taken on the uncut plate, before the crack adds its second side.
    const std::vector<kt::RedCounts> before = kt::red_all_counts();
    const OdcObject crk = kt::shell_crack(s, i0, 2, 1);
    ASSERT_NE(crk, 0u);
    int n = 0;
    gas_GetNumCRKs(&n);
    ASSERT_EQ(n, 1);
    // The crack must change the counts first, or finding them equal after the deletion would prove
    // nothing.
    EXPECT_NE(kt::red_all_counts(), before);
    EXPECT_EQ(OdcSendMsg(crk, "deleteCrack"), 1);
    EXPECT_EQ(kt::red_all_counts(), before);
    gas_GetNumCRKs(&n);
    EXPECT_EQ(n, 0);
    red_setmodel(GEO_MODEL);
    // Equal counts do not show leftover marks, so the remaining edges are checked for any that
    // still belong to a crack.
    for (Edge* e : kt::red_level_edges(0)) EXPECT_FALSE(sas_EdgeIsPartOfCrk(e));
  }
}

}  // namespace
