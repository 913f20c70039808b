// The stress values derived for every element node of boundary-element
// results: principal stresses, strain energy density, maximum shear, von
// Mises stress, and the value positions of the response codes.
#include <gtest/gtest.h>

#include <cmath>

#include "Pos/pos_bem.h"
#include "Pos/resp_codes.h"

namespace {

TEST(ZamValues, PrincipalStresses) {
  struct Case {
    float s[6];
    float p[3];
  };
  const Case cases[] = {
      {{0, 0, 10, 0, 0, 0}, {0, 0, 10}},
      {{3, -2, 1, 0, 0, 0}, {-2, 1, 3}},
      // Pure shear in the xy plane: -t, 0, t.
      {{0, 0, 0, 4, 0, 0}, {-4, 0, 4}},
      // Hydrostatic.
      {{-5, -5, -5, 0, 0, 0}, {-5, -5, -5}},
      // A general tensor: eigenvalues of [[2,1,0],[1,2,0],[0,0,5]] are 1, 3, 5.
      {{2, 2, 5, 1, 0, 0}, {1, 3, 5}},
      // The same rotated into the yz pair: [[5,0,0],[0,2,1],[0,1,2]].
      {{5, 2, 2, 0, 0, 1}, {1, 3, 5}},
  };
  for (const Case& c : cases) {
    float p[3];
    pos_PrincipalStress(c.s, p);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], c.p[i], 1e-5) << i;
  }
  // A full tensor: the invariants are kept.
  const float s[6] = {12, -3, 7, 4, -2, 5};
  float p[3];
  pos_PrincipalStress(s, p);
  EXPECT_LE(p[0], p[1]);
  EXPECT_LE(p[1], p[2]);
  EXPECT_NEAR(p[0] + p[1] + p[2], 16.0, 1e-4);
  const double i2 = 12 * -3 + -3 * 7 + 7 * 12 - 16 - 4 - 25;
  EXPECT_NEAR(p[0] * p[1] + p[1] * p[2] + p[2] * p[0], i2, 1e-3);
}

TEST(ZamValues, EnergyShearAndVonMises) {
  const float uniaxial[6] = {0, 0, 10, 0, 0, 0};
  const float E = 1000, nu = 0.25f;
  float sed, vm, tau;
  pos_StrainEnergyDensity(uniaxial, &E, &nu, &sed);
  EXPECT_FLOAT_EQ(sed, 0.05f);
  pos_vonMisesStress(uniaxial, &vm);
  EXPECT_NEAR(vm, 10.0f, 1e-5);
  const float p[3] = {-4, 0, 6};
  pos_TauMax(p, &tau);
  EXPECT_FLOAT_EQ(tau, 5.0f);
  // Pure shear t: von Mises sqrt(3) t, energy t^2 (1 + nu) / E.
  const float shear[6] = {0, 0, 0, 0, 3, 0};
  pos_vonMisesStress(shear, &vm);
  EXPECT_NEAR(vm, 3.0f * std::sqrt(3.0f), 1e-5);
  pos_StrainEnergyDensity(shear, &E, &nu, &sed);
  EXPECT_FLOAT_EQ(sed, 9.0f * 1.25f / 1000.0f);
}

TEST(ZamValues, ResponsePositions) {
  struct Case {
    int code, pos;
  };
  for (const Case& c : {Case{DISPL_X, 0}, Case{DISPL_Z, 2}, Case{TRACT_X, 0}, Case{TRACT_Z, 2},
                        Case{SIGMA_XX, 3}, Case{SIGMA_YZ, 8}, Case{SIGMA_1, 9}, Case{SIGMA_3, 11},
                        Case{STR_ENGY_DNSTY, 12}, Case{TAU_MAX, 13}, Case{VON_MISES, 14},
                        Case{TRACT_NORM, 15}, Case{COD, 16}, Case{USUM, 20}, Case{ROT_X, -1}})
    EXPECT_EQ(pos_BEMRespPosition(c.code), c.pos) << c.code;
}

}  // namespace
