// Point queries on mesh-response records: values interpolated with the
// shape functions of the element holding a point, node displacements,
// element positions and response codes.
#include "Att/mrp_query.h"

#include "Elc/elc_types.h"
#include "Geo/geo.h"

// Interpolates the values a mesh-response record stores around a point and looks up displacements,
// element positions and response codes. A value query checks that its results fit the scratch
// arrays, searches for the element holding the point, gathers one row of values per node and
// weights the rows with the shape functions at the point's natural coordinates. The search and the
// element mathematics go through the pointers in mrp_element_services, which start out null, so
// queries by point return 0 until they are set.
MrpElementServices mrp_element_services = {nullptr, nullptr, nullptr};

namespace {

// Must equal the row length in the interpolate signature and be no less than MRP_MAX_QUERY_VALUES,
// as rows are filled without a further bound check.
constexpr int ROW = 25;
constexpr int DISPL_X = 1, DISPL_Z = 3;

// Meaningful only after search() returned true. elem is a copy, while index leads to the element's
// own values in elem_resp.
struct Found {
  elcElemInfo elem;
  int index;
  Elc3DVect clst;
  float nat[3];
};

bool search(elcHandle* mrp, Elc3DVect pt, const float* tol, int crk_flag, int search_flag,
            Found* f) {
  if (!mrp || !mrp_element_services.find_element) return false;
  return mrp_element_services.find_element(pt, mrp, &f->elem, &f->index, &f->clst, f->nat, tol,
                                           crk_flag, search_flag) != 0;
}

int value_count(const elcHandle* mrp) {
  int nn = mrp->num_fvs_per_node > 0 ? mrp->num_fvs_per_node : 0;
  int ne = mrp->num_fvs_per_elem > 0 ? mrp->num_fvs_per_elem : 0;
  return nn + ne;
}

// The rows of the element's nodes: the node's values, then the values the
// element stores for that node. False when the record lacks them.
bool mrpGetElemNodeResp(const elcHandle* mrp, const elcElemInfo& elem, int index,
                        int* n_nodes, double (*rows)[ROW]) {
  const int nn = mrp->num_fvs_per_node > 0 ? mrp->num_fvs_per_node : 0;
  const int ne = mrp->num_fvs_per_elem > 0 ? mrp->num_fvs_per_elem : 0;
  if (elem.num_nodes < 0 || elem.num_nodes > ELC_MAX_ELEM_NODES) return false;
  if (nn > 0 && !mrp->node_resp) return false;
  const elcElemResp* er = nullptr;
  if (ne > 0) {
    if (!mrp->elem_resp || index < 0 || index >= mrp->num_elems) return false;
    er = &mrp->elem_resp[index];
    // With fewer response nodes than element nodes, the loop below would read past the end of
    // resp_value.
    if (!er->resp_value || er->num_nodes < elem.num_nodes) return false;
  }
  for (int i = 0; i < elem.num_nodes; ++i) {
    int node = elem.connectivity[i];
    if (node < 0 || node >= mrp->num_nodes) return false;
    const float* nv = nn > 0 ? mrp->node_resp[node].resp_value : nullptr;
    if (nn > 0 && !nv) return false;
    for (int j = 0; j < nn; ++j) rows[i][j] = nv[j];
    if (ne > 0) {
      const float* ev = er->resp_value[i];
      if (!ev) return false;
      // With 3 node values and 6 element values, columns 0 to 2 come from the node and 3 to 8 from
      // the element.
      for (int j = 0; j < ne; ++j) rows[i][nn + j] = ev[j];
    }
  }
  *n_nodes = elem.num_nodes;
  return true;
}

// Steps 3 to 6 of a value query on a found element.
int interpolate_found(const elcHandle* mrp, const Found& f, float* values) {
  const int nv = value_count(mrp);
  double shape[ELC_MAX_ELEM_NODES];
  double rows[ELC_MAX_ELEM_NODES][ROW];
  double out[MRP_MAX_QUERY_VALUES];
  int n = 0;
  if (!mrp_element_services.shape_func || !mrp_element_services.interpolate) return 0;
  if (!mrpGetElemNodeResp(mrp, f.elem, f.index, &n, rows)) return 0;
  // Shape-function arrays of solids hold working entries past the nodes.
  double work[ELC_MAX_ELEM_NODES] = {};
  // The node count of the type must equal the number of rows gathered, or weights and rows would
  // not belong together.
  if (mrp_element_services.shape_func(f.elem.elem_type, f.nat[0], f.nat[1], f.nat[2], work) !=
      n)
    return 0;
  for (int i = 0; i < n; ++i) shape[i] = work[i];
  mrp_element_services.interpolate(n, rows, shape, nv, out);
  // Written only after every check has passed, which keeps values untouched on failure.
  for (int j = 0; j < nv; ++j) values[j] = static_cast<float>(out[j]);
  return 1;
}

// Records whose queries would not fit the scratch are refused up front.
bool queryable(const elcHandle* mrp) { return mrp && value_count(mrp) <= MRP_MAX_QUERY_VALUES; }

}  // namespace

