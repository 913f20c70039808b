/*
 * Checks the routines that create, convert, write and read coordinate system and material records.
 * The init, update and read calls hand back a record through a pointer argument, and each test
 * releases it with the matching free call. Material records go through expect_same, which names
 * the field that differs, while whole coordinate systems are compared as bytes. The file tests
 * write to a stream through written, then inspect the text or feed it to read_back.
 */
#include "Att/cs_mp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Att/rec_samples.h"
#include "Att/rec_streams.h"

namespace {

using rect::read_back;
using rect::written;

// Compares two material records field by field by value (not by bytes, so
// that padding or the sign of a zero does not matter).
void expect_same(const mpHandle& a, const mpHandle& b) {
#define SAME(f) EXPECT_EQ(a.f, b.f) << #f
  SAME(mat_type); SAME(E11); SAME(E22); SAME(E33); SAME(G12); SAME(G23); SAME(G31);
  SAME(v12); SAME(v23); SAME(v13); SAME(sigma_eff); SAME(harden_num); SAME(kIc1);
  SAME(kIc2); SAME(CTOAc1); SAME(CTOAc2); SAME(CTOAc1_Init); SAME(CTOAc2_Init);
  SAME(density); SAME(alpha11); SAME(alpha22); SAME(alpha33); SAME(therm_cond11);
  SAME(therm_cond22); SAME(therm_cond33); SAME(spec_heat); SAME(enthalpy);
  SAME(ref_temp); SAME(ref_mat); SAME(cs_num);
#undef SAME
}

TEST(CsMp, MaterialDefaults) {
  // Value initialisation makes zero the expected value of each field not set below, E22 and kIc2
  // among them.
  mpHandle expect{};
  expect.E11 = 29000000.0f;
  expect.G12 = 11000000.0f;
  expect.v12 = 0.32f;
  expect.sigma_eff = 36000.0f;
  expect.kIc1 = 100.0f;
  expect.density = 7860.0f;
  expect.alpha11 = expect.alpha22 = expect.alpha33 = 1.3e-7f;
  expect.therm_cond11 = expect.therm_cond22 = expect.therm_cond33 = 1.4e-4f;
  expect.spec_heat = 40.5f;
  expect.ref_temp = 70.0f;
  mpHandle* mp;
  mpInit(&mp);
  expect_same(*mp, expect);
  mpFree(mp);
}

TEST(CsMp, CoordinateSystemInitAndUpdate) {
  csHandle* cs;
  csInit(&cs);
  const csHandle zero{};
  EXPECT_EQ(std::memcmp(cs, &zero, sizeof zero), 0);
  csFree(cs);

  gasCoordSys_v2_2 old{};
  std::strcpy(old.name, "wing");
  old.type = 3;
  // The first three numbers are the origin, the other six fill local, so local[k] is checked
  // against v[3 + k].
  const float v[9] = {1, 2, 3, 0, 0, 1, 1, 0, 0};
  std::memcpy(old.origin, v, sizeof old.origin);
  std::memcpy(old.local, v + 3, sizeof old.local);
  csUpdate(&old, &cs);
  EXPECT_EQ(cs->type, 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(cs->origin[k], v[k]);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(cs->local[k], v[3 + k]);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(cs->rot[k], 0.0f);
  EXPECT_EQ(cs->vec_rot, 0);
  csFree(cs);
  csFree(nullptr);
  mpFree(nullptr);
}

// Old materials: every field they share is taken in place; what the old
// layout lacks gets the values of the conversion.
TEST(CsMp, OldMaterialsAreConverted) {
  mpHandle* sample = rect::sample_mp();

  gasMatProps_v2_2 v22{};
  std::strcpy(v22.name, "steel");
  // The old record must be a name plus the new record less one int. That keeps the single copy
  // from mat_type onward within both structures; a field added to one of them stops the build
  // here.
  static_assert(sizeof(mpHandle) - sizeof(int) == sizeof(gasMatProps_v2_2) - sizeof v22.name);
  std::memcpy(&v22.mat_type, sample, sizeof(gasMatProps_v2_2) - sizeof v22.name);
  mpHandle* mp;
  mp2Update(&v22, &mp);
  mpHandle expect = *sample;
  expect.cs_num = 0;
  expect_same(*mp, expect);
  mpFree(mp);

  gasMatProps_v2_1 v21{};
  std::memcpy(&v21.mat_type, sample, offsetof(mpHandle, alpha11));
  v21.alpha11 = 1.2e-5f;
  v21.ref_temp = 20.0f;
  v21.ref_mat = 6;
  mp1Update(&v21, &mp);
  expect = *sample;
  // The one old expansion value, 1.2e-5, has to appear in all three directions.
  expect.alpha11 = expect.alpha22 = expect.alpha33 = 1.2e-5f;
  expect.therm_cond11 = expect.therm_cond22 = expect.therm_cond33 = 0.0f;
  expect.spec_heat = expect.enthalpy = 0.0f;
  // The old record held 20 and 6 here; the conversion is expected to give 70 and 0 instead of
  // carrying them over.
  expect.ref_temp = 70.0f;
  expect.ref_mat = expect.cs_num = 0;
  expect_same(*mp, expect);
  mpFree(mp);
  mpFree(sample);
}

TEST(CsMp, AsciiMaterialIsAHeaderAndThirtyValueLines) {
  mpHandle* mp = rect::sample_mp();
  std::string txt = written([&](FILE* fp) { EXPECT_EQ(mpWrite(fp, 1, mp), 1); });
  mpFree(mp);
  std::istringstream in(txt);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_EQ(lines[0], "%+ Creator: mpWrite()");
  const std::regex int_line("-?[0-9]+"), float_line("-?[0-9]\\.[0-9]{8}e[+-][0-9]{2}");
  for (int n = 1; n <= 30; ++n) {
    // Value lines follow the field order of expect_same: mat_type is 1, harden_num 12, ref_mat 29
    // and cs_num 30.
    bool is_int = n == 1 || n == 12 || n == 29 || n == 30;
    EXPECT_TRUE(std::regex_match(lines[n], is_int ? int_line : float_line))
        << "value line " << n << ": \"" << lines[n] << "\"";
  }
  EXPECT_EQ(lines[2], "2.90000000e+07");   // E11
  EXPECT_EQ(lines[12], "-2");               // harden_num
  EXPECT_EQ(lines[30], "7");                // cs_num
}

TEST(CsMp, ReadBackGivesTheSameRecords) {
  csHandle* cs = rect::sample_cs();
  mpHandle* mp = rect::sample_mp();
  for (int ascii : {0, 1}) {
    csHandle* cs2 = nullptr;
    mpHandle* mp2 = nullptr;
    // Both records share one stream, so csRead must stop exactly where the material begins or
    // mpRead fails.
    std::string f = written([&](FILE* fp) {
      csWrite(fp, ascii, cs);
      mpWrite(fp, ascii, mp);
    });
    read_back(f, [&](FILE* fp) {
      EXPECT_EQ(csRead(fp, ascii, &cs2), 1);
      EXPECT_EQ(mpRead(fp, ascii, &mp2), 1);
      return 0;
    });
    ASSERT_NE(cs2, nullptr);
    ASSERT_NE(mp2, nullptr);
    EXPECT_EQ(std::memcmp(cs2, cs, sizeof *cs), 0);
    expect_same(*mp2, *mp);
    csFree(cs2);
    mpFree(mp2);
  }
  csFree(cs);
  mpFree(mp);
}

}  // namespace
