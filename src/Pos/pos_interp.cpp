// The value record of one element node and of an arbitrary point of the
// current result mesh, per analysis type.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Ait/Ait.h"
#include "CrkObj/crk_geom.h"
#include "Elc/elc.h"
#include "Geo/kdtree.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Pos/pos_bem.h"
#include "Pos/pos_elemresp.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_clib.h"

namespace {

// The analysis type when the analysis model is valid and the type has a
// row; -1 otherwise.
int valid_type() {
  if (!gbl_kalvcurr(TST_AIT_VALID, 0, 0)) return -1;
  int type = -1;
  gbl_kalvcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  return type == 0 || type == 1 || type == 2 || type == 4 ? type : -1;
}

// An empty record: values 0, codes -1.
void clear_record(float* val, int* codes) {
  for (int k = 0; k < POS_NUM_RECORD_VALUES; ++k) {
    val[k] = 0.0f;
    codes[k] = NO_RESP;
  }
}

void copy_codes(int type, int* codes) {
  const posRespDesc& d = posRespData[type];
  for (int k = 0; k < d.num_responses; ++k) codes[k] = d.resp_code[k];
}

// n node values of nd to val[0 ..], then n_elem element values of el at
// position el_nd to val[n ..]; false when a fetch fails or the stored
// arrays are shorter.
bool fetch(int el, int nd, int el_nd, int n, int n_elem, float* val, int* codes) {
  clear_record(val, codes);
  float* v = nullptr;
  int* c = nullptr;
  if (AitGetNodeResponse(nd, &v, &c) != AIT_OK || v == nullptr || ait_num_node_resp < n) return false;
  for (int k = 0; k < n; ++k) val[k] = v[k];
  if (AitGetElemResponse(el, el_nd, &v, &c) != AIT_OK || v == nullptr ||
      ait_num_elem_resp < n_elem)
    return false;
  for (int k = 0; k < n_elem; ++k) val[n + k] = v[k];
  return true;
}

// The record index of element number num in the result mesh, -1 when
// absent.
int elem_index(int num) {
  if (aitElc == nullptr || num < 0) return -1;
  if (num < aitElc->num_elems + 1 && aitElc->elem_info[num].elem_num == num) return num;
  for (int i = 0; i <= aitElc->num_elems; ++i)
    if (aitElc->elem_info[i].elem_num == num) return i;
  return -1;
}

// Shape functions of an element of the type at the natural coordinates.
bool shape_at(int elem_type, const NatCoord& nat, double shape[ELC_MAX_ELEM_NODES]) {
  const ElementClass* cls = elc_class_of(elem_type);
  if (cls == nullptr || cls->shape_func == nullptr) return false;
  for (int k = 0; k < ELC_MAX_ELEM_NODES; ++k) shape[k] = 0.0;
  cls->shape_func(nat.r, nat.s, nat.t, shape);
  return true;
}

// Where the values of the element's nodes lie: node_vals[i] the stored node
// responses of node i, elem_vals[i] the element's responses at it (null
// when it has none, or when with_elem is false); false when a node has no
// stored response.
bool locate_values(const elcElemInfo& element, bool with_elem, const float* node_vals[],
                   const float* elem_vals[]) {
  for (int i = 0; i < element.num_nodes; ++i) {
    float* resp = nullptr;
    int* codes = nullptr;
    if (AitGetNodeResponse(element.connectivity[i], &resp, &codes) != AIT_OK || !resp) return false;
    node_vals[i] = resp;
    float* eresp = nullptr;
    elem_vals[i] =
        with_elem && AitGetElemResponse(element.elem_num, i, &eresp, &codes) == AIT_OK ? eresp
                                                                                        : nullptr;
  }
  return true;
}

// The table of n nodes from the located values (see locate_values).
void fill_table(int n, const float* const node_vals[], const float* const elem_vals[],
                double nodes[POS_MAX_ELEM_NODES][POS_MAX_NODE_VALUES], int n_node_vals,
                int n_elem_vals) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n_node_vals; ++j)
      nodes[i][j] = j < ait_num_node_resp ? node_vals[i][j] : 0.0;
    for (int j = 0; j < n_elem_vals; ++j)
      nodes[i][n_node_vals + j] = elem_vals[i] && j < ait_num_elem_resp ? elem_vals[i][j] : 0.0;
  }
}

