// The run dialog and the one-value dialog answered by a test's scripted
// answers, and the answers of a batch run.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Dgb/dgb.h"
#include "Dgb/dgb_runzam.h"
#include "Utl/utl_echo.h"

namespace {

struct BatchRun {
  int saved = batch_run;
  BatchRun() { batch_run = 1; }
  ~BatchRun() { batch_run = saved; }
};

TEST(DgbRunZAM, ScriptedAnswerStoresChoicesAndName) {
  BatchRun batch;
  char name[80] = "plate.zam";
  DgbRunZAM run{name, 1, 0, 0, 0, 0, 1};
  char answer_name[] = "other.zam";
  const DgbRunZAM answer{answer_name, 0, 1, 1, 0, 1, 0};
  const int shown = DgbRunZAMCount();
  DgbSetRunZAMAnswer(1, &answer);
  ASSERT_EQ(DgbBlockingRunZAM(&run, int(sizeof name)), 1);
  EXPECT_EQ(DgbRunZAMCount(), shown + 1);
  EXPECT_EQ(run.zam_file, name);  // the caller's buffer, rewritten
  EXPECT_STREQ(name, "other.zam");
  EXPECT_EQ(run.solv, 0);
  EXPECT_EQ(run.core, 1);
  EXPECT_EQ(run.quad_t, 1);
  EXPECT_EQ(run.conform, 1);
  EXPECT_EQ(run.stress_out, 0);
  // The preset is kept for the caller's checks.
  EXPECT_STREQ(DgbRunZAMLastPreset()->zam_file, "plate.zam");
  EXPECT_EQ(DgbRunZAMLastPreset()->solv, 1);
}

TEST(DgbRunZAM, CancelTooLongNameAndBatchChangeNothing) {
  BatchRun batch;
  char name[8] = "a.zam";
  DgbRunZAM run{name, 1, 0, 0, 0, 0, 1};
  DgbSetRunZAMAnswer(0, nullptr);
  EXPECT_EQ(DgbBlockingRunZAM(&run, int(sizeof name)), 0);
  char long_name[] = "a_much_longer_name.zam";
  const DgbRunZAM answer{long_name, 0, 0, 0, 0, 0, 0};
  DgbSetRunZAMAnswer(1, &answer);
  EXPECT_EQ(DgbBlockingRunZAM(&run, int(sizeof name)), 0);
  EXPECT_STREQ(name, "a.zam");
  EXPECT_EQ(run.solv, 1);
  // Without a scripted answer a batch run answers "cancelled" unseen.
  const int shown = DgbRunZAMCount();
  EXPECT_EQ(DgbBlockingRunZAM(&run, int(sizeof name)), 0);
  EXPECT_EQ(DgbRunZAMCount(), shown);
  // An answer without a name keeps the caller's.
  const DgbRunZAM no_name{nullptr, 0, 0, 1, 1, 0, 1};
  DgbSetRunZAMAnswer(1, &no_name);
  EXPECT_EQ(DgbBlockingRunZAM(&run, int(sizeof name)), 1);
  EXPECT_STREQ(name, "a.zam");
  EXPECT_EQ(run.zam_file, name);
  EXPECT_EQ(run.flex, 1);
}

TEST(DgbFloatValue, ScriptedAcceptCancelAndBatch) {
  BatchRun batch;
  DgbFloatValue v{1.0f, "DEFORMATION MAGNIFICATION FACTOR"};
  DgbSetFloatValueAnswer(1, 2.5f);
  EXPECT_EQ(DgbBlockingFloatValue(&v), 1);
  EXPECT_FLOAT_EQ(v.float_value, 2.5f);
  EXPECT_STREQ(DgbFloatValueLastLabel(), "DEFORMATION MAGNIFICATION FACTOR");
  DgbSetFloatValueAnswer(0, 9.0f);
  EXPECT_EQ(DgbBlockingFloatValue(&v), 0);
  EXPECT_FLOAT_EQ(v.float_value, 2.5f);
  const int shown = DgbFloatValueCount();
  EXPECT_EQ(DgbBlockingFloatValue(&v), 0);
  EXPECT_EQ(DgbFloatValueCount(), shown);
}

}  // namespace
