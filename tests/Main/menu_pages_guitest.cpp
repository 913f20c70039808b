// A person's check of kalvern's window: the root menu's buttons are bevelled
// from their Tan face, "Develop Model" shows that page's menu beside the root
// menu and its "return" takes it away again. Real clicks through XTest; the
// screen is read back with XGetImage.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/peer_windows.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

using kt::Box;
using kt::by_y;
using kt::click;
using kt::count_colour;
using kt::kalvern_shell;
using kt::near;
using kt::pixel;
using kt::Rgb8;
using kt::viewable_children;
using kt::wait_until;

const Rgb8 tan_face = {210, 180, 140};
// 115 % and 85 % of each 16-bit channel of Tan, truncated, as the server keeps them.
const Rgb8 tan_light = {62065 >> 8, 53199 >> 8, 41377 >> 8};
const Rgb8 tan_dark = {45874 >> 8, 39321 >> 8, 30583 >> 8};

TEST(KalvernMenus, DevelopModelShowsItsPageBesideTheRootMenuAndReturnRemovesIt) {
  kt::KalvernScreen kalvern(KALVERN_EXE);
  ASSERT_TRUE(kalvern.started());
  Display* d = kalvern.d;
  const kt::TempDir& dir = kalvern.dir;

  Window shell = 0, mgr = 0;
  Box root_menu;
  std::vector<Box> buttons;
  // The root menu is packed first, at (10, 10) of the manager, with its
  // title and nine options, all drawn.
  ASSERT_TRUE(wait_until([&] {
    if (!shell) shell = kalvern_shell(d);
    if (!shell) return false;
    std::vector<Box> top = viewable_children(d, shell);
    if (top.size() != 1) return false;
    mgr = top[0].win;
    for (const Box& b : viewable_children(d, mgr))
      if (b.x == 10 && b.y == 10) root_menu = b;
    if (!root_menu.win) return false;
    buttons = by_y(viewable_children(d, root_menu.win));
    return buttons.size() == 10 &&
           near(pixel(d, buttons[6].win, 4, buttons[6].h / 2), tan_face);
  })) << kt::read_file(dir.file("err.txt"));

  // Bevels inside a one-pixel ring of face: the top-left facet 115 %, the
  // bottom-right 85 % of the face.
  const Box& develop = buttons[6];
  Rgb8 light = pixel(d, develop.win, 1, 1),
       dark = pixel(d, develop.win, develop.w - 2, develop.h - 2);
  EXPECT_TRUE(near(light, tan_light)) << light.r << " " << light.g << " " << light.b;
  EXPECT_TRUE(near(dark, tan_dark)) << dark.r << " " << dark.g << " " << dark.b;

  // The region right of the root menu is bare before the click.
  const int rx = root_menu.x + root_menu.w + 5, ry = root_menu.y, rw = 60, rh = 20;
  EXPECT_EQ(count_colour(d, mgr, rx, ry, rw, rh, tan_face), 0);

  std::vector<Window> before;
  for (const Box& b : viewable_children(d, mgr)) before.push_back(b.win);
  click(d, develop.win, develop.w / 2, develop.h / 2);
  Box page;
  ASSERT_TRUE(wait_until([&] {
    for (const Box& b : viewable_children(d, mgr))
      if (std::find(before.begin(), before.end(), b.win) == before.end()) page = b;
    return page.win && count_colour(d, mgr, rx, ry, rw, rh, tan_face) > rw * rh / 2;
  }));
  EXPECT_EQ(page.x, root_menu.x + root_menu.w + 10);
  EXPECT_EQ(page.y, root_menu.y);

  // "return" is the page's last button.
  std::vector<Box> page_buttons;
  ASSERT_TRUE(wait_until([&] {
    page_buttons = by_y(viewable_children(d, page.win));
    return !page_buttons.empty();
  }));
  const Box& ret = page_buttons.back();
  click(d, ret.win, ret.w / 2, ret.h / 2);
  ASSERT_TRUE(wait_until([&] {
    for (const Box& b : viewable_children(d, mgr))
      if (b.win == page.win) return false;
    return count_colour(d, mgr, rx, ry, rw, rh, tan_face) == 0;
  }));
  // The root menu stays.
  EXPECT_TRUE(near(pixel(d, develop.win, 4, develop.h / 2), tan_face));
}

// The message list at the bottom left shows the first prompt in the
// information colour; choosing an active page again shows the
// "already active" box until it is acknowledged; "Read Geometry File" opens
// the file box at (150, 100).
TEST(KalvernMenus, MessageListErrorBoxAndTheFileBox) {
  kt::KalvernScreen kalvern(KALVERN_EXE);
  ASSERT_TRUE(kalvern.started());
  Display* d = kalvern.d;
  const kt::TempDir& dir = kalvern.dir;

  Window shell = 0;
  Box mgr, root_menu, messages;
  std::vector<Box> buttons;
  const Rgb8 info = {0x00, 0x77, 0x22};
  ASSERT_TRUE(wait_until([&] {
    if (!shell) shell = kalvern_shell(d);
    if (!shell) return false;
    std::vector<Box> top = viewable_children(d, shell);
    if (top.size() != 1) return false;
    mgr = top[0];
    for (const Box& b : viewable_children(d, mgr.win)) {
      if (b.x == 10 && b.y == 10) root_menu = b;
      if (b.x == 10 && b.y + b.h == mgr.h - 10) messages = b;
    }
    if (!root_menu.win || !messages.win) return false;
    buttons = by_y(viewable_children(d, root_menu.win));
    return buttons.size() == 10 &&
           count_colour(d, messages.win, 0, 0, messages.w, messages.h, info) > 50;
  })) << kt::read_file(dir.file("err.txt"));

  auto children = [&] { return kt::child_windows(d, mgr.win); };
  auto new_child = [&](const std::vector<Window>& before, Box* found) {
    return kt::new_child(d, mgr.win, before, found);
  };

  const Box& develop = buttons[6];
  std::vector<Window> before = children();
  click(d, develop.win, develop.w / 2, develop.h / 2);
  Box page;
  ASSERT_TRUE(new_child(before, &page));
  before = children();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // not a double click
  click(d, develop.win, develop.w / 2, develop.h / 2);
  Box box;
  ASSERT_TRUE(new_child(before, &box));
  std::vector<Box> inside;
  ASSERT_TRUE(wait_until([&] {
    inside = viewable_children(d, box.win);
    return inside.size() == 1;  // one "Acknowledge" button
  }));
  click(d, inside[0].win, inside[0].w / 2, inside[0].h / 2);
  ASSERT_TRUE(kt::child_gone(d, mgr.win, box.win));

  const Box& read_geometry = buttons[1];
  before = children();
  click(d, read_geometry.win, read_geometry.w / 2, read_geometry.h / 2);
  Box files;
  ASSERT_TRUE(new_child(before, &files));
  EXPECT_EQ(files.x, 150);
  EXPECT_EQ(files.y, 100);
}

}  // namespace
