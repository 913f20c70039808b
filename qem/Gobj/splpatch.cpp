// The SplPatch class.
#include "qem/Gobj/splpatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "Spl/spl.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "qem/Gobj/qemrec.h"

// The cast holds just for objects of SplPatch or a class that extends its record, since nothing
// here checks the class of the handle.
static SplPatchRec* rec(OdcObject h) {
  return reinterpret_cast<SplPatchRec*>(OdcObjectAddress(h));
}

// The point (and with normal the unit normal) at knot parameters.
static GeoCoord at_knot(const SplPatchRec* p, float ku, float kv, GeoCoord* normal = nullptr) {
  const SplPatchPart& s = p->spatch;
  Spl_bdy_cond bc = FREE_END_NET;
  int flag = normal ? 1 : 0;
  float val[3] = {0, 0, 0}, nrm[3] = {0, 0, 0};
  spl_evl_qua(&bc, &flag, &ku, &kv, s.u, s.v, p->gobj.coords, &s.extnd_u, &s.extnd_v, val, nrm);
  if (normal) *normal = {nrm[0], nrm[1], nrm[2]};
  return {val[0], val[1], val[2]};
}

static GeoCoord at(const SplPatchRec* p, float u, float v, GeoCoord* normal = nullptr) {
  return at_knot(p, u * float(p->spatch.num_segs_u), v * float(p->spatch.num_segs_v), normal);
}

// Wraps the patch in the form the Spl intersection and closest-point routines take. The knots and
// net are borrowed from the patch, so the result must not outlive it or be freed. n and m are last
// net indices, not counts: 4 segments along u give n = 6 for 7 net columns.
static Spl_qua qua_of(const SplPatchRec* p) {
  const SplPatchPart& s = p->spatch;
  Spl_qua q{};
  q.bound_cond = FREE_END_NET;
  q.n = s.num_segs_u + 2;
  q.m = s.num_segs_v + 2;
  q.u = s.u;
  q.v = s.v;
  q.coords = p->gobj.coords;
  return q;
}

// Goes round the boundary rather than row by row, so the four points form a proper quadrilateral.
static void corners_of(const SplPatchRec* p, GeoCoord c[4]) {
  c[0] = at(p, 0, 0);
  c[1] = at(p, 0, 1);
  c[2] = at(p, 1, 1);
  c[3] = at(p, 1, 0);
}

// The size of the patch is judged by its four corners alone; sp_hit_test uses the same value to
// detect a collapsed surface.
static float tolerance_of(const SplPatchRec* p) {
  GeoCoord c[4];
  corners_of(p, c);
  return qem_corner_tolerance(4, c);
}

// Replaces the list of index pairs with a private copy. The old list is freed before the copy is
// made, so pairs must not point into it. A count of zero or less just clears the list.
static void set_extra(SplPatchRec* p, int n, const int* pairs) {
  SplPatchPart& s = p->spatch;
  if (s.num_pts > 0 && s.extra_pts) utl_free(s.extra_pts);
  s.extra_pts = nullptr;
  s.num_pts = n > 0 ? n : 0;
  if (n > 0) {
    // n counts pairs while the array holds ints: 3 pairs take 6 ints.
    s.extra_pts = static_cast<int*>(utl_calloc(unsigned(2 * n), sizeof(int)));
    std::memcpy(s.extra_pts, pairs, std::size_t(2 * n) * sizeof(int));
  }
}

// With a null f the array is just allocated, which make relies on to get knot arrays for
// spl_get_qua_net to fill.
static float* copy_floats(int n, const float* f) {
  auto* c = static_cast<float*>(utl_calloc(unsigned(n), sizeof(float)));
  if (f) std::memcpy(c, f, std::size_t(n) * sizeof(float));
  return c;
}

static ODC_METHOD(sp_insert_extra) {
  set_extra(rec(self), int(a1), OdcPtrResult<const int>(a2));
  return self;
}

// Hands out the internal pointer, not a copy: the caller must not free it, and it goes stale at
// the next insertExtraPoints or free.
static ODC_METHOD(sp_return_extra) {
  *OdcPtrResult<int>(a1) = rec(self)->spatch.num_pts;
  *OdcPtrResult<int*>(a2) = rec(self)->spatch.extra_pts;
  return self;
}

