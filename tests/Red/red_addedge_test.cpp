// Adding manifold edges on the GEO, SDM and SRG levels of a unit square and
// carrying them down: the face split on every level below, the links and
// parents of what is made, the tolerance clamp, the mesh deleted on the
// way, the refusals (which leave everything as it was) and the parameter
// ratio of a point along an edge. Both model checks run after every
// operation, refusals included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Red/red_addedge.h"
#include "Red/red_deledge.h"
#include "Red/red_chk.h"
#include "Red/red_editops.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_fixtures.h"

namespace {

const std::vector<GeoPoint> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

class AddEdge : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
  }
  void TearDown() override {
    GeoTest::TearDown();
  }

  // The face of the square on a level index (GEO 0 .. MSH 4).
  static Face* level_face(Face* geo, int level) {
    Face* f = geo;
    for (int k = 0; k < level; ++k) f = kt::red_child(f, k);
    return f;
  }
  // The line between two points picked on a face.
  static MapLine line(Face* f, GeoPoint a, GeoPoint b, float tol = 1e-4f) {
    return MapLine{kt::red_plane_point_at(f, a, tol), kt::red_plane_point_at(f, b, tol)};
  }
  // An SDM edge from the corner (1, 0) to a free point of the square.
  static void sdm_strut(Face* geo) {
    MapLine d = line(level_face(geo, 1), {1, 0, 0}, {0.6f, 0.3f, 0});
    Edge* e = nullptr;
    Face* nf = nullptr;
    ASSERT_EQ(red_a_de(&d, &e, &nf), 1);
    EXPECT_EQ(nf, nullptr);
    EXPECT_MODEL_SOUND();
  }
};

// The parent the up link of an SDM, SRG entity names, with its kind.
struct Up {
  intptr_t kind;
  intptr_t parent;
};
Up sdm_up(Desc_type kind, Attr_ptr a) {
  return {kt::red_lv(kind, SDM_MODEL, GET_D_UPPTR, a), kt::red_lv(kind, SDM_MODEL, GET_D_G_PTR, a)};
}

// Whether the face's loop runs through a vertex at p.
bool face_has_corner(Face* f, GeoPoint p) {
  for (Vertex* v : kt::red_loop_vertices(f)) {
    GeoPoint q = kt::red_xyz(v);
    if (std::fabs(q.x - p.x) < 1e-5f && std::fabs(q.y - p.y) < 1e-5f && std::fabs(q.z - p.z) < 1e-5f)
      return true;
  }
  return false;
}

TEST_F(AddEdge, DiagonalAtGeoSplitsTheFaceOnEveryLevel) {
  Face* geo = nullptr;
  ASSERT_EQ(kt::red_plane_face(kSquare, &geo), 1);
  MapLine c = line(geo, {0, 0, 0}, {1, 1, 0});
  Edge* e = nullptr;
  Face* nf = nullptr;
  ASSERT_EQ(red_a_ge(&c, &e, &nf), 1);
  EXPECT_MODEL_SOUND();
  ASSERT_NE(e, nullptr);
  ASSERT_NE(nf, nullptr);
  const std::vector<kt::RedCounts> want(5, kt::RedCounts{2, 5, 4, 1});
  EXPECT_EQ(kt::red_all_counts(), want);
  EXPECT_TRUE(red_reports().empty());

  // On every level both halves are three-sided and lie under the GEO face
  // of their own half: the one with the corner (1, 0) under geo's half.
  Face* geo_half[2] = {geo, nf};
  for (int k = 1; k < 5; ++k) {
    std::vector<Face*> faces = kt::red_level_faces(k);
    ASSERT_EQ(faces.size(), 2u) << k;
    for (Face* f : faces) {
      EXPECT_EQ(kt::red_n_edges(f), 3) << k;
      Face* parent = f;
      for (int up = k; up > 0; --up) {
        const int msg = up == 1 ? GET_D_G_PTR : up == 2 ? GET_S_D_PTR : up == 3 ? GET_V_S_PTR : GET_M_V_PTR;
        parent = reinterpret_cast<Face*>(kt::red_lv(FACE, GEO_MODEL + up, msg, parent->a_ptr));
      }
      const bool lower = face_has_corner(f, {1, 0, 0});
      EXPECT_EQ(face_has_corner(geo_half[0], {1, 0, 0}) == lower ? geo_half[0] : geo_half[1], parent)
          << "level " << k;
    }
  }
  // The new GEO edge has one child per level and a line geometry.
  Edge* x = e;
  for (int k = 0; k < 4; ++k) {
    x = kt::red_child(x, k);
    ASSERT_NE(x, nullptr) << k;
  }
  EXPECT_EQ(red_sas_edge(GET_E_GEOTYPE, e->a_ptr, 0, 0), LINE_EDGE);
}

