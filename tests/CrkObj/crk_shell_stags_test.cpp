// The shell crack's STAGS input-deck records: the crack definition, one
// crack-node record per node that is not a tip, side-2 then side-1 nodes
// in the cracked layer, and closed nodes flagged 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Ait/Ait.h"
#include "Ait/ait_query.h"
#include "CrkObj/crk_shell.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_msg.h"
#include "Utl/utl_echo.h"
#include "support/ait_models.h"
#include "support/geo_models.h"
#include "support/red_fixtures.h"
#include "support/shell_cracks.h"

namespace {

class ShellCrkStags : public kt::ShellCrkTest {
 protected:
  // Numbers every MSH vertex: 10 i + j + 1 at grid point (i, j), plus 100
  // on the side-2 copy of a crack vertex.
  static void number_nodes() {
    redPushModel();
    red_setmodel(MSH_MODEL);
    for (Vertex* v : kt::red_level_vertices(4)) {
      const GeoPoint p = kt::red_xyz(v);
      int n = 10 * static_cast<int>(std::lround(p.x)) + static_cast<int>(std::lround(p.y)) + 1;
      if (sas_VtIsPartOfCrk(v) && sas_GetDSvt(v) == sOther) n += 100;
      sas_msh_vertex(SET_NODE_NUM, sas_w(v->a_ptr), n);
    }
    redPopModel();
  }
  static Vertex* msh_vertex_at(int i, int j, int side) {
    for (Vertex* v : kt::red_level_vertices(4)) {
      const GeoPoint p = kt::red_xyz(v);
      if (std::lround(p.x) == i && std::lround(p.y) == j &&
          (side == 0 || (sas_VtIsPartOfCrk(v) && sas_GetDSvt(v) == side)))
        return v;
    }
    return nullptr;
  }
  static std::string deck(OdcObject crk, const DgbRunSTAGS& run, const STAGSInpData& opt,
                          int layer, int number = 3) {
    FILE* fp = std::tmpfile();
    EXPECT_EQ(OdcSendMsg(crk, "writeSTAGSDesc", OdcPtrArg(fp), number, OdcPtrArg(&run),
                         OdcPtrArg(&opt), OdcPtrArg(&layer)),
              1);
    std::string out;
    std::rewind(fp);
    for (int c; (c = std::fgetc(fp)) != EOF;) out.push_back(static_cast<char>(c));
    std::fclose(fp);
    return out;
  }
};

// A bent crack (1,1) - (2,1) - (2,2) with two tips and one torn node.
OdcObject bent_crack(const kt::ShellPlate& s) {
  red_setmodel(GEO_MODEL);
  Edge* chain[2] = {kt::crk_plate_edge(s.p, 1, 1, 2, 1), kt::crk_plate_edge(s.p, 2, 1, 2, 2)};
  Face* below[2] = {s.p.cell[1][0], s.p.cell[2][1]};
  auto crk = static_cast<OdcObject>(OdcSendFactoryMsg(&ShellCrkClassRec, "new"));
  ShellCrkDsc d{2, chain, 2, below, s.p.point[1][1], s.p.point[2][2]};
  EXPECT_EQ(OdcSendMsg(crk, "initiate", OdcPtrArg(&d)), 1);
  return crk;
}

// Run settings with the tip-opening-angle criterion as given, the cracks
// through every layer.
DgbRunSTAGS run_of(int ctoa, float angle, float distance) {
  DgbRunSTAGS r{};
  r.CTOA_criterion = ctoa;
  r.ctoa_angle = angle;
  r.ctoa_distance = distance;
  r.part_through = 0;
  r.part_through_layer = 1;
  return r;
}

// Model options with only the closed crack nodes set.
STAGSInpData closing(int close, int n, VtData* vts) {
  STAGSInpData o{};
  o.close = close;
  o.num_close_vts = n;
  o.vt_close_data = vts;
  return o;
}

TEST_F(ShellCrkStags, CrackAndNodeRecords) {
  const kt::ShellPlate s = kt::shell_plate();
  const OdcObject crk = bent_crack(s);
  ASSERT_EQ(OdcSendMsg(crk, "numTips"), 2);
  number_nodes();
  const DgbRunSTAGS off = run_of(0, 0, 0);
  const STAGSInpData open = closing(0, 0, nullptr);
  // Three nodes, two tips: one record for the torn node at (2, 1).
  EXPECT_EQ(deck(crk, off, open, 1),
            "3 1 0 0 6.0 0 $(G-5) \n"
            "1 1 122 122 1 0 1 22 22 1 0 $(G-6) \n");
  // The cracked layer shifts the nodes.
  EXPECT_EQ(deck(crk, off, open, 3),
            "3 1 0 0 6.0 0 $(G-5) \n"
            "1 1 124 124 1 0 1 24 24 1 0 $(G-6) \n");
  const DgbRunSTAGS ctoa = run_of(1, 5.25f, 0.04f);
  EXPECT_EQ(deck(crk, ctoa, open, 1, 7).substr(0, 39), "7 1 0 1 5.250000 0.040000 $(G-5) \n1 1 1");
  // A closed node listed by either copy gets the flag 0, only while close
  // is set.
  redPushModel();
  red_setmodel(MSH_MODEL);
  VtData closed[1] = {{msh_vertex_at(2, 1, sOther), 0}};
  redPopModel();
  ASSERT_NE(closed[0].vt, nullptr);
  EXPECT_EQ(deck(crk, off, closing(1, 1, closed), 1),
            "3 1 0 0 6.0 0 $(G-5) \n"
            "0 1 122 122 1 0 1 22 22 1 0 $(G-6) \n");
  EXPECT_EQ(deck(crk, off, closing(0, 1, closed), 1).find("0 1 122"), std::string::npos);
}

TEST_F(ShellCrkStags, BoundaryEndCountsItsNode) {
  const kt::ShellPlate s = kt::shell_plate();
  const OdcObject crk = kt::shell_crack(s, 0, 2, 1);  // boundary (0,1) .. tip (2,1)
  ASSERT_NE(crk, 0u);
  number_nodes();
  const std::string out = deck(crk, run_of(0, 0, 0), closing(0, 0, nullptr), 1);
  // Three nodes, one tip: two records.
  EXPECT_EQ(out.substr(0, 22), "3 2 0 0 6.0 0 $(G-5) \n");
  size_t n = 0;
  for (size_t p = out.find("$(G-6)"); p != std::string::npos; p = out.find("$(G-6)", p + 1)) ++n;
  EXPECT_EQ(n, 2u);
  EXPECT_NE(out.find(" 12 12 1 0 $(G-6) \n"), std::string::npos) << out;
  EXPECT_NE(out.find(" 2 2 1 0 $(G-6) \n"), std::string::npos) << out;
}

}  // namespace

