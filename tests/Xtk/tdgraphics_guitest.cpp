// The 3-D drawing area: armed picks, button-1 boxes and picks, and the
// button-2/3 drag stream, with real pointer input.
#include <gtest/gtest.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "Xtk/FacTdg.h"
#include "Xtk/TdGraphics.h"
#include "support/echo_state.h"
#include "support/tmpdir.h"
#include "support/xinput.h"
#include "support/xt_app.h"
#include "Utl/utl_mem.h"

namespace {

// Keeps copies of what the callbacks were handed, in order of arrival. An armed entry holds three
// ints: x, y and the tolerance.
struct Seen {
  std::vector<FacPickCallbackDataRec> picks;
  std::vector<FacDragCallbackDataRec> boxes;
  std::vector<FacDragCallbackDataRec> drags;
  std::vector<std::vector<int>> armed;
};

// Makes a 400 x 400 window and records its picks, boxes and middle-button drags. The lambdas
// capture nothing, since Xt takes plain function pointers, so Seen travels as client data and has
// to stay alive while events are handled.
Widget Window(bool pick_box, Seen* seen) {
  Widget win = XtVaCreateManagedWidget("graphics", facTdgWidgetClass, toplevel, XtNwidth, 400,
                                       XtNheight, 400, "facPickBox", pick_box, "appHorizDist", 0,
                                       "appVertDist", 0, nullptr);
  XtAddCallback(win, "pickCallback",
                [](Widget, XtPointer s, XtPointer d) {
                  ((Seen*)s)->picks.push_back(*(FacPickCallbackDataRec*)d);
                },
                seen);
  XtAddCallback(win, "pickBoxCallback",
                [](Widget, XtPointer s, XtPointer d) {
                  ((Seen*)s)->boxes.push_back(*(FacDragCallbackDataRec*)d);
                },
                seen);
  XtAddCallback(win, "btn2DragCallback",
                [](Widget, XtPointer s, XtPointer d) {
                  ((Seen*)s)->drags.push_back(*(FacDragCallbackDataRec*)d);
                },
                seen);
  return win;
}

// Presses at the first point, moves through the others and releases at the last; a path of one
// point is a plain click. The path must not be empty. Events are handled after every step, so each
// motion arrives by itself and the counts can be exact.
void Drag(Widget area, std::vector<XPoint> path, int button = 1) {
  kt::pointer_to(area, path[0].x, path[0].y);
  kt::xt_drain();
  kt::button_press(button);
  kt::xt_drain();
  for (size_t i = 1; i < path.size(); ++i) {
    kt::pointer_to(area, path[i].x, path[i].y);
    kt::xt_drain();
  }
  kt::button_release(button);
  kt::xt_drain();
}

// Holds or lets go of the Control key on the server. Each press needs its matching release, or all
// later input would still carry Control.
void Control(Widget w, bool down) {
  Display* dpy = XtDisplay(w);
  XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, XK_Control_L), down, CurrentTime);
  XSync(dpy, False);
}

TEST(TdGraphics, ArmingTwiceKeepsTheFirstAndOnePressDeliversIt) {
  kt::RemScope rem;
  kt::EchoState keep;
  print_echo = 0;
  utl_free(utl_malloc(8));
  print_echo = 1;
  Seen seen;
  Widget win = Window(false, &seen);
  Widget area = FacTdgArea(win);
  ASSERT_TRUE(kt::wait_viewable(area));
  // An armed pick arrives at the drawing area's own callback list, not at the window's
  // pickCallback.
  XtAddCallback(area, XtNcallback,
                [](Widget, XtPointer s, XtPointer d) {
                  int* v = (int*)d;
                  ((Seen*)s)->armed.push_back({v[0], v[1], v[2]});
                },
                &seen);
  // The addresses identify the two picks: disarming hands back the pointer that was armed.
  int first = 1, second = 2;
  // The refusal goes to standard output, not the echo.
  const int echo_was = print_echo;
  print_echo = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(XtTdGraphicsArm(area, &first), 1);
  EXPECT_EQ(XtTdGraphicsArm(area, &second), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "XtTdGraphicsArm : widget already armed\n");
  print_echo = echo_was;
  // Arming alone delivers nothing; the one press at (30, 40) does, with a tolerance of 7.
  Drag(area, {{30, 40}});
  ASSERT_EQ(seen.armed.size(), 1u);
  EXPECT_EQ(seen.armed[0], (std::vector<int>{30, 40, 7}));
  // The pick was taken: nothing left to disarm, and a second press does
  // not reach the pick again.
  EXPECT_EQ(XtTdGraphicsDisarm(area), nullptr);
  Drag(area, {{60, 70}});
  EXPECT_EQ(seen.armed.size(), 1u);
  EXPECT_EQ(XtTdGraphicsArm(area, &second), 1);
  // Once the first pick has been used up, the area can be armed again, and disarming returns the
  // new pointer.
  EXPECT_EQ(XtTdGraphicsDisarm(area), &second);
}

