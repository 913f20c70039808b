// Crack openings and crack size: element shape functions and their
// derivatives, the Gauss rules through closed-form areas and volumes, the
// opening from the two sides' displacements, and the opening at a point
// from finite-element results.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Att/mrp.h"
#include "CrkObj/crk_geom.h"
#include "CrkObj/crk_utl.h"
#include "Elc/elc.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "support/mrp_query_form.h"

namespace {

struct Elem {
  const char* name;
  int type;
  std::vector<std::vector<float>> xyz;
};

// Nodes in the order of the element types: corners and mid-sides.
const Elem kUnitQ4 = {"Q4", CRK_Q4, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}};
const Elem kRightT3 = {"T3", CRK_T3, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}};
const Elem kT6 = {"T6", CRK_T6,
                  {{0, 0, 0}, {0, 0.5f, 0}, {0, 1, 0}, {0.5f, 0.5f, 0}, {1, 0, 0}, {0.5f, 0, 0}}};
// A 2 x 3 rectangle, tilted out of the x-y plane.
const Elem kQ8 = {"Q8", CRK_Q8,
                  {{0, 0, 0}, {0, 1.5f, 0}, {0, 3, 0}, {1, 3, 1}, {2, 3, 2}, {2, 1.5f, 2},
                   {2, 0, 2}, {1, 0, 1}}};

float integral(const Elem& e, const float* cod) {
  std::vector<float> flat;
  for (const auto& p : e.xyz) flat.insert(flat.end(), p.begin(), p.end());
  return Crk_ElemIntegral(e.type, static_cast<int>(e.xyz.size()),
                          reinterpret_cast<const float(*)[3]>(flat.data()), cod);
}

TEST(CrkOpen, ElementAreasAndVolumesOfUniformOpenings) {
  struct Case {
    const Elem* e;
    float area;
  } cases[] = {{&kUnitQ4, 1.0f}, {&kRightT3, 0.5f}, {&kT6, 0.5f}, {&kQ8, 3.0f * std::sqrt(8.0f)}};
  for (const Case& c : cases) {
    EXPECT_NEAR(integral(*c.e, nullptr), c.area, 1e-5f * c.area) << c.e->name;
    std::vector<float> cod(c.e->xyz.size(), 0.1f);
    EXPECT_NEAR(integral(*c.e, cod.data()), 0.1f * c.area, 1e-5f * c.area) << c.e->name;
  }
  // An opening growing linearly across the square: its mean, 0.05.
  const float lin[4] = {0.0f, 0.0f, 0.1f, 0.1f};
  EXPECT_NEAR(integral(kUnitQ4, lin), 0.05f, 1e-6f);
  EXPECT_EQ(Crk_ElemIntegral(9, 4, nullptr, nullptr), 0.0f);
}

TEST(CrkOpen, ShapeFunctionsSumToOneAndMatchTheirDerivatives) {
  const int types[] = {CRK_T3, CRK_Q4, CRK_T6, CRK_Q8, CRK_T6F, CRK_Q8F};
  const int nodes[] = {3, 4, 6, 8, 6, 8};
  const CrkElemPar at[] = {{0.2f, 0.3f}, {-0.4f, 0.7f}, {0.1f, 0.1f}};
  const float h = 1e-3f;
  for (int k = 0; k < 6; ++k)
    for (const CrkElemPar& p : at) {
      float n[8], ds[8], dt[8], np[8], nm[8], scratch[8], scratch2[8];
      ASSERT_EQ(Crk_ElemShape(types[k], p, n, ds, dt), 1);
      float sum = 0.0f;
      for (int i = 0; i < nodes[k]; ++i) sum += n[i];
      EXPECT_NEAR(sum, 1.0f, 1e-5f) << types[k];
      Crk_ElemShape(types[k], {p.s + h, p.t}, np, scratch, scratch2);
      Crk_ElemShape(types[k], {p.s - h, p.t}, nm, scratch, scratch2);
      for (int i = 0; i < nodes[k]; ++i)
        EXPECT_NEAR((np[i] - nm[i]) / (2 * h), ds[i], 2e-3f) << types[k] << " dN" << i << "/ds";
      Crk_ElemShape(types[k], {p.s, p.t + h}, np, scratch, scratch2);
      Crk_ElemShape(types[k], {p.s, p.t - h}, nm, scratch, scratch2);
      for (int i = 0; i < nodes[k]; ++i)
        EXPECT_NEAR((np[i] - nm[i]) / (2 * h), dt[i], 2e-3f) << types[k] << " dN" << i << "/dt";
    }
  float n[8], ds[8], dt[8];
  EXPECT_EQ(Crk_ElemShape(1, {0, 0}, n, ds, dt), 0);
}

