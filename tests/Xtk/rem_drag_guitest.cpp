// Raising, moving and resizing children of the real-estate manager with
// real pointer input.
#include <gtest/gtest.h>

#include <X11/extensions/XTest.h>

#include <cstdio>
#include <string>

#include "Xtk/FacFrame.h"
#include "Xtk/Facet.h"
#include "Xtk/RealEstMngr.h"
#include "Xtk/RealEstMngrP.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

RealEstMngrWidget Mgr() { return (RealEstMngrWidget)toplevel; }

Widget Panel(const char* name, int x, int y, int w, int h) {
  Widget p = XtVaCreateManagedWidget(name, facetWidgetClass, toplevel, XtNwidth, w, XtNheight,
                                     h, "appHorizDist", x, "appVertDist", y, nullptr);
  EXPECT_TRUE(kt::wait_viewable(p));
  return p;
}

// Where the window really is in the manager.
void WindowPos(Widget w, int* x, int* y) {
  XWindowAttributes at;
  XGetWindowAttributes(XtDisplay(w), XtWindow(w), &at);
  *x = at.x;
  *y = at.y;
}

struct Move {
  const char* what;
  int x, y;    // child's start
  int dx, dy;  // pointer displacement
  int ex, ey;  // where the child ends
};

// A 100 x 50 child in the 1270 x 984 manager.
const Move moves[] = {
    {"inside", 300, 300, 40, 25, 340, 325},
    {"past the left and top edges", 60, 80, -90, -90, 0, 0},
    {"past the right edge", 1100, 100, 100, 0, 1170, 100},
    {"past the bottom edge", 400, 900, -10, 80, 390, 934},
};

TEST(RealEstMngrDrag, Button3MovesAChildAndKeepsItInside) {
  kt::RemScope rem;
  for (const Move& mv : moves) {
    SCOPED_TRACE(mv.what);
    Widget p = Panel("panel", mv.x, mv.y, 100, 50);
    ASSERT_EQ(p->core.x, mv.x);
    kt::pointer_to(p, 50, 25);
    kt::button_press(3);
    kt::pointer_to(p, 50 + mv.dx, 25 + mv.dy);
    // While the button is held the outline is on the screen and the child stays.
    ASSERT_TRUE(kt::xt_wait_for([] { return Mgr()->rem.outline_on == 1; }));
    EXPECT_EQ(p->core.x, mv.x);
    kt::button_release(3);
    ASSERT_TRUE(kt::xt_wait_for([&] { return p->core.x == mv.ex && p->core.y == mv.ey; }))
        << "at " << p->core.x << "," << p->core.y;
    int wx, wy;
    WindowPos(p, &wx, &wy);
    EXPECT_EQ(wx, mv.ex);
    EXPECT_EQ(wy, mv.ey);
    EXPECT_EQ(Mgr()->rem.outline_on, 0);
    XtDestroyWidget(p);
  }
}

// The bindings reach the inner widgets of a frame through "facTranslations":
// dragging the frame's child moves the frame.
TEST(RealEstMngrDrag, MovingByAnInnerWidgetMovesTheManagersChild) {
  kt::RemScope rem;
  Widget frame = XtVaCreateManagedWidget("frame", facFrameWidgetClass, toplevel, "appHorizDist",
                                         200, "appVertDist", 200, nullptr);
  Widget inner = XtVaCreateManagedWidget("inner", facetWidgetClass, frame, XtNwidth, 60,
                                         XtNheight, 40, nullptr);
  ASSERT_TRUE(kt::wait_viewable(inner));
  kt::pointer_to(inner, 20, 20);
  kt::button_press(3);
  kt::pointer_to(inner, 50, 70);
  kt::button_release(3);
  ASSERT_TRUE(kt::xt_wait_for([&] { return frame->core.x == 230 && frame->core.y == 250; }))
      << "at " << frame->core.x << "," << frame->core.y;
}

bool IsTopChild(Widget w) {
  Window root, parent, *kids = nullptr;
  unsigned n = 0;
  XQueryTree(XtDisplay(toplevel), XtWindow(toplevel), &root, &parent, &kids, &n);
  bool top = n > 0 && kids[n - 1] == XtWindow(w);
  if (kids) XFree(kids);
  return top;
}

TEST(RealEstMngrDrag, Button2RaisesTheChild) {
  kt::RemScope rem;
  Widget below = Panel("below", 100, 100, 100, 100);
  Widget above = Panel("above", 150, 150, 100, 100);
  ASSERT_TRUE(IsTopChild(above));
  kt::click_at(below, 10, 10, 2);
  ASSERT_TRUE(kt::xt_wait_for([&] { return IsTopChild(below); }));
  kt::click_at(above, 90, 90, 2);
  ASSERT_TRUE(kt::xt_wait_for([&] { return IsTopChild(above); }));
}

// The resize runs its own event loop, so the rest of the drag is driven from
// timers that loop handles: once its outline is shown the pointer moves,
// then, once the outline has followed it, the ending button is pressed and released.
struct ResizeDrag {
  int root_x, root_y;     // pointer target
  int out_w, out_h;       // outline expected there
  unsigned end_button;
  int phase = 0;
  bool done = false;
};

