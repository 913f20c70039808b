#pragma once
// What the meshing pages share: the entities of one model level in walk
// order, the redraw of the mesh level, and the test that a meshing page's
// options may be used.
#include <vector>

#include "Red/red.h"

// The entities of the kind (REGION, FACE, EDGE, VERTEX) of the model level
// (GEO_MODEL .. MSH_MODEL) in the order of the level's walk; the current
// model is kept.
std::vector<void*> gbl_msh_level_all(int model, Desc_type kind);
template <class T>
std::vector<T*> gbl_msh_level(int model, Desc_type kind) {
  std::vector<T*> out;
  for (void* p : gbl_msh_level_all(model, kind)) out.push_back(static_cast<T*>(p));
  return out;
}

// 1 unless the database is empty, the model open, or the geometry or
// sub-domain levels have dangling edges or faces or the subregion level
// dangling edges.
int gbl_msh_avail_common();

// The hierarchy level, surface pick level and active page set at once
// through the state dispatcher.
void gbl_msh_enter_page(int level, int surftype, int page);

// Asks the question with "Ok" and "Cancel": 1 only for "Ok" (a box closed
// without a button changes nothing either).
int gbl_msh_confirm(const char* question);
