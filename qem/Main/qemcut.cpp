// The cut buffer.
#include "qem/Main/qemcut.h"

#include "Utl/utl_mem.h"
#include "qem/Main/qemhandles.h"

// Holds object handles in one growing array; clearing empties it but keeps its room for later
// adds.
CutInfo cut_info = nullptr;

CutInfo QemCutInit() {
  auto* c = static_cast<CutInfo>(utl_calloc(1, sizeof(CutInfoRec)));
  c->num_alloced = 10;
  c->cut = static_cast<OdcObject*>(utl_calloc(10, sizeof(OdcObject)));
  return c;
}

void QemCutAdd(CutInfo c, OdcObject obj) {
  if (c) qem_append_handle(&c->cut, &c->num_alloced, &c->num_cut, obj);
}

void QemCutClear(CutInfo c) {
  if (!c) return;
  for (int i = 0; i < c->num_cut; ++i) {
    if (c->cut[i]) OdcSendMsg(c->cut[i], "free");
    c->cut[i] = 0;
  }
  c->num_cut = 0;
}

// The list is the live array, not a copy: a later add may move it, and a clear zeroes its entries.
int QemCutGet(CutInfo c, OdcObject** list) {
  *list = c ? c->cut : nullptr;
  return c ? c->num_cut : 0;
}

void QemCutFree(CutInfo c) {
  if (!c) return;
  QemCutClear(c);
  utl_free(c->cut);
  utl_free(c);
}
