// The program's finite-element neutral file (".fem") into an ANSYS input
// deck. One or two neutral files are read into the module's tables (the
// second adds to the first, its elements numbered after the first's), and
// the deck is written from them: element types, local coordinate systems,
// nodes, elements, material properties, constraints, forces, pressures,
// temperatures and components.
//
// Every value taken from a neutral file is checked before it is used; a
// file that does not read fails the translation with its name, line and
// problem, and no deck is written.
#include <cerrno>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Trn/trn_ansys_convert.h"
#include "Trn/trn_ansys_fem.h"
#include "Trn/trn_ansys_parts.h"
#include "Trn/trn_scan.h"

// Turns neutral finite-element files into tables and the tables into an ANSYS deck.
// ans_convert_fem_cdb clears the shared tables, reads up to two files and writes the deck. Each
// file is parsed by a FemReader into a copy of the tables, which replaces them only when the whole
// file was accepted; a bad value throws, and the throw ends in one printed message. Where records
// are checked for duplicates, the first one stays. The tables count nodes and elements from 0, and
// the writer adds 1.
AnsFemTables ans_fem;

// ---- element pairs met: (element number, element type) with a count

struct _HashElemTable {
  std::unordered_set<long long> pairs;
};

namespace {

// Packs two ints into one key, the first in the upper half: element 3 of type 2 gives 3 * 2^32 + 2
// = 12884901890. The cast to unsigned keeps a type of -1 from spreading its sign over the upper
// half. The same key pairs nodes with component letters.
long long elem_key(int elem, int type) {
  return (static_cast<long long>(elem) << 32) ^ static_cast<unsigned int>(type);
}

}  // namespace

HashElemTable NewHashElemTable() { return new _HashElemTable; }

// Answers the number of pairs held after the insertion; a pair already there leaves it unchanged.
int HashElemInsert(HashElemTable t, int elem, int type) {
  t->pairs.insert(elem_key(elem, type));
  return static_cast<int>(t->pairs.size());
}

// A pair that is present answers the table's current size, not a position of its own, so callers
// should only compare the result with -1.
int HashElemRetrieve(HashElemTable t, int elem, int type) {
  return t->pairs.count(elem_key(elem, type)) ? static_cast<int>(t->pairs.size()) : -1;
}

void HashElemFree(HashElemTable t) { delete t; }

// ---- element types
//
// The last row of each entry turns the neutral file's face index into
// ANSYS's face number: the ANSYS face whose corners (in the node order
// written) are the neutral face's corners. A pyramid is written as the
// brick with its top collapsed into the apex: base 1, sides 2 to 5.

const AnsElemType ans_elem_types[kAnsNumElemTypes] = {
    {"Tet1I", 1, 8, {0, 1, 3, 3, 2, 2, 2, 2}, 4, {2, 3, 5, 1}},
    {"Tet2I", 3, 10, {0, 1, 3, 2, 4, 8, 9, 6, 5, 7}, 4, {2, 3, 4, 1}},
    {"Brick2I", 2, 20, {1, 5, 4, 0, 3, 7, 6, 2, 17, 10, 16, 8, 19, 11, 18, 9, 13, 15, 14, 12}, 6,
     {5, 3, 1, 6, 4, 2}},
    {"Wedge2I", 2, 20, {0, 2, 1, 1, 3, 5, 4, 4, 8, 7, 1, 6, 11, 10, 4, 9, 12, 14, 13, 13}, 5,
     {5, 2, 3, 1, 6}},
    {"Pyramid2I", 2, 20, {3, 2, 1, 0, 4, 4, 4, 4, 7, 6, 5, 8, 4, 4, 4, 4, 12, 11, 10, 9}, 5,
     {1, 4, 2, 5, 3}},
    {"SurfTri2I", 5, 8, {0, 2, 4, 4, 1, 3, 4, 5}, 0, {}},
    {"SurfQuad2I", 5, 8, {0, 2, 4, 6, 1, 3, 5, 7}, 0, {}},
    {"Brick1I", 1, 8, {1, 5, 4, 0, 3, 7, 6, 2}, 6, {5, 3, 1, 6, 4, 2}},
    {"Wedge1I", 1, 8, {0, 2, 1, 1, 3, 5, 4, 4}, 5, {5, 2, 3, 1, 6}},
    {"Pyramid1I", 1, 8, {3, 2, 1, 0, 4, 4, 4, 4}, 5, {1, 4, 2, 5, 3}},
    {"SurfTri1I", 4, 4, {0, 1, 2, 2}, 0, {}},
    {"SurfQuad1I", 4, 4, {0, 1, 2, 3}, 0, {}},
};

