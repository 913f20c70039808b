// The subregion about a crack front: ring counts and ring points, the
// refusals of the two commands, the tube on a straight through crack and on
// a closed penny front, and its removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Att/msh_mesh.h"
#include "CrkObj/crk_crack.h"
#include "Dgb/dgb_hook.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_crkfrt.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_pick.h"
#include "Red/red.h"
#include "Red/red_ops.h"
#include "Red/red_ring.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uikglobal.h"
#include "support/crack_blocks_ait.h"
#include "support/crack_models.h"
#include "support/crack_tube.h"
#include "support/echo_state.h"
#include "support/red_check.h"

namespace {

std::vector<std::string> shown;

class FrontRegion : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::crk_program_init();
    DgbAnswerClear();
    shown.clear();
    saved_ = uikglobal.gbl_message;
    uikglobal.gbl_message = [](int, const char* text) { shown.push_back(text); };
  }
  void TearDown() override {
    uikglobal.gbl_message = saved_;
    DgbAnswerClear();
    kt::crk_program_clear();
    err_reset();
  }

  // The first GEO front edge of the crack.
  static Edge* front_edge(OdcObject crack) {
    Edge* e = nullptr;
    OdcSendMsg(crack, "getFrontEdge", OdcPtrArg(&e));
    return e;
  }
  static CrkObjEdgeDsc dsc_of(OdcObject crack) {
    Edge* e = front_edge(crack);
    Vertex* tip = OdcPtrResult<Vertex>(OdcSendMsg(crack, "getTipVertex", 0));
    return CrkObjEdgeDsc{crack, e, tip};
  }
  static int region_flag(OdcObject crack) {
    return static_cast<int>(OdcSendMsg(crack, "getFrontRegionFlag"));
  }

  // Counts at GEO of the faces and edges carrying the template mark and the
  // crack number.
  struct Marked {
    int faces = 0, edges = 0, crack_faces = 0, other = 0;
  };
  static Marked marked(int crack_num) {
    Marked m;
    red_setmodel(GEO_MODEL);
    for (Face* f : red_ring_list(curr_model->mf_ptr, &Face::f_next)) {
      if (sas_geo_face(GET_TMPL, sas_w(f->a_ptr)) != 1) continue;
      if (sas_geo_face(GET_CRKNUM, sas_w(f->a_ptr)) == crack_num) ++m.faces;
      else ++m.other;
      if (sas_GetDSface(f) != sNot) ++m.crack_faces;
    }
    for (Edge* e : red_ring_list(curr_model->me_ptr, &Edge::e_next))
      if (sas_geo_edge(GET_TMPL, sas_w(e->a_ptr)) == 1 &&
          sas_geo_edge(GET_CRKNUM, sas_w(e->a_ptr)) == crack_num)
        ++m.edges;
    return m;
  }
  static int count_faces() {
    red_setmodel(GEO_MODEL);
    return static_cast<int>(red_ring_list(curr_model->mf_ptr, &Face::f_next).size());
  }
  static int count_edges() {
    red_setmodel(GEO_MODEL);
    return static_cast<int>(red_ring_list(curr_model->me_ptr, &Edge::e_next).size());
  }

  // Dialog answers: radius, terminate, cut length, subdivide, rings along,
  // mesh, then Accept.
  static void answer(float r, int chop, int cut, int subdivide, int along, int mesh) {
    DgbAnswerItem(2, std::to_string(r).c_str());
    DgbAnswerItem(3, std::to_string(chop).c_str());
    DgbAnswerItem(5, std::to_string(cut).c_str());
    DgbAnswerItem(6, std::to_string(subdivide).c_str());
    DgbAnswerItem(10, std::to_string(along).c_str());
    DgbAnswerItem(11, std::to_string(mesh).c_str());
    DgbAnswerButton("Accept");
  }

  UikMessageHook saved_ = nullptr;
};

// The front walk of a crack's first front: edges and vertices in order.
struct Walk {
  std::vector<Edge*> edges;
  std::vector<TipPt> tips;
  int closed = 0;
};
Walk walk(OdcObject crack) {
  Walk w;
  w.closed = OdcSendMsg(crack, "closedFront", 0) ? 1 : 0;
  Vertex* at = OdcPtrResult<Vertex>(OdcSendMsg(crack, "getTipVertex", 0));
  lstHandle el = nullptr;
  OdcSendMsg(crack, "getFrontELST", 0, OdcPtrArg(&el));
  red_setmodel(GEO_MODEL);
  auto push = [&](Vertex* v) {
    GeoPoint p{0, 0, 0};
    red_vertex_xyz(v, &p);
    w.tips.push_back(TipPt{v, {p.x, p.y, p.z}});
  };
  push(at);
  for (lstPos p = lstFIRST(el); p != lstEND(el); p = lstNEXT(el, p)) {
    lstPtr x = nullptr;
    lstRETRIEVE(el, p, &x);
    Edge* e = *static_cast<Edge**>(x);
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    at = a == at ? b : a;
    w.edges.push_back(e);
    push(at);
  }
  return w;
}

