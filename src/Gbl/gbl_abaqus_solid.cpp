// ABAQUS solid input: the neutral file (".fem") read back and converted.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Gbl/gbl_abaqus.h"

// Converts a solid model by reading a neutral file into an AbqSolidModel and printing that model
// as an ABAQUS input file. read_file collects the sections through Reader, checking each index
// against the tables, and stops with a message at the first record that does not convert. Only a
// complete read is moved into the global abq_solid, which is what abaqus_write_file prints, so the
// conversion has to run before the writer has data. Node and element references are zero-based
// positions in memory and gain 1 when they are written; the ids given in the file do not number
// the output.
AbqSolidModel abq_solid;

namespace {

// The position in this table becomes elem_type, and passes and label_row are keyed on it, so
// entries cannot be reordered alone. "Brick1I", for example, is 7 and is written as C3D8.
const char* const el_types[] = {"Tet1I",     "Tet2I",     "Brick2I",    "Wedge2I",
                                "Pyramid2I", "SurfTri2I", "SurfQuad2I", "Brick1I",
                                "Wedge1I",   "Pyramid1I", "SurfTri1I",  "SurfQuad1I"};
constexpr int NUM_EL_TYPES = 12;
// The position becomes mat_type; read_file refuses 2 and 3 as orthotropic.
const char* const mp_types[] = {"LEI", "EPI", "LEO", "EPO"};

// Line source with one line of push-back. It uses fp but does not close it: abaqus_convert_fem_inp
// opens and closes the file.
struct Reader {
  FILE* fp;
  std::string fname;
  int line_no = 0;
  std::string line;
  bool pending = false;  // line holds a line not consumed yet

  // Collects a line of whatever length, without its newline. An empty line returns true with an
  // empty string; false means that not one character was left. A last line without a newline still
  // counts.
  bool next() {
    // A line given back is delivered again unchanged, and line_no stays put because the line was
    // already counted.
    if (pending) {
      pending = false;
      return true;
    }
    line.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(fp)) != EOF) {
      any = true;
      if (c == '\n') break;
      line.push_back(char(c));
    }
    if (any) ++line_no;
    return any;
  }
  // Holds only the latest line, so it must follow directly on next(). The section loops use it to
  // hand a marker back to read_file.
  void unread() { pending = true; }
  // Returns 0, the failure value of read_file, so that callers can report and leave in one
  // statement.
  int fail(const char* what) {
    std::printf("abaqus_convert_fem_inp: %s, line %d: %s\n", fname.c_str(), line_no, what);
    std::fflush(stdout);
    return 0;
  }
  // The next line, or a failure naming what was expected.
  bool need(const char* what) {
    if (next()) return true;
    fail(what);
    return false;
  }
};

// Only a '#' in the first column makes a marker; after a blank it is ordinary data.
bool is_marker(const std::string& s) { return !s.empty() && s[0] == '#'; }

// Matches by prefix, so text after the tag is ignored. The position found is the case number in
// read_file: "#ND" gives 2, an unknown tag -1.
int marker_kind(const std::string& s) {
  static const char* const tags[] = {"#CNT", "#CS", "#ND", "#EL", "#MP", "#DBC",
                                     "#FBC", "#PBC", "#TBF", "#GRP"};
  for (int i = 0; i < 10; ++i)
    if (s.compare(0, std::strlen(tags[i]), tags[i]) == 0) return i;
  return -1;
}

// Whole-int tokens of a line, from the start.
bool ints(const std::string& s, int n, int* out) {
  const char* p = s.c_str();
  for (int i = 0; i < n; ++i) {
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    // end == p means that no digits were found, which also catches a line with too few tokens.
    // With n = 2, "12.5 3" yields 12 and then fails at ".5". Tokens beyond n are not looked at.
    if (end == p || v < -2147483647L || v > 2147483647L) return false;
    out[i] = int(v);
    p = end;
  }
  return true;
}

