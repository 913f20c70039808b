// The point set: a stack of known (position, natural coordinates) pairs of
// the current element, used as exact answers and starting guesses by the
// projection. Only the current frame is visible to searches.
#pragma once

constexpr int PS_CAPACITY = 100;

void ps_add_point(const double* xyz, const double* uvw);
// n points, positions 3 and natural coordinates 2 per point (w = 0).
void ps_add_n_xyz_uv_points(int n, const double* xyz, const double* uv);
void ps_delete();
void ps_push();
void ps_pop();
// Distance to the nearest point of the current frame (first on ties) with its
// position and natural coordinates; a quiet NaN, outputs untouched, when the
// frame is empty.
double ps_find_closest_point(const double* p, double* xyz, double* uvw);
void ps_show();
int ps_count();  // points in the current frame
