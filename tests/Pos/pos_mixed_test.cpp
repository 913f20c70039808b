// Point values, element-node records, normal tractions and crack openings
// on a result mesh that mixes four-node quadrilaterals and six-node
// triangles, with a crack pair, under linear fields.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "Ait/Ait.h"
#include "Err/err.h"
#include "Pos/pos_bem.h"
#include "Pos/pos_elemresp.h"
#include "Sas/sas_fraccode.h"
#include "support/crack_blocks_ait.h"
#include "support/pos_results.h"
#include "support/pos_results_mixed.h"

namespace {

class PosMixed : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::crk_program_init();
    ASSERT_TRUE(kt::pos_mixed_result_mesh().ok);
  }
  void TearDown() override {
    kt::crk_program_clear();
    err_reset();
  }
  // The record the fields give at p (slots 0-21).
  static void expected(const float p[3], float want[22]) {
    float u[3], v[18];
    kt::pos_node_field(p, u);
    kt::pos_elem_field(p, v);
    for (int k = 0; k < 3; ++k) want[k] = u[k];
    for (int k = 0; k < 17; ++k) want[3 + k] = v[k];
    want[20] = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    want[21] = 0.0f;
  }
  static Ait3DVect coord(int node) {
    Ait3DVect c{};
    AitGetCoord(node, &c);
    return c;
  }
  // The mean of the element's corners (every other node of a six-node
  // triangle).
  static void corner_centre(const elcElemInfo& el, float p[3]) {
    const int step = el.num_nodes == 6 ? 2 : 1;
    const int n = el.num_nodes / step;
    p[0] = p[1] = p[2] = 0.0f;
    for (int i = 0; i < el.num_nodes; i += step) {
      const Ait3DVect c = coord(el.connectivity[i]);
      p[0] += c.x / float(n), p[1] += c.y / float(n), p[2] += c.z / float(n);
    }
  }
  static bool on_crack(int e) { return aitCrkElem.elem_info[e].crk != 0; }
};

TEST_F(PosMixed, TheMeshMixesBothKindsOnTheCrackAndOffIt) {
  for (int type : {3, 4}) EXPECT_GT(kt::pos_mixed_count(type, true), 0) << type;
  // The block's own faces are quadrilaterals.
  EXPECT_GT(kt::pos_mixed_count(3, false), kt::pos_mixed_count(3, true));
  EXPECT_EQ(kt::pos_mixed_count(5, false), 0);
}

TEST_F(PosMixed, PointValuesAreExactOnEveryElementOfEitherKind) {
  int checked[2] = {0, 0};
  for (int e = 1; e <= ait_num_elements; ++e) {
    const elcElemInfo& el = aitElc->elem_info[e];
    if (el.elem_type != 3 && el.elem_type != 4) continue;
    float p[3], want[22];
    corner_centre(el, p);
    expected(p, want);
    for (int side : {0, 2}) {
      float val[25];
      int codes[25];
      ASSERT_EQ(pos_InterpPtVal(0, p, nullptr, val, codes, side), 1) << "element " << e;
      for (int k = 0; k < 22; ++k)
        EXPECT_NEAR(val[k], want[k], 2e-4f) << "element " << e << " slot " << k;
      for (int k = 0; k < 3; ++k) EXPECT_EQ(val[22 + k], p[k]);
      EXPECT_EQ(codes[20], USUM);
      EXPECT_EQ(codes[22], X_COORD);
    }
    ++checked[el.elem_type - 3];
    // The element-node records follow the record's own node list.
    for (int j = 0; j < el.num_nodes; ++j) {
      const Ait3DVect c = coord(el.connectivity[j]);
      const float q[3] = {c.x, c.y, c.z};
      float val[25], at[22];
      int codes[25];
      ASSERT_EQ(pos_ExtractElemNdVal(e, el.connectivity[j], j, val, codes), 1);
      expected(q, at);
      for (int k = 0; k < 21; ++k) EXPECT_NEAR(val[k], at[k], 1e-5f) << e << " node " << j;
    }
  }
  EXPECT_GT(checked[0], 0);
  EXPECT_GT(checked[1], 0);
}

