// The deformation and contour window as a person reaches it: the unit cube
// under tension, solved by the solver program in the program's folder, is
// read through the root menu's file box and the "ZAM I/O" page's file box;
// "Deformation & Contour" on the results page takes the magnification on
// the keypad; "Contour" → "Response value" → SIGMA_ZZ fills the cube's faces
// in the band colours. Real clicks and keys through XTest; the picture is
// read back with XGetImage.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Gbl/gbl_cube_results.h"
#include "Gbl/gbl_zam_testing.h"
#include "Pos/resp_codes.h"
#include "support/ait_models.h"
#include "support/band_runs.h"
#include "support/peer_windows.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

using kt::Box;
using kt::new_leaves;
using kt::screen_leaves;

// The band of the program's ten contour colours whose hue the pixel has
// (faces are shaded, so only the hue is kept); -1 for greys and other hues.
int band_of(const kt::Rgb8& p) {
  const double h = kt::hue_of(p);
  if (h < 0) return -1;
  for (int b = 0; b < 10; ++b) {
    float r, g, bl;
    if (std::sscanf(kt::program_band_colors()[b], "rgbi:%f/%f/%f", &r, &g, &bl) != 3) continue;
    const kt::Rgb8 c{int(r * 255 + 0.5f), int(g * 255 + 0.5f), int(bl * 255 + 0.5f)};
    if (std::fabs(h - kt::hue_of(c)) < 6) return b;
  }
  return -1;
}

class KalvernDefCon : public kt::AitTest {};

TEST_F(KalvernDefCon, SigmaZZOfTheSolvedCubeFillsBands) {
  kt::KalvernScreen kalvern(KALVERN_EXE);
  ASSERT_TRUE(kalvern.started());
  Display* d = kalvern.d;
  const kt::TempDir& dir = kalvern.dir;
  auto err = [&] { return kt::read_file(dir.file("err.txt")); };
  // The geometry file the solved model was read from, and the solver's
  // results beside it.
  dir.write("cube.dat", kzam::geometry(kzam::box_faces(0, 1, false, false), false));
  ASSERT_TRUE(kzam::solved_cube(dir, CGE_ZAM_EXE));

  Box mgr;
  std::vector<Box> buttons;
  ASSERT_TRUE(kt::wait_until([&] { return kt::kalvern_root_menu(d, &mgr, &buttons); })) << err();
  ASSERT_TRUE(kt::read_geometry_file(d, mgr, buttons[1])) << err();  // "Read Geometry File"

  auto open_page = [&](const Box& option, size_t n, Box* page, std::vector<Box>* rows) {
    return kt::open_kalvern_page(d, mgr, option, n, page, rows);
  };
  Box anal, zam, pos;
  std::vector<Box> anal_rows, zam_rows, pos_rows;
  ASSERT_TRUE(open_page(buttons[7], 7, &anal, &anal_rows)) << err();  // "Read/Write Analysis Files"
  ASSERT_TRUE(open_page(anal_rows[2], 6, &zam, &zam_rows)) << err();  // "ZAM I/O"
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  // "Read ZAM file": the file box lists the one results file.
  ASSERT_TRUE(kt::read_geometry_file(d, mgr, zam_rows[2])) << err();
  ASSERT_TRUE(open_page(buttons[8], 8, &pos, &pos_rows)) << err();  // "Visualize/Analyze Results"

  // "Deformation & Contour": the keypad takes the focus; 10 and Return.
  std::vector<Box> before = screen_leaves(d);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kt::press(d, pos_rows[1]);
  std::vector<Box> keypad;
  ASSERT_TRUE(new_leaves(d, before, &keypad)) << err();
  std::vector<Window> windows = kt::child_windows(d, mgr.win);
  for (unsigned long k : {XK_1, XK_0, XK_Return}) kt::key(d, k);
  Box defcon;
  ASSERT_TRUE(kt::new_child(d, mgr.win, windows, &defcon)) << err();
  // Its drawing area: its largest child.
  Box area;
  ASSERT_TRUE(kt::wait_until([&] {
    for (const Box& b : kt::viewable_children(d, defcon.win))
      if (b.w * b.h > area.w * area.h) area = b;
    return area.w > 200;
  })) << defcon.w << "x" << defcon.h << "\n" << err();
  auto banded = [&] {
    int n = 0;
    for (const kt::Rgb8& p : kt::region_pixels(d, area.win, 0, 0, area.w, area.h))
      if (band_of(p) >= 0) ++n;
    return n;
  };
  // The pulldown labels: the row of windows under the title bar, left to
  // right ("View", "Deformation", "Contour").
  std::vector<Box> labels;
  ASSERT_TRUE(kt::wait_until([&] {
    labels.clear();
    for (const Box& b : kt::viewable_children(d, defcon.win))
      if (b.y > 20 && b.y < 80 && b.h < 40) labels.push_back(b);
    return labels.size() == 3;
  })) << err();
  labels = kt::by_x(labels);
  // No response yet: only the edges of the cube are drawn (in colours of
  // band hues), no faces.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_LT(banded(), area.w * area.h / 20);

  // "Contour" → "Response value", then SIGMA_ZZ in its list.
  before = screen_leaves(d);
  kt::press(d, labels[2]);
  std::vector<Box> entries;
  ASSERT_TRUE(new_leaves(d, before, &entries)) << err();
  entries = kt::by_y(entries);
  before = screen_leaves(d);
  kt::press(d, entries[0]);
  std::vector<Box> popup;
  ASSERT_TRUE(new_leaves(d, before, &popup)) << err();
  Box list;
  for (const Box& b : popup)
    if (b.w * b.h > list.w * list.h) list = b;
  const posRespDesc& codes = posRespDefCon[0];
  int line = -1;
  for (int i = 0; i < codes.num_responses; ++i)
    if (codes.resp_code[i] == SIGMA_ZZ) line = i;
  ASSERT_GE(line, 0);
  std::vector<std::pair<int, int>> rows;
  ASSERT_TRUE(kt::wait_until([&] {
    // Lines of writing (the underscores of the names make bands of
    // their own one pixel high).
    rows.clear();
    for (const auto& r : kt::text_bands(d, list))
      if (r.second - r.first > 2) rows.push_back(r);
    return rows.size() >= size_t(codes.num_responses);
  })) << rows.size() << "\n" << err();
  // A heading, when the list has one, comes first.
  const auto& row = rows[rows.size() - size_t(codes.num_responses) + size_t(line)];
  kt::click(d, list.win, 20, (row.first + row.second) / 2);

  // The faces fill with band colours in the drawing area, which the key
  // now shares the window with.
  ASSERT_TRUE(kt::wait_until([&] {
    Box largest;
    for (const Box& b : kt::viewable_children(d, defcon.win))
      if (b.w * b.h > largest.w * largest.h) largest = b;
    if (largest.w == area.w) return false;
    area = largest;
    return true;
  })) << err();
  int n = 0;
  EXPECT_TRUE(kt::wait_until([&] { return (n = banded()) > area.w * area.h / 3; }))
      << n << "\n" << err();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(kt::keep_picture(kt::region_pixels(d, defcon.win, 0, 0, defcon.w, defcon.h),
                               defcon.w, defcon.h, "defcon-cube.ppm"));  // the README's picture
  EXPECT_TRUE(kalvern.process().running()) << err();
}

}  // namespace
