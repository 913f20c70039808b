// Pooled storage of descriptors: one pool per kind, packets of slots,
// 1-based ids, last-in first-out reuse of freed slots and the id table.
#include <cstddef>
#include <cstring>
#include <utility>

#include "Red/red.h"
#include "Red/red_index.h"
#include "Red/red_loopbox.h"
#include "Red/red_pool.h"
#include "Utl/utl_mem.h"

// Keeps each kind of descriptor in its own pool, where slots live in packets and a slot's first
// int holds its id, positive while live and negative while free. Allocation pops the free list,
// adding a packet when it is empty, flips the sign and enters the slot in the id table; freeing
// undoes this. Both pools and id tables are globals shared with the section reader, which replaces
// them whole. Storage is set up by the first allocation if nothing did so before.
Header_list* red_list = nullptr;
Va_header red_va_lists[RED_NUM_KINDS];
unsigned long red_topo_serial = 0;
unsigned long red_attr_serial = 0;

const int red_kind_alloc[RED_NUM_KINDS] = {5, 10, 10, 20, 20, 50, 50, 100, 100, 200, 200};
// Four bytes per value of a kind's file record, not the size in memory: a model's 9 values give
// 36.
const int red_kind_item_size[RED_NUM_KINDS] = {36, 24, 32, 20, 20, 20, 20, 36, 36, 44, 28};

namespace {

const int native_size[RED_NUM_KINDS] = {
    sizeof(Model),   sizeof(Region),  sizeof(Shell),   sizeof(Face),
    sizeof(Loop),    sizeof(Edge),    sizeof(Vertex),  sizeof(Faceuse),
    sizeof(Loopuse), sizeof(Edgeuse), sizeof(Vertexuse),
};

// The pool reads the id of any slot, live or free, as the int at its start
// (Pkt_item); every other field is reached through the record of its kind.
static_assert(offsetof(Model, cnt) == 0 && offsetof(Region, cnt) == 0 &&
              offsetof(Shell, cnt) == 0 && offsetof(Face, cnt) == 0 &&
              offsetof(Loop, cnt) == 0 && offsetof(Edge, cnt) == 0 &&
              offsetof(Vertex, cnt) == 0 && offsetof(Faceuse, cnt) == 0 &&
              offsetof(Loopuse, cnt) == 0 && offsetof(Edgeuse, cnt) == 0 &&
              offsetof(Vertexuse, cnt) == 0 && offsetof(Pkt_item, cnt) == 0);

bool valid_kind(int k) { return k >= 0 && k < RED_NUM_KINDS; }

}  // namespace

// Bytes of item_size beyond the kind's standard size are added to the native struct, and the sum
// is rounded up to 8 so that pointers in the next slot stay aligned. With a native size of 72, a
// model item size of 40 gives 72 + 4 = 76, hence 80.
int red_slot_size(int kind, int item_size) {
  int extra = item_size > red_kind_item_size[kind] ? item_size - red_kind_item_size[kind] : 0;
  int size = native_size[kind] + extra;
  return (size + 7) & ~7;
}

char* red_packet_slots(Pkt_header* pkt) { return reinterpret_cast<char*>(pkt + 1); }

void red_pool_init(Header_list* headers, Va_header* va) {
  for (int k = 0; k < RED_NUM_KINDS; ++k) {
    Header_list& h = headers[k];
    h.list_head = h.list_tail = nullptr;
    h.free_ptr = nullptr;
    h.alloc = red_kind_alloc[k];
    h.item_size = red_kind_item_size[k];
    h.cur_cnt = 0;
    h.slot_size = red_slot_size(k, h.item_size);
    // Entry 0 stands for the unused id 0, so the table is one longer than the number of ids.
    va[k].list_size = 1;
    va[k].list = static_cast<void**>(utl_calloc(1, sizeof(void*)));
  }
}

void red_pool_release(Header_list* headers, Va_header* va) {
  for (int k = 0; k < RED_NUM_KINDS; ++k) {
    red_mem_free(&headers[k]);
    if (va[k].list != nullptr) utl_free(va[k].list);
    va[k].list = nullptr;
    va[k].list_size = 0;
  }
}

namespace {

// Entries the id table holds for size ids in use: the next power of two, so
// that a table grown packet by packet is copied only log(n) times.
long long va_capacity(int size) {
  long long cap = 1;
  while (cap < size) cap *= 2;
  return cap;
}

}  // namespace

// The capacity is not stored but worked out again from list_size, so list_size must change
// together with the block. Going from 6 to 11 entries moves from capacity 8 to 16; going from 11
// to 16 reallocates nothing.
void red_va_resize(Va_header* va, int size) {
  long long cap = va_capacity(size);
  if (va->list == nullptr || cap > va_capacity(va->list_size))
    va->list = static_cast<void**>(
        utl_realloc(va->list, static_cast<unsigned>(cap * static_cast<long long>(sizeof(void*)))));
  va->list_size = size;
}

