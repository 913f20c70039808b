// The modeller's adjacency of two faces met by a line through a shell:
// they are adjacent when they share a vertex (2 for a face and its own
// crack mate).
#include <algorithm>
#include <vector>

#include "Red/red_chk.h"
#include "Red/red_geom.h"
#include "Red/red_ops.h"

int red_sup_IsFaceAdj(Face* face, Face* adj_face) {
  if (red_face_is_crack(face) && red_face_crack_mate(face) == adj_face) return 2;
  int na = 0, nb = 0;
  red_g_nvf(face, &na);
  red_g_nvf(adj_face, &nb);
  std::vector<Vertex*> a(static_cast<size_t>(na)), b(static_cast<size_t>(nb));
  if (na > 0) red_g_vflist(face, a.data(), na);
  if (nb > 0) red_g_vflist(adj_face, b.data(), nb);
  for (Vertex* y : b)
    if (std::find(a.begin(), a.end(), y) != a.end()) return 1;
  return 0;
}
