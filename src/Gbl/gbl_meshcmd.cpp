// Meshing commands until the automatic meshing is built.
#include "Gbl/gbl_meshcmd.h"

#include "Utl/utl_echo.h"

std::vector<std::string> gbl_meshcmd_calls;

namespace {
int elem_type = 0;
float vol_factor = 0.45f;
}  // namespace

void gbl_set_elemtype(int type) {
  elem_type = type;
  gbl_meshcmd_calls.push_back("gbl_set_elemtype " + std::to_string(type));
}

int gbl_msh_auto() {
  gbl_meshcmd_calls.push_back("gbl_msh_auto");
  utl_echo("gbl_msh_auto: automatic surface meshing is not built yet\n");
  return 0;
}

void msh3d_set_factor(float factor) {
  vol_factor = factor;
  gbl_meshcmd_calls.push_back("msh3d_set_factor " + std::to_string(factor));
}

float msh3d_get_factor() { return vol_factor; }