// Face indexes count from 0 and the answer from 1: face 2 of a Brick1I gives 1. For a surface
// element any index from 0 up gives 1. An unknown type or an index past the last face gives -1.
int ans_face_number(int type, int face) {
  if (type < 0 || type >= kAnsNumElemTypes || face < 0) return -1;
  const AnsElemType& t = ans_elem_types[type];
  if (t.num_faces == 0) return 1;  // surface elements: their one face
  return face < t.num_faces ? t.faces[face] : -1;
}

namespace {

// A property is written under its own label only if the label is in this list. The reference
// temperature is handled apart in write_cdb(), since its neutral label differs from the deck's.
const char* const kMpLabels[] = {"EX",   "EY",   "EZ",   "ALPX", "ALPY", "ALPZ", "NUXY",
                                 "NUYZ", "NUXZ", "PRXY", "PRYZ", "PRXZ", "GXY",  "GYZ",
                                 "GXZ",  "DAMP", "MU",   "DENS", "C",    "ENTH", "KXX",
                                 "KYY",  "KZZ",  "QRATE", "VISC", "TREFT", "K1C"};

// Thrown by FemLines::fail() and caught in ansys_convert_fem_cdb(), so the parsing code can stop
// at any depth without passing results back.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The lines of one neutral file, counted, for messages that name them.
class FemLines {
 public:
  FemLines(FILE* fp, const char* name) : fp_(fp), name_(name ? name : "") {}
  ~FemLines() { std::free(buf_); }
  FemLines(const FemLines&) = delete;
  FemLines& operator=(const FemLines&) = delete;
  // The next line; false at the end of the file.
  bool next() {
    // A held line is given out again without being counted a second time. This is how a section
    // reader that runs into the next marker leaves it to FemReader::read().
    if (held_) {
      held_ = false;
      return true;
    }
    const ssize_t n = ::getline(&buf_, &cap_, fp_);
    if (n < 0) {
      if (std::ferror(fp_)) fail("cannot be read");
      return false;
    }
    ++number_;
    text_.assign(buf_, static_cast<size_t>(n));
    while (!text_.empty() && (text_.back() == '\n' || text_.back() == '\r')) text_.pop_back();
    // A NUL would end the line early for the scanners, which read it as a C string.
    for (char& c : text_)
      if (c == '\0') c = ' ';
    return true;
  }
  // The line just read is read again by the next next().
  void hold() { held_ = true; }
  // The next line that holds more than blanks; false at the end of the
  // file or at a section marker (which is held).
  bool record() {
    while (next()) {
      if (marker()) {
        hold();
        return false;
      }
      if (text_.find_first_not_of(" \t") != std::string::npos) return true;
    }
    return false;
  }
  // The next record line, which must be there: what names it.
  void need(const char* what) {
    if (!record()) fail(std::string("ends before ") + what);
  }
  bool marker() const { return !text_.empty() && text_[0] == '#'; }
  bool starts(const char* s) const { return text_.compare(0, std::strlen(s), s) == 0; }
  const std::string& text() const { return text_; }
  [[noreturn]] void fail(const std::string& problem) const {
    throw Failure(name_ + ", line " + std::to_string(number_) + ": " + problem);
  }

