// qem's main window on a 1600 x 1200 screen as a person first sees it: the
// seven menu pages, the title, the view control, the selector panel, the
// collection list and the message list each lie wholly on the screen and
// no two of them overlap; the first model's graphics window covers none of
// them.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/peer_windows.h"
#include "support/xvfb.h"

namespace {

using kt::Box;

using kt::describe;

TEST(QemLayout, PanelsFitTheScreenAndDoNotOverlap) {
  kt::XvfbServer screen("1600x1200x24");
  kt::ProgramScreen qem({QEM_EXE});
  ASSERT_TRUE(qem.started());
  Display* d = qem.d;
  auto err = [&] { return kt::read_file(qem.dir.file("err.txt")); };

  // The main window once its twelve panels are shown and have kept their
  // places and sizes for 300 ms.
  Box mgr;
  std::vector<Box> buttons, panels;
  int shell_x = 0, shell_y = 0;
  auto layout = [&] {
    return kt::viewable_children(d, mgr.win);
  };
  auto same = [](const std::vector<Box>& a, const std::vector<Box>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].win != b[i].win || a[i].x != b[i].x || a[i].y != b[i].y || a[i].w != b[i].w ||
          a[i].h != b[i].h)
        return false;
    return true;
  };
  ASSERT_TRUE(kt::wait_until([&] {
    if (!kt::app_root_menu(d, "Qem", 9, &mgr, &buttons, qem.earlier)) return false;
    const std::vector<Box> a = layout();
    if (a.size() != 12) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    panels = layout();
    return same(a, panels);
  })) << err();
  Window child;
  XTranslateCoordinates(d, mgr.win, DefaultRootWindow(d), 0, 0, &shell_x, &shell_y, &child);

  const int W = DisplayWidth(d, DefaultScreen(d)), H = DisplayHeight(d, DefaultScreen(d));
  ASSERT_EQ(W, 1600);
  ASSERT_EQ(H, 1200);
  for (const Box& p : panels) {
    // Borders included: the window's extent on the screen.
    XWindowAttributes at;
    ASSERT_TRUE(XGetWindowAttributes(d, p.win, &at));
    const int x = shell_x + p.x, y = shell_y + p.y, bw = at.border_width;
    EXPECT_TRUE(x >= 0 && y >= 0 && x + p.w + 2 * bw <= W && y + p.h + 2 * bw <= H)
        << "panel " << describe(p) << " runs off the screen";
    EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.w + 2 * bw <= mgr.w &&
                p.y + p.h + 2 * bw <= mgr.h)
        << "panel " << describe(p) << " runs off the main window " << describe(mgr);
  }
  for (size_t i = 0; i < panels.size(); ++i)
    for (size_t j = i + 1; j < panels.size(); ++j) {
      const Box& a = panels[i];
      const Box& b = panels[j];
      const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y ||
                         b.y + b.h <= a.y;
      EXPECT_TRUE(apart) << describe(a) << " overlaps " << describe(b);
    }

  // "Create New Model": its graphics window leaves every panel visible
  // (the "Create Menu" with "Create Planar Polygon" among them).
  const std::vector<Window> before = kt::child_windows(d, mgr.win);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kt::press(d, buttons[2]);
  Box window;
  ASSERT_TRUE(kt::new_child(d, mgr.win, before, &window)) << err();
  for (const Box& p : panels)
    EXPECT_FALSE(kt::overlap(window, p)) << describe(window) << " covers " << describe(p);
  EXPECT_TRUE(qem.process().running()) << err();
}

}  // namespace
