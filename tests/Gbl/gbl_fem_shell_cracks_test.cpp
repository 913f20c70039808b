// The crack groups of the export: a penny crack inside a block whose one
// region has no volume mesh, so the block and the crack faces form the
// shell mesh with the crack's node group; a through crack whose front lies
// on the faces of a meshed region, whose elements form the crack's tube.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Gbl/gbl_fem_mesh.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_testing.h"
#include "Odcp/odc.h"
#include "Red/red.h"
#include "Red/red.h"
#include "support/crack_blocks.h"
#include "support/fem_models.h"

namespace {

class FemShellCracks : public kt::GblTest {
 protected:
  void SetUp() override {
    kt::GblTest::SetUp();
    kt::crk_blocks_init();
  }
  void TearDown() override {
    gbl_fem_done();
    gbl_fem_release_shell_node_groups();
    kt::crk_blocks_clear();
    kt::GblTest::TearDown();
  }
};

// The shell nodes on the penny: the block has no volume mesh, so every
// mesh vertex in its plane within its radius is a crack vertex.
std::set<int> penny_nodes(const kt::CrkBlockCrack& c) {
  std::set<int> out;
  for (int i = 0; i < num_shell_nodes; ++i) {
    const FemNode& n = shell_nodes[i];
    if (n.num_inst == 0 || n.kind != 0) continue;
    if (std::fabs(n.x - c.centre.x) < 1e-5f &&
        std::hypot(n.y - c.centre.y, n.z - c.centre.z) <= c.radius + 1e-4f)
      out.insert(i);
  }
  return out;
}

TEST_F(FemShellCracks, PennyCrackFacesGiveOneGroupWithTheirNormals) {
  const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(c.ok);
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  ASSERT_EQ(gbl_fem_initialize(0, 1), 1);
  ASSERT_EQ(num_shell_node_groups, 1);
  const FemShellNodeGroup& g = shell_node_group[0];
  const char* name = OdcPtrResult<const char>(OdcSendMsg(c.crack, "nameOf"));
  int number = -1;
  ASSERT_EQ(std::sscanf(std::strrchr(name, '_') + 1, "%d", &number), 1);
  EXPECT_EQ(std::string(g.name), "crack_nodes_" + std::to_string(number + 1));
  EXPECT_EQ(g.kind, 0);
  // Every node of the crack's mesh faces once, on the crack plane within
  // the penny, with the plane's unit normal.
  const std::set<int> want = penny_nodes(c);
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(std::set<int>(g.nodes, g.nodes + g.num), want);
  EXPECT_EQ(static_cast<size_t>(g.num), want.size());
  for (int i = 0; i < g.num; ++i) {
    ASSERT_GE(g.nodes[i], 0);
    ASSERT_LT(g.nodes[i], num_shell_nodes);
    const FemNode& n = shell_nodes[g.nodes[i]];
    EXPECT_NEAR(n.x, c.centre.x, 1e-5) << g.nodes[i];
    EXPECT_LE(std::hypot(n.y - c.centre.y, n.z - c.centre.z), c.radius + 1e-4) << g.nodes[i];
    EXPECT_NEAR(std::fabs(g.normals[3 * i]), 1.0, 1e-5) << g.nodes[i];
    EXPECT_NEAR(g.normals[3 * i + 1], 0.0, 1e-5);
    EXPECT_NEAR(g.normals[3 * i + 2], 0.0, 1e-5);
  }
  // The node set "crack_nodes" holds the group's nodes in its order.
  bool found = false;
  for (int i = 0; i < num_node_groups; ++i) {
    if (std::strcmp(node_group[i].name, "crack_nodes") != 0) continue;
    found = true;
    EXPECT_EQ(std::vector<int>(node_group[i].list, node_group[i].list + node_group[i].num),
              std::vector<int>(g.nodes, g.nodes + g.num));
    break;
  }
  EXPECT_TRUE(found);

  // A second build replaces the groups.
  gbl_fem_done();
  ASSERT_EQ(gbl_fem_initialize(0, 1), 1);
  EXPECT_EQ(num_shell_node_groups, 1);
  EXPECT_EQ(std::set<int>(shell_node_group[0].nodes, shell_node_group[0].nodes + shell_node_group[0].num),
            want);
}

// The through crack's front edge lies on the faces of both halves; with
// the halves meshed with bricks (B20 when quadratic) each is a tube of the
// crack, named after the crack's number.
TEST_F(FemShellCracks, ThroughCrackFrontMakesItsMeshedRegionsTubes) {
  const kt::CrkBlockCrack c = kt::crk_through_block();
  ASSERT_TRUE(c.ok);
  const std::vector<region_desc*> regions = gbl_fem_sdm_regions();
  ASSERT_EQ(regions.size(), 2u);
  red_setmodel(MSH_MODEL);
  const int meshes[2] = {
      kt::fem_store_mesh(regions[0],
                         kt::fem_box_mesh({{0, 0, 0}, {0.5f, 1, 1}, {1, 2, 2}}, kt::FemSolid::Brick)),
      kt::fem_store_mesh(regions[1],
                         kt::fem_box_mesh({{0.5f, 0, 0}, {1, 1, 1}, {1, 1, 1}}, kt::FemSolid::Brick))};
  red_setmodel(GEO_MODEL);
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  const char* name = OdcPtrResult<const char>(OdcSendMsg(c.crack, "nameOf"));
  int number = -1;
  ASSERT_EQ(std::sscanf(std::strrchr(name, '_') + 1, "%d", &number), 1);
  const std::string tube = "tube_" + std::to_string(number + 1);
  // Linear bricks are no tube elements: the scan stops at the first.
  for (int mode : {1, 0}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(gbl_fem_initialize(mode, 0), 1);
    ASSERT_EQ(num_grp_reg, 2);
    std::vector<const FemIndexList*> sets;
    for (int i = 0; i < num_elem_groups; ++i)
      if (tube == elem_group[i].name) sets.push_back(&elem_group[i]);
    ASSERT_EQ(sets.size(), 2u);
    for (int r = 0; r < 2; ++r) {
      const int k = grp_reg[r] == regions[0] ? 0 : 1;
      EXPECT_EQ(grp_reg[r], regions[size_t(k)]);
      EXPECT_EQ(crk_num_reg[r], number);
      EXPECT_EQ(sets[size_t(r)]->kind, 1);
      std::vector<int> want;
      for (int e = 0; mode == 1 && e < num_elems; ++e)
        if (elem_table[e].msh_num == meshes[k]) want.push_back(e);
      EXPECT_EQ(want.size(), mode == 1 ? size_t(k == 0 ? 4 : 1) : 0u);
      EXPECT_EQ(std::vector<int>(sets[size_t(r)]->list, sets[size_t(r)]->list + sets[size_t(r)]->num), want);
      for (int e : want) EXPECT_EQ(elem_table[e].type, 10);
    }
    gbl_fem_done();
  }
}

}  // namespace
