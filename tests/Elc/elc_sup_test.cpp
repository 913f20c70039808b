// Surface tractions to nodal forces, and address lists.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "Elc/elc.h"
#include "support/mrp_query_form.h"

namespace {

class ElcTraction : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { elc_Init(); }
  // Runs after a failed ASSERT too, so a test leaves its last model to this method. A test that
  // builds a second model must free the first itself.
  void TearDown() override { mrpFreeRep(m); }
  elcHandle* m = nullptr;

  // Nodes with values (tag, TRACT_X, TRACT_Y, TRACT_Z) = (5, t).
  void nodes(std::initializer_list<std::array<float, 3>> xyz, int ne, const float t[3]) {
    int nn = static_cast<int>(xyz.size());
    // The old value of m is overwritten here, not freed. The last two arguments that matter to the
    // tests are the element count ne and the four values held for each node.
    m = qform::make(nn, ne, 4, 0);
    const int codes[4] = {5, 7, 8, 9};
    for (int j = 0; j < 4; ++j) m->node_resp_code[j] = codes[j];
    int i = 0;
    for (const auto& p : xyz) {
      // Node numbers start at 1 while rows start at 0, so node number i + 1 sits in row i. The
      // elements below name nodes by number; force() takes the row.
      m->node_info[i] = {i + 1, {p[0], p[1], p[2]}};
      m->node_resp[i].node_num = i + 1;
      m->node_resp[i].real_resp = 1;
      float v[4] = {5, t[0], t[1], t[2]};
      for (int j = 0; j < 4; ++j) m->node_resp[i].resp_value[j] = v[j];
      ++i;
    }
  }
  // Forces are the last three values of a node, so this finds the newest set after any number of
  // calls: offset 4 when there are 7 values, offset 7 when there are 10.
  const float* force(int node) { return m->node_resp[node].resp_value + m->num_fvs_per_node - 3; }
};

TEST_F(ElcTraction, UniformTractionOnAQuadAndATriangle) {
  const float up[3] = {0, 0, 1};
  nodes({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, 1, up);
  qform::set_element(m, 0, 1, 3, {1, 2, 3, 4});
  qform::index(m);
  ASSERT_EQ(elc_sup_traction_to_force(m), 1);
  ASSERT_EQ(m->num_fvs_per_node, 7);
  EXPECT_EQ(m->node_resp_code[4], 10);
  EXPECT_EQ(m->node_resp_code[5], 11);
  EXPECT_EQ(m->node_resp_code[6], 12);
  // The quad has area 4 and carries traction 1 along z, a total of 4, which its corners share
  // equally at 1 each.
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(force(i)[0], 0, 1e-6);
    EXPECT_NEAR(force(i)[2], 1, 1e-6);
    // The values already stored stay in front of the appended forces.
    EXPECT_EQ(m->node_resp[i].resp_value[0], 5);
  }
  // A second call finds the same tractions and appends three more values.
  ASSERT_EQ(elc_sup_traction_to_force(m), 1);
  ASSERT_EQ(m->num_fvs_per_node, 10);
  EXPECT_EQ(m->node_resp_code[9], 12);
  EXPECT_NEAR(force(2)[2], 1, 1e-6);
  // The next call of nodes() replaces m, so the first model has to be freed before it.
  mrpFreeRep(m);

  // A slanted triangle of area 3 * sqrt(2) / 2 under (1, 2, 3).
  const float t[3] = {1, 2, 3};
  // The edges (3, 0, 0) and (0, 1, 1) have cross product (0, -3, 3), of length 3 * sqrt(2); half
  // of that is the area, about 2.121. Each node takes a third of area times traction, so about
  // 0.707 along x for t[0] = 1.
  nodes({{0, 0, 0}, {3, 0, 0}, {0, 1, 1}}, 1, t);
  qform::set_element(m, 0, 1, 2, {1, 2, 3});
  qform::index(m);
  ASSERT_EQ(elc_sup_traction_to_force(m), 1);
  const double area = 1.5 * std::sqrt(2.0);
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(force(i)[k], area * t[k] / 3, 1e-5);
}