// The sample parameters of a boundary: 0, (i + 1) / segs ..., exactly 1.
static std::vector<float> side_params(int segs) {
  std::vector<float> t(std::size_t(segs) + 1, 0.0f);
  for (int i = 0; i + 1 < segs; ++i) t[std::size_t(i) + 1] = float(i + 1) / float(segs);
  // Setting the last value directly keeps the end on the boundary without rounding. For 4 segments
  // the list is 0, 0.25, 0.5, 0.75, 1; for 1 segment it is 0, 1.
  t[std::size_t(segs)] = 1.0f;
  return t;
}

// Samples the four sides at the knots, giving num_segs + 1 points a side. The curve array and the
// point array in each curve are new allocations that pass to the caller.
static ODC_METHOD(sp_bound_curves) {
  const SplPatchRec* p = rec(self);
  std::vector<float> tu = side_params(p->spatch.num_segs_u), tv = side_params(p->spatch.num_segs_v);
  auto* curves = static_cast<GeoCurve*>(utl_calloc(4, sizeof(GeoCurve)));
  // Sides 0 and 1 run along u at v = 0 and v = 1; sides 2 and 3 run along v at u = 0 and u = 1.
  // The curves therefore do not form a head-to-tail loop.
  for (int s = 0; s < 4; ++s) {
    const bool along_u = s < 2;
    const std::vector<float>& t = along_u ? tu : tv;
    const float fixed = (s == 1 || s == 3) ? 1.0f : 0.0f;
    curves[s].npts = int(t.size());
    curves[s].pts = qem_copy_points(curves[s].npts, nullptr);
    for (std::size_t k = 0; k < t.size(); ++k)
      curves[s].pts[k] = along_u ? at(p, t[k], fixed) : at(p, fixed, t[k]);
  }
  *OdcPtrResult<int>(a1) = 4;
  *OdcPtrResult<GeoCurve*>(a2) = curves;
  return self;
}

// Lays a curve on the surface between the points nearest to two given ends. The path is straight
// in parameter space, not the shortest way over the surface. It returns 0 and leaves the output
// untouched if either end cannot be projected.
static ODC_METHOD(sp_overlay_curve) {
  const SplPatchRec* p = rec(self);
  const SplPatchPart& s = p->spatch;
  const auto* ends = OdcPtrResult<const GeoCoord>(a1);
  Spl_qua q = qua_of(p);
  GeoCoord clst;
  GeoSurfPar p0, p1;
  if (!spl_clst_pt_qua(&q, &ends[0], &clst, &p0)) return 0;
  if (!spl_clst_pt_qua(&q, &ends[1], &clst, &p1)) return 0;
  // Counts the knot intervals spanned in each direction. The larger count sets the sampling, so a
  // long run along one direction is not undersampled because the other is short.
  float du = std::ceil(std::fabs(p1.u - p0.u) / (s.u[1] - s.u[0]));
  float dv = std::ceil(std::fabs(p1.v - p0.v) / (s.v[1] - s.v[0]));
  int n = int(std::max(du, dv));
  // Short curves get twice the samples. From (0.2, 1.0) to (3.5, 1.5) with unit knots, du = 4 and
  // dv = 1, so n goes from 4 to 8 and the curve has 9 points; n = 20 stays 20.
  if (n < 20) n *= 2;
  // Both ends may project to the same parameters, giving n = 0; one segment avoids the division by
  // zero below.
  if (n < 1) n = 1;
  GeoCoord* pts = qem_copy_points(n + 1, nullptr);
  for (int k = 0; k <= n; ++k) {
    float t = float(k) / float(n);
    // Knots 2 and num_segs_u + 2 bound the usable range, 0 to num_segs_u; the clamp stops rounding
    // in the blend from stepping outside it.
    float u = std::clamp((1 - t) * p0.u + t * p1.u, s.u[2], s.u[s.num_segs_u + 2]);
    float v = std::clamp((1 - t) * p0.v + t * p1.v, s.v[2], s.v[s.num_segs_v + 2]);
    pts[k] = at_knot(p, u, v);
  }
  auto* curve = OdcPtrResult<GeoCurve>(a2);
  curve->npts = n + 1;
  curve->pts = pts;
  return 1;
}

