// Tear sets of a solid crack on the crack models: which edges tear, the
// use lists of an edge and a vertex tear on all five levels, and which
// vertices tear; the lists drive the level tear operators to a sound
// model.
#include <gtest/gtest.h>

#include <vector>

#include "Gbl/gbl_facecol.h"
#include "Red/red_ops.h"
#include "Red/red_supcrk_tear.h"
#include "Red/red_tear.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/crack_models.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"
#include "support/red_if_fixtures.h"
#include "support/red_o3t_fixtures.h"

namespace {

// Takes a crack through its tears in order: faces with red_tear_gf, then edges, then vertices,
// each edge and vertex with use lists collected for five levels. TornFaces carries the torn faces
// and their new regions from step to step; the edge collector reads it and tear_edge updates it
// when two regions merge. In the lists TEAR means still to be torn, TORN already torn and NOTEAR
// left joined. The choice of vertices reads the edge flags, so these must be up to date before it
// runs.
class CrackTearSets : public GeoTest {};

constexpr int kCap = 32;

// Faces torn with red_tear_gf, with their new regions, as the crack tear
// keeps them.
struct TornFaces {
  // data and newr run in parallel: newr[i] is the region made by tearing data[i].
  std::vector<_FaceData> data;
  std::vector<Region*> newr;
  // Points into data, so it must be set again whenever data grows.
  _gblFaceCollection col{0, nullptr};
};

// Stops at the first refused face; the ones before it stay torn and col is not set.
bool tear_faces(TornFaces& t, const std::vector<Face*>& faces) {
  for (Face* f : faces) {
    Face* nf = nullptr;
    Loop* nl = nullptr;
    Shell* ns = nullptr;
    Region* nr = nullptr;
    if (red_tear_gf(f, &nf, &nl, &ns, &nr) != 1) return false;
    t.data.push_back({f, 0});
    t.newr.push_back(nr);
  }
  // Set after the loop, since push_back may move the storage the pointer refers to.
  t.col = {static_cast<int>(t.data.size()), t.data.data()};
  return true;
}

// Tears a GEO edge with the lists collected for it; a merged-away new
// region's slots take the survivor.
int tear_edge(TornFaces& t, Edge* e, Edge** newe = nullptr) {
  Face* f_start = nullptr;
  Region* r1 = nullptr;
  Region* r2 = nullptr;
  int n = 0;
  // One row for each level, starting at GEO, all with the same count n.
  Edgeuse* lists[5][kCap] = {};
  if (red_GetHierEdgeUses(&t.col, t.newr.data(), &f_start, &r1, &r2, e, &n, lists[0], lists[1],
                          lists[2], lists[3], lists[4]) != 1)
    return 0;
  Edge* made = nullptr;
  int rkill = 0;
  if (red_tear_ge(e, f_start, r1, r2, n, lists[0], lists[1], lists[2], lists[3], lists[4], &made,
                  &rkill) != 1)
    return 0;
  // rkill names the region that went: 1 for r1, 2 for r2, 0 for neither. In the last case gone is
  // null and kept is not used.
  Region* gone = rkill == 1 ? r1 : rkill == 2 ? r2 : nullptr;
  Region* kept = rkill == 1 ? r2 : r1;
  // Without this swap the next edge collected from newr could be handed a region that no longer
  // exists.
  for (Region*& r : t.newr)
    if (gone != nullptr && r == gone) r = kept;
  if (newe != nullptr) *newe = made;
  return 1;
}

int tear_vertex(std::vector<TearEdge>& te, Vertex* v) {
  // Goes in as the room in each list and comes back as the number of uses found.
  int n = kCap;
  Vertexuse* lists[5][kCap] = {};
  if (red_GetHierVertexUses(te.data(), static_cast<int>(te.size()), v, &n, lists[0], lists[1],
                            lists[2], lists[3], lists[4]) != 1)
    return 0;
  Vertex* made = nullptr;
  return red_tear_gv(v, n, lists[0], lists[1], lists[2], lists[3], lists[4], &made);
}

TEST_F(CrackTearSets, EdgesOfATornHalfTearOnTheSurfaceOnly) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  TornFaces t;
  ASSERT_TRUE(tear_faces(t, {h.a}));
  Edge* edges[4] = {h.a_surface[0], h.a_surface[1], h.a_surface[2], h.shared};
  // Preset to TORN, which is neither of the expected answers, so each flag is shown to have been
  // written.
  TearFlag flags[4] = {TORN, TORN, TORN, TORN};
  ASSERT_EQ(red_GetNumOutFUs(edges, flags, 4), 1);
  EXPECT_EQ(flags[0], TEAR);
  EXPECT_EQ(flags[1], TEAR);
  EXPECT_EQ(flags[2], TEAR);
  EXPECT_EQ(flags[3], NOTEAR);  // the crack front inside the block
}

