// The squeeze of two B-spline faces refuses silently and moves the
// interior points of the new net onto the old surfaces.
#include "Red/red_variant.h"

void red_squeezebspl_refused(Red_sqzbspl_refusal) {}
int red_squeezebspl_onto_surfaces() { return 1; }