bool table_counts_ok(int n_node_vals, int n_elem_vals) {
  return n_node_vals >= 0 && n_elem_vals >= 0 && n_node_vals + n_elem_vals <= POS_MAX_NODE_VALUES;
}

// What a record kept beside the search index was made from: the index
// (its tree and the tree's serial, new with every tree) and the element
// records it was built over.
struct IndexStamp {
  const KDTreeEntry* tree = nullptr;
  int serial = -1;
  const elcElemInfo* info = nullptr;
  int num_elems = 0;

  bool matches(const elcHandle* mesh) const {
    return tree != nullptr && tree == mesh->kdtree && serial == mesh->kdtree->leaf_id &&
           info == mesh->elem_info && num_elems == mesh->num_elems;
  }
  void take(const elcHandle* mesh) {
    tree = mesh->kdtree;
    serial = tree->leaf_id;
    info = mesh->elem_info;
    num_elems = mesh->num_elems;
  }
};

// Where the values of each element's nodes lie (see locate_values), per
// element position of the search mesh: stride pointers, the node values'
// then the element values', in runs aligned to 64 bytes. A point query
// reads one or two lines of them for the element it found instead of the
// element's connectivity, its nodes' and its own response entries; the
// element library asks for them ahead while it measures the candidates.
// Places, not values: values written since are read through them as they
// are stored. Made for the search index and made again with it (the
// response arrays are only ever made anew with the index marked stale);
// like the element records in the index, taken as fixed while it stands.
// A null first pointer: the element is read the plain way.
struct ValueBlock {
  IndexStamp made;
  int num_nodes = 0;
  const elcNodeResp* node_resp = nullptr;
  const elcElemResp* elem_resp = nullptr;
  int stride = 0;
  using Store = std::vector<const float*, UtlBlockAlloc<const float*, kUtlHugePage, 64>>;
  Store store;

  bool current(const elcHandle* mesh) const {
    return made.matches(mesh) && num_nodes == mesh->num_nodes && node_resp == ait_node_resp &&
           elem_resp == ait_elem_resp;
  }

  static bool listed(const elcElemInfo& e) {
    return e.num_nodes > 0 && e.num_nodes <= POS_MAX_ELEM_NODES && e.connectivity != nullptr;
  }

  void build(const elcHandle* mesh) {
    made.take(mesh);
    const elcElemInfo* info = mesh->elem_info;
    const int num_elems = mesh->num_elems;
    num_nodes = mesh->num_nodes;
    node_resp = ait_node_resp;
    elem_resp = ait_elem_resp;
    int most = 0;
    for (int i = 0; i < num_elems; ++i)
      if (listed(info[i])) most = std::max(most, info[i].num_nodes);
    stride = 2 * most;
    // Runs start on a 64-byte boundary; a block of 2 MB or more lies on
    // huge pages, so that a scattered query finds its run without a page
    // walk of its own.
    const std::size_t used = std::size_t(num_elems) * std::size_t(stride);
    Store().swap(store);
    store.assign(used, nullptr);
    for (int i = 0; i < num_elems; ++i) {
      const elcElemInfo& e = info[i];
      if (!listed(e)) continue;
      const float* node_vals[POS_MAX_ELEM_NODES];
      const float* elem_vals[POS_MAX_ELEM_NODES];
      if (!locate_values(e, true, node_vals, elem_vals)) continue;
      const float** s = store.data() + std::size_t(i) * std::size_t(stride);
      std::copy(node_vals, node_vals + e.num_nodes, s);
      std::copy(elem_vals, elem_vals + e.num_nodes, s + e.num_nodes);
    }
  }

  // Element idx's run, or null when it is read the plain way.
  const float* const* slot(int idx) const {
    if (stride <= 0 || idx < 0 || idx >= made.num_elems) return nullptr;
    const float* const* s = store.data() + std::size_t(idx) * std::size_t(stride);
    return s[0] != nullptr ? s : nullptr;
  }
};

bool use_value_block = true;

