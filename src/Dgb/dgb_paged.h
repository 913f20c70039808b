#pragma once
// Dialogs that show one layer of a record at a time: "Prev Layer" and
// "Next Layer" hand the shown record to a pager (which stores the shown
// layer when the dialog edits, and loads the new one) and show it again.
// Each dialog takes its own Id.
#include <functional>
#include <utility>
#include <vector>

#include "Dgb/dgb_column.h"

namespace dgb_paged {

using namespace dgb_column;

// A layered dialog: its record, the layer shown and the pager.
enum { ACCEPT = 1, CANCEL = 2 };
struct Paged {
  DgbForm form;
  void* rec = nullptr;
  int layer = 0;
  int layers = 0;
  std::function<void(int)> page;
  int* layer_num = nullptr;
  bool stores = true;
};

inline void page_to(Paged* p, int to) {
  if (!p->rec || to < 0 || to >= p->layers) return;
  if (p->stores) dgb_form_store(&p->form, p->rec);
  if (p->page) p->page(to);
  p->layer = to;
  if (p->layer_num) *p->layer_num = to + 1;
  dgb_form_load(&p->form, p->rec);
}

// Runs a layered dialog; the record is stored on accept when it edits.
inline int run_paged(Paged* p, void* rec, int* layer_num, int first, int layers,
              std::function<void(int)> page, bool edits) {
  bool batch = false;
  if (!dgb_form_begin(&p->form, &batch)) return 0;
  p->rec = rec;
  p->layer = first;
  p->layers = layers;
  p->page = std::move(page);
  p->layer_num = layer_num;
  p->stores = edits;
  if (layer_num) *layer_num = first + 1;
  dgb_form_show(&p->form, rec);
  const int code = dgb_form_loop(&p->form, CANCEL);
  dgb_form_hide(&p->form);
  if (edits && code == ACCEPT) dgb_form_store(&p->form, rec);
  p->rec = nullptr;
  p->page = {};
  p->layer_num = nullptr;
  return edits && code == ACCEPT ? 1 : 0;
}

// One paged form per dialog: its buttons end or page that form.
template <int Id>
struct PagedDialog {
  static Paged p;
  static void accept(Widget, XtPointer, int) { dgb_form_end(&p.form, ACCEPT); }
  static void cancel(Widget, XtPointer, int) { dgb_form_end(&p.form, CANCEL); }
  static void prev(Widget, XtPointer, int) { page_to(&p, p.layer - 1); }
  static void next(Widget, XtPointer, int) { page_to(&p, p.layer + 1); }
  static const FacButtonItem edit_buttons[4];
  static const FacButtonItem show_buttons[3];
};
template <int Id>
Paged PagedDialog<Id>::p;
template <int Id>
const FacButtonItem PagedDialog<Id>::edit_buttons[4] = {{"Accept", accept, nullptr},
                                                        {"Prev Layer", prev, nullptr},
                                                        {"Next Layer", next, nullptr},
                                                        {"Cancel", cancel, nullptr}};
template <int Id>
const FacButtonItem PagedDialog<Id>::show_buttons[3] = {{"Dismiss", cancel, nullptr},
                                                        {"Prev Layer", prev, nullptr},
                                                        {"Next Layer", next, nullptr}};

template <int Id>
Paged& editing(const char* title, const std::vector<FacDialogItem>* items) {
  Paged& p = PagedDialog<Id>::p;
  if (!p.form.title) p.form = make_form(title, items, PagedDialog<Id>::edit_buttons, 4);
  return p;
}
template <int Id>
Paged& showing(const char* title, const std::vector<FacDialogItem>* items) {
  Paged& p = PagedDialog<Id>::p;
  if (!p.form.title) p.form = make_form(title, items, PagedDialog<Id>::show_buttons, 3);
  return p;
}

// The pager bound to its record (none when null).
template <class Rec>
std::function<void(int)> as_page(void (*pager)(Rec*, int), Rec* rec) {
  if (!pager) return {};
  return [pager, rec](int to) { pager(rec, to); };
}

}  // namespace dgb_paged
