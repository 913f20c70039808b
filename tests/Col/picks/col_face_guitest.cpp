// The face collector's highlight in a real modelling window: the picked
// face's edges in the highlight colour while collecting, still after
// FINISH (the echo), and gone once the command has destroyed the collector.
// With KALV_PICTURE_DIR set, the screen with one face collected is kept
// there (face-collection.xwd, taken with xwd).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Col/col_picks.h"
#include "Col/picks/col_pick_fixture.h"
#include "Gsw/gsw_color.h"
#include "Gsw/gsw_defseg.h"
#include "Gsw/gsw_dsp.h"
#include "Gsw/gsw_prim.h"
#include "Gsw/gsw_seg.h"
#include "Gsw/gsw_window.h"
#include "support/geo_models.h"
#include "support/run_program.h"

namespace {

bool Highlight(gt::Rgb8 p) { return p.b > 200 && p.r < 60 && p.g < 60; }

class ColFaceWindow : public kt::ColPickTest {
 protected:
  void SetUp() override {
    ColPickTest::SetUp();
    picked = kt::geo_lamina({{0.05f, -0.25f, 0}, {0.45f, -0.25f, 0}, {0.45f, 0.25f, 0}, {0.05f, 0.25f, 0}});
    ASSERT_TRUE(picked.ok);
    other = kt::geo_lamina({{-0.45f, -0.25f, 0}, {-0.05f, -0.25f, 0}, {-0.05f, 0.25f, 0}, {-0.45f, 0.25f, 0}},
                           picked.outside);
    ASSERT_TRUE(other.ok);
    SetLevel(GEO);
    window = new gt::WindowScope;
    gsw_SetDefaultColors();
    // The model as the model display shows it: shaded faces, their edges.
    gsw_open_defseg();
    gsw_set_colormode(DEFAULT_COLOR);
    gsw_dsp_planarface(picked.f[0]);
    gsw_dsp_planarface(other.f[0]);
    gsw_open_vecbuff(ctx);
    for (const kt::GeoSolid* s : {&picked, &other})
      for (const auto& e : s->edges) gsw_dsp_lineedge(e.second);
    gsw_close_vecbuff();
    gsw_close_defseg();
    batch_run = 0;  // draw
  }
  void TearDown() override {
    batch_run = 1;
    ColPickTest::TearDown();
    gsw_clr_defseg();
    delete window;
  }
  // Whether the picked square's right side, and the other square's left
  // side, show the highlight colour.
  bool PickedLit() { return window->NearWorld(0.45f, 0.0f, 1, Highlight); }
  bool OtherLit() { return window->NearWorld(-0.45f, 0.0f, 1, Highlight); }
  kt::GeoSolid picked, other;
  gt::WindowScope* window = nullptr;
};

TEST_F(ColFaceWindow, ThePickedFaceIsLitWhileCollectedAndAfterwardsDark) {
  Start(HitNFaces);
  window->Redraw();
  EXPECT_FALSE(PickedLit());
  Pick(kt::Down(0.25f, 0.0f));
  window->Redraw();
  EXPECT_TRUE(PickedLit());
  EXPECT_FALSE(OtherLit());
  if (const char* keep = std::getenv("KALV_PICTURE_DIR")) {
    kt::RunResult r = kt::run_program(
        {"xwd", "-root", "-silent", "-out", std::string(keep) + "/face-collection.xwd"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
  }
  Press(COL_FINISH_LABEL);  // the working segment gives way to the echo
  window->Redraw();
  ASSERT_EQ(got_.times, 1);
  EXPECT_TRUE(PickedLit());
  ColInterpDestroy(col_, nullptr);  // the end of the command
  col_ = nullptr;
  window->Redraw();
  EXPECT_FALSE(PickedLit());
}

TEST_F(ColFaceWindow, UnselectTakesTheHighlightAway) {
  Start(HitNFaces);
  Pick(kt::Down(0.25f, 0.0f));
  Pick(kt::Down(-0.25f, 0.0f));
  window->Redraw();
  EXPECT_TRUE(PickedLit());
  EXPECT_TRUE(OtherLit());
  Press(COL_UNSELECT_LABEL);
  window->Redraw();
  EXPECT_TRUE(PickedLit());
  EXPECT_FALSE(OtherLit());
  EXPECT_EQ(ColInterpDisarm(col_), 1);  // something had been collected
  col_ = nullptr;
  window->Redraw();
  EXPECT_FALSE(PickedLit());
}

}  // namespace
