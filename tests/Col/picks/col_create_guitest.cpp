// The edge-creation collector on a real modelling window: clicks on two
// vertices of a small box put a red marker cube round each point of the
// new edge; the cubes stay as the echo of the delivered points and go
// with the collector.
#include <gtest/gtest.h>

#include <string>

#include "Col/col_picks.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_newgeom.h"
#include "Col/picks/col_pick_fixture.h"
#include "Gsw/gsw_window.h"
#include "support/geo_models.h"

namespace {

bool Red(gt::Rgb8 c) { return c.r > 195 && c.g < 62 && c.b < 62; }
bool Green(gt::Rgb8 c) { return c.g > 195 && c.r < 62 && c.b < 62; }

// Whether the colour shows within 4 pixels of where p shows.
bool Near(gt::WindowScope& w, const GeoPoint& p, bool (*test)(gt::Rgb8)) {
  const float at[3] = {p.x, p.y, p.z};
  return w.NearPoint(at, 4, test);
}

class ColCreateWindow : public kt::ColPickTest {};

TEST_F(ColCreateWindow, ClickedPointsOfANewEdgeAreMarkedUntilTheCollectorGoes) {
  const GeoPoint lo{0.1f, -0.3f, -0.1f}, hi{0.35f, -0.05f, 0.15f};
  kt::GeoSolid box = kt::geo_cube(lo, hi);
  ASSERT_TRUE(box.ok);
  // Two front corners (largest z) seen along the view axis.
  const GeoPoint a{lo.x, lo.y, hi.z}, b{hi.x, hi.y, hi.z};
  gt::WindowScope w(gt::WindowScope::kPickArea);
  kt::Delivered got;
  ColObj col = ColInterp(&CreateEdge, nullptr, kt::KeepDelivered, &got, nullptr);
  EXPECT_FALSE(Near(w, a, Red));
  w.ClickAt(a.x, a.y, a.z);
  ASSERT_TRUE(w.WaitFor([&] { return Near(w, a, Red); }));
  EXPECT_FALSE(Near(w, b, Red));
  w.ClickAt(b.x, b.y, b.z);
  ASSERT_TRUE(w.WaitFor([&] { return Near(w, b, Red); }));
  EXPECT_TRUE(Near(w, a, Red));
  ASSERT_EQ(ColPressButton(COL_FINISH_LABEL), 1);
  ASSERT_EQ(got.times, 1);
  auto* d = static_cast<CreateEdgeDsc*>(got.value);
  ASSERT_EQ(d->n_points, 2);
  EXPECT_FLOAT_EQ(d->pts[0].x, a.x);
  EXPECT_FLOAT_EQ(d->pts[0].y, a.y);
  EXPECT_FLOAT_EQ(d->pts[1].x, b.x);
  EXPECT_FLOAT_EQ(d->pts[1].y, b.y);
  // The echo keeps both marked while the command runs.
  EXPECT_TRUE(w.WaitFor([&] { return Near(w, a, Red) && Near(w, b, Red); }));
  ColInterpDestroy(col, nullptr);
  EXPECT_TRUE(w.WaitFor([&] { return !Near(w, a, Red) && !Near(w, b, Red); }));
  EXPECT_EQ(ColPickArmed(), 0);
}

}  // namespace

namespace {

// The interface collector: red cubes at the boundary vertices while they
// are collected; the delivered plane face's corners in green in the echo.
TEST_F(ColCreateWindow, InterfaceVerticesAreMarkedAndItsCornersEchoedInGreen) {
  const GeoPoint lo{-0.3f, -0.25f, -0.1f}, hi{0.3f, 0.25f, 0.1f};
  kt::GeoSolid box = kt::geo_cube(lo, hi);
  ASSERT_TRUE(box.ok);
  // The front face's corners, in order round it.
  const GeoPoint c[4] = {{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z},
                         {lo.x, hi.y, hi.z}};
  gt::WindowScope w(gt::WindowScope::kPickArea);
  kt::Delivered got;
  ColObj col = ColInterp(&IntrFcFromBdy, nullptr, kt::KeepDelivered, &got, nullptr);
  for (const GeoPoint& p : c) {
    w.ClickAt(p.x, p.y, p.z);
    ASSERT_TRUE(w.WaitFor([&] { return Near(w, p, Red); }));
  }
  EXPECT_FALSE(Near(w, c[0], Green));
  ASSERT_EQ(ColPressButton(COL_FINISH_LABEL), 1);
  ASSERT_EQ(got.times, 1);
  auto* d = static_cast<IntrFcBdyDsc*>(got.value);
  EXPECT_EQ(d->geo_type, PLAN_FACE);
  EXPECT_EQ(d->n_corners, 4);
  for (const GeoPoint& p : c) EXPECT_TRUE(w.WaitFor([&] { return Near(w, p, Green); }));
  EXPECT_FALSE(Near(w, c[0], Red));  // the working segment is gone
  ColInterpDestroy(col, nullptr);
  for (const GeoPoint& p : c) EXPECT_TRUE(w.WaitFor([&] { return !Near(w, p, Green); }));
}

}  // namespace
