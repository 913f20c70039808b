// Coordinate triads.
#include "Gsw/gsw_triad.h"

#include "Gsw/gsw_prim.h"

void gsw_DisplayTriad(const float origin[3], const float ends[3][3]) {
  static const float colors[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
  for (int k = 0; k < 3; ++k) gsw_DisplayLine(origin, ends[k], colors[k]);
}

void gsw_DisplayAxes(const float origin[3], const GeoPoint axes[3], float len) {
  float ends[3][3];
  for (int k = 0; k < 3; ++k) {
    // With origin 1, len 2 and axis component 0.5 the end lies at 2. The axes are not normalised,
    // so a longer axis gives a longer segment.
    ends[k][0] = origin[0] + len * axes[k].x;
    ends[k][1] = origin[1] + len * axes[k].y;
    ends[k][2] = origin[2] + len * axes[k].z;
  }
  gsw_DisplayTriad(origin, ends);
}
