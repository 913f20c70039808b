/*
 * Exercises the material database through its public calls: browsing down the levels, reading a
 * condition's constants, testing codes, growing the option list and loading tables. A browse runs
 * as a loop: the option list is copied, an item's index goes to FtgMdbProcessSelection, and that
 * call refills the list and reports the new level and code. The list, the current level and the
 * data directory are global state shared by the tests, so FtgMdbMatInit has to come before a
 * browse, and the fixture resets the directory around each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Ftg/ftg_mdb.h"
#include "support/echo_state.h"
#include "support/tmpdir.h"

namespace {

// Every test starts from the shipped tables.
class FtgMdb : public testing::Test {
protected:
  // Resetting on both sides matters because some tests point the directory at a temporary one,
  // which must not carry over into whatever runs next.
  void SetUp() override { FtgMdbSetDataDir(FTG_TEST_DATA); }
  void TearDown() override { FtgMdbSetDataDir(FTG_TEST_DATA); }
  // As a member it is constructed before SetUp and destroyed after TearDown, so it spans the
  // changes a test makes to print_echo and echo_file.
  kt::EchoState keep_;
};

// Copies the texts, so a result stays valid after a later selection refills the list. The walk
// stops at the null terminator, and its length must agree with StrListCount.
std::vector<std::string> options() {
  std::vector<std::string> out;
  char** l = StrGetList();
  for (int i = 0; l[i]; ++i) out.push_back(l[i]);
  EXPECT_EQ((int)out.size(), StrListCount());
  return out;
}

// Chooses the listed item whose text is `text`.
int choose(const std::string& text, int* level, char* code) {
  auto o = options();
  // Starts at 1 because item 0 is the "user defined" or "go back" entry, not a material. The index
  // in the copy is the index the database expects.
  for (size_t i = 1; i < o.size(); ++i)
    if (o[i] == text) return FtgMdbProcessSelection((int)i, level, code);
  ADD_FAILURE() << "no item " << text;
  return -9;
}

TEST_F(FtgMdb, BrowseToAConditionAndReadItsConstants) {
  struct Case {
    int units;
    double uts, C;
    size_t subclasses_of_F;
  } cases[] = {{0, 80.0, 7.0e-10, 2}, {1, 80.0, 7.0e-10, 2}, {2, 551.6, 6.04e-13, 1}, {3, 551.6, 6.04e-13, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    EXPECT_EQ(FtgMdbMatInit(c.units), 1);
    auto o = options();
    // One "user defined" item plus 17 classes. The check is fatal because o[17] is read below.
    ASSERT_EQ(o.size(), 18u);
    EXPECT_EQ(o[0], " *** user defined *** ");
    EXPECT_EQ(o[1], " IRON, ALLOY OR CAST");
    EXPECT_EQ(o[17], " MISC. NON-FERROUS");
    int level = -1;
    // Ten characters and the terminator, enough for the longest code used here, "B2XY01AA18".
    char code[11] = "";
    EXPECT_EQ(choose(" AISI TYPE STAINLESS STEEL", &level, code), 0);
    EXPECT_EQ(options().size(), 1 + c.subclasses_of_F);
    // Item 0 climbs one level, so from level 1 this returns to the class list at level 0.
    EXPECT_EQ(FtgMdbProcessSelection(0, &level, code), 0);
    EXPECT_EQ(level, 0);

    EXPECT_EQ(choose(" IRON, ALLOY OR CAST", &level, code), 0);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(options(), (std::vector<std::string>{" *** go back *** ", " ASTM specification"}));
    EXPECT_EQ(choose(" ASTM specification", &level, code), 0);
    EXPECT_EQ(options(), (std::vector<std::string>{" *** go back *** ", " A536 Grd 80-55-06"}));
    EXPECT_EQ(choose(" A536 Grd 80-55-06", &level, code), 0);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(options(), (std::vector<std::string>{" *** go back *** ", "  as cast"}));
    // A selection returns 0 while there is more to choose and 1 once a condition at level 4 is
    // reached.
    EXPECT_EQ(choose("  as cast", &level, code), 1);
    EXPECT_EQ(level, 4);
    EXPECT_STREQ(code, "A1AC50AB1");
    EXPECT_EQ(options(), (std::vector<std::string>{" *** go back *** "}));
    // Each level keeps its own code, and a deeper code extends the one above: "A1AC" becomes
    // "A1AC50AB1".
    EXPECT_STREQ(FtgMdbData()->level_codes[4], "A1AC50AB1");
    EXPECT_STREQ(FtgMdbData()->level_codes[3], "A1AC");

    _FtgFNKPropsRec r{};
    FtgMdbGetMatProps(code, &r);
    EXPECT_DOUBLE_EQ(r.uts, c.uts);
    // The tolerance is relative, since C is near 1e-10 or smaller and an ordinary absolute
    // tolerance would accept any value.
    EXPECT_NEAR(r.C, c.C, c.C * 1e-12);
    EXPECT_STREQ(r.mat_code, "A1AC50AB1");
    if (c.units < 2) {
      double want[14] = {80.0, 58.0, 45.0, 32.0, 0.75, 0.5, 7.0e-10, 2.9, 0.5, 0.5, 8.0, 0.7, 2.5, 0.3};
      // Index k follows the order of the table record: 0 to 5 come from its first line, 6 to 13
      // from its second.
      for (int k = 0; k < 14; ++k) EXPECT_DOUBLE_EQ(*FtgFNKProp(&r, k), want[k]) << k;
    }
    // Back from level 4 lists the conditions again.
    EXPECT_EQ(FtgMdbProcessSelection(0, &level, code), 0);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(options().size(), 2u);
  }
}

TEST_F(FtgMdb, UnknownCodesAndCodeTests) {
  FtgMdbMatInit(0);
  _FtgFNKPropsRec r{};
  r.uts = 5;
  for (const char* code : {"A1AC50AB2", "A1AC50AB", "", "0.604E-12", "A1AC50AB1X"}) {
    // Reset on each pass, so the -1 must come from this lookup. An unknown code marks only C; uts
    // keeps its 5. Codes one character short or long show that the match is exact.
    r.C = 3;
    FtgMdbGetMatProps(code, &r);
    EXPECT_EQ(r.C, -1.0) << code;
    EXPECT_EQ(r.uts, 5.0) << code;
  }
  EXPECT_EQ(FtgSetMaterial("A1AC50AB1"), 1);
  EXPECT_EQ(FtgSetMaterial("A1AC50AB2"), 0);
  EXPECT_EQ(FtgSetMaterial("A1AD50AB1"), 0);
  EXPECT_EQ(FtgSetMaterial("B2"), 0);
  // The test leaves the browse alone.
  EXPECT_EQ(FtgMdbData()->cur_level, 0);
  EXPECT_EQ(options().size(), 18u);
  // Items that are not listed cannot be chosen.
  int level = -1;
  char code[11];
  // The list holds items 0 to 17, so 18 is the first index past its end. Level is still written,
  // going from -1 to 0.
  EXPECT_EQ(FtgMdbProcessSelection(18, &level, code), -1);
  EXPECT_EQ(level, 0);
}

TEST_F(FtgMdb, OptionListKeepsItsTerminatorWhileGrowing) {
  StrNewList();
  for (int i = 0; i < 45; ++i) {
    StrAddString(std::to_string(i).c_str());
    // Fetched again after each add, so the check does not depend on the array staying in place as
    // it grows.
    char** l = StrGetList();
    ASSERT_EQ(l[i + 1], nullptr);
    ASSERT_STREQ(l[i], std::to_string(i).c_str());
  }
  EXPECT_STREQ(StrGetList()[20], "20");
  EXPECT_STREQ(StrGetList()[44], "44");
  StrNewList();
  EXPECT_EQ(StrGetList()[0], nullptr);
  EXPECT_EQ(StrListCount(), 0);
}

TEST_F(FtgMdb, BadTablesAreRefusedNamingFileAndLine) {
  std::string good = kt::read_file(std::string(FTG_TEST_DATA) + "/ftg_mat_us.txt");
  // Works on a fresh copy of the good table and changes the first match only, so each case carries
  // a single defect.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return t.replace(at, from.size(), to);
  };
  struct Case {
    std::string text, message;
  } cases[] = {
      {"A IRON\n" + good, "line 1: line before the first section marker"},
      {replace("*3\n", ""), "line 64: entry code \"A1AC\" has the wrong length"},
      {replace("*5,\n", "*4\n"), "line 68: expected the section marker \"*5\""},
      {replace("*5,\nA1AC50AB1  80.0,58.0,45.0,32.0,0.75,0.5,\n  .700E-9,2.900,0.5,0.5,8.0,0.7,2.5,0.3,\n", ""),
       "the table ends before section 5"},
      {replace("A1 ASTM", "A12 ASTM"), "line 20: entry code \"A12\" has the wrong length"},
      {replace("A1AC A536 Grd 80-55-06", "A1AC"), "line 65: entry without a text"},
      {replace("A1AC A536", "Z1AC A536"), "line 65: entry code \"Z1AC\" extends no entry"},
      {replace("0.75,0.5,\n", "0.75,\n"), "line 69: property record line 1 needs 6"},
      {replace("0.75,0.5,\n", "0.75,0.5\n"), "line 69: property record line 1 needs 6"},
      {replace("0.75,0.5,\n", "0.75,zz,\n"), "line 69: property record line 1 needs 6"},
      {replace("  .700E-9", ".700E-9"), "line 70: property record line 2 must begin with a blank"},
      {replace("2.5,0.3,\n", "2.5,\n"), "line 70: property record line 2 needs 8"},
      {replace("  .700E-9,2.900,0.5,0.5,8.0,0.7,2.5,0.3,\n", ""), "ends inside a property record"},
      {std::string("*1,\nA x\n*2\nA1 y\n*3\nA1AC z\n*4\nA1AC50AB1 w\n*5,\nA1AC50AB1 1,2,3,4,5,6,\n*9\n"),
       "line 11: property record cut short"},
  };
  kt::TempDir dir;
  print_echo = 1;
  echo_file = nullptr;
  for (const Case& c : cases) {
    // The same file name is overwritten on each pass, so the last bad table is still there for the
    // FtgMdbMatInit call after the loop.
    std::string path = dir.write("ftg_mat_us.txt", c.text);
    // A refused table must leave the caller's vector as it was, which the existing element proves.
    std::vector<std::string> lines{"kept"};
    testing::internal::CaptureStdout();
    EXPECT_EQ(FtgMdbReadTable(path.c_str(), &lines), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
    EXPECT_NE(out.find("Material table " + path), std::string::npos) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.message << " -> " << out;
  }
  // A refused table leaves the database empty: nothing is listed and every
  // code is unknown.
  FtgMdbSetDataDir(dir.path().c_str());
  testing::internal::CaptureStdout();
  FtgMdbMatInit(0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Cannot Find Level (0) in the Materials Data Base\n"), std::string::npos) << out;
  EXPECT_EQ(options(), std::vector<std::string>{" *** user defined *** "});
  _FtgFNKPropsRec r{};
  FtgMdbGetMatProps("A1AC50AB1", &r);
  EXPECT_EQ(r.C, -1.0);
}

TEST_F(FtgMdb, SiteTablesReplaceTheShippedOnes) {
  kt::TempDir dir;
  // The second record uses multiples of ten, so values taken from the wrong record would show. Its
  // code has ten characters against nine in the first, covering both lengths.
  std::string text =
      "*1,\nA IRON\nB STEEL\n*2\nA1 first\nB2 second\n*3\nA1AC mat one\nB2XY mat two\n*4\n"
      "A1AC50AB1  as cast\nB2XY01AA18 rolled\n*5,\n"
      "A1AC50AB1  1,2,3,4,5,6,\n 7,8,9,10,11,12,13,14,\n"
      "B2XY01AA18 10,20,30,40,50,60,\n 70,80,90,100,110,120,130,140,\n";
  dir.write("ftg_mat_us.txt", text);
  dir.write("ftg_mat_metric.txt", text);
  FtgMdbSetDataDir(dir.path().c_str());
  EXPECT_EQ(FtgMdbDataDir(), dir.path());
  FtgMdbMatInit(0);
  EXPECT_EQ(options().size(), 3u);
  _FtgFNKPropsRec r{};
  FtgMdbGetMatProps("B2XY01AA18", &r);
  EXPECT_EQ(r.uts, 10.0);
  // The last of the 14 values; together with uts, the first, it shows that both record lines were
  // read.
  EXPECT_EQ(r.S_ratio, 140.0);
  EXPECT_STREQ(r.mat_code, "B2XY01AA18");
}

}  // namespace
