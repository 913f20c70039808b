// The end-of-program dialog.
#include <string>
#include <vector>

#include "Dgb/dgb.h"
#include "Ugn/ugn_dialog.h"
#include "Utl/utl_echo.h"

namespace {

// Decides how the program ends: an answer set beforehand is used once, otherwise a batch run gets
// 0 at once and an interactive run gets a choice box.
bool answer_set = false;
int answer_accept = 0;
DgbEndKalve answer{0, 0};
int shown = 0;

}  // namespace

int DgbBlockingEndKalve(DgbEndKalve* end) {
  if (answer_set) {
    answer_set = false;
    ++shown;
    if (!answer_accept) return 0;
    *end = answer;
    return 1;
  }
  if (batch_run) return 0;
  ++shown;
  const int pick = UgnBlockingChoiceDialog(
      {"End KALVERN: the model was changed."},
      {"Save it (binary form) and end", "Save it (ASCII form) and end", "End without saving"});
  if (pick < 0) return 0;
  // Picks 0 and 1 both save and pick 1 alone sets ascii; pick 2 clears both fields yet still
  // returns 1.
  end->save_file = pick < 2 ? 1 : 0;
  end->ascii = pick == 1 ? 1 : 0;
  return 1;
}

void DgbSetEndKalveAnswer(int accept, int save_file, int ascii) {
  answer_set = true;
  answer_accept = accept;
  answer = DgbEndKalve{save_file, ascii};
}

int DgbEndKalveCount() { return shown; }
