// The boundary-condition dialogs. The edit dialogs of faces, edges and
// vertices show one layer at a time and keep a working copy of their kind
// that receives the set, response-set and coordinate-system choices and
// the typed values at every layer change; only "Accept" hands it back.
#include "Dgb/dgb_bc.h"

#include <X11/StringDefs.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_items.h"
#include "Xtk/FacScrollbox.h"

// Each dialog is a table of items whose offsets tie input items to record fields, made into a
// DgbForm that then runs through begin, show, loop and hide. While an edit dialog is up, its
// toggles and item buttons write to the working copy through the shared choices, and its layer
// buttons act through layer_run, so these dialogs run one at a time. Item numbers are plain
// positions in the tables, and the constants further down depend on them. The list window differs:
// it stays up after its call and its clicks arrive later as callbacks. Every hook in this table is
// tested for null before it is called.
DgbBCLists dgb_bc_lists = {};

namespace {

// ------------------------------------------------------------ shared texts

#define TOGGLES(list) \
  {{(String) "facToggleType", 0}, {(String) "facOrientation", 1}, {(String) "facList", (XtArgVal)list}}

Arg name_caption_args[] = {{(String) "facJustify", 2},
                           {(String) "facRelief", 2},
                           {(String) "facEditable", 0},
                           {(String) "facInitialSize", 5}};
Arg cs_label_args[] = {{(String) "facJustify", 2}, {(String) "facRelief", 1}};
Arg margin_args[] = {{(String) "facMargin", 5}};
Arg list_title_args[] = {{(String) "facJustify", 2}, {(String) "facEditable", 0}};

// The position of a text is the number the record holds, so the order is part of the data:
// "traction" at index 1 is disp_trac 1. The null ends the list.
const char* disp_list[] = {"displacement", "traction", nullptr};
const char* rot_list[] = {"rotation", "moment", nullptr};
const char* model_list[] = {"none", "rotation", "linear acceleration", nullptr};
Arg disp_args[] = TOGGLES(disp_list);
Arg rot_args[] = TOGGLES(rot_list);
Arg model_args[] = TOGGLES(model_list);

char unknown_name[] = "unknown";
// A text item takes the address of a char*, the same type as the record's name field, so each
// default text has a pointer variable beside its array.
char* unknown_default = unknown_name;
char model_name[] = "model_bc";
char* model_default = model_name;
char set_name[] = "default BC set";
char* set_default = set_name;
// The item tables keep the addresses of these defaults, so they must outlive every form built from
// them.
int zero_int = 0;
int one_int = 1;
float zero_float = 0.0f;

const char* const global_sys = "default global sys";
const char* const local_sys = "default local sys";
const char* const no_mrp = "no MRP";

// The values index kind_text and cs_args, so all three must keep the same order.
enum Kind { FACE = 0, EDGE = 1, VERT = 2 };

struct KindText {
  const char* title;
  // Three choices and the closing null. The index chosen is stored as global_local, and choose_cs
  // tests the same 0, 1 and 2.
  const char* cs[4];
  const char* axis[3];
  int x, y;
};
const KindText kind_text[3] = {
    {"BOUNDARY CONDITIONS FOR A FACE",
     {"global Cartesian", "surface local", "user defined", nullptr},
     {"x (global or user Cartesian [green]) or n (surface local [red])",
      "y (global or user Cartesian [blue]) or u (surface local [green])",
      "z (global or user Cartesian [red]) or v (surface local [blue])"},
     50, 50},
    {"BOUNDARY CONDITIONS FOR AN EDGE",
     {"global Cartesian", "edge local", "user defined", nullptr},
     {"x (global or user Cartesian [green]) or n (edge local [red])",
      "y (global or user Cartesian [blue]) or u (edge local [green])",
      "z (global or user Cartesian [red]) or v (edge local [blue])"},
     50, 10},
    {"BOUNDARY CONDITIONS FOR A VERTEX",
     {"global Cartesian", "point local", "user defined", nullptr},
     {"x (global or user or local Cartesian [green])",
      "y (global or user or local Cartesian [blue])",
      "z (global or user or local Cartesian [red])"},
     50, 50},
};
// An XtArgVal can hold a pointer, so each argument list refers straight to the texts in kind_text,
// which must stay in place.
Arg cs_args[3][3] = {TOGGLES(kind_text[0].cs), TOGGLES(kind_text[1].cs), TOGGLES(kind_text[2].cs)};

// Offset 0 with a null default marks an item that has no field in the record. The two argument
// parameters go together: n must not exceed the length of args.
FacDialogItem label(int x, int y, int w, const char* text, Arg* args = dgb_label_args,
                    int n = 1) {
  return {x, y, w, 1, text, &facLabelWidgetClass, 0, nullptr, args, n};
}
FacDialogItem title(int x, int y, int w, const char* text) {
  return label(x, y, w, text, dgb_title_args, 1);
}
FacDialogItem button(int x, int y, int w) {
  return {x, y, w, 1, "", &facButtonWidgetClass, 0, nullptr, margin_args, 1};
}
// The fixed count of 3 means args must be an array made with TOGGLES.
FacDialogItem toggles(int x, int y, int w, Arg* args, int offset, int* def) {
  return {x, y, w, 1, "", &facTogBoxWidgetClass, offset, def, args, 3};
}
FacDialogItem float_field(int x, int y, int offset) {
  return {x, y, 1, 1, "", &facFloatFieldWidgetClass, offset, &zero_float, dgb_field5_args, 3};
}

// ------------------------------------------------------------ item buttons

// Label texts of the item buttons, kept for the journal.
void set_button_label(DgbForm* f, int item, const std::string& text) {
  // Without a dialog only the journal line is written, so a headless run leaves the same trace of
  // label texts as a shown one, for example "  [9] " followed by the set's name.
  if (!f->headless && f->dialog)
    if (Widget w = FacDialogGetItemWidget(f->dialog, item)) FacButtonSetLabel(w, text.c_str());
  dgb_journal("  [" + std::to_string(item) + "] " + text);
}

std::string bc_set_label(int bc_setid) {
  return dgb_bc_lists.bc_set_name ? dgb_bc_lists.bc_set_name(bc_setid) : std::string();
}
std::string mrp_label(int mrp_num) {
  // Both -1 and a number whose name comes back empty, or a missing name hook, show as "no MRP".
  if (mrp_num == -1) return no_mrp;
  const std::string name = dgb_bc_lists.mrp_name ? dgb_bc_lists.mrp_name(mrp_num) : std::string();
  return name.empty() ? no_mrp : name;
}
std::string cs_label(int global_local, int cs_num) {
  // The local system needs no number. A user-defined system shows its name only if cs_num is not
  // -1 and the hook knows it; otherwise the text falls through to the global one, so the label is
  // not a sure sign of global_local.
  if (global_local == 1) return local_sys;
  if (global_local == 2 && cs_num != -1 && dgb_bc_lists.cs_name) {
    const std::string name = dgb_bc_lists.cs_name(cs_num);
    if (!name.empty()) return name;
  }
  return global_sys;
}

// The choices the item buttons and the system toggles open, acting on the
// working copy's fields (null when the kind has none).
struct Choices {
  // A null form means that no edit dialog is listening, and presses are then ignored. The pointers
  // lead into a working copy that the running function owns, so they are valid only between attach
  // and detach.
  DgbForm* form = nullptr;
  int* bc_setid = nullptr;
  int* mrp_num = nullptr;
  int* cs_num = nullptr;
  // Item numbers count from 0, so -1 matches no item. The model dialog leaves both cs entries at
  // -1, and the vertex dialog has no mrp_item.
  int set_item = -1, mrp_item = -1, cs_item = -1, cs_label_item = -1;
};
Choices choices;

void choose_set() {
  int id = 0;
  // The id is picked into a local first, so a list left without a choice changes neither the
  // working copy nor the button's text.
  if (!dgb_bc_lists.pick_bc_set || !dgb_bc_lists.pick_bc_set(&id)) return;
  *choices.bc_setid = id;
  set_button_label(choices.form, choices.set_item, bc_set_label(id));
}

void choose_mrp() {
  int num = -1;
  // Works as choose_set does: the field and the label change together, or not at all.
  if (!dgb_bc_lists.pick_mrp || !dgb_bc_lists.pick_mrp(&num)) return;
  *choices.mrp_num = num;
  set_button_label(choices.form, choices.mrp_item, mrp_label(num));
}

void choose_cs(int index) {
  DgbForm* f = choices.form;
  // Global and local change only the label and leave cs_num as it is, because global_local is
  // stored by the toggle box itself through its own offset.
  if (index == 0) {
    dgb_form_set_label(f, choices.cs_label_item, global_sys);
  } else if (index == 1) {
    dgb_form_set_label(f, choices.cs_label_item, local_sys);
  } else if (index == 2) {
    // Only "user defined" opens the coordinate-system list, and the number goes to the working
    // copy at once, where the next layer change or "Accept" finds it.
    const int cs = dgb_bc_lists.pick_cs ? dgb_bc_lists.pick_cs() : 0;
    *choices.cs_num = cs;
    if (cs != 0 && dgb_bc_lists.cs_name)
      dgb_form_set_label(f, choices.cs_label_item, dgb_bc_lists.cs_name(cs).c_str());
  }
}

void item_pressed(int item) {
  if (!choices.form) return;
  // The pointer test lets a kind without the field share this code: a null mrp_num makes the press
  // do nothing.
  if (item == choices.set_item && choices.bc_setid) choose_set();
  else if (item == choices.mrp_item && choices.mrp_num) choose_mrp();
}

void item_changed(DgbForm*, int item) { item_pressed(item); }
void toggled(int item, int index) {
  if (choices.form && item == choices.cs_item && choices.cs_num) choose_cs(index);
}
void button_released(Widget w, XtPointer client, XtPointer) {
  DgbForm* f = (DgbForm*)client;
  // The callback is given the widget and not its number, so the number is found by comparing every
  // item's widget. item_pressed may run a pick hook inside the loop, and the dialog is tested anew
  // on each turn.
  for (int i = 0; f->dialog && i < f->n_items; ++i)
    if (FacDialogGetItemWidget(f->dialog, i) == w) item_pressed(i);
}

// Makes an edit form report its toggles and item buttons (before it is
// first shown: the screen listens to the toggles when it builds them).
void listen(DgbForm* f) {
  f->toggled = toggled;
  f->item_changed = item_changed;
}

// Attaches the choices to the shown dialog.
void attach(DgbForm* f) {
  // Setting the form is what makes presses count, and it happens headless too, where item_changed
  // brings them instead of widget callbacks. The item numbers in choices must be filled in before
  // this call, since the loop below reads them.
  choices.form = f;
  if (f->headless || !f->dialog) return;
  for (int item : {choices.set_item, choices.mrp_item})
    if (item >= 0)
      if (Widget w = FacDialogGetItemWidget(f->dialog, item))
        XtAddCallback(w, XtNcallback, button_released, f);
}

// Clears every pointer into the working copy, so a late event finds no form and stops in
// item_pressed or toggled.
void detach() { choices = Choices(); }

// ------------------------------------------------------------ layered dialogs

enum { ACCEPT = 1, CANCEL = 2 };

// The items of a face, edge or vertex dialog over record Rec.
template <class Rec>
std::vector<FacDialogItem> layer_items(int kind) {
  // The place in this vector is the item number that run_layered and callers' queued answers use.
  // An item put in before the end moves all later numbers: the system label must stay at 6, its
  // toggles at 7 and the set button at 9.
  const KindText& t = kind_text[kind];
  std::vector<FacDialogItem> v = {
      title(1, 1, 6, t.title),
      label(1, 2, 1, " BC Name: "),
      {2, 2, 2, 1, "", &facFieldWidgetClass, int(offsetof(Rec, name)), &unknown_default,
       name_caption_args, 4},
      label(4, 2, 1, "Layer: "),
      {5, 2, 2, 1, "", &facIntFieldWidgetClass, int(offsetof(Rec, layer_num)), &zero_int,
       name_caption_args, 4},
      label(1, 3, 1, "Coord Sys: "),
      label(2, 3, 2, "", cs_label_args, 2),
      toggles(4, 3, 3, cs_args[kind], int(offsetof(Rec, global_local)), &zero_int),
      label(1, 4, 1, "BC Set: "),
      button(2, 4, 2),
  };
  // The vertex record has no mrp_num, so these two items are left out and all later ones are two
  // lower: the first choice is item 13 for a face and 11 for a vertex.
  if (kind != VERT) {
    v.push_back(label(4, 4, 1, "MRP BC:"));
    v.push_back(button(5, 4, 2));
  }
  // The six choice and value pairs are reached by arithmetic, so they must lie in the record in
  // order and evenly spaced, as in both record types. With a 4-byte int and float, step is 8 and
  // value is 4: for i = 2 the choice is at first + 16 and the number at first + 20.
  const int first = int(offsetof(Rec, disp_trac0));
  const int step = int(offsetof(Rec, disp_trac1) - offsetof(Rec, disp_trac0));
  const int value = int(offsetof(Rec, unif0) - offsetof(Rec, disp_trac0));
  // Each turn adds three items over two rows. For i = 1 the title is in row 7 and its controls in
  // row 8, and in a face dialog they are items 15, 16 and 17.
  for (int i = 0; i < 3; ++i) {
    v.push_back(title(1, 5 + 2 * i, 6, t.axis[i]));
    v.push_back(toggles(1, 6 + 2 * i, 2, disp_args, first + step * i, &one_int));
    v.push_back(float_field(3, 6 + 2 * i, first + step * i + value));
  }
  // The rotations reuse the rows of the displacements, further right and without a title, so each
  // turn adds two items. For i = 4 the row is 8 and a face dialog has them as items 23 and 24.
  for (int i = 3; i < 6; ++i) {
    v.push_back(toggles(4, 6 + 2 * (i - 3), 2, rot_args, first + step * i, &one_int));
    v.push_back(float_field(6, 6 + 2 * (i - 3), first + step * i + value));
  }
  return v;
}

// One layered dialog: its form, the working copy and the layer state.
template <class Rec>
struct Layered {
  // The form points into this vector, so it must not grow or be replaced once describe has built
  // the form.
  std::vector<FacDialogItem> items;
  DgbForm form;
  // Holds the layer now shown. The caller's hook gets this copy and not the caller's own record.
  Rec work{};
  int cur_layer = 0, num_layers = 0;
  void (*update)(Rec*, int) = nullptr;
  // These flags are kept beside the widgets' sensitivity because step_layer relies on them, also
  // when there are no widgets.
  bool prev_on = false, next_on = false;
};

// Faces and edges share a record type but not their texts, and describe builds a form once only,
// so each needs an instance of its own, as do edit and show with their different buttons.
Layered<dgbBCface> face_edit, edge_edit, face_show, edge_show;
Layered<dgbBCvt> vert_edit, vert_show;

// The layered dialog now running (one at a time).
struct LayerRun {
  // The button functions are plain pointers that do not know the record type. The form and the
  // closure give them the running dialog without a template.
  DgbForm* form = nullptr;
  std::function<void(int)> to_layer;  // steps by -1 or +1
} layer_run;

void layer_prev(Widget, XtPointer, int) {
  if (layer_run.to_layer) layer_run.to_layer(-1);
}
void layer_next(Widget, XtPointer, int) {
  if (layer_run.to_layer) layer_run.to_layer(+1);
}
void layer_accept(Widget, XtPointer, int) { dgb_form_end(layer_run.form, ACCEPT); }
void layer_cancel(Widget, XtPointer, int) { dgb_form_end(layer_run.form, CANCEL); }
const FacButtonItem edit_buttons[] = {{"Accept", layer_accept, nullptr},
                                      {"Prev Layer", layer_prev, nullptr},
                                      {"Next Layer", layer_next, nullptr},
                                      {"Cancel", layer_cancel, nullptr}};
// "Dismiss" ends with CANCEL, so a show dialog can never take the accept path. The layer buttons
// stand at positions 1 and 2 here as in edit_buttons, which set_sensitivity relies on.
const FacButtonItem show_buttons[] = {{"Dismiss", layer_cancel, nullptr},
                                      {"Prev Layer", layer_prev, nullptr},
                                      {"Next Layer", layer_next, nullptr}};

template <class Rec>
void set_sensitivity(Layered<Rec>* d) {
  // With three layers, layer 0 allows only "Next Layer", layer 1 both, and layer 2 only "Prev
  // Layer", since 2 + 1 equals num_layers. A single layer allows neither.
  d->prev_on = d->cur_layer != 0;
  d->next_on = d->cur_layer + 1 != d->num_layers;
  if (!d->form.headless && d->form.dialog) {
    FacDialogButtonSensitivity(d->form.dialog, 1, d->prev_on);
    FacDialogButtonSensitivity(d->form.dialog, 2, d->next_on);
  }
  dgb_journal(std::string("  sensitive Prev Layer ") + (d->prev_on ? "1" : "0"));
  dgb_journal(std::string("  sensitive Next Layer ") + (d->next_on ? "1" : "0"));
}

template <class Rec>
void step_layer(Layered<Rec>* d, int by, bool edits) {
  // This also stops a step past either end when the press does not come from a real button, so the
  // hook is not asked for a layer outside the range.
  if ((by < 0 && !d->prev_on) || (by > 0 && !d->next_on)) return;  // insensitive
  d->cur_layer += by;
  set_sensitivity(d);
  // A show dialog's items hold nothing new; its copy is reloaded as it was.
  if (edits) dgb_form_store(&d->form, &d->work);
  // The order matters: the typed values must be in the copy before the hook saves it as the old
  // layer and fills in the new one, and only then may the items be loaded. Loading first would
  // lose what was typed. Without a hook the same values are shown again.
  if (d->update) d->update(&d->work, d->cur_layer);
  dgb_form_load(&d->form, &d->work);
}

template <class Rec>
void describe(Layered<Rec>* d, int kind, bool edits) {
  // A title marks a form that is already built. Later runs reuse it together with the items it
  // points to.
  if (d->form.title) return;
  d->items = layer_items<Rec>(kind);
  d->form = dgb_form(kind_text[kind].title, d->items.data(), int(d->items.size()),
                     kind_text[kind].x, kind_text[kind].y, "DB",
                     edits ? edit_buttons : show_buttons, edits ? 4 : 3, DGB_PER_CALL);
  if (edits) listen(&d->form);
}

// Runs an edit (edits) or show dialog over rec.
template <class Rec>
int run_layered(Layered<Rec>* d, int kind, bool edits, Rec* rec, int cur_layer, int num_layers,
                void (*update)(Rec*, int)) {
  describe(d, kind, edits);
  bool batch = false;
  // When the form cannot begin, nothing has been set up yet and the record is untouched, so there
  // is nothing to undo.
  if (!dgb_form_begin(&d->form, &batch)) return 0;
  d->cur_layer = cur_layer;
  d->num_layers = num_layers;
  d->update = update;
  // The working copy: the record as shown, whose choice fields the
  // controls change.
  d->work = *rec;
  layer_run.form = &d->form;
  // The closure keeps d, which is one of the static instances, and remembers whether typed values
  // are to be stored on a step.
  layer_run.to_layer = [d, edits](int by) { step_layer(d, by, edits); };

  const bool vert = kind == VERT;
  dgb_form_show(&d->form, &d->work);
  // Positions in the vector from layer_items: 9 is the BC set button and 11 the response-set
  // button.
  const int set_item = 9, mrp_item = vert ? -1 : 11;
  if (edits) {
    // The choices point at the working copy, so a set or system picked on one layer reaches the
    // hook at the next layer change and does not touch the caller's record before "Accept".
    choices.bc_setid = &d->work.bc_setid;
    // dgbBCvt has no mrp_num, so the member is tested at compile time and the line drops out for
    // vertices, where it would not compile.
    if constexpr (requires { d->work.mrp_num; })
      if (!vert) choices.mrp_num = &d->work.mrp_num;
    choices.cs_num = &d->work.cs_num;
    choices.set_item = set_item;
    choices.mrp_item = mrp_item;
    choices.cs_item = 7;
    choices.cs_label_item = 6;
    // Comes after dgb_form_show because the callbacks are added to the widgets of the dialog then
    // up.
    attach(&d->form);
  }
  // These labels have no record field behind them, so loading the form does not fill them and they
  // are set by hand from the record.
  set_button_label(&d->form, set_item, bc_set_label(rec->bc_setid));
  if constexpr (requires { rec->mrp_num; })
    if (!vert) set_button_label(&d->form, mrp_item, mrp_label(rec->mrp_num));
  dgb_form_set_label(&d->form, 6, cs_label(rec->global_local, rec->cs_num).c_str());
  set_sensitivity(d);

  const int code = dgb_form_loop(&d->form, CANCEL);
  if (edits && code == ACCEPT) {
    // The store writes only fields that have an input item. The response set, system number and BC
    // set are changed through choices and have none, so they are copied from the working copy one
    // by one. On any other ending the record is not written here.
    dgb_form_store(&d->form, rec);
    if constexpr (requires { rec->mrp_num; })
      if (!vert) rec->mrp_num = d->work.mrp_num;
    rec->cs_num = d->work.cs_num;
    rec->bc_setid = d->work.bc_setid;
  }
  if (edits) detach();
  dgb_form_hide(&d->form);
  // Drops the closure, so that the layer buttons do nothing until the next run.
  layer_run = LayerRun();
  d->update = nullptr;
  return edits && code == ACCEPT ? 1 : 0;
}

// ------------------------------------------------------------ model dialog

FacDialogItem model_field(int x, int y, int offset) { return float_field(x, y, offset); }

// Built once at start-up and shared by the edit and the show form. MODEL_SET and MODEL_MRP are
// positions in this vector.
const std::vector<FacDialogItem> model_items = [] {
  std::vector<FacDialogItem> v = {
      title(2, 1, 4, "MODEL BOUNDARY CONDITIONS"),
      label(1, 2, 3, "boundary condition name   "),
      {4, 2, 3, 1, "", &facFieldWidgetClass, int(offsetof(dgbBCmodel, name)), &model_default,
       name_caption_args, 4},
      label(1, 3, 3, "BC Set: "),
      {4, 3, 3, 1, "", &facButtonWidgetClass, 0, nullptr, nullptr, 0},
      toggles(1, 4, 6, model_args, int(offsetof(dgbBCmodel, model_bc)), &zero_int),
      title(1, 5, 6, "Magnitude of Rotation Vector (Omega)"),
  };
  const char* xyz[3] = {"x = ", "y = ", "z = "};
  // The offsets are listed by name, so unlike the layer records this one may have its components
  // in any order.
  const int rot[3] = {int(offsetof(dgbBCmodel, x_rot)), int(offsetof(dgbBCmodel, y_rot)),
                      int(offsetof(dgbBCmodel, z_rot))};
  const int acc[3] = {int(offsetof(dgbBCmodel, x_acc)), int(offsetof(dgbBCmodel, y_acc)),
                      int(offsetof(dgbBCmodel, z_acc))};
  // Label and field alternate along one row: the y component has its label in column 3 and its
  // field in column 4, as item 10.
  for (int i = 0; i < 3; ++i) {
    v.push_back(label(1 + 2 * i, 6, 1, xyz[i]));
    v.push_back(model_field(2 + 2 * i, 6, rot[i]));
  }
  v.push_back(title(1, 7, 6, "Magnitude of Linear Acceleration Vector (Gravity)"));
  for (int i = 0; i < 3; ++i) {
    v.push_back(label(1 + 2 * i, 8, 1, xyz[i]));
    v.push_back(model_field(2 + 2 * i, 8, acc[i]));
  }
  v.push_back(label(1, 9, 1, "MRP BC:"));
  v.push_back(button(2, 9, 2));
  return v;
}();

enum { MODEL_SET = 4, MODEL_MRP = 21 };

DgbForm model_edit_form, model_show_form;
// Both model forms use this one copy, which is filled from the record at the start of each run.
dgbBCmodel model_work{};

void model_accept(Widget, XtPointer, int) { dgb_form_end(&model_edit_form, ACCEPT); }
void model_cancel(Widget, XtPointer, int) { dgb_form_end(&model_edit_form, CANCEL); }
void model_dismiss(Widget, XtPointer, int) { dgb_form_end(&model_show_form, CANCEL); }
const FacButtonItem model_edit_buttons[] = {{"Accept", model_accept, nullptr},
                                            {"Cancel", model_cancel, nullptr}};
const FacButtonItem model_show_buttons[] = {{"Dismiss", model_dismiss, nullptr}};

int run_model(bool edits, dgbBCmodel* rec) {
  DgbForm* f = edits ? &model_edit_form : &model_show_form;
  if (!f->title)
    *f = dgb_form("MODEL BOUNDARY CONDITIONS", model_items.data(), int(model_items.size()), 150,
                  150, "DB", edits ? model_edit_buttons : model_show_buttons, edits ? 2 : 1,
                  DGB_PER_CALL);
  // The form must have its listeners before it is shown. cs_num stays null in this dialog, so its
  // toggles reach toggled but open no list.
  if (edits) listen(f);
  bool batch = false;
  if (!dgb_form_begin(f, &batch)) return 0;
  model_work = *rec;
  dgb_form_show(f, &model_work);
  if (edits) {
    choices.bc_setid = &model_work.bc_setid;
    choices.mrp_num = &model_work.mrp_num;
    choices.set_item = MODEL_SET;
    choices.mrp_item = MODEL_MRP;
    attach(f);
  }
  set_button_label(f, MODEL_SET, bc_set_label(rec->bc_setid));
  set_button_label(f, MODEL_MRP, mrp_label(rec->mrp_num));
  const int code = dgb_form_loop(f, CANCEL);
  if (edits && code == ACCEPT) {
    dgb_form_store(f, rec);
    // The two button choices have no field offset in the item table, so the store above does not
    // bring them along.
    rec->bc_setid = model_work.bc_setid;
    rec->mrp_num = model_work.mrp_num;
  }
  if (edits) detach();
  dgb_form_hide(f);
  return edits && code == ACCEPT ? 1 : 0;
}

// ------------------------------------------------------------ new dialogs

std::vector<FacDialogItem> new_items(const char* text, bool layers) {
  std::vector<FacDialogItem> v = {
      title(1, 1, 4, text),
      label(1, 2, 2, "boundary condition name"),
      {3, 2, 2, 1, "", &facFieldWidgetClass, int(offsetof(dgbNewBC, name)),
       layers ? &unknown_default : &model_default, dgb_field5_args, 3},
  };
  if (layers) {
    v.push_back(label(1, 3, 2, "number of layers"));
    v.push_back({3, 3, 2, 1, "", &facIntFieldWidgetClass, int(offsetof(dgbNewBC, layers)),
                 &zero_int, dgb_field5_args, 3});
  }
  return v;
}

struct NewDialog {
  std::vector<FacDialogItem> items;
  DgbForm form;
};

// The form is given a pointer to the vector's elements while both are still local, which is why
// run_new sets that pointer again.
NewDialog make_new(const char* text, bool layers, int x, int y) {
  NewDialog d;
  d.items = new_items(text, layers);
  d.form = dgb_form(text, d.items.data(), int(d.items.size()), x, y);
  return d;
}

NewDialog new_face = make_new("NEW FACE BOUNDARY CONDITION", true, 50, 50);
NewDialog new_edge = make_new("NEW EDGE BOUNDARY CONDITION", true, 50, 50);
NewDialog new_vert = make_new("NEW VERTEX BOUNDARY CONDITION", true, 50, 50);
NewDialog new_model = make_new("NEW MODEL BOUNDARY CONDITION", false, 150, 150);

int run_new(NewDialog* d, dgbNewBC* rec) {
  // The items point into the moved vector: refresh the form's view of them.
  d->form.items = d->items.data();
  if (!dgb_form_run(&d->form, rec, 0)) return 0;
  // A typed 0 or -2 becomes 1. The model dialog has no layer item, so there this acts on whatever
  // count the caller passed in. After "Cancel" the count is not corrected.
  if (rec->layers < 1) rec->layers = 1;
  return 1;
}

// ------------------------------------------------------------ BC set

const FacDialogItem set_items[] = {
    {1, 1, 3, 1, "BOUNDARY CONDITION SET", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {1, 2, 1, 1, "set name: ", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 2, 2, 1, "", &facFieldWidgetClass, int(offsetof(DgbBCSet, name)), &set_default,
     dgb_field5_args, 3},
};
DgbForm set_form = dgb_form("BOUNDARY CONDITION SET", set_items, 3, 50, 10, nullptr, nullptr, 0,
                            DGB_PER_CALL);

// ------------------------------------------------------------ pick list

Arg pick_list_args[] = {{(String) "facList", 0}};
const char* const no_items[] = {nullptr};
const FacDialogItem pick_items[] = {
    {1, 1, 3, 1, "", &facLabelWidgetClass, 0, nullptr, list_title_args, 2},
    {1, 2, 4, 8, "", &facScrollboxWidgetClass, 0, nullptr, pick_list_args, 1},
};
void pick_cancel(Widget, XtPointer, int);
const FacButtonItem pick_buttons[] = {{"Cancel", pick_cancel, nullptr}};
DgbForm pick_form =
    dgb_form("BCshow", pick_items, 2, 150, 250, "BCshow", pick_buttons, 1, DGB_PER_CALL);
// Set only while a pick list runs. pick_entry tests it, so a late click cannot write to a list
// that the caller has already taken back.
DgbList* picking = nullptr;
int pick_count = 0;

void pick_cancel(Widget, XtPointer, int) { dgb_form_end(&pick_form, CANCEL); }
void pick_entry(int index) {
  // An index outside the list is ignored and the dialog stays up. pick is written just before the
  // form ends with ACCEPT, so "Cancel" leaves the caller's value alone.
  if (!picking || index < 0 || index >= pick_count) return;
  picking->pick = index;
  dgb_journal("  picked " + std::to_string(index));
  dgb_form_end(&pick_form, ACCEPT);
}
void pick_answered(DgbForm* f, int item) {
  // A queued "2" picks the third entry. atoi gives 0 for text that is not a number, which picks
  // the first.
  if (item == 1) pick_entry(std::atoi(dgb_form_text(f, 1).c_str()));
}
void pick_chosen(Widget, XtPointer, XtPointer call) {
  const FacScrollboxCallbackRec* r = (const FacScrollboxCallbackRec*)call;
  if (r) pick_entry(r->list_position);
}

// ------------------------------------------------------------ BC window

Arg show_title_args[] = {{(String) "facJustify", 2}};
// Each list has its own pair because its facList value is replaced on every DgbBCshow call. That
// entry must stay first in the pair, as it is set by index 0.
Arg show_list_args[4][2] = {{{(String) "facList", (XtArgVal)no_items}, {(String) "facNumShown", 10}},
                            {{(String) "facList", (XtArgVal)no_items}, {(String) "facNumShown", 10}},
                            {{(String) "facList", (XtArgVal)no_items}, {(String) "facNumShown", 10}},
                            {{(String) "facList", (XtArgVal)no_items}, {(String) "facNumShown", 10}}};
const FacDialogItem show_items[] = {
    {7, 1, 8, 1, "SHOW BOUNDARY CONDITIONS", &facLabelWidgetClass, 0, nullptr, show_title_args, 1},
    {2, 2, 2, 1, "Model", &facLabelWidgetClass, 0, nullptr, nullptr, 0},
    {7, 2, 2, 1, "Face", &facLabelWidgetClass, 0, nullptr, nullptr, 0},
    {12, 2, 2, 1, "Edge", &facLabelWidgetClass, 0, nullptr, nullptr, 0},
    {17, 2, 2, 1, "Vertex", &facLabelWidgetClass, 0, nullptr, nullptr, 0},
    {1, 3, 5, 10, "", &facScrollboxWidgetClass, 0, nullptr, show_list_args[0], 2},
    {6, 3, 5, 10, "", &facScrollboxWidgetClass, 0, nullptr, show_list_args[1], 2},
    {11, 3, 5, 10, "", &facScrollboxWidgetClass, 0, nullptr, show_list_args[2], 2},
    {16, 3, 5, 10, "", &facScrollboxWidgetClass, 0, nullptr, show_list_args[3], 2},
};
// Items 5 to 8 are the lists of kinds 0 to 3, so item 7 is kind 2, the edges. The four headings
// before them fix this number.
enum { SHOW_FIRST_LIST = 5 };
void show_cancel(Widget, XtPointer, int);
const FacButtonItem show_window_buttons[] = {{"Cancel", show_cancel, nullptr}};
DgbForm show_form =
    dgb_form("SHOW BOUNDARY CONDITIONS", show_items, 9, 150, 250, "BCshow", show_window_buttons, 1);

// The lists' texts: names and the null-terminated pointer arrays handed to
// the widgets.
std::vector<std::string> show_names[4];
// These point into the strings of show_names, so they must be rebuilt whenever the names change.
std::vector<const char*> show_ptrs[4];
Widget show_listening = nullptr;  // the dialog whose lists report to us

void show_cancel(Widget, XtPointer, int) {
  dgb_form_end(&show_form, CANCEL);
  // With widgets no loop is waiting whose caller could hide the window, so the button has to do
  // it.
  dgb_form_hide(&show_form);
}
void show_entry(int kind, int index) {
  if (index < 0 || index >= int(show_names[kind].size())) return;
  // Lists count from 0 and the hook from 1: the first entry is reported as position 1.
  dgb_journal("  show " + std::to_string(kind) + " " + std::to_string(index + 1));
  if (dgb_bc_lists.show_bc) dgb_bc_lists.show_bc(kind, index + 1);
}
void show_answered(DgbForm* f, int item) {
  const int kind = item - SHOW_FIRST_LIST;
  if (kind >= 0 && kind < 4) show_entry(kind, std::atoi(dgb_form_text(f, item).c_str()));
}
void show_chosen(Widget w, XtPointer, XtPointer call) {
  const FacScrollboxCallbackRec* r = (const FacScrollboxCallbackRec*)call;
  // One callback serves all four lists, and the kind is found by comparing the widgets.
  for (int k = 0; r && show_form.dialog && k < 4; ++k)
    if (FacDialogGetItemWidget(show_form.dialog, SHOW_FIRST_LIST + k) == w)
      show_entry(k, r->list_position);
}

#undef TOGGLES

}  // namespace

int DgbBlockingNewFaceBC(dgbNewBC* rec) { return run_new(&new_face, rec); }
int DgbBlockingNewEdgeBC(dgbNewBC* rec) { return run_new(&new_edge, rec); }
int DgbBlockingNewVertBC(dgbNewBC* rec) { return run_new(&new_vert, rec); }
int DgbBlockingNewModelBC(dgbNewBC* rec) { return run_new(&new_model, rec); }

// All edit and show entry points lead to run_layered with an instance of their own. The show ones
// always begin at layer 0.
int DgbBlockingFaceBC(dgbBCface* rec, int cur_layer, int num_layers, DgbBCfacePager update) {
  return run_layered(&face_edit, FACE, true, rec, cur_layer, num_layers, update);
}
int DgbBlockingEdgeBC(dgbBCedge* rec, int cur_layer, int num_layers, DgbBCfacePager update) {
  return run_layered(&edge_edit, EDGE, true, rec, cur_layer, num_layers, update);
}
int DgbBlockingVertBC(dgbBCvt* rec, int cur_layer, int num_layers, DgbBCvtPager update) {
  return run_layered(&vert_edit, VERT, true, rec, cur_layer, num_layers, update);
}
// The model dialog has no layers to step through, so the pager is accepted and not used.
int DgbBlockingModelBC(dgbBCmodel* rec, DgbBCmodelPager) { return run_model(true, rec); }

int DgbBlockingShowFaceBC(dgbBCface* rec, int num_layers, DgbBCfacePager update) {
  return run_layered(&face_show, FACE, false, rec, 0, num_layers, update);
}
int DgbBlockingShowEdgeBC(dgbBCedge* rec, int num_layers, DgbBCfacePager update) {
  return run_layered(&edge_show, EDGE, false, rec, 0, num_layers, update);
}
int DgbBlockingShowVertBC(dgbBCvt* rec, int num_layers, DgbBCvtPager update) {
  return run_layered(&vert_show, VERT, false, rec, 0, num_layers, update);
}
int DgbBlockingShowModelBC(dgbBCmodel* rec) { return run_model(false, rec); }

int DgbBlockingBCSet(DgbBCSet* rec) { return dgb_form_run(&set_form, rec, 0); }

int DgbBlockingList(DgbList* list) {
  // Counts up to the closing null. A null items pointer counts as an empty list, and then only
  // "Cancel" can end the dialog.
  pick_count = 0;
  while (list->items && list->items[pick_count]) ++pick_count;
  pick_list_args[0].value = (XtArgVal)(list->items ? list->items : no_items);
  pick_form.item_changed = pick_answered;
  bool batch = false;
  if (!dgb_form_begin(&pick_form, &batch)) return 0;
  picking = list;
  // The pick items have no record fields, so any address will do as the record.
  int dummy = 0;
  dgb_form_show(&pick_form, &dummy);
  dgb_form_set_label(&pick_form, 0, list->title ? list->title : "");
  for (int i = 0; i < pick_count; ++i) dgb_journal(std::string("  ") + list->items[i]);
  if (!pick_form.headless && pick_form.dialog)
    XtAddCallback(FacDialogGetItemWidget(pick_form.dialog, 1), XtNcallback, pick_chosen, nullptr);
  const int code = dgb_form_loop(&pick_form, CANCEL);
  dgb_form_hide(&pick_form);
  picking = nullptr;
  return code == ACCEPT ? 1 : 0;
}

std::vector<std::string> DgbBCshowNames(int kind) {
  return kind >= 0 && kind < 4 ? show_names[kind] : std::vector<std::string>();
}

void DgbBCshow() {
  for (int k = 0; k < 4; ++k) {
    show_names[k] = dgb_bc_lists.bc_names ? dgb_bc_lists.bc_names(k) : std::vector<std::string>();
    show_ptrs[k].clear();
    // The pointers are taken only after the names are in place, and the names are not changed
    // before the next call. The closing null keeps even an empty list valid.
    for (const std::string& n : show_names[k]) show_ptrs[k].push_back(n.c_str());
    show_ptrs[k].push_back(nullptr);
    show_list_args[k][0].value = (XtArgVal)show_ptrs[k].data();
  }
  show_form.item_changed = show_answered;
  bool batch = false;
  if (!dgb_form_begin(&show_form, &batch)) return;
  int dummy = 0;
  dgb_form_show(&show_form, &dummy);
  for (int k = 0; k < 4; ++k)
    for (const std::string& n : show_names[k]) dgb_journal("  " + std::to_string(k) + " " + n);
  // A headless run has no widgets to fill or listen to, so it ends here.
  if (show_form.headless) {
    // The queued answers act now; "Cancel" ends them.
    dgb_form_loop(&show_form, CANCEL);
    return;
  }
  for (int k = 0; k < 4; ++k) {
    Widget w = FacDialogGetItemWidget(show_form.dialog, SHOW_FIRST_LIST + k);
    if (!w) continue;
    // The window may still be up from an earlier call with the old pointers. Replacing the names
    // freed their texts, so each list must be given the new array.
    XtVaSetValues(w, "facList", show_ptrs[k].data(), nullptr);
    // XtAddCallback does not check for duplicates. Adding the callback again to the same dialog
    // would show the chosen BC twice for one click.
    if (show_listening != show_form.dialog) XtAddCallback(w, XtNcallback, show_chosen, nullptr);
  }
  // Set after the loop, so that all four lists see the old value and get their callback when the
  // dialog is new.
  show_listening = show_form.dialog;
}
