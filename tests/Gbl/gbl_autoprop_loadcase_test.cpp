// Growth steps beyond plain displacement correlation: the M-integral asks
// and their fall-backs, growth combined from several load cases, and the
// crack-face tractions of a residual-stress profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Err/err.h"
#include "Gbl/gbl_auto.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Red/red.h"
#include "Red/red_chk.h"
#include "Red/red_each.h"
#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Red/red_supcrk_faces.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Utl/lst.h"
#include "Utl/utl_echo.h"
#include "Gbl/gbl_front_testing.h"
#include "support/crack_blocks_ait.h"
#include "support/crack_blocks_resp.h"
#include "support/crack_front_tube.h"
#include "support/echo_state.h"
#include "support/red_check.h"
#include "support/tmpdir.h"

namespace {

using kt::front_radii;


std::vector<std::string> files_in(const kt::TempDir& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    out.push_back(e.path().filename());
  return out;
}

class GrowthSteps : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::crk_program_init();
    auto_prop = DgbAutoProp();
    auto_prop.poly_order = 0;  // the new front through the new points
    model_selected = 1;
    cur_step = 1;
    compute_MInt = 0;
  }
  void TearDown() override {
    kt::crk_fe_openings_done();
    model_selected = 0;
    compute_MInt = 0;
    kt::crk_program_clear();
    err_reset();
  }
  // The penny's solver results (boundary-element analysis type).
  void be_results(const kt::CrkBlockCrack& c, const kt::CrkPennyLoad& load = {}) {
    kt::crk_penny_material(load);
    ASSERT_GT(kt::crk_penny_responses(c, load), 0);
    gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
    int type = 0;
    gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
    gbl_kalvcurr(SET_AIT_VALID, 0, 0);
  }
  // The penny's openings as finite-element results.
  void fe_results(const kt::CrkBlockCrack& c, const kt::CrkPennyLoad& load = {}) {
    be_results(c, load);
    const GeoPoint n = kt::crk_main_normal(c);
    ASSERT_GT(kt::crk_fe_openings(c, [&](GeoPoint p) {
                const double rho = std::hypot(p.y - c.centre.y, p.z - c.centre.z);
                const double w =
                    kt::crk_penny_opening(load.sigma, load.young, load.poisson, c.radius, rho);
                return GeoPoint{float(n.x * w), float(n.y * w), float(n.z * w)};
              }),
              0);
  }
  // Runs f with standard output captured into out.
  template <class F>
  int captured(F f) {
    kt::EchoState keep;
    print_echo = 1;
    echo_file = nullptr;
    testing::internal::CaptureStdout();
    const int r = f();
    out = testing::internal::GetCapturedStdout();
    return r;
  }
  std::string out;
};

