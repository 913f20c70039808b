// Deleting surface and volume meshes and the interior mesh-vertex edits,
// on five-level models built level by level.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "Msh/msh.h"
#include "Red/red_chk.h"
#include "Red/red_box.h"
#include "Red/red_delmanif.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_fixtures.h"
#include "support/red_meshbuild.h"

namespace {

class MeshEdit : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
    msh3d_delete_calls_clear();
  }
};

Sas_word blk(void* a) { return sas_w(a); }

// A picked point at p on face f (an MSH face), with its plane parameters.
Map_pnt pick(Face* f, GeoPoint p) { return kt::red_plane_point_at(f, p, 1e-3f); }

using kt::red_msh_faces_in;
using kt::red_n_edges;
using kt::red_xyz;

// Deleting the centre of 2 x 2 quadrilaterals merges them into one face of
// eight edges, which no element type fits; it becomes the SDV face's child.
TEST_F(MeshEdit, DeleteCentreOfFourQuadsLeavesOneEightEdgeFace) {
  kt::MbModel M = kt::mb_quads2x2();
  ASSERT_TRUE(M.ok);
  EXPECT_MODEL_SOUND();
  kt::MbPiece& g = M.lv[4].pieces[0];
  Face* sdv = M.lv[3].pieces[0].f[0];
  for (Face* f : g.f) EXPECT_EQ(sas_msh_face(GET_M_F_TYPE, blk(f->a_ptr)), RED_Q4);
  ASSERT_EQ(sas_msh_vertex(GET_M_UPPTR, blk(g.v[4]->a_ptr)), FACE);

  ASSERT_EQ(red_d_mv(pick(g.f[0], {1, 1, 0})), 1);
  std::vector<Face*> left = red_msh_faces_in(FACE, sdv);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(red_n_edges(left[0]), 8);
  int n_loops = 0;
  red_g_nlf(left[0], &n_loops);
  EXPECT_EQ(n_loops, 1);
  EXPECT_EQ(sas_msh_face(GET_M_F_TYPE, blk(left[0]->a_ptr)), RED_NO_ELEMENT);
  EXPECT_EQ(sas_sdv_face(GET_V_M_PTR, blk(sdv->a_ptr)), sas_w(left[0]));
  EXPECT_EQ(kt::red_level_vertices(4).size(), 8u);
  EXPECT_TRUE(red_reports().empty());
  EXPECT_MODEL_SOUND();
}

// Every refusal of the two vertex edits reports its exact text and leaves
// the model as it was.
TEST_F(MeshEdit, VertexEditRefusals) {
  struct Case {
    const char* name;
    std::function<int(const kt::MbPiece&)> op;
    std::string report;
  };
  const std::string not_found = red_no_vertex_report();
  const std::string child = red_child_vertex_report();
  const std::string off_face = red_move_off_face_report();
  const Case cases[] = {
      {"delete where no vertex is",
       [](const kt::MbPiece& g) { return red_d_mv(pick(g.f[0], {0.5f, 0.5f, 0})); }, not_found},
      {"delete a vertex on an SDV vertex",
       [](const kt::MbPiece& g) { return red_d_mv(pick(g.f[0], {1, 0, 0})); }, child},
      {"move where no vertex is",
       [](const kt::MbPiece& g) {
         return red_move_mv(pick(g.f[0], {0.5f, 0.5f, 0}), pick(g.f[0], {0.6f, 0.5f, 0}));
       },
       not_found},
      {"move a vertex on an SDV vertex",
       [](const kt::MbPiece& g) {
         return red_move_mv(pick(g.f[0], {0, 1, 0}), pick(g.f[0], {0.2f, 1, 0}));
       },
       child},
      {"move onto another face",
       [](const kt::MbPiece& g) {
         return red_move_mv(pick(g.f[0], {1, 1, 0}), pick(g.f[3], {1.5f, 1.5f, 0}));
       },
       off_face},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::geo_clear();
    kt::geo_init();
    kt::MbModel M = kt::mb_quads2x2();
    ASSERT_TRUE(M.ok);
    const kt::MbPiece& g = M.lv[4].pieces[0];
    const GeoPoint centre = red_xyz(g.v[4]);
    const std::vector<int> before = kt::mb_counts();
    red_reports().clear();
    EXPECT_EQ(c.op(g), 0);
    EXPECT_EQ(kt::mb_counts(), before);
    ASSERT_EQ(red_reports().size(), 1u);
    EXPECT_EQ(red_reports()[0], c.report);
    EXPECT_EQ(red_xyz(g.v[4]).x, centre.x);
    EXPECT_EQ(red_xyz(g.v[4]).y, centre.y);
    EXPECT_MODEL_SOUND();
  }
}

