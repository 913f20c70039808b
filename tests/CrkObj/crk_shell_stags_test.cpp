// The shell crack's STAGS input-deck records: the crack definition, one
// crack-node record per node that is not a tip, side-2 then side-1 nodes
// in the cracked layer, and closed nodes flagged 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Ait/ait_cplr.h"
#include "Ait/ait_query.h"
#include "CrkObj/crk_shell.h"
#include "CrkObj/crk_shell_local.h"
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
#include "support/red_if_fixtures.h"
#include "support/shell_cracks.h"
#include "support/stags_models.h"
#include "support/tmpdir.h"

namespace {

// What a crack writes for a selector whose first argument is a stream;
// *result gets the crack's answer.
std::string crack_writes(OdcObject crk, const char* selector, int* result, OdcArg a2 = 0,
                         OdcArg a3 = 0, OdcArg a4 = 0, OdcArg a5 = 0) {
  FILE* fp = std::tmpfile();
  *result = static_cast<int>(OdcSendMsg(crk, selector, OdcPtrArg(fp), a2, a3, a4, a5));
  std::string out;
  std::rewind(fp);
  for (int c; (c = std::fgetc(fp)) != EOF;) out.push_back(static_cast<char>(c));
  std::fclose(fp);
  return out;
}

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
    int result = -1;
    const std::string out = crack_writes(crk, "writeSTAGSDesc", &result, number,
                                         OdcPtrArg(&run), OdcPtrArg(&opt), OdcPtrArg(&layer));
    EXPECT_EQ(result, 1);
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

// The plate in three layers, each connected to the next: one node per layer
// at every position.
kt::ShellPlate three_layers() {
  const kt::ShellPlate s = kt::shell_plate(1e7f, 0.3f, 0.1f, 3);
  if (!s.ok) return s;
  const float offset[3] = {0.0f, 2.0f, -1.0f};
  for (int l = 0; l < 3; ++l) {
    gasLP lp{};
    gas_GetGPs(s.gp, l, &lp);
    lp.offset = offset[l];
    lp.conn_low_layer = 2;
    gas_SetGPs(s.gp, l, &lp);
  }
  return s;
}

TEST_F(ShellCrkStagsLayers, LayersTiedAcrossTheCrack) {
  const kt::ShellPlate s = three_layers();
  ASSERT_TRUE(s.ok);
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
    int result = -1;
    const std::string out = crack_writes(crk, "writeSTAGSPartDesc", &result, OdcPtrArg(&L));
    EXPECT_EQ(result, 1);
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
  int result = -1;
  const std::string out = crack_writes(crk, "writeCplrDesc", &result);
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

namespace {

// The shell cracks in the STAGS files the analysis side writes and reads:
// the model deck, the coupler model, the points file and the response file
// that hands factors back to the cracks.
class ShellCrkCoupler : public kt::AitTest {
 protected:
  static std::string written(OdcObject crk, const char* selector, OdcArg a2 = 0, OdcArg a3 = 0,
                             OdcArg a4 = 0, OdcArg a5 = 0) {
    int result = -1;
    const std::string out = crack_writes(crk, selector, &result, a2, a3, a4, a5);
    EXPECT_EQ(result, 1) << selector;
    return out;
  }
  static int records(const std::string& text, const std::string& label) {
    return static_cast<int>(kt::stags_records(text, label).size());
  }
};

// The bent crack and a crack from the boundary point (0, 2) to a tip at
// (1, 2) in the three-layer plate, cracked in layer 2: the summary counts
// the part-through records of both cracks, and each crack's own records
// follow in crack-table order.
TEST_F(ShellCrkCoupler, ModelDeckCarriesTheRecordsOfEveryShellCrack) {
  const kt::ShellPlate s = three_layers();
  ASSERT_TRUE(s.ok);
  const OdcObject bent = bent_crack(s);
  const OdcObject edge = kt::shell_crack(s, 0, 1, 2);
  ASSERT_NE(bent, 0u);
  ASSERT_NE(edge, 0u);
  ASSERT_EQ(OdcSendMsg(edge, "numTips"), 1);
  gbl_kalvcurr(SET_SHELL_TOPOLOGY, 0, 0);
  gbl_kalvcurr(SET_INTERP_ORDER, 0, 0);
  DgbRunSTAGS run = kt::stags_run();
  run.part_through = 1;
  run.part_through_layer = 2;
  int result = -1;
  const std::string deck = kt::stags_inp_text(run, nullptr, &result);
  ASSERT_EQ(result, 1);
  // Two torn nodes, each tied in layers 1 and 3.
  EXPECT_EQ(kt::stags_records(deck, "(B-2)"),
            std::vector<std::string>{"0, 1, 0, 0, 4, 0, 0, 0, 2  $ (B-2)"});
  EXPECT_EQ(records(deck, "(G-2)"), 4);
  EXPECT_EQ(records(deck, "(G-5)"), 2);
  EXPECT_EQ(records(deck, "(G-6)"), 2);
  // Each crack's records as it writes them alone, with its table position.
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  int L = 2;
  const std::string part = written(bent, "writeSTAGSPartDesc", OdcPtrArg(&L)) +
                           written(edge, "writeSTAGSPartDesc", OdcPtrArg(&L));
  const STAGSInpData none{};
  const std::string desc =
      written(bent, "writeSTAGSDesc", 1, OdcPtrArg(&run), OdcPtrArg(&none), OdcPtrArg(&L)) +
      written(edge, "writeSTAGSDesc", 2, OdcPtrArg(&run), OdcPtrArg(&none), OdcPtrArg(&L));
  EXPECT_EQ(records(part, "(G-2)"), 4);
  EXPECT_NE(deck.find(part), std::string::npos) << deck;
  EXPECT_EQ(desc.substr(0, 22), "1 1 0 0 6.0 0 $(G-5) \n");
  EXPECT_NE(desc.find("2 1 0 0 6.0 0 $(G-5) \n"), std::string::npos) << desc;
  EXPECT_NE(deck.find(desc), std::string::npos) << deck;

  // Cracks through every layer: no ties, the same crack records.
  run.part_through = 0;
  const std::string through = kt::stags_inp_text(run, nullptr, &result);
  ASSERT_EQ(result, 1);
  EXPECT_EQ(kt::stags_records(through, "(B-2)"),
            std::vector<std::string>{"0, 1, 0, 0, 0, 0, 0, 0, 2  $ (B-2)"});
  EXPECT_EQ(records(through, "(G-2)"), 0);
  EXPECT_NE(through.find(desc), std::string::npos) << through;
}

}  // namespace

namespace {

// The lines of a text from the line after `from` up to the line before `to`.
std::vector<std::string> lines_between(const std::string& text, const std::string& from,
                                       const std::string& to) {
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& l : kt::stags_lines(text)) {
    if (in && l == to) break;
    if (in) out.push_back(l);
    if (l == from) in = true;
  }
  return out;
}

// Reads the response file "plate.rsp.c.cplr" of this text in the current
// directory; the reader's answer and what it printed.
std::pair<int, std::string> read_response(const std::string& text) {
  FILE* fp = std::fopen("plate.rsp.c.cplr", "w");
  EXPECT_NE(fp, nullptr);
  if (!fp) return {-1, ""};
  std::fputs(text.c_str(), fp);
  std::fclose(fp);
  testing::internal::CaptureStdout();
  const int r = ait_ReadCplrResponse("plate.rsp.c");
  return {r, testing::internal::GetCapturedStdout()};
}

// The coupler model of the bent crack in a one-layer plate: the crack part
// names every element by its STAGS number, the points file carries the torn
// node's two copies with their sides, and a response file hands factors to
// the crack's two ends.
TEST_F(ShellCrkCoupler, CouplerFilesAndFactorsReadBack) {
  const kt::ShellPlate s = kt::shell_plate(1e7f, 0.3f, 0.1f, 1);
  ASSERT_TRUE(s.ok);
  const OdcObject crk = bent_crack(s);
  ASSERT_NE(crk, 0u);
  gbl_kalvcurr(SET_SHELL_TOPOLOGY, 0, 0);
  gbl_kalvcurr(SET_INTERP_ORDER, 0, 0);
  kt::TempDir dir;
  kt::ScopedChdir cd(dir.path());
  OdcSendFactoryMsg(AnalSTAGSClass, "new", OdcPtrArg("plate"));
  const DgbRunSTAGS run = kt::stags_run();
  testing::internal::CaptureStdout();
  const int defined = int(OdcSendMsg(AitAO(), "defineCplrModel", OdcPtrArg(&run), 0));
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(defined, 1) << out;

  // The crack part: nodes 15 (tip), 9 / 1 (torn), 7 (tip); at each node the
  // elements about it by STAGS number, no spring elements.
  const std::string cplr = kt::read_file("plate.new.cplr");
  const std::vector<std::string> part = lines_between(cplr, "CrkIntBEGIN", "CrkEND");
  ASSERT_EQ(part.size(), 26u) << cplr;
  const std::vector<std::string> head(part.begin(), part.begin() + 15);
  EXPECT_EQ(head, (std::vector<std::string>{
                      "ShellCrack_0", "0", "3", "0", "0", "10000000.000000 0.300000 0.100000",
                      "15 15", "1.000000 1.000000 0.000000", "0.000000 0.000000 1.000000",
                      "9 1", "2.000000 1.000000 0.000000", "0.000000 0.000000 1.000000", "7 7",
                      "2.000000 2.000000 0.000000", "0.000000 0.000000 1.000000"}));
  EXPECT_EQ(std::vector<std::string>(part.begin() + 15, part.end()),
            (std::vector<std::string>{"15", "2", "5", "8", "9", "1", "5", "7", "2", "5", "4"}));
  // Every listed element is a STAGS element that holds the node.
  AitSetGblAnalParams(0, 2);
  ASSERT_EQ(AitSTAGInitialize(aitGET), 1);
  int num_stags = 0, tris = 0, quads = 0;
  AitGetNumShellElements(&tris, &quads);
  num_stags = tris + quads;
  std::vector<int> seen;
  for (size_t i = 15; i < part.size();) {
    const int node = std::stoi(part[i]);
    const int m = std::stoi(part[i + 1]);
    ASSERT_GE(m, 1);
    for (int k = 0; k < m; ++k) {
      const int st = std::stoi(part[i + 2 + size_t(k)]);
      ASSERT_GE(st, 1);
      ASSERT_LE(st, num_stags);
      int e = 0, num = 0, conn[20];
      ASSERT_EQ(ait_MapAitElNum(st, &e), 1);
      ASSERT_EQ(AitGetConnectivity(e, &num, conn), 1);
      EXPECT_NE(std::find(conn, conn + num, node), conn + num) << node << " " << st;
      seen.push_back(st);
    }
    i += 2 + size_t(m);
  }
  AitSTAGDone();
  EXPECT_EQ(seen.size(), 5u);  // 2 at each tip, 1 at the torn node

  // Points file: the count, then a record per mesh vertex; the tips are no
  // crack nodes, the torn node's two copies carry a normal, a side and a
  // tangent.
  const std::vector<std::string> pts = kt::stags_lines(kt::read_file("plate.pts"));
  ASSERT_GE(pts.size(), 3u);
  EXPECT_EQ(pts[0], "plate");
  int nodes = 0;
  AitGetNumNodes(&nodes);
  EXPECT_EQ(pts[2], std::to_string(nodes));
  std::vector<int> sides;
  int records_seen = 0;
  for (size_t i = 3; i < pts.size(); ++i) {
    int n = 0, flag = -1;
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(pts[i].c_str(), "%d\t%d\t%f\t%f\t%f", &n, &flag, &x, &y, &z), 5)
        << pts[i];
    ++records_seen;
    const bool torn = std::lround(x) == 2 && std::lround(y) == 1;
    EXPECT_EQ(flag, torn ? 1 : 0) << pts[i];
    if (flag != 1) continue;
    ASSERT_LT(i + 2, pts.size());
    EXPECT_EQ(pts[i + 1], "0.000000\t0.000000\t1.000000\t");
    int side = 0;
    float t[3];
    ASSERT_EQ(std::sscanf(pts[i + 2].c_str(), "%d\t%f\t%f\t%f", &side, &t[0], &t[1], &t[2]), 4);
    // The tangent of one of the two crack edges at the corner: along x or y.
    EXPECT_NEAR(std::fabs(t[0]) + std::fabs(t[1]), 1.0, 1e-5) << pts[i + 2];
    EXPECT_EQ(t[2], 0.0f);
    EXPECT_TRUE(side == 1 || side == 2) << pts[i + 2];
    sides.push_back(side);
    i += 2;
  }
  EXPECT_EQ(records_seen, nodes);
  EXPECT_EQ(sides.size(), 2u);

  // Factors of both ends come back through the response file.
  const std::string tag = std::to_string(int(OdcSendMsg(AitAO(), "fsTag")));
  const auto [read, said] = read_response(tag +
                                          "\nSifBEGIN c 1\nShellCrack_0 2\n"
                                          "0 1.5e+00 2.5e+00 3.5e+00 4.5e+00\n"
                                          "1 -1.0e+00 -2.0e+00 -3.0e+00 -4.0e+00\ncpEND\n");
  ASSERT_EQ(read, 1) << said;
  EXPECT_NE(said.find("---->Stress intensity factors mapped into KALVERN.\n"), std::string::npos);
  float k[4];
  ASSERT_EQ(OdcSendMsg(crk, "getSif", 0, OdcPtrArg(k)), 1);
  EXPECT_EQ(std::vector<float>(k, k + 4), (std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f}));
  ASSERT_EQ(OdcSendMsg(crk, "getSif", 1, OdcPtrArg(k)), 1);
  EXPECT_EQ(std::vector<float>(k, k + 4), (std::vector<float>{-1.0f, -2.0f, -3.0f, -4.0f}));
}

}  // namespace

