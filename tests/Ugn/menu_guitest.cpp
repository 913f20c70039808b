// Menu pages and the interrupt menu on the widget set.
#include <gtest/gtest.h>

#include <vector>

#include "Ugn/ugn.h"
#include "Utl/utl_echo.h"
#include "Xtk/FacCommand.h"
#include "Xtk/FacList.h"
#include "Xtk/FacMenu.h"
#include "Xtk/FacListP.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

// One recorded run of the action routine: the option index, the data pointer handed to
// MenuRealize, and the popup entry, which is 0 for a plain option.
struct Call {
  int option;
  void* data;
  int sub;
};
// Filled by Record and shared by the tests, so SetUp empties it; otherwise the size checks would
// count presses from an earlier test.
std::vector<Call> calls;

void Record(int option, void* data, int sub) { calls.push_back({option, data, sub}); }

// Writable arrays, since a string literal cannot initialize a plain char pointer. The null pointer
// ends the list, which is why asking for button 3 gives null.
char opt0[] = "Read Geometry File", opt1[] = "Develop Model", opt2[] = "end";
char* strings[] = {opt0, opt1, opt2, nullptr};
// Only its address is used: the tests compare it with the data pointer Record receives.
int frame;  // stands for the interpreter's page frame

// The caller's void pointer must already have been set by MenuRealize, since it is cast and
// followed without a check.
Widget Button(void* word, int i) {
  return XtFacMenuGetButton(((MenuClsterData*)word)->widget, i);
}

class MenuTest : public ::testing::Test {
protected:
  void SetUp() override { calls.clear(); }
  kt::RemScope rem;
};

TEST_F(MenuTest, RealizeCreatesTheMenuWithTheOptionTexts) {
  unsigned char avail[] = {1, 1, 1};
  void* word = nullptr;
  MenuRealize(strings, avail, &word, Record, &frame, 0, nullptr, 1);
  ASSERT_NE(word, nullptr);
  Widget menu = ((MenuClsterData*)word)->widget;
  EXPECT_EQ(XtNameToWidget(toplevel, "menu"), menu);
  EXPECT_TRUE(XtIsManaged(menu));
  // Each button carries its option text as its widget name, in the order of the list.
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(XtName(Button(word, i)), strings[i]);
  EXPECT_EQ(XtFacMenuGetButton(menu, 3), nullptr);
  EXPECT_EQ(menu->core.x, 10);  // packed into the menu area
  EXPECT_EQ(menu->core.y, 10);
  MenuDestroy(&word);
}

TEST_F(MenuTest, PressingAnOptionCallsTheActionRoutine) {
  unsigned char avail[] = {1, 1, 1};
  void* word = nullptr;
  MenuRealize(strings, avail, &word, Record, &frame, 0, nullptr, 1);
  // Option 2 is pressed before option 0, so the recorded order must follow the presses and not the
  // button order.
  kt::xt_press_release(Button(word, 2));
  kt::xt_click(Button(word, 0));  // through the server and the translations
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].option, 2);
  EXPECT_EQ(calls[0].data, &frame);
  EXPECT_EQ(calls[0].sub, 0);
  EXPECT_EQ(calls[1].option, 0);
  EXPECT_EQ(calls[1].data, &frame);
  MenuDestroy(&word);
}

TEST_F(MenuTest, UnavailableOptionsIgnorePressesUntilUpdated) {
  // The flags run parallel to the option texts: the 0 at index 1 makes "Develop Model" insensitive
  // and leaves the other two usable.
  unsigned char avail[] = {1, 0, 1};
  void* word = nullptr;
  MenuRealize(strings, avail, &word, Record, &frame, 0, nullptr, 1);
  Widget menu = ((MenuClsterData*)word)->widget;
  EXPECT_TRUE(XtIsSensitive(Button(word, 0)));
  EXPECT_FALSE(XtIsSensitive(Button(word, 1)));
  kt::xt_press_release(Button(word, 1));
  kt::xt_click(Button(word, 1));
  EXPECT_TRUE(calls.empty());

  unsigned char now[] = {1, 1, 0};
  // With word already set, null texts, routine and data leave the menu and Record in place. Only
  // the flags take effect: option 1 becomes available and option 2 stops being so.
  MenuRealize(nullptr, now, &word, nullptr, nullptr, 0, nullptr, 0);
  EXPECT_EQ(((MenuClsterData*)word)->widget, menu);  // the same menu, only updated
  EXPECT_EQ(((MenuClsterData*)word)->callback, Record);
  EXPECT_TRUE(XtIsSensitive(Button(word, 0)));
  EXPECT_TRUE(XtIsSensitive(Button(word, 1)));
  EXPECT_FALSE(XtIsSensitive(Button(word, 2)));
  kt::xt_press_release(Button(word, 1));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].option, 1);
  MenuDestroy(&word);
}

