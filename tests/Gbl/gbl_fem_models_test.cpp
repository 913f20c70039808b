// The box meshes the finite-element export tests are built on: sound
// elements, surface nodes on the MSH vertices at their positions, boxes
// that touch sharing the first box's vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Gas/gas.h"
#include "Red/red_geo_testing.h"
#include "Sas/sas.h"
#include "support/fem_models.h"
#include "support/mesh_check_volume.h"
#include "support/red_fixtures.h"

namespace {

// The fixture empties the MSH store on both sides of a test, inside the geometry setup and
// teardown, so meshes left by an earlier test can't be found through gas_GetMSH.
class FemModels : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    gas_InitMSH();
  }
  void TearDown() override {
    gas_InitMSH();
    GeoTest::TearDown();
  }
};

// The result is (a x b) . c, six times the tetrahedron's signed volume, so callers divide by 6.
// Corners (0,0,0), (1,0,0), (0,1,0), (0,0,1) give 1, and swapping two nodes gives -1.
double signed_volume(const _mshMesh3d& m, const _mshEl3d& e) {
  const _mshMesh3dPt* p[4];
  for (int i = 0; i < 4; ++i) p[i] = &m.coo_nodes[e.vec_nodes[i]];
  double a[3] = {p[1]->x - p[0]->x, p[1]->y - p[0]->y, p[1]->z - p[0]->z};
  double b[3] = {p[2]->x - p[0]->x, p[2]->y - p[0]->y, p[2]->z - p[0]->z};
  double c[3] = {p[3]->x - p[0]->x, p[3]->y - p[0]->y, p[3]->z - p[0]->z};
  return (a[1] * b[2] - a[2] * b[1]) * c[0] + (a[2] * b[0] - a[0] * b[2]) * c[1] + (a[0] * b[1] - a[1] * b[0]) * c[2];
}

TEST_F(FemModels, BricksWedgesAndTetsFillTheBox) {
  // The plan is low corner, high corner and divisions: 2 * 1 * 3 = 6 cells on 3 * 2 * 4 = 24
  // lattice points. The single division in y leaves no point inside the box.
  const kt::FemBoxPlan box{{0, 0, 0}, {2, 1, 3}, {2, 1, 3}};
  struct Case {
    kt::FemSolid kind;
    // per is the number of elements a cell is cut into, so six cells give 6, 12 or 36 elements.
    int per, nodes;
  } cases[] = {{kt::FemSolid::Brick, 1, 8}, {kt::FemSolid::Wedge, 2, 6}, {kt::FemSolid::Tet, 6, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.per);
    kt::geo_clear();
    kt::geo_init();
    gas_InitMSH();
    kt::FemModel F = kt::fem_meshed_boxes({box}, c.kind);
    ASSERT_TRUE(F.ok);
    mshMesh3dHandle m = nullptr;
    ASSERT_TRUE(gas_GetMSH(F.mesh[0], &m));
    EXPECT_EQ(static_cast<int>(sas_sdm_region(GET_FEMDOMAIN_NUM, sas_w(F.sdm[0]->a_ptr))), F.mesh[0]);
    ASSERT_EQ(m->num_nodes, 3 * 2 * 4);
    ASSERT_EQ(m->num_elems, 6 * c.per);
    // The set reaches the node count only if each node has a vertex and no two nodes share one.
    std::set<int> ids;
    for (int i = 0; i < m->num_nodes; ++i)
      if (m->coo_nodes[i].vt_cnt >= 0) ids.insert(m->coo_nodes[i].vt_cnt);
    EXPECT_EQ(ids.size(), static_cast<size_t>(m->num_nodes));  // every node is on the surface
    EXPECT_EQ(ids.size(), kt::red_level_vertices(4).size());
    for (int e = 0; e < m->num_elems; ++e) EXPECT_EQ(m->con_elems[e].num_nodes, c.nodes);
    if (c.kind == kt::FemSolid::Brick) {
      kt::VolumeCheck chk = kt::check_volume_mesh(*m);
      EXPECT_EQ(chk.error, "");
      EXPECT_EQ(chk.nonpositive, 0);
      EXPECT_NEAR(chk.volume, 6.0, 1e-4);
    }
    if (c.kind == kt::FemSolid::Tet) {
      double v = 0;
      for (int e = 0; e < m->num_elems; ++e) {
        double s = signed_volume(*m, m->con_elems[e]);
        EXPECT_GT(s, 0) << e;
        v += s / 6;
      }
      EXPECT_NEAR(v, 6.0, 1e-4);
    }
  }
}

// An interior lattice point has no vertex; two boxes that touch share
// the first box's vertices on the common side.
TEST_F(FemModels, TouchingBoxesShareTheirSide) {
  // The first box ends at x = 2, where the second begins, and equal divisions make their lattice
  // points coincide there.
  kt::FemModel F = kt::fem_meshed_boxes({{{0, 0, 0}, {2, 2, 2}, {2, 2, 2}}, {{2, 0, 0}, {4, 2, 2}, {2, 2, 2}}},
                                        kt::FemSolid::Brick);
  ASSERT_TRUE(F.ok);
  ASSERT_EQ(F.sdm.size(), 2u);
  mshMesh3dHandle a = nullptr, b = nullptr;
  ASSERT_TRUE(gas_GetMSH(F.mesh[0], &a));
  ASSERT_TRUE(gas_GetMSH(F.mesh[1], &b));
  EXPECT_NE(F.mesh[0], F.mesh[1]);
  const kt::FemBoxPlan pa{{0, 0, 0}, {2, 2, 2}, {2, 2, 2}};
  // With two divisions each way, (1,1,1) is the one lattice point off the surface.
  EXPECT_EQ(a->coo_nodes[kt::fem_box_node(pa, 1, 1, 1)].vt_cnt, -1);
  for (int k = 0; k <= 2; ++k)
    for (int j = 0; j <= 2; ++j) {
      // Both boxes have the same divisions, so pa numbers the nodes of b as well. Index 2 in a and
      // index 0 in b are both x = 2.
      const _mshMesh3dPt& na = a->coo_nodes[kt::fem_box_node(pa, 2, j, k)];
      const _mshMesh3dPt& nb = b->coo_nodes[kt::fem_box_node(pa, 0, j, k)];
      EXPECT_EQ(na.vt_cnt, nb.vt_cnt);
      // Without this check, two nodes that both lack a vertex would pass as shared.
      EXPECT_NE(na.vt_cnt, -1);
      EXPECT_FLOAT_EQ(na.x, nb.x);
    }
}

}  // namespace
