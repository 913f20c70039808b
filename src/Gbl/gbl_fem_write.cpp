// The finite-element neutral file: the solid form (".fem"), the shell form
// (".sfem") with its shell crack normals (".nrm"), and the two menu
// commands that write them.
//
// The file is a text file of sections, each opened by a marker line of 39
// characters: CNT, CS, ND, EL, MP, DBC, FBC, PBC, one GRP per group, END
// (the shell form has no CS). Nodes, elements, materials and coordinate
// systems are numbered from 0 by their positions in the FE tables.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_state.h"
#include "Red/red.h"

// Formats the global finite-element tables as the text sections of the neutral file. A menu
// command opens the output, has fem_data_ready bring the tables up to date, and hands the stream
// to the solid or shell writer. That writer first collects the elements, constraints and face
// loads into flat lists, because the counts come before the entries in the file, and then calls
// the section writers in file order. Output errors are not checked write by write: the stream's
// error flag is read at the end of the sections, and finish adds the result of closing the file.
const char* const gbl_fem_elem_types[12] = {
    "Tet1I",     "Tet2I",      "Brick2I", "Wedge2I", "Pyramid2I", "SurfTri2I",
    "SurfQuad2I", "Brick1I",   "Wedge1I", "Pyramid1I", "SurfTri1I", "SurfQuad1I"};