TEST_F(FrontRegion, RingCountFollowsTheFrontLengthOrTheRequest) {
  const kt::CrkBlockCrack c = kt::crk_through_region_block();
  ASSERT_TRUE(c.ok);
  Walk w = walk(c.crack);
  ASSERT_EQ(w.edges.size(), 1u);
  // The through crack's front is one unit long.
  struct Case {
    double r;
    int requested, rings;
  } cases[] = {{0.5, 0, 5}, {0.3, 0, 6}, {0.1, 0, 16}, {0.05, 0, 25}, {0.01, 0, 25},
               {0.1, 9, 9}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.r);
    int nr = k.requested;
    RingPts* rings = nullptr;
    float(*pts)[3] = nullptr;
    std::vector<int> P(w.tips.size(), 0);
    ASSERT_EQ(gbl_PtsAroundFrnt(c.crack, 1, w.edges.data(), k.r, &nr, &rings, &pts, P.data(),
                                2, w.tips.data(), 0),
              1);
    EXPECT_EQ(nr, k.rings);
    EXPECT_EQ(P[0], 0);
    EXPECT_EQ(P[1], nr - 1);
    delete[] rings;
    delete[] pts;
  }
}

TEST_F(FrontRegion, RingPointsCircleTheFrontBehindAndAhead) {
  const kt::CrkBlockCrack c = kt::crk_through_region_block();
  ASSERT_TRUE(c.ok);
  Walk w = walk(c.crack);
  const double r = 0.1;
  int nr = 0;
  RingPts* rings = nullptr;
  float(*pts)[3] = nullptr;
  std::vector<int> P(2, 0);
  ASSERT_EQ(gbl_PtsAroundFrnt(c.crack, 1, w.edges.data(), r, &nr, &rings, &pts, P.data(), 2,
                              w.tips.data(), 0),
            1);
  // The front runs along z at x = y = 0.5; the crack lies at x = 0.5,
  // y < 0.5: e1 is -y, e2 is x or -x.
  const float tol = static_cast<float>(1e-5 * r) + 1e-6f;
  for (int i = 0; i < nr; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(pts[i][0], 0.5f, 1e-5f);
    EXPECT_NEAR(pts[i][1], 0.5f, 1e-5f);
    const float sign = rings[i].rpt[2][0] > 0.5f ? 1.0f : -1.0f;
    for (int j = 0; j < 8; ++j) {
      const double th = 45.0 * j * 3.1415926536 / 180.0;
      const float want[3] = {static_cast<float>(0.5 + sign * r * std::sin(th)),
                             static_cast<float>(0.5 - r * std::cos(th)), pts[i][2]};
      for (int q = 0; q < 3; ++q) EXPECT_NEAR(rings[i].rpt[j][q], want[q], tol) << j << " " << q;
      EXPECT_EQ(rings[i].face[j], nullptr);
      EXPECT_EQ(rings[i].vt[j], nullptr);
    }
    // Point 0 on the crack face behind the front, point 4 ahead.
    EXPECT_LT(rings[i].rpt[0][1], 0.5f);
    EXPECT_GT(rings[i].rpt[4][1], 0.5f);
  }
  delete[] rings;
  delete[] pts;
}

TEST_F(FrontRegion, ClosedFrontSharesItsEndRingsAndHasNoEndMarks) {
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(5, 0.2f, 2);
  ASSERT_TRUE(c.ok);
  Walk w = walk(c.crack);
  ASSERT_EQ(w.closed, 1);
  ASSERT_EQ(w.edges.size(), 5u);
  const double r = 0.03;
  int nr = 11;
  RingPts* rings = nullptr;
  float(*pts)[3] = nullptr;
  std::vector<int> P(6, 0);
  ASSERT_EQ(gbl_PtsAroundFrnt(c.crack, 5, w.edges.data(), r, &nr, &rings, &pts, P.data(), 6,
                              w.tips.data(), 1),
            1);
  ASSERT_GT(nr, 2);
  for (int j = 1; j < 8; ++j)
    for (int q = 0; q < 3; ++q) EXPECT_EQ(rings[0].rpt[j][q], rings[nr - 1].rpt[j][q]) << j;
  EXPECT_EQ(gbl_PtsAtFaces(6, w.tips.data(), r, nr, rings, P.data(), 1, 0), 1);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 8; ++j) EXPECT_NE(rings[P[i]].face[j], GBL_RING_END_FACE);
  delete[] rings;
  delete[] pts;
}

