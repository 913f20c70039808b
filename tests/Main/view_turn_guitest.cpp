// Turning the model from the starting view never cuts it: a cube read
// through the file box is turned step by step with the view panel's
// "H Rotate" plus button, and after every step the drawing's outline is
// whole (no row of it empty, its left and right sides without jumps).
// Real clicks through XTest; the drawing is read back with XGetImage.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/peer_windows.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

using kt::Box;

// The unit cube as a geometry file: six plane faces.
const char* const kCube =
    "0.00001\n"
    "xl 1\n4\n0 0 0\n0 0 1\n0 1 1\n0 1 0\n"
    "xh 1\n4\n1 0 0\n1 1 0\n1 1 1\n1 0 1\n"
    "yl 1\n4\n0 0 0\n1 0 0\n1 0 1\n0 0 1\n"
    "yh 1\n4\n0 1 0\n0 1 1\n1 1 1\n1 1 0\n"
    "zl 1\n4\n0 0 0\n0 1 0\n1 1 0\n1 0 0\n"
    "zh 1\n4\n0 0 1\n1 0 1\n1 1 1\n0 1 1\n"
    "END -1\n";

// The rows from the first to the last drawn one; for each, the leftmost
// and rightmost drawn pixel (-1 for a row without any). mask: '#' is the
// background.
struct Outline {
  std::vector<int> left, right;
};
Outline outline_of(const std::string& mask, int w, int h) {
  Outline o;
  int first = -1, last = -1;
  for (int y = 0; y < h; ++y)
    if (mask.find('.', size_t(y) * size_t(w)) < size_t(y + 1) * size_t(w)) {
      if (first < 0) first = y;
      last = y;
    }
  for (int y = first; first >= 0 && y <= last; ++y) {
    const std::string row = mask.substr(size_t(y) * size_t(w), size_t(w));
    const size_t l = row.find('.'), r = row.rfind('.');
    o.left.push_back(l == std::string::npos ? -1 : int(l));
    o.right.push_back(r == std::string::npos ? -1 : int(r));
  }
  return o;
}

// Empty when the outline is whole, else what is wrong with it.
std::string broken(const Outline& o) {
  if (o.left.size() < 20) return "almost nothing drawn";
  for (size_t i = 0; i < o.left.size(); ++i) {
    if (o.left[i] < 0) return "row " + std::to_string(i) + " of the outline is empty";
    if (i > 0 && (std::abs(o.left[i] - o.left[i - 1]) > 4 ||
                  std::abs(o.right[i] - o.right[i - 1]) > 4))
      return "the outline's side jumps at row " + std::to_string(i);
  }
  return "";
}

TEST(KalvernViewTurn, HRotateFromTheStartingViewNeverCutsTheModel) {
  kt::KalvernScreen kalvern(KALVERN_EXE);
  ASSERT_TRUE(kalvern.started());
  Display* d = kalvern.d;
  const kt::TempDir& dir = kalvern.dir;
  dir.write("cube.dat", kCube);
  auto err = [&] { return kt::read_file(dir.file("err.txt")); };

  Box mgr, area;
  std::vector<Box> buttons;
  ASSERT_TRUE(kt::kalvern_read_file(d, 1, &mgr, &buttons, &area)) << err();

  // The view panel: 16 square icon buttons (the minus and plus of eight
  // rows) and four text buttons; "H Rotate" is its first row.
  std::vector<Box> rows;
  ASSERT_TRUE(kt::kalvern_view_rows(d, mgr, &rows));

  // A drawing read once two reads 300 ms apart agree.
  std::string mask;
  auto settled = [&] {
    const kt::Rgb8 back = kt::pixel(d, area.win, 0, 0);
    const std::string a = kt::colour_mask(d, area.win, 0, 0, area.w, area.h, back);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string b = kt::colour_mask(d, area.win, 0, 0, area.w, area.h, back);
    if (a != b || a.find('.') == std::string::npos) return false;
    mask = b;
    return true;
  };
  ASSERT_TRUE(kt::wait_until(settled)) << err();
  EXPECT_EQ(broken(outline_of(mask, area.w, area.h)), "") << "starting view";
  // Moved back with "Zoom" (the clipping planes go with the eye) until the
  // cube takes less than half the window each way: turned, its near edge
  // then stays inside the window.
  auto extent = [&] {
    const Outline o = outline_of(mask, area.w, area.h);
    int w = 0;
    for (size_t i = 0; i < o.left.size(); ++i) w = std::max(w, o.right[i] - o.left[i] + 1);
    return std::max(w * area.h, int(o.left.size()) * area.w);  // compared across
  };
  size_t zoom_out = 12;  // the "Zoom" row's first button; the other when that brings it nearer
  for (int step = 0; step < 30 && extent() > area.w * area.h / 2; ++step) {
    const std::string before = mask;
    const int was = extent();
    kt::press(d, rows[zoom_out]);
    ASSERT_TRUE(kt::wait_until([&] { return settled() && mask != before; })) << step << err();
    if (extent() > was) zoom_out = 25 - zoom_out;
  }
  ASSERT_LE(extent(), area.w * area.h / 2);
  // Turned through more than 90 degrees in steps; the near edge passes the
  // place nearest the eye on the way.
  for (int turn = 1; turn <= 10; ++turn) {
    const std::string before = mask;
    kt::press(d, rows[1]);
    ASSERT_TRUE(kt::wait_until([&] { return settled() && mask != before; })) << turn << err();
    EXPECT_EQ(broken(outline_of(mask, area.w, area.h)), "") << "after turn " << turn;
  }
  EXPECT_TRUE(kalvern.process().running()) << err();
}

}  // namespace
