// The stress-intensity options dialog.
#include "Dgb/dgb_crksif.h"

#include <string>

#include "CrkObj/crk_crack.h"

namespace {

bool opt_answer_set = false;
int opt_answer_accept = 0;
bool opt_answer_has_record = false;
DgbCrkOpt opt_answer{};
int opt_shown = 0;

}  // namespace

int DgbBlockingCrkSIFOpt(_DgbCrkOpt* options) {
  ++opt_shown;
  if (!opt_answer_set) return 1;
  opt_answer_set = false;
  if (!opt_answer_accept) return 0;
  if (opt_answer_has_record && options) *options = opt_answer;
  return 1;
}

void DgbSetCrkSIFOptAnswer(int accept, const _DgbCrkOpt* answer) {
  opt_answer_set = true;
  opt_answer_accept = accept;
  opt_answer_has_record = answer != nullptr;
  if (answer) opt_answer = *answer;
}

int DgbCrkSIFOptCount() { return opt_shown; }
