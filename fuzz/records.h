#pragma once
// Record layouts the table target reads, shared with the seed writer.
#include <cstdint>

#include "Att/att.h"

namespace kf {

struct TableItem {
  std::int32_t v[6];
};
inline const AttItemDesc table_item_desc[] = {{ATT_INT_TYPE, 0, 6, 4}, {0, 0, 0, 0}};

struct TableNamed {
  char name[12];
  float x;
};
inline const AttItemDesc table_named_desc[] = {
    {ATT_STRING_TYPE, 0, 1, 12}, {ATT_FLOAT_TYPE, 12, 1, 4}, {0, 0, 0, 0}};

// The first byte of every input of the record targets chooses the form:
// bit 0 set for ASCII, bit 1 the variant the target names; the file
// follows it.
inline int form_ascii(const std::uint8_t* data, std::size_t size) {
  return size > 0 && (data[0] & 1) != 0;
}
inline bool form_variant(const std::uint8_t* data, std::size_t size) {
  return size > 0 && (data[0] & 2) != 0;
}

}  // namespace kf
