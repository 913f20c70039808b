// Splitting edges at GEO, SDM and SRG on every level below, and squeezing
// the split pieces back into one edge: pieces, split records, links,
// geometry and default subdivision.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "Red/red_split.h"
#include "Red/red_squeeze.h"
#include "Red/red_subdiv.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"
#include "support/red_meshbuild.h"
#include "support/red_sq_fixtures.h"

namespace {

using kt::red_lv;

constexpr int kLevels = 5;

class SplitSqueeze : public GeoTest {
 protected:
  void TearDown() override {
    red_edge_split = saved_split;
    GeoTest::TearDown();
  }
  int (*saved_split)(Edge*, double, Intrp_pts*, Intrp_pts*) = red_edge_split;
};

bool near(GeoPoint p, GeoPoint q) {
  return std::fabs(p.x - q.x) < 1e-5f && std::fabs(p.y - q.y) < 1e-5f &&
         std::fabs(p.z - q.z) < 1e-5f;
}

// The edge of a level (index 0 .. 4) from p to q (either direction), null
// when there is none.
Edge* edge_between(int k, GeoPoint p, GeoPoint q) {
  for (Edge* e : kt::red_level_edges(k)) {
    Vertex *a, *b;
    red_g_ve(e, &a, &b);
    GeoPoint pa = kt::red_xyz(a), pb = kt::red_xyz(b);
    if ((near(pa, p) && near(pb, q)) || (near(pa, q) && near(pb, p))) return e;
  }
  return nullptr;
}
Vertex* start_of(Edge* e) {
  Vertex *a, *b;
  red_g_ve(e, &a, &b);
  return a;
}
Vertex* far_of(Edge* e) {
  Vertex *a, *b;
  red_g_ve(e, &a, &b);
  return b;
}

// Edges per level, GEO .. MSH.
std::vector<int> edge_counts() {
  std::vector<int> n;
  for (const kt::RedCounts& c : kt::red_all_counts()) n.push_back(c.edges);
  return n;
}

// The subdivision an SRG edge records: flag, segments, ratio.
std::tuple<int, int, float> subdivision_of(Edge* e_srg) {
  return {static_cast<int>(red_lv(EDGE, SRG_MODEL, TST_MINSUBDV_SE, e_srg->a_ptr)),
          static_cast<int>(red_lv(EDGE, SRG_MODEL, GET_NSEG_SE, e_srg->a_ptr)),
          *reinterpret_cast<float*>(red_lv(EDGE, SRG_MODEL, GET_RATIO_SE, e_srg->a_ptr))};
}

// The split flag and the two recorded edges of a vertex of a level.
struct SplitRecord {
  intptr_t flag;
  Edge* e0;
  Edge* e1;
};
SplitRecord split_record(Vertex* v, int level) {
  static const int tst[] = {0, TST_SPLIT_GV, TST_SPLIT_DV, TST_SPLIT_SV};
  static const int g0[] = {0, GET_GV_GE0, GET_DV_DE0, GET_SV_SE0};
  static const int g1[] = {0, GET_GV_GE1, GET_DV_DE1, GET_SV_SE1};
  return {red_lv(VERTEX, level, tst[level], v->a_ptr),
          reinterpret_cast<Edge*>(red_lv(VERTEX, level, g0[level], v->a_ptr)),
          reinterpret_cast<Edge*>(red_lv(VERTEX, level, g1[level], v->a_ptr))};
}

// The vertices of every level flagged as split vertices of their level.
int split_vertices() {
  int n = 0;
  for (int level = GEO_MODEL; level <= SRG_MODEL; ++level)
    for (Vertex* v : kt::red_level_vertices(level - GEO_MODEL))
      if (split_record(v, level).flag != 0) ++n;
  return n;
}

// Splits the straight GEO edge e at the point p on it, the ratio measured
// from its start vertex.
int split_at(Edge* e, GeoPoint p, Edge** newe, Vertex** newv) {
  GeoPoint s = kt::red_xyz(start_of(e));
  const float ratio = std::hypot(p.x - s.x, p.y - s.y, p.z - s.z) / red_edge_len(e);
  EdgPnt pt = {e, GEO_MODEL, p.x, p.y, p.z, ratio};
  return red_spt_ge(&pt, newe, newv);
}

const GeoPoint p0 = {0, 0, 0}, p2 = {2, 0, 0}, cut = {0.5f, 0, 0}, cut2 = {1.25f, 0, 0};

// The rectangle [0,2] x [0,1] at z = 0; the GEO edge along y = 0 runs from
// (0,0,0) to (2,0,0).
class Rectangle : public SplitSqueeze {
 protected:
  void SetUp() override {
    SplitSqueeze::SetUp();
    ASSERT_EQ(kt::red_plane_face({p0, p2, {2, 1, 0}, {0, 1, 0}}), 1);
    geo = edge_between(0, p0, p2);
    ASSERT_NE(geo, nullptr);
    ASSERT_TRUE(near(kt::red_xyz(start_of(geo)), p0)) << "the edge runs from (0,0,0)";
    before = edge_counts();
  }
  // Splits the GEO edge e at x (measured from its start vertex).
  int split_ge(Edge* e, GeoPoint at, float ratio, Edge** newe, Vertex** newv) {
    EdgPnt pt = {e, GEO_MODEL, at.x, at.y, at.z, ratio};
    return red_spt_ge(&pt, newe, newv);
  }
  // One edge per level again between (0,0,0) and (2,0,0), no split vertex,
  // the default subdivision under it.
  void expect_whole() {
    EXPECT_EQ(edge_counts(), before);
    EXPECT_EQ(split_vertices(), 0);
    for (int k = 0; k < 3; ++k) EXPECT_NE(edge_between(k, p0, p2), nullptr) << k;
    Edge* whole = edge_between(0, p0, p2);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(red_lv(EDGE, 0, GET_E_GEOTYPE, whole->a_ptr), LINE_EDGE);
    EXPECT_FLOAT_EQ(red_edge_len(whole), 2.0f);
    Edge* srg = kt::red_child(kt::red_child(whole, 0), 1);
    ASSERT_NE(srg, nullptr);
    EXPECT_EQ(subdivision_of(srg), std::make_tuple(1, 1, 1.0f));
    EXPECT_MODEL_SOUND();
  }
  Edge* geo = nullptr;
  std::vector<int> before;
};

TEST_F(Rectangle, GeoSplitMakesTwoPiecesOnEveryLevel) {
  Edge* newe = nullptr;
  Vertex* newv = nullptr;
  ASSERT_EQ(split_ge(geo, cut, 0.25f, &newe, &newv), 1);
  ASSERT_NE(newe, nullptr);
  ASSERT_NE(newv, nullptr);
  for (int k = 0; k < kLevels; ++k) EXPECT_EQ(edge_counts()[k], before[k] + 1) << k;
  // The new edge runs from the start vertex to the cut; the old one keeps
  // the rest.
  EXPECT_TRUE(near(kt::red_xyz(newv), cut));
  EXPECT_TRUE(near(kt::red_xyz(start_of(newe)), p0));
  EXPECT_EQ(far_of(newe), newv);
  EXPECT_EQ(start_of(geo), newv);
  EXPECT_TRUE(near(kt::red_xyz(far_of(geo)), p2));
  EXPECT_EQ(red_lv(EDGE, 0, GET_E_GEOTYPE, newe->a_ptr), LINE_EDGE);
  EXPECT_FLOAT_EQ(red_edge_len(newe), 0.5f);
  EXPECT_FLOAT_EQ(red_edge_len(geo), 1.5f);
  // The cut is a GEO split vertex recording (old, new); lower levels carry
  // no split mark.
  SplitRecord rec = split_record(newv, GEO_MODEL);
  EXPECT_EQ(rec.flag, 1);
  EXPECT_EQ(rec.e0, geo);
  EXPECT_EQ(rec.e1, newe);
  EXPECT_EQ(split_vertices(), 1);
  // Every level below holds both pieces, meeting at the cut, linked to
  // their parents; each SRG piece has its minimum subdivision.
  Edge* e = newe;
  Edge* o = geo;
  Vertex* v = newv;
  for (int k = 0; k < 4; ++k) {
    e = kt::red_child(e, k);
    o = kt::red_child(o, k);
    v = kt::red_child(v, k);
    ASSERT_NE(e, nullptr) << k;
    ASSERT_NE(o, nullptr) << k;
    ASSERT_NE(v, nullptr) << k;
    EXPECT_NE(e, o);
    EXPECT_TRUE(near(kt::red_xyz(v), cut)) << k;
    EXPECT_EQ(far_of(e), v) << k;
    EXPECT_EQ(start_of(o), v) << k;
    if (k == 1) {
      EXPECT_EQ(subdivision_of(e), std::make_tuple(1, 1, 1.0f));
      EXPECT_EQ(subdivision_of(o), std::make_tuple(1, 1, 1.0f));
    }
  }
  EXPECT_MODEL_SOUND();
}

TEST_F(Rectangle, SplittingTheRemainingPieceRenewsTheFirstRecord) {
  Edge *e1, *e2;
  Vertex *v1, *v2;
  ASSERT_EQ(split_ge(geo, cut, 0.25f, &e1, &v1), 1);
  // The remaining piece runs from (0.5,0,0) to (2,0,0): 1.25 lies half way.
  ASSERT_EQ(split_ge(geo, cut2, 0.5f, &e2, &v2), 1);
  EXPECT_TRUE(near(kt::red_xyz(v2), cut2));
  EXPECT_EQ(start_of(e2), v1);
  SplitRecord first = split_record(v1, GEO_MODEL);
  EXPECT_EQ(first.e0, e2);
  EXPECT_EQ(first.e1, e1);
  SplitRecord second = split_record(v2, GEO_MODEL);
  EXPECT_EQ(second.e0, geo);
  EXPECT_EQ(second.e1, e2);
  for (int k = 0; k < kLevels; ++k) EXPECT_EQ(edge_counts()[k], before[k] + 2) << k;
  EXPECT_MODEL_SOUND();
}

TEST_F(Rectangle, SqueezeFromAnyPieceGivesBackTheWholeEdge) {
  struct Case {
    const char* name;
    int splits;
    int given;  // 0 the remaining piece, 1 the first new one, 2 the second
  };
  const Case cases[] = {{"once, old piece", 1, 0},   {"once, new piece", 1, 1},
                        {"twice, old piece", 2, 0},  {"twice, first piece", 2, 1},
                        {"twice, middle piece", 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Edge* e = edge_between(0, p0, p2);
    ASSERT_NE(e, nullptr);
    Edge* pieces[3] = {e, nullptr, nullptr};
    Vertex* v = nullptr;
    ASSERT_EQ(split_ge(e, cut, 0.25f, &pieces[1], &v), 1);
    if (c.splits == 2) {
      ASSERT_EQ(split_ge(e, cut2, 0.5f, &pieces[2], &v), 1);
    }
    Edge* given = pieces[c.given];
    ASSERT_EQ(red_sqz_ge(&given), 1);
    EXPECT_EQ(given, edge_between(0, p0, p2));
    Model* m = nullptr;
    red_getcurrmodel(&m);
    EXPECT_EQ(m, kt::red_level_model(0));
    expect_whole();
  }
}

TEST_F(Rectangle, SqueezeOfAnUnsplitEdgeChangesNothing) {
  Edge* given = geo;
  EXPECT_EQ(red_sqz_ge(&given), 1);
  EXPECT_EQ(given, geo);
  EXPECT_EQ(red_sqz_de(kt::red_child(geo, 0)), 1);
  EXPECT_EQ(red_sqz_se(kt::red_child(kt::red_child(geo, 0), 1)), 1);
  EXPECT_EQ(edge_counts(), before);
  EXPECT_MODEL_SOUND();
}

TEST_F(Rectangle, FailingGeometrySplitIsRefusedUntouched) {
  red_edge_split = [](Edge*, double, Intrp_pts*, Intrp_pts*) { return 0; };
  Edge* newe = nullptr;
  Vertex* newv = nullptr;
  const std::vector<int> blocks = kt::mb_counts();
  const std::string printed_text = printed([&] {
    EXPECT_EQ(split_ge(geo, cut, 0.25f, &newe, &newv), 0);
  });
  EXPECT_NE(printed_text.find("CANNOT_SPLIT_E"), std::string::npos) << printed_text;
  EXPECT_NE(printed_text.find("red_split : Cannot split edge, resulting edge"), std::string::npos);
  EXPECT_EQ(newe, nullptr);
  EXPECT_EQ(edge_counts(), before);
  EXPECT_EQ(split_vertices(), 0);
  EXPECT_MODEL_SOUND();
  // The same at SDM and SRG.
  Edge* sdm = kt::red_child(geo, 0);
  EdgPnt pt = {sdm, SDM_MODEL, cut.x, cut.y, cut.z, 0.25f};
  EXPECT_EQ(red_spt_de(&pt), 0);
  pt.edge = kt::red_child(sdm, 1);
  pt.e_type = SRG_MODEL;
  EXPECT_EQ(red_spt_se(&pt), 0);
  EXPECT_EQ(kt::mb_counts(), blocks);
  EXPECT_MODEL_SOUND();
}

// A split below GEO: the level of the split and the levels below get the
// pieces, the new vertex is that level's split vertex, and the pieces take
// the split edge's parent. The squeeze of the level, or the reset of a
// level above, gives back one edge per level.
TEST_F(Rectangle, LowerLevelSplitsKeepTheParentAndSqueezeBack) {
  struct Case {
    int level;
    const char* squeeze;
  };
  const Case cases[] = {{SDM_MODEL, "red_sqz_de"},  {SDM_MODEL, "red_sqz_hge"},
                        {SRG_MODEL, "red_sqz_se"},  {SRG_MODEL, "red_sqz_hde"},
                        {SRG_MODEL, "red_sqz_hge"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.squeeze);
    const int level = c.level;
    const int k = level - GEO_MODEL;
    Edge* chain[3] = {edge_between(0, p0, p2), nullptr, nullptr};
    ASSERT_NE(chain[0], nullptr);
    for (int i = 0; i < 2; ++i) chain[i + 1] = kt::red_child(chain[i], i);
    Edge* e = chain[k];
    ASSERT_NE(e, nullptr);
    EdgPnt pt = {e, static_cast<M_sub_type>(level), cut.x, cut.y, cut.z, 0.25f};
    ASSERT_EQ(level == SDM_MODEL ? red_spt_de(&pt) : red_spt_se(&pt), 1);
    std::vector<int> n = edge_counts();
    for (int j = 0; j < kLevels; ++j) EXPECT_EQ(n[j], before[j] + (j >= k ? 1 : 0)) << j;
    Vertex* v = start_of(e);
    EXPECT_TRUE(near(kt::red_xyz(v), cut));
    SplitRecord rec = split_record(v, level);
    EXPECT_EQ(rec.flag, 1);
    EXPECT_EQ(rec.e0, e);
    ASSERT_NE(rec.e1, nullptr);
    EXPECT_EQ(far_of(rec.e1), v);
    EXPECT_FLOAT_EQ(red_edge_len(rec.e1), 0.5f);
    const int get_up = level == SDM_MODEL ? GET_D_UPPTR : GET_S_UPPTR;
    const int get_parent = level == SDM_MODEL ? GET_D_G_PTR : GET_S_D_PTR;
    for (Desc_type kind : {EDGE, VERTEX}) {
      Attr_ptr a = kind == EDGE ? rec.e1->a_ptr : v->a_ptr;
      EXPECT_EQ(red_lv(kind, level, get_up, a), EDGE);
      EXPECT_EQ(red_lv(kind, level, get_parent, a), sas_w(chain[k - 1]));
    }
    EXPECT_MODEL_SOUND();
    const std::string sq = c.squeeze;
    int result = -1;
    if (sq == "red_sqz_de") result = red_sqz_de(rec.e1);
    if (sq == "red_sqz_se") result = red_sqz_se(rec.e1);
    if (sq == "red_sqz_hde") result = red_sqz_hde(chain[1]);
    if (sq == "red_sqz_hge") result = red_sqz_hge(chain[0]);
    EXPECT_EQ(result, 1);
    expect_whole();
    EXPECT_EQ(kt::red_child(chain[0], 0), chain[1]);
  }
}

// An SDM edge inside a GEO face keeps the face as parent (kind FACE); one
// on a GEO edge keeps the edge (kind EDGE).
TEST_F(SplitSqueeze, SdmSplitTakesTheParentOfItsEdge) {
  kt::MbPiecePlan geo{{p0, p2, {2, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}}, 0};
  kt::MbPiecePlan halves{{p0, {1, 0, 0}, p2, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}},
                         {{0, 1, 4, 5}, {1, 2, 3, 4}},
                         0};
  kt::MbModel m = kt::mb_build({{{geo}, {halves}, {halves}, {halves}, {halves}}});
  ASSERT_TRUE(m.ok);
  Face* geo_face = m.lv[0].pieces[0].f[0];
  Edge* geo_edge = m.lv[0].pieces[0].e(0, 1);
  struct Case {
    int a, b;
    GeoPoint mid;
    Desc_type kind;
    void* parent;
  };
  const Case cases[] = {{1, 4, {1, 0.5f, 0}, FACE, geo_face},
                        {0, 1, {0.5f, 0, 0}, EDGE, geo_edge}};
  // The SDM edge across the face is a straight line too.
  Edge* across = m.lv[1].pieces[0].e(1, 4);
  ASSERT_NE(across, nullptr);
  red_sas_edge(CPY_E_GEOTYPE, across->a_ptr, sas_w(m.lv[1].pieces[0].e(0, 1)->a_ptr), 0);
  const std::vector<int> sdm_before = edge_counts();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Edge* e = m.lv[1].pieces[0].e(c.a, c.b);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(red_lv(EDGE, SDM_MODEL, GET_D_UPPTR, e->a_ptr), c.kind);
    EdgPnt pt = {e, SDM_MODEL, c.mid.x, c.mid.y, c.mid.z, 0.5f};
    ASSERT_EQ(red_spt_de(&pt), 1);
    Vertex* v = start_of(e);
    EXPECT_TRUE(near(kt::red_xyz(v), c.mid));
    Edge* newe = split_record(v, SDM_MODEL).e1;
    ASSERT_NE(newe, nullptr);
    EXPECT_EQ(red_lv(EDGE, SDM_MODEL, GET_D_UPPTR, newe->a_ptr), c.kind);
    EXPECT_EQ(red_lv(EDGE, SDM_MODEL, GET_D_G_PTR, newe->a_ptr), sas_w(c.parent));
    EXPECT_EQ(red_lv(VERTEX, SDM_MODEL, GET_D_UPPTR, v->a_ptr), c.kind);
    EXPECT_EQ(red_lv(VERTEX, SDM_MODEL, GET_D_G_PTR, v->a_ptr), sas_w(c.parent));
    EXPECT_MODEL_SOUND();
    EXPECT_EQ(red_sqz_de(newe), 1);
    EXPECT_EQ(edge_counts(), sdm_before);
    EXPECT_EQ(split_vertices(), 0);
    EXPECT_MODEL_SOUND();
  }
}

