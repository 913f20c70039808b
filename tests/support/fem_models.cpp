/*
 * Builds five-level box models and fills them with structured volume meshes. fem_boxes makes the
 * topology and picks out one SDM region per box, fem_box_mesh lays a lattice of nodes and cuts its
 * cells into elements, and fem_store_mesh ties a mesh to its region. fem_meshed_boxes runs the
 * three in that order, switching to the MSH model in between because surface nodes are matched to
 * its vertices.
 */
#include "support/fem_models.h"

#include <utility>

#include "Gas/gas.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "support/msh_block_fixtures.h"
#include "support/red_fixtures.h"

namespace kt {

FemModel fem_boxes(const std::vector<FemBoxPlan>& boxes) {
  std::array<std::vector<MbPiecePlan>, 5> plan;
  for (const FemBoxPlan& b : boxes) {
    std::array<MbPiecePlan, 5> lv = mb_block_levels(mb_block_box(b.lo, b.hi, b.n[0], b.n[1], b.n[2]), 0);
    for (size_t k = 0; k < 5; ++k) plan[k].push_back(lv[k]);
  }
  FemModel F;
  F.M = mb_build(plan);
  // Level 1 must hold one region more than there are boxes: two boxes need three. The first is
  // skipped below, so sdm[i] belongs to boxes[i].
  if (!F.M.ok || F.M.lv[1].regions.size() != boxes.size() + 1) return F;
  F.sdm.assign(F.M.lv[1].regions.begin() + 1, F.M.lv[1].regions.end());
  F.mesh.assign(boxes.size(), -1);
  F.ok = true;
  return F;
}

mshMesh3dHandle fem_box_mesh(const FemBoxPlan& b, FemSolid kind) {
  const int nx = b.n[0], ny = b.n[1], nz = b.n[2];
  // Must agree with the number of add calls per cell in the switch below, since the element array
  // is sized from it: a 2 x 1 x 1 box has 12 nodes and 2 bricks, 4 wedges or 12 tetrahedra.
  const int per = kind == FemSolid::Brick ? 1 : kind == FemSolid::Wedge ? 2 : 6;
  mshMesh3dHandle m = mshNewRep((nx + 1) * (ny + 1) * (nz + 1), per * nx * ny * nz);
  for (int k = 0; k <= nz; ++k)
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) {
        _mshMesh3dPt& p = m->coo_nodes[fem_box_node(b, i, j, k)];
        p.x = b.lo.x + (b.hi.x - b.lo.x) * static_cast<float>(i) / static_cast<float>(nx);
        p.y = b.lo.y + (b.hi.y - b.lo.y) * static_cast<float>(j) / static_cast<float>(ny);
        p.z = b.lo.z + (b.hi.z - b.lo.z) * static_cast<float>(k) / static_cast<float>(nz);
        // Interpolation in float can miss the far side by a rounding error; the exact coordinate
        // is set before the vertex lookup, which goes by position.
        if (i == nx) p.x = b.hi.x;
        if (j == ny) p.y = b.hi.y;
        if (k == nz) p.z = b.hi.z;
        bool surface = i == 0 || j == 0 || k == 0 || i == nx || j == ny || k == nz;
        Vertex* v = surface ? red_msh_vertex_at({p.x, p.y, p.z}) : nullptr;
        p.vt_cnt = v != nullptr ? v->cnt : -1;
      }
  int e = 0;
  auto add = [&](std::initializer_list<int> nodes) {
    _mshEl3d& el = m->con_elems[e++];
    el.num_nodes = static_cast<int>(nodes.size());
    int q = 0;
    for (int nd : nodes) el.vec_nodes[q++] = nd;
  };
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const int c[8] = {fem_box_node(b, i, j, k),         fem_box_node(b, i + 1, j, k),
                          fem_box_node(b, i + 1, j + 1, k), fem_box_node(b, i, j + 1, k),
                          fem_box_node(b, i, j, k + 1),     fem_box_node(b, i + 1, j, k + 1),
                          fem_box_node(b, i + 1, j + 1, k + 1), fem_box_node(b, i, j + 1, k + 1)};
        switch (kind) {
          case FemSolid::Brick: add({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]}); break;
          case FemSolid::Wedge:
            add({c[0], c[1], c[2], c[4], c[5], c[6]});
            add({c[0], c[2], c[3], c[4], c[6], c[7]});
            break;
          // Opposite sides of a cell are cut along parallel diagonals (0-2 and 4-6, 0-5 and 3-6,
          // 0-7 and 1-6), so neighbouring cells split the side they share into the same two
          // triangles.
          case FemSolid::Tet:
            // About the diagonal 0-6: (0, a, b, 6) with a, b walking the
            // cycle 1 2 3 7 4 5 of the corners next to it, volumes positive.
            add({c[0], c[1], c[2], c[6]});
            add({c[0], c[2], c[3], c[6]});
            add({c[0], c[3], c[7], c[6]});
            add({c[0], c[7], c[4], c[6]});
            add({c[0], c[4], c[5], c[6]});
            add({c[0], c[5], c[1], c[6]});
            break;
        }
      }
  return m;
}

int fem_store_mesh(Region* sdm, mshMesh3dHandle mesh) {
  int number = -1;
  gas_AddMSH(gasTrue, "junk.jq", mesh, &number);
  sas_sdm_region(SET_FEMDOMAIN_NUM, sas_w(sdm->a_ptr), number);
  return number;
}

FemModel fem_meshed_boxes(const std::vector<FemBoxPlan>& boxes, FemSolid kind) {
  FemModel F = fem_boxes(boxes);
  if (!F.ok) return F;
  // Needed before fem_box_mesh looks up surface vertices; the MSH model is still current on
  // return.
  red_setmodel(MSH_MODEL);
  for (size_t i = 0; i < boxes.size(); ++i) F.mesh[i] = fem_store_mesh(F.sdm[i], fem_box_mesh(boxes[i], kind));
  return F;
}

}  // namespace kt
