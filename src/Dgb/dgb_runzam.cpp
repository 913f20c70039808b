// The solver run dialog and its "ZAM_Parameters" file.
#include <cstddef>
#include <cstring>
#include <string>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_items.h"
#include "Dgb/dgb_parmfile.h"
#include "Dgb/dgb_rundialogs.h"
#include "Dgb/dgb_runzam.h"
#include "Uik/uikglobal.h"

namespace {

// Runs a modal dialog on a caller's record of solver options and can read or write those options
// as a parameter file. The item table ties each field to its byte offset in DgbRunZAM, and the
// form code moves values between widgets and record through these offsets. DgbBlockingRunZAM sets
// current and current_size for the length of one call, so that the button callbacks reach the
// caller's record. Accept and Cancel only end the loop; the copying is done afterwards by store.
const char* solv_list[] = {"iterative", "direct", nullptr};
const char* core_list[] = {"in_core", "out_of_core", nullptr};
const char* flex_list[] = {"NO flex sets", "flex sets", nullptr};
const char* quad_list[] = {"linear", "quadratic", nullptr};
const char* conform_list[] = {"conforming if possible", "all non-conforming", nullptr};
const char* stress_list[] = {"NO stress output", "stress output", nullptr};

// The lists are passed by address and end in nullptr, so they must live as long as the form. The
// position of a text is the stored value: "direct" at position 1 gives solv 1.
#define DGB_TOGGLES(list) \
  {{(String) "facToggleType", 0}, {(String) "facOrientation", 1}, {(String) "facList", (XtArgVal)list}}
Arg solv_args[] = DGB_TOGGLES(solv_list);
Arg core_args[] = DGB_TOGGLES(core_list);
Arg flex_args[] = DGB_TOGGLES(flex_list);
Arg quad_args[] = DGB_TOGGLES(quad_list);
Arg conform_args[] = DGB_TOGGLES(conform_list);
Arg stress_args[] = DGB_TOGGLES(stress_list);
#undef DGB_TOGGLES

#define LABEL(row, text) \
  {1, row, 1, 1, text, &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1}
// The final 3 is the number of arguments DGB_TOGGLES yields and must change with it.
#define TOGGLES(row, field, args) \
  {2, row, 2, 1, "", &facTogBoxWidgetClass, offsetof(DgbRunZAM, field), nullptr, args, 3}
// Positions count from 0: the name field is item 2 and the toggles are 4, 6 and so on to 14.
// DgbSetRunZAMAnswer relies on these positions, and the form below on the total of 15.
const FacDialogItem items[] = {
    {1, 1, 3, 1, "ZAM COMMAND LINE PARAMETERS", &facLabelWidgetClass, 0, nullptr, dgb_title_args,
     1},
    LABEL(2, ".zam file name"),
    {2, 2, 2, 1, "", &facFieldWidgetClass, offsetof(DgbRunZAM, zam_file), nullptr,
     dgb_field5_args, 3},
    LABEL(3, "solver type"),
    TOGGLES(3, solv, solv_args),
    LABEL(4, "solver memory"),
    TOGGLES(4, core, core_args),
    LABEL(5, "create flex matrix"),
    TOGGLES(5, flex, flex_args),
    LABEL(6, "element shape functions"),
    TOGGLES(6, quad_t, quad_args),
    LABEL(7, "element integration"),
    TOGGLES(7, conform, conform_args),
    LABEL(8, "analysis results"),
    TOGGLES(8, stress_out, stress_args),
};
#undef LABEL
#undef TOGGLES

void Import(Widget, XtPointer, int);
void Export(Widget, XtPointer, int);
void Accept(Widget, XtPointer, int);
void Cancel(Widget, XtPointer, int);
const FacButtonItem buttons[] = {
    {"Import", Import, nullptr},
    {"Export", Export, nullptr},
    {"Accept", Accept, nullptr},
    {"Cancel", Cancel, nullptr},
};

DgbForm form = dgb_form("ZAM Parameters", items, 15, 250, 150, nullptr, buttons, 4);
DgbRunZAM* current = nullptr;  // the caller's record of the running call
int current_size = 0;           // its name buffer's size

DgbRunZAM preset{};
std::string preset_name;

// Stores the items into the caller's record, the name copied into its
// buffer; false (record unchanged) when the name does not fit.
bool store(DgbRunZAM* run, int name_size) {
  DgbRunZAM edited = *run;
  dgb_form_store(&form, &edited);
  if (run->zam_file) {
    const size_t len = std::strlen(edited.zam_file);
    // The terminator needs a place too: a buffer of 80 takes 79 characters, and a name of 80 is
    // refused.
    if (name_size <= 0 || len >= size_t(name_size)) {
      uikglobal.gbl_message(UIK_MSG_ERROR, "The command file name is too long.");
      return false;
    }
    std::memcpy(run->zam_file, edited.zam_file, len + 1);
  }
  // The form's store may have pointed this field at the dialog's text, so the caller's own buffer
  // goes back in before the record is copied.
  edited.zam_file = run->zam_file;
  *run = edited;
  return true;
}

void Import(Widget, XtPointer, int) {
  std::string path;
  if (!dgb_choose_file(0, &path)) return;
  std::string err;
  // Reads into a copy, so that a file that cannot be read leaves the record and the shown items
  // alone.
  DgbRunZAM read = *current;
  if (!DgbReadZAMFile(path.c_str(), DGB_PARM_IMPORT, &read, &err)) {
    uikglobal.gbl_message(UIK_MSG_ERROR, err.c_str());
    return;
  }
  read.zam_file = current->zam_file;
  *current = read;
  dgb_form_load(&form, current);
}

void Export(Widget, XtPointer, int) {
  std::string path;
  if (!dgb_choose_file(1, &path)) return;
  // The writer takes its values from the record, so the shown items go there first; a name that
  // does not fit ends the export here.
  if (!store(current, current_size)) return;
  std::string err;
  if (!DgbWriteZAMFile(path.c_str(), current, &err))
    uikglobal.gbl_message(UIK_MSG_ERROR, err.c_str());
}

void Accept(Widget, XtPointer, int) { dgb_form_end(&form, 1); }
void Cancel(Widget, XtPointer, int) { dgb_form_end(&form, -1); }

}  // namespace

