// The current-face context of the surface meshers and the operations on
// points of the current face.
#include "Msh/msh_face.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "Msh/msh.h"
#include "Red/red_chk.h"
#include "Red/red_region_incl.h"
#include "Sas/sas.h"
#include "Sas/sas_hierarchy.h"

// Keeps the face being meshed and its tolerances in globals, and answers geometric questions about
// points on it. msh_set_face_context has to run first, because the point operations read these
// globals, mostly through context_point, which copies them into a fresh record. Surface
// evaluation, inversion and line hits go through the function table of the face's geometry
// descriptor and are possible only when it has the entry. Setting the next face overwrites the
// context, so only one face can be worked on at a time.
Face* surfc = nullptr;
int surfc_level = 2;
float c_tol = 0.0f;
float mu_tol = 0.0f;
float mv_tol = 0.0f;
Face* f_sdv = nullptr;

namespace {

// Evaluates a face at (u, v) into the record's x, y, z; 0 without a surface.
int eval_at(Face* f, Map_pnt* mp) {
  if (f == nullptr) return 0;
  Fgeomdesc_attr* d = red_face_geomdesc(f);
  if (d == nullptr || d->geo_func == nullptr || d->geo_func->eval_func == nullptr) return 0;
  return d->geo_func->eval_func(d, mp, 0, nullptr);
}

// The scales start at 1, so a face without a tolerance mapping uses the distance tolerance
// unchanged in both parameter directions.
void maptol_of(Face* f, float m[2]) {
  m[0] = m[1] = 1.0f;
  Fgeomdesc_attr* d = f != nullptr ? red_face_geomdesc(f) : nullptr;
  if (d != nullptr && d->geo_func != nullptr && d->geo_func->maptol_func != nullptr)
    d->geo_func->maptol_func(d, m);
}

Map_pnt context_point(float u, float v) {
  Map_pnt mp{};
  mp.face = surfc;
  mp.f_type = surfc_level;
  mp.c_tol = c_tol;
  mp.mu_tol = mu_tol;
  mp.mv_tol = mv_tol;
  mp.u = u;
  mp.v = v;
  mp.vt = nullptr;
  return mp;
}

}  // namespace

