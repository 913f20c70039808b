// Spline patches: the net of a small grid, overlays across spans, picking
// a degenerate patch, turning over, mirroring and the records.
#include <string>
#include <vector>

#include "Utl/utl_mem.h"
#include "qem/Gobj/qemrec.h"
#include "qem/Gobj/splpatch.h"
#include "qem_testing.h"
#include "support/echo_state.h"
#include "support/rec_window.h"

namespace {

// A grid of nu x nv points (i * dx, j, z(i, j)), row by row in v.
std::vector<GeoPoint> grid(int nu, int nv, float dx = 1, float bump = 0) {
  std::vector<GeoPoint> pts;
  // Rows run along u, so point (i, j) sits at index j * nu + i. In a 2 x 2 grid pts[1] is the u
  // neighbour of pts[0] and pts[2] the v neighbour; the corner test below relies on this order.
  for (int j = 0; j < nv; ++j)
    for (int i = 0; i < nu; ++i) pts.push_back({float(i) * dx, float(j), bump * float(i * j)});
  return pts;
}

// Several callers pass a temporary grid, whose points are gone once the calling statement ends.
// The caller has to send "free" to the returned handle.
OdcObject spl(int nu, int nv, const std::vector<GeoPoint>& pts, const char* name = "sp") {
  return static_cast<OdcObject>(OdcSendFactoryMsg(SplPatchClass, "new", nu, nv,
                                                  OdcPtrArg(pts.data()), OdcPtrArg(name)));
}

// Gives a view of the object's own storage, not a copy: a reference taken once shows what later
// messages change, and must not be used after "free".
SplPatchRec& rec(OdcObject h) { return *reinterpret_cast<SplPatchRec*>(OdcObjectAddress(h)); }

GeoPoint eval(OdcObject p, float u, float v) {
  GeoPoint out;
  OdcSendMsg(p, "evaluate", OdcPtrArg(&u), OdcPtrArg(&v), OdcPtrArg(&out));
  return out;
}

template <class F>
std::string echoed(F fn) {
  // Declared before the capture, so both echo globals are changed within its lifetime and it is
  // destroyed only after qt::written has returned the text.
  kt::EchoState keep;
  return qt::written([&](FILE* f) {
    print_echo = 1;
    echo_file = f;
    fn();
  });
}

TEST(QemSplPatch, TwoByTwoGridMakesAFourByFourNet) {
  std::vector<GeoPoint> pts = grid(2, 2, 2);
  OdcObject p = spl(2, 2, pts);
  const SplPatchRec& r = rec(p);
  EXPECT_EQ(r.gobj.num_c, 16u);
  EXPECT_EQ(r.spatch.extnd_u, 3);
  // Two points make one span, 0 to 1, and the knots go on in unit steps two further on each side.
  // The spacing dx = 2 stretches x but leaves the knots alone.
  EXPECT_EQ(std::vector<float>(r.spatch.u, r.spatch.u + 6),
            (std::vector<float>{-2, -1, 0, 1, 2, 3}));
  EXPECT_EQ(std::vector<float>(r.spatch.v, r.spatch.v + 6),
            (std::vector<float>{-2, -1, 0, 1, 2, 3}));
  int n = 0;
  GeoPoint c[4];
  OdcSendMsg(p, "corners", OdcPtrArg(&n), OdcPtrArg(c));
  ASSERT_EQ(n, 4);
  // The corners go round the edge, v first, while the grid is stored in rows, hence the indices 0,
  // 2, 3, 1.
  const GeoPoint want[4] = {pts[0], pts[2], pts[3], pts[1]};  // (0,0) (0,1) (1,1) (1,0)
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(qt::near(c[k], want[k], 1e-5f)) << k;
  // The mean of the corners: x is (0 + 0 + 2 + 2) / 4 = 1 and y is (0 + 1 + 1 + 0) / 4 = 0.5.
  EXPECT_TRUE(qt::near(r.spatch.centroid, {1, 0.5f, 0}, 1e-5f));

  std::string report = qt::written([&](FILE* f) { OdcSendMsg(p, "report", OdcPtrArg(f), 0); });
  EXPECT_EQ(report.substr(0, 13), "sp\t2\n1 1 0\n  ");
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 6);
  std::string script = qt::script(p);
  EXPECT_EQ(script.substr(0, 26), "define patch sp = 2 2 0 {\n");
  EXPECT_EQ(std::count(script.begin(), script.end(), '{'), 6);
  OdcSendMsg(p, "free");
}

