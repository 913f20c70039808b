#pragma once
// Value forms of the float vector operations, shared by the geometry
// sources. Not for use outside the module.
#include <cmath>

#include "Geo/geo.h"

inline GeoPoint geo_add(GeoPoint a, GeoPoint b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline GeoPoint geo_sub(GeoPoint a, GeoPoint b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline GeoPoint geo_scale(float s, GeoPoint a) { return {s * a.x, s * a.y, s * a.z}; }
inline float geo_dot(GeoPoint a, GeoPoint b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline GeoPoint geo_cross(GeoPoint a, GeoPoint b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float geo_len(GeoPoint a) { return std::sqrt(geo_dot(a, a)); }
inline float geo_comp(const GeoPoint& a, int i) { return i == 0 ? a.x : (i == 1 ? a.y : a.z); }
// The parametric plane a + s*u + t*v of a frame.
inline GeoPlane geo_as_plane(const GeoNormPlane& p) { return {p.a, p.u, p.v}; }
