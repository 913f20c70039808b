// Entity drawing, core views, displayable objects and the default segment
// of the model display on a window-less context.
#include <gtest/gtest.h>

#include <vector>

#include "Att/msh_mesh.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_color.h"
#include "Gsw/gsw_crack.h"
#include "Gsw/gsw_defseg.h"
#include "Gsw/gsw_display.h"
#include "Gsw/gsw_dsp.h"
#include "Gsw/gsw_faces.h"
#include "Gsw/gsw_prim.h"
#include "Gsw/gsw_seg.h"
#include "Gsw/gsw_update.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Spl/spl.h"
#include "Utl/utl_echo.h"
#include "support/crack_blocks.h"

namespace {

// ---------------------------------------------------------------------------
// Tessellation of patches and curves

TEST(GswDspSpltri, StepHalfGivesThirtySixTriangles) {
  gt::DisplayScope scope;
  // A flat cubic triangle: control points of row i, column j at (i, j) / 3.
  std::vector<GeoPoint> coords;
  // Row i holds 4 - i points, so the net has 4 + 3 + 2 + 1 = 10 points, and its corners are (0,
  // 0), (1, 0) and (0, 1).
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; j <= 3 - i; ++j) coords.push_back({i / 3.0f, j / 3.0f, 0});
  // The patch is given a bare pointer into coords, so the vector must be full before this line and
  // must not grow or die until the drawing is done.
  Spl_tri tri{coords.data(), 0.5f};
  Fgeomdesc_attr desc{};
  desc.geo_type = BZIE_FACE;
  desc.data = &tri;
  TdgSegment seg = gt::OpenFresh();
  gsw_dsp_spltri(&desc);
  gt::CloseOpen();
  const auto polys = gt::SegPolygons(seg);
  // A triangle whose sides are each cut into n parts holds n * n small triangles, so 36 means six
  // parts a side.
  ASSERT_EQ(polys.size(), 36u);
  // They tile the patch: the areas add up to the triangle's 1/2.
  double area = 0;
  for (const gt::Drawn& p : polys) {
    ASSERT_EQ(p.pts.size(), 3u);
    const TdgVertex &a = p.pts[0], &b = p.pts[1], &c = p.pts[2];
    // Half the absolute cross product is the triangle's area whichever way its corners run. z can
    // be left out because the patch lies in the plane z = 0.
    area += 0.5 * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
  }
  EXPECT_NEAR(area, 0.5, 1e-4);
}

TEST(GswDspSplqua, RangeShorterThanHalfAStepIsOneQuadrilateral) {
  gt::DisplayScope scope;
  std::vector<float> knots = {0, 1, 2, 3};
  std::vector<GeoPoint> net;
  for (int b = 0; b <= 3; ++b)
    for (int a = 0; a <= 3; ++a) net.push_back({static_cast<float>(a), static_cast<float>(b), 0});
  // Both directions share one knot array that runs from 0 to 3. Half of the step 7 is 3.5, more
  // than the whole range of 3, so neither direction is divided.
  Spl_qua qua{MULTIPLE_END_NET, 3, 3, knots.data(), knots.data(), net.data(), 7.0f, 7.0f};
  Fgeomdesc_attr desc{};
  desc.geo_type = BSPL_FACE;
  desc.data = &qua;
  TdgSegment seg = gt::OpenFresh();
  gsw_dsp_splqua(&desc);
  gt::CloseOpen();
  auto polys = gt::SegPolygons(seg);
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(polys[0].pts.size(), 4u);

  // A step of one knot span along u and of half the range along v: 3 x 2.
  qua.step_size_u = 1.0f;
  // desc still points at qua, so the next drawing sees the new steps: 3 / 1 = 3 parts along u
  // times 3 / 1.5 = 2 along v gives the 6 polygons expected below.
  qua.step_size_v = 1.5f;
  seg = gt::OpenFresh();
  gsw_dsp_splqua(&desc);
  gt::CloseOpen();
  EXPECT_EQ(gt::SegPolygons(seg).size(), 6u);
}

