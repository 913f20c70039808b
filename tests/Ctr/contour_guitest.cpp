// Contour bands drawn into a graphics window, on screen and on paper, and
// the levels and colours handed to the window's contour key.
#include <gtest/gtest.h>

#include "Ctr/ctr_contour.h"
#include "Ugn/ugn_filebox.h"
#include "Xtk/FacTdg.h"
#include "Xtk/FacTdgP.h"
#include "support/band_runs.h"
#include "support/tmpdir.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

FacTdgPart& P(Widget w) { return ((FacTdgRec*)w)->tdg; }

// A strip across the window with values rising from left to right.
ConPatch Strip(float left, float right) {
  ConPatch p = {};
  p.vcnt = 4;
  p.vert[0] = {-0.8f, -0.3f, 0};
  p.vert[1] = {0.8f, -0.3f, 0};
  p.vert[2] = {0.8f, 0.3f, 0};
  p.vert[3] = {-0.8f, 0.3f, 0};
  p.value[0] = p.value[3] = left;
  p.value[1] = p.value[2] = right;
  return p;
}

std::vector<kt::Rgb8> ScreenRow(Widget area, int y, int width) {
  std::vector<kt::Rgb8> row;
  for (int x = 0; x < width; ++x) {
    kt::Rgb c = kt::pixel_at(area, x, y);
    row.push_back({c.r >> 8, c.g >> 8, c.b >> 8});
  }
  return row;
}

void ExpectFallingHues(const std::vector<kt::Rgb8>& runs, size_t bands) {
  ASSERT_EQ(runs.size(), bands);
  for (size_t i = 1; i < runs.size(); ++i)
    EXPECT_LT(kt::hue_of(runs[i]), kt::hue_of(runs[i - 1])) << "band " << i;
  EXPECT_NEAR(kt::hue_of(runs.front()), 240, 3);  // blue
  EXPECT_NEAR(kt::hue_of(runs.back()), 0, 3);     // red
}

struct Window {
  Widget w, area;
  TdgContext* ctx;
  TdgSegment seg = nullptr;
  Window() {
    w = XtVaCreateManagedWidget("contour", facTdgWidgetClass, toplevel, XtNwidth, 420, XtNheight,
                                340, "facHasAxis", False, nullptr);
    area = FacTdgArea(w);
    ctx = kt::wait_viewable(area) ? XtGetTdgCtx(w) : nullptr;
  }
  ~Window() {
    if (seg) TdgFreeSegment(ctx, seg);
    XtDestroyWidget(w);
  }
  void Draw(const ConPatch* p, int n, float range[2], int automatic) {
    seg = TdgOpenSegment(ctx, nullptr);
    ConProcessPatches(w, p, n, range, automatic);
    TdgCloseSegment(ctx);
    TdgOnSegment(ctx, seg);
    kt::xt_drain();
  }
};

TEST(ConProcessPatches, AutomaticRangeDrawsTenBandsInHueOrderOnScreenAndPaper) {
  kt::RemScope rem;
  Window win;
  ASSERT_NE(win.ctx, nullptr);
  ConPatch p = Strip(0, 10);
  float range[2] = {0, 10};
  win.Draw(&p, 1, range, 1);
  EXPECT_TRUE(P(win.w).has_contour);
  EXPECT_EQ(P(win.w).num_con, 10);
  EXPECT_EQ(P(win.w).num_vals, 11);
  ExpectFallingHues(kt::color_runs(ScreenRow(win.area, win.ctx->height / 2, win.ctx->width)), 10);

  kt::TempDir dir;
  UgnSetFileBoxName(dir.file("bands").c_str());
  TdgHardCopyInColor(win.ctx);
  std::string err;
  kt::Page page;
  ASSERT_TRUE(kt::render_ps(dir.file("bands.ps"), dir.file("bands.ppm"), &page, &err)) << err;
  int px, py;
  kt::page_point(win.ctx->width, win.ctx->height, 0, win.ctx->height / 2, &px, &py);
  auto row = page.row(py);
  ExpectFallingHues(kt::color_runs(row, 2), 10);
}

TEST(ConProcessPatches, KeyLevelsAndColoursByKindOfRange) {
  kt::RemScope rem;
  struct Case {
    float lo, hi;  // of the values; the range is lo..hi unless given
    int automatic, vals, colors;
    size_t bands;
    float given[2];
  } cases[] = {
      {0, 10, 1, 11, 10, 10, {}},
      // A given range inside the values: the outer bands take the rest.
      {0, 10, 0, 9, 10, 10, {2.5f, 7.5f}},
      // The given range as the values: nothing lies below the first level
      // and only the right edge on the last.
      {0, 10, 0, 9, 10, 8, {0, 10}},
      {4, 4, 1, 1, 2, 1, {}},  // every vertex on the one level: band 1 only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.automatic);
    Window win;
    ASSERT_NE(win.ctx, nullptr);
    ConPatch p = Strip(c.lo, c.hi);
    float range[2] = {c.lo, c.hi};
    if (!c.automatic) {
      range[0] = c.given[0];
      range[1] = c.given[1];
    }
    win.Draw(&p, 1, range, c.automatic);
    EXPECT_EQ(P(win.w).num_vals, c.vals);
    EXPECT_EQ(P(win.w).num_con, c.colors);
    auto runs = kt::color_runs(ScreenRow(win.area, win.ctx->height / 2, win.ctx->width));
    ASSERT_EQ(runs.size(), c.bands);
    if (c.bands == 1) {
      EXPECT_NEAR(kt::hue_of(runs[0]), 220, 4);  // the second colour
    }
  }
}

}  // namespace
