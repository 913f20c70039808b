// Triangular patches: a flat triangle through its node points, turning it
// over, extra boundary points, overlays and records.
#include <string>
#include <vector>

#include "Utl/utl_mem.h"
#include "qem/Gobj/bzapatch.h"
#include "qem/Gobj/qemrec.h"
#include "qem_testing.h"
#include "support/rec_window.h"

namespace {

// Builds triangular Bezier patches from ten node points and checks them through messages and
// through the object's record. The nodes run by rows of u: 0 to 3 have u = 0, 4 to 6 have u = 1/3,
// 7 and 8 have u = 2/3 and 9 has u = 1. The corners are therefore nodes 0, 3 and 9, and node 5 is
// the one inside. Extra points, corners, sides and the effect of reverse are all given in this
// numbering, so changing the order of the table breaks the expected values below.
const float node_uv[10][2] = {{0, 0},          {0, 1.f / 3},      {0, 2.f / 3},
                              {0, 1},          {1.f / 3, 0},      {1.f / 3, 1.f / 3},
                              {1.f / 3, 2.f / 3}, {2.f / 3, 0}, {2.f / 3, 1.f / 3},
                              {1, 0}};

// The flat triangle A + u (C - A) + v (B - A) in z = 1, A = (0, 0), B = (0, 2),
// C = (3, 0), sampled at the nodes.
std::vector<GeoPoint> flat_nodes() {
  std::vector<GeoPoint> pts;
  // Node 5 at (1/3, 1/3), for example, becomes (1, 2/3, 1).
  for (const auto& uv : node_uv) pts.push_back({3 * uv[0], 2 * uv[1], 1});
  return pts;
}

OdcObject bza(const std::vector<GeoPoint>& pts, const char* name = "bz") {
  return static_cast<OdcObject>(
      OdcSendFactoryMsg(BzaPatchClass, "new", OdcPtrArg(pts.data()), OdcPtrArg(name)));
}

// Gives direct access to the fields no message returns, such as normal_dir and extra_pts. The
// reference points into the object, so it must not be used after "free".
BzaPatchRec& rec(OdcObject h) { return *reinterpret_cast<BzaPatchRec*>(OdcObjectAddress(h)); }

TEST(QemBzaPatch, FlatTriangleThroughItsNodes) {
  std::vector<GeoPoint> pts = flat_nodes();
  OdcObject b = bza(pts);
  for (int k = 0; k < 10; ++k) {
    float u = node_uv[k][0], v = node_uv[k][1];
    GeoPoint p, n;
    OdcSendMsg(b, "evaluate", OdcPtrArg(&u), OdcPtrArg(&v), OdcPtrArg(&p));
    EXPECT_TRUE(qt::near(p, pts[std::size_t(k)], 1e-5f)) << "node " << k;
    // Shrinks and shifts the node so that the normal is taken inside the triangle: corner (1, 0)
    // becomes (0.92, 0.02), whose sum 0.94 stays below 1.
    u = node_uv[k][0] * 0.9f + 0.02f;
    v = node_uv[k][1] * 0.9f + 0.02f;
    OdcSendMsg(b, "normal", OdcPtrArg(&u), OdcPtrArg(&v), OdcPtrArg(&n));
    // Either side of the flat patch may be the front, so only the size of z is checked.
    EXPECT_NEAR(std::abs(n.z), 1.0f, 1e-5f) << "node " << k;
  }
  int num = 0;
  GeoPoint c[3];
  OdcSendMsg(b, "corners", OdcPtrArg(&num), OdcPtrArg(c));
  ASSERT_EQ(num, 3);
  EXPECT_TRUE(qt::near(c[0], pts[0]));
  EXPECT_TRUE(qt::near(c[1], pts[3]));
  EXPECT_TRUE(qt::near(c[2], pts[9]));
  float tol = 0;
  OdcSendMsg(b, "tolerance", OdcPtrArg(&tol));
  EXPECT_FLOAT_EQ(tol, 0.02f);
  // the centroid lies on the side between (1, 0) and (0, 1)
  EXPECT_TRUE(qt::near(rec(b).bpatch.centroid, {1.5f, 1, 1}));

  // The second argument is a direction, not an end point: z = 3 - 4t reaches the patch at z = 1
  // when t = 0.5. The point (0.5, 0.5) has u = 1/6 and v = 1/4, inside the triangle, while (3, 3)
  // has u = 1 and v = 1.5, outside it.
  GeoPickRec hit = qt::pick({0.5f, 0.5f, 3}, {0, 0, -4}, 0.01f, 0.01f);
  GeoPickRec miss = qt::pick({3, 3, 3}, {0, 0, -4}, 0.01f, 0.01f);
  float t = -1;
  EXPECT_EQ(OdcSendMsg(b, "hitTest", OdcPtrArg(&hit), OdcPtrArg(&t)), 1);
  EXPECT_NEAR(t, 0.5f, 1e-4f);
  EXPECT_EQ(OdcSendMsg(b, "hitTest", OdcPtrArg(&miss), OdcPtrArg(&t)), 0);
  OdcSendMsg(b, "free");
}

TEST(QemBzaPatch, ReverseTwiceRestoresAndFlagsBadExtraPoint) {
  OdcObject b = bza(flat_nodes());
  int extra[3] = {1, 4, 8};
  OdcSendMsg(b, "insertExtraPoints", 3, OdcPtrArg(extra));
  // Both arrays are copied before the patch is turned over, because the record's own values change
  // with "reverse".
  std::vector<GeoPoint> ctrl(rec(b).gobj.coords, rec(b).gobj.coords + 10);
  std::vector<GeoPoint> defs(rec(b).bpatch.coord_list, rec(b).bpatch.coord_list + 10);

  OdcSendMsg(b, "reverse");
  EXPECT_EQ(rec(b).bpatch.normal_dir, 1);
  // The map (u, v) to (u, 1 - u - v) exchanges nodes 1 and 2, 4 and 6, 7 and 8, so the extra
  // points 1, 4, 8 become 2, 6, 7.
  EXPECT_EQ(std::vector<int>(rec(b).bpatch.extra_pts, rec(b).bpatch.extra_pts + 3),
            (std::vector<int>{2, 6, 7}));
  // (u, v) -> (u, 1 - u - v): the corner (0, 0) moved to where (0, 1) was
  float u = 0, v = 0;
  GeoPoint p;
  OdcSendMsg(b, "evaluate", OdcPtrArg(&u), OdcPtrArg(&v), OdcPtrArg(&p));
  EXPECT_TRUE(qt::near(p, defs[3]));
  OdcSendMsg(b, "reverse");
  EXPECT_EQ(rec(b).bpatch.normal_dir, 2);
  for (int k = 0; k < 10; ++k) {
    // The tolerance is 0: turning over twice must give back the same numbers, without rounding.
    EXPECT_TRUE(qt::near(rec(b).gobj.coords[k], ctrl[std::size_t(k)], 0));
    EXPECT_TRUE(qt::near(rec(b).bpatch.coord_list[k], defs[std::size_t(k)], 0));
  }
  EXPECT_EQ(std::vector<int>(rec(b).bpatch.extra_pts, rec(b).bpatch.extra_pts + 3),
            (std::vector<int>{1, 4, 8}));

  // Node 5 is the inner node and lies on no side. The patch is still turned over; the message is
  // printed and the 5 is kept.
  int bad = 5;
  OdcSendMsg(b, "insertExtraPoints", 1, OdcPtrArg(&bad));
  ::testing::internal::CaptureStdout();
  OdcSendMsg(b, "reverse");
  // The message may still sit in the stdio buffer, so it is flushed before the captured text is
  // read.
  std::fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Incorrect extra boundary point for Bezier surface.\n");
  EXPECT_EQ(rec(b).bpatch.normal_dir, 1);
  EXPECT_EQ(rec(b).bpatch.extra_pts[0], 5);
  OdcSendMsg(b, "free");
}

TEST(QemBzaPatch, OverlayAndBoundaryCurves) {
  std::vector<GeoPoint> pts = flat_nodes();
  OdcObject b = bza(pts);
  // Corners 0 and 9 span the side v = 0, from (0, 0, 1) to (3, 0, 1). The fourth of the seven
  // points is its middle, at x = 1.5.
  GeoPoint ends[2] = {pts[0], pts[9]};
  GeoCurve cv = {0, nullptr};
  ASSERT_EQ(OdcSendMsg(b, "overlayCurve", OdcPtrArg(ends), OdcPtrArg(&cv)), 1);
  ASSERT_EQ(cv.npts, 7);
  EXPECT_TRUE(qt::near(cv.pts[0], pts[0], 1e-4f));
  EXPECT_TRUE(qt::near(cv.pts[6], pts[9], 1e-4f));
  EXPECT_TRUE(qt::near(cv.pts[3], {1.5f, 0, 1}, 1e-4f));
  utl_free(cv.pts);

  int n = 0;
  GeoCurve* sides = nullptr;
  OdcSendMsg(b, "boundCurves", OdcPtrArg(&n), OdcPtrArg(&sides));
  ASSERT_EQ(n, 3);
  // Start and end node of each side, in the order the patch returns them: v = 0, then u = 0, then
  // the slanted side from node 9 to node 3.
  const int ends_of[3][2] = {{0, 9}, {0, 3}, {9, 3}};
  for (int s = 0; s < 3; ++s) {
    ASSERT_EQ(sides[s].npts, 4);
    EXPECT_TRUE(qt::near(sides[s].pts[0], pts[std::size_t(ends_of[s][0])], 1e-5f)) << s;
    EXPECT_TRUE(qt::near(sides[s].pts[3], pts[std::size_t(ends_of[s][1])], 1e-5f)) << s;
    // Each side has its own point array, which the caller frees before the array of curves that
    // holds the pointers.
    utl_free(sides[s].pts);
  }
  utl_free(sides);
  OdcSendMsg(b, "free");
}

TEST(QemBzaPatch, ScriptReportAndRecord) {
  std::vector<GeoPoint> pts(10);
  for (int k = 0; k < 10; ++k) pts[std::size_t(k)] = {node_uv[k][0], node_uv[k][1], 0};
  OdcObject b = bza(pts, "tri");
  int extra[2] = {1, 7};
  OdcSendMsg(b, "insertExtraPoints", 2, OdcPtrArg(extra));
  std::string s = qt::script(b);
  EXPECT_EQ(s.substr(0, 27), "define tri_patch tri = 2 {\n");
  // Only the start and end of the script are fixed here; the coefficients between them are left
  // open. The extra points stand in the second pair of braces.
  const std::string tail = "\n\t} { 1 7 } { exterior }\n\n";
  ASSERT_GE(s.size(), tail.size());
  EXPECT_EQ(s.substr(s.size() - tail.size()), tail);

  std::string r = qt::written([&](FILE* f) { OdcSendMsg(b, "report", OdcPtrArg(f), 1); });
  EXPECT_EQ(r.substr(0, 9), "tri\t6\n2\n ");
  EXPECT_EQ(r.substr(r.size() - 4), "1\n7\n");
  r = qt::written([&](FILE* f) { OdcSendMsg(b, "report", OdcPtrArg(f), 0); });
  EXPECT_EQ(r.substr(0, 6), "tri\t3\n");

  QemPatchClass_ w{};
  OdcSendMsg(b, "setMaterial", 4);
  OdcSendMsg(b, "xDR_Write", OdcPtrArg(&w), -1);
  EXPECT_EQ(w.patch_type, QEM_PATCH_TRIANGULAR);
  EXPECT_EQ(w.num_coord, 10);
  EXPECT_EQ(w.num_extra, 2);
  // The object read from the record must write the same script as the one that filled it, and keep
  // material 4, which is asked for separately.
  OdcObject c = static_cast<OdcObject>(OdcSendFactoryMsg(BzaPatchClass, "xDR_Read", OdcPtrArg(&w)));
  ASSERT_NE(c, 0u);
  EXPECT_EQ(qt::script(c), s);
  EXPECT_EQ(OdcSendMsg(c, "getMaterial"), 4);
  // a record with another count of points is refused
  w.num_coord = 9;
  EXPECT_EQ(OdcSendFactoryMsg(BzaPatchClass, "xDR_Read", OdcPtrArg(&w)), 0);
  // The record's arrays are freed by the test, and only after both reads have used them.
  utl_free(w.coords);
  utl_free(w.extra_pts);

  OdcObject d = static_cast<OdcObject>(OdcSendMsg(b, "duplicate", OdcPtrArg("tri")));
  // The source is freed before the copy is used, so the copy may not lean on the source's memory.
  OdcSendMsg(b, "free");
  EXPECT_EQ(qt::script(d), s);

  kt::RecWindow win;
  OdcSendMsg(d, "display", win.handle, 1, 1, 0);
  auto v = win.of("addVectors");
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].pts.size(), 4u);
  EXPECT_EQ(v[1].pts.size(), 6u);
  OdcSendMsg(c, "free");
  OdcSendMsg(d, "free");
}

}  // namespace
