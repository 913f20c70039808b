// The graphics window: layout of grips, title strip, menu bar and work
// area; the plot-only window; camera files; selection by a click.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "Utl/utl_mem.h"
#include "Vsp/vsp_dial.h"
#include "Xtk/FacMenu.h"
#include "Xtk/FacTdgP.h"
#include "support/echo_state.h"
#include "support/ps_check.h"
#include "support/tmpdir.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

// Refers to the window's live private part, so references taken from it show later layout changes
// without being fetched again.
FacTdgPart& P(Widget w) { return ((FacTdgRec*)w)->tdg; }

void Nothing(Widget, XtPointer, XtPointer) {}
// The item list ends with a null pointer instead of carrying a count.
const char* one_item[] = {"Item", nullptr};

TEST(FacTdgWindow, GripsTitleStripAndWorkArea) {
  kt::RemScope rem;
  // Each grip on the left takes 21 pixels after the margin of 7, so the label starts at 7, 28 or
  // 49. The resize grip is on the right and leaves label_x alone.
  struct {
    bool close, axis, resize;
    int label_x;
  } cases[] = {
      {true, false, true, 7 + 21},
      {false, true, true, 7 + 21},  // the axis grip takes the corner
      {true, true, false, 7 + 42},
      {false, false, false, 7},
  };
  for (const auto& c : cases) {
    // The View menu is switched off so that no menu bar lowers the work area and the offsets below
    // depend on the grips alone.
    Widget w = XtVaCreateManagedWidget("graphics", facTdgWidgetClass, toplevel, "facHasClose",
                                       c.close, "facHasAxis", c.axis, "facHasResize", c.resize,
                                       "facHasViewMenu", False, nullptr);
    FacTdgPart& t = P(w);
    EXPECT_EQ(t.label_x, c.label_x);
    EXPECT_EQ(t.label_y, 7);
    if (c.axis) {
      ASSERT_NE(t.axis_grip, nullptr);
      // The axis grip stands after the close grip at 7 + 21 = 28, or takes its place at 7 when
      // there is none.
      EXPECT_EQ(t.axis_grip->core.x, c.close ? 28 : 7);
      EXPECT_EQ(t.axis->core.x, t.tdg_widget->core.x);  // the triad sits on the drawing
      EXPECT_EQ(t.axis->core.y, t.tdg_widget->core.y);
    }
    // A grip on the left sets the strip's height to 21; without one it is the font's height plus 2
    // pixels above and below. The resize grip alone doesn't count.
    int strip = c.close || c.axis ? 21
                                  : 2 * 2 + t.font->max_bounds.ascent + t.font->max_bounds.descent;
    EXPECT_EQ(t.label_height, strip);
    EXPECT_EQ(t.tdg_widget->core.x, 7);
    EXPECT_EQ(t.tdg_widget->core.y, 7 + strip + 2);
    EXPECT_EQ(t.tdg_widget->core.width, 600 - 14);
    // The first case gives 600 - 7 - 21 - 28 = 544, leaving room for the resize grip. The third
    // has no such grip and gives 600 - 5 - 49 = 546.
    EXPECT_EQ(t.label_width, c.resize ? 600 - 7 - 21 - t.label_x : 600 - 5 - t.label_x);
    XtDestroyWidget(w);
  }
  // The first pulldown lowers the work area by the menu bar, once.
  Widget w = XtVaCreateManagedWidget("graphics", facTdgWidgetClass, toplevel, "facHasAxis", False,
                                     "facHasViewMenu", False, nullptr);
  FacTdgPart& t = P(w);
  // Margin 7, strip 21 and gap 2 add up to 30, the height before any menu exists.
  EXPECT_EQ(t.tdg_widget->core.y, 30);
  FacTdgAddMenu(w, "First", Nothing, nullptr, one_item, nullptr);
  int lowered = t.tdg_widget->core.y;
  EXPECT_EQ(lowered, 30 + t.menu_height);
  EXPECT_EQ(t.menu_height, (int)t.pulldown[0].label->core.height + 4);
  FacTdgAddMenu(w, "Second", Nothing, nullptr, one_item, nullptr);
  // The bar is already there, so a second pulldown must leave the work area where it is.
  EXPECT_EQ(t.tdg_widget->core.y, lowered);
  // Labels stand side by side in the bar with 2 pixels between them.
  EXPECT_EQ(t.pulldown[1].label->core.x,
            t.pulldown[0].label->core.x + (int)t.pulldown[0].label->core.width + 2);
}

