// Adding vertices at the GEO, SDM and SRG levels and carrying them down:
// one vertex per level linked to the one above, the subdomain area of a
// GEO face cleared first, the projection onto the face within c_tol, the
// crack mate on the other face of a crack, the parent of a vertex on an
// interior SDM face, and the refusal of a container that is neither a face
// nor a region. Both model checks run after every operation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Red/red_addvert.h"
#include "Red/red_chk.h"
#include "Red/red_supcrk_links.h"
#include "Red/red_wire.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_cl_fixtures.h"
#include "support/red_fixtures.h"
#include "support/red_if_fixtures.h"
#include "support/red_o4a_fixtures.h"

namespace {

class AddVertex : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
  }
};

int current_level() {
  Model* m = nullptr;
  red_getcurrmodel(&m);
  return m != nullptr ? red_model_level(m) : -1;
}

// The typed up link of a vertex of level k (1 .. 4): kind and parent.
struct Up {
  intptr_t kind, parent;
};
Up vertex_up(Vertex* v, int k) {
  static const int get_kind[5] = {0, GET_D_UPPTR, GET_S_UPPTR, GET_V_UPPTR, GET_M_UPPTR};
  static const int get_parent[5] = {0, GET_D_G_PTR, GET_S_D_PTR, GET_V_S_PTR, GET_M_V_PTR};
  return {kt::red_lv(VERTEX, GEO_MODEL + k, get_kind[k], v->a_ptr),
          kt::red_lv(VERTEX, GEO_MODEL + k, get_parent[k], v->a_ptr)};
}

Face* level_face(Face* f, int from, int to) {
  for (int k = from; k < to && f != nullptr; ++k) f = kt::red_child(f, k);
  return f;
}

Map_pnt point_at(GeoPoint p, float c_tol = 1e-4f) {
  Map_pnt m{};
  m.c_tol = c_tol;
  m.x = p.x;
  m.y = p.y;
  m.z = p.z;
  return m;
}

bool near(GeoPoint a, GeoPoint b) {
  return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f;
}

// The chain below a vertex of level `top`: one vertex per level at p, each
// linked to the one above with kind VERTEX and named by its down link.
void expect_chain(Vertex* v, int top, GeoPoint p) {
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(near(kt::red_xyz(v), p));
  for (int k = top + 1; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    Vertex* c = kt::red_child(v, k - 1);
    ASSERT_NE(c, nullptr);
    const Up up = vertex_up(c, k);
    EXPECT_EQ(up.kind, VERTEX);
    EXPECT_EQ(up.parent, sas_w(v));
    EXPECT_TRUE(near(kt::red_xyz(c), p));
    v = c;
  }
}

TEST_F(AddVertex, GeoFaceWithSubdomainsIsClearedThenOneVertexPerLevel) {
  kt::MbModel M = kt::cl_corner_cuts();
  ASSERT_TRUE(M.ok);
  Face* geo = M.lv[0].pieces[0].f[0];
  std::vector<kt::RedCounts> before = kt::red_all_counts();
  ASSERT_EQ(before[1].faces, 3);
  Map_pnt pt = point_at({1.5f, 0.5f, 0});
  Vertex* v = nullptr;
  ASSERT_EQ(red_a_gv(FACE, 0, &pt, &v, geo), 1);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(current_level(), GEO_MODEL);
  // The corner cuts are gone: below GEO one face again, its sides still
  // split where the cuts ended, plus the vertex.
  EXPECT_EQ(kt::red_counts(0).vertices, before[0].vertices + 1);
  for (int k = 1; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{1, 8, 9, 1}));
  }
  expect_chain(v, 0, {1.5f, 0.5f, 0});
  // Each level's vertex is a vertex loop of that level's square.
  for (int k = 0; k < 5; ++k)
    EXPECT_TRUE(kt::red_vertex_on_face(kt::red_descendant(v, k), level_face(geo, 0, k))) << k;
  EXPECT_TRUE(red_reports().empty());
}