 private:
  FILE* fp_;
  std::string name_;
  char* buf_ = nullptr;
  size_t cap_ = 0;
  std::string text_;
  int number_ = 0;
  bool held_ = false;
};

// Words and numbers of one line.
struct Fields {
  // Points into the text of the line in hand, so a Fields object must not be used once another
  // line has been read.
  TrnScan s;
  const FemLines& in;
  explicit Fields(const FemLines& l) : s(l.text().c_str()), in(l) {}
  int int_(const char* what) {
    int v = 0;
    if (!s.int_(&v)) in.fail(std::string("no ") + what);
    return v;
  }
  double real(const char* what) {
    double v = 0;
    if (!s.real(&v)) in.fail(std::string("no ") + what);
    return v;
  }
  // A word of at most width - 1 characters.
  std::string word(const char* what, size_t width) {
    std::string w;
    if (!s.word(&w)) in.fail(std::string("no ") + what);
    if (w.size() >= width)
      in.fail(std::string(what) + " \"" + w + "\" longer than " + std::to_string(width - 1) +
              " characters");
    return w;
  }
  // Looks ahead with a second scanner, so the word found is still there for the next read.
  bool more() {
    std::string w;
    TrnScan t(s.p);
    return t.word(&w);
  }
};

// Numbers in fields of ten characters, over as many lines as it takes.
void read_fields(FemLines& in, int count, const char* what, std::vector<int>* out) {
  out->clear();
  while (static_cast<int>(out->size()) < count) {
    if (!in.record())
      in.fail(std::string(what) + " ends after " + std::to_string(out->size()) + " of " +
              std::to_string(count) + " numbers");
    const std::string& t = in.text();
    // Cutting by columns separates numbers that touch, which a scan for blanks would join. Blank
    // fields are skipped, and a count of 0 reads no line at all.
    for (size_t at = 0; at < t.size() && static_cast<int>(out->size()) < count; at += 10) {
      const std::string f = t.substr(at, 10);
      if (f.find_first_not_of(" \t") == std::string::npos) continue;
      char* end = nullptr;
      errno = 0;
      const long v = std::strtol(f.c_str(), &end, 10);
      while (*end == ' ' || *end == '\t') ++end;
      // The field must hold one number and nothing but blanks after it. The explicit limits are
      // needed where long is wider than int, since strtol reports no range error there.
      if (end == f.c_str() || *end != '\0' || errno == ERANGE || v < -2147483647L ||
          v > 2147483647L)
        in.fail(std::string(what) + ": \"" + f + "\" is not a number");
      out->push_back(static_cast<int>(v));
    }
  }
}

// The offset is the number of elements already in the tables: after a first file of 100, element 5
// of the second becomes 105. The upper limit leaves room for the 1 that the writer adds.
int shifted(const FemLines& in, int number, int offset) {
  const long long v = static_cast<long long>(number) + offset;
  if (number < 0 || v > 2147483646LL) in.fail("element number " + std::to_string(number) + " out of range");
  return static_cast<int>(v);
}

int type_index(const std::string& name) {
  for (int i = 0; i < kAnsNumElemTypes; ++i)
    if (name == ans_elem_types[i].name) return i;
  return -1;
}

// Reads one neutral file into the tables.
class FemReader {
 public:
  FemReader(FILE* fp, const char* name, AnsFemTables* t)
      : in_(fp, name), t_(*t), elem_offset_(static_cast<int>(t->elements.size())) {
    // Taking in what the tables already hold makes the duplicate checks reach across both files: a
    // node, material or constraint of the second file that the first one has is read and checked
    // but not added.
    for (const AnsNode& n : t_.nodes) node_seen_.insert(n.id);
    for (size_t i = 0; i < t_.elements.size(); ++i) elem_at_.emplace(t_.elements[i].id, static_cast<int>(i));
    for (const AnsCoordSys& c : t_.coord_sys) cs_seen_.insert(c.cs_num);
    for (const AnsMaterial& m : t_.materials) mat_seen_.insert(m.id);
    for (const AnsDispBC& d : t_.kin_bcs) disp_seen_.insert(elem_key(d.node, d.comp));
    for (const AnsForceBC& f : t_.force_bcs) force_seen_.insert(elem_key(f.node, f.comp));
    for (const AnsPressBC& p : t_.press_bcs) press_seen_.insert(p.element);
    for (const AnsElem& e : t_.elements) HashElemInsert(pairs_, e.id, e.elem_type);
  }
  ~FemReader() { HashElemFree(pairs_); }
  FemReader(const FemReader&) = delete;
  FemReader& operator=(const FemReader&) = delete;

  // Sections before #CNT are passed over, and so are unknown markers and lines outside a section.
  // The counts are only checked for being there and not negative; the tables grow with the
  // records.
  void read() {
    bool counted = false;
    while (in_.next()) {
      if (!in_.marker()) continue;
      if (in_.starts("#CNT")) {
        in_.need("the counts");
        Fields f(in_);
        for (const char* what : {"node count", "element count", "material count", "coordinate-system count"})
          if (f.int_(what) < 0) in_.fail(std::string("negative ") + what);
        counted = true;
      } else if (!counted) {
        continue;
      } else if (in_.starts("#CS")) {
        coord_systems();
      } else if (in_.starts("#ND")) {
        nodes();
      } else if (in_.starts("#EL")) {
        elements();
      } else if (in_.starts("#MP")) {
        materials();
      } else if (in_.starts("#DBC")) {
        constraints();
      } else if (in_.starts("#FBC")) {
        forces();
      } else if (in_.starts("#PBC")) {
        pressures();
      } else if (in_.starts("#TBF")) {
        temperatures();
      } else if (in_.starts("#GRP")) {
        group();
      }
    }
  }

