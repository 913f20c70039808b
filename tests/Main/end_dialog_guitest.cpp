// Ending kalvern after a change to the model, as a person does it: the
// cube is read through "Read Geometry File" and its file box, "end" then
// shows the end dialog at (50, 50) instead of ending; "Cancel" takes it
// away and the program keeps running (a second "end" shows it again);
// "no" and "Accept" end the program with status 0 and write no model file.
// Real clicks through XTest; windows are found on the server.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/peer_windows.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

using kt::Box;
using kt::by_x;
using kt::by_y;
using kt::click;
using kt::press;
using kt::viewable_children;
using kt::wait_until;

// The windows of the end dialog: its frame, the Accept and Cancel buttons
// and the two stacked toggle boxes (save or not; binary or ASCII), each
// toggle by y.
struct EndDialog {
  Box frame, accept, cancel;
  std::vector<Box> save, kind;
};

// The frame's dialog holds its item form on top and the two buttons in a
// row below it; the form's toggle boxes are the children that hold windows
// of their own.
bool find_end_dialog(Display* d, const Box& frame, EndDialog* out) {
  std::vector<Box> inner = viewable_children(d, frame.win);
  if (inner.size() != 1) return false;
  std::vector<Box> parts = by_y(viewable_children(d, inner[0].win));
  if (parts.size() != 3) return false;
  std::vector<Box> buttons = by_x({parts[1], parts[2]});
  if (buttons[0].y != buttons[1].y) return false;
  std::vector<Box> boxes;
  for (const Box& item : viewable_children(d, parts[0].win))
    if (!viewable_children(d, item.win).empty()) boxes.push_back(item);
  if (boxes.size() != 2) return false;
  boxes = by_x(boxes);
  out->frame = frame;
  out->accept = buttons[0];
  out->cancel = buttons[1];
  out->save = by_y(viewable_children(d, boxes[0].win));
  out->kind = by_y(viewable_children(d, boxes[1].win));
  return out->save.size() == 2 && out->kind.size() == 2;
}

// With nothing read or changed "end" ends at once.
TEST(KalvernEnd, EndOnAnUnchangedDatabaseEndsAtOnce) {
  kt::KalvernScreen kalvern(KALVERN_EXE);
  ASSERT_TRUE(kalvern.started());
  Display* d = kalvern.d;
  Box mgr;
  std::vector<Box> buttons;
  ASSERT_TRUE(wait_until([&] { return kt::kalvern_root_menu(d, &mgr, &buttons); }))
      << kt::read_file(kalvern.dir.file("err.txt"));
  press(d, buttons[9]);
  const int status = kalvern.process().wait_status(60);
  ASSERT_NE(status, -1) << "still running";
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(KalvernEnd, EndAfterAChangeAsksFirstCancelKeepsRunningNoAndAcceptEnd) {
  kt::KalvernScreen kalvern(KALVERN_EXE);
  ASSERT_TRUE(kalvern.started());
  Display* d = kalvern.d;
  const kt::TempDir& dir = kalvern.dir;
  dir.write("cube.dat", kt::read_file(KALV_DATA_DIR "/cube.dat"));

  Box mgr;
  std::vector<Box> buttons;
  ASSERT_TRUE(wait_until([&] { return kt::kalvern_root_menu(d, &mgr, &buttons); }))
      << kt::read_file(dir.file("err.txt"));
  const Box& read_geometry = buttons[1];
  const Box& end = buttons[9];

  auto children = [&] { return kt::child_windows(d, mgr.win); };
  auto new_child = [&](const std::vector<Window>& before, Box* found) {
    return kt::new_child(d, mgr.win, before, found);
  };
  auto gone = [&](Window w) { return kt::child_gone(d, mgr.win, w); };

  // The file box lists the folder's one geometry file; a double click on
  // its line reads it.
  ASSERT_TRUE(kt::read_geometry_file(d, mgr, read_geometry)) << kt::read_file(dir.file("err.txt"));

  // "end" on the changed model shows the dialog, "no" saving chosen.
  std::vector<Window> before = children();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  press(d, end);
  Box frame;
  ASSERT_TRUE(new_child(before, &frame)) << kt::read_file(dir.file("err.txt"));
  EXPECT_EQ(frame.x, 50);
  EXPECT_EQ(frame.y, 50);
  EndDialog dialog;
  ASSERT_TRUE(wait_until([&] { return find_end_dialog(d, frame, &dialog); }));

  // Cancel returns to the model.
  press(d, dialog.cancel);
  ASSERT_TRUE(gone(frame.win));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(kalvern.process().running()) << kt::read_file(dir.file("err.txt"));

  // The model is still changed: "end" asks again.
  before = children();
  press(d, end);
  ASSERT_TRUE(new_child(before, &frame)) << kt::read_file(dir.file("err.txt"));
  EXPECT_EQ(frame.x, 50);
  EXPECT_EQ(frame.y, 50);
  ASSERT_TRUE(wait_until([&] { return find_end_dialog(d, frame, &dialog); }));

  press(d, dialog.save[0]);  // "no"
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  press(d, dialog.accept);
  const int status = kalvern.process().wait_status(60);
  ASSERT_NE(status, -1) << "still running";
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << kt::read_file(dir.file("err.txt"));
  for (const char* name : {"cube.fys", "cube.afys"})
    EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
}

}  // namespace