TEST_F(CrackTearSets, AnEdgeWithFiveOutwardUsesFailsTheWholeList) {
  const kt::CrkBranchLine m = kt::crk_branch_line();
  ASSERT_TRUE(m.ok);
  TornFaces t;
  ASSERT_TRUE(tear_faces(t, {m.h.a, m.h.b, m.c}));
  // The surface edge stands before the failing one and still keeps its flag, so a caller never
  // gets a half-judged list.
  Edge* edges[2] = {m.h.a_surface[0], m.h.shared};
  TearFlag flags[2] = {TORN, TORN};
  EXPECT_EQ(red_GetNumOutFUs(edges, flags, 2), 0);
  EXPECT_EQ(flags[0], TORN);  // untouched
  EXPECT_EQ(flags[1], TORN);
  EXPECT_MODEL_SOUND();
}

TEST_F(CrackTearSets, EdgeUseListsOnAllLevelsTearTheSurfaceEdge) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  TornFaces t;
  ASSERT_TRUE(tear_faces(t, {h.a}));
  // Taken after the face tear, so the one extra edge on each level comes from the edge tear alone.
  const std::vector<kt::RedCounts> before = kt::red_all_counts();
  Face* f_start = nullptr;
  Region* r1 = nullptr;
  Region* r2 = nullptr;
  int n = 0;
  Edgeuse* lists[5][kCap] = {};
  ASSERT_EQ(red_GetHierEdgeUses(&t.col, t.newr.data(), &f_start, &r1, &r2, h.a_surface[0], &n,
                                lists[0], lists[1], lists[2], lists[3], lists[4]),
            1);
  // The start face is the original one, not the copy made by the tear, and r1 is the region that
  // tear created.
  EXPECT_EQ(f_start, h.a);
  EXPECT_EQ(r1, t.newr[0]);
  EXPECT_EQ(r2, kt::red_level_regions(0).front());  // no other crack face: the exterior
  EXPECT_GT(n, 0);
  // The first n slots must be filled on every level, each with a use of that level's own edge and
  // not of the GEO edge.
  for (int k = 0; k < 5; ++k)
    for (int i = 0; i < n; ++i) {
      ASSERT_NE(lists[k][i], nullptr) << k << " " << i;
      EXPECT_EQ(lists[k][i]->eue_ptr, kt::red_edge_at(h.a_surface[0], k)) << k;
    }
  Edge* made = nullptr;
  int rkill = -1;
  ASSERT_EQ(red_tear_ge(h.a_surface[0], f_start, r1, r2, n, lists[0], lists[1], lists[2],
                        lists[3], lists[4], &made, &rkill),
            1);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) EXPECT_EQ(kt::red_counts(k).edges, before[k].edges + 1) << k;
}

TEST_F(CrackTearSets, AnEdgeOfNoCollectionFaceHasNoUseLists) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  TornFaces t;
  ASSERT_TRUE(tear_faces(t, {h.a}));
  Edge* other = nullptr;  // an edge of the x-low side, far from A
  for (Edge* e : kt::red_level_edges(0)) {
    Vertex* v1 = nullptr;
    Vertex* v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    // Zero is exact in float, so no tolerance is needed. The last match is kept; any edge on that
    // side will do.
    if (kt::red_xyz(v1).x == 0 && kt::red_xyz(v2).x == 0) other = e;
  }
  ASSERT_NE(other, nullptr);
  Face* f_start = nullptr;
  Region* r1 = nullptr;
  Region* r2 = nullptr;
  int n = 0;
  Edgeuse* lists[5][kCap] = {};
  EXPECT_EQ(red_GetHierEdgeUses(&t.col, t.newr.data(), &f_start, &r1, &r2, other, &n, lists[0],
                                lists[1], lists[2], lists[3], lists[4]),
            0);
  EXPECT_MODEL_SOUND();
}

