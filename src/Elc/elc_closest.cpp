// The closest point of one element of a result mesh to a query point: on a
// line, on a surface element, and in a solid (by inverting the mapping or on
// its nearest face).
#include <algorithm>
#include <cmath>

#include "Elc/elc.h"

namespace {

// Caps one step of both iterative searches in natural coordinates: on a line the size of the
// change in r, on a surface the length of the (r, s) step.
constexpr float MAX_STEPSIZE = 0.15f;
// Pass 31 gives up before it evaluates anything, so the image reported then is the one from pass
// 30.
constexpr int MAX_STEPS = 30;
// From pass 21 on, a search ends at its first step out of the domain, and the surface search also
// drops the second-derivative terms.
constexpr int DROP_THRESHOLD = 20;
// Convergence is judged by the change in natural coordinates between two passes, not by distance
// in space.
constexpr float NEAR = 0.0001f;

// An element's nodes in local order as doubles, with the diagonal of their
// bounding box.
struct ElemNodes {
  elcElemInfo elem;
  int n = 0;
  double xyz[ELC_MAX_ELEM_NODES][3];
  // The length that the tolerances are scaled by, so that they follow the element's size.
  double diag = 0;
};

// The nodes given by their coordinates (at most ELC_MAX_ELEM_NODES).
// Node i's coordinates are at(i).
template <class At>
void gather_coords(At at, ElemNodes* e) {
  double lo[3], hi[3];
  for (int i = 0; i < e->n; ++i) {
    const Elc3DVect& c = at(i);
    e->xyz[i][0] = c.x;
    e->xyz[i][1] = c.y;
    e->xyz[i][2] = c.z;
    for (int k = 0; k < 3; ++k) {
      if (i == 0 || e->xyz[i][k] < lo[k]) lo[k] = e->xyz[i][k];
      if (i == 0 || e->xyz[i][k] > hi[k]) hi[k] = e->xyz[i][k];
    }
  }
  double d2 = 0;
  // With no nodes lo and hi were not set; the count test keeps them from being read and leaves
  // diag at 0.
  for (int k = 0; k < 3 && e->n > 0; ++k) d2 += (hi[k] - lo[k]) * (hi[k] - lo[k]);
  e->diag = std::sqrt(d2);
}

// Reads the mesh without bounds checks, so idx must have passed elc_elem_usable first.
void gather(const elcHandle* elc, int idx, ElemNodes* e) {
  e->elem = elc->elem_info[idx];
  e->n = e->elem.num_nodes;
  gather_coords(
      [elc, e](int i) -> const Elc3DVect& { return elc->node_info[e->elem.connectivity[i]].coords; },
      e);
}

GeoPoint to_point(const double x[3]) {
  return {static_cast<float>(x[0]), static_cast<float>(x[1]), static_cast<float>(x[2])};
}

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Node snap: the first node whose squared distance (in float) from the
// query point is at most tol.
bool snap_to_node(const ElemNodes& e, GeoPoint q, double tol, GeoPoint* clst,
                  NatCoord* natclst) {
  for (int i = 0; i < e.n; ++i) {
    float dx = static_cast<float>(e.xyz[i][0]) - q.x;
    float dy = static_cast<float>(e.xyz[i][1]) - q.y;
    float dz = static_cast<float>(e.xyz[i][2]) - q.z;
    if (dx * dx + dy * dy + dz * dz <= tol) {
      *clst = to_point(e.xyz[i]);
      NaturalAtNode(e.elem, i, natclst);
      return true;
    }
  }
  return false;
}

// The image of the natural point and its derivatives: sums over the nodes
// of each shape-function array times the coordinates, in node order. NN is
// the node count when known at compile time (0: n).
struct ImageArgs {
  const double *N, *dr, *ds, *drr, *dss, *drs;
  const double (*xyz)[3];
};

// The fixed counts let the compiler unroll the inner loop; the terms and their order are the same
// as with a run-time count.
template <int NN>
void image_sums(const ImageArgs& a, int n, double X[3], double Xr[3], double Xs[3],
                double Xrr[3], double Xss[3], double Xrs[3]) {
  const int m = NN > 0 ? NN : n;
  for (int k = 0; k < 3; ++k) {
    double x = 0, xr = 0, xs = 0, xrr = 0, xss = 0, xrs = 0;
    for (int i = 0; i < m; ++i) {
      const double c = a.xyz[i][k];
      x += a.N[i] * c;
      xr += a.dr[i] * c;
      xs += a.ds[i] * c;
      xrr += a.drr[i] * c;
      xss += a.dss[i] * c;
      xrs += a.drs[i] * c;
    }
    X[k] = x, Xr[k] = xr, Xs[k] = xs, Xrr[k] = xrr, Xss[k] = xss, Xrs[k] = xrs;
  }
}

// The Newton-type search of the closest point on a surface element given
// by its class and node coordinates. face_mode is the search of a face of
// a solid: no determinant test and no snapping of small negative
// coordinates; every exit reports the last image.
struct SurfaceSearch {
  // 0: step limit reached or domain left; 1: the image meets the query point within tol; 2: the
  // step became small or the determinant test stopped the search.
  int status;
  NatCoord nat;
  double X[3];
};

// Minimises half the squared distance |X(r, s) - q|^2 by Newton steps, falling back to first-order
// (Gauss-Newton) ones. The node arrays hold 8 entries, so n must not exceed 8; closest_on_surface
// checks this and FindNearestFace passes 3 or 4.
SurfaceSearch search_surface(const ElementClass* cls, int n, const double (*xyz)[3],
                             const double q[3], double tol, bool triangle, bool face_mode) {
  SurfaceSearch out{0, {0, 0, 0}, {0, 0, 0}};
  // Close to a triangle's centroid, and also inside a quadrilateral's domain of -1 to 1.
  NatCoord nw = {0.333f, 0.333f, 0}, cur;
  int steps = 0;
  bool first_order = false;
  // X refers to the result itself, so whichever way the search ends, it hands back the image
  // evaluated last.
  double* X = out.X;
  do {
    ++steps;
    cur = nw;
    if (steps > MAX_STEPS) {
      out.status = 0;
      out.nat = nw;
      return out;
    }
    if (steps > DROP_THRESHOLD) first_order = true;
    double N[8], dr[8], ds[8], dt[8], drr[8], dss[8], dtt[8], drs[8], drt[8], dst[8];
    cls->shape_func(cur.r, cur.s, cur.t, N);
    cls->shape_func_deriv(cur.r, cur.s, cur.t, dr, ds, dt);
    cls->shape_func_2nd_deriv(cur.r, cur.s, cur.t, drr, dss, dtt, drs, drt, dst);
    double Xr[3] = {0, 0, 0}, Xs[3] = {0, 0, 0}, Xrr[3] = {0, 0, 0}, Xss[3] = {0, 0, 0},
           Xrs[3] = {0, 0, 0};
    double Xv[3] = {0, 0, 0};
    const ImageArgs args{N, dr, ds, drr, dss, drs, xyz};
    if (n == 3)
      image_sums<3>(args, n, Xv, Xr, Xs, Xrr, Xss, Xrs);
    else if (n == 4)
      image_sums<4>(args, n, Xv, Xr, Xs, Xrr, Xss, Xrs);
    else
      image_sums<0>(args, n, Xv, Xr, Xs, Xrr, Xss, Xrs);
    for (int k = 0; k < 3; ++k) X[k] = Xv[k];
    double U[3] = {X[0] - q[0], X[1] - q[1], X[2] - q[2]};
    // The test is made axis by axis, so it accepts a cube of half-width tol around the query point
    // rather than a sphere.
    if (std::fabs(U[0]) <= tol && std::fabs(U[1]) <= tol && std::fabs(U[2]) <= tol) {
      out.status = 1;
      out.nat = cur;
      return out;
    }
    // The gradient of half the squared distance, with U pointing from the query point to the
    // image.
    double g[2] = {dot(Xr, U), dot(Xs, U)};
    // The first-order part of the second-derivative matrix, built from the tangents alone.
    double G[4] = {dot(Xr, Xr), dot(Xr, Xs), dot(Xs, Xr), dot(Xs, Xs)};
    if (!first_order) {
      // The exact matrix adds the curvature of the mapping, weighted by the offset U; the closer
      // the image is to the query point, the less this matters.
      double H[4] = {G[0] + dot(U, Xrr), G[1] + dot(U, Xrs), G[2] + dot(U, Xrs),
                     G[3] + dot(U, Xss)};
      // The exact matrix is taken unless a diagonal entry is smaller in size than the off-diagonal
      // one. Diagonal 4 and 3 with off-diagonal 1 is used; diagonal 0.5 and 3 with off-diagonal 1
      // is refused and G stays first-order.
      if (!(std::fabs(H[0]) < std::fabs(H[1]) || std::fabs(H[3]) < std::fabs(H[1])))
        for (int k = 0; k < 4; ++k) G[k] = H[k];
    }
    // A determinant that is not positive gives no dependable descent step. nw still equals cur
    // here, so status 2 is reported with coordinates that belong to X.
    if (!face_mode && G[0] * G[3] - G[1] * G[2] <= 0) break;
    double Gi[4];
    Invert2x2(G, Gi);
    float step_r = static_cast<float>(-(Gi[0] * g[0] + Gi[1] * g[1]));
    float step_s = static_cast<float>(-(Gi[2] * g[0] + Gi[3] * g[1]));
    float len = std::sqrt(step_r * step_r + step_s * step_s);
    // Shortens the step but keeps its direction: (0.3, 0.4) has length 0.5, is scaled by 0.3 and
    // becomes (0.09, 0.12).
    if (len > MAX_STEPSIZE) {
      step_r *= MAX_STEPSIZE / len;
      step_s *= MAX_STEPSIZE / len;
    }
    nw.r = cur.r + step_r;
    nw.s = cur.s + step_s;
    nw.t = cur.t;
    if (triangle && !face_mode) {
      // Lets the search slide along the edges r = 0 and s = 0 instead of counting a slight
      // overshoot as an exit: -0.004 becomes 0, while -0.02 stays and is put to the inside test.
      if (nw.r > -0.01f && nw.r < 0) nw.r = 0;
      if (nw.s > -0.01f && nw.s < 0) nw.s = 0;
    }
    if (!cls->nat_coord_inside(nw.r, nw.s, nw.t)) {
      // A second exit, or a first one after the threshold, ends the search at cur, the point X was
      // evaluated at.
      if (first_order) {
        out.status = 0;
        out.nat = cur;
        return out;
      }
      first_order = true;
      // In a do-while loop, continue goes to the loop condition, so the next pass normally starts
      // from the point outside and may come back in with first-order steps.
      continue;
    }
  } while (std::fabs(nw.r - cur.r) > NEAR || std::fabs(nw.s - cur.s) > NEAR);
  out.status = 2;
  // After a small step nw is one step ahead of the point X was evaluated at, by no more than NEAR
  // in r and in s.
  out.nat = nw;
  return out;
}

// Selects the snapping of small negative coordinates in search_surface and the three-edge domain
// in search_surface_clamped.
bool elem_is_triangle(int type) { return type == 2 || type == 4; }

// The nearest point of a surface element with the natural coordinates kept
// in its domain, for a point whose unconstrained search left the domain:
// the nearest point lies on the domain's boundary, found edge by edge by
// sampling the edge and refining about the nearest sample.
void search_surface_clamped(const ElementClass* cls, int n, const double (*xyz)[3],
                            const double q[3], bool triangle, double X[3], NatCoord* nat) {
  // edges as segments of the natural domain
  static const double tri[3][4] = {{0, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 0}};
  // A row holds the start (r, s) and the end (r, s) of an edge. On the first one, t = 0.25 gives r
  // = -1 + 0.25 * 2 = -0.5 and s = -1.
  static const double quad[4][4] = {{-1, -1, 1, -1}, {1, -1, 1, 1}, {1, 1, -1, 1}, {-1, 1, -1, -1}};
  const int edges = triangle ? 3 : 4;
  // Writes the image to Y and returns its squared distance from q; comparing squares gives the
  // same order as distances.
  auto image = [&](double r, double s, double* Y) {
    double N[8];
    cls->shape_func(r, s, 0.0, N);
    for (int k = 0; k < 3; ++k) {
      Y[k] = 0.0;
      for (int i = 0; i < n; ++i) Y[k] += N[i] * xyz[i][k];
    }
    return (Y[0] - q[0]) * (Y[0] - q[0]) + (Y[1] - q[1]) * (Y[1] - q[1]) +
           (Y[2] - q[2]) * (Y[2] - q[2]);
  };
  // Negative means that no edge has been measured yet, since a squared distance cannot be below 0.
  double best = -1.0;
  for (int e = 0; e < edges; ++e) {
    const double* a = triangle ? tri[e] : quad[e];
    auto at = [&](double t, double* Y, double* rs) {
      rs[0] = a[0] + t * (a[2] - a[0]);
      rs[1] = a[1] + t * (a[3] - a[1]);
      return image(rs[0], rs[1], Y);
    };
    // 33 points, both corners included. Along a curved edge the distance can have several minima,
    // and the refinement below finds just a local one, so the samples choose where it looks.
    constexpr int samples = 32;
    double Y[3], rs[2], t_best = 0.0, d_best = -1.0;
    for (int k = 0; k <= samples; ++k) {
      const double d = at(static_cast<double>(k) / samples, Y, rs);
      if (d_best < 0.0 || d < d_best) d_best = d, t_best = static_cast<double>(k) / samples;
    }
    // golden-section refinement in the samples about the nearest
    double lo = std::max(0.0, t_best - 1.0 / samples), hi = std::min(1.0, t_best + 1.0 / samples);
    const double g = 0.6180339887498949;
    // Each round keeps 0.618 of the interval. From a width of at most 1/16, 40 rounds leave about
    // 3e-10 of the edge's parameter range.
    for (int it = 0; it < 40; ++it) {
      const double t1 = hi - g * (hi - lo), t2 = lo + g * (hi - lo);
      if (at(t1, Y, rs) < at(t2, Y, rs))
        hi = t2;
      else
        lo = t1;
    }
    // The trial calls overwrote Y and rs, so the midpoint is evaluated once more to make both
    // belong to the distance compared next.
    const double d = at(0.5 * (lo + hi), Y, rs);
    // On a tie, such as a corner shared by two edges, the earlier edge keeps the result.
    if (best < 0.0 || d < best) {
      best = d;
      for (int k = 0; k < 3; ++k) X[k] = Y[k];
      *nat = {static_cast<float>(rs[0]), static_cast<float>(rs[1]), 0.0f};
    }
  }
}

}  // namespace