// Every edge of the cube split at SDM and at SRG, then squeezed from the
// new piece and from the old one: one edge again, named by its parent.
TEST_F(SplitSqueeze, CubeEdgesSplitAndSqueezeBelowGeo) {
  kt::RedCube cube = kt::red_unit_cube();
  ASSERT_TRUE(cube.ok);
  const std::vector<int> before = edge_counts();
  for (int level : {SDM_MODEL, SRG_MODEL}) {
    for (int from_new = 0; from_new < 2; ++from_new) {
      for (Edge* geo : kt::red_level_edges(0)) {
        SCOPED_TRACE(testing::Message() << level << " " << from_new);
        Edge* parent = level == SDM_MODEL ? geo : kt::red_child(geo, 0);
        Edge* e = kt::red_child(parent, level - GEO_MODEL - 1);
        ASSERT_NE(e, nullptr);
        Vertex *a, *b;
        red_g_ve(e, &a, &b);
        GeoPoint pa = kt::red_xyz(a), pb = kt::red_xyz(b);
        EdgPnt pt = {e, static_cast<M_sub_type>(level), 0.5f * (pa.x + pb.x),
                     0.5f * (pa.y + pb.y), 0.5f * (pa.z + pb.z), 0.5f};
        ASSERT_EQ(level == SDM_MODEL ? red_spt_de(&pt) : red_spt_se(&pt), 1);
        Edge* newe = split_record(start_of(e), level).e1;
        ASSERT_NE(newe, nullptr);
        Edge* given = from_new != 0 ? newe : e;
        EXPECT_EQ(level == SDM_MODEL ? red_sqz_de(given) : red_sqz_se(given), 1);
        EXPECT_EQ(edge_counts(), before);
        Edge* survivor = kt::red_child(parent, level - GEO_MODEL - 1);
        EXPECT_TRUE(survivor == e || survivor == newe);
        EXPECT_EQ(split_vertices(), 0);
        EXPECT_MODEL_SOUND();
        if (HasFailure()) return;
      }
    }
  }
}

