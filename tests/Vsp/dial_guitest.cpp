#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>

#include <cmath>
#include <string>
#include <vector>

#include "Tdg/tdg.h"
#include "Vsp/vsp_dial.h"
#include "Xtk/FacDialog.h"
#include "Xtk/FacTdg.h"
#include "Xtk/FacView.h"
#include "support/run_program.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

const double kDist = 1 + 1 / std::tan(17.5 * 0.017453293);  // starting eye distance
const double kSin = std::sin(20 * 0.017453293), kCos = std::cos(20 * 0.017453293);

// A view panel and one graphics window (its dial made at realization) on a
// fresh top level; one press is ±20 (magFactor 0.1).
struct DialScene {
  kt::RemScope rem;
  Widget window;
  TdgContext* ctx;
  DialScene() {
    float mag = 0.1f;
    DialSetMagFac(&mag);
    dial_widget = XtVaCreateManagedWidget("viewSpec", facViewWidgetClass, toplevel, nullptr);
    window = XtVaCreateManagedWidget("win", facTdgWidgetClass, toplevel, XtNwidth, 300,
                                     XtNheight, 300, nullptr);
    kt::wait_viewable(FacTdgArea(window));
    ctx = XtGetTdgCtx(window);
  }
  ~DialScene() { XtDestroyWidget(dial_widget); }
  // The panel's entries as the dial sent them.
  std::vector<std::string> labels() const {
    String* l = nullptr;
    XtVaGetValues(dial_widget, "viewLabels", &l, nullptr);
    std::vector<std::string> out;
    for (int i = 0; l && l[i]; ++i) out.push_back(l[i]);
    return out;
  }
  DialData* entry(int slot) const {
    XtPointer* e = nullptr;
    XtVaGetValues(dial_widget, "viewData", &e, nullptr);
    return static_cast<DialData*>(e[slot]);
  }
  // A press of a slot's plus or minus button.
  void press(int slot, bool plus) const {
    DialPass pass = {plus ? 1 : 0, entry(slot)};
    XtCallCallbacks(dial_widget, "viewFunc", &pass);
  }
  const TdgCameraAtts& cam() const { return ctx->camera; }
};

TEST(DialSetup, StartsTheViewAndFillsThePanel) {
  DialScene s;
  ASSERT_NE(s.ctx, nullptr);
  EXPECT_EQ(viewflags, 0x5fu);
  EXPECT_NEAR(s.cam().cam.z, 4.171595f, 1e-5);
  EXPECT_NEAR(s.cam().front, 2.421595f, 1e-5);
  EXPECT_NEAR(s.cam().back, 5.921595f, 1e-5);
  EXPECT_EQ(s.labels(), (std::vector<std::string>{"H Rotate", "V Rotate", "A Rotate", " Front ",
                                                  "H Trans", "V Trans ", "  Zoom  ", "  Back  "}));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s.entry(i)->num, i);
  TdgContext* current = nullptr;
  DialGetCurrentCtx(&current);
  EXPECT_EQ(current, s.ctx);
}

// One press per slot from the starting view: where the camera goes.
TEST(DialCallback, APressIsTwentyUnits) {
  struct Case {
    int slot;
    bool plus;
    TdgVertex cam;
    float front, back;
  } cases[] = {
      {0, true, {0, float(kDist * kSin), float(kDist * kCos)}, 2.421595f, 5.921595f},  // 20° turn
      {4, true, {float(-0.2 * kDist), 0, float(kDist)}, 2.421595f, 5.921595f},  // 0.2·dist move
      {4, false, {float(0.2 * kDist), 0, float(kDist)}, 2.421595f, 5.921595f},
      {6, true, {0, 0, float(0.9 * kDist)}, float(2.421595 - 0.1 * kDist),
       float(5.921595 - 0.1 * kDist)},  // zoom in by a tenth, planes along
      {3, true, {0, 0, float(kDist)}, float(2.421595 - 0.1 * kDist), 5.921595f},  // front
      {7, false, {0, 0, float(kDist)}, 2.421595f, float(5.921595 + 0.1 * kDist)},  // back
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << k.slot << (k.plus ? " +" : " -"));
    DialScene s;
    s.press(k.slot, k.plus);
    EXPECT_NEAR(s.cam().cam.x, k.cam.x, 1e-5);
    EXPECT_NEAR(s.cam().cam.y, k.cam.y, 1e-5);
    EXPECT_NEAR(s.cam().cam.z, k.cam.z, 1e-5);
    EXPECT_NEAR(s.cam().front, k.front, 1e-5);
    EXPECT_NEAR(s.cam().back, k.back, 1e-5);
  }
}

TEST(DialZoomOut, UndoesAZoomIn) {
  DialScene s;
  s.press(6, true);
  const float in = s.cam().cam.z;
  DialZoomOut();
  EXPECT_NEAR(s.cam().cam.z, in * 1.1f, 1e-5);
  EXPECT_NEAR(s.cam().front - (in * 1.1f - in), 2.421595f - 0.1 * kDist, 1e-5);
}

