// The growth-settings dialog answered headless: what reaches the caller on
// Accept and Cancel, the step fields, the sub-dialogs and their per-step
// tables, and the growth file written by Export and read by Import.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dgb/dgb_autoprop.h"
#include "Dgb/dgb_hook.h"
#include "dgb_testing.h"
#include "Dgb/dgb_parmfile.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_echo.h"
#include "support/autoprop_sample.h"
#include "support/tmpdir.h"

namespace {

using dgb_test::Fresh;

using kt::elems_of;
using kt::expect_same;
using kt::ext_of;
using kt::sample;

// Drives the growth-settings dialog from queued answers and checks what ends up in the caller's
// record, the journal and the growth file. The dialog edits a working copy: an accepted sub-dialog
// changes that copy, and the caller sees it once the main dialog is accepted too. Some choices
// open a further value dialog or table at once, so the answers that follow belong to the innermost
// open dialog until an Accept or Cancel closes it. The number and order of the queued buttons
// therefore have to match the nesting.
TEST(DgbAutoPropDialog, ExportWritesTheWorkingCopyImportReadsItBack) {
  Fresh fresh;
  kt::TempDir dir;
  const std::string path = dir.file("growth.txt");
  DgbAutoProp given = sample();
  // Too small for six fixed decimals, which would print it as 0.000000. The file must hold 1e-07
  // so that the exact comparison after reading it back succeeds.
  given.min_extension = 1e-7f;
  DgbAutoProp rec = given;
  // The file name has to be in place before the run, since the Export press is what uses it.
  UgnSetFileBoxName(path.c_str());
  DgbAnswerButton("Export");
  // Export leaves the dialog open, so a second button is needed to end it. Cancel returns 0 and
  // leaves the record alone, yet the file has been written.
  DgbAnswerButton("Cancel");
  ASSERT_EQ(DgbBlockingAutoProp(&rec), 0);
  expect_same(rec, given);
  const std::string text = kt::read_file(path);
  EXPECT_NE(text.find("Number_of_Extension_Values: 3\nExtension_Values: 0.02\n"
                      "Extension_Values: 0.03\nExtension_Values: 0.05\nExtension_Slope: 0.125\n"),
            std::string::npos);
  EXPECT_NE(text.find("Minimum_Extension: 1e-07\n"), std::string::npos);
  // The surface and volume meshing fields are written at their fixed values.
  EXPECT_NE(text.find("Volume_Mesh_Method: 1\nSurface_Mesh_Size: 0\n"
                      "Retain_Front_Edge_Division: 0\nSurface_Mesh_Transition: 1.300000\n"
                      "Surface_Mesh_Boundary_Factor: 0.800000\nVolume_Mesh_Transition: 0.450000\n"),
            std::string::npos);

  // The batch reader takes the file as it is.
  DgbAutoProp batch;
  std::string err;
  ASSERT_EQ(DgbReadCrkGrowthFile(path.c_str(), DGB_PARM_BATCH, &batch, &err), 1) << err;
  EXPECT_EQ(ext_of(batch), ext_of(sample()));
  EXPECT_EQ(batch.min_extension, 1e-7f);

  // Import into a default record and accept: every field the dialog hands
  // back is the exported one; tot_steps and the meshing fields stay.
  DgbAutoProp fresh_rec;
  // A value set by hand, so the check at the end can tell that the import did not replace the step
  // total.
  fresh_rec.tot_steps = 4;
  UgnSetFileBoxName(path.c_str());
  DgbAnswerButton("Import");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingAutoProp(&fresh_rec), 1);
  DgbAutoProp want = given;
  const DgbAutoProp defaults;
  // These six meshing fields are not handed back by the dialog, so the expected record takes them
  // from a default one instead of from the exported settings.
  want.vol_mesh = defaults.vol_mesh;
  want.surf_mesh_size = defaults.surf_mesh_size;
  want.edge_division = defaults.edge_division;
  want.surf_trans = defaults.surf_trans;
  want.surf_bdry = defaults.surf_bdry;
  want.vol_mesh_trans = defaults.vol_mesh_trans;
  expect_same(fresh_rec, want);
  EXPECT_EQ(fresh_rec.tot_steps, 4);
  EXPECT_EQ(fresh_rec.max_ext_size, 3);
}

TEST(DgbAutoPropDialog, ImportOfABadFileChangesNothingAndTheDialogStaysUp) {
  Fresh fresh;
  kt::TempDir dir;
  // The file announces 1000000000 extension values and supplies one. Its earlier lines, such as
  // step 4 of 9, read well, so the test also shows that a failed import leaves no partial result.
  const std::string path =
      dir.write("bad.txt", "Crack_Growth_Model_Parameters\nCurrent_Step: 4\nNumber_of_Steps: 9\n"
                           "SIF_Option: 0\nNumber_of_Points: 24\nPlot_Ks: 0\nPlot_Smooth_Ks: 0\n"
                           "Direction_Option: 0\nExponent: 1\nExtension_Option: 0\n"
                           "Number_of_Extension_Values: 1000000000\nExtension_Values: 0.1\n");
  DgbAutoProp rec = sample();
  UgnSetFileBoxName(path.c_str());
  DgbAnswerButton("Import");
  // The Accept is still answered after the failed import and the call returns 1, which shows that
  // the dialog stayed open.
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingAutoProp(&rec), 1);
  DgbAutoProp want = sample();
  expect_same(rec, want);
}