// The same diagonal drawn directly on SDM and on SRG: the levels above are
// untouched, the new edge's parent is the face above the one drawn in.
TEST_F(AddEdge, DiagonalAtSdmAndSrg) {
  struct Case {
    int level;
    const char* name;
  };
  for (Case cs : {Case{1, "SDM"}, Case{2, "SRG"}}) {
    SCOPED_TRACE(cs.name);
    kt::geo_clear();
    kt::geo_init();
    Face* geo = nullptr;
    ASSERT_EQ(kt::red_plane_face(kSquare, &geo), 1);
    Face* f = level_face(geo, cs.level);
    Face* above = level_face(geo, cs.level - 1);
    MapLine c = line(f, {1, 0, 0}, {0, 1, 0});
    Edge* e = nullptr;
    Face* nf = nullptr;
    const int r = cs.level == 1 ? red_a_de(&c, &e, &nf) : red_a_se(&c, &e, &nf);
    ASSERT_EQ(r, 1);
    EXPECT_MODEL_SOUND();
    ASSERT_NE(e, nullptr);
    ASSERT_NE(nf, nullptr);
    for (int k = 0; k < 5; ++k) {
      const kt::RedCounts want = k < cs.level ? kt::RedCounts{1, 4, 4, 1} : kt::RedCounts{2, 5, 4, 1};
      EXPECT_EQ(kt::red_counts(k), want) << k;
    }
    if (cs.level == 1) {
      Up ue = sdm_up(EDGE, e->a_ptr);
      EXPECT_EQ(ue.kind, FACE);
      EXPECT_EQ(ue.parent, sas_w(above));
      Up uf = sdm_up(FACE, nf->a_ptr);
      EXPECT_EQ(uf.kind, FACE);
      EXPECT_EQ(uf.parent, sas_w(above));
    } else {
      EXPECT_EQ(kt::red_lv(EDGE, SRG_MODEL, GET_S_UPPTR, e->a_ptr), FACE);
      EXPECT_EQ(kt::red_lv(EDGE, SRG_MODEL, GET_S_D_PTR, e->a_ptr), sas_w(above));
      EXPECT_EQ(kt::red_lv(FACE, SRG_MODEL, GET_S_D_PTR, nf->a_ptr), sas_w(above));
      // Tolerances were halved before the edge went to SDV.
      EXPECT_FLOAT_EQ(c.pt0.mu_tol, 0.5e-4f);
      EXPECT_FLOAT_EQ(c.pt1.c_tol, 0.5e-4f);
    }
    // Both faces below have children down to MSH.
    for (Face* g : kt::red_level_faces(cs.level))
      EXPECT_NE(level_face(g, 0) != nullptr ? kt::red_child(kt::red_child(g, cs.level), cs.level + 1) : nullptr,
                nullptr);
  }
}

