// The shell-crack property dialog.
#include "Dgb/dgb_shellcrk.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "Ugn/ugn_dialog.h"
#include "Utl/utl_echo.h"

namespace {

bool answer_set = false;
int answer_accept = 0;
int answer_recalc = 0;
bool answer_has_edit = false;
DgbShellCrkProp answer_edit{};
int shown = 0;
DgbShellCrkProp last_shown{};

// One float field: Return accepts, Escape cancels the dialog, a text that
// is no number asks again.
bool edit_float(const char* prompt, float* value) {
  for (;;) {
    std::string text;
    const std::string initial = std::to_string(*value);
    if (!UgnBlockingTextDialog(prompt, initial.c_str(), &text)) return false;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    if (end != text.c_str()) {
      *value = v;
      return true;
    }
  }
}

}  // namespace

int DgbBlockingShellCrk(DgbShellCrkProp* prop, DgbShellCrkCallback recalc) {
  last_shown = *prop;
  if (answer_set) {
    answer_set = false;
    ++shown;
    if (answer_recalc && recalc) recalc(prop);
    if (!answer_accept) return 0;
    if (answer_has_edit) {
      prop->prop_angle = answer_edit.prop_angle;
      prop->crack_inc = answer_edit.crack_inc;
      prop->rc = answer_edit.rc;
      prop->KIc1 = answer_edit.KIc1;
      prop->KIc2 = answer_edit.KIc2;
    }
    return 1;
  }
  if (batch_run) return 0;
  ++shown;
  DgbShellCrkProp edited = *prop;
  std::vector<std::string> lines = {"SHELL CRACK PROPOGATION COMMANDS",
                                    "KI " + std::to_string(prop->sif_KI) + "  KII " +
                                        std::to_string(prop->sif_KII),
                                    "k1 " + std::to_string(prop->sif_k1) + "  k2 " +
                                        std::to_string(prop->sif_k2),
                                    "T " + std::to_string(prop->T)};
  for (;;) {
    lines.resize(4);
    lines.push_back("Propagation angle " + std::to_string(edited.prop_angle));
    const int c = UgnBlockingChoiceDialog(lines, {"Edit", "Recalculate Angle", "Cancel"});
    if (c == 1) {
      if (recalc) recalc(&edited);
      continue;
    }
    if (c != 0) return 0;
    break;
  }
  if (!edit_float("Critical distance rc", &edited.rc) || !edit_float("KIc1", &edited.KIc1) ||
      !edit_float("KIc2", &edited.KIc2) || !edit_float("Propagation angle", &edited.prop_angle) ||
      !edit_float("Crack increment", &edited.crack_inc))
    return 0;
  *prop = edited;
  return 1;
}

void DgbSetShellCrkAnswer(int accept, int recalc, const DgbShellCrkProp* edit) {
  answer_set = true;
  answer_accept = accept;
  answer_recalc = recalc;
  answer_has_edit = edit != nullptr;
  answer_edit = edit ? *edit : DgbShellCrkProp{};
}

int DgbShellCrkCount() { return shown; }
const DgbShellCrkProp* DgbShellCrkLastShown() { return &last_shown; }
