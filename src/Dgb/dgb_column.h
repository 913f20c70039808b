#pragma once
// Dialogs built as a column of labelled fields: item 2 k is the label and
// item 2 k + 1 the field of the k-th field, one row each from row 1.
#include <cstddef>
#include <vector>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_items.h"

namespace dgb_column {

enum Kind { TEXT, INT, FLOAT };

struct Field {
  const char* label;
  Kind kind;
  int offset;
};

inline float float_zero = 0;
inline int int_zero = 0;
inline char empty_text[] = "";
inline char* text_zero = empty_text;

inline WidgetClass* class_of(Kind k) {
  return k == TEXT ? &facFieldWidgetClass
                   : k == INT ? &facIntFieldWidgetClass : &facFloatFieldWidgetClass;
}

inline XtPointer default_of(Kind k) {
  return k == TEXT ? XtPointer(&text_zero) : k == INT ? XtPointer(&int_zero) : XtPointer(&float_zero);
}

inline void add_label(std::vector<FacDialogItem>* items, int col, int row, const char* label) {
  items->push_back({col, row, 1, 1, label, &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1});
}

inline void add_field(std::vector<FacDialogItem>* items, int col, int row, Kind k, int offset) {
  items->push_back(
      {col, row, 1, 1, "", class_of(k), offset, default_of(k), dgb_field10_args, 3});
}

// A label and a field per entry, one row each, from row 1.
inline std::vector<FacDialogItem> column(const std::vector<Field>& fields) {
  std::vector<FacDialogItem> items;
  int row = 1;
  for (const Field& f : fields) {
    add_label(&items, 1, row, f.label);
    add_field(&items, 2, row, f.kind, f.offset);
    ++row;
  }
  return items;
}

// A form over items that live as long as the program.
inline DgbForm make_form(const char* title, const std::vector<FacDialogItem>* items,
                         const FacButtonItem* buttons = nullptr, int n_buttons = 0) {
  return dgb_form(title, items->data(), int(items->size()), 100, 100, nullptr, buttons, n_buttons);
}

}  // namespace dgb_column

#define DGB_FIELD(rec, field, label, kind) \
  dgb_column::Field { label, dgb_column::kind, int(offsetof(rec, field)) }