// A wire edge split twice and squeezed from its middle piece.
TEST_F(SplitSqueeze, WireChainSqueezesBackFromItsMiddle) {
  kt::MbModel m = kt::mb_five_twins({p0, p2}, false);
  ASSERT_TRUE(m.ok);
  const std::vector<int> before = edge_counts();
  Edge* e = m.lv[0].pieces[0].e(0, 1);
  ASSERT_NE(e, nullptr);
  Edge* pieces[3] = {e, nullptr, nullptr};
  Vertex* v = nullptr;
  ASSERT_EQ(split_at(e, cut, &pieces[1], &v), 1);
  Edge* holder = edge_between(0, cut, p2);
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(split_at(holder, cut2, &pieces[2], &v), 1);
  for (int k = 0; k < kLevels; ++k) EXPECT_EQ(edge_counts()[k], before[k] + 2) << k;
  EXPECT_EQ(split_vertices(), 2);
  EXPECT_MODEL_SOUND();
  Edge* given = pieces[2];
  ASSERT_EQ(red_sqz_ge(&given), 1);
  EXPECT_EQ(edge_counts(), before);
  EXPECT_EQ(split_vertices(), 0);
  EXPECT_EQ(given, edge_between(0, p0, p2));
  EXPECT_FLOAT_EQ(red_edge_len(given), 2.0f);
  EXPECT_MODEL_SOUND();
}

