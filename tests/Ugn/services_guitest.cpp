// The message list, the error box, collector buttons, command lists, the
// blocking choosers and result-window titles on a real server.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Ugn/ugn.h"
#include "Ugn/ugn_collect.h"
#include "Ugn/ugn_filebox.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacCommand.h"
#include "Xtk/FacListP.h"
#include "Xtk/FacListboxP.h"
#include "Xtk/FacMenu.h"
#include "Xtk/FacScrollboxP.h"
#include "support/tmpdir.h"
#include "support/xinput.h"
#include "support/xt_app.h"

#include <X11/CompositeP.h>

namespace {

// Searches from the end of toplevel's child list, so of several live children with one name the
// last in the list is found. Widgets marked being_destroyed are skipped, because Xt can keep them
// listed until its second destroy phase. Null means no live child has the name.
Widget Child(const char* name) {
  WidgetList kids;
  Cardinal n;
  XtVaGetValues(toplevel, XtNchildren, &kids, XtNnumChildren, &n, nullptr);
  for (Cardinal i = n; i-- > 0;)
    if (!kids[i]->core.being_destroyed && std::string(XtName(kids[i])) == name) return kids[i];
  return nullptr;
}

// ---------------------------------------------------------------- messages

TEST(UgnMessageList, LinesDrawnInTheLatestLevelsColour) {
  kt::RemScope rem;
  GblMessage(Info, "first");
  Widget frame = (Widget)uikglobal.message_private;
  ASSERT_NE(frame, nullptr);
  EXPECT_STREQ(XtName(frame), "frame");
  Widget box = UgnMessageBox();
  ASSERT_NE(box, nullptr);
  GblMessage(cLear, "");
  GblMessage(Info, "one");
  GblMessage(Error, "two");
  GblMessage(Info, "three");
  Widget lb = ((FacScrollboxWidget)box)->scrollbox.listbox;
  EXPECT_EQ(((FacListboxWidget)lb)->listbox.list_len, 3);
  ASSERT_TRUE(kt::wait_viewable(lb));
  // The Info colour and the Error colour. The last line sent is Info, so the Error line "two" must
  // show no pixel of its own red either.
  kt::Rgb info = kt::named_color(lb, "#007722"), error = kt::named_color(lb, "#770000");
  EXPECT_GT(kt::count_color(lb, info), 20);
  EXPECT_EQ(kt::count_color(lb, error), 0);

  GblMessage(cLear, "");
  GblMessage(Error, "alone");
  // Handles the pending redraw first; otherwise the count could still see the old lines.
  kt::xt_drain();
  EXPECT_GT(kt::count_color(lb, error), 10);
  EXPECT_EQ(kt::count_color(lb, info), 0);

  // Bottom left: 10 pixels from the left and from the bottom.
  EXPECT_EQ(frame->core.x, 10);
  // Xt's height leaves out the border, which is therefore added twice. With a window height of
  // 900, a border of 1 and a frame height of 80, y must be 900 - 10 - 80 - 2 = 808.
  EXPECT_EQ(frame->core.y + (int)frame->core.height + 2 * (int)frame->core.border_width,
            (int)toplevel->core.height - 10);
  // Four lines shown, at least 80 digits wide.
  int shown = 0;
  FacListboxNumShown(lb, &shown);
  EXPECT_EQ(shown, 4);
}

// A line end closing a message is no character: the line draws the same
// ink as the text without it (the font's glyph for it is not drawn).
TEST(UgnMessageList, LineEndIsNotDrawn) {
  kt::RemScope rem;
  GblMessage(cLear, "");
  Widget lb = ((FacScrollboxWidget)UgnMessageBox())->scrollbox.listbox;
  ASSERT_TRUE(kt::wait_viewable(lb));
  const kt::Rgb info = kt::named_color(lb, "#007722");
  GblMessage(Info, "Deleting faces");
  kt::xt_drain();
  // Serves as the baseline: text, font and colour are the same in the second round, so even one
  // pixel more there would betray a drawn line end.
  const int plain = kt::count_color(lb, info);
  EXPECT_GT(plain, 20);
  GblMessage(cLear, "");
  GblMessage(Info, "Deleting faces\n");
  kt::xt_drain();
  EXPECT_EQ(kt::count_color(lb, info), plain);
  // The stored text is the caller's.
  EXPECT_STREQ(UgnMessageList(nullptr)[0], "Deleting faces\n");
}

TEST(UgnMessageList, ClearedArrayGrowsByFive) {
  kt::RemScope rem;
  GblMessage(cLear, "");
  EXPECT_EQ(UgnMessageCapacity(), 5);
  // The numbers fit one slot kept free beyond the lines: four lines need 5 slots and fit, the
  // fifth needs 6 and takes the array to 10.
  for (int i = 0; i < 4; ++i) GblMessage(Info, "x");
  EXPECT_EQ(UgnMessageCapacity(), 5);
  GblMessage(Info, "fifth");
  EXPECT_EQ(UgnMessageCapacity(), 10);
  GblMessage(Info, "");  // an empty text is an empty line
  int n = 0;
  UgnMessageList(&n);
  EXPECT_EQ(n, 6);
}

TEST(UgnMessageList, BatchRunCreatesNoWidget) {
  kt::RemScope rem;
  // batch_run is global, so it goes back to 0 before the checks; a value left at 1 would silence
  // the message list and the boxes in the tests that follow.
  batch_run = 1;
  GblMessage(Info, "quiet");
  GblError("anything");
  batch_run = 0;
  EXPECT_EQ(uikglobal.message_private, nullptr);
  EXPECT_EQ(Child("frame"), nullptr);
}

TEST(UgnErrorBox, AlreadyActiveWithOneAcknowledge) {
  kt::RemScope rem;
  int buttons = -1, ink = 0;
  std::string text;
  // The handler is registered before GblError because that call does not return until the box is
  // answered. It copies what it needs into locals, as the box is gone afterwards.
  kt::when_shown("acknowledge", [&](Widget box) {
    CompositeWidget cw = (CompositeWidget)box;
    buttons = (int)cw->composite.num_children;
    String* lines = nullptr;
    XtVaGetValues(box, "facText", &lines, nullptr);
    if (lines && lines[0]) text = lines[0];
    ink = kt::count_color(box, kt::named_color(box, "MidnightBlue"));
    Widget ack = cw->composite.children[0];
    kt::fake_click(ack, 5, 5);
  });
  GblError("Option is already active");
  EXPECT_EQ(buttons, 1);
  EXPECT_EQ(text, "This menu is already active");
  EXPECT_GT(ink, 50);
  EXPECT_EQ(Child("acknowledge"), nullptr);
}

// ---------------------------------------------------------------- buttons

std::vector<void*> actions;
// Keeps the address it is given, so a test can tell which button fired by comparing pointers; the
// integers' values play no part. The vector is shared between tests, hence the clear before each
// click.
void Act(void* data) { actions.push_back(data); }

TEST(UgnCollectorButtons, FixedColumnAndOnePressOneAction) {
  kt::RemScope rem;
  int finish = 1, unselect = 2, all = 3;
  void *fw = nullptr, *uw = nullptr, *aw = nullptr;
  SetupFinish(Act, &finish, &fw);
  SetupUnSelect(Act, &unselect, &uw);
  SetupSelectAll(Act, &all, &aw);
  int W = toplevel->core.width, H = toplevel->core.height;
  struct Case {
    const char* name;
    // Distance from the bottom edge of toplevel to the widget's top. The buttons stand 27 pixels
    // apart: with H = 900 they are at y = 800, 827 and 854.
    int above;
  } cases[] = {{"commandFinish", 100}, {"commandUnSelect", 73}, {"commandSelectAll", 46}};
  for (const Case& c : cases) {
    Widget w = Child(c.name);
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_EQ(w->core.x, W - 354) << c.name;
    EXPECT_EQ(w->core.y, H - c.above) << c.name;
  }
  Widget sel = XtFacMenuGetButton(((SelectAllStuff*)aw)->selectall_menu, 0);
  ASSERT_TRUE(kt::wait_viewable(sel));
  EXPECT_GT(kt::count_color(sel, kt::named_color(sel, "MidnightBlue")), 10);
  actions.clear();
  kt::click_at(sel, 10, 5);
  ASSERT_TRUE(kt::xt_wait_for([] { return !actions.empty(); }));
  // Runs the remaining events after the first action, so a second one from the same press would
  // also land in the vector and fail the comparison.
  kt::xt_drain();
  EXPECT_EQ(actions, (std::vector<void*>{&all}));
  EXPECT_NE(Child("commandSelectAll"), nullptr);
  CancelSelectAll(&aw);
  CancelUnSelect(&uw);
  CancelFinish(&fw);
  kt::xt_drain();
  EXPECT_EQ(Child("commandFinish"), nullptr);
  EXPECT_EQ(Child("commandSelectAll"), nullptr);
}

TEST(UgnCollectorButtons, GeneralButtonPlacedBySignsAndFoundThroughTheWord) {
  kt::RemScope rem;
  int data = 7;
  void* left = nullptr;
  void* right = nullptr;
  // Signs pick the edge: 10 and 20 count from the left and top, -550 and -150 from the right and
  // bottom. In a window 1200 wide, -550 gives x = 650.
  SetupButton(10, 20, "Key In Coordinates", Act, &left, &data);
  SetupButton(-550, -150, "Points From File", Act, &right, &data);
  // Both boxes carry the name "Button", so each is reached through its own word; Child could
  // return only one of them.
  Widget a = ((ButtonStuff*)left)->box, b = ((ButtonStuff*)right)->box;
  EXPECT_STREQ(XtName(a), "Button");
  EXPECT_EQ(a->core.x, 10);
  EXPECT_EQ(a->core.y, 20);
  EXPECT_EQ(b->core.x, (int)toplevel->core.width - 550);
  EXPECT_EQ(b->core.y, (int)toplevel->core.height - 150);
  Widget button = XtFacMenuGetButton(b, 0);
  ASSERT_TRUE(kt::wait_viewable(button));
  actions.clear();
  kt::click_at(button, 10, 5);
  ASSERT_TRUE(kt::xt_wait_for([] { return !actions.empty(); }));
  EXPECT_EQ(actions[0], &data);
  CancelButton(&left);
  CancelButton(&right);
}

TEST(UgnCommandList, SetModifyAndCancel) {
  kt::RemScope rem;
  const char* two[] = {"edge 1", "edge 2", nullptr};
  const char* three[] = {"edge 1", "edge 2", "edge 3", nullptr};
  void* word = nullptr;
  SetupList(-200, 300, "Edges", two, &word);
  Widget list = ((ListStuff*)word)->list_box;
  EXPECT_STREQ(XtName(list), "list");
  EXPECT_EQ(((FacListWidget)list)->list.list_nstr, 2);
  EXPECT_EQ(list->core.x, (int)toplevel->core.width - 200);
  EXPECT_EQ(list->core.y, 300);
  // The widget pointer taken before is used again below: ModifyList swaps the entries in place and
  // keeps title and position.
  ModifyList(three, &word);
  EXPECT_EQ(((FacListWidget)list)->list.list_nstr, 3);
  EXPECT_STREQ(((FacListWidget)list)->list.list_head, "Edges");
  EXPECT_EQ(list->core.x, (int)toplevel->core.width - 200);
  ASSERT_TRUE(kt::wait_viewable(list));
  EXPECT_GT(kt::count_color(list, kt::named_color(list, "MidnightBlue")), 30);
  CancelList(&word);
  kt::xt_drain();
  EXPECT_EQ(Child("list"), nullptr);
}

// ---------------------------------------------------------------- choosers

TEST(UgnFileBox, OutputBoxAcceptsTheDefaultOrCancels) {
  kt::RemScope rem;
  kt::TempDir dir;
  kt::ScopedChdir here(dir.path());
  int fx = -1, fy = -1;
  std::string entry;
  kt::when_shown("frame.filescroll.Accept", [&](Widget b) {
    // The path frame.filescroll.Accept puts the frame two parents above the button. Its position
    // is read before the click, which ends the box.
    Widget frame = XtParent(XtParent(b));
    fx = frame->core.x;
    fy = frame->core.y;
    kt::fake_click(b, 5, 5);
  });
  char* name = BlockingFileBoxOutput(nullptr, nullptr);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "default");
  // The returned name belongs to the caller and goes back through utl_free.
  utl_free(name);
  EXPECT_EQ(fx, 150);
  EXPECT_EQ(fy, 100);
  kt::xt_drain();
  EXPECT_EQ(Child("frame"), nullptr);

