#pragma once
// The model used by the model-file tests: the unit cube on the GEO level
// with a second material and a group of two faces.
#include "Gas/gas.h"
#include "Utl/utl_mem.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "support/geo_models.h"

namespace gt_model {

// Resets the program and builds the model; the GEO solid.
inline kt::GeoSolid build_cube() {
  gbl_kalvreset();
  kt::GeoSolid cube = kt::geo_cube({0, 0, 0}, {1, 1, 1});
  int k;
  gasMatProps al = {};
  gas_DefaultMP(&al);
  gas_CopyName(al.name, "alu");
  al.mp_handle->E11 = 70000.0f;
  gas_AddMPs(&al, 0, nullptr, &k);
  gasGroup g = {};
  gas_NewGroup("group_1", &g, &k);
  g.handle->num_face = 2;
  g.handle->faces = static_cast<face_desc**>(utl_calloc(2, sizeof(face_desc*)));
  g.handle->faces[0] = cube.f[1];
  g.handle->faces[1] = cube.f[4];
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  return cube;
}

}  // namespace gt_model
