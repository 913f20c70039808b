// Deleting wire edges on every level: the split vertices along the edge
// are squeezed out on its own level, the levels below are reset to one
// edge, and the edge goes from the bottom level up.
#include "Red/red_delwire.h"

#include "Red/red_chk.h"
#include "Red/red_gensplit.h"
#include "Red/red_squeeze.h"
#include "Red/red_subdiv.h"
#include "Red/red_upkeep.h"

namespace {

bool alive(Edge* e) { return e != nullptr && !red_chk_deldesc(reinterpret_cast<Gendesc*>(e)); }

// The first edge-use of e lies in a face loop.
bool in_loop(Edge* e) { return e->eeu_ptr->upptr == LOOPUSE; }

Edge* below(Edge* e, int level) {
  auto* c = static_cast<Edge*>(red_child_of(EDGE, e, level));
  return alive(c) ? c : nullptr;
}

// The edge of the level goes after the part below it (recurse); a missing
// child leaves nothing to delete below.
int drop(Edge* e, int level, int (*recurse)(Edge*)) {
  red_setmodel(static_cast<M_sub_type>(level));
  if (!alive(e) || in_loop(e)) return 0;
  if (recurse != nullptr) {
    if (Edge* c = below(e, level)) {
      if (recurse(c) != 1) return 0;
    }
  }
  red_setmodel(static_cast<M_sub_type>(level));
  return red_del_nm_e(e);
}

}  // namespace

int red_d_nm_ge(Edge* e) {
  red_setmodel(GEO_MODEL);
  if (!alive(e) || in_loop(e)) return 0;
  if (red_sqz_ge(&e) != 1) return 0;
  red_setmodel(GEO_MODEL);
  Edge* e_sdm = below(e, GEO_MODEL);
  if (e_sdm != nullptr) {
    if (red_sqz_de(e_sdm) != 1) return 0;
    red_setmodel(GEO_MODEL);
    e_sdm = below(e, GEO_MODEL);
    if (e_sdm != nullptr && red_d_nm_hde(e_sdm) != 1) return 0;
  }
  red_setmodel(GEO_MODEL);
  return red_del_nm_e(e);
}

int red_d_nm_hde(Edge* e) {
  red_setmodel(SDM_MODEL);
  if (!alive(e) || in_loop(e)) return 0;
  Edge* e_srg = below(e, SDM_MODEL);
  if (e_srg != nullptr) {
    if (red_sqz_se(e_srg) != 1) return 0;
    red_setmodel(SDM_MODEL);
    e_srg = below(e, SDM_MODEL);
    if (e_srg != nullptr && red_sqz_gen(e_srg) != 1) return 0;
  }
  return drop(e, SDM_MODEL, red_d_nm_hse);
}

int red_d_nm_hse(Edge* e) { return drop(e, SRG_MODEL, red_d_nm_hve); }
int red_d_nm_hve(Edge* e) { return drop(e, SDV_MODEL, red_d_nm_hme); }
int red_d_nm_hme(Edge* e) { return drop(e, MSH_MODEL, nullptr); }
