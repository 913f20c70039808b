#pragma once
// Plates of n x n quadrilaterals in the analysis model, for benchmarks that
// run on stored results: one plate at a time, remade only when the size
// changes, on the program initialised as a batch run.
#include "Ait/Ait.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Utl/utl_echo.h"
#include "support/ait_models.h"
#include "support/geo_models.h"

namespace kb {

// True when the plate was (re)made and the caller should store its
// results; the analysis model is then initialised for boundary elements.
inline bool bench_plate(int n) {
  static int built = 0;
  if (built == n) return false;
  if (built != 0) {
    ait_Reset();
    kt::geo_clear();
  }
  batch_run = 1;
  static bool init = false;
  if (!init) {
    gbl_kalvinit();
    init = true;
  }
  kt::ait_plate(n, n);
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  int type = 0;
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  gbl_kalvcurr(CLR_AIT_VALID, 0, 0);
  built = n;
  return true;
}

}  // namespace kb
