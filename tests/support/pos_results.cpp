/*
 * Builds a two-element model from geometry text and fills its results by evaluating two linear
 * fields at the node positions, so the same functions serve as the expected values.
 */
#include "support/pos_results.h"

#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "support/ait_models.h"
#include "support/ait_results.h"

namespace kt {

namespace {

const char* quad_and_triangle =
    "0.001\nq 1\n4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
    "t 1\n3\n1 0 0\n2 0 0\n1 1 0\nEND -1\n";

}  // namespace

void pos_node_field(const float p[3], float u[3]) {
  u[0] = 0.1f + 0.2f * p[0] - 0.3f * p[1];
  u[1] = -0.2f + 0.05f * p[0] + 0.4f * p[1];
  u[2] = 0.3f - 0.1f * p[0] + 0.2f * p[1] + 0.5f * p[2];
}

// The slopes vary with k, so a mixed-up component shows. At (1, 1, 0), v[4] is 5 + 8 - 1 = 12.
void pos_elem_field(const float p[3], float v[18]) {
  for (int k = 0; k < 18; ++k)
    v[k] = float(k + 1) + 2.0f * float(k % 5) * p[0] - float(k % 3) * p[1] + 0.5f * p[2];
}

bool pos_result_mesh(int interp_order) {
  gbl_kalvcurr(SET_INTERP_ORDER, interp_order, 0);
  if (!ait_read_geom(quad_and_triangle)) return false;
  return ait_store_results(
      [](const Ait3DVect& c, float u[3]) {
        const float p[3] = {c.x, c.y, c.z};
        pos_node_field(p, u);
      },
      [](const Ait3DVect& c, int, float v[18]) {
        const float p[3] = {c.x, c.y, c.z};
        pos_elem_field(p, v);
      });
}

// Elements count from 1; an e out of range hides nothing. Only the node count is zeroed, the
// values staying in place, so the results must not be rebuilt before the destructor restores it.
PosHiddenElemResponses::PosHiddenElemResponses(int e) : e_(e), num_nodes_(0) {
  if (ait_elem_resp == nullptr || e < 1 || e > ait_num_elements) return;
  num_nodes_ = ait_elem_resp[e].num_nodes;
  ait_elem_resp[e].num_nodes = 0;
}

PosHiddenElemResponses::~PosHiddenElemResponses() {
  if (ait_elem_resp != nullptr && e_ >= 1 && e_ <= ait_num_elements)
    ait_elem_resp[e_].num_nodes = num_nodes_;
}

}  // namespace kt
