// Inserting a crack face given by its corners: an interior crack inside the
// block, a surface crack along a block edge, a crack extended along the
// front of another, and the refusals that leave the model as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Att/att.h"
#include "Gas/gas.h"
#include "Gbl/gbl_facecol.h"
#include "Red/red_addcrk.h"
#include "Red/red_chk.h"
#include "Red/red_gensurf.h"
#include "Red/red_ops.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/crack_models.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"
#include "Utl/utl_mem.h"
#include "red_crack_codes.h"
#include "red_write_db.h"

namespace {

// Expected refusals go through red_info_report as well, so a test can compare the whole message
// and not only its mnemonic.
std::string report(const char* mnemonic, const char* t1, const char* t2) {
  return red_info_report("RED", mnemonic, t1, t2);
}

// Corners of a crack face and a planar surface record over them.
struct Corners {
  // Owns the coordinates; vts and net only point into it, so it must not be resized once the
  // record is built.
  std::vector<GeoPoint> p;
  Tplgy_pts vts{0, nullptr};
  Intrp_pts net{0, 0, nullptr};
  // q is moved into p before the addresses are taken. A copy of the record would still point at
  // the original's corners, and an empty list is not allowed because p[0] is read.
  explicit Corners(std::vector<GeoPoint> q) : p(std::move(q)) {
    vts = {static_cast<int>(p.size()), &p[0].x};
    // The first number is the corner count less one, so four corners give 3 and three give 2; the
    // second stays 0 for a plain outline.
    net = {static_cast<int>(p.size()) - 1, 0, &p[0].x};
  }
};

// The GEO faces with the given fracture code.
std::vector<Face*> faces_coded(int code) {
  // The whole code must match, and the result keeps the order of the level 0 face list. It is
  // empty when no face matches, so callers check the size before indexing.
  std::vector<Face*> out;
  for (Face* f : kt::red_level_faces(0))
    if (code_of(FACE, f) == code) out.push_back(f);
  return out;
}

// Looks the edge up by its two ends through red_chk_ev, dropping the count and face it also
// returns. The result stays null if no edge is filled in.
Edge* geo_edge(Vertex* a, Vertex* b) {
  Edge* e = nullptr;
  int n = 0;
  Face* f = nullptr;
  red_chk_ev(a, b, &e, &n, &f);
  return e;
}

class CrackInsert : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    // The crack setup runs before the first crack is made, and the freed count is reset last so
    // that a test counts only what is freed after this point.
    gas_InitCRK();
    crk_ = kt::crk_new_crack();
    kt::crk_reset_freed();
  }
  void TearDown() override {
    // Cracks are released before the base fixture is torn down, the reverse of the order in SetUp.
    kt::crk_free_cracks();
    GeoTest::TearDown();
  }
  // The interior square crack at x = 0.25 of the block.
  int interior_square() {
    // The winding matters to the extension test: this face runs along its y = 0.7 side from z =
    // 0.3 to z = 0.7.
    Corners c({{0.25f, 0.3f, 0.3f}, {0.25f, 0.7f, 0.3f}, {0.25f, 0.7f, 0.7f}, {0.25f, 0.3f, 0.7f}});
    return red_a_crk(crk_, 1e-4, PLAN_FACE, &c.vts, &c.net);
  }
  OdcObject crk_ = 0;
};