// A hand-made edge between two vertices on a spline curve.
struct SplineEdge {
  std::vector<float> knots = {0, 1, 2, 3};
  std::vector<GeoPoint> ctl = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
  Spl_crv crv{MULTIPLE_END_NET, 3, nullptr, nullptr, 3.0f};
  // Only the address of crv is stored here, so the arrays that the constructor hangs on crv later
  // are seen through desc as well. crv has to stay declared before desc.
  Egeomdesc_attr desc{BSPL_EDGE, nullptr, &crv};
  V_attrib va{}, vb{};
  E_attrib ea{};
  Vertex a{}, b{};
  Vertexuse ua{}, ub{};
  Edgeuse eu{}, mate{};
  Edge e{};
  // Links the members to one another by address. A copied SplineEdge would still point into the
  // object it was copied from, so make a new one for each use instead of copying.
  SplineEdge() {
    crv.u = knots.data();
    crv.coords = ctl.data();
    // Just the x coordinates are set; the others stay zero from the value initialization. x = 0
    // and x = 3 match the first and last control points and also the ends of the knot range.
    va.x_coord = 0;
    vb.x_coord = 3;
    a.a_ptr = &va;
    b.a_ptr = &vb;
    ua.vuv_ptr = &a;
    ub.vuv_ptr = &b;
    eu.euvu_ptr = &ua;
    mate.euvu_ptr = &ub;
    // An edge reaches its two vertices through its edgeuse and that one's mate: eu leads to a at x
    // = 0, mate to b at x = 3.
    eu.eueu_mate_ptr = &mate;
    mate.eueu_mate_ptr = &eu;
    ea.geo_type = BSPL_EDGE;
    ea.geo_ptr = &desc;
    e.eeu_ptr = &eu;
    e.a_ptr = &ea;
  }
};

TEST(GswDspSplcrv, SegmentsFollowTheStepBetweenTheEdgesVertices) {
  gt::DisplayScope scope;
  struct Case {
    float step;
    size_t segments;
  } cases[] = {{3.0f, 1}, {10.0f, 1}, {1.0f, 3}, {0.5f, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    SplineEdge s;
    // The knot range is 3, so a step of 0.5 gives 6 segments and a step of 1 gives 3. A step of 10
    // is longer than the range and still gives one segment, not none.
    s.crv.step_size = c.step;
    TdgSegment seg = gt::OpenFresh();
    gsw_open_vecbuff(ctx);
    gsw_dsp_splcrv(&s.e);
    gsw_close_vecbuff();
    gt::CloseOpen();
    const auto nodes = gt::SegVectors(seg);
    // Each segment is stored as its own pair of points, so inner points appear twice: 6 segments
    // make 12 points. The checks that follow need at least one node, hence the ASSERT.
    ASSERT_EQ(gt::PointCount(nodes), 2 * c.segments);
    EXPECT_FLOAT_EQ(nodes[0].pts.front().x, 0.0f);
    EXPECT_FLOAT_EQ(nodes[0].pts.back().x, 3.0f);
  }
}

// ---------------------------------------------------------------------------
// Plane faces

bool Same(const TdgVertex& a, const GeoPoint& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST(GswDspPlanarface, LoopsFollowOneAnotherEachClosedOnItsFirstPoint) {
  const std::vector<GeoPoint> outer = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  const std::vector<GeoPoint> hole = {{1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}};
  struct Case {
    Orient orient;
    bool forwards;
  } cases[] = {{SAME, true}, {OUTSIDE, true}, {OPPOSITE, false}, {INSIDE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orient);
    // The scope is made anew inside the loop, so the polygon of one orientation cannot be counted
    // with that of the next.
    gt::DisplayScope scope;
    gt::HandFace face({outer, hole}, c.orient);
    TdgSegment seg = gt::OpenFresh();
    gsw_dsp_planarface(face.face());
    gt::CloseOpen();
    const auto polys = gt::SegPolygons(seg);
    ASSERT_EQ(polys.size(), 1u);
    // Each loop gives its four corners and its first corner again, so two loops make 2 * 5 = 10
    // points in a single polygon.
    ASSERT_EQ(polys[0].pts.size(), 10u);
    for (int loop = 0; loop < 2; ++loop) {
      const std::vector<GeoPoint>& pts = loop == 0 ? outer : hole;
      for (int i = 0; i <= 4; ++i) {
        // Forwards the corners run 0, 1, 2, 3, 0; backwards (4 - i) % 4 gives 0, 3, 2, 1, 0.
        // Either way a loop starts and ends on corner 0, and only the direction between differs.
        const int k = c.forwards ? i % 4 : (4 - i) % 4;
        // The hole's points begin at index 5, right after the closing point of the outer loop.
        EXPECT_TRUE(Same(polys[0].pts[5 * loop + i], pts[k])) << loop << " " << i;
      }
    }
  }
}

TEST(GswDspPlanarface, OneLoopIsOnePolygonOfItsCorners) {
  gt::DisplayScope scope;
  gt::HandFace face({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}});
  TdgSegment seg = gt::OpenFresh();
  gsw_dsp_planarface(face.face());
  gt::CloseOpen();
  const auto polys = gt::SegPolygons(seg);
  ASSERT_EQ(polys.size(), 1u);
  // Without a hole the first corner is not repeated: three corners give three points, where a loop
  // of a face with a hole would give four.
  EXPECT_EQ(polys[0].pts.size(), 3u);
}

// ---------------------------------------------------------------------------
// Finite-element mesh

TEST(GswDrawVolumeMesh, SegmentsPerElementByNodeCount) {
  gt::DisplayScope scope;
  struct Case {
    int nodes;
    size_t segments;
  } cases[] = {{4, 6}, {5, 8}, {6, 9}, {8, 12}, {10, 0}, {20, 0}, {3, 0}};
  // 4, 5, 6 and 8 nodes are the tetrahedron, pyramid, wedge and brick with their 6, 8, 9 and 12
  // edges. Any other count in the table, be it larger or smaller, must draw nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nodes);
    mshMesh3dHandle msh = mshNewRep(20, 2);
    for (int i = 0; i < 20; ++i) msh->coo_nodes[i] = {0, 0, static_cast<float>(i), 0, 0};
    for (int k = 0; k < 2; ++k) {
      msh->con_elems[k].num_nodes = c.nodes;
      // Both elements use the same nodes, so their edges coincide.
      for (int i = 0; i < c.nodes; ++i) msh->con_elems[k].vec_nodes[i] = i;
    }
    TdgSegment seg = gt::OpenFresh();
    gsw_open_vecbuff(ctx);
    gsw_DrawVolumeMesh(msh);
    gsw_close_vecbuff();
    gt::CloseOpen();
    // Two elements times two points a segment. Edges that elements share are not merged: two
    // bricks on the same nodes give 2 * 2 * 12 = 48 points.
    EXPECT_EQ(gt::PointCount(gt::SegVectors(seg)), 2 * 2 * c.segments);
    mshFreeRep(msh);
  }
}

