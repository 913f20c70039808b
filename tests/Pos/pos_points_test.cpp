// Element-node records, point interpolation, node averages and line plots
// on boundary-element results with linear fields.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Ait/Ait.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Pos/pos_bem.h"
#include "Pos/pos_points.h"
#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"
#include "support/ait_models.h"
#include "support/pos_results.h"

namespace {

// Each test runs on a fresh result mesh made by kt::pos_result_mesh from the suite's parameter, 0
// or 1. The stored values come from linear fields, so a right interpolation gives the field's own
// value at a point and the tests can compare against expected() there.
class PosPoints : public kt::AitTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    kt::AitTest::SetUp();
    ASSERT_TRUE(kt::pos_result_mesh(GetParam()));
  }
  // The record the fields give at p.
  static void expected(const float p[3], float want[25]) {
    // The element field fills 18 values but the record takes the first 17, so element value k sits
    // in slot 3 + k: the opening, value 16, lands in slot 19. Slot 20 is the length of the first
    // three values. Slots 21 to 24 stay 0, so a caller that wants the query coordinates in 22 to
    // 24 compares them with the point itself.
    float u[3], v[18];
    kt::pos_node_field(p, u);
    kt::pos_elem_field(p, v);
    for (int k = 0; k < 25; ++k) want[k] = 0.0f;
    for (int k = 0; k < 3; ++k) want[k] = u[k];
    for (int k = 0; k < 17; ++k) want[3 + k] = v[k];
    want[20] = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  }
  // Matches x and y within 1e-5 and ignores z; the result is null when no mesh vertex is there, so
  // callers must test it.
  static Vertex* vertex_at(float x, float y) {
    for (Vertex* v : kt::ait_mesh_vertices()) {
      const GeoPoint p = kt::ait_xyz(v);
      if (std::fabs(p.x - x) < 1e-5f && std::fabs(p.y - y) < 1e-5f) return v;
    }
    return nullptr;
  }
};

TEST_P(PosPoints, PointValuesAreExactOnTheElements) {
  // The points lie on both sides of x = 1, so both elements have to answer, and 0.999 and 1.05
  // come close to the border between them.
  const float pts[][3] = {{0.25f, 0.5f, 0}, {0.7f, 0.2f, 0}, {0.999f, 0.9f, 0},
                          {1.2f, 0.3f, 0},  {1.5f, 0.1f, 0}, {1.05f, 0.9f, 0}};
  for (const auto& p : pts) {
    float val[25], want[25];
    int codes[25];
    ASSERT_EQ(pos_InterpPtVal(0, p, nullptr, val, codes, 0), 1) << p[0] << " " << p[1];
    expected(p, want);
    for (int k = 0; k < 22; ++k) EXPECT_NEAR(val[k], want[k], 1e-4f) << "slot " << k << " at " << p[0];
    // The query point itself, not interpolated node coordinates.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(val[22 + k], p[k]);
    for (int k = 0; k < 25; ++k) EXPECT_EQ(codes[k], posBEM_CODE[k]);
    EXPECT_EQ(codes[22], X_COORD);
    EXPECT_EQ(codes[20], USUM);
  }
}

TEST_P(PosPoints, PointQueriesThatFail) {
  float val[25];
  int codes[25];
  for (float& v : val) v = 7.0f;
  const float far[3] = {40.0f, 40.0f, 0.0f};
  EXPECT_EQ(pos_InterpPtVal(0, far, nullptr, val, codes, 0), 0);
  EXPECT_EQ(val[0], 7.0f);  // left as it was
  const float in[3] = {0.5f, 0.5f, 0.0f};
  int type = 3;
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  EXPECT_EQ(pos_InterpPtVal(0, in, nullptr, val, codes, 0), 0);
  EXPECT_EQ(pos_ExtractElemNdVal(1, 1, 0, val, codes), 0);
  // The type goes back to 0 first, so that the last query can fail just from the cleared validity
  // and not from the analysis type.
  type = 0;
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  gbl_kalvcurr(CLR_AIT_VALID, 0, 0);
  EXPECT_EQ(pos_InterpPtVal(0, in, nullptr, val, codes, 0), 0);
}

