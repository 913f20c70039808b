// Displaying a coordinate system, as a person does it: the cube is read
// through the file box, "Develop Model", its attributes option and
// "Coordinate Systems" open their pages, "Display Coordinate System" asks
// for a system and the key "1" takes "default coord sys"; its triad (green,
// blue and red axes) is drawn at the origin, a corner of the cube, and
// FINISH takes it away. Real clicks and keys through XTest; the screen is
// read back with XGetImage.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/peer_windows.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

using kt::Box;
using kt::by_y;
using kt::press;
using kt::viewable_children;
using kt::wait_until;

struct Extent {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool empty() const { return x1 < 0; }
};

// Where the colour is in the window (empty when nowhere).
Extent where(Display* d, const Box& w, kt::Rgb8 colour) {
  Extent e;
  const std::string mask = kt::colour_mask(d, w.win, 0, 0, w.w, w.h, colour);
  if (mask.size() != size_t(w.w * w.h)) return e;
  for (int y = 0; y < w.h; ++y)
    for (int x = 0; x < w.w; ++x)
      if (mask[size_t(y * w.w + x)] == '#') {
        e.x0 = std::min(e.x0, x);
        e.y0 = std::min(e.y0, y);
        e.x1 = std::max(e.x1, x);
        e.y1 = std::max(e.y1, y);
      }
  return e;
}

// Where anything other than the background (the top-left colour) is drawn.
Extent drawn(Display* d, const Box& w) {
  const kt::Rgb8 back = kt::pixel(d, w.win, 0, 0);
  Extent e;
  const std::string mask = kt::colour_mask(d, w.win, 0, 0, w.w, w.h, back);
  if (mask.size() != size_t(w.w * w.h)) return e;
  for (int y = 0; y < w.h; ++y)
    for (int x = 0; x < w.w; ++x)
      if (mask[size_t(y * w.w + x)] != '#') {
        e.x0 = std::min(e.x0, x);
        e.y0 = std::min(e.y0, y);
        e.x1 = std::max(e.x1, x);
        e.y1 = std::max(e.y1, y);
      }
  return e;
}

TEST(KalvernCoordSys, DisplayDrawsTheTriadAtTheOriginAndFinishRemovesIt) {
  kt::KalvernScreen kalvern(KALVERN_EXE);
  ASSERT_TRUE(kalvern.started());
  Display* d = kalvern.d;
  const kt::TempDir& dir = kalvern.dir;
  dir.write("cube.dat", kt::read_file(KALV_DATA_DIR "/cube.dat"));
  auto err = [&] { return kt::read_file(dir.file("err.txt")); };
  const kt::Rgb8 green{0, 255, 0}, blue{0, 0, 255}, red{255, 0, 0};

  Box mgr, area;
  std::vector<Box> buttons;
  ASSERT_TRUE(kt::kalvern_read_file(d, 1, &mgr, &buttons, &area)) << err();
  Extent cube;
  ASSERT_TRUE(wait_until([&] {
    Extent a = drawn(d, area);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cube = drawn(d, area);
    return !cube.empty() && a.x0 == cube.x0 && a.y0 == cube.y0 && a.x1 == cube.x1 &&
           a.y1 == cube.y1;
  })) << err();
  EXPECT_EQ(kt::count_colour(d, area.win, 0, 0, area.w, area.h, green), 0);

  auto open_page = [&](const Box& option, size_t n, Box* page, std::vector<Box>* rows) {
    return kt::open_kalvern_page(d, mgr, option, n, page, rows);
  };
  Box develop, sim, cs;
  std::vector<Box> develop_rows, sim_rows, cs_rows;
  ASSERT_TRUE(open_page(buttons[6], 10, &develop, &develop_rows)) << err();
  ASSERT_TRUE(open_page(develop_rows[2], 8, &sim, &sim_rows)) << err();
  ASSERT_TRUE(open_page(sim_rows[5], 9, &cs, &cs_rows)) << err();  // "Coordinate Systems"

  // "Display Coordinate System": the choice of a system comes up as a
  // window of its own; "1" picks the first, "default coord sys".
  const Window root = DefaultRootWindow(d);
  std::vector<Window> tops = kt::child_windows(d, root);
  std::vector<Window> before = kt::child_windows(d, mgr.win);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  press(d, cs_rows[7]);
  Box choice;
  ASSERT_TRUE(wait_until([&] { return kt::new_child(d, root, tops, &choice); })) << err();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const KeyCode one = XKeysymToKeycode(d, XK_1);
  XTestFakeKeyEvent(d, one, True, CurrentTime);
  XTestFakeKeyEvent(d, one, False, CurrentTime);
  XFlush(d);

  // The three axes from one corner of the cube's drawing, inside it.
  Extent g, b, r;
  ASSERT_TRUE(wait_until([&] {
    g = where(d, area, green);
    b = where(d, area, blue);
    r = where(d, area, red);
    return !g.empty() && !b.empty() && !r.empty();
  })) << err();
  for (const Extent* e : {&g, &b, &r}) {
    EXPECT_GE(e->x0, cube.x0 - 2);
    EXPECT_GE(e->y0, cube.y0 - 2);
    EXPECT_LE(e->x1, cube.x1 + 2);
    EXPECT_LE(e->y1, cube.y1 + 2);
  }
  // They meet at the origin: every axis's box holds a corner shared by all.
  auto touches = [](const Extent& a, const Extent& c) {
    return a.x0 <= c.x1 + 2 && c.x0 <= a.x1 + 2 && a.y0 <= c.y1 + 2 && c.y0 <= a.y1 + 2;
  };
  EXPECT_TRUE(touches(g, b) && touches(b, r) && touches(g, r));
  // A short triad: a fraction of the cube's drawing.
  EXPECT_LT(g.x1 - g.x0 + g.y1 - g.y0, (cube.x1 - cube.x0 + cube.y1 - cube.y0) / 2);

  Box finish;
  ASSERT_TRUE(wait_until([&] {
    for (const Box& bx : viewable_children(d, mgr.win))
      if (std::find(before.begin(), before.end(), bx.win) == before.end() &&
          bx.x == mgr.w - 354)
        finish = bx;
    return finish.win != 0;
  })) << err();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  press(d, finish);
  ASSERT_TRUE(kt::child_gone(d, mgr.win, finish.win)) << err();
  ASSERT_TRUE(wait_until([&] {
    return kt::count_colour(d, area.win, 0, 0, area.w, area.h, green) == 0 &&
           kt::count_colour(d, area.win, 0, 0, area.w, area.h, red) == 0;
  })) << err();
  EXPECT_FALSE(drawn(d, area).empty());
  EXPECT_EQ(by_y(viewable_children(d, cs.win)).size(), 9u);
  EXPECT_TRUE(kalvern.process().running()) << err();
}

}  // namespace
