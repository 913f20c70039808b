// The crack-tip commands of shell cracks on the analysis model of a plate
// with a crack from its edge: the tip test, the crack closure hand-off, the
// four nodes of the displacement correlation, the contour assembled from a
// chain of quadrilaterals, and the node read they share with the crack
// front file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Ait/ait_cond.h"
#include "Ait/ait_query.h"
#include "CrkObj/crk_shell.h"
#include "Col/col_picks.h"
#include "Gbl/gbl_anlmenus.h"
#include "Gbl/gbl_anlpage.h"
#include "Gbl/gbl_crk_spy.h"
#include "Gbl/gbl_shellcrk.h"
#include "Gbl/gbl_state.h"
#include "Men/uik.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_msg.h"
#include "Ugn/ugn_hooks.h"
#include "support/ait_models.h"
#include "support/echo_state.h"
#include "support/red_fixtures.h"
#include "support/shell_cracks.h"

namespace {

constexpr float kE = 2.0e5f, kNu = 0.3f, kSxx = 30.0f, kOpen = 1.0e-3f;

// The plate's displacement under the uniform stress sxx, with side 2 of the
// crack opened by kOpen across it.
void field(const GeoPoint& p, bool opened, float u[3]) {
  u[0] = kSxx / kE * p.x;
  u[1] = -kNu * kSxx / kE * p.y + (opened ? kOpen : 0.0f);
  u[2] = 0.0f;
}

class ShellCrkCommands : public kt::AitTest {
 protected:
  void SetUp() override {
    kt::AitTest::SetUp();
    plate = kt::shell_plate(kE, kNu, 0.1f);
    ASSERT_TRUE(plate.ok);
    // From the plate's edge x = 0 to the tip at (2, 1).
    crk = kt::shell_crack(plate, 0, 2, 1);
    ASSERT_NE(crk, 0u);
    gbl_kalvcurr(SET_INTERP_ORDER, 0, 0);
    gbl_kalvcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&kept_type), 0);
    int shell_type = 3;
    gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&shell_type), 0);
    ASSERT_EQ(AitInitialize(aitSET), AIT_OK);
    ASSERT_EQ(AitGetLengthNodeFvals(), 12);
    const int idx[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    red_setmodel(MSH_MODEL);
    for (Vertex* v : kt::red_level_vertices(MSH)) {
      if (!v->a_ptr) continue;
      float resp[12] = {};
      field(kt::red_xyz(v), sas_GetDSvt(v) == sOther, resp);
      ASSERT_EQ(AitDefineNodeResponse(node(v), 12, idx, resp), AIT_OK);
    }
    red_setmodel(GEO_MODEL);
  }
  void TearDown() override {
    kt::crk_unspy_all();
    gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&kept_type), 0);
    kt::AitTest::TearDown();
  }
  static int node(Vertex* v) { return int(sas_msh_vertex(GET_NODE_NUM, sas_w(v->a_ptr))); }
  // The mesh vertex at grid point (x, y) on the crack side (0: any).
  static VtxPnt at(float x, float y, int side = 0) {
    red_setmodel(MSH_MODEL);
    VtxPnt out{nullptr, MSH, x, y, 0};
    for (Vertex* v : kt::red_level_vertices(MSH)) {
      const GeoPoint p = kt::red_xyz(v);
      if (std::fabs(p.x - x) < 1e-4f && std::fabs(p.y - y) < 1e-4f &&
          (side == 0 || sas_GetDSvt(v) == side)) {
        out.vertex = v;
        break;
      }
    }
    red_setmodel(GEO_MODEL);
    return out;
  }
  // The mesh face over the grid cell [i, i + 1] x [j, j + 1].
  static Face* cell(int i, int j) {
    red_setmodel(MSH_MODEL);
    Face* found = nullptr;
    for (Face* f : kt::red_level_faces(MSH)) {
      Vertex* vs[4] = {};
      int n = 0;
      red_g_nvf(f, &n);
      if (n != 4) continue;
      red_g_vflist(f, vs, 4);
      float cx = 0, cy = 0;
      for (Vertex* v : vs) {
        cx += kt::red_xyz(v).x / 4;
        cy += kt::red_xyz(v).y / 4;
      }
      if (std::fabs(cx - (i + 0.5f)) < 1e-4f && std::fabs(cy - (j + 0.5f)) < 1e-4f) found = f;
    }
    red_setmodel(GEO_MODEL);
    return found;
  }
  // The crack's end at the tip (the other is on the plate's edge).
  int tip_end() const { return crk_shell(crk)->is_tip[1] ? 1 : 0; }
  kt::ShellPlate plate;
  OdcObject crk = 0;
  int kept_type = 0;
};