namespace {

// Indices into gbl_fem_elem_types.
enum {
  // These values index gbl_fem_elem_types, so the two lists must stay in step. Shell elements
  // carry the same numbers directly in their type, which means that reordering the names also
  // changes what the shell form writes.
  kTet1 = 0,
  kTet2 = 1,
  kBrick2 = 2,
  kWedge2 = 3,
  kPyramid2 = 4,
  kSurfTri2 = 5,
  kSurfQuad2 = 6,
  kBrick1 = 7,
  kWedge1 = 8,
  kPyramid1 = 9,
  kSurfTri1 = 10,
  kSurfQuad1 = 11,
};

// How an element type is written: its name, node count and node order
// (written node j is the element's node map[j]).
struct ElemWriteMap {
  // The code matches FemElem::type; it is not an index into the names. Only the first num_nodes
  // entries of map are meaningful, the rest being zero.
  int type_code;
  int name;
  int num_nodes;
  int map[20];
};

// The quadratic rows list the corners first, in the order of the linear row, and then the mid-side
// nodes. For the brick, linear corner 4 is position 12 of the quadratic element and corner 7 is
// position 18, so 4, 0, 7, 3 becomes 12, 0, 18, 6. A change to a linear row needs the matching
// change in its quadratic row.
const ElemWriteMap kElemMaps[] = {
    {18, kTet1, 4, {0, 1, 3, 2}},
    {19, kTet2, 10, {0, 2, 9, 4, 1, 7, 6, 8, 3, 5}},
    {15, kPyramid1, 5, {0, 1, 2, 3, 4}},
    {16, kPyramid2, 13, {0, 2, 4, 6, 12, 1, 3, 5, 7, 8, 9, 10, 11}},
    {12, kWedge1, 6, {0, 1, 2, 3, 4, 5}},
    {13, kWedge2, 15, {0, 2, 4, 9, 11, 13, 1, 3, 5, 10, 12, 14, 6, 7, 8}},
    {9, kBrick1, 8, {4, 0, 7, 3, 5, 1, 6, 2}},
    {10, kBrick2, 20, {12, 0, 18, 6, 14, 2, 16, 4, 8, 11, 9, 10, 19, 7, 15, 3, 13, 1, 17, 5}},
};

// Returns null for a type code without a row; gbl_fem_process_elements then chooses the name by
// node count.
const ElemWriteMap* elem_map(int type_code) {
  for (const ElemWriteMap& m : kElemMaps)
    if (m.type_code == type_code) return &m;
  return nullptr;
}

// Element faces in the system's numbering -> the face numbers written. A
// linear element has the faces of its quadratic form, in the same order.
const int kFaceMapT10[4] = {3, 0, 1, 2};
const int kFaceMapP13[5] = {0, 1, 4, 2, 3};
const int kFaceMapW15[5] = {3, 4, 1, 0, 2};
const int kFaceMapB20[6] = {0, 1, 5, 3, 4, 2};

const char* const kCsNames[3] = {"Cartesian", "Cylindrical", "Spherical"};
const char* const kMpTypes[4] = {"LEI", "EPI", "LEO", "EPO"};
const char* const kAxes[3] = {"x", "y", "z"};
const char* const kGroupKinds[2] = {"node", "element"};

void marker(FILE* fp, const char* tag) {
  char line[40];
  // For "CNT" the text "#CNT" fills columns 0 to 3, dashes fill 4 to 37 and the closing '#' sits
  // at 38, which gives the fixed 39 characters. A longer tag would just leave fewer dashes.
  int n = std::snprintf(line, sizeof line, "#%s", tag);
  while (n < 38) line[n++] = '-';
  line[38] = '#';
  line[39] = '\0';
  std::fprintf(fp, "%s\n", line);
}

// The error flag of a stream stays set until it is cleared, so one test after a run of fprintf
// calls also covers the earlier ones. Text still in the buffer is not covered; that shows only
// when the file is closed.
int stream_ok(FILE* fp) { return std::ferror(fp) ? 0 : 1; }

// The material of a mesh: the last mat_table slot whose mesh list holds it.
std::unordered_map<int, int> mesh_materials() {
  std::unordered_map<int, int> m;
  // The bound is inclusive: the table has slots 0 to num_mats, one more than num_mats. A mesh
  // listed in two slots ends up with the higher one, because the later assignment overwrites the
  // earlier.
  for (int s = 0; mat_table != nullptr && s <= num_mats; ++s)
    for (int i = 0; i < mat_table[s].num_msh; ++i) m[mat_table[s].msh_list[i]] = s;
  return m;
}

// The kind of material block a slot writes: -1 none (empty mesh list or a
// kind outside 0 to 3), else its mat_type.
int material_kind(const FemMaterial* m) {
  // The count in the CNT section and the blocks of the MP section both depend on this test, so a
  // slot is either counted and written or neither.
  if (m->num_msh == 0 || m->mat.mp_handle == nullptr) return -1;
  const int t = m->mat.mp_handle->mat_type;
  return t >= 0 && t <= 3 ? t : -1;
}

// Must name the same kinds as the two cohesive branches of gbl_fem_write_material, since the CNT
// section counts cohesive blocks with this test before they are written.
bool cohesive_written(const cohsurfMat& c) { return c.mat_type == 0 || c.mat_type == 1; }

void prop(FILE* fp, const char* key, float v) { std::fprintf(fp, " %s %12.6g\n", key, v); }

// The property lines of a material that is not temperature dependent, by
// kind: keyword and field of the material handle, then the common tail.
struct PropLine {
  const char* key;
  float mpHandle::*field;
};

// Indexed by mat_type, in the order of kMpTypes. The block header takes its line count from the
// size of these lists, so a property can be added here without touching the writer. The order
// within a list is the order in the file.
const std::vector<PropLine> kPlainLines[4] = {
    {{"EX", &mpHandle::E11}, {"NUXY", &mpHandle::v12}, {"DENS", &mpHandle::density},
     {"KIC1", &mpHandle::kIc1}},
    {{"EX", &mpHandle::E11}, {"NUXY", &mpHandle::v12}, {"DENS", &mpHandle::density},
     {"SEFF", &mpHandle::sigma_eff}, {"KIC1", &mpHandle::kIc1}, {"CTOAC1", &mpHandle::CTOAc1}},
    {{"EX", &mpHandle::E11}, {"EY", &mpHandle::E22}, {"EZ", &mpHandle::E33},
     {"NUXY", &mpHandle::v12}, {"NUYZ", &mpHandle::v23}, {"NUXZ", &mpHandle::v13},
     {"GXY", &mpHandle::G12}, {"GYZ", &mpHandle::G23}, {"GXZ", &mpHandle::G31},
     {"DENS", &mpHandle::density}, {"KIC1", &mpHandle::kIc1}, {"KIC2", &mpHandle::kIc2}},
    {{"EX", &mpHandle::E11}, {"EY", &mpHandle::E22}, {"EZ", &mpHandle::E33},
     {"NUXY", &mpHandle::v12}, {"NUYZ", &mpHandle::v23}, {"NUXZ", &mpHandle::v13},
     {"GXY", &mpHandle::G12}, {"GYZ", &mpHandle::G23}, {"GXZ", &mpHandle::G31},
     {"SEFF", &mpHandle::sigma_eff}, {"DENS", &mpHandle::density}, {"KIC1", &mpHandle::kIc1},
     {"KIC2", &mpHandle::kIc2}, {"CTOAC1", &mpHandle::CTOAc1}, {"CTOAC2", &mpHandle::CTOAc2}},
};

// These four lines follow the list of each kind, so an LEI block has 4 + 4 = 8 lines and an EPO
// block 15 + 4 = 19.
const PropLine kCommonTail[] = {{"ALPX", &mpHandle::alpha11},
                                {"KXX", &mpHandle::therm_cond11},
                                {"C", &mpHandle::spec_heat},
                                {"REFT", &mpHandle::ref_temp}};

void plain_properties(FILE* fp, const mpHandle* h) {
  if (h->mat_type < 0 || h->mat_type > 3) return;
  for (const PropLine& l : kPlainLines[h->mat_type]) prop(fp, l.key, h->*l.field);
  for (const PropLine& l : kCommonTail) prop(fp, l.key, h->*l.field);
}

void temp_prop(FILE* fp, const char* key, float v, float t) {
  std::fprintf(fp, " %s %12.6g %12.6g\n", key, v, t);
}

// The property lines of one temperature set (LEI seven, EPI nine).
void temp_properties(FILE* fp, int kind, const mpHandle* h) {
  // The temperature of a set is the ref_temp of its own handle, repeated on each line that carries
  // one.
  temp_prop(fp, "EX_temp", h->E11, h->ref_temp);
  temp_prop(fp, "NUXY_temp", h->v12, h->ref_temp);
  temp_prop(fp, "DENS_temp", h->density, h->ref_temp);
  if (kind == 0) {
    temp_prop(fp, "KIC1_temp", h->kIc1, h->ref_temp);
    temp_prop(fp, "ALPX_temp", h->alpha11, h->ref_temp);
    temp_prop(fp, "KXX_temp", h->therm_cond11, h->ref_temp);
    temp_prop(fp, "C_temp", h->spec_heat, h->ref_temp);
  } else {
    // In an EPI set only the first three lines carry a temperature; these six have the plain
    // two-column form under their own keywords. Together they make the nine lines per set that
    // gbl_fem_write_material announces, so adding or dropping a line here means changing per_set
    // there.
    prop(fp, "Sigma_eff", h->sigma_eff);
    prop(fp, "KIc1", h->kIc1);
    prop(fp, "CTOAc1", h->CTOAc1);
    prop(fp, "ALPX", h->alpha11);
    prop(fp, "KXX", h->therm_cond11);
    prop(fp, "C", h->spec_heat);
  }
}

// Whether a slot writes its temperature sets: isotropic kinds with two or
// more sets; orthotropic kinds write their base set in the plain form.
bool writes_temp_sets(const FemMaterial* m, int kind) {
  if ((kind != 0 && kind != 1) || m->num_temp < 2 || m->temp == nullptr) return false;
  // One missing handle sends the whole slot to the plain form. Skipping just that set would leave
  // fewer lines than the header announces, as the header multiplies by num_temp.
  for (int k = 0; k < m->num_temp; ++k)
    if (m->temp[k].mp_handle == nullptr) return false;
  return true;
}

// The members of a group, "%10d" each, a newline after every eighth and
// one after the last.
void members(FILE* fp, int n, const int* list) {
  for (int i = 0; i < n; ++i) {
    std::fprintf(fp, "%10d", list[i]);
    if ((i + 1) % 8 == 0) std::fputc('\n', fp);
  }
  // When n is a multiple of eight the last row has already been ended, so this adds an empty line:
  // 8 members give one row and a blank line, 9 members give two rows. An empty list gives a blank
  // line alone.
  std::fputc('\n', fp);
}

void group_section(FILE* fp, int kind, const char* name, int n, const int* list) {
  marker(fp, "GRP");
  // Kind 1 is written as "element" and any other value as "node", which keeps the index inside
  // kGroupKinds.
  std::fprintf(fp, "%s  %s  %d\n", kGroupKinds[kind == 1 ? 1 : 0], name, n);
  members(fp, n, list);
}

// Displacement constraints of the nodes of one table (solid or shell).
struct DbcEntries {
  // The vectors run in parallel, and each entry fills all of them: an 'n' entry stores a
  // displacement of 0, a component entry stores zero vectors. That is what lets the section writer
  // address entry i at normals[3 * i] and fvecs[3 * i].
  std::vector<int> nodes;
  std::vector<float> disp;
  std::vector<char> dirs;
  std::vector<float> normals, fvecs;  // three per entry
};

}  // namespace