TEST_F(MenuTest, PopupLabelChoiceReportsOptionAndLabel) {
  unsigned char avail[] = {1, 1, 1};
  const char* labels[] = {"cancel", "Faces", "Edges", nullptr};
  // Parallel to the option texts: a null entry is a plain option, so only button 1 gets a popup
  // list.
  const char* const* subs[] = {nullptr, labels, nullptr};
  void* word = nullptr;
  MenuRealize(strings, avail, &word, Record, &frame, 1, subs, 1);
  Widget button = Button(word, 1);
  Widget list = XtFacCommandGetPopup(button);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(XtFacCommandGetPopup(Button(word, 0)), nullptr);
  EXPECT_TRUE(XtIsSubclass(list, facSelectorWidgetClass));

  kt::xt_press_release(button);  // shows the list, reports nothing yet
  EXPECT_TRUE(calls.empty());
  ASSERT_TRUE(XtIsRealized(list));
  XWindowAttributes at;
  XGetWindowAttributes(XtDisplay(list), XtWindow(list), &at);
  EXPECT_EQ(at.map_state, IsViewable);

  // Runs the list's callbacks directly, with the chosen index carried in the pointer argument.
  // "cancel" is 0 and "Faces" is 1, so "Edges" must reach Record as sub 2.
  XtCallCallbacks(list, XtNcallback, (XtPointer)2L);  // "Edges" chosen in the list
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].option, 1);
  EXPECT_EQ(calls[0].data, &frame);
  EXPECT_EQ(calls[0].sub, 2);
  // Attributes are fetched again because the first query was only a snapshot; the list must be
  // unmapped once a choice is made.
  XGetWindowAttributes(XtDisplay(list), XtWindow(list), &at);
  EXPECT_EQ(at.map_state, IsUnmapped);

  kt::xt_press_release(Button(word, 0));  // a plain option still reports 0
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].sub, 0);
  MenuDestroy(&word);
}

TEST_F(MenuTest, ThirdPopupItemChosenWithThePointerReachesTheActionAsTwo) {
  unsigned char avail[] = {1, 1, 1};
  const char* labels[] = {"Vertices", "Edges", "Faces", nullptr};
  const char* const* subs[] = {nullptr, labels, nullptr};
  void* word = nullptr;
  MenuRealize(strings, avail, &word, Record, &frame, 1, subs, 1);
  Widget button = Button(word, 1);
  Widget list = XtFacCommandGetPopup(button);
  // Real pointer clicks need a window that is on the screen, so the button, and then the list, is
  // waited for before each click.
  ASSERT_TRUE(kt::wait_viewable(button));
  kt::click_at(button, 10, 5);
  ASSERT_TRUE(kt::wait_viewable(list));
  EXPECT_TRUE(calls.empty());
  FacListPart& l = ((FacListWidget)list)->list;
  // Aims just inside the text of the third string, using the list's own layout: index 2 counted
  // from 0, hence the expected sub of 2.
  kt::click_at(list, l.list_string_x + 2, l.list_string_y[2] - 3);
  // The click travels through the X server, so the call is waited for instead of being checked at
  // once.
  ASSERT_TRUE(kt::xt_wait_for([] { return !calls.empty(); }));
  EXPECT_EQ(calls[0].option, 1);
  EXPECT_EQ(calls[0].sub, 2);
  EXPECT_EQ(calls[0].data, &frame);
  MenuDestroy(&word);
}

TEST_F(MenuTest, DestroyRemovesTheMenu) {
  unsigned char avail[] = {1, 1, 1};
  void* word = nullptr;
  MenuRealize(strings, avail, &word, Record, &frame, 0, nullptr, 1);
  MenuDestroy(&word);
  kt::xt_drain();
  EXPECT_EQ(word, nullptr);
  EXPECT_EQ(XtNameToWidget(toplevel, "menu"), nullptr);
  // word is null by now, so this call checks that a null menu pointer is accepted.
  MenuDestroy(&word);  // a second destroy finds nothing to do
}

TEST_F(MenuTest, BatchRunCreatesNothing) {
  unsigned char avail[] = {1, 1, 1};
  void* word = nullptr;
  // A global flag, set back to 0 before the checks so that later tests create their menus again.
  batch_run = 1;
  MenuRealize(strings, avail, &word, Record, &frame, 0, nullptr, 1);
  void* intr = nullptr;
  SetupIntrpts(nullptr, nullptr, nullptr, &frame, &intr);
  batch_run = 0;
  EXPECT_EQ(word, nullptr);
  EXPECT_EQ(intr, nullptr);
  EXPECT_EQ(XtNameToWidget(toplevel, "menu"), nullptr);
}

// The values double as button positions in the interrupt menu, which lets the loop below use one
// number for both the button and the expected action.
enum { RUBOUT, QUIT, HELP };
std::vector<std::pair<int, void*>> intr_calls;
void Rubout(void* d) { intr_calls.push_back({RUBOUT, d}); }
void Quit(void* d) { intr_calls.push_back({QUIT, d}); }
void Help(void* d) { intr_calls.push_back({HELP, d}); }

TEST_F(MenuTest, InterruptMenuCallsTheInterruptActions) {
  int command_frame;
  void* word = nullptr;
  SetupIntrpts(Rubout, Quit, Help, &command_frame, &word);
  ASSERT_NE(word, nullptr);
  Widget menu = XtNameToWidget(toplevel, "commandInterupt");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(((IntrptStuff*)word)->intrpt_menu, menu);
  const char* names[] = {"Rubout", "Quit", "Help"};
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(XtName(XtFacMenuGetButton(menu, i)), names[i]);
  EXPECT_EQ(XtFacMenuGetButton(menu, 3), nullptr);
  // The expected corner works out to x = 846 and y = 884.
  EXPECT_EQ(menu->core.x, 1270 - 424);
  EXPECT_EQ(menu->core.y, 984 - 100);

  // Pressed out of button order, with the record emptied each round, so a size of 1 proves that
  // one press runs exactly one action.
  for (int i : {HELP, RUBOUT, QUIT}) {
    intr_calls.clear();
    kt::xt_press_release(XtFacMenuGetButton(menu, i));
    ASSERT_EQ(intr_calls.size(), 1u);
    EXPECT_EQ(intr_calls[0].first, i);
    EXPECT_EQ(intr_calls[0].second, &command_frame);
  }
  // Takes the address of word because it also resets the pointer to null.
  CancelIntrpts(&word);
  kt::xt_drain();
  EXPECT_EQ(word, nullptr);
  EXPECT_EQ(XtNameToWidget(toplevel, "commandInterupt"), nullptr);
}

}  // namespace
