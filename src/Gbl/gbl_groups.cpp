// Groups made by the geometry file reader.
#include "Gbl/gbl_groups.h"

#include <cstdio>
#include <string>

#include "Gas/gas.h"
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_state.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mem.h"

int gbl_new_group() {
  int count = 0;
  gas_GetNumGroup(&count);
  const std::string name = "group_" + std::to_string(count + 1);
  gasGroup g{};
  int num = -1;
  if (!gas_NewGroup(name.c_str(), &g, &num)) return 0;
  active_group_num = num;
  return 1;
}

namespace {

bool in_group(const groupHandle* h, const Face* f) {
  for (int i = 0; i < h->num_face; ++i)
    if (h->faces[i] == f) return true;
  return false;
}

}  // namespace

void gbl_add_face_group(_gblFaceCollection* col) {
  if (active_group_num < 0 || col == nullptr || col->num_faces <= 0) return;
  gasGroup g{};
  if (!gas_GetGroup(active_group_num, &g) || g.handle == nullptr) return;
  groupHandle* h = g.handle;
  // Room for every picked face and its mate.
  const unsigned room = unsigned(h->num_face + 2 * col->num_faces);
  h->faces = static_cast<face_desc**>(utl_realloc(h->faces, room * unsigned(sizeof(face_desc*))));
  for (int i = 0; i < col->num_faces; ++i) {
    Face* f = col->face_data[i].face;
    if (f == nullptr) continue;
    if (!in_group(h, f)) h->faces[h->num_face++] = f;
    if (sas_FaceHasMate(f)) {
      Face* mate = sas_GetMateFace(f);
      if (mate != nullptr && !in_group(h, mate)) h->faces[h->num_face++] = mate;
    }
  }
  gbl_kalvcurr(SET_CHANGES_MADE, 0, 0);
}
