// The run dialog of the shell-analysis coupler.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Dgb/dgb_message.h"
#include "Dgb/dgb_runstags.h"
#include "Ugn/ugn_dialog.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace {

bool run_answer_set = false;
int run_answer_accept = 0;
DgbRunSTAGS run_answer{};
bool run_answer_has_name = false;
std::string run_answer_name;
int run_shown = 0;

bool store_name(DgbRunSTAGS* run, int name_size, const std::string& name) {
  if (run->file_name == nullptr) return true;
  if (name_size <= 0 || name.size() >= size_t(name_size)) {
    uikglobal.gbl_message(UIK_MSG_ERROR, "The model name is too long.");
    return false;
  }
  std::memcpy(run->file_name, name.c_str(), name.size() + 1);
  return true;
}

bool parse_int(const std::string& text, int* value) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0') return false;
  *value = int(v);
  return true;
}

bool parse_float(const std::string& text, float* value) {
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0') return false;
  *value = v;
  return true;
}

}  // namespace

int DgbBlockingRunSTAGS(DgbRunSTAGS* run, int name_size) {
  if (run_answer_set) {
    run_answer_set = false;
    ++run_shown;
    if (!run_answer_accept) return 0;
    if (run_answer_has_name && !store_name(run, name_size, run_answer_name)) return 0;
    char* keep = run->file_name;
    *run = run_answer;
    run->file_name = keep;
    return 1;
  }
  if (batch_run) return 0;
  ++run_shown;
  // The fields a user edits most, one after the other; Escape cancels.
  std::string name;
  for (;;) {
    if (!UgnBlockingTextDialog("STAGS model name", run->file_name ? run->file_name : "", &name))
      return 0;
    if (run->file_name == nullptr || (name_size > 0 && name.size() < size_t(name_size))) break;
  }
  DgbRunSTAGS edited = *run;
  struct IntField {
    const char* prompt;
    int* value;
  };
  const IntField ints[] = {
      {"Load system (0 A, 1 B)", &edited.load_system},
      {"Solution (0 linear, 1 nonlinear)", &edited.solution},
      {"Material (0 elastic, 1 elastic-plastic)", &edited.material},
      {"Rivet pattern (0 no, 1 yes)", &edited.rivet_pattern},
      {"Rivet pattern option (0, 1, 2)", &edited.rivet_ptn_opt},
  };
  for (const IntField& f : ints) {
    std::string text;
    for (;;) {
      if (!UgnBlockingTextDialog(f.prompt, std::to_string(*f.value).c_str(), &text)) return 0;
      if (parse_int(text, f.value)) break;
    }
  }
  struct FloatField {
    const char* prompt;
    float* value;
  };
  const FloatField floats[] = {
      {"Maximum load factor", &edited.max_load_factor},
  };
  for (const FloatField& f : floats) {
    std::string text;
    for (;;) {
      if (!UgnBlockingTextDialog(f.prompt, std::to_string(*f.value).c_str(), &text)) return 0;
      if (parse_float(text, f.value)) break;
    }
  }
  if (!store_name(run, name_size, name)) return 0;
  char* keep = run->file_name;
  *run = edited;
  run->file_name = keep;
  return 1;
}

void DgbSetRunSTAGSAnswer(int accept, const DgbRunSTAGS* answer) {
  run_answer_set = true;
  run_answer_accept = accept;
  run_answer = answer ? *answer : DgbRunSTAGS{};
  run_answer_has_name = answer && answer->file_name;
  run_answer_name = run_answer_has_name ? answer->file_name : "";
  run_answer.file_name = nullptr;
}

int DgbRunSTAGSCount() { return run_shown; }
