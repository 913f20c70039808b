// NASTRAN bulk data as a neutral mesh: GRID and GRID* points placed in the
// basic system through the deck's CORD2R and CORD2C systems, and CPENTA,
// CHEXA and CTETRA elements. A stress listing beside the deck becomes a
// nodal stress response file. The deck is read and checked whole before
// the first line is written; a deck refused leaves the neutral mesh empty,
// after a line naming the deck and its line.
#include "qem/Trn/trn_nastran.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Trn/trn_ansys_parts.h"
#include "qem/Trn/qemtrn.h"
#include "qem/Trn/trn_ansys_loads.h"
#include "qem/Trn/trn_fields.h"
#include "qem/Trn/trn_deck_lines.h"

namespace {

// The longest deck line (without its end) taken.
const size_t kLine = 254;

// The entry's name field turned to upper case, as every test sees it.
void upper_name(const std::string& line, std::string* out) {
  std::string& s = *out;
  s = line;
  // The rest of the line keeps its case. The first eight characters cover the tests made on this
  // copy: the entry names, the C of CORD2C and the "*" of a large-field name.
  for (size_t i = 0; i < s.size() && i < 8; ++i) s[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
}

// A line shorter than p compares unequal, so a short or empty line is simply no match and needs no
// length test first.
bool starts(const std::string& s, const char* p) { return s.compare(0, std::strlen(p), p) == 0; }

// Whether a line continues the entry before it: a "+" or "*" first, or a
// blank name field on a line that is not empty.
bool continues(const std::string& s) {
  if (s.empty()) return false;
  if (s[0] == '+' || s[0] == '*') return true;
  if (s.find_first_not_of(" \t") == std::string::npos) return false;
  // The index counts from 0, so 8 is column 9, the first after the name field. Eight blanks and
  // then "7" continue the entry; seven blanks and then "7" do not.
  return s.find_first_not_of(" \t") >= 8;
}

// What one reading of the deck gathers. node_lines runs parallel to nodes and elem_lines to elems,
// so the checks made after the reading can still name the line an entry began on; push to both or
// to neither.
struct Deck {
  explicit Deck(TrnDeckLines* l) : in(l) {}
  TrnDeckLines* in;
  std::map<int, CoordInfo> systems;  // by CID; undefined ones below the largest are basic
  int largest_cid = 0;
  std::vector<NodeInfo> nodes;       // reading order
  std::vector<int> node_lines;
  std::vector<ElemInfo> elems;       // reading order
  std::vector<int> elem_lines;
  int max_node = 0;

  // Columns count from 1. A refusal names the line current at the call, which is the continuation
  // once need() has moved on to it. The comparison with 0 turns the refusal's result into the bool
  // returned here.
  bool int_at(const std::string& s, int col, int width, const char* what, int* v) {
    if (trn_int_field(s, col, width, v)) return true;
    return in->refuse_at(in->line(), std::string(what) + " is not an integer") >= 0;
  }
  bool real_at(const std::string& s, int col, int width, const char* what, double* v) {
    if (trn_real_field(s, col, width, v)) return true;
    return in->refuse_at(in->line(), std::string(what) + " is not a number") >= 0;
  }
};

// ---- coordinate systems

bool cord2(Deck& d, const std::string& s) {
  // Taken before the continuation is read, so that a refusal over the three points names the line
  // the entry starts on.
  const int line = d.in->line();
  int cid = 0;
  if (!d.int_at(s, 7, 10, "the system number", &cid)) return false;
  if (cid < 0) return d.in->refuse_at(line, trn_say("negative coordinate system number %d", cid)) >= 0;
  const int type = s.size() > 5 && s[5] == 'C' ? 1 : 0;
  double a[3], b[3], c[3];
  // A fills the fields at columns 25, 33 and 41 and B those at 49, 57 and 65. C follows on the
  // next line at columns 9, 17 and 25.
  for (int k = 0; k < 3; ++k)
    if (!d.real_at(s, 25 + 8 * k, 8, "a point A coordinate", &a[k]) ||
        !d.real_at(s, 49 + 8 * k, 8, "a point B coordinate", &b[k]))
      return false;
  if (!d.in->need("a coordinate system (its continuation)")) return false;
  const std::string cont = d.in->text();
  for (int k = 0; k < 3; ++k)
    if (!d.real_at(cont, 9 + 8 * k, 8, "a point C coordinate", &c[k])) return false;
  CoordInfo sys{};
  if (!trn_nastran_system(type, a, b, c, &sys))
    return d.in->refuse_at(line, trn_say("coordinate system %d: its points A, B and C are collinear", cid)) >= 0;
  // A later entry with the same number replaces the earlier one. As all systems are stored before
  // the first grid is read, the last definition then holds for the whole deck.
  d.systems[cid] = sys;
  d.largest_cid = std::max(d.largest_cid, cid);
  return true;
}

// ---- grids and elements

bool grid(Deck& d, const std::string& s, bool large) {
  const int line = d.in->line();
  // One width places all the fields. With 8 the number, system, X and Y start at columns 9, 17, 25
  // and 33, and Z at 41 of the same line; with 16 they start at 9, 25, 41 and 57, and Z moves to
  // column 9 of the continuation.
  const int w = large ? 16 : 8;
  int id = 0, cp = 0;
  double x[3] = {0, 0, 0};
  if (!d.int_at(s, 9, w, "the grid number", &id) || !d.int_at(s, 9 + w, w, "the grid's system", &cp) ||
      !d.real_at(s, 9 + 2 * w, w, "a grid coordinate", &x[0]) ||
      !d.real_at(s, 9 + 3 * w, w, "a grid coordinate", &x[1]))
    return false;
  if (large) {
    if (!d.in->need("a GRID* entry (its continuation)")) return false;
    if (!d.real_at(d.in->text(), 9, 16, "a grid coordinate", &x[2])) return false;
  } else if (!d.real_at(s, 41, 8, "a grid coordinate", &x[2])) {
    return false;
  }
  if (id < 1) return d.in->refuse_at(line, trn_say("grid number %d below 1", id)) >= 0;
  if (cp < 0) return d.in->refuse_at(line, trn_say("negative coordinate system number %d", cp)) >= 0;
  // This needs largest_cid to be final, which the first pass of read_deck sees to. In a deck
  // defining only system 3, a grid naming 4 is refused, while one naming 2 passes and keeps its
  // coordinates as read.
  if (cp > d.largest_cid)
    return d.in->refuse_at(line, trn_say("grid %d names coordinate system %d, which the deck does not define", id, cp)) >= 0;
  NodeInfo n{id, -1, x[0], x[1], x[2]};
  // A grid in system 0 normally finds no entry here, and its coordinates are then already basic
  // ones.
  auto sys = d.systems.find(cp);
  if (sys != d.systems.end()) {
    double out[3];
    trn_nastran_place(sys->second, x, out);
    n.x = out[0];
    n.y = out[1];
    n.z = out[2];
  }
  d.nodes.push_back(n);
  d.node_lines.push_back(line);
  d.max_node = std::max(d.max_node, id);
  return true;
}

// EID, PID and G1 to G6 of an element entry's first line.
bool element_head(Deck& d, const std::string& s, int* eid, int* g) {
  // The property number must read as an integer, but it goes no further: the element does not keep
  // it.
  int pid = 0;
  if (!d.int_at(s, 9, 8, "the element number", eid) || !d.int_at(s, 17, 8, "the property number", &pid))
    return false;
  for (int k = 0; k < 6; ++k)
    if (!d.int_at(s, 25 + 8 * k, 8, "a grid of the element", &g[k])) return false;
  return true;
}

// kind is the largest node count the entry can have: 6, 8 or 10. The type stored may be smaller,
// since a CHEXA can turn out to be a pyramid and a CTETRA may have its four corners alone.
// Continuation lines are consumed here, so read_deck goes on at the next entry.
bool element(Deck& d, const std::string& s, int kind) {
  const int line = d.in->line();
  ElemInfo e{};
  // The zeros matter for a CTETRA: a fifth or sixth grid other than 0 shows mid-side grids.
  int g[10] = {0};
  if (!element_head(d, s, &e.num, g)) return false;  // columns 9 to 72
  if (kind == 8) {
    // CHEXA: the next line continues it with G7 and G8.
    if (!d.in->need("a CHEXA entry (its continuation)")) return false;
    const std::string cont = d.in->text();
    if (!d.int_at(cont, 9, 8, "a grid of the element", &g[6]) || !d.int_at(cont, 17, 8, "a grid of the element", &g[7]))
      return false;
    e.type = 8;
    std::copy(g, g + 8, e.n);
    // An upper face drawn together into one grid makes a pyramid. Grids 1 2 3 4 9 9 9 9 become
    // type 5 with nodes 1 2 3 4 9; the repeats stay in e.n beyond ncnt, where check_mesh does not
    // look.
    if (g[5] == g[4] && g[6] == g[4] && g[7] == g[4]) {
      e.type = 5;
    } else if (g[4] != g[5] && g[5] == g[6]) {
      std::printf("collapsed brick forms wedge - not handled yet\n");
    }
  } else if (kind == 10) {
    // CTETRA: ten grids when a continuation follows, else the four corners.
    bool more = trn_field(s, 73, 8).find_first_not_of(" \t") != std::string::npos;
    if (more) {
      if (!d.in->need("a CTETRA entry (its continuation)")) return false;
    } else {
      // With columns 73 to 80 blank, only the next line can tell whether the entry goes on. The
      // end of the deck (0) is no error here and leaves a tetrahedron of four corners.
      const int r = d.in->next();
      if (r < 0) return false;
      if (r > 0) {
        more = continues(d.in->text());
        // The line belongs to the next entry, so it is held for the loop in read_deck; otherwise
        // the entry after a four-node tetrahedron would be lost.
        if (!more) d.in->hold();
      }
    }
    if (more) {
      const std::string cont = d.in->text();
      for (int k = 6; k < 10; ++k)
        if (!d.int_at(cont, 9 + 8 * (k - 6), 8, "a grid of the element", &g[k])) return false;
      // ring[k] is the deck position of the grid stored at k. The corners, deck positions 0 to 3,
      // land at 0, 2, 4 and 9 with the mid-side grids between them. from_ring in Trn_NastranStress
      // is the inverse, so the two tables must change together.
      static const int ring[10] = {0, 4, 1, 5, 2, 6, 7, 8, 9, 3};
      e.type = 10;
      for (int k = 0; k < 10; ++k) e.n[k] = g[ring[k]];
    } else if (g[4] != 0 || g[5] != 0) {
      return d.in->refuse_at(line, trn_say("element %d: a CTETRA with mid-side grids needs its continuation", e.num)) >= 0;
    } else {
      e.type = 4;
      std::copy(g, g + 4, e.n);
    }
  } else {
    e.type = 6;
    std::copy(g, g + 6, e.n);
  }
  // The type doubles as the node count: 4, 5, 6, 8 or 10. Later loops over e.n stop at ncnt.
  e.ncnt = e.type;
  d.elems.push_back(e);
  d.elem_lines.push_back(line);
  return true;
}

// Grid numbers sorted with their positions in reading order.
std::vector<std::pair<int, int>> sorted_grids(const NodeInfo* nodes, int count) {
  std::vector<std::pair<int, int>> v(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) v[static_cast<size_t>(i)] = {nodes[i].node, i};
  // Pairs sort by number and then by position, so equal numbers end up side by side, which is what
  // check_mesh looks for.
  std::sort(v.begin(), v.end());
  return v;
}

// Positions start at 0, so the probe (id, -1) sorts before any real pair of that number, and the
// search lands on the first one. With 10 and 20 defined, asking for 15 lands on 20, whose number
// differs, and gives -1.
int position_of(const std::vector<std::pair<int, int>>& sorted, int id) {
  auto it = std::lower_bound(sorted.begin(), sorted.end(), std::make_pair(id, -1));
  return it != sorted.end() && it->first == id ? it->second : -1;
}

// Every grid once, and every grid an element names defined.
bool check_mesh(Deck& d, const std::vector<std::pair<int, int>>& sorted) {
  for (size_t i = 1; i < sorted.size(); ++i)
    if (sorted[i].first == sorted[i - 1].first) {
      // The refusal points at the repeated entry and mentions the line of the earlier one in its
      // text.
      const int later = std::max(sorted[i].second, sorted[i - 1].second);
      const int first = std::min(sorted[i].second, sorted[i - 1].second);
      return d.in->refuse_at(d.node_lines[static_cast<size_t>(later)],
                          trn_say("grid %d defined again (first at line %d)", sorted[i].first,
                              d.node_lines[static_cast<size_t>(first)])) >= 0;
    }
  for (size_t i = 0; i < d.elems.size(); ++i) {
    const ElemInfo& e = d.elems[i];
    for (int k = 0; k < e.ncnt; ++k)
      if (position_of(sorted, e.n[k]) < 0)
        return d.in->refuse_at(d.elem_lines[i], trn_say("element %d names grid %d, which the deck does not define", e.num, e.n[k])) >= 0;
  }
  return true;
}


// Two passes over the deck, then the checks that need all of it: a grid may come after the
// elements that name it, so names are looked up only at the end.
bool read_deck(Deck& d) {
  TrnDeckLines& in = *d.in;
  // The coordinate systems first (a system applies to the grids before
  // it), with the grids and elements counted.
  std::string s;
  // These counts only size the reserves below. The vectors grow as needed, so a count that is too
  // high or too low does no harm to the result.
  size_t grids = 0, elements = 0;
  for (int r; (r = in.next()) != 0;) {
    if (r < 0) return false;
    upper_name(in.text(), &s);
    if (starts(s, "GRID")) ++grids;
    if (starts(s, "CPENTA") || starts(s, "CHEXA") || starts(s, "CTETRA")) ++elements;
    // This test must come before cord2, whose columns hold for fields eight wide.
    if (starts(s, "CORD2") && s.size() > 6 && s[6] == '*')
      return in.refuse_at(in.line(), "large-field coordinate systems are not read") >= 0;
    if (starts(s, "CORD2") && !cord2(d, s)) return false;
  }
  if (!in.rewind()) return false;
  d.nodes.reserve(grids);
  d.node_lines.reserve(grids);
  d.elems.reserve(elements);
  d.elem_lines.reserve(elements);
  for (int r; (r = in.next()) != 0;) {
    if (r < 0) return false;
    upper_name(in.text(), &s);
    bool ok = true;
    if (starts(s, "GRID ")) ok = grid(d, s, false);
    else if (starts(s, "GRID*")) ok = grid(d, s, true);
    else if ((starts(s, "CPENTA") || starts(s, "CHEXA") || starts(s, "CTETRA")) && s.find('*') < 8)
      return in.refuse_at(in.line(), "large-field element entries are not read") >= 0;
    else if (starts(s, "CPENTA")) ok = element(d, s, 6);
    else if (starts(s, "CHEXA")) ok = element(d, s, 8);
    else if (starts(s, "CTETRA")) ok = element(d, s, 10);
    if (!ok) return false;
  }
  if (d.elems.empty()) return in.refuse_at(in.line(), "no element to translate") >= 0;
  return check_mesh(d, sorted_grids(d.nodes.data(), static_cast<int>(d.nodes.size())));
}

}  // namespace

int MakeTransMatrix(const double base[3][3], const double next[3][3], double trans[3][3]) {
  double cof[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Taking the next two indices in a circle builds the sign into the cofactor. For i = 0, j =
      // 1 it gives base[1][2] * base[2][0] - base[1][0] * base[2][2], already the negated minor.
      const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      cof[i][j] = base[i1][j1] * base[i2][j2] - base[i1][j2] * base[i2][j1];
    }
  const double det = base[0][0] * cof[0][0] + base[0][1] * cof[0][1] + base[0][2] * cof[0][2];
  // Tested before trans is written, so a failure leaves the caller's matrix alone. The second test
  // also catches a determinant that is not a number.
  if (det == 0.0 || !std::isfinite(det)) return 0;
  // inverse = transpose of the cofactors / det; trans = (inverse x next)^T.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += cof[k][i] / det * next[k][j];
      // cof[k][i] / det is element (i, k) of the inverse, and storing at [j][i] does the
      // transposing. With the identity as base, trans is next with rows and columns exchanged.
      trans[j][i] = sum;
    }
  return 1;
}