// ---------------------------------------------------------------------------
// Face numbers, cohesive materials and elements, element records

int gbl_fem_face_number(int type, int face) {
  // The linear and quadratic forms of a shape share one table. For type 9 or 10, face 2 is written
  // as 5 and face 5 as 2; for type 18 or 19, face 0 is written as 3. A face number outside the
  // range of the shape gives -1, just like an unknown type.
  const int* map = nullptr;
  int n = 0;
  switch (type) {
    case 18:
    case 19: map = kFaceMapT10, n = 4; break;
    case 15:
    case 16: map = kFaceMapP13, n = 5; break;
    case 12:
    case 13: map = kFaceMapW15, n = 5; break;
    case 9:
    case 10: map = kFaceMapB20, n = 6; break;
    default: return -1;
  }
  return face >= 0 && face < n ? map[face] : -1;
}

std::vector<cohsurfMat> gbl_fem_cohesive_materials() {
  std::vector<cohsurfMat> out;
  for (int i = 0; i < num_cohesive_surface; ++i) {
    const cohsurfMat& m = cohesive_surface[i].mat;
    bool known = false;
    // Surfaces that share a mat_id share one material block, and the values of the first surface
    // are the ones written. The cohesive elements refer to the block by mat_id alone, so a second
    // block with the same number would be ambiguous.
    for (const cohsurfMat& o : out) known = known || o.mat_id == m.mat_id;
    if (!known) out.push_back(m);
  }
  return out;
}

std::vector<gblCohesiveElem> gbl_fem_cohesive_elems() {
  std::vector<gblCohesiveElem> out;
  if (num_cohesive_surface == 0 || face_table == nullptr) return out;
  // The faces on each mesh face, in face order.
  std::unordered_map<face_desc*, std::vector<int>> on_face;
  // The rank is a face's position in the list of its mesh face. The pairing loop below starts at
  // rank + 1, so each pair arises once, with the lower face number as side 0. Two faces on a mesh
  // face give one element; three give the pairs 0-1, 0-2 and 1-2.
  std::vector<int> rank(num_faces, 0);
  for (int j = 0; j < num_faces; ++j) {
    face_desc* mf = face_table[j].mesh_face;
    if (mf == nullptr) continue;
    std::vector<int>& list = on_face[mf];
    rank[j] = static_cast<int>(list.size());
    list.push_back(j);
  }
  // Side-1 nodes become the partners of the side-0 nodes: the last entry
  // of the cohesive node sets that pairs a node decides.
  std::unordered_map<int, int> partner;
  for (int s = 0; cohesive_nodes != nullptr && s < num_cohesive_nodes; ++s) {
    const FemCohesiveNodeSet& set = cohesive_nodes[s];
    for (int e = 0; e < set.num; ++e) {
      const FemCohesiveNode& cn = set.nodes[e];
      // An entry without a partner adds nothing to the map, so it cannot replace a pair found
      // earlier.
      if (cn.partner == -1) continue;
      partner[cn.node] = cn.partner;
      // The pair is stored in both directions because side 0 is simply the earlier face in
      // face_table, and its nodes may be on either side of the entry. The tests keep -1 from
      // becoming a key and skip a node paired with itself.
      if (cn.node != -1 && cn.partner != cn.node) partner[cn.partner] = cn.node;
    }
  }
  for (int j = 0; j < num_faces; ++j) {
    face_desc* mf = face_table[j].mesh_face;
    if (mf == nullptr) continue;
    const std::vector<int>& list = on_face[mf];
    // The last or only face on a mesh face has no later face to pair with, so it is dropped before
    // the search through the surfaces.
    if (rank[j] + 1 >= static_cast<int>(list.size())) continue;
    int surface = -1;
    // The first surface that holds the mesh face supplies the material. The lookup goes by the
    // face's cnt, and comparing the pointers makes sure that the entry found is this very face.
    for (int s = 0; s < num_cohesive_surface && surface < 0; ++s)
      if (HashPtrRetrieve(cohesive_surface[s].ft_table, mf->cnt) == mf) surface = s;
    if (surface < 0) continue;
    for (size_t r = rank[j] + 1; r < list.size(); ++r) {
      const int k = list[r];
      gblCohesiveElem ce{};
      ce.face_0 = j;
      ce.face_1 = k;
      ce.num_nodes = face_table[j].num_nodes;
      for (int i = 0; i < 9; ++i) {
        ce.nodes_0[i] = face_table[j].nodes[i];
        ce.nodes_1[i] = face_table[k].nodes[i];
      }
      // The two faces need not list their nodes in matching order, so position i of side 1 is
      // taken from the partner of position i of side 0. If node 12 is paired with node 57, side 1
      // gets 57 wherever face k lists it. A node without a partner leaves face k's own entry in
      // place.
      for (int i = 0; i < ce.num_nodes; ++i) {
        auto p = partner.find(ce.nodes_0[i]);
        if (p != partner.end()) ce.nodes_1[i] = p->second;
      }
      // The same sum numbers the cohesive blocks in the MP section. With num_mats 3 and mat_id 2,
      // both the element and the block carry 5.
      ce.coh_mat = num_mats + cohesive_surface[surface].mat.mat_id;
      out.push_back(ce);
    }
  }
  return out;
}

