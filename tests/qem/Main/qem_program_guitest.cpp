// The modeller program in this process on the private X server: its
// start-up, the open models and their windows, the file and edit commands,
// the selection and cut buffers, the panels and the availability of the
// menu options.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_message.h"
#include "Men/uik.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacCommand.h"
#include "Xtk/FacListP.h"
#include "Xtk/FacMenu.h"
#include "Xtk/FacView.h"
#include "Xtk/RealEstMngr.h"
#include "qem/Dgb/qemdgb.h"
#include "qem/Gobj/group.h"
#include "qem/Gobj/point.h"
#include "qem/Main/qemapp.h"
#include "qem/Main/qemcut.h"
#include "qem/Main/qemselect.h"
#include "qem/Wobj/winmgr.h"
#include "qem/Xtk/FacQemTitle.h"
#include "support/run_program.h"
#include "support/tmpdir.h"
#include "support/xinput.h"

#include "qem_gui_fixture.h"
#include "qem_kalvern_read.h"

namespace {

using namespace qem_gui;

// Tested as a block: refused while no model is open, available once one is, and refused again
// after the last window closes.
const int kModelOptions[] = {3, 4, 5, 6, 7};  // of "QEM Main Menu", guarded by QemModelAvail

// The expected values are those of a program with no model: zero counts in the collector,
// availability 0 and no focus slot.
TEST_F(QemProgram, StartsWithSevenPagesThePanelsAndNoWindow) {
  for (const char* page : {"QEM Main Menu", "Edit Options", "Create Menu", "Sweep Menu",
                           "Info Menu", "Modify Menu", "FEM to QEM Menu"})
    EXPECT_NE(menu_of(page), nullptr) << page;
  EXPECT_NE(dial_widget, nullptr);
  EXPECT_NE(XtNameToWidget(toplevel, "title"), nullptr);
  // 1 + 2 + 4 + 16 = 23, which is all four toggles on. Groups count as 16 here, although they are
  // the fourth toggle of the box.
  EXPECT_EQ(SelectDgbValue(), 1 | 2 | 4 | 16);
  // 31 has the five lowest bits set. Opening a model later brings this panel to that model's own
  // display type.
  EXPECT_EQ(DisplayDgbValue(), 31);
  EXPECT_EQ(WireframeDgbValue(), 0);
  EXPECT_EQ(PickDgbValue(), 0);
  const char* const* texts = CollectorListTexts();
  EXPECT_STREQ(texts[0], "Points: 0");
  EXPECT_STREQ(texts[1], "Curves: 0");
  EXPECT_STREQ(texts[2], "Patches: 0");
  EXPECT_STREQ(texts[3], "Groups: 0");
  EXPECT_EQ(QemModelAvail(), 0);
  for (int o : kModelOptions) EXPECT_FALSE(selectable("QEM Main Menu", o)) << o;
  EXPECT_TRUE(selectable("QEM Main Menu", 1));
  // -1 stands for no focus window, the same answer as after the last window has been closed.
  EXPECT_EQ(OdcSendMsg(gbl_win_mgr, "getFocusData"), -1);
}

TEST_F(QemProgram, AvailabilityFollowsTheSelectionCounters) {
  // Each row sets the four counters and names the function to ask. For Qem3CurvesPointsAvail the
  // rows pass with at least as many curves as points (3 and 5, 3 and 3, 4 and 4) and fail with
  // fewer (4 points, 3 curves). Some tests tolerate extra objects, as the 7 curves beside 2 points
  // and a patch, while Qem2SurfacesAvail refuses a single extra curve.
  struct Case {
    int points, curves, patches, groups;
    int (*test)(const char*);
    int expected;
  } cases[] = {
      {3, 5, 0, 0, Qem3CurvesPointsAvail, 1}, {4, 3, 0, 0, Qem3CurvesPointsAvail, 0},
      {3, 3, 0, 0, Qem3CurvesPointsAvail, 1}, {4, 4, 0, 0, Qem3CurvesPointsAvail, 1},
      {2, 7, 1, 0, QemSurface2PointsAvail, 1}, {2, 0, 2, 0, QemSurface2PointsAvail, 0},
      {1, 2, 0, 0, Qem2Curves1PointAvail, 1},  {1, 2, 0, 1, Qem2Curves1PointAvail, 0},
      {0, 0, 2, 0, Qem2SurfacesAvail, 1},      {0, 1, 2, 0, Qem2SurfacesAvail, 0},
      {2, 0, 0, 0, QemOnly2PointsAvail, 1},    {3, 0, 0, 0, QemOnly2PointsAvail, 0},
      {4, 0, 0, 0, Qem3or4PointsAvail, 1},     {5, 0, 0, 0, Qem3or4PointsAvail, 0},
      {0, 4, 0, 0, Qem3or4CurvesAvail, 1},     {0, 1, 0, 0, Qem2CurveAvail, 0},
  };
  // The counters are written straight into the selection record, with no objects behind them,
  // because the availability functions are judged here by the counts alone.
  for (const Case& c : cases) {
    select_info->num_point = c.points;
    select_info->num_curve = c.curves;
    select_info->num_surface = c.patches;
    select_info->num_group = c.groups;
    EXPECT_EQ(c.test(nullptr), c.expected)
        << c.points << " points, " << c.curves << " curves, " << c.patches << " patches, "
        << c.groups << " groups";
  }
  // The hand-written counts describe no selected object, so they must not stay behind for code
  // that trusts them to match the selected array.
  QemSelectClear(select_info);
}

TEST_F(QemProgram, ReadingAModelOpensItsWindowAndMakesTheOptionsAvailable) {
  int slot = open(kSamples + "/block_hole.mod");
  // A new model takes the last slot of the table, so its index is one below the raised count.
  ASSERT_EQ(slot, num_mods - 1);
  EXPECT_EQ(focus_model, slot);
  EXPECT_EQ(label_of(slot), kSamples + "/block_hole.mod");
  // 22 is 2 + 4 + 16, so the bits 1 and 8 are off. The next check shows that the display panel has
  // taken over the same value from the model.
  EXPECT_EQ(OdcSendMsg(mod_tbl[slot].geom, "getDisplayType"), 22);
  EXPECT_EQ(DisplayDgbValue(), 22);
  // The options are read after an explicit availability pass, so their state reflects the model
  // just opened.
  UikAvailCheck();
  for (int o : kModelOptions) EXPECT_TRUE(selectable("QEM Main Menu", o)) << o;
}

// One good model is opened first, so that there is a focus slot and a model count which a failed
// read could disturb.
TEST_F(QemProgram, FailedReadsReportAndKeepTheFocusModel) {
  int first = open(kSamples + "/wedge.mod");
  ASSERT_GE(first, 0);
  int counted = num_mods;
  struct Case {
    std::string file;
    std::string message;
  } cases[] = {
      {dir.file("missing.mod"), "Cannot open file (" + dir.file("missing.mod") + ")\n"},
      {dir.write("empty.mod", "configure version 300\n"), "No valid data in model!\n"},
      {dir.write("bad.mod", "configure version 300\n\n9point\n"),
       "Input File Syntax Error at or near line 3\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    // The second argument is 0 for a text model and 1 for a binary one. A result of 0 means that
    // nothing was read, and 1 that a model was opened.
    EXPECT_EQ(QemReadModelHelp(c.file.c_str(), 0), 0);
    std::string out = testing::internal::GetCapturedStdout();
    // The message may stand among other output, so it is searched for. The binary case below is
    // stricter and wants no output at all.
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(num_mods, counted);
    EXPECT_EQ(focus_model, first);
  }
  // A binary file that does not decode: nothing printed, no slot.
  std::string junk = dir.write("junk.qem", "not a model");
  testing::internal::CaptureStdout();
  EXPECT_EQ(QemReadModelHelp(junk.c_str(), 1), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(num_mods, counted);
  EXPECT_EQ(focus_model, first);
}

TEST_F(QemProgram, WriteKalvernFileOfTheFocusModelMatchesTheSample) {
  int slot = open(kSamples + "/block_hole.mod");
  ASSERT_GE(slot, 0);
  // The name is handed to the file box in advance, so the command can run without a user. It has
  // no extension, and the command adds ".dat" to it.
  UgnSetFileBoxName(dir.file("block_hole").c_str());
  choose("QEM Main Menu", 4, 0);  // "Write KALVERN File" / "3D Solid ..."
  // The comparison is on the whole text, so a change in number format, order or spacing of the
  // writer shows up here.
  EXPECT_EQ(read_text(dir.file("block_hole.dat")), read_text(kSamples + "/block_hole.dat"));
  EXPECT_EQ(mod_tbl[slot].dirty, 0);

  // This name already ends in ".dat" and is kept as it is, without a second extension.
  UgnSetFileBoxName(dir.file("shell.dat").c_str());
  choose("QEM Main Menu", 4, 1);  // "Thin Shell Model ..."
  std::ifstream in(dir.file("shell.dat"));
  std::string line;
  std::vector<std::string> types;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name, type, count;
    // Only lines that hold a tab and at least three words count as entries, and the second word is
    // taken as the type. Headings and other lines of the file fall through.
    if (line.find('\t') != std::string::npos && (words >> name >> type >> count)) types.push_back(type);
  }
  // Asserted before types[0] is read, which needs at least one entry. The first of the 16 has type
  // 1 and the remaining fifteen have type 4.
  ASSERT_EQ(types.size(), 16u);
  EXPECT_EQ(types[0], "1");
  for (size_t i = 1; i < types.size(); ++i) EXPECT_EQ(types[i], "4") << i;

  // Cancel writes nothing.
  UgnSetFileBoxName(dir.file("never").c_str());
  choose("QEM Main Menu", 4, 2);
  EXPECT_FALSE(std::ifstream(dir.file("never.dat")).good());
  // A cancelled write may leave its file name waiting, and a later file box must not be answered
  // with it.
  UgnClearFileBoxNames();
}

TEST_F(QemProgram, AsciiWriteAddsTheExtensionAndRelabelsTheWindow) {
  int slot = open(kSamples + "/wedge.mod");
  ASSERT_GE(slot, 0);
  // The extension is appended to the whole name and does not replace ".txt", so x.txt becomes
  // x.txt.mod.
  UgnSetFileBoxName(dir.file("x.txt").c_str());
  QemWriteModel();
  EXPECT_EQ(label_of(slot), dir.file("x.txt.mod"));
  // Reading the file back opens a second model in the last slot. Equal item counts in the two
  // slots show that no item was lost on the way.
  EXPECT_EQ(QemReadModelHelp(dir.file("x.txt.mod").c_str(), 0), 1);
  EXPECT_EQ(item_count(num_mods - 1), item_count(slot));
}

TEST_F(QemProgram, AWriteThatFailsKeepsTheOldFile) {
  int slot = open(kSamples + "/wedge.mod");
  ASSERT_GE(slot, 0);
  std::string old = dir.write("keep.mod", "old contents\n");
  // Files may not grow past 200 bytes while the model is written (the
  // model takes more, the captured message less).
  signal(SIGXFSZ, SIG_IGN);
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered, since an unprivileged process could not raise the hard limit
  // again. With SIGXFSZ ignored, a write past the limit returns an error to the program instead of
  // ending the process.
  small.rlim_cur = 200;
  setrlimit(RLIMIT_FSIZE, &small);
  UgnSetFileBoxName(old.c_str());
  testing::internal::CaptureStdout();
  QemWriteModel();
  std::string out = testing::internal::GetCapturedStdout();
  // The limit applies to the whole process, so it is lifted before the checks, whose own output
  // may go to a file too.
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_NE(out.find("Could not write the file " + old), std::string::npos) << out;
  // The old text must survive in full, so the file may not be truncated or partly overwritten
  // before the new contents are known to be good.
  EXPECT_EQ(read_text(old), "old contents\n");
  // The window keeps the name of the file it was read from, because a failed write must not
  // relabel it.
  EXPECT_EQ(label_of(slot), kSamples + "/wedge.mod");
  // No temporary is left beside it.
  int entries = 0;
  // Names that begin with a dot, among them "." and "..", are not counted, which leaves keep.mod
  // as the one expected entry.
  if (DIR* d = opendir(dir.path().c_str())) {
    while (dirent* e = readdir(d)) entries += e->d_name[0] != '.';
    closedir(d);
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(QemProgram, ClosingWindowsMovesTheFocus) {
  // Slots are counted from the present size of the table, so models opened earlier do not matter
  // as long as their windows are closed. The final focus of -1 relies on that.
  int base = num_mods;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(open(kSamples + "/wedge.mod"), base + i);
  // The table must have room for every slot in use, and its size is a multiple of two. Three
  // models in a table that was empty would thus need room for at least four.
  EXPECT_GE(mods_alloced, num_mods);
  EXPECT_EQ(mods_alloced % 2, 0);
  // Cancel keeps the window and its model.
  close_window(base + 2, 1);
  EXPECT_FALSE(mod_tbl[base + 2].removed);
  EXPECT_NE(mod_tbl[base + 2].geom, 0u);
  // Closing the focus window gives the lowest open slot the focus.
  OdcSendMsg(mod_tbl[base + 2].window, "grabFocus");
  close_window(base + 2);
  // A closed slot is marked as removed and the others keep their indices, which is why base and
  // base + 1 can still be used below.
  EXPECT_TRUE(mod_tbl[base + 2].removed);
  // Both base and base + 1 are open at this point, so this tells the lowest slot from the nearest
  // one.
  EXPECT_EQ(focus_model, base);
  EXPECT_EQ(OdcSendMsg(gbl_win_mgr, "getFocusData"), base);
  close_window(base + 1);
  close_window(base);
  EXPECT_EQ(focus_model, -1);
  EXPECT_EQ(OdcSendMsg(gbl_win_mgr, "getFocusData"), -1);
  // With the last window gone the options must be refused again, although the table still holds
  // the removed slots.
  for (int o : kModelOptions) EXPECT_FALSE(selectable("QEM Main Menu", o)) << o;
}

TEST_F(QemProgram, SelectionGrowsAndTogglesInOrder) {
  int slot = open(kSamples + "/wedge.mod");
  ASSERT_GE(slot, 0);
  // A fresh buffer: earlier selections may have grown the program's one.
  QemSelectFree(select_info);
  // The program's global pointer is replaced, since the collector list and the edit commands work
  // on select_info and not on a private buffer.
  select_info = QemSelectInit();
  QemSelectSetModel(select_info, slot);
  std::vector<OdcObject> pts;
  for (int i = 0; i < 11; ++i) pts.push_back(add_point(slot, float(10 + i)));
  // Ten objects fill the first allocation exactly without growing it. The eleventh, added below,
  // brings it from 10 to 20.
  for (int i = 0; i < 10; ++i) QemSelectAdd(select_info, pts[i]);
  EXPECT_EQ(select_info->num_alloced, 10);
  QemSelectAdd(select_info, pts[10]);
  EXPECT_EQ(select_info->num_alloced, 20);
  EXPECT_STREQ(CollectorListTexts()[0], "Points: 11");

  QemSelectClear(select_info);
  for (int i = 0; i < 3; ++i) QemSelectAdd(select_info, pts[i]);
  // The object is already selected, so this call takes it out and the gap is closed: points 0, 1,
  // 2 become 0, 2.
  QemSelectAddExclusive(select_info, pts[1]);
  ASSERT_EQ(select_info->num_selected, 2);
  EXPECT_EQ(select_info->selected[0], pts[0]);
  EXPECT_EQ(select_info->selected[1], pts[2]);
  EXPECT_EQ(select_info->num_point, 2);
  // The same call now adds the point, at the end and not in its former place, so the order becomes
  // 0, 2, 1.
  QemSelectAddExclusive(select_info, pts[1]);
  EXPECT_EQ(select_info->selected[2], pts[1]);
  EXPECT_EQ(select_info->num_point, 3);
}

TEST_F(QemProgram, CutThenTwoPastesAddTwoSetsUnderFreshNames) {
  int slot = open(kSamples + "/wedge.mod");
  ASSERT_GE(slot, 0);
  // Counted before the two points are added, so that the cut must bring the model back to exactly
  // this number.
  int before = item_count(slot);
  QemSelectSetModel(select_info, slot);
  OdcObject a = add_point(slot, 50), b = add_point(slot, 60);
  QemSelectAdd(select_info, a);
  QemSelectAdd(select_info, b);
  QemCut();
  EXPECT_EQ(select_info->num_selected, 0);
  EXPECT_EQ(cut_info->num_cut, 2);
  // A cut takes the objects out of the model as well as out of the selection. The cut buffer then
  // holds both of them.
  EXPECT_EQ(item_count(slot), before);
  EXPECT_TRUE(QemCutAvail());
  QemPaste();
  QemPaste();
  // Each paste adds its own copies of the two cut objects, so two pastes give four new items.
  EXPECT_EQ(item_count(slot), before + 4);
  // The second paste leaves the copies of the first one selected, and all four are available here
  // for the comparison of names.
  EXPECT_EQ(select_info->num_selected, 4);
  std::vector<std::string> names;
  for (int i = 0; i < select_info->num_selected; ++i)
    names.push_back(OdcPtrResult<const char>(OdcSendMsg(select_info->selected[i], "name")));
  // Every pair is compared once, six pairs for four names, so a clash within one paste is found as
  // well as one between the two.
  for (size_t i = 0; i < names.size(); ++i)
    for (size_t j = i + 1; j < names.size(); ++j) EXPECT_NE(names[i], names[j]);
  // Pasting does not use up the cut buffer, so the same objects can be pasted any number of times.
  EXPECT_EQ(cut_info->num_cut, 2);
}

TEST_F(QemProgram, GroupAndUngroupOfANestedGroup) {
  int slot = open(kSamples + "/wedge.mod");
  ASSERT_GE(slot, 0);
  QemSelectSetModel(select_info, slot);
  OdcObject p[4];
  for (int i = 0; i < 4; ++i) p[i] = add_point(slot, float(70 + i));
  // This count includes the four new points, which are still items of the model itself.
  int before = item_count(slot);
  // One object: nothing.
  QemSelectAdd(select_info, p[0]);
  // A group needs more than one object. With a single one the model and the selection stay as they
  // were.
  QemGroup();
  EXPECT_EQ(item_count(slot), before);
  EXPECT_EQ(select_info->selected[0], p[0]);
  // Three objects: one group, selected alone.
  QemSelectClear(select_info);
  for (int i = 0; i < 3; ++i) QemSelectAdd(select_info, p[i]);
  QemGroup();
  ASSERT_EQ(select_info->num_selected, 1);
  OdcObject inner = select_info->selected[0];
  EXPECT_EQ(select_info->num_group, 1);
  // Three points leave the model's own list and one group enters it, a net loss of two.
  EXPECT_EQ(item_count(slot), before - 3 + 1);
  // The group and p[3] into an outer group; ungrouping the inner one moves
  // its points into the outer group.
  QemSelectAdd(select_info, p[3]);
  // The inner group is still selected from the step before, so with p[3] added there are two
  // objects to group.
  QemGroup();
  OdcObject outer = select_info->selected[0];
  EXPECT_EQ(OdcObject(OdcSendMsg(inner, "getGroup")), outer);
  QemSelectClear(select_info);
  // The inner group is selected directly, although it is now a member of the outer one and no
  // longer an item of the model itself.
  QemSelectAdd(select_info, inner);
  QemUnGroup();
  // The freed points take the place of the group in the selection.
  EXPECT_EQ(select_info->num_point, 3);
  auto* items = OdcPtrResult<OdcObject>(OdcSendMsg(outer, "itemList"));
  // The item list is an array that ends with a null entry. The caller owns the array and gives it
  // back with utl_free, which leaves the objects alone.
  int n = 0;
  while (items[n]) ++n;
  utl_free(items);
  EXPECT_EQ(n, 4);  // p[3] and the three points
  for (int i = 0; i < 3; ++i) EXPECT_EQ(OdcObject(OdcSendMsg(p[i], "getGroup")), outer);
}

TEST_F(QemProgram, SelectorPanelReportsItsToggles) {
  struct Case {
    int select_bits;  // as the box holds them (groups is the fourth toggle)
    int expected;
  } cases[] = {{8, 16}, {15, 23}, {1, 1}, {6, 6}};
  // The box numbers its toggles 1, 2, 4, 8, while the selection mask uses 16 for groups. A box
  // value of 15 is therefore reported as 1 + 2 + 4 + 16 = 23, and 8 alone as 16.
  for (const Case& c : cases) {
    FacTogBoxSet(SelectDgbItem(1), c.select_bits);
    EXPECT_EQ(SelectDgbValue(), c.expected) << c.select_bits;
  }
  SetDisplayDgbValue(7);
  EXPECT_EQ(DisplayDgbValue(), 7);
  FacTogBoxSet(SelectDgbItem(4), 1);
  FacTogBoxSet(SelectDgbItem(5), 1);
  EXPECT_EQ(WireframeDgbValue(), 1);
  EXPECT_EQ(PickDgbValue(), 1);
}

TEST_F(QemProgram, SelectTogglesPressedOnTheScreen) {
  CompositeWidget box = (CompositeWidget)SelectDgbItem(1);
  ASSERT_NE(box, nullptr);
  // The toggles are reached by their index among the children, so the number and order of the
  // children matter: points, curves, surfaces, groups.
  ASSERT_EQ(box->composite.num_children, 4u);
  kt::wait_viewable((Widget)box);
  auto press = [&](int i) {
    Widget t = box->composite.children[i];
    // The click lands 4 pixels from the left edge at half height. The events must be pumped before
    // the panel is read, or the toggle would still have its old state.
    kt::click_at(t, 4, int(t->core.height) / 2);
    pump();
  };
  // Points, curves and surfaces off: groups alone.
  for (int i = 0; i < 3; ++i) press(i);
  // This expects all four toggles to be on at the start: 23 - 7 leaves 16. Pressing the same three
  // again must restore 23.
  EXPECT_EQ(SelectDgbValue(), 16);
  for (int i = 0; i < 3; ++i) press(i);
  EXPECT_EQ(SelectDgbValue(), 23);
}

TEST_F(QemProgram, DisplayAndSurfaceTogglesReachEveryOpenModel) {
  int a = open(kSamples + "/wedge.mod");
  int b = open(kSamples + "/block_hole.mod");
  ASSERT_GE(b, 0);
  CompositeWidget display = (CompositeWidget)SelectDgbItem(3);
  CompositeWidget surface = (CompositeWidget)SelectDgbItem(4);
  ASSERT_NE(display, nullptr);
  ASSERT_NE(surface, nullptr);
  // The windows two levels above the boxes are raised, because a model window lying over a panel
  // would take the click meant for the toggle.
  for (Widget w : {(Widget)display, (Widget)surface})
    XRaiseWindow(XtDisplay(w), XtWindow(XtParent(XtParent(w))));
  pump();
  Widget points = display->composite.children[0];
  kt::click_at(points, 4, int(points->core.height) / 2);
  pump();
  // Both models start at 22 with points off, and the toggle adds bit 1 to make 23. It has to reach
  // the model without the focus as well.
  for (int slot : {a, b}) EXPECT_EQ(OdcSendMsg(mod_tbl[slot].geom, "getDisplayType"), 22 | 1);
  Widget solid = surface->composite.children[1];
  kt::click_at(solid, 4, int(solid->core.height) / 2);
  pump();
  EXPECT_EQ(WireframeDgbValue(), 1);
}

TEST_F(QemProgram, TitlePanelSizeFollowsItsTitle) {
  Widget shown = XtNameToWidget(toplevel, "title");
  ASSERT_NE(shown, nullptr);
  Widget logo = XtNameToWidget(shown, "logo");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->core.width, 38);
  EXPECT_EQ(shown->core.height, 38);
  // The second title is created but not managed, so it never appears on the screen. Its size is
  // set at creation all the same and can be read at once.
  Widget empty = XtVaCreateWidget("t0", facQemTitleWidgetClass, toplevel, "facQemTitle", "", nullptr);
  int facet = 0;
  XtVaGetValues(empty, "facFacetWidth", &facet, nullptr);
  // An empty title leaves the logo, the facet on both sides and 12 pixels more. With a facet width
  // of 2 that would be 38 + 4 + 12 = 54.
  EXPECT_EQ(int(empty->core.width), 38 + 2 * facet + 12);
  Pixmap first = None, second = None;
  XtVaGetValues(logo, "facPixmap", &first, nullptr);
  XtVaGetValues(XtNameToWidget(empty, "logo"), "facPixmap", &second, nullptr);
  EXPECT_NE(first, Pixmap(None));
  // Both title widgets must hold the same pixmap, so the logo is shared and not made anew for each
  // widget.
  EXPECT_EQ(first, second);
  // The program's title "SM" widens the panel.
  EXPECT_GT(shown->core.width, empty->core.width);
  XtDestroyWidget(empty);
}

TEST_F(QemProgram, WindowManagerHighlight) {
  int factor = 0;
  // The starting values differ from the expected ones, so a query that leaves its argument
  // untouched cannot pass as an answer.
  float color[3] = {-1, -1, -1};
  OdcSendMsg(gbl_win_mgr, "getVtHighlightFactor", OdcPtrArg(&factor));
  EXPECT_EQ(factor, 2);
  for (const char* sel : {"getVtHighlightColor", "getCurveHighlightColor", "getSurfaceHighlightColor"}) {
    // The answer comes back through the pointer as red, green and blue. The same green is looked
    // for in the drawn picture by the wireframe test.
    OdcSendMsg(gbl_win_mgr, sel, OdcPtrArg(color));
    EXPECT_FLOAT_EQ(color[0], 0.0f) << sel;
    EXPECT_FLOAT_EQ(color[1], 0.8f) << sel;
    EXPECT_FLOAT_EQ(color[2], 0.0f) << sel;
  }
}

TEST_F(QemProgram, ShiftPickInAnotherModelsWindowReplacesTheSelection) {
  int a = open(kSamples + "/wedge.mod");
  int b = open(kSamples + "/wedge.mod");
  ASSERT_GE(b, 0);
  OdcObject pa = add_point(a, 200);
  OdcObject pb = add_point(b, 300);
  QemSelectSetModel(select_info, a);
  QemSelectAdd(select_info, pa);
  // A ray straight through the point of model b.
  TdgPickVector ray = {{300, 0, -10}, {300, 0, 10}, 0.5f, 0.5f};
  // Only points may be picked, so that no curve or patch of the wedge can be hit in place of the
  // point.
  FacTogBoxSet(SelectDgbItem(1), 1);
  QemPickCallback(b, &ray, 1, 0);
  // A selection belongs to one model. Shift would normally add to it, but a pick in another model
  // has to drop the old objects and move the selection over.
  EXPECT_EQ(QemSelectGetModel(select_info), b);
  ASSERT_EQ(select_info->num_selected, 1);
  EXPECT_EQ(select_info->selected[0], pb);
}

TEST_F(QemProgram, TestMenuOnEveryWindowWhenTheResourceIsSet) {
  // The resource matters while the window is created, so it is set only around the opening. It is
  // put back before the assertion, so a failure here cannot leave it on for other tests.
  app_resources.has_test_menu = 1;
  int slot = open(kSamples + "/wedge.mod");
  app_resources.has_test_menu = 0;
  ASSERT_GE(slot, 0);
  EXPECT_NE(XtNameToWidget(window_widget(slot), "*Test"), nullptr);
  TestHandler(0, 1);
  // Xt writes a value of the resource's own type through this pointer, so the variable must be a
  // Boolean and not an int.
  Boolean contours = False;
  XtVaGetValues(window_widget(slot), "facHasContour", &contours, nullptr);
  EXPECT_TRUE(contours);
  int plain = open(kSamples + "/wedge.mod");
  ASSERT_GE(plain, 0);
  // The first window keeps its menu while this one has none, which shows that the choice is made
  // for each window as it is opened.
  EXPECT_EQ(XtNameToWidget(window_widget(plain), "*Test"), nullptr);
}

TEST_F(QemProgram, BoxDragsSelectWhatTheyEncloseAndShiftToggles) {
  int slot = open(kSamples + "/block_hole.mod");
  ASSERT_GE(slot, 0);
  Widget area = area_on_screen(slot);
  ASSERT_NE(area, nullptr);
  OdcSendMsg(mod_tbl[slot].window, "forceUpdate");
  pump();
  FacTogBoxSet(SelectDgbItem(1), 1);  // points alone
  // The drags are given in pixels of the drawing area and stay 2 pixels inside its border, so that
  // press and release both fall within it.
  const int w = area->core.width, h = area->core.height;
  // The whole drawing area: every point of the model, in this model.
  drag(area, 2, 2, w - 3, h - 3);
  EXPECT_EQ(QemSelectGetModel(select_info), slot);
  EXPECT_EQ(select_info->num_point, 16);
  EXPECT_EQ(select_info->num_selected, 16);
  EXPECT_STREQ(CollectorListTexts()[0], "Points: 16");
  // A box in a corner, dragged up and to the left: it replaces the
  // selection with nothing.
  drag(area, 12, 12, 3, 3);
  EXPECT_EQ(select_info->num_selected, 0);
  // Shift-drags toggle: the left half adds its points, the whole area
  // then takes those off again and adds the others.
  drag(area, 2, 2, w - 3, h - 3);
  ASSERT_EQ(select_info->num_selected, 16);
  drag(area, 2, 2, 12, 12);
  ASSERT_EQ(select_info->num_selected, 0);
  // The key is held down on the server for the drags that follow. It must be released before the
  // checks, or later drags would toggle as well.
  key(area, XK_Shift_L, true);
  drag(area, 2, 2, w / 2, h - 3);
  int left = select_info->num_selected;
  drag(area, 2, 2, w - 3, h - 3);
  int rest = select_info->num_selected;
  key(area, XK_Shift_L, false);
  pump();
  EXPECT_GT(left, 0);
  // The split must be a real one. With 0 or 16 points in the left half the toggle could not be
  // told from a plain addition or a plain removal.
  EXPECT_LT(left, 16);
  // The second drag encloses all 16 points: those already selected go off and the others come on.
  // If the left half held 6, then 10 would remain.
  EXPECT_EQ(rest, 16 - left);
}

TEST_F(QemProgram, ShiftBoxInAnotherModelsWindowReplacesTheSelection) {
  int a = open(kSamples + "/wedge.mod");
  int b = open(kSamples + "/block_hole.mod");
  ASSERT_GE(b, 0);
  OdcObject pa = add_point(a, 0.5f);
  QemSelectSetModel(select_info, a);
  QemSelectAdd(select_info, pa);
  Widget area = area_on_screen(b);
  ASSERT_NE(area, nullptr);
  FacTogBoxSet(SelectDgbItem(1), 1);
  key(area, XK_Shift_L, true);
  // The box takes in all of the second model, so exactly its 16 points are expected. A 17th would
  // be the point kept from the first model.
  drag(area, 2, 2, int(area->core.width) - 3, int(area->core.height) - 3);
  key(area, XK_Shift_L, false);
  pump();
  EXPECT_EQ(QemSelectGetModel(select_info), b);
  EXPECT_EQ(select_info->num_point, 16);
  // The old object is also looked for by its handle, since the count of points alone would not
  // name the one that stayed.
  EXPECT_EQ(std::count(select_info->selected, select_info->selected + select_info->num_selected, pa),
            0);
}

TEST_F(QemProgram, PageOptionsPressedOnTheScreen) {
  int slot = open(kSamples + "/block_hole.mod");
  ASSERT_GE(slot, 0);
  // An option that is still insensitive ignores the pointer, so availability is brought up to date
  // and shown before the first click.
  UikAvailCheck();
  pump();
  // Plain options: "Select All" with points alone, then "Clear Selection".
  FacTogBoxSet(SelectDgbItem(1), 1);
  click_option("Edit Options", 1);
  EXPECT_EQ(select_info->num_point, 16);
  EXPECT_EQ(QemSelectGetModel(select_info), slot);
  click_option("Edit Options", 2);
  EXPECT_EQ(select_info->num_selected, 0);
  // An option with a pop-up list: "Write KALVERN File" / "3D Solid ...".
  UgnSetFileBoxName(dir.file("block_hole").c_str());
  // The third argument picks the entry of the pop-up list that the option opens. The file must be
  // the same as when the command is run without the pointer.
  click_option("QEM Main Menu", 4, 0);
  EXPECT_EQ(read_text(dir.file("block_hole.dat")), read_text(kSamples + "/block_hole.dat"));
  // Its "Cancel" entry writes nothing.
  UgnSetFileBoxName(dir.file("never").c_str());
  click_option("QEM Main Menu", 4, 2);
  EXPECT_FALSE(std::ifstream(dir.file("never.dat")).good());
  UgnClearFileBoxNames();
}

TEST_F(QemProgram, TestMenuEntryChosenOnTheScreen) {
  app_resources.has_test_menu = 1;
  int slot = open(kSamples + "/wedge.mod");
  app_resources.has_test_menu = 0;
  ASSERT_GE(slot, 0);
  Widget win = window_widget(slot);
  ASSERT_NE(area_on_screen(slot), nullptr);
  // The menu bar's "Test" button and the menu it pulls down.
  Widget label = nullptr, menu = nullptr;
  CompositeWidget c = (CompositeWidget)win;
  // The button and its menu are both children of the window and bear the same name, so the widget
  // class has to tell them apart.
  for (Cardinal i = 0; i < c->composite.num_children; ++i) {
    Widget ch = c->composite.children[i];
    if (std::strcmp(XtName(ch), "Test") != 0) continue;
    if (XtClass(ch) == facMenuWidgetClass)
      menu = ch;
    else
      label = ch;
  }
  ASSERT_NE(label, nullptr);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(wait_until([&] { return viewable(label); }));
  EXPECT_FALSE(viewable(menu));
  kt::click_at(label, int(label->core.width) / 2, int(label->core.height) / 2);
  // The menu is pulled down only after the events have gone to the server and back. Its entry may
  // not be clicked before it can be seen.
  ASSERT_TRUE(wait_until([&] { return viewable(menu); }));
  Widget contours = XtFacMenuGetButton(menu, 1);  // "Add Contours"
  ASSERT_NE(contours, nullptr);
  kt::click_at(contours, int(contours->core.width) / 2, int(contours->core.height) / 2);
  pump();
  Boolean has = False;
  // The window is asked again and again until the resource changes, since the effect of the click
  // does not arrive at a fixed moment.
  ASSERT_TRUE(wait_until([&] {
    XtVaGetValues(win, "facHasContour", &has, nullptr);
    return has == True;
  }));
  // Choosing pulls the menu up again.
  EXPECT_TRUE(wait_until([&] { return !viewable(menu); }));
  // The legend the entry adds leaves the close grip free.
  close_window(slot);
  EXPECT_TRUE(mod_tbl[slot].removed);
}

TEST_F(QemProgram, WireframeInTheSurfaceColourAndThePickInTheHighlight) {
  int slot = open(kSamples + "/block_hole.mod");
  ASSERT_GE(slot, 0);
  Widget area = XtNameToWidget(window_widget(slot), "*tdg");
  ASSERT_NE(area, nullptr);
  XRaiseWindow(XtDisplay(area), XtWindow(window_widget(slot)));
  kt::wait_viewable(area);
  OdcSendMsg(mod_tbl[slot].window, "forceUpdate");
  pump();
  // The number of lit pixels depends on how the lines are rasterized, so there is only a lower
  // bound. No pixel may have the highlight colour before something is picked.
  EXPECT_GT(pixels_of(slot, 0.0f, 0.5f, 0.8f), 50);
  EXPECT_EQ(pixels_of(slot, 0.0f, 0.8f, 0.0f), 0);
  // A pick on the block beside its hole hits a patch, drawn in green.
  int w = area->core.width, h = area->core.height;
  // The clicks walk over a grid of five by five places between 3/10 and 7/10 of the area and stop
  // at the first hit. For k = 7 the column is 2 and the row 1, so the click is at 5/10 of the
  // width and 4/10 of the height.
  for (int k = 0; k < 25 && select_info->num_selected == 0; ++k) {
    kt::click_at(area, w * (3 + k % 5) / 10, h * (3 + k / 5) / 10);
    pump();
  }
  ASSERT_GT(select_info->num_selected, 0);
  // The pick changes the selection first, and the picture follows only when the pending events
  // have been handled, so they are pumped before pixels are counted.
  pump();
  EXPECT_GT(pixels_of(slot, 0.0f, 0.8f, 0.0f), 10);
}

TEST_F(QemProgram, PointsFileNewModelAndSelectAllByMask) {
  int slot = open(kSamples + "/block_hole.mod");
  ASSERT_GE(slot, 0);
  // The mark is set by hand, so that the check after the write shows it being cleared and not
  // merely never set.
  mod_tbl[slot].dirty = 1;
  UgnSetFileBoxName(dir.file("pts").c_str());
  QemWritePtsFile();
  EXPECT_EQ(mod_tbl[slot].dirty, 0);
  std::ifstream in(dir.file("pts.mod"));
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    float x, y, z;
    char extra;
    // The %c takes the first visible character after the third number. A result of 3 means that
    // nothing but blanks follows, and 4 that the line holds something more.
    EXPECT_EQ(std::sscanf(line.c_str(), "%f %f %f %c", &x, &y, &z, &extra), 3) << line;
    ++lines;
  }
  EXPECT_EQ(lines, 16);

  // Select All with "Points" alone selects the focus model's points only.
  FacTogBoxSet(SelectDgbItem(1), 1);
  QemSelectAll();
  EXPECT_EQ(select_info->num_point, 16);
  EXPECT_EQ(select_info->num_selected, 16);
  EXPECT_EQ(QemSelectGetModel(select_info), slot);

  // A new model: "Untitled", empty, the focus model; the selection stays
  // with the model it came from.
  QemNewModel();
  int fresh = num_mods - 1;
  EXPECT_EQ(focus_model, fresh);
  EXPECT_EQ(label_of(fresh), "Untitled");
  EXPECT_EQ(item_count(fresh), 0);
  // The new model has taken the focus while the selected points still belong to the earlier slot,
  // so the two no longer agree.
  EXPECT_FALSE(QemSelectInFocus());
}

TEST_F(QemProgram, PasteSpecialTranslatesTheCopies) {
  int slot = open(kSamples + "/wedge.mod");
  ASSERT_GE(slot, 0);
  QemSelectSetModel(select_info, slot);
  // The point lies at (1, 0, 0), which makes both the shift and the turn below easy to check.
  QemSelectAdd(select_info, add_point(slot, 1));
  QemCopy();
  int before = item_count(slot);
  // Cancel changes nothing.
  DgbAnswerButton("Cancel");
  // The answer is set before the call, because the dialog is run inside it and takes what was
  // prepared.
  QemPasteSpecial(0);
  EXPECT_EQ(item_count(slot), before);
  DgbAnswerItem(2, "0");
  DgbAnswerItem(4, "0");
  DgbAnswerItem(6, "5");
  DgbAnswerButton("Accept");
  // The argument 0 asks for a translation and 1 for a rotation. The offsets given here are 0, 0
  // and 5, so the copy of (1, 0, 0) lands at (1, 0, 5).
  QemPasteSpecial(0);
  EXPECT_EQ(item_count(slot), before + 1);
  ASSERT_EQ(select_info->num_selected, 1);
  GeoCoord c;
  OdcSendMsg(select_info->selected[0], "location", OdcPtrArg(&c));
  EXPECT_FLOAT_EQ(c.x, 1);
  EXPECT_FLOAT_EQ(c.z, 5);
  // A quarter turn about z.
  DgbAnswerItem(2, "90");
  DgbAnswerItem(5, "2");
  DgbAnswerButton("Accept");
  QemPasteSpecial(1);
  OdcSendMsg(select_info->selected[0], "location", OdcPtrArg(&c));
  // A quarter turn takes (1, 0) to (0, 1). The cosine of 90 degrees does not come out as exactly
  // zero in floating point, hence the tolerance.
  EXPECT_NEAR(c.x, 0, 1e-6);
  EXPECT_NEAR(c.y, 1, 1e-6);
}

TEST_F(QemProgram, WindowSegmentsAndColours) {
  int slot = open(kSamples + "/wedge.mod");
  ASSERT_GE(slot, 0);
  OdcObject w = mod_tbl[slot].window;
  // With -1 the window chooses a new segment number and returns it. With a number already in use,
  // as further down, it opens that segment again and returns the same number.
  long a = long(OdcSendMsg(w, "openSeg", -1));
  OdcSendMsg(w, "closeSeg");
  long b = long(OdcSendMsg(w, "openSeg", -1));
  OdcSendMsg(w, "closeSeg");
  // Closing a segment does not release its number, so the second one must differ.
  EXPECT_NE(a, b);
  OdcSendMsg(w, "offSeg", a);
  OdcSendMsg(w, "freeSeg", a);
  OdcSendMsg(w, "freeSeg", 9999);  // no such segment: nothing
  EXPECT_EQ(long(OdcSendMsg(w, "openSeg", b)), b);
  OdcSendMsg(w, "closeSeg");
  float red = 1, green = 0, blue = 0, got[3] = {};
  // The colour components are passed as pointers in both directions, so each needs a variable of
  // its own.
  OdcSendMsg(w, "setVectorColor", OdcPtrArg(&red), OdcPtrArg(&green), OdcPtrArg(&blue));
  OdcSendMsg(w, "getVectorColor", OdcPtrArg(&got[0]), OdcPtrArg(&got[1]), OdcPtrArg(&got[2]));
  EXPECT_FLOAT_EQ(got[0], 1);
  EXPECT_FLOAT_EQ(got[1], 0);
  float size = 0;
  OdcSendMsg(w, "characteristicSize", OdcPtrArg(&size));
  EXPECT_GT(size, 0);
  EXPECT_EQ(OdcSendMsg(w, "hasFocus"), 1);
}

// The model's points as "x y z" texts, as the counting program prints them.
std::vector<std::string> point_texts(int slot) {
  std::vector<std::string> out;
  auto* items = OdcPtrResult<OdcObject>(OdcSendMsg(mod_tbl[slot].geom, "itemList"));
  for (OdcObject* p = items; p && *p; ++p) {
    // The item list mixes kinds of objects, and only points are asked for a location here.
    if (!OdcSendMsg(*p, "isKindOf", OdcPtrArg(PointClass))) continue;
    GeoCoord c;
    OdcSendMsg(*p, "location", OdcPtrArg(&c));
    char buf[100];
    // Six significant digits in the same form as the counting program's output, since the two
    // lists are compared as text.
    std::snprintf(buf, sizeof buf, "%.6g %.6g %.6g", c.x, c.y, c.z);
    out.push_back(buf);
  }
  utl_free(items);
  // The model and the written file may list their points in a different order, so both sides are
  // sorted before they are compared.
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(QemProgram, KalvernReadsTheBoundarySurfaceFilesQemWrites) {
  // The counts can be checked by vertices - edges + faces. The wedge gives 6 - 9 + 5 = 2, as for a
  // solid without holes, and the block gives 16 - 32 + 16 = 0, as for one with a hole through it.
  struct Case {
    const char* model;
    std::string counts;  // faces edges vertices regions (with the free one) closed
    std::vector<std::string> corners;  // empty: the model's points
  } cases[] = {{"block_hole", "16 32 16 2 1", {}},
               {"wedge", "5 9 6 2 1", {"0 0 0", "0 0 1", "0 1 0", "0 1 1", "1 0 0", "1 0 1"}}};
  for (const Case& c : cases) {
    // Adds the name of the model to any failure in this round, since the checks below are the same
    // for both.
    SCOPED_TRACE(c.model);
    int slot = open(kSamples + "/" + c.model + ".mod");
    ASSERT_GE(slot, 0);
    UgnSetFileBoxName(dir.file(c.model).c_str());
    choose("QEM Main Menu", 4, 0);
    std::vector<std::string> lines =
        kalvern_read(dir.file(std::string(c.model) + ".dat"), dir.path());
    // The code below reads the first line and starts from the second, so an empty answer has to
    // stop the test here.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.counts);
    // The first line holds the counts and each one after it a vertex.
    std::vector<std::string> vertices(lines.begin() + 1, lines.end());
    std::sort(vertices.begin(), vertices.end());
    // The wedge is compared with its six listed corners, the block with the points of the model
    // that was just written.
    EXPECT_EQ(vertices, c.corners.empty() ? point_texts(slot) : c.corners);
  }
}

}  // namespace
