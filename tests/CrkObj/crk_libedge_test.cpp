// Interior flaw edges: a chain's ends moved onto the block's faces, its
// crossings marked, and one model edge per piece.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "CrkObj/crk_grow_testing.h"
#include "CrkObj/crk_nucleate.h"
#include "Gbl/gbl_newgeom.h"
#include "Red/red_ops.h"
#include "crk_capture.h"
#include "support/crack_models.h"

namespace {

using namespace crk_grow_test;

Face* mark() { return reinterpret_cast<Face*>(std::intptr_t(1)); }

class CrkLibEdge : public CrkGrowBlock {
 protected:
  void SetUp() override {
    CrkGrowBlock::SetUp();
    gbl_install_crk_hooks();
    block = kt::crk_block();
    ASSERT_TRUE(block.ok);
    red_setmodel(GEO_MODEL);
    // The model's first region is its outside; the block is the other.
    outside = curr_model->mr_ptr;
    inside = outside ? outside->mr_next : nullptr;
    ASSERT_NE(inside, outside);
  }
  // Records at the points, each in the block or (x outside [0, 1]) outside.
  std::vector<Reg_pnt> chain(const std::vector<GeoPoint>& pts) {
    std::vector<Reg_pnt> out;
    for (const GeoPoint& p : pts) {
      Reg_pnt r{};
      r.pt.x = p.x;
      r.pt.y = p.y;
      r.pt.z = p.z;
      r.reg = p.x < 0 || p.x > 1 ? outside : inside;
      out.push_back(r);
    }
    return out;
  }
  int edges_now() {
    red_setmodel(GEO_MODEL);
    int n = 0;
    for (Edge* e = curr_model->me_ptr; e;) {
      ++n;
      e = e->e_next;
      if (e == curr_model->me_ptr) break;
    }
    return n;
  }
  kt::CrkBlock block;
  Region* outside = nullptr;
  Region* inside = nullptr;
  float tol = 1e-4f;
  float min_dist = 0.5f;
};

// A straight edge inside the block: both ends marked as piece ends on no
// face, one interior edge between them.
TEST_F(CrkLibEdge, StraightEdgeInsideBecomesOneEdge) {
  std::vector<Reg_pnt> r = chain({{0.2f, 0.5f, 0.5f}, {0.8f, 0.5f, 0.5f}});
  int n_reg = 1;
  ASSERT_EQ(crk_lib_IntersectFront(1, 2, r.data(), &n_reg, &tol, 1, &min_dist), 1);
  EXPECT_EQ(r[0].pt.face, mark());
  EXPECT_EQ(r[1].pt.face, mark());
  int k = 0;
  ASSERT_EQ(crk_lib_NumInternEdge(2, r.data(), &k), 1);
  ASSERT_EQ(k, 1);
  const int before = edges_now();
  Edge* made[1] = {};
  Map_pnt first{}, last{};
  ASSERT_EQ(crk_lib_AddInternEdge(2, r.data(), &tol, &k, made, &first, &last), 1);
  EXPECT_EQ(k, 1);
  ASSERT_NE(made[0], nullptr);
  EXPECT_EQ(edges_now(), before + 1);
  EXPECT_NEAR(first.x, 0.2f, 1e-4f);
  EXPECT_NEAR(last.x, 0.8f, 1e-4f);
}

// A straight edge leaving the block: its end outside is moved onto the
// face x = 1 and carries that face.
TEST_F(CrkLibEdge, StraightEdgeEndMovesOntoTheFace) {
  std::vector<Reg_pnt> r = chain({{0.5f, 0.5f, 0.5f}, {1.005f, 0.5f, 0.5f}});
  r[1].reg = inside;
  int n_reg = 1;
  ASSERT_EQ(crk_lib_IntersectFront(1, 2, r.data(), &n_reg, &tol, 1, &min_dist), 1);
  EXPECT_EQ(r[0].pt.face, mark());
  ASSERT_NE(r[1].pt.face, nullptr);
  EXPECT_NE(r[1].pt.face, mark());
  EXPECT_NEAR(r[1].pt.x, 1.0f, 1e-4f);
}

// However many regions the caller counts, the crossings fill only the
// records there are (the sanitizers watch the writes).
TEST_F(CrkLibEdge, RegionCountNeverReachesPastTheRecords) {
  for (int n : {2, 3, 4}) {
    SCOPED_TRACE(n);
    std::vector<GeoPoint> pts(static_cast<size_t>(n), GeoPoint{0.5f, 0.5f, 0.5f});
    pts.front() = {-0.5f, 0.5f, 0.5f};
    pts.back() = {1.5f, 0.5f, 0.5f};
    std::vector<Reg_pnt> r = chain(pts);
    int n_reg = 50;
    EXPECT_EQ(crk_lib_IntersectFront(1, n, r.data(), &n_reg, &tol, 1, &min_dist), 1);
    if (n == 4) {
      // The first crossing (x = 0) fills records 1 and 2.
      EXPECT_NEAR(r[1].pt.x, 0.0f, 1e-4f);
      EXPECT_NEAR(r[2].pt.x, 0.0f, 1e-4f);
      EXPECT_EQ(r[2].reg, r[1].reg == inside ? outside : inside);
    }
  }
}

// A curved chain ending just short of the faces x = 0 and x = 1: the
// B-spline and the fitted polynomials carry both ends onto those faces, on
// the parabola y = 0.5 + 0.2 (x - 0.5)^2 the chain follows, without a
// message. A chain far from every face keeps its ends, marked as ends on no
// face.
TEST_F(CrkLibEdge, CurvedChainEndsReachTheFaces) {
  auto parabola = [](float x0, float x1, int n) {
    std::vector<GeoPoint> pts;
    for (int i = 0; i < n; ++i) {
      const float x = x0 + (x1 - x0) * float(i) / float(n - 1);
      pts.push_back({x, 0.5f + 0.2f * (x - 0.5f) * (x - 0.5f), 0.5f});
    }
    return pts;
  };
  struct Case {
    const char* name;
    int type;
  } cases[] = {{"B-spline", 0}, {"quadratic", 2}, {"cubic", 3}, {"quartic", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Reg_pnt> r = chain(parabola(0.02f, 0.98f, 7));
    int n_reg = 1;
    crk_test::EchoCapture echo;
    ASSERT_EQ(crk_lib_IntersectFront(c.type, 7, r.data(), &n_reg, &tol, 1, &min_dist), 1);
    EXPECT_EQ(echo.text(), "");
    for (int end : {0, 6}) {
      SCOPED_TRACE(end);
      const Map_pnt& p = r[size_t(end)].pt;
      ASSERT_NE(p.face, nullptr);
      EXPECT_NE(p.face, mark());
      EXPECT_NEAR(p.x, end == 0 ? 0.0f : 1.0f, 1e-3f);
      EXPECT_NEAR(p.y, 0.55f, 2e-3f);
      EXPECT_NEAR(p.z, 0.5f, 1e-4f);
      EXPECT_EQ(p.vt, nullptr);
    }
    int k = 0;
    ASSERT_EQ(crk_lib_NumInternEdge(7, r.data(), &k), 1);
    EXPECT_EQ(k, 1);
    // The interior records stay where they were.
    EXPECT_EQ(r[3].pt.face, nullptr);
    EXPECT_NEAR(r[3].pt.x, 0.5f, 1e-6f);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " far from the faces");
    std::vector<Reg_pnt> r = chain(parabola(0.3f, 0.7f, 7));
    int n_reg = 1;
    ASSERT_EQ(crk_lib_IntersectFront(c.type, 7, r.data(), &n_reg, &tol, 1, &min_dist), 1);
    EXPECT_EQ(r[0].pt.face, mark());
    EXPECT_EQ(r[6].pt.face, mark());
    EXPECT_NEAR(r[0].pt.x, 0.3f, 1e-6f);
    EXPECT_NEAR(r[6].pt.x, 0.7f, 1e-6f);
  }
}

// Refusals: unknown kinds, a division line of three records, and marks
// that do not pair up to the expected pieces.
TEST_F(CrkLibEdge, RefusedChains) {
  std::vector<Reg_pnt> r = chain({{0.2f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.8f, 0.5f, 0.5f}});
  int n_reg = 1;
  for (int type : {5, 7, -1}) EXPECT_EQ(crk_lib_IntersectFront(type, 3, r.data(), &n_reg, &tol, 1, &min_dist), 0);
  EXPECT_EQ(crk_lib_IntersectFront(6, 3, r.data(), &n_reg, &tol, 1, &min_dist), 0);
  EXPECT_EQ(crk_lib_IntersectFront(1, 1, r.data(), &n_reg, &tol, 1, &min_dist), 0);
  ASSERT_EQ(crk_lib_IntersectFront(1, 3, r.data(), &n_reg, &tol, 1, &min_dist), 1);
  const int before = edges_now();
  Edge* made[4] = {};
  for (int expect : {0, 2, 3}) {
    int k = expect;
    EXPECT_EQ(crk_lib_AddInternEdge(3, r.data(), &tol, &k, made, nullptr, nullptr), 0) << expect;
  }
  EXPECT_EQ(edges_now(), before);
  // Expected 1 with room for it: made, the middle point kept.
  int k = 1;
  EXPECT_EQ(crk_lib_AddInternEdge(3, r.data(), &tol, &k, made, nullptr, nullptr), 1);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(edges_now(), before + 1);
}

// A piece whose inner records lie outside the body is skipped.
TEST_F(CrkLibEdge, PieceOutsideTheBodyIsSkipped) {
  std::vector<Reg_pnt> r = chain({{0.9f, 0.5f, 0.5f}, {1.2f, 0.5f, 0.5f}, {1.4f, 0.5f, 0.5f}});
  r[0].pt.face = mark();
  r[2].pt.face = mark();
  const int before = edges_now();
  int k = 1;
  Edge* made[1] = {};
  EXPECT_EQ(crk_lib_AddInternEdge(3, r.data(), &tol, &k, made, nullptr, nullptr), 1);
  EXPECT_EQ(k, 0);
  EXPECT_EQ(edges_now(), before);
}

}  // namespace