 private:
  // Each system takes three records: number and kind, origin, angles. The position of the kind in
  // the list becomes the type, so Cylindrical is 1.
  void coord_systems() {
    while (in_.record()) {
      Fields head(in_);
      AnsCoordSys c;
      c.cs_num = head.int_("coordinate-system number");
      const std::string kind = head.word("coordinate-system kind", 32);
      static const char* const kinds[] = {"Cartesian", "Cylindrical", "Spherical"};
      c.cs_type = -1;
      for (int k = 0; k < 3; ++k)
        if (kind == kinds[k]) c.cs_type = k;
      if (c.cs_type < 0) in_.fail("unknown coordinate-system kind \"" + kind + "\"");
      in_.need("the origin");
      Fields o(in_);
      for (double& v : c.origin) v = o.real("origin");
      in_.need("the angles");
      Fields a(in_);
      for (double& v : c.angles) v = a.real("angle");
      if (cs_seen_.insert(c.cs_num).second) t_.coord_sys.push_back(c);
    }
  }

  // The deck numbers nodes by position in the table, while elements and loads name them by number.
  // The two agree when node numbers run 0, 1, 2 and so on in file order.
  void nodes() {
    while (in_.record()) {
      Fields f(in_);
      AnsNode n;
      n.id = f.int_("node number");
      if (n.id < 0) in_.fail("negative node number");
      for (double& v : n.coord) v = f.real("coordinate");
      if (node_seen_.insert(n.id).second) t_.nodes.push_back(n);
    }
  }

  void elements() {
    std::vector<int> list;
    while (in_.record()) {
      Fields f(in_);
      AnsElem e;
      e.id = shifted(in_, f.int_("element number"), elem_offset_);
      const int type = type_index(f.word("element type", 32));
      // A name outside the list keeps the type of the element before.
      if (type >= 0) last_type_ = type;
      e.elem_type = last_type_;
      e.mat_num = f.int_("material");
      e.num_nodes = f.int_("node count");
      if (e.num_nodes < 0 || e.num_nodes > 20)
        in_.fail("element of " + std::to_string(e.num_nodes) + " nodes (at most 20)");
      // The node count must reach the highest position the type's order asks for: Tet1I uses
      // positions up to 3 and needs 4 nodes. The writer indexes e.nodes through that order without
      // a check of its own.
      if (e.elem_type >= 0 && e.num_nodes < max_position(e.elem_type) + 1)
        in_.fail(std::string(ans_elem_types[e.elem_type].name) + " element of " +
                 std::to_string(e.num_nodes) + " nodes");
      read_fields(in_, e.num_nodes, "element nodes", &list);
      for (int k = 0; k < e.num_nodes; ++k) {
        if (list[static_cast<size_t>(k)] < 0) in_.fail("negative node number in an element");
        e.nodes[k] = list[static_cast<size_t>(k)];
      }
      // Number and type together decide what a duplicate is. The same number with another type is
      // stored as a further element, but elem_at_ goes on pointing at the first.
      if (HashElemRetrieve(pairs_, e.id, e.elem_type) != -1) continue;
      HashElemInsert(pairs_, e.id, e.elem_type);
      elem_at_.emplace(e.id, static_cast<int>(t_.elements.size()));
      t_.elements.push_back(e);
    }
  }

  static int max_position(int type) {
    int m = 0;
    const AnsElemType& t = ans_elem_types[type];
    for (int k = 0; k < t.num_nodes; ++k) m = std::max(m, t.order[k]);
    return m;
  }

  void materials() {
    while (in_.record()) {
      Fields f(in_);
      AnsMaterial m;
      m.id = f.int_("material number");
      const std::string kind = f.word("material kind", 40);
      m.nprop = f.int_("property count");
      if (m.nprop < 0 || m.nprop > kAnsMaxProps)
        in_.fail("material of " + std::to_string(m.nprop) + " properties (at most " +
                 std::to_string(kAnsMaxProps) + ")");
      // The neutral file gives the material's name after its property
      // count; a material without one goes by its kind.
      m.name = f.more() ? f.word("material name", 32) : kind;
      // All properties are read even for a material number already known, because the next record
      // has to start at the next material.
      for (int k = 0; k < m.nprop; ++k) {
        in_.need("a material property");
        Fields p(in_);
        m.prop_label[k] = p.word("property label", 40);
        m.props[k] = p.real("property value");
      }
      if (mat_seen_.insert(m.id).second) t_.materials.push_back(m);
    }
  }

