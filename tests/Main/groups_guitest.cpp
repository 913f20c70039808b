// Making a group, as a person does it: the model pages of "Develop Model"
// are greyed until the cube is read through the file box; "Create Groups"
// opens its page and the "Current Group" list at (950, 100); "New Group"
// asks for a name, "g1" is typed over the proposed one and accepted;
// "Write KALVERN ASCII File" then writes the model, which holds the group
// under its typed name. Real clicks and keys through XTest; the screen is
// read back with XGetImage.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/wait.h>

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
using kt::by_y;
using kt::press;
using kt::viewable_children;
using kt::key;
using kt::leaves;
using kt::wait_until;

// The colour of an option's label while it cannot be chosen (kalvern's
// resources make it Firebrick).
const kt::Rgb8 greyed{178, 34, 34};


// A dialog's lowest row of buttons, left to right, and the leaf right
// above it (the entry field).
struct DialogParts {
  std::vector<Box> buttons;
  Box field;
};
bool dialog_parts(Display* d, const Box& dialog, DialogParts* parts) {
  std::vector<Box> all;
  leaves(d, dialog.win, 0, 0, &all);
  if (all.size() < 3) return false;
  int bottom = 0;
  for (const Box& b : all) bottom = std::max(bottom, b.y);
  parts->buttons.clear();
  parts->field = Box{};
  for (const Box& b : all)
    if (b.y == bottom) parts->buttons.push_back(b);
    else if (!parts->field.win || b.y > parts->field.y) parts->field = b;
  std::sort(parts->buttons.begin(), parts->buttons.end(),
            [](const Box& a, const Box& b) { return a.x < b.x; });
  return parts->buttons.size() == 2 && parts->field.win != 0;
}


// A name as the ASCII model file writes it: its length, then each
// character's code, one a line.
std::string character_codes(const std::string& name) {
  std::string out = "\n" + std::to_string(name.size()) + "\n";
  for (char c : name) out += std::to_string(int(c)) + "\n";
  return out;
}

int greyed_rows(Display* d, const std::vector<Box>& rows) {
  int n = 0;
  for (size_t i = 1; i + 1 < rows.size(); ++i)
    if (kt::count_colour(d, rows[i].win, 0, 0, rows[i].w, rows[i].h, greyed) > 0) ++n;
  return n;
}