// The gate before gather: after it, the element has a class, its nodes fit ElemNodes and its
// connectivity can be followed without further checks.
bool elc_elem_usable(const elcHandle* elc, int idx) {
  if (!elc || idx < 0 || idx >= elc->num_elems || !elc->elem_info) return false;
  const elcElemInfo& e = elc->elem_info[idx];
  const ElementClass* cls = elc_class_of(e.elem_type);
  // The count must equal the class's own, because the shape-function arrays are paired with the
  // nodes by index.
  if (!cls || e.num_nodes != cls->num_nodes() || e.num_nodes > ELC_MAX_ELEM_NODES ||
      !e.connectivity || !elc->node_info)
    return false;
  for (int i = 0; i < e.num_nodes; ++i)
    if (e.connectivity[i] < 0 || e.connectivity[i] >= elc->num_nodes) return false;
  return true;
}

// Newton search in r alone for the least distance to the line. It returns 1 when it converges,
// hits the point or leaves the domain, and 0 for an unusable element (outputs untouched) or at the
// step limit (outputs written).
int ClosestPointOnEdge(elcHandle* elc, int idx, GeoPoint pt, GeoPoint* clst, NatCoord* natclst) {
  if (!elc_elem_usable(elc, idx)) return 0;
  ElemNodes e;
  gather(elc, idx, &e);
  const ElementClass* cls = elc_class_of(e.elem.elem_type);
  const double tol = e.diag * 0.00001;
  const double q[3] = {pt.x, pt.y, pt.z};
  // With an image of (10r, 0, 0) and the query point (9, 1, 0), the first step is 40 / 100 = 0.4,
  // cut to 0.15; r runs 0.5, 0.65, 0.8, 0.9 and then stands still.
  NatCoord nw = {0.5f, 0, 0}, cur;
  int steps = 0;
  bool stop_at_exit = false;
  double X[3] = {0, 0, 0};
  do {
    ++steps;
    cur = nw;
    if (steps > MAX_STEPS) {
      *clst = to_point(X);
      *natclst = nw;
      return 0;
    }
    if (steps > DROP_THRESHOLD) stop_at_exit = true;
    double N[8], dr[8], ds[8], dt[8], drr[8], dss[8], dtt[8], drs[8], drt[8], dst[8];
    cls->shape_func(cur.r, cur.s, cur.t, N);
    cls->shape_func_deriv(cur.r, cur.s, cur.t, dr, ds, dt);
    cls->shape_func_2nd_deriv(cur.r, cur.s, cur.t, drr, dss, dtt, drs, drt, dst);
    double Xr[3] = {0, 0, 0}, Xrr[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
      // X outlives the pass because the exits report it, so its sums must be cleared here.
      X[k] = 0;
      for (int i = 0; i < e.n; ++i) {
        X[k] += N[i] * e.xyz[i][k];
        Xr[k] += dr[i] * e.xyz[i][k];
        Xrr[k] += drr[i] * e.xyz[i][k];
      }
    }
    double U[3] = {X[0] - q[0], X[1] - q[1], X[2] - q[2]};
    if (std::fabs(U[0]) <= tol && std::fabs(U[1]) <= tol && std::fabs(U[2]) <= tol) {
      *natclst = cur;
      *clst = to_point(X);
      return 1;
    }
    // The second derivative of half the squared distance; the curvature term vanishes where the
    // mapping is linear in r.
    double denom = dot(Xr, Xr) + dot(Xrr, U);
    if (denom == 0) {
      // A line of zero length: no step can be taken from here.
      *natclst = cur;
      *clst = to_point(X);
      return 1;
    }
    float step = static_cast<float>(-dot(Xr, U) / denom);
    if (std::fabs(step) > MAX_STEPSIZE) step = step > 0 ? MAX_STEPSIZE : -MAX_STEPSIZE;
    nw.r = cur.r + step;
    if (!cls->nat_coord_inside(nw.r, nw.s, nw.t)) {
      // The first exit is tolerated and the search goes on from the point outside; the next one
      // ends it at cur, the point X belongs to.
      if (stop_at_exit) {
        *clst = to_point(X);
        *natclst = cur;
        return 1;
      }
      stop_at_exit = true;
      continue;
    }
  } while (std::fabs(nw.r - cur.r) > NEAR);
  *natclst = nw;
  *clst = to_point(X);
  return 1;
}