// What a command echoed, with its answer.
template <typename F>
std::string run(int* result, F f) {
  return kt::echoed([&] { *result = f(); });
}

TEST_F(ShellCrkCommands, EveryCommandRefusesAVertexThatIsNoTip) {
  kt::CrkSpy& spy = kt::crk_spy(crk);
  VtxPnt first = at(1, 1, sMain), second = at(0, 1, sMain);
  Face* face = cell(1, 0);
  _FaceData fd{face, MSH};
  _gblFaceCollection faces{1, &fd};
  struct Pick {
    const char* what;
    VtxPnt v;
  } picks[] = {{"on the crack behind the tip", at(1, 1, sMain)},
               {"the crack's end on the plate's edge", at(0, 1, sMain)},
               {"a plate corner", at(3, 3)},
               {"no vertex", VtxPnt{nullptr, MSH, 0, 0, 0}}};
  for (Pick& p : picks) {
    SCOPED_TRACE(p.what);
    int r[5] = {-1, -1, -1, -1, -1};
    std::string out = run(&r[0], [&] { return gbl_shellcrk(&p.v); });
    out += run(&r[1], [&] { return gbl_crk_t_disp(&p.v, &first, &second); });
    out += run(&r[2], [&] { return gbl_crk_t_disp_gn(&p.v, &first, &second); });
    out += run(&r[3], [&] { return gbl_crk_t_contour(&p.v, &faces); });
    out += run(&r[4], [&] { return gbl_crk_t_contour_gn(&p.v, &faces); });
    std::string want;
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(r[k], 0) << k;
      want += "The vertex chosen is not a crack tip.\n";
    }
    EXPECT_EQ(out, want);
  }
  EXPECT_TRUE(spy.calls.empty());
}

TEST_F(ShellCrkCommands, CrackClosureOfTheTipEnd) {
  VtxPnt tip = at(2, 1);
  ASSERT_NE(tip.vertex, nullptr);
  kt::CrkSpy& spy = kt::crk_spy(crk);
  std::vector<float> preset;
  spy.answers["computeKMCC"] = [&](const kt::CrkArgs& a) {
    EXPECT_EQ(kt::crk_ptr<Vertex>(a[0]), tip.vertex);
    const float* K = kt::crk_ptr<float>(a[1]);
    preset.assign(K, K + 4);
    return 0;
  };
  int r = -1;
  EXPECT_EQ(run(&r, [&] { return gbl_shellcrk(&tip); }), "");
  EXPECT_EQ(r, 0);  // the crack's refusal is the command's
  EXPECT_EQ(preset, (std::vector<float>{0, 0, 0, 0}));
  // The crack itself: the factors of the tip's end are shown.
  kt::crk_unspy_all();
  kt::ait_messages().clear();
  run(&r, [&] { return gbl_shellcrk(&tip); });
  EXPECT_EQ(r, 1);
  char name[48];
  std::snprintf(name, sizeof name, "Stress Intensity Factors for end-%d of crack", tip_end());
  int shown = 0;
  for (const std::string& m : kt::ait_messages()) shown += m.find(name) != std::string::npos;
  EXPECT_EQ(shown, 1);
}

