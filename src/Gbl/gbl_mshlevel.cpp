// Walking one model level, and the availability of the meshing pages.
#include "Gbl/gbl_mshlevel.h"

#include <cstdint>

#include "Dgb/dgb_message.h"
#include "Gbl/gbl_state.h"

// Collects the entities of one model level into a list and gives the meshing pages their shared
// availability test, page entry and question box. The walk is finished before the list is
// returned, so callers loop over the list and not over the live model.
std::vector<void*> gbl_msh_level_all(int model, Desc_type kind) {
  std::vector<void*> all;
  redPushModel();
  red_setmodel(static_cast<M_sub_type>(model));
  void* first = red_i_emptydb() ? nullptr : red_g_b(FIRST, kind);
  for (void* p = first; p != nullptr;) {
    all.push_back(p);
    p = red_g_b(NEXT, kind);
    // The walk may come back to its first entity instead of ending in null; both end the loop.
    if (p == first) break;
  }
  redPopModel();
  return all;
}

int gbl_msh_avail_common() {
  for (int t : {TST_EMPTY_DATABASE, TST_OPEN_MODEL, TST_GEO_DNGEDGES, TST_GEO_DNGFACES,
                TST_SDM_DNGEDGES, TST_SDM_DNGFACES, TST_SRG_DNGEDGES})
    if (gbl_kalvcurr(t, 0, 0) == 1) return 0;
  return 1;
}

void gbl_msh_enter_page(int level, int surftype, int page) {
  gbl_kalvcurr(SET_HCHY_LEVEL, level, 0);
  gbl_kalvcurr(SET_SURFTYPE, surftype, 0);
  gbl_kalvcurr(SET_ACTIVE_PAGE, page, 0);
}

int gbl_msh_confirm(const char* question) {
  const char* text[] = {question, nullptr};
  const char* buttons[] = {"Ok", "Cancel", nullptr};
  return DgbBlockingMessage(text, buttons) == 0 ? 1 : 0;
}