TEST(FacTdgWindow, PlotOnlyWindow) {
  kt::RemScope rem;
  const float x[] = {0, 1, 2}, y[] = {1, 3, 2};
  Widget w = XtVaCreateManagedWidget("plot", facTdgWidgetClass, toplevel, "facHasGraphics", False,
                                     "facHasXYPlot", True, "facXYNumPoints", 3, "facXValues", x,
                                     "facYValues", y, "facTitle", "a(b)c", nullptr);
  FacTdgPart& t = P(w);
  // Without graphics there is no drawing area and no axis grip, and the context asked for below is
  // null too.
  EXPECT_EQ(t.tdg_widget, nullptr);
  EXPECT_EQ(t.axis_grip, nullptr);
  // Only the File menu is left in this window.
  ASSERT_EQ(t.num_pulldowns, 1);
  EXPECT_STREQ(XtName(t.pulldown[0].label), "File");
  ASSERT_NE(t.xy_plot, nullptr);
  EXPECT_EQ(t.xy_plot->core.x, 7);
  EXPECT_EQ(t.xy_plot->core.y, 30 + t.menu_height);
  EXPECT_EQ(t.xy_plot->core.width, 600 - 14);
  // The plot fills the rest of the 600 pixels: from below the strip and menu bar down to the
  // bottom margin of 7.
  EXPECT_EQ(t.xy_plot->core.height, 600 - 7 - (30 + t.menu_height));
  EXPECT_EQ(XtGetTdgCtx(w), nullptr);

  kt::TempDir dir;
  // A last argument of 1 writes PostScript and adds ".ps" to the name; the 0 used further down
  // writes the points as text under the name as given.
  ASSERT_EQ(FacTdgWritePlot(w, dir.file("plot").c_str(), 1), 0);
  std::string ps = kt::read_file(dir.file("plot.ps"));
  // Searching backwards from position 0 can only match at the very start, so this tests the file's
  // opening lines.
  EXPECT_EQ(ps.rfind("%!PS-Adobe-1.0\n72 720 translate\n1 -1 scale\n0 0 translate\n", 0), 0u);
  std::string log;
  EXPECT_TRUE(kt::ghostscript_accepts(dir.file("plot.ps"), &log)) << log;
  ASSERT_EQ(FacTdgWritePlot(w, dir.file("points.xy").c_str(), 0), 0);
  EXPECT_EQ(kt::read_file(dir.file("points.xy")), "0 1\n1 3\n2 2\n");

  kt::EchoState keep;
  print_echo = 0;
  // Done while the echo is off and before the echo file is opened, so nothing printed here can get
  // into the text that is compared whole below.
  utl_free(utl_malloc(8));
  print_echo = 1;
  echo_file = std::fopen(dir.file("echo").c_str(), "w");
  // The directory "no" doesn't exist inside the temporary directory, so opening the file has to
  // fail.
  std::string bad = dir.file("no/such.xy");
  EXPECT_EQ(FacTdgWritePlot(w, bad.c_str(), 0), -1);
  // Closing flushes the buffered message to disk before it is read back; the pointer is then
  // cleared so that nothing writes to a closed stream.
  std::fclose(echo_file);
  echo_file = nullptr;
  EXPECT_EQ(kt::read_file(dir.file("echo")), "Could not open file " + bad + "\n");
}