TEST(TdGraphics, BoxAndPickDrags) {
  kt::RemScope rem;
  Seen seen;
  Widget win = Window(true, &seen);
  Widget area = FacTdgArea(win);
  ASSERT_TRUE(kt::wait_viewable(area));

  // Up and to the left: the corners come out ordered.
  Drag(area, {{200, 50}, {150, 100}, {100, 150}});
  ASSERT_EQ(seen.boxes.size(), 1u);
  EXPECT_TRUE(seen.picks.empty());
  const FacDragCallbackDataRec& b = seen.boxes[0];
  // The press was at (200, 50) and the release at (100, 150). Window y grows downwards, so the
  // lower left corner has the larger y: (100, 150), with (200, 50) as the upper right.
  EXPECT_EQ(b.ll_x, 100);
  EXPECT_EQ(b.ll_y, 150);
  EXPECT_EQ(b.ur_x, 200);
  EXPECT_EQ(b.ur_y, 50);
  // The rubber band is gone again (XOR drawn twice).
  kt::Rgb black = {0, 0, 0};
  // These 101 pixels, x from 100 to 200 at y = 50, are the top edge of the box just dragged; all
  // must be background again.
  EXPECT_EQ(kt::count_color(area, black, 100, 50, 101, 1), 101);

  // Two pixels either way is a pick at the release point.
  seen.boxes.clear();
  // The same button now moves only two pixels each way, which counts as a click: a pick and no
  // box.
  Drag(area, {{50, 50}, {52, 52}});
  EXPECT_TRUE(seen.boxes.empty());
  ASSERT_EQ(seen.picks.size(), 1u);
  EXPECT_EQ(seen.picks[0].x, 52);
  EXPECT_EQ(seen.picks[0].y, 52);
  EXPECT_EQ(seen.picks[0].tol, 7);
  EXPECT_EQ(seen.picks[0].ctrl, 0);

  // With Control: one pick per motion and one at the release, no box.
  seen.picks.clear();
  Control(area, true);
  Drag(area, {{100, 100}, {140, 100}, {180, 100}, {220, 100}});
  Control(area, false);
  kt::xt_drain();
  EXPECT_TRUE(seen.boxes.empty());
  // Three motions give picks at 140, 180 and 220, and the release adds a second one at 220, which
  // makes four.
  ASSERT_EQ(seen.picks.size(), 4u);
  EXPECT_EQ(seen.picks[0].x, 140);
  EXPECT_EQ(seen.picks[3].x, 220);
  for (const auto& p : seen.picks) EXPECT_EQ(p.ctrl, 1);
}

TEST(TdGraphics, MiddleButtonDragStream) {
  kt::RemScope rem;
  Seen seen;
  Widget win = Window(false, &seen);
  Widget area = FacTdgArea(win);
  ASSERT_TRUE(kt::wait_viewable(area));
  Drag(area, {{100, 100}, {110, 90}, {130, 70}}, 2);
  // Two motions give two calls; press and release add none. Each record has the press point in ll
  // and the current point in ur.
  ASSERT_EQ(seen.drags.size(), 2u);
  EXPECT_EQ(seen.drags[1].ll_x, 100);
  EXPECT_EQ(seen.drags[1].ll_y, 100);
  EXPECT_EQ(seen.drags[1].ur_x, 130);
  EXPECT_EQ(seen.drags[1].ur_y, 70);
}

}  // namespace
