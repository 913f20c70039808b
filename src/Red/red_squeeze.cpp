// Squeezing: a chain of edges joined at split vertices merged back into one
// edge on its level and every level below, and the hierarchical resets that
// leave a GEO or SDM edge one child per level and a single segment.
#include "Red/red_squeeze.h"

#include "Red/red_clear.h"
#include "Red/red_gensplit.h"
#include "Red/red_sqzspt_local.h"
#include "Red/red_subdiv.h"

using namespace red_sqzspt;

namespace {

int no_squeeze(Edge*, Edge*, Intrp_pts*) { return 0; }

// What the squeeze of one level needs to know of its level.
struct Sqz_level {
  int level;
  int (*reset)(Edge*);
  // In a wire chain split at both ends the walk may also go through the
  // start vertex.
  bool through_start;
};

// The SRG edge that gets the default subdivision after a squeeze at level.
Edge* srg_under(Edge* e, int level) {
  for (int k = level; k < SRG_MODEL && e != nullptr; ++k) e = child(e, k);
  return e;
}

// Squeezes the chain of e at level L; the merged edge in *merged (e when
// nothing was squeezed). 1 for nothing to squeeze, else the default
// subdivision's answer; 0 on failure.
int squeeze_level(const Sqz_level& L, Edge* e, Edge** merged) {
  const int lv = L.level;
  e = normalised(e);
  *merged = nullptr;
  // The parent whose geometry a merged edge off every face takes.
  Edge* parent = nullptr;
  if (lv == SDM_MODEL && send(EDGE, lv, GET_D_UPPTR, e->a_ptr) == EDGE)
    parent = reinterpret_cast<Edge*>(send(EDGE, lv, GET_D_G_PTR, e->a_ptr));
  if (lv == SRG_MODEL && send(EDGE, lv, GET_S_UPPTR, e->a_ptr) == EDGE)
    parent = reinterpret_cast<Edge*>(send(EDGE, lv, GET_S_D_PTR, e->a_ptr));

  red_setmodel(static_cast<M_sub_type>(lv));
  Vertex *v_start, *v_far;
  red_g_ve(e, &v_start, &v_far);
  if (!is_split(v_start, lv) && !is_split(v_far, lv)) return 1;
  if (!joins_two(v_start) && !joins_two(v_far)) return 1;
  auto chain_vertex = [&](Vertex* v) { return is_split(v, lv) && joins_two(v); };

  // Find the outer end of the chain.
  Edge* e_fst = e;
  Vertex* v_fst = nullptr;
  Edgeuse* eu_fst = e->eeu_ptr;
  const bool in_loop = eu_fst->upptr == LOOPUSE;
  if (in_loop) {
    Orient o = eu_fst->up.eulu_ptr->lufu_ptr->orientation;
    Edgeuse* eu_cur = eu_fst;
    if (o == OPPOSITE || o == INSIDE) eu_cur = eu_fst->eueu_radial_ptr->eueu_mate_ptr;
    Edgeuse* stop = eu_fst->eueu_radial_ptr;
    for (Edgeuse* next = eu_cur->fwd.lueu_cw;
         chain_vertex(next->euvu_ptr->vuv_ptr) && next != eu_fst && next != stop;
         next = eu_cur->fwd.lueu_cw)
      eu_cur = next;
    e_fst = eu_cur->eue_ptr;
    eu_fst = eu_cur;
  } else if (!is_split(v_start, lv)) {
    v_fst = v_start;
  } else if (!is_split(v_far, lv)) {
    v_fst = v_far;
  } else {
    Vertex* through = nullptr;
    if (edges_at(v_far) <= 2)
      through = v_far;
    else if (L.through_start && edges_at(v_start) <= 2)
      through = v_start;
    else
      return 1;
    Edge* cur = e;
    Vertex* w = through;
    for (;;) {
      Edge* next = other_edge_at(w, cur);
      if (next == nullptr || next == e) break;
      cur = next;
      w = other_end(cur, w);
      if (!chain_vertex(w)) break;
    }
    e_fst = cur;
    v_fst = w;
  }

  // Reset the levels below the outer edge.
  if (L.reset(e_fst) != 1) return 0;
  red_setmodel(static_cast<M_sub_type>(lv));

  // Walk back along the chain, merging each edge into e_fst.
  Edge* e_cur = nullptr;
  Vertex* v_cur = nullptr;
  Edgeuse* stop = nullptr;
  auto step = [&]() -> bool {
    if (in_loop) {
      e_cur = eu_fst->bck.lueu_ccw->eue_ptr;
      v_cur = eu_fst->euvu_ptr->vuv_ptr;
      return true;
    }
    v_cur = other_end(e_fst, v_fst);
    if (edges_at(v_cur) > 2) return false;
    e_cur = other_edge_at(v_cur, e_fst);
    return e_cur != nullptr;
  };
  if (in_loop) {
    stop = eu_fst->eueu_radial_ptr;
    step();
  } else if (!step()) {
    return 0;
  }
  Edge* last_merged = nullptr;
  Vertex* v_surv = nullptr;
  while (e_cur != nullptr && e_cur != e_fst && chain_vertex(v_cur) &&
         (!in_loop || (eu_fst->bck.lueu_ccw != eu_fst && eu_fst->bck.lueu_ccw != stop))) {
    if (L.reset(e_cur) != 1) return 0;
    v_surv = other_end(e_cur, v_cur);
    Edge* ce[MSH_MODEL + 1] = {};
    Vertex* cv[MSH_MODEL + 1] = {};
    ce[lv] = e_cur;
    cv[lv] = v_surv;
    for (int k = lv; k < MSH_MODEL; ++k) {
      ce[k + 1] = child(ce[k], k);
      cv[k + 1] = child(cv[k], k);
    }
    for (int k = MSH_MODEL; k > lv; --k) {
      red_setmodel(static_cast<M_sub_type>(k));
      if (ce[k] == nullptr || cv[k] == nullptr || red_genemerge(ce[k], cv[k]) != 1) return 0;
    }
    Points pts;
    red_edge_squeeze(e_fst, e_cur, &pts.p);
    red_setmodel(static_cast<M_sub_type>(lv));
    if (red_genemerge(e_cur, v_surv) != 1) return 0;
    const intptr_t type = red_sas_edge(GET_E_GEOTYPE, e_fst->a_ptr, 0, 0);
    red_sas_edge(SET_E_GEOTYPE, e_fst->a_ptr, type, word(&pts.p));
    Edge* below = e_fst;
    for (int k = lv; k < SRG_MODEL; ++k) {
      below = child(below, k);
      copy_geometry(below, e_fst);
    }
    last_merged = e_cur;
    e_cur = nullptr;
    if (!step()) break;
  }

  if (last_merged != nullptr && is_split(v_surv, lv)) {
    if (split_edge(v_surv, lv, 0) == last_merged)
      set_split_edge(v_surv, lv, 0, e_fst);
    else if (split_edge(v_surv, lv, 1) == last_merged)
      set_split_edge(v_surv, lv, 1, e_fst);
  }
  if (parent != nullptr && faces_on(e_fst).empty()) copy_geometry(e_fst, parent);
  *merged = e_fst;
  return default_subdivision(srg_under(e_fst, lv));
}

const Sqz_level geo_level = {GEO_MODEL, red_sqz_hge, true};
const Sqz_level sdm_level = {SDM_MODEL, red_sqz_hde, false};
const Sqz_level srg_level = {SRG_MODEL, red_sqz_hse, false};

// Clears the areas below the faces around e with clear (those on the other
// side of a crack skipped when skip_other); the level is selected again
// after every face.
void clear_around(Edge* e, int level, void (*clear)(Face*), bool skip_other) {
  if (is_wire(e)) return;
  for (Face* f : faces_on(e)) {
    if (skip_other && red_face_crack_side(f) == RED_SOTHER) continue;
    if (red_sas_face(GET_HCHYDATADESC, f->a_ptr, nullptr) == 0) continue;
    clear(f);
    red_setmodel(static_cast<M_sub_type>(level));
  }
}
// ... around e, its crack mate or the other members of its branch ring.
void clear_areas(Edge* e, int level, void (*clear)(Face*)) {
  clear_around(e, level, clear, false);
  if (red_edge_crack_side(e) == RED_SMAIN) {
    Edge* mate = red_edge_crack_mate(e);
    if (mate != nullptr) clear_around(mate, level, clear, true);
  } else {
    for (Edge* x : edge_ring(e))
      if (x != e) clear_around(x, level, clear, true);
  }
}

// The child of e after its chain below was squeezed into merged: the link
// from e follows the surviving edge.
void follow_merged(Edge* e, int level, Edge* was, Edge* merged) {
  if (merged == nullptr || merged == was || normalised(was) != was) return;
  static const int set_down[] = {0, SET_G_D_PTR, SET_D_S_PTR};
  static const int set_up[] = {0, SET_D_UPPTR, SET_S_UPPTR};
  send(EDGE, level, set_down[level], e->a_ptr, word(merged));
  send(EDGE, level + 1, set_up[level], merged->a_ptr, EDGE, word(e));
}

}  // namespace