namespace {

int closest_on_surface(const ElemNodes& e, GeoPoint pt, GeoPoint* clst, NatCoord* natclst) {
  if (e.n > 8) return 0;
  // One value serves two tests: snap_to_node compares it with a squared distance, the search with
  // a distance per axis. A diagonal of 100 gives 0.0001, hence a snap radius of 0.01 and a search
  // tolerance of 0.0001.
  const double tol = e.diag * 0.000001;
  if (snap_to_node(e, pt, tol, clst, natclst)) return 4;
  const double q[3] = {pt.x, pt.y, pt.z};
  SurfaceSearch r = search_surface(elc_class_of(e.elem.elem_type), e.n, e.xyz, q, tol,
                                   elem_is_triangle(e.elem.elem_type), false);
  *clst = to_point(r.X);
  *natclst = r.nat;
  // With status 0 from the search the outputs still hold its last point, so callers must look at
  // the status before using them.
  return r.status;
}

}  // namespace

// Returns 4 for a node hit, otherwise the search's status 0, 1 or 2. The point may lie slightly
// outside the element, so a caller that needs it inside must test the natural coordinates.
int ClosestPointOnElement(elcHandle* elc, int idx, GeoPoint pt, GeoPoint* clst,
                          NatCoord* natclst) {
  if (!elc_elem_usable(elc, idx)) return 0;
  ElemNodes e;
  gather(elc, idx, &e);
  return closest_on_surface(e, pt, clst, natclst);
}

