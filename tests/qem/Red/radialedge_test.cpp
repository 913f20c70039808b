// The radial-edge build of a model's patches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Utl/utl_mem.h"
#include "qem/Gobj/bzapatch.h"
#include "qem/Gobj/line.h"
#include "qem/Gobj/plnpatch.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Gobj/qemparse.h"
#include "qem/Gobj/splpatch.h"
#include "qem/Red/radialedge.h"
#include "qem/Sas/sas.h"

namespace {

OdcObject plane_patch(std::vector<GeoCoord> pts, const char* name = "p") {
  return static_cast<OdcObject>(OdcSendFactoryMsg(PlnPatchClass, "new", int(pts.size()),
                                                  OdcPtrArg(pts.data()), OdcPtrArg(name)));
}

// Reads the patch's mark straight from its record. The tests below expect 2 on a patch that was
// added and 1 on a refused duplicate.
int normal_dir(OdcObject plnpatch) {
  return reinterpret_cast<PlnPatchRec*>(OdcObjectAddress(plnpatch))->ppatch.normal_dir;
}

// Walks the ring of elements until the first comes round again. NEXT goes on from the database's
// current position, so no other walk over the same kind may run inside the loop. GEO_MODEL is left
// as the current model.
int count(Desc_type kind) {
  if (red_i_emptydb()) return 0;
  red_setmodel(GEO_MODEL);
  int n = 0;
  void* first = red_g_b(FIRST, kind);
  for (void* x = first; x != nullptr;) {
    ++n;
    x = red_g_b(NEXT, kind);
    if (x == first) break;
  }
  return n;
}

// The positions of a face's vertices in loop order.
std::vector<GeoPoint> face_points(Face* f) {
  // Only the first loop is read, so the vertices of any further loop of the face would not appear.
  Loop* l = nullptr;
  red_g_lf(f, FIRST, &l);
  std::vector<GeoPoint> out;
  Vertexuse* first = nullptr;
  red_g_vul(l, FIRST, &first);
  for (Vertexuse* vu = first; vu != nullptr;) {
    GeoPoint p;
    red_vertex_xyz(vu->vuv_ptr, &p);
    out.push_back(p);
    red_g_vul(l, NEXT, &vu);
    if (vu == first) break;
  }
  return out;
}

// Whether got runs through want in the same cyclic order (either way).
bool same_cycle(const std::vector<GeoPoint>& got, const std::vector<GeoPoint>& want) {
  if (got.size() != want.size()) return false;
  const size_t n = want.size();
  auto eq = [](const GeoPoint& a, const GeoPoint& b) { return GeoDist(&a, &b) < 1e-5f; };
  // Each start s is tried in both directions. Adding n * n keeps the index from falling below zero
  // when dir is -1: for n = 3, s = 0, i = 1 it is (0 - 1 + 9) % 3 = 2. Two empty lists do not
  // match, as no start is tried.
  for (int dir : {1, -1})
    for (size_t s = 0; s < n; ++s) {
      bool all = true;
      for (size_t i = 0; i < n && all; ++i)
        all = eq(got[(s + static_cast<size_t>(dir) * i + n * n) % n], want[i]);
      if (all) return true;
    }
  return false;
}

// Every test gets its own empty radial-edge object and model. A patch goes either into the model
// or into extra, and the destructor frees those in extra one by one. A test that needs an empty
// database midway frees red and makes another, which the destructor then frees.
class RadialEdgeBuild : public ::testing::Test {
 protected:
  OdcObject red = static_cast<OdcObject>(OdcSendFactoryMsg(RadialEdgeClass, "new"));
  OdcObject model = static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new"));
  std::vector<OdcObject> extra;  // patches held by no model
  ~RadialEdgeBuild() override {
    OdcSendMsg(red, "free");
    OdcSendMsg(model, "free");
    for (OdcObject p : extra) OdcSendMsg(p, "free");
  }

  // Sends the patches straight to the radial-edge object, past the model, and answers its result:
  // 1 when all went in, -1 when a duplicate was refused. The list is taken by value because the
  // message needs a writable array.
  int build(std::vector<OdcObject> patches, int interior = 0) {
    float tol = 1e-3f;
    return static_cast<int>(OdcSendMsg(red, "addSurfaceToRED", OdcPtrArg(&tol),
                                       int(patches.size()), OdcPtrArg(patches.data()), interior));
  }