static ODC_METHOD(sp_evaluate) {
  *OdcPtrResult<GeoCoord>(a3) = at(rec(self), *OdcPtrResult<float>(a1), *OdcPtrResult<float>(a2));
  return self;
}

// The surface point is computed too but dropped; the normal goes straight into the caller's a3.
static ODC_METHOD(sp_normal) {
  at(rec(self), *OdcPtrResult<float>(a1), *OdcPtrResult<float>(a2), OdcPtrResult<GeoCoord>(a3));
  return self;
}

static ODC_METHOD(sp_duplicate) {
  OdcObject copy = static_cast<OdcObject>(OdcSendSuper(self, SplPatchClass, "duplicate", a1));
  SplPatchPart& to = rec(copy)->spatch;
  const SplPatchPart& from = rec(self)->spatch;
  // The assignment copies pointers as well as values, so until they are replaced below both
  // patches refer to the same arrays. A new pointer field in SplPatchPart needs its own copy here,
  // or both objects would free it.
  to = from;
  // num_segs_u + 5 equals num_u + 4, the length allocated in make.
  to.u = copy_floats(from.num_segs_u + 5, from.u);
  to.v = copy_floats(from.num_segs_v + 5, from.v);
  to.coord_list = qem_copy_points(from.num_coord, from.coord_list);
  to.added_to_oct_tree = 0;
  // Clearing the list first matters: set_extra would otherwise free the array that still belongs
  // to the source patch.
  to.num_pts = 0;
  to.extra_pts = nullptr;
  set_extra(rec(copy), from.num_pts, from.extra_pts);
  return copy;
}

// Mirrors every row of a grid of `cols` columns along its columns.
static void flip_rows(GeoCoord* pts, int cols, int rows) {
  for (int j = 0; j < rows; ++j) std::reverse(pts + j * cols, pts + (j + 1) * cols);
}

// Reverses the u direction of the net, the data points and the extra indices together, so they
// still describe the same surface. The knots stay as they are because their uniform spacing is
// symmetric.
static ODC_METHOD(sp_reverse) {
  qem_geometry_changed(self);
  SplPatchRec* p = rec(self);
  SplPatchPart& s = p->spatch;
  // The net has two more columns and rows than the data grid, so the two calls use different
  // dimensions.
  flip_rows(p->gobj.coords, s.num_segs_u + 3, s.num_segs_v + 3);
  flip_rows(s.coord_list, s.num_u, s.num_v);
  // Only the u index of a pair is mirrored: with 4 segments, (1, 2) becomes (3, 2).
  for (int k = 0; k < s.num_pts; ++k) s.extra_pts[2 * k] = s.num_segs_u - s.extra_pts[2 * k];
  // Running u backwards turns the computed normal round, so the chosen side is switched too. A
  // value other than 1 or 2 ends up as 1 here, but as 2 in sp_reverse_normal.
  s.normal_dir = s.normal_dir == 1 ? 2 : 1;
  return self;
}

static ODC_METHOD(sp_translate) {
  qem_geometry_changed(self);
  OdcSendSuper(self, SplPatchClass, "translate", a1);
  SplPatchPart& s = rec(self)->spatch;
  // The superclass knows nothing of the data points and centroid, so they are moved here by the
  // same offset to stay on the surface.
  qem_translate_points(s.num_coord, s.coord_list, &s.centroid, *OdcPtrResult<GeoCoord>(a1));
  return self;
}

// One rotation is built and applied to net, data points and centroid alike. A spline surface
// follows its control net under rotation, so the net need not be solved again.
static ODC_METHOD(sp_rotate_axis) {
  qem_geometry_changed(self);
  SplPatchRec* p = rec(self);
  QemAxisRotation rot;
  qem_axis_rotation(static_cast<OdcObject>(a1), OdcPtrResult<float>(a2), &rot);
  for (unsigned i = 0; i < p->gobj.num_c; i++) p->gobj.coords[i] = qem_rotate(&rot, p->gobj.coords[i]);
  qem_rotate_points(&rot, p->spatch.num_coord, p->spatch.coord_list, &p->spatch.centroid);
  return self;
}

