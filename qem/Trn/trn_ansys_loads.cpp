// Loads of an ANSYS deck: BFUNIF, BF, D, F and SFE records, then the
// response files that carry them with the deck's solid mesh.
#include "qem/Trn/trn_ansys_loads.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>

#include "Trn/trn_ansys_parts.h"
#include "Trn/trn_scan.h"

namespace {

// Gathers the load and material records of a deck and writes them as response files and material
// tables. Deck lines go through trn_ansys_load_line into a shared TrnAnsysLoads; when a line
// leaves wants_values set, the next line belongs to trn_ansys_load_values. Once the mesh is known,
// trn_ansys_resolve_loads turns pressures on element faces into corner nodes, and it has to
// succeed before trn_ansys_write_loads reads those corners. Result listings and material tables
// are written by calls of their own. Node lookups rest on the mesh's nodes being in ascending
// number.
struct Words {
  std::vector<std::string> w;
  explicit Words(const std::string& s) {
    size_t at = 0;
    while (at < s.size()) {
      while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
      const size_t b = at;
      while (at < s.size() && s[at] != ' ' && s[at] != '\t') ++at;
      if (at > b) w.push_back(s.substr(b, at - b));
    }
  }
  // The whole word must be an integer: "12" is taken, "12a" and "1.5" are refused, and so is a
  // value beyond 2147483647 either way. On false the caller's *v is left as it was.
  bool int_at(size_t i, int* v) const {
    if (i >= w.size()) return false;
    char* end = nullptr;
    const long x = std::strtol(w[i].c_str(), &end, 10);
    if (*end || end == w[i].c_str() || x < -2147483647L || x > 2147483647L) return false;
    *v = static_cast<int>(x);
    return true;
  }
  // Looser than int_at: the number at the front of the word counts and what follows it is ignored.
  // A word without a leading number and a NaN are refused, with *v untouched.
  bool real_at(size_t i, double* v) const {
    if (i >= w.size()) return false;
    char* end = nullptr;
    const double x = std::strtod(w[i].c_str(), &end);
    if (end == w[i].c_str() || x != x) return false;
    *v = x;
    return true;
  }
};

// A text shorter than p gives false, since compare stops at the text's end and then finds the
// lengths different.
bool starts(const std::string& s, const char* p) { return s.compare(0, std::strlen(p), p) == 0; }

// One face of an element shape: its corners as positions in the element's node list. A count of 0
// marks a face number the shape does not have.
struct FaceRow {
  int count;
  int pos[4];  // 1-based
};
// Rows are taken by face number minus 1, so face 3 of a brick is the third row, positions 2 3 7 6.
const FaceRow brick_face[6] = {{4, {2, 1, 4, 3}}, {4, {1, 2, 6, 5}}, {4, {2, 3, 7, 6}},
                               {4, {3, 4, 8, 7}}, {4, {4, 1, 5, 8}}, {4, {5, 6, 7, 8}}};
const FaceRow pyr_face[6] = {{4, {2, 1, 4, 3}}, {3, {1, 2, 5}}, {3, {2, 3, 5}},
                             {3, {3, 4, 5}},    {3, {4, 1, 5}}, {0, {0}}};
// Face numbers 4 and 5 both lead to corners 3 1 4; only 6 has no corners.
const FaceRow tet_face[6] = {{3, {2, 1, 3}}, {3, {1, 2, 4}}, {3, {2, 3, 4}},
                             {3, {3, 1, 4}}, {3, {3, 1, 4}}, {0, {0}}};
// Positions of the eight-node layout a wedge is formed from; they reach
// the stored six nodes through the collapse 1 2 3 3 4 5 6 6.
const FaceRow penta_face[6] = {{3, {2, 1, 3}}, {4, {1, 2, 6, 5}}, {4, {2, 3, 7, 6}},
                               {0, {0}},       {4, {3, 1, 5, 7}}, {3, {5, 6, 7}}};
// Entry 0 fills the place so that positions can stay 1-based. Face 5 of a wedge, 3 1 5 7 in the
// eight-node layout, becomes 3 1 4 6 here.
const int wedge_collapse[9] = {0, 1, 2, 3, 3, 4, 5, 6, 6};


}  // namespace

