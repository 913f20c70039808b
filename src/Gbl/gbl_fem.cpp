// The finite-element export data: none are built yet, so freeing them
// finds nothing.
#include "Gbl/gbl_femio.h"

void gbl_fem_done() {}
