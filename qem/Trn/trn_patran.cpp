// PATRAN neutral files as a neutral mesh: the title, summary, node and
// element packets are read up to the first packet of another type; the
// tetrahedra, wedges and hexahedra among the elements are kept. The file
// is read and checked whole before the first line is written; a file
// refused leaves the neutral mesh empty, after a line naming the file and
// its line.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Trn/trn_ansys_parts.h"
#include "qem/Trn/qemtrn.h"
#include "qem/Trn/trn_fields.h"
#include "qem/Trn/trn_deck_lines.h"

namespace {

const size_t kLine = 254;

struct Patran {
  explicit Patran(TrnDeckLines* l) : in(l) {}
  TrnDeckLines* in;
  std::vector<NodeInfo> node_info;  // reading order
  std::vector<ElemInfo> elem_info;  // the elements kept, in reading order
  std::vector<int> elem_lines;      // the header line of each
  int max_node = 0;

  // The integers of fixed fields of width 8 after a first field of
  // width first (0: none) on the current line.
  bool ints(const std::string& s, int first, int count, int* v) {
    int col = 1;
    for (int k = 0; k < count; ++k) {
      const int w = k == 0 && first > 0 ? first : 8;
      if (!trn_int_field(s, col, w, &v[k])) return in->refuse_at(in->line(), "a field is not an integer") >= 0;
      col += w;
    }
    return true;
  }
  // Passes over cards, as many as there are up to count.
  bool skip(long long count) {
    for (long long k = 0; k < count; ++k) {
      const int r = in->next();
      if (r < 0) return false;
      if (r == 0) break;
    }
    return true;
  }
};

// Each packet reader takes its header card; -1 when the header fails its
// test (the packet's data cards are passed over), -2 after a refusal,
// else 0.
int read_title_card(Patran& p, const std::string& buff) {
  int h[4];
  if (!p.ints(buff, 2, 4, h)) return -2;
  if (h[0] != 25 || h[3] != 1) return p.skip(h[3]) ? -1 : -2;
  return p.skip(1) ? 0 : -2;
}

int read_summary_data(Patran& p, const std::string& buff) {
  int h[9];
  if (!p.ints(buff, 2, 9, h)) return -2;
  if (h[0] != 26 || h[3] != 1) return p.skip(h[3]) ? -1 : -2;
  return p.skip(1) ? 0 : -2;
}

int read_node_data(Patran& p, const std::string& buff) {
  int h[4];
  const int line = p.in->line();
  if (!p.ints(buff, 2, 4, h)) return -2;
  if (h[0] != 1 || h[3] != 2) return p.skip(h[3]) ? -1 : -2;
  if (!p.in->need("a node packet")) return -2;
  double x[3];
  for (int k = 0; k < 3; ++k)
    if (!trn_real_field(p.in->text(), 1 + 16 * k, 16, &x[k])) {
      p.in->refuse_at(p.in->line(), "a node coordinate is not a number");
      return -2;
    }
  if (!p.in->need("a node packet")) return -2;
  if (h[1] < 1) {
    p.in->refuse_at(line, trn_say("node number %d below 1", h[1]));
    return -2;
  }
  p.max_node = std::max(p.max_node, h[1]);
  p.node_info.push_back(NodeInfo{h[1], -1, x[0], x[1], x[2]});
  return 0;
}

int read_element_data(Patran& p, const std::string& buff) {
  int h[6];
  const int line = p.in->line();
  if (!p.ints(buff, 2, 6, h)) return -2;
  if (h[0] != 2) return p.skip(h[3]) ? -1 : -2;
  const int iv = h[2], kc = h[3], n1 = h[4];
  if (!p.in->need("an element packet")) return -2;
  int card[4];
  if (!p.ints(p.in->text(), 0, 4, card)) return -2;
  const long long nodes = card[0];
  const long long node_cards = (nodes + 9) / 10, value_cards = (n1 + 4LL) / 5;
  // One property card, the node cards of ten nodes each and the value
  // cards of five values each.
  if (nodes < 0 || n1 < 0 || kc != node_cards + value_cards + 1) return p.skip(kc - 1LL) ? -1 : -2;
  ElemInfo e{};
  e.num = static_cast<int>(p.elem_info.size()) + 1;
  e.mat = card[2];
  int v[20] = {0};
  const int cards = nodes == 4 || nodes == 6 || nodes == 8 || nodes == 10 ? 1 : nodes == 15 || nodes == 20 ? 2 : 0;
  for (int c = 0; c < cards; ++c) {
    if (!p.in->need("an element packet's node cards")) return -2;
    const int count = std::min<int>(10, static_cast<int>(nodes) - 10 * c);
    if (!p.ints(p.in->text(), 0, count, v + 10 * c)) return -2;
  }
  switch (nodes) {
    case 4: e.type = 4; std::copy(v, v + 4, e.n); break;
    case 6: case 15: e.type = 6; std::copy(v, v + 6, e.n); break;
    case 8: case 20: e.type = 8; std::copy(v, v + 8, e.n); break;
    case 10: {
      static const int ring[10] = {0, 4, 1, 5, 2, 6, 7, 8, 9, 3};
      e.type = 10;
      for (int k = 0; k < 10; ++k) e.n[k] = v[ring[k]];
      break;
    }
    default:
      std::printf("Invalid element type with %d nodes\n", static_cast<int>(nodes));
      e.type = 0;
      if (!p.skip(node_cards)) return -2;
      break;
  }
  e.ncnt = e.type;
  if (n1 != 0 && !p.skip(value_cards)) return -2;
  if (iv == 5 || iv == 7 || iv == 8) {
    p.elem_info.push_back(e);
    p.elem_lines.push_back(line);
  }
  return 0;
}

// Packet types 25 title, 26 summary, 1 node, 2 element; any other ends the
// reading. False after a refusal.
bool read_packets(Patran& p) {
  int type = 0;
  for (int r; (r = p.in->next()) != 0;) {
    if (r < 0) return false;
    const std::string buff = p.in->text();
    char* end = nullptr;
    const long t = std::strtol(buff.c_str(), &end, 10);
    if (end != buff.c_str()) type = t < -1000 || t > 1000 ? 0 : static_cast<int>(t);
    int got = 0;
    switch (type) {
      case 25: got = read_title_card(p, buff); break;
      case 26: got = read_summary_data(p, buff); break;
      case 1: got = read_node_data(p, buff); break;
      case 2: got = read_element_data(p, buff); break;
      default: return true;
    }
    if (got == -2) return false;
  }
  return true;
}

// Every element of a known shape, naming nodes that have records.
bool check_elements(Patran& p) {
  std::vector<int> ids;
  ids.reserve(p.node_info.size());
  for (const NodeInfo& n : p.node_info) ids.push_back(n.node);
  std::sort(ids.begin(), ids.end());
  for (size_t i = 0; i < p.elem_info.size(); ++i) {
    const ElemInfo& e = p.elem_info[i];
    if (e.type == 0) {
      std::printf("ERROR: element with type (%d)\n", e.type);
      return p.in->refuse_at(p.elem_lines[i], trn_say("element %d has no shape the neutral mesh holds", e.num)) >= 0;
    }
    for (int k = 0; k < e.ncnt; ++k)
      if (!std::binary_search(ids.begin(), ids.end(), e.n[k]))
        return p.in->refuse_at(p.elem_lines[i], trn_say("element %d names node %d, which has no node packet", e.num, e.n[k])) >= 0;
  }
  if (p.elem_info.empty()) return p.in->refuse_at(p.in->line(), "no element to translate") >= 0;
  return true;
}


}  // namespace

int Trn_PatranToConn(FILE* fdi, FILE* fdo, const char* name) {
  TrnDeckLines lines(fdi, name, "PATRAN neutral file", kLine);
  Patran p(&lines);
  if (!read_packets(p) || !check_elements(p)) return 0;
  return trn_write_conn(lines, fdo, trn_conn_text(p.elem_info, p.node_info, p.max_node)) ? 1 : 0;
}