namespace {

// The bent crack in a plate of three connected layers with its analysis
// model: every uncracked layer of the torn node is tied across the crack.
class ShellCrkStagsLayers : public kt::AitTest {};

TEST_F(ShellCrkStagsLayers, LayersTiedAcrossTheCrack) {
  const kt::ShellPlate s = kt::shell_plate(1e7f, 0.3f, 0.1f, 3);
  ASSERT_TRUE(s.ok);
  const float offset[3] = {0.0f, 2.0f, -1.0f};
  for (int l = 0; l < 3; ++l) {
    gasLP lp{};
    gas_GetGPs(s.gp, l, &lp);
    lp.offset = offset[l];
    lp.conn_low_layer = 2;
    gas_SetGPs(s.gp, l, &lp);
  }
  const OdcObject crk = bent_crack(s);
  ASSERT_NE(crk, 0u);
  gbl_kalvcurr(SET_INTERP_ORDER, 0, 0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  redPushModel();
  red_setmodel(MSH_MODEL);
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  for (Vertex* v : kt::red_level_vertices(4)) {
    const GeoPoint p = kt::red_xyz(v);
    if (std::lround(p.x) != 2 || std::lround(p.y) != 1 || !sas_VtIsPartOfCrk(v)) continue;
    (sas_GetDSvt(v) == sMain ? a : b) = v;
  }
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const int na = static_cast<int>(sas_msh_vertex(GET_NODE_NUM, sas_w(a->a_ptr)));
  const int nb = static_cast<int>(sas_msh_vertex(GET_NODE_NUM, sas_w(b->a_ptr)));
  redPopModel();
  ASSERT_EQ(AitGetNumNodesAboutNd(na), 3);
  for (int L : {2, 1}) {
    SCOPED_TRACE(L);
    int count = -1;
    EXPECT_EQ(OdcSendMsg(crk, "getNumSTAGSPartDesc", 0, OdcPtrArg(&count)), 1);
    EXPECT_EQ(count, 2);
    FILE* fp = std::tmpfile();
    EXPECT_EQ(OdcSendMsg(crk, "writeSTAGSPartDesc", OdcPtrArg(fp), OdcPtrArg(&L)), 1);
    std::string out;
    std::rewind(fp);
    for (int c; (c = std::fgetc(fp)) != EOF;) out.push_back(static_cast<char>(c));
    std::fclose(fp);
    std::string want;
    char line[80];
    for (int j = 0; j < 3; ++j) {
      if (j + 1 == L) continue;
      std::snprintf(line, sizeof line, "1, %4d, 0, 0, 1, %4d, 0, 0 $ (G-2)\n", nb + j, na + j);
      want += line;
    }
    EXPECT_EQ(out, want);
  }
}

}  // namespace

namespace {

// The crack part of the coupler file for the bent crack in a one-layer
// plate.
TEST_F(ShellCrkStagsLayers, CouplerPart) {
  const kt::ShellPlate s = kt::shell_plate(1e7f, 0.3f, 0.1f, 1);
  ASSERT_TRUE(s.ok);
  const OdcObject crk = bent_crack(s);
  ASSERT_NE(crk, 0u);
  gbl_kalvcurr(SET_INTERP_ORDER, 0, 0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  FILE* fp = std::tmpfile();
  OdcSendMsg(crk, "writeCplrDesc", OdcPtrArg(fp));
  std::string out;
  std::rewind(fp);
  for (int c; (c = std::fgetc(fp)) != EOF;) out.push_back(static_cast<char>(c));
  std::fclose(fp);
  // Name, orientation, three nodes, both ends tips, material; per node the
  // node pair, position and element normal; per node the elements about it
  // (at a tip those on the main side within the sector, elsewhere those of
  // the side-1 node's layer), each by its STAGS number (none mapped here)
  // plus the spring elements (none).
  EXPECT_EQ(out,
            "ShellCrack_0\n0\n3\n0\n0\n10000000.000000 0.300000 0.100000\n"
            "15 15\n1.000000 1.000000 0.000000\n0.000000 0.000000 1.000000\n"
            "9 1\n2.000000 1.000000 0.000000\n0.000000 0.000000 1.000000\n"
            "7 7\n2.000000 2.000000 0.000000\n0.000000 0.000000 1.000000\n"
            "15\n2\n0\n0\n"
            "9\n1\n0\n"
            "7\n2\n0\n0\n");
}

}  // namespace
