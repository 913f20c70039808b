#pragma once
// Boundary-element results on a quadrilateral (0..1 × 0..1) and a
// triangle ((1,0), (2,0), (1,1)) in the plane z = 0, sharing the edge
// x = 1: every node displaced and every element node valued by linear
// fields of the position, so any interpolation on the elements is exact.
//
// Usage: from a kt::AitTest, pos_result_mesh(order) (0 linear elements,
// 1 quadratic); compare with pos_node_field / pos_elem_field.
#include "Ait/Ait.h"

namespace kt {

// The displacement at p.
void pos_node_field(const float p[3], float u[3]);
// The 18 element-node values at p (TRACT_NORM and COD included).
void pos_elem_field(const float p[3], float v[18]);

// Builds the model and its results; true on success.
bool pos_result_mesh(int interp_order);

// While it lives, element e answers that it has no element responses (as
// after a reader that found none for it).
class PosHiddenElemResponses {
 public:
  explicit PosHiddenElemResponses(int e);
  ~PosHiddenElemResponses();
  PosHiddenElemResponses(const PosHiddenElemResponses&) = delete;
  PosHiddenElemResponses& operator=(const PosHiddenElemResponses&) = delete;

 private:
  int e_;
  int num_nodes_;
};

}  // namespace kt
