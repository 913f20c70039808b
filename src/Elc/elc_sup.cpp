// Surface tractions to consistent nodal forces, and address lists.
#include <cstdio>

#include "Elc/elc.h"
#include "Utl/utl_mem.h"

namespace {

// Turns surface tractions stored at the nodes into equivalent nodal forces, and keeps simple lists
// of addresses. The conversion finds the traction triple among the response codes, widens every
// node's values by three zeroed slots and then lets each usable T3 or Q4 element add its share.
// The list functions compare addresses, not text, and treat a null slot as free.
constexpr int TRACT_X = 7, TRACT_Y = 8, TRACT_Z = 9;
constexpr int FORCE_X = 10, FORCE_Y = 11, FORCE_Z = 12;
constexpr int max_node = 4;
constexpr int num_gpts = 4;

// Integrates the traction of one T3 or Q4 element (values at p, p+1, p+2)
// times each node's shape function and adds it to the nodes' force values
// (the last three).
void integrate_element(elcHandle* mrp, int idx, int p) {
  const elcElemInfo& e = mrp->elem_info[idx];
  const ElementClass* cls = elc_class_of(e.elem_type);
  const int n = e.num_nodes;
  const int nf = mrp->num_fvs_per_node;
  double xyz[max_node][3];
  float tract[max_node][3];
  for (int c = 0; c < n; ++c) {
    const elcNodeInfo& node = mrp->node_info[e.connectivity[c]];
    xyz[c][0] = node.coords.x;
    xyz[c][1] = node.coords.y;
    xyz[c][2] = node.coords.z;
    const float* v = mrp->node_resp[e.connectivity[c]].resp_value;
    for (int k = 0; k < 3; ++k) tract[c][k] = v[p + k];
  }
  double gr[num_gpts], gs[num_gpts], gt[num_gpts], w[num_gpts];
  // Without a 4-point rule from the class the element adds nothing to its nodes.
  if (!cls->gauss_vals(4, gr, gs, gt, w)) return;
  float force[max_node][3] = {};
  for (int g = 0; g < num_gpts; ++g) {
    double N[8], dr[8], ds[8], dt[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    cls->shape_func(gr[g], gs[g], gt[g], N);
    cls->shape_func_deriv(gr[g], gs[g], gt[g], dr, ds, dt);
    double J[3][3], area;
    elc_Jacobian(n, xyz, dr, ds, dt, J);
    elc_SurfaceJacobianFactor(J, &area);
    float T[3] = {0, 0, 0};
    for (int c = 0; c < n; ++c)
      for (int k = 0; k < 3; ++k) T[k] += static_cast<float>(N[c]) * tract[c][k];
    // With area 1, N 0.25, weight 1 and an interpolated traction of 2, this point adds 0.5 to the
    // node's force.
    for (int c = 0; c < n; ++c)
      for (int k = 0; k < 3; ++k) force[c][k] += static_cast<float>(area * N[c] * w[g]) * T[k];
  }
  // Neighbouring elements share nodes, so each share is added to what is already there.
  for (int c = 0; c < n; ++c) {
    float* v = mrp->node_resp[e.connectivity[c]].resp_value;
    for (int k = 0; k < 3; ++k) v[nf - 3 + k] += force[c][k];
  }
}

}  // namespace

int elc_sup_traction_to_force(elcHandle* mrp) {
  int p = -1;
  // Codes {1, 7, 8, 9} give p = 1; stopping two short of the count keeps k + 2 in range.
  for (int k = 0; mrp->node_resp_code && k < mrp->num_fvs_per_node - 2; ++k)
    if (mrp->node_resp_code[k] == TRACT_X && mrp->node_resp_code[k + 1] == TRACT_Y &&
        mrp->node_resp_code[k + 2] == TRACT_Z) {
      p = k;
      break;
    }
  // Checked before any reallocation, so a failed call leaves the handle as it was.
  if (p < 0 || (mrp->num_nodes > 0 && !mrp->node_resp)) {
    std::printf("elc_sup_traction_to_force: traction components not defined\n");
    return 0;
  }
  const int nf = mrp->num_fvs_per_node + 3;
  const unsigned bytes = static_cast<unsigned>(nf) * sizeof(float);
  mrp->node_resp_code =
      static_cast<int*>(utl_realloc(mrp->node_resp_code, static_cast<unsigned>(nf) * sizeof(int)));
  mrp->node_resp_code[nf - 3] = FORCE_X;
  mrp->node_resp_code[nf - 2] = FORCE_Y;
  mrp->node_resp_code[nf - 1] = FORCE_Z;
  for (int i = 0; i < mrp->num_nodes; ++i) {
    // A reference, so that the pointer from utl_realloc is stored back in the node record.
    float*& v = mrp->node_resp[i].resp_value;
    v = static_cast<float*>(utl_realloc(v, bytes));
    v[nf - 3] = v[nf - 2] = v[nf - 1] = 0;
  }
  // Must precede the element loop: integrate_element finds the force slots from this count.
  mrp->num_fvs_per_node = nf;
  for (int i = 0; i < mrp->num_elems; ++i) {
    int type = mrp->elem_info[i].elem_type;
    if ((type == 2 || type == 3) && elc_elem_usable(mrp, i))
      integrate_element(mrp, i, p);
    else
      std::printf("elc_sup_integrate_traction: unhandled element type\n");
  }
  std::fflush(stdout);
  return 1;
}

int elc_sup_inlist(char** list, const char* addr_to_chk, int len) {
  for (int i = 0; i < len; ++i)
    if (list[i] == addr_to_chk) return 1;
  return 0;
}

// Fills the first null slot, which may be one cleared by elc_sup_trimlist. Slot len is examined
// too, so the list needs len + 1 entries; with no null among them nothing is stored.
void elc_sup_addtolist(char** list, char* addr_to_add, int len) {
  for (int i = 0; i <= len; ++i)
    if (!list[i]) {
      list[i] = addr_to_add;
      return;
    }
}

void elc_sup_trimlist(char** list, const char* addr_to_trim, int len) {
  for (int i = 0; i < len; ++i)
    if (list[i] == addr_to_trim) {
      list[i] = nullptr;
      return;
    }
}
