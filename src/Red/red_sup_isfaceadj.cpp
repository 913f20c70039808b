// Whether two faces are adjacent for the crossing count of a line through
// a shell: they share an edge. In a file of its own: the modeller links
// its form (a shared vertex suffices) in its place.
#include <vector>

#include "Red/red_geom.h"
#include "Red/red_ops.h"

int red_sup_IsFaceAdj(Face* face, Face* adj_face) {
  int na = 0, nb = 0;
  red_g_nef(face, &na);
  red_g_nef(adj_face, &nb);
  std::vector<Edge*> a(static_cast<size_t>(na)), b(static_cast<size_t>(nb));
  if (na > 0) red_g_eflist(face, a.data(), na);
  if (nb > 0) red_g_eflist(adj_face, b.data(), nb);
  for (Edge* x : a)
    for (Edge* y : b)
      if (x == y) return 1;
  return 0;
}