TEST_F(CrackInsert, InteriorCrackOnEveryLevel) {
  ASSERT_TRUE(kt::crk_block().ok);
  const std::vector<kt::RedCounts> before = kt::red_all_counts();
  red_catch_reports();
  ASSERT_EQ(interior_square(), 1);
  EXPECT_TRUE(red_reports().empty());
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const kt::RedCounts now = kt::red_counts(k), was = before[static_cast<size_t>(k)];
    // The four corners and four sides are all new, and the face comes as a pair, main and mate.
    // The expected euler change of 2 agrees with 4 - 4 + 2 for vertices, edges and faces.
    EXPECT_EQ(now.vertices, was.vertices + 4);
    EXPECT_EQ(now.edges, was.edges + 4);
    EXPECT_EQ(now.faces, was.faces + 2);
    EXPECT_EQ(now.regions, was.regions + 1);
    EXPECT_EQ(euler(now), euler(was) + 2);
  }
  red_setmodel(GEO_MODEL);
  const std::vector<Face*> main_faces = faces_coded(0x0101);
  ASSERT_EQ(main_faces.size(), 1u);
  Face* f = main_faces[0];
  auto* m = static_cast<Face*>(mate_of(FACE, f));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(mate_of(FACE, m), f);
  EXPECT_EQ(code_of(FACE, m), 0x1001);
  const int key = gas_GetCRKtag(crk_);
  EXPECT_EQ(crknum(FACE, f), key);
  EXPECT_EQ(crknum(FACE, m), key);
  int front_edges = 0;
  // Code 3 marks the crack front. No side of this square touches the block's boundary, so its
  // whole outline is front: four edges and four vertices.
  for (Edge* e : kt::red_level_edges(0))
    if (code_of(EDGE, e) == 3) {
      ++front_edges;
      EXPECT_EQ(crknum(EDGE, e), key);
    }
  EXPECT_EQ(front_edges, 4);
  int front_vertices = 0;
  for (Vertex* v : kt::red_level_vertices(0)) front_vertices += code_of(VERTEX, v) == 3;
  EXPECT_EQ(front_vertices, 4);
  // Down the levels: the children carry the same codes and the mate links.
  Face* child = f;
  Face* child_mate = m;
  for (int k = 0; k < 4; ++k) {
    // Both sides step down together, so k is the level being left: 0 to 3 reach levels 1 to 4. The
    // null checks stop the test before a missing child is passed to the next step.
    child = kt::red_child(child, k);
    child_mate = kt::red_child(child_mate, k);
    ASSERT_NE(child, nullptr) << k;
    ASSERT_NE(child_mate, nullptr) << k;
    EXPECT_EQ(code_of(FACE, child), 0x0101);
    EXPECT_EQ(code_of(FACE, child_mate), 0x1001);
    EXPECT_EQ(mate_of(FACE, child), child_mate);
  }
}

TEST_F(CrackInsert, RefusalsLeaveTheModelAsItWas) {
  struct Case {
    const char* name;
    // Chooses the model built for the case: the branch line when true, the plain block otherwise.
    bool branch_model;
    std::vector<GeoPoint> corners;
    std::string text;
  };
  // Each outline breaks one boundary rule. In the third, the x = 0 edges at y = 0 and y = 1 are
  // kept apart by corners at x = 0.2. Those six corners are not on one plane either, yet the
  // report expected is the one about the boundary.
  const std::vector<Case> cases = {
      {"corners of a block face", false, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}},
       report("ALL_CRKBDRY_EXIST", "red_addcrk : All the edges on the boundary of an added crack face",
              "were found.  The crack face cannot be created")},
      {"one corner on a block vertex", false, {{0, 0, 0}, {0.3f, 0.3f, 0}, {0.3f, 0.3f, 0.5f}, {0, 0, 0.5f}},
       report("ONE_CRKTOUCH_PT", "red_addcrk : Two adjacent crack faces cannot touch at just",
              "one topological vertex.")},
      {"two separate runs of block edges", false,
       {{0, 0, 0}, {0, 0, 1}, {0.2f, 0.5f, 0.8f}, {0, 1, 1}, {0, 1, 0}, {0.2f, 0.5f, 0.2f}},
       report("NO_CONTIG_CRKBDRY", "red_addcrk : The boundaries of an added surface crack face has to",
              "form two CONTIGUOUS portions: the crack-edge and crack-front lines.")},
      {"an edge of three faces", true,
       {{0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}, {0.25f, 0.5f, 0.8f}, {0.25f, 0.5f, 0.2f}},
       report("NONMANIF_CRKBDRYE", "red_addcrk : A crack face cannot be nucleated at a non-",
              "manifold edge with more than two faces.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one SetUp, so each starts again from an initialised geometry before building
    // its model.
    kt::geo_init();
    ASSERT_TRUE(c.branch_model ? kt::crk_branch_line().ok : kt::crk_block().ok);
    // The written database is the baseline; comparing it as text after the refusal shows a change
    // in anything it records, not just in the counts.
    const std::string was = write_db(0);
    red_catch_reports();
    // Works on a copy of the corners, since red_a_crk can write snapped coordinates back into the
    // points it is given.
    Corners k(c.corners);
    EXPECT_EQ(red_a_crk(crk_, 1e-4, PLAN_FACE, &k.vts, &k.net), 0);
    ASSERT_EQ(red_reports().size(), 1u);
    EXPECT_EQ(red_reports()[0], c.text);
    EXPECT_EQ(write_db(0), was);
    EXPECT_MODEL_SOUND();
  }
}