int gbl_fem_process_elements(std::vector<FemElemOut>* out) {
  out->clear();
  out->reserve(num_elems);
  const std::unordered_map<int, int> msh_mat = mesh_materials();
  for (int i = 0; i < num_elems; ++i) {
    const FemElem& e = elem_table[i];
    FemElemOut o{};
    auto m = msh_mat.find(e.msh_num);
    // A mesh that no material slot lists gets material 0.
    o.mat = m == msh_mat.end() ? 0 : m->second;
    const ElemWriteMap* wm = elem_map(e.type);
    // The node count is checked as well as the type, because the map reads positions up to
    // num_nodes - 1 of the full form. An element with too few nodes takes the fallback below.
    if (wm != nullptr && e.num_nodes >= wm->num_nodes) {
      o.type = wm->name;
      o.num_nodes = wm->num_nodes;
      for (int j = 0; j < wm->num_nodes; ++j) o.nodes[j] = e.nodes[wm->map[j]];
    } else {
      // A type the file has no name for: written by its node count, in
      // stored order.
      o.num_nodes = e.num_nodes < 0 ? 0 : e.num_nodes > 20 ? 20 : e.num_nodes;
      o.type = o.num_nodes == 4 ? kTet1 : o.num_nodes == 10 ? kTet2 : o.num_nodes == 6 ? kWedge1
               : o.num_nodes == 15 ? kWedge2 : o.num_nodes == 5 ? kPyramid1
               : o.num_nodes == 13 ? kPyramid2 : o.num_nodes == 8 ? kBrick1 : kBrick2;
      for (int j = 0; j < o.num_nodes; ++j) o.nodes[j] = e.nodes[j];
    }
    out->push_back(o);
  }
  // The cohesive elements must come after the elements of elem_table. Surface loads use positions
  // in elem_table as element numbers, and those hold only while record i is still element i.
  for (const gblCohesiveElem& ce : gbl_fem_cohesive_elems()) {
    FemElemOut o{};
    o.mat = ce.coh_mat;
    const bool quadratic = ce.num_nodes == 6 || ce.num_nodes == 8;
    const int corners = ce.num_nodes == 4 || ce.num_nodes == 8 ? 4 : 3;
    o.type = corners == 4 ? (quadratic ? kSurfQuad2 : kSurfQuad1)
                          : (quadratic ? kSurfTri2 : kSurfTri1);
    int n = 0;
    // Quadratic faces store corners and middles in turn, so the corners are at 0, 2, 4 and the
    // middles at 1, 3, 5. A 6-node pair is written as three side-1 corners, three side-0 corners,
    // three side-1 middles and three side-0 middles: 12 nodes. An 8-node pair gives 16, which
    // still fits the 20 entries of the record.
    const int step = quadratic ? 2 : 1;
    for (int c = 0; c < corners; ++c) o.nodes[n++] = ce.nodes_1[step * c];
    for (int c = 0; c < corners; ++c) o.nodes[n++] = ce.nodes_0[step * c];
    if (quadratic) {
      for (int c = 0; c < corners; ++c) o.nodes[n++] = ce.nodes_1[2 * c + 1];
      for (int c = 0; c < corners; ++c) o.nodes[n++] = ce.nodes_0[2 * c + 1];
    }
    o.num_nodes = n;
    out->push_back(o);
  }
  return static_cast<int>(out->size());
}

// ---------------------------------------------------------------------------
// Section writers

int gbl_fem_write_count(FILE* fp, int nodes, int elems, int mats, int coords) {
  marker(fp, "CNT");
  std::fprintf(fp, "%d %d %d %d\n", nodes, elems, mats, coords);
  return stream_ok(fp);
}

int gbl_fem_write_coordsys(FILE* fp, int n, const FemCoordSys* cs) {
  marker(fp, "CS");
  for (int i = 0; i < n; ++i) {
    // A type outside 0 to 2 is written as Cartesian, which keeps the index inside kCsNames.
    const int t = cs[i].type >= 0 && cs[i].type <= 2 ? cs[i].type : 0;
    std::fprintf(fp, "%d  %s\n", i, kCsNames[t]);
    std::fprintf(fp, "%12.6f %12.6f %12.6f\n%12.6f %12.6f %12.6f\n", cs[i].origin[0],
                 cs[i].origin[1], cs[i].origin[2], cs[i].a, cs[i].b, cs[i].c);
  }
  return stream_ok(fp);
}

int gbl_fem_write_node(FILE* fp, int n, const FemNode* nodes) {
  marker(fp, "ND");
  for (int i = 0; i < n; ++i)
    std::fprintf(fp, "%d  %12.6f %12.6f %12.6f\n", i, nodes[i].x, nodes[i].y, nodes[i].z);
  return stream_ok(fp);
}

int gbl_fem_write_element(FILE* fp, int n, const FemElemOut* elems) {
  marker(fp, "EL");
  for (int i = 0; i < n; ++i) {
    const FemElemOut& e = elems[i];
    // The type is used as an index without a test, so callers must pass 0 to 11.
    // gbl_fem_process_elements sets it from the enum, and the shell writer replaces values outside
    // that range.
    std::fprintf(fp, "%d  %s  %d  %d\n", i, gbl_fem_elem_types[e.type], e.mat, e.num_nodes);
    for (int j = 0; j < e.num_nodes; ++j) std::fprintf(fp, "%10d", e.nodes[j]);
    std::fputc('\n', fp);
  }
  return stream_ok(fp);
}

int gbl_fem_material_count(int n_mats, const FemMaterial* mats, int n_coh) {
  (void)n_coh;
  // Counts table slots only. The solid form adds its cohesive blocks to this number itself, and
  // the shell form writes none.
  int n = 0;
  for (int s = 0; mats != nullptr && s <= n_mats; ++s)
    if (material_kind(&mats[s]) >= 0) ++n;
  return n;
}