TEST(KalvernGroups, CreateGroupsOpensItsListAndNewGroupTakesATypedName) {
  kt::KalvernScreen kalvern(KALVERN_EXE);
  ASSERT_TRUE(kalvern.started());
  Display* d = kalvern.d;
  const kt::TempDir& dir = kalvern.dir;
  dir.write("cube.dat", kt::read_file(KALV_DATA_DIR "/cube.dat"));
  auto err = [&] { return kt::read_file(dir.file("err.txt")); };

  Box mgr;
  std::vector<Box> buttons;
  ASSERT_TRUE(wait_until([&] { return kt::kalvern_root_menu(d, &mgr, &buttons); })) << err();

  auto open_page = [&](const Box& option, size_t n, Box* page, std::vector<Box>* rows) {
    return kt::open_kalvern_page(d, mgr, option, n, page, rows);
  };
  auto new_window = [&](const std::vector<Window>& before, Box* found) {
    return kt::new_child(d, mgr.win, before, found);
  };

  // Before the model is read every model page is greyed.
  Box develop;
  std::vector<Box> rows;
  ASSERT_TRUE(open_page(buttons[6], 10, &develop, &rows)) << err();
  ASSERT_TRUE(wait_until([&] { return greyed_rows(d, rows) == 8; })) << greyed_rows(d, rows);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  press(d, rows.back());  // "return"
  ASSERT_TRUE(kt::child_gone(d, mgr.win, develop.win)) << err();

  ASSERT_TRUE(kt::read_geometry_file(d, mgr, buttons[1])) << err();
  ASSERT_TRUE(open_page(buttons[6], 10, &develop, &rows)) << err();
  ASSERT_TRUE(wait_until([&] { return greyed_rows(d, rows) == 0; })) << greyed_rows(d, rows);

  // "Create Groups": its page, and the list of the current group.
  std::vector<Window> before = kt::child_windows(d, mgr.win);
  Box groups;
  std::vector<Box> group_rows;
  ASSERT_TRUE(open_page(rows[8], 8, &groups, &group_rows)) << err();
  Box list;
  ASSERT_TRUE(wait_until([&] {
    for (const Box& b : viewable_children(d, mgr.win))
      if (std::find(before.begin(), before.end(), b.win) == before.end() && b.x == 950 &&
          b.y == 100)
        list = b;
    return list.win != 0;
  })) << err();

  // "New Group": the name dialog; the proposed name is erased and g1 typed.
  before = kt::child_windows(d, mgr.win);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  press(d, group_rows[1]);
  Box dialog;
  ASSERT_TRUE(new_window(before, &dialog)) << err();
  DialogParts parts;
  ASSERT_TRUE(wait_until([&] { return dialog_parts(d, dialog, &parts); })) << err();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  const Box& field = parts.field;
  kt::click(d, field.win, field.w - 3, field.h / 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (int i = 0; i < 12; ++i) key(d, XK_BackSpace);
  key(d, XK_g);
  key(d, XK_1);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  press(d, parts.buttons[0]);  // "Accept"
  ASSERT_TRUE(kt::child_gone(d, mgr.win, dialog.win)) << err();
  EXPECT_TRUE(kalvern.process().running()) << err();

  // Back to the root menu through both pages' "return".
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  press(d, group_rows.back());
  ASSERT_TRUE(kt::child_gone(d, mgr.win, groups.win)) << err();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  press(d, rows.back());
  ASSERT_TRUE(kt::child_gone(d, mgr.win, develop.win)) << err();

  // "Write KALVERN ASCII File": its box proposes the model's name, Accept
  // writes cube.afys.
  before = kt::child_windows(d, mgr.win);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  press(d, buttons[5]);
  Box files;
  ASSERT_TRUE(new_window(before, &files)) << err();
  Box accept;
  ASSERT_TRUE(wait_until([&] {
    std::vector<Box> scroll = viewable_children(d, files.win);
    if (scroll.size() != 1) return false;
    accept = Box{};
    for (const Box& b : viewable_children(d, scroll[0].win))
      if (!accept.win || b.y > accept.y || (b.y == accept.y && b.x < accept.x)) accept = b;
    return accept.win != 0;
  })) << err();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  press(d, accept);
  ASSERT_TRUE(kt::child_gone(d, mgr.win, files.win)) << err();

  // The written model is unchanged since: "end" ends at once.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  press(d, buttons[9]);
  const int status = kalvern.process().wait_status(60);
  ASSERT_NE(status, -1) << "still running";
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << err();

  // The ASCII form keeps a name as its length and character codes, one a
  // line: the typed name is there, the proposed one is not.
  const std::string ascii = kt::read_file(dir.file("cube.afys"));
  ASSERT_FALSE(ascii.empty());
  EXPECT_NE(ascii.find(character_codes("g1")), std::string::npos);
  EXPECT_EQ(ascii.find(character_codes("group_1")), std::string::npos);

  // Read back and written in the binary form ("-in ... -out"): the group
  // table holds g1 in its 32-byte name field.
  kt::RunOptions opt;
  opt.cwd = dir.path();
  opt.env_unset = {"DISPLAY"};
  const kt::RunResult back =
      kt::run_program({KALVERN_EXE, "-in", "cube.afys", "-out", "back.fys"}, opt);
  ASSERT_EQ(back.exit_code, 0) << back.out << back.err;
  const std::string binary = kt::read_file(dir.file("back.fys"));
  EXPECT_NE(binary.find(std::string("g1") + std::string(30, '\0')), std::string::npos);
  EXPECT_EQ(binary.find("group_1"), std::string::npos);
}

}  // namespace
