// The modeller's wire edge: made on its one geometry level, its geometry
// through the points; fewer than two points are refused with a message.
#include <cstdio>

#include "Red/red_genadd.h"
#include "Red/red_upkeep.h"
#include "Red/red_wire.h"
#include "Sas/sas_msg.h"

int red_a_nm_ge(int /*level*/, Region* r, int found[2], int n_pts, Map_pnt* pts, Vertex** v0,
                Vertex** v1, Edge** newe) {
  red_setmodel(GEO_MODEL);
  if (n_pts < 2) {
    std::printf("Insufficient points defined to create edge.\n");
    return 0;
  }
  if (r == nullptr || !red_a_nmanif_e(0, r, found, n_pts, pts, v0, v1, newe)) return 0;
  Edge* e = *newe;
  red_sas_msg(EDGE, 0, MAKE_GEO_EDGE, e->a_ptr, 0, 0, 0);
  Vertex* v[2] = {*v0, *v1};
  for (int i = 0; i < 2; ++i)
    if (!found[i]) red_sas_msg(VERTEX, 0, MAKE_GEO_VERTEX, v[i]->a_ptr, 0, 0, 0);
  red_set_nm_egeom(e, n_pts, pts);
  return 1;
}
