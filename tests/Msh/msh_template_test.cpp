// Crack-front templates built from near-tip records of straight cracks:
// point and element counts, the region they cover, classes, the triangular
// inner ring, the halves, and the J-integral of the Williams field over the
// quadrilateral rings.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "CrkObj/jint.h"
#include "Msh/msh_surf.h"
#include "support/williams_field.h"

namespace {

struct Pt {
  double u, v;
};

// A straight crack along -u ending at the origin: the next (upper) flank
// and the previous (lower) flank meet the same positions -d_1, -d_2, ...
// `prev_on_crack` false puts the previous vertices on the face boundary
// ahead of the tip instead (at +d_k), `next_on_crack` likewise.
std::vector<mdbPt> near_tip(const std::vector<double>& d, double angle = 0.0) {
  std::vector<mdbPt> r(MSH_TMPL_NEAR_TIP, mdbPt{0.0f, 0.0f, nullptr, 3});
  const double c = std::cos(angle), s = std::sin(angle);
  for (size_t k = 1; k <= d.size() && k <= 4; ++k) {
    const float u = static_cast<float>(-d[k - 1] * c), v = static_cast<float>(-d[k - 1] * s);
    const int cls = k == d.size() ? 1 : 3;
    r[2 * k - 1] = mdbPt{u, v, nullptr, cls};
    r[2 * k] = mdbPt{u, v, nullptr, cls};
  }
  return r;
}

struct Built {
  std::vector<mdbPt> pts;            // by key
  std::vector<std::vector<int>> el;  // by face key order
};

Built read_back() {
  Built b;
  tblPtr d = nullptr;
  tblKey k = -1;
  for (tblBoolean ok = tblFIRST(template_vtTB, &d, &k); ok == tblTrue;
       ok = tblNEXT(template_vtTB, &d, &k)) {
    EXPECT_EQ(k, static_cast<int>(b.pts.size()));
    b.pts.push_back(*static_cast<mdbPt*>(d));
  }
  for (tblBoolean ok = tblFIRST(template_mesh->faceTB, &d, &k); ok == tblTrue;
       ok = tblNEXT(template_mesh->faceTB, &d, &k)) {
    const auto* rec = static_cast<const mdbFTBEntry*>(d);
    const mdbFaceStruct* corners = mdbCorners(rec);
    std::vector<int> keys;
    for (int p = 0; p < rec->num_vts; ++p) keys.push_back(corners[p].tail);
    b.el.push_back(keys);
  }
  return b;
}

Built build(const std::vector<mdbPt>& rec, int quad, int numlay, int half) {
  InitTemplateMesh();
  mdbPt corner{};
  EXPECT_EQ(CreateTemplate(rec.data(), quad, numlay, half, &corner), 1);
  return read_back();
}

double signed_area(const Built& b, const std::vector<int>& e) {
  double a = 0.0;
  for (size_t i = 0; i < e.size(); ++i) {
    const mdbPt& p = b.pts[static_cast<size_t>(e[i])];
    const mdbPt& q = b.pts[static_cast<size_t>(e[(i + 1) % e.size()])];
    a += static_cast<double>(p.u) * q.v - static_cast<double>(q.u) * p.v;
  }
  return 0.5 * a;
}

double total_area(const Built& b) {
  double a = 0.0;
  for (const auto& e : b.el) a += signed_area(b, e);
  return a;
}

std::set<int> used_keys(const Built& b) {
  std::set<int> s;
  for (const auto& e : b.el) s.insert(e.begin(), e.end());
  return s;
}

int count_class(const Built& b, int cls) {
  int n = 0;
  for (int k : used_keys(b))
    if (b.pts[static_cast<size_t>(k)].m_type_mdb == cls) ++n;
  return n;
}

TEST(MshTemplate, QuadrilateralRingsCountsAreaAndOuterPoints) {
  struct Case {
    int L;
    int points;
    int elems;
    int outer;
  } cases[] = {{1, 27, 16, 15}, {2, 52, 36, 23}, {3, 85, 64, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.L);
    const Built b = build(near_tip({1, 2, 3, 4}), 1, c.L, MSH_TMPL_FULL);
    EXPECT_EQ(static_cast<int>(b.pts.size()), c.points);
    ASSERT_EQ(static_cast<int>(b.el.size()), c.elems);
    for (const auto& e : b.el) {
      EXPECT_EQ(e.size(), 4u);
      EXPECT_GT(signed_area(b, e), 0.0);
    }
    EXPECT_EQ(mdbConsistent(template_mesh, template_vtTB), mdbTrue);
    // Unit steps along the flank: a square of half-width L + 1.
    const double w = 2.0 * (c.L + 1);
    EXPECT_NEAR(total_area(b), w * w, 1e-4);
    EXPECT_EQ(count_class(b, 2), c.outer);
    EXPECT_EQ(static_cast<int>(used_keys(b).size()), c.points);
  }
}

TEST(MshTemplate, FirstRingsFollowTheFlankAndTheOuterKeysAreReported) {
  const Built b = build(near_tip({1, 2}), 1, 1, MSH_TMPL_FULL);
  // Keys 11 .. 25 are the outer grid points; 10 and 26 the flank records.
  for (int k = 11; k <= 25; ++k) EXPECT_EQ(b.pts[static_cast<size_t>(k)].m_type_mdb, 2) << k;
  EXPECT_EQ(b.pts[10].m_type_mdb, 1);
  EXPECT_EQ(b.pts[26].m_type_mdb, 1);
  const std::map<int, Pt> want = {{0, {0, 0}},  {1, {-1, 0}},  {2, {-1, 1}}, {3, {0, 1}},
                                  {4, {1, 1}},  {5, {1, 0}},   {6, {1, -1}}, {7, {0, -1}},
                                  {8, {-1, -1}}, {9, {-1, 0}}, {12, {-2, 2}}, {16, {2, 2}},
                                  {18, {2, 0}}, {20, {2, -2}}, {24, {-2, -2}}};
  for (const auto& [k, p] : want) {
    EXPECT_NEAR(b.pts[static_cast<size_t>(k)].u, p.u, 1e-6) << k;
    EXPECT_NEAR(b.pts[static_cast<size_t>(k)].v, p.v, 1e-6) << k;
  }
}

TEST(MshTemplate, UnevenFlankStepsReachAlongTheCrackAndMultiplesAcross) {
  // Flank vertices at 2, 3, 7, 8 behind the tip, three layers.
  const Built b = build(near_tip({2, 3, 7, 8}), 1, 3, MSH_TMPL_FULL);
  double umin = 0, umax = 0, vmax = 0;
  for (int k : used_keys(b)) {
    umin = std::min(umin, static_cast<double>(b.pts[static_cast<size_t>(k)].u));
    umax = std::max(umax, static_cast<double>(b.pts[static_cast<size_t>(k)].u));
    vmax = std::max(vmax, static_cast<double>(b.pts[static_cast<size_t>(k)].v));
  }
  EXPECT_NEAR(umin, -8.0, 1e-5);
  EXPECT_NEAR(umax, 8.0, 1e-5);
  EXPECT_NEAR(vmax, 8.0, 1e-5);
  // Ring k crosses the crack line ahead at A_k: 2, 3, 7, 8; above the tip at
  // 2k (keys 3, 14, 33, 60 are T + k h n(e)).
  const int ahead[4] = {5, 18, 39, 68}, above[4] = {3, 14, 33, 60};
  const double reach[4] = {2, 3, 7, 8};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(b.pts[static_cast<size_t>(ahead[k])].u, reach[k], 1e-5);
    EXPECT_NEAR(b.pts[static_cast<size_t>(ahead[k])].v, 0.0, 1e-5);
    EXPECT_NEAR(b.pts[static_cast<size_t>(above[k])].v, 2.0 * (k + 1), 1e-5);
  }
  EXPECT_EQ(mdbConsistent(template_mesh, template_vtTB), mdbTrue);
}