TEST_F(AddVertex, PointWithinTheToleranceMovesOntoTheFace) {
  struct Case {
    float z, want_z;
  };
  const Case cases[] = {{5e-5f, 0.0f}, {0.01f, 0.01f}, {0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "z " << c.z);
    kt::geo_clear();
    kt::geo_init();
    Face* geo = nullptr;
    ASSERT_EQ(kt::red_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, &geo), 1);
    Map_pnt pt = point_at({0.25f, 0.75f, c.z});
    Vertex* v = nullptr;
    ASSERT_EQ(red_a_gv(FACE, 0, &pt, &v, geo), 1);
    EXPECT_MODEL_SOUND();
    EXPECT_NEAR(pt.z, c.want_z, 1e-7f);
    expect_chain(v, 0, {0.25f, 0.75f, c.want_z});
    // The plane's parameters are lengths: the tolerances are c_tol.
    EXPECT_FLOAT_EQ(pt.mu_tol, 1e-4f);
    EXPECT_FLOAT_EQ(pt.mv_tol, 1e-4f);
  }
}

// A vertex on either face of a crack is made on both faces on every level,
// the one on the main-side face being the main one.
TEST_F(AddVertex, CrackFaceGetsTheMateVertexOnEveryLevel) {
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(testing::Message() << "face of side " << side);
    kt::geo_clear();
    kt::geo_init();
    kt::RedCrackPair P = kt::red_crack_pair();
    ASSERT_TRUE(P.ok);
    EXPECT_MODEL_SOUND();
    Map_pnt pt = point_at({0.25f, 0.25f, 0});
    Vertex* v = nullptr;
    ASSERT_EQ(red_a_gv(FACE, 0, &pt, &v, P.face[side][0]), 1);
    EXPECT_MODEL_SOUND();
    EXPECT_EQ(current_level(), GEO_MODEL);
    expect_chain(v, 0, {0.25f, 0.25f, 0});
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(testing::Message() << "level " << k);
      EXPECT_EQ(kt::red_counts(k).vertices, 8);
      Vertex* x = kt::red_descendant(v, k);
      ASSERT_NE(x, nullptr);
      auto* mate = reinterpret_cast<Vertex*>(sas_vertex(GET_CRK_MATE, sas_w(x->a_ptr)));
      ASSERT_NE(mate, nullptr);
      EXPECT_EQ(sas_vertex(GET_CRK_MATE, sas_w(mate->a_ptr)), sas_w(x));
      EXPECT_TRUE(kt::red_vertex_on_face(x, P.face[side][k]));
      EXPECT_TRUE(kt::red_vertex_on_face(mate, P.face[1 - side][k]));
      Vertex* main_v = side == 0 ? x : mate;
      Vertex* other_v = side == 0 ? mate : x;
      EXPECT_EQ(sas_vertex(GET_FRAC_CODE, sas_w(main_v->a_ptr)), 0x100 | vSurf);
      EXPECT_EQ(sas_vertex(GET_FRAC_CODE, sas_w(other_v->a_ptr)), 0x1000 | vSurf);
      EXPECT_TRUE(near(kt::red_xyz(mate), {0.25f, 0.25f, 0}));
      if (k > 0) {
        Vertex* mate_above = reinterpret_cast<Vertex*>(
            sas_vertex(GET_CRK_MATE, sas_w(kt::red_descendant(v, k - 1)->a_ptr)));
        EXPECT_EQ(vertex_up(mate, k).parent, sas_w(mate_above));
      }
    }
  }
}

// On SDM and SRG the pair is coded on that level only.
TEST_F(AddVertex, CrackFaceAtSdmAndSrgCodesThatLevel) {
  for (int top = 1; top <= 2; ++top) {
    SCOPED_TRACE(testing::Message() << "level " << top);
    kt::geo_clear();
    kt::geo_init();
    kt::RedCrackPair P = kt::red_crack_pair();
    ASSERT_TRUE(P.ok);
    Map_pnt pt = point_at({0.25f, 0.5f, 0});
    Vertex* v = nullptr;
    auto op = top == 1 ? red_a_dv : red_a_sv;
    ASSERT_EQ(op(FACE, top, &pt, &v, P.face[0][top]), 1);
    EXPECT_MODEL_SOUND();
    EXPECT_EQ(current_level(), GEO_MODEL + top);
    EXPECT_EQ(kt::red_counts(top - 1).vertices, 6);
    expect_chain(v, top, {0.25f, 0.5f, 0});
    auto* mate = reinterpret_cast<Vertex*>(sas_vertex(GET_CRK_MATE, sas_w(v->a_ptr)));
    ASSERT_NE(mate, nullptr);
    EXPECT_TRUE(kt::red_vertex_on_face(mate, P.face[1][top]));
    EXPECT_EQ(sas_vertex(GET_FRAC_CODE, sas_w(v->a_ptr)), 0x100 | vSurf);
    EXPECT_EQ(sas_vertex(GET_FRAC_CODE, sas_w(mate->a_ptr)), 0x1000 | vSurf);
    // Made directly: the parent is the face above.
    EXPECT_EQ(vertex_up(v, top).kind, FACE);
    EXPECT_EQ(vertex_up(v, top).parent, sas_w(P.face[0][top - 1]));
    EXPECT_EQ(vertex_up(mate, top).parent, sas_w(P.face[1][top - 1]));
    // Below the level of the pair the children are not coded.
    Vertex* below = kt::red_child(v, top);
    EXPECT_EQ(sas_vertex(GET_CRK_MATE, sas_w(below->a_ptr)), 0);
  }
}

