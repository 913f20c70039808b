// Fixed subdivisions of geometry edges through their subregion edges, a
// vertex mapped onto a face, an edge split returning its vertex, and the
// collapsed mapped mesh and swept volume mesh of a crack-front region.
#include <algorithm>
#include <vector>

#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_crkncl_local.h"
#include "Gbl/gbl_meshcmd.h"
#include "Gbl/gbl_meshparm.h"
#include "Gbl/gbl_newgeom.h"
#include "Gbl/gbl_pick.h"
#include "Geo/geo.h"
#include "Msh/msh3d.h"
#include "Msh/msh_face.h"
#include "Red/red_ops.h"
#include "Red/red_subdiv.h"
#include "Sas/sas_surfgeom.h"

using namespace gbl_crkncl;

int gbl_mapvt_face(int level, Vertex* v, Face* f, float* tol, Map_pnt* pt) {
  *pt = Map_pnt{};
  if (v == nullptr || f == nullptr) return 0;
  float at[3];
  vertex_xyz(v, at);
  // A vertex of the face takes the parameters of its use on the face.
  for (Vertexuse* vu = v->vvu_ptr; vu != nullptr;) {
    Loopuse* lu = vu->upptr == EDGEUSE && vu->up.vueu_ptr->upptr == LOOPUSE
                      ? vu->up.vueu_ptr->up.eulu_ptr
                      : (vu->upptr == LOOPUSE ? vu->up.vulu_ptr : nullptr);
    if (lu != nullptr && lu->lufu_ptr != nullptr && lu->lufu_ptr->fuf_ptr == f) {
      pt->face = f;
      pt->f_type = level;
      pt->c_tol = *tol;
      red_vu_uv(vu, &pt->u, &pt->v);
      pt->x = at[0];
      pt->y = at[1];
      pt->z = at[2];
      pt->vt = v;
      return 1;
    }
    vu = vu->vu_next;
    if (vu == v->vvu_ptr) break;
  }
  GeoPoint g{at[0], at[1], at[2]};
  if (!gbl_i_clstpt_face(level, tol, f, &g, pt, 0)) return 0;
  pt->face = f;
  pt->vt = v;
  pt->x = at[0];
  pt->y = at[1];
  pt->z = at[2];
  return 1;
}

int GblSptGe(EdgPnt* ep, Vertex** vt) {
  *vt = nullptr;
  if (ep == nullptr || ep->edge == nullptr) return 0;
  Edge* e = ep->edge;
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  const float p[3] = {ep->x, ep->y, ep->z};
  float pa[3], pb[3];
  vertex_xyz(a, pa);
  vertex_xyz(b, pb);
  if (!gbl_spt_ge(ep)) {
    // A point at an end vertex needs no split.
    float len = 0.0f;
    gbl_geo_edge_length(e, &len);
    return dist3(p, pa) < 0.001f * len || dist3(p, pb) < 0.001f * len ? 1 : 0;
  }
  red_setmodel(GEO_MODEL);
  Vertex* na = nullptr;
  Vertex* nb = nullptr;
  red_g_ve(e, &na, &nb);
  *vt = na != a && na != b ? na : (nb != a && nb != b ? nb : nullptr);
  if (*vt == nullptr) {
    float len = 0.0f;
    gbl_geo_edge_length(e, &len);
    *vt = vertex_near(p, std::max(len, dist3(pa, pb)) * 1e-3f);
  }
  return 1;
}

int gbl_msh_bimapcoll(int n, Map_pnt* pts) {
  int result = 1;
  for (int i = 0; i < n; ++i) {
    redPushModel();
    red_setmodel(SRG_MODEL);
    int given = 0;
    // The program's setting (1 quadrilaterals, else triangles) as the
    // mapper's linear element codes.
    int elem_type = gbl_get_elemtype() == 1 ? 4 : 3;
    int itri = 0;
    Vertex* corners[4] = {};
    if (!msh_srg_bimapcoll(&pts[i], &given, &elem_type, &itri, corners)) result = 0;
    redPopModel();
  }
  return result;
}

int gbl_msh3d_sweep_crkfrt(SweptMeshDsc* d) {
  redPushModel();
  red_setmodel(SDM_MODEL);
  float tol = 0.0f;
  GeoGetTolerance(&tol);
  const int ok = msh3d_sdm_sweep_crkfrt(&tol, d->num_src, d->src_face, d->num_tgt, d->tgt_face,
                                        d->num_swp, d->swp_edge, d->reg, d->flag);
  redPopModel();
  return ok;
}
