// The model checks: refusals of a new face's edge list, shared faces,
// regions of the level, vertex-in-region with crack mates, the preparation
// of interior faces, and the element type of the mesh face under a point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Err/err.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_modchk.h"
#include "Red/red.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_mem.h"
#include "support/crack_blocks.h"
#include "support/geo_models.h"
#include "support/red_fixtures.h"

namespace {

// Filled through the gbl_message hook. It is global to these tests, so SetUp empties it, and a
// test that counts messages must clear it between steps.
std::vector<std::string> shown;
void keep_shown(int, const char* text) { shown.push_back(text); }
std::vector<std::string> reports;
void keep_report(const char* rpt) { reports.push_back(rpt); }

GeoPoint P(float x, float y, float z) { return GeoPoint{x, y, z}; }

// Only the answer 1 counts as inside. The use pointers are handed over for red_i_vr to fill and
// are then dropped.
bool in_region(Vertex* v, Region* r) {
  Vertexuse* vu = nullptr;
  Edgeuse* eu = nullptr;
  Loopuse* lu = nullptr;
  Faceuse* fu = nullptr;
  Shell* s = nullptr;
  return red_i_vr(v, r, &vu, &eu, &lu, &fu, &s) == 1;
}

class GblChk : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    err_user_action_routine(keep_report);
    // The hook is a global that outlives the fixture, so the old value is kept here and put back
    // by TearDown.
    old_ = uikglobal.gbl_message;
    uikglobal.gbl_message = keep_shown;
    shown.clear();
    reports.clear();
  }
  void TearDown() override {
    uikglobal.gbl_message = old_;
    err_reset();
  }
  UikMessageHook old_ = nullptr;
};

class GblChkPlanes : public GblChk {
 protected:
  void SetUp() override {
    // The base comes first so that the hooks are in place while the cube is built; TearDown undoes
    // the two in the opposite order. If the assertion on the cube fails, googletest skips the test
    // body but still runs TearDown.
    GblChk::SetUp();
    kt::geo_init();
    cube_ = kt::geo_cube(P(0, 0, 0), P(1, 1, 1));
    ASSERT_TRUE(cube_.ok);
  }
  void TearDown() override {
    kt::geo_clear();
    GblChk::TearDown();
  }
  // The tests rely on corners 0, 1, 2 and 3 being (0,0,0), (1,0,0), (0,1,0) and (1,1,0), on f[4]
  // being the z-low face that holds them, and on corner 7 lying diagonally opposite corner 0.
  kt::GeoSolid cube_;
};

TEST_F(GblChkPlanes, EdgeListRefusalsShowTheirReason) {
  kt::GeoSolid other = kt::geo_cube(P(2, 2, 2), P(3, 3, 3), cube_.outside);
  ASSERT_TRUE(other.ok);
  const kt::GeoSolid& c = cube_;
  // Edges 0-1 and 2-3 are opposite sides of the bottom face. They have no corner in common, so no
  // chain can join them.
  EdgeData apart[2] = {{c.e(0, 1), GEO}, {c.e(2, 3), GEO}};
  EdgeData two_solids[2] = {{c.e(0, 1), GEO}, {other.e(0, 1), GEO}};
  // These edges run 0-1-3-2 and stay open between corners 2 and 0.
  EdgeData three[3] = {{c.e(0, 1), GEO}, {c.e(1, 3), GEO}, {c.e(2, 3), GEO}};
  Vertex* vb = nullptr;
  Vertex* ve = nullptr;
  Region* r = nullptr;
  VtData corners[8] = {};
  int nc = 0;
  int type_bezier = 2;
  int type_any = -1;
  // The checks run inside the initialiser of this table, and braced lists are evaluated from left
  // to right. Each refusal shows exactly one message, so shown[i] belongs to cases[i]. A new row
  // must keep to one message, or the rows after it are compared with the wrong text.
  struct Case {
    const char* what;
    int result;
    const char* text;
  } cases[] = {
      {"no edges", gbl_chk_face_edges(nullptr, 0, &vb, &ve), "No edges in list"},
      {"open chain", gbl_chk_face_edges(apart, 2, &vb, &ve),
       "Chain of edges does not form a face"},
      {"no region edges", gbl_chk_reg_edges(nullptr, 0, &r), "No edges in list"},
      {"two solids", gbl_chk_reg_edges(two_solids, 2, &r), "Edges fall in multiple regions"},
      {"two corners' edges", gbl_chk_corners(2, apart, corners, &nc, c.v[0], c.v[0]),
       "Less than three edges in list"},
      {"chain not from v_begin", gbl_chk_corners(3, three, corners, &nc, c.v[7], c.v[2]),
       "Corners not found"},
      {"two patch edges", gbl_chk_patch(2, apart, 3, &type_any), "Less than three edges in list"},
      {"Bezier with four corners", gbl_chk_patch(3, three, 4, &type_bezier), "Invalid patch"},
  };
  // Stops the test before the loop when a check showed no message or more than one, since the
  // pairing by index would then be off.
  ASSERT_EQ(shown.size(), sizeof cases / sizeof cases[0]);
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(cases[i].result, 0) << cases[i].what;
    EXPECT_EQ(shown[i], cases[i].text) << cases[i].what;
  }
  // The bottom face's loop passes.
  shown.clear();
  // The list walks 0-1-3-2-0 and so closes. Success must also be silent, which is why shown is
  // cleared first.
  EdgeData loop[4] = {{c.e(0, 1), GEO}, {c.e(1, 3), GEO}, {c.e(2, 3), GEO},
                      {c.e(0, 2), GEO}};
  EXPECT_EQ(gbl_chk_face_edges(loop, 4, &vb, &ve), 1);
  EXPECT_TRUE(shown.empty());
}

