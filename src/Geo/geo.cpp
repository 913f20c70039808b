// Vector algebra, lines, planes, frames, angles, rotation and the 3x3
// inverse, with the global tolerance.
#include "Geo/geo.h"

#include <cmath>

#include "Geo/geo_vec.h"

// Implements the basic vector, plane, angle and matrix operations, many of them thin wrappers that
// dereference their arguments and call the by-value geo_ helpers. Planes given by a point and
// normal, by spanning vectors or by coefficients are turned into orthonormal frames, and the
// closest-point and distance functions rely on those frames being unit and perpendicular. The
// angle functions reduce points to vectors and meet in GeoAngVecAboutLine. GeoTolerance is shared
// state, so a change to it affects the later null, side and parallel tests of other callers too.
float GeoTolerance = 1.0e-10f;

void GeoSetTolerance(double tol) { GeoTolerance = static_cast<float>(tol); }

void GeoGetTolerance(float* tol) { *tol = GeoTolerance; }

// ---- Vector algebra ----

float GeoDotProd(const GeoPoint* vec0, const GeoPoint* vec1) { return geo_dot(*vec0, *vec1); }

void GeoCrossProd(const GeoPoint* in0, const GeoPoint* in1, GeoPoint* out) {
  *out = geo_cross(*in0, *in1);
}

float GeoTripleProd(const GeoPoint* vec0, const GeoPoint* vec1, const GeoPoint* vec2) {
  return geo_dot(geo_cross(*vec0, *vec1), *vec2);
}

float GeoVecLen(const GeoPoint* vec) { return geo_len(*vec); }

void GeoVecNormalize(const GeoPoint* vec, GeoPoint* n) {
  // The length is taken before n is written, so normalising in place works.
  float len = geo_len(*vec);
  *n = {vec->x / len, vec->y / len, vec->z / len};
}

float GeoDist(const GeoPoint* in0, const GeoPoint* in1) { return geo_len(geo_sub(*in1, *in0)); }

void GeoDiffVec(const GeoPoint* in0, const GeoPoint* in1, GeoPoint* out) {
  *out = geo_sub(*in0, *in1);
}

void GeoSumVec(const GeoPoint* in0, const GeoPoint* in1, GeoPoint* out) {
  *out = geo_add(*in0, *in1);
}

void GeoProdScalVec(const GeoPoint* in, const float* csi, GeoPoint* out) {
  *out = geo_scale(*csi, *in);
}

void GeoVecLinComb(double csi0, const GeoPoint* in0, double csi1, const GeoPoint* in1,
                   GeoPoint* out) {
  float s0 = static_cast<float>(csi0), s1 = static_cast<float>(csi1);
  *out = geo_add(geo_scale(s0, *in0), geo_scale(s1, *in1));
}

void GeoDyadProd(const GeoPoint* vec0, const GeoPoint* vec1, float matr[3][3]) {
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) matr[i][j] = geo_comp(*vec0, i) * geo_comp(*vec1, j);
}

void GeoProdMatrVec(const float matr[3][3], const GeoPoint* vec0, GeoPoint* vec1) {
  // Each component is stored before the next row reads vec0, which is why the two vectors must be
  // distinct.
  vec1->x = matr[0][0] * vec0->x + matr[0][1] * vec0->y + matr[0][2] * vec0->z;
  vec1->y = matr[1][0] * vec0->x + matr[1][1] * vec0->y + matr[1][2] * vec0->z;
  vec1->z = matr[2][0] * vec0->x + matr[2][1] * vec0->y + matr[2][2] * vec0->z;
}

void GeoCentroid(const int* num_pts, const GeoPoint* pts, GeoPoint* cntrd) {
  GeoPoint sum = {0.0f, 0.0f, 0.0f};
  for (int i = 0; i < *num_pts; i++) sum = geo_add(sum, pts[i]);
  // A count of 0 divides zero by zero and gives NaN components.
  float n = static_cast<float>(*num_pts);
  *cntrd = {sum.x / n, sum.y / n, sum.z / n};
}

GeoPredicate GeoNullVec(const GeoPoint* vec, const float* tolerance) {
  float t = *tolerance;
  // The comparison is strict: with a tolerance of 0 even the zero vector is not null, and a NaN
  // component also gives GeoFalse.
  return (std::fabs(vec->x) < t && std::fabs(vec->y) < t && std::fabs(vec->z) < t) ? GeoTrue
                                                                                    : GeoFalse;
}

// ---- Lines and planes ----

