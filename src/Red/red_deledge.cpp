// Deleting a manifold edge on the GEO, SDM, SRG or MSH level: the two
// faces of the edge merge there and, below, the subdivision near the edge
// is cleared, the edge's children are squeezed back into one and deleted,
// and the surviving faces take over the children of the removed ones.
#include "Err/err.h"
#include "Red/red_clear.h"
#include "Red/red_clear_levels.h"
#include "Red/red_deledge.h"
#include "Red/red_delmanif.h"
#include "Red/red_gensplit.h"
#include "Red/red_squeeze.h"
#include "Red/red_subdiv.h"

using namespace red_clr;

namespace {

constexpr int main_side_bit = 0x100;

void refuse(const char* mnemonic) { err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM); }

// The face of e that survives below: `want` when it bounds e, else the face
// of e lying inside `parent` (the down link of the parent face may name a
// face elsewhere in it when the subdivision away from the edge was kept).
Face* survivor_on(const Level& L, Edge* e, Face* want, Face* parent) {
  Face *f0 = nullptr, *f1 = nullptr;
  two_faces(e, &f0, &f1);
  if (want != nullptr && (want == f0 || want == f1)) return want;
  if (inside(L, FACE, f0, parent)) return f0;
  if (inside(L, FACE, f1, parent)) return f1;
  return want;
}

// The edge's faces other than two distinct ones, or a face count the
// deletion cannot merge, is refused here, before anything changes, with
// the kernel's own words.
bool mergeable(Edge* e, Face* f_surv) {
  int n = 0;
  red_g_nfe(e, &n);
  if (n > 2) {
    refuse("NON_KE_MANIF_F");
    return false;
  }
  if (n == 1) {
    Face *f0 = nullptr, *f1 = nullptr;
    two_faces(e, &f0, &f1);
    if (f0 == f_surv) {
      refuse("CANNOT_KE_SURVF");
      return false;
    }
  }
  return true;
}

// Squeezes of the three levels that keep split marks.
int squeeze_at(M_sub_type level, Edge* e) {
  switch (level) {
    case GEO_MODEL: return red_sqz_ge(&e);
    case SDM_MODEL: return red_sqz_de(e);
    default: return red_sqz_se(e);
  }
}

struct Marks {
  M_sub_type level;
  int tst, e0, e1, clr;
};
const Marks geo_marks{GEO_MODEL, TST_SPLIT_GV, GET_GV_GE0, GET_GV_GE1, CLR_SPLIT_GV};
const Marks sdm_marks{SDM_MODEL, TST_SPLIT_DV, GET_DV_DE0, GET_DV_DE1, CLR_SPLIT_DV};
const Marks srg_marks{SRG_MODEL, TST_SPLIT_SV, GET_SV_SE0, GET_SV_SE1, CLR_SPLIT_SV};

// The end vertex v of the deleted edge e: a split mark naming e is
// cleared; a split vertex left with just its two split edges is squeezed
// out, rejoining them.
void end_vertex(const Marks& M, Vertex* v, Edge* e) {
  if (!alive(v)) return;
  if (red_vertex_crack_side(v) == RED_SOTHER) {
    if (Vertex* mate = red_vertex_crack_mate(v)) v = mate;
  } else if (Vertex* first = red_vertex_branch_first(v)) {
    v = first;
  }
  if (!alive(v) || lv(VERTEX, M.level, M.tst, v) == 0) return;
  auto* s0 = reinterpret_cast<Edge*>(lv(VERTEX, M.level, M.e0, v));
  auto* s1 = reinterpret_cast<Edge*>(lv(VERTEX, M.level, M.e1, v));
  if (s0 == e || s1 == e) {
    lv(VERTEX, M.level, M.clr, v);
    return;
  }
  Edge *a = nullptr, *b = nullptr;
  if (red_i_homogvert(v, &a, &b) && ((a == s0 && b == s1) || (a == s1 && b == s0))) {
    squeeze_at(M.level, s0);
    red_setmodel(M.level);
  }
}