// A wire edge split at SDM and squeezed from the new piece: the chain is
// walked from the new piece's start, so the new piece survives and the GEO
// edge's down link follows it.
TEST_F(SplitSqueeze, WireSdmSqueezeHandsTheParentLinkOver) {
  kt::MbModel m = kt::mb_five_twins({p0, p2}, false);
  ASSERT_TRUE(m.ok);
  const std::vector<int> before = edge_counts();
  Edge* geo = m.lv[0].pieces[0].e(0, 1);
  Edge* e = kt::red_child(geo, 0);
  ASSERT_NE(e, nullptr);
  EdgPnt pt = {e, SDM_MODEL, 1, 0, 0, 0.5f};
  ASSERT_EQ(red_spt_de(&pt), 1);
  Edge* newe = split_record(start_of(e), SDM_MODEL).e1;
  ASSERT_NE(newe, nullptr);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(red_sqz_de(newe), 1);
  EXPECT_EQ(edge_counts(), before);
  EXPECT_EQ(kt::red_child(geo, 0), newe);
  EXPECT_EQ(red_lv(EDGE, SDM_MODEL, GET_D_G_PTR, newe->a_ptr), sas_w(geo));
  EXPECT_EQ(split_vertices(), 0);
  EXPECT_MODEL_SOUND();
}

