// The ANSYS archive deck (".cdb") as a neutral mesh: the release line
// chooses the reader of release 5.4 and later decks or the command-stream
// reader of older ones. Every check runs before the first line is written;
// a deck refused leaves the neutral mesh empty, after the reason and a line
// naming the deck and its line.
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Trn/trn_ansys_parts.h"
#include "Trn/trn_scan.h"
#include "qem/Trn/qemtrn.h"
#include "qem/Trn/trn_ansys.h"
#include "qem/Trn/trn_ansys_loads.h"
#include "qem/Trn/trn_deck_lines.h"

namespace {

using Scan = TrnScan;

const int solid_types[] = {45, 87, 90, 92, 95, 185, 186, 187};
const int surface_types[] = {2,  25, 35, 42, 53, 55, 56, 63,  67,  74, 75,
                             76, 78, 82, 83, 84, 88, 93, 152, 154, 200};

template <size_t N>
bool listed(const int (&list)[N], int t) {
  return std::find(std::begin(list), std::end(list), t) != std::end(list);
}

// Written corner orders by shape and flavour (positions in the record):
// flavour 1 as found, else the base reversed (for a tetrahedron its
// second and third corners exchanged).
const int* corner_order(int code, int flavor, int* count) {
  const bool tet = code == 4 || code == 10;
  return trn_linear_order(code, tet ? (flavor == 1 ? 1 : 0) : (flavor == 1 ? 1 : 2), count);
}

class Deck {
 public:
  Deck(FILE* in, const char* name) : lines_(in, name, "ANSYS deck", TRN_ANSYS_LINE) {}

  // 1 a line (raw, and with commas as blanks), 0 the end, -1 refused.
  int next() {
    const int r = lines_.next();
    if (r == 1) take();
    return r;
  }
  // The next line, which must be there.
  bool need(const char* what) {
    if (!lines_.need(what)) return false;
    take();
    return true;
  }
  // Reads the deck again from its first line; false after a refusal.
  bool rewind() { return lines_.rewind(); }
  // The neutral mesh written whole; false after a line naming the deck.
  bool write_conn(FILE* out, const std::string& text) const { return trn_write_conn(lines_, out, text); }
  int refuse_at(int line, const char* what) { return lines_.refuse_at(line, what); }
  // A message of the translator's own, then the line naming the place.
  int refuse_text(const char* text, int line, const char* what) {
    if (!lines_.refused()) std::printf("%s", text);
    return refuse_at(line, what);
  }
  bool refused() const { return lines_.refused(); }
  const std::string& raw() const { return lines_.text(); }
  const std::string& text() const { return text_; }
  bool starts(const char* s) const { return text_.compare(0, std::strlen(s), s) == 0; }
  // Whether the line holds s from column i on (a line ending before it
  // does not).
  bool at(size_t i, const char* s) const { return text_.size() > i && text_.compare(i, std::strlen(s), s) == 0; }
  int line() const { return lines_.line(); }

  // The node records as read; a number read again gives its node the
  // later coordinates.
  bool store_node(int node, const double* xyz) {
    if (node < 0) return true;
    if (node > TRN_ANSYS_MAX_NODE) {
      char what[80];
      std::snprintf(what, sizeof what, "node number %d too large", node);
      refuse_at(line(), what);
      return false;
    }
    nodes.push_back(NodeInfo{node, -1, xyz[0], xyz[1], xyz[2]});
    return true;
  }
  // Once every line is read: the nodes one each, in ascending number (the
  // last record of a number kept), so that the tables hold what the deck
  // holds whatever its numbers.
  void number_nodes() {
    std::stable_sort(nodes.begin(), nodes.end(), [](const NodeInfo& a, const NodeInfo& b) { return a.node < b.node; });
    size_t kept = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
      if (kept > 0 && nodes[kept - 1].node == nodes[i].node) nodes[kept - 1] = nodes[i];
      else nodes[kept++] = nodes[i];
    }
    nodes.resize(kept);
    distinct_nodes = static_cast<int>(kept);
    largest_node = nodes.empty() ? 0 : nodes.back().node;
  }
  bool has_node(int node) const { return trn_ansys_node_slot(nodes, node) >= 0; }
  // The element with node slots for its node numbers (-1 for a number
  // without a node).
  ElemInfo by_slot(const ElemInfo& e) const {
    ElemInfo s = e;
    for (int& n : s.n) n = trn_ansys_node_slot(nodes, n);
    return s;
  }
  // Stores an element read at the given line (0: the current one).
  void store_elem(const ElemInfo& e, std::vector<ElemInfo>* list, int line = 0) {
    list->push_back(e);
    (list == &elems ? elem_lines : surf_lines).push_back(line > 0 ? line : this->line());
  }