// End points in the middle of sides: each side is split there first, on
// the level drawn on and every level below, and the edge starts at the
// split vertex.
TEST_F(AddEdge, EndPointsOnSidesSplitThemFirst) {
  struct Case {
    int level;
    GeoPoint a, b;
    kt::RedCounts split;  // on the level drawn on and below
  };
  const Case cases[] = {
      {0, {0.5f, 0, 0}, {0.5f, 1, 0}, {2, 7, 6, 1}}, {0, {0.5f, 0, 0}, {0, 1, 0}, {2, 6, 5, 1}},
      {1, {0.5f, 0, 0}, {0.5f, 1, 0}, {2, 7, 6, 1}}, {1, {1, 0.25f, 0}, {0, 1, 0}, {2, 6, 5, 1}},
      {2, {0.5f, 0, 0}, {0.5f, 1, 0}, {2, 7, 6, 1}}, {2, {0, 0, 0}, {1, 0.75f, 0}, {2, 6, 5, 1}},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE("level " + std::to_string(cs.level) + " to (" + std::to_string(cs.b.x) + ", " +
                 std::to_string(cs.b.y) + ")");
    kt::geo_clear();
    kt::geo_init();
    red_catch_reports();
    Face* geo = nullptr;
    ASSERT_EQ(kt::red_plane_face(kSquare, &geo), 1);
    MapLine c = line(level_face(geo, cs.level), cs.a, cs.b);
    Edge* e = nullptr;
    Face* nf = nullptr;
    const int r = cs.level == 0   ? red_a_ge(&c, &e, &nf)
                  : cs.level == 1 ? red_a_de(&c, &e, &nf)
                                  : red_a_se(&c, &e, &nf);
    ASSERT_EQ(r, 1) << (red_reports().empty() ? "" : red_reports()[0]);
    EXPECT_MODEL_SOUND();
    EXPECT_NE(nf, nullptr);
    for (int k = 0; k < 5; ++k) {
      const kt::RedCounts want = k < cs.level ? kt::RedCounts{1, 4, 4, 1} : cs.split;
      EXPECT_EQ(kt::red_counts(k), want) << k;
    }
    // The new edge ends at the split vertex, at the picked point.
    Vertex* v0 = nullptr;
    Vertex* v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    GeoPoint p = kt::red_xyz(v0), q = kt::red_xyz(v1);
    auto at = [](GeoPoint x, GeoPoint y) { return std::fabs(x.x - y.x) + std::fabs(x.y - y.y) < 1e-5f; };
    EXPECT_TRUE((at(p, cs.a) && at(q, cs.b)) || (at(p, cs.b) && at(q, cs.a)));
  }
}

// The edge between the two split sides deleted again: the faces merge and
// each split vertex, left with its two split edges, is squeezed out on
// every level, so the square is as it was.
TEST_F(AddEdge, DeletingTheEdgeSqueezesTheSplitVerticesItLeft) {
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    kt::geo_clear();
    kt::geo_init();
    red_catch_reports();
    Face* geo = nullptr;
    ASSERT_EQ(kt::red_plane_face(kSquare, &geo), 1);
    MapLine c = line(level_face(geo, level), {0.5f, 0, 0}, {0.5f, 1, 0});
    Edge* e = nullptr;
    Face* nf = nullptr;
    const int r = level == 0   ? red_a_ge(&c, &e, &nf)
                  : level == 1 ? red_a_de(&c, &e, &nf)
                               : red_a_se(&c, &e, &nf);
    ASSERT_EQ(r, 1);
    ASSERT_EQ(kt::red_counts(4), (kt::RedCounts{2, 7, 6, 1}));
    const int d = level == 0 ? red_d_ge(e) : level == 1 ? red_d_de(e) : red_d_se(e);
    EXPECT_EQ(d, 1) << (red_reports().empty() ? "" : red_reports()[0]);
    EXPECT_MODEL_SOUND();
    for (int k = 0; k < 5; ++k) EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{1, 4, 4, 1})) << k;
  }
}