// Binary search, so the nodes must be in ascending number; in any other order a node that is
// present may be missed. The neutral mesh reader uses it too, after sorting its nodes.
int trn_ansys_node_slot(const std::vector<NodeInfo>& nodes, int node) {
  auto it = std::lower_bound(nodes.begin(), nodes.end(), node,
                             [](const NodeInfo& n, int v) { return n.node < v; });
  return it != nodes.end() && it->node == node ? static_cast<int>(it - nodes.begin()) : -1;
}


namespace {

// "MPTEMP" and "MPDATA" records into the current table; false with the
// error set.
bool material_line(const std::string& text, TrnAnsysLoads* loads) {
  TrnScan s(text.c_str());
  std::string word, release, label;
  int len = 0, at = 0, mat = 0;
  // The last table is the one being filled. A new one is appended here when there is none yet or
  // the last has a negative tcnt.
  if (loads->tables.empty() || loads->tables.back().tcnt < 0) loads->tables.emplace_back();
  MatTemp& t = loads->tables.back();
  const bool temps = starts(text, "MPTEMP");
  // A record cut short is passed over, not refused: true without an error lets the deck reading go
  // on.
  if (!(s.word(&word) && s.word(&release) && s.int_(&len))) return true;
  // MPDATA carries a label and a material number between the length and the start position; MPTEMP
  // goes from the length straight to the position.
  if (!temps && !(s.word(&label) && s.int_(&mat))) return true;
  if (!s.int_(&at)) return true;
  // The first MPTEMP record of a table fixes its length. Later ones find temp filled and only
  // write their values into it.
  if (temps && t.temp.empty()) {
    // The length comes from the deck and sizes four arrays, so it is bounded before anything is
    // allocated.
    if (len < 1 || len > 100000) {
      loads->error = "material table of length " + std::to_string(len);
      return false;
    }
    t.temp.assign(static_cast<size_t>(len), 0.0);
    t.data.assign(static_cast<size_t>(len), 0.0);
    t.temp_set.assign(static_cast<size_t>(len), 0);
    t.data_set.assign(static_cast<size_t>(len), 0);
  }
  // Values are held against the temperatures by position, so they need a table that already has
  // temperatures and exactly the same length.
  if (!temps && (t.temp.empty() || len != static_cast<int>(t.temp.size()))) {
    loads->error = "material values without their temperatures";
    return false;
  }
  if (!temps) {
    t.id = mat;
    t.label = label;
  }
  double v = 0;
  // A record holds up to three values for consecutive positions: start 4 in a table of 6 fills
  // positions 4, 5 and 6. Fewer values end the loop early.
  for (int i = 0; i < 3 && s.real(&v); ++i) {
    // Widened before the addition, as a start position near the largest int would overflow when i
    // is added.
    const long long pos = static_cast<long long>(at) + i;
    if (pos < 1 || pos > static_cast<long long>(t.temp.size())) {
      loads->error = "material table position " + std::to_string(pos) + " outside its length";
      return false;
    }
    (temps ? t.temp : t.data)[static_cast<size_t>(pos - 1)] = v;
    (temps ? t.temp_set : t.data_set)[static_cast<size_t>(pos - 1)] = 1;
    // This is the last position written, not a count of values: a record starting at 4 with two
    // values leaves tcnt at 5.
    if (!temps) t.tcnt = static_cast<int>(pos);
  }
  if (temps) return true;
  if (std::find(loads->mat_ids.begin(), loads->mat_ids.end(), mat) == loads->mat_ids.end())
    loads->mat_ids.push_back(mat);
  // A complete table: the next record starts another.
  if (t.tcnt >= len) {
    t.tcnt = len;
    // Appending may move the tables in memory, so the reference t must not be used after this;
    // tcnt is settled first for that reason.
    loads->tables.emplace_back();
  }
  return true;
}

}  // namespace