int trn_nastran_system(int type, const double a[3], const double b[3], const double c[3], CoordInfo* sys) {
  double z[3], ac[3], y[3], x[3];
  for (int k = 0; k < 3; ++k) {
    z[k] = b[k] - a[k];
    ac[k] = c[k] - a[k];
  }
  auto cross = [](const double* p, const double* q, double* r) {
    r[0] = p[1] * q[2] - p[2] * q[1];
    r[1] = p[2] * q[0] - p[0] * q[2];
    r[2] = p[0] * q[1] - p[1] * q[0];
  };
  // y is square to both the z axis and the line from A to C, and x = y cross z completes a
  // right-handed set. C need not lie on the x axis: with A (0,0,0), B (0,0,1) and C (1,0,5), y is
  // (0,1,0) and x is (1,0,0).
  cross(z, ac, y);
  cross(y, z, x);
  double rows[3][3];
  double* axes[3] = {x, y, z};
  for (int r = 0; r < 3; ++r) {
    const double len = std::sqrt(axes[r][0] * axes[r][0] + axes[r][1] * axes[r][1] + axes[r][2] * axes[r][2]);
    // Collinear points give a zero y, and A equal to B gives a zero z. Writing the test as !(len >
    // 0) also stops a length that is not a number, before the division.
    if (!(len > 0) || !std::isfinite(len)) return 0;
    for (int k = 0; k < 3; ++k) rows[r][k] = axes[r][k] / len;
  }
  static const double identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // Filled apart from *sys, which is assigned only after the last step that can fail, so a return
  // of 0 leaves it unchanged.
  CoordInfo s{};
  s.type = type;
  if (!MakeTransMatrix(identity, rows, s.trans)) return 0;
  for (int k = 0; k < 3; ++k) s.origin[k] = a[k];
  *sys = s;
  return 1;
}

