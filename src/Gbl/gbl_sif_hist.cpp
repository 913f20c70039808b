// The stress-intensity-factor history: the growth loops that record it are
// not part of this build, so there is never anything to free.
#include "Gbl/gbl_sif_hist.h"

void gbl_clear_sif_hist() {}
