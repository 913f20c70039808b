/*
 * Keeps the analysis tables in vectors and publishes them through the module's global pointers and
 * counts. Each add appends to the vectors and then calls install, which sets all pointers again.
 * One object at a time can own the globals, as the destructor empties them whoever set them last.
 */
#include "support/ait_models_n1b.h"

using ait::elem_table;

namespace kt {

// The vectors start with one entry, so the first node or element added gets number 1 and the
// published counts start at 0.
AitFakeTables::AitFakeTables() : nodes(1), elems(1), records(1), connec(1), node_info(1) {
  install();
}

AitFakeTables::~AitFakeTables() {
  node_table = nullptr;
  elem_table = nullptr;
  ait_elems = nullptr;
  ait_nodes = nullptr;
  ait_num_nodes = 0;
  ait_num_elements = 0;
  ait_QueryIndexReset();
}

int AitFakeTables::add_node(void* top, Desc_type type, float eccent, int layer, int num_layers,
                            int rivet_opt, int rivet_node) {
  aitNodeMapping m{};
  // The pointer is stored through the vertex member whatever the type says.
  m.top.v = static_cast<Vertex*>(top);
  m.type = type;
  m.num_layers = num_layers;
  m.layer_num = layer;
  m.eccent = eccent;
  m.rivet_opt = rivet_opt;
  m.rivet_node = rivet_node;
  nodes.push_back(m);
  elcNodeInfo ni{};
  ni.node_num = static_cast<int>(nodes.size()) - 1;
  node_info.push_back(ni);
  install();
  return static_cast<int>(nodes.size()) - 1;
}

int AitFakeTables::add_elem(const std::vector<int>& nodes_of_elem, int layer, Face* face) {
  aitElemMapping m{};
  m.top.f = face;
  m.type = FACE;
  m.layer_num = layer;
  elems.push_back(m);
  connec.push_back(nodes_of_elem);
  elcElemInfo r{};
  r.elem_num = static_cast<int>(elems.size()) - 1;
  r.num_nodes = static_cast<int>(nodes_of_elem.size());
  records.push_back(r);
  install();
  return static_cast<int>(elems.size()) - 1;
}

void AitFakeTables::install() {
  // Appending may move the vectors' storage, so earlier pointers cannot be kept.
  for (size_t i = 1; i < records.size(); ++i) records[i].connectivity = connec[i].data();
  node_table = nodes.data();
  elem_table = elems.data();
  ait_elems = records.data();
  ait_nodes = node_info.data();
  ait_num_nodes = static_cast<int>(nodes.size()) - 1;
  ait_num_elements = static_cast<int>(elems.size()) - 1;
  // Drops query indexes built from the tables as they were before.
  ait_QueryIndexReset();
}

}  // namespace kt
