// The solver run dialog.
#include <cstdlib>
#include <cstring>
#include <string>

#include "Dgb/dgb.h"
#include "Dgb/dgb_runzam.h"
#include "Ugn/ugn_dialog.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace {

// The scripted answer of the next run dialog.
bool run_answer_set = false;
int run_answer_accept = 0;
// Its zam_file stays null; the scripted name is kept apart in run_answer_name.
DgbRunZAM run_answer{};
bool run_answer_has_name = false;
std::string run_answer_name;

// The record as it was passed to the latest call, with its name pointer aimed at run_preset_name.
DgbRunZAM run_preset{};
std::string run_preset_name;
int run_shown = 0;

// Copies the edited name into the caller's buffer; false when it does not
// fit (the buffer is left alone).
bool store_name(DgbRunZAM* run, int name_size, const std::string& name) {
  // A caller without a buffer does not want the name, which counts as success.
  if (run->zam_file == nullptr) return true;
  // The terminating null needs a byte too: a buffer of 16 takes at most 15 characters.
  if (name_size <= 0 || name.size() >= size_t(name_size)) {
    uikglobal.gbl_message(UIK_MSG_ERROR, "The command file name is too long.");
    return false;
  }
  std::memcpy(run->zam_file, name.c_str(), name.size() + 1);
  return true;
}

// Takes exactly one character, 0 or 1; "01" or "1 " is refused and *value stays unchanged.
bool parse_flag(const std::string& text, int* value) {
  if (text == "0" || text == "1") {
    *value = text[0] - '0';
    return true;
  }
  return false;
}

}  // namespace

int DgbBlockingRunZAM(DgbRunZAM* run, int name_size) {
  // Saved before any return, so DgbRunZAMLastPreset also shows calls that were cancelled or
  // refused.
  run_preset = *run;
  run_preset_name = run->zam_file ? run->zam_file : "";
  run_preset.zam_file = run_preset_name.data();
  if (run_answer_set) {
    // A scripted answer serves one call only.
    run_answer_set = false;
    ++run_shown;
    if (!run_answer_accept) return 0;
    // The name goes first: if it does not fit, the call fails before the record is touched.
    if (run_answer_has_name && !store_name(run, name_size, run_answer_name)) return 0;
    // The assignment would overwrite the caller's buffer pointer with the null of run_answer.
    char* keep = run->zam_file;
    *run = run_answer;
    run->zam_file = keep;
    return 1;
  }
  // Nobody can answer in a batch run, so the call ends as cancelled and is not counted as shown.
  if (batch_run) return 0;
  ++run_shown;
  // One field after the other; Escape at any of them cancels the dialog.
  std::string name;
  // Asks again, from the same preset, until the name fits the buffer.
  for (;;) {
    if (!UgnBlockingTextDialog("ZAM command file", run_preset_name.c_str(), &name)) return 0;
    if (run->zam_file == nullptr || (name_size > 0 && name.size() < size_t(name_size))) break;
  }
  struct Field {
    const char* prompt;
    int* value;
  };
  // The flags are edited in a copy, so Escape at a later prompt leaves the record unchanged.
  DgbRunZAM edited = *run;
  const Field fields[] = {
      {"Solver (1 direct, 0 iterative)", &edited.solv},
      {"Dense part (0 in memory, 1 out of core)", &edited.core},
      {"Elements (0 linear, 1 quadratic)", &edited.quad_t},
      {"Flexibility solution (0 no, 1 yes)", &edited.flex},
      {"Non-conforming integration (0 no, 1 yes)", &edited.conform},
      {"Stress output (1 yes, 0 no)", &edited.stress_out},
  };
  for (const Field& f : fields) {
    std::string text;
    const std::string initial = std::to_string(*f.value);
    // Repeats the prompt until the answer is 0 or 1.
    for (;;) {
      if (!UgnBlockingTextDialog(f.prompt, initial.c_str(), &text)) return 0;
      if (parse_flag(text, f.value)) break;
    }
  }
  if (!store_name(run, name_size, name)) return 0;
  *run = edited;
  return 1;
}

void DgbSetRunZAMAnswer(int accept, const DgbRunZAM* answer) {
  run_answer_set = true;
  run_answer_accept = accept;
  run_answer = answer ? *answer : DgbRunZAM{};
  // A null name in the answer means that the caller's buffer is to be left alone.
  run_answer_has_name = answer && answer->zam_file;
  run_answer_name = run_answer_has_name ? answer->zam_file : "";
  run_answer.zam_file = nullptr;
}

int DgbRunZAMCount() { return run_shown; }
const DgbRunZAM* DgbRunZAMLastPreset() { return &run_preset; }
