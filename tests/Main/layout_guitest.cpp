// kalvern on a 1600 x 1200 screen with many menu pages open, as a person
// meets it while growing a crack: the analysis pages down to "Auto
// Propagate", the results page, then the develop pages down to the
// "Three-D Cracks" page, then a result window. No page
// covers the panels in use (the view panel with its labels, the modelling
// window with its menu bar, the message list, the title), and the result
// window leaves the modelling window, where the picks are made, visible.
// Real clicks through XTest.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/peer_windows.h"
#include "support/run_program.h"
#include "support/tmpdir.h"
#include "support/xvfb.h"
#include "Gbl/gbl_cube_results.h"
#include "Gbl/gbl_zam_testing.h"
#include "support/ait_models.h"

namespace {

using kt::Box;
using kt::wait_until;

using kt::describe;

class KalvernLayout : public kt::AitTest {};

TEST_F(KalvernLayout, PagesAndResultWindowsLeaveThePanelsInUseVisible) {
  kt::XvfbServer screen("1600x1200x24");
  kt::KalvernScreen kalvern(KALVERN_EXE);
  ASSERT_TRUE(kalvern.started());
  Display* d = kalvern.d;
  const kt::TempDir& dir = kalvern.dir;
  dir.write("cube.dat", kzam::geometry(kzam::box_faces(0, 1, false, false), false));
  ASSERT_TRUE(kzam::solved_cube(dir, CGE_ZAM_EXE));
  auto err = [&] { return kt::read_file(dir.file("err.txt")); };

  Box mgr, area;
  std::vector<Box> buttons;
  ASSERT_TRUE(kt::kalvern_read_file(d, 1, &mgr, &buttons, &area)) << err();
  std::vector<Box> view;
  ASSERT_TRUE(kt::kalvern_view_rows(d, mgr, &view)) << err();
  // The panels in use: every window shown now but the root menu.
  std::vector<Box> panels;
  for (const Box& b : kt::viewable_children(d, mgr.win))
    if (!(b.x == 10 && b.y == 10)) panels.push_back(b);
  ASSERT_GE(panels.size(), 4u);
  auto uncovered = [&](const Box& page) {
    std::string what;
    for (const Box& p : panels)
      if (kt::overlap(page, p)) what += describe(page) + " covers " + describe(p) + "\n";
    return what;
  };

  auto open_page = [&](const Box& option, size_t n, Box* page, std::vector<Box>* rows) {
    if (!kt::open_kalvern_page(d, mgr, option, n, page, rows)) return false;
    EXPECT_EQ(uncovered(*page), "");
    return true;
  };
  Box anal, zam, pos, develop, geometry, ncl, threed;
  std::vector<Box> anal_rows, zam_rows, pos_rows, develop_rows, geometry_rows, ncl_rows, threed_rows;
  ASSERT_TRUE(open_page(buttons[7], 7, &anal, &anal_rows)) << err();  // "Read/Write Analysis Files"
  ASSERT_TRUE(open_page(anal_rows[2], 6, &zam, &zam_rows)) << err();  // "ZAM I/O"
  // "Read ZAM file": the one results file.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ASSERT_TRUE(kt::read_geometry_file(d, mgr, zam_rows[2])) << err();
  Box autoprop;
  std::vector<Box> auto_rows;
  ASSERT_TRUE(open_page(zam_rows[4], 4, &autoprop, &auto_rows)) << err();  // "Auto Propagate"
  ASSERT_TRUE(open_page(buttons[8], 8, &pos, &pos_rows)) << err();  // "Visualize/Analyze Results"
  ASSERT_TRUE(open_page(buttons[6], 10, &develop, &develop_rows)) << err();  // "Develop Model"
  ASSERT_TRUE(open_page(develop_rows[1], 10, &geometry, &geometry_rows)) << err();
  ASSERT_TRUE(open_page(geometry_rows[7], 6, &ncl, &ncl_rows)) << err();  // "Nucleate/Delete Cracks"
  ASSERT_TRUE(open_page(ncl_rows[2], 9, &threed, &threed_rows)) << err();  // "Three-D Cracks"

  // A result window ("Deformation & Contour", 10 and Return on the keypad):
  // the modelling window stays in view.
  std::vector<Box> before = kt::screen_leaves(d);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kt::press(d, pos_rows[1]);
  std::vector<Box> keypad;
  ASSERT_TRUE(kt::new_leaves(d, before, &keypad)) << err();
  std::vector<Window> windows = kt::child_windows(d, mgr.win);
  for (unsigned long k : {XK_1, XK_0, XK_Return}) kt::key(d, k);
  Box defcon;
  ASSERT_TRUE(kt::new_child(d, mgr.win, windows, &defcon)) << err();
  EXPECT_EQ(uncovered(defcon), "");
  EXPECT_TRUE(kalvern.process().running()) << err();
}

}  // namespace