void GeoGenLine(const GeoPoint* pt0, const GeoPoint* pt1, GeoLine* line) {
  line->d = *pt0;
  line->e = geo_sub(*pt1, *pt0);
}

void GeoGenPlane(const GeoPoint* pt0, const GeoPoint* pt1, const GeoPoint* pt2, GeoPlane* plane) {
  plane->a = *pt0;
  plane->b = geo_sub(*pt1, *pt0);
  plane->c = geo_sub(*pt2, *pt0);
}

void GeoGenPlanEqn(const GeoPoint* pt0, const GeoPoint* pt1, const GeoPoint* pt2,
                   GeoPlanEqn* plan_eqn) {
  GeoPoint n = geo_cross(geo_sub(*pt1, *pt0), geo_sub(*pt2, *pt0));
  GeoVecNormalize(&n, &n);
  plan_eqn->a = n.x;
  plan_eqn->b = n.y;
  plan_eqn->c = n.z;
  // Chosen so that pt0 satisfies the equation. Points (0,0,2), (1,0,2), (0,1,2) give the normal
  // (0,0,1) and d = -2.
  plan_eqn->d = -(n.x * pt0->x + n.y * pt0->y + n.z * pt0->z);
}

void GeoEvalLine(const GeoPointPar* par, const GeoLine* line, GeoPoint* pt) {
  *pt = geo_add(line->d, geo_scale(*par, line->e));
}

void GeoEvalPlane(const GeoSurfPar* par, const GeoPlane* plane, GeoPoint* pt) {
  *pt = geo_add(plane->a, geo_add(geo_scale(par->u, plane->b), geo_scale(par->v, plane->c)));
}

void GeoEvalPlane(const GeoSurfPar* par, const GeoNormPlane* plane, GeoPoint* pt) {
  GeoPlane p = geo_as_plane(*plane);
  GeoEvalPlane(par, &p, pt);
}

// Completes the frame of `plane` from its unit normal: the first of n x X,
// n x Y, n x Z that is not null under `tol` becomes u.
static void complete_frame(GeoNormPlane* plane, float tol) {
  static const GeoPoint axes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
  GeoPoint u = geo_cross(plane->n, axes[0]);
  // The cross product vanishes when n is parallel to the axis tried, so the next axis is used. For
  // n = (1,0,0), n x X is null and n x Y gives u = (0,0,1), then v = (0,-1,0).
  for (int i = 1; i < 3 && GeoNullVec(&u, &tol); i++) u = geo_cross(plane->n, axes[i]);
  GeoVecNormalize(&u, &plane->u);
  plane->v = geo_cross(plane->n, plane->u);
}

void GeoPtNormToParPlan(const GeoPoint* pt, const GeoPoint* normal, GeoNormPlane* plane) {
  // The normal must be in place before complete_frame, which derives u and v from it.
  GeoVecNormalize(normal, &plane->n);
  plane->a = *pt;
  complete_frame(plane, GeoTolerance);
}

void GeoPlanToNormPlan(const GeoPlane* plane, GeoNormPlane* normplane) {
  normplane->a = plane->a;
  GeoVecNormalize(&plane->b, &normplane->u);
  // Only the part of c perpendicular to u survives. With b = (2,0,0) and c = (1,3,0), u is X, n is
  // Z and v is Y. Parallel b and c give a zero n here and so a non-finite frame. Parameters of the
  // old plane do not carry over, since b and c are rescaled.
  GeoPoint n = geo_cross(normplane->u, plane->c);
  GeoVecNormalize(&n, &normplane->n);
  normplane->v = geo_cross(normplane->n, normplane->u);
}

void GeoPlanEqnToParPlan(const GeoPlanEqn* plan_eqn, GeoNormPlane* plane) {
  float a = plan_eqn->a, b = plan_eqn->b, c = plan_eqn->c, d = plan_eqn->d;
  GeoPoint n = {a, b, c};
  GeoVecNormalize(&n, &plane->n);
  // The origin is where the plane cuts the first axis whose coefficient exceeds the tolerance. The
  // raw coefficients are used, so the equation need not be unit: 2z - 6 = 0 gives (0,0,3).
  if (std::fabs(a) > GeoTolerance)
    plane->a = {-d / a, 0.0f, 0.0f};
  else if (std::fabs(b) > GeoTolerance)
    plane->a = {0.0f, -d / b, 0.0f};
  else
    plane->a = {0.0f, 0.0f, -d / c};
  // The null test scales with |d|, but d = 0 must fall back to the plain tolerance: under a zero
  // tolerance no vector counts as null, and a normal along X would leave a zero u to be
  // normalised.
  float tol = (d != 0.0f) ? std::fabs(d) * GeoTolerance : GeoTolerance;
  complete_frame(plane, tol);
}