static ODC_METHOD(sp_mirror) {
  qem_geometry_changed(self);
  OdcSendSuper(self, SplPatchClass, "mirror", a1, a2, a3);
  SplPatchPart& s = rec(self)->spatch;
  qem_mirror_points(s.num_coord, s.coord_list, &s.centroid, int(a1),
                    *OdcPtrResult<float>(a2), OdcPtrResult<int>(a3));
  return self;
}

static ODC_METHOD(sp_hit_test) {
  const SplPatchRec* p = rec(self);
  const GeoPickRec* pick = OdcPtrResult<GeoPickRec>(a1);
  Spl_qua q = qua_of(p);
  GeoPoint pt;
  // Starting at -1 means a parameter that was not set cannot pass the range test below as a hit.
  GeoPointPar t = -1.0f;
  GeoSurfPar sp;
  // The range test limits the hit to the pick segment itself; a crossing on the extended line
  // counts as a miss.
  if (spl_intsct_line_qua(&pick->vector, &q, &pt, &t, &sp) && t >= 0.0f && t <= 1.0f) {
    *OdcPtrResult<float>(a2) = t;
    return 1;
  }
  // This check affects just the messages: a miss on a patch with coinciding corners is reported as
  // a likely degenerate surface, and the result is 0 either way.
  if (tolerance_of(p) <= 1e-12f) {
    utl_echo("NULL surface area ?\n");
    utl_echo("Surface corner seperation < 1.0e-12\n");
  }
  return 0;
}

static ODC_METHOD(sp_hit_centroid) {
  return qem_pick_near(OdcPtrResult<GeoPickRec>(a1), &rec(self)->spatch.centroid, 5.0f,
                       OdcPtrResult<float>(a2));
}

// A nonzero a2 tests the centroid alone. Otherwise all four corners must be inside; the surface
// between them is not tested, so a patch bulging out of the box still counts.
static ODC_METHOD(sp_hit_box) {
  const auto* planes = OdcPtrResult<const float[4]>(a1);
  const SplPatchRec* p = rec(self);
  if (a2 != 0) return qem_in_box(planes, &p->spatch.centroid);
  GeoCoord c[4];
  corners_of(p, c);
  for (const GeoCoord& x : c)
    if (!qem_in_box(planes, &x)) return 0;
  return 1;
}

static ODC_METHOD(sp_line_intersect) {
  const SplPatchRec* p = rec(self);
  const GeoCoord* p0 = OdcPtrResult<GeoCoord>(a1);
  const GeoCoord* p1 = OdcPtrResult<GeoCoord>(a2);
  // The direction is the full difference p1 - p0, not a unit vector, so t = 0 is p0 and t = 1 is
  // p1.
  GeoLine line = {*p0, {p1->x - p0->x, p1->y - p0->y, p1->z - p0->z}};
  Spl_qua q = qua_of(p);
  GeoPoint pt;
  GeoPointPar t = -1.0f;
  GeoSurfPar sp;
  if (spl_intsct_line_qua(&line, &q, &pt, &t, &sp) && t >= 0.0f && t <= 1.0f) {
    *OdcPtrResult<float>(a3) = t;
    *OdcPtrResult<GeoSurfPar>(a4) = {sp.u / float(p->spatch.num_segs_u),
                                     sp.v / float(p->spatch.num_segs_v)};
    return 1;
  }
  utl_echo("No hit surface\n");
  return 0;
}

