// The selection buffer's bookkeeping.
#include "qem/Main/qemselect.h"

#include "Utl/utl_mem.h"
#include "qem/Main/qemclassify.h"
#include "qem/Main/qemhandles.h"

// Keeps the ordered list of selected handles together with a count for each kind, and reports the
// counts through qem_select_changed after adding, toggling and clearing. New objects enter through
// QemSelectAdd, which the once-only and the toggling forms call after searching the list. The
// public functions accept a null buffer.
SelectInfo select_info = nullptr;
void (*qem_select_changed)(int, int, int, int) = nullptr;

static void changed(SelectInfo s) {
  if (qem_select_changed) qem_select_changed(s->num_point, s->num_curve, s->num_surface, s->num_group);
}

SelectInfo QemSelectInit() {
  auto* s = static_cast<SelectInfo>(utl_calloc(1, sizeof(SelectInfoRec)));
  s->num_alloced = 10;
  s->selected = static_cast<OdcObject*>(utl_calloc(10, sizeof(OdcObject)));
  s->select_model = -1;
  s->segment = -1;
  return s;
}

static int* counter(SelectInfo s, int kind) {
  switch (kind) {
    case 1: return &s->num_point;
    case 2: return &s->num_curve;
    case 3: return &s->num_surface;
    case 4: return &s->num_group;
  }
  return nullptr;
}

void QemSelectAdd(SelectInfo s, OdcObject obj) {
  if (!s) return;
  qem_append_handle(&s->selected, &s->num_alloced, &s->num_selected, obj);
  // An object of another kind has no counter but still takes a place in the list, so num_selected
  // can be larger than the sum of the four counters.
  if (int* n = counter(s, QemClassify(obj))) ++*n;
  changed(s);
}

void QemSelectAddExclusive(SelectInfo s, OdcObject obj) {
  if (!s) return;
  for (int i = 0; i < s->num_selected; ++i) {
    if (s->selected[i] != obj) continue;
    for (int j = i + 1; j < s->num_selected; ++j) s->selected[j - 1] = s->selected[j];
    --s->num_selected;
    // The kind is asked again on removal, so the object must still exist and have the kind it was
    // counted under, or the wrong counter goes down.
    if (int* n = counter(s, QemClassify(obj))) --*n;
    changed(s);
    return;
  }
  QemSelectAdd(s, obj);
}

void QemSelectAddOnlyOnce(SelectInfo s, OdcObject obj) {
  if (!s) return;
  for (int i = 0; i < s->num_selected; ++i)
    if (s->selected[i] == obj) return;
  QemSelectAdd(s, obj);
}

void QemSelectClear(SelectInfo s) {
  if (!s) return;
  s->num_selected = 0;
  s->num_point = s->num_curve = s->num_surface = s->num_group = 0;
  changed(s);
}

int QemSelectGet(SelectInfo s, OdcObject** list) {
  *list = s ? s->selected : nullptr;
  return s ? s->num_selected : 0;
}

void QemSelectGetNumbers(SelectInfo s, int* points, int* curves, int* patches, int* groups) {
  *points = s ? s->num_point : 0;
  *curves = s ? s->num_curve : 0;
  *patches = s ? s->num_surface : 0;
  *groups = s ? s->num_group : 0;
}

int QemSelectSetModel(SelectInfo s, int slot) {
  if (!s) return slot;
  // Setting the same slot again keeps the selection.
  if (slot != s->select_model) {
    QemSelectClear(s);
    s->select_model = slot;
  }
  return slot;
}

int QemSelectGetModel(SelectInfo s) { return s ? s->select_model : -1; }

void QemSelectFree(SelectInfo s) {
  if (!s) return;
  utl_free(s->selected);
  utl_free(s);
}
