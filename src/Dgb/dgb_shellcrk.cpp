// The shell-crack property dialog.
#include "Dgb/dgb_shellcrk.h"

#include <cstddef>
#include <cstdio>
#include <string>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_items.h"

namespace {

// Shows the fracture values of one crack tip for editing and lets a caller's function recompute
// them while the dialog stays up. DgbBlockingShellCrk keeps the record and that function in
// current and update for the length of the call, which is how the Recalculate button reaches them.
// Accept and Cancel only end the loop; the final store follows when its result is 1.
float zero = 0.0f;
float two = 2.0f;
float one = 1.0f;

// Makes two items, a label and its field, so the field on row r is item 2 * (r - 2): rc on row 8
// is item 12.
#define PAIR(row, text, field, def)                                                          \
  {1, row, 1, 1, text, &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},                \
      {2, row, 1, 1, "", &facFloatFieldWidgetClass, offsetof(DgbShellCrkProp, field), def, \
       dgb_field5_args, 3}
const FacDialogItem items[] = {
    {1, 1, 2, 1, "SHELL CRACK PROPOGATION COMMANDS", &facLabelWidgetClass, 0, nullptr,
     dgb_title_args, 1},
    PAIR(3, "Stress Intensity Factor  KI", sif_KI, &zero),
    PAIR(4, "KII", sif_KII, &zero),
    PAIR(5, "k1", sif_k1, &zero),
    PAIR(6, "k2", sif_k2, &zero),
    PAIR(7, "T Stress", T, &zero),
    PAIR(8, "rc", rc, &zero),
    PAIR(9, "KIc1", KIc1, &zero),
    PAIR(10, "KIc2", KIc2, &zero),
    PAIR(11, "toughness ellipsoid exponent", nexp, &two),
    PAIR(12, "Propogation Angle (Sig_Max)", prop_angle, &zero),
    PAIR(13, "Crack Growth Increment", crack_inc, &one),
    {1, 14, 2, 1, "", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
};
#undef PAIR

// Positions in the item table, counted from 0. Adding or moving a PAIR shifts them, and the queued
// answers would then reach other fields.
enum { RC = 12, KIC1 = 14, KIC2 = 16, ANGLE = 20, INCREMENT = 22 };

void Accept(Widget, XtPointer, int);
void Recalculate(Widget, XtPointer, int);
void Cancel(Widget, XtPointer, int);
const FacButtonItem buttons[] = {
    {"Accept", Accept, nullptr},
    {"Recalculate Angle", Recalculate, nullptr},
    {"Cancel", Cancel, nullptr},
};
DgbForm form = dgb_form("Shell Crack Propagation", items, 24, 100, 50, nullptr, buttons, 3);

DgbShellCrkProp* current = nullptr;
DgbShellCrkCallback update = nullptr;
DgbShellCrkProp last_shown{};

void Accept(Widget, XtPointer, int) { dgb_form_end(&form, 1); }
void Cancel(Widget, XtPointer, int) { dgb_form_end(&form, -1); }

// Takes the dialog's values, lets the crack recompute the angle and the
// derived values, and shows the result; the dialog stays up.
void Recalculate(Widget, XtPointer, int) {
  if (!current) return;
  dgb_form_store(&form, current);
  // Works on the stored values, so it sees what was just typed. Without a function the items are
  // stored and loaded again with nothing computed.
  if (update) update(current);
  dgb_form_load(&form, current);
}

std::string number(float v) {
  char buf[40];
  // Nine significant digits are enough for a float to read back as the same value; 0.1f becomes
  // 0.100000001.
  std::snprintf(buf, sizeof buf, "%.9g", (double)v);
  return buf;
}

}  // namespace

int DgbBlockingShellCrk(DgbShellCrkProp* prop, DgbShellCrkCallback recalc) {
  // Taken before the form begins, so it holds the incoming values, untouched by edits, even when
  // the call returns early.
  last_shown = *prop;
  bool batch = false;
  if (!dgb_form_begin(&form, &batch)) return 0;
  current = prop;
  update = recalc;
  dgb_form_show(&form, prop);
  const int r = dgb_form_loop(&form, -1);
  if (r == 1) dgb_form_store(&form, prop);
  dgb_form_hide(&form);
  // Cleared so that no pointer to the caller's record outlives the call; Recalculate does nothing
  // while current is null.
  current = nullptr;
  update = nullptr;
  return r == 1 ? 1 : 0;
}

// Queues the recalculation ahead of the edits, so that the given angle is entered after the
// computed one. On cancel the edits are not queued.
void DgbSetShellCrkAnswer(int accept, int recalc, const DgbShellCrkProp* edit) {
  if (recalc) DgbAnswerButton("Recalculate Angle");
  if (accept && edit) {
    const std::pair<int, float> values[] = {{ANGLE, edit->prop_angle},
                                            {INCREMENT, edit->crack_inc},
                                            {RC, edit->rc},
                                            {KIC1, edit->KIc1},
                                            {KIC2, edit->KIc2}};
    for (const auto& [item, v] : values) DgbAnswerItem(item, number(v).c_str());
  }
  DgbAnswerButton(accept ? "Accept" : "Cancel");
}

int DgbShellCrkCount() { return form.shown; }
const DgbShellCrkProp* DgbShellCrkLastShown() { return &last_shown; }
