// Ending the modeller as a person does it: the program runs as a process of
// its own on the private X server and "end" of its main page is clicked
// through XTest. It ends at once with status 0, asks nothing and saves
// nothing, even with a new model that was never written.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <dirent.h>
#include <sys/wait.h>

#include <set>
#include <string>
#include <vector>

#include "support/peer_windows.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

using kt::Box;

// The names in a folder.
std::set<std::string> folder_names(const std::string& path) {
  std::set<std::string> out;
  DIR* dir = opendir(path.c_str());
  if (!dir) return out;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") out.insert(name);
  }
  closedir(dir);
  return out;
}

// Clicks a button of the main page with the page on top.
void press_on_page(Display* d, const Box& page, const Box& button) {
  XRaiseWindow(d, page.win);
  XSync(d, False);
  kt::press(d, button);
}

TEST(QemEnd, EndsAtOnceWithStatusZeroAndWritesNothing) {
  const std::string model = kt::read_file(QEM_SAMPLE_DIR "/wedge.mod");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool new_model;  // "Create New Model" first: an untitled model never saved
  } cases[] = {
      {"no model", {}, false},
      {"a model read", {"-f", "wedge.mod"}, false},
      {"a model read and a new one", {"-f", "wedge.mod"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> argv = {QEM_EXE};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    kt::ProgramScreen qem(argv, {{"wedge.mod", model}});
    ASSERT_TRUE(qem.started());
    Display* d = qem.d;
    const std::string err = qem.dir.file("err.txt");

    // The main page: its title and eight options, "end" the last.
    Box mgr;
    std::vector<Box> buttons;
    // (The test program's own modeller may be on the screen too.)
    ASSERT_TRUE(kt::wait_until(
        [&] { return kt::app_root_menu(d, "Qem", 9, &mgr, &buttons, qem.earlier); }))
        << kt::read_file(err);
    Box page;
    for (const Box& b : kt::viewable_children(d, mgr.win))
      if (b.x == 10 && b.y == 10) page = b;
    const Box& create_new = buttons[2];
    const Box& end = buttons[8];
    const std::set<std::string> before = folder_names(qem.dir.path());

    if (c.new_model) {
      // The new model's window comes up among the manager's children.
      std::vector<Window> shown = kt::child_windows(d, mgr.win);
      press_on_page(d, page, create_new);
      Box window;
      ASSERT_TRUE(kt::new_child(d, mgr.win, shown, &window)) << kt::read_file(err);
    }

    press_on_page(d, page, end);
    const int status = qem.process().wait_status(60);
    ASSERT_NE(status, -1) << "still running";
    ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << kt::read_file(err);
    EXPECT_EQ(WEXITSTATUS(status), 0) << kt::read_file(err);
    // Nothing was written: the folder holds what it held, the model as it was.
    EXPECT_EQ(folder_names(qem.dir.path()), before);
    EXPECT_EQ(kt::read_file(qem.dir.file("wedge.mod")), model);
  }
}

}  // namespace
