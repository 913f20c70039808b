// Meshing commands of the batch runs.
#include "Gbl/gbl_meshcmd.h"

#include "Msh/msh_surf.h"
#include "Red/red.h"

std::vector<std::string> gbl_meshcmd_calls;

namespace {
int elem_type = 0;
float vol_factor = 0.45f;
}  // namespace

void gbl_set_elemtype(int type) {
  elem_type = type;
  gbl_meshcmd_calls.push_back("gbl_set_elemtype " + std::to_string(type));
}

namespace {
int mesh_all(int include_retained) {
  redPushModel();
  int type = elem_type;
  int itri = 0;
  msh_automatic(&type, &itri, include_retained);
  redPopModel();
  return 1;
}
}  // namespace

int gbl_get_elemtype() { return elem_type; }

int gbl_msh_auto() {
  gbl_meshcmd_calls.push_back("gbl_msh_auto");
  return mesh_all(0);
}

int gbl_msh_auto_retain() {
  gbl_meshcmd_calls.push_back("gbl_msh_auto_retain");
  return mesh_all(1);
}

void msh3d_set_factor(float factor) {
  vol_factor = factor;
  gbl_meshcmd_calls.push_back("msh3d_set_factor " + std::to_string(factor));
}

float msh3d_get_factor() { return vol_factor; }