TEST(GswDrawVolumeMesh, NodeOutsideTheMeshIsSkipped) {
  gt::DisplayScope scope;
  mshMesh3dHandle msh = mshNewRep(4, 1);
  msh->con_elems[0].num_nodes = 4;
  // The mesh has nodes 0 to 3, so 7 is out of range. Of the tetrahedron's six edges the three that
  // touch it are left out and the other three are still drawn.
  const int nodes[4] = {0, 1, 2, 7};
  for (int i = 0; i < 4; ++i) msh->con_elems[0].vec_nodes[i] = nodes[i];
  TdgSegment seg = gt::OpenFresh();
  gsw_open_vecbuff(ctx);
  gsw_DrawVolumeMesh(msh);
  gsw_close_vecbuff();
  gt::CloseOpen();
  EXPECT_EQ(gt::PointCount(gt::SegVectors(seg)), 2u * 3u);  // 0-1, 0-2, 1-2
  mshFreeRep(msh);
}

// ---------------------------------------------------------------------------
// Views of a cracked block on five levels

class CrackedBlock : public ::testing::Test {
protected:
  void SetUp() override {
    kt::crk_blocks_init();
    crack = Make();
    // A failed ASSERT leaves SetUp at once with scope still null. GoogleTest runs TearDown even
    // then, and deleting a null pointer does nothing.
    ASSERT_TRUE(crack.ok);
    gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
    // With each object OLD, the first update of any of them has to rebuild it; one left NEW by an
    // earlier test would only be shown.
    for (int obj = 0; obj < GSW_NUM_DSPOBJ; ++obj) gbl_kalvcurr(SET_DSPOBJ_AGE, obj, OLD);
    // Every kind wanted before the window exists: the core segments start
    // empty whatever an earlier test in this process left wanted.
    for (int level = 0; level < GSW_NUM_LEVELS; ++level) gsw_AlterCoreView(level, 1, 1, 1);
    scope = new gt::DisplayScope;
  }
  void TearDown() override {
    // The display goes before the model whose entities it has drawn.
    delete scope;
    gbl_kalvcurr(SET_EMPTY_DATABASE, 0, 0);
    kt::crk_blocks_clear();
  }
  // SetUp calls this, not the constructor, so a derived fixture's override takes effect and can
  // supply another crack.
  virtual kt::CrkBlockCrack Make() { return kt::crk_penny_block(); }
  static int Age(int obj) { return gbl_kalvcurr(GET_DSPOBJ_AGE, obj, 0); }
  static std::vector<gt::Drawn> Polys(int level) { return gt::SegPolygons(gsw_CoreSegment(level, gswFACE)->handle); }
  static std::vector<gt::Drawn> Vects(int level, int kind) {
    return gt::SegVectors(gsw_CoreSegment(level, kind)->handle);
  }
  // What the display functions of the entities of a kind of the level draw
  // into a fresh segment: of those passing keep, and of all. Faces count
  // polygons, edges and vertices points.
  template <class T, class Keep>
  static void Drawn(int level, Desc_type kind, Keep keep, size_t* kept, size_t* all) {
    *kept = *all = 0;
    // The first pass draws just the entities that pass keep, the second all of them, each into a
    // segment of its own so that the two counts do not mix.
    for (int pass = 0; pass < 2; ++pass) {
      TdgSegment seg = gt::OpenFresh();
      redPushModel();
      // The models of the levels follow GEO_MODEL in order, so adding the level selects its model.
      // The push and pop around it put the caller's current model back.
      red_setmodel(static_cast<M_sub_type>(GEO_MODEL + level));
      gsw_open_vecbuff(ctx);
      void* first = red_g_b(FIRST, kind);
      for (void* x = first; x;) {
        T* t = static_cast<T*>(x);
        if (pass == 1 || keep(t)) {
          // The entity's own attribute names its display function as a plain word, which is cast
          // back to a function pointer below. The kind passed must therefore fit T, or the call
          // gets the wrong type of pointer.
          Sas_word dsp = kind == FACE     ? sas_face(GET_DSPFUNC, sas_w(t->a_ptr))
                         : kind == EDGE   ? sas_edge(GET_DSPFUNC, sas_w(t->a_ptr))
                                          : sas_vertex(GET_DSPFUNC, sas_w(t->a_ptr));
          reinterpret_cast<void (*)(T*)>(dsp)(t);
        }
        x = red_g_b(NEXT, kind);
        // The list is a ring: NEXT after the last entity gives the first again. Without this test
        // the walk would not end.
        if (x == first) break;
      }
      gsw_close_vecbuff();
      redPopModel();
      gt::CloseOpen();
      // The count is read after the vector buffer and the segment have been closed. Faces are
      // counted in polygons, edges and vertices in points.
      const size_t n = kind == FACE ? gt::SegPolygons(seg).size() : gt::PointCount(gt::SegVectors(seg));
      (pass == 0 ? *kept : *all) = n;
    }
  }
  kt::CrkBlockCrack crack;
  gt::DisplayScope* scope = nullptr;
};

