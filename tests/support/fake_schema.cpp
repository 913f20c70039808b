/*
 * Supplies the attribute store with sizes, descriptors and reference conversion for a few toy
 * blocks, and counts the conversion calls. On output a link's pointer is swapped for a mark in
 * place, and the in-routine swaps it back. The chosen version of the growing block is shared
 * state, so each install sets it afresh along with the counts.
 */
#include "support/fake_schema.h"

#include <cstddef>

namespace kt {

const AttItemDesc fake_point_desc[] = {
    {ATT_FLOATV3_TYPE, offsetof(FakePoint, xyz), 1, 12},
    {ATT_INT_TYPE, offsetof(FakePoint, id), 1, 4},
    {0, 0, 0, 0},
};
const AttItemDesc fake_link_desc[] = {
    {ATT_PTRINT_TYPE, offsetof(FakeLink, other), 1, sizeof(void*)},
    {ATT_INT_TYPE, offsetof(FakeLink, tag), 1, 4},
    {ATT_STRING_TYPE, offsetof(FakeLink, name), 1, 12},
    {ATT_PTR_TYPE, offsetof(FakeLink, raw), 1, sizeof(void*)},
    {0, 0, 0, 0},
};
// The count of 2 covers a and b in one row, since they lie next to each other. An all-zero row
// ends each table.
const AttItemDesc fake_grown_desc[] = {
    {ATT_INT_TYPE, offsetof(FakeGrown, a), 2, 4},
    {ATT_FLOAT_TYPE, offsetof(FakeGrown, c), 1, 4},
    {ATT_INT_TYPE, offsetof(FakeGrown, d), 1, 4},
    {0, 0, 0, 0},
};
const AttItemDesc fake_grown_v1_desc[] = {
    {ATT_INT_TYPE, offsetof(FakeGrown, a), 2, 4},
    {0, 0, 0, 0},
};

const AttItemDesc fake_topo_desc[] = {
    {ATT_INT_TYPE, offsetof(FakeTopo, kind), 3, 4},
    {0, 0, 0, 0},
};

FakeSchemaCalls fake_schema_calls;

namespace {

int grown = 2;

void fake_out(int type, void* address) {
  ++fake_schema_calls.out;
  if (type != FAKE_LINK) return;
  auto* link = static_cast<FakeLink*>(address);
  // The mark is stored in the pointer field itself, so the block holds no usable address until
  // fake_in has run on it.
  link->other = reinterpret_cast<void*>(static_cast<std::intptr_t>(att_get_mark(link->other)));
}

void fake_in(int type, void* address, int direction) {
  // The in-routine also runs after writing, to give the block in memory its pointer back;
  // direction tells the two uses apart for the counts.
  ++(direction == DOING_OUTPUT ? fake_schema_calls.in_written : fake_schema_calls.in_read);
  if (type != FAKE_LINK) return;
  auto* link = static_cast<FakeLink*>(address);
  link->other = att_get_address(static_cast<int>(reinterpret_cast<std::intptr_t>(link->other)));
}

int fake_size(int type) {
  switch (type) {
    case FAKE_POINT: return sizeof(FakePoint);
    case FAKE_LINK: return sizeof(FakeLink);
    // Version 1 blocks hold just a and b, two 4-byte integers, hence 8 bytes.
    case FAKE_GROWN: return grown == 1 ? 8 : sizeof(FakeGrown);
    case FAKE_TOPO: return sizeof(FakeTopo);
    default: return 0;
  }
}

void fake_desc(int type, int size, const AttItemDesc** desc) {
  switch (type) {
    case FAKE_POINT: *desc = fake_point_desc; break;
    case FAKE_LINK: *desc = fake_link_desc; break;
    // The size decides as well as the version: under version 2, an 8-byte block still gets the
    // version 1 table, while a full-size one gets the new table.
    case FAKE_GROWN: *desc = grown == 1 || size == 8 ? fake_grown_v1_desc : fake_grown_desc; break;
    case FAKE_TOPO: *desc = fake_topo_desc; break;
    default: *desc = nullptr;
  }
}

}  // namespace

void fake_schema_install(int grown_version) {
  grown = grown_version;
  fake_schema_calls = {};
  att_register_io(fake_in, fake_out);
  att_register_bsize(fake_size);
  att_register_desc(fake_desc);
}

}  // namespace kt