// Records are told apart by their leading text; the blank in "BF ", "D " and "F " keeps longer
// command names out. A line of another kind, or one whose fields cannot be read, is passed over
// with true, so false always comes with error set.
bool trn_ansys_load_line(const std::string& text, int line, TrnAnsysLoads* loads) {
  (void)line;
  // Cleared for every line, so it is true afterwards only if this very line was a pressure record.
  loads->wants_values = false;
  if (starts(text, "MPTEMP") || starts(text, "MPDATA")) return material_line(text, loads);
  // An MP record stores nothing in loads. It is only scanned from its fourth word on, and more
  // than one number there brings the message.
  if (starts(text, "MP ")) {
    const Words w(text);
    double v = 0;
    int values = 0;
    for (size_t i = 3; i < w.w.size() && w.real_at(i, &v); ++i) ++values;
    if (values > 1) std::printf("polynomial data?\n");
    return true;
  }
  if (starts(text, "BFUNIF")) {
    const Words w(text);
    double v = 0;
    if (w.w.size() > 1 && w.w[1] != "TEMP") std::printf("%s not a temperature body force\n", w.w[1].c_str());
    // This value goes to every node without a BF temperature of its own; a later BFUNIF record
    // replaces it.
    if (w.real_at(2, &v)) loads->uniform = v;
    loads->temp_flag = true;
  } else if (starts(text, "BF ")) {
    const Words w(text);
    int node = 0;
    double v = 0;
    if (w.w.size() > 2 && w.w[2] != "TEMP") std::printf("%s not a temperature body force\n", w.w[2].c_str());
    if (w.int_at(1, &node) && w.real_at(3, &v)) loads->temps[node] = v;
    loads->temp_flag = true;
  } else if (starts(text, "D ") || starts(text, "F ")) {
    const bool force = text[0] == 'F';
    const Words w(text);
    int node = 0;
    double v = 0;
    (force ? loads->force_flag : loads->disp_flag) = true;
    // The flag above is already set, so an F record dropped here still calls for a force file. The
    // displacement file also needs a nonzero value.
    if (!w.int_at(1, &node) || w.w.size() < 4 || !w.real_at(3, &v)) return true;
    const std::string& label = w.w[2];
    // Two letters for each direction: k = 1 compares the label with characters 2 and 3, "FY" or
    // "UY". A label that matches none of the three stores nothing.
    const char* dirs = force ? "FXFYFZ" : "UXUYUZ";
    for (int k = 0; k < 3; ++k)
      if (label.size() == 2 && label[0] == dirs[2 * k] && label[1] == dirs[2 * k + 1]) {
        if (force) {
          // Indexing the map makes a missing entry with three zeros, so directions the deck does
          // not name stay 0.
          loads->force[node][static_cast<size_t>(k)] = v;
        } else {
          loads->disp[node][static_cast<size_t>(k)] = v;
          // Marks the direction as prescribed, which a value of 0 alone could not show. Both maps
          // get their entry together, and trn_ansys_write_loads counts on that when it looks up
          // disp_set with at().
          loads->disp_set[node][static_cast<size_t>(k)] = 1;
        }
      }
  } else if (starts(text, "SFE ")) {
    const Words w(text);
    int elem = 0, face = 0, key = 0;
    // Leaving before wants_values is set means that no values line is expected after such a
    // record.
    if (w.w.size() < 5 || w.w[3] != "PRES") return true;
    if (!w.int_at(1, &elem) || !w.int_at(2, &face) || !w.int_at(4, &key)) return true;
    loads->wants_values = true;
    if (face < 1 || face > 6) {
      loads->error = "pressure on face " + std::to_string(face) + ", outside 1 to 6";
      return false;
    }
    TrnAnsysPressure p;
    p.line = line;
    p.elem = elem;
    // With another key the record is still queued, so that trn_ansys_load_values can consume its
    // values line before dropping it.
    p.face = key == 1 ? face : -1;  // used only with key 1
    loads->pressures.push_back(p);
  }
  return true;
}

