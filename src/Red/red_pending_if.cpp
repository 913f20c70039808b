// Until interfaces are built: none is added or deleted.
#include "Red/red_intf.h"

// Answers the interface operations without touching the model: red_d_sdmregion reports success,
// the others report 0, and the two that would add a face also set *face to null.
int red_d_gintf(Face*) { return 0; }
int red_d_dintf(Face*) { return 0; }
int red_d_hgintf(Face*, int) { return 0; }
int red_d_hdintf(Face*) { return 0; }
int red_d_gf(Face*) { return 0; }
int red_d_sdmregion(Region*) { return 1; }
int red_a_gintf(double, Geo_type, Tplgy_pts*, Intrp_pts*, Region*, Face** face, int, int*, Edge**,
                int*, Vertex**) {
  *face = nullptr;
  return 0;
}
int red_a_dintf(double, Geo_type, Tplgy_pts*, Intrp_pts*, Region*, Face** face, int, int*, Edge**,
                int*, Vertex**) {
  *face = nullptr;
  return 0;
}
