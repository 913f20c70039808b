// Model checks over the topology's checks and lookups.
#include "Gbl/gbl_chk.h"

#include <vector>

#include "Gbl/gbl_state.h"
#include "Red/red.h"
#include "Red/red_chain.h"
#include "Red/red_chk.h"
#include "Red/red_gensurf.h"
#include "Red/red_ring.h"
#include "Red/red_supcrk.h"
#include "CrkObj/crk_intern.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"

namespace {

// A level outside 0 to 4 falls back to 0, so 5 gives GEO_MODEL while 2 gives GEO_MODEL + 2. The
// sum relies on the model types being numbered in the order of the levels.
M_sub_type level_model(int level) {
  if (level < 0 || level > 4) level = 0;
  return static_cast<M_sub_type>(GEO_MODEL + level);
}

// Unlike level_model, a level out of range is ignored here and the current model stays selected.
void set_level(int level) {
  if (level >= GEO && level <= MSH) red_setmodel(static_cast<M_sub_type>(level + 1));
}

void current_level() {
  int level = GEO;
  gbl_kalvcurr(GET_HCHY_LEVEL, reinterpret_cast<intptr_t>(&level), 0);
  set_level(level);
}

// A null vertex counts as outside, so a mate can be passed without a check. red_i_vr needs places
// for the uses it finds; they are dropped here.
bool in_region(Vertex* v, Region* r) {
  Vertexuse* vu = nullptr;
  Edgeuse* eu = nullptr;
  Loopuse* lu = nullptr;
  Faceuse* fu = nullptr;
  Shell* s = nullptr;
  return v && red_i_vr(v, r, &vu, &eu, &lu, &fu, &s) == 1;
}

// The ratios are zeroed first, so a face without a geometry descriptor or tolerance function
// yields zero u and v tolerances in gbl_chk_cmnface.
void maptol_ratio(Face* f, float ratio[2]) {
  ratio[0] = ratio[1] = 0.0f;
  Fgeomdesc_attr* d = red_face_geomdesc(f);
  if (d && d->geo_func && d->geo_func->maptol_func) d->geo_func->maptol_func(d, ratio);
}

// Without a vertex use, u and v keep the values they had.
void at_use(Map_pnt* pt, Vertex* v, Vertexuse* vu) {
  GeoPoint p;
  red_vertex_xyz(v, &p);
  pt->x = p.x;
  pt->y = p.y;
  pt->z = p.z;
  if (vu) red_vu_uv(vu, &pt->u, &pt->v);
}

}  // namespace

int gbl_chk_closemodel() { return red_chk_closemodel() == 1 ? 1 : 0; }
int gbl_chk_closeregion() { return red_chk_closeregion(); }
int gbl_chk_homogfaces(int level) { return red_chk_homogfaces(level_model(level)); }
int gbl_chk_homogregions(int level) { return red_chk_homogregions(level_model(level)); }

// Vertices are tried before edges, so a point that matches both is reported as 6, not 5; 3 means
// neither was found. The searches work on copies, which leaves coords as the caller set it.
int gbl_chk_mapcoords(int level, Map_pnt* coords) {
  set_level(level);
  Map_pnt pt = *coords;
  Vertex* v = nullptr;
  int found = 0;
  red_chk_mapverts(1, &pt, &v, &found);
  if (found) return 6;
  Edge* e = nullptr;
  Face* f = coords->face;
  // The vertex search was given pt by address, so the edge search starts again from the caller's
  // point.
  pt = *coords;
  red_chk_ef(&pt, &e, &found, &f);
  return found ? 5 : 3;
}

int gbl_chk_bemelmtype(Map_pnt* coords, Face** f, int* elem_type) {
  Fgeomdesc_attr* d = coords->face ? red_face_geomdesc(coords->face) : nullptr;
  Map_pnt pt = *coords;
  if (!gbl_chk_mapface(MSH, &pt, d, f) || !*f) return 0;
  Mesh_f_type t = 0;
  red_chk_bemface(*f, &t);
  *elem_type = t;
  return 1;
}

