// The editing operators on the subdivided, meshed unit square of
// support/red_fixtures: deleting and moving the centre vertex of its four
// elements, deleting the mesh, subdividing a meshed side again, and the
// refusals for a vertex that lies on an SDV edge. Both model checks run
// after every operation, refusals included.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Red/red_chk.h"
#include "Red/red_delmanif.h"
#include "Red/red_subdiv.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_fixtures.h"

namespace {

class Operators : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
    sq = kt::red_subdivided_meshed_square();
    ASSERT_TRUE(sq.ok);
    EXPECT_MODEL_SOUND();
    red_reports().clear();
  }
  // The SDV face's surface mesh: its mesh faces, its down link, its flag.
  std::vector<Face*> elements() const { return kt::red_msh_faces_in(FACE, sq.sdv); }
  Face* down() const { return reinterpret_cast<Face*>(kt::red_lv(FACE, SDV_MODEL, GET_V_M_PTR, sq.sdv->a_ptr)); }
  int mesh_flag() const { return kt::red_mesh_flag(sq.sdv); }

  kt::RedSubdividedSquare sq;
};

using kt::red_elem_type;
using kt::red_n_edges;

// The one MSH face left under the SDV face once its mesh is gone: of the
// given number of edges, no element, linked both ways, the face no longer
// marked meshed.
void expect_unmeshed(Face* sdv, int edges) {
  std::vector<Face*> left = kt::red_msh_faces_in(FACE, sdv);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(red_n_edges(left[0]), edges);
  int loops = 0;
  red_g_nlf(left[0], &loops);
  EXPECT_EQ(loops, 1);
  EXPECT_EQ(red_elem_type(left[0]), RED_NO_ELEMENT);
  EXPECT_EQ(kt::red_lv(FACE, SDV_MODEL, GET_V_M_PTR, sdv->a_ptr), sas_w(left[0]));
  EXPECT_EQ(kt::red_lv(FACE, MSH_MODEL, GET_M_UPPTR, left[0]->a_ptr), FACE);
  EXPECT_EQ(kt::red_lv(FACE, MSH_MODEL, GET_M_V_PTR, left[0]->a_ptr), sas_w(sdv));
  EXPECT_EQ(kt::red_mesh_flag(sdv), 0);
}

TEST_F(Operators, FixtureHasFourQuadsAroundTheCentre) {
  const std::vector<kt::RedCounts> want = {
      {1, 4, 4, 1}, {1, 4, 4, 1}, {1, 4, 4, 1}, {1, 8, 8, 1}, {4, 12, 9, 1}};
  EXPECT_EQ(kt::red_all_counts(), want);
  ASSERT_EQ(elements().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(sq.quad[i], nullptr) << i;
    EXPECT_EQ(red_elem_type(sq.quad[i]), RED_Q4) << i;
    EXPECT_EQ(red_n_edges(sq.quad[i]), 4) << i;
  }
  EXPECT_EQ(mesh_flag(), 1);
  GeoPoint c = kt::red_xyz(sq.centre);
  EXPECT_NEAR(c.x, 0.5f, 1e-6);
  EXPECT_NEAR(c.y, 0.5f, 1e-6);
  EXPECT_EQ(c.z, 0.0f);
  EXPECT_EQ(kt::red_lv(VERTEX, MSH_MODEL, GET_M_UPPTR, sq.centre->a_ptr), FACE);
  EXPECT_EQ(kt::red_lv(VERTEX, MSH_MODEL, GET_M_V_PTR, sq.centre->a_ptr), sas_w(sq.sdv));
  // A midpoint lies on an SDV vertex, which lies on the SRG side.
  auto* up = reinterpret_cast<Vertex*>(kt::red_lv(VERTEX, MSH_MODEL, GET_M_V_PTR, sq.mid[0]->a_ptr));
  EXPECT_EQ(kt::red_lv(VERTEX, MSH_MODEL, GET_M_UPPTR, sq.mid[0]->a_ptr), VERTEX);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(kt::red_lv(VERTEX, SDV_MODEL, GET_V_UPPTR, up->a_ptr), EDGE);
  EXPECT_EQ(kt::red_lv(VERTEX, SDV_MODEL, GET_V_S_PTR, up->a_ptr), sas_w(sq.side[0]));
}