TEST_F(CrackInsert, SurfaceCrackAlongABlockEdge) {
  ASSERT_TRUE(kt::crk_block().ok);
  const std::vector<kt::RedCounts> before = kt::red_all_counts();
  Vertex* a = kt::red_geo_vertex_at({0, 0, 0});
  Vertex* b = kt::red_geo_vertex_at({0, 0, 1});
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Fetched before the insertion, while the block edge is still the single edge between a and b;
  // afterwards it has a twin.
  Edge* line = geo_edge(a, b);
  ASSERT_NE(line, nullptr);
  // Ends given a little off the block's corners, within the tolerance.
  Corners c({{0.00002f, 0, -0.00003f}, {0, 0.00001f, 1.00002f}, {0.2f, 0.2f, 0.5f}});
  red_catch_reports();
  ASSERT_EQ(red_a_crk(crk_, 1e-4, PLAN_FACE, &c.vts, &c.net), 1);
  EXPECT_TRUE(red_reports().empty());
  EXPECT_MODEL_SOUND();
  // Snapped to the vertices.
  EXPECT_EQ(c.p[0].x, 0.0f);
  // The corners were overwritten in place through the pointers in c, so they equal the vertex
  // coordinates exactly: -0.00003 became 0 and 1.00002 became 1.
  EXPECT_EQ(c.p[0].z, 0.0f);
  EXPECT_EQ(c.p[1].y, 0.0f);
  EXPECT_EQ(c.p[1].z, 1.0f);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    // Unlike the interior crack, this leaves the sum unchanged: one new vertex, three new edges
    // (the twin and two front edges) and two faces give 1 - 3 + 2 = 0.
    EXPECT_EQ(euler(kt::red_counts(k)), euler(before[static_cast<size_t>(k)]));
  }
  red_setmodel(GEO_MODEL);
  auto* twin = static_cast<Edge*>(mate_of(EDGE, line));
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(code_of(EDGE, line), 0x0102);
  EXPECT_EQ(code_of(EDGE, twin), 0x1002);
  // Only the low byte is compared; the test leaves the upper bits of the vertex code open.
  EXPECT_EQ(code_of(VERTEX, a) & 0xff, 4);
  EXPECT_EQ(code_of(VERTEX, b) & 0xff, 4);
  // Only corner 2 lies off the block edge, so it is the one front vertex, and the two sides
  // meeting there are the front edges.
  int front_edges = 0, front_vertices = 0;
  for (Edge* e : kt::red_level_edges(0)) front_edges += code_of(EDGE, e) == 3;
  for (Vertex* v : kt::red_level_vertices(0)) front_vertices += code_of(VERTEX, v) == 3;
  EXPECT_EQ(front_edges, 2);
  EXPECT_EQ(front_vertices, 1);
  const int key = gas_GetCRKtag(crk_);
  EXPECT_EQ(crknum(EDGE, line), key);
  EXPECT_EQ(crknum(EDGE, twin), key);
  ASSERT_EQ(faces_coded(0x0101).size(), 1u);
  EXPECT_EQ(crknum(FACE, faces_coded(0x0101)[0]), key);
  // The subregion line and front edges are straight: one subdivision
  // segment each, between the children of their ends.
  std::vector<Edge*> redone{line};
  for (Edge* e : kt::red_level_edges(0))
    if (code_of(EDGE, e) == 3) redone.push_back(e);
  for (Edge* e : redone) {
    // Two steps down from the GEO edge give srg, and one more gives sdv. The ends of srg are taken
    // down by that same last step, so both pairs of vertices are on one level.
    Edge* srg = kt::red_child(kt::red_child(e, 0), 1);
    ASSERT_NE(srg, nullptr);
    Edge* sdv = kt::red_child(srg, 2);
    ASSERT_NE(sdv, nullptr);
    // These names hide the outer a, b and the Corners c for the rest of the loop body.
    Vertex *a, *b, *c, *d;
    red_g_ve(srg, &a, &b);
    red_g_ve(sdv, &c, &d);
    Vertex* ca = kt::red_child(a, 2);
    Vertex* cb = kt::red_child(b, 2);
    // The segment may run either way between the two children.
    EXPECT_TRUE((c == ca && d == cb) || (c == cb && d == ca));
  }
}

