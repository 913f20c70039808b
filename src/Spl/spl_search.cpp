// Line and point searches on tensor-product patches, plane and point
// searches on curves, the straightness test of a curve and least-squares
// planes of nets.
#include <cmath>
#include <limits>

#include "Spl/spl.h"
#include "Spl/spl_local.h"

namespace {

constexpr float kRelTol = 0.00005f;       // parameter tolerance per unit of range
constexpr float kFlatTriple = 0.1f;       // tangent plane and line nearly parallel
constexpr float kCrvTol = 0.00005f;       // plane-curve tolerance
constexpr float kCrvAccept = 0.0005f;     // plane-curve acceptance at the limit
constexpr float kClosedCurve = 5.0e-7f;   // end points this close: a closed curve
constexpr float kUnbounded = std::numeric_limits<float>::infinity();

GeoPoint to_point(const float a[3]) { return {a[0], a[1], a[2]}; }
void to_array(const GeoPoint& p, float a[3]) {
  a[0] = p.x;
  a[1] = p.y;
  a[2] = p.z;
}
// Unit vector of p; a zero vector stays zero.
GeoPoint unit(const GeoPoint& p) {
  float len = GeoVecLen(&p);
  return len > 0.0f ? GeoPoint{p.x / len, p.y / len, p.z / len} : GeoPoint{0, 0, 0};
}

// Leaves accept at its default. Assigning the result replaces the whole entry, so callers must set
// accept, and a different damp, afterwards.
SplNewtonVar bounded_var(float start, float lo, float hi, float tol) {
  SplNewtonVar v;
  v.x = start;
  v.bounded = true;
  v.lo = lo;
  v.hi = hi;
  v.snap = v.exhaust = v.conv = v.damp = tol;
  return v;
}

// The patch evaluated with derivatives at (u, v) of a search.
struct QuaEval {
  const Spl_qua* q;
  float val[3], du[3], dv[3], norm[3];
  // False covers both a rejected parameter and a null normal; in the second case val, du and dv
  // are already filled. u and v may come back clamped or nudged.
  bool at(float* u, float* v) {
    return spl_evl_qua_jac(&q->bound_cond, u, v, q->u, q->v, q->coords, &q->n, &q->m, val, du,
                           dv, norm) == 1;
  }
};

// The unknowns are u, v and the line parameter. The residual is patch point minus line point, so
// its derivative columns are du, dv and minus the line direction.
struct LineQua final : SplNewtonProblem {
  QuaEval e;
  const GeoLine* line;
  bool step(float x[3], float d[3]) override {
    if (!e.at(&x[0], &x[1])) return false;
    float r[3], minus_e[3] = {-line->e.x, -line->e.y, -line->e.z};
    GeoPoint on_line;
    GeoEvalLine(&x[2], line, &on_line);
    r[0] = e.val[0] - on_line.x;
    r[1] = e.val[1] - on_line.y;
    r[2] = e.val[2] - on_line.z;
    return spl_solve_columns(e.du, e.dv, minus_e, r, d);
  }
};

// Splits the offset from pt to the patch point into parts along du, dv and the normal. With du =
// (1, 0, 0), dv = (0, 1, 0) and offset (0.2, 0, 5) the step is (0.2, 0); an offset along the
// normal gives a zero step, which ends the search.
struct PointQua final : SplNewtonProblem {
  QuaEval e;
  const GeoPoint* pt;
  GeoPoint* clst;
  bool step(float x[3], float d[3]) override {
    // The result is tested only after the point is stored, so a null normal still leaves the
    // caller the evaluated point.
    bool ok = e.at(&x[0], &x[1]);
    *clst = to_point(e.val);
    if (!ok) return false;
    float n[3], r[3] = {e.val[0] - pt->x, e.val[1] - pt->y, e.val[2] - pt->z}, full[3];
    GeoPoint du = to_point(e.du), dv = to_point(e.dv), cr;
    GeoCrossProd(&du, &dv, &cr);
    to_array(cr, n);
    if (!spl_solve_columns(e.du, e.dv, n, r, full)) return false;
    d[0] = full[0];  // the move along the normal is dropped
    d[1] = full[1];
    return true;
  }
};

struct Domain {
  float ulo, uhi, vlo, vhi;
  explicit Domain(const Spl_qua* q) {
    spl_domain(&q->bound_cond, q->u, &q->n, &ulo, &uhi);
    spl_domain(&q->bound_cond, q->v, &q->m, &vlo, &vhi);
  }
};

void crv_domain(const Spl_crv* c, float* lo, float* hi) {
  spl_domain(&c->bound_cond, c->u, &c->n, lo, hi);
}
int crv_point(const Spl_crv* c, float* t, GeoPoint* p) {
  return spl_evl_crv(&c->bound_cond, t, c->u, c->coords, &c->n, p);
}
int crv_derivs(const Spl_crv* c, float* t, GeoPoint* p, GeoPoint* d1, GeoPoint* d2) {
  return spl_evl_crv_der(&c->bound_cond, t, c->u, c->coords, &c->n, p, d1, d2);
}

// The start parameter of a curve search from the chord parameter r of the
// end points (0 at the start, 1 at the end).
float chord_start(float r, float lo, float hi) {
  // With lo = 0 and hi = 4, r = 0.25 starts at 1; a foot beyond either end of the chord starts at
  // that end.
  if (r < 0.0f) return lo;
  if (r > 1.0f) return hi;
  return (1.0f - r) * lo + r * hi;
}

// The unknowns are the two plane parameters and the curve parameter. The caller's par_plan is
// written at each step, so it follows the last evaluation and changes even when the search fails.
struct PlaneCrv final : SplNewtonProblem {
  const GeoPlane* plane;
  const Spl_crv* crv;
  GeoSurfPar* par_plan;
  GeoPoint point;
  bool step(float x[3], float d[3]) override {
    par_plan->u = x[0];
    par_plan->v = x[1];
    GeoPoint d1, d2;
    if (!crv_derivs(crv, &x[2], &point, &d1, &d2)) return false;
    GeoSurfPar sp = {x[0], x[1]};
    GeoPoint on_plane;
    GeoEvalPlane(&sp, plane, &on_plane);
    float b[3], c[3], minus_d1[3] = {-d1.x, -d1.y, -d1.z};
    float r[3] = {on_plane.x - point.x, on_plane.y - point.y, on_plane.z - point.z};
    to_array(plane->b, b);
    to_array(plane->c, c);
    return spl_solve_columns(b, c, minus_d1, r, d);
  }
};

// Looks for the parameter where the offset from pt is perpendicular to the tangent: a Newton step
// on off . d1, whose derivative is d1 . d1 + off . d2. The field d1 outlives the step because the
// caller needs the tangent.
struct PointCrv final : SplNewtonProblem {
  const Spl_crv* crv;
  const GeoPoint* pt;
  GeoPoint* clst;
  GeoPoint d1;
  bool step(float x[3], float d[3]) override {
    GeoPoint d2;
    if (!crv_derivs(crv, &x[0], clst, &d1, &d2)) return false;
    GeoPoint off = {clst->x - pt->x, clst->y - pt->y, clst->z - pt->z};
    float slope = GeoDotProd(&d1, &d1) + GeoDotProd(&off, &d2);
    if (slope == 0.0f) return false;  // no Newton step from a flat point
    d[0] = GeoDotProd(&off, &d1) / slope;
    return true;
  }
};

// Turns the plane equation so that its normal agrees with a x b (when
// a x b is not zero) and makes it a frame.
void oriented_plane(GeoPlanEqn* eq, const GeoPoint& a, const GeoPoint& b, GeoNormPlane* plane) {
  GeoPoint cr, nrm = {eq->a, eq->b, eq->c};
  GeoCrossProd(&a, &b, &cr);
  if (GeoVecLen(&cr) > 0.0f && GeoDotProd(&cr, &nrm) < 0.0f) {
    // Negating all four coefficients reverses the normal but leaves the plane where it is.
    eq->a = -eq->a;
    eq->b = -eq->b;
    eq->c = -eq->c;
    eq->d = -eq->d;
  }
  GeoPlanEqnToParPlan(eq, plane);
}

}  // namespace