void end_vertices(const Marks& M, Vertex* va, Vertex* vb, Edge* e) {
  end_vertex(M, va, e);
  end_vertex(M, vb, e);
  red_setmodel(M.level);
}

// A parent face whose down link names a face that went gets the survivor.
void relink_parent(int parent_level, int get_down, int set_down, void* parent, Face* removed,
                   Face* surv) {
  if (!alive(parent)) return;
  auto* down = reinterpret_cast<Face*>(lv(FACE, parent_level, get_down, parent));
  if (down == nullptr || !alive(down) || (removed != nullptr && down == removed))
    lv(FACE, parent_level, set_down, parent, word(surv));
}

// The re-parenting of the children of a merged-away face of the level
// above L.
void reparent(const Level& L, Face* surv, Face* dele) {
  red_setmodel(L.level);
  Red_area area = red_area_below(surv, L.parent_level, dele);
  for (Face* f : area.faces)
    if (inside(L, FACE, f, dele)) lv(FACE, L.level, L.set_parent, f, word(surv));
  for (Edge* e : area.edges)
    if (inside(L, EDGE, e, dele)) lv(EDGE, L.level, L.set_parent, e, word(surv));
  for (Vertex* v : area.vertices)
    if (inside(L, VERTEX, v, dele)) lv(VERTEX, L.level, L.set_parent, v, word(surv));
}

// The steps shared by the GEO and SDM deletions once refused or not: the
// part below, the deletion, the re-parenting and the end vertices.
int delete_manif(const Marks& M, Edge* e, Face* f0, Face* f1) {
  const int lower = M.level == GEO_MODEL ? red_d_hde(e, f0) : red_d_hse(e, f0);
  if (lower != 1) return 0;
  red_setmodel(M.level);
  Vertex *va = nullptr, *vb = nullptr;
  red_g_ve(e, &va, &vb);
  int f_deleted = 0;
  if (red_d_genev(e, f0, &f_deleted) != 1) return 0;
  if (f_deleted) {
    if (M.level == GEO_MODEL)
      red_chg_hierptrdelgeof(f0, f1);
    else
      red_chg_hierptrdelsdmf(f0, f1);
  }
  end_vertices(M, va, vb, e);
  store_box(f0);
  return 1;
}

// The manifold and same-surface refusals of red_d_ge and red_d_de.
bool two_faces_one_surface(Edge* e, Face** f0, Face** f1) {
  if (!red_i_manife(e, f0, f1)) {
    refuse("NON_MANIF_DE");
    return false;
  }
  if (red_face_geomdesc(*f0) != red_face_geomdesc(*f1)) {
    refuse("NOT_ONSURF_DE");
    return false;
  }
  return true;
}

}  // namespace

int red_d_ge(Edge* e) {
  red_setmodel(GEO_MODEL);
  Face *f0 = nullptr, *f1 = nullptr;
  if (!two_faces_one_surface(e, &f0, &f1)) return 0;
  const int code = red_edge_frac_code(e);
  const int category = code & 0xff;
  if (code == RED_EFRNTBDRY) {
    refuse("CRKFRNT_DE_EDGE");
    return 0;
  }
  if (category == RED_EOPENBDRY) {
    refuse("CRKEDGE_DE_EDGE");
    return 0;
  }
  if (category == RED_ESURF) {
    Edge* mate = red_edge_crack_mate(e);
    if (alive(mate)) {
      // A mate the pair cannot be deleted through is a failure; an edge on
      // the other side is deleted with its main-side mate.
      Face *m0 = nullptr, *m1 = nullptr;
      if (!red_i_manife(mate, &m0, &m1)) return 0;
      if ((code & main_side_bit) == 0) return 1;
    }
  }
  return delete_manif(geo_marks, e, f0, f1);
}

