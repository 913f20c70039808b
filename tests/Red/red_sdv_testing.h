#pragma once
// A five-level model for the subdivision tests, on the real attribute
// schema: the same plane polygon (or the same wire polyline) on every level
// GEO .. MSH, built by support/red_meshbuild, with every face, edge and
// vertex linked to its twin one level down and back up, as the editing
// operators leave them.
#include <gtest/gtest.h>

#include <vector>

#include "Red/red_editops.h"
#include "Red/red_ops.h"
#include "Red/red_subdiv.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "support/geo_models.h"
#include "support/red_fixtures.h"
#include "support/red_meshbuild.h"

namespace st {

struct Five {
  bool ok = false;
  Region* r[5] = {};
  std::vector<Vertex*> v[5];  // by point index
  std::vector<Edge*> e[5];    // edge i runs from point i to point i + 1 (mod n for a face)
  Face* f[5] = {};            // null for a wire polyline
};

// A polygon (closed) or a polyline (wire) on all five levels.
inline Five five_levels(const std::vector<GeoPoint>& pts, bool closed) {
  Five F;
  kt::MbModel M = kt::mb_five_twins(pts, closed);
  if (!M.ok) return F;
  const size_t n = pts.size();
  for (int k = 0; k < 5; ++k) {
    const kt::MbPiece& p = M.lv[k].pieces[0];
    F.r[k] = M.lv[k].regions[0];
    F.v[k] = p.v;
    for (size_t i = 0; i + (closed ? 0 : 1) < n; ++i)
      F.e[k].push_back(p.e(static_cast<int>(i), static_cast<int>((i + 1) % n)));
    F.f[k] = closed ? p.f[0] : nullptr;
  }
  F.ok = true;
  return F;
}

}  // namespace st