TEST_F(CrackedBlock, SecondSideOfTheCrackIsNeverDrawnOnAnyLevel) {
  for (int level = 0; level < GSW_NUM_LEVELS; ++level) {
    SCOPED_TRACE(level);
    gsw_BuildCoreView(level);
    size_t kept = 0, all = 0;
    Drawn<Face>(level, FACE, [](Face* f) { return sas_GetDSface(f) != 2; }, &kept, &all);
    // This guards the test itself: if no face were filtered out, the equality below would also
    // hold for a view that draws both sides.
    EXPECT_LT(kept, all);  // the crack has a second side
    EXPECT_EQ(Polys(level).size(), kept);
    Drawn<Edge>(level, EDGE,
                [](Edge* e) {
                  // An edge in a branch ring counts only if it is the ring's first; one without
                  // mates counts by its side alone.
                  return sas_GetDSedge(e) != 2 && (!sas_EdgeHasBranchMate(e) || sas_EdgeIsFirstBranch(e));
                },
                &kept, &all);
    EXPECT_LT(kept, all);
    EXPECT_EQ(gt::PointCount(Vects(level, gswEDGE)), kept);
    Drawn<Vertex>(level, VERTEX,
                  [](Vertex* v) {
                    return sas_GetDSvt(v) != 2 && (!sas_VtHasBranchMate(v) || sas_VtIsFirstBranch(v));
                  },
                  &kept, &all);
    EXPECT_EQ(gt::PointCount(Vects(level, gswVERTEX)), kept);
  }
}