// Call this only right after trn_ansys_load_line has left wants_values true: it fills the last
// pressure, and back() needs the list not to be empty.
void trn_ansys_load_values(const std::string& text, TrnAnsysLoads* loads) {
  loads->wants_values = false;
  TrnAnsysPressure& p = loads->pressures.back();
  const Words w(text);
  // Reading ends at the first word that is not a number. Corners left without a value get 0 when
  // the faces are resolved.
  for (size_t i = 0; i < 4; ++i) {
    double v = 0;
    if (!w.real_at(i, &v)) break;
    p.values.push_back(v);
  }
  // Dropping these leaves only face numbers 1 to 6, which the table lookup in
  // trn_ansys_resolve_loads relies on.
  if (p.face < 0) loads->pressures.pop_back();
}

// Works on copies and replaces the list only when every pressure has passed, so after a failure
// loads still holds the unresolved records. A pressure whose element is neither a solid nor a
// surface element is dropped without a message.
bool trn_ansys_resolve_loads(const TrnAnsysMesh& mesh, TrnAnsysLoads* loads, int* line) {
  std::map<int, size_t> solids, surfs;
  // Walking backwards lets the earliest element win when a number occurs twice, since its index is
  // stored last.
  for (size_t i = mesh.elems->size(); i-- > 0;) solids[(*mesh.elems)[i].num] = i;
  for (size_t i = mesh.surfs->size(); i-- > 0;) surfs[(*mesh.surfs)[i].num] = i;
  std::vector<TrnAnsysPressure> kept;
  for (TrnAnsysPressure p : loads->pressures) {
    auto s = solids.find(p.elem);
    if (s != solids.end()) {
      const ElemInfo& e = (*mesh.elems)[s->second];
      const FaceRow* table = nullptr;
      bool wedge = false;
      // Only corners are looked up, so types 8 and 20 can share a table, as do the other pairs.
      // Any other type has no table and is refused below.
      switch (e.type) {
        case 8: case 20: table = brick_face; break;
        case 5: case 13: table = pyr_face; break;
        case 4: case 10: table = tet_face; break;
        case 6: case 15: table = penta_face; wedge = true; break;
        default: break;
      }
      if (!table || table[p.face - 1].count == 0) {
        *line = p.line;
        loads->error = "element " + std::to_string(p.elem) + " has no face " + std::to_string(p.face);
        return false;
      }
      const FaceRow& row = table[p.face - 1];
      p.num_node = row.count;
      for (int k = 0; k < row.count; ++k) {
        const int pos = wedge ? wedge_collapse[row.pos[k]] : row.pos[k];
        p.node[k] = e.n[pos - 1];
        // Missing values count as 0: two values on a four-cornered face load its first two corners
        // only.
        p.pres[k] = k < static_cast<int>(p.values.size()) ? p.values[static_cast<size_t>(k)] : 0;
      }
      kept.push_back(p);
      continue;
    }
    auto f = surfs.find(p.elem);
    if (f == surfs.end()) continue;
    const ElemInfo& e = (*mesh.surfs)[f->second];
    // A surface element is itself the face, so the record's face number is replaced and its own
    // first three or four nodes are the corners.
    p.face = 1;
    p.num_node = e.type == 1 ? 3 : 4;
    for (int k = 0; k < p.num_node; ++k) {
      p.node[k] = e.n[k];
      // The sign is turned here, unlike for a solid's face: 5 in the deck is stored as -5.
      p.pres[k] = k < static_cast<int>(p.values.size()) ? -p.values[static_cast<size_t>(k)] : 0;
    }
    kept.push_back(p);
  }
  // trn_ansys_write_loads uses the slot of each corner as an index without testing it, so a corner
  // without a node has to be refused here.
  for (const TrnAnsysPressure& p : kept)
    for (int k = 0; k < p.num_node; ++k) {
      const int v = p.node[k];
      if (trn_ansys_node_slot(*mesh.nodes, v) < 0) {
        *line = p.line;
        loads->error = "pressure on a face whose node " + std::to_string(v) + " has no node record";
        return false;
      }
    }
  loads->pressures = std::move(kept);
  return true;
}