int gbl_fem_write_material(FILE* fp, int n_mats, const FemMaterial* mats, int n_coh,
                           const cohsurfMat* coh) {
  marker(fp, "MP");
  // A block is numbered by its slot and not by a running count. Skipped slots therefore leave
  // gaps, but the material numbers in the element records, which are slots too, still match.
  for (int s = 0; mats != nullptr && s <= n_mats; ++s) {
    const FemMaterial* m = &mats[s];
    const int kind = material_kind(m);
    if (kind < 0) continue;
    if (writes_temp_sets(m, kind)) {
      // Three temperature sets of an LEI material announce 7 * 3 = 21 lines. The factors are the
      // numbers of lines temp_properties writes for the two kinds.
      const int per_set = kind == 0 ? 7 : 9;
      std::fprintf(fp, "%d  %s  %d  %s\n", s, kMpTypes[kind], per_set * m->num_temp, m->mat.name);
      for (int k = 0; k < m->num_temp; ++k) temp_properties(fp, kind, m->temp[k].mp_handle);
    } else {
      const int lines = static_cast<int>(kPlainLines[kind].size() + std::size(kCommonTail));
      std::fprintf(fp, "%d  %s  %d  %s\n", s, kMpTypes[kind], lines, m->mat.name);
      plain_properties(fp, m->mat.mp_handle);
    }
  }
  // The 5 and 3 in the headers are the numbers of property lines that follow and must change with
  // them. Other kinds write nothing, in agreement with cohesive_written.
  for (int i = 0; i < n_coh; ++i) {
    const cohsurfMat& c = coh[i];
    if (c.mat_type == 0) {
      std::fprintf(fp, "%d CCZM_TH 5\n", n_mats + c.mat_id);
      std::fprintf(fp, " SCRIT %g\n", c.sigma_crit);
      std::fprintf(fp, " DNORMCRIT %g\n", c.delta_normal_crit);
      std::fprintf(fp, " DTANGCRIT %g\n", c.delta_tangent_crit);
      std::fprintf(fp, " INITK %g\n", c.initial_k);
      std::fprintf(fp, " BETA %g\n", c.beta);
    } else if (c.mat_type == 1) {
      std::fprintf(fp, "%d SFCZM 3\n", n_mats + c.mat_id);
      std::fprintf(fp, " SCRIT %g\n", c.sigma_crit);
      std::fprintf(fp, " DSOFTCRIT %g\n", c.delta_soft_crit);
      std::fprintf(fp, " BETA %g\n", c.beta);
    }
  }
  return stream_ok(fp);
}

int gbl_fem_write_kinematic_bc(FILE* fp, int n, const int* nodes, const float* disp,
                               const char* dirs, const float* normals, const float* fvecs) {
  marker(fp, "DBC");
  // The count covers component and normal entries together, although they are written in two
  // passes.
  std::fprintf(fp, "D %d\n", n);
  for (int i = 0; i < n; ++i)
    if (dirs[i] != 'n') std::fprintf(fp, "%d %c %f\n", nodes[i], dirs[i], disp[i]);
  // A normal entry has no value column: its line holds the node, 'n' and six numbers, the normal
  // first and then the in-plane vector.
  for (int i = 0; i < n; ++i)
    if (dirs[i] == 'n')
      std::fprintf(fp, "%d %c %f %f %f %f %f %f\n", nodes[i], dirs[i], normals[3 * i],
                   normals[3 * i + 1], normals[3 * i + 2], fvecs[3 * i], fvecs[3 * i + 1],
                   fvecs[3 * i + 2]);
  return stream_ok(fp);
}

int gbl_fem_write_surface_pressure(FILE* fp, int n, const int* elems, const int* faces,
                                   const int* kinds, const float* normals, const float* values) {
  (void)normals;
  marker(fp, "PBC");
  int np = 0, nt = 0;
  // Each block opens with its own count, so the kinds are counted before anything is written. A
  // block with no entries is left out, header included. Pressure lines use only the first of the
  // three stored values, traction lines use all three.
  for (int i = 0; i < n; ++i) (kinds[i] == 0 ? np : nt)++;
  if (np > 0) {
    std::fprintf(fp, "CP %d\n", np);
    for (int i = 0; i < n; ++i)
      if (kinds[i] == 0) std::fprintf(fp, "%d %d %g\n", elems[i], faces[i], values[3 * i]);
  }
  if (nt > 0) {
    std::fprintf(fp, "CT %d\n", nt);
    for (int i = 0; i < n; ++i)
      if (kinds[i] != 0)
        std::fprintf(fp, "%d %d %g %g %g\n", elems[i], faces[i], values[3 * i],
                     values[3 * i + 1], values[3 * i + 2]);
  }
  return stream_ok(fp);
}

int gbl_fem_write_node_force(FILE* fp) {
  std::vector<int> nodes, dirs;
  std::vector<float> forces;
  for (int i = 0; i < num_global_nodes; ++i) {
    NodeForceBC f;
    gbl_fem_force_clear(&f);
    gbl_fem_node_force(i, &f, 0);
    // Only the three translations are written; the rotational components 3 to 5 of the record are
    // not read here.
    for (int d = 0; d < 3; ++d) {
      if (f.comp[d] != 2) continue;
      nodes.push_back(i);
      dirs.push_back(d);
      forces.push_back(f.force[d]);
    }
  }
  // Without a force the whole section is left out, marker included.
  if (nodes.empty()) return stream_ok(fp);
  marker(fp, "FBC");
  std::fprintf(fp, "F  %d\n", static_cast<int>(nodes.size()));
  for (size_t i = 0; i < nodes.size(); ++i)
    std::fprintf(fp, "%d  %s  %12.6g\n", nodes[i], kAxes[dirs[i]], forces[i]);
  return stream_ok(fp);
}

int gbl_fem_write_group(FILE* fp) {
  // Groups without members are skipped. The node groups come before the element groups, each under
  // its own GRP marker.
  for (int g = 0; node_group != nullptr && g < num_node_groups; ++g)
    if (node_group[g].num > 0)
      group_section(fp, node_group[g].kind, node_group[g].name, node_group[g].num,
                    node_group[g].list);
  for (int g = 0; elem_group != nullptr && g < num_elem_groups; ++g)
    if (elem_group[g].num > 0)
      group_section(fp, elem_group[g].kind, elem_group[g].name, elem_group[g].num,
                    elem_group[g].list);
  return stream_ok(fp);
}

int gbl_fem_write_shell_group(FILE* fp) {
  for (int g = 0; shell_node_group != nullptr && g < num_shell_node_groups; ++g)
    if (shell_node_group[g].num > 0)
      group_section(fp, shell_node_group[g].kind, shell_node_group[g].name,
                    shell_node_group[g].num, shell_node_group[g].nodes);
  return stream_ok(fp);
}

