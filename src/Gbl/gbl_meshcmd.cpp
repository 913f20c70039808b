// The volume mesher's transition factor (the surface meshing commands are
// in gbl_mshsurf.cpp).
#include "Gbl/gbl_meshcmd.h"

#include <string>

namespace {
float vol_factor = 0.45f;
}  // namespace

void msh3d_set_factor(float factor) {
  vol_factor = factor;
  gbl_meshcmd_calls.push_back("msh3d_set_factor " + std::to_string(factor));
}

float msh3d_get_factor() { return vol_factor; }
