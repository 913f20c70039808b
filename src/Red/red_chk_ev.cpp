// The edges two vertices share: their number, the first and the face of
// its first edge-use. In a file of its own: the modeller links its form
// (at most one edge reported) in its place.
#include <vector>

#include "Red/red_chk.h"

void red_chk_ev(Vertex* v0, Vertex* v1, Edge** e, int* found, Face** f) {
  *e = nullptr;
  *found = 0;
  int n0 = 0, n1 = 0;
  red_g_nev(v0, &n0);
  red_g_nev(v1, &n1);
  std::vector<Edge*> l0(static_cast<size_t>(n0)), l1(static_cast<size_t>(n1)), hits;
  if (n0 > 0) red_g_evlist(v0, l0.data(), n0);
  if (n1 > 0) red_g_evlist(v1, l1.data(), n1);
  for (Edge* x : l0) {
    bool shared = false, seen = false;
    for (Edge* y : l1) shared = shared || y == x;
    for (Edge* y : hits) seen = seen || y == x;
    if (shared && !seen) hits.push_back(x);
  }
  *found = static_cast<int>(hits.size());
  if (hits.empty()) {
    *f = nullptr;
    return;
  }
  *e = hits[0];
  Edgeuse* eu = hits[0]->eeu_ptr;
  *f = eu->upptr == LOOPUSE ? eu->up.eulu_ptr->lufu_ptr->fuf_ptr : nullptr;
}
