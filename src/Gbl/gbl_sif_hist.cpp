// The stress-intensity-factor history store of the fracture page, in a
// file of its own: the program state clears it without pulling the pages
// onto every link line.
#include "Ftg/ftg_state.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_sif_hist.h"
#include "Utl/utl_mem.h"

_SIFHist sif_hist = {0, nullptr, nullptr};
int sif_hist_avail = 0;

// The arrays are freed whenever the store holds them (also when a caller
// of gbl_sif_hist_auto was handed them with the flag left clear).
void gbl_clear_sif_hist() {
  if (sif_hist.x_a) utl_free(sif_hist.x_a);
  if (sif_hist.y_K) utl_free(sif_hist.y_K);
  sif_hist.x_a = nullptr;
  sif_hist.y_K = nullptr;
  sif_hist.n_pts = 0;
  sif_hist_avail = 0;
}
