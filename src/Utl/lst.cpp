// General list of copied entries.
#include "Utl/lst.h"

#include <cstring>

#include "Utl/utl_mem.h"

void lstINIT(lstHandle* handle, int entry_size) {
  auto* list = static_cast<lstState*>(utl_malloc(sizeof(lstState)));
  list->entry_size = entry_size;
  list->num_entries = 0;
  list->first_stub.data = nullptr;
  list->first_stub.next = nullptr;
  list->last_entry = &list->first_stub;
  *handle = list;
}

void lstFREE(lstHandle* handle) {
  if (!*handle) return;
  lstCLEAR(*handle);
  utl_free(*handle);
}

void lstCLEAR(lstHandle list) {
  while (list->num_entries > 0) lstDELETE(list, lstFIRST(list));
}

// An entry and its copy share one block, the copy right behind the links,
// so that a walk reading entries touches one place per entry and a list
// costs one heap chunk per entry.
void lstINSERT(lstHandle list, const void* record, lstPos pos) {
  auto* entry = static_cast<lstEntry*>(
      utl_malloc(static_cast<unsigned>(sizeof(lstEntry)) + static_cast<unsigned>(list->entry_size)));
  entry->data = entry + 1;
  std::memcpy(entry->data, record, static_cast<std::size_t>(list->entry_size));
  entry->next = pos->next;
  pos->next = entry;
  if (!entry->next) list->last_entry = entry;
  list->num_entries++;
}

void lstINSERT_UNIQUE(lstHandle list, const void* record, lstPos pos,
                      lstBooleanFunc match) {
  lstPos found;
  if (lstINLIST(list, record, match, &found) == lstTrue) return;
  lstINSERT(list, record, pos);
}

void lstDELETE(lstHandle list, lstPos pos) {
  lstEntry* entry = pos->next;
  if (!entry) return;
  pos->next = entry->next;
  if (list->last_entry == entry) list->last_entry = pos;
  list->num_entries--;
  utl_free(entry);
}

void lstRETRIEVE(lstHandle, lstPos pos, lstPtr* entry) {
  *entry = pos->next ? pos->next->data : nullptr;
}

lstBoolean lstINLIST(lstHandle list, const void* record, lstBooleanFunc match,
                     lstPos* pos) {
  for (lstPos p = lstFIRST(list); p != lstEND(list); p = lstNEXT(list, p)) {
    if (match(record, p->next->data) == lstTrue) {
      *pos = p;
      return lstTrue;
    }
  }
  return lstFalse;
}

lstPos lstFIRST(lstHandle list) { return &list->first_stub; }

lstPos lstNEXT(lstHandle, lstPos pos) { return pos->next; }

lstPos lstEND(lstHandle list) { return list->last_entry; }

lstPos lstCIRC_NEXT(lstHandle list, lstPos pos) {
  lstPos next = pos->next;
  if (!next || next == lstEND(list)) return lstFIRST(list);
  return next;
}

lstPos lstPREVIOUS(lstHandle list, lstPos pos) {
  for (lstPos p = lstFIRST(list); p; p = p->next)
    if (p->next == pos) return p;
  return lstEND(list);
}

lstPos lstNUM(lstHandle list, int slot_num) {
  if (slot_num < 1 || slot_num > list->num_entries) return lstEND(list);
  lstPos p = lstFIRST(list);
  for (int i = 1; i < slot_num; i++) p = p->next;
  return p;
}

int lstSLOT(lstHandle list, lstPos pos) {
  int slot = 1;
  for (lstPos p = lstFIRST(list); p != lstEND(list); p = p->next, slot++)
    if (p == pos) return slot;
  return 0;
}

int lstSIZE(lstHandle list) { return list->num_entries; }