// Every element node of either kind gets the traction along the element's
// normal at that node; on the crack the two faces' normals are opposite,
// so the same traction gives values of opposite sign at each shared point.
TEST_F(PosMixed, NormalTractionIsTheTractionAlongTheNormal) {
  pos_ComputeNormalTraction();
  pos_ComputeCOD();
  const int tn_slot = pos_BEMRespPosition(TRACT_NORM);
  const int cod_slot = pos_BEMRespPosition(COD);
  ASSERT_GE(tn_slot, 0);
  ASSERT_GE(cod_slot, 0);
  using Key = std::tuple<long, long, long>;
  std::map<Key, float> side_value[2];
  int outer = 0;
  for (int e = 1; e <= ait_num_elements; ++e) {
    const elcElemInfo& el = aitElc->elem_info[e];
    for (int j = 0; j < el.num_nodes; ++j) {
      float* v = nullptr;
      int* codes = nullptr;
      ASSERT_EQ(AitGetElemResponse(e, j, &v, &codes), AIT_OK) << e << " node " << j;
      Ait3DVect n{};
      ASSERT_EQ(AitGetElemNormal(e, el.connectivity[j], &n), AIT_OK) << e << " node " << j;
      // The field at this node, not at another node of the element.
      const Ait3DVect c = coord(el.connectivity[j]);
      const float q[3] = {c.x, c.y, c.z};
      float t[18];
      kt::pos_elem_field(q, t);
      EXPECT_NEAR(v[tn_slot], t[0] * n.x + t[1] * n.y + t[2] * n.z, 1e-4f) << e << " node " << j;
      if (!on_crack(e)) {
        EXPECT_EQ(v[cod_slot], 0.0f) << e;
        ++outer;
        continue;
      }
      EXPECT_NEAR(std::fabs(v[tn_slot]), std::fabs(t[0]), 1e-4f) << e;  // the plane x = 0.25
      EXPECT_NEAR(v[cod_slot], 0.0f, 1e-5f) << e;  // both faces move together
      const Key k{std::lround(c.x * 1e4), std::lround(c.y * 1e4), std::lround(c.z * 1e4)};
      side_value[aitCrkElem.elem_info[e].crk == 2 ? 1 : 0][k] = v[tn_slot];
    }
  }
  EXPECT_GT(outer, 0);
  ASSERT_FALSE(side_value[0].empty());
  ASSERT_EQ(side_value[0].size(), side_value[1].size());
  for (const auto& [k, a] : side_value[0]) {
    ASSERT_TRUE(side_value[1].count(k));
    EXPECT_NEAR(a, -side_value[1][k], 1e-4f);
  }
}

// The crack's second faces moved by a linear opening d along x: the
// opening at every node of either kind, read at that node's own position,
// is d there (0 on the front, whose nodes both faces share).
TEST_F(PosMixed, CrackOpeningAtEveryNodeOfEitherKind) {
  auto opening = [](const Ait3DVect& c) { return 0.1f * c.y + 0.05f * c.z; };
  std::set<int> moved;
  for (int e = 1; e <= ait_num_elements; ++e) {
    if (!on_crack(e) || aitCrkElem.elem_info[e].crk != 2) continue;
    const elcElemInfo& el = aitElc->elem_info[e];
    for (int j = 0; j < el.num_nodes; ++j) {
      const int node = el.connectivity[j];
      if (!moved.insert(node).second) continue;
      const Ait3DVect c = coord(node);
      const float q[3] = {c.x, c.y, c.z};
      float u[3];
      kt::pos_node_field(q, u);
      u[0] += opening(c);
      const int slots[3] = {0, 1, 2};
      ASSERT_EQ(AitDefineNodeResponse(node, 3, slots, u), AIT_OK);
    }
  }
  ASSERT_FALSE(moved.empty());
  std::set<int> front;
  for (int e = 1; e <= ait_num_elements; ++e)
    if (on_crack(e) && aitCrkElem.elem_info[e].crk != 2)
      for (int j = 0; j < aitElc->elem_info[e].num_nodes; ++j)
        if (moved.count(aitElc->elem_info[e].connectivity[j])) front.insert(aitElc->elem_info[e].connectivity[j]);
  EXPECT_LT(front.size(), moved.size());
  pos_ComputeCOD();
  const int cod_slot = pos_BEMRespPosition(COD);
  int checked[2] = {0, 0};
  for (int e = 1; e <= ait_num_elements; ++e) {
    const elcElemInfo& el = aitElc->elem_info[e];
    for (int j = 0; j < el.num_nodes; ++j) {
      float* v = nullptr;
      int* codes = nullptr;
      ASSERT_EQ(AitGetElemResponse(e, j, &v, &codes), AIT_OK);
      const Ait3DVect c = coord(el.connectivity[j]);
      if (!on_crack(e)) {
        EXPECT_EQ(v[cod_slot], 0.0f) << e;
        continue;
      }
      // The front's nodes belong to both faces: they moved as one.
      const float want = front.count(el.connectivity[j]) ? 0.0f : opening(c);
      EXPECT_NEAR(std::fabs(v[cod_slot]), want, 1e-5f) << "element " << e << " node " << j;
      if (el.elem_type == 3 || el.elem_type == 4) ++checked[el.elem_type - 3];
    }
  }
  EXPECT_GT(checked[0], 0);
  EXPECT_GT(checked[1], 0);
}

}  // namespace