int mrpQueryBasic(elcHandle* mrp, Elc3DVect pt, const float* tol, float* values, int crk_flag,
                  int search_flag) {
  if (!queryable(mrp)) return 0;
  Found f;
  if (!search(mrp, pt, tol, crk_flag, search_flag, &f)) return 0;
  return interpolate_found(mrp, f, values);
}

int mrpQuery(elcHandle* mrp, Elc3DVect pt, const float* tol, float* values, int crk_flag,
             int search_flag) {
  if (!queryable(mrp)) return 0;
  Found f;
  if (!search(mrp, pt, tol, crk_flag, search_flag, &f)) {
    if (search_flag != 1) return 0;
    // A tolerance of 0.01 becomes 0.1 for both repeats. The search without the tree runs only if
    // the wider one with it fails too.
    const float wide = *tol * 10.0f;
    if (!search(mrp, pt, &wide, crk_flag, 1, &f) && !search(mrp, pt, &wide, crk_flag, 0, &f))
      return 0;
  }
  return interpolate_found(mrp, f, values);
}

int mrpCloseNodeDisp(elcHandle* mrp, Elc3DVect pt, const float* tol, double disp[3],
                     int crk_flag, int search_flag) {
  Found f;
  if (!search(mrp, pt, tol, crk_flag, search_flag, &f)) return 0;
  const GeoPoint p = {pt.x, pt.y, pt.z};
  for (int i = 0; i < f.elem.num_nodes && i < ELC_MAX_ELEM_NODES; ++i) {
    int node = f.elem.connectivity[i];
    if (node < 0 || node >= mrp->num_nodes) return 0;
    const Elc3DVect& c = mrp->node_info[node].coords;
    const GeoPoint q = {c.x, c.y, c.z};
    // The first node within reach wins, even if a later one is closer. If its real_resp is 0, disp
    // may have been filled although 0 is returned.
    if (GeoDist(&p, &q) <= *tol) {
      int real_resp = 0;
      mrpNodeDisp(mrp, node, disp, &real_resp);
      return real_resp;
    }
  }
  return 0;
}

void mrpNodeDisp(const elcHandle* mrp, int node, double disp[3], int* real_resp) {
  *real_resp = 0;
  if (!mrp || !mrp->node_resp || node < 0 || node >= mrp->num_nodes) return;
  const elcNodeResp& r = mrp->node_resp[node];
  *real_resp = r.real_resp;
  if (!r.resp_value || !mrp->node_resp_code) return;
  for (int j = 0; j < mrp->num_fvs_per_node; ++j) {
    int code = mrp->node_resp_code[j];
    // Code 2 goes to disp[1]. If a code occurs twice, the later value stays.
    if (code >= DISPL_X && code <= DISPL_Z) disp[code - DISPL_X] = r.resp_value[j];
  }
}

int mrpElemIndex(const elcHandle* mrp, int elem_num, int* index) {
  if (!mrp || !mrp->elem_info) return 0;
  for (int i = 0; i < mrp->num_elems; ++i)
    if (mrp->elem_info[i].elem_num == elem_num) {
      *index = i;
      return 1;
    }
  return 0;
}

// No length is checked, so codes needs room for both groups. A group without a code array is
// skipped, which makes the total smaller than the number of values per point.
int mrpRespCodes(const elcHandle* mrp, int* codes) {
  int n = 0;
  for (int j = 0; j < mrp->num_fvs_per_node && mrp->node_resp_code; ++j)
    codes[n++] = mrp->node_resp_code[j];
  for (int j = 0; j < mrp->num_fvs_per_elem && mrp->elem_resp_code; ++j)
    codes[n++] = mrp->elem_resp_code[j];
  return n;
}
