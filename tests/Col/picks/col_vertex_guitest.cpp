// The vertex collector on a real modelling window: a click on a vertex of a
// small box picks it, its highlight is drawn at the vertex and is gone once
// the command is done with it.
#include <gtest/gtest.h>

#include "Col/col_picks.h"
#include "Gbl/gbl_anlpage.h"
#include "Gbl/gbl_testing.h"
#include "Uik/uikglobal.h"
#include "Col/picks/col_pick_fixture.h"
#include "Gsw/gsw_window.h"
#include "support/geo_models.h"

namespace {

// Messages are kept by the fixture, picks come from clicks on the window.
class ColVertexWindow : public kt::ColPickTest {};

bool Red(gt::Rgb8 c) { return c.r > 195 && c.g < 62 && c.b < 62; }

TEST_F(ColVertexWindow, ClickedVertexIsHighlightedUntilTheCollectorIsDestroyed) {
  const GeoPoint lo{0.1f, -0.3f, -0.1f}, hi{0.35f, -0.05f, 0.15f};
  kt::GeoSolid box = kt::geo_cube(lo, hi);
  ASSERT_TRUE(box.ok);
  // The front corners (largest z) seen along the view axis.
  const GeoPoint a{lo.x, lo.y, hi.z}, b{hi.x, hi.y, hi.z};
  gt::WindowScope w(gt::WindowScope::kPickArea);
  // Whether the highlight colour shows within 4 pixels of the point.
  auto lit = [&w](const GeoPoint& p) {
    const float at[3] = {p.x, p.y, p.z};
    return w.NearPoint(at, 4, Red);
  };
  kt::Delivered got;
  ColObj col = ColInterp(&HitNVertex, nullptr, kt::KeepDelivered, &got, nullptr);
  EXPECT_FALSE(lit(a));
  w.ClickAt(a.x, a.y, a.z);
  ASSERT_TRUE(w.WaitFor([] { return std::string(ColCountListLine()) == "1 vertices"; }));
  ASSERT_TRUE(w.WaitFor([&] { return lit(a); }));
  EXPECT_FALSE(lit(b));
  w.ClickAt(b.x, b.y, b.z);
  ASSERT_TRUE(w.WaitFor([] { return std::string(ColCountListLine()) == "2 vertices"; }));
  ASSERT_TRUE(w.WaitFor([&] { return lit(b); }));
  EXPECT_TRUE(lit(a));
  ColFinish(col);
  ASSERT_EQ(got.times, 1);
  // The echo keeps both marked while the command runs.
  EXPECT_TRUE(w.WaitFor([&] { return lit(a) && lit(b); }));
  auto* c = static_cast<gblVtCollection*>(got.value);
  ASSERT_EQ(c->num_vts, 2);
  EXPECT_EQ(c->vt_data[0].vt, box.v[4]);
  EXPECT_EQ(c->vt_data[1].vt, box.v[7]);
  ColInterpDestroy(col, nullptr);
  EXPECT_TRUE(w.WaitFor([&] { return !lit(a) && !lit(b); }));
  EXPECT_EQ(ColPickArmed(), 0);
}

}  // namespace