// A moved vertex takes the new parameters and the surface point there; on
// crack side 1 its mate follows, a vertex off the crack moves alone.
TEST_F(MeshEdit, MoveVertexAlongItsFaceMovesItsCrackMate) {
  for (int side : {sMain, sNot}) {
    SCOPED_TRACE(testing::Message() << "crack side " << side);
    kt::geo_clear();
    kt::geo_init();
    kt::MbModel M = kt::mb_quads2x2();
    ASSERT_TRUE(M.ok);
    kt::MbPiece& g = M.lv[4].pieces[0];
    Vertex* v = g.v[4];
    // The mate: a lone vertex of the MSH model at the same place.
    red_setmodel(MSH_MODEL);
    Shell* s = nullptr;
    Vertex* mate = nullptr;
    ASSERT_EQ(red_m_sv(M.lv[4].regions[0], &s, &mate), 1);
    sas_vertex(MAKE_MSH_VERTEX, blk(mate->a_ptr));
    sas_msh_vertex(SET_M_UPPTR, blk(mate->a_ptr), REGION, sas_w(M.lv[3].regions[0]));
    GeoPoint at = red_xyz(v);
    sas_vertex(SET_XYZ, blk(mate->a_ptr), sas_w(&at));
    if (side == sMain) {
      sas_SetMateVt(v, mate);
      sas_SetDSvt(v, sMain);
      sas_SetDSvt(mate, sOther);
    }
    Map_pnt to = pick(g.f[0], {1.25f, 0.75f, 0});
    ASSERT_EQ(red_move_mv(pick(g.f[0], {1, 1, 0}), to), 1);
    GeoPoint p = red_xyz(v);
    EXPECT_NEAR(p.x, 1.25f, 1e-5);
    EXPECT_NEAR(p.y, 0.75f, 1e-5);
    EXPECT_NEAR(p.z, 0.0f, 1e-5);
    float uv[2] = {-9, -9};
    sas_vertexuse(GET_UV, blk(v->vvu_ptr->a_ptr), sas_w(uv));
    EXPECT_FLOAT_EQ(uv[0], to.u);
    EXPECT_FLOAT_EQ(uv[1], to.v);
    GeoPoint q = red_xyz(mate);
    if (side == sMain) {
      EXPECT_EQ(q.x, p.x);
      EXPECT_EQ(q.y, p.y);
      EXPECT_EQ(q.z, p.z);
    } else {
      EXPECT_EQ(q.x, 1.0f);
      EXPECT_EQ(q.y, 1.0f);
    }
    EXPECT_TRUE(red_reports().empty());
    EXPECT_MODEL_SOUND();
  }
}

// Two nested boxes; on MSH the inner box's bottom face is meshed with two
// triangles, and each of the two regions around it holds a volume face.
kt::MbModel nested_meshed_boxes() {
  kt::MbPiecePlan outer = kt::mb_box({0, 0, 0}, {3, 3, 3}, 0);
  kt::MbPiecePlan inner = kt::mb_box({1, 1, 1}, {2, 2, 2}, 1);
  kt::MbPiecePlan inner_meshed = inner;
  inner_meshed.faces[4] = {0, 2, 3};
  inner_meshed.faces.insert(inner_meshed.faces.begin() + 5, {0, 3, 1});
  kt::MbPiecePlan in_inner{{{1.2f, 1.2f, 1.5f}, {1.8f, 1.2f, 1.5f}, {1.8f, 1.8f, 1.5f}, {1.2f, 1.8f, 1.5f}},
                           {{0, 1, 2, 3}},
                           2};
  kt::MbPiecePlan in_between{{{0.2f, 0.2f, 0.5f}, {0.8f, 0.2f, 0.5f}, {0.8f, 0.8f, 0.5f}},
                             {{0, 1, 2}},
                             1};
  const std::vector<kt::MbPiecePlan> boxes = {outer, inner};
  return kt::mb_build({boxes, boxes, boxes, boxes, {outer, inner_meshed, in_inner, in_between}});
}

