// The stepping dialog of the face and region pickers (one code for both
// kinds; the entities travel as untyped pointers).
#include "Dgb/dgb_step.h"

#include <cstdio>
#include <vector>

#include "Dgb/dgb_form.h"
#include "Dgb/dgb_items.h"

namespace {

enum { ACCEPT = 0, NEXT = 1, PREV = 2, CANCEL = 3 };
enum { ID_LABEL = 1, NUM_LABEL = 2 };

// One kind of entity: its texts and how it is highlighted.
struct Kind {
  DgbForm* form;
  const char* count_text;  // " of %d faces"
  const char* index_text;  // "face %d "
  void (*hilite)(void* entity);  // null: remove the highlight
  // Working copy of the caller's list.
  std::vector<void*> list;
  int index = 0;
};

void Pressed(Widget, XtPointer client, int code);

const FacButtonItem face_buttons[] = {
    {"Accept", Pressed, nullptr}, {"Next", Pressed, nullptr},
    {"Prev", Pressed, nullptr},   {"Cancel", Pressed, nullptr}};
const FacDialogItem face_items[] = {
    {2, 1, 4, 1, "FACE ID", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {1, 2, 2, 1, "face id", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {3, 2, 2, 1, "num face", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
};
const FacDialogItem region_items[] = {
    {2, 1, 4, 1, "REGION ID", &facLabelWidgetClass, 0, nullptr, dgb_title_args, 1},
    {1, 2, 2, 1, "region id", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
    {3, 2, 2, 1, "num regions", &facLabelWidgetClass, 0, nullptr, dgb_label_args, 1},
};

DgbForm face_form = dgb_form("FACE ID", face_items, 3, 250, 250, nullptr, face_buttons, 4);
DgbForm region_form = dgb_form("REGION ID", region_items, 3, 250, 250, nullptr, face_buttons, 4);
Kind faces{&face_form, " of %d faces", "face %d ", nullptr, {}, 0};
Kind regions{&region_form, " of %d regions", "region %d ", nullptr, {}, 0};
Kind* running = nullptr;

// The index label and the highlight of the current entity.
void show_current(Kind* k) {
  char text[64];
  std::snprintf(text, sizeof text, k->index_text, k->index);
  dgb_form_set_label(k->form, ID_LABEL, text);
  k->hilite(k->index >= 1 && k->index <= int(k->list.size()) ? k->list[size_t(k->index - 1)]
                                                               : nullptr);
}

void Pressed(Widget, XtPointer, int code) {
  Kind* k = running;
  if (!k) return;
  const int n = int(k->list.size());
  switch (code) {
    case ACCEPT:
      k->hilite(nullptr);
      dgb_form_end(k->form, 1);
      break;
    case NEXT:
      k->index = k->index >= n ? 1 : k->index + 1;
      show_current(k);
      break;
    case PREV:
      k->index = k->index <= 1 ? n : k->index - 1;
      show_current(k);
      break;
    default:
      k->hilite(nullptr);
      dgb_form_end(k->form, -1);
      break;
  }
}

// Runs the stepping dialog over the list; 1 with *id set on accept.
int step(Kind* k, int count, void* const* list, int* id) {
  if (count <= 0 || !list) return 0;
  bool batch = false;
  k->form->grab_exclusive = 0;
  if (!dgb_form_begin(k->form, &batch)) return 0;
  k->list.assign(list, list + count);
  k->index = *id >= 1 && *id <= count ? *id : 1;
  running = k;
  char text[64];
  std::snprintf(text, sizeof text, k->count_text, count);
  int no_record = 0;  // the dialog has labels only
  dgb_form_show(k->form, &no_record);
  dgb_form_set_label(k->form, NUM_LABEL, text);
  show_current(k);
  const int r = dgb_form_loop(k->form, -1);
  k->hilite(nullptr);
  dgb_form_hide(k->form);
  running = nullptr;
  const int chosen = k->index;
  k->list.clear();
  if (r != 1) return 0;
  *id = chosen;
  return 1;
}

}  // namespace

int dgb_step_run(int kind, int count, void* const* list, int* id, void (*hilite)(void*)) {
  Kind* k = kind == DGB_STEP_FACES ? &faces : &regions;
  k->hilite = hilite;
  return step(k, count, list, id);
}