TEST_F(FrontRegion, ExtensionDegreeFollowsTheRingsUsed) {
  const struct {
    int n, degree;
  } cases[] = {{2, 1}, {3, 1}, {4, 2}, {13, 2}};
  for (const auto& k : cases) EXPECT_EQ(gbl_crkncl_fit_degree(k.n), k.degree) << k.n;
}

TEST_F(FrontRegion, EndRingIsExtendedOntoTheSurface) {
  const kt::CrkBlockCrack c = kt::crk_through_region_block();
  ASSERT_TRUE(c.ok);
  Walk w = walk(c.crack);
  const double r = 0.1;
  int nr = 11;
  RingPts* rings = nullptr;
  float(*pts)[3] = nullptr;
  std::vector<int> P(2, 0);
  ASSERT_EQ(gbl_PtsAroundFrnt(c.crack, 1, w.edges.data(), r, &nr, &rings, &pts, P.data(), 2,
                              w.tips.data(), 0),
            1);
  ASSERT_EQ(nr, 11);
  const float end_z = pts[0][2];  // the front starts on a side of the block
  const float step = pts[1][2] - pts[0][2];
  float t = 0.01f;
  // Ring 0 moved a tenth of a step inside: the fit through rings 0 to 5
  // meets the side again.
  const struct {
    bool other_face;  // the only candidate face is one the line misses
    int ok;
  } cases[] = {{false, 1}, {true, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.other_face);
    for (int j = 0; j < 8; ++j) {
      rings[0].rpt[j][2] = end_z + 0.1f * step;
      rings[0].face[j] = GBL_RING_END_FACE;
    }
    Face* miss = nullptr;
    if (k.other_face) {
      // A side of the block at x = 0 stands far from the line.
      red_setmodel(GEO_MODEL);
      for (Face* f : red_ring_list(curr_model->mf_ptr, &Face::f_next)) {
        Map_pnt mp{};
        GeoPoint g{0.0f, 0.5f, 0.5f};
        float tol = 1e-3f;
        if (sas_GetDCface(f) == fNot && gbl_i_clstpt_face(0, &tol, f, &g, &mp, 0)) {
          miss = f;
          break;
        }
      }
      ASSERT_NE(miss, nullptr);
      rings[0].face[5] = miss;
    }
    EXPECT_EQ(gbl_IntersectFace(rings, 0, nr - 1, 2, &t, 0), k.ok);
    if (k.ok) {
      EXPECT_NEAR(rings[0].rpt[2][2], end_z, 1e-3f);
      EXPECT_NE(rings[0].face[2], nullptr);
      EXPECT_NE(rings[0].face[2], GBL_RING_END_FACE);
    } else {
      EXPECT_EQ(rings[0].face[2], nullptr);
    }
  }
  delete[] rings;
  delete[] pts;
}

TEST_F(FrontRegion, EdgeListFollowsTheVertexChain) {
  const kt::CrkBlockCrack c = kt::crk_through_region_block();
  ASSERT_TRUE(c.ok);
  Walk w = walk(c.crack);
  ASSERT_EQ(w.tips.size(), 2u);
  Edge* got = nullptr;
  EXPECT_EQ(gbl_reset_edges(2, w.tips.data(), 1, &got), 1);
  EXPECT_EQ(got, w.edges[0]);
  // A vertex on the block edge x = y = 1 shares no face with the front.
  red_setmodel(GEO_MODEL);
  Vertex* far = nullptr;
  for (Vertex* v : red_ring_list(curr_model->mv_ptr, &Vertex::v_next)) {
    GeoPoint p{};
    red_vertex_xyz(v, &p);
    if (std::fabs(p.x - 1) < 1e-5f && std::fabs(p.y - 1) < 1e-5f) far = v;
  }
  ASSERT_NE(far, nullptr);
  TipPt apart[2] = {w.tips[0], w.tips[1]};
  apart[1].vt = far;
  got = nullptr;
  EXPECT_EQ(gbl_reset_edges(2, apart, 1, &got), 0);
}

TEST_F(FrontRegion, CommandsRefuseAnEdgeOffTheFront) {
  const kt::CrkBlockCrack c = kt::crk_through_region_block();
  ASSERT_TRUE(c.ok);
  red_setmodel(GEO_MODEL);
  Edge* other = nullptr;
  for (Edge* e : red_ring_list(curr_model->me_ptr, &Edge::e_next))
    if (sas_GetDCedge(e) == eNot) {
      other = e;
      break;
    }
  ASSERT_NE(other, nullptr);
  CrkObjEdgeDsc d{c.crack, other, nullptr};
  struct Case {
    int (*command)(CrkObjEdgeDsc*);
    const char* echo;
  } cases[] = {{gbl_add_crkfrtreg, "gbl_crkncl_add_subvol: edge is not a crack front\n"},
               {gbl_del_crkfrtreg, "gbl_crkncl_del_subvol: edge is not a crack front\n"}};
  for (const Case& k : cases) {
    shown.clear();
    int result = -1;
    const std::string out = kt::echoed([&] { result = k.command(&d); });
    EXPECT_EQ(result, 0);
    EXPECT_NE(out.find(k.echo), std::string::npos) << out;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Edge is not a crack front");
  }
}