// Two existing vertices half a unit apart in u: the tolerances of pt1 are
// clamped to a tenth of their distance (0 across a zero distance), so the
// edge is drawn although the caller's tolerance exceeded the distance.
TEST_F(AddEdge, ToleranceClampBetweenExistingVertices) {
  const std::vector<GeoPoint> hexagon = {{0, 0, 0},      {0.5f, 0, 0}, {0.5f, 0.25f, 0},
                                         {0.5f, 0.5f, 0}, {0, 0.5f, 0}, {0, 0.25f, 0}};
  Face* geo = nullptr;
  ASSERT_EQ(kt::red_plane_face(hexagon, &geo), 1);
  MapLine c = line(geo, {0, 0.25f, 0}, {0.5f, 0.25f, 0}, 1.0f);
  red_setmodel(GEO_MODEL);
  for (Map_pnt* p : {&c.pt0, &c.pt1}) {
    int found = 0;
    red_chk_mapverts(1, p, &p->vt, &found);
    ASSERT_EQ(found, 1);
  }
  const float du = std::fabs(c.pt0.u - c.pt1.u);
  const float dv = std::fabs(c.pt0.v - c.pt1.v);
  ASSERT_NEAR(std::max(du, dv), 0.5f, 1e-5f);
  Edge* e = nullptr;
  Face* nf = nullptr;
  ASSERT_EQ(red_a_ge(&c, &e, &nf), 1) << (red_reports().empty() ? "" : red_reports()[0]);
  EXPECT_MODEL_SOUND();
  // Clamped to 0.05 and 0, then halved once on the way to SDV, as are the
  // caller's tolerances of pt0.
  EXPECT_EQ(std::min(c.pt1.mu_tol, c.pt1.mv_tol), 0.0f);
  EXPECT_NEAR(std::max(c.pt1.mu_tol, c.pt1.mv_tol), 0.5f * 0.05f, 1e-6f);
  EXPECT_EQ(du > dv ? c.pt1.mv_tol : c.pt1.mu_tol, 0.0f);
  EXPECT_FLOAT_EQ(c.pt0.mu_tol, 0.5f);
  EXPECT_FLOAT_EQ(c.pt0.mv_tol, 0.5f);
  EXPECT_NE(nf, nullptr);
  EXPECT_EQ(kt::red_counts(4), (kt::RedCounts{2, 7, 6, 1}));
}

