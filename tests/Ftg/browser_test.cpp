// The material browser and the user material dialog run headless: walking
// the database to a condition, "Use Data", the user material file and the
// growth-rate point file.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_message.h"
#include "Ftg/ftg_dialog_fixtures.h"
#include "Ftg/ftg_dialogs.h"
#include "Ftg/ftg_fixtures.h"
#include "Ftg/ftg_mdb.h"
#include "Ugn/ugn_filebox.h"
#include "support/tmpdir.h"

namespace {

using ftgt::lines_of;

class FtgBrowser : public testing::Test {
protected:
  // Points the material database at the test data, which the codes and constants expected below
  // come from.
  void SetUp() override { FtgMdbSetDataDir(FTG_TEST_DATA); }
  ftgt::DialogAnswers answers;
};

// The first entry of each level leads from the classes to A1AC50AB1.
void walk_to_a1ac50ab1() {
  // Answers are queued before the dialog runs, and the blocking call then takes them in order. One
  // choice for each of the four levels ends at the condition.
  for (int level = 0; level < 4; ++level) DgbAnswerItem(0, "1");
}

TEST_F(FtgBrowser, WalkingToAConditionShowsAndUsesItsConstants) {
  _FtgFNKPropsRec rec{};
  walk_to_a1ac50ab1();
  DgbAnswerButton("Use Data");
  // The result is 1 when a material was taken into rec and 0 when the browser was left without
  // one.
  ASSERT_EQ(FtgBlockingMatData(0, 1.0, &rec), 1);
  const _FtgFNKPropsRec want = ftgt::us_props();
  for (int k = 0; k < FTG_FNK_NPROPS; ++k)
    EXPECT_DOUBLE_EQ(*FtgFNKProp(&rec, k), *FtgFNKProp(const_cast<_FtgFNKPropsRec*>(&want), k)) << k;
  EXPECT_STREQ(rec.mat_code, "A1AC50AB1");
  EXPECT_STREQ(rec.name, " A536 Grd 80-55-06");
  EXPECT_STREQ(rec.condition, "  as cast");

  // Going back from the condition clears the constants: nothing to use.
  _FtgFNKPropsRec none{};
  walk_to_a1ac50ab1();
  // Item "0" leads one level up here, whereas at the top level the tests below use it to reach the
  // user material.
  DgbAnswerItem(0, "0");
  DgbAnswerButton("Use Data");
  // Each "Use Data" without a material raises a message that needs its own answer. "Cancel"
  // returns to the browser, so the same button can be pressed again; "Dismiss" then ends it.
  DgbAnswerButton("Cancel");  // stays open
  DgbAnswerButton("Use Data");
  DgbAnswerButton("Dismiss");  // ends without a material
  EXPECT_EQ(FtgBlockingMatData(0, 1.0, &none), 0);
  EXPECT_STREQ(DgbMessageLastText(), "No material has been selected!");
}

TEST_F(FtgBrowser, AStoredCodeIsShownFromTheCurrentTable) {
  _FtgFNKPropsRec rec{};
  std::strcpy(rec.mat_code, "A1AC50AB1");
  // A deliberately wrong value: getting 551.6 back shows that the constants are looked up by code
  // and not kept from the record.
  rec.uts = 1;
  DgbAnswerButton("Use Data");
  ASSERT_EQ(FtgBlockingMatData(2, 1.0, &rec), 1);
  EXPECT_DOUBLE_EQ(rec.uts, 551.6);
}

TEST_F(FtgBrowser, AbbreviationsListThirtyNineLines) {
  const char* const* a = FtgMatAbbreviations();
  int n = 0;
  while (a[n]) ++n;
  EXPECT_EQ(n, 39);
  EXPECT_STREQ(a[0], "A     - Annealed");
  EXPECT_STREQ(a[38], "VAR   - Vacuum Arc Remelted");
  _FtgFNKPropsRec rec{};
  DgbAnswerButton("Abbreviations");
  DgbAnswerButton("Discard");
  EXPECT_EQ(FtgBlockingMatData(0, 1.0, &rec), 0);
  EXPECT_NE(DgbJournal().find("    VAR   - Vacuum Arc Remelted\n"), std::string::npos);
}

TEST_F(FtgBrowser, UserMaterialExportThenImportKeepsTheValues) {
  kt::TempDir dir;
  const std::string file = dir.file("user.txt");
  const char* values[FTG_FNK_NPROPS] = {"80",  "58",  "45",   "32",  "0.75", "0.5", "7e-10",
                                        "2.9", "0.5", "0.5", "8",   "0.7",  "2.5", "0.3"};
  // Typed and exported, then cancelled: nothing is used.
  _FtgFNKPropsRec rec{};
  // Opens the user material dialog from the top level. Its field for property k is item 2 + 2 * k,
  // so the 14 fields are items 2 to 28.
  DgbAnswerItem(0, "0");
  for (int k = 0; k < FTG_FNK_NPROPS; ++k) DgbAnswerItem(2 + 2 * k, values[k]);
  UgnSetFileBoxName(file.c_str());
  DgbAnswerButton("Export");
  // "Cancel" leaves the user material dialog and "Discard" the browser, in that order. The file is
  // already written by then, while rec stays untouched.
  DgbAnswerButton("Cancel");
  DgbAnswerButton("Discard");
  EXPECT_EQ(FtgBlockingMatData(0, 1.0, &rec), 0);
  EXPECT_EQ(rec.uts, 0);
  const auto lines = lines_of(file);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines.front(), "uts: 80");
  EXPECT_EQ(lines.back(), "S_ratio: 0.3");

