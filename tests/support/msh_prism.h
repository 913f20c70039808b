#pragma once
// A prism for the volume-meshing tests: a plane polygon base in z = 0,
// listed counterclockwise seen from above, extruded to z = h. Its faces are
// made in the order bottom, top, then side i between base corners i and
// i + 1; every SRG edge of the base and top polygons is subdivided into
// base_segs segments and every vertical SRG edge into layers segments.
//
// Usage as support/msh_models.h (kt::geo_init() first).
#include <vector>

#include "Geo/geo.h"
#include "Red/red.h"

namespace kt {

struct MshPrism {
  bool ok = false;
  std::vector<Face*> geo, srg, sdv;  // bottom, top, sides
  std::vector<Vertex*> bottom, top;  // SRG corners, by base corner
  Region* sdm = nullptr;             // the SDM region inside
};
MshPrism msh_prism(const std::vector<GeoPoint>& base, float h, int base_segs, int layers);

}  // namespace kt