// Refused additions on every level, on a square with an SDM edge inside
// and on a subdivided, meshed square: the report, and nothing made or
// cleared below the face.
TEST_F(AddEdge, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    GeoPoint a, b;
    bool other_face;  // b picked on the second square
    const char* mnemonic;
  };
  const Case cases[] = {
      {"different faces", {0.2f, 0.7f, 0}, {3.5f, 0.5f, 0}, true, "NOT_ON_SAME_SURF"},
      {"same point", {0.3f, 0.7f, 0}, {0.3f, 0.7f, 0}, false, "NO_AMNFE_SELFLOOP"},
      {"side of the square", {0, 0, 0}, {0, 1, 0}, false, "EXIST_AMNFE_EDGE"},
      {"corner to the middle of its side", {0, 1, 0}, {0.25f, 1, 0}, false, "EXIST_AMNFE_EDGE"},
      {"two points on one side", {0.2f, 1, 0}, {0.7f, 1, 0}, false, "EXIST_AMNFE_EDGE"},
  };
  for (bool meshed : {false, true}) {
    kt::geo_clear();
    kt::geo_init();
    Face* geo = nullptr;
    if (meshed) {
      kt::RedSubdividedSquare sq = kt::red_subdivided_meshed_square();
      ASSERT_TRUE(sq.ok);
      geo = sq.geo;
    } else {
      ASSERT_EQ(kt::red_plane_face(kSquare, &geo), 1);
      sdm_strut(geo);
    }
    Face* other = nullptr;
    ASSERT_EQ(kt::red_plane_face({{3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {3, 1, 0}}, &other), 1);
    const std::vector<kt::RedCounts> before = kt::red_all_counts();
    for (int level = 0; level < 3; ++level) {
      for (const Case& cs : cases) {
        SCOPED_TRACE(std::string(cs.name) + " on level " + std::to_string(level) +
                     (meshed ? ", meshed" : ", SDM edge"));
        red_reports().clear();
        MapLine c = line(level_face(geo, level), cs.a, cs.b);
        if (cs.other_face) c.pt1 = kt::red_plane_point_at(level_face(other, level), cs.b);
        Edge* e = nullptr;
        Face* nf = nullptr;
        const int r = level == 0   ? red_a_ge(&c, &e, &nf)
                      : level == 1 ? red_a_de(&c, &e, &nf)
                                   : red_a_se(&c, &e, &nf);
        EXPECT_EQ(r, 0);
        EXPECT_MODEL_SOUND();
        EXPECT_EQ(kt::red_all_counts(), before);
        ASSERT_EQ(red_reports().size(), 1u);
        EXPECT_NE(red_reports()[0].find(std::string("-") + cs.mnemonic + " "), std::string::npos)
            << red_reports()[0];
      }
    }
    if (meshed) {
      EXPECT_EQ(kt::red_msh_faces_in(FACE, level_face(geo, 3)).size(), 4u);
    }
  }
  Face* geo = kt::red_level_faces(0)[0];
  Face* other = kt::red_level_faces(0)[1];
  if (!face_has_corner(geo, {0, 0, 0})) std::swap(geo, other);
  // The exact texts the user sees.
  red_reports().clear();
  MapLine c = line(geo, {0.2f, 0.2f, 0}, {0.2f, 0.2f, 0});
  c.pt1 = kt::red_plane_point_at(other, {3.5f, 0.5f, 0});
  Edge* e = nullptr;
  Face* nf = nullptr;
  EXPECT_EQ(red_a_ge(&c, &e, &nf), 0);
  c = line(geo, {0.2f, 0.2f, 0}, {0.2f, 0.2f, 0});
  EXPECT_EQ(red_a_ge(&c, &e, &nf), 0);
  const std::vector<std::string> want = {
      red_info_report("RED", "NOT_ON_SAME_SURF", "red_addmanif : Cannot add edge; given points are",
                      "not located on the same surface."),
      red_info_report("RED", "NO_AMNFE_SELFLOOP", "red_a_manife : Cannot add self-loop edge and face;",
                      "two end points at same position."),
  };
  EXPECT_EQ(red_reports(), want);
}

