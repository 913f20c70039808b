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

// The refusals of the two mesh-vertex edits.
inline std::string red_no_vertex_report() {
  return red_info_report("RED", "NO_DV_VERTFOUND", "red_delmanif : Cannot delete vertex, could not find one.",
                         nullptr);
}
inline std::string red_child_vertex_report() {
  return red_info_report("RED", "CHILD_VERTEX", "red_delmanif : Cannot delete vertex, this vertex has an",
                         "instance at a higher level.");
}
inline std::string red_move_off_face_report() {
  return red_info_report("RED_DELMANIF", "MOVE_OFF_FACE", "red_move_mv: Cannot move vertex off of its \n",
                         "original face.");
}

// Both checks of the five-level model.
#define EXPECT_MODEL_SOUND()                           \
  do {                                                 \
    EXPECT_EQ(kt::red_check_invariants(), "");         \
    EXPECT_EQ(kt::red_check_level_links(), "");        \
  } while (0)
