// The element services handed to the point queries of the response records.
#include "Att/mrp_query.h"
#include "Elc/elc.h"

namespace {

// Adapts the element library to the three service signatures of the point queries and installs
// them in mrp_element_services, which has to happen before a query uses those services.
int find_element(Elc3DVect pt, elcHandle* mrp, elcElemInfo* elem, int* index, Elc3DVect* clst,
                 float nat[3], const float* tol, int crk_flag, int search_flag) {
  GeoPoint c;
  NatCoord n;
  if (!elc_find_element({pt.x, pt.y, pt.z}, mrp, elem, index, &c, &n, tol, crk_flag,
                        search_flag))
    return 0;
  *clst = {c.x, c.y, c.z};
  nat[0] = n.r;
  nat[1] = n.s;
  nat[2] = n.t;
  return 1;
}

// The return value is the number of nodes of the type, or 0 with shape left untouched when the
// type has no class.
int shape_func(int elem_type, double r, double s, double t, double* shape) {
  const ElementClass* cls = elc_class_of(elem_type);
  if (!cls) return 0;
  cls->shape_func(r, s, t, shape);
  return cls->num_nodes();
}

void interpolate(int n_nodes, const double (*rows)[25], const double* shape, int n_values,
                 double* value) {
  elc_Interpolate(n_nodes, rows, shape, n_values, value);
}

}  // namespace

void elc_install_query_services() {
  mrp_element_services = {find_element, shape_func, interpolate};
}
