#pragma once
// Point queries on a mesh-response record in query form (connectivity by
// node positions, element boxes and tol set, the k-d tree built when a tree
// search is wanted): values interpolated at a point, the displacement of a
// node at a point or at a position, the position of an element number and
// the list of response codes.
//
// A query result holds the num_fvs_per_node node values first, then the
// num_fvs_per_elem element-node values, in the order of mrpRespCodes.
#include "Att/mrp.h"

// Most values one point query interpolates.
constexpr int MRP_MAX_QUERY_VALUES = 16;

// Values at pt in *values (floats) and 1; 0 with values untouched when no
// element holds pt, or when the record has more than 16 values per point or
// the element more than 20 nodes. A failed first search is repeated with
// ten times *tol (tree allowed), then without the tree, when search_flag
// is 1. crk_flag 2, 3 or 4 searches the crack elements of that flag first.
int mrpQuery(elcHandle* mrp, Elc3DVect pt, const float* tol, float* values, int crk_flag,
             int search_flag);
// The same with a single search.
int mrpQueryBasic(elcHandle* mrp, Elc3DVect pt, const float* tol, float* values, int crk_flag,
                  int search_flag);
// The displacement of the first node (in connectivity order) of the element
// holding pt that lies within *tol of pt; returns that node's real_resp, or
// 0 when no element or no such node is found (disp untouched).
int mrpCloseNodeDisp(elcHandle* mrp, Elc3DVect pt, const float* tol, double disp[3],
                     int crk_flag, int search_flag);
// The node's real_resp, and its values coded 1, 2, 3 (displacements x, y,
// z) into disp[0..2]; components without a code are left as they were. A
// position outside the record gives real_resp 0 and changes nothing.
void mrpNodeDisp(const elcHandle* mrp, int node, double disp[3], int* real_resp);
// 1 and the position of the first element numbered elem_num; 0 when none.
int mrpElemIndex(const elcHandle* mrp, int elem_num, int* index);
// Node codes then element codes into codes; their total number.
int mrpRespCodes(const elcHandle* mrp, int* codes);

// Element services of the queries, given by the finite-element library when
// it is initialised. Until then no query finds an element.
struct MrpElementServices {
  // The element holding pt: a copy, its position, the closest point and its
  // natural coordinates (r, s, t); 1 when found.
  int (*find_element)(Elc3DVect pt, elcHandle* mrp, elcElemInfo* elem, int* index,
                      Elc3DVect* clst, float nat[3], const float* tol, int crk_flag,
                      int search_flag);
  // The shape-function values of an element type at (r, s, t); the node
  // count, or 0 for a type without a class.
  int (*shape_func)(int elem_type, double r, double s, double t, double* shape);
  // value[j] = sum over nodes of shape[i] * rows[i][j].
  void (*interpolate)(int n_nodes, const double (*rows)[25], const double* shape, int n_values,
                      double* value);
};
extern MrpElementServices mrp_element_services;
