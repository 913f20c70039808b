// "Run ZAM analysis" that cannot start the solver, as a person meets it: the
// cube read through the file box, "Read/Write Analysis Files" and "ZAM I/O"
// opened, the run dialog accepted (a) before "Write ZAM file", then (b)
// after it, with no solver on kalvern's search path. Each time the two
// lines of the failure stand in the message list in the error colour, as
// they do on the console. Real clicks through XTest; the message list is
// read back with XGetImage.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/peer_windows.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

using kt::Box;
using kt::wait_until;

const kt::Rgb8 error_colour = {0x77, 0x00, 0x00};

// The lines of writing in the error colour: bands of rows of the window
// holding a pixel of it.
int error_lines(Display* d, const Box& box) {
  const std::string mask = kt::colour_mask(d, box.win, 0, 0, box.w, box.h, error_colour);
  if (mask.size() != size_t(box.w) * size_t(box.h)) return -1;
  int lines = 0;
  bool in_line = false;
  for (int y = 0; y < box.h; ++y) {
    const bool ink = mask.find('#', size_t(y) * size_t(box.w)) < size_t(y + 1) * size_t(box.w);
    if (ink && !in_line) ++lines;
    in_line = ink;
  }
  return lines;
}

TEST(KalvernZamRun, AFailedSolverStartIsShownInTheMessageList) {
  // kalvern's search path: a folder without any solver program.
  kt::TempDir no_solver;
  const char* old_path = std::getenv("PATH");
  const std::string saved_path = old_path ? old_path : "";
  setenv("PATH", no_solver.path().c_str(), 1);
  kt::KalvernScreen kalvern(KALVERN_EXE);
  setenv("PATH", saved_path.c_str(), 1);
  ASSERT_TRUE(kalvern.started());
  Display* d = kalvern.d;
  const kt::TempDir& dir = kalvern.dir;
  dir.write("cube.dat", kt::read_file(KALV_DATA_DIR "/cube.dat"));
  auto err = [&] { return kt::read_file(dir.file("err.txt")); };
  auto out = [&] { return kt::read_file(dir.file("out.txt")); };

  Box mgr;
  std::vector<Box> buttons;
  ASSERT_TRUE(wait_until([&] { return kt::kalvern_root_menu(d, &mgr, &buttons); })) << err();
  // The message list: the manager's child at its bottom left.
  Box messages;
  ASSERT_TRUE(wait_until([&] {
    for (const Box& b : kt::viewable_children(d, mgr.win))
      if (b.x == 10 && b.y + b.h == mgr.h - 10) messages = b;
    return messages.win != 0;
  })) << err();
  ASSERT_TRUE(kt::read_geometry_file(d, mgr, buttons[1])) << err();  // "Read Geometry File"

  auto open_page = [&](const Box& option, size_t n, Box* page, std::vector<Box>* rows) {
    return kt::open_kalvern_page(d, mgr, option, n, page, rows);
  };
  Box anal, zam;
  std::vector<Box> anal_rows, zam_rows;
  ASSERT_TRUE(open_page(buttons[7], 7, &anal, &anal_rows)) << err();  // "Read/Write Analysis Files"
  ASSERT_TRUE(open_page(anal_rows[2], 6, &zam, &zam_rows)) << err();  // "ZAM I/O"
  EXPECT_TRUE(wait_until([&] { return error_lines(d, messages) == 0; })) << err();

  // "Run ZAM analysis": the run dialog with its four buttons, "Accept" the
  // third.
  auto run_zam = [&] {
    const std::vector<Window> before = kt::child_windows(d, mgr.win);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // not a double click
    kt::press(d, zam_rows[3]);
    Box dialog;
    if (!kt::new_child(d, mgr.win, before, &dialog)) return false;
    std::vector<Box> row;
    if (!wait_until([&] { return (row = kt::dialog_buttons(d, dialog)).size() == 4; }))
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    kt::press(d, row[2]);
    return kt::child_gone(d, mgr.win, dialog.win);
  };

  // (a) No command file yet.
  ASSERT_TRUE(run_zam()) << err();
  ASSERT_TRUE(wait_until([&] {
    return out().find("Write the .zam file first") != std::string::npos;
  })) << out() << err();
  int lines = -1;
  EXPECT_TRUE(wait_until([&] { return (lines = error_lines(d, messages)) == 2; }))
      << lines << "\n" << out() << err();

  // "Write ZAM file" → "Linear", and the file box's proposed name accepted:
  // the box clears the message list, cube.zam is written.
  {
    const std::vector<Box> before = kt::screen_leaves(d);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    kt::press(d, zam_rows[1]);
    std::vector<Box> shown;
    ASSERT_TRUE(kt::new_leaves(d, before, &shown)) << err();
    Box list;
    for (const Box& b : shown)
      if (b.w * b.h > list.w * list.h) list = b;
    std::vector<std::pair<int, int>> rows;
    ASSERT_TRUE(wait_until([&] {
      rows = kt::text_bands(d, list);
      return rows.size() >= 3;
    })) << rows.size() << "\n" << err();
    const std::vector<Window> windows = kt::child_windows(d, mgr.win);
    const auto& linear = rows[rows.size() - 3];
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    kt::click(d, list.win, 20, (linear.first + linear.second) / 2);
    Box files;
    ASSERT_TRUE(kt::new_child(d, mgr.win, windows, &files)) << err();
    Box accept;
    ASSERT_TRUE(wait_until([&] {
      std::vector<Box> scroll = kt::viewable_children(d, files.win);
      if (scroll.size() != 1) return false;
      accept = Box{};
      for (const Box& b : kt::viewable_children(d, scroll[0].win))
        if (!accept.win || b.y > accept.y || (b.y == accept.y && b.x < accept.x)) accept = b;
      return accept.win != 0;
    })) << err();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    kt::press(d, accept);
    ASSERT_TRUE(kt::child_gone(d, mgr.win, files.win)) << err();
  }
  // The file appears whole (it is written beside and renamed), so it is
  // looked for until it is there.
  ASSERT_TRUE(wait_until([&] {
    return std::filesystem::exists(dir.file("cube.zam")) &&
           kt::read_file(dir.file("cube.zam")).find("cd_finish_domain") != std::string::npos;
  })) << out() << err();
  EXPECT_TRUE(wait_until([&] { return error_lines(d, messages) == 0; })) << err();

  // (b) The command file is there; the solver program is nowhere.
  ASSERT_TRUE(run_zam()) << err();
  ASSERT_TRUE(wait_until([&] {
    return out().find("Failed trying to exec ZAM from KALVERN !") != std::string::npos;
  })) << out() << err();
  EXPECT_NE(err().find("execvp in gbl_runzam: "), std::string::npos) << err();
  // Under the line that says the command file was written (the list takes
  // the colour of its last message).
  EXPECT_TRUE(wait_until([&] { return (lines = error_lines(d, messages)) == 3; }))
      << lines << "\n" << out() << err();
  EXPECT_TRUE(kalvern.process().running()) << err();
}