int gbl_fem_write_shell_crack_normals(FILE* fp) {
  for (int g = 0; shell_node_group != nullptr && g < num_shell_node_groups; ++g) {
    const FemShellNodeGroup& sg = shell_node_group[g];
    // There are no section markers here, and a node that belongs to two groups gets a line for
    // each, with the normal of that group.
    for (int i = 0; i < sg.num; ++i)
      std::fprintf(fp, "%8d %+#16.8e %+#16.8e %+#16.8e\n", sg.nodes[i], sg.normals[3 * i],
                   sg.normals[3 * i + 1], sg.normals[3 * i + 2]);
  }
  return stream_ok(fp);
}

int gbl_fem_write_rotation(FILE* fp, int num, float value) {
  std::fprintf(fp, "R  %d  %12.6g\n", num, value);
  return stream_ok(fp);
}

int gbl_fem_write_acceleration(FILE* fp, int num, float value) {
  std::fprintf(fp, "A  %d  %12.6g\n", num, value);
  return stream_ok(fp);
}

int gbl_fem_write_body_force(FILE* fp, const float* temps) {
  marker(fp, "TBF");
  // temps must hold one value for each entry of global_nodes, indexed by node number.
  std::fprintf(fp, "T %d\n", num_global_nodes);
  for (int i = 0; i < num_global_nodes; ++i) std::fprintf(fp, "%d %12.6g\n", i, temps[i]);
  return stream_ok(fp);
}

int gbl_fem_write_cohesive_nodes(FILE* fp) {
  for (int s = 0; cohesive_nodes != nullptr && s < num_cohesive_nodes; ++s) {
    const FemCohesiveNodeSet& set = cohesive_nodes[s];
    std::vector<int> list;
    for (int i = 0; i < set.num; ++i) list.push_back(set.nodes[i].node);
    group_section(fp, 0, set.name, set.num, list.data());
  }
  return stream_ok(fp);
}

int gbl_fem_write_bcgroup(FILE* fp) {
  int n_sets = 0;
  gas_GetNumBCSet(&n_sets);
  if (n_sets <= 1) return stream_ok(fp);
  int num = -1;
  for (int s = 0; s < n_sets; ++s) {
    if (s == 0)
      gas_GetFirstBCSet(&num);
    else
      gas_GetNextBCSet(&num);
    gasBCSet set{};
    if (!gas_GetBCSet(num, &set)) continue;
    // The buffer is one byte longer than the name and starts out zeroed, so the text is terminated
    // even when the name fills its whole field.
    char name[sizeof set.name + 1] = {};
    std::memcpy(name, set.name, sizeof set.name);
    std::fprintf(fp, "L  %s \n", name);
    for (int i = 0; i < num_global_nodes; ++i) {
      KinBC kin;
      gbl_fem_kinbc_clear(&kin);
      gbl_fem_node_kinbc(i, &kin, 0);
      for (int d = 0; d < 3; ++d)
        if (kin.comp[d] == 1) std::fprintf(fp, "D  %d  %d %12.6g\n", i, d, kin.disp[d]);
    }
    for (int i = 0; i < num_global_nodes; ++i) {
      NodeForceBC f;
      gbl_fem_force_clear(&f);
      gbl_fem_node_force(i, &f, 0);
      for (int d = 0; d < 3; ++d)
        if (f.comp[d] == 2) std::fprintf(fp, "F  %d  %d %12.6g\n", i, d, f.force[d]);
    }
    for (int f = 0; f < num_faces; ++f) {
      const FemFace& fc = face_table[f];
      if (fc.num_nodes <= 0 || fc.bc_num == -1 || !fc.solid) continue;
      DistPress dp;
      gbl_fem_press_clear(&dp);
      if (!gbl_fem_face_press(f, &dp, 0)) continue;
      int last = -1;
      for (int c = 0; c < 3; ++c)
        if (dp.comp[c] == 3 && dp.press[0][c] != 0.0f) last = c;
      if (last >= 0)
        std::fprintf(fp, "P  %d  %d %12.6g\n", dp.element, dp.type_id, dp.press[0][last]);
    }
    std::fprintf(fp, "$L  %s \n", name);
  }
  return stream_ok(fp);
}

// ---------------------------------------------------------------------------
// The two forms

namespace {

// The constraints of the nodes of a table, with the fixed nodes on top.
DbcEntries constraints(int n_nodes, int (*builder)(int, KinBC*, int), int num_fixed,
                       const Constraint* fixed) {
  // Marking the fixed nodes once avoids searching the list for every node. Numbers outside the
  // table are ignored, and a node listed twice has no further effect.
  std::vector<char> is_fixed(n_nodes, 0);
  for (int i = 0; fixed != nullptr && i < num_fixed; ++i)
    if (fixed[i].node_id >= 0 && fixed[i].node_id < n_nodes) is_fixed[fixed[i].node_id] = 1;
  DbcEntries d;
  for (int i = 0; i < n_nodes; ++i) {
    KinBC kin;
    gbl_fem_kinbc_clear(&kin);
    bool constrained = builder(i, &kin, 0) != 0;
    if (is_fixed[i]) {
      for (int c = 0; c < 3; ++c) {
        kin.comp[c] = 1;
        kin.disp[c] = 0.0f;
      }
      constrained = true;
    }
    if (!constrained) continue;
    if (kin.local) {
      // Each stored direction becomes an entry of its own, so a node where three face normals meet
      // gets three 'n' entries.
      for (int k = 0; k < kin.num_normal; ++k) {
        d.nodes.push_back(i);
        d.disp.push_back(0.0f);
        d.dirs.push_back('n');
        d.normals.insert(d.normals.end(), kin.normal[k], kin.normal[k] + 3);
        d.fvecs.insert(d.fvecs.end(), kin.fvec[k], kin.fvec[k] + 3);
      }
    } else {
      for (int c = 0; c < 3; ++c) {
        if (kin.comp[c] != 1) continue;
        d.nodes.push_back(i);
        d.disp.push_back(kin.disp[c]);
        d.dirs.push_back(kAxes[c][0]);
        d.normals.insert(d.normals.end(), 3, 0.0f);
        d.fvecs.insert(d.fvecs.end(), 3, 0.0f);
      }
    }
  }
  return d;
}

void write_constraints(FILE* fp, const DbcEntries& d) {
  // Without constraints no DBC marker is written.
  if (d.nodes.empty()) return;
  gbl_fem_write_kinematic_bc(fp, static_cast<int>(d.nodes.size()), d.nodes.data(), d.disp.data(),
                             d.dirs.data(), d.normals.data(), d.fvecs.data());
}

// Collects the face loads before any is written, because the section states the number of entries
// of each kind ahead of them. The vectors run in parallel, with three values per entry even for a
// pressure, where the second and third are 0.
struct PressEntries {
  std::vector<int> elems, faces, kinds;
  std::vector<float> normals, values;  // three per entry