TEST_F(GblChkPlanes, CommonFaceOfTwoVertices) {
  const kt::GeoSolid& c = cube_;
  MapLine ml{};
  // The two tolerances differ on purpose: equal mu_tol and mv_tol below then show that one c_tol
  // served both points, while pt1 keeps its own 0.5.
  ml.pt0.c_tol = 0.01f;
  ml.pt1.c_tol = 0.5f;
  ml.pt0.f_type = ml.pt1.f_type = SDM;
  // Corners 0 and 3 are diagonal on the bottom face, so that is the one face they have in common.
  // The call fills in the face and the coordinates of both ends.
  ASSERT_EQ(gbl_chk_cmnface(c.v[0], c.v[3], &ml), 1);
  EXPECT_EQ(ml.pt0.face, c.f[4]);
  EXPECT_EQ(ml.pt1.face, c.f[4]);
  EXPECT_EQ(ml.pt1.x, 1.0f);
  EXPECT_EQ(ml.pt1.y, 1.0f);
  EXPECT_EQ(ml.pt0.x, 0.0f);
  // Both points' parameter tolerances come from the first point's c_tol.
  EXPECT_GT(ml.pt0.mu_tol, 0.0f);
  EXPECT_EQ(ml.pt1.mu_tol, ml.pt0.mu_tol);
  EXPECT_EQ(ml.pt1.mv_tol, ml.pt0.mv_tol);
  EXPECT_EQ(ml.pt1.c_tol, 0.5f);
  EXPECT_EQ(ml.pt0.f_type, SDM);
  MapLine none{};
  // Opposite corners of the cube have no face in common. The answer is 0 and the face of the line
  // stays null.
  EXPECT_EQ(gbl_chk_cmnface(c.v[0], c.v[7], &none), 0);
  EXPECT_EQ(none.pt0.face, nullptr);
}

TEST_F(GblChkPlanes, FacesOnEdgesAndWhatAMappedPointLiesOn) {
  const kt::GeoSolid& c = cube_;
  Edge* edges[1] = {c.e(0, 1)};
  Face* bottom[2] = {c.f[4], c.f[2]};  // z-low and y-low both hold the edge
  Face* top[2] = {c.f[4], c.f[5]};
  EXPECT_EQ(gbl_chk_faces_on_edges(1, edges, 2, bottom), 1);
  EXPECT_EQ(gbl_chk_faces_on_edges(1, edges, 2, top), 0);

  // The expected answer depends on what the mapped point lies on: 6 for a corner, 5 for the middle
  // of an edge, 3 for the inside of the face.
  struct Case {
    GeoPoint p;
    int on;
  } cases[] = {{P(0, 0, 0), 6}, {P(0.5f, 0, 0), 5}, {P(0.5f, 0.5f, 0), 3}};
  for (const Case& k : cases) {
    float tol = 1e-3f;
    GeoPoint p = k.p;
    Map_pnt m{};
    ASSERT_EQ(gbl_i_clstpt_face(GEO, &tol, c.f[4], &p, &m, 0), 1);
    EXPECT_EQ(gbl_chk_mapcoords(GEO, &m), k.on) << k.p.x << " " << k.p.y;
  }
}