int spl_intsct_line_qua(const GeoLine* line, const Spl_qua* qua, GeoPoint* pt,
                        GeoPointPar* par_line, GeoSurfPar* par_surf) {
  Domain dom(qua);
  float u_tol = kRelTol * (dom.uhi - dom.ulo), v_tol = kRelTol * (dom.vhi - dom.vlo);
  LineQua p;
  p.e.q = qua;
  p.line = line;
  // Start at the centre, or at the corner the line points away from when
  // it runs nearly parallel to the tangent plane there.
  float u = 0.5f * (dom.ulo + dom.uhi), v = 0.5f * (dom.vlo + dom.vhi);
  // The evaluation below is not tested. If it fails on its parameters, the zeroed derivatives make
  // the triple product 0, which selects the corner start.
  for (float& c : p.e.du) c = 0.0f;
  for (float& c : p.e.dv) c = 0.0f;
  p.e.at(&u, &v);
  GeoPoint su = unit(to_point(p.e.du)), sv = unit(to_point(p.e.dv)), e = unit(line->e);
  if (std::fabs(GeoTripleProd(&sv, &e, &su)) < kFlatTriple) {
    // A dot product of 0.8 along su and -0.1 along sv starts the search at (ulo, vhi).
    u = GeoDotProd(&su, &e) > 0.0f ? dom.ulo : dom.uhi;
    v = GeoDotProd(&sv, &e) > 0.0f ? dom.vlo : dom.vhi;
  }
  SplNewton s;
  s.nv = 3;
  s.var[0] = bounded_var(u, dom.ulo, dom.uhi, u_tol);
  s.var[1] = bounded_var(v, dom.vlo, dom.vhi, v_tol);
  s.var[0].accept = 10.0f * u_tol;
  s.var[1].accept = 10.0f * v_tol;
  s.var[2].conv = 0.001f;
  s.var[2].accept = 0.01f;
  // Only a new value close to the crossed bound is moved onto it, so a line passing well outside
  // the patch runs out of halvings and fails instead of settling on the edge.
  s.proximity = SPL_PROX_NEW;
  s.mark_corrections = true;
  float res[3];
  if (!spl_newton(s, p, res)) return 0;
  *pt = to_point(p.e.val);
  *par_line = res[2];
  par_surf->u = res[0];
  par_surf->v = res[1];
  return 1;
}