// Deleting the centre merges the four elements into one face of eight
// edges, which no element type fits; the SDV face's down link names it.
TEST_F(Operators, DeleteCentreLeavesOneEightEdgeFace) {
  ASSERT_EQ(red_d_mv(kt::red_msh_point(sq.quad[2], sq.centre)), 1);
  EXPECT_MODEL_SOUND();
  std::vector<Face*> left = elements();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(red_n_edges(left[0]), 8);
  EXPECT_EQ(red_elem_type(left[0]), RED_NO_ELEMENT);
  EXPECT_EQ(down(), left[0]);
  EXPECT_EQ(kt::red_msh_vertex_at({0.5f, 0.5f, 0}), nullptr);
  EXPECT_EQ(kt::red_counts(4), (kt::RedCounts{1, 8, 8, 1}));
  EXPECT_TRUE(red_reports().empty());
}

TEST_F(Operators, DeleteMeshAreaLeavesOneFaceLinkedBothWays) {
  ASSERT_EQ(red_d_mesharea(sq.sdv), 1);
  EXPECT_MODEL_SOUND();
  expect_unmeshed(sq.sdv, 8);
  EXPECT_EQ(kt::red_counts(4), (kt::RedCounts{1, 8, 8, 1}));
  // Nothing left to delete: 0, nothing changes.
  const std::vector<int> before = kt::red_used_kinds();
  EXPECT_EQ(red_d_mesharea(sq.sdv), 0);
  EXPECT_EQ(kt::red_used_kinds(), before);
  EXPECT_MODEL_SOUND();
  EXPECT_TRUE(red_reports().empty());
}

// Subdividing a meshed side again deletes the mesh of the face beside it
// first: its old midpoint and the centre go, three pieces take its place.
TEST_F(Operators, ResubdividingAMeshedSideDeletesTheMeshFirst) {
  float ratio = 1.0f;
  ASSERT_EQ(red_sdv_ve(sq.side[0], 3, &ratio, 0), 1);
  EXPECT_MODEL_SOUND();
  expect_unmeshed(sq.sdv, 9);
  EXPECT_EQ(kt::red_msh_vertex_at({0.5f, 0.5f, 0}), nullptr);
  EXPECT_EQ(kt::red_msh_vertex_at({0.5f, 0, 0}), nullptr);
  for (float x : {1.0f / 3, 2.0f / 3}) EXPECT_NE(kt::red_msh_vertex_at({x, 0, 0}), nullptr) << x;
  EXPECT_EQ(kt::red_counts(3), (kt::RedCounts{1, 9, 9, 1}));
  EXPECT_EQ(kt::red_counts(4), (kt::RedCounts{1, 9, 9, 1}));
  EXPECT_EQ(static_cast<int>(kt::red_lv(EDGE, SRG_MODEL, GET_NSEG_SE, sq.side[0]->a_ptr)), 3);
  // The other sides keep their two pieces.
  for (GeoPoint p : {GeoPoint{1, 0.5f, 0}, GeoPoint{0.5f, 1, 0}, GeoPoint{0, 0.5f, 0}})
    EXPECT_NE(kt::red_msh_vertex_at(p), nullptr) << p.x << ", " << p.y;
}

// The centre moves within its face: its position on the plane and the
// parameters of every use take the new point; the elements stay Q4.
TEST_F(Operators, MoveCentreAlongThePlane) {
  Face* f = sq.quad[0];
  Map_pnt from = kt::red_msh_point(f, sq.centre);
  Map_pnt corner = kt::red_msh_point(f, sq.corner[0]);
  // 80% of the way from the corner (0, 0, 0) to the centre.
  Map_pnt to = kt::red_face_point(f, corner.u + 0.8f * (from.u - corner.u),
                                  corner.v + 0.8f * (from.v - corner.v));
  ASSERT_EQ(red_move_mv(from, to), 1);
  EXPECT_MODEL_SOUND();
  GeoPoint p = kt::red_xyz(sq.centre);
  EXPECT_NEAR(p.x, 0.4f, 1e-5);
  EXPECT_NEAR(p.y, 0.4f, 1e-5);
  EXPECT_NEAR(p.z, 0.0f, 1e-6);
  for (Vertexuse* vu : kt::red_uses_of(sq.centre)) {
    EXPECT_FLOAT_EQ(kt::red_uv_of(vu).first, to.u);
    EXPECT_FLOAT_EQ(kt::red_uv_of(vu).second, to.v);
  }
  for (Face* q : sq.quad) EXPECT_EQ(red_elem_type(q), RED_Q4);
  EXPECT_EQ(kt::red_all_counts()[4], (kt::RedCounts{4, 12, 9, 1}));
  EXPECT_TRUE(red_reports().empty());
}

