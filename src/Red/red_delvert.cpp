// Deleting isolated vertices on their level and below, with their crack
// mate or branch-ring partners.
#include "Red/red_delvert.h"

#include <vector>

#include "Err/err.h"
#include "Red/red_chk.h"
#include "Red/red_gensplit.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

namespace {

bool alive(Vertex* v) {
  return v != nullptr && !red_chk_deldesc(reinterpret_cast<Gendesc*>(v));
}

// No use of v has an edge-use as its parent.
bool isolated(Vertex* v) {
  Vertexuse* h = v->vvu_ptr;
  if (h == nullptr) return true;
  Vertexuse* x = h;
  do {
    if (x->upptr == EDGEUSE) return false;
    x = x->vu_next;
  } while (x != h);
  return true;
}

// The instance of v one level down (null at MSH or without one).
Vertex* below(Vertex* v, int level) {
  if (level >= MSH_MODEL) return nullptr;
  auto* c = static_cast<Vertex*>(red_child_of(VERTEX, v, level));
  return alive(c) ? c : nullptr;
}

// v of the level and every instance of it below are isolated.
bool isolated_down(Vertex* v, int level) {
  for (int k = level; v != nullptr; ++k) {
    if (!isolated(v)) return false;
    v = below(v, k);
  }
  return true;
}

// Deletes the instances below v first, then v.
int delete_down(Vertex* v, int level) {
  if (!isolated(v)) return 0;
  if (Vertex* c = below(v, level)) {
    if (delete_down(c, level + 1) != 1) return 0;
  }
  red_setmodel(static_cast<M_sub_type>(level));
  return red_del_v(v);
}

// The crack mate of v, or the other members of its branch ring.
std::vector<Vertex*> partners(Vertex* v) {
  std::vector<Vertex*> out;
  Vertex* mate = red_vertex_crack_mate(v);
  if (alive(mate) && mate != v) {
    out.push_back(mate);
    return out;
  }
  for (Vertex* x : red_vertex_branch_ring(v))
    if (x != v && alive(x)) out.push_back(x);
  return out;
}

// The deletion with partners at GEO or SDM: every vertex concerned is
// checked on every level before the first is deleted.
int delete_with_partners(Vertex* v, int level) {
  red_setmodel(static_cast<M_sub_type>(level));
  if (!alive(v)) return 0;
  const std::vector<Vertex*> others = partners(v);
  if (!isolated_down(v, level)) return 0;
  for (Vertex* x : others)
    if (!isolated_down(x, level)) return 0;
  for (Vertex* x : others)
    if (delete_down(x, level) != 1) return 0;
  return delete_down(v, level);
}

int delete_alone(Vertex* v, int level) {
  red_setmodel(static_cast<M_sub_type>(level));
  if (!alive(v) || !isolated_down(v, level)) return 0;
  return delete_down(v, level);
}

}  // namespace

int red_d_gv(Vertex* v) { return delete_with_partners(v, GEO_MODEL); }

int red_d_dv(Vertex* v) {
  red_setmodel(SDM_MODEL);
  if (!alive(v)) return 0;
  if (red_sas_level(VERTEX, SDM_MODEL, GET_D_UPPTR, v->a_ptr, 0) == VERTEX) {
    err_assert_error(ERR_INFORMATION, "CHILD_VERTEX", nullptr, ERR_NO_PARAM);
    return 0;
  }
  return delete_with_partners(v, SDM_MODEL);
}

int red_d_hdv(Vertex* v) { return delete_alone(v, SDM_MODEL); }
int red_d_hsv(Vertex* v) { return delete_alone(v, SRG_MODEL); }
int red_d_hvv(Vertex* v) { return delete_alone(v, SDV_MODEL); }
int red_d_hmv(Vertex* v) { return delete_alone(v, MSH_MODEL); }