int spl_clst_pt_qua(const Spl_qua* qua, const GeoPoint* pt, GeoPoint* clst_pt,
                    GeoSurfPar* par_surf) {
  Domain dom(qua);
  float u_tol = kRelTol * (dom.uhi - dom.ulo), v_tol = kRelTol * (dom.vhi - dom.vlo);
  PointQua p;
  p.e.q = qua;
  p.pt = pt;
  p.clst = clst_pt;
  SplNewton s;
  s.nv = 2;
  s.var[0] = bounded_var(0.5f * (dom.ulo + dom.uhi), dom.ulo, dom.uhi, u_tol);
  s.var[1] = bounded_var(0.5f * (dom.vlo + dom.vhi), dom.vlo, dom.vhi, v_tol);
  s.var[0].accept = 20.0f * u_tol;
  s.var[1].accept = 20.0f * v_tol;
  // Unlike the line search, this one may settle on an edge: a parameter already at its bound that
  // steps outward is held there, since the closest point can lie on the border.
  s.proximity = SPL_PROX_CURRENT;
  float res[3];
  if (!spl_newton(s, p, res)) return 0;
  par_surf->u = res[0];
  par_surf->v = res[1];
  return 1;
}

int spl_intsct_plan_crv(const GeoPlane* plane, const Spl_crv* crv, GeoPoint* pt,
                        GeoPointPar* par_crv, GeoSurfPar* par_plan) {
  float lo, hi;
  crv_domain(crv, &lo, &hi);
  GeoPoint c0, c1, unused;
  float t0 = lo, t1 = hi;
  crv_point(crv, &t0, &c0);
  crv_point(crv, &t1, &c1);
  GeoLine chord;
  GeoGenLine(&c0, &c1, &chord);
  GeoPointPar r = 0.5f;
  GeoSurfPar spar;
  if (GeoIntscLinePlane(&chord, plane, &unused, &r, &spar) != GeoValid) r = 0.5f;
  float t = chord_start(r, lo, hi);
  // Nearly parallel to the plane there: start from the other end.
  GeoPoint d1 = {0, 0, 0}, d2;
  crv_derivs(crv, &t, &unused, &d1, &d2);
  GeoPoint b = unit(plane->b), c = unit(plane->c), back = unit({-d1.x, -d1.y, -d1.z});
  // A start at lo moves to hi; any other start, interior ones included, moves to lo.
  if (std::fabs(GeoTripleProd(&b, &c, &back)) < kFlatTriple) t = t == lo ? hi : lo;

  PlaneCrv p;
  p.plane = plane;
  p.crv = crv;
  p.par_plan = par_plan;
  SplNewton s;
  s.nv = 3;
  // The plane parameters need no start estimate: the residual is linear in them, so a full step
  // cancels whatever error they began with.
  for (int i = 0; i < 2; ++i) {
    s.var[i].conv = kCrvTol;
    s.var[i].accept = kCrvAccept;
  }
  s.var[2] = bounded_var(t, lo, hi, kCrvTol);
  s.var[2].accept = kCrvAccept;
  // Without midpoint damping, and with x rather than nx given at the limit, res[2] stays the
  // parameter at which p.point was evaluated.
  s.var[2].damp = -1.0f;
  s.proximity = SPL_PROX_ANY;
  s.exhaust_snap = false;
  s.limit_gives_new = false;
  float res[3];
  if (!spl_newton(s, p, res)) return 0;
  *pt = p.point;
  *par_crv = res[2];
  return 1;
}

