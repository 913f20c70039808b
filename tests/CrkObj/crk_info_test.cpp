// The per-front ".info" file and the growth of a front by a sequence of
// load cases read back from such files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "CrkObj/crk_capture.h"
#include "CrkObj/crk_crack.h"
#include "CrkObj/crk_grow_testing.h"
#include "Dgb/dgb_crkgrow.h"
#include "Utl/utl_mem.h"
#include "support/tmpdir.h"

namespace {

using namespace crk_grow_test;

// The through crack's front (0.5, 0.5, 0) - (0.5, 0.5, 1) as three
// points with fixed results; the crack named "ThreeDCrack_12".
class CrkInfo : public CrkGrowBlock {
 protected:
  void SetUp() override {
    CrkGrowBlock::SetUp();
    through = kt::crk_through_block();
    ASSERT_TRUE(through.ok);
    c = crk_3d(through.crack);
    // The digits after the underscore become the crack number in the output name, here
    // "_crk_12_frt_0.info", and the whole name is the second comment line of the file.
    std::strcpy(c->crack.name, "ThreeDCrack_12");
    c->area = 0.5f;
    c->volume = 0.00125f;
    edge = front_edge(through.crack);
    ASSERT_NE(edge, nullptr);
    // Two subdivisions give three points, so the loops here and in the helpers run over indices 0
    // to 2.
    AllocSifResp(through.crack, 0, 2);
    // r points into the crack's own record, so a test that changes a value or flag through r
    // changes what fileInfo writes.
    r = &c->sif_resp[0];
    for (int i = 0; i < 3; ++i) {
      const float z = 0.5f * float(i);
      r->pt_list[i] = GeoPoint{0.5f, 0.5f, z};
      // The axes are e1 = +y, the direction of growth, e2 = -x and e3 = +z along the front. The
      // expected coordinates in the load-sequence tests depend on this choice.
      r->loc_triad[i] = LocBasis{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
      r->cd_points[i] = GeoPoint{0.5f, 0.45f, z};
      r->cd_disp[i] = LocPoint{0.0f, 0.00125f * float(i + 1), -2.5e-7f};
      // The factors 1.5, 1.75 and 2 are exact in binary, so their printed text is exact too.
      r->ki[i] = 1.5f + 0.25f * float(i);
      r->kii[i] = 0.0f;
      r->kiii[i] = -0.125f;
      r->csi[i] = 0.5f * float(i);
      r->temp[i] = 20.0f;
      r->emod[i] = 200000.0f;
      r->nu[i] = 0.3f;
    }
    r->sif_avail = CrkTrue;
  }
  // Extensions of 0.01, 0.02 and 0.03 put the new points at y = 0.51, 0.52 and 0.53, while the
  // fitted points all lie at y = 0.52, so the two coordinate blocks cannot be confused. fit_avail
  // is left alone, so a test can show that filled points alone do not bring the fit into the file.
  void add_extensions() {
    for (int i = 0; i < 3; ++i) {
      r->dir[i] = GeoPoint{0, 1, 0};
      r->ext[i] = 0.01f * float(i + 1);
      r->new_pts[i] = GeoPoint{0.5f, 0.5f + r->ext[i], r->pt_list[i].z};
      // For the first point this is -1.5 times 0, a negative zero, which is why the expected text
      // has "-0.000000".
      r->angle[i] = -1.5f * float(i);
      r->fit_pts[i].pt.x = 0.5f;
      r->fit_pts[i].pt.y = 0.52f;
      r->fit_pts[i].pt.z = r->pt_list[i].z;
    }
    r->ext_avail = CrkTrue;
  }
  // Sends fileInfo for the front that holds edge and returns its result, 1 for a written file and
  // 0 for a failure or a cancel. The selector appends the crack and front numbers and ".info" to
  // base. With no_dialog 0 the answer set beforehand by DgbSetCrkFileAnswer decides the name and
  // the sections.
  int file_info(const std::string& base, int no_dialog = 1) {
    return int(OdcSendMsg(through.crack, "fileInfo", OdcPtrArg(edge), no_dialog,
                          OdcPtrArg(base.c_str()), 0));
  }
  kt::CrkBlockCrack through;
  ThreeDCrkRec* c = nullptr;
  SifResp* r = nullptr;
  Edge* edge = nullptr;
  kt::TempDir dir;
};

// The text for factors without extensions. It starts with the point count, and each block runs
// from "-1" and a tag to "-1 END". Coordinates have six fixed decimals, displacements and factors
// the short form, as in -2.5e-07. The last newline is left out because a following part opens with
// its own and the tests add the final one.
const char* const kSifPart =
    "3\n"
    "\n# ThreeDCrack_12"
    "\n#\tcrack_front:  0"
    "\n#\tcrack front length:  1.000000"
    "\n#\tcrack surface area:  0.500000"
    "\n#\tcrack volume:  0.001250"
    "\n\n-1 FRTCOORD\n# Crack Front Coordinates (x, y, z)\n"
    "  0.500000\t0.500000\t0.000000\n"
    "  0.500000\t0.500000\t0.500000\n"
    "  0.500000\t0.500000\t1.000000\n"
    "-1 END"
    "\n\n-1 LOCBASIS\n# Local Crack Front Coordinate System (e1, e2, e3)\n"
    "  0.000000 1.000000 0.000000\t-1.000000 0.000000 0.000000\t0.000000 0.000000 1.000000 \n"
    "  0.000000 1.000000 0.000000\t-1.000000 0.000000 0.000000\t0.000000 0.000000 1.000000 \n"
    "  0.000000 1.000000 0.000000\t-1.000000 0.000000 0.000000\t0.000000 0.000000 1.000000 \n"
    "-1 END"
    "\n\n-1 CRKDISPL\n# Crack Displacements (csd, cod, ctd)\n"
    "  0\t0.00125\t-2.5e-07\n"
    "  0\t0.0025\t-2.5e-07\n"
    "  0\t0.00375\t-2.5e-07\n"
    "-1 END"
    "\n\n-1 CRKCOORD\n# Coordinates of Crack Displacement Point (x, y, z)\n"
    "  0.500000\t0.450000\t0.000000\n"
    "  0.500000\t0.450000\t0.500000\n"
    "  0.500000\t0.450000\t1.000000\n"
    "-1 END"
    "\n\n-1 MISIF\n# Mode I Stress Intensity Factor\n  1.5\n  1.75\n  2\n-1 END"
    "\n\n-1 MIISIF\n# Mode II Stress Intensity Factor\n  0\n  0\n  0\n-1 END"
    "\n\n-1 MIIISIF\n# Mode III Stress Intensity Factor\n  -0.125\n  -0.125\n  -0.125\n-1 END"
    "\n\n-1 FRTDIST\n# Normalized Distance Along Front\n"
    "  0.000000\n  0.500000\n  1.000000\n-1 END"
    "\n\n-1 TEMPERATURE\n# Temperatures\n  20.000000\n  20.000000\n  20.000000\n-1 END"
    "\n\n-1 EMODULUS\n# Young's modulus\n"
    "  200000.000000\n  200000.000000\n  200000.000000\n-1 END"
    "\n\n-1 POISSON\n# Poissons's ratio\n  0.300000\n  0.300000\n  0.300000\n-1 END";

// Follows kSifPart directly. PROPEXT is the one block with an empty line before its "-1 END", and
// the comparison is exact, so that line must stay.
const char* const kExtPart =
    "\n\n-1 PROPDIR\n# Direction of Crack Extension\n"
    "  0.000000\t1.000000\t0.000000\n"
    "  0.000000\t1.000000\t0.000000\n"
    "  0.000000\t1.000000\t0.000000\n"
    "-1 END"
    "\n\n-1 PROPEXT\n# Amount of Crack Extension\n  0.01\n  0.02\n  0.03\n\n-1 END"
    "\n\n-1 NEWCOORD\n# Coordinates of New Crack Front Points\n"
    "  0.500000\t0.510000\t0.000000\n"
    "  0.500000\t0.520000\t0.500000\n"
    "  0.500000\t0.530000\t1.000000\n"
    "-1 END"
    "\n\n-1 CRKANGLE\n# Angle of crack growth in local coordinates\n"
    "  -0.000000\n  -1.500000\n  -3.000000\n-1 END";

const char* const kFitPart =
    "\n\n-1 FITCOORD\n# Coordinates of Fitted Crack Front Points\n"
    "  0.500000\t0.520000\t0.000000\n"
    "  0.500000\t0.520000\t0.500000\n"
    "  0.500000\t0.520000\t1.000000\n"
    "-1 END";

TEST_F(CrkInfo, FileWithFactorsOnly) {
  ASSERT_EQ(file_info(dir.file("part")), 1);
  EXPECT_EQ(kt::read_file(dir.file("part_crk_12_frt_0.info")), std::string(kSifPart) + "\n");
}

// Both writes go to the same name, so the second comparison also shows that the old file is
// replaced and not appended to.
TEST_F(CrkInfo, FileWithExtensionsAndFit) {
  add_extensions();
  ASSERT_EQ(file_info(dir.file("part")), 1);
  EXPECT_EQ(kt::read_file(dir.file("part_crk_12_frt_0.info")),
            std::string(kSifPart) + kExtPart + "\n");
  r->fit_avail = CrkTrue;
  ASSERT_EQ(file_info(dir.file("part")), 1);
  EXPECT_EQ(kt::read_file(dir.file("part_crk_12_frt_0.info")),
            std::string(kSifPart) + kExtPart + kFitPart + "\n");
}

// The dialog shows the name and mask and may change both; cancel writes
// nothing; a crack name without "_" is crack 0.
TEST_F(CrkInfo, DialogNameAndMask) {
  add_extensions();
  DgbSetCrkFileAnswer(1, nullptr);  // accepted as shown
  ASSERT_EQ(file_info(dir.file("part"), 0), 1);
  EXPECT_EQ(std::string(DgbCrkFileShown()->file_name), dir.file("part_crk_12_frt_0.info"));
  // The offered mask has all sixteen bits set but bit 11, that is 0xf7ff, at a moment when
  // extensions are flagged and a fit is not.
  EXPECT_EQ(DgbCrkFileShown()->save_data, 0xffff & ~(1 << 11));
  DgbCrkFile answer{};
  std::snprintf(answer.file_name, sizeof answer.file_name, "%s",
                dir.file("picked.info").c_str());
  answer.save_data = (1 << 4) | (1 << 9);  // MISIF and PROPEXT
  DgbSetCrkFileAnswer(1, &answer);
  ASSERT_EQ(file_info(dir.file("part"), 0), 1);
  const std::string text = kt::read_file(dir.file("picked.info"));
  EXPECT_NE(text.find("-1 MISIF"), std::string::npos);
  EXPECT_NE(text.find("\n  0.03\n\n-1 END\n"), std::string::npos);
  // The front coordinates are available but their bit is not in the mask 0x210, so the block is
  // left out.
  EXPECT_EQ(text.find("FRTCOORD"), std::string::npos);
  std::strcpy(c->crack.name, "Crack");
  DgbSetCrkFileAnswer(0, nullptr);
  EXPECT_EQ(file_info(dir.file("other"), 0), 0);
  EXPECT_EQ(std::string(DgbCrkFileShown()->file_name), dir.file("other_crk_0_frt_0.info"));
  // read_file throws for a file that does not exist, which proves that the cancelled dialog wrote
  // nothing under the name it had shown.
  EXPECT_THROW(kt::read_file(dir.file("other_crk_0_frt_0.info")), std::runtime_error);
}

TEST_F(CrkInfo, Failures) {
  crk_test::EchoCapture echo;
  r->sif_avail = CrkFalse;
  EXPECT_EQ(file_info(dir.file("part")), 0);
  EXPECT_NE(echo.text().find("No SIF data for crack front.\n"), std::string::npos);
  // The flag is set again because the cases below must get past the check for factors to reach the
  // opening and writing of the file.
  r->sif_avail = CrkTrue;
  EXPECT_EQ(file_info(dir.file("no/such/dir/part")), 0);
  EXPECT_NE(echo.text().find("Error opening file " + dir.file("no/such/dir/part_crk_12_frt_0.info")),
            std::string::npos);
  // A write that fails is a failure.
  DgbCrkFile full{};
  // On Linux this device opens normally and fails each write for lack of space. Buffered output
  // may report that only when flushed or closed, so the result 0 needs those errors to be noticed
  // as well.
  std::strcpy(full.file_name, "/dev/full");
  full.save_data = 0xffff;
  DgbSetCrkFileAnswer(1, &full);
  EXPECT_EQ(file_info(dir.file("part"), 0), 0);
}

TEST(CrkLoadSequence, OpeningFactor) {
  // With 3 in the bracket used below, 0.825 - 0.34 * 3 + 0.05 * 9 = 0.255, and the zero third
  // argument makes the cosine 1, so the result is 1 - 0.255 = 0.745. In the second call 200 / 400
  // gives the angle pi / 4 and a result of about 0.523.
  EXPECT_NEAR(ComputeKopFactor(3, 400, 0), 0.745, 1e-12);
  EXPECT_NEAR(ComputeKopFactor(1, 400, 200),
              1 - (0.825 - 0.34 + 0.05) * std::cbrt(std::cos(3.14159265358979 / 4)), 1e-9);
}

// Load-case files written by fileInfo with the automatic loop's names,
// read back by the load-sequence growth.
class CrkLoadSeq : public CrkInfo {
 protected:
  void SetUp() override {
    CrkInfo::SetUp();
    std::strcpy(c->crack.name, "ThreeDCrk_2");
  }
  // Writes load case k of step 3 with these factors.
  void write_case(int k, const char* method, std::vector<float> k1, std::vector<float> k2) {
    // Each list needs three entries. Mode III keeps the -0.125 of the base fixture.
    for (int i = 0; i < 3; ++i) {
      r->ki[i] = k1[size_t(i)];
      r->kii[i] = k2[size_t(i)];
    }
    char base[64];
    std::snprintf(base, sizeof base, "part_STEP_03_lc_%03d_%s", k, method);
    // A fatal assertion in a helper leaves only the helper, so the calling test goes on after a
    // failed write.
    ASSERT_EQ(file_info(dir.file(base)), 1);
  }
  // Returns the status instead of asserting it, so that the failure tests can expect 0. The
  // messages go to standard output, which is captured and handed out through out when a caller
  // wants it.
  int grow(int n_cases, double max_ext = 0.02, std::string* out = nullptr) {
    testing::internal::CaptureStdout();
    std::string base = dir.file("part");
    // Step 3 and crack 2 must agree with the names that write_case produces. The values 2.0 and
    // 1e-3 are the exponent and the factor of the growth law repeated in IncrementsOfModeI.
    const int ok = crk_ext_load_case(base.c_str(), 3, 2, 0, n_cases, 0, max_ext, 2.0, 1e-3,
                                     0.0, 400.0, &count, &pts, &kmax, &k2max);
    const std::string text = testing::internal::GetCapturedStdout();
    if (out) *out = text;
    return ok;
  }
  void TearDown() override {
    // The three result arrays belong to the caller. They start as null, so a test that ends before
    // any growth frees nothing.
    for (float* p : {pts, kmax, k2max})
      if (p) utl_free(p);
    CrkInfo::TearDown();
  }
  int count = 0;
  float* pts = nullptr;
  float* kmax = nullptr;
  float* k2max = nullptr;
};

// Each point grows by the sum of its load cases' increments, scaled so
// that the largest growth is the step's maximum extension, straight ahead
// without mode II.
TEST_F(CrkLoadSeq, IncrementsOfModeI) {
  // Indexed by load case, then by point. Point 0 sees 1, 3, 2 and sums to 0.006705; point 1 sees
  // 2, 1, 4 and sums to 0.0149, the largest. Scaling that to 0.02 moves point 0 by 0.009 and point
  // 1 by 0.02.
  const std::vector<float> k[3] = {{1.0f, 2.0f, 0.0f}, {3.0f, 1.0f, 0.0f}, {2.0f, 4.0f, 0.0f}};
  for (int j = 0; j < 3; ++j) write_case(j + 1, "MInt", k[j], {0, 0, 0});
  ASSERT_EQ(grow(3), 1);
  ASSERT_EQ(count, 3);
  const double U = 0.745;
  std::vector<double> da(3, 0.0);
  for (int i = 0; i < 3; ++i) {
    double km = 0;
    for (const auto& kk : k) km = std::max(km, double(kk[size_t(i)]));
    EXPECT_FLOAT_EQ(kmax[i], float(km));
    // A point without a positive maximum has no range to divide by, so its sum stays 0.
    if (km <= 0) continue;
    const double dk = U * km, kop = km - dk, g = 1e-3 * std::pow(dk, 2.0);
    double prev = 0;
    for (const auto& kk : k) {
      const double ki = kk[size_t(i)];
      const double d = g * (ki - prev) / dk;
      // Only a rise that ends at or above the opening level counts. For point 1 that level is
      // 1.02, and the drop from 2 to 1 adds nothing.
      if (ki >= kop && d >= 0) da[size_t(i)] += d;
      // The previous value moves on even when the case added nothing, so the last rise of point 1
      // is counted from 1 to 4 and not from 2.
      prev = ki;
    }
  }
  const double D = std::max(da[0], std::max(da[1], da[2]));
  ASSERT_GT(D, 0);
  for (int i = 0; i < 3; ++i) {
    // e1 of the written basis is +y.
    EXPECT_NEAR(pts[3 * i + 0], 0.5, 1e-6);
    EXPECT_NEAR(pts[3 * i + 1], 0.5 + da[size_t(i)] * 0.02 / D, 1e-6) << i;
    EXPECT_NEAR(pts[3 * i + 2], 0.5 * i, 1e-6);
  }
  EXPECT_EQ(pts[7], 0.5f);  // the point without mode I keeps its place
}

// Mode II turns the growth away from its sign by the hoop-stress angle.
TEST_F(CrkLoadSeq, ModeIIKinksByTheHoopStressAngle) {
  write_case(1, "DCor", {1.0f, 1.0f, 1.0f}, {1.0f, 0.0f, -1.0f});
  std::string text;
  ASSERT_EQ(grow(1, 0.02, &text), 1);
  // This is 2 atan(-0.5), with sine -0.8 and cosine 0.6. The growth direction is cos(theta) e1 +
  // sin(theta) e2, so the first point moves by +0.016 in x and +0.012 in y, and the last one by
  // -0.016 in x.
  const double theta = 2 * std::atan((1 - 3.0) / 4.0);  // -53.13 degrees for K_II = K_I
  // e1 = +y, e2 = -x.
  EXPECT_NEAR(pts[0] - 0.5, -0.02 * std::sin(theta), 1e-6);
  EXPECT_NEAR(pts[1] - 0.5, 0.02 * std::cos(theta), 1e-6);
  // Without mode II the quotient form of the angle would be 0 / 0, so this point checks that the
  // growth goes straight ahead instead of becoming NaN.
  EXPECT_NEAR(pts[3] - 0.5, 0.0, 1e-7);
  EXPECT_NEAR(pts[4] - 0.5, 0.02, 1e-6);
  EXPECT_NEAR(pts[6] - 0.5, 0.02 * std::sin(theta), 1e-6);
  EXPECT_FALSE(std::isnan(pts[4]));
  EXPECT_NE(text.find("Error opening file: " + dir.file("part_STEP_03_lc_001_MInt_crk_2_frt_0.info") +
                      "; try " + dir.file("part_STEP_03_lc_001_DCor_crk_2_frt_0.info")),
            std::string::npos);
}

// Ten load cases: the tenth file is part_STEP_03_lc_010_MInt_..., tried
// before its DCor twin.
TEST_F(CrkLoadSeq, NamesOfTheLoadCases) {
  // The tenth case shows that the number is padded to three digits, "010", and that the fallback
  // works beyond the first file.
  for (int k = 1; k <= 10; ++k) write_case(k, k == 10 ? "DCor" : "MInt", {1, 1, 1}, {0, 0, 0});
  std::string text;
  ASSERT_EQ(grow(10, 0.02, &text), 1);
  EXPECT_NE(text.find("Error opening info file: " +
                      dir.file("part_STEP_03_lc_010_MInt_crk_2_frt_0.info") + "; try " +
                      dir.file("part_STEP_03_lc_010_DCor_crk_2_frt_0.info")),
            std::string::npos);
  // Case 1 has its MInt file, so the other name must not turn up in the messages.
  EXPECT_EQ(text.find("lc_001_DCor"), std::string::npos);
}

struct SeqFailure {
  const char* what;
  const char* message;
};

TEST_F(CrkLoadSeq, Failures) {
  write_case(1, "MInt", {1, 1, 1}, {0, 0, 0});
  std::string text;
  // A missing second file.
  EXPECT_EQ(grow(2, 0.02, &text), 0);
  EXPECT_NE(text.find("Error opening file: " + dir.file("part_STEP_03_lc_002_DCor_crk_2_frt_0.info")),
            std::string::npos);
  EXPECT_NE(text.find("Error building K tables"), std::string::npos);
  EXPECT_NE(text.find("ComputeSequenceLoadExtensions: returns false"), std::string::npos);
  // A second file with fewer points.
  const std::string second = dir.file("part_STEP_03_lc_002_MInt_crk_2_frt_0.info");
  // An intact copy of the first file, from which each damaged file below is made, so that a single
  // defect is tested at a time.
  std::string body = kt::read_file(dir.file("part_STEP_03_lc_001_MInt_crk_2_frt_0.info"));
  // The point count is the first character of the file, so replacing it makes the header announce
  // two points against the three of the first file.
  dir.write("part_STEP_03_lc_002_MInt_crk_2_frt_0.info", "2" + body.substr(1));
  EXPECT_EQ(grow(2, 0.02, &text), 0);
  EXPECT_NE(text.find("Error reading SIFs from file: " + second), std::string::npos);
  EXPECT_NE(text.find("Error building K tables"), std::string::npos);
  // A second file without mode II.
  std::string cut = body;
  // The replacement has the same length as the tag, so only the tag changes and the numbers below
  // it stay in place.
  cut.replace(cut.find("-1 MIISIF"), 9, "-1 XXXXXX");
  dir.write("part_STEP_03_lc_002_MInt_crk_2_frt_0.info", cut);
  EXPECT_EQ(grow(2, 0.02, &text), 0);
  EXPECT_NE(text.find("MIISIF not found in info file"), std::string::npos);
  // A first file without bases.
  std::string nobasis = body;
  nobasis.replace(nobasis.find("-1 LOCBASIS"), 11, "-1 NOBASIS!");
  dir.write("part_STEP_03_lc_001_MInt_crk_2_frt_0.info", nobasis);
  EXPECT_EQ(grow(1, 0.02, &text), 0);
  EXPECT_NE(text.find("LOCBASIS not found in info file"), std::string::npos);
  EXPECT_NE(text.find("Error reading crack info file"), std::string::npos);
  // No point with a positive K_I.
  write_case(1, "MInt", {0, -1, 0}, {0, 0, 0});
  // The rewritten first file has its bases again, so the run gets as far as the scaling, where a
  // largest growth of 0 leaves nothing to scale to the maximum extension.
  EXPECT_EQ(grow(1, 0.02, &text), 0);
  EXPECT_NE(text.find("Maximum extension is 0"), std::string::npos);
}

}  // namespace
