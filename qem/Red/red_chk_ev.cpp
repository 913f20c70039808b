// The modeller's test whether an edge joins two vertices: the first such
// edge found among the uses of the first vertex (found is 0 or 1), and the
// face of its first edge-use when that lies in a loop.
#include "Red/red_chk.h"

void red_chk_ev(Vertex* v0, Vertex* v1, Edge** e, int* found, Face** f) {
  *found = 0;
  *e = nullptr;
  *f = nullptr;
  Vertexuse* first = v0->vvu_ptr;
  Vertexuse* vu = first;
  while (vu != nullptr) {
    if (vu->upptr == EDGEUSE && vu->up.vueu_ptr != nullptr) {
      Edge* x = vu->up.vueu_ptr->eue_ptr;
      Edgeuse* eu = x->eeu_ptr;
      Vertex* other = eu->euvu_ptr->vuv_ptr;
      if (other == v0 && eu->eueu_mate_ptr != nullptr) other = eu->eueu_mate_ptr->euvu_ptr->vuv_ptr;
      if (other == v1) {
        *e = x;
        *found = 1;
        break;
      }
    }
    vu = vu->vu_next;
    if (vu == first) break;
  }
  if (*found == 0) return;
  Edgeuse* eu = (*e)->eeu_ptr;
  if (eu->upptr == LOOPUSE) *f = eu->up.eulu_ptr->lufu_ptr->fuf_ptr;
}
