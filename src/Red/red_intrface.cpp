// The net builder of interior surfaces, which declines until the crack
// insertion builds nets.
#include "Red/red_editops.h"

int red_gen_bsplintrface(int, Vertex**, Edge**, int*, int*, int[4], GeoPoint*, int, int,
                         Tplgy_pts* vts, Intrp_pts* pts) {
  vts->points = nullptr;
  pts->points = nullptr;
  return 0;
}
