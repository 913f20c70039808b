// Displacement (".dsp") and stress (".str") listings printed by ANSYS for
// a deck, found next to it and stored per node slot.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Trn/trn_ansys_parts.h"
#include "Utl/utl_echo.h"

namespace {

// Opens "<deck>.<ext>", else the deck's name up to its first "." with the
// extension (a "." in the folders above the deck is no part of its name);
// null when neither opens.
FILE* open_listing(const char* deck, const char* ext, const char* what) {
  std::string name = std::string(deck) + "." + ext;
  FILE* fp = std::fopen(name.c_str(), "r");
  if (fp == nullptr) {
    const std::string d(deck);
    // The search for the dot starts after the last "/", so "/run.1/part.cdb" falls back to
    // "/run.1/part.dsp". A name without a dot gives npos, substr keeps it whole, and the same path
    // is tried again.
    const size_t slash = d.rfind('/');
    name = d.substr(0, d.find('.', slash == std::string::npos ? 0 : slash + 1)) + "." + ext;
    fp = std::fopen(name.c_str(), "r");
  }
  if (fp != nullptr) utl_echo("Opening %s for %s results\n", name.c_str(), what);
  return fp;
}

// Line reader over a FILE it only borrows: the caller still closes fp, while the buffer getline
// grows is freed here. Copying is disabled because two copies would free the same buffer.
struct LineIn {
  explicit LineIn(FILE* f) : fp(f) {}
  LineIn(const LineIn&) = delete;
  LineIn& operator=(const LineIn&) = delete;
  FILE* fp;
  char* buf = nullptr;
  size_t cap = 0;
  std::string text;
  bool next() {
    const ssize_t n = ::getline(&buf, &cap, fp);
    if (n < 0) return false;
    text.assign(buf, static_cast<size_t>(n));
    // The parsers work on c_str(), so a NUL byte left in place would hide the rest of the line
    // from them.
    for (char& c : text)
      if (c == '\0') c = ' ';
    return true;
  }
  ~LineIn() { std::free(buf); }
};

// Tells whether the first two words of a line open a block. Without exact each word only needs the
// right beginning, so "NODES UXY" matches a second of "UX"; with exact it does not. A line of
// fewer than two words is no header.
bool header(const std::string& line, const char* second, bool exact) {
  char a[64] = "", b[64] = "";
  if (std::sscanf(line.c_str(), "%63s %63s", a, b) != 2) return false;
  if (exact) return std::string(a) == "NODE" && std::string(b) == second;
  return std::string(a).compare(0, 4, "NODE") == 0 &&
         std::string(b).compare(0, std::strlen(second), second) == 0;
}

// A data line: the node and nv values; false unless all were read.
template <typename Real>
bool data_line(const std::string& line, int nv, int* node, Real* v) {
  const char* p = line.c_str();
  char* end = nullptr;
  const long n = std::strtol(p, &end, 10);
  // The range is tested on the long, before the cast to int could change the number.
  if (end == p || n < -2147483647L || n > 2147483647L) return false;
  *node = static_cast<int>(n);
  p = end;
  for (int k = 0; k < nv; ++k) {
    // Each strtod resumes where the previous number stopped. Text after the last wanted value is
    // ignored, and nv of 0 tests the leading integer alone. A line that fails may already have
    // changed node and some of v, so callers use them only after true.
    const double x = std::strtod(p, &end);
    if (end == p) return false;
    v[k] = static_cast<Real>(x);
    p = end;
  }
  return true;
}

// The line with a blank before every "-" from the third character on that
// follows a digit.
std::string repaired(const std::string& line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    // The digit test leaves exponents alone: "1.5E-03" stays as it is, while "0.12-0.34" becomes
    // "0.12 -0.34".
    if (i >= 2 && line[i] == '-' && line[i - 1] >= '0' && line[i - 1] <= '9') out += ' ';
    out += line[i];
  }
  return out;
}

}  // namespace

// Hands rows to each in a single pass. The keys array must end with a null pointer and nv may be
// at most 6, the size of v. The pointer given to each is to a buffer the next line overwrites, so
// values must be copied there. Node numbers are passed on unchecked, zero and negative ones
// included.
int trn_scan_listing(FILE* fp, const char* const* keys, int nv, bool repair,
                     const std::function<void(int, const double*)>& each) {
  LineIn in(fp);
  double v[6];
  int node = 0;
  bool in_block = false;
  while (in.next()) {
    if (!in_block) {
      for (const char* const* k = keys; *k != nullptr && !in_block; ++k)
        in_block = header(in.text, *k, false);
      continue;
    }
    if (data_line(in.text, nv, &node, v)) {
      each(node, v);
      continue;
    }
    // The block ends here; the line is not looked at as a header.
    in_block = false;
    if (repair && data_line(repaired(in.text), nv, &node, v)) each(node, v);
  }
  // getline returns -1 both at the end of the file and on a read error; ferror tells them apart.
  // Rows handed out before an error are not taken back.
  return std::ferror(fp) ? 0 : 1;
}

