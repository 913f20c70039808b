// The hierarchical editing framework shared by the editing operators:
// parameter blocks of vertex uses and the parent links of split faces.
#include "Red/red_editops.h"
#include "Red/red_clear.h"
#include "Red/red_ring.h"
#include "Red/red_ops.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

// ---------------------------------------------------------------------------
// Parameter blocks of vertex uses

namespace {

// Gives a use a block of its own holding (u, v).
void fresh_uv(Vertexuse* vu, float u, float v) {
  const float uv[2] = {u, v};
  red_vu_fresh_uv(vu, uv);
}

}  // namespace

int red_set_fparcoords(Face* f, Orient f_orient, Vertex* v_first, int n_verts, Map_pnt* coords) {
  Vertexuse* vu = nullptr;
  Edgeuse* eu = nullptr;
  Loopuse* lu = nullptr;
  Faceuse* fu = nullptr;
  if (!red_i_vf(v_first, f, &vu, &eu, &lu, &fu) || eu == nullptr || fu == nullptr) return 0;
  if (fu->orientation != f_orient) eu = eu->eueu_mate_ptr->fwd.lueu_cw;
  for (int i = 0; i < n_verts; ++i) {
    Vertexuse* a = eu->euvu_ptr;
    Vertexuse* b = eu->bck.lueu_ccw->eueu_mate_ptr->euvu_ptr;
    red_vu_release_uv(a);
    red_vu_release_uv(b);
    fresh_uv(a, coords[i].u, coords[i].v);
    red_vu_share_uv(b, a);
    eu = eu->fwd.lueu_cw;
  }
  return 1;
}

void red_set_eparcoords(Edge* e, int found_vert0, Map_pnt* coords0, int found_vert1,
                        Map_pnt* coords1) {
  Edgeuse* u1 = e->eeu_ptr;
  Edgeuse* u2 = u1->eueu_radial_ptr;
  Edgeuse* u3 = u2->eueu_mate_ptr;
  Edgeuse* u4 = u1->eueu_mate_ptr;
  auto end = [](Edgeuse* main, Edgeuse* other, int found, const Map_pnt* c) {
    Vertexuse* a = main->euvu_ptr;
    if (found == 0) {
      fresh_uv(a, c->u, c->v);
    } else {
      red_vu_share_uv(a, main->bck.lueu_ccw->eueu_mate_ptr->euvu_ptr);
    }
    red_vu_share_uv(other->euvu_ptr, a);
  };
  end(u1, u3, found_vert0, coords0);
  end(u2, u4, found_vert1, coords1);
}

void red_set_nm_eparcoords(Edge* e, int n) {
  Edgeuse* eu = e->eeu_ptr;
  fresh_uv(eu->euvu_ptr, 0.0f, 0.0f);
  fresh_uv(eu->eueu_mate_ptr->euvu_ptr, static_cast<float>(n), 0.0f);
}

int red_set_shvt_parcoords(Vertex* v) {
  Vertexuse* vu = v->vvu_ptr;
  if (vu == nullptr || vu->upptr != SHELL) return 0;
  fresh_uv(vu, 0.0f, 0.0f);
  return 1;
}

int red_set_lpvt_parcoords(Vertex* v, GeoSurfPar par) {
  Vertexuse* vu = v->vvu_ptr;
  if (vu == nullptr || vu->upptr != LOOPUSE) return 0;
  fresh_uv(vu, par.u, par.v);
  red_vu_share_uv(vu->vu_next, vu);
  return 1;
}

// ---------------------------------------------------------------------------
// Re-parenting after a face split

namespace {

bool uv_of_use(Vertexuse* vu, float uv[2]) {
  if (vu == nullptr || vu->a_ptr == nullptr) return false;
  red_sas_vertexuse(GET_UV, vu->a_ptr, uv);
  return true;
}

bool inside(const float uv[2], Face* f) {
  Map_pnt p{};
  p.face = f;
  p.u = uv[0];
  p.v = uv[1];
  return red_i_finclsn(&p, f) != 0;
}

// Moves to newf the children at `level` (SDM or SRG) of constf that lie
// inside newf by the parameters of their vertex uses. get_kind is the
// typed-link message of the level; faces test it only when faces_typed.
// The children that can lie inside newf are those of the area below it:
// the faces reached from newf's down link across edges inside newf or
// constf (the new edge's children lie on an edge and bound that area), so
// the cost is that of the area. Without a down link the level is walked.
void reparent(M_sub_type level, int get_kind, bool faces_typed, int get_parent, int set_parent,
              Face* constf, Face* newf, Face* skip) {
  red_setmodel(level);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  if (m == nullptr) return;
  const M_sub_type parent_level = level == SDM_MODEL ? GEO_MODEL : SDM_MODEL;
  Red_area area = red_area_below(newf, parent_level, constf);
  red_setmodel(level);
  if (area.faces.empty()) {
    area.faces = red_ring_list(m->mf_ptr, &Face::f_next);
    area.edges = red_ring_list(m->me_ptr, &Edge::e_next);
    area.vertices = red_ring_list(m->mv_ptr, &Vertex::v_next);
  }
  const intptr_t old_parent = reinterpret_cast<intptr_t>(constf);
  const intptr_t new_parent = reinterpret_cast<intptr_t>(newf);
  auto child_of = [&](Desc_type kind, Attr_ptr a, bool typed) {
    if (a == nullptr) return false;
    if (typed && red_sas_level(kind, level, get_kind, a, 0) != FACE) return false;
    return red_sas_level(kind, level, get_parent, a, 0) == old_parent;
  };
  for (Face* f : area.faces) {
    if (f != skip && child_of(FACE, f->a_ptr, faces_typed)) {
      Loop* l = nullptr;
      Vertexuse* vu = nullptr;
      red_g_lf(f, FIRST, &l);
      if (l != nullptr) red_g_vul(l, FIRST, &vu);
      float uv[2];
      if (uv_of_use(vu, uv) && inside(uv, newf))
        red_sas_level(FACE, level, set_parent, f->a_ptr, new_parent);
    }
  }
  for (Edge* e : area.edges) {
    if (child_of(EDGE, e->a_ptr, true)) {
      Vertexuse* vu1 = nullptr;
      Vertexuse* vu2 = nullptr;
      red_g_vue(e, &vu1, &vu2);
      float a[2], b[2];
      if (uv_of_use(vu1, a) && uv_of_use(vu2, b)) {
        const float mid[2] = {(a[0] + b[0]) / 2.0f, (a[1] + b[1]) / 2.0f};
        if (inside(mid, newf)) red_sas_level(EDGE, level, set_parent, e->a_ptr, new_parent);
      }
    }
  }
  for (Vertex* v : area.vertices) {
    float uv[2];
    if (child_of(VERTEX, v->a_ptr, true) && uv_of_use(v->vvu_ptr, uv) && inside(uv, newf))
      red_sas_level(VERTEX, level, set_parent, v->a_ptr, new_parent);
  }
}

}  // namespace

void red_chg_hierptraddgeof(Face* constf_geo, Face* newf_geo, Face* constf_sdm) {
  reparent(SDM_MODEL, GET_D_UPPTR, true, GET_D_G_PTR, SET_D_G_PTR, constf_geo, newf_geo,
           constf_sdm);
}

void red_chg_hierptraddsdmf(Face* constf_sdm, Face* newf_sdm, Face* constf_srg) {
  reparent(SRG_MODEL, GET_S_UPPTR, false, GET_S_D_PTR, SET_S_D_PTR, constf_sdm, newf_sdm,
           constf_srg);
}
