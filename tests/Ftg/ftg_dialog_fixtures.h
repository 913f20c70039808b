#pragma once
// Shared pieces of the fatigue dialog tests: the centre-crack history file,
// file lines, and the answer queue each test starts and ends with.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Dgb/dgb_hook.h"
#include "Ugn/ugn_filebox.h"

namespace ftgt {

// A centre crack: K = 10 sqrt(pi a) at a = 0.05 … 1.0, Paris C = 1e-9,
// n = 3, R = 0, initial size 0.2.
inline std::string centre_crack_hst() {
  std::ostringstream s;
  s << "centre crack\nparis: 1e-9 3 0 steel\nconstant_amp: 0\ninitial_size: 0.2\n%%\n";
  for (int i = 1; i <= 20; ++i) s << 0.05 * i << " " << 10 * std::sqrt(M_PI * 0.05 * i) << "\n0\n";
  s << "%%\n";
  return s.str();
}

inline std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Starts with no answers, journal or file names queued and counts dialogs
// nobody answered; at the end every answer must have been taken and every
// dialog answered.
class DialogAnswers {
public:
  DialogAnswers() {
    unanswered() = 0;
    DgbSetUnansweredHook([](const char*) { ++unanswered(); });
    DgbAnswerClear();
    DgbJournalClear();
    UgnClearFileBoxNames();
  }
  ~DialogAnswers() {
    EXPECT_EQ(DgbAnswersLeft(), 0) << "answers not taken";
    EXPECT_EQ(unanswered(), 0) << "dialogs without an answer";
    DgbAnswerClear();
    DgbSetUnansweredHook(nullptr);
  }
  DialogAnswers(const DialogAnswers&) = delete;
  static int& unanswered() {
    static int n = 0;
    return n;
  }
};

}  // namespace ftgt