  std::vector<NodeInfo> nodes;  // as read, then by number_nodes one a number
  std::vector<ElemInfo> elems, surfs;
  std::vector<int> elem_lines, surf_lines;  // the deck line of each element
  int distinct_nodes = 0, largest_node = 0;

 private:
  // The line just read, with commas as blanks.
  void take() {
    text_ = lines_.text();
    std::replace(text_.begin(), text_.end(), ',', ' ');
  }
  TrnDeckLines lines_;
  std::string text_;
};

// A node record's coordinates after `skip` ignored integers: the missing
// ones are 0.
bool node_record(Deck& d, Scan s, int skip) {
  int node = 0, ignored = 0;
  if (!s.int_(&node)) return d.refuse_at(d.line(), "a node record needs its node number") >= 0;
  for (int i = 0; i < skip; ++i)
    if (!s.int_(&ignored)) break;
  double xyz[3] = {0, 0, 0};
  for (double& c : xyz)
    if (!s.real(&c)) break;
  return d.store_node(node, xyz);
}

ElemInfo new_elem() {
  ElemInfo e{};
  e.flavor = 0;
  return e;
}

// The corner nodes a written element uses: all with node records.
bool corners_known(Deck& d, const ElemInfo& e, int line) {
  int count = 0;
  corner_order(e.type, 1, &count);
  if (e.type == 10 || e.type == 13 || e.type == 15 || e.type == 20) count = e.type;
  if (e.type == 1 || e.type == 2) count = e.type == 1 ? 3 : 4;
  for (int k = 0; k < count; ++k)
    if (!d.has_node(e.n[k])) {
      char what[96];
      std::snprintf(what, sizeof what, "element %d names node %d, which has no node record", e.num, e.n[k]);
      d.refuse_at(line, what);
      return false;
    }
  return true;
}


void node_lines(const Deck& d, std::string* out) {
  for (const NodeInfo& n : d.nodes)
    if (n.node != -1) trn_add(out, "%d %16.9g %16.9g %16.9g\n", n.node, n.x, n.y, n.z);
}

// The solid elements in their written order; false after a refusal.
bool solid_lines(Deck& d, std::string* body, int* counts) {
  for (size_t i = 0; i < d.elems.size(); ++i) {
    ElemInfo& e = d.elems[i];
    int count = 0;
    corner_order(e.type, 1, &count);
    if (count == 0) {
      std::printf("ERROR: element with type (%d)\n", e.type);
      d.refuse_at(d.elem_lines[i], "element without a shape");
      return false;
    }
    if (!corners_known(d, e, d.elem_lines[i])) return false;
    ElemInfo slots[1] = {d.by_slot(e)};
    switch (count) {
      case 8: e.flavor = Find8NodeFlavor(0, slots, d.nodes.data()); counts[0]++; break;
      case 6: e.flavor = Find6NodeFlavor(0, slots, d.nodes.data()); counts[1]++; break;
      case 4: e.flavor = Find4NodeFlavor(0, slots, d.nodes.data()); counts[2]++; break;
      default: e.flavor = Find5NodeFlavor(0, slots, d.nodes.data()); counts[3]++; break;
    }
    const int* order = corner_order(e.type, e.flavor, &count);
    trn_add(body, "%d %d", e.num, count);
    for (int k = 0; k < count; ++k) trn_add(body, " %d", e.n[order[k]]);
    *body += '\n';
  }
  return true;
}


