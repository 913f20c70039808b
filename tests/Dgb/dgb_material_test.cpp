// The material dialogs run headless: the add dialog's kind buttons, the
// property dialog of each kind, the material coordinate system of the
// orthotropic kinds, and the temperature tables they never touch.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Dgb/dgb_material.h"
#include "Dgb/dgb_material_export.h"
#include "Dgb/dgb_material_file.h"
#include "Dgb/dgb_message.h"
#include "dgb_testing.h"
#include "support/tmpdir.h"

namespace {

using dgb_test::Fresh;

// Queues the answers a user would give, runs one blocking dialog call or export callback, and then
// checks the record and the journal the dialog wrote. The order matters: answers, file-box names
// and coordinate-system procs must be in place before the call, which uses them while it runs. In
// a journal line such as "  [2] mat_2" the bracket holds the item number and the rest is the text
// shown. journal_has ties its match to the line's end only, so a text that begins in mid-line also
// counts.
bool journal_has(const std::string& line) {
  return DgbJournal().find(line + "\n") != std::string::npos;
}

TEST(DgbMaterial, AddDialogKindButtonsAndCancel) {
  const struct {
    const char* button;
    int result, mat_type;
  } cases[] = {{"Elast Iso", 1, 0}, {"Plast Iso", 1, 1}, {"Elast Ortho", 1, 2},
               {"Plast Ortho", 1, 3}, {"Cancel", 0, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Fresh fresh;
    char proposed[] = "mat_2";
    DgbMP mp{};
    mp.name = proposed;
    mp.id = 2;
    // No button sets kind 9, so the Cancel case can show that mat_type was left alone.
    mp.mat_type = 9;
    mp.le_iso.ref_mat.young_modulus = 5;
    DgbAnswerItem(2, "titanium");
    DgbAnswerButton(c.button);
    EXPECT_EQ(DgbBlockingAddMP(&mp), c.result);
    EXPECT_EQ(mp.mat_type, c.mat_type);
    EXPECT_STREQ(mp.name, c.result ? "titanium" : "mat_2");
    EXPECT_EQ(mp.id, 2);
    EXPECT_FLOAT_EQ(mp.le_iso.ref_mat.young_modulus, 5);
    // The proposed name is journalled as first shown, so it is found even where titanium was typed
    // over it. The 2 in brackets is the item, not mp.id.
    EXPECT_TRUE(journal_has("  [2] mat_2")) << DgbJournal();
  }
}

TEST(DgbMaterial, EditOfAnUnknownKindShowsNothing) {
  Fresh fresh;
  DgbMP mp{};
  mp.mat_type = 7;
  DgbAnswerButton("Accept");
  EXPECT_EQ(DgbBlockingEditMP(&mp), 0);
  EXPECT_EQ(DgbJournal(), "");
  // The queued Accept found no dialog to end and is dropped, so that it cannot answer one in a
  // later test.
  DgbAnswerClear();
}

// Each kind edits its own sub-record through the edit dialog; "Temperature"
// neither ends the dialog nor changes anything, and the temperature table
// comes back as it went in, after Accept and after Cancel.
TEST(DgbMaterial, PropertyDialogsEditTheReferenceRowOnly) {
  dgbLEIsoMat le_rows[2] = {{1, 2, 3, 4, 5, 6, 7, 20}, {8, 9, 10, 11, 12, 13, 14, 300}};
  const struct {
    int mat_type, item;
    const char* title;
  } cases[] = {{0, 2, "Elastic Isotropic Material"},
               {1, 6, "Elastic Plastic Isotropic Material"},
               {2, 4, "Elastic Orthotropic Material"},
               {3, 16, "Elastic Plastic Orthotropic Material"}};
  for (const auto& c : cases) {
    for (const char* end : {"Accept", "Cancel"}) {
      SCOPED_TRACE(std::string(c.title) + " " + end);
      Fresh fresh;
      DgbMP mp{};
      mp.mat_type = c.mat_type;
      mp.le_iso = {le_rows[0], 2, le_rows};
      // These three get a count but keep a null table pointer, which works only as long as the
      // dialogs do not walk the table.
      mp.ep_iso.num_temp = 3;
      mp.le_ortho.num_temp = 4;
      mp.ep_ortho.num_temp = 5;
      DgbAnswerItem(c.item, "4.5");
      DgbAnswerButton("Temperature");
      DgbAnswerButton(end);
      const bool accept = std::strcmp(end, "Accept") == 0;
      EXPECT_EQ(DgbBlockingEditMP(&mp), accept ? 1 : 0);
      EXPECT_TRUE(journal_has("dialog " + std::string(c.title))) << DgbJournal();
      // The values stand in the order of the kinds, so index k belongs to kind k. Kind 2 with
      // Accept must give 1, 0, 4.5, 0; with Cancel all four keep their start values.
      const float got[4] = {mp.le_iso.ref_mat.young_modulus, mp.ep_iso.ref_mat.sigma_eff,
                            mp.le_ortho.ref_mat.E22, mp.ep_ortho.ref_mat.v23};
      const float start[4] = {1, 0, 0, 0};
      for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(got[k], k == c.mat_type && accept ? 4.5f : start[k]) << k;
      EXPECT_EQ(mp.le_iso.num_temp, 2);
      // The pointer itself is compared, so swapping in a copy of the table would fail too. Row 0
      // keeps 1 even when its copy in ref_mat becomes 4.5.
      EXPECT_EQ(mp.le_iso.temp_data, le_rows);
      EXPECT_EQ(mp.ep_iso.num_temp, 3);
      EXPECT_EQ(mp.le_ortho.num_temp, 4);
      EXPECT_EQ(mp.ep_ortho.num_temp, 5);
      EXPECT_FLOAT_EQ(le_rows[1].ref_temp, 300);
      EXPECT_FLOAT_EQ(le_rows[0].young_modulus, 1);
    }
  }
}

TEST(DgbMaterial, PoissonRatios23And13AreSeparateFields) {
  Fresh fresh;
  dgbEPOrtho rec{};
  rec.ref_mat.harden_name = nullptr;
  DgbAnswerItem(16, "0.23");
  DgbAnswerItem(18, "0.13");
  DgbAnswerItem(22, "curve_1");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingEP_ORTHO(&rec), 1);
  EXPECT_FLOAT_EQ(rec.ref_mat.v23, 0.23f);
  EXPECT_FLOAT_EQ(rec.ref_mat.v13, 0.13f);
  EXPECT_FLOAT_EQ(rec.ref_mat.v12, 0);
  EXPECT_STREQ(rec.ref_mat.harden_name, "curve_1");
}

// The coordinate-system table the tests stand in for: systems 3 "ply" and
// 5 "hoop"; the list answers the next queued choice.
int next_choice = -1;
// With -1, the list left, or a number it does not know, name stays as it was; the caller has to go
// by the returned number.
int choose(std::string* name) {
  const int cs = next_choice;
  if (cs == 3) *name = "ply";
  if (cs == 5) *name = "hoop";
  return cs;
}
// A false result makes the dialog show the default global label, as the case with system 9
// expects, while the record keeps its number.
bool name_of(int cs, std::string* name) {
  if (cs == 3) *name = "ply";
  else if (cs == 5) *name = "hoop";
  else return false;
  return true;
}

TEST(DgbMaterial, MaterialCoordinateSystem) {
  DgbSetMaterialCSProcs(choose, name_of);
  // The label follows a pick at once, but the record takes it only on Accept: picking 5 from 0
  // shows hoop, and Cancel still leaves cs_num 0.
  const struct {
    const char* what;
    int start;         // the record's cs_num
    int pick;          // -2: the button is not pressed; -1: list left
    const char* end;
    const char* shown;  // label at the start
    const char* after;  // label after the press (null: none journalled)
    int expect;
  } cases[] = {
      {"global, accepted untouched", 0, -2, "Accept", "default global sys", nullptr, 0},
      {"picked then cancelled", 0, 5, "Cancel", "default global sys", "hoop", 0},
      {"picked and accepted", 3, 5, "Accept", "ply", "hoop", 5},
      {"list left", 3, -1, "Accept", "ply", nullptr, 3},
      {"unknown system kept", 9, -2, "Accept", "default global sys", nullptr, 9},
  };
  for (int button : {DGB_LE_ORTHO_CS_BUTTON, DGB_EP_ORTHO_CS_BUTTON}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(button));
      Fresh fresh;
      next_choice = c.pick;
      if (c.pick != -2) DgbAnswerItem(button, "");
      DgbAnswerButton(c.end);
      const std::string label = "  [" + std::to_string(button) + "] ";
      int cs = 0;
      if (button == DGB_LE_ORTHO_CS_BUTTON) {
        dgbLEOrtho rec{};
        rec.cs_num = c.start;
        DgbBlockingLE_ORTHO(&rec);
        cs = rec.cs_num;
      } else {
        dgbEPOrtho rec{};
        rec.cs_num = c.start;
        DgbBlockingEP_ORTHO(&rec);
        cs = rec.cs_num;
      }
      EXPECT_EQ(cs, c.expect);
      const std::string& j = DgbJournal();
      // The first label line comes from the opening dialog, a second one only from a pick. Each
      // text is compared with its newline, so a longer name that starts with ply would not pass.
      const size_t first = j.find(label);
      ASSERT_NE(first, std::string::npos) << j;
      EXPECT_EQ(j.substr(first + label.size(), std::strlen(c.shown) + 1),
                std::string(c.shown) + "\n");
      const size_t second = j.find(label, first + 1);
      if (c.after) {
        ASSERT_NE(second, std::string::npos) << j;
        EXPECT_EQ(j.substr(second + label.size(), std::strlen(c.after) + 1),
                  std::string(c.after) + "\n");
      } else {
        EXPECT_EQ(second, std::string::npos) << j;
      }
    }
  }
  // The procs stay set between dialogs, so they are cleared before other tests open one.
  DgbSetMaterialCSProcs(nullptr, nullptr);
}