namespace {

// Factor blocks that do not fit the crack fail with their message; end 1,
// named last or not at all, gets no factors.
TEST_F(ShellCrkCoupler, FactorBlocksThatDoNotFitTheCrackFail) {
  const kt::ShellPlate s = kt::shell_plate(1e7f, 0.3f, 0.1f, 1);
  ASSERT_TRUE(s.ok);
  const OdcObject crk = bent_crack(s);
  ASSERT_NE(crk, 0u);
  gbl_kalvcurr(SET_SHELL_TOPOLOGY, 0, 0);
  gbl_kalvcurr(SET_INTERP_ORDER, 0, 0);
  kt::TempDir dir;
  kt::ScopedChdir cd(dir.path());
  OdcSendFactoryMsg(AnalSTAGSClass, "new", OdcPtrArg("plate"));
  OdcSendMsg(AitAO(), "setFsTag", 77);
  struct Case {
    const char* what;
    const char* block;
    const char* message;
  };
  const Case cases[] = {
      {"one tip of two", "ShellCrack_0 1\n0 1 2 3 4\n", "Num tips of FS crack != num tips in file"},
      {"tip number 2", "ShellCrack_0 2\n0 1 2 3 4\n2 1 2 3 4\n",
       "Tip num of FS crack not an end of the crack"},
      {"tip number -1", "ShellCrack_0 2\n-1 1 2 3 4\n",
       "Tip num of FS crack not an end of the crack"},
      {"values cut", "ShellCrack_0 2\n0 1 2 3\n", nullptr},
  };
  for (const Case& c : cases) {
    const auto [read, said] =
        read_response(std::string("77\nSifBEGIN c 1\n") + c.block + "cpEND\n");
    EXPECT_EQ(read, 0) << c.what;
    if (c.message) {
      EXPECT_NE(said.find(c.message), std::string::npos) << c.what << "\n" << said;
    }
    EXPECT_EQ(said.find("---->Stress intensity factors mapped"), std::string::npos) << c.what;
    EXPECT_EQ(OdcSendMsg(crk, "getSif", 1, 0), 0) << c.what;
  }
}

}  // namespace

