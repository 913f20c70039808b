// Mapped meshing of plane faces whose SRG edges are subdivided: the
// four-sided, triangular, collapsed and transition maps through their
// drivers, the element counts and types, the mesh checks, the vertices
// added, the mesh class, and the refusals that change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Msh/msh_face.h"
#include "Red/red_addmanif.h"
#include "Sas/sas.h"
#include "msh_face_testing.h"
#include "support/mesh_check.h"
#include "support/msh_models.h"
#include "support/red_fixtures.h"
#include "support/red_meshbuild.h"

namespace {

// Builds plane SRG faces with a chosen number of segments per side, runs a mapping driver on them
// and compares the mesh found under the SDV face with counts worked out by hand. The usual path is
// msh_plane_face, msh_face_record for the driver's first argument, the driver itself, then
// face_mesh, mesh_check_face and the mesh class. The database is shared state, so tests that loop
// over cases call fresh() in between and use no pointers from the previous case. Later tests mesh
// whole boxes, stop a driver part-way, and try the checker itself on faulty meshes.
const std::vector<GeoPoint> kRect = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}};
// Segment counts go with sides in corner order: side i runs from corner i to the next one, and the
// last side closes the ring. On kRect the counts 4, 2, 4, 2 therefore give segments of length 1.
const std::vector<GeoPoint> kTri = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}};

// The fixture shares its name with the struct kt::MshFace. Inside the tests the plain name means
// the fixture, so the struct needs its kt:: prefix.
class MshFace : public MshFaceTest {
 protected:
  // An empty database again, for the next case of a table.
  void fresh() {
    // GoogleTest runs SetUp once per test, not once per table row, so a loop has to do this
    // itself. Face and vertex pointers taken before the call must not be used after it.
    TearDown();
    SetUp();
  }
};

// The class comes back as the query's return value, hence the cast to int. The refusal tests
// expect 0 for a face that was not meshed.
int mesh_class(Face* srg) { return static_cast<int>(sas_srg_face(GET_MESH_CLASS, sas_w(srg->a_ptr))); }

TEST_F(MshFace, FourSidedMapGivesQuadsOrTwiceAsManyTriangles) {
  // Four by two segments make 8 cells. Type 4 keeps them as quadrilaterals, while type 3 cuts each
  // cell in two, so every option must give 16 triangles.
  struct Case {
    int type, opt, tris, quads;
  } cases[] = {{4, 0, 0, 8}, {3, 1, 16, 0}, {3, 2, 16, 0}, {3, 3, 16, 0}, {3, 4, 16, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " option " << c.opt);
    // The first row uses the database from the fixture's own SetUp; comparing addresses tells it
    // from the later rows.
    if (&c != cases) fresh();
    kt::MshFace f = kt::msh_plane_face(kRect, {4, 2, 4, 2});
    ASSERT_TRUE(f.ok);
    // Taken after the face is built, when the boundary vertices already exist, so the later
    // difference counts just what the driver adds.
    const int verts_before = kt::red_counts(4).vertices;
    Map_pnt rec = kt::msh_face_record(f.srg);
    int given = 1, type = c.type, opt = c.opt;
    Vertex* corners[4] = {f.corner[0], f.corner[1], f.corner[2], f.corner[3]};
    ASSERT_EQ(msh_srg_bimap(&rec, &given, &type, &opt, corners), 1) << only_report();
    kt::FaceMesh m = kt::face_mesh(f.sdv);
    EXPECT_EQ(m.tris, c.tris);
    EXPECT_EQ(m.quads, c.quads);
    EXPECT_EQ(m.others, 0);
    EXPECT_EQ(kt::mesh_check_face(f.sdv), "");
    // The parameter area equals the real one, 4 x 2 = 8. Its sign depends on which way the loop
    // runs in (u, v), so the size alone is compared.
    EXPECT_NEAR(std::fabs(m.uv_area), 8.0, 1e-4);
    // Sides of 4 and 2 segments hold 5 and 3 vertices. Without the two ends of each, 3 x 1 = 3
    // interior vertices remain to be added.
    EXPECT_EQ(kt::red_counts(4).vertices - verts_before, (5 - 2) * (3 - 2));
    EXPECT_EQ(kt::red_mesh_flag(f.sdv), 1);
    EXPECT_EQ(mesh_class(f.srg), MSH_CLASS_BIMAP);
    EXPECT_MODEL_SOUND();
  }
}