// The M-integral asks that cannot be met: each says so, and the step either
// stops or goes on by displacement correlation.
TEST_F(GrowthSteps, MIntegralAsksFallBackOrRefuseWithTheirMessages) {
  enum Results { kBoundary, kFiniteNoRecords, kFinite };
  struct Case {
    const char* name;
    Results results;
    int ask;
    const char* message;
    int result, mint_after;
    bool grows;
  };
  const Case cases[] = {
      {"boundary elements, both asked", kBoundary, 2,
       "M-integral not implemented for BEM; default to DC\n", 1, 0, true},
      {"finite elements without response records", kFiniteNoRecords, 1, "No FEM mrp results!\n",
       0, 1, false},
      {"crack without a front region", kFinite, 1, "Error computing M-integral: use DC\n", 1, 0,
       true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    kt::crk_fe_openings_done();
    kt::crk_program_clear();
    kt::crk_program_init();
    const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
    ASSERT_TRUE(c.ok);
    if (k.results == kFinite) {
      fe_results(c);
    } else {
      be_results(c);
      if (k.results == kFiniteNoRecords) {
        int type = 1;
        gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
      }
    }
    compute_MInt = k.ask;
    kt::TempDir dir;
    EXPECT_EQ(captured([&] { return gbl_auto_PropagateAllCrks(dir.file("p_STEP_1").c_str(), 0); }),
              k.result);
    EXPECT_NE(out.find(k.message), std::string::npos) << out;
    EXPECT_EQ(compute_MInt, k.mint_after);
    double outer = 0.0;
    for (double r : front_radii(c)) outer = std::max(outer, r);
    if (k.grows)
      EXPECT_NEAR(outer, 0.21, 0.001);
    else
      EXPECT_NEAR(outer, 0.2, 1e-4);
  }
}

// On the closed front of the penny the tip after growth is the new front
// vertex grown straight out of the old tip: joined to it by an edge, on
// its ray from the centre, one step's extension further out.
TEST_F(GrowthSteps, ClosedFrontTipIsTheVertexGrownOutOfTheOldTip) {
  const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(c.ok);
  be_results(c);
  Vertex* old_tip = reinterpret_cast<Vertex*>(OdcSendMsg(c.crack, "getTipVertex", 0));
  ASSERT_NE(old_tip, nullptr);
  GeoPoint was{};
  red_vertex_xyz(old_tip, &was);
  kt::TempDir dir;
  ASSERT_EQ(gbl_auto_PropagateAllCrks(dir.file("p_STEP_1").c_str(), 0), 1);
  Vertex* tip = reinterpret_cast<Vertex*>(OdcSendMsg(c.crack, "getTipVertex", 0));
  ASSERT_NE(tip, nullptr);
  Edge* joining = nullptr;
  EXPECT_TRUE(EdgesBtwnTips(tip, old_tip, &joining));
  EXPECT_NE(joining, nullptr);
  GeoPoint now{};
  red_vertex_xyz(tip, &now);
  const double a0 = std::atan2(was.z - c.centre.z, was.y - c.centre.y);
  const double a1 = std::atan2(now.z - c.centre.z, now.y - c.centre.y);
  EXPECT_NEAR(std::remainder(a1 - a0, 2 * M_PI), 0.0, 0.01);
  const double r0 = std::hypot(was.y - c.centre.y, was.z - c.centre.z);
  const double r1 = std::hypot(now.y - c.centre.y, now.z - c.centre.z);
  EXPECT_GT(r1 - r0, 0.85 * 0.01);
  EXPECT_LT(r1 - r0, 0.01 + 5e-4);
  EXPECT_NEAR(now.x, c.centre.x, 1e-4);
  // The front is walked round from the tip along front edges and closes.
  Vertex* ends[2] = {nullptr, nullptr};
  OdcSendMsg(c.crack, "getTipVertices", 0, OdcPtrArg(&ends[0]), OdcPtrArg(&ends[1]));
  EXPECT_EQ(ends[0], tip);
  EXPECT_EQ(ends[1], tip);
  EXPECT_EQ(reinterpret_cast<Edge*>(OdcSendMsg(c.crack, "getTipEdge", 0)),
            gbl_auto_front_edge(tip));
}

// A load-case pass that asks for the M-integral on a crack without a front
// region files nothing under "_MInt" and still succeeds.
TEST_F(GrowthSteps, LoadCaseMIntegralWithoutFrontRegionFallsBack) {
  const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(c.ok);
  fe_results(c);
  compute_MInt = 1;
  kt::TempDir dir;
  EXPECT_EQ(captured([&] { return gbl_auto_KsForAllCrks(0, dir.file("b").c_str()); }), 1);
  EXPECT_NE(out.find("Error computing M-integral: use DC\n"), std::string::npos) << out;
  EXPECT_EQ(compute_MInt, 0);
  EXPECT_TRUE(files_in(dir).empty());
}

// The through crack with the FE tube of its front as the results, the
// Williams field of a uniform K_I, and a front region, so the M-integral
// can be computed.
class MintFront : public GrowthSteps {
 protected:
  static constexpr double kK = 2.5;
  void TearDown() override {
    gbl_fem_done();
    GrowthSteps::TearDown();
  }
  // The number of mesh edges along the front (evenly spaced).
  int mesh_front_edges(const kt::CrkBlockCrack& c) {
    Vertex* tip = reinterpret_cast<Vertex*>(OdcSendMsg(c.crack, "getTipVertex", 0));
    Edge* ge = gbl_auto_front_edge(tip);
    if (ge == nullptr) return 0;
    red_setmodel(MSH_MODEL);
    int inner = 0;
    red_each<Vertex>(VERTEX, [&](Vertex* v) {
      sasTopEntity top{};
      sas_GetMshVtParentEntity(v, GEO, &top);
      if (top.type == EDGE && top.top.e == ge) ++inner;
    });
    red_setmodel(GEO_MODEL);
    return inner + 1;
  }
  void make(kt::CrkBlockCrack* c) {
    *c = kt::crk_through_block();
    ASSERT_TRUE(c->ok);
    const kt::CrkPennyLoad load;
    kt::crk_penny_material(load);
    const int n = mesh_front_edges(*c);
    ASSERT_GE(n, 1);
    ASSERT_TRUE(kt::crk_front_tube(*c, 0, GeoPoint{0, 1, 0}, n, 0.02, 0.05, load.young,
                                   load.poisson,
                                   [](double, double K[3]) {
                                     K[0] = kK;
                                     K[1] = K[2] = 0;
                                   },
                                   &fm));
    gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
    int type = 1;
    gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
    gbl_kalvcurr(SET_AIT_VALID, 0, 0);
    const float radius = 0.05f;
    OdcSendMsg(c->crack, "setFrontRegion", 1, OdcPtrArg(&radius));
    // The block's body stands in for the tube built about the front.
    red_setmodel(GEO_MODEL);
    red_each<Region>(REGION, [](Region* r) {
      if (r != curr_model->mr_ptr && !red_chk_reg_is_crk(r))
        sas_geo_region(SET_TMPL, sas_w(r->a_ptr), 1);
    });
    OdcSendMsg(c->crack, "setMeshCdPoints");  // the mesh front the factors are stored on
    compute_MInt = 1;
  }
  static std::vector<float> ki(const kt::CrkBlockCrack& c) {
    int count = 0;
    float* values = nullptr;
    if (!OdcSendMsg(c.crack, "returnSifs", 0, OdcPtrArg(&count), OdcPtrArg(&values)) || !values)
      return {};
    return std::vector<float>(values, values + count);
  }
  kt::FrontMesh fm;
};

TEST_F(MintFront, LoadCaseFactorsComeFromTheIntegral) {
  kt::CrkBlockCrack c;
  make(&c);
  kt::TempDir dir;
  cur_step = 2;
  EXPECT_EQ(captured([&] { return gbl_auto_KsForAllCrks(0, dir.file("b").c_str()); }), 1) << out;
  EXPECT_EQ(out.find("Error computing M-integral"), std::string::npos) << out;
  const std::vector<std::string> names = files_in(dir);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].rfind("b_STEP_02_lc_001_MInt_crk_", 0), 0u) << names[0];
  const std::vector<float> k = ki(c);
  ASSERT_EQ(k.size(), size_t(fm.n + 1));
  for (size_t i = 0; i < k.size(); ++i) EXPECT_NEAR(k[i], kK, 0.02 * kK) << i;
}

