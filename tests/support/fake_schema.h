#pragma once
// A stand-in for the attribute schema: three toy block types and the
// routines the attribute store calls (conversion of references, block
// sizes, descriptors), registered by fake_schema_install.
#include <cstdint>

#include "Att/att.h"

namespace kt {

enum FakeType {
  FAKE_POINT = 1,        // FakePoint
  FAKE_LINK = 2,         // FakeLink
  FAKE_GROWN = 3,        // FakeGrown; version 1 of the schema knew a and b only
  FAKE_TOPO = 4,         // FakeTopo, the block of a topological entity
  FAKE_UNDESCRIBED = 9,  // a type the schema has no descriptor for
};

struct FakePoint {
  float xyz[3];
  std::int32_t id;
};

// other: another block, saved as its mark; raw: never saved.
struct FakeLink {
  void* other;
  std::int32_t tag;
  char name[12];
  void* raw;
};

struct FakeGrown {
  std::int32_t a, b;
  float c;
  std::int32_t d;
};

// kind: the entity's Desc_type; level: a model's level; serial: set by tests.
struct FakeTopo {
  std::int32_t kind;
  std::int32_t level;
  std::int32_t serial;
};

extern const AttItemDesc fake_point_desc[];
extern const AttItemDesc fake_link_desc[];
extern const AttItemDesc fake_grown_desc[];     // version 2
extern const AttItemDesc fake_grown_v1_desc[];  // version 1 (8 bytes)
extern const AttItemDesc fake_topo_desc[];

// Registers the routines; grown_version 1 or 2 selects the size and
// descriptor of FAKE_GROWN blocks (a version-2 schema still describes an
// 8-byte block in a file as version 1).
void fake_schema_install(int grown_version = 2);

// What the store asked of the routines since the last install.
struct FakeSchemaCalls {
  int out;         // out-routine calls
  int in_written;  // in-routine calls after writing
  int in_read;     // in-routine calls after reading
};
extern FakeSchemaCalls fake_schema_calls;

}  // namespace kt
