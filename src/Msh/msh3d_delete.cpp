// Deleting the stored volume meshes of subdomain regions.
#include <vector>

#include "Gas/gas.h"
#include "Msh/msh.h"
#include "Msh/msh3d.h"
#include "Sas/sas.h"

namespace {
// The list is built on the first call and shared from then on: msh3d_delete appends to it, and the
// two functions at the end of the file read and empty it.
std::vector<Region*>& calls() {
  static std::vector<Region*> list;
  return list;
}
}  // namespace

int msh3d_delete(Region* r_sdm) {
  // Recorded before the checks, so null regions and regions of other models appear in the list
  // too.
  calls().push_back(r_sdm);
  if (r_sdm == nullptr || r_sdm->a_ptr == nullptr || r_sdm->rm_ptr == nullptr ||
      red_model_level(r_sdm->rm_ptr) != SDM_MODEL)
    return 1;
  const Sas_word blk = sas_w(r_sdm->a_ptr);
  const int num = static_cast<int>(sas_sdm_region(GET_FEMDOMAIN_NUM, blk));
  if (num >= 0) gas_DeleteMSH(num);
  // With -1 stored, the num >= 0 test above skips gas_DeleteMSH if the same region is passed
  // again.
  sas_sdm_region(SET_FEMDOMAIN_NUM, blk, -1);
  auto* r_srg = sas_p<Region>(sas_sdm_region(GET_D_S_PTR, blk));
  auto* r_sdv = r_srg != nullptr && r_srg->a_ptr != nullptr
                    ? sas_p<Region>(sas_srg_region(GET_S_V_PTR, sas_w(r_srg->a_ptr)))
                    : nullptr;
  if (r_sdv != nullptr && r_sdv->a_ptr != nullptr) sas_sdv_region(CLR_MESH_FLAG, sas_w(r_sdv->a_ptr));
  return 1;
}

void msh3d_autodelete() {
  red_setmodel(SDM_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  if (m == nullptr || m->mr_ptr == nullptr) return;
  // The first region is the external free region: it is passed only when
  // it is the model's one region.
  Region* first = m->mr_ptr;
  Region* r = first->mr_next != nullptr ? first->mr_next : first;
  if (r == first) {
    msh3d_delete(first);
    return;
  }
  while (r != nullptr && r != first) {
    // The successor is read before the deletion, so the walk does not depend on r afterwards.
    Region* next = r->mr_next;
    msh3d_delete(r);
    r = next;
  }
}

// A reference to the live list, so later deletions show up in it.
const std::vector<Region*>& msh3d_delete_calls() { return calls(); }

void msh3d_delete_calls_clear() { calls().clear(); }
