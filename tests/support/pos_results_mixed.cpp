/*
 * Builds a quadratic penny block, stores linear-field results on it, then rewrites the eight-node
 * quadrilaterals in place. The reduction comes after storing because it rearranges the responses
 * along with the connectivity, and both must keep the same node order.
 */
#include "support/pos_results_mixed.h"

#include "Ait/Ait.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Utl/utl_mem.h"
#include "support/ait_results.h"
#include "support/pos_results.h"

namespace kt {

namespace {

constexpr int kQ4 = 3, kT6 = 4, kQ8 = 5;

// Element e of the result mesh as a four-node quadrilateral: its corners
// (every other node of the eight) and their element responses.
void reduce_to_corners(int e) {
  elcElemInfo& el = aitElc->elem_info[e];
  elcElemResp& r = ait_elem_resp[e];
  // Ascending order makes the in-place copy work: nodes 0, 2, 4, 6 move to 0 to 3, and no source
  // is overwritten before it is read.
  for (int k = 0; k < 4; ++k) el.connectivity[k] = el.connectivity[2 * k];
  for (int k = 4; k < 8; ++k) el.connectivity[k] = 0;
  el.num_nodes = 4;
  el.elem_type = kQ4;
  if (r.resp_value == nullptr || r.num_nodes != 8) return;
  // The midside pointers are saved before corners move over them: slot 1 holds the first one and
  // then receives corner 2. Afterwards each is freed once and slots 4 to 7 are cleared, so no
  // pointer is held twice.
  float* mids[4];
  for (int k = 0; k < 4; ++k) {
    mids[k] = r.resp_value[2 * k + 1];
    r.resp_value[k] = r.resp_value[2 * k];
  }
  for (int k = 0; k < 4; ++k) {
    r.resp_value[4 + k] = nullptr;
    if (mids[k] != nullptr) utl_free(mids[k]);
  }
  r.num_nodes = 4;
}

}  // namespace

CrkBlockCrack pos_mixed_result_mesh() {
  CrkBlockCrack c = crk_penny_fan_block(4, 0.2f, 2);
  if (!c.ok) return c;
  c.ok = false;
  gbl_kalvcurr(CLR_AIT_VALID, 0, 0);
  gbl_kalvcurr(SET_INTERP_ORDER, 1, 0);
  if (!ait_store_results(
          [](const Ait3DVect& p, float u[3]) {
            const float q[3] = {p.x, p.y, p.z};
            pos_node_field(q, u);
          },
          [](const Ait3DVect& p, int, float v[18]) {
            const float q[3] = {p.x, p.y, p.z};
            pos_elem_field(q, v);
          }))
    return c;
  for (int e = 1; e <= ait_num_elements; ++e)
    if (aitElc->elem_info[e].elem_type == kQ8 && aitElc->elem_info[e].num_nodes == 8)
      reduce_to_corners(e);
  // The search index is made again from the changed records.
  aitElc->kdtree_created = 0;
  // Succeeds only if both element kinds occur on the crack itself.
  c.ok = pos_mixed_count(kQ4, true) > 0 && pos_mixed_count(kT6, true) > 0;
  return c;
}

int pos_mixed_count(int elem_type, bool on_crack) {
  int n = 0;
  for (int e = 1; e <= ait_num_elements; ++e) {
    if (aitElc->elem_info[e].elem_type != elem_type) continue;
    if (on_crack && (aitCrkElem.elem_info == nullptr || aitCrkElem.elem_info[e].crk == 0)) continue;
    ++n;
  }
  return n;
}

}  // namespace kt
