// Adding a material, as a person does it: the cube is read through the
// file box, "Develop Model", its attributes option and "Material
// Properties" open their pages; "Add New Material" brings up the add
// dialog, a double click in its name field selects the proposed name, a
// longer name is typed over it, "Elast Iso" opens the elastic isotropic
// dialog and "Accept" ends it. The active-material box at (925, 300) then
// shows the new, longer name. Real clicks and keys through XTest; the
// screen is read back with XGetImage.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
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
using kt::viewable_children;
using kt::key;
using kt::leaves;
using kt::wait_until;

// The width of the second line of writing in a box (the box shows its
// heading above the entry): the span of the dark pixels of the second band
// of rows that hold any.
int entry_width(Display* d, const Box& box) {
  const int m = 3;
  if (box.w <= 2 * m || box.h <= 2 * m) return -1;
  int x0 = box.w, x1 = -1, band = 0;
  bool in_band = false;
  for (int y = m; y < box.h - m; ++y) {
    int first = -1, last = -1;
    for (int x = m; x < box.w - m; ++x) {
      const kt::Rgb8 p = kt::pixel(d, box.win, x, y);
      if (p.r < 0 || p.r + p.g + p.b >= 200) continue;
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) {
      in_band = false;
      continue;
    }
    if (!in_band) ++band;
    in_band = true;
    if (band != 2) continue;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
  }
  return x1 < 0 ? 0 : x1 - x0 + 1;
}

TEST(KalvernMaterials, AddedMaterialBecomesTheActiveEntryInItsBox) {
  kt::KalvernScreen kalvern(KALVERN_EXE);
  ASSERT_TRUE(kalvern.started());
  Display* d = kalvern.d;
  const kt::TempDir& dir = kalvern.dir;
  dir.write("cube.dat", kt::read_file(KALV_DATA_DIR "/cube.dat"));
  auto err = [&] { return kt::read_file(dir.file("err.txt")); };

  Box mgr;
  std::vector<Box> buttons;
  ASSERT_TRUE(wait_until([&] { return kt::kalvern_root_menu(d, &mgr, &buttons); })) << err();
  ASSERT_TRUE(kt::read_geometry_file(d, mgr, buttons[1])) << err();

  auto open_page = [&](const Box& option, size_t n, Box* page, std::vector<Box>* rows) {
    return kt::open_kalvern_page(d, mgr, option, n, page, rows);
  };
  Box develop, sim, mp;
  std::vector<Box> develop_rows, sim_rows, mp_rows;
  ASSERT_TRUE(open_page(buttons[6], 10, &develop, &develop_rows)) << err();
  ASSERT_TRUE(open_page(develop_rows[2], 8, &sim, &sim_rows)) << err();
  ASSERT_TRUE(open_page(sim_rows[1], 7, &mp, &mp_rows)) << err();  // "Material Properties"
  Box active_box;
  int before_ink = 0;
  ASSERT_TRUE(wait_until([&] {
    for (const Box& b : viewable_children(d, mgr.win))
      if (b.x == 925 && b.y == 300) active_box = b;
    if (!active_box.win) return false;
    before_ink = entry_width(d, active_box);
    return before_ink > 0;
  })) << err();

  // "Add New Material": the add dialog at (50, 50) with five buttons.
  std::vector<Window> before = kt::child_windows(d, mgr.win);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kt::press(d, mp_rows[1]);
  Box add;
  std::vector<Box> add_buttons;
  ASSERT_TRUE(wait_until([&] {
    if (!kt::new_child(d, mgr.win, before, &add)) return false;
    add_buttons = kt::dialog_buttons(d, add);
    return add_buttons.size() == 5;
  })) << add_buttons.size() << "\n" << err();
  EXPECT_EQ(add.x, 50);
  EXPECT_EQ(add.y, 50);

  // The name field: the rightmost leaf above the buttons and below the title.
  std::vector<Box> all;
  leaves(d, add.win, 0, 0, &all);
  Box field;
  for (const Box& b : all)
    if (b.y < add_buttons[0].y && b.y > 0 && (!field.win || b.x > field.x)) field = b;
  ASSERT_NE(field.win, 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kt::click(d, add.win, field.x + field.w / 2, field.y + field.h / 2);
  kt::click(d, add.win, field.x + field.w / 2, field.y + field.h / 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int i = 0; i < 14; ++i) key(d, XK_w);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  // "Elast Iso", then "Accept" of the property dialog (its middle button).
  before = kt::child_windows(d, mgr.win);
  kt::press(d, add_buttons[0]);
  Box prop;
  std::vector<Box> prop_buttons;
  ASSERT_TRUE(wait_until([&] {
    for (const Box& b : viewable_children(d, mgr.win))
      if (b.win != add.win && std::find(before.begin(), before.end(), b.win) == before.end())
        prop = b;
    if (!prop.win) return false;
    prop_buttons = kt::dialog_buttons(d, prop);
    return prop_buttons.size() == 3;
  })) << err();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kt::press(d, prop_buttons[1]);
  ASSERT_TRUE(kt::child_gone(d, mgr.win, prop.win)) << err();

  // The box shows the new name: fourteen "w" are more than twice as wide
  // as "steel".
  int after_ink = 0;
  EXPECT_TRUE(wait_until([&] {
    after_ink = entry_width(d, active_box);
    return after_ink > 2 * before_ink;
  })) << before_ink << " " << after_ink << "\n" << err();
  EXPECT_TRUE(kalvern.process().running()) << err();
}

}  // namespace