TEST(CrkOpen, ShapeFunctionsAreOneAtTheirOwnNode) {
  // Q8 nodes (-1,-1), mid, (-1,1), mid, (1,1), mid, (1,-1), mid.
  const CrkElemPar q8[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
  const CrkElemPar t6[6] = {{0, 0}, {0, 0.5f}, {0, 1}, {0.5f, 0.5f}, {1, 0}, {0.5f, 0}};
  float n[8], ds[8], dt[8];
  for (int j = 0; j < 8; ++j) {
    Crk_ElemShape(CRK_Q8, q8[j], n, ds, dt);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(n[i], i == j ? 1.0f : 0.0f, 1e-6f) << j << i;
  }
  for (int j = 0; j < 6; ++j) {
    Crk_ElemShape(CRK_T6, t6[j], n, ds, dt);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(n[i], i == j ? 1.0f : 0.0f, 1e-6f) << j << i;
  }
}

_locbasis tilted_basis() {
  // e1 along x, e2 the face normal (0, 0.6, 0.8), e3 = e1 x e2 turned.
  _locbasis b;
  b.e1 = GeoPoint{1, 0, 0};
  b.e2 = GeoPoint{0, 0.6f, 0.8f};
  b.e3 = GeoPoint{0, -0.8f, 0.6f};
  return b;
}

TEST(CrkOpen, OpeningFromTheTwoSides) {
  _locbasis b = tilted_basis();
  _locpoint cd;
  // Symmetry face: the normal displacement -0.001 gives the full opening.
  const double main[3] = {0.0, -0.0006, -0.0008};
  Crk_OpeningFromDisp(main, main, 1, &b, &cd);
  EXPECT_NEAR(cd.u, 0.0f, 1e-9f);
  EXPECT_NEAR(cd.v, 0.002f, 1e-7f);
  EXPECT_NEAR(cd.w, 0.0f, 1e-9f);
  // Two sides: the local components of other - main.
  const double lower[3] = {0.001, 0.0, 0.0};
  const double upper[3] = {0.003, 0.0006, 0.0008};
  Crk_OpeningFromDisp(lower, upper, 0, &b, &cd);
  EXPECT_NEAR(cd.u, 0.002f, 1e-7f);
  EXPECT_NEAR(cd.v, 0.001f, 1e-7f);
  EXPECT_NEAR(cd.w, 0.0f, 1e-7f);
}

class CrkPointCds : public testing::Test {
 protected:
  void SetUp() override {
    elc_Init();
    gbl_kalvcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&saved_type_), 0);
  }
  void TearDown() override {
    gbl_fem_dsp_mrp_done();
    gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&saved_type_), 0);
  }
  static void set_type(int t) { gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&t), 0); }
  int saved_type_ = 0;
};

TEST_F(CrkPointCds, UnknownAnalysisTypeFails) {
  set_type(5);
  _locbasis b = tilted_basis();
  _locpoint cd{1, 1, 1};
  float pt[3] = {0.5f, 0.5f, 0.5f};
  testing::internal::CaptureStdout();
  EXPECT_EQ(Crk_GetPointCds(nullptr, pt, &b, &cd), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "crk_utl.c: analysis type not BEM or FEM\n");
  EXPECT_EQ(cd.u, 0.0f);
  EXPECT_EQ(cd.v, 0.0f);
}

TEST_F(CrkPointCds, FiniteElementLookupFailureMarksThePointFailed) {
  set_type(1);
  _locbasis b = tilted_basis();
  _locpoint cd;
  float pt[3] = {0.5f, 0.5f, 0.5f};
  // No results held, and no analysis model to fall back on.
  EXPECT_EQ(Crk_GetPointCds(nullptr, pt, &b, &cd), 0);
  // Results held, the point outside every element: both sides report.
  fem_dsp_mrp = qform::grid(2, 0.5, 9, 3, [](double, double, double, int) { return 0.0; });
  float outside[3] = {5.0f, 5.0f, 5.0f};
  testing::internal::CaptureStdout();
  EXPECT_EQ(Crk_GetPointCds_Fem(nullptr, outside, &b, &cd), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Crk_GetPointCds: error getting MRP value on crack Main side\n"),
            std::string::npos);
  EXPECT_NE(out.find("Crk_GetPointCds: error getting MRP value on crack Other side\n"),
            std::string::npos);
}

TEST_F(CrkPointCds, FiniteElementResultsInsideGiveAnOpening) {
  set_type(1);
  fem_dsp_mrp = qform::grid(2, 0.5, 9, 3, [](double x, double, double, int j) {
    return j == 1 ? 0.01 * x : 0.0;
  });
  _locbasis b = tilted_basis();
  _locpoint cd{9, 9, 9};
  float pt[3] = {0.3f, 0.4f, 0.6f};
  // Both sides find the one continuous mesh: no opening, and success.
  EXPECT_EQ(Crk_GetPointCds(nullptr, pt, &b, &cd), 1);
  EXPECT_NEAR(cd.u, 0.0f, 1e-7f);
  EXPECT_NEAR(cd.v, 0.0f, 1e-7f);
  EXPECT_NEAR(cd.w, 0.0f, 1e-7f);
}

}  // namespace