int red_d_de(Edge* e) {
  red_setmodel(SDM_MODEL);
  if (lv(EDGE, SDM_MODEL, GET_D_UPPTR, e) == EDGE) {
    refuse("CHILD_EDGE");
    return 0;
  }
  Face *f0 = nullptr, *f1 = nullptr;
  if (!two_faces_one_surface(e, &f0, &f1)) return 0;
  auto* parent = reinterpret_cast<Face*>(lv(FACE, SDM_MODEL, GET_D_G_PTR, f0));
  const bool parent_face = lv(FACE, SDM_MODEL, GET_D_UPPTR, f0) == FACE;
  if (delete_manif(sdm_marks, e, f0, f1) != 1) return 0;
  if (parent_face) relink_parent(GEO_MODEL, GET_G_D_PTR, SET_G_D_PTR, parent, f1, f0);
  red_setmodel(SDM_MODEL);
  return 1;
}

int red_d_se(Edge* e) {
  red_setmodel(SRG_MODEL);
  if (lv(EDGE, SRG_MODEL, GET_S_UPPTR, e) == EDGE) {
    refuse("CHILD_EDGE");
    return 0;
  }
  Face *surv = nullptr, *other = nullptr;
  two_faces(e, &surv, &other);
  if (!mergeable(e, surv)) return 0;
  auto* parent = reinterpret_cast<Face*>(lv(FACE, SRG_MODEL, GET_S_D_PTR, surv));
  red_d_hve(e, surv);
  red_setmodel(SRG_MODEL);
  Vertex *va = nullptr, *vb = nullptr;
  red_g_ve(e, &va, &vb);
  int f_deleted = 0;
  if (red_d_genev(e, surv, &f_deleted) != 1) return 0;
  end_vertices(srg_marks, va, vb, e);
  store_box(surv);
  relink_parent(SDM_MODEL, GET_D_S_PTR, SET_D_S_PTR, parent, f_deleted ? other : nullptr, surv);
  red_setmodel(SRG_MODEL);
  return 1;
}

int red_d_me(Edge* e) {
  red_setmodel(MSH_MODEL);
  if (lv(EDGE, MSH_MODEL, GET_M_UPPTR, e) != FACE) {
    refuse("CHILD_EDGE");
    return 0;
  }
  Face *surv = nullptr, *other = nullptr;
  two_faces(e, &surv, &other);
  if (!mergeable(e, surv)) return 0;
  auto* parent = reinterpret_cast<Face*>(lv(FACE, MSH_MODEL, GET_M_V_PTR, surv));
  int f_deleted = 0;
  if (red_d_genev(e, surv, &f_deleted) != 1) return 0;
  if (red_homogface(surv) != 1) return 0;
  Mesh_f_type type = RED_NO_ELEMENT;
  red_chk_bemface(surv, &type);
  lv(FACE, MSH_MODEL, SET_M_F_TYPE, surv, type);
  relink_parent(SDV_MODEL, GET_V_M_PTR, SET_V_M_PTR, parent, f_deleted ? other : nullptr, surv);
  red_setmodel(MSH_MODEL);
  return 1;
}

int red_d_hde(Edge* e_geo, Face* f_geo) {
  const Level& L = sdm_level();
  red_setmodel(GEO_MODEL);
  for (Face* f : faces_on(e_geo)) {
    red_d_locsdmarea(e_geo, f);
    red_setmodel(GEO_MODEL);
  }
  Edge* e_sdm = down_of(L, e_geo);
  if (!alive(e_sdm) || red_sqz_de(e_sdm) != 1) return 0;
  red_setmodel(GEO_MODEL);
  e_sdm = down_of(L, e_geo);
  red_setmodel(SDM_MODEL);
  if (!alive(e_sdm)) return 0;
  Face* surv = survivor_on(L, e_sdm, down_of(L, f_geo), f_geo);
  if (!alive(surv) || !mergeable(e_sdm, surv)) return 0;
  if (red_d_hse(e_sdm, surv) != 1) return 0;
  red_setmodel(SDM_MODEL);
  Face *f0 = nullptr, *f1 = nullptr;
  two_faces(e_sdm, &f0, &f1);
  int f_deleted = 0;
  if (red_d_genev(e_sdm, surv, &f_deleted) != 1) return 0;
  if (f_deleted) {
    red_chg_hierptrdelsdmf(surv, f0 == surv ? f1 : f0);
    red_setmodel(SDM_MODEL);
  }
  store_box(surv);
  return 1;
}