TEST_P(PosPoints, ElementNodeRecords) {
  for (int e = 1; e <= ait_num_elements; ++e) {
    int num = 0, connec[20];
    ASSERT_EQ(AitGetConnectivity(e, &num, connec), AIT_OK);
    for (int j = 0; j < num; ++j) {
      Ait3DVect c{};
      AitGetCoord(connec[j], &c);
      const float p[3] = {c.x, c.y, c.z};
      float val[25], want[25];
      int codes[25];
      ASSERT_EQ(pos_ExtractElemNdVal(e, connec[j], j, val, codes), 1);
      expected(p, want);
      for (int k = 0; k < 21; ++k) EXPECT_NEAR(val[k], want[k], 1e-5f) << k;
      for (int k = 0; k < 22; ++k) EXPECT_EQ(codes[k], posBEM_CODE[k]);
      // Unlike a point query, an element-node record carries no coordinates: its last three codes
      // say that the slots hold no response.
      for (int k = 22; k < 25; ++k) EXPECT_EQ(codes[k], NO_RESP);
    }
  }
  // A node the element does not have, an element out of range.
  float val[25];
  int codes[25];
  EXPECT_EQ(pos_ExtractElemNdVal(ait_num_elements + 1, 1, 0, val, codes), 0);
  // The element exists here; it is the position within it, 25, that is out of range.
  EXPECT_EQ(pos_ExtractElemNdVal(1, 1, 25, val, codes), 0);
}