  // "<label> <count>" lines, each followed by count records read by one.
  template <typename F>
  void counted_records(const char* what, F one) {
    // The section ends at the next marker, but only between groups of records: a marker or the end
    // of the file before the count is reached is a failure.
    while (in_.record()) {
      Fields head(in_);
      const std::string label = head.word(what, 32);
      const int count = head.int_("record count");
      if (count < 0) in_.fail("negative record count");
      for (int k = 0; k < count; ++k) {
        in_.need(what);
        one(label);
      }
    }
  }

  int node_of(Fields& f) {
    const int node = f.int_("node number");
    if (node < 0) in_.fail("negative node number");
    return node;
  }

  char component(Fields& f) {
    // A width of 2 allows a single character, so a longer component name fails instead of being
    // cut.
    const std::string c = f.word("component", 2);
    return c[0];
  }

  void constraints() {
    counted_records("constraint", [&](const std::string&) {
      Fields f(in_);
      AnsDispBC d;
      d.node = node_of(f);
      d.comp = component(f);
      // Component n takes a direction of three values, with three more if the line goes on; other
      // letters take one displacement. One constraint is kept for each node and component.
      if (d.comp == 'n') {
        for (double& v : d.disp) v = f.real("direction");
        if (f.more())
          for (double& v : d.fvec) v = f.real("direction");
      } else {
        d.disp[0] = f.real("displacement");
      }
      if (disp_seen_.insert(elem_key(d.node, d.comp)).second) t_.kin_bcs.push_back(d);
    });
  }

  void forces() {
    counted_records("force", [&](const std::string&) {
      Fields f(in_);
      AnsForceBC b;
      b.node = node_of(f);
      b.comp = component(f);
      if (b.comp == 'n') {
        for (double& v : b.force) v = f.real("force");
      } else {
        b.force[0] = f.real("force");
      }
      if (force_seen_.insert(elem_key(b.node, b.comp)).second) t_.force_bcs.push_back(b);
    });
  }

  void pressures() {
    counted_records("pressure kind", [&](const std::string& kind) {
      Fields f(in_);
      AnsPressBC p;
      p.element = shifted(in_, f.int_("element number"), elem_offset_);
      p.type_id = f.int_("face index");
      // CT records carry three values, other kinds one. The 3 put in comp marks the values that
      // were given, and the writer looks at no others.
      p.type = kind == "CT" ? 1 : 0;
      const int values = p.type == 1 ? 3 : 1;
      for (int c = 0; c < values; ++c) {
        p.press[0][c] = f.real("pressure");
        p.comp[c] = 3;
      }
      // The element's type is fixed here, so elements have to come before their pressures in the
      // file. With an element not yet read the type is -1, the face index goes unchecked and the
      // writer leaves the pressure out.
      const auto at = elem_at_.find(p.element);
      p.element_type = at == elem_at_.end() ? -1 : t_.elements[static_cast<size_t>(at->second)].elem_type;
      if (p.element_type >= 0 && ans_face_number(p.element_type, p.type_id) < 0)
        in_.fail("face index " + std::to_string(p.type_id) + " out of range for a " +
                 ans_elem_types[p.element_type].name + " element");
      if (press_seen_.insert(p.element).second) t_.press_bcs.push_back(p);
    });
  }

  void temperatures() {
    counted_records("temperature", [&](const std::string&) {
      Fields f(in_);
      const int node = node_of(f);
      const double temp = f.real("temperature");
      // The node number indexes temps directly, so the nodes have to be read first. Nodes without
      // a temperature record keep 0.
      if (node >= static_cast<int>(t_.nodes.size()))
        in_.fail("temperature of node " + std::to_string(node) + " past the " +
                 std::to_string(t_.nodes.size()) + " nodes");
      if (t_.temps.size() < t_.nodes.size()) t_.temps.resize(t_.nodes.size(), 0.0);
      t_.temps[static_cast<size_t>(node)] = temp;
    });
  }

  void group() {
    in_.need("the group");
    Fields f(in_);
    AnsGroup g;
    const std::string kind = f.word("group kind", 32);
    g.name = f.word("group name", 32);
    const int count = f.int_("group size");
    if (count < 0) in_.fail("negative group size");
    g.type = kind == "node" ? 0 : 1;
    read_fields(in_, count, "group", &g.id);
    for (int& v : g.id) {
      if (v < 0) in_.fail("negative number in group " + g.name);
      // Only element groups move with the second file's element numbers; node numbers are shared
      // by both files and stay as they are.
      if (g.type == 1) v = shifted(in_, v, elem_offset_);
    }
    t_.groups.push_back(std::move(g));
  }

