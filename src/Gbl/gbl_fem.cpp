#include "Gbl/gbl_femio.h"

void gbl_fem_done() {}
