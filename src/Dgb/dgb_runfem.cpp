// The ANSYS run dialog and its "FEM_Parameters" file.
#include <cstddef>
#include <string>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_items.h"
#include "Dgb/dgb_parmfile.h"
#include "Dgb/dgb_rundialogs.h"
#include "Uik/uikglobal.h"

namespace {

// The dialog's view of the record: texts as pointers.
struct FemItems {
  // When the form is filled, the three texts point into the record's own strings and are not owned
  // here.
  char* executable;
  char* license;
  char* model;
  int memory;
  int db_mem;
  int out_mat;
  int out_cs;
  int solver;
};

const char* no_yes[] = {"no", "yes", nullptr};
const char* solvers[] = {"PCG", "SPARSE", "FRONT", nullptr};
Arg no_yes_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", 1},
                     {(String) "facList", (XtArgVal)no_yes}};
Arg solver_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", 1},
                     {(String) "facList", (XtArgVal)solvers}};

#define LABEL(row, w, text) {1, row, w, 1, text, &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1}
// offsetof ties an item to its FemItems field, so the field's type has to suit the widget class.
// The closing 3 is the length of the argument list, which a new list must match.
#define ITEM(x, row, cls, field, args) \
  {x, row, 2, 1, "", &cls, offsetof(FemItems, field), nullptr, args, 3}
const FacDialogItem items[] = {
    {1, 1, 4, 1, "FEM COMMAND LINE PARAMETERS", &facLabelWidgetClass, 0, nullptr, dgb_title_args,
     1},
    LABEL(2, 1, "ANSYS executable path:"),
    ITEM(2, 2, facFieldWidgetClass, executable, dgb_field5_args),
    LABEL(3, 1, "ANSYS product license:"),
    ITEM(2, 3, facFieldWidgetClass, license, dgb_field5_args),
    LABEL(4, 2, "ANSYS model (.db or .cdb):"),
    ITEM(2, 4, facFieldWidgetClass, model, dgb_field5_args),
    LABEL(5, 2, "Total memory"),
    ITEM(3, 5, facIntFieldWidgetClass, memory, dgb_field5_args),
    LABEL(6, 2, "Database memory:"),
    ITEM(3, 6, facIntFieldWidgetClass, db_mem, dgb_field5_args),
    LABEL(7, 2, "write material(s) to cdb:"),
    ITEM(3, 7, facTogBoxWidgetClass, out_mat, no_yes_args),
    LABEL(8, 2, "write coord system(s) to cdb:"),
    ITEM(3, 8, facTogBoxWidgetClass, out_cs, no_yes_args),
    LABEL(9, 2, "choose ANSYS solver:"),
    ITEM(3, 9, facTogBoxWidgetClass, solver, solver_args),
};
#undef LABEL
#undef ITEM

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

// The 17 items are the title and eight pairs of label and field; a new pair makes it 19.
DgbForm form = dgb_form("FEM Parameters", items, 17, 250, 150, nullptr, buttons, 4);
// Button handlers are not handed the record, so they reach it here. It is set before the form is
// shown and used without a null test.
DgbRunFEM* current = nullptr;

// The pointers in v hold only until the record's strings change, so v is built anew for each load.
void load(DgbRunFEM* run) {
  FemItems v{run->executable.data(), run->license.data(), run->model.data(), run->memory,
             run->db_mem, run->out_mat, run->out_cs, run->solver};
  dgb_form_load(&form, &v);
}

// Stores the items into the record; false (record unchanged) when a text
// is too long.
bool store(DgbRunFEM* run) {
  // The texts start as null and dgb_form_store has to set all three, since a std::string cannot be
  // built from null.
  FemItems v{nullptr, nullptr, nullptr, run->memory, run->db_mem,
             run->out_mat, run->out_cs, run->solver};
  dgb_form_store(&form, &v);
  // All three lengths are tested before the first assignment, which is what keeps a refused record
  // whole. 255 characters pass, 256 do not; the file readers have the same limit.
  for (const char* t : {v.executable, v.license, v.model})
    if (std::string(t).size() > DGB_PARM_TEXT_MAX) {
      uikglobal.gbl_message(UIK_MSG_ERROR, "A text of the ANSYS settings is too long.");
      return false;
    }
  run->executable = v.executable;
  run->license = v.license;
  run->model = v.model;
  run->memory = v.memory;
  run->db_mem = v.db_mem;
  run->out_mat = v.out_mat;
  run->out_cs = v.out_cs;
  run->solver = v.solver;
  return true;
}

void Import(Widget, XtPointer, int) {
  std::string path;
  if (!dgb_choose_file(0, &path)) return;
  std::string err;
  if (!DgbReadFEMFile(path.c_str(), DGB_PARM_IMPORT, current, &err)) {
    uikglobal.gbl_message(UIK_MSG_ERROR, err.c_str());
    return;
  }
  // Without this the items would still show the old settings, and Accept would store those over
  // the imported ones.
  load(current);
}

void Export(Widget, XtPointer, int) {
  std::string path;
  if (!dgb_choose_file(1, &path)) return;
  // The edited items go into the record first, so the file holds what the dialog shows. Asking for
  // the path before this means that a cancelled file choice changes nothing.
  if (!store(current)) return;
  std::string err;
  if (!DgbWriteFEMFile(path.c_str(), current, &err))
    uikglobal.gbl_message(UIK_MSG_ERROR, err.c_str());
}

void Accept(Widget, XtPointer, int) {
  // Tries the texts on a copy. When one is too long, dgb_form_end is not called and the loop goes
  // on; the caller's record is written after the loop.
  DgbRunFEM edited = *current;
  if (store(&edited)) dgb_form_end(&form, 1);
}
// Any result other than 1 makes DgbBlockingRunFEM skip the final store.
void Cancel(Widget, XtPointer, int) { dgb_form_end(&form, -1); }

}  // namespace

int DgbBlockingRunFEM(DgbRunFEM* run) {
  bool batch = false;
  if (!dgb_form_begin(&form, &batch)) return 0;
  current = run;
  FemItems shown{run->executable.data(), run->license.data(), run->model.data(), run->memory,
                 run->db_mem, run->out_mat, run->out_cs, run->solver};
  dgb_form_show(&form, &shown);
  const int r = dgb_form_loop(&form, -1);
  // Reads the items before the form is hidden. Accept has already tested these texts, so the
  // result is not looked at again.
  if (r == 1) store(run);
  dgb_form_hide(&form);
  // The record belongs to the caller, so no pointer to it is kept between calls.
  current = nullptr;
  return r == 1 ? 1 : 0;
}
