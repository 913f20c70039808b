// The modeller's forms of shared topology functions, reached through the
// shared callers in a program linked like the modeller.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Err/err.h"
#include "Red/red_chk.h"
#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Red/red_planface.h"
#include "Red/red_split.h"
#include "Red/red_splface.h"
#include "Red/red_edge.h"
#include "Red/red_wire.h"
#include "Red/red_gensplit.h"
#include "Utl/utl_mem.h"
#include "Sas/sas_surfgeom.h"
#include "Spl/spl.h"
#include "qem/Red/red_qem.h"
#include "qem/Sas/sas.h"

namespace {

// The tests share one current model. sas_init empties it and the attribute store before and after
// each test, so absolute counts such as 12 edges hold whatever ran earlier.
class QemRed : public ::testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    sas_init();
  }
  void TearDown() override { sas_init(); }

  // A planar face through the points in order.
  Face* plane(std::vector<float> pts) {
    // The point list only borrows the vector's storage, three floats to a corner. Since pts is
    // taken by value, it lives until the call below has returned.
    Tplgy_pts vts{static_cast<int>(pts.size() / 3), pts.data()};
    Intrp_pts none{0, 0, nullptr};
    Face* f = nullptr;
    // One slot for each corner, because a closed outline through n points has n edges. The array
    // is dropped on return, so tests look edges up again with red_chk_ev.
    std::vector<Edge*> edges(static_cast<size_t>(vts.n_verts));
    // ASSERT macros work only in functions returning void, so this is an EXPECT. After a failure
    // the test runs on and f may still be null.
    EXPECT_EQ(red_a_gextf(1e-4, PLAN_FACE, &vts, &none, &f, edges.data(), 0), 1);
    return f;
  }

  // The six faces of the unit cube, each seen from outside anticlockwise.
  std::vector<Face*> cube() {
    // Tests pick faces by index: 0 is z = 0, 1 is z = 1, 2 is y = 0, 3 is y = 1, 4 is x = 0 and 5
    // is x = 1. Indices 0 and 1 are therefore opposite, while 0 meets 2 and 4 along an edge. The
    // corner order fixes the normal: for face 0 the first two sides are (0,1,0) and (1,0,0), whose
    // cross product is (0,0,-1).
    return {plane({0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0}), plane({0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1}),
            plane({0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1}), plane({0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0}),
            plane({0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0}), plane({1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1})};
  }

  // Walks the entities of one kind with the FIRST and NEXT queries, which continue from the
  // previous call instead of taking a position. The model is selected first because the queries
  // name none. An empty list gives null at once and the result is 0.
  static int count(Desc_type kind) {
    red_setmodel(GEO_MODEL);
    int n = 0;
    void* first = red_g_b(FIRST, kind);
    for (void* x = first; x != nullptr;) {
      ++n;
      x = red_g_b(NEXT, kind);
      // The list may be a ring, so coming back to the first entity ends the walk. Without this
      // test a ring would be counted forever.
      if (x == first) break;
    }
    return n;
  }

  // Finds a corner by position, because the face builder hands back no vertices. Returns null when
  // no vertex matches, so callers that go on to use the pointer should assert it first.
  static Vertex* vertex_at(float x, float y, float z) {
    red_setmodel(GEO_MODEL);
    auto* first = static_cast<Vertex*>(red_g_b(FIRST, VERTEX));
    for (Vertex* v = first; v != nullptr;) {
      GeoPoint p;
      red_vertex_xyz(v, &p);
      // The sum of the three coordinate distances must stay below 1e-5, far less than the unit
      // spacing of the cube's corners, so at most one corner can match.
      if (std::fabs(p.x - x) + std::fabs(p.y - y) + std::fabs(p.z - z) < 1e-5f) return v;
      v = static_cast<Vertex*>(red_g_b(NEXT, VERTEX));
      if (v == first) break;
    }
    return nullptr;
  }
};

// Six separate squares have 24 sides and 24 corners. The totals of 12 and 8 come out only if each
// new face picks up the edges and vertices already lying at its outline.
TEST_F(QemRed, FacesAddedOneAfterAnotherShareVerticesAndEdges) {
  std::vector<Face*> faces = cube();
  for (Face* f : faces) ASSERT_NE(f, nullptr);
  EXPECT_EQ(count(FACE), 6);
  EXPECT_EQ(count(EDGE), 12);
  EXPECT_EQ(count(VERTEX), 8);
  // The geometry type is read from the face's attribute block, so the message goes to a_ptr and
  // not to the face itself.
  for (Face* f : faces) EXPECT_EQ(sas_face(GET_F_GEOTYPE, sas_w(f->a_ptr)), PLAN_FACE);
}