// An edge drawn across a meshed square on GEO, SDM or SRG: the mesh goes
// and the SDV and MSH faces are split like the SRG one.
TEST_F(AddEdge, MeshBelowTheFaceIsDeleted) {
  struct Case {
    int level;
    bool subdivided;
    bool reported;
  };
  // Drawn on GEO or SDM the mesh goes with the area cleared below the face
  // before the edge is carried down, and a single element has no mesh edge
  // inside the face to delete: none of these is reported.
  const Case cases[] = {{0, false, false}, {1, false, false}, {2, false, false},
                        {0, true, false},  {1, true, false},  {2, true, false}};
  for (const Case& cs : cases) {
    SCOPED_TRACE("level " + std::to_string(cs.level) + (cs.subdivided ? ", four Q4" : ", one Q4"));
    kt::geo_clear();
    kt::geo_init();
    Face* geo = nullptr;
    Face* sdv = nullptr;
    if (cs.subdivided) {
      kt::RedSubdividedSquare sq = kt::red_subdivided_meshed_square();
      ASSERT_TRUE(sq.ok);
      geo = sq.geo;
      sdv = sq.sdv;
    } else {
      kt::RedMeshedSquare sq = kt::red_meshed_square();
      ASSERT_TRUE(sq.ok);
      geo = sq.geo;
      sdv = sq.sdv;
    }
    ASSERT_EQ(kt::red_mesh_flag(sdv), 1);
    red_reports().clear();
    MapLine c = line(level_face(geo, cs.level), {0, 0, 0}, {1, 1, 0});
    Edge* e = nullptr;
    Face* nf = nullptr;
    const int r = cs.level == 0   ? red_a_ge(&c, &e, &nf)
                  : cs.level == 1 ? red_a_de(&c, &e, &nf)
                                  : red_a_se(&c, &e, &nf);
    ASSERT_EQ(r, 1);
    EXPECT_MODEL_SOUND();
    std::vector<std::string> want;
    if (cs.reported)
      want.push_back(red_info_report("RED", "MSH_AREA_DELETED", "red_a_hve : Mesh area was deleted with the",
                                     "addition of this edge."));
    EXPECT_EQ(red_reports(), want);
    EXPECT_EQ(kt::red_counts(2).faces, 2);
    const int side_edges = cs.subdivided ? 8 : 4;
    EXPECT_EQ(kt::red_counts(3), (kt::RedCounts{2, side_edges + 1, side_edges, 1}));
    EXPECT_EQ(kt::red_counts(4), (kt::RedCounts{2, side_edges + 1, side_edges, 1}));
    for (Face* f : kt::red_level_faces(3)) {
      EXPECT_EQ(kt::red_mesh_flag(f), 0);
      EXPECT_NE(kt::red_child(f, 3), nullptr);
    }
    // The new SRG edge is subdivided at its minimum: one SDV edge.
    Edge* srg_e = e;
    for (int k = cs.level; k < 2; ++k) srg_e = kt::red_child(srg_e, k);
    ASSERT_NE(srg_e, nullptr);
    Edge* sdv_e = kt::red_child(srg_e, 2);
    ASSERT_NE(sdv_e, nullptr);
    EXPECT_NE(kt::red_child(sdv_e, 3), nullptr);
  }
}

// An SDM edge from a corner into the face, then a GEO diagonal beside it:
// every SDM face, edge and vertex under a GEO face lies in that face's
// half (the SDM area below the face may have been cleared first).
TEST_F(AddEdge, SdmEntitiesFollowTheGeoHalfTheyLieIn) {
  Face* geo = nullptr;
  ASSERT_EQ(kt::red_plane_face(kSquare, &geo), 1);
  sdm_strut(geo);
  MapLine c = line(geo, {0, 0, 0}, {1, 1, 0});
  Edge* e = nullptr;
  Face* nf = nullptr;
  ASSERT_EQ(red_a_ge(&c, &e, &nf), 1);
  EXPECT_MODEL_SOUND();
  ASSERT_NE(nf, nullptr);
  // The SDM edge went with the area below the face.
  EXPECT_EQ(kt::red_counts(1), (kt::RedCounts{2, 5, 4, 1}));
  // The GEO half below the diagonal (y < x) holds the corner (1, 0).
  Face* lower = face_has_corner(geo, {1, 0, 0}) ? geo : nf;
  Face* upper = lower == geo ? nf : geo;
  auto half_of = [&](GeoPoint p) { return p.y < p.x ? lower : upper; };
  int under_new = 0;
  for (Face* f : kt::red_level_faces(1)) {
    Up up = sdm_up(FACE, f->a_ptr);
    ASSERT_EQ(up.kind, FACE);
    if (up.parent == sas_w(nf)) ++under_new;
    EXPECT_EQ(up.parent, sas_w(face_has_corner(f, {1, 0, 0}) ? lower : upper));
  }
  EXPECT_EQ(under_new, 1);
  for (Edge* x : kt::red_level_edges(1)) {
    Up up = sdm_up(EDGE, x->a_ptr);
    if (up.kind != FACE) continue;
    Vertex* v0 = nullptr;
    Vertex* v1 = nullptr;
    red_g_ve(x, &v0, &v1);
    GeoPoint a = kt::red_xyz(v0), b = kt::red_xyz(v1);
    EXPECT_EQ(up.parent, sas_w(half_of({0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0})));
  }
  for (Vertex* v : kt::red_level_vertices(1)) {
    Up up = sdm_up(VERTEX, v->a_ptr);
    if (up.kind == FACE) {
      EXPECT_EQ(up.parent, sas_w(half_of(kt::red_xyz(v))));
    }
  }
}