TEST(FacTdgWindow, CameraFilesAndSavedView) {
  kt::RemScope rem;
  Widget w = XtVaCreateManagedWidget("graphics", facTdgWidgetClass, toplevel, XtNwidth, 300,
                                     XtNheight, 300, nullptr);
  ASSERT_TRUE(kt::wait_viewable(FacTdgArea(w)));
  TdgContext* ctx = XtGetTdgCtx(w);
  ASSERT_NE(ctx, nullptr);
  // A copy, not a reference: the later checks compare the changed camera with this first state.
  TdgCameraAtts start = ctx->camera;
  // Nothing saved yet: Reset changes nothing.
  EXPECT_EQ(FacTdgResetCamera(w, nullptr), -1);
  EXPECT_EQ(ctx->camera.cam.z, start.cam.z);

  kt::TempDir dir;
  // A bare name gets ".cam" added, while "again.cam" below is used as it is.
  ASSERT_EQ(FacTdgSaveCamera(w, dir.file("view").c_str()), 0);
  std::string saved = kt::read_file(dir.file("view.cam"));
  int lines = 0;
  for (char ch : saved) lines += ch == '\n';
  EXPECT_EQ(lines, 7);
  TdgCameraAtts moved = start;
  moved.cam.x += 3;
  moved.fov = 20;
  // Moves the live camera away from the saved one, so that the reset has something to bring back.
  TdgCamera(ctx, &moved, 127);
  EXPECT_FLOAT_EQ(ctx->camera.fov, 20);
  ASSERT_EQ(FacTdgResetCamera(w, dir.file("view.cam").c_str()), 0);
  EXPECT_FLOAT_EQ(ctx->camera.fov, start.fov);
  EXPECT_FLOAT_EQ(ctx->camera.cam.x, start.cam.x);
  ASSERT_EQ(FacTdgSaveCamera(w, dir.file("again.cam").c_str()), 0);
  // Saving, loading and saving again must give the same bytes, which shows that the text form
  // loses nothing on the way.
  EXPECT_EQ(kt::read_file(dir.file("again.cam")), saved);

  // A short camera file changes nothing.
  std::string bad = dir.write("bad.cam", "1 2 3\n4 5 6\n");
  TdgCamera(ctx, &moved, 127);
  EXPECT_EQ(FacTdgResetCamera(w, bad.c_str()), -1);
  EXPECT_FLOAT_EQ(ctx->camera.fov, 20);

  // View menu: "Save" keeps the camera, "Reset" brings it back, and a later
  // set-values call does not overwrite the saved view.
  Widget menu = P(w).pulldown[0].menu;
  XtFacMenuData save = {3, 0}, reset = {5, 0};
  XtCallCallbacks(menu, XtNcallback, &save);
  EXPECT_FLOAT_EQ(P(w).camera.fov, 20);
  // Puts the live camera back to the start, so live and saved views differ; only then would the
  // set-values call show up if it overwrote the saved one.
  TdgCamera(ctx, &start, 127);
  XtVaSetValues(w, "facLabel", "again", nullptr);
  EXPECT_FLOAT_EQ(P(w).camera.fov, 20);
  XtCallCallbacks(menu, XtNcallback, &reset);
  EXPECT_FLOAT_EQ(ctx->camera.fov, 20);
}

// "Save as ..." of the View menu through the real file box: Cancel writes
// nothing and keeps the saved view; Accept writes the entry's name with
// ".cam" added.
TEST(FacTdgWindow, SaveAsThroughTheFileBox) {
  kt::RemScope rem;
  kt::TempDir dir;
  // The file box offers a relative name, default.cam, so the test works inside the temporary
  // directory. It is declared after the directory and so goes out of scope before it.
  kt::ScopedChdir here(dir.path());
  Widget w = XtVaCreateManagedWidget("graphics", facTdgWidgetClass, toplevel, XtNwidth, 300,
                                     XtNheight, 300, nullptr);
  ASSERT_TRUE(kt::wait_viewable(FacTdgArea(w)));
  TdgContext* ctx = XtGetTdgCtx(w);
  ASSERT_NE(ctx, nullptr);
  Widget menu = P(w).pulldown[0].menu;
  XtFacMenuData save_as = {4, 0};
  // Two separate cameras are watched: the saved view in the widget and the live one in the
  // context.
  const TdgCameraAtts saved = P(w).camera;
  const TdgCameraAtts now = ctx->camera;

  // The click has to be arranged before the menu callback is called, because that call comes back
  // only after the box has been answered; the next check already expects the box to be gone.
  kt::when_shown("*frame*Cancel", [](Widget b) { kt::fake_click(b, 5, 5); });
  XtCallCallbacks(menu, XtNcallback, &save_as);
  EXPECT_EQ(XtNameToWidget(toplevel, "*frame"), nullptr);  // the box is gone
  // A thrown error is the sign that no such file was written.
  EXPECT_THROW(kt::read_file(dir.file("default.cam")), std::runtime_error);
  EXPECT_EQ(std::memcmp(&P(w).camera, &saved, sizeof saved), 0);
  EXPECT_EQ(std::memcmp(&ctx->camera, &now, sizeof now), 0);

  kt::when_shown("*frame*Accept", [](Widget b) { kt::fake_click(b, 5, 5); });
  XtCallCallbacks(menu, XtNcallback, &save_as);
  std::string text = kt::read_file(dir.file("default.cam"));
  int lines = 0;
  for (char ch : text) lines += ch == '\n';
  EXPECT_EQ(lines, 7);
  // Saving only reads the live camera, which must stay the same byte for byte.
  EXPECT_EQ(std::memcmp(&ctx->camera, &now, sizeof now), 0);
}