TEST_F(ElcTraction, SharedNodesAccumulateAndOtherElementsAreReportedOnce) {
  const float up[3] = {0, 0, 2};
  nodes({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}}, 3, up);
  qform::set_element(m, 0, 1, 3, {1, 2, 3, 4});
  // A two-node element lies between the two quads. It costs one message, but the quad after it is
  // still integrated and the call still returns 1.
  qform::set_element(m, 1, 2, 1, {2, 5});
  qform::set_element(m, 2, 3, 3, {2, 5, 6, 3});
  qform::index(m);
  testing::internal::CaptureStdout();
  ASSERT_EQ(elc_sup_traction_to_force(m), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "elc_sup_integrate_traction: unhandled element type\n");
  // Each unit square carries 2; its nodes a quarter each.
  EXPECT_NEAR(force(0)[2], 0.5, 1e-6);
  // Row 1 is node 2, a corner of both squares, so it collects 0.5 + 0.5. Row 4 is node 5, which
  // only the second square touches.
  EXPECT_NEAR(force(1)[2], 1.0, 1e-6);
  EXPECT_NEAR(force(4)[2], 0.5, 1e-6);
}

TEST_F(ElcTraction, WithoutTractionCodesNothingChanges) {
  const float up[3] = {0, 0, 1};
  nodes({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 1, up);
  // Replacing 9 leaves the z component of the traction undefined. Two of three components are not
  // enough, and the call returns 0.
  m->node_resp_code[3] = 10;  // 7, 8, 10
  qform::set_element(m, 0, 1, 2, {1, 2, 3});
  qform::index(m);
  testing::internal::CaptureStdout();
  EXPECT_EQ(elc_sup_traction_to_force(m), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "elc_sup_traction_to_force: traction components not defined\n");
  // Still the four original values: no room for forces was added.
  EXPECT_EQ(m->num_fvs_per_node, 4);
}

// A quadrilateral or triangle the classes cannot take (node count, missing
// node) is reported like any other unhandled element.
TEST_F(ElcTraction, MalformedSurfaceElementsAreReportedNotIntegrated) {
  const float up[3] = {0, 0, 1};
  nodes({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, 3, up);
  qform::set_element(m, 0, 1, 3, {1, 2, 3, 4});
  qform::set_element(m, 1, 2, 3, {1, 2, 3});
  qform::set_element(m, 2, 3, 2, {1, 2, 3});
  qform::index(m);
  // Written after index, so it is not translated again. As a position counted from 0, 4 is one
  // past the last of the four nodes.
  m->elem_info[2].connectivity[2] = 4;  // no such node
  testing::internal::CaptureStdout();
  ASSERT_EQ(elc_sup_traction_to_force(m), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "elc_sup_integrate_traction: unhandled element type\n"
            "elc_sup_integrate_traction: unhandled element type\n");
  // Only the well-formed quad contributes; a share from either rejected element would push some
  // node above 1.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(force(i)[2], 1, 1e-6);
}

TEST(ElcAddressList, AddFillsTheFirstHoleAndTrimLeavesOne) {
  char a, b, c, d, e;
  // A null entry marks a free slot.
  char* list[5] = {&a, &b, &c, nullptr, nullptr};
  EXPECT_EQ(elc_sup_inlist(list, nullptr, 3), 0);
  // With a count of 3 and slots 0 to 2 taken, the address goes into slot 3. The array therefore
  // needs one entry more than the count passed. The search with the same count does not look at
  // that extra slot, as the two checks below show.
  elc_sup_addtolist(list, &d, 3);
  EXPECT_EQ(list[3], &d);
  EXPECT_EQ(elc_sup_inlist(list, &d, 4), 1);
  EXPECT_EQ(elc_sup_inlist(list, &d, 3), 0);
  // Removal writes null in place and does not shift the later entries, so the null is then found
  // as a member of the list.
  elc_sup_trimlist(list, &b, 4);
  EXPECT_EQ(list[1], nullptr);
  EXPECT_EQ(elc_sup_inlist(list, nullptr, 4), 1);
  // The hole at slot 1 is taken before the free slot 4 at the end.
  elc_sup_addtolist(list, &e, 4);
  EXPECT_EQ(list[1], &e);
  EXPECT_EQ(list[4], nullptr);
  elc_sup_trimlist(list, &b, 4);  // absent: nothing happens
  for (char* p : {&a, &e, &c, &d}) EXPECT_EQ(elc_sup_inlist(list, p, 4), 1);
  // A full list takes nothing.
  char* full[2] = {&a, &b};
  // A count of 1 opens slots 0 and 1; both are taken, so the address is dropped without notice to
  // the caller.
  elc_sup_addtolist(full, &c, 1);
  EXPECT_EQ(full[0], &a);
  EXPECT_EQ(full[1], &b);
}

}  // namespace