TEST_F(FrontRegion, ShellAndSymmetryCracksAreLeftSilently) {
  const kt::CrkBlockCrack c = kt::crk_through_region_block();
  ASSERT_TRUE(c.ok);
  const int faces = count_faces(), edges = count_edges();
  for (gasCrkType type : {gasShellCrk, gasSymCrk}) {
    OdcObject stand_in = kt::crk_new_crack(type, "Other");
    CrkObjEdgeDsc d{stand_in, front_edge(c.crack), nullptr};
    shown.clear();
    answer(0.1f, 1, 1, 0, 9, 0);
    EXPECT_EQ(gbl_add_crkfrtreg(&d), 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_GT(DgbAnswersLeft(), 0);  // no dialog was opened
    DgbAnswerClear();
  }
  EXPECT_EQ(count_faces(), faces);
  EXPECT_EQ(count_edges(), edges);
}

TEST_F(FrontRegion, CancelOrNoRadiusChangesNothing) {
  const kt::CrkBlockCrack c = kt::crk_through_region_block();
  ASSERT_TRUE(c.ok);
  CrkObjEdgeDsc d = dsc_of(c.crack);
  const int faces = count_faces(), edges = count_edges();
  DgbAnswerButton("Cancel");
  EXPECT_EQ(gbl_add_crkfrtreg(&d), 0);
  answer(0.0f, 1, 1, 0, 9, 0);
  EXPECT_EQ(gbl_add_crkfrtreg(&d), 0);
  answer(-1.0f, 1, 1, 0, 9, 0);
  EXPECT_EQ(gbl_add_crkfrtreg(&d), 0);
  EXPECT_EQ(count_faces(), faces);
  EXPECT_EQ(count_edges(), edges);
  EXPECT_EQ(region_flag(c.crack), 0);
  EXPECT_EQ(kt::red_check_invariants(), "");
}

TEST_F(FrontRegion, StripOnTheCrackFaceRunsBehindTheFront) {
  const kt::CrkBlockCrack c = kt::crk_through_region_block();
  ASSERT_TRUE(c.ok);
  Walk w = walk(c.crack);
  std::vector<Edge*> surf(1, nullptr);
  ASSERT_EQ(gbl_crkncl_EdgeOnCrkFace(c.crack, 1, w.edges.data(), 0.1, surf.data()), 1);
  ASSERT_NE(surf[0], nullptr);
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(surf[0], &a, &b);
  GeoPoint pa{}, pb{};
  red_vertex_xyz(a, &pa);
  red_vertex_xyz(b, &pb);
  for (const GeoPoint& p : {pa, pb}) {
    EXPECT_NEAR(p.x, 0.5f, 1e-5f);
    EXPECT_NEAR(p.y, 0.4f, 1e-5f);
  }
  EXPECT_NEAR(std::fabs(pa.z - pb.z), 1.0f, 1e-5f);
  EXPECT_NE(sas_GetMateEdge(surf[0]), nullptr);
  EXPECT_EQ(kt::red_check_invariants(), "");
}

TEST_F(FrontRegion, CutMovesPastAPointAtTheEdgeEnd) {
  // On the unit front, 41 rings put front point 1 at 2.5 % of the edge:
  // the cut moves to point 2; 21 rings put it at 5 %.
  const struct {
    int rings, cut;
  } cases[] = {{41, 2}, {21, 1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.rings);
    kt::crk_program_clear();
    kt::crk_program_init();
    const kt::CrkBlockCrack c = kt::crk_through_region_block();
    ASSERT_TRUE(c.ok);
    Walk w = walk(c.crack);
    const double r = 0.1;
    std::vector<Edge*> surf(1, nullptr);
    ASSERT_EQ(gbl_crkncl_EdgeOnCrkFace(c.crack, 1, w.edges.data(), r, surf.data()), 1);
    int nr = k.rings;
    RingPts* rings = nullptr;
    float(*pts)[3] = nullptr;
    std::vector<int> P(2, 0);
    ASSERT_EQ(gbl_PtsAroundFrnt(c.crack, 1, w.edges.data(), r, &nr, &rings, &pts, P.data(), 2,
                                w.tips.data(), 0),
              1);
    ASSERT_EQ(nr, k.rings);
    int cut = 1;
    EXPECT_EQ(gbl_CutFrnt(1, w.edges.data(), surf.data(), r, 2, w.tips.data(), nr, rings, pts,
                          P.data(), &cut, 1),
              1);
    EXPECT_EQ(cut, k.cut);
    EXPECT_EQ(P[0], k.cut);
    EXPECT_EQ(P[1], nr - k.cut - 1);
    // The new tips stand at the cut front points.
    for (int q = 0; q < 3; ++q) {
      EXPECT_NEAR(w.tips[0].pt[q], pts[k.cut][q], 1e-4f);
      EXPECT_NEAR(w.tips[1].pt[q], pts[nr - k.cut - 1][q], 1e-4f);
    }
    EXPECT_EQ(kt::red_check_invariants(), "");
    delete[] rings;
    delete[] pts;
  }
}

TEST_F(FrontRegion, CutThroughCrackGetsAClosedTube) {
  const kt::CrkBlockCrack c = kt::crk_through_region_block();
  ASSERT_TRUE(c.ok);
  CrkObjEdgeDsc d = dsc_of(c.crack);
  const int crack_num = static_cast<int>(sas_geo_edge(GET_CRKNUM, sas_w(d.frt_edge->a_ptr)));
  answer(0.1f, 1, 1, 0, 11, 0);
  const int built = gbl_add_crkfrtreg(&d);
  EXPECT_EQ(kt::red_check_invariants(), "");
  ASSERT_EQ(built, 1);
  EXPECT_EQ(region_flag(c.crack), 2);
  // One front edge: 8 tube faces and 16 spoke faces; 9 parallel, 16
  // octagon and 18 spoke edges.
  const Marked m = marked(crack_num);
  EXPECT_EQ(m.faces, 8 + 16);
  EXPECT_EQ(m.edges, 9 + 16 + 18);
  // The cut front has three edges; the middle one lies in the tube.
  Region* region = nullptr;
  Walk w = walk(c.crack);
  ASSERT_EQ(w.edges.size(), 3u);
  red_setmodel(GEO_MODEL);
  EXPECT_EQ(gbl_crkfrt_region(1, &w.edges[0], &region), 0);
  EXPECT_EQ(gbl_crkfrt_region(1, &w.edges[1], &region), 1);
  EXPECT_NE(region, nullptr);

  EXPECT_EQ(gbl_del_crkfrtreg(&d), 1);
  EXPECT_EQ(kt::red_check_invariants(), "");
  EXPECT_EQ(region_flag(c.crack), 0);
  const Marked after = marked(crack_num);
  EXPECT_EQ(after.faces - after.crack_faces, 0);
  w = walk(c.crack);
  EXPECT_EQ(gbl_crkfrt_region(static_cast<int>(w.edges.size()), w.edges.data(), &region), 0);
  EXPECT_EQ(region, nullptr);
}

TEST_F(FrontRegion, ClosedPennyFrontGetsTwoFans) {
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(5, 0.2f, 2);
  ASSERT_TRUE(c.ok);
  CrkObjEdgeDsc d = dsc_of(c.crack);
  const int crack_num = static_cast<int>(sas_geo_edge(GET_CRKNUM, sas_w(d.frt_edge->a_ptr)));
  answer(0.03f, 0, 0, 0, 11, 0);
  const int built = gbl_add_crkfrtreg(&d);
  EXPECT_EQ(kt::red_check_invariants(), "");
  ASSERT_EQ(built, 1);
  // Five front edges: 40 tube faces and two fans of 8; octagon 5 is
  // octagon 0, so 40 octagon edges.
  const Marked m = marked(crack_num);
  EXPECT_EQ(m.faces, 40 + 16);
  EXPECT_EQ(m.edges, 45 + 40 + 18);
}

}  // namespace

