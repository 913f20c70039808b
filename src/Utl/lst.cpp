// General list of copied entries.
#include "Utl/lst.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstring>

#include "Utl/utl_mem.h"

namespace {

// Chunk header; the slots follow it.
struct ChunkHead {
  lstChunk* next;
  long slots;
};

// Slot room behind the state: a triangle's three corners, a handful of
// small records; chunks start at four slots and double up to about 64 KiB.
constexpr unsigned kInlineBytes = 72;
constexpr unsigned kFirstChunkSlots = 4;
constexpr unsigned kMaxChunkBytes = 65536;

constexpr unsigned round8(unsigned n) { return (n + 7u) & ~7u; }
constexpr unsigned kStateBytes = round8(sizeof(lstState));
constexpr unsigned kChunkHeadBytes = round8(sizeof(ChunkHead));

ChunkHead* head_of(lstChunk* c) { return reinterpret_cast<ChunkHead*>(c); }

// Bytes per slot: the links, then the copy, rounded up to 8 bytes.
unsigned stride_of(int entry_size) {
  return round8(static_cast<unsigned>(sizeof(lstEntry)) + static_cast<unsigned>(entry_size));
}
unsigned inline_slots_of(unsigned stride) { return kInlineBytes / stride; }
std::size_t chunk_bytes(long slots, unsigned stride) {
  return kChunkHeadBytes + static_cast<std::size_t>(slots) * stride;
}

// Slots not holding an entry are poisoned in sanitized builds, so that a
// read through a deleted entry's position or copy is reported as it would
// be for a freed block.
void poison(void* p, std::size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
void unpoison(void* p, std::size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }

// Empties the list and hands out slots from the state's own block again;
// the chunks go back to the heap.
void reset_slots(lstHandle list) {
  const unsigned stride = stride_of(list->entry_size);
  for (lstChunk* c = list->chunks; c;) {
    lstChunk* next = head_of(c)->next;
    unpoison(c, chunk_bytes(head_of(c)->slots, stride));
    utl_free(c);
    c = next;
  }
  list->chunks = nullptr;
  list->num_entries = 0;
  list->first_stub.data = nullptr;
  list->first_stub.next = nullptr;
  list->last_entry = &list->first_stub;
  list->free_slots = nullptr;
  list->fresh = reinterpret_cast<char*>(list) + kStateBytes;
  list->fresh_end = list->fresh + inline_slots_of(stride) * stride;
  poison(list->fresh, static_cast<std::size_t>(list->fresh_end - list->fresh));
}

// A slot for a new entry: a deleted entry's, the next fresh one, or the
// first of a new chunk.
lstEntry* take_slot(lstHandle list) {
  const unsigned stride = stride_of(list->entry_size);
  if (lstEntry* slot = list->free_slots) {
    unpoison(slot, stride);
    list->free_slots = slot->next;
    return slot;
  }
  if (list->fresh == list->fresh_end) {
    const long most = std::max(1u, kMaxChunkBytes / stride);
    const long slots = list->chunks ? std::min(2 * head_of(list->chunks)->slots, most)
                                    : std::min(static_cast<long>(kFirstChunkSlots), most);
    auto* c = static_cast<lstChunk*>(utl_malloc(static_cast<unsigned>(chunk_bytes(slots, stride))));
    head_of(c)->next = list->chunks;
    head_of(c)->slots = slots;
    list->chunks = c;
    list->fresh = reinterpret_cast<char*>(c) + kChunkHeadBytes;
    list->fresh_end = list->fresh + static_cast<std::size_t>(slots) * stride;
    poison(list->fresh, static_cast<std::size_t>(list->fresh_end - list->fresh));
  }
  auto* slot = reinterpret_cast<lstEntry*>(list->fresh);
  list->fresh += stride;
  unpoison(slot, stride);
  return slot;
}

void give_back_slot(lstHandle list, lstEntry* slot) {
  slot->next = list->free_slots;
  list->free_slots = slot;
  poison(slot, stride_of(list->entry_size));
}

}  // namespace

void lstINIT(lstHandle* handle, int entry_size) {
  if (entry_size < 0) entry_size = 0;
  const unsigned stride = stride_of(entry_size);
  auto* list = static_cast<lstState*>(utl_malloc(kStateBytes + inline_slots_of(stride) * stride));
  list->entry_size = entry_size;
  list->chunks = nullptr;
  reset_slots(list);
  *handle = list;
}

void lstFREE(lstHandle* handle) {
  lstHandle list = *handle;
  if (!list) return;
  reset_slots(list);
  const unsigned stride = stride_of(list->entry_size);
  unpoison(list, kStateBytes + inline_slots_of(stride) * stride);
  utl_free(list);
}

// Every entry goes at once.
void lstCLEAR(lstHandle list) { reset_slots(list); }

void lstINSERT(lstHandle list, const void* record, lstPos pos) {
  lstEntry* entry = take_slot(list);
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
  give_back_slot(list, entry);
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