TEST(FacTdgWindow, AxisGripShowsAndHidesTheTriad) {
  kt::RemScope rem;
  Widget w = XtVaCreateManagedWidget("graphics", facTdgWidgetClass, toplevel, XtNwidth, 300,
                                     XtNheight, 300, "facHasClose", False, nullptr);
  ASSERT_TRUE(kt::wait_viewable(FacTdgArea(w)));
  Widget axis = P(w).axis;
  // Asks the server for the window's real state; IsViewable also needs every ancestor to be
  // mapped, so it says more than the widget's own flag.
  auto viewable = [&] {
    XWindowAttributes a;
    XGetWindowAttributes(XtDisplay(axis), XtWindow(axis), &a);
    return a.map_state == IsViewable;
  };
  EXPECT_FALSE(viewable());
  kt::click_at(P(w).axis_grip, 10, 10);
  // The flag and the window may change at different moments, so the wait ends only when both
  // agree.
  ASSERT_TRUE(kt::xt_wait_for([&] { return P(w).axis_up && viewable(); }));
  kt::click_at(P(w).axis_grip, 10, 10);
  ASSERT_TRUE(kt::xt_wait_for([&] { return !P(w).axis_up && !viewable(); }));
}

TEST(FacTdgWindow, ClickSelectsTheWindow) {
  kt::RemScope rem;
  int selects = 0;
  Widget a = XtVaCreateManagedWidget("graphics", facTdgWidgetClass, toplevel, "type", 12,
                                     XtNwidth, 300, XtNheight, 300, nullptr);
  Widget b = XtVaCreateManagedWidget("graphics", facTdgWidgetClass, toplevel, "type", 12,
                                     XtNwidth, 300, XtNheight, 300, nullptr);
  XtAddCallback(a, "selectCallback", [](Widget, XtPointer n, XtPointer) { ++*(int*)n; }, &selects);
  ASSERT_TRUE(kt::wait_viewable(FacTdgArea(a)));
  ASSERT_TRUE(kt::wait_viewable(FacTdgArea(b)));
  // Window b was made later and may lie on top. Raising a and handling the resulting events gets
  // its strip drawn before a pixel is sampled.
  FacTdgRaise(a);
  kt::xt_drain();
  // Counted from here, so that selections during creation or raising don't pass for the click's.
  selects = 0;
  int ex = P(a).label_x + 20, ey = P(a).label_y + 2;  // on the strip's top bevel
  // Sampled before the click, as a reference for the darker edge expected afterwards; the click
  // goes to another point of the strip.
  kt::Rgb raised = kt::pixel_at(a, ex, ey);
  kt::click_at(a, P(a).label_x + 10, P(a).label_y + 5);
  ASSERT_TRUE(kt::xt_wait_for([&] { return P(a).selected == 1; }));
  EXPECT_GE(selects, 1);
  TdgContext* current = nullptr;
  DialGetCurrentCtx(&current);
  // Selecting a window also makes its drawing context the current one for the dials.
  EXPECT_EQ(current, XtGetTdgCtx(a));
  EXPECT_EQ(P(b).selected, 0);
  // The strip is drawn sunken now: its top edge turned dark.
  ASSERT_TRUE(kt::xt_wait_for([&] { return kt::pixel_at(a, ex, ey).r < raised.r; }));
}

}  // namespace