namespace {

TEST_F(FrontRegion, ClosedPennyTubeIsSweptIntoAVolumeMesh) {
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(5, 0.2f, 2);
  ASSERT_TRUE(c.ok);
  CrkObjEdgeDsc d = dsc_of(c.crack);
  answer(0.03f, 0, 0, 1, 11, 1);
  gbl_add_crkfrtreg(&d);
  EXPECT_EQ(kt::red_check_invariants(), "");
  EXPECT_EQ(region_flag(c.crack), 2);
  // The fans at front vertices 0 and 2 split the tube: edges 0 and 1 lie in
  // one front region, edges 2 to 4 in the other; every front edge finds
  // its half, and the first half was swept into a volume mesh.
  Walk w = walk(c.crack);
  ASSERT_EQ(w.edges.size(), 5u);
  Region* half[5] = {};
  for (int i = 0; i < 5; ++i) {
    red_setmodel(GEO_MODEL);
    ASSERT_EQ(gbl_crkfrt_region(1, &w.edges[static_cast<std::size_t>(i)], &half[i]), 1) << i;
  }
  EXPECT_EQ(half[0], half[1]);
  EXPECT_EQ(half[2], half[3]);
  EXPECT_EQ(half[3], half[4]);
  EXPECT_NE(half[1], half[2]);
  Region* sdm = gbl_crkncl_region_at(half[0], 1);
  ASSERT_NE(sdm, nullptr);
  EXPECT_NE(static_cast<int>(sas_sdm_region(GET_FEMDOMAIN_NUM, sas_w(sdm->a_ptr))), -1);
}

}  // namespace

