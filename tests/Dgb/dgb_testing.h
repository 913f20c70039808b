#pragma once
// Shared by the dialog tests that answer dialogs headless.
#include <gtest/gtest.h>

#include "Dgb/dgb_hook.h"
#include "Ugn/ugn_filebox.h"

namespace dgb_test {

// Starts a test with no answers, an empty journal and no file names
// queued; at the end every queued answer must have been taken.
struct Fresh {
  Fresh() {
    DgbAnswerClear();
    DgbJournalClear();
    UgnClearFileBoxNames();
  }
  ~Fresh() {
    EXPECT_EQ(DgbAnswersLeft(), 0) << "answers not taken";
    DgbAnswerClear();
  }
};

}  // namespace dgb_test
