// Straight edges, the hooks to the edge blocks and the helpers shared with
// curved edges (graded subdivision, polylines, curve ranges).
#include <cmath>
#include <vector>

#include "Red/red_edge.h"
#include "Utl/utl_mem.h"

namespace {
// Computes the geometry of straight edges from their two end vertices, fetched through the edge
// hook on each call. A ratio runs from 0 at the first vertex to 1 at the second. A call that
// cannot get its end points answers 0 and leaves its outputs unwritten, which is also what happens
// while the default hooks are in place. The graded cuts serve subdivision, and the polyline helper
// allocates the results of split and squeeze.
Edge* no_edge(Attr_ptr) { return nullptr; }
Spl_crv* no_curve(Attr_ptr) { return nullptr; }
Spl_crv* no_desc_curve(struct egeomdesc_attr*) { return nullptr; }

// The end points of the edge of e_att; false without an edge.
bool ends(Attr_ptr e_att, GeoPoint* p0, GeoPoint* p1) {
  Edge* e = red_att_edge(e_att);
  if (e == nullptr) return false;
  Vertex *v0 = nullptr, *v1 = nullptr;
  red_g_ve(e, &v0, &v1);
  if (v0 == nullptr || v1 == nullptr) return false;
  red_vertex_xyz(v0, p0);
  red_vertex_xyz(v1, p1);
  return true;
}

GeoPoint lerp(const GeoPoint& a, const GeoPoint& b, double t) {
  GeoPoint p;
  GeoVecLinComb(1.0 - t, &a, t, &b, &p);
  return p;
}

GeoPoint mid(const GeoPoint& a, const GeoPoint& b) {
  return {0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.5f * (a.z + b.z)};
}
}  // namespace

// The hooks start with functions that answer null, so they can be called without testing the
// pointer first.
Edge* (*red_att_edge)(Attr_ptr) = no_edge;
Spl_crv* (*red_att_curve)(Attr_ptr) = no_curve;
Spl_crv* (*red_desc_curve)(struct egeomdesc_attr*) = no_desc_curve;

// ---------------------------------------------------------------------------
// Shared helpers

void red_graded_cuts(int n, double ratio, double* t) {
  // Segment lengths change by the constant step 2b, starting from a. For n = 3 and ratio 2, a is
  // 4/9 and b is -1/18, so the cuts are 4/9 and 7/9 and the lengths 4/9, 3/9 and 2/9.
  double a = 2.0 * ratio / ((ratio + 1.0) * n);
  // One segment has no cuts, and n - 1 would be a zero divisor.
  double b = n > 1 ? a * (1.0 - ratio) / (2.0 * ratio * (n - 1)) : 0.0;
  // In doubles: i (i - 1) passes the int range from 46342 segments on.
  for (int i = 1; i < n; ++i) {
    const double x = i;
    t[i - 1] = x * a + x * (x - 1.0) * b;
  }
}

void red_polyline_alloc(Intrp_pts* pts, int n) {
  pts->n = n;
  // n segments have n + 1 points of three floats each.
  pts->points = static_cast<float*>(utl_malloc(3u * static_cast<unsigned>(n + 1) * sizeof(float)));
}

void red_crv_range(const Spl_crv* crv, float* u_min, float* u_max, int* spans) {
  // With free ends the range begins at the third knot: n = 5 gives u[2] to u[5] in 3 spans,
  // otherwise u[0] to u[5] in 5.
  bool free_end = crv->bound_cond == FREE_END_NET;
  *u_max = crv->u[crv->n];
  *u_min = crv->u[free_end ? 2 : 0];
  *spans = free_end ? crv->n - 2 : crv->n;
}

void red_crv_at_ratio(const Spl_crv* crv, double rho, GeoPoint* pt) {
  float lo, hi;
  int spans;
  red_crv_range(crv, &lo, &hi, &spans);
  float u = static_cast<float>(lo * (1.0 - rho) + hi * rho);
  spl_evl_crv(&crv->bound_cond, &u, crv->u, crv->coords, &crv->n, pt);
}

// ---------------------------------------------------------------------------
// Straight edges

int red_i_lineprox(float* tol, Attr_ptr e_att, GeoPoint* pt, float* prox_ratio,
                   GeoPoint* tang_dir) {
  GeoPoint p0, p1;
  if (!ends(e_att, &p0, &p1)) return 0;
  GeoLine line;
  GeoGenLine(&p0, &p1, &line);
  // A zero-length edge has no direction; leaving here also avoids dividing by its length below.
  if (line.e.x == 0.0f && line.e.y == 0.0f && line.e.z == 0.0f) return 0;
  GeoPoint clst;
  GeoPointPar t;
  GeoClstPtLine(&line, pt, &clst, &t);
  // The closest point is taken on the unbounded line, so points beyond either end are rejected
  // here.
  if (t < 0.0f || t > 1.0f) return 0;
  if (GeoDist(&clst, pt) > *tol) return 0;
  *prox_ratio = t;
  *pt = clst;
  float len = GeoVecLen(&line.e);
  *tang_dir = {line.e.x / len, line.e.y / len, line.e.z / len};
  return 1;
}