TEST_F(CrackedBlock, BranchMatesAreDrawnOnceAsTheFirstOfTheirRing) {
  // Three edges and two vertices of each level made one branch ring each:
  // only the first of a ring is drawn, the others of the level as before.
  auto xyz = [](Vertex* v) {
    float p[3] = {0, 0, 0};
    sas_vertex(GET_XYZ, sas_w(v->a_ptr), sas_w(p));
    return GeoPoint{p[0], p[1], p[2]};
  };
  auto same = [](const GeoPoint& a, const GeoPoint& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  for (int level = 0; level < GSW_NUM_LEVELS; ++level) {
    SCOPED_TRACE(level);
    gsw_BuildCoreView(level);
    // Taken before any ring is made, as the base that the rebuilt level is compared with.
    const size_t edge_pts = gt::PointCount(Vects(level, gswEDGE));
    const size_t vert_pts = gt::PointCount(Vects(level, gswVERTEX));
    // One vertex marker takes 24 points, which as point pairs is 12 segments.
    const size_t marker_pts = 24;
    redPushModel();
    red_setmodel(static_cast<M_sub_type>(GEO_MODEL + level));
    std::vector<Edge*> ring_e;
    std::vector<Vertex*> ring_v;
    void* first = red_g_b(FIRST, EDGE);
    for (void* x = first; x && ring_e.size() < 3;) {
      Edge* e = static_cast<Edge*>(x);
      // Straight edges: each is drawn as one segment.
      const bool line = reinterpret_cast<void (*)(Edge*)>(sas_edge(GET_DSPFUNC, sas_w(e->a_ptr))) == &gsw_dsp_lineedge;
      // Only edges that the level draws now and that are in no ring yet are taken, so that each
      // one missing later is missing because of the new ring.
      if (line && sas_GetDSedge(e) != 2 && !sas_EdgeHasBranchMate(e)) ring_e.push_back(e);
      x = red_g_b(NEXT, EDGE);
      if (x == first) break;
    }
    first = red_g_b(FIRST, VERTEX);
    for (void* x = first; x && ring_v.size() < 2;) {
      Vertex* v = static_cast<Vertex*>(x);
      if (sas_GetDSvt(v) != 2 && !sas_VtHasBranchMate(v)) ring_v.push_back(v);
      x = red_g_b(NEXT, VERTEX);
      if (x == first) break;
    }
    redPopModel();
    // The walk may come full circle before it has found enough, so the sizes are checked before
    // the elements are used.
    ASSERT_EQ(ring_e.size(), 3u);
    ASSERT_EQ(ring_v.size(), 2u);
    ASSERT_EQ(sas_EdgeSetBranchMates(3, ring_e.data()), 1);
    ASSERT_EQ(sas_VtSetBranchMates(2, ring_v.data()), 1);
    ASSERT_TRUE(sas_EdgeIsFirstBranch(ring_e[0]));
    ASSERT_FALSE(sas_EdgeIsFirstBranch(ring_e[1]));
    // The segments still hold the drawing from before the rings and must be built again to follow
    // them.
    gsw_BuildCoreView(level);
    const std::vector<gt::Drawn> edges = Vects(level, gswEDGE);
    // A ring of three edges keeps one, so two segments of two points go: 4 points fewer. The ring
    // of two vertices loses one marker, 24 points.
    EXPECT_EQ(gt::PointCount(edges), edge_pts - 2 * 2);
    EXPECT_EQ(gt::PointCount(Vects(level, gswVERTEX)), vert_pts - marker_pts);
    // The first of the edge ring is among the drawn segments, the others
    // are not.
    auto drawn = [&](Edge* e) {
      Vertex *a = nullptr, *b = nullptr;
      red_g_ve(e, &a, &b);
      // An edge may be drawn from either end, so both orders are compared. The coordinates are
      // matched exactly, with no tolerance, which works for straight edges drawn from vertex to
      // vertex.
      const GeoPoint pa = xyz(a), pb = xyz(b);
      for (const gt::Drawn& d : edges)
        for (size_t k = 0; k + 1 < d.pts.size(); k += 2)
          if ((same(d.pts[k], pa) && same(d.pts[k + 1], pb)) || (same(d.pts[k], pb) && same(d.pts[k + 1], pa)))
            return true;
      return false;
    };
    EXPECT_TRUE(drawn(ring_e[0]));
    EXPECT_FALSE(drawn(ring_e[1]));
    EXPECT_FALSE(drawn(ring_e[2]));
  }
}

TEST_F(CrackedBlock, BuildingALevelAgesItAndEveryFinerLevel) {
  // Everything starts NEW, so each OLD found afterwards was set by the build. Building level 1
  // ages levels 2 to 4 but not the coarser level 0, nor objects 5 and 6, which are no levels.
  for (int obj = 0; obj < GSW_NUM_DSPOBJ; ++obj) gbl_kalvcurr(SET_DSPOBJ_AGE, obj, NEW);
  gsw_BuildDisplayableObject(1);
  EXPECT_EQ(Age(0), NEW);
  EXPECT_EQ(Age(1), NEW);  // rebuilt and shown
  for (int obj = 2; obj <= 4; ++obj) EXPECT_EQ(Age(obj), OLD) << obj;
  EXPECT_EQ(Age(5), NEW);
  EXPECT_EQ(Age(6), NEW);
  EXPECT_EQ(gsw_QueryCoreViewModel(), 1);
  EXPECT_FALSE(Polys(1).empty());
  EXPECT_TRUE(gt::SegIsOn(gsw_CoreSegment(1, gswFACE)->handle));

  // Level 0 is NEW: shown as it is, not rebuilt (its segments stay empty).
  gsw_UpdateDisplayableObject(0);
  EXPECT_EQ(gsw_QueryCoreViewModel(), 0);
  EXPECT_TRUE(Polys(0).empty());
  EXPECT_TRUE(gsw_CoreSegment(0, gswFACE)->on);
  EXPECT_FALSE(gsw_CoreSegment(1, gswFACE)->on);

  // An OLD level is rebuilt and becomes NEW.
  gsw_UpdateDisplayableObject(3);
  // The update of level 3 finds it OLD from the build of level 1 above, so it is drawn and marked
  // NEW.
  EXPECT_EQ(Age(3), NEW);
  EXPECT_FALSE(Polys(3).empty());
}

TEST_F(CrackedBlock, RebuildWhileAnotherSegmentIsOpenKeepsTheObjectOld) {
  TdgSegment other = gt::OpenFresh();
  ASSERT_NE(other, nullptr);
  // The build gives up while a foreign segment is open. The object has to stay OLD, since marking
  // it NEW would make the later update show an empty level.
  gsw_BuildDisplayableObject(2);
  EXPECT_EQ(Age(2), OLD);
  EXPECT_TRUE(Polys(2).empty());
  EXPECT_TRUE(gt::SegPolygons(other).empty());  // nothing drawn into the open one
  gt::CloseOpen();
  gsw_UpdateDisplayableObject(2);
  EXPECT_EQ(Age(2), NEW);
  EXPECT_FALSE(Polys(2).empty());
}

TEST_F(CrackedBlock, PresentingALevelHidesTheOneShownBefore) {
  gsw_BuildCoreView(0);
  gsw_BuildCoreView(2);
  // Only edges remain wanted for level 2, although all three of its segments have been built.
  gsw_AlterCoreView(2, 0, 1, 0);
  gsw_PresentCoreView(0, 1);
  for (int kind = 0; kind < 3; ++kind) EXPECT_TRUE(gsw_CoreSegment(0, kind)->on);
  // No force is needed here, because the level differs from the one shown.
  gsw_PresentCoreView(2, 0);
  EXPECT_EQ(gsw_QueryCoreViewModel(), 2);
  for (int kind = 0; kind < 3; ++kind) {
    EXPECT_FALSE(gsw_CoreSegment(0, kind)->on) << kind;
    EXPECT_FALSE(gt::SegIsOn(gsw_CoreSegment(0, kind)->handle)) << kind;
  }
  EXPECT_FALSE(gsw_CoreSegment(2, gswVERTEX)->on);
  EXPECT_TRUE(gsw_CoreSegment(2, gswEDGE)->on);
  EXPECT_FALSE(gsw_CoreSegment(2, gswFACE)->on);
  // Again without force: nothing changes, even after the flags did.
  gsw_AlterCoreView(2, 1, 1, 1);
  gsw_PresentCoreView(2, 0);
  EXPECT_FALSE(gsw_CoreSegment(2, gswFACE)->on);
  gsw_PresentCoreView(2, 1);
  EXPECT_TRUE(gsw_CoreSegment(2, gswFACE)->on);
  // All three kinds off: presenting shows nothing of the model.
  gsw_AlterCoreView(2, 0, 0, 0);
  gsw_PresentCoreView(2, 1);
  // s runs over the segments of all levels, three kinds to a level: s = 7 is level 2, kind 1.
  for (int s = 0; s < GSW_NUM_CORE_SEGS; ++s) EXPECT_FALSE(gsw_CoreSegment(s / 3, s % 3)->on) << s;
}

TEST_F(CrackedBlock, SwitchingAKindOnBuildsItsSegmentAtOnce) {
  // The fixture starts with all kinds wanted, so this call switches the faces off and the next one
  // is a real change from off to on.
  gsw_AlterCoreView(4, 1, 1, 0);
  EXPECT_TRUE(Polys(4).empty());
  gsw_AlterCoreView(4, 1, 1, 1);
  // No build was asked for: altering the flag alone has filled the segment.
  EXPECT_FALSE(Polys(4).empty());
  int v = 0, e = 0, f = 0;
  gsw_QueryCoreView(4, &v, &e, &f);
  EXPECT_EQ(v + e + f, 3);
}

TEST_F(CrackedBlock, CrackFeaturesDrawTheCrackOnce) {
  for (int f = 0; f < 3; ++f) gsw_AlterFeatureView(f, 1);
  gsw_AlterFeatureView(3, 0);
  // Object 5 stands for the crack features; the update builds and presents them in one call.
  gsw_UpdateDisplayableObject(5);
  EXPECT_EQ(Age(5), NEW);
  const auto faces = gt::SegPolygons(gsw_FeatureSegment(0)->handle);
  EXPECT_FALSE(faces.empty());
  for (const gt::Drawn& p : faces) {
    EXPECT_NEAR(p.rgb[0], 0.695f, 1e-4);  // crack face colour
    for (const TdgVertex& v : p.pts) EXPECT_NEAR(v.x, 0.25f, 1e-4);  // on the crack plane
  }
  // An interior crack: no edge on an open boundary.
  EXPECT_TRUE(gt::SegVectors(gsw_FeatureSegment(1)->handle).empty());
  // A wanted feature is switched on even when its segment is empty, as that of feature 1 is here.
  EXPECT_TRUE(gsw_FeatureSegment(0)->on);
  EXPECT_TRUE(gsw_FeatureSegment(1)->on);
  EXPECT_FALSE(gsw_FeatureSegment(3)->on);
  // Switched off: presenting hides it.
  gsw_AlterFeatureView(0, 0);
  gsw_PresentFeatureView();
  EXPECT_FALSE(gsw_FeatureSegment(0)->on);
  EXPECT_TRUE(gsw_FeatureSegment(1)->on);
}

// The through crack meets the block's faces: its edges there are drawn in
// the crack edge colour, each once.
class ThroughCrackBlock : public CrackedBlock {
  kt::CrkBlockCrack Make() override { return kt::crk_through_block(); }
};

TEST_F(ThroughCrackBlock, CrackEdgesOnTheOpenBoundary) {
  gsw_AlterFeatureView(1, 1);
  gsw_BuildFeatureView(1);
  gsw_PresentFeatureView();
  const auto edges = gt::SegVectors(gsw_FeatureSegment(1)->handle);
  // An empty result would pass the colour loop unnoticed.
  ASSERT_FALSE(edges.empty());
  for (const gt::Drawn& d : edges) {
    EXPECT_FLOAT_EQ(d.rgb[0], 1.0f);
    EXPECT_FLOAT_EQ(d.rgb[2], 1.0f);
  }
  size_t kept = 0, all = 0;
  Drawn<Edge>(0, EDGE,
              [](Edge* e) {
                const int side = sas_GetDSedge(e);
                // The first edge of a branch ring counts whatever its boundary. Any other edge
                // must lie on the open boundary and be on side 1 or 3.
                return sas_EdgeIsFirstBranch(e) || (sas_GetDCedge(e) == eOpenBdry && (side == 1 || side == 3));
              },
              &kept, &all);
  EXPECT_EQ(gt::PointCount(edges), kept);
  EXPECT_TRUE(gsw_FeatureSegment(1)->on);
}

TEST_F(ThroughCrackBlock, TipOfAThreeDimensionalCrackDrawsNoSystemButItsGrowthVector) {
  // Only a shell crack has a tip system; the growth vector is drawn for
  // any tip, yellow, from the tip to the new position.
  redPushModel();
  red_setmodel(GEO_MODEL);
  Vertex* tip = nullptr;
  void* first = red_g_b(FIRST, VERTEX);
  for (void* x = first; x && !tip;) {
    OdcObject crk = 0;
    // Both the call's result and a non-zero crack are required; the walk stops at the first vertex
    // that has them.
    if (sas_GetCrkGeoVt(static_cast<Vertex*>(x), &crk) && crk) tip = static_cast<Vertex*>(x);
    x = red_g_b(NEXT, VERTEX);
    if (x == first) break;
  }
  redPopModel();
  ASSERT_NE(tip, nullptr);
  TdgSegment seg = gt::OpenFresh();
  ASSERT_NE(seg, nullptr);
  gsw_dsp_CrackTipSys(tip);
  const float to[3] = {2, 3, 4};
  gsw_dsp_CrackTipGrowVec(tip, to);
  gt::CloseOpen();
  const std::vector<gt::Drawn> lines = gt::SegVectors(seg);
  // Both functions drew into the same segment, so a single line of two points shows that the tip
  // system added nothing.
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].pts.size(), 2u);
  EXPECT_EQ(lines[0].pts[1].x, 2.0f);
  EXPECT_EQ(lines[0].pts[1].z, 4.0f);
  EXPECT_EQ(lines[0].rgb[0], 1.0f);
  EXPECT_EQ(lines[0].rgb[1], 1.0f);
  EXPECT_EQ(lines[0].rgb[2], 0.0f);
}