int DgbBlockingRunZAM(DgbRunZAM* run, int name_size) {
  preset = *run;
  // Keeps its own copy of the name, because an accepted dialog overwrites the caller's buffer and
  // the preset would then show the new name.
  preset_name = run->zam_file ? run->zam_file : "";
  preset.zam_file = preset_name.data();
  bool batch = false;
  if (!dgb_form_begin(&form, &batch)) return 0;
  current = run;
  current_size = name_size;
  dgb_form_show(&form, run);
  const int r = dgb_form_loop(&form, -1);
  const bool ok = r == 1 && store(run, name_size);
  dgb_form_hide(&form);
  current = nullptr;
  return ok ? 1 : 0;
}

void DgbSetRunZAMAnswer(int accept, const DgbRunZAM* answer) {
  if (accept && answer) {
    if (answer->zam_file) DgbAnswerItem(2, answer->zam_file);
    // Follows the order of the item table, where flex comes before quad_t, not the order of the
    // record's fields.
    const int values[] = {answer->solv, answer->core,    answer->flex,
                          answer->quad_t, answer->conform, answer->stress_out};
    for (int k = 0; k < 6; ++k) DgbAnswerItem(4 + 2 * k, std::to_string(values[k]).c_str());
  }
  DgbAnswerButton(accept ? "Accept" : "Cancel");
}

int DgbRunZAMCount() { return form.shown; }
const DgbRunZAM* DgbRunZAMLastPreset() { return &preset; }