// Each export callback writes the material as a file of its own kind from
// that kind's sub-record, whatever kind the record has; a cancelled file
// writes nothing and a refused material is shown in a message.
TEST(DgbMaterial, ExportCallbacksWriteTheMaterialFileOfTheirKind) {
  kt::TempDir dir;
  char name[] = "alloy";
  DgbMP mp{};
  mp.name = name;
  mp.id = 3;
  mp.mat_type = 1;
  // No table is given, so each file holds the reference row alone and the block counts are 1. Each
  // sub-record has its own marked field, which shows what the file was written from.
  mp.le_iso.ref_mat.young_modulus = 7e10f;
  mp.ep_iso.ref_mat.sigma_eff = 2.5e8f;
  mp.le_ortho.ref_mat.E22 = 9e9f;
  mp.le_ortho.cs_num = 2;
  mp.ep_ortho.ref_mat.CTOAc2 = 4.5f;
  const struct {
    void (*callback)(Widget, XtPointer, int);
    int kind;
    const char* header;
    const char* block;
  } cases[] = {
      {LeIsoExportCallback, 0, "Material:  3  alloy  ISOLE\n", "EX 1\n7e+10 \n"},
      {EpIsoExportCallback, 1, "Material:  3  alloy  ISOEP\n", "YIELD 1\n2.5e+08 \n"},
      {LeOrthoExportCallback, 2, "Material:  3  alloy  ORTHOLE\nCS_NUM 2\n", "EY 1\n9e+09 \n"},
      {EpOrthoExportCallback, 3, "Material:  3  alloy  ORTHOEP\n", "CTOA2 1\n4.5 \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    Fresh fresh;
    const std::string path = dir.file("export" + std::to_string(c.kind) + ".mat");
    UgnSetFileBoxName(path.c_str());
    c.callback(nullptr, &mp, 0);
    const std::string text = kt::read_file(path);
    EXPECT_EQ(text.rfind(c.header, 0), 0u) << text;
    EXPECT_NE(text.find(c.block), std::string::npos) << text;
    // Only the copy changes kind, giving the text the writer makes for c.kind. The header and
    // block checks above use fixed text, so they do not depend on the writer being right.
    DgbMP as_kind = mp;
    as_kind.mat_type = c.kind;
    std::string expect, err;
    ASSERT_TRUE(DgbMaterialFileText(&as_kind, &expect, &err)) << err;
    EXPECT_EQ(text, expect);
    EXPECT_EQ(mp.mat_type, 1);  // the record keeps its kind
  }
  {
    Fresh fresh;
    // A null name stands for a file box that was cancelled.
    UgnSetFileBoxName(nullptr);
    LeIsoExportCallback(nullptr, &mp, 0);
    EXPECT_NE(DgbJournal().find("  file cancelled"), std::string::npos) << DgbJournal();
  }
  {
    Fresh fresh;
    char blank[] = "two words";
    DgbMP bad = mp;
    bad.name = blank;
    const std::string path = dir.file("refused.mat");
    UgnSetFileBoxName(path.c_str());
    // The count is taken first, since messages from earlier cases may be in it.
    const int shown = DgbMessageCount();
    DgbSetMessageAnswer(0);
    EpOrthoExportCallback(nullptr, &bad, 0);
    EXPECT_EQ(DgbMessageCount(), shown + 1);
    EXPECT_NE(std::string(DgbMessageLastText()).find("is not one word"), std::string::npos);
    FILE* fp = std::fopen(path.c_str(), "r");
    EXPECT_EQ(fp, nullptr);
    if (fp) std::fclose(fp);
  }
}

}  // namespace