TEST_F(GblChkPlanes, RegionsOfTheLevelWithinTheRoomGiven) {
  kt::GeoSolid b = kt::geo_cube(P(2, 0, 0), P(3, 1, 1), cube_.outside);
  kt::GeoSolid c = kt::geo_cube(P(4, 0, 0), P(5, 1, 1), cube_.outside);
  ASSERT_TRUE(b.ok && c.ok);
  Region* list[3] = {};
  // The level holds three solids, so room for two is refused instead of giving a partial list.
  // With room for three the list is exactly the three insides; the outside region they lie in
  // takes no place.
  EXPECT_EQ(gbl_chk_GetReg(2, list), 0);
  ASSERT_EQ(gbl_chk_GetReg(3, list), 1);
  std::vector<Region*> got(list, list + 3);
  for (Region* r : {cube_.inside, b.inside, c.inside})
    EXPECT_NE(std::find(got.begin(), got.end(), r), got.end());
  // A vertex of one solid is in no other region.
  VtxPnt vp{cube_.v[0], GEO, 0, 0, 0};
  EXPECT_EQ(gbl_chk_vr(cube_.inside, &vp), 1);
  EXPECT_EQ(gbl_chk_vr(b.inside, &vp), 0);
  // A refused lookup must leave the caller's vertex as it was.
  EXPECT_EQ(vp.vertex, cube_.v[0]);
}

// A boundary of n existing vertices (all found) or of free points.
struct Boundary {
  std::vector<Vertex*> v;
  std::vector<Edge*> e;
  // One flag for each boundary point: 1 for an existing vertex, 0 for a new point.
  std::vector<int> fv, fe;
  std::vector<Map_pnt> p;
  std::vector<VtxPnt> corners;
  IntrFcBdyDsc d{};
  // Call this last. The descriptor only points into the vectors, so growing one of them
  // afterwards, or copying the struct, leaves d pointing at other storage. An empty fv is taken as
  // all points found.
  void fill() {
    const int n = static_cast<int>(v.size());
    e.assign(static_cast<size_t>(n), nullptr);
    fe.assign(static_cast<size_t>(n), 0);
    if (fv.empty()) fv.assign(static_cast<size_t>(n), 1);
    d.n_verts = n;
    d.n_found_v = n;
    d.v_list = v.data();
    d.e_list = e.data();
    d.found_vert = fv.data();
    d.found_edge = fe.data();
    d.pt_list = p.empty() ? nullptr : p.data();
    d.n_corners = static_cast<int>(corners.size());
    d.v_corners = corners.empty() ? nullptr : corners.data();
  }
};

TEST_F(GblChkPlanes, PlanarInterfaceTolerance) {
  // Gaps of 1 and 0.002 both give a tolerance of 0.001. With neighbouring points only 0.0005
  // apart, closer than 0.001, it has to drop to 0.00001.
  struct Case {
    float gap;  // the distance between the second and third points
    float tol;
  } cases[] = {{1.0f, 0.001f}, {0.002f, 0.001f}, {0.0005f, 0.00001f}};
  for (const Case& k : cases) {
    Boundary b;
    for (GeoPoint q : {P(0, 0, 0), P(1, 0, 0), P(1, k.gap, 0), P(0, 1, 0)}) {
      Map_pnt m{};
      m.x = q.x, m.y = q.y, m.z = q.z;
      b.p.push_back(m);
      // A null vertex together with a found flag of 0 makes this a free point known only by its
      // coordinates.
      b.v.push_back(nullptr);
    }
    b.fv.assign(4, 0);
    b.fill();
    float tol = -1.0f;
    Tplgy_pts vts{0, nullptr};
    // The odd starting values, like the -1 in tol, show that the call itself wrote the results.
    Intrp_pts pts{7, 7, nullptr};
    ASSERT_EQ(gbl_chk_planintrface(&b.d, &tol, &vts, &pts), 1);
    EXPECT_FLOAT_EQ(tol, k.tol) << k.gap;
    EXPECT_EQ(pts.n, 0);
    EXPECT_EQ(pts.m, 0);
    ASSERT_EQ(vts.n_verts, 4);
    // Points are packed as x, y, z, so index 7 = 3 * 2 + 1 is the y of the third point, which is
    // the gap.
    EXPECT_EQ(vts.points[7], k.gap);
    // The call hands over the point array, and the caller has to release it with utl_free.
    utl_free(vts.points);
  }
}

