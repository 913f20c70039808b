// Stand-in used by the Tdg tests only while the window binding and hard
// copy are not linked into kalv_Tdg: the linker takes it only for a symbol
// the library leaves undefined.
#include "Tdg/tdg.h"

TdgResources* _TdgGetResources() {
  static TdgResources r = {};
  r.num_levels = r.cur_quantum = 20;
  return &r;
}