int red_d_hse(Edge* e_sdm, Face* f_sdm) {
  const Level& L = srg_level();
  red_setmodel(SDM_MODEL);
  for (Face* f : faces_on(e_sdm)) {
    red_d_locsrgarea(e_sdm, f);
    red_setmodel(SDM_MODEL);
  }
  Edge* e_srg = down_of(L, e_sdm);
  if (!alive(e_srg) || red_sqz_se(e_srg) != 1) return 0;
  e_srg = down_of(L, e_sdm);
  red_setmodel(SRG_MODEL);
  if (!alive(e_srg)) return 0;
  Face* surv = survivor_on(L, e_srg, down_of(L, f_sdm), f_sdm);
  if (!alive(surv) || !mergeable(e_srg, surv)) return 0;
  red_d_hve(e_srg, surv);
  red_setmodel(SRG_MODEL);
  int f_deleted = 0;
  if (red_d_genev(e_srg, surv, &f_deleted) != 1) return 0;
  store_box(surv);
  return 1;
}

void red_d_hve(Edge* e_srg, Face* f_srg) {
  red_setmodel(SRG_MODEL);
  for (Face* f : faces_on(e_srg)) {
    auto* f_sdv = reinterpret_cast<Face*>(lv(FACE, SRG_MODEL, GET_S_V_PTR, f));
    if (alive(f_sdv)) red_d_mesharea(f_sdv);
    red_setmodel(SRG_MODEL);
  }
  red_sqz_gen(e_srg);
  auto* e_sdv = reinterpret_cast<Edge*>(lv(EDGE, SRG_MODEL, GET_S_V_PTR, e_srg));
  auto* e_msh = alive(e_sdv) ? reinterpret_cast<Edge*>(lv(EDGE, SDV_MODEL, GET_V_M_PTR, e_sdv))
                             : nullptr;
  // The level's edge is deleted keeping the first of its faces.
  auto drop = [](M_sub_type level, Edge* x) -> Face* {
    if (!alive(x)) return nullptr;
    red_setmodel(level);
    Face *f0 = nullptr, *f1 = nullptr;
    two_faces(x, &f0, &f1);
    int f_deleted = 0;
    if (f0 == nullptr || red_d_genev(x, f0, &f_deleted) != 1) return nullptr;
    store_box(f0);
    return f0;
  };
  Face* m_surv = drop(MSH_MODEL, e_msh);
  Face* v_surv = drop(SDV_MODEL, e_sdv);
  if (v_surv == nullptr) return;
  lv(FACE, SRG_MODEL, SET_S_V_PTR, f_srg, word(v_surv));
  lv(FACE, SDV_MODEL, SET_V_S_PTR, v_surv, word(f_srg));
  if (m_surv != nullptr) {
    lv(FACE, SDV_MODEL, SET_V_M_PTR, v_surv, word(m_surv));
    red_sas_msg(FACE, MSH_MODEL, SET_M_UPPTR, m_surv->a_ptr, FACE, word(v_surv), 0);
  }
}

void red_chg_hierptrdelgeof(Face* surv_face, Face* dele_face) {
  reparent(sdm_level(), surv_face, dele_face);
}

void red_chg_hierptrdelsdmf(Face* surv_face, Face* dele_face) {
  reparent(srg_level(), surv_face, dele_face);
}