// The four nodes in order: the first pick, its mate, the second pick, its
// mate; a vertex without a mate stands in for its own.
TEST_F(ShellCrkCommands, DisplacementCorrelationNodesAndMates) {
  VtxPnt tip = at(2, 1);
  struct Case {
    const char* what;
    VtxPnt first, second;
    GeoPoint at[4];
    bool opened[4];
  } cases[] = {
      {"two crack vertices with mates", at(1, 1, sMain), at(0, 1, sMain),
       {{1, 1, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 0}}, {false, true, false, true}},
      {"the mate picked first", at(1, 1, sOther), at(0, 1, sMain),
       {{1, 1, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 0}}, {true, false, false, true}},
      {"the tip has no mate", at(2, 1), at(1, 1, sMain),
       {{2, 1, 0}, {2, 1, 0}, {1, 1, 0}, {1, 1, 0}}, {false, false, false, true}},
  };
  for (bool gn : {false, true}) {
    const char* msg = gn ? "computeTdspGN" : "computeTdsp";
    for (Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " " + msg);
      kt::CrkSpy& spy = kt::crk_spy(crk);
      spy.calls.clear();
      std::vector<ShellDispCorrData> got;
      spy.answers[msg] = [&](const kt::CrkArgs& a) {
        const auto* d = kt::crk_ptr<ShellDispCorrData>(a[1]);
        got.assign(d, d + 4);
        return 1;
      };
      int r = -1;
      run(&r, [&] { return (gn ? gbl_crk_t_disp_gn : gbl_crk_t_disp)(&tip, &c.first, &c.second); });
      EXPECT_EQ(r, 1);
      ASSERT_EQ(spy.count(msg), 1);
      EXPECT_EQ(spy.calls.size(), 1u);
      ASSERT_EQ(got.size(), 4u);
      for (int i = 0; i < 4; ++i) {
        float u[3];
        field(c.at[i], c.opened[i], u);
        EXPECT_FLOAT_EQ(got[size_t(i)].coord[0], c.at[i].x) << i;
        EXPECT_FLOAT_EQ(got[size_t(i)].coord[1], c.at[i].y) << i;
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(got[size_t(i)].disp[k], u[k]) << i << k;
      }
    }
  }
  kt::crk_unspy_all();
}

// Through the crack itself the uniform stress along the crack comes back as
// the T-stress, in both forms.
TEST_F(ShellCrkCommands, DisplacementCorrelationGivesTheUniformStress) {
  VtxPnt tip = at(2, 1), first = at(1, 1, sMain), second = at(0, 1, sMain);
  for (bool gn : {false, true}) {
    int r = -1;
    const std::string out =
        run(&r, [&] { return (gn ? gbl_crk_t_disp_gn : gbl_crk_t_disp)(&tip, &first, &second); });
    EXPECT_EQ(r, 1) << out;
    const std::string head = gn ? "T-Stress (Displacement Correlation, Geometric Nonlinear) "
                                : "T-Stress (Displacement Correlation) ";
    const size_t at = out.find(head);
    ASSERT_NE(at, std::string::npos) << out;
    // The nonlinear strain adds the square of a small strain.
    EXPECT_NEAR(std::stod(out.substr(at + head.size())), kSxx, 1e-2) << out;
  }
  EXPECT_NEAR(crk_shell(crk)->frac_par[tip_end()][SCP_T], kSxx, 1e-2);
}

TEST_F(ShellCrkCommands, DisplacementCorrelationRefusesPicksOffTheCrack) {
  VtxPnt tip = at(2, 1), on = at(1, 1, sMain), off = at(3, 3);
  kt::CrkSpy& spy = kt::crk_spy(crk);
  int r = -1;
  EXPECT_EQ(run(&r, [&] { return gbl_crk_t_disp(&tip, &off, &on); }),
            "The vertex chosen is not part of a crack.\n");
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(spy.calls.empty());
}

