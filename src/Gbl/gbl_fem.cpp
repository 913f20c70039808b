// The finite-element export data: the tables, their release, the small
// accessors, the coordinate-system transforms and the helpers that grow
// the lists of a node.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Att/mrp.h"
#include "Gbl/gbl_femio.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

// Holds the tables of one finite-element export as globals, arrays with their counts beside them,
// so one data set exists at a time. gbl_fem_initialize empties them through gbl_fem_done, fills
// them step by step and calls gbl_fem_done again when a step fails, so the release has to cope
// with partly filled tables. The add helpers grow the lists that a node or cohesive set owns. The
// transform helpers turn three axes into a matrix and its rotation angles.
FemNode* global_nodes = nullptr;
int num_global_nodes = 0;
FemNode* shell_nodes = nullptr;
int num_shell_nodes = 0;
FemElem* elem_table = nullptr;
int num_elems = 0;
FemElem* shell_elems = nullptr;
int num_shell_elems = 0;
FemFace* face_table = nullptr;
int num_faces = 0;
FemEdge* edge_table = nullptr;
int num_edges = 0;
// Indexed 0 to num_mats inclusive by gbl_fem_done and gbl_fem_msh_mat, so the array must hold
// num_mats + 1 entries.
FemMaterial* mat_table = nullptr;
int num_mats = 0;
FemCoordSys* cs_table = nullptr;
int num_coords = 0;
FemGroup* group = nullptr;
int num_groups = 0;
FemIndexList* node_group = nullptr;
int num_node_groups = 0;
FemIndexList* elem_group = nullptr;
int num_elem_groups = 0;
FemShellNodeGroup* shell_node_group = nullptr;
int num_shell_node_groups = 0;
FemCohesiveSurface* cohesive_surface = nullptr;
int num_cohesive_surface = 0;
FemCohesiveNodeSet* cohesive_nodes = nullptr;
int num_cohesive_nodes = 0;
region_desc** grp_reg = nullptr;
int* crk_num_reg = nullptr;
int num_grp_reg = 0;
int* local_global_node = nullptr;
int mesh_max_node = 0;
int num_mesh = 0;
// Holds the mode of the build after a successful gbl_fem_initialize; gbl_fem_done sets -1, because
// 0 is itself a mode.
int gbl_fem_initialized = 0;
elcHandle* fem_dsp_mrp = nullptr;
FemAitNodeMapRec* fem_ait_node_map = nullptr;
int fem_node_cnt = 0;

HashPtrTable vt_hash = nullptr;
HashPtrTable et_hash = nullptr;
HashNodeTable local_node_hash = nullptr;
HashMidNodeTable local_midnode_hash = nullptr;
HashEdgeVtsTable edge_vts_hash = nullptr;
HashFaceVtsTable face_vts_hash = nullptr;
HashFaceParentTable face_parent_hash = nullptr;
HashGlobalCntTable node_cnt_hash = nullptr;
HashGlobalCntTable midnode_cnt_hash = nullptr;

// ---------------------------------------------------------------------------
// Release

namespace {

// Takes the pointer by reference so that the owner's own field becomes null and a second release
// does nothing.
template <class T>
void release(T*& p) {
  if (p) utl_free(p);
  p = nullptr;
}

void free_nodes(FemNode*& nodes, int& count) {
  if (nodes)
    for (int i = 0; i < count; ++i) gbl_fem_node_free(&nodes[i]);
  release(nodes);
  count = 0;
}

void free_index_lists(FemIndexList*& lists, int& count) {
  if (lists)
    for (int i = 0; i < count; ++i) release(lists[i].list);
  release(lists);
  count = 0;
}

}  // namespace

// Frees the lists a node owns, not the node itself. Counts and capacities go to zero with the
// pointers, so that the add helpers can start again at entry 0 of the same node.
void gbl_fem_node_free(FemNode* node) {
  release(node->inst_msh);
  release(node->inst_local);
  release(node->edges);
  release(node->faces);
  release(node->elems);
  node->num_inst = node->num_edges = node->num_faces = node->num_elems = 0;
  node->max_edges = node->max_faces = node->max_elems = 0;
}

// Lends the handle: ownership stays here, and the pointer is dead after gbl_fem_dsp_mrp_done or
// gbl_fem_done.
int gbl_fem_get_mrp(elcHandle** mrp) {
  *mrp = fem_dsp_mrp;
  return fem_dsp_mrp ? 1 : 0;
}

void gbl_fem_dsp_mrp_done() {
  if (fem_dsp_mrp) mrpFreeRep(fem_dsp_mrp);
  fem_dsp_mrp = nullptr;
}