// The children of a process that have ended and were never collected
// (state Z in /proc).
int zombie_children(pid_t parent) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream in(entry.path() / "stat");
    std::string line;
    if (!in || !std::getline(in, line)) continue;
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long ppid = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 && ppid == parent &&
        state == 'Z')
      ++n;
  }
  return n;
}

// "Run ZAM analysis" with the solver on kalvern's search path: the run ends
// while kalvern waits for the person; kalvern collects it (no defunct child
// stays) and says how it ended, naming the command file, in the message
// list and on the console.
TEST(KalvernZamRun, AFinishedRunIsCollectedAndSaid) {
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
  dir.write("cube.dat", kt::read_file(KALV_DATA_DIR "/cube.dat"));
  auto err = [&] { return kt::read_file(dir.file("err.txt")); };
  auto out = [&] { return kt::read_file(dir.file("out.txt")); };

  Box mgr;
  std::vector<Box> buttons;
  ASSERT_TRUE(wait_until([&] { return kt::kalvern_root_menu(d, &mgr, &buttons); })) << err();
  ASSERT_TRUE(kt::read_geometry_file(d, mgr, buttons[1])) << err();  // "Read Geometry File"
  Box anal, zam;
  std::vector<Box> anal_rows, zam_rows;
  ASSERT_TRUE(kt::open_kalvern_page(d, mgr, buttons[7], 7, &anal, &anal_rows)) << err();
  ASSERT_TRUE(kt::open_kalvern_page(d, mgr, anal_rows[2], 6, &zam, &zam_rows)) << err();
  // "Write ZAM file" → "Linear", the proposed name accepted: said in the
  // console echo of the message list.
  std::vector<Window> windows = kt::child_windows(d, mgr.win);
  ASSERT_TRUE(kt::choose_popup_entry(d, zam_rows[1], 3, 0)) << err();
  ASSERT_TRUE(kt::accept_file_box(d, mgr, windows)) << err();
  ASSERT_TRUE(wait_until([&] {
    return std::filesystem::exists(dir.file("cube.zam")) &&
           kt::read_file(dir.file("cube.zam")).find("cd_finish_domain") != std::string::npos;
  })) << out() << err();

  // "Run ZAM analysis", the dialog accepted as it comes.
  windows = kt::child_windows(d, mgr.win);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kt::press(d, zam_rows[3]);
  Box dialog;
  ASSERT_TRUE(kt::new_child(d, mgr.win, windows, &dialog)) << err();
  std::vector<Box> row;
  ASSERT_TRUE(wait_until([&] { return (row = kt::dialog_buttons(d, dialog)).size() == 4; }))
      << err();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kt::press(d, row[2]);  // "Accept"
  ASSERT_TRUE(kt::child_gone(d, mgr.win, dialog.win)) << err();
  ASSERT_TRUE(wait_until([&] { return std::filesystem::exists(dir.file("cube.l.zamout")); }, 300))
      << out() << err();
  const pid_t pid = kalvern.process().pid();
  EXPECT_TRUE(wait_until([&] { return zombie_children(pid) == 0 &&
                                      out().find("The solver run on cube.zam ended, status 0") !=
                                          std::string::npos; }, 120))
      << zombie_children(pid) << " defunct children\n" << out() << err();
  EXPECT_TRUE(kalvern.process().running()) << err();
}

}  // namespace