  // A function that returns a value cannot use ASSERT_EQ, so a wrong count is only recorded here
  // and callers test the pointer for null themselves.
  Face* only_face() {
    EXPECT_EQ(count(FACE), 1);
    return static_cast<Face*>(red_g_b(FIRST, FACE));
  }

  // The six faces of the unit cube, anticlockwise seen from outside.
  std::vector<OdcObject> cube_patches(bool in_model) {
    // The order is z = 0, z = 1, y = 0, y = 1, x = 0, x = 1, and the open-box test relies on it to
    // leave out the top. Neighbouring faces run along their shared edge in opposite directions.
    std::vector<std::vector<GeoCoord>> quads = {
        {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}};
    std::vector<OdcObject> out;
    for (auto& q : quads) {
      OdcObject p = plane_patch(q);
      if (in_model)
        OdcSendMsg(model, "add", p);
      else
        extra.push_back(p);
      out.push_back(p);
    }
    return out;
  }
};

TEST_F(RadialEdgeBuild, EmptyListAddsNothing) {
  EXPECT_EQ(build({}), 1);
  EXPECT_EQ(count(FACE), 0);
}

// The ten points of a cubic triangle: rows by the power of u.
std::vector<GeoCoord> triangle_points() {
  std::vector<GeoCoord> pts;
  // The rows hold 4, 3, 2 and 1 points and start at indices 0, 4, 7 and 9, which makes 0, 3 and 9
  // the corners.
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; j <= 3 - i; ++j)
      pts.push_back({float(i) / 3.0f, float(j) / 3.0f, 0.1f * float(i * j)});
  return pts;
}

TEST_F(RadialEdgeBuild, TriangleBoundaryFollowsItsInterpolationPoints) {
  struct Case {
    std::vector<int> extra, order;
  };
  // Index 1 lies on the side from 0 to 3, and index 7 on the side from 9 back to 0. As extra
  // points they must become vertices of the face at just those places; without them the corners
  // alone are expected.
  const Case cases[] = {{{}, {0, 3, 9}}, {{1, 7}, {0, 1, 3, 9, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order.size());
    // The face of the previous case has to go, or only_face would count two.
    OdcSendMsg(red, "free");
    red = static_cast<OdcObject>(OdcSendFactoryMsg(RadialEdgeClass, "new"));
    std::vector<GeoCoord> pts = triangle_points();
    auto p = static_cast<OdcObject>(
        OdcSendFactoryMsg(BzaPatchClass, "new", OdcPtrArg(pts.data()), OdcPtrArg("t")));
    extra.push_back(p);
    std::vector<int> ex = c.extra;
    // The extra points must be on the patch before build, which makes the boundary from them.
    if (!ex.empty()) OdcSendMsg(p, "insertExtraPoints", int(ex.size()), OdcPtrArg(ex.data()));
    GeoCoord* ip = nullptr;
    int n = 0;
    OdcSendMsg(p, "interpPoints", OdcPtrArg(&ip), OdcPtrArg(&n));
    std::vector<GeoPoint> want;
    for (int k : c.order) want.push_back(ip[k]);
    utl_free(ip);
    ASSERT_EQ(build({p}), 1);
    Face* f = only_face();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(same_cycle(face_points(f), want));
    // The face's attribute must name the kind of surface and lead back to the patch it was made
    // from.
    EXPECT_EQ(sas_face(GET_F_GEOTYPE, sas_w(f->a_ptr)), BZIE_FACE);
    EXPECT_EQ(sas_face(GET_QEMOBJ, sas_w(f->a_ptr)), Sas_word(p));
  }
}

TEST_F(RadialEdgeBuild, GridBoundaryWalksTheRimWithItsExtraPoints) {
  // A 3 x 2 grid: 4 points along u, 3 rows.
  std::vector<GeoCoord> grid;
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 3; ++i) grid.push_back({float(i), float(j), 0.05f * float(i * j)});
  auto p = static_cast<OdcObject>(
      OdcSendFactoryMsg(SplPatchClass, "new", 4, 3, OdcPtrArg(grid.data()), OdcPtrArg("s")));
  ASSERT_NE(p, 0u);
  extra.push_back(p);
  // One pair of grid indices, i = 2 and j = 0, so the count passed below is 1, not 2.
  int pair[2] = {2, 0};
  OdcSendMsg(p, "insertExtraPoints", 1, OdcPtrArg(pair));
  GeoCoord* ip = nullptr;
  int n = 0, m = 0;
  OdcSendMsg(p, "interpPoints", OdcPtrArg(&ip), OdcPtrArg(&n), OdcPtrArg(&m));
  ASSERT_EQ(n, 3);
  ASSERT_EQ(m, 2);
  // n and m count segments, so a row holds n + 1 = 4 points and at(3, 2) is ip[11]. The lambda
  // reads ip itself, so want must be filled before ip is freed.
  auto at = [&](int i, int j) { return ip[(n + 1) * j + i]; };
  // Of the rim points only the corners and the extra point become vertices. The extra one, (2, 0),
  // comes between (3, 0) and the start.
  std::vector<GeoPoint> want = {at(0, 0), at(0, 2), at(3, 2), at(3, 0), at(2, 0)};
  utl_free(ip);
  ASSERT_EQ(build({p}), 1);
  Face* f = only_face();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(same_cycle(face_points(f), want));
  EXPECT_EQ(sas_face(GET_F_GEOTYPE, sas_w(f->a_ptr)), BSPL_FACE);
}