TEST_F(MintFront, LoadCaseIntegralFailureFailsThePass) {
  kt::CrkBlockCrack c;
  make(&c);
  // No FE edge on the front any more: the integral has nothing to work on.
  for (int i = 0; i < num_edges; ++i) edge_table[i].parent = nullptr;
  kt::TempDir dir;
  EXPECT_EQ(captured([&] { return gbl_auto_KsForAllCrks(0, dir.file("b").c_str()); }), 0);
  EXPECT_NE(out.find("Error computing M-integral\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("use DC"), std::string::npos) << out;
  EXPECT_TRUE(files_in(dir).empty());
}

// The step's extensions come from the integral's factors (displacement
// correlation has no crack-face results to work from here) and its result
// files carry the integral's stem.
TEST_F(MintFront, PropagationExtendsByTheIntegralsFactors) {
  kt::CrkBlockCrack c;
  make(&c);
  auto_prop.save_info = 1;
  auto_prop.poly_order = 1;
  kt::TempDir dir;
  const int grown =
      captured([&] { return gbl_auto_PropagateAllCrks(dir.file("p_STEP_1").c_str(), 0); });
  // A front that does not grow fails the step and says so.
  if (grown == 0) {
    EXPECT_NE(out.find("Front 0 of crack "), std::string::npos) << out;
    EXPECT_NE(out.find(" not grown\n"), std::string::npos) << out;
  }
  EXPECT_EQ(compute_MInt, 1);
  // With the growth exponent 1 the front's extensions are its K_I values.
  for (const char* line : {"maximum extension for all cracks is ", "minimum extension for all cracks is "}) {
    const size_t at = out.find(line);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_NEAR(std::stod(out.substr(at + std::string(line).size())), kK, 0.02 * kK) << line;
  }
  const std::vector<std::string> names = files_in(dir);
  EXPECT_FALSE(names.empty());
  for (const std::string& name : names)
    EXPECT_EQ(name.rfind("p_STEP_1_STEP_01_lc_01_MInt_crk_", 0), 0u) << name;
}

// Factors handed to the front's mesh nodes, where no crack opening can be
// read: the nodes' bases still point ahead of the front, so the growth
// runs away from the crack face (y = 0.5 + the extension, not 0.5 - it).
TEST_F(MintFront, FactorsAtNodesGrowAwayFromTheCrackFace) {
  kt::CrkBlockCrack c;
  make(&c);
  Vertex* tip = reinterpret_cast<Vertex*>(OdcSendMsg(c.crack, "getTipVertex", 0));
  Edge* e = gbl_auto_front_edge(tip);
  ASSERT_NE(e, nullptr);
  const int n = fm.n + 1;
  std::vector<float> k(size_t(3 * n), 0.0f);
  for (int i = 0; i < n; ++i) k[size_t(3 * i)] = float(kK);
  ASSERT_TRUE(OdcSendMsg(c.crack, "setSifsAtNodes", 0, OdcPtrArg(e), n, OdcPtrArg(k.data())));
  float ext[3] = {0.01f, 1.0f, 0.0f};
  int dir_model = 0;
  ASSERT_TRUE(OdcSendMsg(c.crack, "getExtDirAuto", OdcPtrArg(e), OdcPtrArg(&dir_model),
                         OdcPtrArg(ext)));
  const double largest = kK;
  ASSERT_TRUE(OdcSendMsg(c.crack, "setExtFrtPtsAuto", OdcPtrArg(e), OdcPtrArg(ext),
                         OdcPtrArg(&largest)));
  std::vector<GeoPoint> pts(static_cast<size_t>(n));
  ASSERT_TRUE(OdcSendMsg(c.crack, "getNewFrtPts", OdcPtrArg(e), OdcPtrArg(pts.data())));
  for (const GeoPoint& p : pts) {
    EXPECT_NEAR(p.y, 0.51, 1e-4);
    EXPECT_NEAR(p.x, 0.5, 1e-4);
  }
}

// The crack grows in the plane of the block's interior face x = 0.5: the
// new front splits that face at y = 0.51, the strip behind it is torn into
// the crack (no second face on top of it), and the rest of the interior
// face still divides the block's halves.
TEST_F(MintFront, PropagationGrowsTheFrontForward) {
  kt::CrkBlockCrack c;
  make(&c);
  auto_prop.poly_order = 1;
  kt::TempDir dir;
  ASSERT_EQ(captured([&] { return gbl_auto_PropagateAllCrks(dir.file("p_STEP_1").c_str(), 0); }),
            1)
      << out;
  Vertex* ends[2] = {nullptr, nullptr};
  OdcSendMsg(c.crack, "getTipVertices", 0, OdcPtrArg(&ends[0]), OdcPtrArg(&ends[1]));
  double z[2] = {-1, -1};
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(ends[i], nullptr);
    GeoPoint p{};
    red_vertex_xyz(ends[i], &p);
    EXPECT_NEAR(p.x, 0.5, 1e-5);
    EXPECT_NEAR(p.y, 0.51, 1e-3);
    z[i] = p.z;
  }
  EXPECT_NEAR(std::fabs(z[0] - z[1]), 1.0, 1e-5);
  red_setmodel(GEO_MODEL);
  int n_crack = 0;
  red_NumCrackFaces(c.crack, &n_crack);
  std::vector<Face*> crack_faces(static_cast<size_t>(n_crack));
  ASSERT_EQ(red_GetCrackFaces(c.crack, n_crack, crack_faces.data()), 1);
  EXPECT_EQ(n_crack, 2);  // the first half and the strip grown onto
  // Every face on the plane x = 0.5 is a crack face up to y = 0.51, and
  // the one face beyond divides the two halves of the block.
  int beyond = 0;
  red_each<Face>(FACE, [&](Face* f) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex*> vs(static_cast<size_t>(n));
    red_g_vflist(f, vs.data(), n);
    double lo = 2, hi = -1;
    for (Vertex* v : vs) {
      GeoPoint p{};
      red_vertex_xyz(v, &p);
      if (std::fabs(p.x - 0.5) > 1e-5) return;
      lo = std::min(lo, double(p.y));
      hi = std::max(hi, double(p.y));
    }
    if (hi <= 0.51 + 1e-3) {
      EXPECT_TRUE(sas_FaceIsPartOfCrk(f)) << lo << " " << hi;
    } else {
      ++beyond;
      EXPECT_FALSE(sas_FaceIsPartOfCrk(f));
      EXPECT_NEAR(lo, 0.51, 1e-3);
      Region* r[2] = {nullptr, nullptr};
      red_g_rf(f, &r[0], &r[1]);
      EXPECT_NE(r[0], r[1]);
      for (Region* x : r) EXPECT_NE(x, curr_model->mr_ptr);
    }
  });
  EXPECT_EQ(beyond, 1);
  EXPECT_EQ(kt::red_check_invariants(), "");
  EXPECT_EQ(kt::red_check_level_links(), "");
}