TEST(MshTemplate, LayerCountIsClampedAndHalvesIgnoreIt) {
  const auto rec = near_tip({1, 2, 3, 4});
  EXPECT_EQ(build(rec, 1, 0, MSH_TMPL_FULL).el.size(), 16u);
  EXPECT_EQ(build(rec, 1, 5, MSH_TMPL_FULL).el.size(), 64u);
  for (int L : {1, 3}) {
    EXPECT_EQ(build(rec, 1, L, MSH_TMPL_TOP).el.size(), 8u);
    EXPECT_EQ(build(rec, 0, L, MSH_TMPL_FULL).el.size(), 32u);
    EXPECT_EQ(build(rec, 0, L, MSH_TMPL_BOTTOM).el.size(), 16u);
  }
  InitTemplateMesh();
  EXPECT_EQ(CreateTemplate(rec.data(), 1, 1, 3, nullptr), 0);
  EXPECT_EQ(CreateTemplate(rec.data(), 0, 1, -1, nullptr), 0);
}

TEST(MshTemplate, TriangularTemplateInnerRingAndClasses) {
  const Built b = build(near_tip({1, 2}), 0, 2, MSH_TMPL_FULL);
  EXPECT_EQ(b.pts.size(), 27u);
  ASSERT_EQ(b.el.size(), 32u);
  for (const auto& e : b.el) {
    EXPECT_EQ(e.size(), 3u);
    EXPECT_GT(signed_area(b, e), 0.0);
  }
  EXPECT_EQ(count_class(b, 2), 0);
  for (int k = 2; k <= 8; ++k) {
    const mdbPt& p = b.pts[static_cast<size_t>(k)];
    EXPECT_EQ(p.m_type_mdb, 1);
    const double r = std::hypot(p.u, p.v);
    if (k % 2 == 0) EXPECT_NEAR(r, 0.99999, 1e-4) << k;  // the 45-degree points
    else EXPECT_NEAR(r, 1.0, 1e-6) << k;
  }
  for (int k = 11; k <= 25; ++k) EXPECT_EQ(b.pts[static_cast<size_t>(k)].m_type_mdb, 0);
  EXPECT_EQ(mdbConsistent(template_mesh, template_vtTB), mdbTrue);
}