TEST(QemSplPatch, ReportCodeTable) {
  // The code is 2 only when both the interior flag and the requested type are 0. Either one alone
  // gives 5, and both together still give 5.
  struct Case {
    int interior, type, code;
  } cases[] = {{0, 0, 2}, {0, 1, 5}, {1, 0, 5}, {1, 1, 5}};
  OdcObject p = spl(2, 2, grid(2, 2));
  for (const Case& c : cases) {
    // The flag belongs to the patch, which all rows share, so it is set again for each row.
    OdcSendMsg(p, "setInteriorFlag", c.interior);
    std::string r = qt::written([&](FILE* f) { OdcSendMsg(p, "report", OdcPtrArg(f), c.type); });
    EXPECT_EQ(r.substr(0, 5), "sp\t" + std::to_string(c.code) + "\n")
        << c.interior << " " << c.type;
  }
  OdcSendMsg(p, "free");
}

TEST(QemSplPatch, OverlayStepsFollowTheSpansCrossed) {
  OdcObject p = spl(26, 2, grid(26, 2));
  // A curve gets one point more than the spans it touches. From x = 0.2 to 1.1 it touches spans 0
  // and 1, so 3 points; from 0.2 to 24.9 it touches all 25 spans, so 26.
  struct Case {
    GeoPoint a, b;
    int npts;
  } cases[] = {{{0.2f, 0.5f, 0}, {1.1f, 0.5f, 0}, 3}, {{0.2f, 0.5f, 0}, {24.9f, 0.5f, 0}, 26}};
  for (const Case& c : cases) {
    GeoPoint ends[2] = {c.a, c.b};
    GeoCurve cv = {0, nullptr};
    ASSERT_EQ(OdcSendMsg(p, "overlayCurve", OdcPtrArg(ends), OdcPtrArg(&cv)), 1);
    EXPECT_EQ(cv.npts, c.npts);
    EXPECT_TRUE(qt::near(cv.pts[0], c.a, 1e-3f));
    EXPECT_TRUE(qt::near(cv.pts[cv.npts - 1], c.b, 1e-3f));
    utl_free(cv.pts);
  }
  // the boundary of a long patch: 26 points along u, 2 along v
  int n = 0;
  GeoCurve* sides = nullptr;
  OdcSendMsg(p, "boundCurves", OdcPtrArg(&n), OdcPtrArg(&sides));
  ASSERT_EQ(n, 4);
  EXPECT_EQ(sides[0].npts, 26);
  EXPECT_EQ(sides[2].npts, 2);
  // Sides 0 and 1 run along u and side 2 along v. Side 1 is the v = 1 edge in rising u, so its
  // last point is the grid's far corner.
  EXPECT_TRUE(qt::near(sides[1].pts[25], {25, 1, 0}, 1e-4f));
  // Each side has its own point array, released before the array of curves that holds the pointers
  // to them.
  for (int s = 0; s < 4; ++s) utl_free(sides[s].pts);
  utl_free(sides);
  OdcSendMsg(p, "free");
}