// The pages' options: each command record with its collectors, and its
// function the right one (the message it has the crack compute).
TEST_F(ShellCrkCommands, PagesBindEachOptionToItsCommand) {
  EXPECT_STREQ(SHELLSIFMenu.print_name, "Shell SIF Analysis");
  EXPECT_STREQ(TSTRESSMenu.print_name, "T-STRESS Menu");
  EXPECT_STREQ(TSTRESSMenu.options[0]->print_name, "T-STRESS EVALUATION");
  VtxPnt tip = at(2, 1), first = at(1, 1, sMain), second = at(0, 1, sMain);
  std::vector<_FaceData> fd = {{cell(1, 0), MSH}};
  _gblFaceCollection faces{1, fd.data()};
  struct Case {
    UikCluster* page;
    int option;
    const char* label;
    const char* print_name;
    std::vector<const ColObjRec*> cols;
    const char* sent;
  } cases[] = {
      {&SHELLSIFMenu, 1, "Modified Crack Closure", "Modified Crack Closure", {&Hit1MshVertex},
       "computeKMCC"},
      {&TSTRESSMenu, 1, "Displacement Correlation", "T-Stress Displacement Correlation Command",
       {&Hit1MshVertex, &Hit1MshVertex, &Hit2MshVertex}, "computeTdsp"},
      {&TSTRESSMenu, 2, "Displacement Correlation (GN)",
       "T-Stress Displacement Correlation (GN) Command",
       {&Hit1MshVertex, &Hit1MshVertex, &Hit2MshVertex}, "computeTdspGN"},
      {&TSTRESSMenu, 3, "Contour Integral", "T-Stress Contour Integral Command",
       {&Hit1MshVertex, &HitNFaces}, "computeTint_PF"},
      {&TSTRESSMenu, 4, "Contour Integral (GN)", "T-Stress Contour Integral (GN) Command",
       {&Hit1MshVertex, &HitNFaces}, "computeTintGN_PF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const UikOption* opt = c.page->options[c.option];
    EXPECT_STREQ(opt->print_name, c.label);
    EXPECT_EQ(opt->avail, nullptr);
    ASSERT_EQ(opt->binding->type, Command);
    const auto* cmd = reinterpret_cast<const UikCommand*>(opt->binding);
    EXPECT_STREQ(cmd->print_name, c.print_name);
    EXPECT_EQ(cmd->setup_intrpts, SetupIntrpts);
    EXPECT_EQ(cmd->cancel_intrpts, CancelIntrpts);
    EXPECT_EQ(cmd->help_text, nullptr);
    ASSERT_EQ(cmd->num_prms, c.cols.size());
    for (size_t k = 0; k < c.cols.size(); ++k) EXPECT_EQ(cmd->prms[k].col, c.cols[k]) << k;
    // Run with collected values: the crack is asked for this computation.
    kt::CrkSpy& spy = kt::crk_spy(crk);
    spy.calls.clear();
    spy.answers[c.sent] = [](const kt::CrkArgs&) { return 0; };
    kt::echoed([&] {
      if (c.cols.size() == 1)
        reinterpret_cast<void (*)(void*)>(cmd->appl_func)(&tip);
      else if (c.cols.size() == 3)
        reinterpret_cast<void (*)(void*, void*, void*)>(cmd->appl_func)(&tip, &first, &second);
      else
        reinterpret_cast<void (*)(void*, void*)>(cmd->appl_func)(&tip, &faces);
    });
    ASSERT_EQ(spy.calls.size(), 1u);
    EXPECT_EQ(spy.calls[0].first, c.sent);
  }
}

// The node read: the position by the query asked for, the displacement the
// first three response values; nothing for a number outside the model.
TEST_F(ShellCrkCommands, NodePositionAndDisplacement) {
  VtxPnt corner = at(3, 2), opened = at(1, 1, sOther);
  struct Case {
    VtxPnt v;
    bool opened;
  } cases[] = {{corner, false}, {opened, true}};
  for (const Case& c : cases)
    for (auto query : {AitGetCoord, AitGetDiscreteCoord}) {
      float xyz[3] = {-1, -1, -1}, d[3] = {-1, -1, -1}, u[3];
      ASSERT_EQ(gbl_node_pos_disp(node(c.v.vertex), query, xyz, d), 1);
      EXPECT_EQ((std::vector<float>(xyz, xyz + 3)), (std::vector<float>{c.v.x, c.v.y, 0}));
      field(GeoPoint{c.v.x, c.v.y, 0}, c.opened, u);
      EXPECT_EQ((std::vector<float>(d, d + 3)), (std::vector<float>(u, u + 3)));
    }
  for (int n : {0, -3, ait_num_nodes + 1}) {
    float xyz[3] = {-1, -1, -1}, d[3] = {-1, -1, -1};
    EXPECT_EQ(gbl_node_pos_disp(n, AitGetCoord, xyz, d), 0) << n;
    EXPECT_EQ((std::vector<float>(d, d + 3)), (std::vector<float>{0, 0, 0})) << n;
  }
}

// The crack mouth listing reads its nodes the same way: each second-side
// vertex of the crack's open part with its mate, the opened side's
// displacement on the first line.
TEST_F(ShellCrkCommands, CrackMouthLinesOfTheOpenedSide) {
  gbl_kalvcurr(SET_AIT_VALID, 0, 0);
  const std::string out = kt::echoed([] { gbl_pos_crk_disp(); });
  auto line = [](Vertex* v, float x, bool opened) {
    float u[3];
    field(GeoPoint{x, 1, 0}, opened, u);
    char buf[200];
    std::snprintf(buf, sizeof buf, " %d  %10.5e %10.5e %10.5e  %10.5e  %10.5e  %10.5e \n", node(v),
                  double(x), 1.0, 0.0, double(u[0]), double(u[1]), double(u[2]));
    return std::string(buf);
  };
  EXPECT_EQ(out.rfind("\nCrack mouth node displacements:\n"
                      " Node#    X    Y    Z    X-Disp    Y-Disp    Z-Disp\n",
                      0),
            0u)
      << out;
  // Behind the tip (1, 1) and on the plate's edge (0, 1); the tip has no
  // second side.
  for (float x : {1.0f, 0.0f}) {
    const std::string pair =
        line(at(x, 1, sOther).vertex, x, true) + line(at(x, 1, sMain).vertex, x, false);
    EXPECT_NE(out.find(pair), std::string::npos) << pair << out;
  }
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3 + 4) << out;
}