ValueBlock& value_block() {
  static ValueBlock block;
  return block;
}

// The result mesh as the element library searches it. The analysis
// model's node and element records keep an unused record 0 and number
// from 1, so the library, which counts records, sees one more of each;
// the element boxes go into a k-d tree kept with the mesh (made again
// whenever the model marks it stale).
elcHandle* search_mesh() {
  static elcHandle view;
  if (aitElc == nullptr || aitElc->elem_info == nullptr) return nullptr;
  const int n = ait_num_elements + 1;
  if (aitElc->kdtree_created != 1) {
    std::vector<KDTreeData> boxes(static_cast<size_t>(n));
    for (int e = 0; e < n; ++e) {
      const elcElemInfo& el = aitElc->elem_info[e];
      boxes[size_t(e)].id = el.num_nodes > 0 ? el.elem_num : 0;
      boxes[size_t(e)].min = {el.min.x, el.min.y, el.min.z};
      boxes[size_t(e)].max = {el.max.x, el.max.y, el.max.z};
    }
    if (aitElc->kdtree != nullptr) kdtree_free(aitElc->kdtree);
    aitElc->kdtree = nullptr;
    kdtree_create(n, boxes.data(), 4, &aitElc->kdtree);
    aitElc->kdtree_created = 1;
  }
  view = *aitElc;
  view.num_nodes = ait_num_nodes + 1;
  view.num_elems = n;
  view.hash_created = 0;
  view.crk_index = nullptr;
  view.crk_index_free = nullptr;
  view.elem_values = nullptr;
  view.elem_value_stride = 0;
  if (use_value_block && view.kdtree != nullptr) {
    ValueBlock& block = value_block();
    if (!block.current(&view)) block.build(&view);
    if (block.stride > 0) {
      view.elem_values = block.store.data();
      view.elem_value_stride = block.stride;
    }
  }
  return &view;
}

// The table of element idx's nodes (see pos_GetElemNodeResp), read through
// the value block when it lists the element; num_nodes is the element's
// node count.
bool elem_node_table(int idx, int num_nodes, int* n,
                     double table[POS_MAX_ELEM_NODES][POS_MAX_NODE_VALUES], int n_node,
                     int n_elem) {
  const elcHandle* mesh = use_value_block ? search_mesh() : nullptr;
  const float* const* s = mesh != nullptr && mesh->elem_values != nullptr
                              ? value_block().slot(idx)
                              : nullptr;
  if (s == nullptr || !table_counts_ok(n_node, n_elem))
    return pos_GetElemNodeResp(aitElc->elem_info[idx], n, table, n_node, n_elem) != 0;
  fill_table(num_nodes, s, s + num_nodes, table, n_node, n_elem);
  *n = num_nodes;
  return true;
}

// The elements whose faces lie on a crack (with a mate, or on a symmetry
// side): the only ones whose crack-face sides choose_side asks for, all
// others reading as themselves. Marked once per search index and, like
// the element boxes in it, taken as fixed while it stands, so that a query
// does not visit the mesh faces of the element it found.
struct CrackMarks {
  IndexStamp made;
  std::vector<bool> on_crack;

  bool current(const elcHandle* mesh) const { return made.matches(mesh); }

  void build(const elcHandle* mesh) {
    made.take(mesh);
    const elcElemInfo* info = mesh->elem_info;
    const int num_elems = mesh->num_elems;
    on_crack.assign(static_cast<size_t>(num_elems), false);
    for (int i = 0; i < num_elems; ++i) {
      elcElemInfo s1 = info[i], s2{};
      int i1 = i, i2 = 0;
      on_crack[size_t(i)] = AitGetMateElements(&s1, &i1, &s2, &i2) != 0;
    }
  }

  // Whether element idx of the mesh may have crack-face sides.
  bool may_have_sides(const elcHandle* mesh, int idx) {
    if (mesh == nullptr || mesh->kdtree == nullptr) return true;
    if (!current(mesh)) build(mesh);
    return idx < 0 || idx >= made.num_elems || on_crack[size_t(idx)];
  }
};

bool may_have_sides(int idx) {
  static CrackMarks marks;
  return marks.may_have_sides(search_mesh(), idx);
}

