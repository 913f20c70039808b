#pragma once
// Small ANSYS database decks for the translator tests, benchmark and fuzz
// seeds: a row of unit bricks along x (SOLID45, "EBLOCK 19" records).
#include <string>

namespace kt {

struct BrickRow {
  int bricks = 2;                   // along x
  std::string release = "5.4";      // first line "/COM  ANSYS RELEASE <release>"
  std::string extra;                // lines added after the elements
  bool numoff = true;               // NUMOFF lines for nodes and elements
  int node_offset = 0;              // added to every node number the deck writes
};

// Nodes 1.. on the grid x = 0..bricks, y, z in {0, 1} (node of (i, y, z)
// is 4 i + 2 z + y + 1); element e (from 1) joins columns e-1 and e with
// its bottom counter-clockwise seen from the top.
std::string brick_row_deck(const BrickRow& row);
// The deck node number of grid point (i, y, z).
inline int brick_row_node(int i, int y, int z) { return 4 * i + 2 * z + y + 1; }

}  // namespace kt