// Faces a and b have just the origin in common and no edge, so the answer 1 rests on a single
// shared vertex. The third face lies around (5,5,5) and shares nothing.
TEST_F(QemRed, FacesTouchingAtACornerAreAdjacent) {
  Face* a = plane({0, 0, 0, 1, 0, 0, 0, 1, 0});
  Face* b = plane({0, 0, 0, -1, 0, 0.5f, 0, -1, 0.5f});
  Face* far = plane({5, 5, 5, 6, 5, 5, 5, 6, 5});
  EXPECT_EQ(red_sup_IsFaceAdj(a, b), 1);
  EXPECT_EQ(red_sup_IsFaceAdj(a, far), 0);
  // The shared caller clears the corner-touching face from its list.
  Face* list[3] = {a, b, far};
  red_sup_SetAdjFacesNull(0, a, 3, list);
  EXPECT_EQ(list[1], nullptr);
  EXPECT_EQ(list[2], far);
}

// The answer grades the relation: 0 for nothing shared, 1 for a shared vertex or edge, 2 for crack
// mates. Faces 0 and 2 meet along y = 0, z = 0, so they satisfy both 1 and 2, and the mate
// relation has to win.
TEST_F(QemRed, AFaceAndItsCrackMateAreAdjacentByTwo) {
  std::vector<Face*> f = cube();
  sas_face(SET_FRAC_CODE, sas_w(f[0]->a_ptr), 0x101);
  sas_face(SET_FRAC_CODE, sas_w(f[2]->a_ptr), 0x1001);
  // The link is set in both directions, each block naming the other face, and the two codes put
  // the faces on different sides of the crack.
  sas_face(SET_MATE, sas_w(f[0]->a_ptr), sas_w(f[2]));
  sas_face(SET_MATE, sas_w(f[2]->a_ptr), sas_w(f[0]));
  EXPECT_EQ(red_sup_IsFaceAdj(f[0], f[2]), 2);  // they share an edge too
  EXPECT_EQ(red_sup_IsFaceAdj(f[0], f[4]), 1);
  EXPECT_EQ(red_sup_IsFaceAdj(f[0], f[1]), 0);
}

TEST_F(QemRed, EdgeBetweenTwoVertices) {
  cube();
  Vertex* o = vertex_at(0, 0, 0);
  Vertex* x = vertex_at(1, 0, 0);
  Vertex* d = vertex_at(1, 1, 0);
  ASSERT_TRUE(o && x && d);
  Edge* e = nullptr;
  Face* f = nullptr;
  // Starting at -1 shows that the call itself wrote the 1 checked below.
  int found = -1;
  red_chk_ev(o, x, &e, &found, &f);
  EXPECT_EQ(found, 1);
  ASSERT_NE(e, nullptr);
  Vertex *v0, *v1;
  red_g_ve(e, &v0, &v1);
  // The direction of a shared edge depends on which face made it first, so either order of the end
  // vertices is accepted.
  EXPECT_TRUE((v0 == o && v1 == x) || (v0 == x && v1 == o));
  EXPECT_NE(f, nullptr);
  // The outputs still hold the edge and face of the first query. The null checks therefore prove
  // that a miss clears them and leaves no stale result.
  red_chk_ev(o, d, &e, &found, &f);  // a face diagonal: no edge
  EXPECT_EQ(found, 0);
  EXPECT_EQ(e, nullptr);
  EXPECT_EQ(f, nullptr);
}