TEST_P(PosPoints, MissingElementResponsesReadAsZeros) {
  kt::PosHiddenElemResponses hide(1);
  elcElemInfo el = aitElc->elem_info[1];
  ASSERT_EQ(el.elem_num, 1);
  double table[POS_MAX_ELEM_NODES][POS_MAX_NODE_VALUES];
  int n = 0;
  // The request is for 3 node values and 18 element values, so each row of the table fills columns
  // 0 to 20. The call still succeeds without element responses: the node values are real and the
  // other 18 columns read 0.
  ASSERT_EQ(pos_GetElemNodeResp(el, &n, table, 3, 18), 1);
  ASSERT_EQ(n, el.num_nodes);
  for (int i = 0; i < n; ++i) {
    Ait3DVect c{};
    AitGetCoord(el.connectivity[i], &c);
    const float p[3] = {c.x, c.y, c.z};
    float u[3];
    kt::pos_node_field(p, u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(table[i][k], u[k], 1e-6);
    for (int k = 3; k < 21; ++k) EXPECT_EQ(table[i][k], 0.0);
  }
  // Too many values, too many nodes.
  EXPECT_EQ(pos_GetElemNodeResp(el, &n, table, 20, 6), 0);
}

TEST_P(PosPoints, NodeAverages) {
  // The node at (1, 0) is shared by both elements; give the triangle's
  // values there an offset so the average shows the divisor.
  Vertex* vt = vertex_at(1.0f, 0.0f);
  ASSERT_NE(vt, nullptr);
  const int nd = kt::ait_vertex_node(vt);
  const int tri = 2;
  const int j = AitGetElemNodeNum(tri, nd);
  ASSERT_GE(j, 0);
  const float p[3] = {1.0f, 0.0f, 0.0f};
  float v[18];
  kt::pos_elem_field(p, v);
  // With two elements at the node, a mean shows half the offset, want + 5, and a plain sum shows 2
  // * want + 10, so the expected number tells which divisor was used.
  for (float& x : v) x += 10.0f;
  int slots[18];
  for (int k = 0; k < 18; ++k) slots[k] = k;
  ASSERT_EQ(AitDefineElemResponse(tri, j, 18, slots, v), AIT_OK);

  float want[25];
  expected(p, want);
  for (int round = 0; round < 2; ++round) {  // the same twice in a row
    float val[25], xyz[3];
    int codes[25], node = 0;
    ASSERT_EQ(pos_AvgNodeData(vt, xyz, &node, val, codes), 1);
    EXPECT_EQ(node, nd);
    EXPECT_FLOAT_EQ(xyz[0], 1.0f);
    // The offset went into element values alone, so the three node values and their length in slot
    // 20 must not change.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(val[k], want[k], 1e-5f);
    for (int k = 3; k < 19; ++k) EXPECT_NEAR(val[k], want[k] + 5.0f, 1e-4f) << k;
    // No element on a crack face: the opening stays the plain sum.
    EXPECT_EQ(codes[19], COD);
    EXPECT_NEAR(val[19], 2.0f * want[19] + 10.0f, 1e-4f);
    EXPECT_NEAR(val[20], want[20], 1e-5f);
  }
  // With the triangle on a crack face the opening is averaged over it
  // alone, every other value still over both elements.
  Face* tri_face = AitGetElemParentFace(tri);
  ASSERT_NE(tri_face, nullptr);
  // The crack mark changes the divisor of slot 19, not its sum: both elements are still added and
  // the total is divided by the number of them on crack faces. One marked face gives (2 * want +
  // 10) / 1, two give (2 * want + 10) / 2 = want + 5. Slot 10 is read as a control and keeps the
  // divisor 2 throughout.
  sas_SetDCface(tri_face, 1);
  {
    float val[25], xyz[3];
    int codes[25], node = 0;
    ASSERT_EQ(pos_AvgNodeData(vt, xyz, &node, val, codes), 1);
    EXPECT_NEAR(val[19], 2.0f * want[19] + 10.0f, 1e-4f);
    EXPECT_NEAR(val[10], want[10] + 5.0f, 1e-4f);
  }
  // Both on crack faces: the opening over both.
  Face* quad_face = AitGetElemParentFace(1);
  ASSERT_NE(quad_face, nullptr);
  sas_SetDCface(quad_face, 1);
  {
    float val[25], xyz[3];
    int codes[25], node = 0;
    ASSERT_EQ(pos_AvgNodeData(vt, xyz, &node, val, codes), 1);
    EXPECT_NEAR(val[19], want[19] + 5.0f, 1e-4f);
    EXPECT_NEAR(val[10], want[10] + 5.0f, 1e-4f);
  }
  sas_SetDCface(quad_face, 0);
  sas_SetDCface(tri_face, 0);
  // One element without element responses fails the whole average.
  kt::PosHiddenElemResponses hide(1);
  float val[25], xyz[3];
  int codes[25], node = 0;
  EXPECT_EQ(pos_AvgNodeData(vt, xyz, &node, val, codes), 0);
}

TEST_P(PosPoints, NormalTractionIsTractionAlongTheNormal) {
  // This writes its result into the stored element responses, so it has to run before they are
  // read below.
  pos_ComputeNormalTraction();
  for (int e = 1; e <= ait_num_elements; ++e) {
    int num = 0, connec[20];
    ASSERT_EQ(AitGetConnectivity(e, &num, connec), AIT_OK);
    for (int j = 0; j < num; ++j) {
      float* v = nullptr;
      int* codes = nullptr;
      ASSERT_EQ(AitGetElemResponse(e, j, &v, &codes), AIT_OK);
      Ait3DVect n{};
      ASSERT_EQ(AitGetElemNormal(e, connec[j], &n), AIT_OK);
      // These are raw element slots, without the three node values in front: the normal traction
      // is 15 here and would be 18 in a point record.
      EXPECT_NEAR(v[15], v[0] * n.x + v[1] * n.y + v[2] * n.z, 1e-5f) << e << " " << j;
    }
  }
}

TEST_P(PosPoints, LinePlotData) {
  red_setmodel(GEO_MODEL);
  Face* face = static_cast<Face*>(red_g_b(FIRST, FACE));
  ASSERT_NE(face, nullptr);
  // n is the number of steps asked for and points the number of records expected, n + 1. Zero and
  // negative n give the first point alone, and 250 is cut to 100, the length of the arrays.
  struct Case {
    int n;
    float u1, v1;
    int points;
  };
  const Case cases[] = {{1, 0.9f, 0.8f, 2}, {4, 0.9f, 0.8f, 5}, {6, 0.2f, 0.3f, 7},
                        {0, 0.9f, 0.8f, 1}, {-3, 0.9f, 0.8f, 1}, {250, 0.9f, 0.8f, 100}};
  for (const Case& c : cases) {
    const posMapPt line[2] = {{0.2f, 0.3f, face}, {c.u1, c.v1, face}};
    // The -1 fill shows where writing stopped: the entry just after the last point must still hold
    // it.
    std::vector<float> x(100, -1.0f);
    // Indexed by slot, then by point. Being static, it keeps values from earlier cases, so just
    // the first c.points columns belong to the current one.
    static float y[25][100];
    int codes[25];
    ASSERT_EQ(PosLinePlotData(line, c.n, 0, x.data(), y, codes), 1);
    EXPECT_EQ(x[0], 0.0f) << c.n;
    // x runs from 0 to 1 over the points, even in the case whose two ends coincide and whose line
    // has no length.
    if (c.points > 1) {
      EXPECT_FLOAT_EQ(x[c.points - 1], 1.0f) << c.n;
    }
    if (c.points < 100) {
      EXPECT_EQ(x[c.points], -1.0f) << c.n;
    }
    if (c.n == 1) {
      EXPECT_FLOAT_EQ(x[1], 1.0f);
    }
    // Coincident ends: every record the same.
    if (c.u1 == 0.2f) {
      for (int i = 1; i < c.points; ++i)
        for (int j = 0; j < 25; ++j) EXPECT_EQ(y[j][i], y[j][0]) << i << " " << j;
    }
    // Along the line the query point moves with the parameters.
    if (c.n == 4) {
      // Slot 22 is the x coordinate of the query point, as its code below confirms.
      EXPECT_NE(y[22][0], y[22][4]);
    }
    EXPECT_EQ(codes[22], X_COORD);
  }
}

// Every PosPoints test runs twice, once for each parameter value.
INSTANTIATE_TEST_SUITE_P(Orders, PosPoints, ::testing::Values(0, 1));

class PosShellLayers : public kt::AitTest {};

TEST_F(PosShellLayers, LayerCountsAndAMissingLayer) {
  kt::MshFace m = kt::ait_plate(2, 2);
  ASSERT_TRUE(m.ok);
  // Two layers are put on the geometry face before AitInitialize runs; the counts of 2 below come
  // from them.
  kt::ait_layered_gp(m.geo, {{0.0f, 0}, {0.5f, 2}});
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  int type = 2;
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  ASSERT_EQ(AitInitialize(aitSET), AIT_OK);
  Map_pnt point{};
  point.face = m.geo;
  point.x = 0.3f, point.y = 0.6f, point.z = 0.0f;
  EXPECT_EQ(pos_SurfPointNumLayers(&point), 2);
  EXPECT_EQ(pos_SurfPointConnOpt(&point), 2);
  EXPECT_EQ(pos_MaxLayersInModel(), 2);
  float val[25], xyz[3];
  int codes[25];
  // Both layers answer; a third does not, with all values 0.
  for (int layer = 0; layer < 2; ++layer)
    EXPECT_EQ(pos_SurfPointData(&point, layer, val, codes, 0), 1) << layer;
  for (float& v : val) v = 5.0f;
  // Layers count from 0, so 2 is the third. A miss here clears slots 0 to 19, whereas
  // pos_InterpPtVal leaves the caller's values alone when it finds no element.
  EXPECT_EQ(pos_SurfPointData(&point, 2, val, codes, 0), 0);
  for (int k = 0; k < 20; ++k) EXPECT_EQ(val[k], 0.0f) << k;
  // The shell-layer average of a node no element of the layer uses: no
  // element counted, zeros.
  Vertex* vt = kt::ait_mesh_vertices().front();
  // num starts at -1 so that the 0 expected below must have been written by the call.
  int node = 0, num = -1;
  for (float& v : val) v = 5.0f;
  // The return value is 1 even when no element was counted, so a caller has to look at num to tell
  // a real average from zeros.
  EXPECT_EQ(pos_AvgNodeData_STAGS(vt, 5, xyz, &node, &num, val, codes), 1);
  EXPECT_EQ(num, 0);
  for (float v : val) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(pos_AvgNodeData_STAGS(vt, 0, xyz, &node, &num, val, codes), 1);
  EXPECT_GE(num, 1);
}

}  // namespace
