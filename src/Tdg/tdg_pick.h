#pragma once
// The pick ray of a 3D window in model space.
#include "Geo/geo.h"

// From p0 (near end) to p1 (far end), with the pick tolerance in model
// units at each end.
typedef struct _TdgPickVector {
  GeoPoint p0, p1;
  float t0, t1;
} TdgPickVector;