// Reads the listing twice: first for its largest node number, then to store rows by slot. On
// success values has num_slots entries, and an empty entry means that no row was stored for that
// slot.
int trn_read_listing(FILE* fp, const TrnListing& l, int largest_node, int num_slots,
                     const std::function<int(int)>& slot_of, std::vector<std::vector<float>>* values) {
  const char* key = l.key;
  const int nv = l.nv;
  LineIn in(fp);
  int largest = -1;
  float v[6];
  int node = 0;
  bool in_block = false;
  while (in.next()) {
    if (!in_block) {
      in_block = header(in.text, key, l.exact_header);
      continue;
    }
    if (data_line(in.text, nv, &node, v)) {
      if (node > largest) largest = node;
    } else {
      in_block = false;
    }
  }
  // This stands before values is touched, so a refused listing leaves the caller's vector as it
  // was.
  if (largest > largest_node) {
    utl_echo("Maximum node id's differ in .cdb and .%s files\n", l.ext);
    if (l.refuse_larger) return 0;
  }
  // Besides going back to the start, rewind clears the end-of-file state the first pass left.
  std::rewind(fp);
  values->assign(static_cast<size_t>(num_slots), {});
  // Takes the row last parsed into v. Nodes whose slot is out of range are dropped, and a repeated
  // node keeps its last row.
  auto store = [&](int n) {
    const int slot = slot_of(n);
    if (slot >= 0 && slot < num_slots) (*values)[static_cast<size_t>(slot)].assign(v, v + nv);
  };
  int missing = -1, expected = 0, scanned = 0;
  bool after_data = false;
  in_block = false;
  bool page_done = false;
  while (in.next()) {
    // Peeks at the leading number of the line after a data row, using w so that v is not
    // disturbed; the same line is then handled normally below.
    if (after_data) {
      ++expected;
      int n = 0;
      float w[6];
      if (data_line(in.text, 0, &n, w)) scanned = n;
      if (scanned != expected) {
        // A jump counts once whatever its width: after node 3, a line for node 7 meets expected 4,
        // adds one and moves expected to 7. In a listing that begins 1, 2 the first comparison is
        // 1 against 2, which lifts missing from -1 to 0.
        ++missing;
        expected = scanned;
      }
      after_data = false;
    }
    if (!in_block) {
      if (header(in.text, key, l.exact_header)) {
        in_block = true;
        page_done = false;
      }
      continue;
    }
    if (page_done) continue;
    if (data_line(in.text, nv, &node, v)) {
      store(node);
      scanned = node;
      after_data = true;
      continue;
    }
    const std::string fixed = repaired(in.text);
    if (data_line(fixed, nv, &node, v)) {
      store(node);
      scanned = node;
      after_data = true;
    }
    // The block ends here; lines up to the next header are passed over.
    in_block = false;
  }
  if (l.count_gaps && missing != 0) utl_echo("Possibly (%d) missing %s values\n", missing, l.what);
  return 1;
}

// Returns 0 with out untouched when no listing opens or the reading is refused. The out array
// needs num_node entries, since it is indexed by slot.
int Trn_AnsysDisplacement(const char* deck, int num_node, HashTable node_table, DspInfo* out) {
  FILE* fp = open_listing(deck, "dsp", "displacement");
  if (fp == nullptr) return 0;
  std::vector<std::vector<float>> values;
  const TrnListing l{"UX", "dsp", "displacement", 3, false, true, true};
  const int ok = trn_read_listing(fp, l, num_node, num_node, [&](int n) { return HashRetrieve(node_table, n); },
                                  &values);
  std::fclose(fp);
  if (!ok) return 0;
  for (int i = 0; i < num_node; ++i) {
    const std::vector<float>& v = values[static_cast<size_t>(i)];
    // Slots without a row keep whatever the caller put in out.
    if (v.empty()) continue;
    out[i].node = i;
    for (int c = 0; c < 3; ++c) out[i].disp[c] = v[c];
  }
  return 1;
}