int (*red_edge_squeeze)(Edge*, Edge*, Intrp_pts*) = no_squeeze;

int red_sqzspt::default_subdivision(Edge* e_srg) {
  if (e_srg == nullptr) return 0;
  int n = 1;
  red_edge_minsubdv(e_srg, &n);
  float ratio = 1.0f;
  return red_sdv_ve(e_srg, n, &ratio, 1);
}

int red_sqz_ge(Edge** geo_e) {
  Edge* merged = nullptr;
  const int result = squeeze_level(geo_level, *geo_e, &merged);
  red_setmodel(GEO_MODEL);
  if (merged != nullptr) *geo_e = merged;
  return result;
}

int red_sqz_de(Edge* e_sdm) {
  Edge* merged = nullptr;
  return squeeze_level(sdm_level, e_sdm, &merged) == 1 ? 1 : 0;
}

int red_sqz_se(Edge* e_srg) {
  Edge* merged = nullptr;
  return squeeze_level(srg_level, e_srg, &merged) == 1 ? 1 : 0;
}

int red_sqz_hge(Edge* e_geo) {
  Edge* e = normalised(e_geo);
  red_setmodel(GEO_MODEL);
  clear_areas(e, GEO_MODEL, red_d_sdmarea);
  Edge* e_sdm = child(e, GEO_MODEL);
  if (e_sdm == nullptr) return 0;
  Edge* merged = nullptr;
  if (squeeze_level(sdm_level, e_sdm, &merged) != 1) return 0;
  follow_merged(e, GEO_MODEL, e_sdm, merged);
  e_sdm = child(e, GEO_MODEL);
  Edge* e_srg = child(e_sdm, SDM_MODEL);
  if (e_srg == nullptr) return 0;
  if (squeeze_level(srg_level, e_srg, &merged) != 1) return 0;
  follow_merged(e_sdm, SDM_MODEL, e_srg, merged);
  e_srg = child(e_sdm, SDM_MODEL);
  if (red_sqz_hse(e_srg) != 1) return 0;
  copy_geometry(e_sdm, e);
  copy_geometry(e_srg, e);
  float ratio = 1.0f;
  return red_sdv_ve(e_srg, 1, &ratio, 1) == 1 ? 1 : 0;
}

int red_sqz_hde(Edge* e_sdm) {
  Edge* e = normalised(e_sdm);
  red_setmodel(SDM_MODEL);
  clear_areas(e, SDM_MODEL, red_d_srgarea);
  Edge* e_srg = child(e, SDM_MODEL);
  if (e_srg == nullptr) return 0;
  Edge* merged = nullptr;
  if (squeeze_level(srg_level, e_srg, &merged) != 1) return 0;
  follow_merged(e, SDM_MODEL, e_srg, merged);
  e_srg = child(e, SDM_MODEL);
  if (red_sqz_hse(e_srg) != 1) return 0;
  copy_geometry(e_srg, e);
  return 1;
}