// Cylindrical coordinates (radius, angle in degrees, height) become rectangular ones in the
// system's own axes before the rotation and shift. For example (2, 90, 5) becomes (0, 2, 5) up to
// rounding, and an origin of (1, 0, 0) with unrotated axes then gives (1, 2, 5).
void trn_nastran_place(const CoordInfo& sys, const double x[3], double out[3]) {
  double local[3] = {x[0], x[1], x[2]};
  if (sys.type == 1) {
    const double pi = 3.141592653589793, t = x[1] * pi / 180.0;
    local[0] = x[0] * std::cos(t);
    local[1] = x[0] * std::sin(t);
  }
  for (int i = 0; i < 3; ++i)
    out[i] = sys.trans[i][0] * local[0] + sys.trans[i][1] * local[1] + sys.trans[i][2] * local[2] + sys.origin[i];
}

int Trn_NastranStress(const char* fbase, int cure, int curn, const ElemInfo* elem_info, const NodeInfo* node_info,
                      int max_node) {
  const std::string base = fbase ? fbase : "";
  // The suffixes are added to fbase as it stands: "part" gives "part.str" here and
  // "part_res_str.mrp" below.
  const std::string name = base + ".str";
  std::printf("Opening %s for stress results\n", name.c_str());
  FILE* fp = std::fopen(name.c_str(), "r");
  if (!fp) return 0;
  const std::vector<std::pair<int, int>> sorted = sorted_grids(node_info, curn);
  std::vector<std::vector<float>> values;
  const TrnListing listing{"SX", "str", "stress", 6, false, false, false};
  // The listing names nodes by grid number, while values is indexed by position in node_info. The
  // lambda translates between them and gives -1 for a number the mesh does not have.
  trn_read_listing(fp, listing, max_node, curn, [&](int n) { return position_of(sorted, n); }, &values);
  std::fclose(fp);
  // The elements by node position, tetrahedra corners first, for the
  // mid-side means; in the mesh block the orders of their first flavour
  // give back the neutral mesh's node orders.
  std::vector<ElemInfo> by_position(elem_info, elem_info + cure), corners_first(elem_info, elem_info + cure);
  static const int from_ring[10] = {0, 2, 4, 9, 1, 3, 5, 6, 7, 8};
  for (int i = 0; i < cure; ++i) {
    // Both copies put tetrahedra corners first, but c keeps grid numbers for the mesh block while
    // p holds positions, which index node_info and values. Slots of p beyond the node count hold
    // -1.
    ElemInfo& c = corners_first[static_cast<size_t>(i)];
    c.flavor = 1;
    if (c.type == 10)
      for (int k = 0; k < 10; ++k) c.n[k] = elem_info[i].n[from_ring[k]];
    ElemInfo& p = by_position[static_cast<size_t>(i)];
    for (int k = 0; k < 10; ++k) p.n[k] = k < c.ncnt ? position_of(sorted, c.n[k]) : -1;
    p.type = c.type;
  }
  // This has to follow the reading of the listing and come before the values are written out, as
  // it works on values in place.
  trn_midside_average(curn, node_info, cure, by_position.data(), true, &values);
  const std::vector<NodeInfo> nodes(node_info, node_info + curn);
  const std::vector<ElemInfo> none;
  const TrnAnsysMesh mesh{&nodes, &corners_first, &none, curn};
  std::string text = trn_response_mesh_block(mesh, "%+ nodal stress results\n", 6, "%d %g %g %g\n");
  text += "20  21  22  23  24  25\n";
  // Going through sorted writes the nodes by increasing grid number; g.second leads back to the
  // values, which lie in reading order.
  for (const auto& g : sorted) {
    const std::vector<float>& v = values[static_cast<size_t>(g.second)];
    // The listing's last two columns change places: XZ before YZ. A node
    // without values is written with flag 0.
    if (v.empty())
      trn_add(&text, "%d  %d  %g  %g  %g  %g  %g  %g\n", g.first, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    else
      trn_add(&text, "%d  %d  %g  %g  %g  %g  %g  %g\n", g.first, 1, double(v[0]), double(v[1]), double(v[2]),
              double(v[3]), double(v[5]), double(v[4]));
  }
  const std::string out = base + "_res_str.mrp";
  std::printf("Saving stress to mrp file: %s\n", out.c_str());
  return trn_write_file(out, text, true);
}

int Trn_NastranToConn(FILE* fdi, FILE* fdo, const char* fname) {
  TrnDeckLines lines(fdi, fname, "NASTRAN deck", kLine);
  // Deck keeps a pointer to lines, so lines is declared first and outlives it.
  Deck d(&lines);
  if (!read_deck(d)) return 0;
  if (!trn_write_conn(lines, fdo, trn_conn_text(d.elems, d.nodes, d.max_node))) return 0;
  // The stress listing is optional: the mesh stands without it.
  if (fname && *fname)
    Trn_NastranStress(fname, static_cast<int>(d.elems.size()), static_cast<int>(d.nodes.size()), d.elems.data(),
                      d.nodes.data(), d.max_node);
  // The result of the stress step is not looked at: 1 says that the mesh was written, whether or
  // not a response file was.
  return 1;
}
