// The blocking message box.
#include "Dgb/dgb_message.h"

#include <string>
#include <vector>

#include "Ugn/ugn_dialog.h"
#include "Utl/utl_echo.h"

namespace {

bool answer_set = false;
int answer_button = 0;
int shown = 0;
std::string last_text;

}  // namespace

int DgbBlockingMessage(const char* const* lines, const char* const* buttons) {
  std::vector<std::string> text;
  last_text.clear();
  for (int i = 0; lines && lines[i]; ++i) {
    text.emplace_back(lines[i]);
    if (i) last_text += '\n';
    last_text += text.back();
  }
  std::vector<std::string> choices;
  for (int i = 0; buttons && buttons[i]; ++i) choices.emplace_back(buttons[i]);
  if (choices.empty()) choices.emplace_back("Ok");
  ++shown;
  if (answer_set) {
    answer_set = false;
    return answer_button >= 0 && answer_button < int(choices.size()) ? answer_button : -1;
  }
  if (batch_run) return -1;
  return UgnBlockingChoiceDialog(text, choices);
}

void DgbSetMessageAnswer(int button) {
  answer_set = true;
  answer_button = button;
}

int DgbMessageCount() { return shown; }
const char* DgbMessageLastText() { return last_text.c_str(); }
