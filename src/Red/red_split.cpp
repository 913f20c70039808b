// Splitting an edge at SDM or SRG, and the split of one level and every
// level below it that the GEO split shares.
#include "Red/red_split.h"

#include "Err/err.h"
#include "Red/red_gensplit.h"
#include "Red/red_sqzspt_local.h"
#include "Red/red_squeeze.h"
#include "Red/red_subdiv.h"

using namespace red_sqzspt;

namespace {

int no_split(Edge*, double, Intrp_pts*, Intrp_pts*) { return 0; }

// Block messages by level.
int make_edge(int level) { return MAKE_GEO_EDGE + (level - GEO_MODEL); }
int make_vertex(int level) { return MAKE_GEO_VERTEX + (level - GEO_MODEL); }

// Links the entity x of level k down to its twin y on level k + 1, and y
// up to x.
void link_down(Desc_type kind, int k, void* x, void* y) {
  static const int set_down[] = {0, SET_G_D_PTR, SET_D_S_PTR, SET_S_V_PTR, SET_V_M_PTR};
  static const int set_up[] = {0, SET_D_UPPTR, SET_S_UPPTR, SET_V_UPPTR, SET_M_UPPTR};
  if (x == nullptr || y == nullptr) return;
  Attr_ptr ax = red_attr_of(kind, x);
  Attr_ptr ay = red_attr_of(kind, y);
  send(kind, k, set_down[k], ax, word(y));
  // An SDV edge names its SRG edge without a kind.
  if (kind == EDGE && k + 1 == SDV_MODEL)
    send(kind, k + 1, SET_V_S_PTR, ay, word(x));
  else
    send(kind, k + 1, set_up[k], ay, kind, word(x));
}

// The parent an SDM or SRG piece of old takes, and its kind.
void parent_of_piece(int level, Edge* old, Desc_type* kind, void** parent) {
  if (level == SDM_MODEL) {
    const intptr_t k = send(EDGE, level, GET_D_UPPTR, old->a_ptr);
    *parent = reinterpret_cast<void*>(send(EDGE, level, GET_D_G_PTR, old->a_ptr));
    *kind = k == EDGE || k == FACE ? static_cast<Desc_type>(k) : REGION;
  } else {
    const intptr_t k = send(EDGE, level, GET_S_UPPTR, old->a_ptr);
    *parent = reinterpret_cast<void*>(send(EDGE, level, GET_S_D_PTR, old->a_ptr));
    *kind = k == EDGE ? EDGE : FACE;
  }
}

// Gives the SRG edge and the other members of its ring their default
// subdivision; the first failure's answer.
int subdivide_ring(Edge* e, const std::vector<Edge*>& ring) {
  if (e == nullptr) return 0;
  int n = 1;
  red_edge_minsubdv(e, &n);
  float ratio = 1.0f;
  int r = red_sdv_ve(e, n, &ratio, 1);
  if (r != 1) return r;
  for (Edge* x : ring) {
    if (x == e) continue;
    ratio = 1.0f;
    r = red_sdv_ve(x, n, &ratio, 1);
    if (r != 1) return r;
  }
  return 1;
}

void refuse(const char* mnemonic) {
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

}  // namespace

int (*red_edge_split)(Edge*, double, Intrp_pts*, Intrp_pts*) = no_split;

int red_sqzspt::split_level(int lv, EdgPnt* edge_pt, Edge** newe_out, Vertex** newv_out) {
  Edge* e = normalised(edge_pt->edge);
  Vertex* v = start_of(e);
  const double r = edge_pt->ratio;
  Points org_pts, new_pts;
  if (red_edge_split(e, r, &org_pts.p, &new_pts.p) != 1) {
    refuse("CANNOT_SPLIT_E");
    return 0;
  }
  static int (*const reset[])(Edge*) = {nullptr, red_sqz_hge, red_sqz_hde, red_sqz_hse};
  const int reset_result = reset[lv](e);
  if (reset_result != 1) return reset_result;

  // The old edge and its start vertex on every level, then the pieces.
  Edge* old_e[MSH_MODEL + 1] = {};
  Vertex* old_v[MSH_MODEL + 1] = {};
  Edge* new_e[MSH_MODEL + 1] = {};
  Vertex* new_v[MSH_MODEL + 1] = {};
  std::vector<Edge*> old_ring[MSH_MODEL + 1], new_ring[MSH_MODEL + 1];
  std::vector<Vertex*> newv_ring[MSH_MODEL + 1];
  old_e[lv] = e;
  old_v[lv] = v;
  for (int k = lv; k < MSH_MODEL; ++k) {
    old_e[k + 1] = child(old_e[k], k);
    old_v[k + 1] = child(old_v[k], k);
  }
  const PtCoord point = {edge_pt->x, edge_pt->y, edge_pt->z};
  for (int k = lv; k <= MSH_MODEL; ++k) {
    red_setmodel(static_cast<M_sub_type>(k));
    if (old_e[k] == nullptr || old_v[k] == nullptr ||
        red_genesplit(old_e[k], old_v[k], point, r, &new_e[k], &new_v[k]) != 1)
      return 0;
    if (k == lv && newe_out != nullptr) {
      *newe_out = new_e[k];
      *newv_out = new_v[k];
    }
    old_ring[k] = edge_ring(old_e[k]);
    new_ring[k] = edge_ring(new_e[k]);
    newv_ring[k] = vertex_ring(new_v[k]);
    red_sas_edge(make_edge(k), new_e[k]->a_ptr, 0, 0);
    for (Edge* x : new_ring[k])
      if (x != new_e[k]) red_sas_edge(make_edge(k), x->a_ptr, 0, 0);
    red_sas_vertex(make_vertex(k), new_v[k]->a_ptr, nullptr);
    for (Vertex* x : newv_ring[k])
      if (x != new_v[k]) red_sas_vertex(make_vertex(k), x->a_ptr, nullptr);

    if (k == lv) {
      // The pieces' geometry, on the ring members too.
      const intptr_t type = red_sas_edge(GET_E_GEOTYPE, e->a_ptr, 0, 0);
      red_sas_edge(SET_E_GEOTYPE, e->a_ptr, type, word(&org_pts.p));
      red_sas_edge(SET_E_GEOTYPE, new_e[k]->a_ptr, type, word(&new_pts.p));
    } else if (k <= SRG_MODEL) {
      copy_geometry(old_e[k], old_e[lv]);
      copy_geometry(new_e[k], new_e[lv]);
    }
    if (k <= SRG_MODEL) {
      for (Edge* x : old_ring[k]) copy_geometry(x, old_e[lv]);
      for (Edge* x : new_ring[k]) copy_geometry(x, new_e[lv]);
    }
  }

  Edge* newe = new_e[lv];
  Vertex* newv = new_v[lv];
  if (lv == GEO_MODEL) {
    // The crack number follows the new edge, its mate or its ring.
    const intptr_t crk = send(EDGE, lv, GET_CRKNUM, e->a_ptr);
    send(EDGE, lv, SET_CRKNUM, newe->a_ptr, crk);
    if (Edge* mate = red_edge_crack_mate(newe); mate != nullptr)
      send(EDGE, lv, SET_CRKNUM, mate->a_ptr, crk);
    else
      for (Edge* x : new_ring[lv]) send(EDGE, lv, SET_CRKNUM, x->a_ptr, crk);
  }
  // Split marks, and the start vertex's record names the piece now at it.
  const Split_msgs& m = split_msgs(lv);
  const std::vector<Vertex*> v_ring = vertex_ring(v);
  send(VERTEX, lv, m.set_split, newv->a_ptr, word(e), word(newe));
  for (size_t j = 0; j < newv_ring[lv].size(); ++j) {
    Vertex* x = newv_ring[lv][j];
    if (x != newv && at(old_ring[lv], j) != nullptr && at(new_ring[lv], j) != nullptr)
      send(VERTEX, lv, m.set_split, x->a_ptr, word(old_ring[lv][j]), word(new_ring[lv][j]));
  }
  auto renew_record = [&](Vertex* w, Edge* old, Edge* piece) {
    if (w == nullptr || old == nullptr || piece == nullptr || !is_split(w, lv)) return;
    if (split_edge(w, lv, 0) == old)
      set_split_edge(w, lv, 0, piece);
    else if (split_edge(w, lv, 1) == old)
      set_split_edge(w, lv, 1, piece);
  };
  renew_record(v, e, newe);
  for (size_t j = 0; j < v_ring.size(); ++j)
    if (v_ring[j] != v) renew_record(v_ring[j], at(old_ring[lv], j), at(new_ring[lv], j));

  // Links between the levels: the new pieces, the old chain, the rings.
  for (int k = lv; k < MSH_MODEL; ++k) {
    link_down(EDGE, k, new_e[k], new_e[k + 1]);
    link_down(VERTEX, k, new_v[k], new_v[k + 1]);
  }
  for (int k = lv; k < MSH_MODEL; ++k) link_down(EDGE, k, old_e[k], old_e[k + 1]);
  for (int k = lv; k < MSH_MODEL; ++k) {
    for (size_t j = 0; j < new_ring[k].size(); ++j) {
      if (new_ring[k][j] == new_e[k]) continue;
      link_down(EDGE, k, new_ring[k][j], at(new_ring[k + 1], j));
      link_down(VERTEX, k, at(newv_ring[k], j), at(newv_ring[k + 1], j));
      link_down(EDGE, k, at(old_ring[k], j), at(old_ring[k + 1], j));
    }
  }
  // The parent of the pieces on the level of the split.
  if (lv != GEO_MODEL) {
    const int set_up = lv == SDM_MODEL ? SET_D_UPPTR : SET_S_UPPTR;
    auto give_parent = [&](Edge* old, Edge* piece, Vertex* vx) {
      if (old == nullptr) return;
      Desc_type kind;
      void* parent;
      parent_of_piece(lv, old, &kind, &parent);
      if (piece != nullptr) send(EDGE, lv, set_up, piece->a_ptr, kind, word(parent));
      if (vx != nullptr) send(VERTEX, lv, set_up, vx->a_ptr, kind, word(parent));
    };
    give_parent(e, newe, newv);
    for (size_t j = 0; j < new_ring[lv].size(); ++j)
      if (new_ring[lv][j] != newe)
        give_parent(at(old_ring[lv], j), new_ring[lv][j], at(newv_ring[lv], j));
  }

  const int sub_old = subdivide_ring(old_e[SRG_MODEL], old_ring[SRG_MODEL]);
  if (sub_old != 1) return sub_old;
  return subdivide_ring(new_e[SRG_MODEL], new_ring[SRG_MODEL]);
}

int red_spt_de(EdgPnt* edge_pt) {
  return red_sqzspt::split_level(SDM_MODEL, edge_pt, nullptr, nullptr);
}

int red_spt_se(EdgPnt* edge_pt) {
  return red_sqzspt::split_level(SRG_MODEL, edge_pt, nullptr, nullptr);
}