// ---- the command-stream reader

// Reduces the degenerate forms of an eight-node record.
void reduce_brick(ElemInfo* e) {
  int* n = e->n;
  if (n[2] == n[3] && n[4] != n[5] && n[6] == n[7]) {
    e->type = 6;
    n[3] = n[4];
    n[4] = n[5];
    n[5] = n[6];
  } else if (n[2] == n[3] && n[4] == n[5] && n[5] == n[6] && n[6] == n[7]) {
    e->type = 4;
    n[3] = n[4];
  }
}

// The release digit of a line beginning with the record word and "R5.",
// or 0.
char release5(const Deck& d, const char* word) {
  const std::string w = std::string(word) + " R5.";
  if (!d.starts(w.c_str()) || d.text().size() <= w.size()) return 0;
  return d.text()[w.size()];
}

// A plain element command, kept until the next line shows whether EMORE
// lines continue it.
struct PlainElement {
  bool open = false;
  ElemInfo e{};
  int nodes = 0;      // node numbers read so far
  bool more = false;  // continued by EMORE lines
  int line = 0;       // the EN line
};

// Stores the plain element command held, if any. Eight node numbers or
// fewer are the element's corners; a ten-node record continued by EMORE is
// a quadratic tetrahedron (its corners first), a twenty-node record a
// quadratic brick or one of its collapsed forms. False after a refusal.
bool store_plain(Deck& d, PlainElement* p) {
  if (!p->open) return true;
  p->open = false;
  ElemInfo e = p->e;
  if (!p->more) {
    if (p->nodes != 4 && p->nodes != 6 && p->nodes != 8) return true;
    e.ncnt = p->nodes;
    e.type = p->nodes;
    if (p->nodes == 8 && e.n[2] == e.n[3] && e.n[6] == e.n[7]) {
      e.type = 6;
      e.n[3] = e.n[4];
      e.n[4] = e.n[5];
      e.n[5] = e.n[6];
    }
  } else if (p->nodes == 10) {
    e.ncnt = 10;
    e.type = 4;
  } else if (p->nodes == 20) {
    e.ncnt = 20;
    e.type = 8;
    reduce_brick(&e);
  } else {
    char what[96];
    std::snprintf(what, sizeof what, "element %d continued to %d nodes, neither 10 nor 20", e.num, p->nodes);
    return d.refuse_at(p->line, what) >= 0;
  }
  d.store_elem(e, &d.elems, p->line);
  return true;
}