TEST_F(QemRed, PointInTheTangentPlaneTakesTheSideTwoVertex) {
  std::vector<Face*> f = cube();
  Vertex* v = vertex_at(0, 0, 0);
  Vertex* mate = vertex_at(1, 1, 1);  // stands in for the coincident copy
  ASSERT_TRUE(v && mate);
  // Two codes and two mate links turn these corners into one crack vertex with two copies. Their
  // positions differ, which does not matter here because the choice is checked against the plane
  // at v.
  sas_vertex(SET_FRAC_CODE, sas_w(v->a_ptr), 0x101);
  sas_vertex(SET_FRAC_CODE, sas_w(mate->a_ptr), 0x1001);
  sas_vertex(SET_MATE, sas_w(v->a_ptr), sas_w(mate));
  sas_vertex(SET_MATE, sas_w(mate->a_ptr), sas_w(v));
  // The bottom face (z = 0, normal -z) is the crack face at v.
  sas_face(SET_FRAC_CODE, sas_w(f[0]->a_ptr), 0x101);

  // The vertex pointer is both input and output, so each query starts again from v. The 1 returned
  // says that a crack side was decided, even where the vertex stays the same.
  auto side_of = [&](GeoPoint pt) {
    Vertex* got = v;
    EXPECT_EQ(red_chk_vmshcrkside(&pt, &got), 1);
    return got;
  };
  // The offset from v is (0.5, 0.5, 0) and its product with the normal (0, 0, -1) is 0. That
  // limiting case belongs to side two and yields the mate.
  EXPECT_EQ(side_of({0.5f, 0.5f, 0.0f}), mate);  // dot 0: side 2
  // The two sides of the face's plane choose the two copies.
  Vertex* above = side_of({0.5f, 0.5f, 1.0f});
  // With z = 1 and z = -1 the product with the normal is -1 and 1. The checks ask only that
  // opposite signs give different copies and leave open which sign gets which.
  Vertex* below = side_of({0.5f, 0.5f, -1.0f});
  EXPECT_NE(above, below);
  EXPECT_TRUE((above == v && below == mate) || (above == mate && below == v));
  Vertex* plain = vertex_at(1, 0, 0);
  Vertex* got = plain;
  GeoPoint pt{0, 0, 0};
  // This corner carries no crack code, so the call answers 0 and must leave the passed vertex
  // alone.
  EXPECT_EQ(red_chk_vmshcrkside(&pt, &got), 0);  // on no crack side
  EXPECT_EQ(got, plain);
}

TEST_F(QemRed, SplitRecordsTheOldEdgeThenTheNew) {
  cube();
  Vertex* o = vertex_at(0, 0, 0);
  Vertex* x = vertex_at(1, 0, 0);
  Edge* e = nullptr;
  Face* f = nullptr;
  int found = 0;
  red_chk_ev(o, x, &e, &found, &f);
  ASSERT_EQ(found, 1);
  Vertex *v0, *v1;
  red_g_ve(e, &v0, &v1);
  GeoPoint a, b;
  red_vertex_xyz(v0, &a);
  red_vertex_xyz(v1, &b);
  // The point and its parameter have to agree: 0.25 means a quarter of the way from v0 to v1,
  // hence the weights 0.75 and 0.25. An edge from (0,0,0) to (1,0,0) gives (0.25, 0, 0). The ends
  // come from red_g_ve because the edge may run the other way.
  EdgPnt pt{e, GEO_MODEL, 0.75f * a.x + 0.25f * b.x, 0.75f * a.y + 0.25f * b.y,
            0.75f * a.z + 0.25f * b.z, 0.25f};
  Edge* newe = nullptr;
  Vertex* newv = nullptr;
  ASSERT_NE(red_spt_ge(&pt, &newe, &newv), 0);
  ASSERT_TRUE(newe && newv);
  // One edge becomes two, so the cube's 12 grow to 13.
  EXPECT_EQ(count(EDGE), 13);
  Sas_word vb = sas_w(newv->a_ptr);
  // The new vertex remembers the split in its attribute block: a flag, then the edge that was
  // split in slot 0 and the edge that was added in slot 1.
  EXPECT_EQ(sas_geo_vertex(TST_SPLIT_GV, vb), 1);
  EXPECT_EQ(sas_geo_vertex(GET_GV_GE0, vb), sas_w(e));
  EXPECT_EQ(sas_geo_vertex(GET_GV_GE1, vb), sas_w(newe));
  // The added half must also carry geometry of its own, here the straight type of the edge it came
  // from.
  EXPECT_EQ(sas_edge(GET_E_GEOTYPE, sas_w(newe->a_ptr)), LINE_EDGE);

}

