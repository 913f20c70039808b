// Symmetry cracks: the crack-edge line, the front and the faces of a crack
// in a plane of symmetry, marked on all five levels.
#include "Red/red_symmcrk.h"

#include <vector>

#include "Red/red_squeeze.h"
#include "Red/red_subdiv.h"
#include "Red/red_supcrk.h"
#include "Red/red_supcrk_local.h"
#include "Red/red_upkeep.h"

namespace {

// An entity without an attribute block answers 0, which the callers below read as a null pointer
// or as no match.
intptr_t level_msg(Desc_type kind, int level, int message, void* x) {
  Attr_ptr a = red_crk::block(kind, x);
  return a != nullptr ? red_sas_msg(kind, level, message, a, 0, 0, 0) : 0;
}

// Collects the children of the whole chain before any coding, then runs mark once per level on all
// n edges together. A failure returns at once and nothing is rolled back. The last model selected
// here is SRG, not GEO, so callers must select the model they need.
int mark_chain(OdcObject crkobj, int n, Edge** e_geo, int (*mark)(int, Edge**)) {
  red_setmodel(GEO_MODEL);
  for (int i = 0; i < n; ++i) {
    const int st = red_sqz_hge(e_geo[i]);
    if (st != 1) return st;
  }
  // The children of every edge, level by level (index 0 GEO .. 4 MSH).
  std::vector<std::vector<Edge*>> chain(5, std::vector<Edge*>(static_cast<size_t>(n), nullptr));
  for (int i = 0; i < n; ++i) {
    Edge* e = e_geo[i];
    chain[0][static_cast<size_t>(i)] = e;
    const int level[4] = {GEO_MODEL, SDM_MODEL, SRG_MODEL, SDV_MODEL};
    // level[k] is the level of the parent e and the child lands one row further down: at k = 1, e
    // is an SDM edge and its SRG child goes to chain[2]. A missing child ends the descent and
    // leaves the deeper rows null for this edge.
    for (int k = 0; k < 4 && e != nullptr; ++k) {
      e = static_cast<Edge*>(red_child_of(EDGE, e, level[k]));
      chain[static_cast<size_t>(k) + 1][static_cast<size_t>(i)] = e;
    }
  }
  red_setmodel(GEO_MODEL);
  int st = mark(n, e_geo);
  if (st != 1) return st;
  // The crack object is recorded on the GEO edges only, and only after their coding has succeeded.
  for (int i = 0; i < n; ++i) red_edge_set_crack_obj(e_geo[i], crkobj);
  const M_sub_type below[4] = {SDM_MODEL, SRG_MODEL, SDV_MODEL, MSH_MODEL};
  for (int k = 0; k < 4; ++k) {
    std::vector<Edge*>& kids = chain[static_cast<size_t>(k) + 1];
    // A gap in the chain gives 0 before this level is coded, but the levels above it keep their
    // codes.
    for (Edge* e : kids)
      if (e == nullptr) return 0;
    red_setmodel(below[k]);
    st = mark(n, kids.data());
    if (st != 1) return st;
  }
  red_setmodel(SRG_MODEL);
  // Row 2 holds the SRG edges. None is null here, because the loop above returns 0 on a gap.
  for (Edge* e : chain[2]) {
    int n_seg = 1;
    red_edge_minsubdv(e, &n_seg);
    float ratio = 1.0f;
    red_sdv_ve(e, n_seg, &ratio, 1);
  }
  return 1;
}

}  // namespace

int red_set_symmcrkedge(OdcObject crkobj, int n_crke, Edge** e_geo) {
  return mark_chain(crkobj, n_crke, e_geo, red_set_crkedge);
}

int red_set_symmcrkfront(OdcObject crkobj, int n_crke, Edge** e_geo) {
  return mark_chain(crkobj, n_crke, e_geo, red_set_crkfront);
}

int red_set_symmcrkface(OdcObject crkobj, int n_crkf, Face** f_geo) {
  for (int i = 0; i < n_crkf; ++i) {
    Face* f = f_geo[i];
    red_setmodel(GEO_MODEL);
    red_SetSymCrackCodes(f, 0, crkobj);
    red_setmodel(SDM_MODEL);
    // There is no early exit, since several SDM faces may name f as their parent.
    for (Face* d : red_crk::model_faces()) {
      if (level_msg(FACE, SDM_MODEL, GET_D_UPPTR, d) != FACE ||
          reinterpret_cast<Face*>(level_msg(FACE, SDM_MODEL, GET_D_G_PTR, d)) != f)
        continue;
      red_setmodel(SDM_MODEL);
      red_SetSymCrackCodes(d, 1, crkobj);
      red_setmodel(SRG_MODEL);
      std::vector<Face*> sdv_faces;
      for (Face* s : red_crk::model_faces()) {
        if (reinterpret_cast<Face*>(level_msg(FACE, SRG_MODEL, GET_S_D_PTR, s)) != d) continue;
        red_setmodel(SRG_MODEL);
        red_SetSymCrackCodes(s, 2, crkobj);
        auto* v = reinterpret_cast<Face*>(level_msg(FACE, SRG_MODEL, GET_S_V_PTR, s));
        // An SRG face without an SDV face keeps its own code but contributes no mesh faces.
        if (v == nullptr) continue;
        red_setmodel(SDV_MODEL);
        red_SetSymCrackCodes(v, 3, crkobj);
        sdv_faces.push_back(v);
        red_setmodel(SRG_MODEL);
      }
      red_setmodel(MSH_MODEL);
      for (Face* m : red_crk::model_faces()) {
        // Only mesh faces whose parent is a face count, which leaves out those owned by another
        // kind of entity.
        if (level_msg(FACE, MSH_MODEL, GET_M_UPPTR, m) != FACE) continue;
        auto* parent = reinterpret_cast<Face*>(level_msg(FACE, MSH_MODEL, GET_M_V_PTR, m));
        for (Face* v : sdv_faces)
          if (parent == v) red_SetSymCrackCodes(m, 4, crkobj);
      }
      red_setmodel(SDM_MODEL);
    }
  }
  red_setmodel(GEO_MODEL);
  return 1;
}