// The point's element: found with the mesh's own search, which tells its
// type and node count without a read of its record.
bool find(const float pt[3], ElcFound* at) {
  elcHandle* mesh = search_mesh();
  if (mesh == nullptr) return false;
  const float tol = aitElc->tol > 0.0f ? aitElc->tol : 0.01f;
  GeoPoint q{pt[0], pt[1], pt[2]};
  return elc_locate_point(q, mesh, &tol, 0, 1, at) != 0;
}

// Element idx of the result mesh at the natural coordinates, its type and
// node count read from its record.
ElcFound element_at(int idx, const NatCoord& nat) {
  const elcElemInfo& e = aitElc->elem_info[idx];
  ElcFound at{};
  at.idx = idx;
  at.elem_type = e.elem_type;
  at.num_nodes = e.num_nodes;
  at.nat = nat;
  return at;
}

// Interpolates n_node + n_elem values per node of the element at its
// natural coordinates into val[0 .. n_cols).
bool interpolate(const ElcFound& at, int n_node, int n_elem, int n_cols, float* val) {
  double shape[ELC_MAX_ELEM_NODES];
  if (!shape_at(at.elem_type, at.nat, shape)) return false;
  // Left unset: a successful read fills the n rows and n_cols columns
  // interpolated (a 4 kB clear would cost more than the rest of the read).
  double table[POS_MAX_ELEM_NODES][POS_MAX_NODE_VALUES];
  int n = 0;
  if (!elem_node_table(at.idx, at.num_nodes, &n, table, n_node, n_elem)) return false;
  double v[ELC_MAX_VALUES];
  elc_Interpolate(n, table, shape, n_cols, v);
  for (int k = 0; k < n_cols; ++k) val[k] = static_cast<float>(v[k]);
  return true;
}

// The element the boundary-element and finite-element queries read: on a
// crack face the side 1 element, or side 2 when crk_flag is 2; the closest
// point and natural coordinates recomputed on it. Only an element that may
// have sides has its record read.
void choose_side(const float pt[3], int crk_flag, ElcFound* at) {
  const int found = at->idx;
  if (may_have_sides(found)) {
    elcElemInfo s1 = aitElc->elem_info[found], s2{};
    int i1 = found, i2 = 0;
    if (AitGetMateElements(&s1, &i1, &s2, &i2)) {
      if (crk_flag == 2 && i2 > 0)
        *at = element_at(i2, at->nat);
      else if (i1 > 0)
        *at = element_at(i1, at->nat);
    }
  }
  // The search measured the found element with this very function: its
  // answer stands.
  const ElementClass* cls = elc_class_of(at->elem_type);
  if (at->idx == found && cls != nullptr && cls->point_in_element == ClosestPointOnElement) return;
  GeoPoint q{pt[0], pt[1], pt[2]}, clst{};
  ClosestPointOnElement(search_mesh(), at->idx, q, &clst, &at->nat);
}

}  // namespace

int pos_ExtractBEMElemNdVal(int el, int nd, int el_nd, float* val, int* codes) {
  if (!fetch(el, nd, el_nd, 3, 18, val, codes)) return 0;
  pos_DispSum(val, &val[20]);
  copy_codes(0, codes);
  return 1;
}

int pos_ExtractFEMElemNdVal(int el, int nd, int el_nd, float* val, int* codes) {
  if (!fetch(el, nd, el_nd, 18, 0, val, codes)) return 0;
  pos_DispSum(val, &val[16]);
  copy_codes(1, codes);
  return 1;
}

int pos_ExtractSTAGSElemNdVal(int el, int nd, int el_nd, float* val, int* codes) {
  if (!fetch(el, nd, el_nd, 6, 14, val, codes)) return 0;
  copy_codes(2, codes);
  return 1;
}

int pos_ExtractABAQUSElemNdVal(int el, int nd, int el_nd, float* val, int* codes) {
  if (!fetch(el, nd, el_nd, 12, 0, val, codes)) return 0;
  copy_codes(4, codes);
  return 1;
}

