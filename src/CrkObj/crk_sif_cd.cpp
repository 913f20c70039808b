// The correlation point behind a front point: a step behind the point on
// the crack face, moved onto the chain of mesh edges one element row behind
// the front when the line through the step meets it, and the crack opening
// there in the point's basis.
#include <cmath>
#include <vector>

#include "CrkObj/crk_local.h"
#include "Red/red_ops.h"

namespace {

GeoPoint add_scaled(const float* p, float s, const GeoPoint& d) {
  return GeoPoint{p[0] + s * d.x, p[1] + s * d.y, p[2] + s * d.z};
}

float dot(const GeoPoint& a, const GeoPoint& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Whether segments p0-p1 and a-b may come within tol of each other: false
// only when, on some axis, their extents lie farther apart than tol and a
// generous allowance for rounding. Segments that may meet go to the exact
// intersection; this only passes over those that surely cannot.
bool may_meet(const GeoPoint& p0, const GeoPoint& p1, const GeoPoint& a, const GeoPoint& b,
              float tol) {
  const float u[4][3] = {{p0.x, p0.y, p0.z}, {p1.x, p1.y, p1.z}, {a.x, a.y, a.z}, {b.x, b.y, b.z}};
  double size = std::fabs(static_cast<double>(tol));
  for (const auto& q : u)
    for (float c : q) size += std::fabs(static_cast<double>(c));
  if (!std::isfinite(size)) return true;
  const double reach = static_cast<double>(tol) + 1e-4 * size;
  for (int k = 0; k < 3; ++k) {
    const double lo1 = std::fmin(u[0][k], u[1][k]), hi1 = std::fmax(u[0][k], u[1][k]);
    const double lo2 = std::fmin(u[2][k], u[3][k]), hi2 = std::fmax(u[2][k], u[3][k]);
    if (lo2 - hi1 > reach || lo1 - hi2 > reach) return false;
  }
  return true;
}

// Steps 1 and 2 of both searches: the crack face at the front point and a
// trial point on the crack surface a step from it. false when either fails.
bool trial_point(OdcObject crack, float* pt, Edge* edge, float* tol, float* step,
                 _locbasis* basis, Face** face, GeoPoint* q) {
  *face = nullptr;
  if (!OdcSendMsg(crack, "getCrkFaceFromPt", OdcPtrArg(pt), OdcPtrArg(edge), OdcPtrArg(tol),
                  OdcPtrArg(face)) ||
      !*face)
    return false;
  GeoPoint ref{pt[0], pt[1], pt[2]};
  const float want = *step;
  *q = add_scaled(pt, want, basis->e1);
  if (PtOnCrkSurface(crack, &ref, tol, step, face, q)) return true;
  *q = add_scaled(pt, -want, basis->e1);
  if (PtOnCrkSurface(crack, &ref, tol, step, face, q)) return true;
  *step = want;
  if (IntsctCrkSurf(crack, &ref, tol, step, face, basis, q)) return true;
  *step = want;
  *q = add_scaled(pt, -want, basis->e1);
  if (PtOnAnyCrkSurface(crack, &ref, tol, step, face, basis, q)) {
    *step = GeoDist(&ref, q);
    return true;
  }
  return false;
}

// The distance of a correlation point behind the front: its distance from
// the front's tangent line through the front point. A point that the
// search had to take off to the side (near a face's edge, where the front
// meets a surface at a slant) lies much closer to the front than to the
// front point, and its opening read with the distance to the front point
// gave factors half the true ones.
float distance_behind(const float* pt, const GeoPoint& q, const GeoPoint& tangent) {
  const GeoPoint s{q.x - pt[0], q.y - pt[1], q.z - pt[2]};
  const float full = std::sqrt(dot(s, s));
  const float t_len = std::sqrt(dot(tangent, tangent));
  if (!(t_len > 0.0f)) return full;
  const float along = dot(s, tangent) / t_len;
  const float across = full * full - along * along;
  return across > 0.0f ? std::sqrt(across) : full;
}

// The opening read at distance r behind the front gives the factors of
// the near-front field sqrt(r) (1 + c r): read alone it falls short by
// about r / 4 of the crack's size (6 % at r = a / 4 on a penny). A second
// reading at r / 4 on the same line, where the quarter-point elements
// hold the field to their nodes, takes the linear term out: the factors
// (4 K(r / 4) - K(r)) / 3, written as the opening they give at r. Where
// the second reading fails or disagrees the first stands.
void extrapolate_to_front(Face* face, const float* pt, const GeoPoint& far, _locbasis* basis,
                          LocPoint* disp) {
  float near[3] = {pt[0] + 0.25f * (far.x - pt[0]), pt[1] + 0.25f * (far.y - pt[1]),
                   pt[2] + 0.25f * (far.z - pt[2])};
  LocPoint q{};
  if (!Crk_GetPointCds(face, near, basis, &q)) return;
  if (!std::isfinite(q.u) || !std::isfinite(q.v) || !std::isfinite(q.w)) return;
  // Both readings lie in the near-front field only when their factors
  // nearly agree (the linear term is a few per cent of them); a reading
  // that took its opening from elsewhere leaves the first alone.
  // (K ~ d / sqrt(r): K(r / 4) / K(r) = 2 |d(r / 4)| / |d(r)|.)
  const float d_far = std::sqrt(disp->u * disp->u + disp->v * disp->v + disp->w * disp->w);
  const float d_near = std::sqrt(q.u * q.u + q.v * q.v + q.w * q.w);
  const float k_ratio = d_far > 0.0f ? 2.0f * d_near / d_far : 0.0f;
  if (!(k_ratio >= 0.8f && k_ratio <= 1.25f)) return;
  // K ~ d / sqrt(r): (4 K(r / 4) - K(r)) / 3 is the opening (8 d(r / 4) - d(r)) / 3 at r.
  disp->u = (8.0f * q.u - disp->u) / 3.0f;
  disp->v = (8.0f * q.v - disp->v) / 3.0f;
  disp->w = (8.0f * q.w - disp->w) / 3.0f;
}

// Steps 3.2 and 3.3: the basis turned so that the point lies behind the
// front, and the opening there. Returns whether the basis was reversed.
int read_opening(float* pt, Face* face, GeoPoint point, int* num_steps, float* step,
                 GeoPoint* out_pts, LocPoint* out_disp, _locbasis* basis) {
  GeoPoint s{point.x - pt[0], point.y - pt[1], point.z - pt[2]};
  int reversed = 0;
  if (dot(s, basis->e1) > 0.0f) {
    basis->e1 = GeoPoint{-basis->e1.x, -basis->e1.y, -basis->e1.z};
    basis->e3 = GeoPoint{-basis->e3.x, -basis->e3.y, -basis->e3.z};
    reversed = 1;
  }
  float where[3] = {point.x, point.y, point.z};
  if (Crk_GetPointCds(face, where, basis, out_disp)) {
    *out_pts = GeoPoint{where[0], where[1], where[2]};
    *step = distance_behind(pt, *out_pts, basis->e3);
    *num_steps = 1;
    extrapolate_to_front(face, pt, *out_pts, basis, out_disp);
  } else {
    *num_steps = 0;
  }
  return reversed;
}

}  // namespace

int TakeStepOnFace(OdcObject crack, float* pt, Edge* edge, float* tol, int* num_steps,
                   float* step, GeoPoint* out_pts, LocPoint* out_disp, LocBasis* basis) {
  Face* face = nullptr;
  GeoPoint q{};
  *num_steps = 0;
  if (!trial_point(crack, pt, edge, tol, step, basis, &face, &q)) return 0;
  return read_opening(pt, face, q, num_steps, step, out_pts, out_disp, basis);
}

int IntersectMeshEdges(OdcObject crack, float* pt, Edge* edge, int n_chain, Edge** chain,
                       float* tol, int* num_steps, float* step, GeoPoint* out_pts,
                       LocPoint* out_disp, LocBasis* basis) {
  Face* face = nullptr;
  GeoPoint q{};
  *num_steps = 0;
  const float want = *step;
  // The trial point looks up the crack face at the point; where there is
  // none the step on the face below finds none either.
  if (trial_point(crack, pt, edge, tol, step, basis, &face, &q)) {
    GeoPoint s{q.x - pt[0], q.y - pt[1], q.z - pt[2]};
    const float len = std::sqrt(dot(s, s));
    if (len > 0.0f) {
      s = GeoPoint{s.x / len, s.y / len, s.z / len};
      GeoPoint p0{pt[0], pt[1], pt[2]};
      GeoPoint p1 = add_scaled(pt, 20.0f * *step, s);
      GeoLine ray;
      GeoGenLine(&p0, &p1, &ray);
      std::vector<GeoPoint> hits;
      hits.reserve(2);
      for (int i = 0; i < n_chain; ++i) {
        if (!chain[i]) continue;
        Vertex* a = nullptr;
        Vertex* b = nullptr;
        red_g_ve(chain[i], &a, &b);
        if (!a || !b) continue;
        GeoPoint pa = crk_xyz(a), pb = crk_xyz(b);
        if (!may_meet(p0, p1, pa, pb, *tol)) continue;
        GeoLine line;
        GeoGenLine(&pb, &pa, &line);
        GeoPoint hit{};
        if (crk_lib_IntersectLines(&ray, &line, tol, &hit)) hits.push_back(hit);
      }
      if (!hits.empty()) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < hits.size(); ++i)
          if (GeoDist(&p0, &hits[i]) < GeoDist(&p0, &hits[best])) best = i;
        const int reversed =
            read_opening(pt, face, hits[best], num_steps, step, out_pts, out_disp, basis);
        if (*num_steps > 0) return reversed;
        // The basis was turned for a point on the chain; the step below
        // decides again.
        if (reversed) {
          basis->e1 = GeoPoint{-basis->e1.x, -basis->e1.y, -basis->e1.z};
          basis->e3 = GeoPoint{-basis->e3.x, -basis->e3.y, -basis->e3.z};
        }
      }
    }
  }
  *step = want;
  return TakeStepOnFace(crack, pt, edge, tol, num_steps, step, out_pts, out_disp, basis);
}
