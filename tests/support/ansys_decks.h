#pragma once
// Small ANSYS database decks for the translator tests, benchmark and fuzz
// seeds: a row of unit bricks along x (SOLID45, "EBLOCK 19" records).
#include <set>
#include <string>
#include <vector>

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

// One solid element of ANSYS type `et` (SOLID45, 185, ...) whose line gives
// the node numbers `slots` (eight, repeated ones making wedges, pyramids and
// tetrahedra) over nodes 1 to 8 at the corners of the unit cube (node n at
// x = bit 0, y = bit 1, z = bit 2 of n - 1 after 1 2 3 4 run around the
// bottom), release 5.4, layout 19; `extra` after the elements.
std::string one_element_deck(int et, const std::vector<int>& slots, const std::string& extra);

// ANSYS's own face numbering, as its element manuals define it, by node
// slot of the element line (I, J, K, ... = 0, 1, 2, ...). The eight-node
// brick layout (SOLID45, SOLID95, SOLID185, SOLID186; wedges, pyramids and
// tetrahedra as bricks with repeated nodes): face 1 J-I-L-K, 2 I-J-N-M,
// 3 J-K-O-N, 4 K-L-P-O, 5 L-I-M-P, 6 M-N-O-P.
inline const std::vector<std::vector<int>> kAnsysBrickFaces = {
    {1, 0, 3, 2}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}, {4, 5, 6, 7}};
// The ten-node tetrahedron (SOLID92, SOLID187), corners I J K L: face 1
// J-I-K, 2 I-J-L, 3 J-K-L, 4 K-I-L.
inline const std::vector<std::vector<int>> kAnsysTetFaces = {
    {1, 0, 2}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};

// The distinct nodes at the corners of ANSYS face `face` (from 1) of an
// element whose line gives `slots`; `faces` one of the tables above.
inline std::set<int> ansys_face_corners(const std::vector<std::vector<int>>& faces,
                                        const std::vector<int>& slots, int face) {
  std::set<int> out;
  for (int s : faces.at(static_cast<size_t>(face - 1))) out.insert(slots.at(static_cast<size_t>(s)));
  return out;
}

// A brick and the wedge, pyramid and tetrahedron made of it by repeated
// nodes, as node slots over the nodes of one_element_deck.
struct AnsysShape {
  const char* what;
  std::vector<int> slots;
};
inline const std::vector<AnsysShape> kAnsysCollapsedShapes = {
    {"brick", {1, 2, 3, 4, 5, 6, 7, 8}},
    {"wedge", {1, 2, 3, 3, 5, 6, 7, 7}},
    {"pyramid", {1, 2, 3, 4, 5, 5, 5, 5}},
    {"tetrahedron", {1, 2, 3, 3, 5, 5, 5, 5}}};

// "SFE" records of pressure 1 on every face of element 1 (of these slots)
// that has an area, in face order; the faces in *faces.
inline std::string ansys_pressures_on_every_face(const std::vector<int>& slots,
                                                 std::vector<int>* faces) {
  std::string loads;
  faces->clear();
  for (int f = 1; f <= 6; ++f) {
    if (ansys_face_corners(kAnsysBrickFaces, slots, f).size() < 3) continue;
    faces->push_back(f);
    loads += "SFE,1," + std::to_string(f) + ",PRES,1\n1.0,1.0,1.0,1.0\n";
  }
  return loads;
}

}  // namespace kt
