// The material dialogs: the name and kind of a new material, and the
// property dialog of each kind over its reference row. The orthotropic
// dialogs also choose the material coordinate system from the program's
// coordinate-system list.
#include "Dgb/dgb_material.h"
#include "Dgb/dgb_material_export.h"

#include <X11/StringDefs.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_items.h"
#include "Dgb/dgb_material_file.h"
#include "Dgb/dgb_message.h"

namespace {

// ------------------------------------------------------------ items

Arg field8_args[] = {
    {(String) "facEditable", 1}, {(String) "facJustify", 1}, {(String) "facInitialSize", 8}};
Arg cs_button_args[] = {{(String) "facMargin", 5}};

// The item tables hold the addresses of unknown and zero, not their values, so both need static
// storage. The text is a writable array because unknown is a plain char*.
char unknown_text[] = "unknown";
char* unknown = unknown_text;
float zero = 0.0f;
const char default_sys[] = "default global sys";

// In these macros the last number is the length of the resource array before it: 1 for the title,
// label and button sets, 3 for field8_args. Change both together.
#define TITLE(w, text) \
  {1, 1, w, 1, text, &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1}
#define LABEL(row, text) \
  {1, row, 1, 1, text, &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1}
#define FLOAT_ITEM(row, T, field)                                                       \
  {2, row, 1, 1, "", &facFloatFieldWidgetClass, int(offsetof(T, field)), &zero, field8_args, \
   3}
#define TEXT_ITEM(row, T, field) \
  {2, row, 1, 1, "", &facFieldWidgetClass, int(offsetof(T, field)), &unknown, field8_args, 3}
// A property takes two consecutive items, label then field. After the title (item 0), the property
// at position k from 0 has its field at item 2 k + 2. Skipped rows only leave gaps on the screen
// and don't shift item numbers.
#define PROP(row, text, T, field) LABEL(row, text), FLOAT_ITEM(row, T, field)
// The button has no field in the row: the chosen system travels through chosen_cs to the record's
// cs_num.
#define CS_BUTTON(row) \
  LABEL(row, "material coordinates"), \
  {2, row, 1, 1, default_sys, &facButtonWidgetClass, 0, nullptr, cs_button_args, 1}

// The kind of material is not an item here. It comes from the button that ends the dialog, see
// DgbBlockingAddMP.
const FacDialogItem add_items[] = {
    TITLE(4, "ADD MATERIAL PROPERTIES"),
    {1, 2, 2, 1, "material name", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {3, 2, 2, 1, "", &facFieldWidgetClass, int(offsetof(DgbMP, name)), &unknown, field8_args, 3},
};

// Offsets are measured from the reference row, not from the enclosing record, which is why
// run_prop must be given &rec->ref_mat. Poisson's ratio, the second property, is item 4 although
// the table leaves row 4 empty.
const FacDialogItem le_iso_items[] = {
    TITLE(2, "Elastic Isotropic Material"),
    PROP(2, "Young's modulus", dgbLEIsoMat, young_modulus),
    PROP(3, "Poisson's ratio", dgbLEIsoMat, poisson_ratio),
    PROP(5, "fracture toughness", dgbLEIsoMat, fracture_toughness),
    PROP(6, "density", dgbLEIsoMat, density),
    PROP(7, "thermal coefficient", dgbLEIsoMat, alpha11),
    PROP(8, "thermal conductivity", dgbLEIsoMat, therm_cond11),
    PROP(9, "specific heat", dgbLEIsoMat, spec_heat),
    PROP(10, "temperature", dgbLEIsoMat, ref_temp),
};

// The hardening curve is the one text value here, at item 8. After Accept its pointer refers to a
// copy the dialog keeps until its next store, so a caller that needs it longer must copy it.
const FacDialogItem ep_iso_items[] = {
    TITLE(2, "Elastic Plastic Isotropic Material"),
    PROP(2, "Young's modulus", dgbEPIsoMat, young_modulus),
    PROP(3, "Poisson's ratio", dgbEPIsoMat, poisson_ratio),
    PROP(4, "initial yield stress", dgbEPIsoMat, sigma_eff),
    LABEL(5, "hardening curve"), TEXT_ITEM(5, dgbEPIsoMat, harden_name),
    PROP(7, "fracture toughness (kIc)", dgbEPIsoMat, kIc),
    PROP(8, "critical CTOA", dgbEPIsoMat, CTOAc),
    PROP(9, "initial critical CTOA", dgbEPIsoMat, CTOAc_Init),
    PROP(11, "density", dgbEPIsoMat, density),
    PROP(12, "thermal coefficient", dgbEPIsoMat, alpha11),
    PROP(13, "thermal conductivity", dgbEPIsoMat, therm_cond11),
    PROP(14, "specific heat", dgbEPIsoMat, spec_heat),
    PROP(15, "temperature", dgbEPIsoMat, ref_temp),
};

// Sixteen properties fill items 1 to 32, the coordinate label is 33 and the button 34.
// DGB_LE_ORTHO_CS_BUTTON must match that index, so inserting a property above the button means
// changing the constant too.
const FacDialogItem le_ortho_items[] = {
    TITLE(2, "Elastic Orthotropic Material"),
    PROP(2, "Young's modulus 1", dgbLEOrthoMat, E11),
    PROP(3, "Young's modulus 2", dgbLEOrthoMat, E22),
    PROP(4, "Young's modulus 3", dgbLEOrthoMat, E33),
    PROP(5, "shear modulus 12", dgbLEOrthoMat, G12),
    PROP(6, "shear modulus 23", dgbLEOrthoMat, G23),
    PROP(7, "shear modulus 31", dgbLEOrthoMat, G31),
    PROP(8, "major Poisson's ratio 12", dgbLEOrthoMat, v12),
    PROP(9, "major Poisson's ratio 23", dgbLEOrthoMat, v23),
    PROP(10, "major Poisson's ratio 13", dgbLEOrthoMat, v13),
    PROP(12, "fracture toughness kIc1", dgbLEOrthoMat, kIc1),
    PROP(13, "fracture toughness kIc2", dgbLEOrthoMat, kIc2),
    PROP(15, "density", dgbLEOrthoMat, density),
    PROP(16, "thermal coefficient", dgbLEOrthoMat, alpha11),
    PROP(17, "thermal conductivity", dgbLEOrthoMat, therm_cond11),
    PROP(18, "specific heat", dgbLEOrthoMat, spec_heat),
    PROP(19, "temperature", dgbLEOrthoMat, ref_temp),
    CS_BUTTON(20),
};

// Twenty properties, the hardening curve included, fill items 1 to 40, which puts the coordinate
// button at 42. DGB_EP_ORTHO_CS_BUTTON has to follow it.
const FacDialogItem ep_ortho_items[] = {
    TITLE(2, "Elastic Plastic Orthotropic Material"),
    PROP(2, "Young's modulus 1", dgbEPOrthoMat, E11),
    PROP(3, "Young's modulus 2", dgbEPOrthoMat, E22),
    PROP(4, "Young's modulus 3", dgbEPOrthoMat, E33),
    PROP(5, "shear modulus 12", dgbEPOrthoMat, G12),
    PROP(6, "shear modulus 23", dgbEPOrthoMat, G23),
    PROP(7, "shear modulus 31", dgbEPOrthoMat, G31),
    PROP(8, "major Poisson's ratio 12", dgbEPOrthoMat, v12),
    PROP(9, "major Poisson's ratio 23", dgbEPOrthoMat, v23),
    PROP(10, "major Poisson's ratio 13", dgbEPOrthoMat, v13),
    PROP(11, "initial yield stress", dgbEPOrthoMat, sigma_eff),
    LABEL(12, "hardening curve"), TEXT_ITEM(12, dgbEPOrthoMat, harden_name),
    PROP(14, "fracture toughness kIc1", dgbEPOrthoMat, kIc1),
    PROP(15, "fracture toughness kIc2", dgbEPOrthoMat, kIc2),
    PROP(16, "critical CTOA (CTOAc1)", dgbEPOrthoMat, CTOAc1),
    PROP(17, "critical CTOA (CTOAc2)", dgbEPOrthoMat, CTOAc2),
    PROP(19, "density", dgbEPOrthoMat, density),
    PROP(20, "thermal coefficient", dgbEPOrthoMat, alpha11),
    PROP(21, "thermal conductivity", dgbEPOrthoMat, therm_cond11),
    PROP(22, "specific heat", dgbEPOrthoMat, spec_heat),
    PROP(23, "temperature", dgbEPOrthoMat, ref_temp),
    CS_BUTTON(24),
};

#undef TITLE
#undef LABEL
#undef FLOAT_ITEM
#undef TEXT_ITEM
#undef PROP
#undef CS_BUTTON

// N_ITEMS works on real arrays only; on a pointer sizeof would give the pointer's size and a wrong
// count.
constexpr int count(const FacDialogItem* b, const FacDialogItem* e) { return int(e - b); }
#define N_ITEMS(a) count(a, a + sizeof a / sizeof a[0])

// ------------------------------------------------------------ buttons

// A button that ends its dialog's loop with a code.
struct Ender {
  DgbForm* form;
  // Must not be 0, which the form's flag uses for "still running". Cancel is therefore 1 in this
  // file, and accepting codes start at 2.
  int code;
};

// The client data must be an Ender that outlives the dialog's widgets; the button tables pass
// elements of static arrays.
void end_loop(Widget, XtPointer client, int) {
  const Ender* e = static_cast<const Ender*>(client);
  dgb_form_end(e->form, e->code);
}

void does_nothing(Widget, XtPointer, int) {}

DgbForm add_form;
// The order matches add_buttons. The first four codes are the material kind plus 2, so "Elast
// Ortho" ends with 4 for kind 2.
Ender add_enders[5] = {{&add_form, 2}, {&add_form, 3}, {&add_form, 4}, {&add_form, 5},
                       {&add_form, 1}};
const FacButtonItem add_buttons[] = {
    {"Elast Iso", end_loop, &add_enders[0]},   {"Plast Iso", end_loop, &add_enders[1]},
    {"Elast Ortho", end_loop, &add_enders[2]}, {"Plast Ortho", end_loop, &add_enders[3]},
    {"Cancel", end_loop, &add_enders[4]},
};

// The four property dialogs, by kind.
DgbForm prop_forms[4];
// Row k belongs to prop_forms[k]: entry 0 accepts with code 2, entry 1 cancels with code 1. A
// callback sees only its client pointer, so the four dialogs can't share one pair.
Ender prop_enders[4][2] = {{{&prop_forms[0], 2}, {&prop_forms[0], 1}},
                           {{&prop_forms[1], 2}, {&prop_forms[1], 1}},
                           {{&prop_forms[2], 2}, {&prop_forms[2], 1}},
                           {{&prop_forms[3], 2}, {&prop_forms[3], 1}}};
#define PROP_BUTTONS(k)                                                            \
  {{"Temperature", does_nothing, nullptr},                                         \
   {"Accept", end_loop, &prop_enders[k][0]},                                       \
   {"Cancel", end_loop, &prop_enders[k][1]}}
const FacButtonItem prop_buttons[4][3] = {PROP_BUTTONS(0), PROP_BUTTONS(1), PROP_BUTTONS(2),
                                          PROP_BUTTONS(3)};
#undef PROP_BUTTONS

// These forms are persistent: their widgets stay hidden between calls, so callbacks added to them
// stay too. run_prop depends on this.
DgbForm make(const char* title, const FacDialogItem* items, int n, const FacButtonItem* buttons,
             int n_buttons) {
  return dgb_form(title, items, n, 50, 50, "DB", buttons, n_buttons, DGB_PERSISTENT);
}

// Fills the forms during static initialization. It must stay below the form objects, since
// initialization within a file runs top to bottom and their own construction would otherwise come
// after this. Assigning in place keeps the form addresses held by the Enders valid.
const int forms_ready = [] {
  add_form = make("Add Material Properties", add_items, N_ITEMS(add_items), add_buttons, 5);
  prop_forms[0] = make("Elastic Isotropic Material", le_iso_items, N_ITEMS(le_iso_items),
                       prop_buttons[0], 3);
  prop_forms[1] = make("Elastic Plastic Isotropic Material", ep_iso_items,
                       N_ITEMS(ep_iso_items), prop_buttons[1], 3);
  prop_forms[2] = make("Elastic Orthotropic Material", le_ortho_items, N_ITEMS(le_ortho_items),
                       prop_buttons[2], 3);
  prop_forms[3] = make("Elastic Plastic Orthotropic Material", ep_ortho_items,
                       N_ITEMS(ep_ortho_items), prop_buttons[3], 3);
  return 1;
}();

// ------------------------------------------------------------ coordinate system

DgbCSChooseProc cs_choose = nullptr;
DgbCSNameProc cs_name_of = nullptr;

// The system chosen in the running orthotropic dialog.
DgbForm* cs_form = nullptr;
// One set of variables serves both orthotropic dialogs, so only one of them can be running at a
// time.
int cs_item = 0;
// Provisional until Accept: run_prop copies it to the record only then.
int chosen_cs = 0;
std::string chosen_name;

// Updates the button when there is a widget and journals the label in either mode. With cs_item 34
// and the global system the line reads "  [34] default global sys".
void show_cs_label() {
  if (!cs_form) return;
  if (!cs_form->headless && cs_form->dialog)
    if (Widget w = FacDialogGetItemWidget(cs_form->dialog, cs_item))
      FacButtonSetLabel(w, chosen_name.c_str());
  dgb_journal("  [" + std::to_string(cs_item) + "] " + chosen_name);
}

// The button's label for a record's system: its name, or "default global
// sys" for the global system and for a number that names no system.
void start_cs(DgbForm* f, int item, int cs_num) {
  cs_form = f;
  cs_item = item;
  // The number is kept even when no name is found for it, so accepting without a new choice writes
  // the same number back.
  chosen_cs = cs_num;
  std::string name;
  if (cs_num != 0 && cs_name_of && cs_name_of(cs_num, &name)) chosen_name = name;
  else chosen_name = default_sys;
}

void choose_cs() {
  if (!cs_choose) return;
  std::string name;
  const int cs = cs_choose(&name);
  // A negative number means no choice was made, and the former system and label stay. 0 passes as
  // a real choice, the global system.
  if (cs < 0) return;
  chosen_cs = cs;
  chosen_name = name;
  show_cs_label();
}

// The screen's way to the chooser; cs_item_answered is the headless one.
void cs_pressed(Widget, XtPointer, XtPointer) { choose_cs(); }

// A queued answer for the button item stands for a press: its text is not looked at, and the
// chooser runs instead.
void cs_item_answered(DgbForm*, int item) {
  if (item == cs_item) choose_cs();
}

// ------------------------------------------------------------ running

// Runs property dialog k over a reference row; cs_num is null for the
// isotropic kinds. 1 after "Accept".
int run_prop(int k, void* row, int* cs_num, int cs_button) {
  DgbForm* f = &prop_forms[k];
  bool batch = false;
  // Batch and cancelled starts both return 0 here, with the row and cs_num unchanged.
  if (!dgb_form_begin(f, &batch)) return 0;
  if (cs_num) {
    // Set before the loop, because that is where queued answers are taken and reported.
    f->item_changed = cs_item_answered;
    // Starting from the record on each run drops a choice left over from an earlier run that was
    // cancelled.
    start_cs(f, cs_button, *cs_num);
  }
  // Must be worked out before dgb_form_show, which creates the widgets and so sets f->dialog.
  const bool first_show = !f->headless && !f->dialog;
  dgb_form_show(f, row);
  if (cs_num) {
    // The callback is added only when the widgets are new. Adding it on later shows would stack
    // copies on the kept button, and one press would open the chooser several times.
    if (first_show && f->dialog)
      if (Widget w = FacDialogGetItemWidget(f->dialog, cs_button))
        XtAddCallback(w, XtNcallback, cs_pressed, nullptr);
    // Comes after the show because the button must exist, and is needed on later runs too, since
    // the kept widget may still carry the label of the previous record.
    show_cs_label();
  }
  // If queued answers run out, the loop ends with 1, the Cancel code.
  const int flag = dgb_form_loop(f, 1);
  if (flag == 2) {
    dgb_form_store(f, row);
    if (cs_num) *cs_num = chosen_cs;
  }
  dgb_form_hide(f);
  // From here show_cs_label does nothing until another orthotropic run sets the form again.
  cs_form = nullptr;
  return flag == 2 ? 1 : 0;
}

// The export of a material as a file of kind mat_type.
void export_as(XtPointer client, int mat_type) {
  // The client data must point to a DgbMP, as the cast below assumes.
  if (!client) return;
  std::string path;
  if (!dgb_choose_file(1, &path)) return;
  // The kind is set on a copy so the caller's record keeps its own mat_type. The copy is shallow:
  // its text pointers still refer to the caller's strings.
  DgbMP mp = *static_cast<const DgbMP*>(client);
  mp.mat_type = mat_type;
  std::string err;
  if (!DgbWriteMaterialFile(path.c_str(), &mp, &err)) {
    const char* lines[] = {err.c_str(), nullptr};
    DgbBlockingMessage(lines, nullptr);
  }
}

}  // namespace

// The four callbacks differ only in the kind written, 0 to 3, numbered as in prop_forms and
// DgbBlockingEditMP.
void LeIsoExportCallback(Widget, XtPointer client, int) { export_as(client, 0); }
void EpIsoExportCallback(Widget, XtPointer client, int) { export_as(client, 1); }
void LeOrthoExportCallback(Widget, XtPointer client, int) { export_as(client, 2); }
void EpOrthoExportCallback(Widget, XtPointer client, int) { export_as(client, 3); }

// Either may be null: without choose a press of the coordinate button is ignored, and without
// name_of a run starts with the default label whatever the number.
void DgbSetMaterialCSProcs(DgbCSChooseProc choose, DgbCSNameProc name_of) {
  cs_choose = choose;
  cs_name_of = name_of;
}

int DgbBlockingAddMP(DgbMP* rec) {
  (void)forms_ready;
  bool batch = false;
  if (!dgb_form_begin(&add_form, &batch)) return 0;
  dgb_form_show(&add_form, rec);
  const int flag = dgb_form_loop(&add_form, 1);
  // Cancel and exhausted answers give 1, leaving the record as it was. Codes 2 to 5 name a kind:
  // "Plast Iso" ends with 3 and stores mat_type 1.
  if (flag > 1) {
    dgb_form_store(&add_form, rec);
    rec->mat_type = flag - 2;
  }
  dgb_form_hide(&add_form);
  return flag > 1 ? 1 : 0;
}

// The isotropic kinds pass a null cs_num, which skips the coordinate steps, so the 0 given as
// button item is not used.
int DgbBlockingLE_ISO(dgbLEIso* rec) { return run_prop(0, &rec->ref_mat, nullptr, 0); }
int DgbBlockingEP_ISO(dgbEPIso* rec) { return run_prop(1, &rec->ref_mat, nullptr, 0); }
int DgbBlockingLE_ORTHO(dgbLEOrtho* rec) {
  return run_prop(2, &rec->ref_mat, &rec->cs_num, DGB_LE_ORTHO_CS_BUTTON);
}
int DgbBlockingEP_ORTHO(dgbEPOrtho* rec) {
  return run_prop(3, &rec->ref_mat, &rec->cs_num, DGB_EP_ORTHO_CS_BUTTON);
}

// mat_type selects the member to edit and is not changed. A kind outside 0 to 3 shows nothing and
// returns 0, the same as Cancel.
int DgbBlockingEditMP(DgbMP* rec) {
  switch (rec->mat_type) {
    case 0: return DgbBlockingLE_ISO(&rec->le_iso);
    case 1: return DgbBlockingEP_ISO(&rec->ep_iso);
    case 2: return DgbBlockingLE_ORTHO(&rec->le_ortho);
    case 3: return DgbBlockingEP_ORTHO(&rec->ep_ortho);
    default: return 0;
  }
}
