#pragma once
// Boundary-element results for the result-display tests: after a model is
// built (the unit cube of the data directory, a meshed plate), every node
// gets a displacement and every element node one value in all of its
// element slots, both from the caller's functions of the position.
#include "Pos/resp_codes.h"
#include "support/ait_models.h"
#include "support/ait_results.h"

namespace kt {

using ElemField = std::function<float(const Ait3DVect& p, int elem)>;

inline bool store_results(const NodeField& disp, const ElemField& value) {
  return ait_store_results(disp, [&value](const Ait3DVect& p, int e, float v[18]) {
    for (int k = 0; k < 18; ++k) v[k] = value(p, e);
  });
}

// The cube with sigma_zz (and every other element value) = z.
inline bool cube_sigma_zz(const NodeField& disp) {
  return ait_read_cube() &&
         store_results(disp, [](const Ait3DVect& p, int) { return p.z; });
}

inline void no_displacement(const Ait3DVect&, float u[3]) { u[0] = u[1] = u[2] = 0; }

}  // namespace kt