Pkt_header* red_packet_new(Header_list* head, int size) {
  auto* pkt = static_cast<Pkt_header*>(
      utl_malloc(static_cast<unsigned>(sizeof(Pkt_header) +
                                       static_cast<std::size_t>(size) * head->slot_size)));
  pkt->next = nullptr;
  pkt->last = head->list_tail;
  pkt->size = size;
  if (head->list_tail != nullptr)
    head->list_tail->next = pkt;
  else
    head->list_head = pkt;
  // Packets must stay in order of creation, because trn finds a slot by counting ids along the
  // chain.
  head->list_tail = pkt;
  return pkt;
}

void red_mm_init() {
  if (red_list == nullptr)
    red_list = static_cast<Header_list*>(utl_calloc(RED_NUM_KINDS, sizeof(Header_list)));
  red_pool_init(red_list, red_va_lists);
}

void red_mm_delete() {
  if (red_list != nullptr) {
    red_pool_release(red_list, red_va_lists);
    utl_free(red_list);
    red_list = nullptr;
  }
  red_topo_changed();
  red_g_b_reset();
  red_reset_model();
  red_index_clear();
  red_lbox_clear();
}

void red_mm_alloc(Header_list* head, Va_header* va_head) {
  Pkt_header* pkt = red_packet_new(head, head->alloc);
  char* slot = red_packet_slots(pkt);
  for (int i = 0; i < head->alloc; ++i, slot += head->slot_size) {
    auto* item = reinterpret_cast<Pkt_item*>(slot);
    // Ids continue from cur_cnt, and each slot is pushed in front of the last: a first packet of 5
    // holds -1 to -5, and id 5 is handed out first.
    item->cnt = -++head->cur_cnt;
    item->nxt_item = head->free_ptr;
    head->free_ptr = item;
  }
  red_va_resize(va_head, va_head->list_size + head->alloc);
}

void* red_desc_alloc(Desc_type dsc_type) {
  if (red_list == nullptr) red_mm_init();
  Header_list* head = &red_list[dsc_type];
  Va_header* va = &red_va_lists[dsc_type];
  if (head->free_ptr == nullptr) red_mm_alloc(head, va);
  red_topo_changed();
  Pkt_item* item = head->free_ptr;
  head->free_ptr = item->nxt_item;
  // The sign must flip before the table is indexed. The rest of the slot is not cleared here, so
  // the free link's bytes remain until the caller sets the fields.
  item->cnt = -item->cnt;
  va->list[item->cnt] = item;
  return item;
}

// The descriptor must be live, since its id indexes the table directly.
void red_desc_free(Desc_type dsc_type, void* addr) {
  Header_list* head = &red_list[dsc_type];
  red_topo_changed();
  auto* item = static_cast<Pkt_item*>(addr);
  int id = item->cnt;
  red_va_lists[dsc_type].list[id] = nullptr;
  // Clearing comes before the free link is stored, or it would wipe the link; the id in front is
  // spared.
  std::memset(reinterpret_cast<char*>(addr) + sizeof(int), 0, head->slot_size - sizeof(int));
  item->cnt = -id;
  item->nxt_item = head->free_ptr;
  head->free_ptr = item;
}

// Both must be live. If a had id 3 and b id 7, entry 7 now points to a and entry 3 to b. The slots
// do not move, so afterwards position in a packet no longer tells the id.
void red_desc_swap_ids(Desc_type dsc_type, void* a, void* b) {
  auto* x = static_cast<Pkt_item*>(a);
  auto* y = static_cast<Pkt_item*>(b);
  red_topo_changed();
  std::swap(x->cnt, y->cnt);
  Va_header& va = red_va_lists[dsc_type];
  va.list[x->cnt] = x;
  va.list[y->cnt] = y;
}

// Frees the packets but leaves the header's pointers as they were, so the header must be set up
// again before further use.
int red_mem_free(Header_list* header) {
  Pkt_header* pkt = header->list_head;
  while (pkt != nullptr) {
    Pkt_header* next = pkt->next;
    utl_free(pkt);
    pkt = next;
  }
  return 1;
}

// Ids out of range give null, as does the id of a freed descriptor, whose entry was cleared.
void* red_get_address(int mark, Desc_type dsc_type) {
  if (!valid_kind(dsc_type) || red_list == nullptr) return nullptr;
  const Va_header& va = red_va_lists[dsc_type];
  if (mark <= 0 || mark >= va.list_size) return nullptr;
  return va.list[mark];
}

int red_get_mark(void* addr, Desc_type dsc_type) {
  if (!valid_kind(dsc_type) || addr == nullptr) return 0;
  return static_cast<Pkt_item*>(addr)->cnt;
}

int red_cnt_used(Header_list* header, Va_header* /*va_header*/) {
  int used = 0;
  red_each_live(*header, [&](void*) { ++used; });
  return used;
}