TEST_F(AddVertex, InteriorSdmFaceGivesTheGeoRegionAsParent) {
  ASSERT_TRUE(kt::red_split_box().ok);
  Face* f = nullptr;
  ASSERT_EQ(kt::red_add_interface(1, kt::red_square_at_x(0.5f), &f), 1);
  Region* solid = kt::red_level_regions(0)[1];
  Map_pnt pt = kt::red_plane_point_at(f, {0.5f, 0.4f, 0.6f});
  Vertex* v = nullptr;
  ASSERT_EQ(red_a_dv(FACE, 1, &pt, &v, f), 1);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(current_level(), SDM_MODEL);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(vertex_up(v, 1).kind, REGION);
  EXPECT_EQ(vertex_up(v, 1).parent, sas_w(solid));
  expect_chain(v, 1, {0.5f, 0.4f, 0.6f});
}

TEST_F(AddVertex, VertexInARegionOnEveryLevel) {
  ASSERT_TRUE(kt::red_unit_cube().ok);
  Region* solid = kt::red_level_regions(0)[1];
  std::vector<kt::RedCounts> before = kt::red_all_counts();
  Map_pnt pt = point_at({0.5f, 0.5f, 0.5f});
  Vertex* v = nullptr;
  ASSERT_EQ(red_a_gv(REGION, 0, &pt, &v, solid), 1);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) EXPECT_EQ(kt::red_counts(k).vertices, before[k].vertices + 1) << k;
  expect_chain(v, 0, {0.5f, 0.5f, 0.5f});
  // Each level's vertex lies in the solid region of its level.
  for (int k = 0; k < 5; ++k) {
    Vertex* x = kt::red_descendant(v, k);
    ASSERT_NE(x, nullptr);
    ASSERT_EQ(x->vvu_ptr->upptr, SHELL);
    EXPECT_EQ(x->vvu_ptr->up.vus_ptr->sr_ptr, kt::red_level_regions(k)[1]) << k;
  }
}

TEST_F(AddVertex, DirectSrgVertexLeavesTheLevelsAboveAlone) {
  Face* geo = nullptr;
  ASSERT_EQ(kt::red_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, &geo), 1);
  Face* srg = level_face(geo, 0, 2);
  std::vector<kt::RedCounts> before = kt::red_all_counts();
  Map_pnt pt = point_at({0.5f, 0.5f, 0});
  Vertex* v = nullptr;
  ASSERT_EQ(red_a_sv(FACE, 2, &pt, &v, srg), 1);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(current_level(), SRG_MODEL);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(kt::red_counts(k).vertices, before[k].vertices + (k >= 2)) << k;
  EXPECT_EQ(vertex_up(v, 2).kind, FACE);
  EXPECT_EQ(vertex_up(v, 2).parent, sas_w(level_face(geo, 0, 1)));
  expect_chain(v, 2, {0.5f, 0.5f, 0});
}

// A container that is neither a face nor a region: 0, nothing made.
TEST_F(AddVertex, OtherContainerKindsChangeNothing) {
  Face* geo = nullptr;
  ASSERT_EQ(kt::red_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, &geo), 1);
  using Op = int (*)(int, int, Map_pnt*, Vertex**, void*);
  const Op ops[] = {red_a_gv, red_a_dv, red_a_sv};
  for (int k = 0; k < 3; ++k) {
    for (int type : {static_cast<int>(EDGE), static_cast<int>(VERTEX), static_cast<int>(SHELL)}) {
      SCOPED_TRACE(testing::Message() << "level " << k << ", kind " << type);
      const std::vector<int> before = kt::mb_counts();
      Map_pnt pt = point_at({0.5f, 0.5f, 0});
      Vertex* v = nullptr;
      EXPECT_EQ(ops[k](type, k, &pt, &v, level_face(geo, 0, k)), 0);
      EXPECT_EQ(v, nullptr);
      EXPECT_EQ(kt::mb_counts(), before);
      EXPECT_MODEL_SOUND();
    }
  }
  EXPECT_TRUE(red_reports().empty());
}

}  // namespace

