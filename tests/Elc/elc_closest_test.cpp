// The closest point of one element to a query point: node snap, on and
// above a surface, leaving the element, and solids by inversion or on a
// face.
#include <gtest/gtest.h>

#include "Elc/elc.h"
#include "support/mrp_query_form.h"

namespace {

class ElcClosest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { elc_Init(); }
  void TearDown() override { mrpFreeRep(m); }
  elcHandle* m = nullptr;

  // A flat square of side 2 from the origin in z = 0 (x = 1 + r, y = 1 + s).
  void flat_q4() {
    m = qform::make(4, 1, 0, 0);
    const float xy[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    for (int i = 0; i < 4; ++i) m->node_info[i] = {i + 1, {xy[i][0], xy[i][1], 0}};
    qform::set_element(m, 0, 1, 3, {1, 2, 3, 4});
    qform::index(m);
  }

  // The unit cube as one B8 (x = (1 + r) / 2, ...), every node with one value
  // and real_resp 1.
  void unit_b8() {
    m = qform::make(8, 1, 1, 0);
    for (int i = 0; i < 8; ++i) {
      double r, s, t;
      elem_class[9].nat_coord_at_node(i, &r, &s, &t);
      m->node_info[i] = {i + 1, {float((r + 1) / 2), float((s + 1) / 2), float((t + 1) / 2)}};
      m->node_resp[i].node_num = i + 1;
      m->node_resp[i].real_resp = 1;
    }
    qform::set_element(m, 0, 1, 9, {1, 2, 3, 4, 5, 6, 7, 8});
    qform::index(m);
  }
};

TEST_F(ElcClosest, SurfaceSnapsToANodeFindsPointsOnItAndFeetOfPerpendiculars) {
  flat_q4();
  GeoPoint c;
  NatCoord n;
  ASSERT_EQ(ClosestPointOnElement(m, 0, {2, 2, 0}, &c, &n), 4);
  EXPECT_EQ(n.r, 1);
  EXPECT_EQ(n.s, 1);
  EXPECT_EQ(n.t, 0);
  EXPECT_EQ(c.x, 2);
  EXPECT_EQ(c.y, 2);

  ASSERT_EQ(ClosestPointOnElement(m, 0, {1.5f, 0.5f, 0}, &c, &n), 1);
  EXPECT_NEAR(n.r, 0.5, 1e-5);
  EXPECT_NEAR(n.s, -0.5, 1e-5);
  EXPECT_NEAR(c.x, 1.5, 1e-5);

  ASSERT_EQ(ClosestPointOnElement(m, 0, {1, 1, 3}, &c, &n), 2);
  EXPECT_NEAR(n.r, 0, 1e-3);
  EXPECT_NEAR(n.s, 0, 1e-3);
  EXPECT_NEAR(c.x, 1, 1e-3);
  EXPECT_NEAR(c.y, 1, 1e-3);
  EXPECT_EQ(c.z, 0);
}

// Leaving the element a second time: the surface answers 0, the line 1,
// each with the point reached before that exit.
TEST_F(ElcClosest, LeavingTheElementTwiceEndsTheSurfaceSearchWithoutAnswer) {
  flat_q4();
  GeoPoint c;
  NatCoord n;
  EXPECT_EQ(ClosestPointOnElement(m, 0, {10, 1, 0}, &c, &n), 0);
  EXPECT_GT(n.r, 1.0f);
  EXPECT_LT(n.r, 1.0f + 2 * 0.15f);
  EXPECT_NEAR(c.x, 1 + n.r, 1e-5);
  mrpFreeRep(m);

  m = qform::make(2, 1, 0, 0);
  m->node_info[0] = {1, {0, 0, 0}};
  m->node_info[1] = {2, {1, 0, 0}};
  qform::set_element(m, 0, 1, 1, {1, 2});
  qform::index(m);
  ASSERT_EQ(ClosestPointOnEdge(m, 0, {5, 0, 0}, &c, &n), 1);
  EXPECT_NEAR(n.r, 1.1, 1e-5);
  EXPECT_NEAR(c.x, 1.1, 1e-5);
  // A point beside the line: its foot.
  ASSERT_EQ(ClosestPointOnEdge(m, 0, {0.3f, 2, 0}, &c, &n), 1);
  EXPECT_NEAR(n.r, 0.3, 1e-5);
  EXPECT_NEAR(c.y, 0, 1e-6);

  // A line of zero length stops at its start point.
  m->node_info[1].coords = m->node_info[0].coords;
  ASSERT_EQ(ClosestPointOnEdge(m, 0, {0.3f, 2, 0}, &c, &n), 1);
  EXPECT_EQ(n.r, 0.5f);
  EXPECT_EQ(c.x, 0);
}

TEST_F(ElcClosest, SolidInsideByInversionOrOnTheNearestFaceWithResponses) {
  unit_b8();
  GeoPoint c;
  NatCoord n;
  ASSERT_EQ(ClosestPointInElement(m, 0, {0.5f, 0.5f, 0.9f}, &c, &n), 1);
  EXPECT_NEAR(n.r, 0, 1e-5);
  EXPECT_NEAR(n.s, 0, 1e-5);
  EXPECT_NEAR(n.t, 0.8, 1e-5);

  // A point outside: on the face z = 1.
  ASSERT_EQ(ClosestPointInElement(m, 0, {0.5f, 0.5f, 1.2f}, &c, &n), 3);
  EXPECT_NEAR(c.z, 1, 1e-5);
  EXPECT_NEAR(n.t, 1, 1e-4);
  // Beyond an edge: the face point is clamped onto the edge.
  ASSERT_EQ(ClosestPointInElement(m, 0, {0.5f, 1.3f, 1.2f}, &c, &n), 3);
  EXPECT_NEAR(c.y, 1, 1e-5);
  EXPECT_NEAR(c.z, 1, 1e-5);

  m->extrapolate = 1;
  ASSERT_EQ(ClosestPointInElement(m, 0, {0.5f, 0.5f, 0.9f}, &c, &n), 3);
  EXPECT_NEAR(c.x, 0.5, 1e-5);
  EXPECT_NEAR(c.z, 1, 1e-5);
  EXPECT_NEAR(n.t, 1, 1e-4);

  // Without responses at the nodes of z = 1 only the face z = 0 is left.
  for (int i = 0; i < 8; ++i)
    if (m->node_info[i].coords.z == 1) m->node_resp[i].real_resp = 0;
  ASSERT_EQ(ClosestPointInElement(m, 0, {0.5f, 0.5f, 0.9f}, &c, &n), 3);
  EXPECT_NEAR(c.z, 0, 1e-5);
  EXPECT_NEAR(n.t, -1, 1e-4);

  // No face with responses at all its nodes.
  for (int i = 0; i < 8; ++i) m->node_resp[i].real_resp = 0;
  EXPECT_EQ(ClosestPointInElement(m, 0, {0.5f, 0.5f, 0.9f}, &c, &n), 0);
  // A node is still a node.
  EXPECT_EQ(ClosestPointInElement(m, 0, {1, 1, 1}, &c, &n), 4);
}

TEST_F(ElcClosest, ElementsTheClassesCannotTakeAnswerNothing) {
  flat_q4();
  GeoPoint c{7, 7, 7};
  NatCoord n{7, 7, 7};
  m->elem_info[0].elem_type = 7;  // Q8F: no class
  EXPECT_EQ(ClosestPointOnElement(m, 0, {1, 1, 0}, &c, &n), 0);
  m->elem_info[0].elem_type = 5;  // Q8 with four nodes
  EXPECT_EQ(ClosestPointOnElement(m, 0, {1, 1, 0}, &c, &n), 0);
  m->elem_info[0].elem_type = 3;
  m->elem_info[0].connectivity[2] = 4;  // no such node
  EXPECT_EQ(ClosestPointOnElement(m, 0, {1, 1, 0}, &c, &n), 0);
  EXPECT_EQ(c.x, 7);
  EXPECT_EQ(n.r, 7);
}

}  // namespace
