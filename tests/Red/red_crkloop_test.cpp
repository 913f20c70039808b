// Surface-loop cracks on the top of the block: a ring of crack faces hung
// from an open chain or a closed loop of surface edges, on all five
// levels, and the refusals that leave the model as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Gas/gas.h"
#include "Red/red_addcrk.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Red/red_supcrk.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "Sas/sas_msg.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "red_crack_codes.h"
#include "red_write_db.h"
#include "support/crack_models.h"
#include "support/crack_models_loop.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"

namespace {

bool same_point(GeoPoint a, GeoPoint b) {
  return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f;
}

// The crack entities of one level, by code; every entity with a side has
// a mate with the other side that points back.
struct Census {
  int main_faces = 0, other_faces = 0;
  int mouth_edges = 0, mouth_twins = 0;      // 0x0102, 0x1002
  int inner_edges = 0, inner_twins = 0;      // 0x0101, 0x1001
  int front_edges = 0, front_vertices = 0;   // 3
  int mouth_vertices = 0, mouth_vtwins = 0;  // 0x0102, 0x1002
  int inner_vertices = 0, inner_vtwins = 0;  // 0x0101, 0x1001
  int tips = 0;                              // category 4
  std::string bad_mates;
};

template <class D>
void check_mate(Desc_type kind, D* x, int code, Census& c) {
  const int side = (code >> 8) & 0xff;
  if (side != 0x01 && side != 0x10) return;
  auto* m = static_cast<D*>(mate_of(kind, x));
  const int want = (code & 0xff) | (side == 0x01 ? 0x1000 : 0x0100);
  if (m == nullptr || mate_of(kind, m) != x || code_of(kind, m) != want)
    c.bad_mates += " kind " + std::to_string(kind) + " code " + std::to_string(code);
}

Census census(int level) {
  Census c;
  for (Face* f : kt::red_level_faces(level)) {
    const int w = code_of(FACE, f);
    c.main_faces += w == 0x0101;
    c.other_faces += w == 0x1001;
    check_mate(FACE, f, w, c);
  }
  for (Edge* e : kt::red_level_edges(level)) {
    const int w = code_of(EDGE, e);
    c.mouth_edges += w == 0x0102;
    c.mouth_twins += w == 0x1002;
    c.inner_edges += w == 0x0101;
    c.inner_twins += w == 0x1001;
    c.front_edges += w == 3;
    check_mate(EDGE, e, w, c);
  }
  for (Vertex* v : kt::red_level_vertices(level)) {
    const int w = code_of(VERTEX, v);
    c.front_vertices += w == 3;
    c.mouth_vertices += w == 0x0102;
    c.mouth_vtwins += w == 0x1002;
    c.inner_vertices += w == 0x0101;
    c.inner_vtwins += w == 0x1001;
    c.tips += w != 0 && (w & 0xff) == 4;
    if ((w & 0xff) != 4) check_mate(VERTEX, v, w, c);
  }
  return c;
}

// A chain of top edges through the points and one front point below each
// chain vertex.
struct LoopCase {
  const char* name;
  std::vector<GeoPoint> chain;  // a closed loop repeats its first point
  std::vector<GeoPoint> front;  // one per chain point (not the repeated one)
  bool diagonal = false;        // the top half cut by its diagonal first
};

// The front point given for a chain vertex at q.
GeoPoint front_of(const LoopCase& l, GeoPoint q) {
  for (size_t k = 0; k < l.front.size(); ++k)
    if (same_point(l.chain[k], q)) return l.front[k];
  ADD_FAILURE() << "no front point for a chain vertex";
  return q;
}

const GeoPoint kA{0, 0, 1}, kB{0.5f, 0, 1}, kC{0.5f, 1, 1}, kD{0, 1, 1};

class CrackLoop : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    gas_InitCRK();
    crk_ = kt::crk_new_crack();
    kt::crk_reset_freed();
    ASSERT_TRUE(kt::crk_block().ok);
    red_setmodel(GEO_MODEL);
  }
  void TearDown() override {
    kt::crk_free_cracks();
    GeoTest::TearDown();
  }
  // Nucleates the loop's crack, its front points listed in the order the
  // chain check puts the chain vertices; the chain's edges and vertices in
  // chain order in e_ and v_.
  int nucleate(const LoopCase& l, OdcObject obj = 0) {
    e_ = kt::crk_edges_through(l.chain);
    const int n = static_cast<int>(e_.size());
    std::vector<Edge*> probe = e_;
    std::vector<Vertex*> order(e_.size() + 1, nullptr);
    Vertex *vb = nullptr, *ve = nullptr;
    int state = 0;
    red_setmodel(GEO_MODEL);
    std::vector<float> pts;
    if (red_chk_crkedgeloop(n, probe.data(), order.data(), &vb, &ve, &state) == 1) {
      for (int k = 0; k < (state == 2 ? n : n + 1); ++k) {
        const GeoPoint f = front_of(l, kt::red_xyz(order[static_cast<size_t>(k)]));
        pts.insert(pts.end(), {f.x, f.y, f.z});
      }
    } else {
      pts.assign(3 * (e_.size() + 1), 0.5f);
    }
    Intrp_pts front{static_cast<int>(pts.size() / 3) - 1, 0, pts.data()};
    v_.assign(e_.size() + 1, nullptr);
    const int r = red_ncl_surfloopcrk(obj != 0 ? obj : crk_, n, e_.data(), v_.data(), &vb, &ve, &front);
    vb_ = vb;
    ve_ = ve;
    return r;
  }
  OdcObject crk_ = 0;
  std::vector<Edge*> e_;
  std::vector<Vertex*> v_;
  Vertex *vb_ = nullptr, *ve_ = nullptr;
};

