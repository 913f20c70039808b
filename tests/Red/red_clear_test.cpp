// Clearing the subdomain and subregion areas of faces, whole and around
// one edge, on five-level models built level by level.
#include <gtest/gtest.h>

#include <vector>

#include "Red/red_chk.h"
#include "Red/red_clear.h"
#include "Red/red_gensplit.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_cl_fixtures.h"
#include "support/red_fixtures.h"

namespace {

class ClearArea : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
  }
};

bool dead(void* d) { return red_chk_deldesc(static_cast<Gendesc*>(d)) == 1; }

// The faces of level index k (1 SDM, 2 SRG) whose parent is the face p.
std::vector<Face*> faces_in(int k, Face* p) {
  const int get_parent = k == 1 ? GET_D_G_PTR : GET_S_D_PTR;
  std::vector<Face*> out;
  for (Face* f : kt::red_level_faces(k))
    if (kt::red_lv(FACE, GEO_MODEL + k, get_parent, f->a_ptr) == sas_w(p)) out.push_back(f);
  return out;
}

// The edges of level index k (1 SDM, 2 SRG) lying inside a face (parent
// kind FACE).
int interior_edges(int k) {
  const int get_kind = k == 1 ? GET_D_UPPTR : GET_S_UPPTR;
  int n = 0;
  for (Edge* e : kt::red_level_edges(k))
    if (kt::red_lv(EDGE, GEO_MODEL + k, get_kind, e->a_ptr) == FACE) ++n;
  return n;
}

int meshed_sdv_faces() {
  int n = 0;
  for (Face* f : kt::red_level_faces(3)) n += kt::red_mesh_flag(f);
  return n;
}

// Four SDM faces become one: the GEO face's child both ways, the parent of
// the one SRG face left, with the meshes beneath gone.
TEST_F(ClearArea, WholeClearingLeavesOneSdmFaceLinkedBothWays) {
  kt::MbModel M = kt::cl_crossed_square();
  ASSERT_TRUE(M.ok);
  ASSERT_EQ(meshed_sdv_faces(), 4);
  Face* geo = M.lv[0].pieces[0].f[0];

  red_d_sdmarea(geo);
  std::vector<Face*> sdm = faces_in(1, geo);
  ASSERT_EQ(sdm.size(), 1u);
  Face* s = sdm[0];
  EXPECT_EQ(kt::red_lv(FACE, GEO_MODEL, GET_G_D_PTR, geo->a_ptr), sas_w(s));
  EXPECT_EQ(kt::red_lv(FACE, SDM_MODEL, GET_D_UPPTR, s->a_ptr), FACE);
  EXPECT_EQ(interior_edges(1), 0);
  EXPECT_EQ(interior_edges(2), 0);
  // Corners and the split points of the GEO edges stay; the centre went.
  EXPECT_EQ(kt::red_counts(1), (kt::RedCounts{1, 8, 8, 1}));
  for (Face* f : kt::red_level_faces(2))
    EXPECT_EQ(kt::red_lv(FACE, SRG_MODEL, GET_S_D_PTR, f->a_ptr), sas_w(s));
  EXPECT_EQ(kt::red_level_faces(2).size(), 1u);
  EXPECT_EQ(kt::red_level_faces(3).size(), 1u);
  EXPECT_EQ(kt::red_level_faces(4).size(), 1u);
  EXPECT_EQ(meshed_sdv_faces(), 0);
  EXPECT_TRUE(red_reports().empty());
  EXPECT_MODEL_SOUND();
}

// A GEO face without SDM edges: the SRG area and the meshes beneath are
// cleared and SDM stays as it was.
TEST_F(ClearArea, WholeClearingWithoutSdmEdgesClearsBelow) {
  kt::MbModel M = kt::cl_crossed_square(false);
  ASSERT_TRUE(M.ok);
  Face* geo = M.lv[0].pieces[0].f[0];
  Face* sdm = M.lv[1].pieces[0].f[0];
  const kt::RedCounts sdm_before = kt::red_counts(1);

  red_d_sdmarea(geo);
  EXPECT_EQ(kt::red_counts(1), sdm_before);
  EXPECT_FALSE(dead(sdm));
  std::vector<Face*> srg = faces_in(2, sdm);
  ASSERT_EQ(srg.size(), 1u);
  EXPECT_EQ(kt::red_lv(FACE, SDM_MODEL, GET_D_S_PTR, sdm->a_ptr), sas_w(srg[0]));
  EXPECT_EQ(interior_edges(2), 0);
  EXPECT_EQ(meshed_sdv_faces(), 0);
  EXPECT_EQ(kt::red_level_faces(4).size(), 1u);
  EXPECT_MODEL_SOUND();

  // Clearing again finds nothing more to do.
  const std::vector<int> before = kt::mb_counts();
  red_d_sdmarea(geo);
  EXPECT_EQ(kt::mb_counts(), before);
  EXPECT_MODEL_SOUND();
}

