// The vertex collector on a real modelling window: a click on a vertex of a
// small box picks it, its highlight is drawn at the vertex and is gone once
// the command is done with it.
#include <gtest/gtest.h>

#include "Col/col_picks.h"
#include "Gbl/gbl_anlpage.h"
#include "Gbl/gbl_testing.h"
#include "Uik/uikglobal.h"
#include "Col/picks/col_pick_fixture.h"
#include "col_window.h"
#include "support/geo_models.h"

namespace {

// Messages are kept by the fixture, picks come from clicks on the window.
class ColVertexWindow : public kt::ColPickTest {};

TEST_F(ColVertexWindow, ClickedVertexIsHighlightedUntilTheCollectorIsDestroyed) {
  const GeoPoint lo{0.1f, -0.3f, -0.1f}, hi{0.35f, -0.05f, 0.15f};
  kt::GeoSolid box = kt::geo_cube(lo, hi);
  ASSERT_TRUE(box.ok);
  // The front corners (largest z) seen along the view axis.
  const GeoPoint a{lo.x, lo.y, hi.z}, b{hi.x, hi.y, hi.z};
  ct::PickWindow w;
  kt::Delivered got;
  ColObj col = ColInterp(&HitNVertex, nullptr, kt::KeepDelivered, &got, nullptr);
  EXPECT_EQ(w.RedNear(a, 4), 0);
  w.ClickAt(a);
  ASSERT_TRUE(w.WaitFor([] { return std::string(ColCountListLine()) == "1 vertices"; }));
  ASSERT_TRUE(w.WaitFor([&] { return w.RedNear(a, 4) > 0; }));
  EXPECT_EQ(w.RedNear(b, 4), 0);
  w.ClickAt(b);
  ASSERT_TRUE(w.WaitFor([] { return std::string(ColCountListLine()) == "2 vertices"; }));
  ASSERT_TRUE(w.WaitFor([&] { return w.RedNear(b, 4) > 0; }));
  EXPECT_GT(w.RedNear(a, 4), 0);
  ColFinish(col);
  ASSERT_EQ(got.times, 1);
  // The echo keeps both marked while the command runs.
  EXPECT_TRUE(w.WaitFor([&] { return w.RedNear(a, 4) > 0 && w.RedNear(b, 4) > 0; }));
  auto* c = static_cast<gblVtCollection*>(got.value);
  ASSERT_EQ(c->num_vts, 2);
  EXPECT_EQ(c->vt_data[0].vt, box.v[4]);
  EXPECT_EQ(c->vt_data[1].vt, box.v[7]);
  ColInterpDestroy(col, nullptr);
  EXPECT_TRUE(w.WaitFor([&] { return w.RedNear(a, 4) == 0 && w.RedNear(b, 4) == 0; }));
  EXPECT_EQ(ColPickArmed(), 0);
}

}  // namespace