  FemLines in_;
  AnsFemTables& t_;
  const int elem_offset_;
  int last_type_ = -1;
  HashElemTable pairs_ = NewHashElemTable();
  std::unordered_set<int> node_seen_, cs_seen_, mat_seen_, press_seen_;
  std::unordered_set<long long> disp_seen_, force_seen_;
  std::unordered_map<int, int> elem_at_;
};

// A name the deck carries as a command argument: nothing that would end
// the argument or the command.
bool deck_safe(const std::string& s) {
  // In a deck a comma ends an argument, "$" a command, and "!" begins a comment. The cast lets
  // bytes above 127 through, which would count as control characters where char is signed.
  for (char c : s)
    if (c == ',' || c == '$' || c == '!' || static_cast<unsigned char>(c) < ' ') return false;
  return !s.empty();
}

// "ansys_mat_<n>": n, else -1.
int ansys_mat_number(const std::string& name) {
  // "ansys_mat_7" gives 7, while "ansys_mat_7b" and a bare "ansys_mat_" give -1. A material that
  // came from a deck can so return under the number it had, plus any offset.
  static const char prefix[] = "ansys_mat_";
  if (name.compare(0, sizeof prefix - 1, prefix) != 0) return -1;
  const char* p = name.c_str() + sizeof prefix - 1;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(p, &end, 10);
  if (end == p || *end != '\0' || errno == ERANGE || v < 0 || v > 1000000000L) return -1;
  return static_cast<int>(v);
}

}  // namespace

// Needed before a fresh translation, as reading a file adds to whatever the tables hold.
void ans_fem_clear() { ans_fem = AnsFemTables(); }

int ansys_convert_fem_cdb(FILE* fp, const char* name) {
  // The tables change only when the whole file read.
  AnsFemTables t = ans_fem;
  // A failure leaves ans_fem as it was, so tables filled by a first file survive a bad second one.
  // The stream is left open for the caller.
  try {
    FemReader r(fp, name, &t);
    r.read();
  } catch (const Failure& f) {
    std::printf("%s\n", f.what());
    std::fflush(stdout);
    return 0;
  }
  ans_fem = std::move(t);
  return 1;
}