  // Imported into cleared fields and accepted.
  DgbAnswerItem(0, "0");
  // Zeros in all fields first, so that the values accepted below can only come from the file.
  for (int k = 0; k < FTG_FNK_NPROPS; ++k) DgbAnswerItem(2 + 2 * k, "0");
  UgnSetFileBoxName(file.c_str());
  DgbAnswerButton("Import");
  DgbAnswerButton("Accept");
  DgbAnswerButton("Use Data");
  ASSERT_EQ(FtgBlockingMatData(0, 1.0, &rec), 1);
  EXPECT_STREQ(rec.mat_code, "UserDefine");
  EXPECT_STREQ(rec.name, "user defined material");
  for (int k = 0; k < FTG_FNK_NPROPS; ++k) {
    char shown[32];
    // Rounding to float and printing six digits brings back the text as typed, such as 7e-10, so
    // the comparison does not depend on the last bits of the double.
    std::snprintf(shown, sizeof shown, "%g", (double)(float)*FtgFNKProp(&rec, k));
    EXPECT_STREQ(shown, values[k]) << k;
  }
}

TEST_F(FtgBrowser, GrowthRatePlotFileHoldsBothCurves) {
  kt::TempDir dir;
  const std::string file = dir.file("dadn.txt");
  _FtgFNKPropsRec rec{};
  // The code alone is enough to plot; the constants in the record are still zero.
  std::strcpy(rec.mat_code, "A1AC50AB1");
  UgnSetFileBoxName(file.c_str());
  DgbAnswerButton("Plot da/dN");
  DgbAnswerButton("File");
  DgbAnswerButton("Dismiss");
  DgbAnswerButton("Discard");
  EXPECT_EQ(FtgBlockingMatData(0, 1.0, &rec), 0);
  const auto lines = lines_of(file);
  ASSERT_EQ(lines.size(), 202u);
  double x = 0, y = 0;
  // Each line is an x and a y separated by a tab.
  EXPECT_EQ(std::sscanf(lines[0].c_str(), "%lg\t%lg", &x, &y), 2);
  EXPECT_GT(x, 0);
}

}  // namespace