// Splitting a side of the subdivided, meshed square: the meshes beside it
// go, both SRG pieces get their default subdivision; squeezing gives back
// one edge whose SRG child has a single segment.
TEST_F(SplitSqueeze, SplitOfASubdividedMeshedSide) {
  kt::RedSubdividedSquare sq = kt::red_subdivided_meshed_square();
  ASSERT_TRUE(sq.ok);
  const GeoPoint a = {0, 0, 0}, b = {1, 0, 0}, mid = {0.25f, 0, 0};
  Edge* geo = edge_between(0, a, b);
  ASSERT_NE(geo, nullptr);
  Edge* newe = nullptr;
  Vertex* newv = nullptr;
  EXPECT_EQ(kt::red_msh_faces_in(FACE, sq.sdv).size(), 4u);
  ASSERT_EQ(split_at(geo, mid, &newe, &newv), 1);
  // The elements went; the SDV face keeps its one MSH twin.
  EXPECT_EQ(kt::red_msh_faces_in(FACE, sq.sdv).size(), 1u);
  EXPECT_EQ(kt::red_mesh_flag(sq.sdv), 0);
  for (Edge* x : {geo, newe}) {
    Edge* srg = kt::red_child(kt::red_child(x, 0), 1);
    ASSERT_NE(srg, nullptr);
    EXPECT_EQ(subdivision_of(srg), std::make_tuple(1, 1, 1.0f));
  }
  EXPECT_MODEL_SOUND();
  Edge* given = newe;
  ASSERT_EQ(red_sqz_ge(&given), 1);
  EXPECT_EQ(given, edge_between(0, a, b));
  EXPECT_EQ(split_vertices(), 0);
  Edge* srg = kt::red_child(kt::red_child(given, 0), 1);
  ASSERT_NE(srg, nullptr);
  EXPECT_EQ(subdivision_of(srg), std::make_tuple(1, 1, 1.0f));
  EXPECT_MODEL_SOUND();
}

