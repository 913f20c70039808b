// ANSYS database decks (".cdb"): two passes over the deck, the first
// counting, the second reading nodes, elements, components, materials,
// body forces, displacements, forces and pressures; then the side files.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Pos/resp_codes.h"
#include "Trn/trn.h"
#include "Trn/trn_ansys_parts.h"
#include "Trn/trn_scan.h"
#include "Utl/hash.h"
#include "Utl/utl_echo.h"

// Reads an ANSYS deck into nodes, elements and loads, and writes the files derived from them.
// Trn_ReadAnsysCdb takes a Reader through a fixed order: read() counts, rewinds and parses;
// finish() turns the caller's node numbers into slots; write_side_files() saves the results;
// hand_over() moves the arrays out. Deck numbers become slots (positions in the node array) while
// the deck is parsed, so elements, components and loads find only what stands before them in the
// deck. The arrays given to the caller live in one shared holder, which the next deck replaces.
TrnLayer trn_layer;

namespace {

// The arrays of the last deck read: a FEMData points at them until the
// next deck is read.
struct Kept {
  std::vector<NodeInfo> nodes;
  std::vector<ElemInfo> elems;
  std::vector<int> cm;
};
Kept kept;

using Scan = TrnScan;

// Lines of any length, commas turned into blanks, counted.
class Lines {
 public:
  explicit Lines(FILE* fp) : fp_(fp) {}
  ~Lines() { std::free(buf_); }
  Lines(const Lines&) = delete;
  Lines& operator=(const Lines&) = delete;
  // Replacing commas one for one keeps every column in place: "N,R5.3,LOC,5" then starts with "N
  // R5.3" and its number still stands at index 11. NUL bytes become blanks too, because the
  // scanners read the text through c_str() and would stop at the first one.
  bool next() {
    const ssize_t n = ::getline(&buf_, &cap_, fp_);
    if (n < 0) return false;
    ++number_;
    bytes_ += n;
    text_.assign(buf_, static_cast<size_t>(n));
    std::replace(text_.begin(), text_.end(), ',', ' ');
    std::replace(text_.begin(), text_.end(), '\0', ' ');
    return true;
  }
  // The line count starts again so that messages of the second pass name the right line. The byte
  // total is not reset; count_pass() takes it as the deck's size, which holds only before a second
  // pass adds to it.
  bool rewind() {
    number_ = 0;
    return std::fseek(fp_, 0, SEEK_SET) == 0;
  }
  const std::string& text() const { return text_; }
  const char* from(size_t i) const { return i < text_.size() ? text_.c_str() + i : ""; }
  bool starts(const char* s) const { return text_.compare(0, std::strlen(s), s) == 0; }
  // The size test must come first: std::string::compare throws when its start lies past the end of
  // the text.
  bool at(size_t i, const char* s) const { return text_.size() > i && text_.compare(i, std::strlen(s), s) == 0; }
  int number() const { return number_; }
  long bytes() const { return bytes_; }
  FILE* file() const { return fp_; }
  bool error() const { return std::ferror(fp_) != 0; }