int red_splitline(Attr_ptr e_att, double ratio_u, Intrp_pts* org_pts, Intrp_pts* new_pts) {
  GeoPoint p0, p1;
  if (!ends(e_att, &p0, &p1)) return 0;
  // The new edge takes the part before the split and the original keeps the rest: at ratio 0.25,
  // new_pts covers the first quarter and org_pts the other three.
  GeoPoint s = lerp(p0, p1, static_cast<float>(ratio_u));
  red_polyline_alloc(new_pts, 1);
  red_polyline_alloc(org_pts, 1);
  auto* n = reinterpret_cast<GeoPoint*>(new_pts->points);
  auto* o = reinterpret_cast<GeoPoint*>(org_pts->points);
  n[0] = p0;
  n[1] = s;
  o[0] = s;
  o[1] = p1;
  return 1;
}

int red_squeezeline(Attr_ptr e_rem_att, Attr_ptr e_del_att, Intrp_pts* pts) {
  Edge* er = red_att_edge(e_rem_att);
  Edge* ed = red_att_edge(e_del_att);
  if (er == nullptr || ed == nullptr) return 0;
  Vertex *a0 = nullptr, *a1 = nullptr, *b0 = nullptr, *b1 = nullptr;
  red_g_ve(er, &a0, &a1);
  red_g_ve(ed, &b0, &b1);
  // The deleted edge must end where the remaining one starts, the arrangement red_splitline
  // produces. The result then runs straight from b0 to a1 without the shared vertex.
  if (b1 != a0 || b0 == nullptr || a1 == nullptr) return 0;
  red_polyline_alloc(pts, 1);
  auto* p = reinterpret_cast<GeoPoint*>(pts->points);
  red_vertex_xyz(b0, &p[0]);
  red_vertex_xyz(a1, &p[1]);
  return 1;
}

int red_intsctplanline(Attr_ptr e_att, GeoPlane* plane, GeoPoint* pt, float* intsct_ratio) {
  GeoPoint p0, p1;
  if (!ends(e_att, &p0, &p1)) return 0;
  GeoLine line;
  GeoGenLine(&p0, &p1, &line);
  GeoPoint q;
  GeoPointPar t;
  GeoSurfPar sp;
  if (GeoIntscLinePlane(&line, plane, &q, &t, &sp) != GeoValid) return 0;
  // Hits exactly on an end point count; hits on the line's extension do not.
  if (t < 0.0f || t > 1.0f) return 0;
  *pt = q;
  *intsct_ratio = t;
  return 1;
}

int red_lineminsubdv(Attr_ptr, int* n_seg) {
  *n_seg = 1;
  return 1;
}

int red_subdvdline(Attr_ptr e_att, int n_seg, int tquad, double ratio, GeoPoint* coords) {
  // Without tquad only interior cuts are returned, so one segment yields nothing; with tquad it
  // still has a midpoint.
  if (tquad ? n_seg <= 0 : n_seg <= 1) return 0;
  GeoPoint p0, p1;
  if (!ends(e_att, &p0, &p1)) return 0;
  if (n_seg == 1) {
    coords[0] = mid(p0, p1);
    return 1;
  }
  std::vector<double> t(n_seg);
  red_graded_cuts(n_seg, ratio, t.data());
  if (!tquad) {
    for (int i = 0; i < n_seg - 1; ++i) coords[i] = lerp(p0, p1, t[i]);
    return 1;
  }
  // Cuts go to odd places and segment midpoints to even ones, 2 n_seg - 1 points in all. The cuts
  // come first because the midpoints are computed from them: for n_seg = 3, coords[2] lies halfway
  // between coords[1] and coords[3].
  for (int i = 0; i < n_seg - 1; ++i) coords[2 * i + 1] = lerp(p0, p1, t[i]);
  coords[0] = mid(p0, coords[1]);
  for (int j = 1; j < n_seg - 1; ++j) coords[2 * j] = mid(coords[2 * j - 1], coords[2 * j + 1]);
  coords[2 * n_seg - 2] = mid(coords[2 * n_seg - 3], p1);
  return 1;
}

float red_linelen(Attr_ptr e_att) {
  GeoPoint p0, p1;
  if (!ends(e_att, &p0, &p1)) return 0.0f;
  return GeoDist(&p0, &p1);
}

// A line keeps no curve data to turn round; its direction follows from the vertex order, read on
// each call.
int red_reverseline(struct egeomdesc_attr*) { return 1; }