// Dispatches on marker lines and ignores whatever stands between sections. On failure m may be
// partly filled, so the caller has to discard it.
int read_file(Reader& r, AbqSolidModel& m) {
  bool have_cnt = false;
  // Announced limits, in this order: nodes, elements, materials, coordinate systems.
  int cnt[4] = {0, 0, 0, 0};
  while (r.next()) {
    if (!is_marker(r.line)) continue;
    const int kind = marker_kind(r.line);
    if (kind < 0) continue;
    // Without the counts there are no limits to check against, so a section ahead of #CNT is
    // passed over line by line.
    if (kind != 0 && !have_cnt) continue;
    switch (kind) {
      case 0: {  // #CNT
        if (!r.need("no counts after #CNT")) return 0;
        if (!ints(r.line, 4, cnt)) return r.fail("the counts do not convert");
        // Raising counts to at least 1 keeps a negative one from turning into a huge size in
        // reserve. An announced 0 therefore still admits one record.
        for (int& c : cnt) c = c < 1 ? 1 : c;
        have_cnt = true;
        // A further #CNT starts over and drops everything read before it.
        m = AbqSolidModel{};
        m.nodes.reserve(std::size_t(cnt[0]));
        break;
      }
      case 1: {  // #CS
        // A record takes three lines: number and type, origin, angles. A marker ahead of the
        // announced count ends the section without an error.
        for (int i = 0; i < cnt[3]; ++i) {
          if (!r.next()) break;
          if (is_marker(r.line)) {
            r.unread();
            break;
          }
          AbqCoordSys cs = {};
          char name[32] = {};
          if (std::sscanf(r.line.c_str(), "%d %31s", &cs.num, name) != 2)
            return r.fail("a coordinate system does not convert");
          cs.type = std::strcmp(name, "Cylindrical") == 0 ? 1 : std::strcmp(name, "Spherical") == 0 ? 2 : 0;
          if (!r.need("truncated coordinate system") ||
              std::sscanf(r.line.c_str(), "%g %g %g", &cs.origin[0], &cs.origin[1], &cs.origin[2]) != 3)
            return r.fail("a coordinate-system origin does not convert");
          if (!r.need("truncated coordinate system") ||
              std::sscanf(r.line.c_str(), "%g %g %g", &cs.angles[0], &cs.angles[1], &cs.angles[2]) != 3)
            return r.fail("coordinate-system angles do not convert");
          m.coord_sys.push_back(cs);
        }
        break;
      }
      case 2: {  // #ND
        // The section carries no count of its own and runs to the next marker or the end of the
        // file. The marker must be given back, or the outer loop would miss the section it opens.
        while (r.next()) {
          if (is_marker(r.line)) {
            r.unread();
            break;
          }
          AbqNode n = {};
          if (std::sscanf(r.line.c_str(), "%d %g %g %g", &n.id, &n.x, &n.y, &n.z) != 4)
            return r.fail("a node does not convert");
          // Tested before the push, so with 2 announced nodes the third is refused. Elements and
          // constraints refer to a node by its position in this table, not by n.id.
          if (int(m.nodes.size()) >= cnt[0]) return r.fail("more nodes than #CNT announces");
          m.nodes.push_back(n);
        }
        break;
      }
      case 3: {  // #EL
        while (r.next()) {
          if (is_marker(r.line)) {
            r.unread();
            break;
          }
          AbqElem e = {};
          char name[32] = {};
          if (std::sscanf(r.line.c_str(), "%d %31s %d %d", &e.id, name, &e.mat_num, &e.num_nodes) != 4)
            return r.fail("an element does not convert");
          // The limit has to hold before ints() stores num_nodes values in e.nodes.
          if (e.num_nodes < 1 || e.num_nodes > 20) return r.fail("an element has more than 20 nodes");
          if (int(m.elements.size()) >= cnt[1]) return r.fail("more elements than #CNT announces");
          e.elem_type = 0;
          for (int t = 0; t < NUM_EL_TYPES; ++t)
            if (std::strcmp(name, el_types[t]) == 0) e.elem_type = t;
          if (!r.need("an element without its node line")) return 0;
          if (!ints(r.line, e.num_nodes, e.nodes)) return r.fail("element nodes do not convert");
          // Compared with the announced count, because #EL may precede #ND; the check against the
          // nodes really read comes after the last section.
          for (int k = 0; k < e.num_nodes; ++k)
            if (e.nodes[k] < 0 || e.nodes[k] >= cnt[0]) return r.fail("an element node is outside the node table");
          m.elements.push_back(e);
        }
        break;
      }
      case 4: {  // #MP
        while (r.next()) {
          if (is_marker(r.line)) {
            r.unread();
            break;
          }
          if (r.line.empty()) continue;
          // The first column tells the two line forms apart: an indented line adds a property to
          // the latest material, any other line opens a new material.
          if (r.line[0] == ' ' || r.line[0] == '\t') {  // a property line
            if (m.materials.empty()) return r.fail("a property line before any material");
            AbqMaterial& mp = m.materials.back();
            // A reference, so ++k below updates the stored count. The count in the material header
            // is only range-checked; nprop grows with the lines read. The order of these lines
            // matters, as the writer picks properties by position.
            int& k = mp.nprop;
            if (k >= 30) continue;  // temperature blocks run past the announced count
            char label[40] = {};
            float v = 0;
            if (std::sscanf(r.line.c_str(), "%39s %g", label, &v) != 2)
              return r.fail("a material property does not convert");
            // label was cleared and %39s leaves room for the terminator, so the copied array is a
            // terminated string.
            std::memcpy(mp.prop_label[k], label, sizeof label);
            mp.props[k] = v;
            ++k;
            continue;
          }
          AbqMaterial mp = {};
          char type[16] = {};
          int nprop = 0;
          if (std::sscanf(r.line.c_str(), "%d %15s %d", &mp.id, type, &nprop) != 3)
            return r.fail("a material header does not convert");
          if (nprop < 0 || nprop > 30) return r.fail("a material has more than 30 properties");
          if (int(m.materials.size()) >= cnt[2]) return r.fail("more materials than #CNT announces");
          mp.mat_type = -1;
          for (int t = 0; t < 4; ++t)
            if (std::strcmp(type, mp_types[t]) == 0) mp.mat_type = t;
          // The writer emits isotropic elasticity only, so an orthotropic material ends the whole
          // conversion instead of being skipped.
          if (mp.mat_type == 2 || mp.mat_type == 3) {
            std::printf("abaqus_convert_fem_inp: %s, line %d: material %d is orthotropic (%s); "
                        "only isotropic materials are converted\n",
                        r.fname.c_str(), r.line_no, mp.id, type);
            std::fflush(stdout);
            return 0;
          }
          m.materials.push_back(mp);
        }
        break;
      }
      case 5: {  // #DBC
        char tag[16] = {};
        int n = 0;
        if (!r.need("#DBC without its count") ||
            std::sscanf(r.line.c_str(), "%15s %d", tag, &n) != 2 || n < 0)
          return r.fail("the constraint count does not convert");
        // The count is binding here, unlike in #CS: a marker or the end of the file before n
        // constraints is a failure.
        for (int i = 0; i < n; ++i) {
          if (!r.need("fewer constraints than announced")) return 0;
          if (is_marker(r.line)) return r.fail("fewer constraints than announced");
          AbqDispBC d = {};
          float v[6] = {};
          const int got = std::sscanf(r.line.c_str(), "%d %c %g %g %g %g %g %g", &d.node, &d.comp,
                                      &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
          // Node, direction and one value are the minimum, so "5 x 0.1" converts 3 fields and
          // passes. Values not given stay 0.
          if (got < 3) return r.fail("a constraint does not convert");
          if (d.node < 0 || d.node >= cnt[0]) return r.fail("a constraint node is outside the node table");
          if (d.comp == 'n') {
            for (int k = 0; k < 3; ++k) d.disp[k] = v[k];
            // The second vector is taken only when all eight fields converted; otherwise fvec
            // stays zero.
            if (got == 8)
              for (int k = 0; k < 3; ++k) d.fvec[k] = v[3 + k];
          } else if (d.comp == 'x' || d.comp == 'y' || d.comp == 'z') {
            // A single-axis value sits in disp[0] whatever the axis; the writer derives the axis
            // from comp.
            d.disp[0] = v[0];
          } else {
            return r.fail("a constraint direction is not x, y, z or n");
          }
          m.kin_bcs.push_back(d);
        }
        break;
      }
      case 6: {  // #FBC
        char tag[16] = {};
        int n = 0;
        if (!r.need("#FBC without its count") ||
            std::sscanf(r.line.c_str(), "%15s %d", tag, &n) != 2 || n < 0)
          return r.fail("the force count does not convert");
        for (int i = 0; i < n; ++i) {
          if (!r.need("fewer forces than announced")) return 0;
          if (is_marker(r.line)) return r.fail("fewer forces than announced");
          int node = 0;
          char c = 0;
          float f = 0;
          if (std::sscanf(r.line.c_str(), "%d %c %g", &node, &c, &f) != 3)
            return r.fail("a force does not convert");
        }
        // The force lines are checked for form, but only their number is kept.
        m.num_force_bcs = n;
        break;
      }
      case 7: {  // #PBC: the first block only
        char tag[16] = {};
        int n = 0;
        if (!r.need("#PBC without its block") ||
            std::sscanf(r.line.c_str(), "%15s %d", tag, &n) != 2 || n < 0)
          return r.fail("the load block header does not convert");
        const bool cp = std::strcmp(tag, "CP") == 0;
        if (!cp && std::strcmp(tag, "CT") != 0) return r.fail("the load block is neither CP nor CT");
        // Chooses the load form for the whole model: abaqus_write_file prints *DLOAD for 1 and
        // *DSLOAD otherwise.
        m.local_press = cp ? 1 : 0;
        for (int i = 0; i < n; ++i) {
          if (!r.need("fewer loads than announced")) return 0;
          if (is_marker(r.line)) return r.fail("fewer loads than announced");
          AbqPressBC p = {};
          float v[3] = {};
          // A CP line holds element, face and one value, which makes 3 fields; a CT line has three
          // components and needs 5.
          const int want = cp ? 3 : 5;
          if (std::sscanf(r.line.c_str(), "%d %d %g %g %g", &p.element, &p.type_id, &v[0], &v[1],
                          &v[2]) < want)
            return r.fail("a surface load does not convert");
          // Compared with the elements already read, since the element type is taken from the
          // table. #EL must therefore come before #PBC.
          if (p.element < 0 || p.element >= int(m.elements.size()))
            return r.fail("a loaded element is outside the element table");
          p.element_type = m.elements[std::size_t(p.element)].elem_type;
          if (cp) {
            p.ptype = 0;
            p.comp[0] = 3;
            // A pressure pushes on the face like an ABAQUS P load (a
            // negative one pulls), as in the boundary-element solution.
            p.press[0][0] = v[0];
          } else {
            p.ptype = 1;
            for (int k = 0; k < 3; ++k) {
              // 3 marks the component as carrying a value; write_surface_pressure looks for the
              // same mark.
              p.comp[k] = 3;
              p.press[0][k] = v[k];
            }
          }
          m.press_bcs.push_back(p);
        }
        break;  // a second block up to the next marker is skipped
      }
      default:  // #TBF, #GRP: not written
        break;
    }
  }
  if (!have_cnt) return r.fail("no #CNT section");
  // fgetc returns EOF for an error as well as for the end of the file, so only ferror tells a
  // broken read from a complete one.
  if (std::ferror(r.fp)) return r.fail("read error");
  // Fewer nodes may have arrived than were announced. With 10 announced and 8 read, node index 9
  // passed the earlier test and fails here.
  for (const AbqElem& e : m.elements)
    for (int k = 0; k < e.num_nodes; ++k)
      if (e.nodes[k] >= int(m.nodes.size())) return r.fail("an element node is outside the node table");
  for (const AbqDispBC& d : m.kin_bcs)
    if (d.node >= int(m.nodes.size())) return r.fail("a constraint node is outside the node table");
  return 1;
}

// ---------------------------------------------------------------------------
// The solid input file

const int pos_C3D8[] = {1, 5, 4, 0, 3, 7, 6, 2};
// In the pos_ tables entry k is the place, in the neutral file's node list, of the element's
// ABAQUS node k + 1. Here the second ABAQUS node is the neutral node at index 2.
const int pos_C3D6[] = {0, 2, 1, 3, 5, 4};
const int pos_C3D4[] = {0, 1, 3, 2};
// Starts with the four corners of pos_C3D4 and goes on with the mid-edge nodes. The other
// quadratic tables likewise begin with the entries of their linear counterpart.
const int pos_C3D10[] = {0, 1, 3, 2, 4, 8, 9, 6, 5, 7};
const int pos_C3D20[] = {1, 5, 4, 0, 3, 7, 6, 2, 17, 10, 16, 8, 19, 11, 18, 9, 13, 15, 14, 12};
const int pos_C3D15[] = {0, 2, 1, 3, 5, 4, 8, 7, 6, 11, 10, 9, 12, 14, 13};
// A 13-node pyramid written as a 20-node brick: the apex, index 4, fills the four top corners and
// the four top mid-edge places.
const int pos_P13[] = {3, 2, 1, 0, 4, 4, 4, 4, 7, 6, 5, 8, 4, 4, 4, 4, 12, 11, 10, 9};
const int pos_P5[] = {3, 2, 1, 0, 4, 4, 4, 4};

constexpr int kAbqEntriesPerLine = 16;

// How one elem_type is written. n counts the ABAQUS nodes, which can exceed the element's own: 20
// for a 13-node pyramid.
struct ElemPass {
  int type;
  const char* name;
  const int* pos;
  int n;
};
// Elements come out grouped in this order. The surface types 5, 6, 10 and 11 have no entry and are
// not written.
const ElemPass passes[] = {{7, "C3D8", pos_C3D8, 8},   {8, "C3D6", pos_C3D6, 6},
                           {0, "C3D4", pos_C3D4, 4},   {1, "C3D10", pos_C3D10, 10},
                           {2, "C3D20", pos_C3D20, 20}, {3, "C3D15", pos_C3D15, 15},
                           {4, "C3D20", pos_P13, 20},  {9, "C3D8", pos_P5, 8}};

// Face labels: the ABAQUS face (the same for a pressure and a traction)
// that holds the corners of each face of the neutral file, -1 an empty
// cell. A pyramid is a brick whose top face (2) is collapsed into the apex.
const int label_tet[6] = {2, 3, 4, 1, -1, -1};
// Face 0 of a neutral brick, for example, is ABAQUS face 6.
const int label_brick[6] = {6, 4, 1, 2, 5, 3};
const int label_wedge[6] = {5, 3, 4, 1, 2, -1};
const int label_pyr[6] = {1, 5, 3, 6, 4, -1};

// Linear and quadratic forms share a row because the corners alone identify a face. Surface types
// yield null, which face_label turns into -1.
const int* label_row(int type) {
  switch (type) {
    case 0: case 1: return label_tet;
    case 2: case 7: return label_brick;
    case 3: case 8: return label_wedge;
    case 4: case 9: return label_pyr;
    default: return nullptr;
  }
}

// The face label of a record, -1 (with the message) when there is none.
int face_label(const int* row, int face) {
  const int label = row != nullptr && face >= 0 && face < 6 ? row[face] : -1;
  if (label < 0) {
    std::printf("abaqus_write_pressure: unhandled element type\n");
    std::fflush(stdout);
  }
  return label;
}

void write_surface_pressure(FILE* fp, const AbqSolidModel& m) {
  std::fputs("*DLOAD\n", fp);
  // Picks the column of press that holds the pressure: the last nonzero marked component of the
  // first record, used for all records. Records from a CP block fill component 0 only, so a stays
  // 0 for them.
  int a = 0;
  if (!m.press_bcs.empty()) {
    const AbqPressBC& first = m.press_bcs[0];
    for (int k = 0; k < 3; ++k)
      if (first.comp[k] == 3 && first.press[0][k] != 0) a = k;
  }
  for (const AbqPressBC& p : m.press_bcs) {
    const int label = face_label(label_row(p.element_type), p.type_id);
    if (label < 0) continue;
    std::fprintf(fp, "%d, P%d, %f\n", p.element + 1, label, double(p.press[0][a]));
  }
}

// A traction is written as magnitude and unit direction: (3, 0, 4) becomes 5 and (0.6, 0, 0.8).
void write_surface_traction(FILE* fp, const AbqSolidModel& m) {
  std::fputs("*DSLOAD\n", fp);
  for (const AbqPressBC& p : m.press_bcs) {
    const int label = face_label(label_row(p.element_type), p.type_id);
    if (label < 0) continue;
    const float t[3] = {p.press[0][0], p.press[0][1], p.press[0][2]};
    const float mag = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    if (mag == 0) continue;  // no direction: no load
    std::fprintf(fp, "%d, TRVEC%d, %f, %f, %f, %f\n", p.element + 1, label, double(mag),
                 double(t[0] / mag), double(t[1] / mag), double(t[2] / mag));
  }
}

}  // namespace

