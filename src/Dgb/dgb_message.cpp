// The blocking message box.
#include "Dgb/dgb_message.h"

#include <string>
#include <vector>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_hook.h"
#include "Xtk/FacFrame.h"
#include "Xtk/RealEstMngr.h"

namespace {

// Also counts messages that a batch run answers without showing them.
int shown = 0;
std::string last_text;

// Adds 1 so that button 0 ends the form with code 1, leaving 0 to mean no button; the headless
// branch below subtracts it again.
void pressed(Widget, XtPointer client, int index) { dgb_form_end((DgbForm*)client, index + 1); }

}  // namespace

int DgbBlockingMessage(const char* const* lines, const char* const* buttons) {
  last_text.clear();
  for (int i = 0; lines && lines[i]; ++i) {
    if (i) last_text += '\n';
    last_text += lines[i];
  }
  const bool acknowledge = !buttons || !buttons[0];
  // Closed without a button: -1; an acknowledge box has only one answer.
  const int cancel = acknowledge ? 0 : -1;
  DgbForm f{};
  f.title = "message";
  std::vector<FacButtonItem> table;
  if (acknowledge) table.push_back({"Acknowledge", pressed, &f});
  for (int i = 0; !acknowledge && buttons[i]; ++i) table.push_back({buttons[i], pressed, &f});
  // Taken only once the table is full, since push_back may move its storage.
  f.buttons = table.data();
  f.n_buttons = int(table.size());
  ++shown;
  bool batch = false;
  if (!dgb_form_begin(&f, &batch)) return cancel;
  dgb_journal("message");
  for (int i = 0; lines && lines[i]; ++i) dgb_journal(std::string("  ") + lines[i]);
  if (f.headless) {
    const int r = dgb_form_loop(&f, 0);
    // Code 2 is button index 1; code 0 gives -1, or 0 for an acknowledge box.
    return r > 0 ? r - 1 : cancel;
  }
  // These boxes already answer a 0-based index, so nothing is subtracted here.
  int r = acknowledge ? FacBlockingAcknowledge(lines, toplevel)
                      : FacBlockingMessage(lines, buttons, toplevel);
  if (acknowledge) r = 0;
  if (r >= 0 && r < f.n_buttons) dgb_journal(std::string("  button ") + table[size_t(r)].name);
  return r;
}

void DgbSetMessageAnswer(int button) { DgbAnswerButtonIndex(button); }

int DgbMessageCount() { return shown; }
// The pointer is good only until the next message rewrites the text.
const char* DgbMessageLastText() { return last_text.c_str(); }
