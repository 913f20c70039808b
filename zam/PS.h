// The point set: a stack of known (position, natural coordinates) pairs on
// the current element, used by the projection as exact answers and starting
// guesses. Only the points of the current frame are visible to searches.
#pragma once

constexpr int ps_capacity = 100;  // points, and saved frames

struct PointSet {
  double XYZ_tab[ps_capacity][3];
  double UVW_tab[ps_capacity][3];
  int nvec;   // points stored
  int nvec0;  // first point of the current frame
  int nframe; // saved frames
  int mark[ps_capacity];
};
extern PointSet point_set;

// Appends one point; with the set full it prints a notice and stores nothing.
void ps_add_point(const double* xyz, const double* uvw);
// Appends n points with natural coordinates (u, v, 0); uv holds pairs.
void ps_add_n_xyz_uv_points(int n, const double* xyz, const double* uv);
// Drops the points of the current frame.
void ps_delete();
// Opens a new, empty frame above the current one.
void ps_push();
// Discards the current frame and returns to the one saved last.
void ps_pop();
// Distance from p to the nearest point of the current frame (the first one
// on ties), with its position and natural coordinates. An empty frame gives
// a quiet NaN and leaves xyz and uvw alone.
double ps_find_closest_point(const double* p, double* xyz, double* uvw);
void ps_show();