TEST_F(QemRed, SplitUpdatesTheRecordOfASplitStartVertex) {
  cube();
  Edge* e = nullptr;
  Face* f = nullptr;
  int found = 0;
  red_chk_ev(vertex_at(0, 0, 0), vertex_at(1, 0, 0), &e, &found, &f);
  ASSERT_EQ(found, 1);
  // The vertex of e's first edge-use was made by an earlier split that
  // recorded e as its second edge.
  Vertex* v = e->eeu_ptr->euvu_ptr->vuv_ptr;
  Sas_word vb = sas_w(v->a_ptr);
  Edge* before = reinterpret_cast<Edge*>(0x10);  // stands in for the other edge
  // The earlier record is planted by hand with e in slot 1. The value in slot 0 is not the address
  // of an edge and serves only for comparison as a word.
  sas_geo_vertex(SET_SPLIT_GV, vb, sas_w(before), sas_w(e));
  GeoPoint a, b;
  Vertex *v0, *v1;
  red_g_ve(e, &v0, &v1);
  red_vertex_xyz(v0, &a);
  red_vertex_xyz(v1, &b);
  EdgPnt pt{e, GEO_MODEL, 0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.5f * (a.z + b.z), 0.5f};
  Edge* newe = nullptr;
  Vertex* newv = nullptr;
  ASSERT_NE(red_spt_ge(&pt, &newe, &newv), 0);
  // Only the slot that named e changes, and it now names the new edge. Slot 0 must come through
  // untouched.
  EXPECT_EQ(sas_geo_vertex(GET_GV_GE0, vb), sas_w(before));
  EXPECT_EQ(sas_geo_vertex(GET_GV_GE1, vb), sas_w(newe));
}

TEST_F(QemRed, FailingGeometrySplitReportsAndChangesNothing) {
  cube();
  Vertex* o = vertex_at(0, 0, 0);
  Vertex* x = vertex_at(1, 0, 0);
  Edge* e = nullptr;
  Face* f = nullptr;
  int found = 0;
  red_chk_ev(o, x, &e, &found, &f);
  ASSERT_EQ(found, 1);
  // An edge without geometry cannot be split.
  Sas_word eb = sas_w(e->a_ptr);
  // The descriptor is released through the attribute code first and the pointer cleared
  // afterwards. In the other order its address would be lost, and without the clearing the edge
  // would keep a pointer to a released descriptor.
  sas_geomdesc(DELETE, sas_edge(GET_E_GEOMDESC, eb));
  static_cast<E_attrib*>(e->a_ptr)->geo_ptr = nullptr;
  EdgPnt pt{e, GEO_MODEL, 0.5f, 0, 0, 0.5f};
  Edge* newe = nullptr;
  Vertex* newv = nullptr;
  // Output is captured only around the call, so that messages of the set-up and of later checks
  // stay out of the compared text.
  testing::internal::CaptureStdout();
  EXPECT_EQ(red_spt_ge(&pt, &newe, &newv), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("red_split : Cannot split edge, resulting edge"), std::string::npos) << out;
  EXPECT_NE(out.find("geometries are not consistent."), std::string::npos) << out;
  // The refusal has to be complete: no edge is handed out and the model still counts 12, so the
  // topology is not left half split.
  EXPECT_EQ(newe, nullptr);
  EXPECT_EQ(count(EDGE), 12);
}

TEST_F(QemRed, ClosestParameterWithinThreePercentOfTheDiagonal) {
  std::vector<Face*> f = cube();
  // Bottom face z = 0, box diagonal sqrt(2): 3 % is about 0.042.
  struct Case {
    float z;
    int want;
  };
  // The limit is 0.03 * 1.4142 = 0.0424. The distance 0.03 passes and 0.05 fails, which brackets
  // the limit from both sides, while 1.0 is far outside.
  for (Case c : {Case{-0.03f, 1}, Case{-0.05f, 0}, Case{-1.0f, 0}}) {
    float pt[3] = {0.5f, 0.5f, c.z};
    GeoSurfPar par{-7, -7};
    // If this tolerance counted, all three distances would pass and the two refusals would fail
    // the test.
    float tol = 100.0f;  // ignored
    EXPECT_EQ(sgClstParToPt(f[0], pt, &par, &tol), c.want) << c.z;
    // On a refusal the parameters must keep what the caller put there, shown by the -7 still being
    // in place.
    if (c.want == 0) {
      EXPECT_EQ(par.u, -7);
    }
  }
}

TEST_F(QemRed, ConstructionNormalOfAFlatGridIsItsPlanesNormal) {
  // A 3 x 2 grid in the plane x + y + z = 1... rotated: points on z = 2.
  std::vector<float> grid;
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 3; ++i) {
      grid.push_back(static_cast<float>(i));
      // The rows are bent within the plane: i = 3 shifts y by 0.9. The net is thus no plain
      // rectangle, though its normal is still that of z = 2.
      grid.push_back(static_cast<float>(j) + 0.1f * static_cast<float>(i * i));
      grid.push_back(2.0f);
    }
  // The counts are last indices and not numbers of points: 3 and 2 describe 4 * 3 = 12 points.
  Intrp_pts pts{3, 2, grid.data()};
  GeoPoint n{0, 0, 0};
  ASSERT_EQ(red_constrnormbspl(nullptr, &pts, &n), 1);
  // The sign of the normal depends on the direction of the rows, so only its size along z is
  // checked.
  EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-5f);
  EXPECT_NEAR(n.x, 0.0f, 1e-5f);
  EXPECT_NEAR(n.y, 0.0f, 1e-5f);
}

