// A new surface for a GEO face: the vertex parameters of the surface on
// all five levels from the given first vertex, one descriptor shared by
// the face and its children, one parameter box, the crack mate's
// parameters and the crack-surface mark, the default subdivision of the
// face's edges, and the refusals that leave the face as it was. Both model
// checks run after every operation.
#include <gtest/gtest.h>

#include <vector>

#include "Red/red_addedge.h"
#include "Red/red_addvert.h"
#include "Red/red_box.h"
#include "Red/red_chk.h"
#include "Red/red_gfdesc.h"
#include "Red/red_planface.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_fixtures.h"
#include "support/red_o4a_fixtures.h"

namespace {

class FaceSurface : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
    saved_minsubdv_ = red_edge_minsubdv;
  }
  void TearDown() override {
    red_edge_minsubdv = saved_minsubdv_;
    GeoTest::TearDown();
  }

 private:
  int (*saved_minsubdv_)(Edge*, int*) = nullptr;
};

Face* level_face(Face* f, int k) {
  for (int j = 0; j < k && f != nullptr; ++j) f = kt::red_child(f, j);
  return f;
}

Fgeomdesc_attr* surface_of(Face* f) { return red_face_geomdesc(f); }

std::vector<float> box_of(Face* f) {
  std::vector<float> b(4);
  red_face_box(f, b.data());
  return b;
}

// The (u, v) of v's use on f.
std::pair<float, float> uv_on(Vertex* v, Face* f) {
  Vertexuse* vu = nullptr;
  if (!red_chk_vuonface(v, f, &vu)) return {-99.0f, -99.0f};
  return kt::red_uv_of(vu);
}

// The surface data of a plane through the loop's corners from first.
struct PlaneData {
  std::vector<float> corners;
  Tplgy_pts vts{0, nullptr};
  Intrp_pts pts{0, 0, nullptr};
  std::vector<Map_pnt> want;  // the parameters of the plane function
};
PlaneData plane_from(const std::vector<Vertex*>& loop, size_t first) {
  PlaneData d;
  for (size_t i = 0; i < loop.size(); ++i) {
    GeoPoint p = kt::red_xyz(loop[(first + i) % loop.size()]);
    d.corners.insert(d.corners.end(), {p.x, p.y, p.z});
  }
  d.vts = Tplgy_pts{static_cast<int>(loop.size()), d.corners.data()};
  d.want.assign(loop.size(), Map_pnt{});
  EXPECT_EQ(red_vtxparvalplan(&d.vts, &d.pts, d.want.data()), 1);
  return d;
}

TEST_F(FaceSurface, PlaneOnAllFiveLevels) {
  Face* geo = nullptr;
  ASSERT_EQ(kt::red_plane_face({{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, &geo), 1);
  std::vector<Vertex*> loop = kt::red_loop_vertices(geo);
  ASSERT_EQ(loop.size(), 3u);
  // The new plane's frame starts at the second corner.
  PlaneData d = plane_from(loop, 1);
  const std::vector<kt::RedCounts> before = kt::red_all_counts();
  ASSERT_EQ(red_set_gfdesc(geo, loop[1], PLAN_FACE, &d.vts, &d.pts), 1);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(kt::red_all_counts(), before);
  Fgeomdesc_attr* s = surface_of(geo);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->geo_type, PLAN_FACE);
  EXPECT_EQ(s->ref_cnt, 5);
  float want_box[4];
  red_chk_parbndbox(geo, want_box);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    Face* f = level_face(geo, k);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(surface_of(f), s);
    EXPECT_EQ(box_of(f), std::vector<float>(want_box, want_box + 4));
    for (size_t i = 0; i < 3; ++i) {
      Vertex* v = kt::red_descendant(loop[(1 + i) % 3], k);
      auto [u, w] = uv_on(v, f);
      EXPECT_FLOAT_EQ(u, d.want[i].u) << i;
      EXPECT_FLOAT_EQ(w, d.want[i].v) << i;
    }
  }
}

TEST_F(FaceSurface, CrackFaceMarksTheSurfaceAndSetsItsMate) {
  kt::RedCrackPair P = kt::red_crack_pair();
  ASSERT_TRUE(P.ok);
  Face* geo = P.face[0][0];
  std::vector<Vertex*> loop = kt::red_loop_vertices(geo);
  PlaneData d = plane_from(loop, 2);
  ASSERT_EQ(red_set_gfdesc(geo, loop[2], PLAN_FACE, &d.vts, &d.pts), 1);
  EXPECT_MODEL_SOUND();
  Fgeomdesc_attr* s = surface_of(geo);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->crk_flag, 1);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    Face* mate = P.face[1][k];
    EXPECT_EQ(surface_of(mate), s);
    for (size_t i = 0; i < 3; ++i) {
      Vertex* v = kt::red_descendant(loop[(2 + i) % 3], k);
      auto* mv = reinterpret_cast<Vertex*>(sas_vertex(GET_CRK_MATE, sas_w(v->a_ptr)));
      ASSERT_NE(mv, nullptr);
      auto [u, w] = uv_on(v, P.face[0][k]);
      auto [mu, mw] = uv_on(mv, mate);
      EXPECT_FLOAT_EQ(u, d.want[i].u) << i;
      EXPECT_FLOAT_EQ(w, d.want[i].v) << i;
      EXPECT_FLOAT_EQ(mu, d.want[i].u) << i;
      EXPECT_FLOAT_EQ(mw, d.want[i].v) << i;
    }
  }
}