// Takes the bounds from the control net, not from surface samples, and skips the outermost ring of
// net points. With 2 segments along u the net has 5 columns and columns 1 to 3 are used.
static ODC_METHOD(sp_max_and_min) {
  const SplPatchRec* p = rec(self);
  const int cols = p->spatch.num_segs_u + 3;
  GeoCoord mx = p->gobj.coords[cols + 1], mn = mx;
  for (int j = 1; j <= p->spatch.num_segs_v + 1; ++j)
    for (int i = 1; i <= p->spatch.num_segs_u + 1; ++i) {
      // The running extremes are copied into the array with the new point, so writing mx and mn
      // does not disturb the input.
      GeoCoord both[3] = {mx, mn, p->gobj.coords[j * cols + i]};
      qem_max_min(3, both, &mx, &mn);
    }
  *OdcPtrResult<GeoCoord>(a1) = mx;
  *OdcPtrResult<GeoCoord>(a2) = mn;
  return self;
}

// The surface points at every knot parameter (i, j), row by row in v.
static std::vector<GeoCoord> knot_points(const SplPatchRec* p) {
  std::vector<GeoCoord> pts;
  for (int j = 0; j <= p->spatch.num_segs_v; ++j)
    for (int i = 0; i <= p->spatch.num_segs_u; ++i) pts.push_back(at_knot(p, float(i), float(j)));
  return pts;
}

static ODC_METHOD(sp_report) {
  FILE* fd = OdcPtrResult<FILE>(a1);
  const SplPatchRec* p = rec(self);
  const SplPatchPart& s = p->spatch;
  // An interior patch is written with code 5 whatever the caller asks; others get 5 when a2 is 1,
  // and 2 otherwise.
  int code = (int(a2) == 1 || s.interior) ? 5 : 2;
  std::fprintf(fd, "%s\t%d\n%d %d %d\n", p->gobj.name, code, s.num_segs_u, s.num_segs_v, s.num_pts);
  for (const GeoCoord& c : knot_points(p)) {
    qem_print_point(fd, c);
    std::fputs("\n", fd);
  }
  for (int k = 0; k < s.num_pts; ++k)
    std::fprintf(fd, "%d %d\n", s.extra_pts[2 * k], s.extra_pts[2 * k + 1]);
  return self;
}

// The caller receives a new point array and segment counts, not point counts: a 2 x 2 grid yields
// 4 points with counts 1 and 1.
static ODC_METHOD(sp_interp_points) {
  const SplPatchRec* p = rec(self);
  std::vector<GeoCoord> pts = knot_points(p);
  *OdcPtrResult<GeoCoord*>(a1) = qem_copy_points(int(pts.size()), pts.data());
  *OdcPtrResult<int>(a2) = p->spatch.num_segs_u;
  *OdcPtrResult<int>(a3) = p->spatch.num_segs_v;
  return self;
}