void gbl_fem_done() {
  gbl_fem_initialized = -1;

  // Records that own lists or hash tables are walked first, while array and count still hold; only
  // then is the array freed and the count zeroed.
  if (mat_table) {
    for (int i = 0; i <= num_mats; ++i) {
      release(mat_table[i].msh_list);
      release(mat_table[i].temp);
    }
  }
  release(mat_table);
  num_mats = 0;

  if (cohesive_surface)
    for (int i = 0; i < num_cohesive_surface; ++i) {
      HashPtrFree(cohesive_surface[i].vt_table);
      HashPtrFree(cohesive_surface[i].et_table);
      HashPtrFree(cohesive_surface[i].ft_table);
    }
  release(cohesive_surface);
  num_cohesive_surface = 0;

  if (cohesive_nodes)
    for (int i = 0; i < num_cohesive_nodes; ++i) release(cohesive_nodes[i].nodes);
  release(cohesive_nodes);
  num_cohesive_nodes = 0;

  if (group)
    for (int i = 0; i < num_groups; ++i) {
      HashPtrFree(group[i].vt_table);
      HashPtrFree(group[i].et_table);
      HashPtrFree(group[i].ft_table);
      HashPtrFree(group[i].rg_table);
    }
  release(group);
  num_groups = 0;
  free_index_lists(node_group, num_node_groups);
  free_index_lists(elem_group, num_elem_groups);

  free_nodes(global_nodes, num_global_nodes);
  free_nodes(shell_nodes, num_shell_nodes);
  release(elem_table);
  num_elems = 0;
  release(shell_elems);
  num_shell_elems = 0;
  release(face_table);
  num_faces = 0;
  release(edge_table);
  num_edges = 0;
  release(cs_table);
  num_coords = 0;

  // Each handle is nulled after its free, so that the gbl_fem_done that opens the next build does
  // not pass on a freed table.
  HashPtrFree(vt_hash);
  vt_hash = nullptr;
  HashPtrFree(et_hash);
  et_hash = nullptr;
  HashNodeFree(local_node_hash);
  local_node_hash = nullptr;
  HashMidNodeFree(local_midnode_hash);
  local_midnode_hash = nullptr;
  HashEdgeVtsFree(edge_vts_hash);
  edge_vts_hash = nullptr;
  HashFaceVtsFree(face_vts_hash);
  face_vts_hash = nullptr;
  HashFaceParentFree(face_parent_hash);
  face_parent_hash = nullptr;
  HashGlobalCntFree(node_cnt_hash);
  node_cnt_hash = nullptr;
  HashGlobalCntFree(midnode_cnt_hash);
  midnode_cnt_hash = nullptr;

  release(local_global_node);
  mesh_max_node = 0;
  num_mesh = 0;
  release(fem_ait_node_map);
  fem_node_cnt = 0;
  gbl_fem_dsp_mrp_done();
  release(grp_reg);
  release(crk_num_reg);
  num_grp_reg = 0;
}

// ---------------------------------------------------------------------------
// Accessors

int gbl_fem_num_nodes() { return num_global_nodes; }

// The lowest material index whose list holds msh_num wins. Without a match or a table the result
// is 0 and *mat keeps its old value.
int gbl_fem_msh_mat(int msh_num, int* mat) {
  if (!mat_table) return 0;
  for (int i = 0; i <= num_mats; ++i)
    for (int j = 0; j < mat_table[i].num_msh; ++j)
      if (mat_table[i].msh_list[j] == msh_num) {
        *mat = i;
        return 1;
      }
  return 0;
}

// Joins the pieces of the name with dots until a piece equals stop: "part.one.brep" with "." and
// "brep" gives "part.one". The first piece is kept even if it equals stop. The result sits in a
// static buffer that the next call overwrites, cut at 79 characters.
char* gbl_output_basename(const char* name, const char* delims, const char* stop) {
  static char result[80];
  char work[80];
  std::snprintf(work, sizeof work, "%s", name ? name : "");
  result[0] = '\0';
  char* save = nullptr;
  char* tok = strtok_r(work, delims, &save);
  if (!tok) return result;
  std::snprintf(result, sizeof result, "%s", tok);
  while ((tok = strtok_r(nullptr, delims, &save)) != nullptr) {
    if (std::strcmp(tok, stop) == 0) break;
    std::size_t len = std::strlen(result);
    std::snprintf(result + len, sizeof result - len, ".%s", tok);
  }
  return result;
}

// ---------------------------------------------------------------------------
// Coordinate-system transforms

void MakeTransMatrix(const float* A, const float* B, float* T) {
  // Entry (r, i) is the dot product of row r of A and row i of B, so T is A times the transpose of
  // B. T must not overlap A or B, which are still read while it is written.
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 3; ++i)
      T[3 * r + i] = A[3 * r] * B[3 * i] + A[3 * r + 1] * B[3 * i + 1] + A[3 * r + 2] * B[3 * i + 2];
}

namespace {

constexpr double kPi = 3.141592653589793;

// Rounding can push a sine just past 1, where asin would give NaN.
double clamp1(double v) { return v < -1.0 ? -1.0 : (v > 1.0 ? 1.0 : v); }

}  // namespace

