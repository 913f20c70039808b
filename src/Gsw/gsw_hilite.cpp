#include "Gsw/gsw_hilite.h"

void gsw_hilite_edges(int count, Edge** edges) {
  (void)count;
  (void)edges;
}