// A crack ending at the face boundary: the vertices on one side run along
// the boundary ahead of the tip, so only the half on the crack's side is
// laid.
TEST(MshTemplate, HalvesLieOnTheCrackSideOfTheBoundary) {
  struct Case {
    int quad;
    int half;
    size_t elems;
    double area;
    int outer;
  } cases[] = {{1, MSH_TMPL_TOP, 8, 8.0, 8},
               {1, MSH_TMPL_BOTTOM, 8, 8.0, 8},
               {0, MSH_TMPL_TOP, 16, 0.0, 0},
               {0, MSH_TMPL_BOTTOM, 16, 0.0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.half * 10 + c.quad);
    auto rec = near_tip({1, 2});
    // The boundary ahead of the tip runs along +u.
    const int side = c.half == MSH_TMPL_TOP ? 1 : 2;  // previous (1) or next (2) entries
    for (int k = 1; k <= 2; ++k) rec[static_cast<size_t>(2 * k - 2 + side)].u = static_cast<float>(k);
    const Built b = build(rec, c.quad, 1, c.half);
    ASSERT_EQ(b.el.size(), c.elems);
    double sign = c.half == MSH_TMPL_TOP ? 1.0 : -1.0;
    for (const auto& e : b.el) {
      EXPECT_GT(signed_area(b, e), 0.0);
      for (int k : e) EXPECT_GE(sign * b.pts[static_cast<size_t>(k)].v, -1e-6);
    }
    if (c.quad) {
      EXPECT_NEAR(total_area(b), c.area, 1e-4);
      EXPECT_EQ(count_class(b, 2), c.outer);
    }
    EXPECT_EQ(mdbConsistent(template_mesh, template_vtTB), mdbTrue);
  }
}

