#pragma once
// Frees what a test put in a context's display list: the given segments,
// the default structures and the reference list itself.
#include "Tdg/tdg.h"
#include "Utl/utl_mem.h"

#include <initializer_list>

inline void tdg_free_list(TdgContext* c, std::initializer_list<TdgSegment> segs = {}) {
  for (TdgSegment s : segs) TdgFreeSegment(c, s);
  for (TdgXStructNode* n = c->struct_head; n;) {
    TdgXStructNode* next = n->next;
    TdgXStructClear(reinterpret_cast<TdgXStructRef*>(n));
    utl_free(n);
    n = next;
  }
  c->struct_head = nullptr;
}
