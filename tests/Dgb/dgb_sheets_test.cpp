// The data-sheet and spring dialogs run headless: which rows become pairs,
// and what the spring's kind dialogs leave in the record when the spring
// dialog is cancelled.
#include <gtest/gtest.h>

#include <string>

#include "Dgb/dgb_sheets.h"
#include "dgb_testing.h"

namespace {

using dgb_test::Fresh;

bool journal_has(const std::string& line) {
  return DgbJournal().find(line + "\n") != std::string::npos;
}

TEST(DgbSheets, DataSheetTakesTheFullRowsInRowOrder) {
  Fresh fresh;
  char name[] = "data_1";
  DgbSpdSheet s{};
  s.name = name;
  DgbAnswerItem(2, "hardening");
  DgbAnswerCell(3, 1, 1, "100");
  DgbAnswerCell(3, 1, 2, "0.001");
  DgbAnswerCell(3, 2, 1, "200");
  DgbAnswerCell(3, 2, 2, "0.01");
  DgbAnswerCell(3, 3, 1, "250");  // half a row
  DgbAnswerCell(3, 4, 1, "300");
  DgbAnswerCell(3, 4, 2, "0.1");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingSpdSheet(&s), 1);
  EXPECT_STREQ(s.name, "hardening");
  ASSERT_EQ(s.num_vals, 3);
  const float stress[3] = {100, 200, 300}, strain[3] = {0.001f, 0.01f, 0.1f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(s.stress[i], stress[i]) << i;
    EXPECT_FLOAT_EQ(s.strain[i], strain[i]) << i;
  }
  EXPECT_TRUE(journal_has("dialog Data Sheet")) << DgbJournal();
}

TEST(DgbSheets, DataSheetShowsTheRecordsPairsAndCancelKeepsThem) {
  for (const char* end : {"Accept", "Cancel"}) {
    SCOPED_TRACE(end);
    Fresh fresh;
    char name[] = "data_2";
    DgbSpdSheet s{};
    s.name = name;
    s.num_vals = 2;
    s.stress[0] = 1;
    s.strain[0] = 2;
    s.stress[1] = 3;
    s.strain[1] = 4;
    s.stress[2] = 99;  // past num_vals: not shown, not taken
    if (std::string(end) == "Cancel") DgbAnswerCell(3, 1, 1, "");
    DgbAnswerButton(end);
    DgbBlockingSpdSheet(&s);
    EXPECT_EQ(s.num_vals, 2);
    EXPECT_FLOAT_EQ(s.stress[1], 3);
    EXPECT_FLOAT_EQ(s.strain[1], 4);
  }
  // A new sheet (no pairs) starts empty: accepted as it is, it has none.
  Fresh fresh;
  DgbSpdSheet s{};
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingSpdSheet(&s), 1);
  EXPECT_EQ(s.num_vals, 0);
  EXPECT_STREQ(s.name, "unknown");
}

TEST(DgbSheets, GeneralizedSpringChoiceOutlivesACancelledSpringDialog) {
  Fresh fresh;
  char name[] = "spring_1";
  DgbSpring s{};
  s.name = name;
  s.elem_type = 0;
  DgbAnswerItem(2, "renamed");
  DgbAnswerItem(3, "1");  // "generalized spring": its dialog opens at once
  for (int d = 0; d < 6; ++d) {
    DgbAnswerItem(2 + 3 * d, ("sheet_" + std::to_string(d)).c_str());
    DgbAnswerItem(3 + 3 * d, std::to_string(d % 5).c_str());
  }
  DgbAnswerButton("Accept");  // generalized spring dialog
  DgbAnswerButton("Cancel");  // spring dialog
  EXPECT_EQ(DgbBlockingSpring(&s), 0);
  EXPECT_EQ(s.elem_type, 0);
  EXPECT_STREQ(s.name, "spring_1");
  for (int d = 0; d < 6; ++d) {
    EXPECT_EQ(s.spring_type[d], d % 5) << d;
    EXPECT_EQ(std::string(s.table_name[d]), "sheet_" + std::to_string(d));
  }
  EXPECT_TRUE(journal_has("dialog Generalized Spring Properties")) << DgbJournal();
}

TEST(DgbSheets, RigidLinkShowsTheRecordsScaleAndSpringAcceptStoresNameAndKind) {
  Fresh fresh;
  char name[] = "spring_2";
  DgbSpring s{};
  s.name = name;
  s.elem_type = 1;
  s.rg_scale = 2.5f;
  DgbAnswerItem(3, "0");  // "rigid link"
  DgbAnswerItem(2, "7e6");
  DgbAnswerButton("Accept");  // rigid link dialog
  DgbAnswerItem(2, "link");
  DgbAnswerButton("Accept");
  EXPECT_EQ(DgbBlockingSpring(&s), 1);
  EXPECT_TRUE(journal_has("  [2] 2.5")) << DgbJournal();
  EXPECT_FLOAT_EQ(s.rg_scale, 7e6f);
  EXPECT_EQ(s.elem_type, 0);
  EXPECT_STREQ(s.name, "link");
  // A cancelled rigid-link dialog changes nothing.
  DgbAnswerItem(2, "1");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingRG_Link(&s), 0);
  EXPECT_FLOAT_EQ(s.rg_scale, 7e6f);
}

}  // namespace