// The angles are in radians and satisfy T = Rx(a) Ry(b) Rz(c) for a rotation matrix T stored by
// rows.
void TransformRotationAngles(const float* T, float* a, float* b, float* c) {
  *a = *b = *c = 0.0f;
  double s = T[2];  // component x of axis 3
  if (std::fabs(s) < 1.0) {
    double bb = std::asin(clamp1(s));
    *b = float(bb);
    // T[5] is -sin(a)cos(b) and T[8] is cos(a)cos(b). As cos(b) is positive here, the sign of T[8]
    // picks the half-turn. Likewise for c: with b = 0 and c = 120 degrees, T[1] = -0.866 and T[0]
    // = -0.5; asin yields 60, and 180 - 60 restores 120.
    double t = std::asin(clamp1(-T[5] / std::cos(bb)));
    *a = float(T[8] >= 0 ? t : kPi - t);
    t = std::asin(clamp1(-T[1] / std::cos(bb)));
    *c = float(T[0] >= 0 ? t : kPi - t);
  } else if (std::fabs(s) == 1.0) {
    *b = s == 1.0 ? 1.5707964f : -1.5707964f;
    // With b at a right angle, a and c turn about the same line and only their combination is
    // determined. So c is fixed at 0 and a comes from axis 2, where T[7] is sin(a) and T[4] is
    // cos(a).
    double t = std::asin(clamp1(T[7]));
    *a = float(T[4] >= 0 ? t : kPi - t);
    *c = 0.0f;
  }
}

// The axes may have any nonzero length but must already be perpendicular, since only their length
// is corrected.
int DefineTransRot(FemCoordSys* cs) {
  const float* axes[3] = {cs->axis1, cs->axis2, cs->axis3};
  float unit[9];
  for (int k = 0; k < 3; ++k) {
    const float* v = axes[k];
    double len = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    // The negated test refuses a NaN length as well as zero, before anything in cs has changed.
    if (!(len > 0)) return 0;
    for (int i = 0; i < 3; ++i) unit[3 * k + i] = float(v[i] / len);
  }
  // Against the identity, each unit axis becomes a column of T, the layout TransformRotationAngles
  // reads.
  const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  MakeTransMatrix(identity, unit, cs->T);
  TransformRotationAngles(cs->T, &cs->a, &cs->b, &cs->c);
  return 1;
}

// ---------------------------------------------------------------------------
// Growing lists

namespace {

// Makes room for one more entry of width ints in a list of count entries
// and capacity *max, growing by step (or to first when empty).
void grow(int** list, int count, int* max, int first, int step, int width) {
  if (count < *max && *list) return;
  // Capacities run 5, 10, 15 for edges and faces, and 8, 13, 18 for elements.
  int cap = *max <= 0 ? first : *max + step;
  if (cap <= count) cap = count + step;
  *list = static_cast<int*>(utl_realloc(*list, unsigned(cap) * unsigned(width) * sizeof(int)));
  *max = cap;
}

}  // namespace

void gbl_fem_node_add_instance(FemNode* node, int msh, int a, int b) {
  int n = node->num_inst;
  // No capacity is kept for instances, so both lists are resized at each call; inst_local holds
  // two ints per instance.
  node->inst_msh = static_cast<int*>(utl_realloc(node->inst_msh, unsigned(n + 1) * sizeof(int)));
  node->inst_local =
      static_cast<int*>(utl_realloc(node->inst_local, unsigned(2 * (n + 1)) * sizeof(int)));
  node->inst_msh[n] = msh;
  node->inst_local[2 * n] = a;
  node->inst_local[2 * n + 1] = b;
  node->num_inst = n + 1;
}

void gbl_fem_node_add_edge(FemNode* node, int edge) {
  grow(&node->edges, node->num_edges, &node->max_edges, 5, 5, 1);
  node->edges[node->num_edges++] = edge;
}

void gbl_fem_node_add_face(FemNode* node, int face) {
  grow(&node->faces, node->num_faces, &node->max_faces, 5, 5, 1);
  node->faces[node->num_faces++] = face;
}

// Entries are pairs, and count and capacity are in pairs too, hence width 2: entry 3 sits at ints
// 6 and 7.
void gbl_fem_node_add_elem(FemNode* node, int elem, int pos) {
  grow(&node->elems, node->num_elems, &node->max_elems, 8, 5, 2);
  node->elems[2 * node->num_elems] = elem;
  node->elems[2 * node->num_elems + 1] = pos;
  ++node->num_elems;
}

void gbl_fem_cohesive_add(FemCohesiveNodeSet* set, int msh, int mat, int node, int partner) {
  if (set->num >= set->max || !set->nodes) {
    // Doubling from 16 (32, 64 and so on) keeps the number of copies low for long sets.
    int cap = set->max > 0 ? 2 * set->max : 16;
    if (cap <= set->num) cap = set->num + 16;
    set->nodes = static_cast<FemCohesiveNode*>(
        utl_realloc(set->nodes, unsigned(cap) * sizeof(FemCohesiveNode)));
    set->max = cap;
  }
  set->nodes[set->num++] = FemCohesiveNode{msh, mat, node, partner};
}

// ---------------------------------------------------------------------------
// Failure report

void gbl_fem_fail(const char* message, const char* echo_line) {
  // The callback is optional; the echo line goes out either way.
  if (uikglobal.gbl_message) uikglobal.gbl_message(UIK_MSG_INFO, message);
  utl_echo("%s\n", echo_line);
}