// Edits in the three sub-dialogs, each accepted, then the main dialog's
// step count and the last button.
void answer_sub_dialogs(const char* last) {
  DgbAnswerButton("Propagation");
  DgbAnswerItem(1, "1");    // direction
  DgbAnswerItem(4, "3.5");  // exponent
  DgbAnswerItem(5, "0");    // constant maximum extension ...
  DgbAnswerItem(1, "0.4");  // ... in its value dialog
  DgbAnswerButton("Accept");
  DgbAnswerButton("Accept");
  DgbAnswerButton("Remeshing");
  DgbAnswerItem(5, "0.2");
  DgbAnswerButton("Accept");
  DgbAnswerButton("SIF's");
  DgbAnswerItem(3, "40");
  DgbAnswerItem(9, "1");
  DgbAnswerButton("Accept");
  // By now the three sub-dialogs are closed, so item 2 is the main dialog's step count.
  DgbAnswerItem(2, "11");
  DgbAnswerButton(last);
}

TEST(DgbAutoPropDialog, CancelAfterAcceptedSubDialogsLeavesTheCaller) {
  Fresh fresh;
  DgbAutoProp rec = sample();
  answer_sub_dialogs("Cancel");
  EXPECT_EQ(DgbBlockingAutoProp(&rec), 0);
  expect_same(rec, sample());

  // The same edits accepted reach the caller.
  answer_sub_dialogs("Accept");
  ASSERT_EQ(DgbBlockingAutoProp(&rec), 1);
  EXPECT_EQ(rec.dir_model, 1);
  EXPECT_FLOAT_EQ(rec.power, 3.5f);
  EXPECT_EQ(rec.max_ext_opt, 0);
  EXPECT_EQ(ext_of(rec), std::vector<float>{0.4f});
  EXPECT_FLOAT_EQ(rec.transition, 0.2f);
  EXPECT_EQ(rec.num_geom_pts, 40);
  EXPECT_EQ(rec.end_sifs_option, 1);
  EXPECT_EQ(rec.num_steps, 11);
  // Not edited here, so the sample's current step stays.
  EXPECT_EQ(rec.cur_step, 2);
  EXPECT_EQ(rec.tot_steps, sample().tot_steps);
  EXPECT_EQ(elems_of(rec), (std::vector<int>{12, 14}));  // remeshing kept its table
}

TEST(DgbAutoPropDialog, StepFieldsEmptyOrUnreadable) {
  struct Case {
    const char* steps;
    const char* step;
    int want_steps, want_step;
  };
  // Empty or blank text gives 0 steps and step 1, while unreadable text keeps the sample's 7 and
  // 2. The two fields are judged separately: "12" with an empty step gives 12 and 1.
  const Case cases[] = {{"", "", 0, 1}, {"  ", "3", 0, 3}, {"x", "y", 7, 2}, {"12", "", 12, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.steps) + "|" + c.step);
    Fresh fresh;
    DgbAutoProp rec = sample();
    DgbAnswerItem(2, c.steps);
    DgbAnswerItem(4, c.step);
    DgbAnswerButton("Accept");
    ASSERT_EQ(DgbBlockingAutoProp(&rec), 1);
    EXPECT_EQ(rec.num_steps, c.want_steps);
    EXPECT_EQ(rec.cur_step, c.want_step);
  }
}

TEST(DgbAutoPropDialog, UserTableShowsFiveOfSeventeenRowsAndSkipsBlankRows) {
  Fresh fresh;
  DgbAutoProp rec;
  std::vector<float> twelve;
  for (int i = 1; i <= 12; ++i) twelve.push_back(0.01f * float(i));
  // Twelve values make a table of 17 rows, leaving five blank rows at the end for new entries.
  DgbAutoPropSetMaxExt(&rec, 12, twelve.data());
  DgbAnswerButton("Propagation");
  DgbAnswerItem(5, "2");           // user defined: the table opens
  DgbAnswerCell(0, 3, 1, "");      // row 3 emptied
  DgbAnswerCell(0, 16, 1, "0.5");  // rows 13 to 15 left blank
  DgbAnswerCell(0, 17, 1, "abc");  // reads as 0
  // Three Accepts close the table, the Propagation dialog and the main dialog, in that order.
  DgbAnswerButton("Accept");
  DgbAnswerButton("Accept");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingAutoProp(&rec), 1);
  EXPECT_NE(DgbJournal().find("  rows 17 shown 5\n"), std::string::npos) << DgbJournal();
  std::vector<float> want = twelve;
  // Row 3 is index 2, the value 0.03. Twelve less that one, plus 0.5 from row 16 and 0 from row
  // 17, gives 13; the blank rows leave no gaps.
  want.erase(want.begin() + 2);
  want.push_back(0.5f);
  want.push_back(0.0f);
  ASSERT_EQ(rec.n_max_values, 13);
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(ext_of(rec)[i], want[i], 1e-6f) << i;
  EXPECT_EQ(rec.max_ext_opt, 2);
}

