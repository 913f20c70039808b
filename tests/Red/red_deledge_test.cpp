// Deleting manifold edges on the GEO, SDM, SRG and MSH levels, with the
// levels below following, on five-level models built level by level.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Red/red_chk.h"
#include "Red/red_deledge.h"
#include "Red/red_editops.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_cl_fixtures.h"
#include "support/red_fixtures.h"

namespace {

class DeleteEdge : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
  }
};

bool dead(void* d) { return red_chk_deldesc(static_cast<Gendesc*>(d)) == 1; }

// Parent messages of level index k (1 SDM, 2 SRG).
int get_parent(int k) { return k == 1 ? GET_D_G_PTR : GET_S_D_PTR; }
int get_kind(int k) { return k == 1 ? GET_D_UPPTR : GET_S_UPPTR; }

std::vector<Face*> faces_in(int k, Face* p) {
  std::vector<Face*> out;
  for (Face* f : kt::red_level_faces(k))
    if (kt::red_lv(FACE, GEO_MODEL + k, get_parent(k), f->a_ptr) == sas_w(p)) out.push_back(f);
  return out;
}

int meshed_sdv_faces() {
  int n = 0;
  for (Face* f : kt::red_level_faces(3)) n += kt::red_mesh_flag(f);
  return n;
}

// Two squares on one plane become one face on every level; what lay in
// the removed GEO face lies in the survivor; the split mark naming the
// deleted edge is cleared.
TEST_F(DeleteEdge, GeoEdgeMergesTheFacesOnEveryLevel) {
  kt::MbModel M = kt::cl_two_squares(true);
  ASSERT_TRUE(M.ok);
  EXPECT_MODEL_SOUND();
  kt::MbPiece& g = M.lv[0].pieces[0];
  Edge* e = g.e(1, 4);
  kt::red_lv(VERTEX, GEO_MODEL, SET_SPLIT_GV, g.v[4]->a_ptr, sas_w(e), sas_w(g.e(4, 5)));

  ASSERT_EQ(red_d_ge(e), 1);
  EXPECT_TRUE(red_reports().empty());
  std::vector<Face*> geo = kt::red_level_faces(0);
  ASSERT_EQ(geo.size(), 1u);
  // SDM: the two middle faces merged; the cuts x = 0.5 and x = 1.5 stay,
  // now inside the survivor.
  std::vector<Face*> sdm = faces_in(1, geo[0]);
  EXPECT_EQ(sdm.size(), 3u);
  for (int k = 1; k < 5; ++k) EXPECT_EQ(kt::red_level_faces(k).size(), 3u) << k;
  for (Edge* x : kt::red_level_edges(1))
    if (kt::red_lv(EDGE, SDM_MODEL, get_kind(1), x->a_ptr) == FACE) {
      EXPECT_EQ(kt::red_lv(EDGE, SDM_MODEL, get_parent(1), x->a_ptr), sas_w(geo[0]));
    }
  Face* down = reinterpret_cast<Face*>(kt::red_lv(FACE, GEO_MODEL, GET_G_D_PTR, geo[0]->a_ptr));
  EXPECT_TRUE(down == sdm[0] || down == sdm[1] || down == sdm[2]);
  EXPECT_FALSE(dead(g.v[4]));
  EXPECT_EQ(kt::red_lv(VERTEX, GEO_MODEL, TST_SPLIT_GV, g.v[4]->a_ptr), 0);
  EXPECT_MODEL_SOUND();
}

// The GEO faces' children named by their down links lie away from the
// deleted edge; the faces on the edge merge all the same.
TEST_F(DeleteEdge, GeoEdgeWhoseFacesNameChildrenAwayFromIt) {
  kt::MbModel M = kt::cl_two_squares(true);
  ASSERT_TRUE(M.ok);
  kt::MbPiece& g = M.lv[0].pieces[0];
  kt::MbPiece& d = M.lv[1].pieces[0];
  kt::red_lv(FACE, GEO_MODEL, SET_G_D_PTR, g.f[0]->a_ptr, sas_w(d.f[0]));
  kt::red_lv(FACE, GEO_MODEL, SET_G_D_PTR, g.f[1]->a_ptr, sas_w(d.f[3]));
  ASSERT_EQ(red_d_ge(g.e(1, 4)), 1);
  EXPECT_TRUE(red_reports().empty());
  EXPECT_FALSE(dead(d.f[0]));
  EXPECT_FALSE(dead(d.f[3]));
  for (int k = 0; k < 5; ++k) EXPECT_EQ(kt::red_level_faces(k).size(), k == 0 ? 1u : 3u) << k;
  EXPECT_MODEL_SOUND();
}