const std::vector<LoopCase>& loops() {
  static const std::vector<LoopCase> list = {
      {"one edge", {kB, kC}, {{0.5f, 0.2f, 0.7f}, {0.5f, 0.8f, 0.7f}}},
      {"two edges", {kA, kB, kC}, {{0.1f, 0.1f, 0.8f}, {0.4f, 0.1f, 0.8f}, {0.4f, 0.9f, 0.8f}}},
      {"three edges",
       {kA, kB, kC, kD},
       {{0.1f, 0.1f, 0.8f}, {0.4f, 0.1f, 0.8f}, {0.4f, 0.9f, 0.8f}, {0.1f, 0.9f, 0.8f}}},
      {"closed triangle",
       {kA, kB, kC, kA},
       {{0.15f, 0.05f, 0.8f}, {0.45f, 0.05f, 0.8f}, {0.45f, 0.85f, 0.8f}},
       true},
      {"closed square",
       {kA, kB, kC, kD, kA},
       {{0.1f, 0.1f, 0.8f}, {0.4f, 0.1f, 0.8f}, {0.4f, 0.9f, 0.8f}, {0.1f, 0.9f, 0.8f}}},
  };
  return list;
}

TEST_F(CrackLoop, RingOfFacesOnEveryLevel) {
  for (const LoopCase& l : loops()) {
    SCOPED_TRACE(l.name);
    kt::geo_init();
    kt::crk_free_cracks();
    gas_InitCRK();
    crk_ = kt::crk_new_crack();
    ASSERT_TRUE(kt::crk_block().ok);
    if (l.diagonal) {
      ASSERT_TRUE(kt::crk_cut_top_diagonal());
    }
    const bool closed = same_point(l.chain.front(), l.chain.back());
    const int n = static_cast<int>(l.chain.size()) - 1;
    const std::vector<kt::RedCounts> before = kt::red_all_counts();
    red_catch_reports();
    ASSERT_EQ(nucleate(l), 1);
    EXPECT_TRUE(red_reports().empty());
    EXPECT_MODEL_SOUND();
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(k);
      const kt::RedCounts now = kt::red_counts(k), was = before[static_cast<size_t>(k)];
      EXPECT_EQ(now.faces, was.faces + 2 * n);
      EXPECT_EQ(now.regions, was.regions);
      EXPECT_EQ(euler(now), euler(was));
      const Census c = census(k);
      EXPECT_EQ(c.bad_mates, "");
      EXPECT_EQ(c.main_faces, n);
      EXPECT_EQ(c.other_faces, n);
      // The chain edges keep the main side; their twins take the other.
      EXPECT_EQ(c.mouth_edges, n);
      EXPECT_EQ(c.mouth_twins, n);
      // Side edges in two pieces at every opened chain vertex.
      const int opened = closed ? n : n - 1;
      EXPECT_EQ(c.inner_edges, opened);
      EXPECT_EQ(c.inner_twins, opened);
      EXPECT_EQ(c.mouth_vertices, opened);
      EXPECT_EQ(c.mouth_vtwins, opened);
      // A closed front of n edges; an open one also runs up to both tips.
      EXPECT_EQ(c.front_edges, closed ? n : n + 2);
      EXPECT_EQ(c.front_vertices, closed ? n : n + 1);
      EXPECT_EQ(c.tips, closed ? 0 : 2);
    }
    red_setmodel(GEO_MODEL);
    const int key = gas_GetCRKtag(crk_);
    for (Face* f : kt::red_level_faces(0))
      if (code_of(FACE, f) != 0) {
        EXPECT_EQ(crknum(FACE, f), key);
      }
    for (Edge* e : kt::red_level_edges(0))
      if (code_of(EDGE, e) != 0) {
        EXPECT_EQ(crknum(EDGE, e), key);
      }
    // Each crack face from its first vertex: two chain vertices, then the
    // front points given for them in reverse.
    for (Face* f : kt::red_level_faces(0)) {
      if (code_of(FACE, f) != 0x0101) continue;
      const std::vector<Vertex*> vs = kt::red_loop_vertices(f);
      ASSERT_EQ(vs.size(), 4u);
      const GeoPoint p0 = kt::red_xyz(vs[0]), p1 = kt::red_xyz(vs[1]);
      EXPECT_TRUE(same_point(kt::red_xyz(vs[2]), front_of(l, p1)));
      EXPECT_TRUE(same_point(kt::red_xyz(vs[3]), front_of(l, p0)));
      // The mate face has the same corners, from the chain vertex's twin.
      const std::vector<Vertex*> ms = kt::red_loop_vertices(static_cast<Face*>(mate_of(FACE, f)));
      ASSERT_EQ(ms.size(), 4u);
      EXPECT_TRUE(same_point(kt::red_xyz(ms[0]), p0));
    }
    // The curves of the new edges run the edges' own way.
    for (Edge* e : kt::red_level_edges(0)) {
      auto* d = reinterpret_cast<Egeomdesc_attr*>(red_sas_msg(EDGE, 0, GET_E_GEOMDESC, e->a_ptr, 0, 0, 0));
      if (code_of(EDGE, e) == 0 || d == nullptr || d->data == nullptr) continue;
      Vertex *a = nullptr, *b = nullptr;
      red_g_ve(e, &a, &b);
      const GeoPoint pa = kt::red_xyz(a), c0 = d->data->coords[0], c1 = d->data->coords[d->data->n];
      const float to_start = std::fabs(pa.x - c0.x) + std::fabs(pa.y - c0.y) + std::fabs(pa.z - c0.z);
      const float to_end = std::fabs(pa.x - c1.x) + std::fabs(pa.y - c1.y) + std::fabs(pa.z - c1.z);
      EXPECT_LT(to_start, to_end) << "edge code " << code_of(EDGE, e);
    }
    if (!closed) {
      EXPECT_EQ(code_of(VERTEX, vb_) & 0xff, 4);
      EXPECT_EQ(code_of(VERTEX, ve_) & 0xff, 4);
    }
  }
}

}  // namespace