// The contour about the tip (2, 1): the cells below the crack and right of
// the tip, then above. Which way round the chain runs is the elements' own
// node order; the other way round is no chain.
class ShellCrkContour : public ShellCrkCommands {
 protected:
  static int elem(Face* f) { return int(sas_msh_face(GET_BEMELEM_NUM, sas_w(f->a_ptr))); }
  // Whether the elements run counter-clockwise about +z (the signed area
  // of the cell below the tip is positive).
  static bool ccw() {
    int num = 0, connec[20];
    EXPECT_EQ(AitGetConnectivity(elem(cell(1, 0)), &num, connec), AIT_OK);
    double area = 0;
    for (int k = 0; k < num; ++k) {
      Ait3DVect a{}, b{};
      AitGetCoord(connec[k], &a);
      AitGetCoord(connec[(k + 1) % num], &b);
      area += double(a.x) * b.y - double(b.x) * a.y;
    }
    return area > 0;
  }
  // The cells of the ring about the tip, turning the way of the elements'
  // node order from a cell on the crack.
  static std::vector<Face*> ring() {
    if (ccw()) return {cell(1, 0), cell(2, 0), cell(2, 1), cell(1, 1)};
    return {cell(1, 1), cell(2, 1), cell(2, 0), cell(1, 0)};
  }
  // A cell on the crack at the tip and the one behind it along the crack,
  // on the side where the elements' node order leads away from the tip.
  static std::vector<Face*> behind() {
    if (ccw()) return {cell(1, 1), cell(0, 1)};
    return {cell(1, 0), cell(0, 0)};
  }
  static std::vector<_FaceData> picked(const std::vector<Face*>& fs) {
    std::vector<_FaceData> out;
    for (Face* f : fs) out.push_back(_FaceData{f, MSH});
    return out;
  }
};

