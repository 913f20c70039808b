// Polygons, line intersections, the common perpendicular, least-squares
// planes and the double-precision segment and triangle tests.
#include <cmath>
#include <initializer_list>

#include "Geo/geo.h"
#include "Geo/geo_vec.h"

// ---- Polygons ----

GeoStatus GeoPolyNormal(const int* n_verts, const GeoPoint* verts, GeoPoint* n) {
  const GeoPoint& v0 = verts[0];
  GeoPoint sum = {0.0f, 0.0f, 0.0f};
  // Each term crosses the two sides of a fan triangle at verts[0] in reverse order, so the normal
  // points away from a viewer who sees the vertices run counterclockwise: (0,0,0), (1,0,0),
  // (1,1,0) sum to (0,0,-1). Fewer than three vertices leave the sum zero.
  for (int i = 2; i < *n_verts; i++)
    sum = geo_add(sum, geo_cross(geo_sub(verts[i], v0), geo_sub(verts[i - 1], v0)));
  *n = sum;
  float edge = GeoDist(&verts[0], &verts[1]);
  // For a planar polygon this is twice the area, so for a triangle the ratio to the first edge is
  // the height over that edge.
  float len = geo_len(sum);
  // A first edge of length zero makes the ratio infinite: any nonzero sum passes.
  bool ok = (edge == 0.0f) ? len > 0.0f : len / edge > GeoTolerance;
  // *n already holds the raw sum here, so after GeoInvalid it is not a unit normal.
  if (!ok) return GeoInvalid;
  *n = {sum.x / len, sum.y / len, sum.z / len};
  return GeoValid;
}

GeoStatus GeoGenPoly(const int* n_verts, const GeoPoint* verts, GeoNormPlane* plane) {
  if (GeoPolyNormal(n_verts, verts, &plane->n) == GeoInvalid) return GeoInvalid;
  plane->a = verts[0];
  // u runs from the first vertex to the last. For the square (0,0), (1,0), (1,1), (0,1) n is -z, u
  // is +y and v is +x, so the second vertex has frame coordinates (0, 1).
  GeoPoint u = geo_sub(verts[*n_verts - 1], verts[0]);
  GeoVecNormalize(&u, &plane->u);
  plane->v = geo_cross(plane->n, plane->u);
  return GeoValid;
}

// Tells whether the edge meets the ray that leaves spar toward smaller u; GeoIsInsidePoly counts
// these crossings.
GeoPredicate GeoIntscPolyLine(const GeoSurfPar line[2], const GeoSurfPar* spar) {
  const GeoSurfPar& a = line[0];
  const GeoSurfPar& b = line[1];
  if (a.v == b.v) return GeoFalse;
  const GeoSurfPar& lo = (a.v < b.v) ? a : b;
  const GeoSurfPar& hi = (a.v < b.v) ? b : a;
  // The v range is half open, so a vertex where the boundary passes through the ray's level counts
  // for one of its two edges, not both.
  if (spar->v < lo.v || spar->v >= hi.v) return GeoFalse;
  if (a.u == b.u) return a.u > spar->u ? GeoFalse : GeoTrue;
  // Compares the edge's u at spar->v with spar->u, multiplied through by hi.v - lo.v, which is
  // positive here. Edge (0,0)-(2,2) and point (1.5,1) give 2 <= 3, a crossing.
  return (spar->v - lo.v) * (hi.u - lo.u) <= (spar->u - lo.u) * (hi.v - lo.v) ? GeoTrue : GeoFalse;
}

// Frame coordinates of a point of the polygon's plane.
static GeoSurfPar frame_coords(const GeoPoly* poly, const GeoPoint& p) {
  GeoPoint w = geo_sub(p, poly->a);
  return {geo_dot(w, poly->u), geo_dot(w, poly->v)};
}

// Even-odd rule: an odd number of crossings means inside. Points exactly on an edge fall either
// way depending on the side, which is why callers also ask GeoIsOnPolyBdry.
GeoPredicate GeoIsInsidePoly(const GeoPoly* poly, const GeoSurfPar* spar) {
  int n = poly->n_verts, crossings = 0;
  for (int i = 0; i < n; i++) {
    GeoSurfPar edge[2] = {frame_coords(poly, poly->verts[i]), frame_coords(poly, poly->verts[(i + 1) % n])};
    if (GeoIntscPolyLine(edge, spar)) crossings++;
  }
  return (crossings % 2) ? GeoTrue : GeoFalse;
}

