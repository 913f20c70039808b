// Display upkeep after a crack was put into the model.
#include "Gbl/gbl_ncl.h"

#include "Gsw/gsw_update.h"

void gbl_ncl_update_display() {
  // The crack changed every level: the five level displays follow.
  for (int level = 0; level < 5; level++) gsw_UpdateDisplayableObject(level);
}