TEST_F(ShellCrkContour, ChainAboutTheTipFromTheCrack) {
  const std::vector<Face*> faces = ring();
  for (Face* f : faces) ASSERT_NE(f, nullptr);
  VtxPnt tip = at(2, 1);
  kt::CrkSpy& spy = kt::crk_spy(crk);
  std::vector<ShellElContour> got;
  int face_types = -1;
  for (const char* m : {"computeTint_PF", "computeTint_BR"})
    spy.answers[m] = [&](const kt::CrkArgs& a) {
      const auto* d = kt::crk_ptr<ShellContourData>(a[1]);
      got.assign(d->el_contour, d->el_contour + d->num_elems);
      const auto* fd = static_cast<const _FaceData*>(d->face_data);
      face_types = 0;
      for (int k = 0; k < d->num_elems; ++k) face_types += fd[k].f_type;
      return 1;
    };
  for (size_t n : {size_t(1), faces.size()}) {
    SCOPED_TRACE(n);
    std::vector<_FaceData> fd = picked(std::vector<Face*>(faces.begin(), faces.begin() + long(n)));
    _gblFaceCollection col{int(n), fd.data()};
    spy.calls.clear();
    got.clear();
    int r = -1;
    EXPECT_EQ(run(&r, [&] { return gbl_crk_t_contour(&tip, &col); }), "");
    EXPECT_EQ(r, 1);
    ASSERT_EQ(spy.calls.size(), 2u);
    EXPECT_EQ(spy.calls[0].first, "computeTint_PF");
    EXPECT_EQ(spy.calls[1].first, "computeTint_BR");
    EXPECT_EQ(kt::crk_ptr<Vertex>(spy.calls[0].second[0]), plate.p.point[2][1]);
    ASSERT_EQ(got.size(), n);
    EXPECT_EQ(face_types, 0);
    for (size_t k = 0; k < n; ++k) {
      const ShellElContour& el = got[k];
      EXPECT_EQ(el.num_nodes, 4);
      // Every element of the ring starts at the tip, the chain turning
      // about it (each next element shares the first and fourth node).
      EXPECT_FLOAT_EQ(el.coord[0][0], 2.0f) << k;
      EXPECT_FLOAT_EQ(el.coord[0][1], 1.0f) << k;
      const float q3 = k + 1 == n ? 1.0f : 0.0f;
      EXPECT_EQ((std::vector<float>(el.q, el.q + 8)),
                (std::vector<float>{1, 0, 0, q3, 0, 0, 0, 0}))
          << k;
      for (int i = 0; i < 4; ++i) {
        const GeoPoint p{el.coord[i][0], el.coord[i][1], el.coord[i][2]};
        float u[3];
        field(p, false, u);
        EXPECT_FLOAT_EQ(el.disp[i][0], u[0]) << k << i;
      }
      for (int i = 4; i < 8; ++i) EXPECT_EQ(el.coord[i][0], 0.0f);
      // The element's nodes are its four corners.
      if (k + 1 < n) {
        const ShellElContour& next = got[k + 1];
        EXPECT_FLOAT_EQ(next.coord[1][0], el.coord[3][0]) << k;
        EXPECT_FLOAT_EQ(next.coord[1][1], el.coord[3][1]) << k;
      }
    }
  }
}

