// The parameter dialogs of the fatigue state: transfers, the Paris, Sinh and
// look-up-table laws, constant-amplitude loading, the initial flaw and the
// thickness. Each edits one record or field of the state and stores only on
// "Accept".
#include <cstddef>
#include <cstdio>
#include <string>

#include "Dgb/dgb_form.h"
#include "Ftg/ftg_dialogs.h"
#include "Ftg/ftg_place.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacField.h"

namespace {

Arg title_args[] = {{(String) "facJustify", 2}};
Arg label_args[] = {{(String) "facJustify", 1}};
Arg field_args[] = {
    {(String) "facEditable", 1}, {(String) "facJustify", 1}, {(String) "facInitialSize", 15}};

// A heading across both columns; the rows below it pair a label in column 1 with a field in column
// 2.
constexpr FacDialogItem text_line(int row, const char* text) {
  return {1, row, 2, 1, text, &facLabelWidgetClass, 0, nullptr, title_args, 1};
}
constexpr FacDialogItem label(int row, const char* text) {
  return {1, row, 1, 1, text, &facLabelWidgetClass, 0, nullptr, label_args, 1};
}
// The offset is the byte position of the edited value within the record given to dgb_form_run, so
// it must come from the same record type that the form is run on.
constexpr FacDialogItem field(int row, WidgetClass* cls, size_t offset) {
  return {2, row, 1, 1, "", cls, int(offset), nullptr, field_args, 3};
}
// Expands to two items, the label and its field, so one FLOAT_ROW adds 2 to the item count of a
// form.
#define FLOAT_ROW(row, text, rec, member) \
  label(row, text), field(row, &facFloatFieldWidgetClass, offsetof(rec, member))

// Transfers.
const FacDialogItem sif_trans_items[] = {
    text_line(1, "SIF History Transfer Function:"),
    text_line(2, "effective K = factor * K + offset"),
    FLOAT_ROW(3, "Factor", _FtgTransferDataRec, factor),
    FLOAT_ROW(4, "Offset", _FtgTransferDataRec, offset),
};
const FacDialogItem lin_trans_items[] = {
    text_line(1, "Load Transfer Function:"),
    text_line(2, "effective load = factor * load + offset"),
    FLOAT_ROW(3, "Factor", _FtgTransferDataRec, factor),
    FLOAT_ROW(4, "Offset", _FtgTransferDataRec, offset),
};

// Growth laws.
const FacDialogItem paris_items[] = {
    text_line(1, "Paris Model Parameters:"),
    FLOAT_ROW(2, "intercept, C", _FtgParisDataRec, C),
    FLOAT_ROW(3, "slope, n", _FtgParisDataRec, n),
    FLOAT_ROW(4, "yield stress (for retardation)", _FtgParisDataRec, ys),
    label(5, "material name"),
    field(5, &facFieldWidgetClass, offsetof(_FtgParisDataRec, mat_ptr)),
};
const FacDialogItem sinh_items[] = {
    text_line(1, "Sinh Model Parameters:"),
    text_line(2, "log(da/dN) = A*sinh(B*(log(DK)+C))+D"),
    FLOAT_ROW(3, "A", _FtgSinhDataRec, A),
    FLOAT_ROW(4, "B", _FtgSinhDataRec, B),
    FLOAT_ROW(5, "C", _FtgSinhDataRec, C),
    FLOAT_ROW(6, "D", _FtgSinhDataRec, D),
    FLOAT_ROW(7, "Kc", _FtgSinhDataRec, Kc),
    FLOAT_ROW(8, "yield stress (for retardation)", _FtgSinhDataRec, ys),
    label(9, "material name"),
    field(9, &facFieldWidgetClass, offsetof(_FtgSinhDataRec, mat_ptr)),
};
const FacDialogItem lookup_items[] = {
    text_line(1, "LookUp Model Parameters:"),
    label(2, "num data points"),
    field(2, &facIntFieldWidgetClass, offsetof(_FtgLookUpDataRec, n_pts)),
    FLOAT_ROW(3, "da_dN", _FtgLookUpDataRec, da_dN),
    FLOAT_ROW(4, "dK", _FtgLookUpDataRec, dK),
};

// Single values (the record is the float itself).
const FacDialogItem const_amp_items[] = {
    text_line(1, "Constant Amplitude Loads:"),
    label(2, "load ratio, R"),
    field(2, &facFloatFieldWidgetClass, 0),
};
const FacDialogItem flaw_items[] = {
    text_line(1, "Initial Flaw Size:"),
    label(2, "Initial Size"),
    field(2, &facFloatFieldWidgetClass, 0),
};
// This form has no heading line, so its label and field sit in row 1.
const FacDialogItem thick_items[] = {
    {1, 1, 1, 1, "Thickness", &facLabelWidgetClass, 0, nullptr, label_args, 1},
    {2, 1, 1, 1, "", &facFloatFieldWidgetClass, 0, nullptr, field_args, 3},
};

// The count comes from sizeof, so items must be the array itself and not a pointer to it.
#define FORM(var, title_text, items) \
  DgbForm var = dgb_form(title_text, items, int(sizeof items / sizeof items[0]), 0, 0)

FORM(sif_trans_form, "SIF History Transfer Function", sif_trans_items);
FORM(lin_trans_form, "Load Transfer Function", lin_trans_items);
FORM(paris_form, "Paris Model Parameters", paris_items);
FORM(sinh_form, "Sinh Model Parameters", sinh_items);
FORM(lookup_form, "LookUp Model Parameters", lookup_items);
FORM(const_amp_form, "Constant Amplitude Loads", const_amp_items);
FORM(flaw_form, "Initial Flaw Size", flaw_items);
FORM(thick_form, "Thickness", thick_items);

// The form objects live as long as the program and keep their last position, so the placement is
// renewed before each run. The result is nonzero when the user accepts.
int run_placed(DgbForm* f, void* record) {
  FtgPlaceAtPointer(f);
  return dgb_form_run(f, record, 0);
}

// Runs a form on a scratch copy of a record and copies it back on Accept.
template <typename T>
int edit(DgbForm* f, T* record) {
  // The form writes into the scratch copy only; on cancel the record in the state keeps its
  // values. T may be a plain float, as for the load ratio.
  T scratch = *record;
  if (!run_placed(f, &scratch)) return 0;
  *record = scratch;
  return 1;
}

// The material name goes through the text field on a scratch copy; on
// Accept the typed text (cut to the record's buffer) becomes the record's
// own name, so nothing of the dialog stays referenced by the state.
template <typename T>
int edit_named(DgbForm* f, T* record) {
  T scratch = *record;
  // The text field edits through a pointer, so it is aimed at the scratch copy's own buffer and
  // the dialog opens with the current name.
  scratch.mat_ptr = scratch.material;
  if (!run_placed(f, &scratch)) return 0;
  // Taken into a separate string first, because mat_ptr may still point into scratch.material and
  // snprintf must not read from the buffer it writes.
  const std::string name = scratch.mat_ptr ? scratch.mat_ptr : "";
  std::snprintf(scratch.material, sizeof scratch.material, "%s", name.c_str());
  scratch.mat_ptr = nullptr;
  *record = scratch;
  // Set after the copy, since the assignment overwrites every member. From here mat_ptr points
  // into the same record, so a plain copy of the record elsewhere would still point back to this
  // one.
  record->mat_ptr = record->material;
  return 1;
}

// Gives the record behind the pointer, allocating it zeroed at first use. This happens before the
// dialog runs and a cancel does not undo it, so a non-null pointer does not show that values were
// accepted.
template <typename T>
T* created(T** rec) {
  if (!*rec) *rec = (T*)utl_calloc(1, sizeof(T));
  return *rec;
}

}  // namespace

// The dialog functions return 1 after Accept and 0 otherwise. The laws and transfers edit records
// allocated on demand, while the last three edit fields that are part of the state itself and need
// no allocation.
int FtgSIFTransDB(_FtgData* d) { return edit(&sif_trans_form, created(&d->hist_trans_data)); }
int FtgLinTransDB(_FtgData* d) { return edit(&lin_trans_form, created(&d->trans_data)); }
int FtgParisDB(_FtgData* d) { return edit_named(&paris_form, created(&d->paris_data)); }
int FtgSinhDB(_FtgData* d) { return edit_named(&sinh_form, created(&d->sinh_data)); }
int FtgLookUpDB(_FtgData* d) { return edit(&lookup_form, created(&d->lookup_data)); }
int FtgConstAmpDB(_FtgData* d) { return edit(&const_amp_form, &d->const_R); }
int FtgInitialFlawDB(_FtgData* d) { return edit(&flaw_form, &d->init_flaw_size); }
int FtgThicknessDB(_FtgData* d) { return edit(&thick_form, &d->thickness); }
