// Stand-in used by the Tdg tests only while the window binding and hard
// copy are not linked into kalv_Tdg: the linker takes it only for a symbol
// the library leaves undefined.
#include "Tdg/tdg.h"

void TdgHCPolygon(int, XPoint*, float*, TdgColor*) {}