TEST(DialFree, TheNextSetUpSendsItsOwnEntries) {
  DialScene s;
  DialData* first = s.entry(0);
  Widget second = XtVaCreateManagedWidget("win2", facTdgWidgetClass, toplevel, XtNwidth, 200,
                                          XtNheight, 200, nullptr);
  kt::wait_viewable(FacTdgArea(second));
  EXPECT_NE(s.entry(0), first);
  EXPECT_EQ(s.entry(0)->ctx, XtGetTdgCtx(second));
  // The current dial goes; a new window's dial is sent and drives the panel.
  XtDestroyWidget(second);
  kt::xt_drain();
  TdgContext* current = &*s.ctx;
  DialGetCurrentCtx(&current);
  EXPECT_EQ(current, nullptr);
  s.press(0, true);  // no current dial: nothing moves
  EXPECT_NEAR(s.cam().cam.z, 4.171595f, 1e-5);
  Widget third = XtVaCreateManagedWidget("win3", facTdgWidgetClass, toplevel, XtNwidth, 200,
                                         XtNheight, 200, nullptr);
  kt::wait_viewable(FacTdgArea(third));
  TdgContext* third_ctx = XtGetTdgCtx(third);
  EXPECT_EQ(s.entry(0)->ctx, third_ctx);
  s.press(0, true);
  EXPECT_NEAR(third_ctx->camera.cam.y, kDist * kSin, 1e-5);
  // A press in the first window makes its dial current again.
  XtDestroyWidget(third);
  kt::xt_drain();
  kt::click_at(FacTdgArea(s.window), 5, 5);
  DialGetCurrentCtx(&current);
  EXPECT_EQ(current, s.ctx);
  EXPECT_EQ(s.entry(0)->ctx, s.ctx);
}

TEST(MouseViewControl, ShiftDragRotatesTwice) {
  DialScene s;
  XtAddCallback(s.window, "btn3DragCallback", MouseViewControl, nullptr);
  Widget area = FacTdgArea(s.window);
  Display* dpy = XtDisplay(area);
  Window child;
  int x0, y0;
  XTranslateCoordinates(dpy, XtWindow(area), DefaultRootWindow(dpy), 100, 100, &x0, &y0, &child);
  XSync(dpy, False);
  // Down 100 and right 60 pixels with Shift: 5° about the screen's
  // horizontal axis, then 3° about up.
  const kt::RunResult r = kt::run_program(
      {"xdotool", "mousemove", std::to_string(x0), std::to_string(y0), "keydown", "shift",
       "mousedown", "3", "mousemove", std::to_string(x0 + 60), std::to_string(y0 + 100), "mouseup",
       "3", "keyup", "shift"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  kt::xt_wait_for([&] { return s.cam().cam.y != 0; });
  // The same two operations on a state of its own.
  TdgCameraAtts want{};
  unsigned flags;
  const float c[3] = {0, 0, 0};
  VspHandle h = VspInit(c, 1, 35, &want, &flags);
  VspViewSpec(h, 6, 5, &want, &flags);
  VspViewSpec(h, 7, 3, &want, &flags);
  VspFreeHandle(h);
  EXPECT_GT(std::fabs(want.cam.x), 0.1f);  // the second turn moved the eye sideways
  EXPECT_NEAR(s.cam().cam.x, want.cam.x, 1e-5);
  EXPECT_NEAR(s.cam().cam.y, want.cam.y, 1e-5);
  EXPECT_NEAR(s.cam().cam.z, want.cam.z, 1e-5);
  EXPECT_NEAR(s.cam().up.z, want.up.z, 1e-5);
}

TEST(DialDisplayOption, MinusYPutsTheEyeBelow) {
  DialScene s;
  kt::when_shown("*VSP_OPT.Accept", [](Widget accept) {
    Widget box = FacDialogGetItemWidget(XtParent(accept), 1);
    kt::fake_click(((CompositeWidget)box)->composite.children[5], 4, 4);  // "-y_axis"
    kt::fake_click(accept, 5, 5);
  });
  DialDisplayOption();
  EXPECT_NEAR(s.cam().cam.x, 0.0f, 1e-6);
  EXPECT_NEAR(s.cam().cam.y, -kDist, 1e-5);
  EXPECT_NEAR(s.cam().cam.z, 0.0f, 1e-6);
  EXPECT_EQ(s.cam().up.x, 0.0f);
  EXPECT_EQ(s.cam().up.y, 0.0f);
  EXPECT_EQ(s.cam().up.z, 1.0f);
  EXPECT_EQ(viewflags, 0x7fu);
  // Cancelled: the view stays.
  kt::when_shown("*VSP_OPT.Cancel", [](Widget cancel) { kt::fake_click(cancel, 5, 5); });
  DialDisplayOption();
  EXPECT_NEAR(s.cam().cam.y, -kDist, 1e-5);
}

}  // namespace