  kt::when_shown("frame.filescroll.Cancel", [](Widget b) { kt::fake_click(b, 5, 5); });
  EXPECT_EQ(BlockingFileBoxOutput("fsf", "given"), nullptr);
}

TEST(UgnFileBox, InputBoxReturnsTheDoubleClickedFile) {
  kt::RemScope rem;
  kt::TempDir dir;
  for (const char* n : {"b.fsf", "a.hst", "c.txt"}) dir.write(n, "");
  kt::ScopedChdir here(dir.path());
  std::vector<std::string> shown;
  kt::when_shown("frame.filescroll.listbox", [&](Widget lb) {
    FacListboxPart& p = ((FacListboxWidget)lb)->listbox;
    for (int i = 0; i < p.list_len; ++i) shown.push_back(p.list[i]);
    int y = p.margin + p.facet_width + p.item_size + p.item_size / 2;  // second line
    Display* dpy = XtDisplay(lb);
    kt::fake_click(lb, 20, y);
    kt::fake_click(lb, 20, y);  // the second press is a double click
    XFlush(dpy);
  });
  // The condition is never true, so this waits out the full 350. A click from an earlier test then
  // lies too far back to pair with the first press.
  kt::xt_wait_for([] { return false; }, 350);  // the first press is a single one
  char* name = BlockingFileBox("hst,fsf");
  EXPECT_EQ(shown, (std::vector<std::string>{"a.hst", "b.fsf"}));
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "b.fsf");
  utl_free(name);
}