  void add(int elem, int face, int kind, const float normal[3], float v0, float v1, float v2) {
    elems.push_back(elem);
    faces.push_back(face);
    kinds.push_back(kind);
    normals.insert(normals.end(), normal, normal + 3);
    values.insert(values.end(), {v0, v1, v2});
  }
  void write(FILE* fp) const {
    if (elems.empty()) return;
    gbl_fem_write_surface_pressure(fp, static_cast<int>(elems.size()), elems.data(), faces.data(),
                                   kinds.data(), normals.data(), values.data());
  }
};

// The written face number of an element face; types without a face map
// keep the number after a message.
int written_face(int type, int face) {
  // The result is also -1 when the type is known but the face number is outside its range; such a
  // number is written unchanged after the same message.
  const int f = gbl_fem_face_number(type, face);
  if (f >= 0) return f;
  std::printf("unhandled element type\n");
  return face;
}

// Adds the entry of a loaded face: the corner mean of each traction
// component (the corners a sampled record was read at; all four rows are
// equal for uniform values). A face counts as loaded when any corner of a
// traction component 0 to 2 is non-zero.
void add_face_load(PressEntries* p, const DistPress& dp, int elem, int face) {
  // For uniform loads row 0 alone is enough. For sampled ones the rows of all corners are
  // averaged: corner values 2, 4 and 6 give 4.
  const int corners = dp.eflag == 2 && dp.num_nodes > 0 ? dp.num_nodes : 1;
  bool loaded = false;
  float mean[3] = {0, 0, 0};
  for (int c = 0; c < 3; ++c) {
    if (dp.comp[c] != 3) continue;
    double sum = 0;
    for (int k = 0; k < corners; ++k) {
      sum += dp.press[k][c];
      // The test looks at the corners and not at the mean, so corner values of 5 and -5 still
      // produce an entry although their mean is 0.
      loaded = loaded || dp.press[k][c] != 0.0f;
    }
    mean[c] = static_cast<float>(sum / corners);
  }
  if (!loaded) return;
  // A local load acts along the face normal, so its component 0 is written as a pressure. Other
  // loads go out as a traction vector, in which components that are not set stay 0.
  if (dp.local)
    p->add(elem, face, 0, dp.normal, mean[0], 0, 0);
  else
    p->add(elem, face, 1, dp.normal, mean[0], mean[1], mean[2]);
}

// The mean pressure of a caller record; false when it has no values.
bool resid_mean(const CrackResid& r, float* mean) {
  // face_tract has four entries, so a larger count is cut to 4. With no values the function
  // returns false and leaves *mean as the caller set it.
  const int n = r.num_node > 4 ? 4 : r.num_node;
  if (n <= 0) return false;
  double sum = 0;
  for (int k = 0; k < n; ++k) sum += r.face_tract[k];
  *mean = static_cast<float>(sum / n);
  return true;
}

int material_count_written() {
  return gbl_fem_material_count(num_mats, mat_table, 0);
}

}  // namespace

int gbl_write_femFmt(FILE* fp, const char* base, int flag, int num_resid,
                     const CrackResid* resid, int num_fixed, const Constraint* fixed) {
  (void)base;
  (void)flag;
  std::vector<cohsurfMat> coh = gbl_fem_cohesive_materials();
  int n_coh_written = 0;
  for (const cohsurfMat& c : coh) n_coh_written += cohesive_written(c) ? 1 : 0;
  std::vector<FemElemOut> elems;
  // The elements are assembled before anything is written because the cohesive ones add to the
  // element count in the CNT section, which comes first.
  gbl_fem_process_elements(&elems);

  gbl_fem_write_count(fp, num_global_nodes, static_cast<int>(elems.size()),
                      material_count_written() + n_coh_written, num_coords);
  gbl_fem_write_coordsys(fp, num_coords, cs_table);
  gbl_fem_write_node(fp, num_global_nodes, global_nodes);
  gbl_fem_write_element(fp, static_cast<int>(elems.size()), elems.data());
  gbl_fem_write_material(fp, num_mats, mat_table, static_cast<int>(coh.size()), coh.data());

  write_constraints(fp, constraints(num_global_nodes, gbl_fem_node_kinbc, num_fixed, fixed));
  gbl_fem_write_node_force(fp);

  PressEntries p;
  for (int f = 0; f < num_faces; ++f) {
    const FemFace& fc = face_table[f];
    if (fc.num_nodes <= 0 || fc.bc_num == -1 || !fc.solid) continue;
    if (fc.elem < 0 || fc.elem >= num_elems) continue;
    DistPress dp;
    gbl_fem_press_clear(&dp);
    // The return value is not needed: a record that stays cleared has no component code 3, so
    // add_face_load drops it.
    gbl_fem_face_press(f, &dp, 0);
    const int face = written_face(elem_table[fc.elem].type, dp.type_id);
    add_face_load(&p, dp, fc.elem, face);
  }
  for (int i = 0; resid != nullptr && i < num_resid; ++i) {
    const CrackResid& r = resid[i];
    float mean = 0;
    // Caller loads are dropped when the element is not in elem_table, when there are no values, or
    // when their mean is zero. The rest are written as normal pressures next to the model's own
    // loads.
    if (r.elem_id < 0 || r.elem_id >= num_elems || !resid_mean(r, &mean) || mean == 0.0f) continue;
    p.add(r.elem_id, written_face(elem_table[r.elem_id].type, r.face), 0, r.norm, mean, 0, 0);
  }
  p.write(fp);

  gbl_fem_write_group(fp);
  marker(fp, "END");
  return stream_ok(fp);
}