TEST_F(RadialEdgeBuild, ProgressIsPrintedEveryThousandPatches) {
  std::vector<OdcObject> list;
  // Triangles with legs of 1 stand 3 apart, 50 to a row, so none touch. The one patch past 2000
  // shows that no further line is printed at the end.
  for (int i = 0; i < 2001; ++i) {
    float x = 3.0f * float(i % 50), y = 3.0f * float(i / 50);
    list.push_back(plane_patch({{x, y, 0}, {x + 1, y, 0}, {x, y + 1, 0}}));
  }
  extra.insert(extra.end(), list.begin(), list.end());
  testing::internal::CaptureStdout();
  EXPECT_EQ(build(list), 1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "1000 faces added to RadialEdge database\n"
            "2000 faces added to RadialEdge database\n");
  EXPECT_EQ(count(FACE), 2001);
}

TEST_F(RadialEdgeBuild, CubeClosesAndEveryPatchIsMarkedAdded) {
  std::vector<OdcObject> cube = cube_patches(true);
  EXPECT_EQ(OdcSendMsg(model, "addSurfaceToRED", red), 1);
  // Six squares have 24 sides, and each edge is shared by two of them, which leaves 12 edges.
  EXPECT_EQ(count(FACE), 6);
  EXPECT_EQ(count(EDGE), 12);
  EXPECT_EQ(count(VERTEX), 8);
  EXPECT_NE(OdcSendMsg(red, "closedRegion"), 0);
  for (OdcObject p : cube) EXPECT_EQ(normal_dir(p), 2);
  EXPECT_EQ(OdcSendMsg(red, "searchForOpenEdges", model), 0);
  EXPECT_EQ(OdcSendMsg(red, "searchForNonManifEdges", model), 0);
  // The count starts at -1 so that the 0 below is known to have been written by the call.
  int n = -1;
  OdcObject* objs = nullptr;
  EXPECT_EQ(OdcSendMsg(red, "getObjectsToRemove", OdcPtrArg(&n), OdcPtrArg(&objs)), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(objs, nullptr);
}

TEST_F(RadialEdgeBuild, OpenBoxListsTheCurvesOfItsOpenEdgesOnce) {
  std::vector<OdcObject> cube = cube_patches(true);
  // The box's twelve edge lines.
  const GeoCoord c[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                         {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  // Entries 4 to 7 are the square at z = 1, whose lines are the ones expected to be listed.
  const int ends[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                           {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  std::vector<OdcObject> lines;
  for (const auto& e : ends) {
    GeoCoord a = c[e[0]], b = c[e[1]];
    auto l = static_cast<OdcObject>(
        OdcSendFactoryMsg(LineClass, "new", OdcPtrArg(&a), OdcPtrArg(&b), OdcPtrArg("l")));
    OdcSendMsg(model, "add", l);
    lines.push_back(l);
  }
  // The top (z = 1) is missing.
  std::vector<OdcObject> five = {cube[0], cube[2], cube[3], cube[4], cube[5]};
  EXPECT_EQ(build(five), 1);
  EXPECT_EQ(OdcSendMsg(red, "closedRegion"), 0);
  EXPECT_EQ(OdcSendMsg(red, "searchForOpenEdges", model), 4);
  // A second search reports the four open edges again, but the list must still hold 4 curves and
  // not 8.
  EXPECT_EQ(OdcSendMsg(red, "searchForOpenEdges", model), 4);  // listed once
  int n = 0;
  OdcObject* objs = nullptr;
  ASSERT_EQ(OdcSendMsg(red, "getObjectsToRemove", OdcPtrArg(&n), OdcPtrArg(&objs)), 1);
  ASSERT_EQ(n, 4);
  std::vector<OdcObject> got(objs, objs + n), want(lines.begin() + 4, lines.begin() + 8);
  // Both lists are sorted because only their contents matter, not the order in which the open
  // edges were found.
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
  OdcSendMsg(red, "clearObjectList");
  EXPECT_EQ(OdcSendMsg(red, "getObjectsToRemove", OdcPtrArg(&n), OdcPtrArg(&objs)), 0);
}

TEST_F(RadialEdgeBuild, DuplicatedFaceIsRefusedAndMarked) {
  std::vector<OdcObject> cube = cube_patches(false);
  // The same corners in the same order as cube[0]. It comes last in the list, so the original is
  // already in when it is tried.
  OdcObject dup = plane_patch({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, "dup");
  extra.push_back(dup);
  cube.push_back(dup);
  EXPECT_EQ(build(cube), -1);
  EXPECT_EQ(normal_dir(dup), 1);
  // The loop stops before the duplicate: refusing it must not undo the marks of the six faces
  // already added.
  for (size_t i = 0; i + 1 < cube.size(); ++i) EXPECT_EQ(normal_dir(cube[i]), 2);
  int n = 0;
  OdcObject* objs = nullptr;
  ASSERT_EQ(OdcSendMsg(red, "getObjectsToRemove", OdcPtrArg(&n), OdcPtrArg(&objs)), 1);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(objs[0], dup);
}

TEST_F(RadialEdgeBuild, ObjectListHoldsEachObjectOnce) {
  OdcSendMsg(red, "clearObjectList");
  // AddToObjectList is given no owner, so the list is shared, and it is emptied before and after.
  // The handles are bare numbers that stand for no object.
  for (OdcObject h : {5u, 7u, 5u, 9u, 7u}) AddToObjectList(h);
  EXPECT_EQ(RadialEdgeObjectCount(), 3);
  OdcSendMsg(red, "clearObjectList");
  EXPECT_EQ(RadialEdgeObjectCount(), 0);
}

// The sample models, read from their model files.
TEST_F(RadialEdgeBuild, SampleModels) {
  struct Case {
    const char* file;
    int faces, edges, vertices;
  };
  // The counts fit Euler's formula: 16 - 32 + 16 = 0 for a block with one hole through it, and 6 -
  // 9 + 5 = 2 for a wedge without one.
  const Case cases[] = {{"block_hole.mod", 16, 32, 16}, {"wedge.mod", 5, 9, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    OdcObject m = static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new"));
    QemModel client = {m, 0, 0, 0};
    // Parsing has to stand between QemStartRead and QemEndRead, and the model is complete only
    // after the latter.
    QemStartRead(m);
    const std::string path = std::string(QEM_SAMPLE_DIR) + "/" + c.file;
    ASSERT_EQ(ParseFile(path.c_str(), &client), 1);
    QemEndRead();
    OdcSendMsg(red, "free");
    red = static_cast<OdcObject>(OdcSendFactoryMsg(RadialEdgeClass, "new"));
    EXPECT_EQ(OdcSendMsg(m, "addSurfaceToRED", red), 1);
    EXPECT_EQ(count(FACE), c.faces);
    EXPECT_EQ(count(EDGE), c.edges);
    EXPECT_EQ(count(VERTEX), c.vertices);
    EXPECT_NE(OdcSendMsg(red, "closedRegion"), 0);
    EXPECT_EQ(count(REGION), 2);  // the outer region and the solid
    // Every vertex lies at a point of the model.
    red_setmodel(GEO_MODEL);
    auto* first = static_cast<Vertex*>(red_g_b(FIRST, VERTEX));
    int mapped = 0;
    // The walk ends when the first vertex comes round again. It counts the vertices for which
    // GetVertQemObject finds a point in the model; for the block that must be all 16.
    for (Vertex* v = first; v != nullptr;) {
      OdcObject pt = 0;
      if (GetVertQemObject(m, v, &pt) != 0) ++mapped;
      v = static_cast<Vertex*>(red_g_b(NEXT, VERTEX));
      if (v == first) break;
    }
    if (std::string(c.file) == "block_hole.mod") {
      EXPECT_EQ(mapped, 16);
    }
    OdcSendMsg(m, "free");
  }
}

}  // namespace