// Blanking a whole table does not produce an empty list: the first former entry survives, 0.02 of
// the three extensions and 12 of the two element counts.
TEST(DgbAutoPropDialog, EmptiedTablesLeaveTheFirstEntry) {
  Fresh fresh;
  DgbAutoProp rec = sample();
  DgbAnswerButton("Propagation");
  DgbAnswerItem(5, "2");
  for (int row = 1; row <= 3; ++row) DgbAnswerCell(0, row, 1, "");
  DgbAnswerButton("Accept");
  DgbAnswerButton("Accept");
  DgbAnswerButton("Remeshing");
  DgbAnswerItem(2, "3");
  for (int row = 1; row <= 2; ++row) DgbAnswerCell(0, row, 1, "");
  DgbAnswerButton("Accept");
  DgbAnswerButton("Accept");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingAutoProp(&rec), 1);
  EXPECT_NE(DgbJournal().find("  rows 8 shown 4\n"), std::string::npos);
  EXPECT_EQ(ext_of(rec), std::vector<float>{0.02f});
  EXPECT_EQ(elems_of(rec), std::vector<int>{12});
}

TEST(DgbAutoPropDialog, ElementCountOptions) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> value_items;  // empty: no value dialog
    int option;
    std::vector<int> want;
    float want_slope;
  };
  // The sample's counts are 12 and 14. The default option cuts them to the first, the others
  // replace them with the typed value, and the slope changes from 1.5 just for linear.
  const std::vector<Case> cases = {
      {"default", {}, 0, {12}, 1.5f},
      {"constant", {{1, "9"}}, 1, {9}, 1.5f},
      {"linear", {{1, "8"}, {3, "3"}}, 2, {8}, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh fresh;
    DgbAutoProp rec = sample();
    DgbAnswerButton("Remeshing");
    DgbAnswerItem(2, std::to_string(c.option).c_str());
    // The default option opens no value dialog. An Accept queued for it would close the Remeshing
    // dialog instead and shift the later answers by one.
    if (!c.value_items.empty()) {
      for (const auto& [item, text] : c.value_items) DgbAnswerItem(item, text);
      DgbAnswerButton("Accept");
    }
    DgbAnswerButton("Accept");
    DgbAnswerButton("Accept");
    ASSERT_EQ(DgbBlockingAutoProp(&rec), 1);
    EXPECT_EQ(rec.num_elem_opt, c.option);
    EXPECT_EQ(elems_of(rec), c.want);
    EXPECT_EQ(rec.elem_slope, c.want_slope);
  }
}

// Cancels at two depths. The 9 is lost with its own value dialog although Propagation is accepted;
// the 99 is accepted in its value dialog but lost when Remeshing around it is cancelled.
TEST(DgbAutoPropDialog, CancelledValueDialogAndSubDialogKeepTheLists) {
  Fresh fresh;
  DgbAutoProp rec = sample();
  DgbAnswerButton("Propagation");
  DgbAnswerItem(5, "1");  // linear: its dialog is cancelled
  DgbAnswerItem(1, "9");
  DgbAnswerButton("Cancel");
  DgbAnswerButton("Accept");
  DgbAnswerButton("Remeshing");
  DgbAnswerItem(2, "1");
  DgbAnswerItem(1, "99");
  DgbAnswerButton("Accept");
  DgbAnswerButton("Cancel");  // the remeshing dialog itself
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingAutoProp(&rec), 1);
  // Option 1 is in force after Propagation is accepted, while the list and the slope stay as they
  // were.
  EXPECT_EQ(rec.max_ext_opt, 1);
  EXPECT_EQ(ext_of(rec), ext_of(sample()));
  EXPECT_EQ(rec.max_slope, sample().max_slope);
  EXPECT_EQ(elems_of(rec), elems_of(sample()));
  EXPECT_EQ(rec.num_elem_opt, sample().num_elem_opt);
}

TEST(DgbAutoPropDialog, BatchRunAnswersCancelUnshown) {
  Fresh fresh;
  DgbAutoProp rec = sample();
  // The counter is compared before and after, because a return of 0 alone would not tell an
  // unshown dialog from a cancelled one.
  const int shown = DgbAutoPropCount();
  const int keep = batch_run;
  batch_run = 1;
  EXPECT_EQ(DgbBlockingAutoProp(&rec), 0);
  // Put back before the checks so that the flag does not reach the tests that follow.
  batch_run = keep;
  EXPECT_EQ(DgbAutoPropCount(), shown);
  expect_same(rec, sample());
}

}  // namespace
