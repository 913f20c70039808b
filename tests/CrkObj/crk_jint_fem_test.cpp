// J-integral from finite-element results: the rosettes, one rosette
// evaluated on the Williams field held in generated quarter-point wedges
// about a straight front, front tangents and positions, the end-point moves
// of the solver's point sets and the report of ring points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "CrkObj/jint.h"
#include "Elc/elc.h"
#include "Gbl/gbl_femio.h"
#include "Utl/utl_mem.h"
#include "support/fem_front.h"
#include "support/tmpdir.h"
#include "support/williams_field.h"

namespace {

constexpr double kE = 200000.0, kNu = 0.3;

float dist(const GeoPoint& a, const GeoPoint& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

// The basis of a front along z with the crack behind it along -x: e1 onto
// the crack, e2 the face normal y, e3 = e1 x e2.
_locbasis behind_basis() { return {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}; }

TEST(CrkJintFem, FullAndHalfRosettes) {
  const float P[3] = {1.0f, 2.0f, 3.0f};
  const _locbasis b = behind_basis();
  const float r = 0.4f;
  GeoPoint full[27], half[27];
  crk_fem_rosette(P, &b, r, full);
  crk_fem_half_rosette(P, &b, r, half);
  const GeoPoint p0{P[0], P[1], P[2]};
  for (int i = 1; i <= 9; ++i) {
    EXPECT_NEAR(dist(full[i], p0), r / 4, 1e-6) << i;
    EXPECT_NEAR(dist(full[i + 9], p0), r, 1e-6) << i;
  }
  // Both crack-face points lie behind the front.
  EXPECT_NEAR(full[1].x, P[0] - r / 4, 1e-6);
  EXPECT_NEAR(full[18].x, P[0] - r, 1e-6);
  EXPECT_NEAR(full[5].x, P[0] + r / 4, 1e-6);  // straight ahead
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(dist(full[19 + i], p0), r * std::cos(M_PI / 8), 1e-5) << i;
    EXPECT_NEAR(dist(full[19 + i], full[10 + i]), dist(full[19 + i], full[11 + i]), 1e-6) << i;
  }
  // The half rosette is the lower side of the full one; its tail stays zero.
  const int from_full[15] = {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 19, 20, 21, 22};
  for (int i = 0; i < 15; ++i) EXPECT_LT(dist(half[i], full[from_full[i]]), 1e-6) << i;
  for (int i = 1; i < 15; ++i) EXPECT_LE(half[i].y, P[1] + 1e-6) << i;
  for (int i = 15; i < 27; ++i) EXPECT_EQ(dist(half[i], GeoPoint{0, 0, 0}), 0.0f) << i;
}

TEST(CrkJintFem, FrontTangentsAndPositions) {
  // A straight front of uniform spacing: every tangent is the edge direction.
  const GeoPoint line[4] = {{0, 0, 0}, {0, 0, 0.5f}, {0, 0, 1}, {0, 0, 1.5f}};
  GeoPoint t[4];
  crk_front_tangents(line, 4, t);
  for (const GeoPoint& e : t) EXPECT_LT(dist(e, GeoPoint{0, 0, 1}), 1e-6);
  // Round a corner: central difference inside, one-sided at the ends.
  const GeoPoint bent[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  crk_front_tangents(bent, 3, t);
  const float h = std::sqrt(0.5f);
  EXPECT_LT(dist(t[0], GeoPoint{1, 0, 0}), 1e-6);
  EXPECT_LT(dist(t[1], GeoPoint{h, h, 0}), 1e-6);
  EXPECT_LT(dist(t[2], GeoPoint{0, 1, 0}), 1e-6);

  const struct {
    GeoPoint start;
    float length;
    int limit;
    float want[4];
  } cases[] = {
      {{0, 0, 0}, 1.5f, 1, {0, 1.0f / 3, 2.0f / 3, 1}},
      {{0, 0, -0.3f}, 1.5f, 0, {0.2f, 0.2f + 1.0f / 3, 0.2f + 2.0f / 3, 1.2f}},
      {{0, 0, -0.3f}, 1.5f, 1, {0.2f, 0.2f + 1.0f / 3, 0.2f + 2.0f / 3, 1}},
      {{0, 0, 0}, 0.0f, 0, {0, 0.5f, 1, 1.5f}},  // no length: unit length
  };
  for (const auto& c : cases) {
    float csi[4];
    crk_front_positions(line, 4, c.start, c.length, c.limit, csi);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(csi[i], c.want[i], 1e-6) << i;
  }
}

TEST(CrkJintFem, EndPointMovesStopAtTheLimit) {
  const struct {
    int fits_after;  // moves needed (-1: never)
    int move_fails_at;  // move number that fails (0: none)
    int result, moves;
  } cases[] = {{0, 0, 1, 0},
               {3, 0, 1, 3},
               {CRK_MAX_END_MOVES, 0, 1, CRK_MAX_END_MOVES},
               {-1, 0, 0, CRK_MAX_END_MOVES},
               {10, 4, 0, 3}};
  for (const auto& c : cases) {
    int made = 0, calls = 0;
    const int got = crk_move_until_fit(
        [&] { return c.fits_after >= 0 && made >= c.fits_after; },
        [&] {
          ++calls;
          if (calls == c.move_fails_at) return false;
          ++made;
          return true;
        },
        &made);
    EXPECT_EQ(got, c.result) << c.fits_after;
    EXPECT_EQ(made, c.moves) << c.fits_after;
  }
}

TEST(CrkJintFem, EvaluatedPointsAreTheOuterRosettePoints) {
  const float P[3] = {0.5f, 0.5f, 0.25f};
  const _locbasis b = behind_basis();
  GeoPoint all[27], eval[15];
  crk_jint_rosette(P, &b, 0.1f, all);
  crk_jint_eval_points(P, &b, 0.1f, eval);
  for (int i = 0; i < 15; ++i) EXPECT_LT(dist(eval[i], all[crk_jint_eval_index[i]]), 1e-7) << i;
  // 315 degrees down to 45 at the outer radius, then the in-between rays.
  EXPECT_NEAR(eval[0].x, P[0] - 0.1f * std::cos(M_PI / 4), 1e-6);
  EXPECT_NEAR(eval[0].y, P[1] - 0.1f * std::sin(M_PI / 4), 1e-6);
  EXPECT_NEAR(eval[3].x, P[0] + 0.1f, 1e-6);
}

TEST(CrkJintFem, RingReportLayout) {
  kt::TempDir dir;
  const std::string path = dir.file("ring.pts");
  std::FILE* fp = std::fopen(path.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  const GeoPoint pts[2] = {{0, 0, 0}, {0, 0, 1}};
  const _locbasis bases[2] = {behind_basis(), behind_basis()};
  const std::vector<GeoPoint> ring{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {-1, -2, -3}};
  ASSERT_EQ(crk_write_ring_report(fp, "ThreeDCrack_1", 0, 2, pts, bases, ring, 2), 1);
  std::fclose(fp);
  const std::string basis =
      "  -1.000000 0.000000 0.000000 \t0.000000 1.000000 0.000000 \t0.000000 0.000000 "
      "-1.000000 \n";
  EXPECT_EQ(kt::read_file(path),
            "\n# ThreeDCrack_1\n#\tcrack_front:  0"
            "\n\n-1 FRTCOORD\n# Crack Front Coordinates (x, y, z)\n"
            "  0.000000\t0.000000\t0.000000\n  0.000000\t0.000000\t1.000000\n-1 END"
            "\n\n-1 LOCBASIS\n# Local Crack Front Coordinate System (e1, e2, e3)\n" +
                basis + basis +
                "-1 END"
                "\n\n-1 RADIALPTS\n# Radial Points Around the Crack Front\n"
                "front point number 0\n  1.000000 2.000000 3.000000\n  4.000000 5.000000 "
                "6.000000\n"
                "front point number 1\n  7.000000 8.000000 9.000000\n  -1.000000 -2.000000 "
                "-3.000000\n-1 END");
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full) {
    EXPECT_EQ(crk_write_ring_report(full, "x", 0, 2, pts, bases, ring, 2), 0);
    std::fclose(full);
  }
}

// The rosette's own error: the exact field at its points.
TEST(CrkJintFem, RosetteOnTheExactField) {
  const double K[3] = {100, 50, 0};
  const float r = 0.02f;
  const _locbasis behind = behind_basis();
  const float P[3] = {0, 0, 0};
  GeoPoint pts[27], disp[27];
  crk_fem_rosette(P, &behind, r, pts);
  for (int i = 0; i < 27; ++i) {
    double rr = std::hypot(pts[i].x, pts[i].y), th = std::atan2(pts[i].y, pts[i].x);
    if (i == 1 || i == 10) th = -M_PI;
    if (i == 9 || i == 18) th = M_PI;
    double u[3] = {0, 0, 0};
    if (rr > 0) kt::williams_displacement(kE, kNu, K, rr, th, u);
    disp[i] = {float(u[0]), float(u[1]), float(u[2])};
  }
  double G[2], Kj[3], DC[3];
  jint_SetPlnMode(0);
  T6Jintegral(pts, disp, kE, kNu, r, G, Kj, DC);
  EXPECT_NEAR(Kj[0], K[0], 0.01 * K[0]);
  EXPECT_NEAR(Kj[1], K[1], 0.01 * K[0]);
  EXPECT_NEAR(DC[0], K[0], 0.001 * K[0]);
}

// ---------------------------------------------------------------------------
// One rosette on the Williams field of a straight front along z

class FemRosette : public testing::Test {
 protected:
  void SetUp() override { elc_Init(); }
  void TearDown() override {
    jint_SetPlnMode(0);
    gbl_fem_done();
  }
  // n front edges of length h, wedges out to r1, bricks out to r2; the
  // wedges of the lower face (ray 0) flagged as the first crack face, those
  // of the upper face as the second.
  elcHandle* field(double K1, double K2) {
    const bool made = kt::make_front(fm, 2, 0.1, r1, 0.05, kE, kNu, [&](double, double K[3]) {
      K[0] = K1;
      K[1] = K2;
      K[2] = 0;
    });
    if (!made) return nullptr;
    elcHandle* mrp = nullptr;
    if (!gbl_fem_get_mrp(&mrp) || !mrp) return nullptr;
    // The generated elements are numbered left-handed; the point queries
    // invert right-handed mappings only. Mirror each element through its
    // natural coordinates: the two triangle layers of a wedge, the two
    // end faces of a brick.
    for (int e = 0; e < mrp->num_elems; ++e) {
      elcElemInfo& info = mrp->elem_info[e];
      const int layer = info.num_nodes == 15 ? 6 : 8, far = info.num_nodes == 15 ? 9 : 12;
      for (int k = 0; k < layer; ++k) std::swap(info.connectivity[k], info.connectivity[far + k]);
    }
    const int n = 2 * fm.n;
    if (mrp->crk_elems) utl_free(mrp->crk_elems);
    if (mrp->crk_elem_flags) utl_free(mrp->crk_elem_flags);
    mrp->num_crk_elems = n;
    mrp->crk_elems = static_cast<int*>(utl_calloc(unsigned(n), sizeof(int)));
    mrp->crk_elem_flags = static_cast<int*>(utl_calloc(unsigned(n), sizeof(int)));
    for (int i = 0; i < fm.n; ++i) {
      mrp->crk_elems[2 * i] = 16 * i;  // sector 0: rays 0 and 1
      mrp->crk_elem_flags[2 * i] = 3;
      mrp->crk_elems[2 * i + 1] = 16 * i + 7;  // sector 7: rays 7 and 8
      mrp->crk_elem_flags[2 * i + 1] = 4;
    }
    return mrp;
  }
  // A rosette of radius r1 about the front point at z.
  static JPts rosette(bool half, double z) {
    JPts jp{};
    jp.radius = r1;
    jp.triad = behind_basis();
    const float P[3] = {0, 0, float(z)};
    if (half)
      crk_fem_half_rosette(P, &jp.triad, jp.radius, jp.pts);
    else
      crk_fem_rosette(P, &jp.triad, jp.radius, jp.pts);
    return jp;
  }
  static constexpr float r1 = 0.02f;
  kt::FrontMesh fm;
};

TEST_F(FemRosette, WilliamsFieldGivesItsFactors) {
  const struct {
    double K1, K2;
  } cases[] = {{100, 0}, {100, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.K2);
    elcHandle* mrp = field(c.K1, c.K2);
    ASSERT_NE(mrp, nullptr);
    for (double z : {0.1, 0.05}) {  // at a corner node and between two
      JPts jp = rosette(false, z);
      CrkFemJIntResult res;
      ASSERT_EQ(crk_fem_jint_point(&jp, 0, mrp, 0.001f, kE, kNu, &res), 1) << z;
      EXPECT_EQ(res.missing, 0);
      EXPECT_NEAR(res.K[0], c.K1, 0.02 * c.K1) << z;
      EXPECT_NEAR(res.K[1], c.K2, 0.02 * c.K1) << z;
      EXPECT_NEAR(res.DC[0], c.K1, 0.005 * c.K1) << z;
      // The triad now points ahead of the front; positions are local.
      EXPECT_LT(dist(jp.triad.e1, GeoPoint{1, 0, 0}), 1e-6);
      EXPECT_LT(dist(jp.triad.e3, GeoPoint{0, 0, 1}), 1e-6);
      EXPECT_NEAR(jp.pts[1].x, -r1 / 4, 1e-6);
      EXPECT_NEAR(jp.pts[1].z, z, 1e-6);
    }
    gbl_fem_done();
  }
}

TEST_F(FemRosette, HalfRosetteMatchesTheFullOneOnASymmetricField) {
  elcHandle* mrp = field(100, 0);
  ASSERT_NE(mrp, nullptr);
  jint_SetPlnMode(0);
  JPts full = rosette(false, 0.1), half = rosette(true, 0.1);
  CrkFemJIntResult f, h;
  ASSERT_EQ(crk_fem_jint_point(&full, 0, mrp, 0.001f, kE, kNu, &f), 1);
  ASSERT_EQ(crk_fem_jint_point(&half, 1, mrp, 0.001f, kE, kNu, &h), 1);
  EXPECT_NEAR(h.G[0], f.G[0], 1e-4 * f.G[0]);
  EXPECT_NEAR(h.DC[0], f.DC[0], 1e-4 * f.DC[0]);
  EXPECT_NEAR(h.DC[0], 100, 0.5);
  // Only the first 15 entries were looked up.
  for (int i = 15; i < 27; ++i) EXPECT_EQ(dist(half.dsp[i], GeoPoint{0, 0, 0}), 0.0f) << i;
}

TEST_F(FemRosette, PointOutsideTheMeshZeroesThePoint) {
  elcHandle* mrp = field(100, 0);
  ASSERT_NE(mrp, nullptr);
  for (int half : {0, 1}) {
    // Beyond the end of the front: no element holds the rosette.
    JPts jp = rosette(half, 0.5);
    CrkFemJIntResult res;
    res.K[0] = 7;
    EXPECT_EQ(crk_fem_jint_point(&jp, half, mrp, 0.001f, kE, kNu, &res), 0);
    EXPECT_EQ(res.missing, half ? 15 : 27);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(res.K[k], 0.0) << k;
    EXPECT_EQ(res.G[0], 0.0);
    EXPECT_EQ(res.DC[0], 0.0);
  }
}

}  // namespace
