#pragma once
// Boundary-element results for the result-display tests: after a model is
// built (the unit cube of the data directory, a meshed plate), every node
// gets a displacement and every element node one value in all of its
// element slots, both from the caller's functions of the position.
#include <functional>

#include "Ait/Ait.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Pos/resp_codes.h"
#include "support/ait_models.h"

namespace kt {

using NodeField = std::function<void(const Ait3DVect& p, float u[3])>;
using ElemField = std::function<float(const Ait3DVect& p, int elem)>;

inline bool store_results(const NodeField& disp, const ElemField& value) {
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  int type = 0;  // boundary elements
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
      for (float& x : v) x = value(c, e);
      if (AitDefineElemResponse(e, j, 18, slots, v) != AIT_OK) return false;
    }
  }
  return true;
}

// The cube with sigma_zz (and every other element value) = z.
inline bool cube_sigma_zz(const NodeField& disp) {
  return ait_read_cube() &&
         store_results(disp, [](const Ait3DVect& p, int) { return p.z; });
}

inline void no_displacement(const Ait3DVect&, float u[3]) { u[0] = u[1] = u[2] = 0; }

}  // namespace kt
