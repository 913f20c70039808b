// Display upkeep after the cracks of the geometry level changed.
#include "Gbl/gbl_ncl.h"

#include <initializer_list>

#include "Err/err.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_defseg.h"
#include "Gsw/gsw_update.h"

namespace {
int state(int msg) { return gbl_kalvcurr(msg, 0, 0); }
}  // namespace

void UpdateCrackDisplay() {
  // The geometry and subdomain views and the crack feature view. Outside
  // an open default segment the geometry view and the crack view are built
  // anew: the cracks changed, and an update alone would show them as they
  // were.
  gsw_ResetFeatures();
  if (gsw_tst_defsegopen()) {
    for (int object : {0, 1, 5}) gsw_UpdateDisplayableObject(object);
  } else {
    gsw_BuildDisplayableObject(0);
    gsw_UpdateDisplayableObject(1);
    gsw_BuildDisplayableObject(5);
  }
  state(gbl_chk_homogfaces(0) ? CLR_GEO_DNGEDGES : SET_GEO_DNGEDGES);
}

int gbl_update_homog_data() {
  if (state(TST_EMPTY_DATABASE)) return 0;
  int ok = 1;
  if (gbl_chk_homogfaces(0)) {
    state(CLR_GEO_DNGEDGES);
  } else {
    state(SET_GEO_DNGEDGES);
    err_assert_error(ERR_INFORMATION, "NOT_HOMOGFACES", nullptr, ERR_NO_PARAM);
    ok = 0;
  }
  if (gbl_chk_homogregions(0)) {
    state(CLR_GEO_DNGFACES);
  } else {
    state(SET_GEO_DNGFACES);
    if (!state(TST_SHELL_TOPOLOGY)) {
      err_assert_error(ERR_INFORMATION, "NOT_HOMOGREGNS", nullptr, ERR_NO_PARAM);
      ok = 0;
    }
  }
  return ok;
}

void gbl_ncl_update_display() {
  UpdateCrackDisplay();
  gbl_update_homog_data();
}
