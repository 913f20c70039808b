#pragma once
// Five-level models with interior faces: the unit box whose four sides are
// each made of two faces meeting at x = 0.5, interior plane faces added at
// GEO or SDM, and the regions of a level with their boxes and links.
//
// Usage as support/red_fixtures.h (kt::geo_init() first).
#include <vector>

#include "Red/red_geom.h"

namespace kt {

// The unit box [0,1]^3 made with red_a_gextf from ten faces: x-low,
// x-high, and the y-low, y-high, z-low, z-high sides each as a half x <=
// 0.5 (lo) and a half x >= 0.5 (hi). ok when all ten were made.
struct RedSplitBox {
  bool ok = false;
  Face* x_low = nullptr;
  Face* x_high = nullptr;
  Face* lo[4] = {};  // y-low, y-high, z-low, z-high, half x <= 0.5
  Face* hi[4] = {};  // the same, half x >= 0.5
};
RedSplitBox red_split_box();

// The corners of the square x = x0 spanning [a, b] in y and z.
std::vector<GeoPoint> red_square_at_x(float x0, float a = 0.0f, float b = 1.0f);

// A plane interior face through the corners with red_a_gintf (top 0) or
// red_a_dintf (top 1), in region r (null: found from the face), no edges
// or vertices supplied, inside the region (loc 0), tolerance 1e-4. The
// operator's result; the new face in *f.
int red_add_interface(int top, const std::vector<GeoPoint>& corners, Face** f,
                      Region* r = nullptr);

// The regions of a level model (GEO 0 .. MSH 4), in the model's order.
std::vector<Region*> red_level_regions(int level);
// The box stored on a region.
std::vector<float> red_region_box(Region* r);
// The geometry descriptor of a face.
void* red_face_surface(Face* f);
// Gives face `to` and its four children the surface of face `from` (both
// GEO faces): the two then lie on one surface.
void red_share_surface(Face* from, Face* to);

}  // namespace kt