// Tries the vertex itself, then its mate, then its branch mates. When a mate is the one in r,
// vpt->vertex is replaced by it; on a result of 0 vpt is unchanged. The model of vpt->v_type stays
// selected afterwards.
int gbl_chk_vr(Region* r, VtxPnt* vpt) {
  set_level(vpt->v_type);
  Vertex* v = vpt->vertex;
  if (!v) return 0;
  if (in_region(v, r)) return 1;
  if (sas_VtHasMate(v)) {
    Vertex* mate = sas_GetMateVt(v);
    if (in_region(mate, r)) {
      vpt->vertex = mate;
      return 1;
    }
  }
  if (sas_VtHasBranchMate(v)) {
    auto* first = sas_p<Vertex>(sas_vertex(GET_BRANCH_MATE_FST, sas_w(v->a_ptr)));
    for (Vertex* m = first; m;) {
      if (in_region(m, r)) {
        vpt->vertex = m;
        return 1;
      }
      m = sas_p<Vertex>(sas_vertex(GET_BRANCH_MATE_PTR, sas_w(m->a_ptr)));
      // The branch mates may form a ring, so the walk ends on returning to the first as well as on
      // null.
      if (m == first) break;
    }
  }
  return 0;
}

int gbl_chk_cmnface(Vertex* a, Vertex* b, MapLine* mapline) {
  Face* f = nullptr;
  if (!red_chk_cmnface(a, b, &f) || !f) return 0;
  Vertexuse* ua = nullptr;
  Vertexuse* ub = nullptr;
  red_chk_vuonface(a, f, &ua);
  red_chk_vuonface(b, f, &ub);
  Map_pnt& p0 = mapline->pt0;
  Map_pnt& p1 = mapline->pt1;
  p0.face = p1.face = f;
  float ratio[2];
  maptol_ratio(f, ratio);
  // The c_tol of pt0 serves both ends and must be set before the call: with a ratio of 0.5 and a
  // c_tol of 0.01, both mu_tol become 0.005.
  p0.mu_tol = p1.mu_tol = ratio[0] * p0.c_tol;
  p0.mv_tol = p1.mv_tol = ratio[1] * p0.c_tol;
  at_use(&p0, a, ua);
  at_use(&p1, b, ub);
  return 1;
}

// Succeeds when each face has at least one of the edges on the loop walked here; a null face or a
// loop without edges fails, and an empty face list gives 1.
int gbl_chk_faces_on_edges(int n_edges, Edge** edges, int n_faces, Face** faces) {
  for (int i = 0; i < n_faces; ++i) {
    Face* f = faces[i];
    Loopuse* lu = f && f->ffu_ptr ? f->ffu_ptr->fulu_ptr : nullptr;
    bool hit = false;
    if (lu && lu->downptr == EDGEUSE) {
      Edgeuse* eu0 = lu->dwn.lueu_ptr;
      for (Edgeuse* eu = eu0; eu && !hit;) {
        for (int k = 0; k < n_edges && !hit; ++k) hit = edges[k] == eu->eue_ptr;
        eu = eu->fwd.lueu_cw;
        if (eu == eu0) break;
      }
    }
    if (!hit) return 0;
  }
  return 1;
}

