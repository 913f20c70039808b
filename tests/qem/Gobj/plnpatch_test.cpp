// Planar patches: corners and tolerance, planarity, records, picking after
// a move, orientation flags and drawing.
#include <cstring>
#include <string>
#include <vector>

#include "Utl/utl_mem.h"
#include "qem/Gobj/plnpatch.h"
#include "qem/Gobj/qemrec.h"
#include "qem_testing.h"
#include "support/rec_window.h"

namespace {

// Corners go in as one array, and their order fixes V0, V1 and so on for the evaluation and the
// boundary curves. A result of 0 means that the patch was refused.
OdcObject pln(const std::vector<GeoPoint>& v, const char* name = "pp") {
  return static_cast<OdcObject>(OdcSendFactoryMsg(PlnPatchClass, "new", int(v.size()),
                                                  OdcPtrArg(v.data()), OdcPtrArg(name)));
}

// Asks the patch for its chief corners, which need not be all its vertices: the pentagon below
// yields three.
std::vector<GeoPoint> corners(OdcObject p) {
  int n = -1;
  // Room for four corners, so the selector must report from 0 to 4 in n before the range is copied
  // out.
  GeoPoint c[4];
  OdcSendMsg(p, "corners", OdcPtrArg(&n), OdcPtrArg(c));
  return std::vector<GeoPoint>(c, c + n);
}

float tolerance(OdcObject p) {
  float t = -1;
  OdcSendMsg(p, "tolerance", OdcPtrArg(&t));
  return t;
}

// Listed around the boundary from the origin. V2 is the corner diagonally opposite V0, which
// matters for the evaluation.
const std::vector<GeoPoint> square2 = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};

// Angles 90, 90, 150, 150, 60 in vertex order.
const std::vector<GeoPoint> pentagon = {
    {0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1.5f, 1.8660254f, 0}, {0, 2.7320508f, 0}};

TEST(QemPlnPatch, CornersAndToleranceTable) {
  struct Case {
    const char* what;
    std::vector<GeoPoint> verts;
    std::vector<GeoPoint> corners;
    float tol;
  } cases[] = {
      {"square of side 2", square2, square2, 0.02f},
      {"square of side 0.5",
       {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}, {0, 0.5f, 0}},
       {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}, {0, 0.5f, 0}},
       0.01f},
      // sharpest first; the two equal right angles both give vertex 0
      {"pentagon", pentagon, {pentagon[4], pentagon[0], pentagon[0]}, 0.0f},
  };
  // For side 2 the tolerance is a hundredth of the side. The same share of side 0.5 would be
  // 0.005, but 0.01 is expected, so the value does not simply shrink with the patch. For the
  // pentagon two of the three corners coincide and 0 is expected.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdcObject p = pln(c.verts);
    ASSERT_NE(p, 0u);
    std::vector<GeoPoint> got = corners(p);
    // The sizes must agree before the loop, which indexes both lists by the length of the first.
    ASSERT_EQ(got.size(), c.corners.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(qt::near(got[i], c.corners[i]));
    EXPECT_NEAR(tolerance(p), c.tol, 1e-7f);
    OdcSendMsg(p, "free");
  }
}

TEST(QemPlnPatch, CentroidAndEvaluate) {
  OdcObject p = pln(square2);
  GeoPoint c;
  // The centroid is read straight from the record. The reference stays usable only until the patch
  // is freed.
  const auto& rec = *reinterpret_cast<PlnPatchRec*>(OdcObjectAddress(p));
  c = rec.ppatch.centroid;
  EXPECT_TRUE(qt::near(c, {1, 1, 0}));
  // Worked through: 0.25 (2,0,0) + 0.5 (2,2,0) = (1.5,1,0). The v direction is the diagonal to V2,
  // not the side to V3.
  float u = 0.25f, v = 0.5f;
  GeoPoint out;
  OdcSendMsg(p, "evaluate", OdcPtrArg(&u), OdcPtrArg(&v), OdcPtrArg(&out));
  EXPECT_TRUE(qt::near(out, {1.5f, 1, 0}));  // V0 + u (V1 - V0) + v (V2 - V0)
  OdcSendMsg(p, "free");
}

