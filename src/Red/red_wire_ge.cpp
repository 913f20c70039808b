// Wire edges made at the GEO level and carried down (the modeller builds
// its own, which stays on its one level).
#include <cstdint>

#include "Red/red_intf.h"
#include "Red/red_genadd.h"
#include "Red/red_upkeep.h"
#include "Red/red_wire.h"
#include "Sas/sas_msg.h"

int red_a_nm_ge(int /*level*/, Region* r, int found[2], int n_pts, Map_pnt* pts, Vertex** v0,
                Vertex** v1, Edge** newe) {
  red_setmodel(GEO_MODEL);
  if (n_pts < 2 || r == nullptr) return 0;
  if (!red_a_nmanif_e(0, r, found, n_pts, pts, v0, v1, newe)) return 0;
  Edge* e = *newe;
  red_sas_msg(EDGE, 0, MAKE_GEO_EDGE, e->a_ptr, 0, 0, 0);
  Vertex* v[2] = {*v0, *v1};
  for (int i = 0; i < 2; ++i)
    if (!found[i]) red_sas_msg(VERTEX, 0, MAKE_GEO_VERTEX, v[i]->a_ptr, 0, 0, 0);
  red_set_nm_egeom(e, n_pts, pts);
  red_d_sdmregion(r);
  auto* sdm_r =
      reinterpret_cast<Region*>(red_sas_msg(REGION, GEO_MODEL, GET_G_D_PTR, r->a_ptr, 0, 0, 0));
  const int ok = red_a_nm_hde(SDM_MODEL - GEO_MODEL, sdm_r, found, n_pts, pts, *v0, *v1, e);
  red_setmodel(GEO_MODEL);
  return ok == 1 ? 1 : 0;
}
