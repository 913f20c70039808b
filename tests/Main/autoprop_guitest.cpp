// One step of "Automated Analyses Using ZAM" on the penny sample as a person
// runs it, the solver on kalvern's search path: the growth settings and the
// run dialog accepted as they come. Afterwards the modelling window shows
// the step's model, and goes on showing it when the view is changed
// ("Zoom") and put back ("reset" of the view panel). Opened again from
// the pages opened anew, the run dialog lies above every window. Real clicks through XTest; the drawing is read back with
// XGetImage.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/peer_windows.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

using kt::Box;
using kt::wait_until;

const std::string kPenny = std::string(KALV_DATA_DIR) + "/penny/";

// The "reset" button of the view panel: the lowest of its text buttons (the
// children that are not square).
bool view_reset(Display* d, const Box& mgr, Box* reset) {
  return wait_until([&] {
    *reset = Box{};
    for (const Box& panel : kt::viewable_children(d, mgr.win)) {
      const std::vector<Box> kids = kt::viewable_children(d, panel.win);
      if (kids.size() != 20) continue;
      for (const Box& b : kids)
        if (b.w != b.h && (!reset->win || b.y > reset->y)) *reset = b;
    }
    return reset->win != 0;
  });
}

TEST(KalvernAutoProp, TheModelIsDrawnAfterAStepAndTheRunDialogComesOnTop) {
  kt::TempDir bin;
  std::filesystem::create_symlink(CGE_ZAM_EXE, bin.file("cge_zam"));
  const char* old_path = std::getenv("PATH");
  const std::string saved_path = old_path ? old_path : "";
  setenv("PATH", (bin.path() + ":" + saved_path).c_str(), 1);
  kt::KalvernScreen kalvern(KALVERN_EXE);
  setenv("PATH", saved_path.c_str(), 1);
  ASSERT_TRUE(kalvern.started());
  Display* d = kalvern.d;
  const kt::TempDir& dir = kalvern.dir;
  dir.write("block.afys", kt::read_file(kPenny + "block.afys"));
  auto err = [&] { return kt::read_file(dir.file("err.txt")); };
  auto out = [&] { return kt::read_file(dir.file("out.txt")); };

  Box mgr, area;
  std::vector<Box> buttons;
  ASSERT_TRUE(kt::kalvern_read_file(d, 3, &mgr, &buttons, &area)) << err();  // the ASCII file
  std::vector<Box> view;
  ASSERT_TRUE(kt::kalvern_view_rows(d, mgr, &view)) << err();
  Box reset;
  ASSERT_TRUE(view_reset(d, mgr, &reset)) << err();

  auto open_page = [&](const Box& option, size_t n, Box* page, std::vector<Box>* rows) {
    return kt::open_kalvern_page(d, mgr, option, n, page, rows);
  };
  Box anal, zam, autoprop;
  std::vector<Box> anal_rows, zam_rows, auto_rows;
  ASSERT_TRUE(open_page(buttons[7], 7, &anal, &anal_rows)) << err();  // "Read/Write Analysis Files"
  ASSERT_TRUE(open_page(anal_rows[2], 6, &zam, &zam_rows)) << err();  // "ZAM I/O"
  ASSERT_TRUE(open_page(zam_rows[4], 4, &autoprop, &auto_rows)) << err();  // "Auto Propagate"

  // A dialog opened by a page option, once its buttons (count of them) are
  // there; the button pressed.
  auto answer = [&](const Box& option, size_t count, size_t button, Box* dialog) {
    const std::vector<Window> before = kt::child_windows(d, mgr.win);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // not a double click
    kt::press(d, option);
    std::vector<Box> row;
    if (!kt::new_child(d, mgr.win, before, dialog) ||
        !wait_until([&] { return (row = kt::dialog_buttons(d, *dialog)).size() == count; }))
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    kt::press(d, row[button]);
    return kt::child_gone(d, mgr.win, dialog->win);
  };
  Box dialog;
  ASSERT_TRUE(answer(auto_rows[1], 7, 5, &dialog)) << err();  // the growth settings: "Accept"
  ASSERT_TRUE(answer(auto_rows[2], 4, 2, &dialog)) << err();  // the run dialog: "Accept"
  ASSERT_TRUE(wait_until([&] { return std::filesystem::exists(dir.file("block_STEP_2.fys")); },
                         600))
      << out() << err();

  // A drawing read once two reads 300 ms apart agree and something is drawn.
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
  ASSERT_TRUE(wait_until(settled)) << out() << err();
  const std::string step = mask;
  // Nearer ("Zoom", its second button), then the view put back: the model is
  // drawn each time.
  kt::press(d, view[13]);
  EXPECT_TRUE(wait_until([&] { return settled() && mask != step; })) << err();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kt::press(d, reset);
  EXPECT_TRUE(wait_until([&] { return settled() && mask == step; })) << err();

  // The pages left ("return") and opened again, then the run dialog again:
  // the pages made since it was first shown do not cover it.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kt::press(d, anal_rows[6]);  // "return"
  ASSERT_TRUE(kt::child_gone(d, mgr.win, anal.win)) << err();
  ASSERT_TRUE(kt::child_gone(d, mgr.win, autoprop.win)) << err();
  ASSERT_TRUE(open_page(buttons[7], 7, &anal, &anal_rows)) << err();
  ASSERT_TRUE(open_page(anal_rows[2], 6, &zam, &zam_rows)) << err();
  ASSERT_TRUE(open_page(zam_rows[4], 4, &autoprop, &auto_rows)) << err();
  {
    const std::vector<Window> before = kt::child_windows(d, mgr.win);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    kt::press(d, auto_rows[2]);
    std::vector<Box> row;
    ASSERT_TRUE(kt::new_child(d, mgr.win, before, &dialog) &&
                wait_until([&] { return (row = kt::dialog_buttons(d, dialog)).size() == 4; }))
        << err();
    std::vector<Box> above;
    EXPECT_TRUE(wait_until([&] { return (above = kt::covering(d, mgr.win, dialog.win)).empty(); }))
        << above.size() << " windows over the run dialog, the first at " << above[0].x << ","
        << above[0].y << " " << above[0].w << "x" << above[0].h << "\n"
        << err();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    kt::press(d, row[3]);  // "Cancel"
    ASSERT_TRUE(kt::child_gone(d, mgr.win, dialog.win)) << err();
  }
  EXPECT_TRUE(kalvern.process().running()) << err();
}

}  // namespace