TEST_F(GblChkPlanes, BsplineInterfaceNeedsFourMatchingCorners) {
  const kt::GeoSolid& c = cube_;
  auto corner = [&](int i) {
    // A negative index stands for a new corner that has no vertex yet.
    return VtxPnt{i < 0 ? nullptr : c.v[i], GEO, 0, 0, 0};
  };
  // The boundary is always 0, 1, 3, 2. Corner 7 is not on it, and a new corner finds no match when
  // all four points are existing vertices. In the last row the third point is marked as new, while
  // the corner at that place is vertex 3.
  struct Case {
    const char* what;
    std::vector<int> corners;
    std::vector<int> found;  // per boundary point: an existing vertex
  } cases[] = {
      {"three corners", {0, 1, 3}, {1, 1, 1, 1}},
      {"five corners", {0, 1, 3, 2, 0}, {1, 1, 1, 1}},
      {"a corner off the boundary", {0, 1, 3, 7}, {1, 1, 1, 1}},
      {"a new corner the boundary lacks", {0, 1, 3, -1}, {1, 1, 1, 1}},
      {"a new point where the corner is a vertex", {0, 1, 3, 2}, {1, 1, 0, 1}},
  };
  for (const Case& k : cases) {
    // Each refusal must give exactly one report, so the list starts empty for every row.
    reports.clear();
    Boundary b;
    b.v = {c.v[0], c.v[1], c.v[3], c.v[2]};
    b.fv = k.found;
    b.p.assign(4, Map_pnt{});
    for (int i : k.corners) b.corners.push_back(corner(i));
    b.fill();
    float tol = 0.0f;
    Tplgy_pts vts{0, nullptr};
    Intrp_pts pts{0, 0, nullptr};
    EXPECT_EQ(gbl_chk_bsplintrface(&b.d, &tol, &vts, &pts), 0) << k.what;
    ASSERT_EQ(reports.size(), 1u) << k.what;
    EXPECT_NE(reports[0].find("gbl_chk : cannot generate b-spline interface;"), std::string::npos);
    EXPECT_NE(reports[0].find("the given data is inconsistent."), std::string::npos);
  }
}

class GblChkCracks : public GblChk {
 protected:
  void SetUp() override {
    GblChk::SetUp();
    kt::crk_blocks_init();
  }
  void TearDown() override {
    kt::crk_blocks_clear();
    GblChk::TearDown();
  }
};

TEST_F(GblChkCracks, VertexInRegionTakesTheCrackMateThatLiesThere) {
  ASSERT_TRUE(kt::crk_through_block().ok);
  red_setmodel(GEO_MODEL);
  // The crack's mouth corner (0.5, 0, 0) and its mate, one on each side.
  float tol = 1e-3f;
  GeoPoint at = P(0.5f, 0, 0);
  Vertex* v = nullptr;
  ASSERT_EQ(gbl_chk_vertex(GEO, &tol, &at, &v), 1);
  ASSERT_TRUE(sas_VtHasMate(v));
  // The mate is a separate vertex at the same place, so a search by position alone cannot tell
  // which of the two belongs to a region.
  Vertex* mate = sas_GetMateVt(v);
  Region* regions[2] = {};
  ASSERT_EQ(gbl_chk_GetReg(2, regions), 1);
  // Counts the lookups that moved to the mate. Without it the test would also pass if gbl_chk_vr
  // returned its starting vertex unchanged and that vertex happened to lie in the region.
  int swapped = 0;
  for (Region* r : regions)
    for (Vertex* start : {v, mate}) {
      VtxPnt vp{start, GEO, 0, 0, 0};
      ASSERT_EQ(gbl_chk_vr(r, &vp), 1);
      EXPECT_TRUE(vp.vertex == v || vp.vertex == mate);
      // Membership is confirmed through red_i_vr and not by the return value of gbl_chk_vr.
      EXPECT_TRUE(in_region(vp.vertex, r));
      if (vp.vertex != start) ++swapped;
    }
  EXPECT_GE(swapped, 1);
}

}  // namespace

