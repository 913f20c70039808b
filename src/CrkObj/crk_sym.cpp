// The symmetry-plane crack: a crack lying on a symmetry plane of the model,
// made of boundary faces with a single side. It marks its picked entities,
// removes its codes when deleted and refuses every growth or merge.
#include <vector>

#include "CrkObj/crk_crack.h"
#include "CrkObj/crk_ptsif.h"
#include "Red/red_intf.h"
#include "Red/red_ops.h"
#include "Red/red_supcrk.h"
#include "Red/red_symmcrk.h"
#include "Utl/utl_echo.h"

// The entities of a pick list as an array of handles.
template <class T>
static std::vector<T*> pick_entities(const CrkPickList* list) {
  std::vector<T*> out;
  if (!list || list->count <= 0 || !list->items) return out;
  out.reserve(static_cast<size_t>(list->count));
  for (int i = 0; i < list->count; ++i) out.push_back(static_cast<T*>(list->items[i].entity));
  return out;
}

static ODC_METHOD(sym_free) { return OdcSendSuper(self, &SymCrkClassRec, "free"); }

// The record is the ThreeDCrk record; its write's result is passed on so
// that a failed write is seen by the crack table.
static ODC_METHOD(sym_write) { return OdcSendSuper(self, &SymCrkClassRec, "write", a1, a2); }

static ODC_METHOD(sym_initiate) {
  auto* faces = OdcPtrResult<CrkPickList>(a1);
  auto* edges = OdcPtrResult<CrkPickList>(a2);
  auto* front = OdcPtrResult<CrkPickList>(a3);
  // Edges first, then the front, the faces last.
  std::vector<Edge*> e = pick_entities<Edge>(edges);
  if (!e.empty() && !red_set_symmcrkedge(self, static_cast<int>(e.size()), e.data())) return 0;
  std::vector<Edge*> fr = pick_entities<Edge>(front);
  if (!fr.empty() && !red_set_symmcrkfront(self, static_cast<int>(fr.size()), fr.data()))
    return 0;
  std::vector<Face*> f = pick_entities<Face>(faces);
  if (!f.empty() && !red_set_symmcrkface(self, static_cast<int>(f.size()), f.data())) return 0;
  OdcSendSuper(self, &SymCrkClassRec, "fillFrontLists");
  return 1;
}

static ODC_METHOD(sym_deleteCrack) {
  Edge* edge = OdcPtrResult<Edge>(a1);
  red_setmodel(GEO_MODEL);
  auto* exterior = static_cast<Region*>(red_g_b(FIRST, REGION));
  if (edge) {
    int n = 0;
    red_g_nre(edge, &n);
    if (n > 0) {
      std::vector<Region*> regions(static_cast<size_t>(n));
      red_g_relist(edge, regions.data(), n);
      for (Region* r : regions) {
        if (!r || r == exterior) continue;
        red_d_sdmregion(r);
        red_setmodel(GEO_MODEL);
      }
    }
  }
  // No faces are glued back: a symmetry crack has no second side.
  return red_del_hier_crkcode(self) ? 1 : 0;
}

#define SYM_REFUSE(fn, text)   \
  static ODC_METHOD(fn) {      \
    utl_echo("%s\n", text);    \
    return 1;                  \
  }
SYM_REFUSE(sym_propagateFront, "SymCrk: Unable to propagate symmetry crack.")
SYM_REFUSE(sym_showNewFront, "SymCrk: Unable to show new front for symmetry crack.")
SYM_REFUSE(sym_growCrack, "SymCrk: Unable to grow symmetry crack.")
SYM_REFUSE(sym_tearMoreFaces, "SymCrk: Unable to tear more faces for symmetry crack.")
SYM_REFUSE(sym_merge, "SymCrk: Unable to merge symmetry cracks together.")
#undef SYM_REFUSE

const OdcSelEntry crk_sym_selectors[CRK_SYM_NUM_SELECTORS] = {
    {"free", sym_free},
    {"write", sym_write},
    {"initiate", sym_initiate},
    {"deleteCrack", sym_deleteCrack},
    {"propagateFront", sym_propagateFront},
    {"showNewFront", sym_showNewFront},
    {"growCrack", sym_growCrack},
    {"tearMoreFaces", sym_tearMoreFaces},
    {"merge", sym_merge},
    {"getFEMJIntegralPts", crk_m_sym_getFEMJIntegralPts},
    {"computeFEMJIntegral", crk_m_sym_computeFEMJIntegral},
};
