/*
 * Checks how the current model is chosen: by level through red_setmodel, by the push and pop
 * stack, or directly by red_setup_model. They work on the globals curr_model, curqlev,
 * red_model_head and red_model_stack. red_setmodel looks for an existing model of the level, so
 * models must be made first.
 */
#include <csignal>

#include "red_testing.h"

using RedModel = RedTest;

namespace {

// One model per level GEO .. MSH; the last made (MSH) is current.
void five_levels() {
  for (int level = GEO_MODEL; level <= MSH_MODEL; ++level) rt::model(static_cast<M_sub_type>(level));
}

}  // namespace

TEST_F(RedModel, SettingAModelOnAnEmptyDatabaseIsRefused) {
  EXPECT_EQ(printed([] { red_setmodel(GEO_MODEL); }),
            "\nRED-W-NOT_INITIALIZED   red_setmodel : Data base is not initialized.  \n");
  EXPECT_EQ(curr_model, nullptr);
  EXPECT_EQ(red_i_emptydb(), 1);
}

TEST_F(RedModel, SettingALevelFindsItsModelAndTheQueryLevel) {
  five_levels();
  Model* msh = curr_model;
  red_setmodel(SDM_MODEL);
  EXPECT_EQ(red_model_level(curr_model), SDM_MODEL);
  EXPECT_EQ(curqlev, 2u);
  EXPECT_NE(curr_model, msh);

  // The current level again: nothing changes, not even the query level.
  red_set_qlevel(7);
  // Had the level been selected anew, curqlev would be back at 2.
  red_setmodel(SDM_MODEL);
  EXPECT_EQ(curqlev, 7u);

  Model* before = curr_model;
  EXPECT_EQ(printed([] { red_setmodel(GEN_MODEL); }),
            "\nRED-W-NO_SM_MODEL   red_setmodel : Cannot set this model type.  \n");
  EXPECT_EQ(curr_model, before);
  Model* got = nullptr;
  red_getcurrmodel(&got);
  EXPECT_EQ(got, before);
}

TEST_F(RedModel, TheStackRestoresLevelsInReverseOrder) {
  five_levels();
  const M_sub_type order[] = {MSH_MODEL, GEO_MODEL, SRG_MODEL, SDV_MODEL, SDM_MODEL};
  for (M_sub_type level : order) {
    red_setmodel(level);
    redPushModel();
  }
  EXPECT_EQ(red_model_stack.stack_size, 8);
  EXPECT_EQ(red_model_stack.stack_ptr, 5);
  // The level pushed last, SDM, is still current, so moving to GEO makes the first pop visible.
  red_setmodel(GEO_MODEL);
  for (int i = 4; i >= 0; --i) {
    redPopModel();
    EXPECT_EQ(red_model_level(curr_model), order[i]) << i;
  }
  Model* last = curr_model;
  redPopModel();  // empty stack: nothing happens
  EXPECT_EQ(curr_model, last);
  EXPECT_EQ(red_model_stack.stack_ptr, 0);
}

TEST_F(RedModel, QueryLevelsStopAtNine) {
  red_set_qlevel(9);
  EXPECT_EQ(curqlev, 9u);
  // The statement runs in a child process, so the abort leaves curqlev at 9 here. The report is
  // matched against the child's stderr, hence the redirected echo_file.
  EXPECT_EXIT(
      {
        echo_file = stderr;
        red_set_qlevel(10);
      },
      testing::KilledBySignal(SIGABRT),
      "\nRED-T-BAD_QUERY_LEVEL   red_q : Number of levels for query has exceeded.  Adjust "
      "'NumQLevs' parameter in module red_q. \n");
  EXPECT_EQ(curqlev, 9u);
}

TEST_F(RedModel, SetupAndResetMoveTheHeadAndTheCurrentModel) {
  five_levels();
  Model* geo = red_model_head.model->m_last;  // made first, so last in the ring
  red_setup_model(geo);
  EXPECT_EQ(red_model_head.model, geo);
  EXPECT_EQ(curr_model, geo);
  red_reset_model();
  EXPECT_EQ(red_model_head.model, nullptr);
  EXPECT_EQ(red_i_emptydb(), 1);
}