namespace {

int shell_topology = 0;
// Stands in for the program's dispatcher: it answers the shell question from shell_topology and
// every other message with 0.
int answer_topology(int message, intptr_t, intptr_t) {
  return message == TST_SHELL_TOPOLOGY ? shell_topology : 0;
}

class GblChkMesh : public GblChk {
 protected:
  void SetUp() override {
    GblChk::SetUp();
    kt::geo_init();
    old_dispatcher_ = red_kalvcurr;
    red_kalvcurr = answer_topology;
  }
  void TearDown() override {
    red_kalvcurr = old_dispatcher_;
    // The flag is global, so it goes back to 0 for the next test.
    shell_topology = 0;
    kt::geo_clear();
    GblChk::TearDown();
  }
  Red_state_dispatcher old_dispatcher_ = nullptr;
};

// The element type of the mesh face under a point mapped onto a geometry
// face, from its edge count: five edges make an element only in a shell
// model, six never.
TEST_F(GblChkMesh, ElementTypeOfTheMeshFaceUnderAPoint) {
  // Regular polygons of 3 .. 6 corners side by side, each a face down to
  // the mesh level.
  std::vector<kt::RedFaceStack> stacks;
  for (int n = 3; n <= 6; ++n) {
    std::vector<GeoPoint> ring = kt::red_regular_polygon(n);
    // Shifts the polygon with n corners to x = 3n, which puts them at 9, 12, 15 and 18 and keeps
    // them apart.
    for (GeoPoint& p : ring) p.x += 3.0f * static_cast<float>(n);
    stacks.push_back(kt::red_face_stack(ring));
    ASSERT_TRUE(stacks.back().ok) << n;
    ASSERT_EQ(kt::red_n_edges(stacks.back().msh), n);
  }
  struct Case {
    int edges, shell, type;
  } cases[] = {{3, 1, 2}, {4, 1, 3}, {5, 1, 8}, {6, 1, 0},
               {3, 0, 2}, {4, 0, 3}, {5, 0, 0}, {6, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.edges << " edges, shell " << c.shell);
    shell_topology = c.shell;
    // The stacks start at three edges, so the triangle is at index 0 and the hexagon at index 3.
    const kt::RedFaceStack& s = stacks[static_cast<size_t>(c.edges - 3)];
    float tol = 1e-3f;
    GeoPoint centre = P(3.0f * static_cast<float>(c.edges) + 0.1f, 0.05f, 0.0f);
    Map_pnt m{};
    ASSERT_EQ(gbl_clstpt_face(GEO, &tol, &centre, &m, 0), 1);
    ASSERT_EQ(m.face, s.geo);
    Face* f = nullptr;
    int type = -1;
    // Type 0 is not a failure: for six edges the call still answers 1 and returns the mesh face.
    ASSERT_EQ(gbl_chk_bemelmtype(&m, &f, &type), 1);
    EXPECT_EQ(f, s.msh);
    EXPECT_EQ(type, c.type);
  }
  // A point off every mesh face of the surface: none, 0.
  float tol = 1e-3f;
  GeoPoint centre = P(9.1f, 0.05f, 0.0f);
  Map_pnt m{};
  ASSERT_EQ(gbl_clstpt_face(GEO, &tol, &centre, &m, 0), 1);
  // Only the parameter u moves; m.face still names the triangle's geometry face. The lookup
  // therefore has a surface to search but finds no mesh face there, and unlike the type 0 rows it
  // answers 0 with a null face.
  m.u += 5.0f;
  Face* f = nullptr;
  int type = -1;
  EXPECT_EQ(gbl_chk_bemelmtype(&m, &f, &type), 0);
  EXPECT_EQ(f, nullptr);
}

}  // namespace
