// "create flaw in model" as a person runs it: the penny sample's block read
// through the file box, its penny flaw read with "Library Flaws" → "read
// flaw from file", then "Library Flaws" → "create flaw in model". The crack
// face is drawn in the modelling window at once, without Display → Redraw
// Screen. Real clicks through XTest; the drawing is read back with
// XGetImage.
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

const std::string kPenny = std::string(KALV_DATA_DIR) + "/penny/";

TEST(KalvernFlawInsert, TheCrackFaceIsDrawnWithoutARedraw) {
  kt::KalvernScreen kalvern(KALVERN_EXE);
  ASSERT_TRUE(kalvern.started());
  Display* d = kalvern.d;
  const kt::TempDir& dir = kalvern.dir;
  dir.write("block.dat", kt::read_file(kPenny + "block.dat"));
  auto err = [&] { return kt::read_file(dir.file("err.txt")); };

  Box mgr, area;
  std::vector<Box> buttons;
  ASSERT_TRUE(kt::kalvern_read_file(d, 1, &mgr, &buttons, &area)) << err();
  // The flaw file comes after the geometry, first of the folder's names.
  dir.write("a.flaw", kt::read_file(kPenny + "penny.flaw"));

  Box threed;
  std::vector<Box> threed_rows;
  ASSERT_TRUE(kt::kalvern_open_threed_cracks(d, mgr, buttons, &threed, &threed_rows)) << err();
  const Box& library = threed_rows[1];  // "Library Flaws"

  // A choice of the "Library Flaws" list of six lines.
  auto choose = [&](size_t entry) { return kt::choose_popup_entry(d, library, 6, entry); };

  // "read flaw from file": the file box, a double click on its first line.
  std::vector<Window> before = kt::child_windows(d, mgr.win);
  ASSERT_TRUE(choose(2)) << err();
  // The file box: a new window whose one inner window holds the list (its
  // largest window) and the box's buttons; the list popup may still be
  // going.
  Box files, list;
  ASSERT_TRUE(kt::wait_until([&] {
    for (const Box& b : kt::viewable_children(d, mgr.win)) {
      if (std::find(before.begin(), before.end(), b.win) != before.end()) continue;
      std::vector<Box> scroll = kt::viewable_children(d, b.win);
      if (scroll.size() != 1) continue;
      std::vector<Box> inside = kt::viewable_children(d, scroll[0].win);
      if (inside.size() < 3) continue;
      files = b;
      list = Box{};
      for (const Box& c : inside)
        if (c.w * c.h > list.w * list.h) list = c;
      return true;
    }
    return false;
  })) << err();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kt::click(d, list.win, 20, 12);
  kt::click(d, list.win, 20, 12);
  ASSERT_TRUE(kt::child_gone(d, mgr.win, files.win)) << err();

  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(kt::crack_face_pixels(d, area), 0);
  // "create flaw in model": the penny's face shows, nothing else pressed.
  ASSERT_TRUE(choose(4)) << err();
  int seen = 0;
  EXPECT_TRUE(kt::wait_until([&] { return (seen = kt::crack_face_pixels(d, area)) > 200; }, 30))
      << seen << " pixels of the crack face's colour\n"
      << err();
  EXPECT_TRUE(kalvern.process().running()) << err();
}

}  // namespace