// A wire edge at the shared vertex: the chain stops there and both pieces
// stay.
TEST_F(Rectangle, ThirdEdgeAtTheSplitVertexStopsTheSqueeze) {
  Edge* newe = nullptr;
  Vertex* newv = nullptr;
  ASSERT_EQ(split_ge(geo, cut, 0.25f, &newe, &newv), 1);
  ASSERT_TRUE(kt::red_wire_edge_from(newv, {0.5f, -1, 0}));
  const std::vector<int> split = edge_counts();
  for (Edge* given : {geo, newe}) {
    Edge* e = given;
    EXPECT_EQ(red_sqz_ge(&e), 1);
    EXPECT_EQ(edge_counts(), split);
    EXPECT_EQ(split_record(newv, GEO_MODEL).flag, 1);
  }
  EXPECT_MODEL_SOUND();
}

// The reset below an SDM edge whose SRG child was not split: the SDV
// pieces and the meshes beside it go, the recorded subdivision stays.
TEST_F(SplitSqueeze, SdmResetRemovesTheSubdivisionKeepingItsRecord) {
  kt::RedSubdividedSquare sq = kt::red_subdivided_meshed_square();
  ASSERT_TRUE(sq.ok);
  Edge* srg = sq.side[0];
  auto* sdm = reinterpret_cast<Edge*>(red_lv(EDGE, SRG_MODEL, GET_S_D_PTR, srg->a_ptr));
  ASSERT_NE(sdm, nullptr);
  const auto recorded = subdivision_of(srg);
  EXPECT_EQ(std::get<1>(recorded), 2);
  const std::vector<int> before = edge_counts();
  EXPECT_EQ(red_sqz_hde(sdm), 1);
  EXPECT_EQ(subdivision_of(srg), recorded);
  EXPECT_EQ(edge_counts()[SDV_MODEL - GEO_MODEL], before[SDV_MODEL - GEO_MODEL] - 1);
  EXPECT_EQ(kt::red_mesh_flag(sq.sdv), 0);
  EXPECT_EQ(kt::red_child(sdm, 1), srg);
  EXPECT_MODEL_SOUND();
}

}  // namespace

