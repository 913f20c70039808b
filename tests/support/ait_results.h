#pragma once
// Results stored on the analysis model of a built model: every node gets a
// displacement (the first three node values) and every element node its 18
// element values, both from the caller's functions of the position.
#include <functional>

#include "Ait/Ait.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"

namespace kt {

using NodeField = std::function<void(const Ait3DVect& p, float u[3])>;
using ElemValues = std::function<void(const Ait3DVect& p, int elem, float v[18])>;

// Initialises the analysis model for the analysis type (0 boundary
// elements) and stores the fields; true on success.
inline bool ait_store_results(const NodeField& disp, const ElemValues& values, int type = 0) {
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  if (AitInitialize(aitSET) != AIT_OK) return false;
  const int first3[3] = {0, 1, 2};
  for (int n = 1; n <= ait_num_nodes; ++n) {
    Ait3DVect c{};
    AitGetCoord(n, &c);
    float u[3];
    disp(c, u);
    if (AitDefineNodeResponse(n, 3, first3, u) != AIT_OK) return false;
  }
  int slots[18];
  for (int k = 0; k < 18; ++k) slots[k] = k;
  for (int e = 1; e <= ait_num_elements; ++e) {
    int num = 0, connec[20];
    if (AitGetConnectivity(e, &num, connec) != AIT_OK) return false;
    for (int j = 0; j < num; ++j) {
      Ait3DVect c{};
      AitGetCoord(connec[j], &c);
      float v[18];
      values(c, e, v);
      if (AitDefineElemResponse(e, j, 18, slots, v) != AIT_OK) return false;
    }
  }
  return true;
}

}  // namespace kt
