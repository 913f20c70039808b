/*
 * Asks a crack object for its front vertex list and turns each entry into a straight-line distance
 * from the block's centre, in list order; no list gives an empty result.
 */
#pragma once
// Distances of a crack's first-front vertices from the penny's centre.
#include <cmath>
#include <vector>

#include "Red/red_geom.h"
#include "Utl/lst.h"
#include "support/crack_blocks.h"

namespace kt {

inline std::vector<double> front_radii(const CrkBlockCrack& c) {
  lstHandle list = nullptr;
  OdcSendMsg(c.crack, "getFrontVLST", 0, OdcPtrArg(&list));
  std::vector<double> out;
  if (!list) return out;
  for (lstPos at = lstFIRST(list); at != lstEND(list); at = lstNEXT(list, at)) {
    lstPtr x = nullptr;
    lstRETRIEVE(list, at, &x);
    GeoPoint p{};
    // Each list item is the address of a Vertex pointer, hence the extra dereference.
    red_vertex_xyz(*static_cast<Vertex**>(x), &p);
    out.push_back(std::hypot(p.x - c.centre.x, p.y - c.centre.y, p.z - c.centre.z));
  }
  return out;
}

}  // namespace kt