TEST_F(CrackedBlock, BatchRunsDrawNothing) {
  // batch_run is global and outlives the test. Until it is set back to 0 below, only EXPECT is
  // used, because a failed ASSERT would return early and leave it on for later tests.
  batch_run = 1;
  gsw_BuildDisplayableObject(0);
  gsw_open_defseg();
  EXPECT_EQ(gsw_tst_defsegopen(), 0);
  EXPECT_EQ(Age(0), OLD);
  gsw_AlterCoreView(0, 0, 0, 1);  // flags are stored
  gsw_AlterFeatureView(2, 0);
  batch_run = 0;
  EXPECT_TRUE(Polys(0).empty());
  // The variables start at the opposite of what is expected, so a query that writes nothing fails
  // the test.
  int v = 1, e = 1, f = 0;
  gsw_QueryCoreView(0, &v, &e, &f);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(f, 1);
  int on = 1;
  gsw_QueryFeatureView(2, &on);
  EXPECT_EQ(on, 0);
}

TEST_F(CrackedBlock, NoModelNoDrawingAndAgesKept) {
  gbl_kalvcurr(SET_EMPTY_DATABASE, 0, 0);
  gsw_BuildDisplayableObject(0);
  EXPECT_EQ(Age(0), OLD);
  EXPECT_TRUE(Polys(0).empty());
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
}

