// Splitting an inner face of the body along a grown crack front.
#include "Gbl/gbl_crksplit.h"

#include <cmath>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_crkncl_local.h"
#include "Gbl/gbl_modchk.h"
#include "Gbl/gbl_newgeom.h"
#include "Red/red_addedge.h"
#include "Red/red_ops.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_fraccode.h"

using gbl_crkncl::edges_of_face;
using gbl_crkncl::faces_around_edge;
using gbl_crkncl::faces_at_vertex;

namespace {

// Where a point lies in the geometry model (gbl_chk_point on a copy, so
// the point itself stays as given).
struct Spot {
  // Tells which pointer counts: v is used for the boundary with GBL_ON_VERTEX, e with GBL_ON_EDGE,
  // and f is compared only with GBL_ON_FACE.
  int status = 0;
  Vertex* v = nullptr;
  Edge* e = nullptr;
  Face* f = nullptr;
};

Spot locate(const Map_pnt& p, float* tol) {
  Map_pnt work = p;
  // Links to a face or vertex are cleared on the copy, so the search goes by the coordinates and
  // not by what the point was attached to before.
  work.face = nullptr;
  work.vt = nullptr;
  work.f_type = GEO;
  work.c_tol = *tol;
  Spot s;
  Region* r = nullptr;
  s.status = gbl_chk_point(GEO, tol, &work, &s.v, &s.e, &s.f, &r);
  return s;
}

// The faces whose boundary holds the located point (at one of their
// vertices or on one of their edges); none for a point elsewhere.
std::vector<Face*> boundary_faces(const Spot& s) {
  if (s.status == GBL_ON_VERTEX && s.v) return faces_at_vertex(s.v);
  if (s.status == GBL_ON_EDGE && s.e) return faces_around_edge(s.e);
  return {};
}

// Distance to the segment, not to the endless line. With a = (0,0,0) and b = (2,0,0), the point
// (1,1,0) gives t = 0.5 and distance 1; (3,0,0) gives t = 1.5, cut to 1, and also distance 1. If
// both ends coincide, t is 0 and the distance to a results.
float distance_to_chord(GeoPoint p, GeoPoint a, GeoPoint b) {
  const double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const double w[3] = {p.x - a.x, p.y - a.y, p.z - a.z};
  const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  double t = dd > 0.0 ? (w[0] * d[0] + w[1] * d[1] + w[2] * d[2]) / dd : 0.0;
  t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
  const double q[3] = {w[0] - t * d[0], w[1] - t * d[1], w[2] - t * d[2]};
  return static_cast<float>(std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]));
}

GeoPoint xyz(const Map_pnt& p) { return GeoPoint{p.x, p.y, p.z}; }

// Every point between the ends lies inside face f (not on its boundary)
// and on the chord of the ends, and so does the chord's middle.
bool runs_inside(Face* f, int n, const Map_pnt* pts, float* tol) {
  const GeoPoint a = xyz(pts[0]), b = xyz(pts[n - 1]);
  // The ends are left out because they lie on the boundary and would fail the test. With two
  // points this list is empty and the chord's middle is the single probe; it catches a chord that
  // leaves a concave face or follows one of its edges.
  std::vector<Map_pnt> probes(pts + 1, pts + n - 1);
  Map_pnt mid = pts[0];
  mid.x = 0.5f * (a.x + b.x);
  mid.y = 0.5f * (a.y + b.y);
  mid.z = 0.5f * (a.z + b.z);
  probes.push_back(mid);
  for (const Map_pnt& p : probes) {
    if (distance_to_chord(xyz(p), a, b) > *tol) return false;
    const Spot s = locate(p, tol);
    if (s.status != GBL_ON_FACE || s.f != f) return false;
  }
  return true;
}

// The end's vertex: the one it lies at, or a new one splitting the edge.
Vertex* end_vertex(const Map_pnt& p, const Spot& s, float* tol) {
  // An existing vertex is reused and the model stays unchanged; the code below may split an edge,
  // so it must not run before the face has been chosen.
  if (s.status == GBL_ON_VERTEX) return s.v;
  Map_pnt work = p;
  work.face = nullptr;
  work.vt = nullptr;
  work.f_type = GEO;
  work.c_tol = *tol;
  Vertex* v = nullptr;
  Face* f = s.f;
  red_setmodel(GEO_MODEL);
  return GetVertexType(s.status, GEO, tol, &work, &v, &f) == 1 ? v : nullptr;
}

}  // namespace

