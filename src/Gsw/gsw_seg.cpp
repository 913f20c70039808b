// The display segments: nothing is kept yet, so there is nothing to create
// or empty.
#include "Gsw/gsw_seg.h"

void gsw_Init() {}
void gsw_Reset() {}