int command_stream(Deck& d, FILE* out) {
  ElemInfo cur = new_elem();
  bool have_attr = false;
  PlainElement plain;
  for (int r; (r = d.next()) != 0;) {
    if (r < 0) return 0;
    if (plain.open && d.starts("EMORE ")) {
      // Continues a plain command of eight nodes: up to eight node numbers
      // a line.
      Scan s{d.text().c_str() + 5};
      int values[9];
      const int n = s.ints(values, 9);
      if ((!plain.more && plain.nodes != 8) || n > 8 || plain.nodes + n > 20) {
        char what[96];
        std::snprintf(what, sizeof what, "element %d continued beyond its nodes", plain.e.num);
        return d.refuse_at(d.line(), what) * 0;
      }
      if (n > 0) std::copy(values, values + n, plain.e.n + plain.nodes);
      plain.nodes += n;
      plain.more = true;
      continue;
    }
    if (!store_plain(d, &plain)) return 0;
    if (d.starts("N ")) {
      Scan s{d.text().c_str() + 1};
      const char v = release5(d, "N");
      if (v != 0) {
        if (v == '3' || v == '4' || v == '5')
          return d.refuse_text("Incorrect version number or node format\n", d.line(),
                               "release 5 node record in a deck of another release") * 0;
        s.skip_words(2);  // R5.v LOC
        if (!node_record(d, s, v == '2' ? 1 : 2)) return 0;
      } else if (!node_record(d, s, 0)) {
        return 0;
      }
      continue;
    }
    if (!d.starts("EN ")) continue;
    const char v = release5(d, "EN");
    if (v == 0) {
      // The plain command: element number and up to eight nodes, stored
      // once the lines continuing it are read.
      Scan s{d.text().c_str() + 2};
      int values[10];
      const int n = s.ints(values, 10);
      plain = PlainElement();
      if (n < 1) continue;
      plain.open = true;
      plain.e = new_elem();
      plain.e.num = values[0];
      plain.nodes = n - 1;
      std::copy(values + 1, values + n, plain.e.n);
      plain.line = d.line();
      continue;
    }
    if (v == '3' || v == '4' || v == '5')
      return d.refuse_text("Incorrect version number or element format\n", d.line(),
                           "release 5 element record in a deck of another release") * 0;
    Scan s{d.text().c_str()};
    s.skip_words(2);
    Scan word = s;
    word.skip_words(1);
    const std::string kind(s.p, word.p);
    if (kind.find("ATTR") != std::string::npos) {
      int values[5];
      if (word.ints(values, 5) != 5)
        return d.refuse_at(d.line(), "an attribute record needs five integers") * 0;
      cur = new_elem();
      cur.num = values[4];
      cur.ncnt = values[0];
      switch (values[0]) {
        case 8: case 20: case 6: case 15: case 4: case 10: cur.type = values[0]; break;
        default: {
          char what[80];
          std::snprintf(what, sizeof what, "attribute record of %d nodes", values[0]);
          return d.refuse_at(d.line(), what) * 0;
        }
      }
      have_attr = true;
    } else if (kind.find("NODE") != std::string::npos) {
      ElemInfo e = have_attr ? cur : new_elem();
      if (!have_attr) e.type = 0;
      const int elem_line = d.line();
      if (word.ints(e.n, 8) != 8) return d.refuse_at(d.line(), "a node record needs eight node numbers") * 0;
      const int more = e.type == 20 ? 2 : (e.type == 15 || e.type == 10) ? 1 : 0;
      for (int k = 0; k < more; ++k)
        if (!d.need("an element's node lines")) return 0;
      if (e.type == 15) e.type = 6;
      if (e.type == 10) e.type = 4;
      if (e.type == 20) e.type = 8;
      if (e.type == 8) reduce_brick(&e);
      if (e.type == 0) {
        std::printf("ERROR: element with type (%d)\n", e.type);
        return d.refuse_at(elem_line, "node record without its attribute record") * 0;
      }
      d.store_elem(e, &d.elems);
      have_attr = false;
    }
  }
  if (!store_plain(d, &plain)) return 0;
  d.number_nodes();
  // A file without a single element (another program's file, say) has
  // nothing to make a model of.
  if (d.elems.empty()) return d.refuse_at(d.line(), "no element to translate") * 0;
  std::string body;
  int counts[4] = {0, 0, 0, 0};
  if (!solid_lines(d, &body, counts)) return 0;
  std::string text;
  trn_add(&text, "%d %d %d\n", static_cast<int>(d.elems.size()), d.distinct_nodes, d.largest_node);
  text += body;
  node_lines(d, &text);
  return d.write_conn(out, text) ? 1 : 0;
}

}  // namespace

std::string trn_ansys_base(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  std::vector<std::string> pieces;
  for (size_t at = 0; at <= file.size();) {
    const size_t dot = std::min(file.find('.', at), file.size());
    if (dot > at) pieces.push_back(file.substr(at, dot - at));
    at = dot + 1;
  }
  if (pieces.empty()) return dir;
  std::string base = pieces[0];
  for (size_t i = 1; i < pieces.size(); ++i)
    if (pieces[i] != "cdb") base += "." + pieces[i];
  return dir + base;
}