namespace {

// The straight front of the through crack, cut to a closed tube of radius
// r = 0.1 and swept: the front edge inside the tube runs from z = 0.1 to
// 0.9 in 8 mesh edges; per mesh edge 8 wedges, each with an edge on the
// front, and 8 bricks outside them; every node off the front lies on a
// 45 degree ray about it, at r/2 or r.
TEST_F(FrontRegion, StraightFrontTubeIsSweptIntoWedgesAndBricks) {
  const kt::CrkBlockCrack c = kt::crk_through_region_block();
  ASSERT_TRUE(c.ok);
  CrkObjEdgeDsc d = dsc_of(c.crack);
  const double r = 0.1;
  answer(float(r), 1, 1, 1, 11, 1);
  ASSERT_EQ(gbl_add_crkfrtreg(&d), 1);
  EXPECT_EQ(kt::red_check_invariants(), "");
  Walk w = walk(c.crack);
  ASSERT_EQ(w.edges.size(), 3u);
  Region* tube = nullptr;
  red_setmodel(GEO_MODEL);
  ASSERT_EQ(gbl_crkfrt_region(1, &w.edges[1], &tube), 1);
  Region* sdm = gbl_crkncl_region_at(tube, 1);
  ASSERT_NE(sdm, nullptr);
  mshMesh3dHandle m = nullptr;
  ASSERT_NE(gas_GetMSH(static_cast<int>(sas_sdm_region(GET_FEMDOMAIN_NUM, sas_w(sdm->a_ptr))), &m), 0);
  ASSERT_NE(m, nullptr);
  // Nodes: on the front (the line x = y = 0.5), or at r/2 or r on a ray.
  const double kPi = std::acos(-1.0);
  std::vector<char> on_front(static_cast<std::size_t>(m->num_nodes), 0);
  for (int i = 0; i < m->num_nodes; ++i) {
    const _mshMesh3dPt& p = m->coo_nodes[i];
    const double dx = p.x - 0.5, dy = p.y - 0.5, rho = std::hypot(dx, dy);
    EXPECT_GE(p.z, 0.1 - 1e-5);
    EXPECT_LE(p.z, 0.9 + 1e-5);
    if (rho < 1e-5) {
      on_front[static_cast<std::size_t>(i)] = 1;
      continue;
    }
    EXPECT_TRUE(std::fabs(rho - r / 2) < 1e-5 || std::fabs(rho - r) < 1e-5) << i << " at " << rho;
    const double octant = std::atan2(dy, dx) / (kPi / 4);
    EXPECT_NEAR(octant, std::round(octant), 1e-4) << i;
  }
  // Elements per layer (the z of their lowest node), wedges each with two
  // nodes on the front.
  std::map<int, std::pair<int, int>> per_layer;  // wedges, bricks
  for (int e = 0; e < m->num_elems; ++e) {
    const _mshEl3d& el = m->con_elems[e];
    double z = 1e9;
    int front = 0;
    for (int k = 0; k < el.num_nodes; ++k) {
      z = std::min(z, double(m->coo_nodes[el.vec_nodes[k]].z));
      front += on_front[static_cast<std::size_t>(el.vec_nodes[k])];
    }
    const int layer = static_cast<int>(std::lround(z * 10));
    if (el.num_nodes == 6) {
      ++per_layer[layer].first;
      EXPECT_EQ(front, 2) << "wedge " << e;
    } else {
      EXPECT_EQ(el.num_nodes, 8) << e;
      ++per_layer[layer].second;
      EXPECT_EQ(front, 0) << "brick " << e;
    }
  }
  ASSERT_EQ(per_layer.size(), 8u);
  for (const auto& [layer, n] : per_layer) {
    EXPECT_EQ(n.first, 8) << "layer at z = " << layer / 10.0;
    EXPECT_EQ(n.second, 8) << "layer at z = " << layer / 10.0;
  }
}

}  // namespace