// The carrying step alone under a GEO diagonal, with SDM edges left in
// both halves (nothing cleared): each SDM edge and its free vertex follow
// the GEO half they lie in.
TEST_F(AddEdge, CarriedEdgeReparentsWhatLiesInTheNewHalf) {
  Face* geo = nullptr;
  ASSERT_EQ(kt::red_plane_face(kSquare, &geo), 1);
  sdm_strut(geo);  // from (1, 0), below the diagonal
  {
    MapLine d = line(level_face(geo, 1), {0, 1, 0}, {0.3f, 0.8f, 0});
    Edge* e = nullptr;
    Face* nf = nullptr;
    ASSERT_EQ(red_a_de(&d, &e, &nf), 1);
  }
  EXPECT_MODEL_SOUND();
  // The GEO edge and face by the generic operator, with their blocks.
  MapLine c = line(geo, {0, 0, 0}, {1, 1, 0});
  red_setmodel(GEO_MODEL);
  Map_pnt pts[2] = {c.pt0, c.pt1};
  int found[2] = {0, 0};
  Vertex* verts[2] = {nullptr, nullptr};
  Edge* e = nullptr;
  Orient dir = UNSPECIFIED;
  Face* cf = nullptr;
  Face* nf = nullptr;
  ASSERT_EQ(red_a_manife(pts, &e, &dir, found, verts, &cf, &nf), 1);
  ASSERT_NE(nf, nullptr);
  ASSERT_EQ(found[0] + found[1], 2);
  kt::red_lv(EDGE, 0, MAKE_GEO_EDGE, e->a_ptr);
  kt::red_lv(FACE, 0, CPY_F_GEOTYPE, nf->a_ptr, sas_w(cf->a_ptr));
  kt::red_lv(FACE, 0, MAKE_GEO_FACE, nf->a_ptr);
  ASSERT_EQ(red_a_hde(&c, verts, found, e, cf, nf), 1);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(kt::red_counts(1), (kt::RedCounts{2, 7, 6, 1}));
  Face* lower = face_has_corner(cf, {1, 0, 0}) ? cf : nf;
  Face* upper = lower == cf ? nf : cf;
  // The SRG pieces below them are children of SDM edges and vertices.
  for (int k = 1; k < 2; ++k) {
    const int get_kind = k == 1 ? GET_D_UPPTR : GET_S_UPPTR;
    const int get_parent = k == 1 ? GET_D_G_PTR : GET_S_D_PTR;
    Face* lo = k == 1 ? lower : kt::red_child(lower, 0);
    Face* up = k == 1 ? upper : kt::red_child(upper, 0);
    int struts = 0;
    for (Vertex* v : kt::red_level_vertices(k)) {
      if (kt::red_lv(VERTEX, GEO_MODEL + k, get_kind, v->a_ptr) != FACE) continue;
      GeoPoint p = kt::red_xyz(v);
      const intptr_t parent = kt::red_lv(VERTEX, GEO_MODEL + k, get_parent, v->a_ptr);
      EXPECT_EQ(parent, sas_w(p.y < p.x ? lo : up)) << p.x << "," << p.y;
      ++struts;
      for (Edge* x : kt::red_level_edges(k)) {
        Vertex* a = nullptr;
        Vertex* b = nullptr;
        red_g_ve(x, &a, &b);
        if (a == v || b == v) {
          EXPECT_EQ(kt::red_lv(EDGE, GEO_MODEL + k, get_parent, x->a_ptr), parent);
        }
      }
    }
    EXPECT_EQ(struts, 2);
  }
}