// From the tip's cell to the one behind it the chain crosses the element's
// far side: the next element starts at the fourth node, both weighted at
// their fourth node.
TEST_F(ShellCrkContour, ChainAlongTheCrackMovesTheStartingNode) {
  const std::vector<Face*> faces = behind();
  for (Face* f : faces) ASSERT_NE(f, nullptr);
  std::vector<_FaceData> fd = picked(faces);
  std::vector<ShellElContour> el(2);
  ASSERT_EQ(gbl_assign_contour(plate.p.point[2][1], 2, fd.data(), el.data()), 1);
  for (int k = 0; k < 2; ++k)
    EXPECT_EQ((std::vector<float>(el[size_t(k)].q, el[size_t(k)].q + 4)),
              (std::vector<float>{1, 0, 0, 1}))
        << k;
  EXPECT_FLOAT_EQ(el[0].coord[0][0], 2.0f);
  EXPECT_FLOAT_EQ(el[0].coord[3][0], 1.0f);
  EXPECT_FLOAT_EQ(el[0].coord[3][1], 1.0f);
  EXPECT_FLOAT_EQ(el[1].coord[0][0], 1.0f);
  EXPECT_FLOAT_EQ(el[1].coord[0][1], 1.0f);
  // The second element's first and second nodes are the first's fourth
  // and third.
  EXPECT_FLOAT_EQ(el[1].coord[1][0], el[0].coord[2][0]);
  EXPECT_FLOAT_EQ(el[1].coord[1][1], el[0].coord[2][1]);
  // Both elements lie on one side of the crack: the opened side's
  // displacements, or the closed side's, throughout.
  const bool opened = std::fabs(el[0].disp[3][1] - (-kNu * kSxx / kE)) > kOpen / 2;
  for (const ShellElContour& e : el)
    for (int i = 0; i < 4; ++i)
      if (std::fabs(e.coord[i][1] - 1.0f) < 1e-6f && e.coord[i][0] < 1.5f) {
        float u[3];
        field(GeoPoint{e.coord[i][0], 1, 0}, opened, u);
        EXPECT_FLOAT_EQ(e.disp[i][1], u[1]);
      }
}

// The node order and the shared side of two elements, on the connectivity
// of a cell.
TEST_F(ShellCrkContour, NodeOrderAndSharedSideFromTheConnectivity) {
  const int e = elem(cell(1, 2));
  int num = 0, c[20];
  ASSERT_EQ(AitGetConnectivity(e, &num, c), AIT_OK);
  ASSERT_EQ(num, 4);
  int order[20] = {c[2]};
  ASSERT_EQ(gbl_contour_nd_order(e, order), 1);
  EXPECT_EQ((std::vector<int>(order, order + 4)), (std::vector<int>{c[2], c[3], c[0], c[1]}));
  int stray[20] = {ait_num_nodes + 7};
  EXPECT_EQ(gbl_contour_nd_order(e, stray), 0);
  EXPECT_EQ(gbl_contour_nd_order(ait_num_elements + 1, order), 0);
  struct Case {
    const char* what;
    int nodes[4];
    int want;
  } cases[] = {
      {"fourth followed by third", {0, 0, c[2], c[1]}, 2},
      {"first followed by fourth", {c[0], 0, 0, c[1]}, 3},
      {"the cyclic wrap", {c[3], 0, 0, c[0]}, 3},
      {"fourth with neither neighbour", {c[2], 0, c[0], c[1]}, 0},
      {"fourth not in the element", {c[0], 0, c[1], ait_num_nodes + 7}, 0},
  };
  for (const Case& k : cases) EXPECT_EQ(gbl_contour_edge_idx(e, k.nodes), k.want) << k.what;
  EXPECT_EQ(gbl_contour_edge_idx(ait_num_elements + 1, cases[0].nodes), 0);
}