TEST_F(CrackInsert, ExtendingAnInteriorCrackAlongItsFront) {
  ASSERT_TRUE(kt::crk_block().ok);
  ASSERT_EQ(interior_square(), 1);
  // This pointer is kept across the extension, to show that the same face later answers to the
  // other crack's tag.
  Face* old_face = faces_coded(0x0101)[0];
  Vertex* p = kt::red_geo_vertex_at({0.25f, 0.7f, 0.3f});
  Vertex* q = kt::red_geo_vertex_at({0.25f, 0.7f, 0.7f});
  ASSERT_NE(p, nullptr);
  ASSERT_NE(q, nullptr);
  Edge* shared = geo_edge(p, q);
  ASSERT_NE(shared, nullptr);
  OdcObject grown = kt::crk_new_crack(gasThreeDCrk, "ThreeDCrack_2");
  kt::crk_reset_freed();

  // Corners off their plane: refused by the surface mapping, and the old
  // crack keeps everything.
  {
    const std::string was = write_db(0);
    // Only the third corner is off the plane, at x = 0.35 where the others have 0.25.
    Corners off({{0.25f, 0.7f, 0.3f}, {0.25f, 0.9f, 0.3f}, {0.35f, 0.9f, 0.7f}, {0.25f, 0.7f, 0.7f}});
    red_catch_reports();
    EXPECT_EQ(red_a_crk(grown, 1e-4, PLAN_FACE, &off.vts, &off.net), 0);
    ASSERT_EQ(red_reports().size(), 1u);
    EXPECT_NE(red_reports()[0].find("NON_PLANAR_POLYGON"), std::string::npos);
    EXPECT_EQ(write_db(0), was);
    EXPECT_EQ(kt::crk_freed(), 0);
    EXPECT_EQ(crknum(FACE, old_face), gas_GetCRKtag(crk_));
  }
  // Running along the shared edge the other way is refused; the same face
  // wound the old crack's way extends it.
  {
    const std::string was = write_db(0);
    // The closing side runs from z = 0.3 to z = 0.7, the same direction as the old face takes
    // along the shared edge. Consistently wound neighbours run along it in opposite directions, as
    // the reversed corner list further down does.
    Corners wrong({{0.25f, 0.7f, 0.7f}, {0.25f, 0.9f, 0.7f}, {0.25f, 0.9f, 0.3f}, {0.25f, 0.7f, 0.3f}});
    red_catch_reports();
    EXPECT_EQ(red_a_crk(grown, 1e-4, PLAN_FACE, &wrong.vts, &wrong.net), 0);
    ASSERT_EQ(red_reports().size(), 1u);
    EXPECT_EQ(red_reports()[0], report("DIFF_ADJCRK_ORIENT",
                                       "red_addcrk : The orientations of two adjacent crack faces are",
                                       "not consistent."));
    EXPECT_EQ(write_db(0), was);
    EXPECT_EQ(kt::crk_freed(), 0);
  }
  // Tip 1 of the new face's crack-edge line is its corner 0.
  Corners right({{0.25f, 0.7f, 0.3f}, {0.25f, 0.9f, 0.3f}, {0.25f, 0.9f, 0.7f}, {0.25f, 0.7f, 0.7f}});
  ASSERT_EQ(red_a_crk(grown, 1e-4, PLAN_FACE, &right.vts, &right.net), 1);
  EXPECT_MODEL_SOUND();
  // The old crack has been absorbed: one crack is freed, and its faces and edges now carry the tag
  // of grown. The tag of crk_ is therefore not used after this point.
  EXPECT_EQ(kt::crk_freed(), 1);
  const int key = gas_GetCRKtag(grown);
  red_setmodel(GEO_MODEL);
  EXPECT_EQ(crknum(FACE, old_face), key);
  EXPECT_EQ(crknum(FACE, mate_of(FACE, old_face)), key);
  for (Face* f : faces_coded(0x0101)) EXPECT_EQ(crknum(FACE, f), key);
  for (Edge* e : kt::red_level_edges(0))
    if (code_of(EDGE, e) != 0) {
      EXPECT_EQ(crknum(EDGE, e), key);
    }
  // The shared edge now lies inside the crack surface.
  auto* twin = static_cast<Edge*>(mate_of(EDGE, shared));
  ASSERT_NE(twin, nullptr);
  // The edge was front, code 3, before the extension. It is now split into a main and mate pair
  // with the same codes as the crack's faces.
  const int pair[2] = {code_of(EDGE, shared), code_of(EDGE, twin)};
  EXPECT_EQ(pair[0], 0x0101);
  EXPECT_EQ(pair[1], 0x1001);
  // The ends stay on the front, because the outline of the enlarged crack still passes through
  // them.
  EXPECT_EQ(code_of(VERTEX, p), 3);
  EXPECT_EQ(code_of(VERTEX, q), 3);
}

