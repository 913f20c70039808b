// Showing the regions of a material, as a person does it: the cube is read
// through the file box, "Develop Model", its attributes option and "Material
// Properties" open their pages (the active-material box at (925, 300)),
// "Show Regions With Material" pops up the material list at the pointer and
// a click on "steel" draws the cube's edges in the region highlight colour;
// FINISH takes the highlight away. Real clicks through XTest; the screen is
// read back with XGetImage.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <map>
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

// The default region highlight as the server shows it: the colour text is
// device-independent, so the server's parse of it gives the channels, which
// kalvern keeps in 8 bits.
kt::Rgb8 region_hilite_colour(Display* d) {
  XColor c{};
  if (!XParseColor(d, DefaultColormap(d, DefaultScreen(d)), "rgbi:0.941/0.941/0.941", &c))
    return {-1, -1, -1};
  return {c.red * 255 / 65535, c.green * 255 / 65535, c.blue * 255 / 65535};
}

struct Extent {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool empty() const { return x1 < 0; }
  void add(int x, int y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
};

// The pixels of a window region: where the colour is, and where anything
// other than the region's top-left (background) colour is drawn.
struct Drawing {
  int colour = 0;
  Extent coloured, drawn;
};

Drawing look(Display* d, Window w, int width, int height, kt::Rgb8 colour) {
  Drawing out;
  kt::Rgb8 back = kt::pixel(d, w, 0, 0);
  std::string is_colour = kt::colour_mask(d, w, 0, 0, width, height, colour);
  std::string is_back = kt::colour_mask(d, w, 0, 0, width, height, back);
  if (is_colour.size() != size_t(width * height) || is_back.size() != is_colour.size())
    return out;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const size_t k = size_t(y * width + x);
      if (is_colour[k] == '#') {
        ++out.colour;
        out.coloured.add(x, y);
      }
      if (is_back[k] != '#') out.drawn.add(x, y);
    }
  return out;
}

TEST(KalvernMaterials, ShowRegionsWithSteelHighlightsTheCubeAndFinishRemovesIt) {
  kt::KalvernScreen kalvern(KALVERN_EXE);
  ASSERT_TRUE(kalvern.started());
  Display* d = kalvern.d;
  const kt::TempDir& dir = kalvern.dir;
  dir.write("cube.dat", kt::read_file(KALV_DATA_DIR "/cube.dat"));
  auto err = [&] { return kt::read_file(dir.file("err.txt")); };
  const kt::Rgb8 region_hilite = region_hilite_colour(d);
  ASSERT_GE(region_hilite.r, 0);

  Box mgr, area;
  std::vector<Box> buttons;
  ASSERT_TRUE(kt::kalvern_read_file(d, 1, &mgr, &buttons, &area)) << err();
  // The cube drawn whole: two reads 300 ms apart agree.
  Drawing plain;
  ASSERT_TRUE(wait_until([&] {
    Drawing a = look(d, area.win, area.w, area.h, region_hilite);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    plain = look(d, area.win, area.w, area.h, region_hilite);
    return !plain.drawn.empty() && a.drawn.x0 == plain.drawn.x0 && a.drawn.y0 == plain.drawn.y0 &&
           a.drawn.x1 == plain.drawn.x1 && a.drawn.y1 == plain.drawn.y1;
  })) << err();
  EXPECT_EQ(plain.colour, 0);

  auto open_page = [&](const Box& option, size_t n, Box* page, std::vector<Box>* rows) {
    return kt::open_kalvern_page(d, mgr, option, n, page, rows);
  };
  Box develop, sim, mp;
  std::vector<Box> develop_rows, sim_rows, mp_rows;
  ASSERT_TRUE(open_page(buttons[6], 10, &develop, &develop_rows)) << err();
  ASSERT_TRUE(open_page(develop_rows[2], 8, &sim, &sim_rows)) << err();  // the attributes page
  ASSERT_TRUE(open_page(sim_rows[1], 7, &mp, &mp_rows)) << err();  // "Material Properties"
  Box active_box;
  EXPECT_TRUE(wait_until([&] {
    for (const Box& b : viewable_children(d, mgr.win))
      if (b.x == 925 && b.y == 300) active_box = b;
    return active_box.win != 0;
  }));

  // "Show Regions With Material": the list pops up where the pointer is,
  // "cancel" above "steel".
  std::vector<Window> before = kt::child_windows(d, mgr.win);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  press(d, mp_rows[5]);
  Box list;
  std::vector<std::pair<int, int>> bands;
  ASSERT_TRUE(wait_until([&] {
    for (const Box& b : viewable_children(d, mgr.win))
      if (std::find(before.begin(), before.end(), b.win) == before.end() &&
          viewable_children(d, b.win).empty())
        list = b;
    if (!list.win) return false;
    bands = kt::text_bands(d, list);
    return bands.size() == 2;
  })) << "list " << list.w << "x" << list.h << " bands " << bands.size() << "\n" << err();
  EXPECT_EQ(kt::count_colour(d, area.win, 0, 0, area.w, area.h, region_hilite), 0);

  before = kt::child_windows(d, mgr.win);
  kt::click(d, list.win, list.w / 2, (bands[1].first + bands[1].second) / 2);
  ASSERT_TRUE(kt::child_gone(d, mgr.win, list.win)) << err();

  // The cube's edges in the highlight colour, inside the cube's drawing;
  // the FINISH button at the bottom right.
  Drawing shown;
  ASSERT_TRUE(wait_until([&] {
    shown = look(d, area.win, area.w, area.h, region_hilite);
    return shown.colour > 100;
  })) << shown.colour << "\n" << err();
  EXPECT_GE(shown.coloured.x0, plain.drawn.x0 - 2);
  EXPECT_GE(shown.coloured.y0, plain.drawn.y0 - 2);
  EXPECT_LE(shown.coloured.x1, plain.drawn.x1 + 2);
  EXPECT_LE(shown.coloured.y1, plain.drawn.y1 + 2);
  // It spans the cube, not one edge of it.
  EXPECT_GT(shown.coloured.x1 - shown.coloured.x0, (plain.drawn.x1 - plain.drawn.x0) / 2);
  EXPECT_GT(shown.coloured.y1 - shown.coloured.y0, (plain.drawn.y1 - plain.drawn.y0) / 2);

  Box finish;
  ASSERT_TRUE(wait_until([&] {
    for (const Box& b : viewable_children(d, mgr.win))
      if (std::find(before.begin(), before.end(), b.win) == before.end() &&
          b.x == mgr.w - 354)
        finish = b;
    return finish.win != 0;
  })) << err();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  press(d, finish);
  ASSERT_TRUE(kt::child_gone(d, mgr.win, finish.win)) << err();
  ASSERT_TRUE(wait_until([&] {
    return kt::count_colour(d, area.win, 0, 0, area.w, area.h, region_hilite) == 0;
  })) << err();
  // The model stays drawn and the page stays up.
  Drawing after = look(d, area.win, area.w, area.h, region_hilite);
  EXPECT_FALSE(after.drawn.empty());
  EXPECT_EQ(by_y(viewable_children(d, mp.win)).size(), 7u);
  EXPECT_TRUE(kalvern.process().running()) << err();
}

}  // namespace