int spl_clst_pt_crv(const Spl_crv* crv, const GeoPoint* pt, GeoPoint* clst_pt,
                    GeoPointPar* par_crv, GeoPoint* tang_dir) {
  float lo, hi;
  crv_domain(crv, &lo, &hi);
  GeoPoint c0, c1, foot;
  float t0 = lo, t1 = hi;
  crv_point(crv, &t0, &c0);
  crv_point(crv, &t1, &c1);
  // Coincident end points would give a chord without direction.
  if (c0.x == c1.x && c0.y == c1.y && c0.z == c1.z) return 0;
  GeoLine chord;
  GeoGenLine(&c0, &c1, &chord);
  GeoPointPar r;
  GeoClstPtLine(&chord, pt, &foot, &r);
  float t_tol = kRelTol * (hi - lo);

  PointCrv p;
  p.crv = crv;
  p.pt = pt;
  p.clst = clst_pt;
  SplNewton s;
  s.nv = 1;
  s.var[0] = bounded_var(chord_start(r, lo, hi), lo, hi, t_tol);
  s.var[0].accept = 10.0f * t_tol;
  s.proximity = SPL_PROX_CURRENT;
  s.limit_in_range = true;
  float res[3];
  if (!spl_newton(s, p, res)) return 0;
  *par_crv = res[0];
  *tang_dir = unit(p.d1);
  return 1;
}

int spl_i_strght_crv(const Spl_crv* crv, const float* offset) {
  int spans = crv->bound_cond == FREE_END_NET ? crv->n - 2 : crv->n;
  if (spans <= 1) return 1;
  float lo, hi;
  crv_domain(crv, &lo, &hi);
  GeoPoint c0, c1;
  float t0 = lo, t1 = hi;
  crv_point(crv, &t0, &c0);
  crv_point(crv, &t1, &c1);
  float chord_len = GeoDist(&c0, &c1);
  if (chord_len < kClosedCurve) return 0;
  GeoLine chord;
  GeoGenLine(&c0, &c1, &chord);
  // The offset is a fraction of the chord length: a chord of 20 and an offset of 0.01 allow a
  // distance of 0.2.
  float limit = chord_len * std::fabs(*offset);
  // Samples lie at even parameter steps: four spans over 0 to 4 test t = 1, 2 and 3. The end
  // points define the chord and need no test.
  for (int i = 1; i < spans; ++i) {
    float f = static_cast<float>(i) / static_cast<float>(spans);
    float t = (1.0f - f) * lo + f * hi;
    GeoPoint at, foot;
    GeoPointPar r;
    crv_point(crv, &t, &at);
    GeoClstPtLine(&chord, &at, &foot, &r);
    if (GeoDist(&at, &foot) > limit) return 0;
  }
  return 1;
}

int spl_get_qua_lstsqrplane(const int* n, const int* m, const GeoPoint* pts,
                            GeoNormPlane* plane) {
  int count = (*n + 1) * (*m + 1);
  GeoPlanEqn eq;
  if (GeoLstSqrPlanEqn(&count, pts, &eq) != GeoValid) return 0;
  // The first index runs fastest, so pts[*n] ends the first row and pts[(*n + 1) * k] lies in the
  // first column; m = 5 gives k = 3. With m = 1, k is 0, b is zero and the fitted normal keeps its
  // sign.
  int k = static_cast<int>(0.75 * *m);
  GeoPoint a, b;
  GeoDiffVec(&pts[*n], &pts[0], &a);
  GeoDiffVec(&pts[(*n + 1) * k], &pts[0], &b);
  oriented_plane(&eq, a, b, plane);
  return 1;
}

int spl_get_tri_lstsqrplane(const GeoPoint* pts, GeoNormPlane* plane) {
  int count = 10;
  GeoPlanEqn eq;
  if (GeoLstSqrPlanEqn(&count, pts, &eq) != GeoValid) return 0;
  GeoPoint a, b;
  // In the triangular net, points 0, 9 and 3 are the corners u = v = 0, u = 1 and v = 1, so the
  // normal is turned to the side of du x dv.
  GeoDiffVec(&pts[9], &pts[0], &a);
  GeoDiffVec(&pts[3], &pts[0], &b);
  oriented_plane(&eq, a, b, plane);
  return 1;
}
