#pragma once
// The error reports raised during a test, caught through the error
// package's user routine, and the two model checks run after every
// operation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Err/err.h"
#include "support/red_check.h"

inline std::vector<std::string>& red_reports() {
  static std::vector<std::string> list;
  return list;
}

inline void red_catch_reports() {
  red_reports().clear();
  err_user_action_routine([](const char* rpt) { red_reports().push_back(rpt); });
}

// The report line of an error raised with no parameter at information
// level.
inline std::string red_info_report(const char* facility, const char* mnemonic, const char* text1,
                                   const char* text2) {
  std::string r = std::string(facility) + "-I-" + mnemonic + "   " + text1 + "  ";
  if (text2 != nullptr) r += std::string(text2) + " ";
  return r;
}

// Both checks of the five-level model.
#define EXPECT_MODEL_SOUND()                           \
  do {                                                 \
    EXPECT_EQ(kt::red_check_invariants(), "");         \
    EXPECT_EQ(kt::red_check_level_links(), "");        \
  } while (0)
