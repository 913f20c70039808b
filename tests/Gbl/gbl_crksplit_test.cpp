// Splitting a face that divides the body along a straight line across it,
// and finding the faces a set of edges bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_crksplit.h"
#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"
#include "support/crack_blocks.h"
#include "support/crack_blocks_ait.h"
#include "support/crack_models.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"

namespace {

class CrkSplit : public testing::Test {
 protected:
  void SetUp() override { kt::crk_program_init(); }
  void TearDown() override { kt::crk_program_clear(); }
};

struct Counts {
  size_t faces, edges, vertices;
  bool operator==(const Counts& o) const {
    return faces == o.faces && edges == o.edges && vertices == o.vertices;
  }
};

Counts counts() {
  return {kt::red_level_faces(0).size(), kt::red_level_edges(0).size(),
          kt::red_level_vertices(0).size()};
}

Map_pnt at(GeoPoint p) {
  Map_pnt m{};
  m.x = p.x;
  m.y = p.y;
  m.z = p.z;
  return m;
}

int across(const std::vector<GeoPoint>& pts, Edge** edge) {
  std::vector<Map_pnt> m;
  for (const GeoPoint& p : pts) m.push_back(at(p));
  float tol = 1e-4f;
  red_setmodel(GEO_MODEL);
  return gbl_crk_EdgeAcrossInnerFace(static_cast<int>(m.size()), m.data(), &tol, edge);
}

bool regions_are(Face* f, Region* a, Region* b) {
  Region* r1 = nullptr;
  Region* r2 = nullptr;
  red_g_rf(f, &r1, &r2);
  return (r1 == a && r2 == b) || (r1 == b && r2 == a);
}

// Points that run straight across the inner face B (y >= 0.5) from one of
// its boundary edges or vertices to another split it; anything else
// leaves the model as it was.
TEST_F(CrkSplit, StraightRunAcrossAnInnerFaceSplitsIt) {
  struct Case {
    const char* name;
    std::vector<GeoPoint> pts;
    int result;
  };
  const Case cases[] = {
      {"edge to edge across B", {{0.5f, 0.75f, 0}, {0.5f, 0.75f, 1}}, 1},
      {"three points on the chord", {{0.5f, 0.75f, 0}, {0.5f, 0.75f, 0.5f}, {0.5f, 0.75f, 1}}, 1},
      {"corner to the far edge", {{0.5f, 0.5f, 0}, {0.5f, 1, 0.5f}}, 1},
      {"bent", {{0.5f, 0.75f, 0}, {0.5f, 0.9f, 0.5f}, {0.5f, 0.75f, 1}}, 0},
      {"along a boundary edge of B", {{0.5f, 0.6f, 0}, {0.5f, 0.9f, 0}}, 0},
      {"ending inside B", {{0.5f, 0.75f, 0}, {0.5f, 0.75f, 0.5f}}, 0},
      {"across an outer face", {{1, 0.3f, 0}, {1, 0.3f, 1}}, 0},
      {"through a region", {{0.25f, 0.3f, 0}, {0.25f, 0.3f, 1}}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    kt::crk_program_clear();
    kt::crk_program_init();
    const kt::CrkHalves h = kt::crk_halves();
    ASSERT_TRUE(h.ok);
    const Counts before = counts();
    Edge* e = nullptr;
    EXPECT_EQ(across(k.pts, &e), k.result);
    const Counts after = counts();
    if (k.result == 0) {
      EXPECT_EQ(e, nullptr);
      EXPECT_TRUE(after == before);
      continue;
    }
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(after.faces, before.faces + 1);
    // Both pieces of B keep the two halves of the block on their sides.
    int pieces = 0;
    for (Face* f : kt::red_level_faces(0)) {
      bool on_e = false;
      for (Vertex* v : kt::red_loop_vertices(f)) on_e = on_e || kt::red_xyz(v).x != 0.5f;
      if (on_e) continue;  // not on the plane x = 0.5
      if (f == h.a) continue;
      ++pieces;
      EXPECT_TRUE(regions_are(f, h.low, h.high));
      EXPECT_TRUE(gbl_crk_IsInnerFace(f));
    }
    EXPECT_EQ(pieces, 2);
    EXPECT_EQ(kt::red_check_invariants(), "");
    EXPECT_EQ(gbl_chk_homogfaces(0), 1);
    EXPECT_EQ(gbl_chk_homogregions(0), 1);
  }
}

// A face torn into a crack is not split, nor taken for an inner face.
TEST_F(CrkSplit, CrackFaceIsNotSplit) {
  const kt::CrkBlockCrack c = kt::crk_through_block();
  ASSERT_TRUE(c.ok);
  const Counts before = counts();
  Edge* e = nullptr;
  EXPECT_EQ(across({{0.5f, 0.25f, 0}, {0.5f, 0.25f, 1}}, &e), 0);
  EXPECT_TRUE(counts() == before);
  // Nor is a torn face found from its edges.
  Face* a = kt::geo_face_spanning({0.5f, 0.5f, 0, 0.5f, 0, 1});
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(gbl_crk_IsInnerFace(a));
  int n = 0;
  red_g_nef(a, &n);
  std::vector<Edge*> edges(static_cast<size_t>(n));
  red_g_eflist(a, edges.data(), n);
  EXPECT_TRUE(gbl_crk_InnerFacesBoundedBy(n, edges.data()).empty());
}

// After B is split at y = 0.75, the strip next to A is the only inner
// face the strip's four edges bound; without one of them, or for the
// edges of an outer face or of the torn face A, there is none.
TEST_F(CrkSplit, EdgesBoundingAnInnerFaceFindIt) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  Edge* cut = nullptr;
  ASSERT_EQ(across({{0.5f, 0.75f, 0}, {0.5f, 0.75f, 1}}, &cut), 1);
  Face* strip = kt::geo_face_spanning({0.5f, 0.5f, 0.5f, 0.75f, 0, 1});
  ASSERT_NE(strip, nullptr);
  auto edge = [](GeoPoint p, GeoPoint q) {
    for (Edge* e : kt::red_level_edges(0)) {
      Vertex* a = nullptr;
      Vertex* b = nullptr;
      red_g_ve(e, &a, &b);
      const GeoPoint pa = kt::red_xyz(a), pb = kt::red_xyz(b);
      auto same = [](GeoPoint x, GeoPoint y) { return x.x == y.x && x.y == y.y && x.z == y.z; };
      if ((same(pa, p) && same(pb, q)) || (same(pa, q) && same(pb, p))) return e;
    }
    return static_cast<Edge*>(nullptr);
  };
  std::vector<Edge*> four = {h.shared, cut, edge({0.5f, 0.5f, 0}, {0.5f, 0.75f, 0}),
                             edge({0.5f, 0.5f, 1}, {0.5f, 0.75f, 1})};
  for (Edge* e : four) ASSERT_NE(e, nullptr);
  EXPECT_EQ(gbl_crk_InnerFacesBoundedBy(4, four.data()), std::vector<Face*>{strip});
  EXPECT_TRUE(gbl_crk_InnerFacesBoundedBy(3, four.data() + 1).empty());
  std::vector<Edge*> outer = {edge({0, 0, 0}, {0, 1, 0}), edge({0, 1, 0}, {0, 1, 1}),
                              edge({0, 1, 1}, {0, 0, 1}), edge({0, 0, 1}, {0, 0, 0})};
  for (Edge* e : outer) ASSERT_NE(e, nullptr);
  EXPECT_TRUE(gbl_crk_InnerFacesBoundedBy(4, outer.data()).empty());
}

}  // namespace