FractureData paris_data() {
  FractureData d;
  d.num_depths = 2;
  d.depth = {0.0f, 1.0f};
  for (auto& t : d.table) t = {0.0f, 0.0f};
  // Only the deepest layer counts: C, n, maximum and flow stress.
  d.table[0] = {-1.0f, 1e-3f};
  d.table[1] = {-1.0f, 2.0f};
  d.table[7] = {-1.0f, 10.0f};
  d.table[8] = {-1.0f, 100.0f};
  return d;
}

TEST_F(GrowthSteps, LoadCaseFactorsAreFiledUnderThreeDigitStems) {
  const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(c.ok);
  be_results(c);
  kt::TempDir dir;
  const std::string b = dir.file("m");
  cur_step = 3;
  ASSERT_EQ(gbl_auto_KsForAllCrks(0, b.c_str()), 1);
  ASSERT_EQ(gbl_auto_KsForAllCrks(1, b.c_str()), 1);
  std::vector<std::string> names = files_in(dir);
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].rfind("m_STEP_03_lc_001_DCor_crk_", 0), 0u) << names[0];
  EXPECT_EQ(names[1].rfind("m_STEP_03_lc_002_DCor_crk_", 0), 0u) << names[1];

}

// The combined front's first point ends nearer its old point than a tenth
// of this coarse penny's crack tolerance: it is still a new point.
TEST_F(GrowthSteps, LoadCasesCombinedGrowEveryFront) {
  const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(c.ok);
  be_results(c);
  kt::TempDir dir;
  const std::string b = dir.file("m");
  cur_step = 3;
  ASSERT_EQ(gbl_auto_KsForAllCrks(0, b.c_str()), 1);
  ASSERT_EQ(gbl_auto_KsForAllCrks(1, b.c_str()), 1);
  const FractureData d = paris_data();
  EXPECT_EQ(captured([&] { return gbl_auto_PropCrk_LoadCase(b.c_str(), 2, &d, 0); }), 1);
  EXPECT_NE(out.find("1 Crack Front(s) Propagated\n"), std::string::npos) << out;
  // The largest combined growth is the step's maximum extension; every
  // point moves outwards.
  const std::vector<double> radii = front_radii(c);
  ASSERT_GE(radii.size(), 4u);
  double outer = 0.0;
  for (double r : radii) {
    EXPECT_GT(r, 0.2 + 0.5 * 0.01);
    outer = std::max(outer, r);
  }
  EXPECT_NEAR(outer, 0.21, 0.0005);
}