// The ten points of a flat cubic triangle, in rows by the power of u.
std::vector<float> triangle_net() {
  std::vector<float> pts;
  // Row i holds 4 - i points, which makes 4 + 3 + 2 + 1 = 10. The corners are (0,0), (0,1) and
  // (1,0), all at z = 0.
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; j <= 3 - i; ++j) {
      pts.push_back(static_cast<float>(i) / 3.0f);
      pts.push_back(static_cast<float>(j) / 3.0f);
      pts.push_back(0.0f);
    }
  return pts;
}

TEST_F(QemRed, EdgeAcrossATriangleDoublesSmallSegmentCounts) {
  std::vector<float> net = triangle_net();
  // The 9 is the index of the last of the ten points.
  Intrp_pts ip{9, 0, net.data()};
  auto* d = sas_p<Fgeomdesc_attr>(sas_geomdesc(INSTANCE, BZIE_FACE, sas_w(&ip)));
  struct Case {
    float du;
    int segments;
  };
  // 3 |du| rounded up: 10 -> 20, 0 -> 1, 48 -> 96, 60 stays.
  for (Case c : {Case{3.2f, 20}, Case{0.0f, 1}, Case{16.0f, 96}, Case{20.0f, 60}}) {
    // The edge runs from u = 0 to u = du with v kept at 0, so du alone sets the count. For 3.2 the
    // product is 9.6, rounded up to 10 and doubled to 20. For 20 it is 60, which is no longer
    // doubled.
    Map_pnt ends[2] = {};
    ends[1].u = c.du;
    // Starting from the free type shows that the call sets the type as well as the points.
    Geo_type type = FREE_GEOT;
    Intrp_pts pts{0, 0, nullptr};
    red_bzieedgedesc(d, ends, &type, &pts);
    EXPECT_EQ(type, BSPL_EDGE);
    EXPECT_EQ(pts.n, c.segments) << c.du;
    // The points come back as a block from the Utl allocator, owned by the caller, and have to be
    // released with its own free function.
    if (pts.points != nullptr) utl_free(pts.points);
  }
}

TEST_F(QemRed, PointNearATriangleOnlyWithinTheTolerance) {
  std::vector<float> net = triangle_net();
  Intrp_pts ip{9, 0, net.data()};
  auto* d = sas_p<Fgeomdesc_attr>(sas_geomdesc(INSTANCE, BZIE_FACE, sas_w(&ip)));
  struct Case {
    float z;
    int want;
  };
  for (Case c : {Case{0.05f, 1}, Case{0.12f, 0}, Case{0.3f, 0}}) {
    // The foot point (0.2, 0.2) lies inside the triangle, as 0.2 + 0.2 is below 1. The distance to
    // the surface is therefore simply z, to be compared with 0.1.
    Map_pnt m{};
    m.c_tol = 0.1f;
    m.x = 0.2f;
    m.y = 0.2f;
    m.z = c.z;
    EXPECT_EQ(red_i_bzieprox(d, &m), c.want) << c.z;
    // The tolerance is input only. A query that overwrote it, say with the distance found, would
    // change the outcome of the caller's next query.
    EXPECT_EQ(m.c_tol, 0.1f);
  }
}

TEST_F(QemRed, PickOfASegmentOnlyBetweenItsEnds) {
  GeoPoint a{0, 0, 0}, b{1, 0, 0};
  GeoLine seg;
  GeoGenLine(&a, &b, &seg);
  // The tolerance of 0.05 does not lengthen the segment: 1.005 is only 0.005 past the end and is
  // still refused. The end itself, x = 1, counts as a hit.
  float toler[2] = {0.05f, 0.05f};
  struct Case {
    float x;
    int want;
  };
  for (Case c : {Case{0.5f, 1}, Case{1.005f, 0}, Case{-0.005f, 0}, Case{1.0f, 1}}) {
    // The view line runs parallel to z and crosses the segment's line at x, so each case differs
    // only in where along the segment it meets.
    GeoPoint p0{c.x, 0, 1}, p1{c.x, 0, -1};
    GeoLine view;
    GeoGenLine(&p0, &p1, &view);
    float vv = 0, t = -1;
    EXPECT_EQ(red_hitchord(&seg, &view, toler, &vv, &t), c.want) << c.x;
  }
}

