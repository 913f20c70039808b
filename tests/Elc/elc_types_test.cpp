#include "Elc/elc_types.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// Both tables are indexed by the code they hold, and an element's node
// count is the number in its type name.
TEST(ElcTypes, RowsInCodeOrderWithTheNodeCountOfTheirName) {
  int most = 0;
  for (int code = 0; code < ELC_NUM_TYPES; ++code) {
    ASSERT_EQ(etype_table[code].type_code, code);
    ASSERT_EQ(etype_nnodes[code].type_code, code);
    std::string name = etype_table[code].type;
    std::string digits;
    for (char c : name)
      if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    int named = code == 0 ? 0 : std::stoi(digits);
    EXPECT_EQ(etype_nnodes[code].num_nodes, named) << name;
    // Types without an element class ("B27", "W18", "P14", ...) do not set
    // the limit of the result records.
    if (name != "B27" && name != "W18" && name != "P14" && named > most) most = named;
  }
  EXPECT_EQ(std::string(etype_table[0].type), "NO_ELEMENT");
  EXPECT_EQ(most, ELC_MAX_ELEM_NODES);
}

}  // namespace
