// What the collectors share around their picks, without a modelling
// window: the one armed pick, the buttons found by their labels, the count
// list and the working segments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Col/col_work.h"
#include "Col/picks/col_pick_fixture.h"

namespace {

// The calls a pick or button callback saw, by tag.
std::vector<std::string>& Calls() {
  // Shared by plain callback functions that can't capture a fixture, so SetUp and TearDown both
  // clear it to keep one test's calls out of the next.
  static std::vector<std::string> c;
  return c;
}
// The tag travels as the callback's user data, so the log shows which registration fired, not just
// that something did.
void Note(TdgPickVector*, void* data) { Calls().push_back(static_cast<const char*>(data)); }
void NoteButton(void* data) { Calls().push_back(static_cast<const char*>(data)); }

class ColWork : public kt::ColPickTest {
 protected:
  void SetUp() override {
    ColPickTest::SetUp();
    Calls().clear();
  }
  void TearDown() override {
    // Runs even after a failed ASSERT, so no button outlives its test. Handles that were never set
    // or are already cancelled are still null, and cancelling those does nothing.
    for (void** h : {&finish, &select, &unselect, &other}) ColCancelButton(h);
    ColCancelCountList(&list);
    Calls().clear();
    ColPickTest::TearDown();
  }
  void* finish = nullptr;
  void* select = nullptr;
  void* unselect = nullptr;
  void* other = nullptr;
  void* list = nullptr;
};

// Writable arrays, because a string literal is const and would not convert to the void* user data.
char kA[] = "a", kB[] = "b";

TEST_F(ColWork, WithoutAWindowThePickIsArmedAndUsedUpByOneDelivery) {
  ASSERT_EQ(ColContext(), nullptr);
  const TdgPickVector pick = kt::Down(0, 0);
  EXPECT_EQ(ColPickArmed(), 0);
  EXPECT_EQ(ColPickDeliver(&pick), 0);
  ColArmPick(Note, kA);
  EXPECT_EQ(ColPickArmed(), 1);
  EXPECT_EQ(ColPickArmedFor(kA), 1);
  EXPECT_EQ(ColPickArmedFor(kB), 0);
  // Arming again replaces the first pick.
  ColArmPick(Note, kB);
  EXPECT_EQ(ColPickArmedFor(kA), 0);
  // A delivery returns 1 and uses the pick up, so the next returns 0. The log holds only "b",
  // which shows that the replaced pick for kA was never called.
  EXPECT_EQ(ColPickDeliver(&pick), 1);
  EXPECT_EQ(ColPickDeliver(&pick), 0);
  EXPECT_EQ(Calls(), std::vector<std::string>{"b"});
  EXPECT_EQ(ColPickArmed(), 0);
}

TEST_F(ColWork, OnlyTheOwnerOfThePickDisarmsIt) {
  ColArmPick(Note, kA);
  // Disarming on behalf of another owner must leave the pick alone, so one collector can clean up
  // without cancelling a pick that another has armed since.
  ColDisarmPickOf(kB);
  EXPECT_EQ(ColPickArmedFor(kA), 1);
  ColDisarmPickOf(kA);
  EXPECT_EQ(ColPickArmed(), 0);
  ColDisarmPick();  // nothing armed: nothing happens
  EXPECT_EQ(ColPickArmed(), 0);
}

TEST_F(ColWork, ButtonsArePressedByLabelUntilCancelled) {
  static char kFinish[] = "finish", kSelect[] = "select", kUnselect[] = "unselect",
              kOther[] = "other";
  // Each setup call stores its button in the handle passed last; that handle is what later cancels
  // it.
  ColSetupFinish(NoteButton, kFinish, &finish);
  ColSetupSelectAll(NoteButton, kSelect, &select);
  ColSetupUnSelect(NoteButton, kUnselect, &unselect);
  ColSetupButton(-550, -150, "Key In Coordinates", NoteButton, kOther, &other);
  for (void* h : {finish, select, unselect, other}) EXPECT_NE(h, nullptr);
  struct Case {
    const char* label;
    const char* called;
  };
  for (const Case& c : {Case{COL_FINISH_LABEL, "finish"}, Case{COL_SELECTALL_LABEL, "select"},
                        Case{COL_UNSELECT_LABEL, "unselect"},
                        Case{"Key In Coordinates", "other"}}) {
    // Cleared on each pass, so the comparison below proves that the press ran exactly one
    // callback, and the right one.
    Calls().clear();
    EXPECT_TRUE(ColButtonShown(c.label)) << c.label;
    ASSERT_EQ(ColPressButton(c.label), 1) << c.label;
    EXPECT_EQ(Calls(), std::vector<std::string>{c.called}) << c.label;
  }
  EXPECT_EQ(ColPressButton("Nothing"), 0);
  // Cancelling nulls the caller's handle and removes this label only; the finish button is checked
  // at the end to show that the others survive.
  ColCancelButton(&select);
  EXPECT_EQ(select, nullptr);
  EXPECT_FALSE(ColButtonShown(COL_SELECTALL_LABEL));
  EXPECT_EQ(ColPressButton(COL_SELECTALL_LABEL), 0);
  ColCancelButton(&select);  // a cleared handle: nothing happens
  EXPECT_TRUE(ColButtonShown(COL_FINISH_LABEL));
}

TEST_F(ColWork, SettingUpAButtonAgainReplacesTheOldOne) {
  ColSetupButton(-550, -150, "Specify Region", NoteButton, kA, &other);
  // The same handle is passed while it still holds the first button. One press logs only "b", and
  // a single cancel then removes the label, so no earlier button is left behind it.
  ColSetupButton(-550, -150, "Specify Region", NoteButton, kB, &other);
  ASSERT_EQ(ColPressButton("Specify Region"), 1);
  EXPECT_EQ(Calls(), std::vector<std::string>{"b"});
  ColCancelButton(&other);
  EXPECT_FALSE(ColButtonShown("Specify Region"));
}

TEST_F(ColWork, TheCountListKeepsItsLastLineUntilCancelled) {
  EXPECT_STREQ(ColCountListLine(), "");
  // Modifying needs a list that was set up before: with a null handle it neither creates one nor
  // records the line.
  ColModifyCountList("2 faces", &list);  // none shown: nothing happens
  EXPECT_EQ(list, nullptr);
  EXPECT_STREQ(ColCountListLine(), "");
  ColSetupCountList("1 faces", &list);
  EXPECT_NE(list, nullptr);
  EXPECT_STREQ(ColCountListLine(), "1 faces");
  ColModifyCountList("2 faces", &list);
  EXPECT_STREQ(ColCountListLine(), "2 faces");
  ColCancelCountList(&list);
  EXPECT_EQ(list, nullptr);
  EXPECT_STREQ(ColCountListLine(), "");
}

TEST_F(ColWork, WithoutAWindowNoSegmentIsOpenedOrDrawn) {
  TdgSegment seg = nullptr;
  EXPECT_EQ(ColSegOpen(&seg), 0);
  int drawn = 0;
  // The drawing callback has no captures so that it converts to a plain function pointer; the
  // counter reaches it through the data argument. It staying 0 proves that nothing was drawn.
  ColSegRebuild(&seg, [](void* d) { ++*static_cast<int*>(d); }, &drawn);
  EXPECT_EQ(drawn, 0);
  EXPECT_EQ(seg, nullptr);
  EXPECT_EQ(ColSegRemove(&seg), 0);
  void* echo = nullptr;
  ColEchoShow(&echo, [](void* d) { ++*static_cast<int*>(d); }, &drawn);
  EXPECT_EQ(drawn, 0);
  EXPECT_EQ(echo, nullptr);
  // Switching off an echo that was never shown must be accepted, since the handle is still null
  // here.
  ColEchoOff(&echo);
}

}  // namespace
