#pragma once
// Sample exchange records shared by the record tests.
#include <cstring>

#include "Att/cs_mp.h"
#include "Att/msh_mesh.h"

namespace rect {

// Three elements (4, 20 and 1 nodes) over six nodes; every node carries a
// local_id, which is not saved.
inline mshMesh3dHandle sample_mesh() {
  mshMesh3dHandle m = mshNewRep(6, 3);
  const int tet[] = {1, 2, 3, 4};
  m->con_elems[0] = {10, 1, 4, {}};
  std::memcpy(m->con_elems[0].vec_nodes, tet, sizeof tet);
  m->con_elems[1] = {24, 2, 20, {}};
  for (int k = 0; k < 20; ++k) m->con_elems[1].vec_nodes[k] = k % 7;
  m->con_elems[2] = {1, -3, 1, {6}};
  const float xyz[6][3] = {{0, 0, 0},          {1.5f, -2.25e-3f, 3.1415927f},
                           {1e-30f, -1e30f, 7}, {0.1f, 0.2f, 0.3f},
                           {-0.0f, 123456.78f, 2e-8f}, {1, 1, 1}};
  for (int i = 0; i < 6; ++i)
    m->coo_nodes[i] = {i + 9, i == 2 ? -1 : i * 11, xyz[i][0], xyz[i][1], xyz[i][2]};
  return m;
}

inline csHandle* sample_cs() {
  csHandle* c;
  csInit(&c);
  c->type = 2;
  const float v[] = {1, -2, 3.5f, 0.6f, 0.8f, 0, -0.8f, 0.6f, 0, 90, -45, 1e-6f};
  std::memcpy(c->origin, v, 3 * sizeof(float));
  std::memcpy(c->local, v + 3, 6 * sizeof(float));
  std::memcpy(c->rot, v + 9, 3 * sizeof(float));
  c->vec_rot = 1;
  return c;
}

// The defaults with every int set, so that an int read as a float (or the
// other way round) shows.
inline mpHandle* sample_mp() {
  mpHandle* m;
  mpInit(&m);
  m->mat_type = 3;
  m->E22 = 1.23456789e7f;
  m->harden_num = -2;
  m->CTOAc2_Init = 5.5f;
  m->enthalpy = -1e-3f;
  m->ref_mat = 4;
  m->cs_num = 7;
  return m;
}

}  // namespace rect