TEST(MshTemplate, TemplateFollowsAnInclinedCrack) {
  // The same template turned by 30 degrees keeps its shape.
  const Built a = build(near_tip({1, 2, 3}), 1, 2, MSH_TMPL_FULL);
  const double ang = M_PI / 6.0;
  const Built b = build(near_tip({1, 2, 3}, ang), 1, 2, MSH_TMPL_FULL);
  ASSERT_EQ(a.pts.size(), b.pts.size());
  for (size_t k = 0; k < a.pts.size(); ++k) {
    const double u = a.pts[k].u * std::cos(ang) - a.pts[k].v * std::sin(ang);
    const double v = a.pts[k].u * std::sin(ang) + a.pts[k].v * std::cos(ang);
    EXPECT_NEAR(b.pts[k].u, u, 1e-5) << k;
    EXPECT_NEAR(b.pts[k].v, v, 1e-5) << k;
  }
}

// The plane-stress Williams field on the quadrilateral template: J over the
// rings (q = 1 on the tip and rings 1 .. L, 0 on the outer ring) against
// (K_I^2 + K_II^2) / E.
TEST(MshTemplate, WilliamsFieldJIntegralOverTheQuadrilateralRings) {
  const double E = 2.0e5, nu = 0.3;
  // The plane-strain field with nu' = nu / (1 + nu) and the same shear
  // modulus is the plane-stress field.
  const double nu_s = nu / (1.0 + nu);
  const double E_s = E * (1.0 + nu_s) / (1.0 + nu);
  const double tol[3] = {0.015, 0.005, 0.005};
  const double Ks[][3] = {{100.0, 0.0, 0.0}, {0.0, 60.0, 0.0}, {80.0, -40.0, 0.0}};
  for (int L = 1; L <= 3; ++L) {
    const Built b = build(near_tip({1, 2, 3, 4}), 1, L, MSH_TMPL_FULL);
    const int inner = 1 + 4 * L * (L + 1) + L;  // the tip and rings 1 .. L
    for (const auto& K : Ks) {
      SCOPED_TRACE(L * 100 + static_cast<int>(K[1]));
      double J = 0.0;
      for (const auto& e : b.el) {
        double xy[4][2], uv[4][2], q[4];
        for (int i = 0; i < 4; ++i) {
          const int k = e[static_cast<size_t>(i)];
          const mdbPt& p = b.pts[static_cast<size_t>(k)];
          xy[i][0] = p.u;
          xy[i][1] = p.v;
          double th = std::atan2(xy[i][1], xy[i][0]);
          // The flank points of the next side lie on the upper crack face,
          // those of the previous side on the lower one.
          if (std::fabs(xy[i][1]) < 1e-9 && xy[i][0] < 0.0) {
            bool upper = false;
            for (int r = 1; r <= L + 1; ++r) {
              const int nk = r == 1 ? 1 : 4 * (r - 1) * r + (r - 1) + 1;  // N_r's key
              if (k == nk) upper = true;
            }
            th = upper ? M_PI : -M_PI;
          }
          double u3[3];
          kt::williams_displacement(E_s, nu_s, K, std::hypot(xy[i][0], xy[i][1]), th, u3);
          uv[i][0] = u3[0];
          uv[i][1] = u3[1];
          q[i] = k < inner ? 1.0 : 0.0;
        }
        J += JQ4ElemContrib(xy, uv, q, E, nu);
      }
      const double J0 = (K[0] * K[0] + K[1] * K[1]) / E;
      EXPECT_NEAR(J, J0, tol[L - 1] * J0);
    }
  }
}

}  // namespace