 private:
  FILE* fp_;
  char* buf_ = nullptr;
  size_t cap_ = 0;
  std::string text_;
  int number_ = 0;
  long bytes_ = 0;
};

int first_int(const std::string& s, int* v) { return Scan(s.c_str()).int_(v); }

// Element face tables of pressure records: count, then node positions.
struct FaceRow {
  int count;
  int pos[4];
};
// Rows are reached by face number less one. Face 2 of a brick is row 1, {0, 1, 5, 4}: the
// element's first, second, sixth and fifth nodes.
const FaceRow brick_faces[] = {{4, {1, 0, 3, 2}}, {4, {0, 1, 5, 4}}, {4, {1, 2, 6, 5}},
                               {4, {2, 3, 7, 6}}, {4, {3, 0, 4, 7}}, {4, {4, 5, 6, 7}}};
// The fourth row stands for the brick side that collapses when the brick becomes a wedge. It has
// to stay, since it keeps the last two rows in step with face numbers 5 and 6.
const FaceRow wedge_faces[] = {{3, {1, 0, 2}},    {4, {0, 1, 5, 4}}, {4, {1, 2, 6, 5}},
                               {4, {0, 0, 0, 0}}, {4, {2, 0, 4, 6}}, {3, {4, 5, 6}}};
const FaceRow pyramid_faces[] = {{4, {1, 0, 3, 2}}, {3, {0, 1, 4}}, {3, {1, 2, 4}},
                                 {3, {2, 3, 4}},    {3, {3, 0, 4}}, {4, {0, 0, 0, 0}}};
// Faces 4 and 5 name the same side, so a tetrahedron pressure is accepted under either number.
const FaceRow tet_faces[] = {{3, {1, 0, 2}}, {3, {0, 1, 3}}, {3, {1, 2, 3}}, {3, {2, 0, 3}},
                             {3, {2, 0, 3}}};
// The wedge rows give positions of the eight-node layout the wedge is made
// from (I J K K M N O O); a stored wedge keeps I J K M N O, reached so.
const int wedge_stored[8] = {0, 1, 2, 2, 3, 4, 5, 5};

// The nodes a kind's shape uses (positions 0 .. n-1).
int shape_nodes(int kind) {
  // Surface kinds 1 and 2 need a translation to 3 and 4 nodes, while a solid's kind is already its
  // node count. A kind outside the list answers 0, which asks for no nodes at all.
  switch (kind) {
    case 1: return 3;
    case 2: return 4;
    case 4: case 5: case 6: case 8: case 10: case 13: case 15: case 20: return kind;
    default: return 0;
  }
}

// Filled by count_pass(). The numoff fields hold sizes claimed by NUMOFF lines, the others hold
// records met; nodes, elems, mats and types are then settled from both and become limits for the
// second pass.
struct Capacity {
  int nodes = 0, elems = 0, mats = 0, types = 0;
  int numoff_nodes = 0, numoff_elems = 0, numoff_mats = 0, numoff_types = 0;
  int bf = 0, d = 0, f = 0, sfe = 0, cp = 0, ce = 0, mat_lines = 0;
};

class Reader {
 public:
  Reader(FILE* fp, const char* name, int num_cm, char** cm_names)
      : lines_(fp), name_(name ? name : "") {
    for (int i = 0; i < num_cm && cm_names; ++i)
      if (cm_names[i]) components_.emplace_back(cm_names[i]);
    if (components_.empty()) components_.emplace_back("CUT_SURF");
  }
  // The tables are made only after the count pass and the rewind have succeeded, so either may
  // still be null here.
  ~Reader() {
    if (node_table_) HashFree(node_table_);
    if (elem_table_) HashFree(elem_table_);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  bool read();
  void finish(FEMData* data, int num_lc, LoadCaseData* lc);
  bool write_side_files(const char* prefix);
  int accepted() const { return static_cast<int>(elems_.size()); }
  // Moves the mesh into the kept arrays and points data at them.
  void hand_over(FEMData* data);

 private:
  // A refused part of the deck, named with its line (the current one
  // unless given).
  void say(const char* what, int line = 0) {
    utl_echo("%s: line %d: %s\n", name_.c_str(), line > 0 ? line : lines_.number(), what);
  }
  void release_line();
  void count_pass();
  void read_pass();
  void nblock();
  void node(Scan s, bool three_ignored);
  void eblock(int layout);
  void old_element();
  void accept(ElemInfo e, int set);
  void cmblock();
  void mp();
  void mptemp();
  void mpdata();
  void bfunif();
  void bf();
  void dof(bool force);
  // A table of node values (one slot each, "none" until set), made when
  // first asked for: a deck without temperatures or displacements keeps
  // no table for them.
  std::vector<FEMDataInfo>& values(std::vector<FEMDataInfo>* v);
  void sfe();
  // For a number inside the short table its answer is final, even -1, because node() enters each
  // new number in both places. Larger and negative numbers go to the hash table. Callers take a
  // negative slot to mean that the node is not in the deck.
  int slot_of(int node) const {
    if (node >= 0 && static_cast<size_t>(node) < slot_by_number_.size())
      return slot_by_number_[static_cast<size_t>(node)];
    return HashRetrieve(node_table_, node);
  }

  Lines lines_;
  std::string name_;
  std::vector<std::string> components_;
  float version_ = 5.4f;
  Capacity cap_;
  int temp_flag_ = 0;
  int last_type_ = -1;
  bool mixed_mat_said_ = false;

  HashTable node_table_ = nullptr;
  // The slots of the small node numbers (-1: none) beside node_table_: a
  // deck numbered 1..n finds its nodes here without a hash probe each.
  std::vector<int> slot_by_number_;
  HashTable elem_table_ = nullptr;
  std::vector<NodeInfo> nodes_;
  std::vector<ElemInfo> elems_;  // accepted, in order
  std::vector<int> cm_;
  std::vector<std::pair<int, int>> etypes_;  // type set, ANSYS type
  std::vector<MatTemp> tables_;
  // The table being filled. It equals tables_.size() once the limit on tables is reached, so
  // mptemp() and mpdata() test it before indexing.
  size_t cur_table_ = 0;
  int table_cap_ = 0;
  std::vector<int> mat_ids_;
  int complete_tables_ = 0;
  std::vector<FEMDataInfo> temps_, disps_, forces_;
  std::vector<SfeInfo> sfe_;
};

// Expects three words and a number, the third word being RELEASE: "/COM,ANSYS,RELEASE,5.6" gives
// 5.6. A number after other words is still taken as the version, and without one the default of
// 5.4 stays. An old version is only reported; reading goes on.
void Reader::release_line() {
  if (!lines_.next()) return;
  Scan s(lines_.text().c_str());
  std::string a, b, c;
  double v = 0;
  const bool words = s.word(&a) && s.word(&b) && s.word(&c);
  const bool number = words && s.real(&v);
  if (number && c == "RELEASE") {
    version_ = static_cast<float>(v);
    utl_echo("Processing file for ANSYS Version %f\n", version_);
  } else {
    utl_echo("Unknown ANSYS Version number\n");
    if (number) version_ = static_cast<float>(v);
  }
  if (version_ < 5.4f) utl_echo("Unable to process ANSYS files prior to Version 5.4\n");
}

// Nodes and elements are counted only inside NBLOCK and EBLOCK. Those written as single N or EN
// commands get their room from the NUMOFF claims or from the defaults below.
void Reader::count_pass() {
  while (lines_.next()) {
    if (lines_.starts("NUMOFF")) {
      Scan s(lines_.text().c_str());
      std::string k, what;
      int n = 0;
      if (!(s.word(&k) && s.word(&what) && s.int_(&n))) continue;
      if (what == "NODE") cap_.numoff_nodes = n;
      else if (what == "ELEM") cap_.numoff_elems = n;
      else if (what == "MAT") cap_.numoff_mats = n;
      else if (what == "TYPE") cap_.numoff_types = n;
    } else if (lines_.starts("ET")) {
      ++cap_.types;
    } else if (lines_.starts("NBLOCK")) {
      lines_.next();
      while (lines_.next() && !lines_.starts("N")) ++cap_.nodes;
    } else if (lines_.starts("EBLOCK")) {
      // Stops at the line whose first number is -1. An element of more than eight nodes takes two
      // lines and is counted twice, which only makes the limit larger than needed.
      lines_.next();
      int v = 0;
      while (lines_.next() && !(first_int(lines_.text(), &v) && v == -1)) ++cap_.elems;
    } else if (lines_.starts("MP ") || lines_.starts("MPTEMP") || lines_.starts("MPDATA")) {
      ++cap_.mat_lines;
    } else if (lines_.starts("BF")) {
      ++cap_.bf;
    } else if (lines_.starts("D ")) {
      ++cap_.d;
    } else if (lines_.starts("F ")) {
      ++cap_.f;
    } else if (lines_.starts("SFE ")) {
      ++cap_.sfe;
    } else if (lines_.starts("CP ")) {
      ++cap_.cp;
    } else if (lines_.starts("CE")) {
      ++cap_.ce;
    }
  }
  // A count the deck's size cannot back is only a claim: every record of
  // a deck takes more than 16 characters.
  const long size = lines_.bytes() / 16;
  // With 300 records counted, a claim of 50000 and a deck of 16000 bytes, size is 1000 and the
  // result is max(300, min(50000, 1000)) = 1000. Records really counted are never cut by the size;
  // a result below 1 gives the default.
  auto pick = [size](int counted, int numoff, int dflt) {
    const int n = std::max<long>(counted, std::min<long>(numoff, size));
    return n < 1 ? dflt : n;
  };
  cap_.nodes = pick(cap_.nodes, cap_.numoff_nodes, 200);
  cap_.elems = pick(cap_.elems, cap_.numoff_elems, 100);
  cap_.mats = pick(cap_.mat_lines, cap_.numoff_mats, 1);
  cap_.types = pick(cap_.types, cap_.numoff_types, 1);
  // BF and BFUNIF lines both count here, so either kind switches the temperature file on, until a
  // BFUNIF line of _TINY clears the flag during the second pass.
  temp_flag_ = cap_.bf;
}

// False means that the stream failed or could not be rewound. Records refused along the way are
// reported or skipped and do not change the answer.
bool Reader::read() {
  release_line();
  count_pass();
  if (lines_.error()) {
    utl_echo("%s: cannot be read\n", name_.c_str());
    return false;
  }
  if (!lines_.rewind()) {
    utl_echo("%s: cannot be read a second time\n", name_.c_str());
    return false;
  }
  node_table_ = NewHashTable();
  // Twice the node limit plus 1024: with room for 500 nodes, numbers 0 to 2023 are looked up
  // directly and higher ones through the hash table.
  slot_by_number_.assign(static_cast<size_t>(cap_.nodes) * 2 + 1024, -1);
  elem_table_ = NewHashTable();
  // One entry for each node allowed, not for each node read. Entries that are never filled keep
  // node number -1, and the array's full size is what the side files and the caller receive.
  nodes_.assign(static_cast<size_t>(cap_.nodes), NodeInfo{-1, -1, 0, 0, 0});
  elems_.reserve(static_cast<size_t>(std::min(cap_.elems, 1 << 20)));
  table_cap_ = 20 * std::min(cap_.mats, 1 << 16);
  tables_.emplace_back();
  read_pass();
  if (lines_.error()) {
    utl_echo("%s: cannot be read\n", name_.c_str());
    return false;
  }
  return true;
}

void Reader::read_pass() {
  // The order of the tests matters for keywords that share a beginning: BFUNIF has to be tried
  // before BF, which would match it too. Short keywords such as "D " and "MP " carry their blank
  // so that longer commands do not match.
  while (lines_.next()) {
    if (lines_.starts("ET")) {
      Scan s(lines_.text().c_str());
      std::string k;
      int set = 0, type = 0;
      if (s.word(&k) && s.int_(&set) && s.int_(&type) &&
          static_cast<int>(etypes_.size()) < cap_.types) {
        etypes_.emplace_back(set, type);
        last_type_ = type;
      }
    } else if (lines_.starts("NBLOCK")) {
      nblock();
    } else if (lines_.starts("N R5.2")) {
      node(Scan(lines_.from(11)), false);
    } else if (lines_.starts("N R5.3")) {
      node(Scan(lines_.from(11)), true);
    } else if (lines_.starts("EBLOCK")) {
      Scan s(lines_.text().c_str() + 6);
      int layout = 0;
      s.int_(&layout);
      eblock(layout);
    } else if (lines_.starts("EN R5") && lines_.at(8, "ATTR")) {
      old_element();
    } else if (lines_.starts("CMBLOCK")) {
      cmblock();
    } else if (lines_.starts("MP ")) {
      mp();
    } else if (lines_.starts("MPTEMP")) {
      mptemp();
    } else if (lines_.starts("MPDATA")) {
      mpdata();
    } else if (lines_.starts("BFUNIF")) {
      bfunif();
    } else if (lines_.starts("BF")) {
      bf();
    } else if (lines_.starts("D ")) {
      dof(false);
    } else if (lines_.starts("F ")) {
      dof(true);
    } else if (lines_.starts("SFE ")) {
      sfe();
    }
  }
}

// Takes the node number, one or two integers that are passed over, then up to three coordinates;
// those left off the end of the line stay 0. A number met again reuses its slot, so the last
// coordinates given win.
void Reader::node(Scan s, bool three_ignored) {
  int number = 0, ignored = 0;
  if (!s.int_(&number) || !s.int_(&ignored)) return;
  if (three_ignored && !s.int_(&ignored)) return;
  double c[3] = {0, 0, 0};
  for (double& v : c)
    if (!s.real(&v)) break;
  if (number < 0) return;
  int slot = slot_of(number);
  if (slot < 0) {
    // Tested before the insertion, so that a deck with more nodes than the limit leaves the table
    // and nodes_ as they are. The extra nodes are dropped without a message.
    if (node_table_->cur_num >= cap_.nodes) return;
    slot = HashInsert(node_table_, number);
    if (static_cast<size_t>(number) < slot_by_number_.size())
      slot_by_number_[static_cast<size_t>(number)] = slot;
  }
  NodeInfo& n = nodes_[static_cast<size_t>(slot)];
  n.node = number;
  n.x = c[0];
  n.y = c[1];
  n.z = c[2];
}

void Reader::nblock() {
  lines_.next();  // the format line
  while (lines_.next() && !lines_.starts("N")) node(Scan(lines_.text().c_str()), true);
}

void Reader::eblock(int layout) {
  const int header = lines_.number();
  lines_.next();  // the format line
  if (layout != 18 && layout != 19) {
    // The records of an unknown layout are read up to their -1 so that read_pass() does not try
    // them as commands. The message uses the saved header line, as the next reads move the current
    // one.
    say(("EBLOCK of " + std::to_string(layout) + " fields passed over").c_str(), header);
    int v = 0;
    while (lines_.next() && !(first_int(lines_.text(), &v) && v == -1)) {
    }
    return;
  }
  int v = 0;
  while (lines_.next()) {
    if (first_int(lines_.text(), &v) && v == -1) return;
    Scan s(lines_.text().c_str());
    int f[11] = {0};
    int got = 0;
    while (got < 11 && s.int_(&f[got])) ++got;
    if (got < 11) {
      say("element record cut short, passed over");
      continue;
    }
    ElemInfo e{};
    e.mat = f[0];
    const int set = f[1];
    // Both layouts hold the node count in the ninth field; the element number is the fourth field
    // in layout 18 and the eleventh in layout 19.
    if (layout == 18) {
      e.num = f[3];
      e.ncnt = f[8];
    } else {
      e.ncnt = f[8];
      e.num = f[10];
    }
    for (int k = 0; k < 8 && s.int_(&e.n[k]); ++k) {
    }
    if (e.ncnt < 1 || e.ncnt > 20) {
      say(("element " + std::to_string(e.num) + " has " + std::to_string(e.ncnt) +
           " nodes (1 to 20 allowed), passed over").c_str());
      continue;
    }
    if (e.ncnt > 8) {
      if (!lines_.next()) return;
      Scan more(lines_.text().c_str());
      for (int k = 8; k < 20 && more.int_(&e.n[k]); ++k) {
      }
    }
    accept(e, set);
  }
}

void Reader::old_element() {
  const std::string attr = lines_.text();
  Scan s(lines_.from(13));
  // The number of extra fields before the element number depends on the release written in the
  // record: two for R5.5, one for R5.4, none for others.
  int extra = attr.compare(3, 4, "R5.5") == 0 ? 2 : (attr.compare(3, 4, "R5.4") == 0 ? 1 : 0);
  int count = 0, mat = 0, set = 0, real = 0, ignored = 0, num = 0;
  bool ok = s.int_(&count) && s.int_(&mat) && s.int_(&set) && s.int_(&real);
  for (int i = 0; ok && i < extra; ++i) ok = s.int_(&ignored);
  ok = ok && s.int_(&num);
  static const int counts[] = {4, 5, 6, 8, 10, 13, 15, 20};
  if (!ok || std::find(std::begin(counts), std::end(counts), count) == std::end(counts)) {
    say(("element record of " + std::to_string(count) + " nodes not taken").c_str());
    return;
  }
  ElemInfo e{};
  e.ncnt = count;
  e.mat = mat;
  e.num = num;
  if (!lines_.next()) return;
  Scan first(lines_.from(14));
  for (int k = 0; k < 8 && first.int_(&e.n[k]); ++k) {
  }
  // The node lines that follow: how many nodes each holds.
  std::vector<int> rest;
  // The first node line holds up to eight nodes. A 20-node element continues with lines of 8 and
  // 4, filling positions 8 to 15 and then 16 to 19.
  if (count == 15) rest = {7};
  else if (count == 10) rest = {2};
  else if (count == 20) rest = {8, 4};
  int at = 8;
  for (int n : rest) {
    if (!lines_.next()) return;
    Scan more(lines_.from(14));
    for (int k = 0; k < n && at < 20 && more.int_(&e.n[at]); ++k, ++at) {
    }
  }
  accept(e, set);
}

// Turns a parsed record into a stored element, or drops it. The ANSYS type comes from the first ET
// line with the same set number; if there is none, the type used last stays in force.
void Reader::accept(ElemInfo e, int set) {
  if (static_cast<int>(elems_.size()) >= cap_.elems) return;
  for (const auto& t : etypes_)
    if (t.first == set) {
      last_type_ = t.second;
      break;
    }
  // Cleared before the check because the shape is read back from e.type afterwards. A type that
  // check_element_type() turns down is dropped here without a message.
  e.type = -1;
  e.flavor = 0;
  if (!check_element_type(last_type_, &e, 0)) return;
  const int need = shape_nodes(e.type);
  // The shell and the result files take a shape's nodes by position: an
  // element holding fewer nodes than its shape would hand them deck
  // numbers as node slots.
  if (e.ncnt < need) {
    say(("element " + std::to_string(e.num) + " holds " + std::to_string(e.ncnt) +
         " nodes, its shape " + std::to_string(need) + "; passed over")
            .c_str());
    return;
  }
  int slots[20];
  for (int k = 0; k < e.ncnt; ++k) {
    // Nodes the shape needs must all exist. Those beyond it may be 0 or unknown and get a negative
    // slot, so an element with a missing mid-side node can still be kept.
    slots[k] = e.n[k] > 0 || k < need ? slot_of(e.n[k]) : -1;
    if (k < need && slots[k] < 0) {
      say(("element " + std::to_string(e.num) + " names node " + std::to_string(e.n[k]) +
           ", which is not in the deck; passed over").c_str());
      return;
    }
  }
  // Changes start only after every needed node was found, so a refused element marks no node as
  // used. finish() relies on that mark.
  for (int k = 0; k < e.ncnt; ++k) {
    e.n[k] = slots[k];
    if (slots[k] >= 0) nodes_[static_cast<size_t>(slots[k])].used = 1;
  }
  for (int k = std::max(e.ncnt, 0); k < 20; ++k) e.n[k] = -1;  // no node
  const int index = static_cast<int>(elems_.size());
  if (HashInsert(elem_table_, e.num) != index) utl_echo("Error in current element index\n");
  elems_.push_back(e);
}

// Keeps a node component if its name was asked for. A later matching component replaces the
// earlier one, while a refused one leaves it in place.
void Reader::cmblock() {
  Scan s(lines_.text().c_str());
  std::string k, name, kind;
  int count = 0;
  if (!(s.word(&k) && s.word(&name) && s.word(&kind) && s.int_(&count))) return;
  if (std::find(components_.begin(), components_.end(), name) == components_.end() ||
      kind.compare(0, 4, "NODE") != 0)
    return;
  if (count < 0) {
    say("component with a negative count refused");
    return;
  }
  lines_.next();  // the format line
  std::vector<int> entries;
  // Eight numbers to a line, rounded up: 20 entries take (20 + 7) / 8 = 3 lines. The sum is made
  // in 64 bits because a count near the largest int would overflow.
  const int rows = static_cast<int>((static_cast<long long>(count) + 7) / 8);
  for (int r = 0; r < rows && lines_.next(); ++r) {
    Scan row(lines_.text().c_str());
    int v = 0;
    for (int i = 0; i < 10 && row.int_(&v); ++i) entries.push_back(v);
  }
  std::vector<int> out;
  for (size_t i = 0; i < entries.size(); ++i) {
    const int v = entries[i];
    if (v >= 0 || i == 0) {
      out.push_back(v);
      continue;
    }
    // A negative entry closes a run that began with the entry before it: 5, -8 stands for 5, 6, 7,
    // 8. The start is already in the list, so only 6 to 8 are added. The limit below stops a huge
    // end number from filling memory.
    const long long from = entries[i - 1], to = -static_cast<long long>(v);
    // A component names each node of the deck once at most.
    if (to < from || static_cast<long long>(out.size()) + (to - from) >
                         static_cast<long long>(nodes_.size() + entries.size())) {
      say("component run beyond the deck's nodes refused");
      return;
    }
    for (long long n = from + 1; n <= to; ++n) out.push_back(static_cast<int>(n));
  }
  for (int& n : out) n = slot_of(n);
  cm_ = std::move(out);
}

// Stores nothing; it only warns. "MP,EX,1,3e7" gives four items and passes quietly, a second value
// makes five and is reported as a possible polynomial.
void Reader::mp() {
  Scan s(lines_.text().c_str());
  std::string k, label;
  int mat = 0;
  double v = 0;
  int items = 0;
  if (s.word(&k)) ++items;
  if (items == 1 && s.word(&label)) ++items;
  if (items == 2 && s.int_(&mat)) ++items;
  while (items >= 3 && items < 8 && s.real(&v)) ++items;
  if (items > 4) {
    utl_echo("extra material data for MP (%d): %s\n", mat, label.c_str());
    utl_echo("possible polynomial material definition ignored\n");
  }
}

// The first line of a table sets its length, and later lines fill it by location, counted from 1.
// A line with location 4 and three values fills indexes 3, 4 and 5.
void Reader::mptemp() {
  Scan s(lines_.text().c_str());
  std::string k, release;
  int len = 0, loc = 0;
  if (!(s.word(&k) && s.word(&release) && s.int_(&len) && s.int_(&loc))) return;
  if (cur_table_ >= tables_.size()) return;
  MatTemp& t = tables_[cur_table_];
  if (t.temp.empty()) {
    // A table cannot be longer than its lines could fill, three values each.
    if (len < 1 || len > 3 * cap_.mat_lines) {
      say(("temperature table of length " + std::to_string(len) + " refused").c_str());
      return;
    }
    t.temp.assign(static_cast<size_t>(len), 0.0);
    t.data.assign(static_cast<size_t>(len), 0.0);
    t.temp_set.assign(static_cast<size_t>(len), 0);
    t.data_set.assign(static_cast<size_t>(len), 0);
  }
  double v = 0;
  for (int i = 0; i < 3 && s.real(&v); ++i) {
    const long long at = static_cast<long long>(loc) + i;
    if (at < 1 || at > static_cast<long long>(t.temp.size())) {
      say("temperature location outside its table refused");
      return;
    }
    t.temp[static_cast<size_t>(at - 1)] = v;
    t.temp_set[static_cast<size_t>(at - 1)] = 1;
  }
}

// Data goes into the table whose temperatures were read last and must agree with its length. Once
// that table is complete the next one is empty, so further data needs MPTEMP lines of its own
// first.
void Reader::mpdata() {
  Scan s(lines_.text().c_str());
  std::string k, release, label;
  int len = 0, mat = 0, loc = 0;
  if (!(s.word(&k) && s.word(&release) && s.int_(&len) && s.word(&label) && s.int_(&mat) &&
        s.int_(&loc)))
    return;
  if (cur_table_ >= tables_.size()) return;
  MatTemp& t = tables_[cur_table_];
  if (t.temp.empty() || len != static_cast<int>(t.temp.size())) {
    say("material data without its temperatures refused");
    return;
  }
  t.id = mat;
  t.label = label;
  double v = 0;
  for (int i = 0; i < 3 && s.real(&v); ++i) {
    const long long at = static_cast<long long>(loc) + i;
    if (at < 1 || at > len) {
      say("material data location outside its table refused");
      return;
    }
    t.data[static_cast<size_t>(at - 1)] = v;
    t.data_set[static_cast<size_t>(at - 1)] = 1;
    t.tcnt = static_cast<int>(at);
  }
  if (std::find(mat_ids_.begin(), mat_ids_.end(), mat) == mat_ids_.end()) mat_ids_.push_back(mat);
  // Complete when the last location written reaches the length: for six values, location 1 brings
  // tcnt to 3 and location 4 brings it to 6. At the table limit no new table is added, and later
  // material lines are dropped.
  if (t.tcnt >= len) {
    ++complete_tables_;
    ++cur_table_;
    if (static_cast<int>(tables_.size()) < table_cap_) tables_.emplace_back();
  }
}

std::vector<FEMDataInfo>& Reader::values(std::vector<FEMDataInfo>* v) {
  if (v->empty()) v->assign(nodes_.size(), FEMDataInfo{-1, {0, 0, 0, 0, 0, 0}});
  return *v;
}

// Writes the uniform value over every slot, including values set by earlier BF lines, so the order
// of the commands in the deck decides which one stays. Infinite and NaN values become 0.
void Reader::bfunif() {
  Scan s(lines_.text().c_str());
  std::string k, label, value;
  if (!(s.word(&k) && s.word(&label) && s.word(&value))) return;
  if (label != "TEMP") {
    utl_echo("%s not a temperature body force\n", label.c_str());
    return;
  }
  double t = 0;
  if (value == "_TINY") temp_flag_ = 0;
  else t = std::strtod(value.c_str(), nullptr);
  if (!std::isfinite(t)) t = 0;
  values(&temps_);
  for (size_t i = 0; i < temps_.size(); ++i) {
    temps_[i].node = static_cast<int>(i);
    temps_[i].data[0] = t;
  }
}

void Reader::bf() {
  Scan s(lines_.text().c_str());
  std::string k, label;
  int node = 0;
  double v = 0;
  if (!(s.word(&k) && s.int_(&node) && s.word(&label) && s.real(&v))) return;
  if (label != "TEMP") utl_echo("%s not a temperature body force\n", label.c_str());
  // A BFUNIF line of _TINY may have cleared the flag; a later BF line switches the temperature
  // file on again.
  temp_flag_ = 1;
  const int slot = slot_of(node);
  if (slot < 0) return;
  values(&temps_)[static_cast<size_t>(slot)].node = slot;
  temps_[static_cast<size_t>(slot)].data[0] = v;
}

// Serves D and F lines alike. The lines of one node share an entry: UX and UY given on two lines
// end up in data[0] and data[1] of the same slot.
void Reader::dof(bool force) {
  Scan s(lines_.text().c_str());
  std::string k, label;
  int node = 0;
  double v = 0;
  if (!(s.word(&k) && s.int_(&node) && s.word(&label) && s.real(&v))) return;
  const int slot = slot_of(node);
  if (slot < 0) return;
  FEMDataInfo& r = values(force ? &forces_ : &disps_)[static_cast<size_t>(slot)];
  r.node = slot;
  static const char* const d[] = {"UX", "UY", "UZ"};
  static const char* const f[] = {"FX", "FY", "FZ"};
  for (int c = 0; c < 3; ++c)
    if (label == (force ? f[c] : d[c])) r.data[c] = v;
}

void Reader::sfe() {
  Scan s(lines_.text().c_str());
  std::string k, label;
  int elem = 0, face = 0, key = 0;
  if (!(s.word(&k) && s.int_(&elem) && s.int_(&face) && s.word(&label) && s.int_(&key))) return;
  if (label != "PRES") return;
  const int at = lines_.number();
  // The value line is read before the key is tested, because it belongs to the record even when
  // the key makes the pressure unwanted.
  if (!lines_.next() || key != 1) return;
  Scan vals(lines_.text().c_str());
  double p[4] = {0, 0, 0, 0};
  int got = 0;
  while (got < 4 && vals.real(&p[got])) ++got;
  const int index = HashRetrieve(elem_table_, elem);
  if (index < 0 || index >= static_cast<int>(elems_.size())) return;
  // As many pressures as the first pass counted "SFE" lines: an element
  // loaded on several faces keeps every one of them.
  if (static_cast<int>(sfe_.size()) >= cap_.sfe) return;
  const ElemInfo& e = elems_[static_cast<size_t>(index)];
  SfeInfo r{};
  r.elem = index;
  r.face = face;
  for (int& n : r.node) n = -1;
  // Surface elements have one face, whatever number the deck gives, and their pressure changes
  // sign. The deck writer turns it as well, so a pressure of 5 is written as -5 and comes back as
  // 5.
  if (e.type == 1 || e.type == 2) {
    r.face = 1;
    r.num_node = e.type == 1 ? 3 : 4;
    for (int i = 0; i < r.num_node; ++i) {
      r.node[i] = e.n[i];
      r.pres[i] = -p[i];
    }
    sfe_.push_back(r);
    return;
  }
  const FaceRow* rows = nullptr;
  int num_rows = 0;
  switch (e.type) {
    case 4: case 10: rows = tet_faces; num_rows = 5; break;
    case 5: case 13: rows = pyramid_faces; num_rows = 6; break;
    case 6: case 15: rows = wedge_faces; num_rows = 6; break;
    case 8: case 20: rows = brick_faces; num_rows = 6; break;
    default: break;
  }
  if (rows != nullptr) {
    if (face < 1 || face > num_rows) {
      say(("pressure on face " + std::to_string(face) + " of element " + std::to_string(elem) +
           ", which has no such face, refused").c_str(), at);
      return;
    }
    const FaceRow& row = rows[face - 1];
    const bool wedge = rows == wedge_faces;
    r.num_node = row.count;
    // Wedge rows use eight-node positions and need the second lookup: face 2 gives 0, 1, 5, 4,
    // which wedge_stored turns into stored positions 0, 1, 4, 3. Values missing from the deck line
    // leave their pressures at 0.
    for (int i = 0; i < row.count; ++i) r.node[i] = e.n[wedge ? wedge_stored[row.pos[i]] : row.pos[i]];
    for (int i = 0; i < std::min(got, row.count); ++i) r.pres[i] = p[i];
  }
  sfe_.push_back(r);
}

// Must run once, after the deck is read: it replaces node numbers by slots in the caller's own
// data, and a second run would look slots up as numbers. A force counts as found only if an
// accepted element uses its node.
void Reader::finish(FEMData* data, int num_lc, LoadCaseData* lc) {
  for (int f = 0; f < data->num_facet && data->facet; ++f)
    for (std::vector<int>& row : data->facet[f].node_ids)
      for (int& id : row) id = slot_of(id);
  for (int c = 0; c < num_lc && lc; ++c)
    for (NodeForceData& nf : lc[c].forces) {
      const int slot = slot_of(nf.node_id);
      if (slot >= 0 && nodes_[static_cast<size_t>(slot)].used == 1) {
        nf.node_id = slot;
        nf.node_fnd = 1;
      } else {
        nf.node_fnd = -1;
      }
    }
}

// Each call stands before "&& ok", so a failed file does not keep the later ones from being
// written; the answer is true only if all succeeded.
bool Reader::write_side_files(const char* prefix) {
  const std::string base = prefix ? prefix : "";
  const int ne = static_cast<int>(elems_.size()), nn = static_cast<int>(nodes_.size());
  bool ok = true;
  if (complete_tables_ > 0)
    ok = write_materials(name_.c_str(), mat_ids_.data(), static_cast<int>(mat_ids_.size()),
                         tables_.data(), static_cast<int>(tables_.size())) &&
         ok;
  element_flavor(ne, elems_.data(), nodes_.data());
  ok = save_elements_linear(ne, elems_.data(), nn, nodes_.data(), base.c_str()) && ok;
  const int temp_code[] = {TEMPERATURE};
  const int disp_codes[] = {DISPL_X, DISPL_Y, DISPL_Z};
  const int force_codes[] = {FORCE_X, FORCE_Y, FORCE_Z};
  if (temp_flag_ != 0)
    ok = save_MRP((base + "_temperature.mrp").c_str(), elems_.data(), ne, nodes_.data(), nn, 1,
                  values(&temps_).data(), temp_code, 0) &&
         ok;
  if (cap_.d > 0)
    ok = save_MRP((base + "_disp_bc.mrp").c_str(), elems_.data(), ne, nodes_.data(), nn, 3,
                  values(&disps_).data(), disp_codes, 1) &&
         ok;
  ok = save_MRP((base + "_force_bc.mrp").c_str(), elems_.data(), ne, nodes_.data(), nn, 3,
                values(&forces_).data(), force_codes, 1) &&
       ok;
  std::vector<DspInfo> dsp(nodes_.size(), DspInfo{-1, {0, 0, 0}, {0, 0, 0}});
  if (Trn_AnsysDisplacement(name_.c_str(), nn, node_table_, dsp.data())) {
    std::vector<FEMDataInfo> v(nodes_.size(), FEMDataInfo{-1, {0, 0, 0, 0, 0, 0}});
    for (size_t i = 0; i < dsp.size(); ++i) {
      v[i].node = dsp[i].node;
      for (int c = 0; c < 3; ++c) v[i].data[c] = dsp[i].disp[c];
    }
    ok = save_MRP((base + "_disp_res.mrp").c_str(), elems_.data(), ne, nodes_.data(), nn, 3,
                  v.data(), disp_codes, 0) &&
         ok;
  }
  std::vector<StressInfo> str(nodes_.size(), StressInfo{-1, {0, 0, 0, 0, 0, 0}});
  if (Trn_AnsysStress(name_.c_str(), nn, nodes_.data(), node_table_, ne, elems_.data(),
                      str.data())) {
    std::vector<FEMDataInfo> v(nodes_.size(), FEMDataInfo{-1, {0, 0, 0, 0, 0, 0}});
    for (size_t i = 0; i < str.size(); ++i) {
      v[i].node = str[i].node;
      for (int c = 0; c < 6; ++c) v[i].data[c] = str[i].stress[c];
    }
    // Relies on the six stress codes following each other from SIGMA_XX, in the order of the
    // components in StressInfo.
    const int codes[] = {SIGMA_XX, SIGMA_XX + 1, SIGMA_XX + 2, SIGMA_XX + 3, SIGMA_XX + 4,
                         SIGMA_XX + 5};
    ok = save_MRP((base + "_stress_res.mrp").c_str(), elems_.data(), ne, nodes_.data(), nn, 6,
                  v.data(), codes, 0) &&
         ok;
  }
  if (!sfe_.empty())
    ok = save_sfe_MRP((base + "_sfe.mrp").c_str(), nodes_.data(), nn, sfe_.data(),
                      static_cast<int>(sfe_.size())) &&
         ok;
  for (size_t i = 1; i < elems_.size() && !mixed_mat_said_; ++i)
    if (elems_[i].mat != -1 && elems_[i].mat != elems_[0].mat) {
      utl_echo("elements have different material ids\n");
      mixed_mat_said_ = true;
    }
  // Comes after every file above, because sfe_ refers to elements by index in elems_. Whatever it
  // changes reaches the caller's mesh but not these files.
  reorder_eleminfo(ne, elems_.data());
  return ok;
}

// Empties the Reader, so nothing that needs its nodes or elements may follow. Assigning to kept
// frees the arrays of the deck before, and a FEMData filled from that deck then points at freed
// memory.
void Reader::hand_over(FEMData* data) {
  kept.nodes = std::move(nodes_);
  kept.elems = std::move(elems_);
  kept.cm = std::move(cm_);
  data->num_node = static_cast<int>(kept.nodes.size());
  data->node_info = kept.nodes.data();
  data->num_elem = static_cast<int>(kept.elems.size());
  data->elem_info = kept.elems.data();
  data->mat_id = kept.elems.empty() ? 0 : kept.elems[0].mat;
  data->num_cm = static_cast<int>(kept.cm.size());
  data->cm_id = kept.cm.data();
}

}  // namespace

int Trn_ReadAnsysCdb(FILE* deck, const char* name, FEMData* data, int num_cm, char** cm_names,
                     int num_lc, LoadCaseData* lc, const char* prefix) {
  trn_layer.calls.push_back("Trn_ReadAnsysCdb " + std::string(name ? name : "") + " " +
                            (prefix ? prefix : "") + " facets " +
                            std::to_string(data ? data->num_facet : 0) + " components " +
                            std::to_string(num_cm) + " load cases " + std::to_string(num_lc));
  // A preset answer of 0 or more is returned at once, after the call was logged and without
  // touching the deck. The material number is set only for an answer other than 0.
  if (trn_layer.read_answer >= 0) {
    if (data != nullptr && trn_layer.read_answer != 0) data->mat_id = trn_layer.read_mat_id;
    return trn_layer.read_answer;
  }
  if (deck == nullptr || data == nullptr) return 0;
  Reader r(deck, name, num_cm, cm_names);
  if (!r.read()) return 0;
  r.finish(data, num_lc, lc);
  if (r.accepted() == 0) {
    utl_echo("%s: no element of the deck was accepted\n", name ? name : "");
    return 0;
  }
  const bool files = r.write_side_files(prefix);
  // Done before the files are judged, so the caller has the mesh even when 0 is returned for a
  // side file that failed. The deck itself stays open for the caller to close.
  r.hand_over(data);
  if (!files) {
    utl_echo("%s: the side files of the deck could not all be written\n", name ? name : "");
    return 0;
  }
  return 1;
}
