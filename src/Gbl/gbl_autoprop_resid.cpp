// Crack-face tractions from a residual-stress profile over the depth below
// the crack mouth, one per mesh vertex on a crack.
#include <algorithm>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_pick.h"
#include "Geo/geo.h"
#include "Red/red_each.h"
#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Red/red_split.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Sas/sas_surfgeom.h"

namespace {

OdcArg arg(const void* p) { return reinterpret_cast<OdcArg>(p); }

float tolerance_of(OdcObject crk) {
  float tol = 0.0f;
  OdcSendMsg(crk, "getCrackTolerance", arg(&tol));
  if (tol <= 0.0f) {
    OdcSendMsg(crk, "setCrackTolerance");
    OdcSendMsg(crk, "getCrackTolerance", arg(&tol));
  }
  return tol;
}

// The distance from p to the nearest point of the mouth edges: the
// projection onto an edge where it falls inside the edge, else the
// nearer end.
float depth_below(const std::vector<Edge*>& mouth, GeoPoint p) {
  float best = 1e32f;
  for (Edge* e : mouth) {
    float reach = 1e30f;
    EdgPnt ep{};
    GeoPoint q = p;
    if (gbl_i_clstpt_edge(GEO, &reach, e, &q, &ep, 0)) {
      const GeoPoint on{ep.x, ep.y, ep.z};
      best = std::min(best, GeoDist(&p, &on));
    }
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    for (Vertex* v : {a, b}) {
      if (v == nullptr) continue;
      GeoPoint at{};
      red_vertex_xyz(v, &at);
      best = std::min(best, GeoDist(&p, &at));
    }
  }
  return best;
}

Face* first_crack_face(const std::vector<Face*>& faces, OdcObject crk) {
  for (Face* f : faces)
    if (f && sas_FaceIsPartOfCrkObj(f, crk)) return f;
  return nullptr;
}

// The crack face a mesh vertex lies on: its geometry parent when that is a
// face of the crack, else the first face of the crack at its parent edge
// or vertex; null when the parent is not part of the crack.
Face* crack_face_at(const sasTopEntity& top, OdcObject crk) {
  int n = 0;
  switch (top.type) {
    case FACE:
      return sas_FaceIsPartOfCrkObj(top.top.f, crk) ? top.top.f : nullptr;
    case EDGE: {
      if (!sas_EdgeIsPartOfCrkObj(top.top.e, crk)) return nullptr;
      red_g_nfe(top.top.e, &n);
      std::vector<Face*> faces(size_t(std::max(n, 0)), nullptr);
      if (n > 0) red_g_f_on_e(top.top.e, faces.data(), n);
      return first_crack_face(faces, crk);
    }
    case VERTEX: {
      if (!sas_VtIsPartOfCrkObj(top.top.v, crk)) return nullptr;
      red_g_nfv(top.top.v, &n);
      std::vector<Face*> faces(size_t(std::max(n, 0)), nullptr);
      if (n > 0) red_g_fvlist(top.top.v, faces.data(), n);
      return first_crack_face(faces, crk);
    }
    default:
      return nullptr;
  }
}

}  // namespace

int gbl_residual_stress_on_crack(int n, const float* depths, const float* stresses,
                                 ResidualTractions* out) {
  *out = ResidualTractions{};
  out->vt_cnt.reserve(100);
  out->resid.reserve(100);
  out->norm.reserve(300);
  for (OdcObject crk : gbl_auto_cracks_3d()) {
    tolerance_of(crk);
    red_setmodel(GEO_MODEL);
    std::vector<Edge*> mouth;
    red_each<Edge>(EDGE, [&](Edge* e) {
      if (sas_GetDCedge(e) == eOpenBdry && sas_EdgeIsPartOfCrkObj(e, crk)) mouth.push_back(e);
    });
    red_setmodel(MSH_MODEL);
    std::vector<Vertex*> verts;
    red_each<Vertex>(VERTEX, [&](Vertex* v) { verts.push_back(v); });
    for (Vertex* v : verts) {
      sasTopEntity top{};
      sas_GetMshVtParentEntity(v, GEO, &top);
      Face* face = crack_face_at(top, crk);
      if (face == nullptr) continue;
      GeoPoint p{};
      red_vertex_xyz(v, &p);
      const float stress = gbl_residual_stress_at(n, depths, stresses, depth_below(mouth, p));
      float at[3] = {p.x, p.y, p.z};
      sgCoordSys triad{};
      if (!sgUnitTriadAtPt(face, at, &triad)) continue;
      out->vt_cnt.push_back(v->cnt);
      out->resid.push_back(-stress);
      out->norm.insert(out->norm.end(), {triad.n3.x, triad.n3.y, triad.n3.z});
      ++out->count;
    }
  }
  red_setmodel(GEO_MODEL);
  return 1;
}