// The crack's two integrals in turn: the point-force one first, the
// Betti one only after it succeeded; a refusal is the command's.
TEST_F(ShellCrkContour, IntegralsInTurnAndTheirRefusals) {
  const std::vector<Face*> faces = ring();
  std::vector<_FaceData> fd = picked(faces);
  _gblFaceCollection col{int(fd.size()), fd.data()};
  VtxPnt tip = at(2, 1);
  struct Case {
    int pf, br;
    const char* msg;
  } cases[] = {
      {0, 1, "Cannot compute contour integral using Eshelby point force method\n"},
      {1, 0, "Cannot compute contour integral using Betti Reciprocal theorem\n"},
  };
  for (bool gn : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.msg) + (gn ? " GN" : ""));
      kt::CrkSpy& spy = kt::crk_spy(crk);
      spy.calls.clear();
      const std::string pf = gn ? "computeTintGN_PF" : "computeTint_PF";
      const std::string br = gn ? "computeTintGN_BR" : "computeTint_BR";
      spy.answers[pf] = [&](const kt::CrkArgs&) { return c.pf; };
      spy.answers[br] = [&](const kt::CrkArgs&) { return c.br; };
      int r = -1;
      EXPECT_EQ(run(&r, [&] { return (gn ? gbl_crk_t_contour_gn : gbl_crk_t_contour)(&tip, &col); }),
                c.msg);
      EXPECT_EQ(r, 0);
      EXPECT_EQ(spy.count(pf), 1);
      EXPECT_EQ(spy.count(br), c.pf);
      spy.answers.clear();
    }
  // Through the crack itself: J and both T-stresses, point force first.
  kt::crk_unspy_all();
  for (bool gn : {false, true}) {
    int r = -1;
    const std::string out =
        run(&r, [&] { return (gn ? gbl_crk_t_contour_gn : gbl_crk_t_contour)(&tip, &col); });
    EXPECT_EQ(r, 1) << out;
    const size_t j = out.find("J-integral");
    const size_t pf = out.find("T-Stress (Eshelby PF");
    const size_t br = out.find("T-Stress (Betti Contour");
    ASSERT_NE(br, std::string::npos) << out;
    EXPECT_LT(j, pf) << out;
    EXPECT_LT(pf, br) << out;
    EXPECT_EQ(out.find("Geometric Nonlinear") != std::string::npos, gn) << out;
  }
}

TEST_F(ShellCrkContour, FacesThatAreNoChainAreRefused) {
  std::vector<Face*> faces = ring();
  for (Face* f : faces) ASSERT_NE(f, nullptr);
  VtxPnt tip = at(2, 1);
  // A triangle off the plate, its mesh face.
  ASSERT_EQ(kt::red_plane_face({{5, 5, 0}, {6, 5, 0}, {5, 6, 0}}), 1);
  Face* tri = nullptr;
  red_setmodel(MSH_MODEL);
  for (Face* f : kt::red_level_faces(MSH)) {
    int n = 0;
    red_g_nvf(f, &n);
    if (n == 3) tri = f;
  }
  red_setmodel(GEO_MODEL);
  ASSERT_NE(tri, nullptr);
  kt::crk_spy(crk);
  struct Case {
    const char* what;
    std::vector<Face*> faces;
  } cases[] = {
      {"reversed", {faces[3], faces[2], faces[1], faces[0]}},
      {"a face skipped", {faces[0], faces[2]}},
      {"no crack edge on the first face", {faces[1], faces[2]}},
      {"a face twice", {faces[0], faces[0]}},
      {"a triangle", {faces[0], tri}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<_FaceData> fd = picked(c.faces);
    _gblFaceCollection col{int(fd.size()), fd.data()};
    for (bool gn : {false, true}) {
      int r = -1;
      const std::string out =
          run(&r, [&] { return (gn ? gbl_crk_t_contour_gn : gbl_crk_t_contour)(&tip, &col); });
      EXPECT_EQ(r, 0);
      EXPECT_EQ(out, gn ? "Cannot assign data for contour integral in gbl_crk_t_contour_gn.\n"
                        : "Cannot assign data for contour integral in gbl_crk_t_contour.\n");
    }
    std::vector<ShellElContour> el(fd.size());
    EXPECT_EQ(gbl_assign_contour(plate.p.point[2][1], int(fd.size()), fd.data(), el.data()), 0);
  }
  EXPECT_TRUE(kt::crk_spy(crk).calls.empty());
}

}  // namespace