GeoPredicate GeoIsOnPolyBdry(const GeoPoly* poly, const GeoPoint* pt) {
  int n = poly->n_verts;
  for (int i = 0; i < n; i++) {
    GeoLine line;
    GeoPoint clst;
    GeoPointPar t;
    GeoGenLine(&poly->verts[i], &poly->verts[(i + 1) % n], &line);
    GeoClstPtLine(&line, pt, &clst, &t);
    // The closest point is taken on the unbounded line, so t must confine it to the edge. The
    // slack on t is a fraction of the edge length, the one on the distance is absolute.
    if (t > -GeoTolerance && t < 1.0f + GeoTolerance && GeoDist(pt, &clst) < GeoTolerance)
      return GeoTrue;
  }
  return GeoFalse;
}

// GeoInvalid means the closest point of the plane is outside the polygon; clst is not moved to the
// nearest edge.
GeoStatus GeoClstPtPoly(const GeoPoly* poly, const GeoPoint* pt, GeoPoint* clst, GeoSurfPar* spar) {
  GeoClstPtNormPlane(poly, pt, clst, spar);
  if (GeoIsInsidePoly(poly, spar) || GeoIsOnPolyBdry(poly, pt)) return GeoValid;
  return GeoInvalid;
}

// ---- Lines ----

GeoStatus GeoIntscLinePlane(const GeoLine* line, const GeoPlane* plane, GeoPoint* pt,
                            GeoPointPar* ptpar, GeoSurfPar* spar) {
  const GeoPoint &a = plane->a, &b = plane->b, &c = plane->c, &d = line->d, &e = line->e;
  // Solves d + t*e = a + u*b + v*c by dotting with a cross product that cancels two unknowns at a
  // time. The three determinants are one triple product up to sign and rounding.
  GeoPoint bc = geo_cross(b, c), ce = geo_cross(c, e), be = geo_cross(b, e);
  float d1 = geo_dot(bc, e), d2 = geo_dot(ce, b), d3 = geo_dot(be, c);
  float bound = GeoTolerance * geo_len(b);
  // An exactly zero product is refused as well: with a zero first direction
  // the bound is zero and the divisions below would yield non-finite output.
  for (float det : {d1, d2, d3})
    if (std::fabs(det) < bound || det == 0.0f) return GeoInvalid;
  *ptpar = (geo_dot(bc, a) - geo_dot(bc, d)) / d1;
  // Needs *ptpar, set just above.
  GeoEvalLine(ptpar, line, pt);
  spar->u = (geo_dot(ce, d) - geo_dot(ce, a)) / d2;
  spar->v = (geo_dot(be, d) - geo_dot(be, a)) / d3;
  return GeoValid;
}

GeoStatus GeoIntscLinePlane(const GeoLine* line, const GeoNormPlane* plane, GeoPoint* pt,
                            GeoPointPar* ptpar, GeoSurfPar* spar) {
  GeoPlane p = geo_as_plane(*plane);
  return GeoIntscLinePlane(line, &p, pt, ptpar, spar);
}

// The line is unbounded: ptpar is not limited to 0..1. A hit outside the polygon still leaves the
// plane's intersection in the outputs.
GeoStatus GeoIntscLinePoly(const GeoLine* line, const GeoPoly* poly, GeoPoint* pt,
                           GeoPointPar* ptpar, GeoSurfPar* spar) {
  if (GeoIntscLinePlane(line, poly, pt, ptpar, spar) == GeoInvalid) return GeoInvalid;
  if (GeoIsInsidePoly(poly, spar) || GeoIsOnPolyBdry(poly, pt)) return GeoValid;
  return GeoInvalid;
}