// Tries the quick search first and accepts it if it ends inside the domain; otherwise the boundary
// is searched. Its result is just 0 or 1, without the finer status of ClosestPointOnElement.
int ClosestPointOnElementClamped(elcHandle* elc, int idx, GeoPoint pt, GeoPoint* clst,
                                 NatCoord* natclst) {
  if (!elc_elem_usable(elc, idx)) return 0;
  const ElementClass* cls = elc_class_of(elc->elem_info[idx].elem_type);
  // Admits classes that are measured as surfaces, with node counts that fit the 8-entry arrays.
  if (cls->point_in_element != ClosestPointOnElement || elc->elem_info[idx].num_nodes > 8)
    return 0;
  ElemNodes e;
  gather(elc, idx, &e);
  if (closest_on_surface(e, pt, clst, natclst) > 0 &&
      cls->nat_coord_inside(natclst->r, natclst->s, natclst->t))
    return 1;
  const double q[3] = {pt.x, pt.y, pt.z};
  double X[3] = {0.0, 0.0, 0.0};
  // Overwrites whatever the first search left in natclst.
  search_surface_clamped(cls, e.n, e.xyz, q, elem_is_triangle(e.elem.elem_type), X, natclst);
  *clst = to_point(X);
  return 1;
}

// Scans the whole mesh for the element with the nearest clamped point within the tolerance. The
// outputs are written only when one is found.
int elc_find_surface_element_near(GeoPoint pt, elcHandle* elc, const float* toler,
                                  elcElemInfo* fnd_elem, int* fnd_indx, GeoPoint* clst,
                                  NatCoord* clstNat) {
  if (!elc || !elc->elem_info || !toler) return 0;
  const float tol = *toler;
  int best = -1;
  double best_d2 = 0.0;
  GeoPoint best_pt{};
  NatCoord best_nat{};
  for (int i = 0; i < elc->num_elems; ++i) {
    const elcElemInfo& e = elc->elem_info[i];
    // A cheap rejection by the element's box, widened by the tolerance, before the costly search.
    if (pt.x < e.min.x - tol || pt.x > e.max.x + tol || pt.y < e.min.y - tol ||
        pt.y > e.max.y + tol || pt.z < e.min.z - tol || pt.z > e.max.z + tol)
      continue;
    GeoPoint c{};
    NatCoord nat{};
    if (!ClosestPointOnElementClamped(elc, i, pt, &c, &nat)) continue;
    const double dx = c.x - pt.x, dy = c.y - pt.y, dz = c.z - pt.z;
    const double d2 = dx * dx + dy * dy + dz * dz;
    // Compares squares: a tolerance of 0.5 admits d2 up to 0.25. The negated tests also drop a NaN
    // distance, and on equal distances the lower index stays.
    if (!(d2 <= static_cast<double>(tol) * tol) || (best >= 0 && !(d2 < best_d2))) continue;
    best = i, best_d2 = d2, best_pt = c, best_nat = nat;
  }
  if (best < 0) return 0;
  *fnd_elem = elc->elem_info[best];
  *fnd_indx = best;
  *clst = best_pt;
  *clstNat = best_nat;
  return 1;
}