TEST(UgnFileBox, ScriptedAnswerAndBatchRunShowNoBox) {
  kt::RemScope rem;
  UgnSetFileBoxName("scripted.fys");
  char* name = BlockingFileBox("fys");
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "scripted.fys");
  utl_free(name);
  batch_run = 1;
  EXPECT_EQ(BlockingFileBox("fys"), nullptr);
  EXPECT_EQ(BlockingFileBoxOutput("fys", "x"), nullptr);
  EXPECT_EQ(BlockingScrollList((const char* const[]){"a", nullptr}), -1);
  EXPECT_EQ(BlockingSelector((const char* const[]){"a", nullptr}), -1);
  batch_run = 0;
  EXPECT_EQ(Child("frame"), nullptr);
}

TEST(UgnScrollList, CancelAcceptWithoutChoiceAndDoubleClick) {
  kt::RemScope rem;
  const char* options[] = {"Paris", "Sinh", "FNK", nullptr};
  kt::when_shown("frame.listscroll.Cancel", [](Widget b) { kt::fake_click(b, 5, 5); });
  EXPECT_EQ(BlockingScrollList(options), -1);
  kt::when_shown("frame.listscroll.Accept", [](Widget b) { kt::fake_click(b, 5, 5); });
  EXPECT_EQ(BlockingScrollList(options), -1);
  kt::when_shown("frame.listscroll.listbox", [](Widget lb) {
    FacListboxPart& p = ((FacListboxWidget)lb)->listbox;
    // Two whole lines and a half lead to the middle of the third, "FNK", whose index 2 is the
    // expected answer.
    int y = p.margin + p.facet_width + 2 * p.item_size + p.item_size / 2;
    kt::fake_click(lb, 20, y);
    kt::fake_click(lb, 20, y);
  });
  kt::xt_wait_for([] { return false; }, 350);
  EXPECT_EQ(BlockingScrollList(options), 2);
}