// a2 asks for the outline or plain faces, a3 for the normals or faces coloured by side, and a4 = 0
// selects wire drawing. The arrays sent to the window are locals, valid just during the call.
static ODC_METHOD(sp_display) {
  OdcObject win = static_cast<OdcObject>(a1);
  const SplPatchRec* p = rec(self);
  // At most 30 cells a direction limits the drawing work. Above 30 segments the cell edges no
  // longer fall on the knots.
  const int us = std::min(p->spatch.num_segs_u, 30), vs = std::min(p->spatch.num_segs_v, 30);
  const float d = 0.05f;
  const bool wire = a4 == 0;
  auto cells = [&](int colour) {
    for (int i = 0; i < us; ++i)
      for (int j = 0; j < vs; ++j) {
        float u0 = float(i) / float(us), u1 = float(i + 1) / float(us);
        float v0 = float(j) / float(vs), v1 = float(j + 1) / float(vs);
        GeoCoord quad[4] = {at(p, u0, v0), at(p, u0, v1), at(p, u1, v1), at(p, u1, v0)};
        OdcSendMsg(win, "addPolygon", 4, OdcPtrArg(quad), colour);
      }
  };
  // inset samples: d / segs, (i + 1) / segs ..., (segs - d) / segs
  auto inset = [&](int segs) {
    std::vector<float> t(std::size_t(segs) + 1);
    t[0] = d / float(segs);
    for (int i = 0; i + 1 < segs; ++i) t[std::size_t(i) + 1] = float(i + 1) / float(segs);
    t[std::size_t(segs)] = (float(segs) - d) / float(segs);
    return t;
  };
  if (a2) {
    if (wire) {
      std::vector<float> tu = inset(us), tv = inset(vs);
      for (int s = 0; s < 4; ++s) {
        const bool along_u = s < 2;
        const std::vector<float>& t = along_u ? tu : tv;
        // The fixed parameter is inset by the same amount as the line ends, so the four lines meet
        // at their corners.
        const float fixed = along_u ? (s == 0 ? tv.front() : tv.back())
                                    : (s == 2 ? tu.front() : tu.back());
        std::vector<GeoCoord> line;
        for (float x : t) line.push_back(along_u ? at(p, x, fixed) : at(p, fixed, x));
        OdcSendMsg(win, "addVectors", 1, int(line.size()), OdcPtrArg(line.data()));
      }
    } else {
      cells(0);
    }
  }
  // Interior patches show no side, so this part is skipped for them even when a3 is set.
  if (a3 && !p->spatch.interior) {
    if (wire) {
      float cs = 0.0f;
      OdcSendMsg(win, "characteristicSize", OdcPtrArg(&cs));
      // The length follows the window's characteristic size instead of the patch size.
      const float len = 8.0f * cs;
      const float lo_u = d / float(us), hi_u = (float(us) - d) / float(us);
      const float lo_v = d / float(vs), hi_v = (float(vs) - d) / float(vs);
      const float uv[4][2] = {{lo_u, lo_v}, {lo_u, hi_v}, {hi_u, lo_v}, {hi_u, hi_v}};
      GeoCoord seg[8];
      // Fills seg with start and end pairs, four separate strokes starting at the inset corners.
      for (int k = 0; k < 4; ++k) {
        GeoCoord n;
        GeoCoord q = at(p, uv[k][0], uv[k][1], &n);
        seg[2 * k] = q;
        seg[2 * k + 1] = {q.x + len * n.x, q.y + len * n.y, q.z + len * n.z};
      }
      OdcSendMsg(win, "addVectors", 0, 8, OdcPtrArg(seg));
    } else {
      cells(p->spatch.normal_dir);
    }
  }
  return self;
}

// The caller must provide room for four points in a2.
static ODC_METHOD(sp_corners) {
  *OdcPtrResult<int>(a1) = 4;
  corners_of(rec(self), OdcPtrResult<GeoCoord>(a2));
  return self;
}

static ODC_METHOD(sp_tolerance) {
  *OdcPtrResult<float>(a1) = tolerance_of(rec(self));
  return self;
}

// Writes point counts in the header, where sp_report writes segment counts. The extra pairs follow
// in braces only if there are some, so a reader must use the third number to know whether to
// expect them.
static ODC_METHOD(sp_script) {
  FILE* fd = OdcPtrResult<FILE>(a1);
  const SplPatchRec* p = rec(self);
  const SplPatchPart& s = p->spatch;
  std::fprintf(fd, "define patch %s = %d %d %d {\n", p->gobj.name, s.num_u, s.num_v, s.num_pts);
  std::vector<GeoCoord> pts = knot_points(p);
  qem_script_points(fd, int(pts.size()), pts.data());
  if (s.num_pts > 0) {
    std::fputs(" {", fd);
    for (int k = 0; k < s.num_pts; ++k)
      std::fprintf(fd, "  %d %d", s.extra_pts[2 * k], s.extra_pts[2 * k + 1]);
    std::fputs(" }", fd);
  }
  qem_script_interior(fd, s.interior);
  OdcSendSuper(self, SplPatchClass, "script", a1);
  std::fputs("\n", fd);
  return self;
}

static ODC_METHOD(sp_set_interior) {
  rec(self)->spatch.interior = int(a1);
  return self;
}
static ODC_METHOD(sp_get_interior) { return rec(self)->spatch.interior; }
static ODC_METHOD(sp_set_material) {
  rec(self)->spatch.material = int(a1);
  return self;
}
static ODC_METHOD(sp_get_material) { return rec(self)->spatch.material; }
static ODC_METHOD(sp_reverse_normal) {
  int& n = rec(self)->spatch.normal_dir;
  n = n == 2 ? 1 : 2;
  return self;
}
static ODC_METHOD(sp_set_normal) {
  qem_geometry_changed(self);
  rec(self)->spatch.normal_dir = int(a1);
  return self;
}

