// The analysis model interface.
#include "Ait/ait.h"

int AitGetMateElements(elcElemInfo*, int*, elcElemInfo*, int*) { return 0; }

void ait_Reset() {}