int gbl_write_femShellFmt(FILE* fp, const char* base, int flag, int num_resid,
                          const CrackResid* resid, int num_fixed, const Constraint* fixed) {
  (void)flag;
  const int n_mats = material_count_written();
  // The last count is 0 because this form has no coordinate system section.
  gbl_fem_write_count(fp, num_shell_nodes, num_shell_elems, n_mats, 0);
  gbl_fem_write_node(fp, num_shell_nodes, shell_nodes);
  std::vector<FemElemOut> elems;
  for (int i = 0; i < num_shell_elems; ++i) {
    const FemElem& e = shell_elems[i];
    FemElemOut o{};
    // Shell elements already hold an index into the type names, so no node map applies and the
    // nodes go out in stored order. An index outside 0 to 11 is replaced to keep the name lookup
    // in range.
    o.type = e.type >= 0 && e.type < 12 ? e.type : kSurfQuad1;
    o.mat = e.msh_num;
    o.num_nodes = e.num_nodes < 0 ? 0 : e.num_nodes > 20 ? 20 : e.num_nodes;
    for (int j = 0; j < o.num_nodes; ++j) o.nodes[j] = e.nodes[j];
    elems.push_back(o);
  }
  gbl_fem_write_element(fp, static_cast<int>(elems.size()), elems.data());
  gbl_fem_write_material(fp, num_mats, mat_table, 0, nullptr);

  write_constraints(fp, constraints(num_shell_nodes, gbl_fem_shell_node_kinbc, num_fixed, fixed));
  gbl_fem_write_node_force(fp);

  PressEntries p;
  for (int f = 0; f < num_faces; ++f) {
    const FemFace& fc = face_table[f];
    // Only shell faces: a solid face's element is no shell element.
    if (fc.num_nodes <= 0 || fc.bc_num == -1 || fc.solid) continue;
    if (fc.elem < 0 || fc.elem >= num_shell_elems) continue;
    DistPress dp;
    gbl_fem_press_clear(&dp);
    gbl_fem_shell_face_press(f, &dp, 0);
    // A shell element is loaded on its one face, so the face number is 0 and no face map is used.
    add_face_load(&p, dp, fc.elem, 0);
  }
  for (int i = 0; resid != nullptr && i < num_resid; ++i) {
    const CrackResid& r = resid[i];
    float mean = 0;
    if (r.elem_id < num_elems || !resid_mean(r, &mean) || mean == 0.0f) continue;
    p.add(r.elem_id, 0, 0, r.norm, mean, 0, 0);
  }
  p.write(fp);

  gbl_fem_write_shell_group(fp);
  marker(fp, "END");
  int ok = stream_ok(fp);

  if (base != nullptr) {
    const std::string nrm = std::string(base) + ".nrm";
    if (FILE* nf = std::fopen(nrm.c_str(), "w")) {
      // The writer stands on the left of && so that it runs even when the shell file already
      // failed. Not being able to open the normals file leaves the result alone, but a failed
      // write or close turns it to 0.
      ok = gbl_fem_write_shell_crack_normals(nf) && ok;
      if (std::fclose(nf) != 0) ok = 0;
    }
  }
  return ok;
}

// ---------------------------------------------------------------------------
// Menu commands

namespace {

// The FE data of the current model, built again when the model changed or
// when a shell export finds data built without the shell mesh.
int fem_data_ready(int shell_flag) {
  if (gbl_kalvcurr(TST_CHANGES_MADE, 0, 0)) gbl_fem_done();
  // A model that yields no shell nodes never passes this test for a shell export, so each such
  // export runs gbl_fem_initialize again.
  if (gbl_fem_initialized == 1 && (shell_flag == 0 || num_shell_nodes > 0)) return 1;
  return gbl_fem_initialize(1, shell_flag);
}

// The chosen name without its extension: the parts between dots up to the
// first part "fem" (as gbl_output_basename splits it), kept whole however
// long the path is, so that the ".sfem" and ".nrm" files go beside it.
std::string base_of(const std::string& path) {
  std::string base;
  bool first = true;
  size_t start = 0;
  // A path without a further dot sets start to size + 1, which ends the loop after the last part.
  // "/tmp/v1.2/a.fem" splits into "/tmp/v1", "2/a" and "fem", and comes back as "/tmp/v1.2/a".
  while (start <= path.size()) {
    size_t dot = path.find('.', start);
    if (dot == std::string::npos) dot = path.size();
    const std::string tok = path.substr(start, dot - start);
    start = dot + 1;
    if (tok.empty()) continue;
    // The first part is taken without comparing it to "fem", so a file called "fem.fem" has the
    // base "fem" and not an empty name.
    if (first) {
      base = tok;
      first = false;
    } else if (tok == "fem") {
      break;
    } else {
      base += "." + tok;
    }
  }
  return base;
}

int finish(FILE* fp, int ok) {
  // Closing flushes the buffer, so a full disk may show only here. The stream must not be used
  // after this call.
  if (std::fclose(fp) != 0) ok = 0;
  return ok;
}

}  // namespace

int gbl_output_fem() {
  if (gbl_kalvcurr(TST_EMPTY_DATABASE, 0, 0)) return 0;
  FILE* fp = nullptr;
  std::string name;
  if (!gbl_getopen_outputfile("fem", &fp, &name, 1)) return 0;
  // The output file is already open at this point, so the failure path goes through finish to
  // close it as well.
  if (!fem_data_ready(0)) return finish(fp, 0);
  const std::string base = base_of(name);
  return finish(fp, gbl_write_femFmt(fp, base.c_str(), 1, 0, nullptr, 0, nullptr));
}

int gbl_output_fem_shell() {
  if (gbl_kalvcurr(TST_EMPTY_DATABASE, 0, 0)) return 0;
  FILE* fp = nullptr;
  std::string name;
  if (!gbl_getopen_outputfile("fem", &fp, &name, 1)) return 0;
  // Asking for the shell mesh here lets both files be written from the same FE data.
  if (!fem_data_ready(1)) return finish(fp, 0);
  const std::string base = base_of(name);
  // The solid file is closed before the shell file is opened. A failure here does not stop the
  // shell file from being written, but the command then returns 0.
  int ok = finish(fp, gbl_write_femFmt(fp, base.c_str(), 1, 0, nullptr, 0, nullptr));
  const std::string sfem = base + ".sfem";
  FILE* sp = std::fopen(sfem.c_str(), "w");
  if (sp == nullptr) return 0;
  ok = finish(sp, gbl_write_femShellFmt(sp, base.c_str(), 1, 0, nullptr, 0, nullptr)) && ok;
  return ok;
}
