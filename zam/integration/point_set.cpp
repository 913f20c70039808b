/*
 * Keeps a fixed-size, per-thread array of points as a stack of frames. Entries nvec0..nvec-1 form
 * the current frame, the range that searching, counting and deleting work on. ps_push opens an
 * empty frame above the stored points and ps_pop drops it again, so the two are called in pairs on
 * one thread.
 */
#include "point_set.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "algebra.h"
#include "f_format.h"

namespace {

struct PointSet {
  double XYZ_tab[PS_CAPACITY][3];
  double UVW_tab[PS_CAPACITY][3];
  int nvec;   // points stored
  int nvec0;  // first point of the current frame
  int nframe;
  int mark[PS_CAPACITY];  // saved nvec0 values
};
thread_local PointSet ps;

}  // namespace

void ps_add_point(const double* xyz, const double* uvw) {
  if (ps.nvec >= PS_CAPACITY) {
    out_line(" Point set size exceeded -- ignoring input ");
    return;
  }
  v3_copy(xyz, ps.XYZ_tab[ps.nvec]);
  v3_copy(uvw, ps.UVW_tab[ps.nvec]);
  ++ps.nvec;
}

void ps_add_n_xyz_uv_points(int n, const double* xyz, const double* uv) {
  for (int i = 0; i < n; ++i) {
    double uvw[3] = {uv[2 * i], uv[2 * i + 1], 0.0};
    ps_add_point(xyz + 3 * i, uvw);
  }
}

void ps_delete() { ps.nvec = ps.nvec0; }

void ps_push() {
  if (ps.nframe >= PS_CAPACITY) {
    out_line(" PS module: stack overflow");
    return;
  }
  // The new frame starts where the old one ends. With 3 points in the first frame, mark gets 0 and
  // nvec0 becomes 3; the matching pop restores nvec = 3 and nvec0 = 0.
  ps.mark[ps.nframe++] = ps.nvec0;
  ps.nvec0 = ps.nvec;
}

void ps_pop() {
  if (ps.nframe <= 0) {
    out_line(" PS module: stack underflow");
    return;
  }
  // Cut nvec back first: nvec0 still marks the start of the dropped frame here.
  ps.nvec = ps.nvec0;
  ps.nvec0 = ps.mark[--ps.nframe];
}

double ps_find_closest_point(const double* p, double* xyz, double* uvw) {
  int best = -1;
  double best_d = 0.0;
  for (int i = ps.nvec0; i < ps.nvec; ++i) {
    double d = 0.0;
    v3_dist(p, ps.XYZ_tab[i], d);
    if (best < 0 || d < best_d) {
      best = i;
      best_d = d;
    }
  }
  if (best < 0) return std::numeric_limits<double>::quiet_NaN();
  v3_copy(ps.XYZ_tab[best], xyz);
  v3_copy(ps.UVW_tab[best], uvw);
  return best_d;
}

void ps_show() {
  out_printf(" Point set summary: %d vectors \n", ps.nvec);
  for (int i = ps.nvec0; i < ps.nvec; ++i)
    out_printf(" %lf %lf %lf     %lf %lf %lf \n", ps.XYZ_tab[i][0], ps.XYZ_tab[i][1],
                ps.XYZ_tab[i][2], ps.UVW_tab[i][0], ps.UVW_tab[i][1], ps.UVW_tab[i][2]);
}

int ps_count() { return ps.nvec - ps.nvec0; }