// Every refusal names its registered text and leaves the model as it was.
TEST_F(DeleteEdge, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    bool one_surface;
    std::function<int(kt::MbModel&)> op;
    const char* mnemonic;
    const char* text1;
    const char* text2;
  };
  auto code_on_middle = [](int code) {
    return [code](kt::MbModel& M) {
      Edge* e = M.lv[0].pieces[0].e(1, 4);
      sas_edge(SET_FRAC_CODE, sas_w(e->a_ptr), code);
      return red_d_ge(e);
    };
  };
  const char* child1 = "red_delmanif : Cannot delete edge, this edge has an";
  const char* child2 = "instance at a higher level.";
  const Case cases[] = {
      {"boundary edge", true, [](kt::MbModel& M) { return red_d_ge(M.lv[0].pieces[0].e(0, 1)); },
       "NON_MANIF_DE", "red_delmanif : Cannot delete edge, this would cause the",
       "creation of a non-manifold topology."},
      {"two surfaces", false, [](kt::MbModel& M) { return red_d_ge(M.lv[0].pieces[0].e(1, 4)); },
       "NOT_ONSURF_DE", "red_delmanif : Cannot delete edge, adjacent faces do not",
       "belong to the same geometric description."},
      {"crack front", true, code_on_middle(RED_EFRNTBDRY), "CRKFRNT_DE_EDGE",
       "red_delmanif : Cannot delete edge on a crack front line.",
       "Deassign this edge as part of a crack front line."},
      {"crack edge", true, code_on_middle(RED_EOPENBDRY), "CRKEDGE_DE_EDGE",
       "red_delmanif : Cannot delete edge on a crack edge line.",
       "Deassign this edge as part of a crack edge line."},
      {"SDM child", true, [](kt::MbModel& M) { return red_d_de(M.lv[1].pieces[0].e(1, 4)); },
       "CHILD_EDGE", child1, child2},
      {"SRG child", true, [](kt::MbModel& M) { return red_d_se(M.lv[2].pieces[0].e(1, 4)); },
       "CHILD_EDGE", child1, child2},
      {"MSH on an SDV edge", true,
       [](kt::MbModel& M) { return red_d_me(M.lv[4].pieces[0].e(1, 4)); }, "CHILD_EDGE", child1,
       child2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::MbModel M = kt::cl_two_squares(c.one_surface);
    ASSERT_TRUE(M.ok);
    red_reports().clear();
    const std::vector<int> before = kt::mb_counts();
    const std::vector<kt::RedCounts> counts = kt::red_all_counts();
    EXPECT_EQ(c.op(M), 0);
    EXPECT_EQ(red_reports(),
              std::vector<std::string>{red_info_report("RED", c.mnemonic, c.text1, c.text2)});
    EXPECT_EQ(kt::mb_counts(), before);
    EXPECT_EQ(kt::red_all_counts(), counts);
    EXPECT_MODEL_SOUND();
    kt::geo_clear();
    kt::geo_init();
  }
}