TEST(QemPlnPatch, NonPlanarRefusedWithMessage) {
  // The program heap announces its first region on standard output: have it
  // made before capturing, so the text holds only what the patch says.
  utl_free(utl_malloc(8));
  ::testing::internal::CaptureStdout();
  // Three corners lie in z = 0 and the fourth is off by 0.001, which is already too much for a
  // patch of side 1.
  OdcObject p = pln({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.001f}});
  // The message may still be in the stdio buffer; it has to reach the captured descriptor before
  // the text is read.
  std::fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Polygon created but points are not planar!\n");
  EXPECT_EQ(p, 0u);
  // a triangle is never tested
  OdcObject t = pln({{0, 0, 0}, {1, 0, 0}, {1, 1, 3}});
  EXPECT_NE(t, 0u);
  OdcSendMsg(t, "free");
}

TEST(QemPlnPatch, ReportScriptAndRecordRoundTrip) {
  // A right triangle. The second report column is 1 here and becomes 4 in two ways: through the
  // last argument of "report", or through the interior flag with that argument at 0.
  OdcObject p = pln({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, "tri");
  EXPECT_EQ(qt::written([&](FILE* f) { OdcSendMsg(p, "report", OdcPtrArg(f), 0); }),
            "tri\t1\t3\n"
            "               0                0                0\n"
            "               1                0                0\n"
            "               1                1                0\n");
  EXPECT_EQ(qt::written([&](FILE* f) { OdcSendMsg(p, "report", OdcPtrArg(f), 1); })
                .substr(0, 7),
            "tri\t4\t3");
  // From here on the flag stays set: it also shows as "interior" in the script and as 1 in the
  // binary record.
  OdcSendMsg(p, "setInteriorFlag", 1);
  EXPECT_EQ(qt::written([&](FILE* f) { OdcSendMsg(p, "report", OdcPtrArg(f), 0); })
                .substr(0, 7),
            "tri\t4\t3");
  EXPECT_EQ(qt::script(p),
            "define pln_patch tri = 3 {\n"
            "\t{                0                0                0 }\n"
            "\t{                1                0                0 }\n"
            "\t{                1                1                0 }\n\t} { interior }\n\n");

  // Material and normal direction are set before the record is written, so that each field checked
  // below holds a value a default would be unlikely to match.
  OdcSendMsg(p, "setMaterial", 7);
  OdcSendMsg(p, "setNormal", 2);
  QemPatchClass_ r{};
  // The last argument is the group number, which is stored in the record as given.
  OdcSendMsg(p, "xDR_Write", OdcPtrArg(&r), 5);
  EXPECT_EQ(r.patch_type, QEM_PATCH_PLANAR);
  EXPECT_EQ(r.num_coord, 3);
  EXPECT_EQ(r.group, 5);
  EXPECT_EQ(r.material, 7);
  EXPECT_EQ(r.interior, 1);
  EXPECT_EQ(r.normal_dir, 2);
  EXPECT_STREQ(r.name, "tri");

  // A zero centroid in the record is recomputed as the midpoint of V1 and V2.
  r.centroid = {0, 0, 0};
  OdcObject q = static_cast<OdcObject>(OdcSendFactoryMsg(PlnPatchClass, "xDR_Read", OdcPtrArg(&r)));
  ASSERT_NE(q, 0u);
  const auto& qr = *reinterpret_cast<PlnPatchRec*>(OdcObjectAddress(q));
  // With V1 = (1,0,0) and V2 = (1,1,0) the midpoint is (1, 0.5, 0). The mean of the three corners
  // would have been (2/3, 1/3, 0), so the two rules can be told apart.
  EXPECT_TRUE(qt::near(qr.ppatch.centroid, {1, 0.5f, 0}));
  EXPECT_EQ(OdcSendMsg(q, "getMaterial"), 7);
  EXPECT_EQ(OdcSendMsg(q, "getInteriorFlag"), 1);
  EXPECT_EQ(qt::script(q), qt::script(p));
  // The writer leaves the coordinate array to its caller. It is released only here because the
  // reader needs it, and it goes back through the program's own heap.
  utl_free(r.coords);
  OdcSendMsg(p, "free");
  OdcSendMsg(q, "free");
}

TEST(QemPlnPatch, PickFollowsTranslateAndReverseTogglesNormal) {
  OdcObject p = pln(square2);
  // Both rays fall from z = 10 along -20 and so meet z = 0 at t = 0.5. The first stands over the
  // patch as built, the second over its place after the shift by 10 in x.
  GeoPickRec at_old = qt::pick({1, 1, 10}, {0, 0, -20}, 0.01f, 0.01f);
  GeoPickRec at_new = qt::pick({11, 1, 10}, {0, 0, -20}, 0.01f, 0.01f);
  float t = -1;
  EXPECT_EQ(OdcSendMsg(p, "hitTest", OdcPtrArg(&at_old), OdcPtrArg(&t)), 1);
  EXPECT_NEAR(t, 0.5f, 1e-6f);
  GeoPoint d = {10, 0, 0};
  OdcSendMsg(p, "translate", OdcPtrArg(&d));
  // The old ray must now miss. That fails if the shift moves the stored coordinates but not the
  // polygon used for picking.
  EXPECT_EQ(OdcSendMsg(p, "hitTest", OdcPtrArg(&at_old), OdcPtrArg(&t)), 0);
  EXPECT_EQ(OdcSendMsg(p, "hitTest", OdcPtrArg(&at_new), OdcPtrArg(&t)), 1);
  // The centroid moves too, from (1,1,0) to (11,1,0), right under the second ray.
  EXPECT_EQ(OdcSendMsg(p, "hitCentroid", OdcPtrArg(&at_new), OdcPtrArg(&t)), 1);

  const auto& r = *reinterpret_cast<PlnPatchRec*>(OdcObjectAddress(p));
  std::vector<int> dirs;
  // The reference r sees each change without being fetched again. The first reversal gives 1,
  // after which the value alternates between 2 and 1.
  for (int i = 0; i < 3; ++i) {
    OdcSendMsg(p, "reverse");
    dirs.push_back(r.ppatch.normal_dir);
  }
  EXPECT_EQ(dirs, (std::vector<int>{1, 2, 1}));
  // Three reversals leave the vertex order turned round, so the first vertex is the former last
  // one, (0,2,0) shifted to (10,2,0).
  EXPECT_TRUE(qt::near(r.gobj.coords[0], {10, 2, 0}));
  EXPECT_TRUE(qt::near(r.ppatch.poly.verts[0], {10, 2, 0}));  // rebuilt with the order
  EXPECT_EQ(OdcSendMsg(p, "hitTest", OdcPtrArg(&at_new), OdcPtrArg(&t)), 1);
  OdcSendMsg(p, "free");
}

TEST(QemPlnPatch, BoundCurvesDuplicateAndDisplay) {
  OdcObject p = pln(square2, "sq");
  int n = 0;
  GeoCurve* cv = nullptr;
  OdcSendMsg(p, "boundCurves", OdcPtrArg(&n), OdcPtrArg(&cv));
  ASSERT_EQ(n, 4);
  // Curve i runs from vertex i to the next one, and the last curve closes the loop from V3 back to
  // V0.
  EXPECT_TRUE(qt::near(cv[3].pts[0], square2[3]));
  EXPECT_TRUE(qt::near(cv[3].pts[1], square2[0]));
  // The caller owns the curve array and the point array of each curve. The points have to go
  // first, while the curves that refer to them still exist.
  for (int i = 0; i < n; ++i) utl_free(cv[i].pts);
  utl_free(cv);

  OdcSendMsg(p, "setMaterial", 3);
  OdcObject c = static_cast<OdcObject>(OdcSendMsg(p, "duplicate", OdcPtrArg("copy")));
  OdcSendMsg(p, "free");  // the copy owns its polygon
  EXPECT_EQ(OdcSendMsg(c, "getMaterial"), 3);
  EXPECT_EQ(corners(c).size(), 4u);
  GeoPickRec hit = qt::pick({1, 1, 10}, {0, 0, -20}, 0.01f, 0.01f);
  float t;
  EXPECT_EQ(OdcSendMsg(c, "hitTest", OdcPtrArg(&hit), OdcPtrArg(&t)), 1);

  kt::RecWindow w;
  OdcSendMsg(c, "display", w.handle, 1, 1, 0);  // wireframe: outline, 4 normals
  ASSERT_EQ(w.of("addVectors").size(), 5u);
  // Four corners give five outline points because the loop is closed.
  EXPECT_EQ(w.of("addVectors")[0].pts.size(), 5u);
  // Emptied so that the counts below cover the shaded drawing alone.
  w.calls.clear();
  OdcSendMsg(c, "setNormal", 2);
  OdcSendMsg(c, "display", w.handle, 1, 1, 1);  // shaded: the face, then the mark colour
  auto polys = w.of("addPolygon");
  ASSERT_EQ(polys.size(), 2u);
  EXPECT_EQ(polys[1].ints.back(), 2);
  OdcSendMsg(c, "free");
}

}  // namespace