TEST(QemSplPatch, CoincidentCornersGiveZeroToleranceAndPickDiagnostics) {
  std::vector<GeoPoint> same(4, GeoPoint{1, 1, 1});
  OdcObject p = spl(2, 2, same);
  // Starts at a value no check expects, so a message that leaves it unwritten fails the test.
  float tol = -1;
  OdcSendMsg(p, "tolerance", OdcPtrArg(&tol));
  EXPECT_EQ(tol, 0.0f);
  GeoPickRec miss = qt::pick({5, 5, 5}, {0, 0, -10}, 0.01f, 0.01f);
  float t = -1;
  std::string out = echoed([&] {
    EXPECT_EQ(OdcSendMsg(p, "hitTest", OdcPtrArg(&miss), OdcPtrArg(&t)), 0);
  });
  // (the spline routines report the vanishing normal before)
  const std::string lines = "NULL surface area ?\nSurface corner seperation < 1.0e-12\n";
  // Stops the test before the subtraction below, which would wrap round in unsigned arithmetic if
  // the output were shorter than the two lines.
  ASSERT_GE(out.size(), lines.size());
  EXPECT_EQ(out.substr(out.size() - lines.size()), lines);
  OdcSendMsg(p, "free");

  // an ordinary patch misses quietly and hits inside
  OdcObject q = spl(3, 3, grid(3, 3));
  GeoPickRec hit = qt::pick({1, 1, 5}, {0, 0, -10}, 0.01f, 0.01f);
  EXPECT_EQ(echoed([&] { EXPECT_EQ(OdcSendMsg(q, "hitTest", OdcPtrArg(&miss), OdcPtrArg(&t)), 0); }),
            "");
  EXPECT_EQ(OdcSendMsg(q, "hitTest", OdcPtrArg(&hit), OdcPtrArg(&t)), 1);
  // The pick starts at z = 5 and moves by -10 in z, so it meets the plane z = 0 at 5 / 10 = 0.5.
  EXPECT_NEAR(t, 0.5f, 1e-4f);
  OdcSendMsg(q, "free");
}

TEST(QemSplPatch, ReverseTwiceRestoresAndMirrorInPlane) {
  OdcObject p = spl(3, 2, grid(3, 2, 1, 0.5f));
  // Two (u, v) index pairs, (0, 1) and (2, 0); the message takes the number of pairs, not of ints.
  int pairs[4] = {0, 1, 2, 0};
  OdcSendMsg(p, "insertExtraPoints", 2, OdcPtrArg(pairs));
  const SplPatchRec& r = rec(p);
  // Copies are needed here because r follows the live patch, which the reversals below change.
  std::vector<GeoPoint> net(r.gobj.coords, r.gobj.coords + r.gobj.num_c);
  std::vector<GeoPoint> data(r.spatch.coord_list, r.spatch.coord_list + 6);
  GeoPoint before = eval(p, 0.25f, 0.5f);
  OdcSendMsg(p, "reverse");
  EXPECT_EQ(r.spatch.normal_dir, 1);
  // The parameters 0.25 and 0.75 add up to 1 although the patch is three points wide, so u is a
  // fraction of the whole width and reversing maps it to 1 - u.
  EXPECT_TRUE(qt::near(eval(p, 0.75f, 0.5f), before, 1e-5f));
  // With three points along u, index i becomes 2 - i: the pairs' u indices 0 and 2 change places.
  EXPECT_EQ(r.spatch.extra_pts[0], 2);
  EXPECT_EQ(r.spatch.extra_pts[2], 0);
  OdcSendMsg(p, "reverse");
  EXPECT_EQ(r.spatch.normal_dir, 2);
  OdcSendMsg(p, "reverse");
  EXPECT_EQ(r.spatch.normal_dir, 1);
  // The fourth reversal makes the number even; after the third the net is still turned over, and
  // the exact comparisons below would fail.
  OdcSendMsg(p, "reverse");
  for (std::size_t k = 0; k < net.size(); ++k) EXPECT_TRUE(qt::near(r.gobj.coords[k], net[k], 0));
  for (std::size_t k = 0; k < data.size(); ++k)
    EXPECT_TRUE(qt::near(r.spatch.coord_list[k], data[k], 0));
  EXPECT_EQ(std::vector<int>(r.spatch.extra_pts, r.spatch.extra_pts + 4),
            std::vector<int>(pairs, pairs + 4));

  OdcObject flat = spl(2, 2, grid(2, 2));
  float zero = 0;
  int on_plane = -1;
  OdcSendMsg(flat, "mirror", 2, OdcPtrArg(&zero), OdcPtrArg(&on_plane));
  EXPECT_EQ(on_plane, 1);
  // The plane z = 0.5 takes the patch from z = 0 to 2 * 0.5 - 0 = 1. The flag still holds 1 from
  // the first mirror, so reading 0 shows that it is written in both cases.
  float half = 0.5f;
  OdcSendMsg(flat, "mirror", 2, OdcPtrArg(&half), OdcPtrArg(&on_plane));
  EXPECT_EQ(on_plane, 0);
  EXPECT_TRUE(qt::near(eval(flat, 0.5f, 0.5f), {0.5f, 0.5f, 1}, 1e-5f));
  OdcSendMsg(flat, "free");
  OdcSendMsg(p, "free");
}

