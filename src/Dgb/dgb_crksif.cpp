// The blocking message box and the stress-intensity options dialog.
#include "Dgb/dgb_crksif.h"

#include <string>

#include "CrkObj/crk_crack.h"

namespace {

bool msg_answer_set = false;
int msg_answer = 0;
int msg_shown = 0;
std::string msg_text;

bool opt_answer_set = false;
int opt_answer_accept = 0;
bool opt_answer_has_record = false;
DgbCrkOpt opt_answer{};
int opt_shown = 0;

}  // namespace

int DgbBlockingMessage(const char* const* lines, const char* const* buttons) {
  ++msg_shown;
  msg_text.clear();
  for (int i = 0; lines && lines[i]; ++i) {
    if (i > 0) msg_text += '\n';
    msg_text += lines[i];
  }
  int n_buttons = 0;
  while (buttons && buttons[n_buttons]) ++n_buttons;
  if (n_buttons == 0) n_buttons = 1;
  int answer = 0;
  if (msg_answer_set) {
    msg_answer_set = false;
    answer = msg_answer;
  }
  return answer >= 0 && answer < n_buttons ? answer : 0;
}

void DgbSetMessageAnswer(int button) {
  msg_answer_set = true;
  msg_answer = button;
}

int DgbMessageCount() { return msg_shown; }
const char* DgbMessageLastText() { return msg_text.c_str(); }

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
