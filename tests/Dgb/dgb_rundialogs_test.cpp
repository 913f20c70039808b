// The solver and ANSYS run dialogs answered headless: Export writes the
// parameter file from the edited values, Import loads one into the dialog
// and the caller's record at once, Cancel keeps what Import did.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Dgb/dgb_hook.h"
#include "dgb_testing.h"
#include "Dgb/dgb_rundialogs.h"
#include "Dgb/dgb_runzam.h"
#include "Ugn/ugn_filebox.h"
#include "support/tmpdir.h"

namespace {

using dgb_test::Fresh;

TEST(DgbRunZAMDialog, ExportWritesTheEditedValuesImportReadsThemBack) {
  Fresh fresh;
  kt::TempDir dir;
  const std::string path = dir.file("zam.par");
  char name[80] = "plate.zam";
  DgbRunZAM run{name, 0, 1, 0, 1, 0, 0};
  // Edit to {1, 0, 1, 0, 1, 1}, export, then cancel: the export stored the
  // edited values in the record.
  UgnSetFileBoxName(path.c_str());
  for (auto [item, v] : {std::pair{4, "1"}, {6, "0"}, {8, "0"}, {10, "1"}, {12, "1"}, {14, "1"}})
    DgbAnswerItem(item, v);
  DgbAnswerButton("Export");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingRunZAM(&run, int(sizeof name)), 0);
  EXPECT_EQ(kt::read_file(path),
            "ZAM_Parameters\nSolver: 1\nIn_Memory: 0\nLinear_Elements: 1\nFlex_Sets: 0\n"
            "Conforming_Integration: 1\nStress_Output: 1\n");
  EXPECT_EQ(run.solv, 1);
  EXPECT_EQ(run.stress_out, 1);

  // Import into other values gives them back; the command file name stays.
  DgbRunZAM other{name, 0, 1, 0, 1, 0, 0};
  std::strcpy(name, "other.zam");
  UgnSetFileBoxName(path.c_str());
  DgbAnswerButton("Import");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingRunZAM(&other, int(sizeof name)), 1);
  EXPECT_EQ(other.zam_file, name);
  EXPECT_STREQ(name, "other.zam");
  const int want[] = {1, 0, 1, 0, 1, 1};
  const int got[] = {other.solv, other.core, other.quad_t, other.flex, other.conform,
                     other.stress_out};
  EXPECT_EQ(std::memcmp(want, got, sizeof want), 0);
}

TEST(DgbRunZAMDialog, ShortFileSetsTheFirstValuesCancelKeepsTheImport) {
  Fresh fresh;
  kt::TempDir dir;
  const std::string path =
      dir.write("three", "ZAM_Parameters\nSolver: 0\nIn_Memory: 1\nLinear_Elements: 1\n");
  char name[80] = "a.zam";
  DgbRunZAM run{name, 1, 0, 0, 1, 1, 1};
  UgnSetFileBoxName(path.c_str());
  DgbAnswerButton("Import");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingRunZAM(&run, int(sizeof name)), 0);
  EXPECT_EQ(run.solv, 0);
  EXPECT_EQ(run.core, 1);
  EXPECT_EQ(run.quad_t, 1);
  EXPECT_EQ(run.flex, 1);
  EXPECT_EQ(run.conform, 1);
  EXPECT_EQ(run.stress_out, 1);
  EXPECT_STREQ(name, "a.zam");
  // A cancelled file box changes nothing and the dialog goes on.
  UgnSetFileBoxName(nullptr);
  DgbAnswerButton("Import");
  DgbAnswerItem(4, "1");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingRunZAM(&run, int(sizeof name)), 1);
  EXPECT_EQ(run.solv, 1);
}

TEST(DgbRunFEMDialog, NineLinesEmptyModelRoundTripsLongTextRefused) {
  Fresh fresh;
  kt::TempDir dir;
  const std::string path = dir.file("fem.par");
  DgbRunFEM run;
  run.executable = "ansys81";
  run.license = "prf";
  run.memory = 512;
  run.db_mem = 256;
  UgnSetFileBoxName(path.c_str());
  DgbAnswerItem(16, "1");
  DgbAnswerItem(12, "1");
  DgbAnswerButton("Export");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingRunFEM(&run), 1);
  EXPECT_EQ(kt::read_file(path),
            "FEM_Parameters\nANSYS_executable: ansys81\nProduct_license: prf\nModel: \n"
            "Memory: 512\nDatabase_memory: 256\nWrite_material: 1\nWrite_CS: 0\nSolver: 1\n");
  EXPECT_EQ(run.solver, 1);
  EXPECT_EQ(run.model, "");

  DgbRunFEM back;
  back.model = "old.db";
  UgnSetFileBoxName(path.c_str());
  DgbAnswerButton("Import");
  DgbAnswerButton("Accept");
  ASSERT_EQ(DgbBlockingRunFEM(&back), 1);
  EXPECT_EQ(back.executable, "ansys81");
  EXPECT_EQ(back.license, "prf");
  EXPECT_EQ(back.model, "");
  EXPECT_EQ(back.memory, 512);
  EXPECT_EQ(back.out_mat, 1);
  EXPECT_EQ(back.solver, 1);

  // A 300-character model name is refused: the dialog stays open and the
  // record keeps its model.
  DgbAnswerItem(6, std::string(300, 'm').c_str());
  DgbAnswerButton("Accept");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingRunFEM(&back), 0);
  EXPECT_EQ(back.model, "");
}

}  // namespace