bool gbl_crk_IsInnerFace(Face* f) {
  if (f == nullptr || sas_FaceIsPartOfCrk(f)) return false;
  Region* r1 = nullptr;
  Region* r2 = nullptr;
  // A face with a missing region on either side is not an inner face, hence the null tests below.
  red_g_rf(f, &r1, &r2);
  Region* outside = crk_outside_region();
  return r1 && r2 && r1 != outside && r2 != outside;
}

int gbl_crk_EdgeOnFace(Face* f, Vertex* a, Vertex* b, float* tol, Edge** new_edge,
                       Face** new_face) {
  *new_edge = nullptr;
  *new_face = nullptr;
  if (f == nullptr || a == nullptr || b == nullptr || a == b) return 0;
  Edge* e = nullptr;
  int count = 0;
  // One edge found is reused, so repeating the call adds no second one. Several edges leave the
  // choice open and give 0; with none, a new edge is built.
  EdgeBtwnVtsOnFace(f, a, b, &e, &count);
  if (count == 1) {
    *new_edge = e;
    return 1;
  }
  if (count > 1) return 0;
  MapLine line{};
  // Both ends must be mapped onto the face before the model is touched, so a failed mapping
  // changes nothing.
  if (!gbl_mapvt_face(GEO, a, f, tol, &line.pt0) || !gbl_mapvt_face(GEO, b, f, tol, &line.pt1))
    return 0;
  red_setmodel(GEO_MODEL);
  const int ok = red_a_ge(&line, new_edge, new_face);
  // Selects the geometry model again, so the caller continues in it whatever adding the edge has
  // selected.
  red_setmodel(GEO_MODEL);
  return ok == 1 && *new_edge ? 1 : 0;
}

int gbl_crk_EdgeAcrossInnerFace(int n, const Map_pnt* pts, float* tol, Edge** edge) {
  *edge = nullptr;
  if (n < 2 || pts == nullptr) return 0;
  // The caller's current model is saved here, and each return from this point on must restore it
  // first.
  redPushModel();
  red_setmodel(GEO_MODEL);
  const Spot first = locate(pts[0], tol), last = locate(pts[n - 1], tol);
  Face* across = nullptr;
  const std::vector<Face*> at_last = boundary_faces(last);
  // A candidate must have both end points on its boundary. The first one that is an inner face and
  // contains the run is taken; the search itself only looks, which is why returning 0 can promise
  // an unchanged model.
  for (Face* f : boundary_faces(first)) {
    bool shared = false;
    for (Face* g : at_last) shared = shared || g == f;
    if (shared && gbl_crk_IsInnerFace(f) && runs_inside(f, n, pts, tol)) {
      across = f;
      break;
    }
  }
  if (across == nullptr) {
    redPopModel();
    return 0;
  }
  Vertex* a = end_vertex(pts[0], first, tol);
  // The second end is not touched when the first has failed, so no further edge is split for
  // nothing.
  Vertex* b = a ? end_vertex(pts[n - 1], last, tol) : nullptr;
  Face* piece = nullptr;
  const int made = b && gbl_crk_EdgeOnFace(across, a, b, tol, edge, &piece);
  redPopModel();
  return made ? 1 : -1;
}

std::vector<Face*> gbl_crk_InnerFacesBoundedBy(int n, Edge* const* edges) {
  std::vector<Face*> out;
  // Compares edges by pointer, so the list must hold the model's own edges.
  auto listed = [&](Edge* e) {
    for (int i = 0; i < n; ++i)
      if (edges[i] == e) return true;
    return false;
  };
  for (int i = 0; i < n; ++i) {
    if (edges[i] == nullptr) continue;
    for (Face* f : faces_around_edge(edges[i])) {
      bool seen = false;
      for (Face* g : out) seen = seen || g == f;
      // A face met from several of its edges is listed once. For example, a square inner face with
      // its four edges given is found from the first and skipped for the other three; with three
      // edges given it is left out.
      if (seen || !gbl_crk_IsInnerFace(f)) continue;
      bool bounded = true;
      for (Edge* e : edges_of_face(f)) bounded = bounded && listed(e);
      if (bounded) out.push_back(f);
    }
  }
  return out;
}