GeoStatus GeoPerpLine(const GeoLine* pl1, const GeoLine* pl2, GeoLine* pl3, float* u, float* v,
                      float* w) {
  // Parallel lines make e3 zero and the matrix singular, which the inversion reports as
  // GeoInvalid.
  GeoPoint e3 = geo_cross(pl1->e, pl2->e);
  const GeoPoint* cols[3] = {&pl1->e, &pl2->e, &e3};
  float m[3][3], inv[3][3];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) m[i][j] = geo_comp(*cols[j], i);
  if (GeoInvert3x3(m, inv) == GeoInvalid) return GeoInvalid;
  // Writes d2 - d1 as x*e1 + y*e2 + z*e3, hence v = -y. With e1 = +x, e2 = +y and r = (3,4,2), u
  // is 3, v is -4 and w is 2.
  GeoPoint r = geo_sub(pl2->d, pl1->d);
  GeoPoint x;
  GeoProdMatrVec(inv, &r, &x);
  *u = x.x;
  *v = -x.y;
  *w = x.z;
  // pl3 starts on pl1 and reaches pl2 at parameter w. It must not alias pl1, whose direction is
  // still needed by the next call.
  pl3->e = e3;
  GeoEvalLine(u, pl1, &pl3->d);
  return GeoValid;
}

// ---- Fitting ----

GeoStatus GeoLstSqrPlanEqn(const int* num_pts, const GeoPoint* pts, GeoPlanEqn* plan_eqn) {
  // Minimizes the sum of (n.p - 1)^2 over the points; a is the sum of p*p^T and s the sum of p.
  int n = *num_pts;
  double a[3][3] = {}, s[3] = {};
  for (int k = 0; k < n; k++) {
    double p[3] = {pts[k].x, pts[k].y, pts[k].z};
    for (int i = 0; i < 3; i++) {
      s[i] += p[i];
      for (int j = 0; j < 3; j++) a[i][j] += p[i] * p[j];
    }
  }
  double cof[3][3];
  for (int i = 0; i < 3; i++) {
    // Cyclic indices build the cofactor signs in, so no alternating factor is needed.
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; j++) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      cof[i][j] = a[i1][j1] * a[i2][j2] - a[i1][j2] * a[i2][j1];
    }
  }
  double det = a[0][0] * cof[0][0] + a[0][1] * cof[0][1] + a[0][2] * cof[0][2];
  if (std::fabs(det) < GeoTolerance) {
    // Singular fit (every plane through the origin lands here): take the
    // first consecutive triple that is not collinear.
    for (int j = 0; j + 2 < n; j++) {
      // The fallback plane passes through these three points and ignores the rest.
      GeoPoint x = geo_cross(geo_sub(pts[j + 1], pts[j]), geo_sub(pts[j + 2], pts[j + 1]));
      if (!GeoNullVec(&x, &GeoTolerance)) {
        GeoGenPlanEqn(&pts[j], &pts[j + 1], &pts[j + 2], plan_eqn);
        return GeoValid;
      }
    }
    return GeoInvalid;
  }
  // n = A^-1 s; the inverse is the transposed cofactors over det (A is
  // symmetric, so the cofactors are too).
  GeoPoint nrm;
  float* out[3] = {&nrm.x, &nrm.y, &nrm.z};
  for (int i = 0; i < 3; i++)
    *out[i] = static_cast<float>((cof[0][i] * s[0] + cof[1][i] * s[1] + cof[2][i] * s[2]) / det);
  float len = geo_len(nrm);
  plan_eqn->a = nrm.x / len;
  plan_eqn->b = nrm.y / len;
  plan_eqn->c = nrm.z / len;
  // Scaling n.p = 1 to a unit normal gives this offset: points on z = 2 yield n = (0,0,0.5), so c
  // = 1 and d = -2.
  plan_eqn->d = -1.0f / len;
  return GeoValid;
}

// ---- Double precision ----

