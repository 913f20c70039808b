/*
 * Builds small meshes through the cd_ builders, finishes them, and compares the shared tables
 * (field_int1, field_int2, field_real, current_domain and error_counts) with values worked out by
 * hand. Control runs from node and element definitions, through the finish, to the queries and
 * loops that read what it left behind. Node, element and region numbers start at 1 in the calls,
 * while the tables start at 0, so element 7 is row 6. Because the tables are global, a test starts
 * from a cleared domain and must undo what that clearing does not cover.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "domain.h"
#include "errors.h"
#include "material_param.h"
#include "zam_build.h"
#include "zam_testing.h"

namespace {

using zt::node;

class ZamDomain : public zt::QuietTest {
protected:
  void SetUp() override {
    zt::QuietTest::SetUp();
    cd_init_properties();
    cd_clear_domain(0);
  }
  // Finishes the domain and returns the text printed so far. The error argument of
  // cd_finish_domain is dropped, since the tests read error_counts.error_count instead.
  std::string finish() {
    int errors = 0;
    cd_finish_domain(errors);
    return printed();
  }
  // Takes the corners in walk order. A number may be repeated, and the nodes need not be defined
  // yet, because they are looked up later.
  void quad(int e, int a, int b, int c, int d) {
    int nodes[4] = {a, b, c, d};
    cd_define_element(e, 4, nodes);
  }
};

TEST_F(ZamDomain, CoincidentElementsAreMates) {
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(3, 1, 1, 0);
  node(4, 0, 1, 0);
  quad(1, 1, 2, 3, 4);
  // Element 2 is element 1 walked backwards, 5 is another reversed walk and 7 is element 1 started
  // at node 2, so mates must be found whatever the starting node or direction. Element 7 is itself
  // the highest, so its mate is 5.
  quad(2, 1, 4, 3, 2);
  quad(5, 4, 3, 2, 1);
  quad(7, 2, 3, 4, 1);
  finish();
  // four coincident elements: each gets the highest-numbered other one
  EXPECT_EQ(field_int2.element_mate[0], 7);
  EXPECT_EQ(field_int2.element_mate[1], 7);
  EXPECT_EQ(field_int2.element_mate[4], 7);
  EXPECT_EQ(field_int2.element_mate[6], 5);
  EXPECT_TRUE(crack_element(1));
  EXPECT_FALSE(crack_element(3));  // never defined
}

TEST_F(ZamDomain, CrackPairClassifiesFaceAndFrontNodes) {
  // two unit squares side by side; the right one doubled as a crack pair
  // with its own nodes on the crack face away from the left square
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(3, 1, 1, 0);
  node(4, 0, 1, 0);
  node(5, 2, 0, 0);
  node(6, 2, 1, 0);
  node(7, 2, 0, 0);
  node(8, 2, 1, 0);
  quad(1, 1, 2, 3, 4);
  // Nodes 7 and 8 lie exactly on 5 and 6, so elements 2 and 3 cover the same square in opposite
  // directions without sharing all their node numbers. They can only be paired by position.
  quad(2, 2, 5, 6, 3);
  quad(3, 2, 3, 8, 7);
  std::string text = finish();
  EXPECT_EQ(field_int2.element_mate[1], 3);
  EXPECT_EQ(field_int2.element_mate[2], 2);
  // Node 1 is on element 1 alone, and that element has no mate.
  EXPECT_EQ(field_int2.node_class[0], NODE_NONCRACK);
  EXPECT_EQ(field_int2.node_class[1], NODE_TIP);   // on the plain element and both crack elements
  EXPECT_EQ(field_int2.node_class[4], NODE_FACE);  // one crack element, mate node 7
  EXPECT_EQ(field_int2.node_mate[4], 7);
  EXPECT_EQ(field_int2.node_mate[6], 5);
  // The last column counts nodes: faces 5, 6, 7 and 8, tips 2 and 3, and plain nodes 1 and 4,
  // which together make the 8 defined nodes.
  EXPECT_NE(text.find("    1 0 0   4 face               4\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    1 1 1   7 tip                2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    0 0 1   1 noncrack           2\n"), std::string::npos) << text;
}

TEST_F(ZamDomain, GapsInNumberingAndUnusedNodes) {
  node(2, 0, 0, 0);
  node(4, 1, 0, 0);
  node(6, 1, 1, 0);
  node(9, 5, 5, 5);  // on no element
  int tri[3] = {2, 4, 6};
  cd_define_element(3, 3, tri);
  finish();
  // Both totals are the highest number in use, not a count of definitions: four nodes and one
  // element were defined.
  EXPECT_EQ(field_int1.n_nodes, 9);
  EXPECT_EQ(field_int1.n_elements, 3);
  // A use is one node at one place of one element, so a single triangle has three.
  EXPECT_EQ(field_int1.n_uses, 3);
  EXPECT_TRUE(node_in_use(4));
  EXPECT_FALSE(node_in_use(3));
  EXPECT_FALSE(node_in_use(9));
  EXPECT_FALSE(element_in_use(1));
  int cursor = 0, n = 0, visited = 0;
  // The node loop also visits gaps, giving 9 visits for 4 defined nodes. A caller that wants real
  // nodes must test them itself. The cursor returns to 0 at the end.
  cd_init_node_loop(cursor);
  while (cd_next_node(cursor, n)) ++visited;
  EXPECT_EQ(visited, 9);
  EXPECT_EQ(cursor, 0);
  int use = 0, e = 0, s = 0, uses = 0;
  cd_init_use_loop(cursor);
  while (cd_next_use(cursor, use, e, s)) {
    ++uses;
    // A use must lead back to the same node by both routes: the element's node list at place s,
    // and the use's own node entry.
    EXPECT_EQ(field_int1.element_nodes[e - 1][s - 1], field_int1.use_node[use - 1]);
  }
  EXPECT_EQ(uses, 3);
  // Node 6 is the third entry of tri, so its use carries shape number 3.
  cd_find_use(6, 3, use);
  EXPECT_EQ(field_int1.use_shape[use - 1], 3);
  EXPECT_EQ(error_counts.error_count, 0);
  // Node 3 is not on element 3. The lookup answers 0 and counts an error, so the result must be
  // tested before it is used as an index.
  cd_find_use(3, 3, use);
  EXPECT_EQ(use, 0);
  EXPECT_EQ(error_counts.error_count, 1);
}

TEST_F(ZamDomain, BadNodeOnElementCountsTwiceAndGetsNoUse) {
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(3, 1, 1, 0);
  // Node 99 lies beyond the highest defined node, 3, and costs two errors, whereas the gap in the
  // next test costs one. The other three corners still get their uses.
  quad(1, 1, 2, 3, 99);
  std::string text = finish();
  EXPECT_EQ(error_counts.error_count, 2);
  EXPECT_EQ(field_int1.n_uses, 3);
  EXPECT_NE(text.find(" ***** ERROR: node on an element   =    99 in cd_finish_domain"),
            std::string::npos);
}

TEST_F(ZamDomain, UndefinedNodeOnElementIsNamedAndGetsNoUse) {
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(4, 0, 1, 0);  // 3 is a gap in the numbering
  quad(5, 1, 2, 3, 4);
  std::string text = finish();
  EXPECT_EQ(error_counts.error_count, 1);
  EXPECT_TRUE(zt::has(text, " ERROR:  cd_finish_domain, element 5 names node 3, which is not defined"))
      << text;
  EXPECT_EQ(field_int1.n_uses, 3);
  EXPECT_FALSE(node_in_use(3));
  // already reported: refused without a second error
  EXPECT_FALSE(cd_domain_usable());
  EXPECT_EQ(error_counts.error_count, 1);
}

TEST_F(ZamDomain, UsableOnlyWhenEveryElementNamesDefinedNodes) {
  int tri[3] = {1, 2, 3};
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(3, 1, 1, 0);
  node(9, 5, 5, 5);  // on no element
  cd_define_element(1, 3, tri);
  EXPECT_TRUE(cd_domain_usable()) << "an unfinished domain of defined nodes";
  finish();
  EXPECT_TRUE(cd_domain_usable());
  // an element after the finish is checked here, naming element and node
  int late[3] = {1, 2, 7};
  // Node 7 is below the highest number, 9, but was never defined, so a plain range check would let
  // it through.
  cd_define_element(2, 3, late);
  EXPECT_FALSE(cd_domain_usable());
  EXPECT_EQ(error_counts.error_count, 1);
  EXPECT_TRUE(zt::has(printed(), "cd_domain_usable, element 2 names node 7, which is not defined"));
  // clearing the domain forgets the nodes defined before it
  error_counts.error_count = 0;
  cd_clear_domain(0);
  // Node 1 is left out on purpose: its earlier definition must not survive the clearing, though
  // tri still names it.
  node(2, 1, 0, 0);
  node(3, 1, 1, 0);
  cd_define_element(1, 3, tri);
  EXPECT_TRUE(zt::has(finish(), "element 1 names node 1, which is not defined"));
  EXPECT_FALSE(cd_domain_usable());
}

// A cleared domain forgets its elements' region sides and prescribed
// values: the next domain (or the next test in this process) starts empty.
TEST_F(ZamDomain, ClearingForgetsRegionsAndBoundaryValues) {
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(3, 1, 1, 0);
  quad(1, 1, 2, 3, 3);
  cd_element_regions(1, 2, 3);
  cd_simple_bc(1, 2, 3, 4, 7.5);
  // Makes sure that something was stored, so that the zeros below really come from the clearing.
  ASSERT_EQ(field_int2.element_regions[0][1], 3);
  cd_clear_domain(0);
  EXPECT_EQ(field_int2.element_regions[0][0], 0);
  EXPECT_EQ(field_int2.element_regions[0][1], 0);
  EXPECT_EQ(field_int1.bc_kind[0][1][2], 0);
  EXPECT_EQ(field_real.bc_value[0][1][2], 0.0);
}

// Each refused call adds one error and stores nothing: two nodes, two elements, three region calls
// and three boundary values make the 10 counted below.
TEST_F(ZamDomain, BuildersRejectOutOfRangeNumbers) {
  double p[3] = {0, 0, 0};
  int nodes[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  cd_define_node(0, p);
  cd_define_node(100001, p);
  cd_define_element(100001, 4, nodes);
  cd_define_element(1, 9, nodes);
  cd_element_regions(1, 1, 0);  // element 1 was refused
  // This one is accepted although node 1 was never defined. Defining an element does not look its
  // nodes up.
  cd_define_element(1, 4, nodes);
  cd_element_regions(1, 41, 0);
  cd_element_regions(1, 1, -1);
  cd_simple_bc(2, 1, 1, 3, 0.0);
  cd_simple_bc(1, 9, 1, 3, 0.0);
  cd_simple_bc(1, 1, 4, 3, 0.0);
  EXPECT_EQ(error_counts.error_count, 10);
  EXPECT_EQ(field_int1.n_nodes, 0);
  EXPECT_EQ(field_int2.element_regions[0][0], 0);
  // The arguments are element, place on the element, direction, kind and value, so this lands in
  // row [0][1][2] of both tables.
  cd_simple_bc(1, 2, 3, 4, 7.5);
  EXPECT_EQ(field_int1.bc_kind[0][1][2], 4);
  EXPECT_EQ(field_real.bc_value[0][1][2], 7.5);
  int kinds[3] = {3, 4, 8};
  double values[3] = {1, 2, 3};
  // Sets the three directions of one place at once: direction 3 takes kinds[2], which is 8, and
  // direction 2 takes values[1], which is 2.0.
  cd_xyz_bc(1, 4, kinds, values);
  EXPECT_EQ(field_int1.bc_kind[0][3][2], 8);
  EXPECT_EQ(field_real.bc_value[0][3][1], 2.0);
  EXPECT_EQ(error_counts.error_count, 10);
}

TEST_F(ZamDomain, QuadraticElementsAreDemotedOnce) {
  for (int n = 1; n <= 8; ++n) node(n, n, n % 3, 0);
  int q8[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  int t6[6] = {1, 2, 3, 4, 5, 6};
  int t3[3] = {1, 2, 3};
  cd_define_element(1, 8, q8);
  cd_define_element(2, 6, t6);
  cd_define_element(4, 3, t3);
  finish();
  // Demotion drops the mid-side nodes, so the uses must be rebuilt: 8 + 6 + 3 = 17 before, 4 + 3 +
  // 3 = 10 after. The three-node element 4 is the one not changed.
  cd_linear_elements(cd_test_element, 1);
  std::string text = printed();
  EXPECT_NE(text.find("/// ****** COLLAPSING ELEMENTS TO LINEAR *****\n"
                      "        Elements not changed:     1\n"
                      "        Elements demoted:         2\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(field_int1.element_type[0], 40);
  EXPECT_EQ(field_int1.element_node_count[1], 3);
  EXPECT_EQ(field_int1.n_uses, 10);
}

TEST_F(ZamDomain, RegionSidesAndPredicates) {
  for (int n = 1; n <= 4; ++n) node(n, n & 1, n >> 1, 0);
  quad(1, 1, 2, 4, 3);
  quad(2, 1, 2, 4, 3);
  quad(3, 1, 2, 4, 3);
  cd_element_regions(1, 1, 0);
  cd_element_regions(2, 0, 2);
  cd_element_regions(3, 1, 2);
  // With one region on the element, region_el returns it; with two there is no single answer,
  // hence -1 for element 3.
  EXPECT_EQ(region_el(1), 1);
  EXPECT_EQ(region_el(2), 2);
  EXPECT_EQ(region_el(3), -1);
  // The boundary side is the one without a region: side 2 of element 1, and 0 for element 3, whose
  // sides are both taken.
  EXPECT_EQ(cd_get_bc_side(1), 2);
  EXPECT_EQ(cd_get_bc_side(3), 0);
  int a = 0, b = 0;
  // The side that holds the region comes first, the empty one second.
  cd_get_sides(2, a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  // Region 2 is on side 2 of element 3, which gives the negative sign.
  EXPECT_EQ(region_orientation(2, 3), -1.0);
  finish();
  int count = 0;
  EXPECT_TRUE(multiregion_node(1, count));
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(biregion_node(1));
}

TEST_F(ZamDomain, RegionConstants) {
  cd_region_properties(3, 2600.0, 0.3);
  EXPECT_EQ(current_domain.current_region, 3);
  // G = E / (2 (1 + nu)) = 2600 / 2.6 = 1000. The 11.2 below is 16 (1 - nu), and the 1111 modulus
  // is 2G + lambda = 3500.
  EXPECT_DOUBLE_EQ(current_domain.cur_G, 2600.0 / 2.6);
  EXPECT_NEAR(current_domain.c_uik, 1.0 / (11.2 * M_PI * 1000.0), 1e-18);
  EXPECT_DOUBLE_EQ(elasticity(1, 1, 1, 1), 1000.0 * (2.0 + 0.6 / 0.4));
  EXPECT_DOUBLE_EQ(elasticity(1, 2, 1, 2), 1000.0);
  // an undefined region cannot be chosen; the installed one stays
  cd_choose_region(4);
  EXPECT_EQ(current_domain.current_region, 3);
  EXPECT_EQ(error_counts.error_count, 1);
  // density reaches the installed constants only when chosen again
  cd_region_rho(3, 7.8);
  EXPECT_EQ(current_domain.cur_rho, 0.0);
  // Switching to the region that is already current reloads nothing, so the density stays 0. Only
  // cd_choose_region copies the stored value in.
  cd_switch_to_region(3);
  EXPECT_EQ(current_domain.cur_rho, 0.0);
  cd_choose_region(3);
  EXPECT_EQ(current_domain.cur_rho, 7.8);
  cd_region_rho(41, 1.0);
  cd_region_properties(0, 1.0, 0.1);
  EXPECT_EQ(error_counts.error_count, 3);
}

TEST_F(ZamDomain, CollocationPointChecks) {
  cd_region_properties(1, 100.0, 0.2);
  cd_region_properties(2, 300.0, 0.3);
  int nodes[3] = {1, 2, 3};
  cd_define_element(5, 3, nodes);
  cd_element_regions(5, 1, 2);
  field_int2.colloc_region[6][1] = 2;  // point 2 of element 7, collocated in region 2
  field_int2.colloc_type[6][1] = 3;
  cd_choose_region(1);
  // One call each: type and target element go in; the orientation, the result and the region
  // installed afterwards are expected back.
  struct Case {
    int type;
    int target;
    double orientation;
    bool hit;
    int region_after;
  } cases[] = {
      {3, 5, -1.0, true, 2},   // region 2 is side 2 of element 5
      {4, 5, -1.0, false, 1},  // wrong type: no region switch
      {3, 6, 0.0, false, 1},   // element 6 has no region 2
  };
  for (const Case& c : cases) {
    // Starts from region 1 in each case, so that region_after shows what this call alone did. The
    // 9.0 below must be overwritten even on a miss.
    cd_choose_region(1);
    double orientation = 9.0;
    EXPECT_EQ(colloc_element_check(2, 7, c.type, c.target, orientation), c.hit);
    EXPECT_EQ(orientation, c.orientation);
    EXPECT_EQ(current_domain.current_region, c.region_after);
  }
  // Point numbers 9 and 0 yield no orientation and no match, without counting an error.
  EXPECT_EQ(colloc_orientation(9, 7, 5), 0.0);
  EXPECT_FALSE(collocation_check(0, 7, 0));
  EXPECT_EQ(error_counts.error_count, 0);
  // The collocation entries were written straight into the shared tables, so they are zeroed by
  // hand for the tests that follow.
  field_int2.colloc_region[6][1] = field_int2.colloc_type[6][1] = 0;
  field_int2.element_regions[4][0] = field_int2.element_regions[4][1] = 0;
}

TEST_F(ZamDomain, KernelConstantsMatchClosedForms) {
  // E = 1000, nu = 0.25: mu = lambda = 400, so D = 3,840,000 pi, c = 1 / (12 pi)
  cd_region_properties(1, 1000.0, 0.25);
  const double pi = M_PI;
  const double want[12] = {1 / (12 * pi),   1 / (2 * pi),    1 / (2400 * pi), 1 / (4800 * pi),
                           200 / (3 * pi),  100 / (3 * pi),  400 / (3 * pi),  0.0,
                           160000.0,        1 / (2400 * pi), 1 / (4800 * pi), 0.0};
  // The tolerance is relative for large constants and absolute near zero: about 1.6e-7 for 160000,
  // and 1e-12 where the value is 0.
  for (int k = 0; k < 12; ++k)
    EXPECT_NEAR(current_domain.kernel_constants[k], want[k], 1e-12 * (1 + std::fabs(want[k])))
        << "constant " << k + 1;
  // Constants reached by name. With lambda = mu = 400, E(1111) is lambda + 2 mu = 1200, E(1122) is
  // lambda and E(1212) is mu.
  struct Named {
    const char* name;
    double got, want;
  } named[] = {
      {"G", current_domain.cur_G, 400.0},
      {"Uik", current_domain.c_uik, 1 / (16 * pi * 400 * 0.75)},
      {"Pik", current_domain.c_pik, -1 / (8 * pi * 0.75)},
      {"Dijk", current_domain.c_dijk, 1 / (8 * pi * 0.75)},
      {"Sijk", current_domain.c_sijk, 1 / (4 * pi * 0.75)},
      {"Gik", current_domain.c_gik, 1 / (8 * pi * 400)},
      {"lap_g", current_domain.lap_g, 1 / (4 * pi)},
      {"lap_del_h", current_domain.lap_del_h, 1 / (4 * pi)},
      {"E(1111)", elasticity(1, 1, 1, 1), 1200.0},
      {"E(1122)", elasticity(1, 1, 2, 2), 400.0},
      {"E(1212)", elasticity(1, 2, 1, 2), 400.0},
      {"E(1221)", elasticity(1, 2, 2, 1), 400.0},
      {"E(1213)", elasticity(1, 2, 1, 3), 0.0},
  };
  for (const Named& n : named) EXPECT_NEAR(n.got, n.want, 1e-12 * (1 + std::fabs(n.want))) << n.name;
}

TEST_F(ZamDomain, ToleranceFollowsTheBuild) {
  ZamBuild keep = zam_build;
  // The tolerance scales with the largest absolute coordinate, here 4 from x = -4, and not with
  // the width of 5. A factor of 3e-7 therefore gives 1.2e-6.
  node(1, -4, 0, 0);
  node(2, 1, 0, 0);
  node(3, 1, 1, 0);
  int tri[3] = {1, 2, 3};
  cd_define_element(1, 3, tri);
  for (double factor : {3e-7, 3e-8}) {
    zam_build.tol_factor = factor;
    // The same domain is finished twice, and the second finish must pick up the new factor.
    finish();
    EXPECT_DOUBLE_EQ(field_real.domain_tol, 4 * factor);
  }
  // This fixture does not restore zam_build, so the copy is put back by hand.
  zam_build = keep;
  EXPECT_EQ(error_counts.error_count, 0);
}

}  // namespace
