// Data tables and springs: the data-table file, re-pointing on deletion,
// the last-entry refusals and the name fallbacks of the spring dialog.
#include <string>

#include "Gbl/gbl_sim_local.h"
#include "Gbl/gbl_sim_testing.h"
#include "Sas/sas.h"
#include "support/echo_state.h"
#include "support/tmpdir.h"

namespace {

using SimAux = kt::SimTest;

int sheets() {
  int n = 0;
  gas_GetNumSpdSheets(&n);
  return n;
}

// The key starts at -1, and the deletion test relies on that value coming back for a name that no
// table has any more.
int sheet_key(const char* name) {
  int key = -1;
  gas_GetSpdSheetFromName(name, &key);
  return key;
}

std::string pairs(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += std::to_string(i * 10) + " 0." + std::to_string(i) + "\n";
  return s;
}

TEST_F(SimAux, DataTableFileThroughThePage) {
  read_cube();
  kt::TempDir dir;
  ClsterFrame* aux = open(&SimAUXMenu);
  struct Case {
    const char* what;
    std::string text;
    bool added;
    std::string echo;
  } cases[] = {
      {"twelve pairs", "curve_a extra words\n" + pairs(12), true, ""},
      {"thirteen pairs", "curve_b\n" + pairs(13), false,
       "Exceeded limit error reading the file %s\n"},
      {"one number", "curve_c\n1 2\n5\n", false, "error reading the vertex file %s\n"},
      {"no name", "\n1 2\n", false,
       " The first data entry is not a valid string \nerror reading the file %s\n"},
      {"name in use", "data_1\n1 2\n", false, "File already exist \nerror reading the file %s\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.write("table.txt", c.text);
    const int before = sheets();
    UgnSetFileBoxName(path.c_str());
    // Only the accepted file has a dialog answer queued; the refused ones are expected to end with
    // an echo and an unchanged table count.
    if (c.added) answer({});
    const std::string out = kt::echoed([&] { UikClsterAction(1, aux, 1); });  // "Read From File"
    EXPECT_EQ(sheets(), before + (c.added ? 1 : 0));
    std::string want = c.echo;
    // The path lies in a temporary directory, so the expected text carries a %s that is filled in
    // here. A case with an empty echo has no placeholder and is compared as it stands.
    if (const size_t at = want.find("%s"); at != std::string::npos) want.replace(at, 2, path);
    EXPECT_EQ(out, want);
  }
  gasSpdSheet t{};
  ASSERT_TRUE(gas_GetSpdSheets(sheet_key("curve_a"), &t));
  EXPECT_EQ(t.num_vals, 12);
  // The twelfth pair sits at index 11: 12 * 10 gives 120, and "0." followed by "12" gives 0.12.
  EXPECT_FLOAT_EQ(t.stress[11], 120.0f);
  EXPECT_FLOAT_EQ(t.strain[11], 0.12f);
  // The four refused files came after curve_a, so this also checks that a refusal does not move
  // the active table.
  EXPECT_EQ(gbl_sim_CurrSpdSheet(), sheet_key("curve_a"));

  // A file that cannot be opened leaves the dialog on the active table with
  // no values; the typed name is added.
  UgnSetFileBoxName(dir.file("missing.txt").c_str());
  answer({{2, "typed"}});
  // The call sits inside the capture so that its return value and its echo are checked from one
  // run; a second call would add another entry or meet a name in use.
  const std::string out = kt::echoed([&] { EXPECT_EQ(gbl_sim_FileAddEntry(), 1); });
  EXPECT_EQ(out, " Could not open the file " + dir.file("missing.txt") + " \n");
  ASSERT_TRUE(gas_GetSpdSheets(sheet_key("typed"), &t));
  EXPECT_EQ(t.num_vals, 0);
}

TEST_F(SimAux, DeletingADataTableRepointsSpringsAndHardeningCurves) {
  read_cube();
  // The model brings only data_1. Two more tables keep the deletion from being refused and leave
  // both a successor and an unrelated table to tell apart.
  for (const char* name : {"data_2", "data_3"}) {
    gasSpdSheet t{};
    gas_CopyName(t.name, name);
    int key = -1;
    gas_AddSpdSheets(&t, &key);
  }
  const int first = sheet_key("data_1"), second = sheet_key("data_2"),
            third = sheet_key("data_3");
  gasSpring s{};
  gas_GetSprings(gbl_sim_CurrSpring(), &s);
  // Slots that point at the third table are the control: deleting data_1 must change slot 5 alone.
  for (int& t : s.sheet_table) t = third;
  s.sheet_table[5] = first;  // the z rotation
  gas_SetSprings(&s, gbl_sim_CurrSpring());
  // A material with two temperature rows hardening along data_1.
  gasMatProps m{};
  gas_GetMPs(gbl_sim_CurrMP(), &m);
  m.mp_handle->harden_num = first;
  gasMatProps rows[2] = {};
  for (gasMatProps& r : rows) {
    // The rows start zeroed, so mpInit has to supply the handle before the fields below are
    // written through it.
    mpInit(&r.mp_handle);
    r.mp_handle->ref_mat = 1;
    r.mp_handle->harden_num = first;
    gas_CopyName(r.name, m.name);
  }
  gas_SetMPs(&m, 2, rows, gbl_sim_CurrMP());

  UgnSetScrollListAnswer(0);  // data_1
  ASSERT_EQ(gbl_sim_SpdSheetDeleteEntry(), 1);
  EXPECT_EQ(sheet_key("data_1"), -1);
  // The active table moves to data_2, the same one that takes over the references to data_1.
  EXPECT_EQ(gbl_sim_CurrSpdSheet(), second);
  gas_GetSprings(gbl_sim_CurrSpring(), &s);
  EXPECT_EQ(s.sheet_table[5], second);
  EXPECT_EQ(s.sheet_table[0], third);
  int total = 0;
  gas_GetNumMPsTotal(&total);
  // One material plus its two temperature rows makes three entries, and the loop below has to
  // visit the rows as well as the material.
  EXPECT_EQ(total, 3);
  int key = -1;
  gas_GetFirstMP(&key);
  // The key is advanced in place and the count ends the walk, so the key left by the step after
  // the third entry is not used.
  for (int i = 0; i < total; ++i, gas_GetNextMP(&key)) {
    gas_GetMPs(key, &m);
    EXPECT_EQ(m.mp_handle->harden_num, second) << i;
  }
}

TEST_F(SimAux, DeletingASpringRepointsRivetsButNotAdhesives) {
  read_cube();
  gasSpring s{};
  // The second spring is a copy of the active one with only its name changed.
  gas_GetSprings(gbl_sim_CurrSpring(), &s);
  gas_CopyName(s.name, "spring_2");
  int spring2 = -1;
  gas_AddSprings(&s, &spring2);
  int gp = -1;
  gas_NewGPs("shell", 2, &gp);
  for (int l = 0; l < 2; ++l) {
    gasLP lp{};
    gas_GetGPs(gp, l, &lp);
    lp.low_rp_num = spring2;
    // Both fields get the same key in both layers, so a difference after the deletion can only
    // come from how each field is treated.
    lp.low_adh_num = spring2;
    gas_SetGPs(gp, l, &lp);
  }
  Face* face = gbl_sim_local::geo_faces().at(2);
  sas_geo_face(SET_GPNUM, sas_w(face->a_ptr), gp);

  // The spring used is the second in the list.
  UgnSetScrollListAnswer(1);
  ASSERT_EQ(gbl_sim_SpringDeleteEntry(), 1);
  // One spring is left at this point, so the valid number is the key of the survivor.
  EXPECT_EQ(gbl_sim_CurrSpring(), gas_ValidSpringNum());
  for (int l = 0; l < 2; ++l) {
    gasLP lp{};
    gas_GetGPs(gp, l, &lp);
    EXPECT_EQ(lp.low_rp_num, gas_ValidSpringNum()) << l;
    EXPECT_EQ(lp.low_adh_num, spring2) << l;
  }
}

TEST_F(SimAux, TheLastEntryIsKept) {
  read_cube();
  // No list choice is set up for these two calls, because the refusal is expected without one.
  EXPECT_EQ(gbl_sim_SpdSheetDeleteEntry(), 0);
  EXPECT_STREQ(DgbMessageLastText(), "Cannot delete the last remaining active entry.");
  EXPECT_EQ(gbl_sim_SpringDeleteEntry(), 0);
  EXPECT_STREQ(DgbMessageLastText(),
               "Cannot delete the last remaining active spring property entry.");
  EXPECT_EQ(sheets(), 1);
  // A list closed without a choice changes nothing.
  gasSpdSheet t{};
  gas_CopyName(t.name, "data_2");
  int key = -1;
  gas_AddSpdSheets(&t, &key);
  UgnSetScrollListAnswer(-1);
  // With two tables the last-entry refusal no longer applies, so this 0 comes from the closed
  // list.
  EXPECT_EQ(gbl_sim_SpdSheetDeleteEntry(), 0);
  EXPECT_EQ(sheets(), 2);
}

TEST_F(SimAux, SpringDialogNamesTablesAndFallsBackToTheFirst) {
  read_cube();
  gasSpdSheet t{};
  gas_CopyName(t.name, "soft");
  int soft = -1;
  gas_AddSpdSheets(&t, &soft);
  // The edit dialog shows the tables' names; an unknown name takes the
  // first table, a known one that table.
  UgnSetScrollListAnswer(0);
  // "generalized spring" opens its dialog: behaviour and table of the first
  // and last degrees of freedom; then "rigid link" and its scale factor.
  DgbAnswerItem(3, "1");
  // The first dialog's answers: item 3 becomes spring_type[0], item 2 the table of slot 0 and item
  // 17 the table of slot 5. They must stay queued between the two item 3 answers, which open the
  // dialogs in turn.
  answer({{3, "3"}, {2, "soft"}, {17, "no such table"}});
  DgbAnswerItem(3, "0");
  answer({{2, "2.5"}});
  DgbAnswerButton("Accept");
  ASSERT_EQ(gbl_sim_SpringEditEntry(), 1);
  EXPECT_TRUE(journal_has("  [8] data_1")) << DgbJournal();
  // An empty queue shows that both inner dialogs really opened and used up their answers.
  EXPECT_EQ(DgbAnswersLeft(), 0);
  gasSpring s{};
  gas_GetSprings(gbl_sim_CurrSpring(), &s);
  EXPECT_EQ(s.spring_type[0], 3);
  EXPECT_EQ(s.sheet_table[0], soft);
  EXPECT_EQ(s.sheet_table[5], gas_ValidSpdSheetNum());
  EXPECT_FLOAT_EQ(s.rg_scale, 2.5f);
  // A cancelled dialog stores nothing.
  UgnSetScrollListAnswer(0);
  DgbAnswerItem(3, "0");
  answer({{2, "9"}});
  // The inner dialog with the 9 is accepted and only the outer one is cancelled, so inner values
  // must not reach the stored spring on their own.
  answer({}, "Cancel");
  EXPECT_EQ(gbl_sim_SpringEditEntry(), 0);
  gas_GetSprings(gbl_sim_CurrSpring(), &s);
  EXPECT_FLOAT_EQ(s.rg_scale, 2.5f);
}

TEST_F(SimAux, ConversionsRoundTripOnTheEntryItself) {
  gasSpdSheet t{};
  gas_GetSpdSheets(gas_ValidSpdSheetNum(), &t);
  t.num_vals = 2;
  t.stress[1] = 5.0f;
  dgbSpdSheet d{};
  MapGasToDgbSpdSheet(&t, &d);
  // The result goes back over the struct it came from, whose name is already in the table list.
  // That must not count as a clash: the name has to stay data_1.
  MapDgbToGasSpdSheet(&d, &t);  // the dialog's name is the entry's own
  EXPECT_STREQ(t.name, "data_1");
  EXPECT_EQ(t.num_vals, 2);
  EXPECT_FLOAT_EQ(t.stress[1], 5.0f);
  gasSpring s{};
  gas_GetSprings(gas_ValidSpringNum(), &s);
  dgbSpring ds{};
  MapGasToDgbSpring(&s, &ds);
  MapDgbToGasSpring(&ds, &s);
  EXPECT_STREQ(s.name, "spring_1");
  EXPECT_EQ(s.sheet_table[3], gas_ValidSpdSheetNum());
}

}  // namespace
