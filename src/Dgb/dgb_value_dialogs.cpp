// The small value dialogs: name, float value, coordinates, patch corners,
// contour limits and the end of the program.
#include <cstddef>
#include <cstdio>
#include <string>

#include "Dgb/dgb.h"
#include "Dgb/dgb_form.h"
#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_items.h"

namespace {

// Queues the edits of one answer followed by Accept or Cancel.
void queue_answer(int accept, std::initializer_list<std::pair<int, std::string>> items) {
  // The items go in first because the button ends the dialog; anything queued after it would meet
  // a later one. The edits are queued for Cancel as well.
  for (const auto& [item, text] : items) DgbAnswerItem(item, text.c_str());
  DgbAnswerButton(accept ? "Accept" : "Cancel");
}

// Nine significant digits let a float survive the way through text without change.
std::string number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// Name.
char name_caption_default[] = "No Name";
// Writable arrays, because the record's text fields are char pointers. The table needs the address
// of such a pointer as its default, which is why each text also has a pointer variable.
char name_default[] = "none";
char* name_caption_ptr = name_caption_default;
char* name_ptr = name_default;

// The caption is itself a field, taken from the record, so one form serves any prompt. It is item
// 0 and the name is item 1, the number used by DgbSetNameAnswer.
const FacDialogItem name_items[] = {
    {1, 1, 1, 1, "", &facFieldWidgetClass, offsetof(DgbName, dialog_name), &name_caption_ptr,
     dgb_caption_args, 3},
    {1, 2, 1, 1, "", &facFieldWidgetClass, offsetof(DgbName, name), &name_ptr, dgb_field5_args,
     3},
};
DgbForm name_form = dgb_form("Name", name_items, 2, 100, 100);

// Float value.
char float_caption_default[] = "Single Float Value";
char* float_caption_ptr = float_caption_default;
float float_default = 0;
// Holds a copy of the last caption, so it can still be read after the caller's text is gone.
std::string float_label;

// Same layout as the name dialog: the caption is item 0 and the value, the one that scripted
// answers set, is item 1.
const FacDialogItem float_items[] = {
    {1, 1, 1, 1, "", &facFieldWidgetClass, offsetof(DgbFloatValue, float_name),
     &float_caption_ptr, dgb_caption_args, 3},
    {1, 2, 1, 1, "", &facFloatFieldWidgetClass, offsetof(DgbFloatValue, float_value),
     &float_default, dgb_field5_args, 3},
};
DgbForm float_form = dgb_form("Float Value", float_items, 2, 50, 50);

// Integer value.
char int_caption_default[] = "Single Integer Value";
char* int_caption_ptr = int_caption_default;
int int_default = 0;

// The caption again comes from the record, and the second item edits int_value.
const FacDialogItem int_items[] = {
    {1, 1, 1, 1, "", &facFieldWidgetClass, offsetof(DgbIntValue, int_name), &int_caption_ptr,
     dgb_caption_args, 3},
    {1, 2, 1, 1, "", &facIntFieldWidgetClass, offsetof(DgbIntValue, int_value), &int_default,
     dgb_field5_args, 3},
};
DgbForm int_form = dgb_form("Integer Value", int_items, 2, 50, 50);

// Coordinates.
float coord_default = 1.0f;
// Like the common field settings but with an initial size of 16, to leave room for long
// coordinates.
Arg field16_args[] = {{(String) "facEditable", 1}, {(String) "facJustify", 1},
                      {(String) "facInitialSize", 16}};
// Captions and fields alternate in one row of six columns below the title. All three fields share
// coord_default.
const FacDialogItem coord_items[] = {
    {1, 1, 6, 1, "VIEW / EDIT  GLOBAL COORDINATES", &facLabelWidgetClass, 0, nullptr,
     dgb_title_args, 1},
    {1, 2, 1, 1, "x coordinate", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 2, 1, 1, "", &facFloatFieldWidgetClass, offsetof(DgbCoordinates, x), &coord_default,
     field16_args, 3},
    {3, 2, 1, 1, "y coordinate", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {4, 2, 1, 1, "", &facFloatFieldWidgetClass, offsetof(DgbCoordinates, y), &coord_default,
     field16_args, 3},
    {5, 2, 1, 1, "z coordinate", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {6, 2, 1, 1, "", &facFloatFieldWidgetClass, offsetof(DgbCoordinates, z), &coord_default,
     field16_args, 3},
};
DgbForm coord_form = dgb_form("Coordinates", coord_items, 7, 100, 50);

// Patch corners.
const char* patch_kinds[] = {"planar", "b_spline", "bezier", nullptr};
// The null entry of patch_kinds ends the list, and the chosen position goes into face_type.
Arg patch_kind_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", 1},
                         {(String) "facList", (XtArgVal)patch_kinds}};
// Positions count from 0, so 1 preselects b_spline.
int patch_kind_default = 1;
int patch_corners_default = 4;
const FacDialogItem patch_items[] = {
    {1, 1, 2, 1, "SPECIFY CORNER VERTICES", &facLabelWidgetClass, 0, nullptr, dgb_title_args,
     1},
    {1, 2, 2, 1, "", &facTogBoxWidgetClass, offsetof(DgbPatch, face_type), &patch_kind_default,
     patch_kind_args, 3},
    {1, 3, 1, 1, "number of corners", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 3, 1, 1, "", &facIntFieldWidgetClass, offsetof(DgbPatch, n_corners),
     &patch_corners_default, dgb_field5_args, 3},
};
DgbForm patch_form = dgb_form("Patch", patch_items, 4, 100, 50);

// Contour limits.
float limit_default = 0;
// Both limits are stored as typed; nothing here checks that the lower one is below the upper one.
const FacDialogItem limit_items[] = {
    {1, 1, 2, 1, "CONTOUR LEVELS RANGE", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {1, 2, 1, 1, "lower limit", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 2, 1, 1, "", &facFloatFieldWidgetClass, offsetof(DgbScaleLimits, lower), &limit_default,
     dgb_field5_args, 3},
    {1, 3, 1, 1, "upper limit", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {2, 3, 1, 1, "", &facFloatFieldWidgetClass, offsetof(DgbScaleLimits, upper), &limit_default,
     dgb_field5_args, 3},
};
DgbForm limit_form = dgb_form("Scale Limits", limit_items, 5, 100, 50);

// End of the program.
const char* end_save[] = {"no", "yes", nullptr};
// The position is the value of the ascii field: 0 for binary, 1 for ascii.
const char* end_form_kinds[] = {"binary (.fys)", "ascii (.afys)", nullptr};
Arg end_save_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", 2},
                       {(String) "facList", (XtArgVal)end_save}};
Arg end_kind_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", 2},
                       {(String) "facList", (XtArgVal)end_form_kinds}};
// One default for both toggles: 0 stands for "no" in the first and for binary in the second.
int end_default = 0;
// The two toggles come after three captions and are therefore items 3 and 4. DgbSetEndKalveAnswer
// uses these numbers, so new captions belong behind them or the numbers must change too.
const FacDialogItem end_items[] = {
    {1, 1, 2, 1, "Changes were made to the database:", &facLabelWidgetClass, 0, nullptr,
     dgb_title_args, 1},
    {1, 2, 1, 1, "Save changes:", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {2, 2, 1, 1, "Save file as:", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {1, 3, 1, 2, "", &facTogBoxWidgetClass, offsetof(DgbEndKalve, save_file), &end_default,
     end_save_args, 3},
    {2, 3, 1, 2, "", &facTogBoxWidgetClass, offsetof(DgbEndKalve, ascii), &end_default,
     end_kind_args, 3},
};
DgbForm end_form = dgb_form("End KALVERN", end_items, 5, 50, 50, "EndKalve");

}  // namespace

int DgbBlockingName(DgbName* name) {
  return dgb_form_run(&name_form, name, 0);
}

// Wraps the record form for callers with constant text. The prompt and the preset are copied into
// local strings because the record takes writable pointers, and both strings must live until the
// dialog has returned. A null argument counts as empty text.
int DgbBlockingName(const char* prompt, const char* initial, std::string* name) {
  std::string caption = prompt ? prompt : "";
  std::string preset = initial ? initial : "";
  // Filled by position: the name comes first, the caption second.
  DgbName rec{preset.data(), caption.data()};
  // On Cancel the caller's string is left as it was. On Accept it receives its own copy of the
  // text, so it does not depend on the dialog's storage.
  if (!DgbBlockingName(&rec)) return 0;
  *name = rec.name ? rec.name : "";
  return 1;
}

// A null name is queued as empty text, which clears the field instead of keeping the preset.
void DgbSetNameAnswer(int accept, const char* name) {
  queue_answer(accept, {{1, name ? name : ""}});
}

int DgbNameCount() { return name_form.shown; }

int DgbBlockingFloatValue(DgbFloatValue* value) {
  // The label is recorded before the dialog runs, so it is known even after Cancel. A null caption
  // leaves the label of the previous call in place.
  if (value->float_name) float_label = value->float_name;
  return dgb_form_run(&float_form, value, 0);
}

void DgbSetFloatValueAnswer(int accept, float value) { queue_answer(accept, {{1, number(value)}}); }

int DgbFloatValueCount() { return float_form.shown; }
// The pointer refers to float_label and may become invalid when the next call stores another
// caption.
const char* DgbFloatValueLastLabel() { return float_label.c_str(); }

int DgbBlockingIntValue(DgbIntValue* value) { return dgb_form_run(&int_form, value, 0); }

int DgbBlockingCoordinates(DgbCoordinates* coords) {
  return dgb_form_run(&coord_form, coords, 0);
}

int DgbBlockingPatch(DgbPatch* patch) { return dgb_form_run(&patch_form, patch, 0); }

int DgbBlockingScaleLimits(DgbScaleLimits* limits) {
  return dgb_form_run(&limit_form, limits, 0);
}

int DgbBlockingEndKalve(DgbEndKalve* end) {
  return dgb_form_run(&end_form, end, 0);
}

// save_file and ascii are the list positions of the two toggles: 1 and 0 mean save, as binary.
void DgbSetEndKalveAnswer(int accept, int save_file, int ascii) {
  queue_answer(accept, {{3, std::to_string(save_file)}, {4, std::to_string(ascii)}});
}

int DgbEndKalveCount() { return end_form.shown; }