namespace {

std::string chain_report(const char* mnemonic, const char* text) {
  return red_info_report("RED", mnemonic, text, nullptr);
}

TEST_F(CrackLoop, RefusedChainsLeaveTheModelAsItWas) {
  const GeoPoint kE{1, 0, 1};
  struct Case {
    const char* name;
    std::vector<std::vector<GeoPoint>> runs;  // runs of edges, listed in turn
    std::string text;
    int missing_front_points = 0;
  };
  const std::vector<Case> cases = {
      {"three edges at one vertex", {{kA, kB, kC}, {kB, kE}},
       chain_report("CROSS_CRKE_CHAIN", "red_chk : The sequence of edges is crossing itself.")},
      {"two separate edges", {{kA, kB}, {kC, kD}},
       chain_report("DISCONT_CRKE_CHAIN", "red_chk : The sequence of edges is discontinous.")},
      {"a front point short", {{kA, kB, kC}},
       red_info_report("RED", "ERR_ADD_LOOPCRK", "red_ncl_surfloopcrk: could not nucleate\n",
                       " surface-loop crack."),
       1},
  };
  const std::string was = write_db(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Edge*> edges;
    for (const auto& run : c.runs)
      for (Edge* e : kt::crk_edges_through(run)) edges.push_back(e);
    std::vector<Vertex*> verts(edges.size() + 1, nullptr);
    std::vector<float> pts(3 * verts.size(), 0.5f);
    Intrp_pts front{static_cast<int>(verts.size()) - 1 - c.missing_front_points, 0, pts.data()};
    Vertex *vb = nullptr, *ve = nullptr;
    red_catch_reports();
    EXPECT_EQ(red_ncl_surfloopcrk(crk_, static_cast<int>(edges.size()), edges.data(), verts.data(), &vb, &ve,
                                  &front),
              0);
    ASSERT_EQ(red_reports().size(), 1u);
    EXPECT_EQ(red_reports()[0], c.text);
    EXPECT_EQ(write_db(0), was);
  }
}

TEST_F(CrackLoop, ChainAlongACrackMouthIsRefused) {
  const LoopCase one = loops()[0];
  ASSERT_EQ(nucleate(one), 1);
  const std::string was = write_db(0);
  OdcObject other = kt::crk_new_crack(gasThreeDCrk, "ThreeDCrack_2");
  kt::crk_reset_freed();
  red_catch_reports();
  EXPECT_EQ(nucleate(one, other), 0);
  ASSERT_EQ(red_reports().size(), 1u);
  EXPECT_EQ(red_reports()[0], red_info_report("RED", "ERR_ADD_LOOPCRK", "red_ncl_surfloopcrk: could not nucleate\n",
                                              " surface-loop crack."));
  EXPECT_EQ(write_db(0), was);
  EXPECT_EQ(kt::crk_freed(), 0);
  EXPECT_MODEL_SOUND();
}

// A ring hung from the front of an interior square crack at x = 0.25 grows
// it outwards: the old crack is absorbed, its front edges and vertices on
// the chain become inner pairs, and an open chain's ends stay on the front.
TEST_F(CrackLoop, ExtendingACrackAlongItsFront) {
  const std::vector<GeoPoint> sq = {
      {0.25f, 0.3f, 0.3f}, {0.25f, 0.7f, 0.3f}, {0.25f, 0.7f, 0.7f}, {0.25f, 0.3f, 0.7f}};
  const std::vector<GeoPoint> out = {
      {0.25f, 0.2f, 0.2f}, {0.25f, 0.8f, 0.2f}, {0.25f, 0.8f, 0.8f}, {0.25f, 0.2f, 0.8f}};
  struct Case {
    LoopCase ring;
    int faces, inner_edges, inner_vertices, front_edges, front_vertices;
  };
  const std::vector<Case> cases = {
      // 1 + 4 faces; 4 chain edges and 4 side edges inside; the outer front.
      {{"whole front", {sq[0], sq[1], sq[2], sq[3], sq[0]}, out}, 5, 8, 4, 4, 4},
      // 1 + 2 faces; 2 chain edges and 1 side edge inside; the front runs
      // along the old front's other two edges, through both chain ends.
      {{"two front edges", {sq[0], sq[1], sq[2]}, {out[0], out[1], out[2]}}, 3, 3, 1, 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ring.name);
    kt::geo_init();
    kt::crk_free_cracks();
    gas_InitCRK();
    crk_ = kt::crk_new_crack();
    ASSERT_TRUE(kt::crk_block().ok);
    std::vector<GeoPoint> corners = sq;
    Tplgy_pts vts{4, &corners[0].x};
    Intrp_pts net{3, 0, &corners[0].x};
    ASSERT_EQ(red_a_crk(crk_, 1e-4, PLAN_FACE, &vts, &net), 1);
    const std::vector<kt::RedCounts> before = kt::red_all_counts();
    OdcObject grown = kt::crk_new_crack(gasThreeDCrk, "ThreeDCrack_2");
    kt::crk_reset_freed();
    red_catch_reports();
    ASSERT_EQ(nucleate(c.ring, grown), 1);
    EXPECT_TRUE(red_reports().empty());
    EXPECT_MODEL_SOUND();
    EXPECT_EQ(kt::crk_freed(), 1);
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(euler(kt::red_counts(k)), euler(before[static_cast<size_t>(k)]));
      const Census s = census(k);
      EXPECT_EQ(s.bad_mates, "");
      EXPECT_EQ(s.main_faces, c.faces);
      EXPECT_EQ(s.other_faces, c.faces);
      EXPECT_EQ(s.mouth_edges + s.mouth_twins + s.mouth_vertices + s.mouth_vtwins, 0);
      EXPECT_EQ(s.inner_edges, c.inner_edges);
      EXPECT_EQ(s.inner_twins, c.inner_edges);
      EXPECT_EQ(s.inner_vertices, c.inner_vertices);
      EXPECT_EQ(s.inner_vtwins, c.inner_vertices);
      EXPECT_EQ(s.front_edges, c.front_edges);
      EXPECT_EQ(s.front_vertices, c.front_vertices);
      EXPECT_EQ(s.tips, 0);
    }
    red_setmodel(GEO_MODEL);
    const int key = gas_GetCRKtag(grown);
    for (Face* f : kt::red_level_faces(0))
      if (code_of(FACE, f) != 0) {
        EXPECT_EQ(crknum(FACE, f), key);
      }
    for (Edge* e : kt::red_level_edges(0))
      if (code_of(EDGE, e) != 0) {
        EXPECT_EQ(crknum(EDGE, e), key);
      }
  }
}

}  // namespace