namespace {

// A GEO split, then splits of the child pieces below it at SDM (and SRG):
// squeezing the GEO chain from either piece gives back one edge per level.
TEST_F(Rectangle, GeoSqueezeOverSplitsBelowGivesBackTheWholeEdge) {
  for (int deepest = SDM_MODEL; deepest <= SRG_MODEL; ++deepest)
    for (int given = 0; given < 2; ++given) {
      SCOPED_TRACE("down to level " + std::to_string(deepest) + ", piece " + std::to_string(given));
      kt::geo_clear();
      kt::geo_init();
      ASSERT_EQ(kt::red_plane_face({p0, p2, {2, 1, 0}, {0, 1, 0}}), 1);
      Edge* e = edge_between(0, p0, p2);
      ASSERT_NE(e, nullptr);
      Edge* pieces[2] = {e, nullptr};
      Vertex* v = nullptr;
      ASSERT_EQ(split_ge(e, cut, 0.25f, &pieces[1], &v), 1);
      EXPECT_MODEL_SOUND();
      // The piece from the cut to (2,0,0) is split below at x = 1.25.
      Edge* low = edge_between(1, cut, p2);
      ASSERT_NE(low, nullptr);
      for (int level = SDM_MODEL; level <= deepest; ++level) {
        Edge* at = level == SDM_MODEL ? low : edge_between(2, cut, cut2);
        if (level == SRG_MODEL && at == nullptr) at = edge_between(2, cut, p2);
        ASSERT_NE(at, nullptr) << level;
        GeoPoint s = kt::red_xyz(start_of(at));
        GeoPoint q = level == SDM_MODEL ? cut2 : GeoPoint{0.9f, 0, 0};
        const float ratio = std::hypot(q.x - s.x, q.y - s.y, q.z - s.z) / red_edge_len(at);
        EdgPnt pt = {at, static_cast<M_sub_type>(level), q.x, q.y, q.z, ratio};
        ASSERT_EQ(level == SDM_MODEL ? red_spt_de(&pt) : red_spt_se(&pt), 1);
        EXPECT_MODEL_SOUND();
      }
      red_setmodel(GEO_MODEL);
      Edge* g = pieces[given];
      ASSERT_EQ(red_sqz_ge(&g), 1);
      EXPECT_EQ(g, edge_between(0, p0, p2));
      expect_whole();
    }
}

}  // namespace
