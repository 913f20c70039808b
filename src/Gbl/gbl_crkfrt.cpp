// The region about a crack front.
#include "Gbl/gbl_crkfrt.h"

#include <vector>

#include "Red/red_each.h"
#include "Red/red.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"

void gbl_crkfrt_region(int count, Edge** edges, Region** region) {
  *region = nullptr;
  if (count <= 0 || edges == nullptr) return;
  // The regions about each front edge.
  std::vector<std::vector<Region*>> about;
  for (int i = 0; i < count; ++i) {
    // The list stays empty for a null edge or one that is no crack front, so such an edge matches
    // nothing below.
    std::vector<Region*> rs;
    Edge* e = edges[i];
    if (e != nullptr && sas_GetDCedge(e) == eFrntBdry) {
      int n = 0;
      red_g_nre(e, &n);
      if (n > 0) {
        rs.resize(std::size_t(n));
        red_g_relist(e, rs.data(), n);
      }
    }
    about.push_back(rs);
  }
  bool any = false;
  for (const std::vector<Region*>& rs : about) any = any || !rs.empty();
  if (!any || red_i_emptydb()) return;
  std::vector<Region*> all;
  // The walker comes back round to the first region.
  red_each<Region>(REGION, [&](Region* r) { all.push_back(r); });
  // The order of the walk decides, not the order of the edges: if the first edge touches a later
  // region and the second an earlier one, the earlier region is given. *region stays null when
  // nothing matches.
  for (Region* r : all) {
    if (red_chk_reg_is_crk(r)) continue;
    for (const std::vector<Region*>& rs : about)
      for (Region* x : rs)
        if (x == r) {
          *region = r;
          return;
        }
  }
}
