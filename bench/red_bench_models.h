#pragma once
// Five-level models for the topology benchmarks: a fresh database on the
// real attribute schema, quiet program state, and plane faces made with
// red_a_gextf.
#include <cstdint>
#include <vector>

#include "Red/red_addmanif.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"

namespace red_bench {

inline int quiet(int, intptr_t, intptr_t) { return 1; }

inline void fresh_database() {
  sas_init();
  red_kalvcurr = quiet;
}

// A plane face through the corners (tolerance 1e-4); red_a_gextf's answer.
inline int plane_face(std::vector<GeoPoint> pts, Face** f) {
  Tplgy_pts vts{static_cast<int>(pts.size()), &pts[0].x};
  Intrp_pts net{static_cast<int>(pts.size()) - 1, 0, &pts[0].x};
  return red_a_gextf(1e-4, PLAN_FACE, &vts, &net, f);
}

}  // namespace red_bench