namespace {

int region_count() {
  red_setmodel(GEO_MODEL);
  return static_cast<int>(red_ring_list(curr_model->mr_ptr, &Region::mr_next).size());
}

// The tube is built the same way whichever side of the front the crack
// lies on, the front's frame turning with it: ring point 1 next to crack
// side 2, ring point 7 next to side 1. With the tip at the front's other
// end the face that closes the tube makes its new region on the tube's
// outer side; the tube is still found and marked.
TEST_F(FrontRegion, CutTubeOnEitherSideOfTheFront) {
  struct Case {
    bool ahead, other_tip;
  };
  for (const Case& k : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(testing::Message() << k.ahead << k.other_tip);
    TearDown();
    SetUp();
    const kt::CrkBlockCrack c = kt::crk_through_region_block(k.ahead);
    ASSERT_TRUE(c.ok);
    CrkObjEdgeDsc d = dsc_of(c.crack);
    if (k.other_tip) {
      Vertex *a = nullptr, *b = nullptr;
      red_g_ve(d.frt_edge, &a, &b);
      Vertex* other = a == d.frt_tip ? b : a;
      OdcSendMsg(c.crack, "setTipVertex", 0, OdcPtrArg(d.frt_edge), OdcPtrArg(other));
      d.frt_tip = other;
    }
    const int crack_num = static_cast<int>(sas_geo_edge(GET_CRKNUM, sas_w(d.frt_edge->a_ptr)));
    float radius = 0.1f;
    int rings = 11, chop = 1;
    const int built = gbl_add_crkfrtreg_auto(&d, &radius, &rings, &chop);
    EXPECT_EQ(kt::red_check_invariants(), "");
    ASSERT_NE(built, 0);
    const Marked m = marked(crack_num);
    EXPECT_EQ(m.faces, 8 + 16);
    EXPECT_EQ(m.edges, 9 + 16 + 18);
    Walk w = walk(c.crack);
    ASSERT_EQ(w.edges.size(), 3u);
    red_setmodel(GEO_MODEL);
    Region* region = nullptr;
    EXPECT_EQ(gbl_crkfrt_region(1, &w.edges[1], &region), 1);
  }
}

// Both halves of a closed front's tube are swept: the build answers the
// second sweep's result, and each half's subdomain region has a volume
// mesh.
TEST_F(FrontRegion, ClosedPennyTubeSweepsBothHalves) {
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(5, 0.2f, 2);
  ASSERT_TRUE(c.ok);
  CrkObjEdgeDsc d = dsc_of(c.crack);
  float radius = 0.03f;
  int rings = 11, chop = 0;
  EXPECT_EQ(gbl_add_crkfrtreg_auto(&d, &radius, &rings, &chop), 1);
  EXPECT_EQ(kt::red_check_invariants(), "");
  Walk w = walk(c.crack);
  ASSERT_EQ(w.edges.size(), 5u);
  for (int i : {0, 4}) {
    red_setmodel(GEO_MODEL);
    Region* half = nullptr;
    ASSERT_EQ(gbl_crkfrt_region(1, &w.edges[static_cast<std::size_t>(i)], &half), 1) << i;
    Region* sdm = gbl_crkncl_region_at(half, 1);
    ASSERT_NE(sdm, nullptr) << i;
    EXPECT_NE(static_cast<int>(sas_sdm_region(GET_FEMDOMAIN_NUM, sas_w(sdm->a_ptr))), -1) << i;
  }
}

// The propagation of a front takes its tube away before the front moves:
// the marks and the front region go, the crack grows to the new points.
TEST_F(FrontRegion, PropagationRemovesTheTubeFirst) {
  const kt::CrkBlockCrack c = kt::crk_through_region_block();
  ASSERT_TRUE(c.ok);
  CrkObjEdgeDsc d = dsc_of(c.crack);
  const int crack_num = static_cast<int>(sas_geo_edge(GET_CRKNUM, sas_w(d.frt_edge->a_ptr)));
  const int regions_before = region_count();
  float radius = 0.1f;
  int rings = 11, chop = 1;
  ASSERT_NE(gbl_add_crkfrtreg_auto(&d, &radius, &rings, &chop), 0);
  ASSERT_EQ(region_flag(c.crack), 2);
  EXPECT_GT(region_count(), regions_before);

  // New front points 0.1 ahead of the front (+y), on the front as the
  // growth finds it.
  OdcSendMsg(c.crack, "fillFrontLists");
  CrkObjEdgeDsc g = dsc_of(c.crack);
  OdcSendMsg(c.crack, "setNumSubdvPts", OdcPtrArg(g.frt_edge), 10);
  int count = 11;
  std::vector<int> at_vertex(8, 0);
  OdcSendMsg(c.crack, "fillCrackFrontPoints", 0, OdcPtrArg(&count), OdcPtrArg(at_vertex.data()));
  const int n = static_cast<int>(OdcSendMsg(c.crack, "getNumSubdvPts", OdcPtrArg(g.frt_edge)));
  ASSERT_GT(n, 0);
  std::vector<GeoPoint> pts(static_cast<std::size_t>(n + 1));
  std::vector<LocBasis> bases(static_cast<std::size_t>(n + 1));
  OdcSendMsg(c.crack, "getSubdvPts", OdcPtrArg(g.frt_edge), OdcPtrArg(pts.data()),
             OdcPtrArg(bases.data()));
  std::vector<float> ahead;
  for (const GeoPoint& p : pts) ahead.insert(ahead.end(), {p.x, p.y + 0.1f, p.z});
  float ext = 0.1f;
  ASSERT_EQ(OdcSendMsg(c.crack, "setNewFrtPts", OdcPtrArg(g.frt_edge), OdcPtrArg(&ext),
                       OdcPtrArg(ahead.data())),
            1);

  // Growth settings of a plain step, the program's own put back after.
  struct Settings {
    DgbAutoProp saved = auto_prop;
    ~Settings() { auto_prop = saved; }
  } settings;
  auto_prop = DgbAutoProp();
  auto_prop.poly_order = 0;
  EXPECT_EQ(gbl_auto_prop_crack_front(&g), 1);
  EXPECT_EQ(kt::red_check_invariants(), "");
  EXPECT_EQ(region_flag(c.crack), 0);
  EXPECT_EQ(region_count(), regions_before);
  const Marked m = marked(crack_num);
  EXPECT_EQ(m.faces - m.crack_faces, 0);
  EXPECT_EQ(m.other, 0);
  Walk w = walk(c.crack);
  ASSERT_FALSE(w.edges.empty());
  red_setmodel(GEO_MODEL);
  Region* region = nullptr;
  EXPECT_EQ(gbl_crkfrt_region(static_cast<int>(w.edges.size()), w.edges.data(), &region), 0);
  // The front stands at the new points.
  for (const TipPt& t : w.tips) EXPECT_NEAR(t.pt[1], 0.6f, 1e-3f);
}

}  // namespace