bool trn_ansys_release_54(const char* line) {
  static const char* const prefixes[] = {
      "/COM,ANSYS RELEASE  0.0", "/COM,ANSYS RELEASE  5.4", "/COM,ANSYS RELEASE  5.5",
      "/COM,ANSYS RELEASE  5.6", "/COM,ANSYS RELEASE  5.7", "/COM,ANSYS RELEASE  6.",
      "/COM,ANSYS RELEASE  7.",  "/COM,ANSYS RELEASE  8.",  "/COM,ANSYS RELEASE  9.",
      "/COM,ANSYS RELEASE 10.",  "/COM,ANSYS RELEASE 1"};
  for (const char* p : prefixes)
    if (std::strncmp(line, p, std::strlen(p)) == 0) return true;
  return false;
}

namespace {

// ---- release 5.4 and later

// The initial shape of a solid element by its type's group and node count,
// with the continuation lines an element block gives (first) and the
// node-record form gives (second).
struct Shape {
  int code, block_lines, record_lines;
};
Shape initial_shape(int type, int count) {
  const bool a = type == 45 || type == 185, b = type == 95 || type == 90 || type == 186,
             c = type == 92 || type == 87 || type == 187;
  if (a && (count == 8 || count == 6 || count == 4 || count == 5)) return {count, 0, 0};
  if (b && count == 20) return {20, 1, 2};
  if (b && (count == 15 || count == 13 || count == 10)) return {count, 1, 1};
  if (c && (count == 10 || count == 9)) return {10, 1, 1};
  if (b && count > 8) return {0, 1, 1};
  return {-1, 0, 0};
}

// Reads an element's continuation lines into N9 on; false after a refusal.
bool continuation(Deck& d, ElemInfo* e, int lines, bool record_form) {
  int at = 8;
  for (int l = 0; l < lines; ++l) {
    if (!d.need("an element's continuation lines")) return false;
    Scan s{d.text().c_str()};
    if (record_form) s.skip_words(3);
    at += s.ints(e->n + at, 20 - at);
  }
  return true;
}

// Shape rules, collapse and storing of one solid element.
bool solid(Deck& d, ElemInfo e, int type, bool block) {
  const Shape sh = initial_shape(type, e.ncnt);
  if (sh.code < 0) {
    std::printf("element %d of %d nodes not translated\n", e.num, e.ncnt);
    return true;
  }
  if (!continuation(d, &e, block ? sh.block_lines : sh.record_lines, !block)) return false;
  for (int k = 0; k < std::min(e.ncnt, 20); ++k)
    if (e.n[k] < 0 || e.n[k] > TRN_ANSYS_MAX_NODE) {
      char what[80];
      std::snprintf(what, sizeof what, "element %d names node %d", e.num, e.n[k]);
      return d.refuse_at(d.line(), what) >= 0;
    }
  ElemInfo one[1] = {e};
  check_element_type(type, one, 0);
  if (block && one[0].type == 10 && e.ncnt <= 9) one[0].type = 4;
  if (one[0].type < 0) return true;
  d.store_elem(one[0], &d.elems);
  return true;
}

bool surface(Deck& d, ElemInfo e) {
  for (int k = 0; k < 4; ++k)
    if (e.n[k] < 0 || e.n[k] > TRN_ANSYS_MAX_NODE) return d.refuse_at(d.line(), "a surface element names a node out of range") >= 0;
  e.type = e.n[2] == e.n[3] ? 1 : 2;
  d.store_elem(e, &d.surfs);
  return true;
}

int type_of(const std::map<int, int>& types, int set) {
  auto it = types.find(set);
  return it == types.end() ? 0 : it->second;
}

bool element(Deck& d, const std::map<int, int>& types, ElemInfo e, int set, bool block) {
  const int type = type_of(types, set);
  if (e.ncnt < 0 || e.ncnt > 20) {
    char what[64];
    std::snprintf(what, sizeof what, "element %d has %d nodes", e.num, e.ncnt);
    return d.refuse_at(d.line(), what) >= 0;
  }
  if (listed(solid_types, type)) return solid(d, e, type, block);
  if (listed(surface_types, type)) return surface(d, e);
  if (block) std::printf("qem does not translate element type (%d): \n", type);
  return true;
}

bool eblock(Deck& d, const std::map<int, int>& types) {
  Scan h{d.text().c_str()};
  h.skip_words(1);
  int layout = 0;
  if (!h.int_(&layout) || (layout != 18 && layout != 19)) return d.refuse_at(d.line(), "element block of a layout other than 18 or 19") >= 0;
  if (!d.need("an element block")) return false;
  for (;;) {
    if (!d.need("an element block (no closing -1)")) return false;
    Scan s{d.raw().c_str()};
    int v[19];
    const int n = s.ints(v, 19);
    if (n >= 1 && v[0] == -1) return true;
    if (n < 11) return d.refuse_at(d.line(), "an element line needs eleven fields before its nodes") >= 0;
    ElemInfo e = new_elem();
    e.mat = v[0];
    e.ncnt = v[8];
    e.num = layout == 18 ? v[3] : v[10];
    const int first = layout == 18 ? 10 : 11;
    const int present = n - first;
    if (e.ncnt >= 0 && present < std::min(e.ncnt, 8)) return d.refuse_at(d.line(), "an element line holds fewer nodes than its count") >= 0;
    for (int k = 0; k < std::min(present, 8); ++k) e.n[k] = v[first + k];
    if (!element(d, types, e, v[1], true)) return false;
  }
}

bool nblock(Deck& d) {
  if (!d.need("a node block")) return false;
  for (;;) {
    if (!d.need("a node block (no closing line)")) return false;
    if (!d.raw().empty() && d.raw()[0] == 'N') return true;
    Scan s{d.raw().c_str()};
    if (!node_record(d, s, 2)) return false;
  }
}

bool attr_record(Deck& d, const std::map<int, int>& types, char v) {
  Scan s{d.text().c_str()};
  s.skip_words(3);
  const int ignored = v == '3' ? 1 : v == '4' ? 2 : v == '5' ? 3 : -1;
  if (ignored < 0) return d.refuse_at(d.line(), "attribute record of an unknown release") >= 0;
  int values[8];
  if (s.ints(values, 4 + ignored) != 4 + ignored) return d.refuse_at(d.line(), "an attribute record needs its fields") >= 0;
  ElemInfo e = new_elem();
  e.ncnt = values[0];
  e.mat = values[1];
  e.num = values[3 + ignored];
  const int type = type_of(types, values[2]);
  if (!listed(solid_types, type)) return true;
  if (!d.need("an element's node record")) return false;
  if (d.text().find("NODE") == std::string::npos) return d.refuse_at(d.line(), "an attribute record without its node record") >= 0;
  Scan n{d.text().c_str()};
  n.skip_words(3);
  if (n.ints(e.n, 8) < std::min(e.ncnt, 8)) return d.refuse_at(d.line(), "a node record holds fewer nodes than its count") >= 0;
  return element(d, types, e, values[2], false);
}

int release_54(Deck& d, FILE* out, const std::string& base) {
  std::map<int, int> types;
  TrnAnsysLoads loads;
  for (int r; (r = d.next()) != 0;) {
    if (r < 0) return 0;
    if (d.starts("ET ")) {
      Scan s{d.text().c_str() + 2};
      int set = 0, type = 0;
      if (s.int_(&set) && s.int_(&type)) types[set] = type;
    } else if (d.starts("NBLOCK")) {
      if (!nblock(d)) return 0;
    } else if (d.starts("N R5.2") || d.starts("N R5.3")) {
      Scan s{d.text().c_str()};
      s.skip_words(3);
      if (!node_record(d, s, d.starts("N R5.2") ? 1 : 2)) return 0;
    } else if (d.starts("EBLOCK")) {
      if (!eblock(d, types)) return 0;
    } else if (d.starts("EN R5") && d.at(8, "ATTR")) {
      if (!attr_record(d, types, d.text().size() > 6 ? d.text()[6] : 0)) return 0;
    } else if (!trn_ansys_load_line(d.text(), d.line(), &loads)) {
      return d.refuse_at(d.line(), loads.error.c_str()) * 0;
    } else if (loads.wants_values) {
      if (!d.need("a pressure record's values")) return 0;
      trn_ansys_load_values(d.text(), &loads);
    }
  }
  d.number_nodes();
  TrnAnsysMesh mesh{&d.nodes, &d.elems, &d.surfs, d.distinct_nodes};
  std::string text;
  if (!d.elems.empty() && d.distinct_nodes > 0) {
    std::string body;
    int counts[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < d.elems.size(); ++i) {
      int count = 0;
      if (!corner_order(d.elems[i].type, 1, &count)) {
        std::printf("ERROR: element %d of type (%d)\n", d.elems[i].num, d.elems[i].type);
        return d.refuse_at(d.elem_lines[i], "element without a shape") * 0;
      }
    }
    if (!solid_lines(d, &body, counts)) return 0;
    trn_add(&text, "%d %d %d %d\n", static_cast<int>(d.elems.size()), d.distinct_nodes, d.largest_node, 3);
    text += body;
    std::printf("%d bricks, %d wedges, %d tetrahedra, %d pyramids\n", counts[0], counts[1], counts[2], counts[3]);
  } else if (!d.surfs.empty() && d.distinct_nodes > 0) {
    int tris = 0, quads = 0;
    trn_add(&text, "%d %d %d %d\n", static_cast<int>(d.surfs.size()), d.distinct_nodes, d.largest_node, 2);
    for (size_t i = 0; i < d.surfs.size(); ++i) {
      const ElemInfo& e = d.surfs[i];
      if (!corners_known(d, e, d.surf_lines[i])) return 0;
      if (e.type == 1) {
        trn_add(&text, "%d %d %d %d %d\n", e.num, 3, e.n[0], e.n[2], e.n[1]);
        ++tris;
      } else {
        trn_add(&text, "%d %d %d %d %d %d\n", e.num, 4, e.n[0], e.n[3], e.n[2], e.n[1]);
        ++quads;
      }
    }
    std::printf("%d triangles, %d quadrilaterals\n", tris, quads);
  } else {
    return d.refuse_at(d.line(), "no element to translate") * 0;
  }
  int bad_line = 0;
  if (!trn_ansys_resolve_loads(mesh, &loads, &bad_line)) return d.refuse_at(bad_line, loads.error.c_str()) * 0;
  node_lines(d, &text);
  if (!d.write_conn(out, text)) return 0;
  trn_ansys_write_materials(&loads, base);
  if (!trn_ansys_write_loads(mesh, loads, base)) return 0;
  trn_ansys_listings(mesh, base);
  return 1;
}

}  // namespace

int Trn_AnsysToConn_5_4(FILE* fdi, FILE* fdo, const char* fname) {
  Deck d(fdi, fname);
  return release_54(d, fdo, trn_ansys_base(fname ? fname : ""));
}

int Trn_AnsysToConn(FILE* fdi, FILE* fdo, const char* fcdb) {
  Deck d(fdi, fcdb);
  const int r = d.next();
  if (r < 0) return 0;
  if (r > 0 && trn_ansys_release_54(d.raw().c_str())) return release_54(d, fdo, trn_ansys_base(fcdb ? fcdb : ""));
  // An older deck: its first line is read again as a record.
  if (!d.rewind()) return 0;
  return command_stream(d, fdo);
}
