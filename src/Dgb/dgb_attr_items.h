#pragma once
// Builders of the grid item tables of the attribute, meshing and STAGS
// dialogs: titles, labels, fields and toggle boxes at their cells.
#include <cstddef>
#include <utility>
#include <vector>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_items.h"

namespace dgb_grid {

// Item builders. Labels are right-aligned, titles centred, fields five
// characters wide unless an argument set says otherwise.
inline FacDialogItem title(int x, int y, int w, const char* text) {
  return {x, y, w, 1, text, &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1};
}
inline FacDialogItem label(int x, int y, int w, const char* text) {
  return {x, y, w, 1, text, &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1};
}
inline FacDialogItem value(WidgetClass* kind, int x, int y, int w, std::size_t offset, void* preset,
                    Arg* args = dgb_field5_args, int n_args = 3) {
  return {x, y, w, 1, "", kind, int(offset), XtPointer(preset), args, n_args};
}
inline FacDialogItem text_field(int x, int y, int w, std::size_t offset, void* preset) {
  return value(&facFieldWidgetClass, x, y, w, offset, preset);
}
inline FacDialogItem int_field(int x, int y, int w, std::size_t offset, void* preset) {
  return value(&facIntFieldWidgetClass, x, y, w, offset, preset);
}
inline FacDialogItem float_field(int x, int y, int w, std::size_t offset, void* preset) {
  return value(&facFloatFieldWidgetClass, x, y, w, offset, preset);
}
inline FacDialogItem toggles(int x, int y, int w, std::size_t offset, void* preset, Arg* args) {
  return {x, y, w, 1, "", &facTogBoxWidgetClass, int(offset), XtPointer(preset), args, 3};
}

// A one-of-many toggle box side by side, and a single flag toggle (a
// many-of-many box of one toggle whose bit 0 is the field).
#define DGB_CHOICE(var, ...)                                                          \
  const char* var##_names[] = {__VA_ARGS__, nullptr};                                \
  Arg var##_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", 1}, \
                      {(String) "facList", (XtArgVal)var##_names}}
#define DGB_FLAG(var, text)                                                           \
  const char* var##_names[] = {text, nullptr};                                        \
  Arg var##_args[] = {{(String) "facToggleType", 1}, {(String) "facOrientation", 2}, \
                      {(String) "facList", (XtArgVal)var##_names}}

// Shown-only fields: no edit, flat.
inline Arg show_args[] = {{(String) "facEditable", 0},
                   {(String) "facJustify", 1},
                   {(String) "facRelief", 0},
                   {(String) "facInitialSize", 5}};

inline int zero_int = 0;
inline int one_int = 1;
inline float zero_float = 0;
inline float one_float = 1.0f;
inline char unknown_text[] = "unknown";
inline char* unknown_ptr = unknown_text;
inline char none_text[] = "none";
inline char* none_ptr = none_text;

inline std::vector<FacDialogItem>* keep(std::vector<FacDialogItem> items) {
  return new std::vector<FacDialogItem>(std::move(items));
}
inline DgbForm form_of(const char* journal_title, const std::vector<FacDialogItem>* items, int x,
                int y, int kind = DGB_PERSISTENT, const FacButtonItem* buttons = nullptr,
                int n_buttons = 0) {
  return dgb_form(journal_title, items->data(), int(items->size()), x, y, nullptr, buttons,
                  n_buttons, kind);
}

}  // namespace dgb_grid
