// "Nucleate Part Through Crack Command" as a person runs it: a plate read
// through the file box and turned so that its outline is a hexagon, the
// command chosen on the "3D Crack Menu", three neighbouring sides of the
// outline clicked (three plate edges from one corner to the opposite one),
// FINISH, and a click on the proposed front, the plate's diagonal between
// those corners. The model written with "Write KALVERN File" reads back with
// one crack. Real clicks through XTest; the drawing is read back with
// XGetImage.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Gas/gas.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_state.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "support/peer_windows.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

using kt::Box;
using kt::ScreenPt;

// The plate 2 x 1 x 0.5 as a geometry file: six plane faces.
const char* const kPlate =
    "0.00001\n"
    "xl 1\n4\n0 0 0\n0 0 0.5\n0 1 0.5\n0 1 0\n"
    "xh 1\n4\n2 0 0\n2 1 0\n2 1 0.5\n2 0 0.5\n"
    "yl 1\n4\n0 0 0\n2 0 0\n2 0 0.5\n0 0 0.5\n"
    "yh 1\n4\n0 1 0\n0 1 0.5\n2 1 0.5\n2 1 0\n"
    "zl 1\n4\n0 0 0\n0 1 0\n2 1 0\n2 0 0\n"
    "zh 1\n4\n0 0 0.5\n2 0 0.5\n2 1 0.5\n0 1 0.5\n"
    "END -1\n";

TEST(KalvernPartThruCrack, ThreeEdgesFinishAndTheFrontLeaveOneCrack) {
  kt::KalvernScreen kalvern(KALVERN_EXE);
  ASSERT_TRUE(kalvern.started());
  Display* d = kalvern.d;
  const kt::TempDir& dir = kalvern.dir;
  dir.write("plate.dat", kPlate);
  auto err = [&] { return kt::read_file(dir.file("err.txt")); };

  Box mgr, area;
  std::vector<Box> buttons;
  ASSERT_TRUE(kt::kalvern_read_file(d, 1, &mgr, &buttons, &area)) << err();

  // Turned with the view panel (the plus buttons of "H Rotate" and "V
  // Rotate", its first and second rows of square icon buttons) until the
  // outline, read once two reads 300 ms apart agree, is a hexagon.
  std::vector<Box> rows;
  ASSERT_TRUE(kt::kalvern_view_rows(d, mgr, &rows));
  std::vector<ScreenPt> corners;
  auto outline = [&] {
    const kt::Rgb8 back = kt::pixel(d, area.win, 0, 0);
    const std::string a = kt::colour_mask(d, area.win, 0, 0, area.w, area.h, back);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string b = kt::colour_mask(d, area.win, 0, 0, area.w, area.h, back);
    if (a != b || a.find('.') == std::string::npos) return false;
    corners = kt::outline_corners(b, area.w, area.h);
    return true;
  };
  std::string seen;  // the corner counts after each turn
  for (int turn = 0; turn < 12; ++turn) {
    kt::press(d, rows[turn % 2 ? 3 : 1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(kt::wait_until(outline)) << err();
    seen += std::to_string(corners.size()) + " ";
    if (turn >= 1 && corners.size() == 6) break;
  }
  ASSERT_EQ(corners.size(), 6u) << seen << err();

  Box threed;
  std::vector<Box> threed_rows;
  ASSERT_TRUE(kt::kalvern_open_threed_cracks(d, mgr, buttons, &threed, &threed_rows)) << err();
  const std::vector<Window> before_command = kt::child_windows(d, mgr.win);
  std::vector<Window> before = before_command;
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kt::press(d, threed_rows[2]);  // "Part-Thru Crack"
  // The collector's FINISH: the one single-button window that comes (the
  // interrupt menu beside it is a column of three).
  Box finish;
  ASSERT_TRUE(kt::wait_until([&] {
    for (const Box& b : kt::viewable_children(d, mgr.win))
      if (std::find(before.begin(), before.end(), b.win) == before.end() && b.h < 40)
        finish = b;
    return finish.win != 0;
  })) << err();

  // Three neighbouring sides, each clicked at its middle one pixel inwards.
  ScreenPt centre{0, 0};
  for (const ScreenPt& p : corners) centre.x += p.x / 6, centre.y += p.y / 6;
  auto inward = [&](ScreenPt p) {
    const double len = std::hypot(centre.x - p.x, centre.y - p.y);
    return ScreenPt{p.x + (centre.x - p.x) / len, p.y + (centre.y - p.y) / len};
  };
  auto click_at = [&](ScreenPt p) {
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    kt::click(d, area.win, int(std::lround(p.x)), int(std::lround(p.y)));
  };
  for (int k = 0; k < 3; ++k) {
    const ScreenPt& a = corners[size_t(k)];
    const ScreenPt& b = corners[size_t(k + 1)];
    click_at(inward(ScreenPt{(a.x + b.x) / 2, (a.y + b.y) / 2}));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  kt::press(d, finish);
  ASSERT_TRUE(kt::child_gone(d, mgr.win, finish.win)) << err();

  // The front, a quarter along the diagonal from corner 0 to corner 3.
  const ScreenPt& a = corners[0];
  const ScreenPt& b = corners[3];
  before = kt::child_windows(d, mgr.win);
  click_at(ScreenPt{a.x + (b.x - a.x) / 4, a.y + (b.y - a.y) / 4});
  // The command ran: the windows it brought (the interrupt menu and the
  // collector's buttons) are gone.
  ASSERT_TRUE(kt::wait_until([&] {
    for (Window w : kt::child_windows(d, mgr.win))
      if (std::find(before_command.begin(), before_command.end(), w) == before_command.end())
        return false;
    return true;
  }, 15)) << err();

  // "Write KALVERN File": its box proposes the model's name; Accept writes
  // plate.fys.
  before = kt::child_windows(d, mgr.win);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kt::press(d, buttons[4]);
  Box files;
  ASSERT_TRUE(kt::new_child(d, mgr.win, before, &files)) << err();
  Box accept;
  ASSERT_TRUE(kt::wait_until([&] {
    std::vector<Box> scroll = kt::viewable_children(d, files.win);
    if (scroll.size() != 1) return false;
    accept = Box{};
    for (const Box& c : kt::viewable_children(d, scroll[0].win))
      if (!accept.win || c.y > accept.y || (c.y == accept.y && c.x < accept.x)) accept = c;
    return accept.win != 0;
  })) << err();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kt::press(d, accept);
  ASSERT_TRUE(kt::child_gone(d, mgr.win, files.win)) << err();
  ASSERT_TRUE(kt::wait_until([&] {
    std::ifstream in(dir.file("plate.fys"), std::ios::binary | std::ios::ate);
    return in && in.tellg() > 0;
  })) << err();
  EXPECT_TRUE(kalvern.process().running()) << err();

  // Read back here: the model holds the crack.
  print_echo = 0;
  utl_free(utl_malloc(8));
  batch_run = 1;
  gbl_kalvinit();
  int version[2] = {0, 0};
  ASSERT_EQ(gbl_read_fys(dir.file("plate.fys").c_str(), version, 0), 1);
  int cracks = 0;
  gas_GetNumCRKs(&cracks);
  EXPECT_EQ(cracks, 1);
  batch_run = 0;
}

}  // namespace