// Around the bottom edge only the corner cut ending on it goes (with its
// split mark); the cut across the opposite corner and its faces stay.
TEST_F(ClearArea, LocalClearingRemovesOnlyWhatTouchesTheEdge) {
  kt::MbModel M = kt::cl_corner_cuts();
  ASSERT_TRUE(M.ok);
  kt::MbPiece& g = M.lv[0].pieces[0];
  kt::MbPiece& d = M.lv[1].pieces[0];
  Face* geo = g.f[0];
  Edge* bottom = g.e(0, 1);
  Edge* cut_a = d.e(1, 7);
  Edge* cut_b = d.e(3, 5);
  Face* tri_b = d.f[1];
  // (0.5, 0) split between the cut and the bottom piece; (2, 1) between
  // the other cut and the right piece.
  kt::red_lv(VERTEX, SDM_MODEL, SET_SPLIT_DV, d.v[1]->a_ptr, sas_w(cut_a), sas_w(d.e(1, 2)));
  kt::red_lv(VERTEX, SDM_MODEL, SET_SPLIT_DV, d.v[3]->a_ptr, sas_w(cut_b), sas_w(d.e(2, 3)));

  red_d_locsdmarea(bottom, geo);
  EXPECT_TRUE(dead(cut_a));
  EXPECT_FALSE(dead(cut_b));
  EXPECT_FALSE(dead(tri_b));
  std::vector<Face*> sdm = faces_in(1, geo);
  ASSERT_EQ(sdm.size(), 2u);
  Face* down = reinterpret_cast<Face*>(kt::red_lv(FACE, GEO_MODEL, GET_G_D_PTR, geo->a_ptr));
  EXPECT_TRUE(down == sdm[0] || down == sdm[1]);
  EXPECT_FALSE(dead(d.v[1]));
  EXPECT_EQ(kt::red_lv(VERTEX, SDM_MODEL, TST_SPLIT_DV, d.v[1]->a_ptr), 0);
  EXPECT_EQ(kt::red_lv(VERTEX, SDM_MODEL, TST_SPLIT_DV, d.v[3]->a_ptr), 1);
  // The SRG twin of the cut went with it, the other stayed.
  EXPECT_EQ(interior_edges(1), 1);
  EXPECT_EQ(kt::red_level_faces(2).size(), 2u);
  EXPECT_EQ(kt::red_level_faces(4).size(), 2u);
  EXPECT_TRUE(red_reports().empty());
  EXPECT_MODEL_SOUND();
}

// The slit's lower half ends on the bottom edge; with it gone the upper
// half dangles in the surviving face and goes too.
TEST_F(ClearArea, LocalClearingRemovesEdgesLeftDangling) {
  kt::MbModel M = kt::cl_slit_square();
  ASSERT_TRUE(M.ok);
  kt::MbPiece& g = M.lv[0].pieces[0];
  kt::MbPiece& d = M.lv[1].pieces[0];
  Face* geo = g.f[0];

  red_d_locsdmarea(g.e(0, 1), geo);
  EXPECT_TRUE(dead(d.e(1, 6)));
  EXPECT_TRUE(dead(d.e(6, 4)));
  EXPECT_TRUE(dead(d.v[6]));
  std::vector<Face*> sdm = faces_in(1, geo);
  ASSERT_EQ(sdm.size(), 1u);
  EXPECT_EQ(kt::red_lv(FACE, GEO_MODEL, GET_G_D_PTR, geo->a_ptr), sas_w(sdm[0]));
  Vertex* tip = nullptr;
  EXPECT_EQ(red_i_homogsdmface(sdm[0], &tip), 1);
  EXPECT_EQ(tip, nullptr);
  for (int k = 1; k < 5; ++k) EXPECT_EQ(kt::red_level_faces(k).size(), 1u) << k;
  EXPECT_MODEL_SOUND();
}

// Clearing around an edge that no SDM edge touches goes on to the SRG
// level below it.
TEST_F(ClearArea, LocalClearingWithNothingTouchingClearsBelowTheEdge) {
  kt::MbModel M = kt::cl_crossed_square(false);
  ASSERT_TRUE(M.ok);
  kt::MbPiece& g = M.lv[0].pieces[0];
  Face* sdm = M.lv[1].pieces[0].f[0];
  // The SRG cut y = 1 from (0, 1) to (1, 1) ends on the left GEO edge's
  // child; the cut from (1, 0) to (1, 1) ends on the bottom one's.
  kt::MbPiece& s = M.lv[2].pieces[0];
  red_d_locsdmarea(g.e(0, 1), g.f[0]);
  EXPECT_TRUE(dead(s.e(1, 4)));
  EXPECT_FALSE(dead(s.e(3, 4)));
  EXPECT_FALSE(dead(s.e(4, 7)));
  EXPECT_FALSE(dead(s.e(4, 5)));
  EXPECT_EQ(faces_in(2, sdm).size(), 3u);
  EXPECT_MODEL_SOUND();
}

// A face whose loop runs out along an interior edge and straight back is
// not homogeneous; the tip is the vertex where it turns.
TEST_F(ClearArea, HomogeneityFindsTheTipOfADanglingEdge) {
  kt::MbModel M = kt::cl_slit_square();
  ASSERT_TRUE(M.ok);
  kt::MbPiece& d = M.lv[1].pieces[0];
  Vertex* tip = d.v[6];
  EXPECT_EQ(red_i_homogsdmface(d.f[0], &tip), 1);
  EXPECT_EQ(tip, nullptr);
  // Deleting the upper half of the slit merges the two faces and leaves
  // the lower half dangling from (1, 0) to its tip (1, 1).
  red_setmodel(SDM_MODEL);
  Face *f0 = nullptr, *f1 = nullptr;
  ASSERT_EQ(red_i_manife(d.e(6, 4), &f0, &f1), 1);
  int f_deleted = 0;
  ASSERT_EQ(red_d_genev(d.e(6, 4), f0, &f_deleted), 1);
  ASSERT_EQ(f_deleted, 1);
  EXPECT_EQ(red_i_homogsdmface(f0, &tip), 0);
  EXPECT_EQ(tip, d.v[6]);
  // The same shape one level down is judged by the SRG links.
  kt::MbPiece& s = M.lv[2].pieces[0];
  EXPECT_EQ(red_i_homogsrgface(s.f[0], &tip), 1);
  EXPECT_EQ(tip, nullptr);
}

}  // namespace