int pos_ExtractElemNdVal(int el, int nd, int el_nd, float* val, int* codes) {
  switch (valid_type()) {
    case 0: return pos_ExtractBEMElemNdVal(el, nd, el_nd, val, codes);
    case 1: return pos_ExtractFEMElemNdVal(el, nd, el_nd, val, codes);
    case 2: return pos_ExtractSTAGSElemNdVal(el, nd, el_nd, val, codes);
    case 4: return pos_ExtractABAQUSElemNdVal(el, nd, el_nd, val, codes);
    default: return 0;
  }
}

int pos_GetElemNodeResp(elcElemInfo element, int* num_nodes,
                        double nodes[POS_MAX_ELEM_NODES][POS_MAX_NODE_VALUES], int n_node_vals,
                        int n_elem_vals) {
  *num_nodes = 0;
  if (element.num_nodes < 0 || element.num_nodes > POS_MAX_ELEM_NODES ||
      !table_counts_ok(n_node_vals, n_elem_vals))
    return 0;
  if (element.num_nodes > 0 && !element.connectivity) return 0;
  // Where every node's values lie first, then the values: the reads of the
  // element's scattered records go out together rather than one after
  // another. An element without element responses gives zeros.
  const float* node_vals[POS_MAX_ELEM_NODES];
  const float* elem_vals[POS_MAX_ELEM_NODES];
  if (!locate_values(element, n_elem_vals > 0, node_vals, elem_vals)) return 0;
  fill_table(element.num_nodes, node_vals, elem_vals, nodes, n_node_vals, n_elem_vals);
  *num_nodes = element.num_nodes;
  return 1;
}

namespace {

// The boundary-element and finite-element queries: n_node node values and
// n_elem element values per node interpolated on the chosen side at pt;
// the displacement sum at slot usum.
bool side_query(const float pt[3], int crk_flag, int n_node, int n_elem, int usum, float* val) {
  ElcFound at{};
  if (!find(pt, &at)) return false;
  choose_side(pt, crk_flag, &at);
  float v[POS_NUM_RECORD_VALUES] = {};
  if (!interpolate(at, n_node, n_elem, n_node + n_elem, v)) return false;
  std::memcpy(val, v, sizeof(float) * size_t(n_node + n_elem));
  pos_DispSum(val, &val[usum]);
  return true;
}

}  // namespace

int pos_InterpBEMPtVal(const float pt[3], Face*, float* val, int* codes, int crk_flag) {
  if (!side_query(pt, crk_flag, 3, 18, 20, val)) return 0;
  val[21] = 0.0f;
  val[22] = pt[0], val[23] = pt[1], val[24] = pt[2];
  for (int k = 0; k < POS_NUM_RECORD_VALUES; ++k) codes[k] = posBEM_CODE[k];
  return 1;
}

int pos_InterpFEMPtVal(const float pt[3], Face*, float* val, int* codes, int crk_flag) {
  if (!side_query(pt, crk_flag, 18, 0, 16, val)) return 0;
  copy_codes(1, codes);
  return 1;
}

namespace {

// The shell queries: shape functions at the found point, read on the
// element of the requested layer on the same face; n values per node
// (n_node node values, n_elem element values), record of count values.
int layer_query(int layer, const float pt[3], int n_node, int n_elem, int count, float* val,
                int* codes, int type) {
  ElcFound at{};
  if (!find(pt, &at)) return 0;
  const elcElemInfo& elem = aitElc->elem_info[at.idx];
  int child = 0;
  const int child_idx = AitGetChildElemOnLayer(elem.elem_num, layer, &child) ? elem_index(child) : -1;
  if (child_idx < 0 || aitElc->elem_info[child_idx].elem_type != elem.elem_type) {
    for (int k = 0; k < count; ++k) val[k] = 0.0f;
    return 0;
  }
  float v[POS_NUM_RECORD_VALUES] = {};
  if (!interpolate(element_at(child_idx, at.nat), n_node, n_elem, n_node + n_elem, v)) return 0;
  std::memcpy(val, v, count * sizeof(float));
  if (type == 2) pos_TopBottomStress(child, &val[6], &val[15]);
  copy_codes(type, codes);
  return 1;
}

}  // namespace