std::string trn_response_mesh_block(const TrnAnsysMesh& mesh, const char* title, int node_codes,
                                    const char* node_format) {
  // The title is copied as plain text and never used as a format, which is why its "%+" reaches
  // the file unchanged.
  std::string text = title;
  trn_add(&text, "%d %d %d %d %d %d\n", static_cast<int>(mesh.elems->size()), mesh.distinct_nodes, node_codes, 0, 0, 0);
  int seq = 0;
  for (const ElemInfo& e : *mesh.elems) {
    int code = 0, count = 0;
    // order holds indexes from 0 into e.n, so the nodes go out in the response file's sequence,
    // not the stored one.
    const int* order = trn_mrp_order(e.type, e.flavor == 1, &code, &count);
    trn_add(&text, "%d %d ", ++seq, e.mat);
    trn_add(&text, "%d ", code);
    trn_add(&text, "%d", count);
    for (int k = 0; k < count; ++k) trn_add(&text, " %d", e.n[order[k]]);
    text += '\n';
  }
  // Nodes numbered -1 are left out here and in the value lists of the callers, which keeps the two
  // lists in step.
  for (const NodeInfo& n : *mesh.nodes)
    if (n.node != -1) trn_add(&text, node_format, n.node, n.x, n.y, n.z);
  return text;
}

namespace {

std::string mesh_block(const TrnAnsysMesh& mesh, const char* title, int node_codes) {
  return trn_response_mesh_block(mesh, title, node_codes, "%d %16.9g %16.9g %16.9g\n");
}

// The message is printed before the write, so it also appears when the write then fails.
bool save(const std::string& name, const std::string& text, const char* what) {
  std::printf("%s%s\n", what, name.c_str());
  if (!trn_write_file(name, text, true)) return false;
  return true;
}

}  // namespace