TEST_F(GrowthSteps, LoadCasesWithoutTheirFilesOrDataGrowNothing) {
  const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(c.ok);
  be_results(c);
  kt::TempDir dir;
  const std::string b = dir.file("m");
  ASSERT_EQ(gbl_auto_KsForAllCrks(0, b.c_str()), 1);
  const FractureData good = paris_data();
  const FractureData none;
  struct Case {
    const char* name;
    int cases;
    const FractureData* data;
  };
  // The second case's file was never written; no layers; no data at all.
  for (const Case& k : {Case{"missing case file", 2, &good}, Case{"no layers", 1, &none},
                        Case{"no data", 1, nullptr}}) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(captured([&] { return gbl_auto_PropCrk_LoadCase(b.c_str(), k.cases, k.data, 0); }),
              0);
    EXPECT_NE(out.find("Error computing SIF's for load cases\n"), std::string::npos) << out;
    EXPECT_NE(out.find("0 Crack Front(s) Propagated\n"), std::string::npos) << out;
    for (double r : front_radii(c)) EXPECT_NEAR(r, 0.2, 1e-4);
  }
}

// Distance from p to the segment a-b.
double segment_distance(GeoPoint p, GeoPoint a, GeoPoint b) {
  const double ab[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const double ap[3] = {p.x - a.x, p.y - a.y, p.z - a.z};
  const double len2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
  double t = len2 > 0 ? (ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) / len2 : 0.0;
  t = std::fmin(1.0, std::fmax(0.0, t));
  return std::hypot(ap[0] - t * ab[0], ap[1] - t * ab[1], ap[2] - t * ab[2]);
}

// Every mesh vertex of a surface crack gets minus the profile's stress at
// its distance from the crack mouth, with its face's unit normal.
TEST_F(GrowthSteps, ResidualTractionsFollowTheDepthBelowTheMouth) {
  const kt::CrkBlockCrack c = kt::crk_corner_block();
  ASSERT_TRUE(c.ok);
  // The mouth: the crack's edges on the block's surface.
  red_setmodel(GEO_MODEL);
  std::vector<std::pair<GeoPoint, GeoPoint>> mouth;
  red_each<Edge>(EDGE, [&](Edge* e) {
    if (sas_GetDCedge(e) != eOpenBdry || !sas_EdgeIsPartOfCrkObj(e, c.crack)) return;
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    GeoPoint pa{}, pb{};
    red_vertex_xyz(a, &pa);
    red_vertex_xyz(b, &pb);
    mouth.push_back({pa, pb});
  });
  ASSERT_FALSE(mouth.empty());
  red_setmodel(MSH_MODEL);
  std::map<int, GeoPoint> at;
  red_each<Vertex>(VERTEX, [&](Vertex* v) {
    GeoPoint p{};
    red_vertex_xyz(v, &p);
    at[v->cnt] = p;
  });
  red_setmodel(GEO_MODEL);

  const float depths[] = {0.1f, 0.5f};
  const float stresses[] = {200.0f, 100.0f};
  ResidualTractions t;
  t.count = 99;  // replaced
  ASSERT_EQ(gbl_residual_stress_on_crack(2, depths, stresses, &t), 1);
  ASSERT_GT(t.count, 3);
  ASSERT_EQ(t.vt_cnt.size(), size_t(t.count));
  ASSERT_EQ(t.resid.size(), size_t(t.count));
  ASSERT_EQ(t.norm.size(), size_t(3 * t.count));
  int inside = 0;  // vertices strictly between the profile's depths
  for (int i = 0; i < t.count; ++i) {
    SCOPED_TRACE(t.vt_cnt[size_t(i)]);
    ASSERT_TRUE(at.count(t.vt_cnt[size_t(i)]));
    const GeoPoint p = at[t.vt_cnt[size_t(i)]];
    double d = 1e30;
    for (const auto& m : mouth) d = std::fmin(d, segment_distance(p, m.first, m.second));
    const double want = d <= 0.1 ? 200.0 : d >= 0.5 ? 0.0 : 200.0 - 250.0 * (d - 0.1);
    if (d > 0.1 && d < 0.5) ++inside;
    EXPECT_NEAR(t.resid[size_t(i)], -want, 0.05);
    const float* n = &t.norm[size_t(3 * i)];
    EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0, 1e-4);
  }
  // The profile reaches past the crack tolerance into the crack.
  EXPECT_GT(inside, 0);
}

}  // namespace