int pos_InterpSTAGSPtVal(int layer, const float pt[3], float* val, int* codes) {
  return layer_query(layer, pt, 6, 9, 20, val, codes, 2);
}

int pos_InterpABAQUSPtVal(int layer, const float pt[3], float* val, int* codes) {
  return layer_query(layer, pt, 12, 0, 12, val, codes, 4);
}

int pos_InterpPtVal(int layer, const float pt[3], Face* face, float* val, int* codes,
                    int crk_flag) {
  switch (valid_type()) {
    case 0: return pos_InterpBEMPtVal(pt, face, val, codes, crk_flag);
    case 1: return pos_InterpFEMPtVal(pt, face, val, codes, crk_flag);
    case 2: return pos_InterpSTAGSPtVal(layer, pt, val, codes);
    case 4: return pos_InterpABAQUSPtVal(layer, pt, val, codes);
    default: return 0;
  }
}

namespace {

// The displacement interpolated at pt on element idx of the search mesh.
bool disp_at(int idx, const float pt[3], double u[3]) {
  elcHandle* mesh = search_mesh();
  if (mesh == nullptr || idx < 1 || idx >= mesh->num_elems) return false;
  GeoPoint q{pt[0], pt[1], pt[2]}, clst{};
  NatCoord nat{};
  ClosestPointOnElement(mesh, idx, q, &clst, &nat);
  const ElcFound at = element_at(idx, nat);
  double shape[ELC_MAX_ELEM_NODES];
  if (!shape_at(at.elem_type, at.nat, shape)) return false;
  double table[POS_MAX_ELEM_NODES][POS_MAX_NODE_VALUES];  // filled where read (see interpolate)
  int n = 0;
  if (!elem_node_table(idx, at.num_nodes, &n, table, 3, 0)) return false;
  elc_Interpolate(n, table, shape, 3, u);
  return true;
}

// The unit normal of element e (its face's local normal) at its node
// nearest to pt.
bool normal_near(const elcElemInfo& e, const float pt[3], double n[3]) {
  int best = 0;
  double best_d = 0.0;
  for (int i = 0; i < e.num_nodes; ++i) {
    Ait3DVect c{};
    if (AitGetCoord(e.connectivity[i], &c) != AIT_OK) continue;
    const double d = (c.x - pt[0]) * (c.x - pt[0]) + (c.y - pt[1]) * (c.y - pt[1]) +
                     (c.z - pt[2]) * (c.z - pt[2]);
    if (best == 0 || d < best_d) best = e.connectivity[i], best_d = d;
  }
  Ait3DVect v{};
  if (best == 0 || AitGetElemNormal(e.elem_num, best, &v) != AIT_OK) return false;
  n[0] = v.x, n[1] = v.y, n[2] = v.z;
  return true;
}

}  // namespace

void pos_InterpCrkDispl(elcElemInfo elem, int indx, const float pt[3], float* cod) {
  *cod = 0.0f;
  Face* f = AitGetElemParentFace(elem.elem_num);
  if (f == nullptr) return;
  const bool symmetric = Crk_IsSymmetryFace(f) != 0;
  if (!symmetric && !sas_FaceHasMate(f)) return;
  elcElemInfo s1 = elem, s2{};
  int i1 = indx, i2 = 0;
  if (!AitGetMateElements(&s1, &i1, &s2, &i2) || i1 < 1) return;
  // The opening is measured along the side 1 face's normal.
  double n[3], u1[3];
  if (!normal_near(s1, pt, n) || !disp_at(i1, pt, u1)) return;
  const double n1 = u1[0] * n[0] + u1[1] * n[1] + u1[2] * n[2];
  if (symmetric) {
    // The mirrored side moves the other way: twice the face's own motion
    // away from the plane.
    *cod = static_cast<float>(-2.0 * n1);
    return;
  }
  double u2[3];
  if (i2 < 1 || !disp_at(i2, pt, u2)) return;
  *cod = static_cast<float>((u2[0] * n[0] + u2[1] * n[1] + u2[2] * n[2]) - n1);
}

int pos_SetInterpValueBlock(int on) {
  const int was = use_value_block ? 1 : 0;
  use_value_block = on != 0;
  return was;
}