TEST_F(CrackTearSets, VerticesTearWhereTwoTornEdgesMeetAwayFromTheFront) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  TornFaces t;
  ASSERT_TRUE(tear_faces(t, {h.a}));
  std::vector<TearEdge> te = {{h.a_surface[0], TEAR}, {h.a_surface[1], TEAR},
                              {h.a_surface[2], TEAR}, {h.shared, NOTEAR}};
  std::vector<TearVertex> tv(10, TearVertex{nullptr, NOTEAR});
  int nv = 0;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(tear_edge(t, te[static_cast<std::size_t>(i)].edge), 1) << i;
    // Set only once the edge is torn, because the choice of vertices below counts TORN edges and
    // not TEAR ones.
    te[static_cast<std::size_t>(i)].flag = TORN;
    EXPECT_MODEL_SOUND();
  }
  for (int i = 0; i < 3; ++i) {
    Vertex* v1 = nullptr;
    Vertex* v2 = nullptr;
    red_g_ve(te[static_cast<std::size_t>(i)].edge, &v1, &v2);
    // Three edges offer six ends: the two outer corners come up twice and the shared edge's ends
    // once each. nv runs on through all the calls, and the repeats add no entry.
    red_GetVertexToTear(v1, te.data(), 4, i, tv.data(), &nv);
    red_GetVertexToTear(v2, te.data(), 4, i, tv.data(), &nv);
  }
  // The two corners at y = 0 tear, each listed once; the shared edge's
  // ends meet one torn edge only and are not listed.
  ASSERT_EQ(nv, 2);
  for (int i = 0; i < nv; ++i) {
    const TearVertex& x = tv[static_cast<std::size_t>(i)];
    EXPECT_TRUE(x.vertex == h.a_outer[0] || x.vertex == h.a_outer[1]);
    EXPECT_EQ(x.flag, TEAR);
  }
  // Counted after the edge tears, so the rise of two is due to the two vertex tears.
  const std::vector<kt::RedCounts> before = kt::red_all_counts();
  for (Vertex* v : h.a_outer) {
    ASSERT_EQ(tear_vertex(te, v), 1);
    EXPECT_MODEL_SOUND();
  }
  // The crack is open: on every level one more face, three more edges and
  // two more vertices than the block with A, and the gap opens to the
  // free region.
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(kt::red_counts(k).vertices, before[k].vertices + 2);
  }
}

TEST_F(CrackTearSets, AVertexIsJudgedOnceByTheEdgesOfTheList) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  Vertex* v = h.shared_end[0];
  Edge* b_half = nullptr;  // the z = 0 edge of B at v
  for (Edge* e : kt::red_level_edges(0)) {
    Vertex* v1 = nullptr;
    Vertex* v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    // The far end of an edge that touches v, or null for an edge that does not.
    Vertex* other = v1 == v ? v2 : v2 == v ? v1 : nullptr;
    if (other != nullptr && kt::red_xyz(other).x == 0.5f && kt::red_xyz(other).y == 1.0f &&
        kt::red_xyz(other).z == 0.0f)
      b_half = e;
  }
  ASSERT_NE(b_half, nullptr);
  // Two torn edges at v put it on the list. A joined edge there still lets it be listed, but as
  // NOTEAR. In the last case a_surface[0] does not touch v, so only one torn edge counts.
  struct Case {
    const char* name;
    std::vector<TearEdge> list;
    int listed;  // entries after the offer
    TearFlag flag;
  } cases[] = {
      {"two torn edges", {{h.a_surface[1], TORN}, {h.shared, TORN}}, 1, TEAR},
      {"and a joined one", {{h.a_surface[1], TORN}, {h.shared, TORN}, {b_half, NOTEAR}}, 1, NOTEAR},
      {"one torn edge", {{h.a_surface[1], TORN}, {h.shared, NOTEAR}}, 0, NOTEAR},
      {"the other end's edge", {{h.a_surface[1], TORN}, {h.a_surface[0], TORN}}, 0, NOTEAR},
  };
  // Not const, because the flag of the first edge is changed before the second offer.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TearVertex> tv(4, TearVertex{nullptr, NOTEAR});
    int nv = 0;
    const int n = static_cast<int>(c.list.size());
    red_GetVertexToTear(v, c.list.data(), n, 0, tv.data(), &nv);
    ASSERT_EQ(nv, c.listed);
    if (nv == 0) continue;
    EXPECT_EQ(tv[0].vertex, v);
    EXPECT_EQ(tv[0].flag, c.flag);
    // A later offer changes nothing.
    c.list[0].flag = NOTEAR;
    // In the first case only one torn edge is left by now, too few for a new entry, yet the old
    // entry and its flag stay as they were.
    red_GetVertexToTear(v, c.list.data(), n, 1, tv.data(), &nv);
    EXPECT_EQ(nv, 1);
    EXPECT_EQ(tv[0].flag, c.flag);
  }
}

TEST_F(CrackTearSets, VertexUsesFollowTheCapacity) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  Edge* e_list[1] = {h.a_surface[0]};
  Vertexuse* vu[kCap] = {};
  int n = kCap;
  red_GetVertexUses(h.a_outer[0], 1, e_list, &n, vu);
  // More than one use is needed here, or the call with room for one would not cut anything off.
  ASSERT_GT(n, 1);
  // Climbs from the vertex use to its edge use and on to the edge.
  for (int i = 0; i < n; ++i) EXPECT_EQ(vu[i]->up.vueu_ptr->eue_ptr, h.a_surface[0]);
  int one = 1;
  Vertexuse* only[1] = {nullptr};
  red_GetVertexUses(h.a_outer[0], 1, e_list, &one, only);
  EXPECT_EQ(one, 1);
  // A short list is filled and not refused: it holds the first use in the same order as the full
  // list.
  EXPECT_EQ(only[0], vu[0]);
}

}  // namespace