// The search of ClosestPointOnElement on coordinates supplied by the caller, in local node order.
// The type and its match with the node count are not checked here, so they must come from an
// element already found usable.
int elc_closest_on_surface_nodes(int elem_type, int num_nodes, const Elc3DVect* coords,
                                 GeoPoint pt, GeoPoint* clst, NatCoord* natclst) {
  if (num_nodes < 0 || num_nodes > 8) return 0;
  ElemNodes e;
  e.elem = elcElemInfo{};
  e.elem.elem_type = elem_type;
  e.elem.num_nodes = num_nodes;
  e.n = num_nodes;
  gather_coords([coords](int i) -> const Elc3DVect& { return coords[i]; }, &e);
  return closest_on_surface(e, pt, clst, natclst);
}

// Searches each eligible face as a surface of its own, pulls a result beyond the face's edges back
// onto them and keeps the nearest. xyz is in the element's local node order, and tol is a length
// such as the element's diagonal, scaled down inside.
int FindNearestFace(elcHandle* elc, elcElemInfo element, const double (*xyz)[3], double x,
                    double y, double z, double* cx, double* cy, double* cz, double tol) {
  const ElementClass* cls = elc_class_of(element.elem_type);
  if (!cls) return 0;
  const ElcFaceDesc* faces = nullptr;
  int nf = cls->num_faces();
  if (nf <= 0 || !cls->face_map(&faces)) return 0;
  const ElementClass* quad = &elem_class[3];
  const ElementClass* tri = &elem_class[2];
  const double q[3] = {x, y, z};
  const double face_tol = tol * 0.00001;
  float smallest = 1.0e26f;
  bool searched = false;
  double best[3] = {0, 0, 0};
  for (int f = 0; f < nf; ++f) {
    const ElcFaceDesc& fd = faces[f];
    int nn = fd.nnode;
    if (nn != 3 && nn != 4) continue;
    // A face takes part only if every one of its nodes has a real response; without node responses
    // no face does, and the result is 0.
    bool responses = elc->node_resp != nullptr;
    double fx[4][3];
    for (int k = 0; k < nn && responses; ++k) {
      int local = fd.nodes[k];
      int node = element.connectivity[local];
      if (!elc->node_resp[node].real_resp) responses = false;
      for (int c = 0; c < 3; ++c) fx[k][c] = xyz[local][c];
    }
    if (!responses) continue;
    // The status is ignored: face mode leaves the last image in X at every exit, and the edge test
    // below corrects one that lies off the face.
    SurfaceSearch s = search_surface(nn == 4 ? quad : tri, nn, fx, q, face_tol, false, true);
    searched = true;
    double cand[3] = {s.X[0], s.X[1], s.X[2]};
    auto dist_to = [&](const double p[3]) {
      return static_cast<float>(std::sqrt((p[0] - q[0]) * (p[0] - q[0]) +
                                          (p[1] - q[1]) * (p[1] - q[1]) +
                                          (p[2] - q[2]) * (p[2] - q[2])));
    };
    float d = dist_to(cand);
    if (!(d < smallest)) continue;
    // The plane normal through face nodes 1, 0 and 2.
    double a[3], b[3], nrm[3];
    // For corners (0,0), (1,0), (1,1) this normal points to -z. A point at (0.5, -0.2) gives a
    // cross product of -0.2 in z with the first edge, so its product with the normal is positive:
    // beyond the edge.
    for (int c = 0; c < 3; ++c) {
      a[c] = fx[0][c] - fx[1][c];
      b[c] = fx[2][c] - fx[1][c];
    }
    nrm[0] = a[1] * b[2] - a[2] * b[1];
    nrm[1] = a[2] * b[0] - a[0] * b[2];
    nrm[2] = a[0] * b[1] - a[1] * b[0];
    double len = std::sqrt(dot(nrm, nrm));
    // A face without area keeps a zero normal, so the edge test cannot succeed and its point is
    // left as found.
    if (len > 0)
      for (double& c : nrm) c /= len;
    bool clamped = false;
    for (int k = 0; k < nn; ++k) {
      const double* p0 = fx[k];
      const double* p1 = fx[(k + 1) % nn];
      double edge[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
      double rel[3] = {cand[0] - p0[0], cand[1] - p0[1], cand[2] - p0[2]};
      double cr[3] = {edge[1] * rel[2] - edge[2] * rel[1], edge[2] * rel[0] - edge[0] * rel[2],
                      edge[0] * rel[1] - edge[1] * rel[0]};
      if (!(dot(cr, nrm) > 0)) continue;
      // Beyond this edge: the point of the segment nearest the query point.
      double el2 = dot(edge, edge);
      double par = 0;
      // An edge of zero length leaves par at 0, which selects its first node and avoids a division
      // by zero.
      if (el2 > 0) {
        double qr[3] = {q[0] - p0[0], q[1] - p0[1], q[2] - p0[2]};
        par = dot(qr, edge) / el2;
        if (par < 0) par = 0;
        if (par > 1) par = 1;
      }
      double E[3] = {p0[0] + par * edge[0], p0[1] + par * edge[1], p0[2] + par * edge[2]};
      float dE = dist_to(E);
      // The first edge point replaces the candidate even if it is farther away, because the
      // candidate was off the face; later edge points must be nearer.
      if (!clamped || dE < d) {
        for (int c = 0; c < 3; ++c) cand[c] = E[c];
        d = dE;
        clamped = true;
      }
    }
    // Tested again because moving the point onto an edge may have increased its distance.
    if (d < smallest) {
      smallest = d;
      for (int c = 0; c < 3; ++c) best[c] = cand[c];
    }
  }
  *cx = best[0];
  *cy = best[1];
  *cz = best[2];
  return searched ? 1 : 0;
}

// Returns 4 for a node hit, 1 for a point inside, 3 for a point taken from the nearest face and 0
// for failure.
int ClosestPointInElement(elcHandle* elc, int idx, GeoPoint pt, GeoPoint* clst,
                          NatCoord* natclst) {
  if (!elc_elem_usable(elc, idx)) return 0;
  ElemNodes e;
  gather(elc, idx, &e);
  const ElementClass* cls = elc_class_of(e.elem.elem_type);
  if (snap_to_node(e, pt, e.diag * 0.000001, clst, natclst)) return 4;
  double r, s, t;
  // With extrapolate set the inside test is skipped, so even an interior point is answered from
  // the nearest face.
  if (!elc->extrapolate) {
    Natural(e.elem, e.xyz, pt.x, pt.y, pt.z, &r, &s, &t, &e.diag, clst);
    if (cls->nat_coord_inside(r, s, t)) {
      *natclst = {static_cast<float>(r), static_cast<float>(s), static_cast<float>(t)};
      return 1;
    }
  }
  double cx, cy, cz;
  if (!FindNearestFace(elc, e.elem, e.xyz, pt.x, pt.y, pt.z, &cx, &cy, &cz, e.diag)) return 0;
  // The face point takes the query point's place in the inversion, giving natural coordinates on
  // the element's surface.
  Natural(e.elem, e.xyz, cx, cy, cz, &r, &s, &t, &e.diag, clst);
  *natclst = {static_cast<float>(r), static_cast<float>(s), static_cast<float>(t)};
  // Leaves room for inexact inversion of a face point: 1.03 passes, 1.07 does not, and neither
  // does NaN. The outputs are already written when this fails.
  auto band = [](double v) { return v > -1.05 && v < 1.05; };
  return band(r) && band(s) && band(t) ? 3 : 0;
}