void DriveResize(XtPointer data, XtIntervalId*) {
  ResizeDrag* d = (ResizeDrag*)data;
  Display* dpy = XtDisplay(toplevel);
  if (d->phase == 0 && !Mgr()->rem.outline_on) {
    // The resize has not started yet.
  } else if (d->phase == 0) {
    XTestFakeMotionEvent(dpy, -1, d->root_x, d->root_y, CurrentTime);
    d->phase = 1;
  } else {
    const XRectangle& r = Mgr()->rem.outline;
    if (Mgr()->rem.outline_on && r.width == d->out_w && r.height == d->out_h) {
      XTestFakeButtonEvent(dpy, d->end_button, True, CurrentTime);
      XTestFakeButtonEvent(dpy, d->end_button, False, CurrentTime);
      XSync(dpy, False);
      d->done = true;
      return;
    }
  }
  XSync(dpy, False);
  XtAppAddTimeOut(XtWidgetToApplicationContext(toplevel), 2, DriveResize, data);
}

void RootOf(Widget w, int x, int y, int* rx, int* ry) {
  Window child;
  XTranslateCoordinates(XtDisplay(w), XtWindow(w), DefaultRootWindow(XtDisplay(w)), x, y, rx, ry,
                        &child);
}

struct Resize {
  const char* what;
  int dx, dy;  // pointer displacement
  int ew, eh;  // size at the end
};

// From a 200 x 150 child at (300, 400): the width follows the pointer, the
// height grows upwards and the bottom edge stays; never below 10 x 10.
const Resize resizes[] = {
    {"larger", 60, -40, 260, 190},
    {"smaller", -50, 30, 150, 120},
    {"below the smallest", -400, 300, 10, 10},
};

TEST(RealEstMngrDrag, GripResizesItsParentAtLeastTenByTen) {
  kt::RemScope rem;
  for (const Resize& rs : resizes) {
    SCOPED_TRACE(rs.what);
    Widget frame = XtVaCreateManagedWidget("frame", facFrameWidgetClass, toplevel, "appHorizDist",
                                           300, "appVertDist", 400, nullptr);
    Widget grip = XtVaCreateManagedWidget("grip", widgetClass, frame, XtNwidth, 196, XtNheight,
                                          146, nullptr);
    static XtTranslations grip_trans = XtParseTranslationTable("<Btn1Down>:\tgripResize()");
    XtOverrideTranslations(grip, grip_trans);
    ASSERT_TRUE(kt::wait_viewable(grip));
    ASSERT_EQ(frame->core.width, 200);
    ASSERT_EQ(frame->core.height, 150);
    const int bottom = frame->core.y + frame->core.height;
    ResizeDrag d;
    RootOf(grip, 100, 60, &d.root_x, &d.root_y);
    d.root_x += rs.dx;
    d.root_y += rs.dy;
    d.out_w = rs.ew;
    d.out_h = rs.eh;
    d.end_button = 1;
    kt::pointer_to(grip, 100, 60);
    XtAppAddTimeOut(XtWidgetToApplicationContext(toplevel), 2, DriveResize, &d);
    kt::button_press(1);
    ASSERT_TRUE(kt::xt_wait_for([&] { return d.done && frame->core.width == rs.ew; }))
        << "size " << frame->core.width << "x" << frame->core.height;
    EXPECT_EQ(frame->core.height, rs.eh);
    EXPECT_EQ(frame->core.x, 300);
    EXPECT_EQ(frame->core.y + frame->core.height, bottom);
    EXPECT_EQ(Mgr()->rem.outline_on, 0);
    XtDestroyWidget(frame);
    kt::xt_drain();
  }
}

// The manager's handler resizes the child it is invoked in, ended by button 4.
TEST(RealEstMngrDrag, ResizeHandlerEndsOnButton4) {
  kt::RemScope rem;
  Widget p = Panel("panel", 300, 400, 200, 150);
  static XtTranslations handler_trans =
      XtParseTranslationTable("<Btn5Down>: resize_widget_handler()");
  XtOverrideTranslations(p, handler_trans);
  ResizeDrag d;
  RootOf(p, 100, 60, &d.root_x, &d.root_y);
  d.root_x += 30;
  d.root_y -= 20;
  d.out_w = 230;
  d.out_h = 170;
  d.end_button = 4;
  kt::pointer_to(p, 100, 60);
  XtAppAddTimeOut(XtWidgetToApplicationContext(toplevel), 2, DriveResize, &d);
  kt::button_press(5);
  kt::button_release(5);
  ASSERT_TRUE(kt::xt_wait_for([&] { return d.done && p->core.width == 230; }))
      << "size " << p->core.width << "x" << p->core.height;
  EXPECT_EQ(p->core.height, 170);
  EXPECT_EQ(p->core.y, 380);
}

TEST(RealEstMngrDrag, WithoutAManagerSaysSo) {
  kt::RemScope rem;
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  Widget w = FacRemCreatePopupChild(toplevel, "none", facetWidgetClass, nullptr, 0);
  std::fflush(stdout);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(w, nullptr);
  EXPECT_EQ(out, "Cannot find a Real Estate Manager\n ");
}

}  // namespace
