// The face and region stepping dialogs answered headless: stepping round
// the list, the labels shown, the highlight, accept and cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_show.h"
#include "Gsw/gsw_hilite_ids.h"

namespace {

// The journal is cleared as well, because the checks search all of its text and would otherwise
// find lines of an earlier dialog.
struct Fresh {
  Fresh() {
    DgbAnswerClear();
    DgbJournalClear();
  }
  ~Fresh() {
    EXPECT_EQ(DgbAnswersLeft(), 0);
    DgbAnswerClear();
  }
};

// The last text the index label showed.
std::string last_index_label() {
  // Each showing adds a line to the journal, so the search runs from the end. The prefix is 6
  // characters long: "  [1] face 2 " gives "face 2 ", with its trailing blank.
  const std::string& j = DgbJournal();
  const size_t at = j.rfind("  [1] ");
  if (at == std::string::npos) return "";
  return j.substr(at + 6, j.find('\n', at) - at - 6);
}

TEST(DgbFaceShow, StepsRoundTheListAndAcceptsTheOneShown) {
  Face f[3] = {};
  Face* list[] = {&f[0], &f[1], &f[2]};
  // start and chosen count from 1. From 2, three presses of Next pass 3 and 1 and come back to 2.
  struct Case {
    int start;
    std::vector<const char*> presses;
    const char* label;
    int chosen;
  } cases[] = {
      {3, {"Next"}, "face 1 ", 1},
      {1, {"Prev"}, "face 3 ", 3},
      {2, {"Next", "Next", "Next"}, "face 2 ", 2},
      {1, {}, "face 1 ", 1},
  };
  for (const Case& c : cases) {
    Fresh fresh;
    DgbFaceID rec{3, list, c.start};
    for (const char* p : c.presses) DgbAnswerButton(p);
    DgbAnswerButton("Accept");
    ASSERT_EQ(DgbFaceShow(&rec), 1);
    EXPECT_EQ(last_index_label(), c.label);
    EXPECT_EQ(rec.face_id, c.chosen);
    EXPECT_NE(DgbJournal().find("[2]  of 3 faces\n"), std::string::npos);
    // The highlight must be gone after Accept too, not just after Cancel.
    EXPECT_EQ(gsw_hilite_faceid_current(), nullptr);
  }
}

TEST(DgbFaceShow, CancelKeepsTheIdAndRemovesTheHighlight) {
  Fresh fresh;
  Face f[3] = {};
  Face* list[] = {&f[0], &f[1], &f[2]};
  DgbFaceID rec{3, list, 2};
  // Next moves the display to face 3, yet face_id stays 2, since the record is written on Accept.
  DgbAnswerButton("Next");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbFaceShow(&rec), 0);
  EXPECT_EQ(rec.face_id, 2);
  EXPECT_EQ(gsw_hilite_faceid_current(), nullptr);
  // An empty list answers 0 at once.
  DgbFaceID none{0, nullptr, 1};
  // No answer is queued here, so the call must return before it asks for one.
  EXPECT_EQ(DgbFaceShow(&none), 0);
  EXPECT_EQ(none.face_id, 1);
}

// A fixed level that the test can recognise when the highlight reports it.
int msh_level() { return 4; }

TEST(DgbRegShow, HighlightsAtTheCurrentLevel) {
  Fresh fresh;
  Region r[2] = {};
  Region* list[] = {&r[0], &r[1]};
  DgbSetHierarchyLevelSource(msh_level);
  DgbRegID rec{2, list, 1};
  // Prev from region 1 wraps round to the last one, region 2.
  DgbAnswerButton("Prev");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbRegShow(&rec), 1);
  DgbSetHierarchyLevelSource(nullptr);
  EXPECT_EQ(rec.reg_id, 2);
  // The level of the last highlight can still be read after the highlight itself has been removed.
  EXPECT_EQ(gsw_hilite_region_level(), 4);
  EXPECT_NE(DgbJournal().find("region 2 "), std::string::npos);
  EXPECT_EQ(gsw_hilite_region_current(), nullptr);
}

}  // namespace
