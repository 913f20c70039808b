// The element filter of the result displays and the contour patches built
// from the analysis model: values, smoothing, displacement, ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Gas/gas.h"
#include "Gsw/gsw_contour.h"
#include "Gsw/gsw_filter.h"
#include "Gsw/result_models.h"
#include "Pos/pos_elemresp.h"
#include "support/stags_models.h"
#include "Red/red.h"
#include "Sas/sas.h"

namespace {

class GswResults : public kt::AitTest {};

// The analysis node at (x, y), 0 when there is none.
int NodeAt(float x, float y) {
  for (int n = 1; n <= ait_num_nodes; ++n) {
    Ait3DVect c{};
    AitGetCoord(n, &c);
    if (std::abs(c.x - x) < 1e-5f && std::abs(c.y - y) < 1e-5f) return n;
  }
  return 0;
}

TEST(GswFilterSet, SixteenEntriesPerWordAtTheirBitModulo32) {
  struct Case {
    int entry, word;
    uint32_t bit;
  } cases[] = {
      {0, 0, 1u},        {15, 0, 1u << 15}, {16, 1, 1u << 16},  // material 17
      {31, 1, 1u << 31}, {32, 2, 1u},       {47, 2, 1u << 15},
      {48, 3, 1u << 16}, {63, 3, 1u << 31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    GswFilterSet set = {};
    gsw_FilterAdd(set, c.entry);
    for (int w = 0; w < 4; ++w) EXPECT_EQ(set[w], w == c.word ? c.bit : 0u);
    EXPECT_TRUE(gsw_FilterHas(set, c.entry));
    EXPECT_FALSE(gsw_FilterEmpty(set));
  }
  // Entries outside 0..63 are in no set, even a full one.
  GswFilterSet full = {~0u, ~0u, ~0u, ~0u}, none = {};
  for (int k : {-1, 64, 80, 1000}) {
    EXPECT_FALSE(gsw_FilterHas(full, k)) << k;
    gsw_FilterAdd(none, k);
  }
  EXPECT_TRUE(gsw_FilterEmpty(none));
}

// The cube's faces get materials 1, 2, 3, 1, 2, 3 and a property each.
std::vector<int> CubeMaterials() {
  std::vector<int> mats;
  for (const char* name : {"m1", "m2", "m3"}) {
    gasMatProps m = {};
    mpInit(&m.mp_handle);
    gas_CopyName(m.name, name);
    int num = -1;
    if (!gas_AddMPs(&m, 0, nullptr, &num)) return {};
    mats.push_back(num);
  }
  red_setmodel(GEO_MODEL);
  void* first = red_g_b(FIRST, FACE);
  int i = 0;
  for (void* f = first; f;) {
    int gp = 0;
    gas_NewGPs(("gp" + std::to_string(i)).c_str(), 1, &gp);
    gasLP lp{};
    gas_GetGPs(gp, 0, &lp);
    lp.mp_num = mats[i % 3];
    gas_SetGPs(gp, 0, &lp);
    sas_geo_face(SET_GPNUM, sas_w(static_cast<Face*>(f)->a_ptr), gp);
    ++i;
    f = red_g_b(NEXT, FACE);
    if (f == first) break;
  }
  return mats;
}

TEST_F(GswResults, FilterByMaterialPropertyAndLayer) {
  ASSERT_TRUE(kt::ait_read_cube());
  ASSERT_EQ(CubeMaterials().size(), 3u);
  ASSERT_TRUE(kt::store_results(kt::no_displacement, [](const Ait3DVect&, int) { return 0.f; }));
  ASSERT_EQ(ait_num_elements, 6);
  std::vector<int> mat(7), gp(7);
  for (int e = 1; e <= 6; ++e) {
    ASSERT_EQ(AitGetMatPropNum(e, &mat[e]), AIT_OK);
    ASSERT_EQ(AitGetGeomPropNum(e, &gp[e]), AIT_OK);
  }
  int n_mats = 0;
  gas_GetNumMPs(&n_mats);
  ASSERT_GE(n_mats, 3);
  GswFilterSet empty = {}, only3 = {}, gp_of_1 = {}, layer0 = {}, layer1 = {};
  gsw_FilterAdd(only3, 3 - 1);
  gsw_FilterAdd(gp_of_1, gp[1] - 1);
  gsw_FilterAdd(layer0, 0);
  gsw_FilterAdd(layer1, 1);
  int of3 = 0;
  for (int e = 1; e <= 6; ++e) {
    SCOPED_TRACE(e);
    EXPECT_TRUE(gsw_ChkElement(e, empty, empty, empty));
    EXPECT_EQ(gsw_ChkElement(e, only3, empty, empty), mat[e] == 3);
    of3 += mat[e] == 3;
    // A matching material passes whatever the property set says.
    EXPECT_EQ(gsw_ChkElement(e, only3, gp_of_1, empty), mat[e] == 3 || e == 1);
    EXPECT_EQ(gsw_ChkElement(e, empty, gp_of_1, empty), e == 1);
    EXPECT_TRUE(gsw_ChkElement(e, empty, empty, layer0));  // bit 0 of word 0
    EXPECT_FALSE(gsw_ChkElement(e, empty, empty, layer1));
    EXPECT_EQ(gsw_ChkElement(e, empty, gp_of_1, layer1), false);
    EXPECT_EQ(gsw_ChkElement(e, empty, gp_of_1, layer0), e == 1);
  }
  EXPECT_GT(of3, 0);
  EXPECT_LT(of3, 6);
}

TEST_F(GswResults, PatchesCarryNodeValuesAndDisplacedPositions) {
  ASSERT_TRUE(kt::cube_sigma_zz([](const Ait3DVect& p, float u[3]) {
    u[0] = 0.1f * p.z;
    u[1] = 0;
    u[2] = -0.2f * p.x;
  }));
  for (int e = 1; e <= ait_num_elements; ++e) {
    ConPatch plain = {}, still = {}, moved = {};
    ASSERT_EQ(gsw_ElementPatch(e, 0, SIGMA_ZZ, 0, 0, &plain), 1);
    ASSERT_EQ(gsw_ElementPatch(e, 0, SIGMA_ZZ, 1, 0, &still), 1);
    ASSERT_EQ(gsw_ElementPatch(e, 0, SIGMA_ZZ, 1, 2.5f, &moved), 1);
    ASSERT_EQ(plain.vcnt, 4u);
    for (unsigned k = 0; k < 4; ++k) {
      const GeoPoint& p = plain.vert[k];
      EXPECT_EQ(plain.value[k], p.z);  // sigma_zz = z
      EXPECT_EQ(still.vert[k].x, p.x);  // magnification 0 is the undeformed patch
      EXPECT_EQ(still.vert[k].z, p.z);
      EXPECT_NEAR(moved.vert[k].x, p.x + 2.5f * 0.1f * p.z, 1e-6);
      EXPECT_NEAR(moved.vert[k].z, p.z - 2.5f * 0.2f * p.x, 1e-6);
    }
  }
  // A code the records do not carry reads 0.
  EXPECT_EQ(ComputePatchValue(TEMPERATURE, 1, 1, 0), 0.0f);
}

TEST_F(GswResults, SmoothedValueIsTheMeanOverTheElementsAboutTheNode) {
  // Four quadrilaterals about the plate's centre node, each valued by its
  // own number.
  kt::MshFace plate = kt::ait_plate(2, 2);
  ASSERT_TRUE(plate.ok);
  ASSERT_TRUE(kt::store_results(kt::no_displacement,
                                [](const Ait3DVect&, int e) { return 10.0f * e; }));
  ASSERT_EQ(ait_num_elements, 4);
  const int centre = NodeAt(0.5f, 0.5f);
  ASSERT_NE(centre, 0);
  for (int e = 1; e <= 4; ++e) {
    EXPECT_EQ(ComputePatchValue(SIGMA_ZZ, e, centre, AitGetElemNodeNum(e, centre)), 10.0f * e);
    EXPECT_FLOAT_EQ(ComputeAvgPatchValue(SIGMA_ZZ, e, centre), 25.0f);  // (10+20+30+40)/4
  }
  // Every node of an element: the mean of the numbers of the elements
  // holding it (corner 30, edge nodes shared with one other, the centre).
  ConPatch p = {};
  ASSERT_EQ(gsw_ElementPatch(3, 1, SIGMA_ZZ, 0, 0, &p), 1);
  int num = 0, connec[20];
  ASSERT_EQ(AitGetConnectivity(3, &num, connec), AIT_OK);
  ASSERT_EQ(p.vcnt, (unsigned)num);
  for (int k = 0; k < num; ++k) {
    float sum = 0;
    int n = 0;
    for (int e = 1; e <= 4; ++e)
      if (AitGetElemNodeNum(e, connec[k]) >= 0) {
        sum += 10.0f * e;
        ++n;
      }
    EXPECT_FLOAT_EQ(p.value[k], sum / n) << "node " << connec[k];
  }
  // An analysis type without a rule gives 0.
  int type = 7;
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  EXPECT_EQ(ComputeAvgPatchValue(SIGMA_ZZ, 1, centre), 0.0f);
}

TEST_F(GswResults, AutomaticRangeOverThePassingElementsOnly) {
  ASSERT_TRUE(kt::cube_sigma_zz(kt::no_displacement));
  GswFilterSet empty = {}, layer1 = {};
  gsw_FilterAdd(layer1, 1);
  float range[2] = {-7, 7};
  // No element passes: nothing is drawn and the range stays.
  gsw_ContourUndeformMesh(nullptr, 0, 0, range, SIGMA_ZZ, empty, empty, layer1);
  EXPECT_EQ(range[0], -7);
  EXPECT_EQ(range[1], 7);
  gsw_ContourUndeformMesh(nullptr, 0, 0, range, SIGMA_ZZ, empty, empty, empty);
  EXPECT_EQ(range[0], 0);
  EXPECT_EQ(range[1], 1);
  // A given range is kept.
  range[0] = 0.25f;
  range[1] = 0.5f;
  gsw_ContourUndeformMesh(nullptr, 1, 1, range, SIGMA_ZZ, empty, empty, empty);
  EXPECT_EQ(range[0], 0.25f);
  EXPECT_EQ(range[1], 0.5f);
}

TEST_F(GswResults, MissingResponseEndsADeformedContourWithTheRangeKept) {
  ASSERT_TRUE(kt::ait_read_cube());
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);  // no response storage
  GswFilterSet empty = {};
  float range[2] = {-1, 2}, factor = 1;
  gsw_ContourDeformMesh(nullptr, 0, 0, range, SIGMA_ZZ, &factor, empty, empty, empty);
  EXPECT_EQ(range[0], -1);
  EXPECT_EQ(range[1], 2);
}

// Every element slot of every element node holds ten times the element's
// number; the results are then read as those of the analysis type.
bool NumberedResults(int type) {
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  gbl_kalvcurr(CLR_AIT_VALID, 0, 0);  // tables of the type's record sizes
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  if (AitInitialize(aitSET) != AIT_OK) return false;
  std::vector<int> slots(static_cast<size_t>(std::max(ait_num_node_resp, ait_num_elem_resp)));
  for (size_t k = 0; k < slots.size(); ++k) slots[k] = static_cast<int>(k);
  const std::vector<float> zero(slots.size(), 0.0f);
  for (int n = 1; n <= ait_num_nodes; ++n)
    if (AitDefineNodeResponse(n, ait_num_node_resp, slots.data(), zero.data()) != AIT_OK) return false;
  for (int e = 1; e <= ait_num_elements; ++e) {
    const std::vector<float> v(slots.size(), 10.0f * e);
    int num = 0, connec[20];
    if (AitGetConnectivity(e, &num, connec) != AIT_OK) return false;
    for (int j = 0; j < num; ++j)
      if (AitDefineElemResponse(e, j, ait_num_elem_resp, slots.data(), v.data()) != AIT_OK) return false;
  }
  return true;
}

TEST_F(GswResults, StagsSmoothingKeepsToTheNodesBranch) {
  // The cube's six faces, one element each: at every corner three elements
  // meet in three planes, so each element is a branch of its own there.
  // Boundary-element results average over the three, STAGS results keep
  // the element's own value.
  ASSERT_TRUE(kt::ait_read_cube());
  // Every side a shell of one layer, as the plate of the STAGS models.
  const int gp = kt::stags_shell_gp();
  redPushModel();
  red_setmodel(GEO_MODEL);
  Face* first = static_cast<Face*>(red_g_b(FIRST, FACE));
  for (Face* f = first; f;) {
    sas_geo_face(SET_GPNUM, sas_w(f->a_ptr), gp);
    f = static_cast<Face*>(red_g_b(NEXT, FACE));
    if (f == first) break;
  }
  redPopModel();
  gbl_kalvcurr(SET_SHELL_TOPOLOGY, 0, 0);
  gbl_kalvcurr(SET_INTERP_ORDER, 0, 0);
  struct Case {
    int type, code;
    bool own_branch;
  } cases[] = {{0, SIGMA_ZZ, false}, {2, EFF_SR, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_TRUE(NumberedResults(c.type));
    ASSERT_EQ(ait_num_elements, 6);
    for (int e = 1; e <= ait_num_elements; ++e) {
      int num = 0, connec[20];
      ASSERT_EQ(AitGetConnectivity(e, &num, connec), AIT_OK);
      for (int k = 0; k < num; ++k) {
        float sum = 0;
        int n = 0;
        for (int other = 1; other <= ait_num_elements; ++other)
          if (AitGetElemNodeNum(other, connec[k]) >= 0) {
            sum += 10.0f * other;
            ++n;
          }
        ASSERT_EQ(n, 3) << "node " << connec[k];
        EXPECT_FLOAT_EQ(ComputeAvgPatchValue(c.code, e, connec[k]), c.own_branch ? 10.0f * e : sum / n)
            << e << " " << k;
      }
    }
  }
}

TEST_F(GswResults, StagsSmoothingTakesEveryElementOfAFlatBranch) {
  // The plate's four quadrilaterals lie in one plane: one branch about the
  // centre node, so the mean of all four.
  kt::MshFace plate = kt::stags_plate(2, 2);
  ASSERT_TRUE(plate.ok);
  ASSERT_TRUE(NumberedResults(2));
  const int centre = NodeAt(0.5f, 0.5f);
  ASSERT_NE(centre, 0);
  for (int e = 1; e <= 4; ++e) EXPECT_FLOAT_EQ(ComputeAvgPatchValue(EFF_SR, e, centre), 25.0f) << e;
}

TEST_F(GswResults, ElementsOfMoreThanEightNodesAreLeftOutOfContours) {
  // Quadratic elements in a row: a unit square of eight nodes, a triangle
  // of six and a five-node transition quadrilateral of ten, which does not
  // fit a patch; only the first two are contoured (values = x: 0 to 3 on
  // them, 4 to 6 on the third).
  ASSERT_TRUE(kt::stags_mixed_strip());
  gbl_kalvcurr(SET_INTERP_ORDER, 1, 0);
  ASSERT_TRUE(kt::store_results(kt::no_displacement, [](const Ait3DVect& p, int) { return p.x; }));
  int big = 0, small = 0;
  for (int e = 1; e <= ait_num_elements; ++e) {
    int num = 0, connec[POS_MAX_ELEM_NODES];
    ASSERT_EQ(AitGetConnectivity(e, &num, connec), AIT_OK);
    ConPatch p = {};
    if (num > CON_MAX_VERTS) {
      big = e;
      EXPECT_EQ(gsw_ElementPatch(e, 0, SIGMA_ZZ, 0, 0, &p), 0);
      EXPECT_EQ(gsw_ElementPatch(e, 1, SIGMA_ZZ, 1, 1, &p), 0);
    } else {
      small = e;
      EXPECT_EQ(gsw_ElementPatch(e, 0, SIGMA_ZZ, 0, 0, &p), 1);
    }
  }
  ASSERT_NE(big, 0);
  ASSERT_NE(small, 0);
  GswFilterSet empty = {};
  float range[2] = {-7, 7};
  gsw_ContourUndeformMesh(nullptr, 0, 0, range, SIGMA_ZZ, empty, empty, empty);
  EXPECT_FLOAT_EQ(range[0], 0.0f);
  EXPECT_FLOAT_EQ(range[1], 3.0f);
}

}  // namespace