// Needs pressures already resolved. The first file that fails ends the work with 0; files saved
// before it stay.
int trn_ansys_write_loads(const TrnAnsysMesh& mesh, const TrnAnsysLoads& loads, const std::string& base) {
  if (loads.temp_flag) {
    std::string text = mesh_block(mesh, "%+ nodal temperature body force\n", 1);
    text += "200\n";
    for (const NodeInfo& n : *mesh.nodes) {
      if (n.node == -1) continue;
      auto t = loads.temps.find(n.node);
      trn_add(&text, "%d  %d %16.9g\n", n.node, 1, t == loads.temps.end() ? loads.uniform : t->second);
    }
    if (!save(base + "_temp.mrp", text, "Saving temperature to mrp file: ")) return 0;
  }
  // Only one direction is written: the first of X, Y, Z with a nonzero prescribed value on a node
  // of the mesh. If every UX is 0 and node 7 has UY 0.1, dir becomes 1 and the file names
  // direction 2.
  int dir = -1;
  for (int k = 0; k < 3 && dir < 0; ++k)
    for (const auto& d : loads.disp)
      if (loads.disp_set.at(d.first)[static_cast<size_t>(k)] && d.second[static_cast<size_t>(k)] != 0 &&
          trn_ansys_node_slot(*mesh.nodes, d.first) >= 0) {
        dir = k;
        break;
      }
  // When all prescribed values are 0, dir is still -1 and no displacement file is made.
  if (loads.disp_flag && dir >= 0) {
    std::string text = mesh_block(mesh, "%+ nodal applied displacements\n", 1);
    trn_add(&text, "%d\n", dir + 1);
    for (const NodeInfo& n : *mesh.nodes) {
      if (n.node == -1) continue;
      auto d = loads.disp.find(n.node);
      trn_add(&text, "%d  %d %16.9g\n", n.node, 1, d == loads.disp.end() ? 0.0 : d->second[static_cast<size_t>(dir)]);
    }
    if (!save(base + "_disp.mrp", text, "Saving displacement to mrp file: ")) return 0;
  }
  if (loads.force_flag) {
    std::string text = mesh_block(mesh, "%+ nodal applied forcelacements\n", 3);
    text += "10  11  12\n";
    for (const NodeInfo& n : *mesh.nodes) {
      if (n.node == -1) continue;
      auto f = loads.force.find(n.node);
      const std::array<double, 3> v = f == loads.force.end() ? std::array<double, 3>{0, 0, 0} : f->second;
      trn_add(&text, "%d  %d %16.9g %16.9g %16.9g\n", n.node, 1, v[0], v[1], v[2]);
    }
    if (!save(base + "_force.mrp", text, "Saving forcelacement to mrp file: ")) return 0;
  }
  if (!loads.pressures.empty()) {
    // Each corner once, in order of first use: faces 1 2 6 5 and 2 3 7 6 give 1 2 6 5 3 7.
    std::vector<int> order;
    std::set<int> seen;
    for (const TrnAnsysPressure& p : loads.pressures)
      for (int k = 0; k < p.num_node; ++k)
        if (seen.insert(p.node[k]).second) order.push_back(p.node[k]);
    std::string text = "%+ element surface pressure\n";
    trn_add(&text, "%d %d %d %d %d %d\n", static_cast<int>(loads.pressures.size()), static_cast<int>(order.size()), 0, 1, 0, 0);
    int seq = 0;
    for (const TrnAnsysPressure& p : loads.pressures) {
      // Every loaded face is written as an element of its own, with code 2 for three corners and 3
      // for four. The 0 stands where the mesh block puts the material.
      trn_add(&text, "%d %d %d %d", ++seq, 0, p.num_node == 3 ? 2 : 3, p.num_node);
      for (int k = 0; k < p.num_node; ++k) trn_add(&text, " %d", p.node[k]);
      text += '\n';
    }
    for (int v : order) {
      const NodeInfo& n = (*mesh.nodes)[static_cast<size_t>(trn_ansys_node_slot(*mesh.nodes, v))];
      trn_add(&text, "%d %16.9g %16.9g %16.9g\n", v, n.x, n.y, n.z);
    }
    text += "7\n";
    // Counting restarts over the same list, so each set of values carries the number its face was
    // given above.
    seq = 0;
    for (const TrnAnsysPressure& p : loads.pressures) {
      trn_add(&text, "%d  %d  %d\n", ++seq, p.num_node, 1);
      for (int k = 0; k < p.num_node; ++k) trn_add(&text, "%16.9g ", p.pres[k]);
      text += '\n';
    }
    if (!save(base + "_sfe.mrp", text, "Saving SFE pressure to mrp file: ")) return 0;
  }
  return 1;
}

namespace {

// The values of a listing beside the deck by node slot; false when there
// is none.
bool listing(const TrnAnsysMesh& mesh, const std::string& base, const TrnListing& l,
             std::vector<std::vector<float>>* values) {
  const std::string name = base + "." + l.ext;
  std::printf("Opening %s for %s results\n", name.c_str(), l.what);
  FILE* fp = std::fopen(name.c_str(), "r");
  if (!fp) return false;
  const std::vector<NodeInfo>& nodes = *mesh.nodes;
  // The nodes are in ascending number, so the last one has the largest.
  const int largest = nodes.empty() ? 0 : nodes.back().node;
  const int ok = trn_read_listing(fp, l, largest, static_cast<int>(nodes.size()),
                                  [&](int n) { return trn_ansys_node_slot(nodes, n); }, values);
  std::fclose(fp);
  return ok != 0;
}

}  // namespace

