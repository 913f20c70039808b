// The stored responses of an element's nodes.
#include "Pos/pos_elemresp.h"

#include "Ait/Ait.h"
#include "Ait/ait_cond.h"

int pos_GetElemNodeResp(elcElemInfo element, int* num_nodes,
                        double nodes[POS_MAX_ELEM_NODES][POS_MAX_NODE_VALUES], int n_node_vals,
                        int n_elem_vals) {
  *num_nodes = 0;
  // Checked before anything is written, since these counts bound the rows and columns filled in
  // nodes.
  if (element.num_nodes < 0 || element.num_nodes > POS_MAX_ELEM_NODES || n_node_vals < 0 ||
      n_elem_vals < 0 || n_node_vals + n_elem_vals > POS_MAX_NODE_VALUES)
    return 0;
  if (element.num_nodes > 0 && !element.connectivity) return 0;
  // A failure at a later node leaves the earlier rows written but *num_nodes still 0.
  for (int i = 0; i < element.num_nodes; ++i) {
    float* resp = nullptr;
    int* codes = nullptr;
    if (AitGetNodeResponse(element.connectivity[i], &resp, &codes) != 1 || !resp) return 0;
    int n_have = ait_num_node_resp;
    for (int j = 0; j < n_node_vals; ++j) nodes[i][j] = j < n_have ? resp[j] : 0.0;
    float* eresp = nullptr;
    int* ecodes = nullptr;
    // Element responses are looked up by position i in the element, not by node number.
    bool have_elem = n_elem_vals > 0 &&
                     AitGetElemResponse(element.elem_num, i, &eresp, &ecodes) == 1 && eresp;
    // Element values follow the node values: with 3 and 18 requested, columns 0-2 and 3-20 are
    // filled.
    for (int j = 0; j < n_elem_vals; ++j) nodes[i][n_node_vals + j] = have_elem && j < ait_num_elem_resp ? eresp[j] : 0.0;
  }
  *num_nodes = element.num_nodes;
  return 1;
}
