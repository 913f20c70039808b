#pragma once
// A clean mesher state for one test: a node table made from coordinates,
// every pool, list and tree released at the end.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Msh3D/msh3d.h"
#include "Utl/utl_mem.h"

namespace kt {

struct Msh3DState : ::testing::Test {
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }

  static void reset() {
    Msh3DFaceFreeAll();
    Msh3DPolyFaceFreeAll();
    Msh3DAdjFreeAll();
    Msh3DAdjIniFreeAll();
    Msh3DAdjElemFreeAll();
    Msh3DNodeFreeAll();
    Msh3DRangeFreeAll();
    Msh3DPointFreeAll();
    Msh3DHeapDelete();
    Msh3DOctFreeAll();
    msh3d::vomex_version = 1;
    msh3d::push_version = 0;
    msh3d::tol_inters = 1e-3;
    msh3d::int_offset = 0;
    msh3d::nintnode = 0;
    msh3d::node_alloc = 0;
    msh3d::num_elem_alloced = 0;
    msh3d::adtreeindx = 0;
    for (int k = 0; k < 3; ++k) msh3d::gmin[k] = msh3d::gmax[k] = 0;
  }

  // Node table holding the points (room for `extra` more); returns the count.
  static int nodes(const std::vector<std::vector<double>>& pts, int extra = 0) {
    int n = static_cast<int>(pts.size());
    msh3d::node_alloc = n + extra;
    msh3d::node_list = static_cast<Msh3DBdryNodeList>(
        utl_calloc(static_cast<unsigned>(n + extra), sizeof(Msh3DBdryNodeRec)));
    for (int i = 0; i < n; ++i) {
      msh3d::node_list[i].real_id = i;
      msh3d::node_list[i].active_flag = 1;
      for (int k = 0; k < 3; ++k) msh3d::node_list[i].coord[k] = pts[i][k];
    }
    return n;
  }

  // Registers the face in the faces lists of its nodes.
  static void adjacent(Msh3DBdryFace f) {
    for (int v : f->verts) Msh3DAdjAdd(v, f);
  }
};

}  // namespace kt