// The two listings are independent: a missing one, or a file that cannot be saved, only leaves the
// count lower and does not stop the other.
int trn_ansys_listings(const TrnAnsysMesh& mesh, const std::string& base) {
  int written = 0;
  std::vector<std::vector<float>> v;
  if (listing(mesh, base, TrnListing{"SX", "str", "stress", 6, false, false, true}, &v)) {
    // The elements by node slot for the mid-side means.
    std::vector<ElemInfo> by_slot(*mesh.elems);
    // Done on a copy, because mesh_block below still needs the node numbers. An entry without a
    // node becomes -1.
    for (ElemInfo& e : by_slot)
      for (int& n : e.n) n = trn_ansys_node_slot(*mesh.nodes, n);
    trn_midside_average(static_cast<int>(v.size()), mesh.nodes->data(), static_cast<int>(by_slot.size()),
                        by_slot.data(), true, &v);
    std::string text = mesh_block(mesh, "%+ nodal stress results\n", 6);
    text += "20  21  22  23  24  25\n";
    for (size_t i = 0; i < mesh.nodes->size(); ++i) {
      const NodeInfo& n = (*mesh.nodes)[i];
      if (n.node == -1) continue;
      const std::vector<float>& s = v[i];
      // Values are held by node slot, so index i fits the node list. A node without stresses still
      // gets its line, with flag 0 and zeros.
      if (s.empty()) {
        trn_add(&text, "%d  %d %16.9g %16.9g %16.9g %16.9g %16.9g %16.9g\n", n.node, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
        continue;
      }
      // The listing's last two columns change places: XZ before YZ.
      trn_add(&text, "%d  %d %16.9g %16.9g %16.9g %16.9g %16.9g %16.9g\n", n.node, 1, double(s[0]), double(s[1]),
              double(s[2]), double(s[3]), double(s[5]), double(s[4]));
    }
    if (save(base + "_res_str.mrp", text, "Saving stress to mrp file: ")) ++written;
  }
  if (listing(mesh, base, TrnListing{"UX", "dsp", "displacement", 3, true, false, false}, &v)) {
    std::string text = mesh_block(mesh, "%+ nodal displacement results\n", 3);
    text += "1  2  3\n";
    for (size_t i = 0; i < mesh.nodes->size(); ++i) {
      const NodeInfo& n = (*mesh.nodes)[i];
      if (n.node == -1) continue;
      const std::vector<float>& d = v[i];
      // A node the listing misses carries no values: flag 0.
      if (d.empty()) trn_add(&text, "%d  %d %16.9g %16.9g %16.9g\n", n.node, 0, 0.0, 0.0, 0.0);
      else trn_add(&text, "%d  %d %16.9g %16.9g %16.9g\n", n.node, 1, double(d[0]), double(d[1]), double(d[2]));
    }
    if (save(base + "_res_dsp.mrp", text, "Saving displacement to mrp file: ")) ++written;
  }
  return written;
}

void trn_ansys_write_materials(TrnAnsysLoads* loads, const std::string& base) {
  static const char* const labels[] = {"EX",  "EY",  "EZ",   "NUXY", "NUYZ", "NUXZ", "GXY",
                                       "GYZ", "GXZ", "K1C",  "DENS", "ALPX", "ALPY", "ALPZ",
                                       "KXX", "KYY", "KZZ",  "C",    "ENTH", nullptr};
  // Complete tables only: a table is complete once its values reach its
  // length (the current one may not be).
  std::vector<MatTemp> complete;
  // The empty table that material_line appends after each complete one falls out here, as it has
  // no temperatures.
  for (const MatTemp& t : loads->tables)
    if (!t.temp.empty() && t.tcnt >= static_cast<int>(t.temp.size()) && t.id >= 0) complete.push_back(t);
  if (complete.empty()) return;
  // The materials keep their order of first appearance; those without a complete table are left
  // out, and the break enters a material with several tables only once.
  std::vector<int> ids;
  for (int id : loads->mat_ids)
    for (const MatTemp& t : complete)
      if (t.id == id) {
        ids.push_back(id);
        break;
      }
  write_materials(base.c_str(), ids.data(), static_cast<int>(ids.size()), complete.data(),
                  static_cast<int>(complete.size()), "mat", "%16.9g ", labels, "%s %d \n",
                  std::printf);
}