namespace {

// Every name the deck would carry is safe there; the first that is not is
// named.
bool deck_names_ok(const AnsFemTables& t) {
  for (const AnsGroup& g : t.groups)
    if (!deck_safe(g.name)) {
      std::printf("component name \"%s\" cannot be written into an ANSYS deck\n", g.name.c_str());
      std::fflush(stdout);
      return false;
    }
  return true;
}

// The deck of the tables, into a string or straight into its file.
template <class Sink>
void write_cdb(Sink* out, int out_mat, int out_cs) {
  const AnsFemTables& t = ans_fem;
  const int num_mats = static_cast<int>(t.materials.size());
  // With out_mat 0 and three materials the offset is 3: material 0 becomes 0 + 1 + 3 = 4, and one
  // named ansys_mat_7 becomes 10. A negative out_mat means no offset, and no material properties
  // are written below.
  const int mat_offset = out_mat >= 0 ? out_mat + num_mats : 0;
  const int cs_offset = out_cs >= 0 ? out_cs + static_cast<int>(t.coord_sys.size()) : 0;
  // Deck number of each material number.
  std::unordered_map<int, int> mat_number;
  for (const AnsMaterial& m : t.materials) {
    const int n = ansys_mat_number(m.name);
    mat_number.emplace(m.id, (n >= 0 ? n : m.id + 1) + mat_offset);
  }

  Sink& s = *out;
  s += "/COM,File generated by translating KALVERN data\n/PREP7\n";
  if (!t.nodes.empty()) trn_add(&s, "NUMOFF,NODE,%d\n", static_cast<int>(t.nodes.size()));
  if (!t.elements.empty()) trn_add(&s, "NUMOFF,ELEM,%d\n", static_cast<int>(t.elements.size()));
  if (mat_offset > 0) trn_add(&s, "NUMOFF,MAT,%d\n", mat_offset);
  if (cs_offset > 0) trn_add(&s, "NUMOFF,CSYS,%d\n", 0);
  trn_add(&s, "NUMOFF,TYPE,%d\n", 5);
  static const int et[][2] = {{1, 45}, {2, 95}, {3, 92}, {4, 63}, {5, 93}};
  for (const auto& e : et) trn_add(&s, "ET,  %d, %d\n", e[0], e[1]);

  if (out_cs >= 0) {
    for (const AnsCoordSys& c : t.coord_sys) {
      // ANSYS keeps the low system numbers for itself, so results below 10 are raised by 11:
      // system 1 with two systems and out_cs 0 is 1 + 2 = 3 and is written as 14.
      int n = c.cs_num + cs_offset;
      if (n < 10) n += 11;
      trn_add(&s, "LOCAL, %d, %d, %12.6f, %12.6f, %12.6f, %12.6f, %12.6f, %12.6f\n", n, c.cs_type,
              c.origin[0], c.origin[1], c.origin[2], c.angles[0], c.angles[1], c.angles[2]);
    }
    s += "CSYS,0\n";
  }

  s += "NBLOCK,6,SOLID\n(3i8,6e16.9)\n";
  for (size_t i = 0; i < t.nodes.size(); ++i)
    trn_add(&s, "%8d%8d%8d%16.9f%16.9f%16.9f\n", static_cast<int>(i) + 1, 0, 0, t.nodes[i].coord[0],
            t.nodes[i].coord[1], t.nodes[i].coord[2]);
  // This line ends the node block. The deck reader stops at the first line of the block that
  // begins with N.
  s += "N,R5.3,LOC,     -1,\n";

  s += "EBLOCK,19,SOLID\n(19i7)\n";
  for (size_t i = 0; i < t.elements.size(); ++i) {
    const AnsElem& e = t.elements[i];
    // An element without a known type is left out, but its number is not given to another, so
    // pressures and groups still point at the right elements.
    if (e.elem_type < 0 || e.elem_type >= kAnsNumElemTypes) continue;
    const AnsElemType& type = ans_elem_types[e.elem_type];
    int mat = 1;
    // Without materials every element gets number 1. An element naming a material that is missing
    // from the table is numbered as an unnamed material would be.
    if (num_mats > 0) {
      const auto m = mat_number.find(e.mat_num);
      mat = m != mat_number.end() ? m->second : e.mat_num + 1 + mat_offset;
    }
    // Eleven fields in the order the deck reader expects for layout 19: material first, type set
    // second, node count ninth, element number eleventh.
    trn_add(&s, "%7d%7d%7d%7d%7d%7d%7d%7d%7d%7d%7d", mat, type.et, 1, 1, 0, 0, 0, 0, type.num_nodes,
            0, static_cast<int>(i) + 1);
    // The order list repeats nodes to collapse a brick. A Tet1I on nodes 10, 11, 12, 13 has the
    // order 0 1 3 3 2 2 2 2 and is written as 11 12 14 14 13 13 13 13. Past eight nodes the record
    // goes on to a second line.
    for (int k = 0; k < type.num_nodes; ++k) {
      trn_add(&s, "%7d", e.nodes[type.order[k]] + 1);
      if (k == 7 && type.num_nodes > 8) s += '\n';
    }
    s += '\n';
  }
  s += "-1\n";

  if (out_mat >= 0) {
    for (const AnsMaterial& m : t.materials) {
      const int n = mat_number.at(m.id);
      for (int k = 0; k < m.nprop; ++k) {
        for (const char* label : kMpLabels)
          if (m.prop_label[k] == label) trn_add(&s, "MP, %s, %d, %g\n", label, n, m.props[k]);
        if (m.prop_label[k] == "Ref_temp") trn_add(&s, "MP, %s, %d, %g\n", "TREF", n, m.props[k]);
      }
    }
  }

  for (const AnsDispBC& d : t.kin_bcs) {
    const int node = d.node + 1;
    if (d.comp == 'x' || d.comp == 'y' || d.comp == 'z') {
      trn_add(&s, "D,%8d,U%c,%16.6g, 0.0\n", node, d.comp - 'a' + 'A', d.disp[0]);
    } else if (d.comp == 'n') {
      // NANG turns the node's own axes so that its X axis lies along the given direction; the UX
      // constraint that follows then holds the node along it. A zero direction has no axis to turn
      // to and keeps the axes as they are.
      if (d.disp[0] != 0.0 || d.disp[1] != 0.0 || d.disp[2] != 0.0)
        trn_add(&s, "NANG,%8d,%16.6g,%16.6g,%16.6g\n", node, d.disp[0], d.disp[1], d.disp[2]);
      trn_add(&s, "D,%8d,UX, 0.0, 0.0\n", node);
    }
  }

  for (const AnsForceBC& f : t.force_bcs) {
    const int node = f.node + 1;
    static const char* const fmt[] = {"F,%8d,FX,%16.6g, 0.0\n", "F,%8d,FY,%16.6g, 0.0\n",
                                      "F,%8d,FZ,%16.6g, 0.0\n"};
    if (f.comp >= 'x' && f.comp <= 'z') trn_add(&s, fmt[f.comp - 'x'], node, f.force[0]);
    // A force of component n is given as a full vector, so it becomes three F lines; a single
    // letter gives one line from force[0].
    if (f.comp == 'n')
      for (int c = 0; c < 3; ++c) trn_add(&s, fmt[c], node, f.force[c]);
  }

  for (const AnsPressBC& p : t.press_bcs) {
    // A face gets a single pressure, the last value given that is not zero: 0, 0, 5 gives 5. A
    // record of zeros alone writes nothing.
    int last = -1;
    for (int c = 0; c < 3; ++c)
      if (p.comp[c] == 3 && std::fabs(p.press[0][c]) > 0.0) last = c;
    if (last < 0) continue;
    const int face = ans_face_number(p.element_type, p.type_id);
    if (face < 0) {
      std::printf("ansys_write_pressure_SFE: unhandled element type\n");
      std::fflush(stdout);
      continue;
    }
    // A solid's pressure pushes on its face as in the boundary-element
    // solution and in ANSYS's PRES (and the deck reader takes a solid's
    // value as it stands); a surface element's face 1 is loaded against
    // its normal, so its value is turned.
    const bool surface = ans_elem_types[p.element_type].num_faces == 0;
    const double v = surface ? -p.press[0][last] : p.press[0][last];
    trn_add(&s, "SFE,%d,%d,PRES,1,R5.0\n", p.element + 1, face);
    trn_add(&s, "%12.6f,%12.6f,%12.6f,%12.6f\n", v, v, v, v);
  }

  // The table of temperatures may be shorter than the node list when a second file added nodes
  // without temperatures; those nodes are written with 0.
  if (!t.temps.empty())
    for (size_t i = 0; i < t.nodes.size(); ++i)
      trn_add(&s, "BF, %d, TEMP, %g\n", static_cast<int>(i) + 1, i < t.temps.size() ? t.temps[i] : 0.0);

  for (const AnsGroup& g : t.groups) {
    trn_add(&s, "CMBLOCK, %s,%s, %d\n(8i10)\n", g.name.c_str(), g.type == 0 ? "NODE" : "ELEMENT",
            static_cast<int>(g.id.size()));
    // Eight numbers to a line, which the deck reader counts on: 20 numbers give lines of 8, 8 and
    // 4. The newline after the loop ends a part-filled line; after a full one it leaves a blank
    // line, which lies beyond the lines the reader takes.
    for (size_t k = 0; k < g.id.size(); ++k) {
      trn_add(&s, "%10d", g.id[k] + 1);
      if (k % 8 == 7) s += '\n';
    }
    s += '\n';
  }
}

}  // namespace