// Fills a record with its own copies of the points and index pairs, so it stays valid after the
// patch changes or is freed. The group is not kept in the patch and comes from the caller.
static ODC_METHOD(sp_xdr_write) {
  auto* r = OdcPtrResult<QemPatchClass_>(a1);
  const SplPatchRec* p = rec(self);
  const SplPatchPart& s = p->spatch;
  qem_rec_name(r->name, p->gobj.name);
  r->patch_type = QEM_PATCH_SPLINE;
  r->num_coord = s.num_coord;
  r->coords = qem_copy_points(s.num_coord, s.coord_list);
  r->num_u = s.num_u;
  r->num_v = s.num_v;
  r->group = int(a2);
  r->material = s.material;
  r->interior = s.interior;
  r->normal_dir = s.normal_dir;
  r->centroid = s.centroid;
  // The record counts ints, twice the number of pairs; sp_factory_xdr_read halves it again.
  r->num_extra = 2 * s.num_pts;
  r->extra_pts = nullptr;
  if (s.num_pts > 0) {
    r->extra_pts = static_cast<int*>(utl_calloc(unsigned(r->num_extra), sizeof(int)));
    std::memcpy(r->extra_pts, s.extra_pts, std::size_t(r->num_extra) * sizeof(int));
  }
  return self;
}

static ODC_METHOD(sp_free) {
  SplPatchPart& s = rec(self)->spatch;
  if (s.u) utl_free(s.u);
  if (s.v) utl_free(s.v);
  if (s.coord_list) utl_free(s.coord_list);
  if (s.extra_pts) utl_free(s.extra_pts);
  // Resetting the part leaves no dangling pointers while the superclass finishes the release,
  // which must come last because it ends the object.
  s = SplPatchPart{};
  return OdcSendSuper(self, SplPatchClass, "free");
}

// A patch through a grid of num_u x num_v >= 2 x 2 points.
static OdcObject make(OdcObject factory, int nu, int nv, const GeoCoord* points, OdcArg name) {
  // Reserves the net without supplying coordinates, as they are computed below: a 3 x 4 grid needs
  // 5 x 6 = 30 net points.
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(factory, &_SplPatchClassRec, "new",
                                                    (nu + 2) * (nv + 2), OdcArg(0), name));
  SplPatchRec* p = rec(h);
  SplPatchPart& s = p->spatch;
  s = SplPatchPart{};
  s.num_coord = nu * nv;
  s.num_u = nu;
  s.num_v = nv;
  s.coord_list = qem_copy_points(s.num_coord, points);
  s.num_segs_u = nu - 1;
  s.num_segs_v = nv - 1;
  s.extnd_u = s.num_segs_u + 2;
  s.extnd_v = s.num_segs_v + 2;
  s.u = copy_floats(nu + 4, nullptr);
  s.v = copy_floats(nv + 4, nullptr);
  // Solves for the knots and net from the data points. The segment counts and arrays must be in
  // place before it, and the evaluation of the centroid must come after it.
  spl_get_qua_net(&s.num_segs_u, &s.num_segs_v, points, s.u, s.v, p->gobj.coords);
  // The centroid is the surface point at mid parameters, not the average of the data points.
  s.centroid = at(p, 0.5f, 0.5f);
  return h;
}

static ODC_METHOD(sp_factory_new) {
  const int nu = int(a1), nv = int(a2);
  if (nu < 2 || nv < 2 || !a3) return 0;
  return make(self, nu, nv, OdcPtrResult<const GeoCoord>(a3), a4);
}