// Returns the 1-based position, the number used in the PID and MAT names. The first of duplicate
// ids wins; 0 means not found.
int abaqus_get_elem_mat(int mat_num, int count, const AbqMaterial* materials) {
  for (int i = 0; i < count; ++i)
    if (materials[i].id == mat_num) return i + 1;
  return 0;
}

int abaqus_write_assembly(FILE*) { return 1; }

// The comment lines with the node and element counts.
void abaqus_write_summary_data(FILE* fp, int num_nodes, int num_elems) {
  std::fprintf(fp, "** NUMBER OF NODES: %d\n** NUMBER OF ELEMENTS: %d\n", num_nodes, num_elems);
}

int abaqus_write_file(FILE* fp) {
  const AbqSolidModel& m = abq_solid;
  std::fputs("*HEADING\nKALVERN Model\n** KALVERN Version 2.0 Generated Input File\n", fp);
  abaqus_write_summary_data(fp, int(m.nodes.size()), int(m.elements.size()));
  std::fputs("** NODE DEFINITION\n*NODE\n", fp);
  for (std::size_t i = 0; i < m.nodes.size(); ++i)
    std::fprintf(fp, "%d,%12.6f,%12.6f,%12.6f\n", int(i) + 1, double(m.nodes[i].x),
                 double(m.nodes[i].y), double(m.nodes[i].z));
  std::fputs("** END NODE DEFINITION\n** ELEMENT DEFINITION\n", fp);
  const int nmat = int(m.materials.size());
  // Grouping changes only the order of the lines. Each element keeps the number i + 1, so the load
  // lines, which print p.element + 1, still name the right one.
  for (const ElemPass& pass : passes) {
    for (std::size_t i = 0; i < m.elements.size(); ++i) {
      const AbqElem& e = m.elements[i];
      if (e.elem_type != pass.type) continue;
      std::fprintf(fp, "*ELEMENT, TYPE=%s, ELSET=PID%d\n", pass.name,
                   abaqus_get_elem_mat(e.mat_num, nmat, m.materials.data()));
      // ABAQUS reads at most 16 entries a data line: a longer element
      // line ends with a comma and goes on on the next line.
      std::fprintf(fp, "%d", int(i) + 1);
      for (int k = 0; k < pass.n; ++k) {
        const int p = pass.pos[k];
        // The element number is the first entry, so nodes 0 to 14 complete 16 entries and k = 15
        // opens the second line. A 20-node element puts 5 there. A place the element has no node
        // for is written as 0.
        std::fprintf(fp, k + 1 == kAbqEntriesPerLine ? ",\n%d" : ",%d", p < e.num_nodes ? e.nodes[p] + 1 : 0);
      }
      std::fputc('\n', fp);
    }
  }
  std::fputs("** END ELEMENT DEFINITION\n", fp);
  for (int i = 0; i < nmat; ++i) {
    const AbqMaterial& mp = m.materials[std::size_t(i)];
    std::fprintf(fp, "*SOLID SECTION, ELSET=PID%d, MATERIAL=MAT%d\n", i + 1, i + 1);
    std::fprintf(fp, "*MATERIAL, NAME=MAT%d\n", i + 1);
    // Properties go by position: the first two form the elastic line and the third is the density.
    std::fprintf(fp, "*ELASTIC, TYPE=ISO\n %g, %g\n", double(mp.props[0]), double(mp.props[1]));
    std::fprintf(fp, "*DENSITY\n %g\n", double(mp.props[2]));
  }
  std::fputs("*STEP\n**KALVERN load case 1\n*STATIC\n1.0, 1.0\n*BOUNDARY,TYPE=displacement\n", fp);
  for (const AbqDispBC& d : m.kin_bcs) {
    if (d.comp == 'n') continue;
    // 'x', 'y' and 'z' give 1, 2 and 3. This relies on read_file admitting no direction but these
    // and 'n', which was skipped above.
    const int dof = d.comp - 'x' + 1;
    std::fprintf(fp, "%d,%d,%d, %g\n", d.node + 1, dof, dof, double(d.disp[0]));
  }
  if (m.local_press == 1)
    write_surface_pressure(fp, m);
  else
    write_surface_traction(fp, m);
  std::fputs("*FILE FORMAT, ASCII\n*NODE FILE, FREQUENCY=1\nU\n*RESTART,WRITE, FREQUENCY=1\n"
             "*NODE PRINT, FREQUENCY=1\n*END STEP\n**END OF INPUT\n",
             fp);
  // The stream error flag stays set once raised, so one test at the end covers every write above.
  return std::ferror(fp) ? 0 : 1;
}

