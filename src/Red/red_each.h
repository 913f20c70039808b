#pragma once
// Walks every entity of a kind of the current model in walking order: from
// the first of the database walker until it returns to the first or ends.
#include "Red/red.h"

template <class T, class Fn>
void red_each(Desc_type kind, Fn fn) {
  void* first = red_g_b(FIRST, kind);
  for (void* x = first; x != nullptr;) {
    fn(static_cast<T*>(x));
    x = red_g_b(NEXT, kind);
    if (x == first) break;
  }
}
