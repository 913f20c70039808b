/*
 * Checks that choosing an element loads its geometry, collocation points and potentials into the
 * current-element globals and the point set, and that bad elements are refused. Each case reads a
 * cube fixture into the global field tables, changes the tables or elements where it needs to,
 * calls cd_choose_element or cd_normal_and_edge_at_node and looks at the globals afterwards.
 * Because these globals are shared, the fixture clears the error count after each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "algebra.h"
#include "cd_input.h"
#include "domain.h"
#include "element.h"
#include "errors.h"
#include "flex.h"
#include "material_param.h"
#include "point_set.h"
#include "zam_testing.h"

namespace {

class ZamChooseElement : public zt::QuietTest {
 protected:
  void SetUp() override {
    zt::QuietTest::SetUp();
    set_quarter_point_flag(1, 0.3, 0.25);
  }
  void TearDown() override {
    zt::QuietTest::TearDown();
    error_counts.error_count = 0;
  }
  // Reads a fixture command file (it ends by finishing the domain).
  void load(const char* name) {
    zt::domain_for_reading();
    zt::load_fixture(name);
  }
};

// Outward unit normal of the unit cube's face through point c.
void cube_face_normal(const double* c, double* n) {
  // On a face centre one coordinate is 0 or 1 and the others are 0.5. For (0.5, 0.5, 1) the last
  // differs by 0.5 and gives 2 * 0.5 = 1, the others give 0; a coordinate of 0 gives -1.
  for (int i = 0; i < 3; ++i) n[i] = std::fabs(c[i] - 0.5) > 0.25 ? 2.0 * (c[i] - 0.5) : 0.0;
}

TEST_F(ZamChooseElement, CubeFacesBecomeCurrentWithOutwardNormals) {
  struct Case {
    const char* file;
    int nodes;
    double edge;  // distance to the neighbours in the boundary walk
  };
  // The eight-node faces have mid-side nodes, so the next node along the unit edge is 0.5 away
  // instead of 1.
  for (const Case& c : {Case{"cube.zam", 4, 1.0}, Case{"cube_q8.zam", 8, 0.5}}) {
    SCOPED_TRACE(c.file);
    load(c.file);
    for (int e = 1; e <= 6; ++e) {
      SCOPED_TRACE(e);
      cd_choose_element(e);
      EXPECT_EQ(ce_int.ce_element, e);
      EXPECT_EQ(ce_int.ce_nodes, c.nodes);
      EXPECT_EQ(ps_count(), c.nodes);
      double outward[3];
      cube_face_normal(ce_float.ce_center, outward);
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(ce_float.ce_center[i], field_real.element_centroid[e - 1][i], 1e-12);
        EXPECT_NEAR(ce_float.ce_center_normal[i], outward[i], 1e-12);
      }
      double area = 0.0;
      // The weights at the Gauss points include the surface Jacobian, so their sum is the area of
      // the unit face.
      for (int g = 0; g < ce_int.ce_ngauss; ++g) area += ce_float.ce_gp_wj[g];
      EXPECT_NEAR(area, 1.0, 1e-6);
      for (int s = 1; s <= c.nodes; ++s) {
        double normal[3], edge = 0.0;
        cd_normal_and_edge_at_node(e, s, normal, edge);
        EXPECT_DOUBLE_EQ(edge, c.edge) << "slot " << s;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(normal[i], outward[i], 1e-12) << "slot " << s;
      }
    }
  }
  EXPECT_EQ(error_counts.error_count, 0);
}

TEST_F(ZamChooseElement, CollocationPointsAndPotentialsComeAlong) {
  load("cube.zam");
  const int e = 2;
  field_int1.element_colloc_count[e - 1] = 2;
  const double p[2][3] = {{0.2, 0.3, 1.0}, {0.7, 0.6, 1.0}};
  const double uv[2][2] = {{-0.5, -0.5}, {0.5, 0.5}};
  for (int k = 0; k < 2; ++k) {
    v3_copy(p[k], field_real.colloc_xyz[e - 1][k]);
    v2_copy(uv[k], field_real.colloc_uv[e - 1][k]);
  }
  for (int s = 0; s < 4; ++s) field_laplace_real.use_phi[e - 1][s] = 10.0 * (s + 1);
  cd_choose_element(e);
  // Four corner nodes and the two collocation points set above.
  EXPECT_EQ(ps_count(), 6);
  double xyz[3], uvw[3];
  // A point close to the second collocation point (0.7, 0.6, 1), whose stored parameters are (0.5,
  // 0.5).
  const double near_second[3] = {0.69, 0.61, 1.0};
  ps_find_closest_point(near_second, xyz, uvw);
  EXPECT_EQ(uvw[0], 0.5);
  EXPECT_EQ(ce_float.ce_phi[3], 40.0);
  field_int1.element_colloc_count[e - 1] = 0;
}

TEST_F(ZamChooseElement, BadElementsAreRefused) {
  load("cube.zam");
  cd_choose_element(3);
  printed();
  // The cube's elements are numbered 1 to 6, so 0 and 7 lie just outside on either side.
  cd_choose_element(0);
  cd_choose_element(7);
  EXPECT_EQ(error_counts.error_count, 2);
  // a node count without a family prints its line but counts nothing
  const int five[5] = {1, 2, 3, 4, 5};
  cd_define_element(6, 5, five);
  cd_choose_element(6);
  EXPECT_EQ(error_counts.error_count, 2);
  std::string text = printed();
  EXPECT_NE(text.find(" Unknown element type "), std::string::npos);
  // a node number outside the node table is refused before it is read
  const int bad[4] = {1, 2, 3, 99};
  cd_define_element(6, 4, bad);
  cd_choose_element(6);
  EXPECT_EQ(error_counts.error_count, 3);
  // Element 3 was the last one chosen with success; the refusals leave it current.
  EXPECT_EQ(ce_int.ce_element, 3);
}

void normal_at_collapsed_corner() {
  // Slots 1 and 2 hold the same node, so one of the two edges meeting at slot 2 has no length and
  // their cross product vanishes. The function runs in the child process of the exit test, so the
  // altered element does not reach the parent.
  const int nodes[4] = {1, 1, 3, 2};
  cd_define_element(1, 4, nodes);
  cd_compute_centroids();
  double normal[3], edge = 0.0;
  cd_normal_and_edge_at_node(1, 2, normal, edge);
}

TEST_F(ZamChooseElement, DegenerateNormalAtANodeHaltsTheRun) {
  load("cube.zam");
  // element 1 with its second node moved onto its first: no normal there
  EXPECT_EXIT(normal_at_collapsed_corner(), ::testing::ExitedWithCode(1),
              "ZAM HALTING DUE TO ERRORS");
}

}  // namespace