TEST_F(CrackInsert, CornerOnTheMainSideOfATornCrackIsRefused) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  std::vector<_FaceData> data{{h.a, 0}};
  // The collection borrows the storage of data, which must stay alive and unresized until
  // red_ncl_crack returns.
  _gblFaceCollection col{1, data.data()};
  ASSERT_EQ(red_ncl_crack(crk_, &col), 1);
  red_setmodel(GEO_MODEL);
  const GeoPoint at = kt::red_xyz(h.a_outer[0]);
  // Taken after the first crack has been torn, so the baseline for the refusal already contains
  // that crack.
  const std::string was = write_db(0);
  red_catch_reports();
  // Corner 0 takes the exact coordinates of a vertex of the torn face, while the other two lead
  // away from it.
  Corners c({at, {at.x - 0.2f, at.y + 0.2f, at.z}, {at.x - 0.2f, at.y + 0.2f, 0.5f}});
  EXPECT_EQ(red_a_crk(crk_, 1e-4, PLAN_FACE, &c.vts, &c.net), 0);
  ASSERT_EQ(red_reports().size(), 1u);
  EXPECT_EQ(red_reports()[0], report("NO_CRK_INTERACTION", "red_addcrk : A crack face was found interacting with ",
                                     "another crack face not at their boundaries."));
  EXPECT_EQ(write_db(0), was);
}

TEST_F(CrackInsert, TwistedInteriorCrackOnItsBsplineGrid) {
  ASSERT_TRUE(kt::crk_block().ok);
  const std::vector<kt::RedCounts> before = kt::red_all_counts();
  // Four corners off one plane, joined by straight point lists.
  std::vector<GeoPoint> c = {{0.2f, 0.3f, 0.3f}, {0.2f, 0.7f, 0.3f}, {0.3f, 0.7f, 0.7f}, {0.2f, 0.3f, 0.7f}};
  std::vector<std::vector<GeoPoint>> lists;
  std::vector<Intrp_pts> edg;
  // The modulo closes the loop: list 3 runs from corner 3 back to corner 0.
  for (size_t i = 0; i < 4; ++i) lists.push_back({c[i], c[(i + 1) % 4]});
  // The addresses are taken only once lists has stopped growing. Two points per side give a first
  // number of 1, again the count less one.
  for (auto& l : lists) edg.push_back({1, 0, &l[0].x});
  Vertex* verts[4] = {};
  Edge* edges[4] = {};
  int fv[4] = {0, 0, 0, 0}, fe[4] = {0, 0, 0, 0}, corner_id[4] = {0, 1, 2, 3};
  int n_corners = 0;
  Geo_type type = FREE_GEOT;
  // The type is an output. Corner 2 at x = 0.3 is off the plane of the other three, so the answer
  // is a B-spline face and not a planar one.
  ASSERT_EQ(red_get_intrfacetype(4, c.data(), edges, fe, edg.data(), &n_corners, &type), 1);
  ASSERT_EQ(type, BSPL_FACE);
  Tplgy_pts vts{0, nullptr};
  Intrp_pts grid{0, 0, nullptr};
  ASSERT_EQ(red_gen_bsplintrface(4, verts, edges, fv, fe, corner_id, edg.data(), 2, 6, &vts, &grid), 1);
  const int r = red_a_crk(crk_, 1e-4, BSPL_FACE, &vts, &grid);
  // vts and grid were filled by red_gen_bsplintrface and are released here by the caller. This
  // comes before the assertion on r, which would leave the test early and skip the frees.
  utl_free(vts.points);
  utl_free(grid.points);
  ASSERT_EQ(r, 1);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(kt::red_counts(k).faces, before[static_cast<size_t>(k)].faces + 2);
    EXPECT_EQ(kt::red_counts(k).regions, before[static_cast<size_t>(k)].regions + 1);
  }
  red_setmodel(GEO_MODEL);
  ASSERT_EQ(faces_coded(0x0101).size(), 1u);
  auto* d = reinterpret_cast<Fgeomdesc_attr*>(
      red_sas_msg(FACE, 0, GET_F_GEOMDESC, faces_coded(0x0101)[0]->a_ptr, 0, 0, 0));
  ASSERT_NE(d, nullptr);
  // The stored descriptor must keep the B-spline type that was passed in.
  EXPECT_EQ(d->geo_type, BSPL_FACE);
}

}  // namespace
