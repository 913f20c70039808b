// "Predict Fatigue Life" of the 3D fracture page: the fatigue life dialog
// opened on the last plotted history.
#include "Ftg/ftg_dialogs.h"
#include "Ftg/ftg_state.h"
#include "Gbl/gbl_crkpage.h"

int gbl_fatig_life() {
  FtgLife(sif_hist_avail, &sif_hist);
  return 1;
}
