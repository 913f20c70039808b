// Collector prototypes of the meshing pages.
#include "Col/col_picks_msh.h"

