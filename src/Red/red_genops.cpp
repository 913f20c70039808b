// The hierarchical editing framework shared by the editing operators: the
// empty five-level database.
#include "Red/red_editops.h"
#include "Red/red_ops.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

namespace {

// Block messages of a level's model and first region, GEO .. MSH.
constexpr int model_block[5] = {MAKE_GEO_MODEL, MAKE_SDM_MODEL, MAKE_SRG_MODEL, MAKE_SDV_MODEL,
                                MAKE_MSH_MODEL};
constexpr int region_block[5] = {MAKE_GEO_REGION, MAKE_SDM_REGION, MAKE_SRG_REGION, MAKE_SDV_REGION,
                                 MAKE_MSH_REGION};
// Region links per level: down to the next level, up to the one above
// (none where the level has no such link).
constexpr int region_down[5] = {SET_G_D_PTR, SET_D_S_PTR, SET_S_V_PTR, SET_V_M_PTR, 0};
constexpr int region_up[5] = {0, SET_D_G_PTR, SET_S_D_PTR, SET_V_S_PTR, SET_M_V_PTR};

}  // namespace

void red_a_mr() {
  Region* regions[5] = {};
  for (int k = 0; k < 5; ++k) {
    Model* m = nullptr;
    red_m_mr(&m, &regions[k]);
    red_sas_model(model_block[k], m->a_ptr);
    red_sas_region(region_block[k], regions[k]->a_ptr, nullptr);
  }
  for (int k = 0; k < 5; ++k) {
    const int level = GEO_MODEL + k;
    if (region_down[k] != 0)
      red_sas_level(REGION, level, region_down[k], regions[k]->a_ptr,
                    reinterpret_cast<intptr_t>(regions[k + 1]));
    if (region_up[k] != 0)
      red_sas_level(REGION, level, region_up[k], regions[k]->a_ptr,
                    reinterpret_cast<intptr_t>(regions[k - 1]));
  }
}

// ---------------------------------------------------------------------------
// Parameter blocks of vertex uses

namespace {

void release_uv(Vertexuse* vu) {
  if (vu->a_ptr == nullptr) return;
  red_sas_vertexuse(DELETE, vu->a_ptr, nullptr);
  vu->a_ptr = nullptr;
}

// Gives a use a block of its own holding (u, v).
void fresh_uv(Vertexuse* vu, float u, float v) {
  release_uv(vu);
  vu->a_ptr = reinterpret_cast<Attr_ptr>(red_sas_vertexuse(INSTANCE, nullptr, nullptr));
  float uv[2] = {u, v};
  if (vu->a_ptr != nullptr) red_sas_vertexuse(SET_UV, vu->a_ptr, uv);
}

// Makes `to` refer to the block of `from`.
void share_uv(Vertexuse* from, Vertexuse* to) {
  if (from != to) red_sas_vertexuse(CPY_VU_ATTR, to, from);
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
    release_uv(a);
    release_uv(b);
    fresh_uv(a, coords[i].u, coords[i].v);
    share_uv(a, b);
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
      share_uv(main->bck.lueu_ccw->eueu_mate_ptr->euvu_ptr, a);
    }
    share_uv(a, other->euvu_ptr);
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
  share_uv(vu, vu->vu_next);
  return 1;
}