TEST_F(MeshEdit, SurfaceMeshBetweenTwoMeshedRegions) {
  kt::MbModel M = nested_meshed_boxes();
  ASSERT_TRUE(M.ok);
  EXPECT_MODEL_SOUND();
  Face* sdv = M.lv[3].pieces[1].f[4];
  Region* between = M.lv[3].regions[1];
  Region* inner = M.lv[3].regions[2];
  float box[6];
  red_chk_bndbox(inner, box);
  ASSERT_EQ(box[0], 1.0f) << "the inner box closes off the inner region";
  ASSERT_EQ(box[1], 2.0f);
  ASSERT_EQ(sas_sdv_face(TST_MESH_FLAG, blk(sdv->a_ptr)), 1);
  for (Region* r : {between, inner}) {
    ASSERT_EQ(sas_sdv_region(TST_MESH_FLAG, blk(r->a_ptr)), 1);
    ASSERT_EQ(red_msh_faces_in(REGION, r).size(), 1u);
  }
  ASSERT_EQ(red_msh_faces_in(FACE, sdv).size(), 2u);

  ASSERT_EQ(red_d_mesharea(sdv), 1);
  EXPECT_EQ(sas_sdv_face(TST_MESH_FLAG, blk(sdv->a_ptr)), 0);
  std::vector<Face*> left = red_msh_faces_in(FACE, sdv);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(red_n_edges(left[0]), 4);
  EXPECT_EQ(sas_msh_face(GET_M_F_TYPE, blk(left[0]->a_ptr)), RED_NO_ELEMENT);
  EXPECT_EQ(sas_sdv_face(GET_V_M_PTR, blk(sdv->a_ptr)), sas_w(left[0]));
  std::set<Region*> sdm_regions;
  for (Region* r : {between, inner}) {
    EXPECT_EQ(sas_sdv_region(TST_MESH_FLAG, blk(r->a_ptr)), 0);
    EXPECT_TRUE(red_msh_faces_in(REGION, r).empty());
    auto* mr = sas_p<Region>(sas_sdv_region(GET_V_M_PTR, blk(r->a_ptr)));
    ASSERT_NE(mr, nullptr);
    EXPECT_EQ(sas_msh_region(GET_M_V_PTR, blk(mr->a_ptr)), sas_w(r));
    auto* srg = sas_p<Region>(sas_sdv_region(GET_V_S_PTR, blk(r->a_ptr)));
    sdm_regions.insert(sas_p<Region>(sas_srg_region(GET_S_D_PTR, blk(srg->a_ptr))));
  }
  const std::vector<Region*>& calls = msh3d_delete_calls();
  EXPECT_EQ(std::set<Region*>(calls.begin(), calls.end()), sdm_regions);
  EXPECT_EQ(calls.size(), 2u);
  // The volume faces went with their edges and vertices: the two boxes' 16
  // corners are left.
  EXPECT_EQ(kt::red_level_vertices(4).size(), 16u);
  EXPECT_MODEL_SOUND();
}

// A face that is not meshed: 0 and nothing changes; a face marked meshed
// but holding no interior mesh edge: 0 with its mark cleared.
TEST_F(MeshEdit, FaceWithoutSurfaceMesh) {
  kt::MbModel M = kt::mb_quads2x2();
  ASSERT_TRUE(M.ok);
  Face* sdv = M.lv[3].pieces[0].f[0];
  sas_sdv_face(CLR_MESH_FLAG, blk(sdv->a_ptr));
  std::vector<int> before = kt::mb_counts();
  EXPECT_EQ(red_d_mesharea(sdv), 0);
  EXPECT_EQ(kt::mb_counts(), before);
  EXPECT_EQ(red_msh_faces_in(FACE, sdv).size(), 4u);
  EXPECT_MODEL_SOUND();

  // The SRG face above: not meshed, nothing happens.
  Face* srg = M.lv[2].pieces[0].f[0];
  EXPECT_EQ(red_d_srgmesh(srg), 0);
  EXPECT_EQ(kt::mb_counts(), before);
  // Meshed again: the SRG face's deletion reaches it.
  sas_sdv_face(SET_MESH_FLAG, blk(sdv->a_ptr));
  EXPECT_EQ(red_d_srgmesh(srg), 1);
  EXPECT_EQ(red_msh_faces_in(FACE, sdv).size(), 1u);
  EXPECT_EQ(sas_sdv_face(TST_MESH_FLAG, blk(sdv->a_ptr)), 0);
  EXPECT_MODEL_SOUND();

  // Marked meshed with its single mesh face: the mark goes, nothing else.
  sas_sdv_face(SET_MESH_FLAG, blk(sdv->a_ptr));
  before = kt::mb_counts();
  EXPECT_EQ(red_d_mesharea(sdv), 0);
  EXPECT_EQ(sas_sdv_face(TST_MESH_FLAG, blk(sdv->a_ptr)), 0);
  EXPECT_EQ(kt::mb_counts(), before);
  EXPECT_TRUE(red_reports().empty());
  EXPECT_MODEL_SOUND();
}

}  // namespace