void msh_get_tolerance(Face* f_srg, float* tol) {
  redPushModel();
  red_setmodel(SDV_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  float min = 3.4028235e38f;
  bool found = false;
  Face* first = m != nullptr ? m->mf_ptr : nullptr;
  for (Face* f = first; f != nullptr;) {
    sasTopEntity top{};
    // Preset to a type that the test below rejects, so a lookup that fills in nothing does not
    // count the face as a match.
    top.type = REGION;
    top.top.f = nullptr;
    sas_GetSdvFaceParentEntity(f, 2, &top);
    if (top.type == FACE && top.top.f == f_srg) {
      int ne = 0;
      red_g_nef(f, &ne);
      std::vector<Edge*> edges(static_cast<size_t>(ne > 0 ? ne : 0));
      if (ne > 0) red_g_eflist(f, edges.data(), ne);
      for (Edge* e : edges) {
        if (e == nullptr) continue;
        Vertex *a = nullptr, *b = nullptr;
        red_g_ve(e, &a, &b);
        GeoPoint p{}, q{};
        red_vertex_xyz(a, &p);
        red_vertex_xyz(b, &q);
        float len = GeoDist(&p, &q);
        // A zero length must not reach min: it would turn the tolerance into 0.
        if (len <= 0.0f) {
          std::printf("edge %d length=0\n", e->cnt);
          continue;
        }
        if (len < min) {
          min = len;
          found = true;
        }
      }
    }
    f = f->f_next;
    // Ends the walk on a circular face list as well as on a null-terminated one.
    if (f == first) break;
  }
  redPopModel();
  if (!found) {
    // No edge to measure: the global tolerance, not a huge value that
    // every proximity test would accept.
    GeoGetTolerance(tol);
    return;
  }
  *tol = static_cast<float>(static_cast<double>(min) * 0.01);
}

void msh_set_tolerance(float* tol) { c_tol = *tol; }

void msh_set_face_context(Face* f_srg) {
  surfc = f_srg;
  surfc_level = 2;
  // c_tol comes first because both parameter tolerances are products of it: 0.02 with scales 0.5
  // and 2 gives 0.01 and 0.04.
  msh_get_tolerance(f_srg, &c_tol);
  float m[2];
  maptol_of(f_srg, m);
  mu_tol = m[0] * c_tol;
  mv_tol = c_tol * m[1];
}

int msh_clear_volume(Face* f_srg) {
  redPushModel();
  red_setmodel(SRG_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  Region* outside = m != nullptr ? m->mr_ptr : nullptr;
  Region *r[2] = {nullptr, nullptr};
  red_g_rf(f_srg, &r[0], &r[1]);
  for (int k = 0; k < 2; ++k) {
    if (r[k] == nullptr || r[k] == outside) continue;
    // With the same region on both sides, the second pass would delete its mesh again.
    if (k == 1 && r[1] == r[0]) continue;
    sasTopEntity top{};
    top.type = FACE;
    top.top.r = nullptr;
    sas_GetSrgRegionParentEntity(r[k], 1, &top);
    if (top.type == REGION && top.top.r != nullptr) msh3d_delete(top.top.r);
  }
  redPopModel();
  return 1;
}

// Returns no status: when surfc has no evaluator, the zeroed record is copied out as (0, 0, 0).
void msh_map_to_3D(float* u, float* v, float* x, float* y, float* z) {
  Map_pnt mp = context_point(*u, *v);
  eval_at(surfc, &mp);
  *x = mp.x;
  *y = mp.y;
  *z = mp.z;
}

int msh_map_to_UV(float* x, float* y, float* z, float* u, float* v) {
  Fgeomdesc_attr* d = surfc != nullptr ? red_face_geomdesc(surfc) : nullptr;
  if (d == nullptr || d->geo_func == nullptr || d->geo_func->proxmty_func == nullptr) return 0;
  // The caller's u and v go into the record, so they must hold values on entry although they are
  // also outputs.
  Map_pnt mp = context_point(*u, *v);
  mp.x = *x;
  mp.y = *y;
  mp.z = *z;
  if (d->geo_func->proxmty_func(d, &mp) != 1) return 0;
  *u = mp.u;
  *v = mp.v;
  return 1;
}

int mshSurfPt(mshPt* uv, mshPt3d* xyz) {
  // Snapped before evaluating, so xyz belongs to the parameters the caller gets back.
  if (std::fabs(uv->u) < 1e-6f) uv->u = 0.0f;
  if (std::fabs(uv->v) < 1e-6f) uv->v = 0.0f;
  msh_map_to_3D(&uv->u, &uv->v, &xyz->x, &xyz->y, &xyz->z);
  return 1;
}

int mshFindVert(float* uv, Vertex** vt) {
  Map_pnt mp = context_point(uv[0], uv[1]);
  eval_at(surfc, &mp);
  int found = 0;
  *vt = nullptr;
  red_chk_mapverts(1, &mp, vt, &found);
  return found ? 1 : 0;
}

int msh_chkbdrypts(int n, const GeoPoint* pt_list, const GeoSurfPar* surfpar_list,
                   const mshPt* msh_pt_list, float* pair, float* xyz) {
  // On a match pair changes from plane coordinates to face parameters, so it cannot be looked up
  // again afterwards. Where several entries lie within c_tol, list order decides.
  for (int i = 0; i < n; ++i) {
    if (std::fabs(msh_pt_list[i].u - pair[0]) <= c_tol && std::fabs(msh_pt_list[i].v - pair[1]) <= c_tol) {
      pair[0] = surfpar_list[i].u;
      pair[1] = surfpar_list[i].v;
      xyz[0] = pt_list[i].x;
      xyz[1] = pt_list[i].y;
      xyz[2] = pt_list[i].z;
      return 1;
    }
  }
  return 0;
}

int msh_hitface(GeoLine* line, Face* face, float* xyz, float* uv) {
  Fgeomdesc_attr* d = face != nullptr ? red_face_geomdesc(face) : nullptr;
  if (d == nullptr || d->geo_func == nullptr || d->geo_func->hit_func == nullptr) return 0;
  Map_pnt mp{};
  mp.face = face;
  mp.f_type = surfc_level;
  float par = 0.0f;
  if (d->geo_func->hit_func(d, line, &par, &mp) != 1) return 0;
  float m[2];
  // The scales come from face rather than from mu_tol and mv_tol, since face need not be surfc;
  // c_tol is still the context's.
  maptol_of(face, m);
  mp.face = face;
  mp.c_tol = c_tol;
  mp.mu_tol = c_tol * m[0];
  mp.mv_tol = c_tol * m[1];
  int r = red_i_finclsn(&mp, face);
  if (r != 1) {
    Edgeuse* eu = nullptr;
    r = red_i_proxfbdry(&mp, face, &eu);
    // The inquiry's own answer is passed on, so callers have to compare with 1 rather than with
    // non-zero.
    if (r != 1) return r;
    // Evaluated again at the record's parameters, so that xyz and uv agree after the boundary
    // inquiry.
    eval_at(face, &mp);
  }
  xyz[0] = mp.x;
  xyz[1] = mp.y;
  xyz[2] = mp.z;
  uv[0] = mp.u;
  uv[1] = mp.v;
  return 1;
}