// ---- A point against lines and planes ----

void GeoClstPtLine(const GeoLine* line, const GeoPoint* pt, GeoPoint* clst, GeoPointPar* par) {
  *par = geo_dot(geo_sub(*pt, line->d), line->e) / geo_dot(line->e, line->e);
  // The parameter is in units of e, not of length: d = 0, e = (2,0,0) and pt = (3,1,0) give 6/4 =
  // 1.5 and the point (3,0,0).
  GeoEvalLine(par, line, clst);
}

void GeoClstPtNormPlane(const GeoNormPlane* plane, const GeoPoint* pt, GeoPoint* clst,
                        GeoSurfPar* spar) {
  // With w = pt - a, crossing with n turns the in-plane part of w by a quarter turn, so its
  // products with v and u give w.u (negated) and w.v. In the frame X, Y, Z, w = (2,3,5) gives wn =
  // (3,-2,0), hence u = 2 and v = 3. This holds only for an orthonormal, right-handed frame.
  GeoPoint wn = geo_cross(geo_sub(*pt, plane->a), plane->n);
  spar->u = -geo_dot(wn, plane->v);
  spar->v = geo_dot(wn, plane->u);
  GeoEvalPlane(spar, plane, clst);
}

float GeoDistPtNormPlane(const GeoNormPlane* plane, const GeoPoint* pt) {
  GeoPoint clst;
  GeoSurfPar spar;
  GeoClstPtNormPlane(plane, pt, &clst, &spar);
  return GeoDist(pt, &clst);
}

GeoPtTest GeoSideofPlan(const GeoPlanEqn* plan_eqn, const GeoPoint* pt) {
  // This is a signed distance when (a, b, c) is unit; otherwise the band counted as GeoOn shrinks
  // or grows with the length of the normal.
  float s = plan_eqn->a * pt->x + plan_eqn->b * pt->y + plan_eqn->c * pt->z + plan_eqn->d;
  if (s > GeoTolerance) return GeoAbove;
  if (s < -GeoTolerance) return GeoBelow;
  return GeoOn;
}

GeoPredicate GeoIsOnPlane(const GeoPoint* pt, const GeoNormPlane* pla) {
  GeoPoint w = geo_sub(pla->a, *pt);
  float len = geo_len(w);
  // Answers for a point at the origin itself, where the division below would be by zero.
  if (len < GeoTolerance) return GeoTrue;
  // The allowed offset grows with distance from the origin: 0.5 off the plane passes at 100 away
  // (0.005) but fails at 10 away (0.05).
  return std::fabs(geo_dot(pla->n, w) / len) < 0.01f ? GeoTrue : GeoFalse;
}

GeoStatus GeoProjVecPlane(const GeoPoint* vec, const GeoPlane* plane, GeoPoint* proj) {
  // Nothing is divided by the lengths of b and c, so proj is the orthogonal projection only when
  // they are unit and perpendicular.
  float p = geo_dot(*vec, plane->b), q = geo_dot(*vec, plane->c);
  *proj = geo_add(geo_scale(p, plane->b), geo_scale(q, plane->c));
  return (std::fabs(p) < GeoTolerance && std::fabs(q) < GeoTolerance) ? GeoInvalid : GeoValid;
}

GeoStatus GeoProjVecPlane(const GeoPoint* vec, const GeoNormPlane* plane, GeoPoint* proj) {
  GeoPlane p = geo_as_plane(*plane);
  return GeoProjVecPlane(vec, &p, proj);
}

// ---- Angles ----

float GeoAngVecAboutLine(const GeoLine* l, GeoPoint* v0, GeoPoint* v1) {
  // A zero vector has no direction, so the angle is reported as 0; v0 may already have been
  // normalised when v1 turns out to be zero.
  if (geo_len(*v0) == 0.0f) return 0.0f;
  GeoVecNormalize(v0, v0);
  if (geo_len(*v1) == 0.0f) return 0.0f;
  GeoVecNormalize(v1, v1);
  double c = geo_dot(*v1, *v0);
  // Rounding can push the product of two unit vectors just past 1, where acos would return NaN.
  if (c > 1.0) c = 1.0;
  if (c < -1.0) c = -1.0;
  GeoPoint x = geo_cross(*v1, *v0);
  // For parallel vectors the cross product is too small for its direction to be used, so the sign
  // of c alone picks 0 or pi.
  if (GeoNullVec(&x, &GeoTolerance)) return c > 0.0 ? 0.0f : static_cast<float>(std::acos(-1.0));
  double ang = std::acos(c);
  // The line only decides the sense of the turn; the size is the plain angle between the vectors.
  // About Z, v1 = X and v0 = Y give pi/2, and swapping them gives 3pi/2.
  if (geo_dot(l->e, x) > 0.0f) return static_cast<float>(ang);
  return static_cast<float>(2.0 * std::acos(-1.0) - ang);
}

