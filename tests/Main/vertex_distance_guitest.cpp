// "Distance Between Vertices" as a person runs it: the cube read through the
// file box, "Develop Model", "Modify Geometry" and "Geometric Info" opened,
// the command chosen, and two corners of the cube's outline clicked in the
// modelling window. The outline of a cube is a polygon of its own edges, so
// two neighbouring corners of it are the ends of one edge: the message box
// reports a distance of 1. Real clicks through XTest; the drawing is read
// back with XGetImage; the message box is read from the dialog journal.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/peer_windows.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

using kt::Box;

using Pt = kt::ScreenPt;

TEST(KalvernVertexDistance, TwoNeighbouringCornersOfTheCubeAreOneApart) {
  kt::TempDir journal_dir;
  const std::string journal = journal_dir.write("journal.txt", "");
  setenv("KALV_DGB_JOURNAL", journal.c_str(), 1);
  kt::KalvernScreen kalvern(KALVERN_EXE);
  unsetenv("KALV_DGB_JOURNAL");
  ASSERT_TRUE(kalvern.started());
  Display* d = kalvern.d;
  const kt::TempDir& dir = kalvern.dir;
  dir.write("cube.dat", kt::read_file(KALV_DATA_DIR "/cube.dat"));
  auto err = [&] { return kt::read_file(dir.file("err.txt")); };

  Box mgr, area;
  std::vector<Box> buttons;
  ASSERT_TRUE(kt::kalvern_read_file(d, 1, &mgr, &buttons, &area)) << err();

  // The cube drawn whole: two reads 300 ms apart agree.
  std::vector<Pt> corners;
  ASSERT_TRUE(kt::wait_until([&] {
    const kt::Rgb8 back = kt::pixel(d, area.win, 0, 0);
    const std::string a = kt::colour_mask(d, area.win, 0, 0, area.w, area.h, back);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string b = kt::colour_mask(d, area.win, 0, 0, area.w, area.h, back);
    if (a != b || a.find('.') == std::string::npos) return false;
    corners = kt::outline_corners(b, area.w, area.h);
    return corners.size() >= 4;
  })) << corners.size() << "\n" << err();

  // The longest side of the outline.
  size_t side = 0;
  auto length = [&](size_t k) {
    const Pt& p = corners[k];
    const Pt& q = corners[(k + 1) % corners.size()];
    return std::hypot(q.x - p.x, q.y - p.y);
  };
  for (size_t k = 1; k < corners.size(); ++k)
    if (length(k) > length(side)) side = k;
  Pt centre{0, 0};
  for (const Pt& p : corners) centre.x += p.x / corners.size(), centre.y += p.y / corners.size();
  // One pixel in from each end, towards the middle of the drawing.
  auto inward = [&](Pt p) {
    const double len = std::hypot(centre.x - p.x, centre.y - p.y);
    return Pt{p.x + (centre.x - p.x) / len, p.y + (centre.y - p.y) / len};
  };
  const Pt a = inward(corners[side]), b = inward(corners[(side + 1) % corners.size()]);

  auto open_page = [&](const Box& option, size_t n, Box* page, std::vector<Box>* rows) {
    return kt::open_kalvern_page(d, mgr, option, n, page, rows);
  };
  Box develop, geometry, info;
  std::vector<Box> develop_rows, geometry_rows, info_rows;
  ASSERT_TRUE(open_page(buttons[6], 10, &develop, &develop_rows)) << err();
  ASSERT_TRUE(open_page(develop_rows[1], 10, &geometry, &geometry_rows)) << err();  // "Modify Geometry"
  ASSERT_TRUE(open_page(geometry_rows[8], 7, &info, &info_rows)) << err();  // "Geometric Info"
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kt::press(d, info_rows[2]);  // "Distance Between Vertices"
  std::this_thread::sleep_for(std::chrono::milliseconds(600));

  kt::click(d, area.win, int(std::lround(a.x)), int(std::lround(a.y)));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  kt::click(d, area.win, int(std::lround(b.x)), int(std::lround(b.y)));
  std::string shown;
  EXPECT_TRUE(kt::wait_until([&] {
    shown = kt::read_file(journal);
    return shown.find("Distance between points is") != std::string::npos;
  })) << "corners " << corners.size() << " a " << a.x << "," << a.y << " b " << b.x << "," << b.y
      << "\n" << shown << "\n" << err();
  EXPECT_NE(shown.find("  Distance between points is 1.000000"), std::string::npos) << shown;
  EXPECT_TRUE(kalvern.process().running()) << err();
}

}  // namespace
