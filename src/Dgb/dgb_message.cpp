// The blocking message.
#include "Dgb/dgb_message.h"

#include <string>
#include <vector>

#include "Ugn/ugn_dialog.h"
#include "Utl/utl_echo.h"

namespace {

bool answer_set = false;
int answer_first = 0;
int shown = 0;
std::string last_text;

}  // namespace

int DgbBlockingMessage(int n_lines, const char* const* lines, const char* button1,
                       const char* button2) {
  std::vector<std::string> text;
  last_text.clear();
  for (int i = 0; i < n_lines; ++i) {
    text.emplace_back(lines[i] ? lines[i] : "");
    if (i) last_text += '\n';
    last_text += text.back();
  }
  ++shown;
  if (answer_set) {
    answer_set = false;
    return answer_first || !button2 ? 1 : 0;
  }
  if (batch_run) return button2 ? 0 : 1;
  std::vector<std::string> choices = {button1 ? button1 : "Ok"};
  if (button2) choices.emplace_back(button2);
  const int c = UgnBlockingChoiceDialog(text, choices);
  if (c == 0 || !button2) return 1;
  return 0;
}

void DgbSetMessageAnswer(int first) {
  answer_set = true;
  answer_first = first;
}

int DgbMessageCount() { return shown; }
const char* DgbMessageLastText() { return last_text.c_str(); }