float GeoAngPtAboutLine(const GeoLine* l, const GeoPoint* p0, const GeoPoint* p1) {
  GeoPoint c0, c1;
  GeoPointPar t0, t1;
  GeoClstPtLine(l, p0, &c0, &t0);
  GeoClstPtLine(l, p1, &c1, &t1);
  // Subtracting the feet on the line leaves the parts perpendicular to it. The differences are
  // locals, so the normalising done in GeoAngVecAboutLine does not touch the caller's points.
  GeoPoint a = geo_sub(*p0, c0), b = geo_sub(*p1, c1);
  return GeoAngVecAboutLine(l, &a, &b);
}

float GeoAngPtAboutPt(const GeoPoint* pivot, const GeoPoint* p0, const GeoPoint* p1) {
  GeoPoint a = geo_sub(*p0, *pivot), b = geo_sub(*p1, *pivot);
  // The axis is the same product b x a that GeoAngVecAboutLine forms, so its direction test comes
  // out positive and the result stays at or below pi.
  GeoLine axis = {*pivot, geo_cross(b, a)};
  if (GeoNullVec(&axis.e, &GeoTolerance))
    return geo_dot(a, b) > 0.0f ? 0.0f : static_cast<float>(std::acos(-1.0));
  return GeoAngVecAboutLine(&axis, &a, &b);
}

// ---- Rotation and inverse ----

void GeoRotateAxis(const GeoPoint* axis, const float* angle, const GeoPoint* in, GeoPoint* out) {
  double th = *angle * std::acos(-1.0) / 180.0;
  double s = std::sin(th), c = std::cos(th), k = 1.0 - c;
  double len = geo_len(*axis);
  double x = axis->x / len, y = axis->y / len, z = axis->z / len;
  // Rotation matrix for a unit axis, which is why the axis was divided by its length. About Z by
  // 90 degrees the rows are (0,-1,0), (1,0,0), (0,0,1), taking X to Y.
  double r[3][3] = {{x * x + c * (1.0 - x * x), x * y * k - z * s, z * x * k + y * s},
                    {x * y * k + z * s, y * y + c * (1.0 - y * y), y * z * k - x * s},
                    {z * x * k - y * s, y * z * k + x * s, z * z + c * (1.0 - z * z)}};
  double v[3] = {in->x, in->y, in->z};
  out->x = static_cast<float>(r[0][0] * v[0] + r[0][1] * v[1] + r[0][2] * v[2]);
  out->y = static_cast<float>(r[1][0] * v[0] + r[1][1] * v[1] + r[1][2] * v[2]);
  out->z = static_cast<float>(r[2][0] * v[0] + r[2][1] * v[1] + r[2][2] * v[2]);
}

GeoStatus GeoInvert3x3(const float a[3][3], float b[3][3]) {
  // Clearing b before a is read means b must not be the same array as a.
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) b[i][j] = 0.0f;
  // cof[i][j]: signed cofactor of a[i][j].
  double cof[3][3];
  for (int i = 0; i < 3; i++) {
    // Taking the other rows and columns in cyclic order builds the sign in: for i = 0, j = 1 the
    // result is a12*a20 - a10*a22, already negated.
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; j++) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      cof[i][j] = static_cast<double>(a[i1][j1]) * a[i2][j2] -
                  static_cast<double>(a[i1][j2]) * a[i2][j1];
    }
  }
  float det = static_cast<float>(a[0][0] * cof[0][0] + a[0][1] * cof[0][1] + a[0][2] * cof[0][2]);
  // Only an exact zero after rounding to float is rejected; a nearly singular matrix still returns
  // GeoValid, with large entries.
  if (det == 0.0f) return GeoInvalid;
  // The indices of cof are swapped because the inverse is the transposed cofactor matrix over the
  // determinant.
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) b[i][j] = static_cast<float>(cof[j][i] / det);
  return GeoValid;
}