int abaqus_convert_fem_inp(FILE* /*fp_inp*/, const char* inp_fname) {
  const std::string base = inp_fname ? inp_fname : "";
  Reader r;
  r.fname = base + ".fem";
  r.fp = std::fopen(r.fname.c_str(), "r");
  if (r.fp == nullptr) {
    std::printf("abaqus_convert_fem_inp: %s cannot be opened\n", r.fname.c_str());
    std::fflush(stdout);
    return 0;
  }
  // Read into a local model, so a file that fails leaves abq_solid as it was.
  AbqSolidModel m;
  const int ok = read_file(r, m);
  std::fclose(r.fp);
  if (!ok) return 0;
  abq_solid = std::move(m);
  const std::string out = base + ".inp";
  FILE* fp = std::fopen(out.c_str(), "w");
  if (fp == nullptr) {
    std::printf("abaqus_convert_fem_inp: %s cannot be written\n", out.c_str());
    std::fflush(stdout);
    return 0;
  }
  int written = abaqus_write_file(fp);
  // fclose flushes buffered output and can fail even when the earlier writes seemed to succeed, so
  // its result counts too.
  if (std::fclose(fp) != 0) written = 0;
  if (!written) {
    std::printf("abaqus_convert_fem_inp: %s could not be written completely\n", out.c_str());
    std::fflush(stdout);
  }
  return written;
}