static ODC_METHOD(sp_factory_xdr_read) {
  auto* r = OdcPtrResult<QemPatchClass_>(a1);
  // The grid must be at least 2 x 2 and carry exactly its points.
  if (r->num_u < 2 || r->num_v < 2 || !r->coords || r->num_coord != r->num_u * r->num_v) return 0;
  // Integer division ignores an odd last index, and a count below 2 yields an empty list.
  const int pairs = r->num_extra / 2;
  if (pairs > 0 && !r->extra_pts) return 0;
  char name[QEM_REC_NAME + 1];
  qem_rec_name_text(r->name, name);
  OdcObject h = make(self, r->num_u, r->num_v, r->coords, OdcPtrArg(name));
  SplPatchRec* p = rec(h);
  set_extra(p, pairs, r->extra_pts);
  p->spatch.material = r->material;
  p->spatch.interior = r->interior;
  p->spatch.normal_dir = r->normal_dir;
  const GeoCoord& c = r->centroid;
  // An all-zero centroid counts as not stored, and the one computed in make is kept.
  if (c.x != 0.0f || c.y != 0.0f || c.z != 0.0f) p->spatch.centroid = c;
  return h;
}

static const OdcSelEntry sp_selectors[] = {
    {"insertExtraPoints", sp_insert_extra},
    {"returnExtraPoints", sp_return_extra},
    {"boundCurves", sp_bound_curves},
    {"overlayCurve", sp_overlay_curve},
    {"evaluate", sp_evaluate},
    {"normal", sp_normal},
    {"duplicate", sp_duplicate},
    {"reverse", sp_reverse},
    {"translate", sp_translate},
    {"rotateAxis", sp_rotate_axis},
    {"mirror", sp_mirror},
    {"hitTest", sp_hit_test},
    {"hitCentroid", sp_hit_centroid},
    {"hitBox", sp_hit_box},
    {"lineIntersect", sp_line_intersect},
    {"maxAndMin", sp_max_and_min},
    {"report", sp_report},
    {"interpPoints", sp_interp_points},
    {"display", sp_display},
    {"corners", sp_corners},
    {"tolerance", sp_tolerance},
    {"script", sp_script},
    {"setInteriorFlag", sp_set_interior},
    {"getInteriorFlag", sp_get_interior},
    {"setMaterial", sp_set_material},
    {"getMaterial", sp_get_material},
    {"reverseNormal", sp_reverse_normal},
    {"setNormal", sp_set_normal},
    {"xDR_Write", sp_xdr_write},
    {"free", sp_free},
};

// Adds the offset of the part to that of the field, so the table holds offsets from the start of
// the whole record.
#define SP_ITEM(f) {#f, int(offsetof(SplPatchRec, spatch) + offsetof(SplPatchPart, f))}
static const OdcInstItem sp_items[] = {
    SP_ITEM(u),          SP_ITEM(v),          SP_ITEM(num_segs_u), SP_ITEM(num_segs_v),
    SP_ITEM(extnd_u),    SP_ITEM(extnd_v),    SP_ITEM(interior),   SP_ITEM(material),
    SP_ITEM(normal_dir), SP_ITEM(num_coord),  SP_ITEM(coord_list), SP_ITEM(num_u),
    SP_ITEM(num_v),      SP_ITEM(centroid),   SP_ITEM(added_to_oct_tree), SP_ITEM(num_pts),
    SP_ITEM(extra_pts)};
#undef SP_ITEM

static const OdcSelEntry sp_factory_selectors[] = {{"new", sp_factory_new},
                                                   {"xDR_Read", sp_factory_xdr_read}};

// The factory's record. Its address is what make passes to OdcSendSuper, while instance methods
// pass SplPatchClass, so that the superclass search starts from the right level.
OdcClassRec _SplPatchClassRec = {&_OdcObjectClassRec, &_GeoObjectClassRec, "SplPatch Factory",
                                 sizeof(OdcObjectRec), sp_factory_selectors,
                                 unsigned(std::size(sp_factory_selectors)), 0, 0, nullptr};

OdcClassRec SplPatchClassRec = {&_SplPatchClassRec, &GeoObjectClassRec, "SplPatch",
                                sizeof(SplPatchRec), sp_selectors, unsigned(std::size(sp_selectors)),
                                0, unsigned(std::size(sp_items)), sp_items};

OdcClassRec* SplPatchClass = &SplPatchClassRec;