// ---------------------------------------------------------------------------
// Reset

TEST(GswReset, WantedKindsAndFeaturesFromTheResourcesSegmentsEmptied) {
  gt::DisplayScope scope;
  // Flags are first set to the opposite of what the reset should give: no kind wanted, and feature
  // 3 the only one on.
  for (int level = 0; level < GSW_NUM_LEVELS; ++level) gsw_AlterCoreView(level, 0, 0, 0);
  for (int f = 0; f < GSW_NUM_FEATURES; ++f) gsw_AlterFeatureView(f, f == 3);
  // Left open on purpose, as the reset has to close it too.
  gsw_open_defseg();
  gsw_Reset();
  EXPECT_EQ(gsw_tst_defsegopen(), 0);
  for (int level = 0; level < GSW_NUM_LEVELS; ++level) {
    int v = 0, e = 0, f = 0;
    gsw_QueryCoreView(level, &v, &e, &f);
    // The sum is 3 only if all three kinds are wanted again.
    EXPECT_EQ(v + e + f, 3) << level;
    for (int kind = 0; kind < 3; ++kind) {
      EXPECT_TRUE(gsw_CoreSegment(level, kind)->initialized);
      EXPECT_FALSE(gsw_CoreSegment(level, kind)->on);
    }
  }
  const int wanted[GSW_NUM_FEATURES] = {1, 1, 1, 0};
  for (int f = 0; f < GSW_NUM_FEATURES; ++f) {
    int on = -1;
    gsw_QueryFeatureView(f, &on);
    EXPECT_EQ(on, wanted[f]) << f;
  }
  int untouched = 7;
  // Features run from 0 to 3. For number 4 the query leaves the caller's variable as it was.
  gsw_QueryFeatureView(4, &untouched);  // no such feature
  EXPECT_EQ(untouched, 7);
}