int Trn_AnsysStress(const char* deck, int num_node, const NodeInfo* nodes, HashTable node_table,
                    int num_elem, const ElemInfo* elems, StressInfo* out) {
  FILE* fp = open_listing(deck, "str", "stress");
  if (fp == nullptr) return 0;
  std::vector<std::vector<float>> values;
  const TrnListing l{"SX", "str", "stress", 6, false, true, true};
  const int ok = trn_read_listing(fp, l, num_node, num_node, [&](int n) { return HashRetrieve(node_table, n); },
                                  &values);
  std::fclose(fp);
  if (!ok) return 0;
  // Runs before the copy below, so filled mid-side nodes reach out like listed ones. Passing false
  // leaves a node unfilled unless both its edge ends have values.
  trn_midside_average(num_node, nodes, num_elem, elems, false, &values);
  for (int i = 0; i < num_node; ++i) {
    const std::vector<float>& v = values[static_cast<size_t>(i)];
    if (v.empty()) continue;
    out[i].node = i;
    // The listing's SYZ and SXZ change places: XZ fifth, YZ sixth.
    const int from[] = {0, 1, 2, 3, 5, 4};
    // With from[4] = 5, stress[4] takes the sixth listing column and stress[5] the fifth.
    for (int c = 0; c < 6; ++c) out[i].stress[c] = v[from[c]];
  }
  return 1;
}

// Fills empty entries of mid-side nodes with the mean of their edge's two end nodes, in place.
// Entries that already hold values are kept. The vector needs num_slots entries, and the filled
// ones used here must hold six values.
void trn_midside_average(int num_slots, const NodeInfo* nodes, int num_elem, const ElemInfo* elems,
                         bool missing_as_zero, std::vector<std::vector<float>>* values) {
  // Mid-side node -> (element, position) of quadratic elements; the last
  // element wins.
  struct Edge {
    int pos, a, b;
  };
  // Positions are zero-based indices into the element's node list: {4, 0, 1} says the node at
  // position 4 lies between those at 0 and 1. The counts in the switch below must match the table
  // lengths.
  static const Edge tet[] = {{4, 0, 1}, {5, 1, 2}, {6, 2, 0}, {7, 0, 3}, {8, 1, 3}, {9, 2, 3}};
  static const Edge pyr[] = {{5, 0, 1},  {6, 1, 2},  {7, 2, 3},  {8, 3, 0},
                             {9, 0, 4},  {10, 1, 4}, {11, 2, 4}, {12, 3, 4}};
  static const Edge wedge[] = {{6, 0, 1},  {7, 1, 2},  {8, 2, 0},  {9, 3, 4},  {10, 4, 5},
                               {11, 5, 3}, {12, 0, 3}, {13, 1, 4}, {14, 2, 5}};
  static const Edge brick[] = {{8, 0, 1},  {9, 1, 2},  {10, 2, 3}, {11, 3, 0},
                               {12, 4, 5}, {13, 5, 6}, {14, 6, 7}, {15, 7, 4},
                               {16, 0, 4}, {17, 1, 5}, {18, 2, 6}, {19, 3, 7}};
  const int num_node = num_slots;
  // The stored Edge pointers stay valid after the element loop because the tables are static.
  std::vector<std::pair<int, const Edge*>> mid(static_cast<size_t>(num_node), {-1, nullptr});
  for (int e = 0; e < num_elem; ++e) {
    const Edge* edges = nullptr;
    int n = 0;
    switch (elems[e].type) {
      case 10: edges = tet; n = 6; break;
      case 13: edges = pyr; n = 8; break;
      case 15: edges = wedge; n = 9; break;
      case 20: edges = brick; n = 12; break;
      default: break;
    }
    for (int k = 0; k < n; ++k) {
      const int slot = elems[e].n[edges[k].pos];
      if (slot >= 0 && slot < num_node) mid[static_cast<size_t>(slot)] = {e, &edges[k]};
    }
  }
  for (int i = 0; i < num_node; ++i) {
    std::vector<float>& v = (*values)[static_cast<size_t>(i)];
    if (!v.empty() || nodes[i].node == -1 || mid[static_cast<size_t>(i)].second == nullptr) continue;
    const ElemInfo& e = elems[mid[static_cast<size_t>(i)].first];
    const Edge* edge = mid[static_cast<size_t>(i)].second;
    const int a = e.n[edge->a], b = e.n[edge->b];
    if (a < 0 || b < 0 || a >= num_node || b >= num_node) continue;
    const std::vector<float>& va = (*values)[static_cast<size_t>(a)];
    const std::vector<float>& vb = (*values)[static_cast<size_t>(b)];
    // With ends of 10 and 20 the result is 15. If the second end is empty, missing_as_zero gives
    // 5, and without it the node stays empty; two empty ends give zeros under missing_as_zero.
    if (!missing_as_zero && (va.empty() || vb.empty())) continue;
    v.assign(6, 0.0f);
    for (int c = 0; c < 6; ++c)
      v[static_cast<size_t>(c)] = 0.5f * ((va.empty() ? 0.0f : va[static_cast<size_t>(c)]) +
                                          (vb.empty() ? 0.0f : vb[static_cast<size_t>(c)]));
  }
}