namespace {

// A stiffener standing on the crack's main side along its edge from
// (1, 1) to (2, 1): the tip edge joins two shell surfaces, and the
// elements gathered about the tip at (2, 1) are those of one of them, each
// touching the tip.
TEST_F(ShellCrkStagsLayers, TipOnAJunctionGathersOneSurface) {
  const kt::ShellPlate s = kt::shell_plate(1e7f, 0.3f, 0.1f, 1);
  ASSERT_TRUE(s.ok);
  // The crack's main side is the plate face above the row, cell (1, 1).
  red_setmodel(GEO_MODEL);
  Edge* row[1] = {kt::crk_plate_edge(s.p, 1, 1, 2, 1)};
  ASSERT_NE(row[0], nullptr);
  Face* side[1] = {s.p.cell[1][1]};
  const auto crk = static_cast<OdcObject>(OdcSendFactoryMsg(&ShellCrkClassRec, "new"));
  ShellCrkDsc d{1, row, 1, side, s.p.point[1][1], s.p.point[2][1]};
  ASSERT_EQ(OdcSendMsg(crk, "initiate", OdcPtrArg(&d)), 1);
  // The stiffener goes on as an interior face of the free region.
  Face* stiffener = nullptr;
  ASSERT_EQ(kt::red_add_interface(0, {{1, 1, 0}, {2, 1, 0}, {2, 1, 1}, {1, 1, 1}}, &stiffener), 1);
  sas_geo_face(SET_GPNUM, sas_w(stiffener->a_ptr), s.gp);
  gbl_kalvcurr(SET_INTERP_ORDER, 0, 0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  redPushModel();
  Vertex* t = ChildVt(4, crk_shell(crk)->end_vt[1]);
  ASSERT_NE(t, nullptr);
  red_setmodel(MSH_MODEL);
  Edge* e0 = TipEdgeOnMain(t);
  ASSERT_NE(e0, nullptr);
  EXPECT_GE(NumFacesOfEdge(e0), 2);
  std::vector<int> elems;
  ElemsOnMainSide(t, &elems);
  // The mesh faces of the gathered elements.
  std::set<Face*> parents;
  int found = 0;
  for (int el : elems) {
    for (Face* f : kt::red_level_faces(4)) {
      if (int(sas_msh_face(GET_BEMELEM_NUM, sas_w(f->a_ptr))) != el) continue;
      ++found;
      parents.insert(MshFaceParent(f));
      bool touches = false;
      for (Vertex* v : kt::red_loop_vertices(f)) touches = touches || v == t;
      EXPECT_TRUE(touches) << el;
    }
  }
  redPopModel();
  ASSERT_FALSE(elems.empty());
  EXPECT_EQ(found, int(elems.size()));
  EXPECT_EQ(parents.size(), 1u);
}

}  // namespace