// The deck is added to whatever the string already holds. The names are tested first, so a refused
// one leaves the string untouched.
int ans_write_cdb(std::string* out, int out_mat, int out_cs) {
  if (!deck_names_ok(ans_fem)) return 0;
  write_cdb(out, out_mat, out_cs);
  return 1;
}

// A file takes part only if its flag is exactly 1. With use_cdb at any other value the call just
// fills the tables, and answers 1 if the files read.
int ans_convert_fem_cdb(int use_fem, const char* fem, int use_fem2, const char* fem2, int use_cdb,
                        const char* cdb, int out_mat, int out_cs) {
  ans_fem_clear();
  const int use[] = {use_fem, use_fem2};
  const char* const names[] = {fem, fem2};
  for (int k = 0; k < 2; ++k) {
    if (use[k] != 1) continue;
    FILE* fp = names[k] ? std::fopen(names[k], "r") : nullptr;
    if (fp == nullptr) {
      std::printf("error reading file %s\n", names[k] ? names[k] : "");
      std::fflush(stdout);
      return 0;
    }
    const int ok = ansys_convert_fem_cdb(fp, names[k]);
    std::fclose(fp);
    if (!ok) return 0;
  }
  if (use_cdb != 1) return 1;
  // Tested before the output is opened, so a name that cannot be written does not leave an empty
  // or half-written deck behind.
  if (!deck_names_ok(ans_fem)) return 0;
  TrnOut out;
  if (!trn_out_open(&out, cdb ? cdb : "", true)) return 0;
  write_cdb(&out, out_mat, out_cs);
  return trn_out_close(&out);
}
