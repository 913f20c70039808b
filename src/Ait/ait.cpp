// Crack mates of result-mesh elements (the element library's hook).
#include "Ait/Ait.h"

int AitGetMateElements(elcElemInfo*, int*, elcElemInfo*, int*) { return 0; }