// The first edge in list order that meets the plane wins, even if a later one would also meet it.
int gbl_chk_intsctplanelist(int n, Edge** edges, GeoNormPlane* plane, EdgPnt* edge_pt) {
  GeoPlane p{plane->a, plane->u, plane->v};
  for (int i = 0; i < n; ++i) {
    Edge* e = edges[i];
    auto* d = e ? sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, sas_w(e->a_ptr))) : nullptr;
    if (!d || !d->geo_func || !d->geo_func->intsctplan_func) continue;
    // Reloaded for each edge, so a failed attempt cannot shift the starting point of the next.
    GeoPoint at{edge_pt->x, edge_pt->y, edge_pt->z};
    if (d->geo_func->intsctplan_func(e->a_ptr, &p, &at, &edge_pt->ratio) == 1) {
      edge_pt->edge = e;
      edge_pt->x = at.x;
      edge_pt->y = at.y;
      edge_pt->z = at.z;
      return 1;
    }
  }
  return 0;
}

// The count is not returned, so entries past the last region found keep what the caller put there.
// With n_reg 2 and three regions to list, two are stored and the result is 0.
int gbl_chk_GetReg(int n_reg, Region** list) {
  current_level();
  Model* m = nullptr;
  red_getcurrmodel(&m);
  if (!m || !m->mr_ptr) return 1;
  int n = 0;
  // The walk starts after the region at mr_ptr and stops on reaching it again, so that region is
  // never listed.
  for (Region* r = m->mr_ptr->mr_next; r != m->mr_ptr; r = r->mr_next) {
    if (red_chk_reg_is_crk(r)) continue;
    if (n >= n_reg) return 0;
    list[n++] = r;
  }
  return 1;
}

int gbl_chk_enormal(EdgPnt* ept, GeoPoint* normal) {
  return red_chk_enormal(ept->edge, ept->ratio, normal);
}

void gbl_chk_vcoords(Vertex* v, GeoPoint* coords) { red_vertex_xyz(v, coords); }

int gbl_chk_circfrnpts(GeoPoint* tip0, GeoPoint* tip1, GeoPoint* midpt, float* toler,
                       Intrp_pts* frntpts) {
  return red_gen_circrkfrnt(tip0, tip1, midpt, toler, frntpts);
}

namespace {

void end_coords(VtxPnt* v) {
  GeoPoint p{0, 0, 0};
  if (v->vertex) red_vertex_xyz(v->vertex, &p);
  v->x = p.x;
  v->y = p.y;
  v->z = p.z;
}

// A null loop_state selects the plain edge check, any other the loop check. Both ends are cleared
// before it, so vertices of an earlier call cannot pass for new ones.
int crack_edge_line(CrkNclDsc* d, int* loop_state) {
  if (!d || d->n_crke <= 0 || !d->e_list || !d->v_list) return 0;
  int level = GEO;
  gbl_kalvcurr(GET_HCHY_LEVEL, reinterpret_cast<intptr_t>(&level), 0);
  set_level(level);
  d->v_begin.vertex = d->v_end.vertex = nullptr;
  const int ok = loop_state ? red_chk_crkedgeloop(d->n_crke, d->e_list, d->v_list,
                                                  &d->v_begin.vertex, &d->v_end.vertex, loop_state)
                            : red_chk_crkedge(d->n_crke, d->e_list, d->v_list, &d->v_begin.vertex,
                                              &d->v_end.vertex);
  if (!ok) return 0;
  // The level is stored with the ends, so that gbl_chk_vr later selects the same model for them.
  d->v_begin.v_type = d->v_end.v_type = level;
  end_coords(&d->v_begin);
  end_coords(&d->v_end);
  return 1;
}

}  // namespace

int gbl_chk_crkedge(CrkNclDsc* d) { return crack_edge_line(d, nullptr); }

int gbl_chk_crkedgeloop(CrkNclDsc* d, int* loop_state) {
  // A local state keeps the loop check selected even when the caller passes null, and gives 0 when
  // the descriptor is refused early.
  int state = 0;
  const int ok = crack_edge_line(d, &state);
  if (loop_state) *loop_state = state;
  return ok;
}

int gbl_chk_shcrk_edges(int n_edges, Edge** edges, Vertex** v_begin, Vertex** v_end) {
  red_chk_continchain(n_edges, edges, v_begin, v_end);
  return 1;
}
