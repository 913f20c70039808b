// The STI GEOM3D mesh as a neutral mesh: its wedges and bricks of the
// materials the user keeps, each written in the orientation its corners
// show. The file is read and checked whole before anything is written; a
// file refused leaves the neutral mesh empty, after the reason and a line
// naming the file and its line.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Trn/trn.h"
#include "Trn/trn_ansys_parts.h"
#include "Trn/trn_scan.h"
#include "qem/Trn/qemtrn.h"
#include "qem/Trn/trn_deck_lines.h"

int (*trn_sti_material_list)(int* count, int** numbers) = nullptr;

namespace {

const size_t kLine = 126;
// The largest counts of the third line taken.
const int kMaxCount = 20000000;
bool cancelled = false;

struct Sti {
  TrnDeckLines& d;
  int num_mats = 0, num_elems = 0, num_nodes = 0;
  std::vector<int> chosen;      // empty: every material
  std::vector<ElemInfo> elems;  // the elements kept, by increasing number
  std::vector<NodeInfo> nodes;  // by node number
  bool ended_early = false;     // a "#n" line ended the elements: it heads the nodes

  bool skip(int n, const char* what) {
    for (int i = 0; i < n; ++i)
      if (!d.need(what)) return false;
    return true;
  }

  bool counts() {
    if (!skip(3, "the header")) return false;
    TrnScan s{d.text().c_str()};
    int v[3];
    if (s.ints(v, 3) != 3) return d.refuse("the third line needs the material, element and node counts") >= 0;
    for (int x : v)
      if (x < 0 || x > kMaxCount) return d.refuse("count %d outside 0 to %d", x, kMaxCount) >= 0;
    num_mats = v[0];
    num_elems = v[1];
    num_nodes = v[2];
    return true;
  }

  // The user's materials: false after a cancel.
  bool choose() {
    if (!trn_sti_material_list) return true;
    int count = 0;
    int* numbers = nullptr;
    if (!trn_sti_material_list(&count, &numbers)) return false;
    for (int i = 0; i < count && numbers; ++i) chosen.push_back(numbers[i]);
    if (chosen.size() == 1 && chosen[0] == 0) chosen.clear();
    else if (chosen.empty()) chosen.push_back(-1);  // none chosen: no element kept
    return true;
  }

  bool kept(int mat) const { return chosen.empty() || std::find(chosen.begin(), chosen.end(), mat) != chosen.end(); }

  bool materials() {
    if (!skip(1, "the materials")) return false;
    for (int m = 0; m < num_mats; ++m) {
      if (!d.need("the materials")) return false;
      TrnScan s{d.text().c_str()};
      int v[2];
      if (s.ints(v, 2) != 2 || v[1] < 0) return d.refuse("a material needs its line count") >= 0;
      if (!skip(v[1], "a material's lines") || !skip(1, "a material's lines")) return false;
    }
    return skip(1, "the materials");
  }

  // The elements kept, in the order of their numbers, a later line of the
  // same number replacing an earlier one. Only lines read take room: a
  // count or number the file does not hold (the list may end early at
  // "#n") sets nothing aside.
  bool elements() {
    std::map<int, ElemInfo> by_number;
    for (int i = 0; i < num_elems; ++i) {
      if (!d.need("the elements")) return false;
      if (d.text().compare(0, 2, "#n") == 0) {
        ended_early = true;
        break;
      }
      TrnScan s{d.text().c_str()};
      int v[13];
      const int n = s.ints(v, 13);
      if (n < 5) return d.refuse("an element line needs its number, material, two values and node count") >= 0;
      const int num = v[0], count = v[4];
      if (num < 0 || num > num_elems) return d.refuse("element number %d outside 0 to %d", num, num_elems) >= 0;
      if (count < 0 || count > 8) return d.refuse("element %d of %d nodes", num, count) >= 0;
      if (n < 5 + count) return d.refuse("element %d holds fewer nodes than its count", num) >= 0;
      for (int k = 0; k < count; ++k)
        if (v[5 + k] < 1 || v[5 + k] > num_nodes) return d.refuse("element %d names node %d outside 1 to %d", num, v[5 + k], num_nodes) >= 0;
      if (!kept(v[1])) continue;
      ElemInfo e{};
      e.num = num;
      e.mat = v[1];
      e.ncnt = count;
      std::copy(v + 5, v + 5 + count, e.n);
      by_number[num] = e;
    }
    for (const auto& kv : by_number) elems.push_back(kv.second);
    return true;
  }

  bool node_lines() {
    if (!ended_early && !skip(1, "the nodes")) return false;
    std::printf("Reading Nodes : \n");
    // Every node line is read before the table of num_nodes entries is
    // made, so the count is one the file holds.
    std::vector<NodeInfo> read;
    for (int i = 0; i < num_nodes; ++i) {
      if (!d.need("the nodes")) return false;
      TrnScan s{d.text().c_str()};
      int num = 0;
      double xyz[3];
      if (!s.int_(&num) || !s.real(&xyz[0]) || !s.real(&xyz[1]) || !s.real(&xyz[2]))
        return d.refuse("a node line needs its number and three coordinates") >= 0;
      if (num < 1 || num > num_nodes) return d.refuse("node number %d outside 1 to %d", num, num_nodes) >= 0;
      read.push_back(NodeInfo{num, -1, xyz[0], xyz[1], xyz[2]});
    }
    nodes.assign(static_cast<size_t>(num_nodes) + 1, NodeInfo{-1, -1, 0, 0, 0});
    for (const NodeInfo& n : read) nodes[static_cast<size_t>(n.node)] = n;
    return true;
  }

  bool write(FILE* out) {
    std::string body;
    int written = 0;
    for (size_t i = 0; i < elems.size(); ++i) {
      ElemInfo& e = elems[i];
      if (e.ncnt != 6 && e.ncnt != 8) continue;
      const int idx = static_cast<int>(i);
      e.flavor = e.ncnt == 8 ? Find8NodeFlavor(idx, elems.data(), nodes.data()) : Find6NodeFlavor(idx, elems.data(), nodes.data());
      int count = 0;
      const int* order = trn_linear_order(e.ncnt, e.flavor, &count);
      trn_add_element(&body, e.num, count, e.n, order);
      ++written;
    }
    std::string text;
    trn_add(&text, "%d %d\n", written, num_nodes);
    text += body;
    for (int i = 1; i <= num_nodes; ++i) {
      const NodeInfo& n = nodes[static_cast<size_t>(i)];
      trn_add(&text, "%d %f %f %f\n", i, n.x, n.y, n.z);
    }
    return trn_write_conn(d, out, text);
  }
};

}  // namespace

bool trn_sti_cancelled() { return cancelled; }

int Trn_StiToConn(FILE* fdi, FILE* fdo, const char* name) {
  cancelled = false;
  TrnDeckLines d(fdi, name, "STI file", kLine);
  Sti s{d, 0, 0, 0, {}, {}, {}, false};
  if (!s.counts()) return 0;
  if (!s.choose()) {
    cancelled = true;
    return 0;
  }
  if (!s.materials() || !s.elements() || !s.node_lines()) return 0;
  return s.write(fdo) ? 1 : 0;
}