TEST(UgnSelector, ReleaseOnAnOptionReturnsItsIndex) {
  kt::RemScope rem;
  kt::pointer_to(toplevel, 300, 300);
  const char* options[] = {"one", "two", "three", nullptr};
  kt::when_shown("select", [](Widget s) {
    FacListPart& l = ((FacListWidget)s)->list;
    kt::fake_click(s, l.list_string_x + 2, l.list_string_y[1] - 3);
  });
  EXPECT_EQ(BlockingSelector(options), 1);
}

// ---------------------------------------------------------------- titles

TEST(UgnTitle, TitleFromTheAnalysisAndTheResultsCheck) {
  // With type -1 set, ugn_ReOK accepts neither name below. The setter takes the address of the
  // value, cast to an integer.
  int none = -1;
  gbl_kalvcurr(SET_ANALTYPE, (intptr_t)&none, 0);
  EXPECT_EQ(ugn_ReOK("m.l.zamout"), 0);
  EXPECT_EQ(ugn_ReOK(""), 0);
  struct Case {
    // The type selects the word in brackets, so 0 gives BEM and 4 gives ABAQUS; the code selects
    // the response name, and code 0 has none, so the title says so.
    int type;
    const char* begin;
    int code;
    const char* want;
  } cases[] = {
      {0, "Contour", 47, "Contour   vonMises  [BEM: m.l.zamout]"},
      {1, "Deformed", 200, "Deformed   TEMP  [FEM: m.l.zamout]"},
      {2, "X", 1, "X   DISPL_X  [STAGS: m.l.zamout]"},
      {4, "X", 0, "X   Bad response code given  [ABAQUS: m.l.zamout]"},
  };
  gbl_kalvcurr(SET_ANAL_FILENAME, (intptr_t) "m.l.zamout", 0);
  for (const Case& c : cases) {
    int t = c.type;
    gbl_kalvcurr(SET_ANALTYPE, (intptr_t)&t, 0);
    EXPECT_STREQ(ugn_TitleString(c.begin, c.code), c.want);
  }
  EXPECT_EQ(ugn_ReOK("m.l.zamout"), 1);
  EXPECT_EQ(ugn_ReOK("other"), 0);
  // Titles of any length.
  std::string longer(300, 'T');
  EXPECT_EQ(std::string(ugn_TitleString(longer.c_str(), 47)).substr(0, 300), longer);
  // Puts the global type back to -1, so later tests do not start with type 4.
  gbl_kalvcurr(SET_ANALTYPE, (intptr_t)&none, 0);
}

}  // namespace