// ---------------------------------------------------------------------------
// Default segment

TEST(GswDefaultSegment, OpenFlushCloseClear) {
  gt::DisplayScope scope;
  EXPECT_EQ(gsw_tst_defsegopen(), 0);
  gsw_close_defseg();  // never opened: nothing
  gsw_clr_defseg();
  gsw_flush_defseg();
  EXPECT_FALSE(gsw_DefaultSegment()->initialized);

  const float a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, red[3] = {1, 0, 0};
  gsw_open_defseg();
  EXPECT_EQ(gsw_tst_defsegopen(), 1);
  gsw_DisplayLine(a, b, red);
  gsw_flush_defseg();
  EXPECT_EQ(gsw_tst_defsegopen(), 1);  // open again, emptied
  // The handle is read while the segment is open and stays usable after the close and the clears
  // below.
  TdgSegment h = gsw_DefaultSegment()->handle;
  EXPECT_TRUE(gt::SegVectors(h).empty());
  // Drawn from b to a, the reverse of the flushed line, so that a first point at x = 1 proves
  // which of the two lines is left.
  gsw_DisplayLine(b, a, red);
  gsw_close_defseg();
  EXPECT_EQ(gsw_tst_defsegopen(), 0);
  EXPECT_TRUE(gsw_DefaultSegment()->on);
  ASSERT_EQ(gt::SegVectors(h).size(), 1u);
  EXPECT_FLOAT_EQ(gt::SegVectors(h)[0].pts[0].x, 1.0f);
  EXPECT_TRUE(gt::SegIsOn(h));
  gsw_clr_defseg();
  // Clearing a second time must do no harm.
  gsw_clr_defseg();
  EXPECT_FALSE(gsw_DefaultSegment()->on);
  EXPECT_FALSE(gt::SegIsOn(h));
}

TEST(GswDefaultSegment, OpeningClosesAnotherOpenSegment) {
  gt::DisplayScope scope;
  TdgSegment other = gt::OpenFresh();
  ASSERT_NE(other, nullptr);
  gsw_open_defseg();
  EXPECT_EQ(gsw_tst_defsegopen(), 1);
  const float a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, green[3] = {0, 1, 0};
  gsw_DisplayLine(a, b, green);
  // other needs no closing here: opening the default segment has already closed it, and the line
  // went into the default one alone.
  gsw_close_defseg();
  EXPECT_TRUE(gt::SegVectors(other).empty());
  EXPECT_EQ(gt::SegVectors(gsw_DefaultSegment()->handle).size(), 1u);
}

TEST(GswDefaultSegment, ResetWhileOpenLeavesNoSegmentOpen) {
  gt::DisplayScope scope;
  gsw_open_defseg();
  gsw_ResetDefaultSegment();
  EXPECT_EQ(gsw_tst_defsegopen(), 0);
  EXPECT_FALSE(gsw_DefaultSegment()->initialized);
  TdgSegment s = gt::OpenFresh();  // the context accepts a new segment
  EXPECT_NE(s, nullptr);
  gt::CloseOpen();
}

}  // namespace
