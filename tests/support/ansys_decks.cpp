/*
 * Writes decks as fixed-width text in the order header, element type, node block, element block,
 * extra lines. The field widths in the snprintf formats must match the format line written above
 * each block.
 */
#include "support/ansys_decks.h"

#include <cstdio>

namespace kt {

std::string brick_row_deck(const BrickRow& row) {
  std::string d = "/COM,ANSYS RELEASE " + row.release + " UP20000101  00:00:00  01/01/2000\n";
  // Two bricks have three columns of four nodes, 12 in all.
  const int nodes = 4 * (row.bricks + 1);
  if (row.numoff) {
    d += "NUMOFF,NODE," + std::to_string(nodes) + "\n";
    d += "NUMOFF,ELEM," + std::to_string(row.bricks) + "\n";
  }
  d += "ET,       1,45\n";
  d += "NBLOCK,6,SOLID\n(3i8,6e20.13)\n";
  char line[160];
  // With x outermost and y innermost the nodes come out in rising number, as brick_row_node counts
  // them.
  for (int i = 0; i <= row.bricks; ++i)
    for (int z = 0; z < 2; ++z)
      for (int y = 0; y < 2; ++y) {
        std::snprintf(line, sizeof line, "%8d%8d%8d%20.13E%20.13E%20.13E\n",
                      brick_row_node(i, y, z) + row.node_offset,
                      0, 0, static_cast<double>(i), static_cast<double>(y), static_cast<double>(z));
        d += line;
      }
  d += "N,R5.3,LOC,     -1,\n";
  d += "EBLOCK,19,SOLID\n(19i9)\n";
  for (int e = 1; e <= row.bricks; ++e) {
    const int i = e - 1;
    // Round the bottom, then round the top in the same order: the first brick is 1 5 6 2 3 7 8 4
    // before the offset.
    const int n[8] = {brick_row_node(i, 0, 0),     brick_row_node(i + 1, 0, 0),
                      brick_row_node(i + 1, 1, 0), brick_row_node(i, 1, 0),
                      brick_row_node(i, 0, 1),     brick_row_node(i + 1, 0, 1),
                      brick_row_node(i + 1, 1, 1), brick_row_node(i, 1, 1)};
    // The ninth field is the node count and the eleventh the element number. The nodes are
    // formatted one by one, as all 19 fields would take 171 characters and line holds 160.
    std::snprintf(line, sizeof line, "%9d%9d%9d%9d%9d%9d%9d%9d%9d%9d%9d", 1, 1, 1, 1, 0, 0, 0, 0, 8, 0, e);
    d += line;
    for (int k : n) {
      std::snprintf(line, sizeof line, "%9d", k + row.node_offset);
      d += line;
    }
    d += "\n";
  }
  d += "     -1\n";
  d += row.extra;
  return d;
}

std::string one_element_deck(int et, const std::vector<int>& slots, const std::string& extra) {
  std::string d = "/COM,ANSYS RELEASE  5.4    UP19970828\n";
  d += "ET,       1," + std::to_string(et) + "\n";
  d += "NBLOCK,6,SOLID\n(3i8,6e20.13)\n";
  // Listed round the bottom and then round the top, so slots 1 to 8 in order make a plain brick.
  const int xyz[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                         {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  char line[160];
  for (int n = 0; n < 8; ++n) {
    std::snprintf(line, sizeof line, "%8d%8d%8d%20.13E%20.13E%20.13E\n", n + 1, 0, 0,
                  double(xyz[n][0]), double(xyz[n][1]), double(xyz[n][2]));
    d += line;
  }
  d += "N,R5.3,LOC,     -1,\nEBLOCK,19,SOLID\n(19i9)\n";
  std::snprintf(line, sizeof line, "%9d%9d%9d%9d%9d%9d%9d%9d%9d%9d%9d", 1, 1, 1, 1, 0, 0, 0, 0,
                int(slots.size()), 0, 1);
  d += line;
  // Written as given, without a check that they lie in 1 to 8.
  for (int k : slots) {
    std::snprintf(line, sizeof line, "%9d", k);
    d += line;
  }
  return d + "\n     -1\n" + extra;
}

}  // namespace kt