namespace {

// A vertex or a wire edge added at GEO inside a solid region clears the
// region's SDM interfaces first: every level below is the box again, plus
// what was added.
TEST_F(AddVertex, SolidRegionLosesItsSdmInterfaces) {
  for (int wire = 0; wire < 2; ++wire) {
    SCOPED_TRACE(wire ? "wire edge" : "vertex");
    kt::geo_clear();
    kt::geo_init();
    ASSERT_TRUE(kt::red_split_box().ok);
    const std::vector<kt::RedCounts> box = kt::red_all_counts();
    Face* f = nullptr;
    ASSERT_EQ(kt::red_add_interface(1, kt::red_square_at_x(0.5f), &f), 1);
    ASSERT_NE(kt::red_all_counts(), box);
    Region* solid = kt::red_level_regions(0)[1];
    Map_pnt pts[2] = {point_at({0.25f, 0.5f, 0.5f}), point_at({0.25f, 0.5f, 0.75f})};
    Vertex* v[2] = {nullptr, nullptr};
    if (wire) {
      int found[2] = {0, 0};
      Edge* e = nullptr;
      ASSERT_EQ(red_a_nm_ge(0, solid, found, 2, pts, &v[0], &v[1], &e), 1);
    } else {
      ASSERT_EQ(red_a_gv(REGION, 0, &pts[0], &v[0], solid), 1);
    }
    EXPECT_MODEL_SOUND();
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(testing::Message() << "level " << k);
      kt::RedCounts want = box[static_cast<size_t>(k)];
      want.vertices += wire ? 2 : 1;
      want.edges += wire;
      EXPECT_EQ(kt::red_counts(k), want);
    }
  }
}

}  // namespace

namespace {

// The crack codes a new vertex pair gets on every level, by category: both
// vertices, the main one alone, or the mate as a branch member.
TEST_F(AddVertex, VertexPairCodesByCategory) {
  struct Case {
    int dc;
    int main_code, other_code;
  };
  const Case cases[] = {
      {vSurf, 0x100 | vSurf, 0x1000 | vSurf},
      {vOpenBdry, 0x100 | vOpenBdry, 0x1000 | vOpenBdry},
      {vBranchBdry, 0x100 | vBranchBdry, 0x1000 | vBranchBdry},
      {vFrntBdry, 0x100 | vFrntBdry, 0x1000},
      {vMixedBdry, 0x100 | vMixedBdry, 0x1000},
      {vBranch, 0x100, vBranch},
      {0, 0x100, 0x1000},
      {9, 0x100, 0x1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "category " << c.dc);
    kt::geo_clear();
    kt::geo_init();
    Face* a = nullptr;
    Face* b = nullptr;
    ASSERT_EQ(kt::red_plane_face({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, &a), 1);
    ASSERT_EQ(kt::red_plane_face({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, &b), 1);
    Map_pnt pa = point_at({0.2f, 0.2f, 0});
    Map_pnt pb = point_at({0.2f, 0.2f, 1});
    Vertex* v = nullptr;
    Vertex* w = nullptr;
    ASSERT_EQ(red_a_gv(FACE, 0, &pa, &v, a), 1);
    ASSERT_EQ(red_a_gv(FACE, 0, &pb, &w, b), 1);
    red_setmodel(SRG_MODEL);
    red_SetGeoHeirVertCode(v, w, c.dc);
    EXPECT_EQ(current_level(), SRG_MODEL);
    EXPECT_MODEL_SOUND();
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(testing::Message() << "level " << k);
      Vertex* x = kt::red_descendant(v, k);
      Vertex* y = kt::red_descendant(w, k);
      ASSERT_NE(x, nullptr);
      ASSERT_NE(y, nullptr);
      EXPECT_EQ(sas_vertex(GET_FRAC_CODE, sas_w(x->a_ptr)), c.main_code);
      EXPECT_EQ(sas_vertex(GET_FRAC_CODE, sas_w(y->a_ptr)), c.other_code);
      EXPECT_EQ(sas_vertex(GET_CRK_MATE, sas_w(x->a_ptr)), sas_w(y));
      EXPECT_EQ(sas_vertex(GET_CRK_MATE, sas_w(y->a_ptr)), sas_w(x));
    }
  }
}

}  // namespace
