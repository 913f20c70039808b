// The modeller's dialogs, answered without a display (Dgb/dgb_hook.h),
// and the collection panel's texts.
#include <gtest/gtest.h>

#include <string>

#include "Dgb/dgb_hook.h"
#include "qem/Dgb/qemdgb.h"

namespace {

// Runs the modeller's blocking dialogs with queued answers instead of a user. A test first queues
// item or cell texts and then the button to press; the next DgbBlocking call uses them, returns 1
// for Accept and 0 for Cancel, and writes what it showed to a journal. The answers and journal are
// process-wide, so an Answers object at the top of a dialog test empties both, and its destructor
// clears the leftover answers. The panel tests use no answers and check the collection texts and
// the values given when no panel exists.
struct Answers {
  Answers() {
    DgbAnswerClear();
    DgbJournalClear();
  }
  ~Answers() { DgbAnswerClear(); }
};

bool journal_has(const std::string& line) {
  // The newline is part of the search, so the given text has to end its line: "  [1] 1" does not
  // match "  [1] 10".
  return DgbJournal().find(line + "\n") != std::string::npos;
}

TEST(QemDialogs, MirrorOpensOnTheAxisWithZerosAndReturnsTheChosenRow) {
  Answers a;
  // The incoming 5 must not show at opening: the journal has 1 for the axis and 0 for items 2 to
  // 4.
  DgbMirror m = {1, 5.0f};
  DgbAnswerItem(1, "2");
  DgbAnswerItem(4, "2.5");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingMirrorPlane(&m), 1);
  EXPECT_TRUE(journal_has("  [1] 1")) << DgbJournal();
  for (const char* zero : {"  [2] 0", "  [3] 0", "  [4] 0"}) EXPECT_TRUE(journal_has(zero)) << zero;
  EXPECT_EQ(m.axis, 2);
  EXPECT_FLOAT_EQ(m.value, 2.5f);

  DgbMirror kept = {0, 3.0f};
  DgbAnswerItem(2, "9");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingMirrorPlane(&kept), 0);
  EXPECT_EQ(kept.axis, 0);
  EXPECT_FLOAT_EQ(kept.value, 3.0f);
}

TEST(QemDialogs, StiListKeepsTheNonEmptyRows) {
  Answers a;
  DgbAnswerCell(1, 1, 1, "12");
  DgbAnswerCell(1, 3, 1, "7");
  DgbAnswerButton("Accept");
  int count = -1;
  int* numbers = nullptr;
  ASSERT_EQ(DgbBlockingSTIMatList(&count, &numbers), 1);
  // Rows 1 and 3 are filled and row 2 is empty, so the result is packed: two numbers, with no gap
  // between them.
  ASSERT_EQ(count, 2);
  EXPECT_EQ(numbers[0], 12);
  EXPECT_EQ(numbers[1], 7);

  // The next opening starts empty; Cancel leaves the outputs alone.
  DgbAnswerCell(1, 1, 1, "4x");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingSTIMatList(&count, &numbers), 1);
  ASSERT_EQ(count, 1);
  // Only the leading digits of "4x" count.
  EXPECT_EQ(numbers[0], 4);
  DgbAnswerButton("Cancel");
  int untouched = -5;
  int* none = nullptr;
  EXPECT_EQ(DgbBlockingSTIMatList(&untouched, &none), 0);
  EXPECT_EQ(untouched, -5);
  EXPECT_EQ(none, nullptr);
}

TEST(QemDialogs, ValueDialogsStoreOnAcceptOnly) {
  Answers a;
  char name[] = "tolerance for nodal equivalence";
  DgbTolerance tol = {name, 0.5f};
  DgbAnswerItem(2, "0.25");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingtolerance(&tol), 1);
  EXPECT_TRUE(journal_has("  [1] tolerance for nodal equivalence")) << DgbJournal();
  EXPECT_STREQ(tol.tol_name, "tolerance for nodal equivalence");
  EXPECT_FLOAT_EQ(tol.tol_value, 0.25f);

  int segments = 3;
  DgbAnswerItem(2, "8");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingNumberSegments(&segments), 0);
  EXPECT_EQ(segments, 3);
  DgbAnswerItem(2, "8");
  DgbAnswerButton("Accept");
  EXPECT_EQ(DgbBlockingNumberSegments(&segments), 1);
  EXPECT_EQ(segments, 8);

  DgbAxisRotate rot = {};
  DgbAnswerItem(2, "90");
  DgbAnswerItem(5, "3");
  DgbAnswerItem(17, "4");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingAxisRotate(&rot), 1);
  EXPECT_FLOAT_EQ(rot.amount, 90.0f);
  EXPECT_EQ(rot.axis, 3);
  EXPECT_FLOAT_EQ(rot.pt2[2], 4.0f);

  DgbEllipse e = {8, 1, 1, 90};
  DgbAnswerItem(2, "12");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingEllipse(&e), 1);
  EXPECT_EQ(e.num_pts, 12);

  // Only item 6 is answered, so coord1 has to come back as it went in.
  DgbEqualCenter c = {0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  DgbAnswerItem(6, "2");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingEqualCenter(&c), 1);
  EXPECT_EQ(c.point, 2);
  EXPECT_FLOAT_EQ(c.coord1[1], 1.0f);
}

TEST(QemPanels, CollectionTexts) {
  UpdateCollectorList(3, 1, 0, 0);
  const char* const* t = CollectorListTexts();
  EXPECT_STREQ(t[0], "Points: 3");
  EXPECT_STREQ(t[1], "Curves: 1");
  EXPECT_STREQ(t[2], "Patches: 0");
  EXPECT_STREQ(t[3], "Groups: 0");
  // A null pointer ends the list after the four texts.
  EXPECT_EQ(t[4], nullptr);
}

TEST(QemPanels, WithoutAPanelTheQueriesGiveItsFirstState) {
  EXPECT_EQ(MakeSelectDgb(nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(SelectDgbValue(), 23);
  EXPECT_EQ(DisplayDgbValue(), 31);
  EXPECT_EQ(WireframeDgbValue(), 0);
  EXPECT_EQ(PickDgbValue(), 0);
}

}  // namespace
