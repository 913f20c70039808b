// The least-squares plane of a face, with a frame that follows the
// surface's parameter directions.
#include <vector>

#include "Red/red_planface.h"
#include "Red/red_variant.h"
#include "Spl/spl.h"

namespace {
// Fits a plane to nine surface points sampled over a face's parameter box, then builds a frame on
// it. The samples come from surface_point, which evaluates a plane, a B-spline or a Bezier patch,
// and GeoLstSqrPlanEqn does the fit. The origin and one further corner are moved onto the fitted
// plane by onto, which gives a u direction lying in the plane; v is then the cross product of n
// and u. The hook red_face_local_sys supplies reference axes that decide the signs of n and u.
void no_local_sys(Face*, GeoSurfPar*, GeoPoint axes[3]) {
  for (int i = 0; i < 3; ++i) axes[i] = {0.0f, 0.0f, 0.0f};
}

// The surface point at (u, v); 0 when it cannot be evaluated.
int surface_point(int type, Fgeomdesc_attr* d, float u, float v, GeoPoint* p) {
  float val[3], norm[3];
  const int no_normal = 0;
  switch (type) {
    case PLAN_FACE: {
      GeoSurfPar par{u, v};
      GeoEvalPlane(&par, static_cast<const GeoNormPlane*>(static_cast<GeoPoly*>(d->data)), p);
      return 1;
    }
    case BSPL_FACE: {
      const Spl_qua* q = static_cast<const Spl_qua*>(d->data);
      if (!spl_evl_qua(&q->bound_cond, &no_normal, &u, &v, q->u, q->v, q->coords, &q->n, &q->m, val,
                       norm))
        return 0;
      break;
    }
    case BZIE_FACE: {
      const Spl_tri* t = static_cast<const Spl_tri*>(d->data);
      if (!spl_evl_tri(&no_normal, &u, &v, t->coords, val, norm)) return 0;
      break;
    }
    default: return 0;
  }
  *p = {val[0], val[1], val[2]};
  return 1;
}

// p moved onto the plane along its normal.
GeoPoint onto(const GeoNormPlane& plane, const GeoPoint& p) {
  // The line runs through p along plane.n. Since at starts as p, p itself comes back if the
  // intersection leaves it unwritten.
  GeoLine line{p, plane.n};
  GeoPoint at = p;
  GeoPointPar t;
  GeoSurfPar par;
  GeoIntscLinePlane(&line, &plane, &at, &t, &par);
  return at;
}
}  // namespace

// The default fills the axes with zeros, so both dot products below are 0 and neither n nor u is
// turned.
void (*red_face_local_sys)(Face*, GeoSurfPar*, GeoPoint axes[3]) = no_local_sys;

int red_lst_sqr_plane(Face* face, GeoNormPlane* plane) {
  float box[4];
  red_face_box(face, box);
  int type = static_cast<int>(red_sas_face(GET_F_GEOTYPE, face->a_ptr, nullptr));
  Fgeomdesc_attr* d = red_face_geomdesc(face);
  if (d == nullptr || d->data == nullptr || (type != PLAN_FACE && type != BSPL_FACE && type != BZIE_FACE))
    return 0;
  float mu = (box[0] + box[1]) * 0.5f, mv = (box[2] + box[3]) * 0.5f;
  // Corners first, then edge midpoints, then the centre. A box of 0, 4, 0, 2 gives (0,0), (4,0),
  // (4,2), (0,2), (2,0), (4,1), (2,2), (0,1) and (2,1).
  const float at[9][2] = {{box[0], box[2]}, {box[1], box[2]}, {box[1], box[3]},
                          {box[0], box[3]}, {mu, box[2]},     {box[1], mv},
                          {mu, box[3]},     {box[0], mv},     {mu, mv}};
  std::vector<GeoPoint> pts;
  for (const auto& uv : at) {
    GeoPoint p;
    if (!surface_point(type, d, uv[0], uv[1], &p)) {
      red_lst_sqr_sample_failed(uv[0], uv[1]);
      break;
    }
    pts.push_back(p);
  }
  int n = static_cast<int>(pts.size());
  if (n == 0) return 0;

  float saved = GeoTolerance;
  // GeoTolerance is global: a return added before it is restored would leave the tiny value in
  // force for other callers.
  GeoTolerance = 1.0e-12f;
  GeoPlanEqn eqn{};
  int status = GeoLstSqrPlanEqn(&n, pts.data(), &eqn) == GeoValid ? 1 : 0;
  GeoPlanEqnToParPlan(&eqn, plane);
  GeoTolerance = saved;

  plane->a = onto(*plane, pts[0]);
  GeoSurfPar centre{mu, mv};
  GeoPoint axes[3];
  red_face_local_sys(face, &centre, axes);
  // The sign of n must be settled before v is computed, because v = n x u turns with it.
  if (GeoDotProd(&axes[2], &plane->n) < 0.0f) plane->n = {-plane->n.x, -plane->n.y, -plane->n.z};

  GeoPoint corner;
  int eval = surface_point(type, d, box[1], box[2], &corner);
  if (type != PLAN_FACE) status = eval;
  GeoPoint u;
  GeoPoint proj = onto(*plane, corner);
  GeoDiffVec(&proj, &plane->a, &u);
  if (GeoDotProd(&axes[0], &u) < 0.0f) u = {-u.x, -u.y, -u.z};
  plane->u = u;
  // A zero-length u is left as it is, since it cannot be normalised.
  if (GeoVecLen(&u) > 0.0f) GeoVecNormalize(&u, &plane->u);
  GeoPoint v;
  GeoCrossProd(&plane->n, &plane->u, &v);
  plane->v = v;
  if (GeoVecLen(&v) > 0.0f) GeoVecNormalize(&v, &plane->v);
  return status;
}