TEST_F(QemRed, WireEdgeOfOnePointIsRefusedWithAMessage) {
  cube();
  // One point cannot span an edge. The call returns 0, prints the reason and leaves the model's 12
  // edges as they were.
  Map_pnt one{};
  int found[2] = {0, 0};
  Vertex *v0 = nullptr, *v1 = nullptr;
  Edge* e = nullptr;
  Region* r = curr_model->mr_ptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(red_a_nm_ge(0, r, found, 1, &one, &v0, &v1, &e), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Insufficient points defined to create edge.\n");
  EXPECT_EQ(count(EDGE), 12);
}

TEST_F(QemRed, SurfaceQueriesNameAnUnknownGeometryType) {
  // The face and edge live on the stack and belong to no model. Their blocks are new and have been
  // given no geometry type, which is what sends each query into its error branch.
  Face f{};
  f.a_ptr = sas_p<void>(sas_face(INSTANCE, sas_w(&f)));
  Edge e{};
  e.a_ptr = sas_p<void>(sas_edge(INSTANCE, sas_w(&e)));
  GeoSurfPar par{0.5f, 0.5f};
  // The outputs are filled with 9 and 7 beforehand, so the checks at the end show that an unknown
  // type leaves them unwritten.
  sgCoordSys triad{{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
  GeoPointPar t = 0.5f;
  GeoPointPar box[2] = {7, 7};
  float pt[3] = {7, 7, 7};
  testing::internal::CaptureStdout();
  sgUnitTriadAtPar(&f, &par, &triad);
  segEdgeParBox(&e, box);
  segPtAtPar(&e, &t, pt);
  segUnitTanAtPar(&e, &t, pt);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "sgUnitTriadAtPar(): invalid geo_type.\n"
            "segEdgeParBox(): invalid geo_type.\n"
            "segPtAtPar(): invalid geo_type.\n"
            "segUnitTanAtPar(): invalid geo_type.\n");
  EXPECT_EQ(triad.n1.x, 9.0f);
  EXPECT_EQ(box[0], 7.0f);
  EXPECT_EQ(pt[0], 7.0f);
}

TEST_F(QemRed, TwoJoiningEdgesReportOneAndAWireEdgeHasNoFace) {
  cube();
  Vertex* o = vertex_at(0, 0, 0);
  Vertex* x = vertex_at(1, 0, 0);
  ASSERT_TRUE(o && x);
  Region* r = curr_model->mr_ptr;
  // A wire edge between two corners that a face edge already joins.
  Map_pnt ends[2] = {};
  ends[1].x = 1;
  // The flags say whether each end vertex exists already. With 1 the call uses the vertices passed
  // in, with 0 it makes them and hands them back.
  int both[2] = {1, 1};
  Vertex *v0 = o, *v1 = x;
  Edge* wire = nullptr;
  ASSERT_EQ(red_a_nm_ge(0, r, both, 2, ends, &v0, &v1, &wire), 1);
  // The wire edge is really added beside the face edge and not merged with it, so two edges now
  // join the same corners.
  EXPECT_EQ(count(EDGE), 13);
  Edge* e = nullptr;
  Face* f = nullptr;
  int found = -1;
  red_chk_ev(o, x, &e, &found, &f);
  // The result is a yes or no and not a count: two joining edges still give 1. Which of them is
  // returned is left open.
  EXPECT_EQ(found, 1);
  EXPECT_NE(e, nullptr);

  // A wire edge between two new vertices: found, without a face.
  Map_pnt far[2] = {};
  far[0].x = far[1].x = 5;
  far[1].y = 1;
  int none[2] = {0, 0};
  Vertex *w0 = nullptr, *w1 = nullptr;
  ASSERT_EQ(red_a_nm_ge(0, r, none, 2, far, &w0, &w1, &wire), 1);
  // The variables e and f are reused from the query above, so the checks also show that a wire
  // edge overwrites the old edge and leaves no old face behind.
  red_chk_ev(w0, w1, &e, &found, &f);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(e, wire);
  EXPECT_EQ(f, nullptr);
}

// An edge-use between two parameter points, for the proximity test.
struct ParamSegment {
  Vertexuse vu0{}, vu1{};
  Edgeuse eu{}, mate{};
  // Builds the smallest topology the proximity test can walk. The start parameters hang on the
  // edge-use's own vertex-use and the end parameters on that of its mate. The members point at one
  // another, so an object must not be copied or moved.
  ParamSegment(float u0, float v0, float u1, float v1) {
    eu.euvu_ptr = &vu0;
    eu.eueu_mate_ptr = &mate;
    mate.euvu_ptr = &vu1;
    mate.eueu_mate_ptr = &eu;
    float a[2] = {u0, v0}, b[2] = {u1, v1};
    // Each vertex-use needs its attribute block before parameters can be stored, because SET_UV
    // writes into that block.
    vu0.a_ptr = sas_p<void>(sas_vertexuse(INSTANCE));
    vu1.a_ptr = sas_p<void>(sas_vertexuse(INSTANCE));
    sas_vertexuse(SET_UV, sas_w(vu0.a_ptr), sas_w(a));
    sas_vertexuse(SET_UV, sas_w(vu1.a_ptr), sas_w(b));
  }
};

TEST_F(QemRed, ParameterProximityTakesExactLevelsAndDoesNotClamp) {
  struct Case {
    float seg[4];
    float u, v;
    int want;
    float got_u, got_v;
  };
  // Traced cases: v = 0.255 is 0.005 off the level line and becomes 0.25. For the diagonal,
  // (1.006, 1) projects at (1.006 + 1) / 2 = 1.003, past the end and still accepted. The point
  // (0.9, 0.1) projects to (0.5, 0.5), which is 0.4 off in both directions, so it is refused and
  // keeps its values.
  const Case cases[] = {
      // exactly level: the point takes the segment's v
      {{0, 0.25f, 1, 0.25f}, 0.5f, 0.255f, 1, 0.5f, 0.25f},
      // exactly upright: the point takes its u
      {{0.5f, 0, 0.5f, 1}, 0.505f, 0.5f, 1, 0.5f, 0.5f},
      // nearly level is slanted: projected, not averaged
      {{0, 0, 1, 0.002f}, 0.5f, 0.0f, 1, 0.5f, 0.001f},
      // beyond the end of a slanted segment: projected past it, unclamped
      {{0, 0, 1, 1}, 1.006f, 1.0f, 1, 1.003f, 1.003f},
      // far from it
      {{0, 0, 1, 1}, 0.9f, 0.1f, 0, 0.9f, 0.1f},
  };
  for (const Case& c : cases) {
    ParamSegment s(c.seg[0], c.seg[1], c.seg[2], c.seg[3]);
    Map_pnt m{};
    m.u = c.u;
    m.v = c.v;
    // The tolerance applies to u and v in parameter space, not to distances in the model.
    m.mu_tol = m.mv_tol = 0.01f;
    EXPECT_EQ(red_eu_proxmty(&s.eu, &m), c.want) << c.u << " " << c.v;
    EXPECT_NEAR(m.u, c.got_u, 1e-4f);
    EXPECT_NEAR(m.v, c.got_v, 1e-4f);
  }
}

TEST_F(QemRed, SqueezeOfNonSplineFacesSaysWhy) {
  std::vector<Face*> f = cube();
  Vertex* o = vertex_at(0, 0, 0);
  Vertex* x = vertex_at(1, 0, 0);
  Edge* e = nullptr;
  Face* wing = nullptr;
  int found = 0;
  red_chk_ev(o, x, &e, &found, &wing);
  Vertex* first = nullptr;
  // Both lists may stay empty, because the planar faces are turned away before any points are
  // needed.
  Tplgy_pts vts{0, nullptr};
  Intrp_pts pts{0, 0, nullptr};
  testing::internal::CaptureStdout();
  EXPECT_EQ(red_squeezebspl(f[0]->a_ptr, f[2]->a_ptr, e, &first, &vts, &pts), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " One or both faces are not b_splines.\n");
}

TEST_F(QemRed, FailedWireMergeIsReported) {
  cube();
  Region* r = curr_model->mr_ptr;
  Map_pnt far[2] = {};
  far[0].x = far[1].x = 5;
  far[1].y = 1;
  int none[2] = {0, 0};
  Vertex *w0 = nullptr, *w1 = nullptr;
  Edge* wire = nullptr;
  ASSERT_EQ(red_a_nm_ge(0, r, none, 2, far, &w0, &w1, &wire), 1);
  // The wire lies at x = 5 and this vertex is a corner of the cube, not an end of the wire, so the
  // merge has nothing to join.
  Vertex* elsewhere = vertex_at(0, 0, 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(red_genemerge(wire, elsewhere), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "red_genemerge:  Failed merging wireframe edges.\n");
  // The 12 cube edges and the wire are all still there, so the failed merge has removed nothing.
  EXPECT_EQ(count(EDGE), 13);
}

// The modeller kills a face even when an edge dangles into it: the spur
// stays behind as a wire edge where kalvern refuses.
TEST_F(QemRed, KillingAFaceWithADanglingEdgeGoesAhead) {
  Face* f = plane({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
  ASSERT_NE(f, nullptr);
  Vertex* o = vertex_at(0, 0, 0);
  Vertex* x = vertex_at(1, 0, 0);
  ASSERT_TRUE(o && x);
  Edge* e = nullptr;
  Face* wing = nullptr;
  int found = 0;
  red_chk_ev(o, x, &e, &found, &wing);
  ASSERT_EQ(found, 1);
  Edge* spur = nullptr;
  Vertex* tip = nullptr;
  // Hangs an edge from the corner o into the face, ending in a new vertex that nothing else
  // touches. The face's boundary then no longer consists of border edges alone.
  ASSERT_EQ(red_mm_ev(o, e, CCW, f, SAME, &spur, &tip), 1);
  Vertex* free_end = nullptr;
  ASSERT_EQ(red_i_homogface(f, &free_end), 0);  // kalvern would refuse here
  testing::internal::CaptureStdout();
  EXPECT_EQ(red_k_f(f, UNSPECIFIED), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(count(FACE), 0);
  // The four sides of the square and the spur outlive the face, which makes 5 edges.
  EXPECT_EQ(count(EDGE), 5);
  // Starting at -1 separates a written 0 from a count that was never filled in.
  int n = -1;
  red_g_nfe(spur, &n);
  EXPECT_EQ(n, 0);
}

// A sample of a face's least-squares plane that falls off its surface is
// reported by the modeller with its parameters.
TEST_F(QemRed, LeastSquaresPlaneReportsASampleOffItsSurface) {
  std::vector<float> corners = {0, 0, 0, 0, 2, 0, 3, 2, 0, 3, 0, 0};
  std::vector<float> grid;
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 3; ++i) {
      grid.push_back(static_cast<float>(i));
      grid.push_back(static_cast<float>(j));
      grid.push_back(0.0f);
    }
  Tplgy_pts vts{4, corners.data()};
  // The net covers the same 3 by 2 rectangle as the corners, with 4 * 3 points given by their last
  // indices 3 and 2.
  Intrp_pts net{3, 2, grid.data()};
  Face* f = nullptr;
  std::vector<Edge*> edges(4);
  ASSERT_EQ(red_a_gextf(1e-4, BSPL_FACE, &vts, &net, &f, edges.data(), 0), 1);
  ASSERT_EQ(sas_face(GET_F_GEOTYPE, sas_w(f->a_ptr)), BSPL_FACE);
  GeoNormPlane plane{};
  testing::internal::CaptureStdout();
  EXPECT_EQ(red_lst_sqr_plane(f, &plane), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_NEAR(std::fabs(plane.n.z), 1.0f, 1e-5f);

  // Move the u knots far away: the first sample lies off the surface, it
  // is reported and no plane is fitted.
  float box[4];
  // The box is read while the surface is intact, because its lower u and v are the parameters of
  // the first sample and belong in the expected message.
  red_face_box(f, box);
  auto* q = static_cast<Spl_qua*>(red_face_geomdesc(f)->data);
  // The knots are changed in place inside the face's own descriptor, so a copy is kept and written
  // back at the end. The array holds n + 1 values.
  std::vector<float> knots(q->u, q->u + q->n + 1);
  // Adding the same amount to all u knots keeps their spacing but moves the surface's u range
  // about a million away from the face's box, so already the first sample is outside.
  for (int i = 0; i <= q->n; ++i) q->u[i] += 1.0e6f;
  char want[128];
  std::snprintf(want, sizeof want, "Error evaluating surface at u=%f and v=%f\n", box[0], box[2]);
  testing::internal::CaptureStdout();
  EXPECT_EQ(red_lst_sqr_plane(f, &plane), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("BAD_EVLQUA_PARAM"), std::string::npos) << out;
  // The evaluator prints its own complaint first. The report with the parameters has to be the
  // last thing written, which also shows that no second sample follows.
  EXPECT_TRUE(out.ends_with(want)) << out;
  std::copy(knots.begin(), knots.end(), q->u);
}

}  // namespace