// The ratio of a point along an edge, from either end; wire edges and
// edges of zero parameter length give none.
TEST_F(AddEdge, RatioAlongAnEdge) {
  Face* geo = nullptr;
  ASSERT_EQ(kt::red_plane_face(kSquare, &geo), 1);
  red_setmodel(GEO_MODEL);
  auto edge_between = [](GeoPoint a, GeoPoint b) -> Edge* {
    for (Edge* e : kt::red_level_edges(0)) {
      Vertex* v0 = nullptr;
      Vertex* v1 = nullptr;
      red_g_ve(e, &v0, &v1);
      GeoPoint p = kt::red_xyz(v0), q = kt::red_xyz(v1);
      auto same = [](GeoPoint x, GeoPoint y) { return std::fabs(x.x - y.x) + std::fabs(x.y - y.y) < 1e-5f; };
      if ((same(p, a) && same(q, b)) || (same(p, b) && same(q, a))) return e;
    }
    return nullptr;
  };
  struct Case {
    GeoPoint a, b, at;
    bool from_b;
    float want;
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0.25f, 0, 0}, false, 0.25f},
      {{0, 0, 0}, {1, 0, 0}, {0.25f, 0, 0}, true, 0.75f},
      {{1, 0, 0}, {1, 1, 0}, {1, 0.25f, 0}, false, 0.25f},
      {{0, 1, 0}, {0, 0, 0}, {0, 0.75f, 0}, true, 0.75f},
  };
  for (const Case& cs : cases) {
    Edge* e = edge_between(cs.a, cs.b);
    ASSERT_NE(e, nullptr);
    Vertex* v0 = nullptr;
    Vertex* v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    // Ask from the vertex at a (or at b).
    GeoPoint at_v0 = kt::red_xyz(v0);
    const bool v0_is_a = std::fabs(at_v0.x - cs.a.x) + std::fabs(at_v0.y - cs.a.y) < 1e-5f;
    Vertex* tail = (v0_is_a != cs.from_b) ? v0 : v1;
    Map_pnt p = kt::red_plane_point_at(geo, cs.at);
    float ratio = -1;
    ASSERT_EQ(red_chk_ratiouv(e, tail, &p, &ratio), 1);
    EXPECT_NEAR(ratio, cs.want, 1e-5f) << cs.at.x << "," << cs.at.y;
  }
  // Zero parameter length: no ratio, and an edge to a point there refused
  // before anything below the face is cleared.
  Edge* side = edge_between({0, 0, 0}, {1, 0, 0});
  Vertex* v0 = nullptr;
  Vertex* v1 = nullptr;
  red_g_ve(side, &v0, &v1);
  std::pair<float, float> uv0 = kt::red_uv_of(kt::red_uses_of(v0)[0]);
  std::pair<float, float> uv1 = kt::red_uv_of(kt::red_uses_of(v1)[0]);
  kt::red_set_uv(v1, uv0.first, uv0.second);
  Map_pnt p = kt::red_plane_point_at(geo, {0.5f, 0, 0});
  float ratio = -1;
  EXPECT_EQ(red_chk_ratiouv(side, nullptr, &p, &ratio), 0);
  EXPECT_EQ(ratio, -1);
  MapLine c = line(geo, {0.5f, 0, 0}, {0.5f, 1, 0});
  Edge* e = nullptr;
  Face* nf = nullptr;
  sdm_strut(geo);
  const std::vector<kt::RedCounts> before = kt::red_all_counts();
  EXPECT_EQ(red_a_ge(&c, &e, &nf), 0);
  EXPECT_EQ(kt::red_all_counts(), before);
  kt::red_set_uv(v1, uv1.first, uv1.second);
  EXPECT_MODEL_SOUND();
}

}  // namespace
