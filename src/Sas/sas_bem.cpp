// Boundary-element domain numbering and element edge codes.
#include "Sas/sas_bem.h"

#include "Red/red_ops.h"
#include "Sas/sas.h"

namespace {

// The unbounded region outside the part: its first shell's first face-use
// looks outward.
bool is_outer(Region* r) {
  if (r == nullptr || r->rs_ptr == nullptr) return false;
  Shell* s = r->rs_ptr;
  return s->downptr == FACEUSE && s->dwn.sfu_ptr && s->dwn.sfu_ptr->orientation == OUTSIDE;
}

// The sub-domain region above a mesh region, and its domain number.
int domain_of(Region* r) {
  // Climbs the up links from the mesh region through two levels to the SDM region that carries the
  // number. A missing region, block or link on the way answers 0.
  if (r == nullptr || r->a_ptr == nullptr) return 0;
  auto* sdv = sas_p<Region>(sas_msh_region(GET_M_V_PTR, sas_w(r->a_ptr)));
  if (sdv == nullptr || sdv->a_ptr == nullptr) return 0;
  auto* srg = sas_p<Region>(sas_sdv_region(GET_V_S_PTR, sas_w(sdv->a_ptr)));
  if (srg == nullptr || srg->a_ptr == nullptr) return 0;
  auto* sdm = sas_p<Region>(sas_srg_region(GET_S_D_PTR, sas_w(srg->a_ptr)));
  if (sdm == nullptr || sdm->a_ptr == nullptr) return 0;
  return static_cast<int>(sas_sdm_region(GET_BEMDOMAIN_NUM, sas_w(sdm->a_ptr)));
}

Region* region_of(Faceuse* fu) { return fu && fu->fus_ptr ? fu->fus_ptr->sr_ptr : nullptr; }

}  // namespace

// Works on the SDM model and restores the caller's model at the end. With three regions of which
// the first is the outer one, the others get 1 and 2 and the result is 2.
int sas_zam_NumbRegions() {
  redPushModel();
  red_setmodel(SDM_MODEL);
  int count = 0;
  auto* first = static_cast<Region*>(red_g_b(FIRST, REGION));
  for (Region* r = first; r;) {
    sas_sdm_region(CLR_BEMDOMAIN_NUM, sas_w(r->a_ptr));
    // The old number is cleared on the outer region too, so none survives there from an earlier
    // numbering.
    if (!is_outer(r)) sas_sdm_region(SET_BEMDOMAIN_NUM, sas_w(r->a_ptr), ++count);
    r = static_cast<Region*>(red_g_b(NEXT, REGION));
    if (r == first) break;
  }
  redPopModel();
  return count;
}

int sas_zam_face_reg(Face* F, int* I1, int* I2, Region** R1, Region** R2) {
  red_g_rf(F, R1, R2);
  *I1 = domain_of(*R1);
  *I2 = domain_of(*R2);
  return 1;
}

int sas_bem_GetElemEdgeFracCodes(Face* f, int code[], DSentity* side) {
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(f, &r1, &r2);
  Faceuse* fu = f->ffu_ptr;
  Faceuse* use;
  bool forward;
  // Prefers the face-use on the r2 side and falls back to the r1 side when r2 is an outer region.
  // forward means that the wanted use is the mate of the face's own use.
  if (!is_outer(r2)) {
    forward = region_of(fu) == r1;
  } else {
    if (is_outer(r1)) return 0;
    forward = region_of(fu) == r2;
  }
  use = forward ? fu->fufu_mate_ptr : fu;
  Loopuse* lu = nullptr;
  red_g_lufu(use, FIRST, &lu);
  if (lu == nullptr || lu->downptr != EDGEUSE) return 0;
  int n = 0;
  Edgeuse* first = nullptr;
  red_g_eulu(lu, FIRST, &first);
  for (Edgeuse* eu = first; eu;) {
    // Counting comes before any write, so a face with too many edges leaves code[] and *side as
    // they were.
    if (++n > SAS_BEM_MAX_EDGES) return 0;
    red_g_eulu(lu, NEXT, &eu);
    if (eu == first) break;
  }
  *side = sas_GetDSface(f);
  Edgeuse* eu = first;
  for (int i = 0; i < n; ++i) {
    Edge* e = eu->eue_ptr;
    int c = e && e->a_ptr ? static_cast<int>(sas_edge(GET_FRAC_CODE, sas_w(e->a_ptr))) : 0;
    // Codes read from the face's own use are stored backwards: with n = 4 the first edge's code
    // lands in code[3] and the last one's in code[0].
    code[forward ? i : n - 1 - i] = c;
    red_g_eulu(lu, NEXT, &eu);
  }
  return 1;
}
