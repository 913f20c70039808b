#pragma once
// Boundary-element results on a result mesh of mixed element kinds: the
// penny block of support/crack_blocks.h with its crack as a fan of four
// triangles and a ring of four quadrilaterals (one crack pair), built in
// quadratic order, then every eight-node quadrilateral of the result mesh
// reduced to its four corners. The result mesh then holds four-node
// quadrilaterals and six-node triangles side by side, both sides of the
// crack included; every node is displaced and every element node valued by
// the linear fields of support/pos_results.h, so any interpolation on the
// elements is exact.
//
// Usage: after kt::crk_program_init(), pos_mixed_result_mesh(); compare
// with pos_node_field / pos_elem_field.
#include "support/crack_blocks.h"

namespace kt {

// Builds the block, its analysis model and the results; the penny (its ok
// false on failure).
CrkBlockCrack pos_mixed_result_mesh();

// Elements of the result mesh of this element type (3 four-node
// quadrilateral, 4 six-node triangle), and how many of them lie on the
// crack.
int pos_mixed_count(int elem_type, bool on_crack);

}  // namespace kt