TEST(QemSplPatch, RecordRoundTripAndCentroid) {
  OdcObject p = spl(3, 2, grid(3, 2, 1, 0.5f), "surf");
  int pairs[2] = {1, 0};
  OdcSendMsg(p, "insertExtraPoints", 1, OdcPtrArg(pairs));
  OdcSendMsg(p, "setMaterial", 2);
  QemPatchClass_ w{};
  OdcSendMsg(p, "xDR_Write", OdcPtrArg(&w), 3);
  EXPECT_EQ(w.patch_type, QEM_PATCH_SPLINE);
  // The record counts single ints, so one inserted pair gives 2.
  EXPECT_EQ(w.num_extra, 2);
  EXPECT_EQ(w.num_u, 3);

  GeoPoint real = rec(p).spatch.centroid;
  w.centroid = {7, 8, 9};
  OdcObject kept = static_cast<OdcObject>(OdcSendFactoryMsg(SplPatchClass, "xDR_Read", OdcPtrArg(&w)));
  ASSERT_NE(kept, 0u);
  EXPECT_TRUE(qt::near(rec(kept).spatch.centroid, {7, 8, 9}, 0));
  // An all-zero centroid makes the reader work it out from the points, whereas the non-zero one
  // above was taken as given, even though it is wrong for this grid.
  w.centroid = {0, 0, 0};
  OdcObject fresh = static_cast<OdcObject>(OdcSendFactoryMsg(SplPatchClass, "xDR_Read", OdcPtrArg(&w)));
  ASSERT_NE(fresh, 0u);
  EXPECT_TRUE(qt::near(rec(fresh).spatch.centroid, real, 1e-6f));
  EXPECT_EQ(qt::script(fresh), qt::script(p));
  EXPECT_EQ(OdcSendMsg(fresh, "getMaterial"), 2);
  // a grid that does not match its point count is refused
  w.num_coord = 5;
  // The 3 x 2 grid needs six points, so a count of 5 yields the null handle instead of a patch.
  EXPECT_EQ(OdcSendFactoryMsg(SplPatchClass, "xDR_Read", OdcPtrArg(&w)), 0);
  // The test releases the record's arrays while the patches read from it are still in use, so
  // those must not depend on them.
  utl_free(w.coords);
  utl_free(w.extra_pts);

  OdcObject d = static_cast<OdcObject>(OdcSendMsg(p, "duplicate", OdcPtrArg("surf")));
  // The original goes first, so the checks that follow show that the duplicate stands on its own.
  OdcSendMsg(p, "free");
  EXPECT_EQ(qt::script(d), qt::script(fresh));
  std::string s = qt::script(d);
  EXPECT_NE(s.find("\n\t} {  1 0 } { exterior }\n"), std::string::npos) << s;

  kt::RecWindow win;
  OdcSendMsg(d, "display", win.handle, 1, 1, 0);
  auto v = win.of("addVectors");
  // Asserted rather than expected, because the lines below index up to v[4].
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[0].pts.size(), 3u);
  EXPECT_EQ(v[2].pts.size(), 2u);
  EXPECT_EQ(v[4].pts.size(), 8u);
  // Drops the calls of the first display, so the count below covers the second one alone.
  win.calls.clear();
  OdcSendMsg(d, "display", win.handle, 1, 1, 1);
  EXPECT_EQ(win.of("addPolygon").size(), 4u);  // two cells, twice
  for (OdcObject h : {kept, fresh, d}) OdcSendMsg(h, "free");
}

}  // namespace