namespace {

// The faces at v with three edges, all of whose vertices lie in the plane
// z = v's z, that carry no template mark.
int end_sectors(Vertex* v) {
  red_setmodel(GEO_MODEL);
  GeoPoint at{0, 0, 0};
  red_vertex_xyz(v, &at);
  int n = 0;
  red_g_nfv(v, &n);
  std::vector<Face*> faces(static_cast<std::size_t>(n));
  if (n > 0) red_g_fvlist(v, faces.data(), n);
  int sectors = 0;
  for (Face* f : faces) {
    if (sas_geo_face(GET_TMPL, sas_w(f->a_ptr)) == 1) continue;
    int ne = 0, nv = 0;
    red_g_nef(f, &ne);
    red_g_nvf(f, &nv);
    if (ne != 3 || nv != 3) continue;
    std::vector<Vertex*> vs(3);
    red_g_vflist(f, vs.data(), 3);
    bool flat = true;
    for (Vertex* x : vs) {
      GeoPoint p{0, 0, 0};
      red_vertex_xyz(x, &p);
      flat = flat && std::fabs(p.z - at.z) < 1e-5f;
    }
    if (flat) ++sectors;
  }
  return sectors;
}

// A through crack whose front ends on the block's faces z = 0 and z = 1,
// left uncut: the tube's faces carry the marks, and each end face of the
// block is split into eight unmarked sectors about the front's end. The
// tube faces next to the crack run through the copies of the crack-face
// vertices that the octagon edges on the block's faces reached.
TEST_F(FrontRegion, UncutThroughCrackEndsOnTheSurface) {
  const kt::CrkBlockCrack c = kt::crk_through_region_block();
  ASSERT_TRUE(c.ok);
  CrkObjEdgeDsc d = dsc_of(c.crack);
  const int crack_num = static_cast<int>(sas_geo_edge(GET_CRKNUM, sas_w(d.frt_edge->a_ptr)));
  answer(0.1f, 0, 0, 0, 11, 0);
  const int built = gbl_add_crkfrtreg(&d);
  EXPECT_EQ(kt::red_check_invariants(), "");
  ASSERT_EQ(built, 1);
  EXPECT_EQ(region_flag(c.crack), 2);
  // One front edge: 8 tube faces and no spoke face marked; 9 parallel, 16
  // octagon and 18 spoke edges.
  const Marked m = marked(crack_num);
  EXPECT_EQ(m.faces, 8);
  EXPECT_EQ(m.edges, 9 + 16 + 18);
  Walk w = walk(c.crack);
  ASSERT_EQ(w.edges.size(), 1u);
  EXPECT_EQ(end_sectors(w.tips.front().vt), 8);
  EXPECT_EQ(end_sectors(w.tips.back().vt), 8);
  red_setmodel(GEO_MODEL);
  Region* region = nullptr;
  EXPECT_EQ(gbl_crkfrt_region(1, &w.edges[0], &region), 1);
  EXPECT_NE(region, nullptr);

  EXPECT_EQ(gbl_del_crkfrtreg(&d), 1);
  EXPECT_EQ(kt::red_check_invariants(), "");
  EXPECT_EQ(region_flag(c.crack), 0);
}

}  // namespace
