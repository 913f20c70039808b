// Meshing the cube's surfaces, as a person does it: the cube is read
// through the file box, "Develop Model" and "Mesh Surfaces" open the
// surface page with its status list at the right edge; "Automatic", "mesh
// all unretained" (Ok) draws the mesh; "Hilight...", "unmeshed surfaces"
// then finds none and says so in a box. Leaving the page takes the list
// away, entering again shows one list. Real clicks through XTest; the
// screen is read back with XGetImage.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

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
using kt::press;
using kt::viewable_children;
using kt::wait_until;

// Options of the surface page, by row from the top.
enum SurfRow { kAutomatic = 5, kHilight = 8, kSurfRows = 11 };

// The viewable windows without viewable children under w, their positions
// relative to w.
void leaves(Display* d, Window w, int ox, int oy, std::vector<Box>* out) {
  for (const Box& b : viewable_children(d, w)) {
    const size_t before = out->size();
    leaves(d, b.win, ox + b.x, oy + b.y, out);
    if (out->size() == before) out->push_back({b.win, ox + b.x, oy + b.y, b.w, b.h});
  }
}

// A dialog's lowest row of buttons, left to right.
std::vector<Box> bottom_buttons(Display* d, const Box& dialog) {
  std::vector<Box> all, row;
  leaves(d, dialog.win, 0, 0, &all);
  int bottom = -1;
  for (const Box& b : all) bottom = std::max(bottom, b.y);
  for (const Box& b : all)
    if (b.y == bottom) row.push_back(b);
  std::sort(row.begin(), row.end(), [](const Box& a, const Box& b) { return a.x < b.x; });
  return row;
}

// Pixels of the drawing area other than its background.
int drawn(Display* d, const Box& area) {
  const kt::Rgb8 back = kt::pixel(d, area.win, 0, 0);
  const std::string mask = kt::colour_mask(d, area.win, 0, 0, area.w, area.h, back);
  return static_cast<int>(std::count(mask.begin(), mask.end(), '.'));
}

// The same count twice, 300 ms apart.
bool steady(Display* d, const Box& area, int* count) {
  const int a = drawn(d, area);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  *count = drawn(d, area);
  return a == *count && a > 0;
}

class Kalvern {
 public:
  Kalvern() : screen(KALVERN_EXE) {}
  kt::KalvernScreen screen;
  Box mgr;

  std::string err() { return kt::read_file(screen.dir.file("err.txt")); }
  std::string out() { return kt::read_file(screen.dir.file("out.txt")); }

  // A new child of the manager that is not among before.
  bool appeared(const std::vector<Window>& before, Box* found) {
    return kt::new_child(screen.d, mgr.win, before, found);
  }
  // The child of the manager at (x, y), if any.
  Box at(int x, int y) {
    for (const Box& b : viewable_children(screen.d, mgr.win))
      if (b.x == x && b.y == y) return b;
    return Box{};
  }
  // Entry k of an option's pop-up list, chosen with the pointer.
  bool choose(const Box& option, int k) {
    Display* d = screen.d;
    std::vector<Window> before = kt::child_windows(d, mgr.win);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    press(d, option);
    Box list;
    if (!appeared(before, &list)) return false;
    std::vector<std::pair<int, int>> bands;
    if (!wait_until([&] {
          bands = kt::text_bands(d, list);
          return bands.size() > size_t(k);
        }))
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kt::click(d, list.win, list.w / 2, (bands[size_t(k)].first + bands[size_t(k)].second) / 2);
    return kt::child_gone(d, mgr.win, list.win);
  }
};

TEST(KalvernMeshing, AutomaticSurfaceMeshLeavesNoUnmeshedFaceAndTheListComesOnce) {
  Kalvern k;
  ASSERT_TRUE(k.screen.started());
  Display* d = k.screen.d;
  k.screen.dir.write("cube.dat", kt::read_file(KALV_DATA_DIR "/cube.dat"));

  std::vector<Box> buttons;
  ASSERT_TRUE(wait_until([&] { return kt::kalvern_root_menu(d, &k.mgr, &buttons); })) << k.err();
  ASSERT_TRUE(kt::read_geometry_file(d, k.mgr, buttons[1])) << k.err();
  Box area;
  ASSERT_TRUE(kt::kalvern_drawing_area(d, k.mgr, &area));
  int plain = 0;
  ASSERT_TRUE(wait_until([&] { return steady(d, area, &plain); })) << k.err();

  Box develop, surf;
  std::vector<Box> develop_rows, surf_rows;
  ASSERT_TRUE(kt::open_kalvern_page(d, k.mgr, buttons[6], 10, &develop, &develop_rows))
      << k.err();
  ASSERT_TRUE(kt::open_kalvern_page(d, k.mgr, develop_rows[6], kSurfRows, &surf, &surf_rows))
      << k.err();
  const int list_x = k.mgr.w - 300, list_y = 620;
  ASSERT_TRUE(wait_until([&] { return k.at(list_x, list_y).win != 0; })) << k.err();

  // "Automatic", "mesh all unretained"; a question is answered "Ok".
  std::vector<Window> before = kt::child_windows(d, k.mgr.win);
  ASSERT_TRUE(k.choose(surf_rows[kAutomatic], 0)) << k.err();
  int meshed = 0;
  ASSERT_TRUE(wait_until([&] {
    Box question;
    for (const Box& b : viewable_children(d, k.mgr.win))
      if (std::find(before.begin(), before.end(), b.win) == before.end() &&
          bottom_buttons(d, b).size() == 2)
        question = b;
    if (question.win) {
      before = kt::child_windows(d, k.mgr.win);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      press(d, bottom_buttons(d, question)[0]);
      kt::child_gone(d, k.mgr.win, question.win);
      return false;
    }
    return steady(d, area, &meshed) && meshed > plain + 100;
  })) << plain << " " << meshed << "\n" << k.err();

  // "Hilight...", "unmeshed surfaces": every face is meshed, a box says so.
  before = kt::child_windows(d, k.mgr.win);
  ASSERT_TRUE(k.choose(surf_rows[kHilight], 0)) << k.err();
  Box box;
  ASSERT_TRUE(k.appeared(before, &box)) << k.err();
  std::vector<Box> ack;
  ASSERT_TRUE(wait_until([&] { return (ack = bottom_buttons(d, box)).size() == 1; })) << k.err();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  press(d, ack[0]);
  ASSERT_TRUE(kt::child_gone(d, k.mgr.win, box.win)) << k.err();
  int after = 0;
  ASSERT_TRUE(wait_until([&] { return steady(d, area, &after); }));
  EXPECT_EQ(after, meshed) << "no highlight left";

  // "return" takes the page and its list away; entering again shows one.
  Box list = k.at(list_x, list_y);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  press(d, surf_rows.back());
  ASSERT_TRUE(kt::child_gone(d, k.mgr.win, surf.win)) << k.err();
  ASSERT_TRUE(kt::child_gone(d, k.mgr.win, list.win)) << k.err();
  ASSERT_TRUE(kt::open_kalvern_page(d, k.mgr, develop_rows[6], kSurfRows, &surf, &surf_rows))
      << k.err();
  ASSERT_TRUE(wait_until([&] { return k.at(list_x, list_y).win != 0; })) << k.err();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  int lists = 0;
  for (const Box& b : viewable_children(d, k.mgr.win))
    if (b.x == list_x && b.y == list_y) ++lists;
  EXPECT_EQ(lists, 1);
  EXPECT_TRUE(k.screen.process().running()) << k.err();
}

}  // namespace
