// The neutral mesh text the NASTRAN and PATRAN translators write.
#include "qem/Trn/trn_conn_write.h"

#include "Trn/trn_ansys_parts.h"

// Builds the whole text in memory and returns it, leaving the writing to its caller. The header
// comes first, then the elements and nodes in the order of their vectors.
std::string trn_conn_text(const std::vector<ElemInfo>& elems, const std::vector<NodeInfo>& nodes, int max_node) {
  std::string t;
  t.reserve(48 * elems.size() + 40 * nodes.size() + 32);
  trn_add(&t, "%d %d %d\n", static_cast<int>(elems.size()), static_cast<int>(nodes.size()), max_node);
  for (const ElemInfo& e : elems) {
    const int* n = e.n;
    switch (e.type) {
      case 6: trn_add(&t, "%d %d %d %d %d %d %d %d\n", e.num, 6, n[0], n[2], n[1], n[3], n[5], n[4]); break;
      case 8:
        // Each base keeps its first node and runs backwards from there: nodes 1 2 3 4 5 6 7 8 are
        // written 1 4 3 2 5 8 7 6.
        trn_add(&t, "%d %d %d %d %d %d %d %d %d %d\n", e.num, 8, n[0], n[3], n[2], n[1], n[4], n[7], n[6], n[5]);
        break;
      case 10:
        trn_add(&t, "%d %d %d %d %d %d %d %d %d %d %d %d\n", e.num, 10, n[0], n[1], n[2], n[3], n[4], n[5], n[6],
                n[7], n[8], n[9]);
        break;
      case 5: trn_add(&t, "%d %d %d %d %d %d %d\n", e.num, 5, n[0], n[3], n[2], n[1], n[4]); break;
      // Takes every remaining code, not just 4, and writes it as 4 with the first four nodes.
      default: trn_add(&t, "%d %d %d %d %d %d\n", e.num, 4, n[0], n[1], n[2], n[3]); break;
    }
  }
  for (const NodeInfo& n : nodes) trn_add(&t, "%d %g %g %g\n", n.node, n.x, n.y, n.z);
  return t;
}
