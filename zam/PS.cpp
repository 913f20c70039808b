/*
 * Keeps all points in one array, where the entries from nvec0 up to nvec form the current frame.
 * Adding appends at nvec, while a push saves the old nvec0 in mark and a pop restores it, so the
 * two must be paired. Searching and printing scan only the current frame.
 */
#include "PS.h"

#include <cstdio>
#include <limits>

#include "algebra.h"
#include "f_format.h"

// Static storage starts zeroed, which is already a valid empty outermost frame.
PointSet point_set;

void ps_add_point(const double* xyz, const double* uvw) {
  PointSet& s = point_set;
  if (s.nvec >= ps_capacity) {
    out_line(" Point set size exceeded -- ignoring input ");
    return;
  }
  v3_copy(xyz, s.XYZ_tab[s.nvec]);
  v3_copy(uvw, s.UVW_tab[s.nvec]);
  ++s.nvec;
}

void ps_add_n_xyz_uv_points(int n, const double* xyz, const double* uv) {
  for (int k = 0; k < n; ++k) {
    double uvw[3] = {uv[2 * k], uv[2 * k + 1], 0.0};
    ps_add_point(xyz + 3 * k, uvw);
  }
}

void ps_delete() { point_set.nvec = point_set.nvec0; }

void ps_push() {
  PointSet& s = point_set;
  if (s.nframe >= ps_capacity) {
    out_line(" PS module: stack overflow");
    return;
  }
  s.mark[s.nframe++] = s.nvec0;
  s.nvec0 = s.nvec;
}

void ps_pop() {
  PointSet& s = point_set;
  if (s.nframe <= 0) {
    out_line(" PS module: stack underflow");
    return;
  }
  // The order matters, since nvec0 is overwritten next. With 3 outer and 2 inner points, nvec goes
  // from 5 to 3 and nvec0 from 3 to 0.
  s.nvec = s.nvec0;
  s.nvec0 = s.mark[--s.nframe];
}

double ps_find_closest_point(const double* p, double* xyz, double* uvw) {
  const PointSet& s = point_set;
  int best = -1;
  double best_d = 0.0;
  for (int k = s.nvec0; k < s.nvec; ++k) {
    double d;
    v3_dist(p, s.XYZ_tab[k], d);
    if (best < 0 || d < best_d) {
      best = k;
      best_d = d;
    }
  }
  if (best < 0) return std::numeric_limits<double>::quiet_NaN();
  v3_copy(s.XYZ_tab[best], xyz);
  v3_copy(s.UVW_tab[best], uvw);
  return best_d;
}

void ps_show() {
  const PointSet& s = point_set;
  std::printf(" Point set summary: %d vectors \n", s.nvec);
  for (int k = s.nvec0; k < s.nvec; ++k)
    std::printf(" %lf %lf %lf     %lf %lf %lf \n", s.XYZ_tab[k][0], s.XYZ_tab[k][1],
                s.XYZ_tab[k][2], s.UVW_tab[k][0], s.UVW_tab[k][1], s.UVW_tab[k][2]);
}