namespace {

const double kBound = 1.0e-7;

void dsub(const double a[3], const double b[3], double out[3]) {
  for (int i = 0; i < 3; i++) out[i] = a[i] - b[i];
}

void dcross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// True when every coordinate of p differs from the corner's by less than the bound.
bool at_corner(const double p[3], const double corner[3]) {
  for (int i = 0; i < 3; i++)
    if (!(std::fabs(p[i] - corner[i]) < kBound)) return false;
  return true;
}

bool at_any_corner(const double p[3], const double a[3], const double b[3], const double c[3]) {
  return at_corner(p, a) || at_corner(p, b) || at_corner(p, c);
}

// The three orientation signs of p against the edges of triangle a, b, c.
void orient_signs(const double n[3], const double p[3], const double a[3], const double b[3],
                  const double c[3], double sg[3]) {
  // The first corner is repeated to close the loop. All three values are positive when p is inside
  // and a, b, c run counterclockwise about n.
  const double* ends[4] = {a, b, c, a};
  for (int i = 0; i < 3; i++) {
    double x[3];
    GeoCrossNorm(p, ends[i], ends[i + 1], x);
    sg[i] = GeoDot(n, x);
  }
}

}  // namespace

// Normalizes v in place and returns its former length; vectors shorter than kBound stay unscaled.
double GeoNorm(double v[3]) {
  double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len >= kBound)
    for (int i = 0; i < 3; i++) v[i] /= len;
  return len;
}

double* GeoCrossNorm(const double a[3], const double b[3], const double c[3], double n[3]) {
  double ba[3], ca[3];
  dsub(b, a, ba);
  dsub(c, a, ca);
  dcross(ba, ca, n);
  GeoNorm(n);
  return n;
}

double GeoDot(const double u[3], const double v[3]) {
  return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

// Expects coplanar segments, since it does not measure the gap between skew ones. s and t are
// lengths along the unit directions, ends included; p is written only on success.
int GeoSegSegIntersect(const double p1[3], const double q1[3], const double p2[3],
                       const double q2[3], double p[3]) {
  double d1[3], d2[3], c[3], r[3], x[3];
  dsub(q1, p1, d1);
  dsub(q2, p2, d2);
  double l1 = GeoNorm(d1), l2 = GeoNorm(d2);
  dcross(d1, d2, c);
  double cc = GeoDot(c, c);
  // cc is the squared sine of the angle between the segments, so parallel, overlapping and
  // zero-length ones all return 0.
  if (cc < kBound) return 0;
  dsub(p2, p1, r);
  dcross(r, d1, x);
  double t = GeoDot(x, c) / cc;
  if (t < 0.0 || t > l2) return 0;
  dcross(r, d2, x);
  double s = GeoDot(x, c) / cc;
  if (s < 0.0 || s > l1) return 0;
  for (int i = 0; i < 3; i++) p[i] = p1[i] + s * d1[i];
  return 1;
}

// Returns 0 when the segment meets the triangle away from its corners, 1 when it is clear.
int GeoTriSegIntersect(int /*dir*/, const double n[3], const double a[3], const double b[3],
                       const double c[3], const double u[3], const double v[3]) {
  double h = -GeoDot(a, n);
  double su = GeoDot(u, n) + h, sv = GeoDot(v, n) + h;
  double sg[3];
  // Both ends lie in the plane: the segment hits if an end is strictly inside or it crosses an
  // edge.
  if (std::fabs(su) < kBound && std::fabs(sv) < kBound) {
    for (const double* end : {u, v}) {
      orient_signs(n, end, a, b, c, sg);
      if (sg[0] > 0.0 && sg[1] > 0.0 && sg[2] > 0.0 && !at_any_corner(end, a, b, c)) return 0;
    }
    const double* ends[4] = {a, b, c, a};
    for (int i = 0; i < 3; i++) {
      double p[3];
      if (GeoSegSegIntersect(ends[i], ends[i + 1], u, v, p) && !at_any_corner(p, a, b, c)) return 0;
    }
  } else if (su * sv < 0.0) {
    // The ends lie on opposite sides, so su - sv cannot be zero; su = 2 and sv = -1 give f = 2/3.
    double p[3], f = su / (su - sv);
    for (int i = 0; i < 3; i++) p[i] = u[i] + f * (v[i] - u[i]);
    orient_signs(n, p, a, b, c, sg);
    // Edge points count as hits here, unlike in the strict test of the coplanar case.
    if (sg[0] >= -kBound && sg[1] >= -kBound && sg[2] >= -kBound && !at_any_corner(p, a, b, c))
      return 0;
  }
  return 1;
}