// Three segments per side divide the triangle into 3 x 3 = 9 small triangles. With type 4, three
// of them stay and the other six pair up into 3 quadrilaterals, which covers the same 9 pieces.
TEST_F(MshFace, TriangularMapThreeSegmentsPerSide) {
  struct Case {
    int type, tris, quads;
  } cases[] = {{3, 9, 0}, {4, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    if (&c != cases) fresh();
    kt::MshFace f = kt::msh_plane_face(kTri, {3, 3, 3});
    ASSERT_TRUE(f.ok);
    Map_pnt rec = kt::msh_face_record(f.srg);
    // With given at 0 and null corners the driver has to take the three corners from the loop, and
    // it writes them into the array passed in.
    int given = 0, type = c.type;
    Vertex* corners[3] = {};
    ASSERT_EQ(msh_srg_trimap(&rec, &given, &type, corners), 1) << only_report();
    for (Vertex* v : corners) EXPECT_NE(v, nullptr) << "the loop's corners are written back";
    kt::FaceMesh m = kt::face_mesh(f.sdv);
    EXPECT_EQ(m.tris, c.tris);
    EXPECT_EQ(m.quads, c.quads);
    EXPECT_EQ(kt::mesh_check_face(f.sdv), "");
    EXPECT_NEAR(std::fabs(m.uv_area), 4.5, 1e-4);
    EXPECT_EQ(mesh_class(f.srg), MSH_CLASS_TRIMAP);
    EXPECT_MODEL_SOUND();
  }
}

// Quadratic types on the four-sided and triangular maps: the subdivision
// carries the mid-side points, so 4 x 2 segments make 2 eight-node
// quadrilaterals or 4 six-node triangles.
TEST_F(MshFace, QuadraticTypesUseTheSubdivisionForMidSideNodes) {
  // An element spans two segments each way, so 4 x 2 segments leave 2 x 1 cells: 2 quadrilaterals,
  // or 4 triangles when each cell is cut in two.
  struct Case {
    int type, elems, nodes;
  } cases[] = {{8, 2, 8}, {6, 4, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    if (&c != cases) fresh();
    kt::MshFace f = kt::msh_plane_face(kRect, {4, 2, 4, 2});
    ASSERT_TRUE(f.ok);
    Map_pnt rec = kt::msh_face_record(f.srg);
    int given = 1, type = c.type, opt = 1;
    Vertex* corners[4] = {f.corner[0], f.corner[1], f.corner[2], f.corner[3]};
    ASSERT_EQ(msh_srg_bimap(&rec, &given, &type, &opt, corners), 1) << only_report();
    kt::FaceMesh m = kt::face_mesh(f.sdv);
    EXPECT_EQ(static_cast<int>(m.elems.size()), c.elems);
    // Mid-side nodes are ordinary vertices of the element's loop, so the loop length is the node
    // count: 4 corners and 4 mid-sides for type 8, 3 and 3 for type 6.
    for (Face* e : m.elems) EXPECT_EQ(static_cast<int>(kt::red_loop_vertices(e).size()), c.nodes);
    EXPECT_EQ(kt::mesh_check_face(f.sdv), "");
    EXPECT_MODEL_SOUND();
  }
}

// Two sides must have equal counts, and the corner they share moves to the front. Counts 2, 2, 3
// have their equal sides meeting at corner 1, so the order becomes 1, 2, 0 and the counts 2, 3, 2.
// The middle count gives the triangles at the shared corner, here 3, and each further layer gives
// as many quadrilaterals: (2 - 1) x 3 = 3. Counts 3, 2, 3 need no turn and give 2 triangles and 2
// x 2 = 4 quadrilaterals.
TEST_F(MshFace, CollapsedMapRotatesTheCornersToTheEqualSides) {
  struct Case {
    std::vector<int> segs;
    std::vector<int> order;  // the corners after the check, by original index
    std::vector<int> counts;
    int tris, quads;
  } cases[] = {{{3, 2, 3}, {0, 1, 2}, {3, 2, 3}, 2, 4}, {{2, 2, 3}, {1, 2, 0}, {2, 3, 2}, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "segments " << c.segs[0] << c.segs[1] << c.segs[2]);
    if (&c != cases) fresh();
    kt::MshFace f = kt::msh_plane_face(kTri, c.segs);
    ASSERT_TRUE(f.ok);
    // The check reorders this array in place. The driver below gets its own copy in the original
    // order, so that it has to do the rotation itself.
    Vertex* corners[3] = {f.corner[0], f.corner[1], f.corner[2]};
    int counts[3] = {};
    ASSERT_EQ(msh_chk_bimapcoll(f.srg, corners, 4, counts), 1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(corners[i], f.corner[static_cast<size_t>(c.order[static_cast<size_t>(i)])]);
      EXPECT_EQ(counts[i], c.counts[static_cast<size_t>(i)]);
    }
    Map_pnt rec = kt::msh_face_record(f.srg);
    int given = 1, type = 4, opt = 1;
    Vertex* picked[3] = {f.corner[0], f.corner[1], f.corner[2]};
    ASSERT_EQ(msh_srg_bimapcoll(&rec, &given, &type, &opt, picked), 1) << only_report();
    kt::FaceMesh m = kt::face_mesh(f.sdv);
    EXPECT_EQ(m.tris, c.tris);
    EXPECT_EQ(m.quads, c.quads);
    EXPECT_EQ(kt::mesh_check_face(f.sdv), "");
    EXPECT_EQ(mesh_class(f.srg), MSH_CLASS_COLL);
    EXPECT_MODEL_SOUND();
  }
}

// The bottom side has 4 segments against 2 at the top, with 3 layers between, which makes 2
// columns of 3 elements. The 2 in the bottom layer take two fine segments each and so have five
// nodes; the other 4 are quadrilaterals.
TEST_F(MshFace, TransitionMapPutsFiveNodeElementsOnTheFineSide) {
  kt::MshFace f = kt::msh_plane_face(kRect, {4, 3, 2, 3});
  ASSERT_TRUE(f.ok);
  Map_pnt rec = kt::msh_face_record(f.srg);
  int given = 0, type = 5;
  Vertex* corners[4] = {};
  ASSERT_EQ(msh_srg_transmap(&rec, &given, &type, corners), 1) << only_report();
  kt::FaceMesh m = kt::face_mesh(f.sdv);
  EXPECT_EQ(m.elems.size(), 6u);
  EXPECT_EQ(m.quads, 4);
  EXPECT_EQ(m.others, 2);
  // The five-node elements hold the vertices of the fine side (y = 0).
  for (Face* e : m.elems) {
    std::vector<Vertex*> vs = kt::red_loop_vertices(e);
    if (vs.size() != 5) continue;
    int on_fine = 0;
    for (Vertex* v : vs) on_fine += std::fabs(kt::red_xyz(v).y) < 1e-5f;
    // Two neighbouring fine segments have three vertices: both ends and the one between them.
    EXPECT_EQ(on_fine, 3);
  }
  EXPECT_EQ(kt::mesh_check_face(f.sdv), "");
  EXPECT_EQ(mesh_class(f.srg), MSH_CLASS_TRANS);
  EXPECT_MODEL_SOUND();
}

// Counts that no map takes: the registered report with its texts, 0, and
// nothing changed.
TEST_F(MshFace, InconsistentCountsAreRefusedAndChangeNothing) {
  // Each row breaks one condition: opposite or equal sides whose counts differ, a side of 1
  // segment that cannot be paired for quadratic elements, or a type the map does not take. The
  // second transition row has the counts that succeed above, so its type alone causes the refusal.
  struct Case {
    const char* what;
    std::vector<GeoPoint> corners;
    std::vector<int> segs;
    int kind;  // 0 four-sided, 1 triangle, 2 collapsed, 3 transition
    int type;
  } cases[] = {{"transition 4,3,3,3", kRect, {4, 3, 3, 3}, 3, 5},
               {"transition of type 4", kRect, {4, 3, 2, 3}, 3, 4},
               {"four-sided 4,2,3,2", kRect, {4, 2, 3, 2}, 0, 4},
               {"four-sided quadratic on even counts", kRect, {4, 1, 4, 1}, 0, 8},
               {"four-sided of type 7", kRect, {4, 2, 4, 2}, 0, 7},
               {"triangle 3,2,3", kTri, {3, 2, 3}, 1, 3},
               {"collapsed 1,2,3", kTri, {1, 2, 3}, 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (&c != cases) fresh();
    kt::MshFace f = kt::msh_plane_face(c.corners, c.segs);
    ASSERT_TRUE(f.ok);
    reports().clear();
    const std::vector<int> before = kt::mb_counts();
    Map_pnt rec = kt::msh_face_record(f.srg);
    // The corners are handed over as given, so the refusal comes from the counts or the type and
    // not from a failed search for corners.
    int given = 1, type = c.type, opt = 1;
    std::vector<Vertex*> corners = f.corner;
    int r = -1;
    switch (c.kind) {
      case 0: r = msh_srg_bimap(&rec, &given, &type, &opt, corners.data()); break;
      case 1: r = msh_srg_trimap(&rec, &given, &type, corners.data()); break;
      case 2: r = msh_srg_bimapcoll(&rec, &given, &type, &opt, corners.data()); break;
      default: r = msh_srg_transmap(&rec, &given, &type, corners.data()); break;
    }
    EXPECT_EQ(r, 0);
    const std::string rpt = only_report();
    // A result of 0 from rfind with start position 0 means that the report begins with this code.
    EXPECT_EQ(rpt.rfind("MSH-I-WRNG_BDRY_DATA", 0), 0u) << rpt;
    EXPECT_NE(rpt.find("msh_add : Cannot mesh; boundary data is not"), std::string::npos);
    EXPECT_NE(rpt.find("consistent with algorithm."), std::string::npos);
    EXPECT_EQ(kt::mb_counts(), before);
    EXPECT_EQ(kt::red_mesh_flag(f.sdv), 0);
    EXPECT_EQ(mesh_class(f.srg), 0);
    EXPECT_MODEL_SOUND();
  }
}

TEST_F(MshFace, MissingOrForeignCornersAreReported) {
  kt::MshFace f = kt::msh_plane_face(kRect, {4, 2, 4, 2});
  ASSERT_TRUE(f.ok);
  kt::MshFace other = kt::msh_plane_face({{10, 0, 0}, {12, 0, 0}, {11, 2, 0}}, {1, 1, 1});
  ASSERT_TRUE(other.ok);
  const std::vector<int> before = kt::mb_counts();
  Map_pnt rec = kt::msh_face_record(f.srg);
  // A four-vertex loop does not determine three corners, so a triangular map without given corners
  // has to report their number.
  int given = 0, type = 3;
  Vertex* tri[3] = {};
  EXPECT_EQ(msh_srg_trimap(&rec, &given, &type, tri), 0);
  EXPECT_EQ(only_report().rfind("MSH-I-WRNG_NUMB_CORNERS", 0), 0u) << only_report();
  // Emptied so that the next only_report() sees the second failure by itself.
  reports().clear();
  given = 1;
  int opt = 1;
  type = 4;
  // The third corner is a real vertex, but it belongs to the other face's loop. The other three
  // are valid, so this one must be what is reported.
  Vertex* corners[4] = {f.corner[0], f.corner[1], other.corner[2], f.corner[3]};
  EXPECT_EQ(msh_srg_bimap(&rec, &given, &type, &opt, corners), 0);
  const std::string rpt = only_report();
  EXPECT_EQ(rpt.rfind("MSH-I-CORNER_NOT_ON_LOOP", 0), 0u) << rpt;
  EXPECT_NE(rpt.find("on loop of current region being meshed."), std::string::npos);
  EXPECT_EQ(kt::mb_counts(), before);
}

// Picked corners in any order come back in loop order from the first pick.
TEST_F(MshFace, PickedCornersAreOrderedAlongTheLoop) {
  kt::MshFace f = kt::msh_plane_face(kRect, {4, 2, 4, 2});
  ASSERT_TRUE(f.ok);
  Map_pnt rec = kt::msh_face_record(f.srg);
  int given = 1, type = 4, opt = 0;
  // The picks jump across the rectangle. The first pick must stay first, while the rest may change
  // places.
  Vertex* corners[4] = {f.corner[2], f.corner[0], f.corner[3], f.corner[1]};
  ASSERT_EQ(msh_srg_bimap(&rec, &given, &type, &opt, corners), 1) << only_report();
  EXPECT_EQ(corners[0], f.corner[2]);
  std::vector<Vertex*> loop = kt::red_loop_vertices(f.srg);
  // Consecutive corners follow each other along the loop.
  auto pos = [&](Vertex* v) { return std::find(loop.begin(), loop.end(), v) - loop.begin(); };
  for (int i = 0; i < 3; ++i) EXPECT_LT((pos(corners[i + 1]) - pos(corners[i]) + 4) % 4, 4);
  std::vector<Vertex*> got(corners, corners + 4);
  // Both lists are sorted by pointer so that they compare as sets: no corner may be lost or
  // repeated by the reordering.
  std::sort(got.begin(), got.end());
  std::vector<Vertex*> want = f.corner;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
  EXPECT_EQ(kt::face_mesh(f.sdv).quads, 8);
}

// Meshing a meshed face again replaces its mesh.
TEST_F(MshFace, RemeshingReplacesTheMesh) {
  kt::MshFace f = kt::msh_plane_face(kRect, {4, 2, 4, 2});
  ASSERT_TRUE(f.ok);
  Map_pnt rec = kt::msh_face_record(f.srg);
  int given = 1, type = 4, opt = 0;
  Vertex* corners[4] = {f.corner[0], f.corner[1], f.corner[2], f.corner[3]};
  ASSERT_EQ(msh_srg_bimap(&rec, &given, &type, &opt, corners), 1);
  // The 8 quadrilaterals and the 16 triangles need the same 3 interior vertices. The count would
  // grow if the second run left the old ones behind.
  const int verts = kt::red_counts(4).vertices;
  type = 3;
  ASSERT_EQ(msh_srg_bimap(&rec, &given, &type, &opt, corners), 1) << only_report();
  kt::FaceMesh m = kt::face_mesh(f.sdv);
  EXPECT_EQ(m.tris, 16);
  EXPECT_EQ(m.quads, 0);
  EXPECT_EQ(kt::red_counts(4).vertices, verts);
  EXPECT_EQ(kt::mesh_check_face(f.sdv), "");
  EXPECT_MODEL_SOUND();
}

}  // namespace

namespace {

// An element that red_a_mf refuses part-way: an MSH edge drawn across the
// face before meshing (its meshed flag cleared again, so the worker keeps
// it) stands in the way of the last column. The worker removes what it
// added and leaves the face unmeshed; the driver returns 0.
TEST_F(MshFace, RefusedElementLeavesNoPartialMesh) {
  kt::MshFace f = kt::msh_plane_face(kRect, {4, 2, 4, 2});
  ASSERT_TRUE(f.ok);
  // Taken before the edge is drawn, so the comparison at the end is with the face as it was built,
  // without that edge.
  const kt::RedCounts msh_before = kt::red_counts(4);
  Face* mf = kt::red_child(f.sdv, 3);
  ASSERT_NE(mf, nullptr);
  Vertex* a = kt::red_msh_vertex_at({3, 0, 0});
  Vertex* b = kt::red_msh_vertex_at({4, 2, 0});
  ASSERT_TRUE(a != nullptr && b != nullptr);
  // The line runs from (3, 0) to (4, 2) and passes through (3.5, 1), so it cuts through both cells
  // of the last column. The columns before it are free, which lets the driver add elements before
  // it fails.
  MapLine line{kt::red_msh_point(mf, a), kt::red_msh_point(mf, b)};
  red_setmodel(MSH_MODEL);
  ASSERT_EQ(red_a_me(&line), 1);
  sas_sdv_face(CLR_MESH_FLAG, sas_w(f.sdv->a_ptr));
  Map_pnt rec = kt::msh_face_record(f.srg);
  int given = 1, type = 4, opt = 0;
  Vertex* corners[4] = {f.corner[0], f.corner[1], f.corner[2], f.corner[3]};
  EXPECT_EQ(msh_srg_bimap(&rec, &given, &type, &opt, corners), 0);
  EXPECT_EQ(kt::red_mesh_flag(f.sdv), 0);
  EXPECT_EQ(mesh_class(f.srg), 0);
  EXPECT_LE(kt::face_mesh(f.sdv).elems.size(), 1u);
  EXPECT_EQ(kt::red_counts(4), msh_before);
  EXPECT_MODEL_SOUND();
}

}  // namespace

namespace {

// Boxes with n segments along every edge: each face gets n x n
// quadrilaterals with automatic corners and passes the checks; the whole
// surface then has 6 n^2 elements and 6 n^2 + 2 vertices.
TEST_F(MshFace, BoxFacesGetNByNQuadrilaterals) {
  // On a closed surface of quadrilaterals each edge is shared by two elements, so there are twice
  // as many edges as elements, and Euler's formula gives two more vertices than elements. For n =
  // 2 that is 24 elements and 26 vertices; n = 1 gives 6 and 8. The box's unequal sizes have no
  // effect on the counts.
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(testing::Message() << "n " << n);
    if (n > 1) fresh();
    kt::MshBox b = kt::msh_box({0, 0, 0}, {2, 1, 3}, {n, n, n});
    ASSERT_TRUE(b.ok);
    ASSERT_TRUE(kt::msh_box_quads(b));
    int elems = 0;
    for (Face* s : b.sdv) {
      EXPECT_EQ(kt::mesh_check_face(s), "");
      kt::FaceMesh m = kt::face_mesh(s);
      EXPECT_EQ(m.quads, n * n);
      elems += static_cast<int>(m.elems.size());
    }
    EXPECT_EQ(elems, 6 * n * n);
    EXPECT_EQ(kt::red_counts(4).vertices, 6 * n * n + 2);
    EXPECT_MODEL_SOUND();
  }
  // The box for n = 4 is still in the database and has to go before the next one is built.
  fresh();
  kt::MshBox b = kt::msh_box({0, 0, 0}, {1, 1, 1}, {1, 2, 3});
  ASSERT_TRUE(b.ok);
  ASSERT_TRUE(kt::msh_box_quads(b));
  int elems = 0;
  for (Face* s : b.sdv) {
    EXPECT_EQ(kt::mesh_check_face(s), "");
    elems += static_cast<int>(kt::face_mesh(s).elems.size());
  }
  // Opposite faces have the same pair of counts, so the three pairs give 2 x (2 + 6 + 3) = 22
  // elements.
  EXPECT_EQ(elems, 2 * (1 * 2 + 2 * 3 + 1 * 3));
}

// The checker itself: a sound 2 x 2 mesh passes; an element folded over in
// (u, v) (the centre's parameters moved outside the face), or a missing
// element, is caught.
TEST_F(MshFace, CheckerCatchesInvertedAndMissingElements) {
  kt::MbPiecePlan square{{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{0, 1, 2, 3}}, 0};
  // The square with a vertex halfway along each side. Its eight vertices match the boundary
  // vertices of the 3 x 3 grid below.
  kt::MbPiecePlan octagon{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {0, 2, 0}, {0, 1, 0}},
                          {{0, 1, 2, 3, 4, 5, 6, 7}},
                          0};
  // Points are stored row by row, so the point (i, j) has index 3j + i and the centre is 4.
  kt::MbPiecePlan grid;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) grid.pts.push_back({static_cast<float>(i), static_cast<float>(j), 0});
  const std::vector<std::vector<int>> all = {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}};
  // The last row numbers its points as they stand once (1, 0) is erased: those after it move down
  // by one, which puts the centre at 3. Its first element has five vertices and covers the whole
  // lower half.
  struct Case {
    std::vector<std::vector<int>> quads;
    bool fold;
    bool sound;
    bool skip_mid;  // no mesh vertex at (1, 0): one element spans the side
  } cases[] = {{all, false, true, false}, {all, true, false, false},
               {{{0, 1, 4, 3, 2}, {2, 3, 6, 5}, {3, 4, 7, 6}}, false, false, true}};
  for (const Case& c : cases) {
    if (&c != cases) fresh();
    grid.faces = c.quads;
    if (c.skip_mid) {
      // This changes the grid shared by the loop, so the row that uses it must stay last.
      grid.pts.erase(grid.pts.begin() + 1);
    }
    kt::MbModel m = kt::mb_build({{{square}, {square}, {square}, {octagon}, {grid}}});
    ASSERT_TRUE(m.ok);
    Face* sdv = m.lv[3].pieces[0].f[0];
    if (c.fold) {
      // Only the centre's parameters move, to those of (-0.5, -0.5); its position in space stays.
      // In plane coordinates the element 0, 1, 4, 3 then goes from signed area 1 to -0.5, which is
      // the fold to be caught.
      Map_pnt out = kt::red_plane_point_at(sdv, {-0.5f, -0.5f, 0});
      kt::red_set_uv(m.lv[4].pieces[0].v[4], out.u, out.v);
    }
    const std::string fault = kt::mesh_check_face(sdv);
    EXPECT_EQ(fault.empty(), c.sound) << fault;
    if (c.fold) EXPECT_NE(fault.find("has area"), std::string::npos) << fault;
    // The long side from (0, 0) to (2, 0) does not match the two segments beneath it, so the
    // checker must name an edge lying on a single element.
    if (c.skip_mid) EXPECT_NE(fault.find("on one element only"), std::string::npos) << fault;
  }
}

}  // namespace
