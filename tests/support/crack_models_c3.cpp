// Shell models for the shell-crack tests.
#include "support/crack_models_c3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "support/red_fixtures.h"

namespace kt {

CrkPlate crk_plate() {
  CrkPlate p;
  p.ok = true;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const float x = static_cast<float>(i), y = static_cast<float>(j);
      if (red_plane_face({{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}},
                         &p.cell[i][j]) != 1) {
        ADD_FAILURE() << "crk_plate: cell " << i << " " << j << " refused";
        p.ok = false;
      }
    }
  // The operators above may leave another model selected, so GEO is chosen before its vertices are
  // walked, and MSH is put back at the end as the header promises.
  red_setmodel(GEO_MODEL);
  for (Vertex* v : red_level_vertices(0)) {
    GeoPoint q = red_xyz(v);
    // Rounding turns a vertex position back into grid indices: a vertex at (2, 1, 0) fills
    // point[2][1]. Positions outside 0 to 3 are skipped, so they cannot write past the array.
    const int i = static_cast<int>(std::lround(q.x));
    const int j = static_cast<int>(std::lround(q.y));
    if (i >= 0 && i <= 3 && j >= 0 && j <= 3) p.point[i][j] = v;
  }
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; j <= 3; ++j)
      if (p.point[i][j] == nullptr) p.ok = false;
  if (!p.ok) ADD_FAILURE() << "crk_plate: a grid point is missing";
  red_setmodel(MSH_MODEL);
  return p;
}

Edge* crk_plate_edge(const CrkPlate& p, int i0, int j0, int i1, int j1) {
  Edge* e = nullptr;
  int n = 0;
  Face* f = nullptr;
  red_chk_ev(p.point[i0][j0], p.point[i1][j1], &e, &n, &f);
  // A count above one also answers null, so a caller gets an edge only when it is the single one
  // between the points.
  return n == 1 ? e : nullptr;
}

}  // namespace kt
