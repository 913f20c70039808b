#pragma once
// Pool helpers shared by the storage and the file section of the topology.
#include "Red/red.h"

// Bytes of a slot of a kind whose file item size is item_size.
int red_slot_size(int kind, int item_size);
// First slot of a packet.
char* red_packet_slots(Pkt_header* pkt);
// Fresh headers (no packets, cur_cnt 0) and one-entry id tables.
void red_pool_init(Header_list* headers, Va_header* va);
// Frees every packet and id table of a set of pools.
void red_pool_release(Header_list* headers, Va_header* va);
// Sets the entries in use of an id table to size (never fewer than before);
// the table's room grows by doubling and new entries are null.
void red_va_resize(Va_header* va, int size);
// Appends a zeroed packet of size slots to a pool.
Pkt_header* red_packet_new(Header_list* head, int size);

// Calls fn(slot) for every slot of a pool with cnt > 0, in id order.
template <class Fn>
void red_each_live(const Header_list& header, Fn fn) {
  for (Pkt_header* pkt = header.list_head; pkt != nullptr; pkt = pkt->next) {
    char* slot = red_packet_slots(pkt);
    for (int i = 0; i < pkt->size; ++i, slot += header.slot_size)
      if (*reinterpret_cast<int*>(slot) > 0) fn(static_cast<void*>(slot));
  }
}
