// kalvern's modelling window as a person sees it: the axis grip shows the
// axis triad on the drawing and hides it again, and the triad follows the
// camera when the view panel or a Shift-drag of the right button turns the
// view. Real input through XTest; the screen is read back with XGetImage.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include "support/peer_windows.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

const kt::Rgb8 tan_face = {210, 180, 140};
const kt::Rgb8 ink = {0x19, 0x19, 0x70};  // MidnightBlue, the writing colour

TEST(KalvernGraphicsWindow, AxisGripShowsTheTriadThatFollowsTheCamera) {
  kt::KalvernScreen kalvern(KALVERN_EXE);
  ASSERT_TRUE(kalvern.started());
  Display* d = kalvern.d;
  const kt::TempDir& dir = kalvern.dir;

  // The root menu is the last window the start-up maps: until then the
  // modelling window's pulldown labels are being made at its origin, over
  // the axis grip, and a click there would open one of them instead.
  kt::Box mgr, window, grip, area, panel;
  std::vector<kt::Box> root_buttons;
  ASSERT_TRUE(kt::wait_until([&] { return kt::kalvern_root_menu(d, &mgr, &root_buttons); }))
      << kt::read_file(dir.file("err.txt"));

  // The modelling window sits at (10, 280) of the manager; its axis grip at
  // (7, 7) (no close grip); the drawing area is its largest child.
  std::string why;
  ASSERT_TRUE(kt::wait_until([&] {
    window = panel = kt::Box();
    for (const kt::Box& b : kt::viewable_children(d, mgr.win)) {
      if (b.x == 10 && b.y == 280) window = b;
      if (kt::viewable_children(d, b.win).size() == 20) panel = b;  // 16 rows + 4 text buttons
    }
    if (!window.win || !panel.win) return false;
    area = grip = kt::Box();
    for (const kt::Box& b : kt::viewable_children(d, window.win)) {
      if (b.x == 7 && b.y == 7) grip = b;
      if (b.w * b.h > area.w * area.h) area = b;
    }
    kt::Rgb8 face = kt::pixel(d, grip.win, 4, grip.h / 2);
    why = "grip " + std::to_string(grip.win) + " area " + std::to_string(area.w) + " face " +
          std::to_string(face.r) + "," + std::to_string(face.g) + "," + std::to_string(face.b);
    return grip.win && area.win && area.w > 200 && kt::near(face, tan_face);
  })) << why << "\n" << kt::read_file(dir.file("err.txt"));

  // The triad's region of the drawing shows no Tan face before the click.
  auto triad_face = [&] {
    return kt::count_colour(d, window.win, area.x + 5, area.y + 5, 60, 60, tan_face);
  };
  EXPECT_EQ(triad_face(), 0);
  auto triad = [&] {
    for (const kt::Box& b : kt::viewable_children(d, window.win))
      if (b.x == area.x && b.y == area.y && b.win != area.win) return b;
    return kt::Box();
  };
  EXPECT_EQ(triad().win, 0u);

  kt::click(d, grip.win, grip.w / 2, grip.h / 2);
  kt::Box axes;
  std::string before;
  // The triad's writing-colour pixels once two reads 100 ms apart agree
  // (the triad is drawn whole).
  auto settled = [&] {
    std::string a = kt::colour_mask(d, axes.win, 0, 0, axes.w, axes.h, ink), b;
    for (int k = 0; k < 300; ++k) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      b = kt::colour_mask(d, axes.win, 0, 0, axes.w, axes.h, ink);
      if (a == b) break;
      a = b;
    }
    return a;
  };
  ASSERT_TRUE(kt::wait_until([&] {
    axes = triad();
    if (!axes.win || triad_face() < 60 * 60 / 2) return false;
    before = settled();
    return std::count(before.begin(), before.end(), '#') > 20;  // the three axes and letters
  }));

  // The view panel turns the camera: the plus button of "V Rotate", the second
  // square icon button of the top block row.
  std::vector<kt::Box> rows;
  for (const kt::Box& b : kt::viewable_children(d, panel.win))
    if (b.w == b.h) rows.push_back(b);
  ASSERT_EQ(rows.size(), 16u);
  std::sort(rows.begin(), rows.end(),
            [](const kt::Box& a, const kt::Box& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  kt::click(d, rows[3].win, rows[3].w / 2, rows[3].h / 2);
  std::string turned;
  ASSERT_TRUE(kt::wait_until([&] {
    std::string now = turned = settled();
    return now != before && std::count(now.begin(), now.end(), '#') > 20;
  }));

  // So does a Shift-drag of the right button.
  kt::shift_drag3(d, area.win, area.w / 2, area.h / 2, 40, 30);
  ASSERT_TRUE(kt::wait_until([&] {
    std::string now = kt::colour_mask(d, axes.win, 0, 0, axes.w, axes.h, ink);
    return now != turned && std::count(now.begin(), now.end(), '#') > 20;
  }));

  // A second click hides the triad.
  kt::click(d, grip.win, grip.w / 2, grip.h / 2);
  ASSERT_TRUE(kt::wait_until([&] { return !triad().win && triad_face() == 0; }));
}

}  // namespace