// The SRG edges of the face get their default subdivision on the new
// surface: an edge whose geometry asks three segments gets three, a
// straight one keeps one.
Edge* three_segment_edge = nullptr;

TEST_F(FaceSurface, EdgesGetTheirDefaultSubdivision) {
  Face* geo = nullptr;
  ASSERT_EQ(kt::red_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, &geo), 1);
  std::vector<Vertex*> loop = kt::red_loop_vertices(geo);
  Edgeuse* eu = geo->ffu_ptr->fulu_ptr->dwn.lueu_ptr;
  Edge* geo_e = eu->eue_ptr;
  Edge* other_geo_e = eu->fwd.lueu_cw->eue_ptr;
  three_segment_edge = kt::red_child(kt::red_child(geo_e, 0), 1);
  red_edge_minsubdv = [](Edge* e, int* n) {
    *n = e == three_segment_edge ? 3 : 1;
    return 1;
  };
  PlaneData d = plane_from(loop, 0);
  ASSERT_EQ(red_set_gfdesc(geo, loop[0], PLAN_FACE, &d.vts, &d.pts), 1);
  EXPECT_MODEL_SOUND();
  Edge* srg_e = kt::red_child(kt::red_child(geo_e, 0), 1);
  Edge* other_srg_e = kt::red_child(kt::red_child(other_geo_e, 0), 1);
  EXPECT_EQ(kt::red_lv(EDGE, SRG_MODEL, GET_NSEG_SE, srg_e->a_ptr), 3);
  EXPECT_EQ(kt::red_lv(EDGE, SRG_MODEL, TST_MINSUBDV_SE, srg_e->a_ptr), 1);
  EXPECT_EQ(*reinterpret_cast<float*>(kt::red_lv(EDGE, SRG_MODEL, GET_RATIO_SE, srg_e->a_ptr)), 1.0f);
  EXPECT_LE(kt::red_lv(EDGE, SRG_MODEL, GET_NSEG_SE, other_srg_e->a_ptr), 1);
  // Three SDV and MSH edges under the first side, one under each other.
  EXPECT_EQ(kt::red_counts(3).edges, 6);
  EXPECT_EQ(kt::red_counts(4).edges, 6);
  EXPECT_EQ(kt::red_counts(2).edges, 4);
}

// Refusals before anything changes: a face with a second (vertex) loop, a
// face with a dangling edge, corners that do not match the loop, corners
// off one plane.
TEST_F(FaceSurface, RefusalsKeepTheOldSurface) {
  struct Case {
    const char* name;
    int extra;  // 0 none, 1 a vertex loop, 2 a dangling edge
    std::vector<GeoPoint> corners;
  };
  const std::vector<GeoPoint> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const Case cases[] = {
      {"vertex loop", 1, square},
      {"dangling edge", 2, square},
      {"three corners for four vertices", 0, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
      {"corners off a plane", 0, {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::geo_clear();
    kt::geo_init();
    red_catch_reports();
    Face* geo = nullptr;
    ASSERT_EQ(kt::red_plane_face(square, &geo), 1);
    if (c.extra == 1) {
      Map_pnt pt = kt::red_plane_point_at(geo, {0.5f, 0.5f, 0});
      Vertex* v = nullptr;
      ASSERT_EQ(red_a_gv(FACE, 0, &pt, &v, geo), 1);
    } else if (c.extra == 2) {
      MapLine l{kt::red_plane_point_at(geo, {0, 0, 0}), kt::red_plane_point_at(geo, {0.5f, 0.4f, 0})};
      Edge* e = nullptr;
      Face* nf = nullptr;
      ASSERT_EQ(red_a_ge(&l, &e, &nf), 1);
    }
    std::vector<float> xyz;
    for (const GeoPoint& p : c.corners) xyz.insert(xyz.end(), {p.x, p.y, p.z});
    Tplgy_pts vts{static_cast<int>(c.corners.size()), xyz.data()};
    Intrp_pts pts{0, 0, nullptr};
    Fgeomdesc_attr* old = surface_of(geo);
    const std::vector<int> before = kt::mb_counts();
    const std::vector<float> box = box_of(geo);
    EXPECT_EQ(red_set_gfdesc(geo, kt::red_loop_vertices(geo)[0], PLAN_FACE, &vts, &pts), 0);
    EXPECT_MODEL_SOUND();
    EXPECT_EQ(surface_of(geo), old);
    EXPECT_EQ(kt::mb_counts(), before);
    EXPECT_EQ(box_of(geo), box);
  }
}

}  // namespace