// Refusals report their exact text and leave every level as it was.
TEST_F(Operators, RefusalsLeaveTheSquareUnchanged) {
  const std::string child = red_child_vertex_report();
  const std::string off_face = red_move_off_face_report();
  struct Case {
    const char* name;
    std::function<int(const kt::RedSubdividedSquare&)> op;
    std::string report;
  };
  const Case cases[] = {
      {"delete a vertex on an SDV edge",
       [](const kt::RedSubdividedSquare& s) { return red_d_mv(kt::red_msh_point(s.quad[0], s.mid[0])); },
       child},
      {"move a vertex on an SDV edge",
       [](const kt::RedSubdividedSquare& s) {
         Map_pnt from = kt::red_msh_point(s.quad[0], s.mid[0]);
         Map_pnt to = from;
         to.u += 0.1f;
         return red_move_mv(from, to);
       },
       child},
      {"move the centre onto another element",
       [](const kt::RedSubdividedSquare& s) {
         return red_move_mv(kt::red_msh_point(s.quad[0], s.centre), kt::red_msh_point(s.quad[2], s.corner[2]));
       },
       off_face},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> used = kt::red_used_kinds();
    const std::vector<kt::RedCounts> levels = kt::red_all_counts();
    red_reports().clear();
    EXPECT_EQ(c.op(sq), 0);
    ASSERT_EQ(red_reports().size(), 1u);
    EXPECT_EQ(red_reports()[0], c.report);
    EXPECT_EQ(kt::red_used_kinds(), used);
    EXPECT_EQ(kt::red_all_counts(), levels);
    EXPECT_EQ(elements().size(), 4u);
    EXPECT_EQ(mesh_flag(), 1);
    for (Vertex* v : {sq.mid[0], sq.centre}) {
      GeoPoint p = kt::red_xyz(v);
      EXPECT_EQ(p.x, 0.5f);
      EXPECT_EQ(p.y, v == sq.centre ? 0.5f : 0.0f);
    }
    EXPECT_MODEL_SOUND();
  }
}

// The unit cube made with red_a_gextf, every edge subdivided at once: the
// levels above SDV keep the cube, SDV and MSH get two vertices more per
// edge; one edge subdivided again, then the default subdivision back.
using CubeOps = GeoTest;

TEST_F(CubeOps, SubdivideAllEdgesOfTheCube) {
  kt::RedCube c = kt::red_unit_cube();
  ASSERT_TRUE(c.ok);
  EXPECT_MODEL_SOUND();
  const kt::RedCounts cube{6, 12, 8, 2};
  float ratio = 1.0f;
  red_sdv_all(3, &ratio, 1);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 3; ++k) EXPECT_EQ(kt::red_counts(k), cube) << k;
  for (int k : {3, 4}) EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{6, 36, 32, 2})) << k;
  for (Face* f : kt::red_level_faces(3)) EXPECT_EQ(kt::red_n_edges(f), 12);
  for (Face* f : kt::red_level_faces(4)) EXPECT_EQ(kt::red_n_edges(f), 12);
  for (Edge* e : kt::red_level_edges(2)) {
    EXPECT_EQ(kt::red_lv(EDGE, SRG_MODEL, GET_NSEG_SE, e->a_ptr), 3);
    EXPECT_EQ(kt::red_lv(EDGE, SRG_MODEL, TST_MINSUBDV_SE, e->a_ptr), 0);
  }
  // Every new SDV vertex lies on its SRG edge, a third of the way from an end.
  for (Vertex* v : kt::red_level_vertices(3)) {
    if (kt::red_lv(VERTEX, SDV_MODEL, GET_V_UPPTR, v->a_ptr) != EDGE) continue;
    auto* e = reinterpret_cast<Edge*>(kt::red_lv(VERTEX, SDV_MODEL, GET_V_S_PTR, v->a_ptr));
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    GeoPoint p = kt::red_xyz(v), pa = kt::red_xyz(a), pb = kt::red_xyz(b);
    float t = std::fabs(p.x - pa.x) + std::fabs(p.y - pa.y) + std::fabs(p.z - pa.z);
    float len = std::fabs(pb.x - pa.x) + std::fabs(pb.y - pa.y) + std::fabs(pb.z - pa.z);
    EXPECT_TRUE(std::fabs(t - len / 3) < 1e-5f || std::fabs(t - 2 * len / 3) < 1e-5f) << t;
  }

  Edge* one = kt::red_level_edges(2)[0];
  ratio = 1.0f;
  ASSERT_EQ(red_sdv_ve(one, 2, &ratio, 0), 1);
  EXPECT_MODEL_SOUND();
  for (int k : {3, 4}) EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{6, 35, 31, 2})) << k;

  red_sdv_reset();
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) EXPECT_EQ(kt::red_counts(k), cube) << k;
}

}  // namespace