// A crack-surface edge: with a mate the pair cannot be deleted through it
// fails; on the other crack side it is left to its main-side mate (1).
// Either way nothing changes.
TEST_F(DeleteEdge, CrackSurfaceEdgesAreLeftAlone) {
  struct Case {
    const char* name;
    bool manifold_mate;
    int code;
    int result;
  };
  const Case cases[] = {{"main side, mate on the boundary", false, RED_ESURF | 0x100, 0},
                        {"other side", true, RED_ESURF | 0x1000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::MbModel M = kt::cl_two_squares(true);
    ASSERT_TRUE(M.ok);
    kt::MbPiece& g = M.lv[0].pieces[0];
    Edge* e = g.e(1, 4);
    // Any edge with two faces serves as a manifold mate.
    sas_SetMateEdge(e, c.manifold_mate ? M.lv[1].pieces[0].e(1, 4) : g.e(0, 1));
    sas_edge(SET_FRAC_CODE, sas_w(e->a_ptr), c.code);
    const std::vector<int> before = kt::mb_counts();
    EXPECT_EQ(red_d_ge(e), c.result);
    EXPECT_EQ(kt::mb_counts(), before);
    EXPECT_FALSE(dead(e));
    EXPECT_TRUE(red_reports().empty());
    kt::geo_clear();
    kt::geo_init();
  }
}

// An SDM edge inside a GEO face: its two SDM faces merge, the SRG faces
// below follow and stay children of live SDM faces, and the GEO face's
// down link names a live face.
TEST_F(DeleteEdge, SdmEdgeMergesItsFacesAndTheLevelsBelow) {
  kt::MbModel M = kt::cl_crossed_square();
  ASSERT_TRUE(M.ok);
  Face* geo = M.lv[0].pieces[0].f[0];
  kt::MbPiece& d = M.lv[1].pieces[0];
  // The GEO face's down link names one of the two faces that merge.
  kt::red_lv(FACE, GEO_MODEL, SET_G_D_PTR, geo->a_ptr, sas_w(d.f[1]));

  ASSERT_EQ(red_d_de(d.e(1, 4)), 1);
  EXPECT_TRUE(dead(d.e(1, 4)));
  std::vector<Face*> sdm = faces_in(1, geo);
  ASSERT_EQ(sdm.size(), 3u);
  auto* down = reinterpret_cast<Face*>(kt::red_lv(FACE, GEO_MODEL, GET_G_D_PTR, geo->a_ptr));
  EXPECT_FALSE(dead(down));
  EXPECT_EQ(kt::red_level_faces(2).size(), 3u);
  EXPECT_EQ(kt::red_level_faces(3).size(), 3u);
  // The meshes of the two merged faces went; the other two stay.
  EXPECT_EQ(meshed_sdv_faces(), 2);
  EXPECT_TRUE(red_reports().empty());
  EXPECT_MODEL_SOUND();
}

// An SRG edge inside an SDM face merges its two SRG faces; SDV and MSH
// follow.
TEST_F(DeleteEdge, SrgEdgeMergesItsFacesAndTheLevelsBelow) {
  kt::MbModel M = kt::cl_crossed_square(false);
  ASSERT_TRUE(M.ok);
  Face* sdm = M.lv[1].pieces[0].f[0];
  kt::MbPiece& s = M.lv[2].pieces[0];
  ASSERT_EQ(red_d_se(s.e(4, 5)), 1);
  EXPECT_TRUE(dead(s.e(4, 5)));
  EXPECT_EQ(faces_in(2, sdm).size(), 3u);
  auto* down = reinterpret_cast<Face*>(kt::red_lv(FACE, SDM_MODEL, GET_D_S_PTR, sdm->a_ptr));
  EXPECT_FALSE(dead(down));
  EXPECT_EQ(kt::red_level_faces(3).size(), 3u);
  EXPECT_EQ(meshed_sdv_faces(), 2);
  EXPECT_MODEL_SOUND();
}

// Two triangles of a mesh merge into one four-sided element, the SDV
// face's child.
TEST_F(DeleteEdge, TwoTrianglesMergeIntoAQuadrilateral) {
  kt::MbModel M = kt::cl_two_triangles();
  ASSERT_TRUE(M.ok);
  Face* sdv = M.lv[3].pieces[0].f[0];
  kt::MbPiece& m = M.lv[4].pieces[0];
  ASSERT_EQ(kt::red_elem_type(m.f[0]), RED_T3);
  ASSERT_EQ(red_d_me(m.e(0, 2)), 1);
  std::vector<Face*> left = kt::red_level_faces(4);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(kt::red_elem_type(left[0]), RED_Q4);
  EXPECT_EQ(kt::red_lv(FACE, SDV_MODEL, GET_V_M_PTR, sdv->a_ptr), sas_w(left[0]));
  EXPECT_MODEL_SOUND();
}

}  // namespace
