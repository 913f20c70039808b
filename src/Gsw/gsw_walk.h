#pragma once
// Walks of the topology for the model display.
#include "Gsw/gsw_tdgfwd.h"
#include "Red/red.h"
#include "Sas/sas.h"

namespace gsw_local {

// Calls fn with every entity of the kind in the current model: from the
// first of the walk until it returns to the first or ends.
template <class T, class Fn>
void ForEach(Desc_type kind, Fn fn) {
  void* first = red_g_b(FIRST, kind);
  for (void* x = first; x != nullptr;) {
    fn(static_cast<T*>(x));
    x = red_g_b(NEXT, kind);
    if (x == first) break;
  }
}

// The position of a vertex.
TdgVertex VertexXyz(Vertex* v);

// 1 when there is no model (the program state says so).
int NoModel();

}  // namespace gsw_local
