// The unstructured surface mesher: input, interior points, triangulation,
// all-quadrilateral meshes, output and its reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Msh/msh2d.h"
#include "Utl/utl_mem.h"
#include "Uik/uikglobal.h"
#include "support/echo_state.h"
#include "support/msh2d_regions.h"

namespace {

std::vector<std::pair<int, std::string>> shown;

// Captures the echo (through an echo file) and the message hook.
struct Capture {
  kt::EchoState echo;
  FILE* file = std::tmpfile();
  UikMessageHook hook = uikglobal.gbl_message;
  Capture() {
    // The program heap announces its first region on the echo; have it
    // made before capturing, so the text holds only what the code says.
    print_echo = 0;
    utl_free(utl_malloc(8));
    print_echo = 1;
    echo_file = file;
    shown.clear();
    uikglobal.gbl_message = [](int level, const char* text) { shown.emplace_back(level, text); };
  }
  ~Capture() {
    uikglobal.gbl_message = hook;
    std::fclose(file);
  }
  std::string text() {
    std::fflush(file);
    std::rewind(file);
    std::string s;
    char buf[512];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) s.append(buf, n);
    return s;
  }
};

mshPt P(float u, float v, int cls = 1) {
  mshPt p{};
  p.u = u;
  p.v = v;
  p.m_type_msh = cls;
  return p;
}

const mshQtreeParams kCentres{1.0f, 0.5f, 0};
const mshMergeParams kMerge{1.6f, 1.8f};
const mshDisplayParams kQuiet{mshFalse, mshFalse, mshFalse};

TEST(MshSurfaceInput, BoundaryPointAfterInteriorPointIsRefusedUntilEmptyInteriorList) {
  Capture cap;
  msh_Init(ALL_TRIS, &kCentres, &kMerge, &kQuiet, mshFalse, nullptr);
  mshPt a = P(0, 0), b = P(1, 0), c = P(0.5f, 0.5f, 0);
  EXPECT_EQ(msh_AddBdryPt(&a), mshTrue);
  EXPECT_EQ(msh_AddInteriorBdryPt(&c), mshTrue);
  EXPECT_EQ(msh_AddBdryPt(&b), mshFalse);
  EXPECT_EQ(cap.text(),
            "\nError occurred in MeshSurface file, routine: msh_AddBdryPt().\n"
            "\tFailing message: Call to msh_AddBdryPt() ignored after call to msh_AddInteriorPts().\n");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], std::make_pair(0, std::string("Error occurred in MeshSurface")));
  EXPECT_EQ(msh_AddInteriorPts(mshFalse, nullptr, 0), mshTrue);
  EXPECT_EQ(msh_AddBdryPt(&b), mshFalse);  // its key no longer follows the boundary points
  msh_FreeBdryPts();
}

TEST(MshSurfaceInput, EdgesGivenWithRegionOnTheRightAreStoredReversed) {
  // The loop walked clockwise with out_rt false meshes like the
  // counter-clockwise one.
  msh_Init(ALL_TRIS, &kCentres, &kMerge, &kQuiet, mshFalse, nullptr);
  mshPt pts[4] = {P(0, 0), P(0, 1), P(1, 1), P(1, 0)};  // clockwise
  for (const mshPt& p : pts) msh_AddBdryPt(&p);
  for (int i = 0; i < 4; ++i) msh_AddEdge(i, (i + 1) % 4, mshFalse);
  mshMesh mesh{};
  ASSERT_EQ(msh_CreateMesh(&mesh), mshTrue);
  EXPECT_EQ(mesh.num_elems, 4);  // the centre and four triangles
  kt::Region2d sq;
  sq.loops.push_back({pts[0], pts[3], pts[2], pts[1]});
  sq.area = 1;
  for (int e = 0; e < mesh.num_elems; ++e) {
    const mshElemConn& el = mesh.elemconn[e];
    const mshPt &p = mesh.nodal_coord[el.nodenum[0]], &q = mesh.nodal_coord[el.nodenum[1]],
                &r = mesh.nodal_coord[el.nodenum[2]];
    EXPECT_GT((q.u - p.u) * (r.v - p.v) - (q.v - p.v) * (r.u - p.u), 0.0f);
  }
  msh_Free(&mesh);
}

// Shape measure of a polygon given by its points.
float measure(const std::vector<mshPt>& pts) {
  tblHandle tb;
  tblINIT(&tb, sizeof(mshVtTBEntry), 16);
  std::vector<int> keys;
  for (const mshPt& p : pts) {
    mshVtTBEntry e{p};
    tblKey k;
    tblADD(tb, &e, &k);
    keys.push_back(k);
  }
  lstHandle edges;
  lstINIT(&edges, sizeof(mshEdge));
  mgmInit(tb, edges, 0, 1.0, 1.0, mshFalse, nullptr, mshFalse);
  float m = mgmPolygonShapeMeasure(keys.data(), static_cast<int>(keys.size()));
  mgmFree();
  lstFREE(&edges);
  tblFREE(&tb);
  return m;
}

TEST(MshSurfaceShape, MeasuresOfRectangleEquilateralTriangleAndElevenGon) {
  EXPECT_NEAR(measure({P(0, 0), P(3, 0), P(3, 1), P(0, 1)}), 1.0f, 1e-6);
  EXPECT_NEAR(measure({P(0, 0), P(1, 0), P(0.5f, std::sqrt(3.0f) / 2)}), 4.0f / 3.0f, 1e-6);
  std::vector<mshPt> gon;
  for (int i = 0; i < 11; ++i)
    gon.push_back(P(std::cos(2 * M_PI * i / 11), std::sin(2 * M_PI * i / 11)));
  EXPECT_EQ(measure(gon), 2.0f);
  // A reflex corner counts from the full turn: the L-shaped hexagon's 270
  // degrees give 1 + (3/2 pi - pi/2)/(pi/2) = 3.
  EXPECT_NEAR(measure({P(0, 0), P(2, 0), P(2, 1), P(1, 1), P(1, 2), P(0, 2)}), 3.0f, 1e-5);
}

// A region's boundary points in a vertex table and its loops as edges, the
// triangulation module initialised with them.
struct RegionTables {
  tblHandle tb = nullptr;
  lstHandle edges = nullptr;
  int base = 0;  // number of boundary points
  explicit RegionTables(const kt::Region2d& r) {
    tblINIT(&tb, sizeof(mshVtTBEntry), 64);
    lstINIT(&edges, sizeof(mshEdge));
    for (const auto& loop : r.loops) {
      int n = static_cast<int>(loop.size());
      for (int i = 0; i < n; ++i) {
        mshVtTBEntry e{loop[i]};
        tblKey k;
        tblADD(tb, &e, &k);
        mshEdge ed{base + i, base + (i + 1) % n};
        lstINSERT(edges, &ed, lstEND(edges));
      }
      base += n;
    }
    mgmInit(tb, edges, base, 1.0, 1.0, mshFalse, nullptr, mshFalse);
  }
  ~RegionTables() {
    mgmFree();
    lstFREE(&edges);
    tblFREE(&tb);
  }
};

TEST(MshSurfaceShape, InsideTestCountsHolesOutAndMeasuresTheDistance) {
  RegionTables t(kt::holed_square_region(1, 1));
  struct Case {
    g2dPt pt;
    int inside;
    float dist;
  } cases[] = {{{0.1f, 0.5f}, 1, 0.1f},   // between the outer side and the hole
               {{0.5f, 0.5f}, 0, 0.25f},  // in the hole
               {{0.5f, 0.2f}, 1, 0.05f},  // below the hole
               {{1.5f, 0.5f}, 0, 0.5f},   // outside
               {{0.0f, 0.25f}, 0, 0.0f}}; // on the left side: a crossing on its right only
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pt.x << ", " << c.pt.y);
    float d = -1;
    EXPECT_EQ(mgmInRegion(&c.pt, &d), c.inside);
    EXPECT_NEAR(d, c.dist, 1e-6);
  }
}

// The square [0, 1]^2 of four edges meshed with its quadtree points only.
int square_nodes(float bdry_fac, int corners, int sides) {
  mshQtreeParams qt{1.0f, bdry_fac, corners};
  kt::Mesh2dRun run = kt::run_mesher(kt::square_region(1.0f, sides), ALL_TRIS, &qt, &kMerge);
  EXPECT_TRUE(run.ok);
  return static_cast<int>(run.nodes.size());
}

TEST(MshSurfaceQuadtree, SquareAtFactorOneGetsItsCentreUpToBoundaryFactorHalf) {
  EXPECT_EQ(square_nodes(0.5f, 0, 1), 5);
  EXPECT_EQ(square_nodes(0.6f, 0, 1), 4);
  mshQtreeParams qt{1.0f, 0.5f, 0};
  kt::Mesh2dRun run = kt::run_mesher(kt::square_region(1.0f, 1), ALL_TRIS, &qt, &kMerge);
  ASSERT_EQ(run.nodes.size(), 5u);
  EXPECT_EQ(run.nodes[4].u, 0.5f);
  EXPECT_EQ(run.nodes[4].v, 0.5f);
  EXPECT_EQ(run.nodes[4].vt, nullptr);
  EXPECT_EQ(run.nodes[4].m_type_msh, 0);
  // Corner placement: the four leaves of side 0.5 share the centre once.
  EXPECT_EQ(square_nodes(0.5f, 1, 2), 9);
}

// Direct quadtree runs on the square of side 1 with n segments per side.
struct QuadtreeRun {
  tblHandle tb = nullptr;
  lstHandle edges = nullptr;
  int made = -1;
  int ok = 0;
  QuadtreeRun(int n, float ref, float bdry, int corners, const std::vector<mshPt>& user,
              float squash = 1.0f) {
    tblINIT(&tb, sizeof(mshVtTBEntry), 32);
    lstINIT(&edges, sizeof(mshEdge));
    kt::Region2d sq = kt::square_region(1.0f, n);
    for (mshPt p : sq.loops[0]) {
      p.u *= squash;
      mshVtTBEntry e{p};
      tblKey k;
      tblADD(tb, &e, &k);
    }
    for (int i = 0; i < 4 * n; ++i) {
      mshEdge e{i, (i + 1) % (4 * n)};
      lstINSERT(edges, &e, lstEND(edges));
    }
    for (const mshPt& p : user) {
      mshVtTBEntry e{p};
      tblKey k;
      tblADD(tb, &e, &k);
    }
    mqtInit(edges, tb, user.empty() ? 0 : 1, 4 * n);
    ok = mqtInteriorPts(&ref, &bdry, 1, corners, mshFalse, &made, mshFalse);
  }
  ~QuadtreeRun() {
    lstFREE(&edges);
    tblFREE(&tb);
  }
};

TEST(MshSurfaceQuadtree, CallerPointsShortEdgesAndTinyFactors) {
  {
    QuadtreeRun q(1, 1.0f, 0.5f, 0, {P(0.5005f, 0.4995f, 0)});
    EXPECT_EQ(q.ok, 1);
    EXPECT_EQ(q.made, 0);  // the centre lies within 0.001 of the caller's point
  }
  {
    QuadtreeRun q(1, 1.0f, 0.5f, 0, {P(0.502f, 0.5f, 0)});
    EXPECT_EQ(q.made, 1);
  }
  {
    QuadtreeRun q(1, 1.0f, 0.5f, 0, {}, 5e-7f);  // two edges shorter than 1e-6
    EXPECT_EQ(q.ok, 0);
  }
  {
    QuadtreeRun q(1, 0.0099f, 0.5f, 0, {});
    EXPECT_EQ(q.ok, 0);
  }
  {
    // Finer factors give more points, all inside and off the boundary.
    QuadtreeRun q(4, 0.5f, 0.5f, 0, {});
    EXPECT_EQ(q.ok, 1);
    EXPECT_EQ(q.made, 64);
    for (int k = 16; k < tblSIZE(q.tb); ++k) {
      tblPtr d;
      tblGET(q.tb, k, &d);
      const mshPt& p = static_cast<mshVtTBEntry*>(d)->vt;
      EXPECT_GT(p.u, 0.0f);
      EXPECT_LT(p.u, 1.0f);
      EXPECT_GT(p.v, 0.0f);
      EXPECT_LT(p.v, 1.0f);
    }
  }
}

TEST(MshSurfaceQuadtree, PointsOfLongBoundariesPassTheInsideTest) {
  // Boundaries of hundreds of edges, with long horizontal runs, a hole and
  // a slit: every point the quadtree places lies inside by the crossing
  // count of mgmInRegion and off the boundary.
  struct Case {
    kt::Region2d region;
    int corners;
  };
  std::vector<Case> cases = {{kt::holed_plate_region(2.0f, 1.0f, 0.25f, 0.02f), 0},
                             {kt::holed_plate_region(2.0f, 1.0f, 0.25f, 0.02f), 1},
                             {kt::slit_region(40), 0},
                             {kt::ngon_region(300, 1.0f), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.region.name + (c.corners ? " corners" : " centres"));
    RegionTables t(c.region);
    tblHandle tb = t.tb;
    const int base = t.base;
    mqtInit(t.edges, tb, 0, base);
    float ref = 1.0f, bdry = 0.25f;
    int made = -1;
    ASSERT_EQ(mqtInteriorPts(&ref, &bdry, 1, c.corners, mshFalse, &made, mshFalse), 1);
    EXPECT_GT(made, 200);
    EXPECT_EQ(tblSIZE(tb), base + made);
    for (int k = base; k < tblSIZE(tb); ++k) {
      tblPtr d;
      tblGET(tb, k, &d);
      const mshPt& p = static_cast<mshVtTBEntry*>(d)->vt;
      g2dPt pt{p.u, p.v};
      float dist = -1;
      EXPECT_EQ(mgmInRegion(&pt, &dist), 1) << p.u << ", " << p.v;
      EXPECT_GT(dist, 0.0f) << p.u << ", " << p.v;
    }
  }
}

TEST(MshSurfaceTriangulation, FourPointSquareGivesTwoTrianglesOrOneQuadrilateral) {
  mshQtreeParams none{1.0f, 0.6f, 0};
  kt::Mesh2dRun tri = kt::run_mesher(kt::square_region(1.0f, 1), ALL_TRIS, &none, &kMerge);
  ASSERT_TRUE(tri.ok);
  EXPECT_EQ(tri.elems.size(), 2u);
  // The quadrilateral on the fly, seen through a coarse square of 8 points
  // whose one quadrilateral splits into four around the centre.
  kt::Mesh2dRun quad = kt::run_mesher(kt::square_region(1.0f, 2), ALL_QUADS, &none, &kMerge);
  ASSERT_TRUE(quad.ok);
  EXPECT_EQ(quad.nodes.size(), 9u);
  ASSERT_EQ(quad.elems.size(), 4u);
  for (const mshElemConn& e : quad.elems) EXPECT_EQ(e.num_nodes, 4);
  EXPECT_EQ(quad.nodes[8].u, 0.5f);
  EXPECT_EQ(quad.nodes[8].v, 0.5f);
}

struct RegionCase {
  const char* name;
  kt::Region2d region;
};

std::vector<RegionCase> regions() {
  return {{"square", kt::square_region(1.0f, 8)},
          {"L", kt::l_region(4)},
          {"holed_square", kt::holed_square_region(8, 4)},
          {"60-gon", kt::ngon_region(60, 1.0f)},
          {"slit", kt::slit_region(4)}};
}

TEST(MshSurfaceRegions, BothKindsCoverEachRegionConsistently) {
  for (mshGenType kind : {ALL_TRIS, ALL_QUADS}) {
    for (const RegionCase& c : regions()) {
      SCOPED_TRACE(std::string(c.name) + (kind == ALL_QUADS ? " quads" : " triangles"));
      kt::Mesh2dRun run = kt::run_mesher(c.region, kind);
      ASSERT_TRUE(run.ok);
      kt::Mesh2dStats s = kt::run_stats(run, c.region);
      EXPECT_LT(s.area_error, 1e-5);
      EXPECT_EQ(s.inverted, 0);
      EXPECT_EQ(s.euler, 1 - c.region.holes);
      EXPECT_EQ(s.bad_edges, 0);
      EXPECT_EQ(s.crossings, 0);
      EXPECT_EQ(s.unused_nodes, 0);
      EXPECT_GT(run.elems.size(), 4u);
      for (const mshElemConn& e : run.elems) EXPECT_EQ(e.num_nodes, kind == ALL_QUADS ? 4 : 3);
      // Boundary points keep their keys, positions and records.
      int k = 0;
      for (const auto& loop : c.region.loops)
        for (const mshPt& p : loop) {
          EXPECT_EQ(run.nodes[k].u, p.u);
          EXPECT_EQ(run.nodes[k].v, p.v);
          EXPECT_EQ(run.nodes[k].m_type_msh, 1);
          ++k;
        }
      for (std::size_t i = k; i < run.nodes.size(); ++i) {
        EXPECT_EQ(run.nodes[i].vt, nullptr);
        EXPECT_EQ(run.nodes[i].m_type_msh, 0);
      }
    }
  }
}

TEST(MshSurfaceRegions, QuadrilateralSplitGivesOneQuadrilateralPerCoarseCorner) {
  // No interior points and no merging: the coarse triangles are split into
  // three quadrilaterals each.
  mshQtreeParams none{1.0f, 0.6f, 0};
  mshMergeParams never{0.5f, 0.5f};
  kt::Region2d sq = kt::square_region(1.0f, 2);
  kt::Mesh2dRun run = kt::run_mesher(sq, ALL_QUADS, &none, &never);
  ASSERT_TRUE(run.ok);
  EXPECT_EQ(run.elems.size(), 6u);     // two triangles, three corners each
  EXPECT_EQ(run.nodes.size(), 8u + 2u + 1u);  // two centres, one diagonal midpoint
  kt::Mesh2dStats s = kt::run_stats(run, sq);
  EXPECT_EQ(s.bad_edges, 0);
  EXPECT_LT(s.area_error, 1e-6);
}

TEST(MshSurfaceScans, IndexedSearchesMakeThePlainScansMesh) {
  // Regions large enough for the windowed searches and merge order to
  // matter, in the plane and through a stretching map.
  std::vector<kt::Region2d> cases = {kt::holed_plate_region(4.0f, 2.0f, 0.4f, 0.08f),
                                     kt::slit_region(10), kt::l_region(12)};
  mshIntFunc stretch = [](mshPt* p, mshPt3d* x) {
    x->x = 3.0f * p->u;
    x->y = p->v + 0.2f * p->u * p->u;
    x->z = 0.5f * p->v * p->v;
    return 1;
  };
  for (mshGenType kind : {ALL_TRIS, ALL_QUADS})
    for (mshIntFunc map : {static_cast<mshIntFunc>(nullptr), stretch})
      for (const kt::Region2d& r : cases) {
        SCOPED_TRACE(r.name + (kind == ALL_QUADS ? " quads" : " triangles") +
                     (map ? " mapped" : ""));
        mgmSetPlainScans(1);
        kt::Mesh2dRun plain = kt::run_mesher(r, kind, nullptr, nullptr, map);
        mgmSetPlainScans(0);
        kt::Mesh2dRun indexed = kt::run_mesher(r, kind, nullptr, nullptr, map);
        ASSERT_EQ(plain.ok, indexed.ok);
        ASSERT_EQ(plain.nodes.size(), indexed.nodes.size());
        ASSERT_EQ(plain.elems.size(), indexed.elems.size());
        for (std::size_t i = 0; i < plain.nodes.size(); ++i) {
          EXPECT_EQ(plain.nodes[i].u, indexed.nodes[i].u) << i;
          EXPECT_EQ(plain.nodes[i].v, indexed.nodes[i].v) << i;
        }
        for (std::size_t e = 0; e < plain.elems.size(); ++e)
          for (int k = 0; k < plain.elems[e].num_nodes; ++k)
            ASSERT_EQ(plain.elems[e].nodenum[k], indexed.elems[e].nodenum[k]) << e;
        EXPECT_GT(plain.elems.size(), 300u);
      }
}

TEST(MshSurfaceTexts, OddBoundaryInAllQuadsIsReportedTwiceBeforeAnyPoint) {
  Capture cap;
  mshMesh mesh{};
  msh_Init(ALL_QUADS, &kCentres, &kMerge, &kQuiet, mshFalse, nullptr);
  kt::add_region(kt::ngon_region(7, 1.0f));
  EXPECT_EQ(msh_CreateMesh(&mesh), mshFalse);
  EXPECT_EQ(cap.text(),
            "\nError occurred in MeshSurface file, routine: mshInitAllQuads().\n"
            "\tFailing message: There are not an even number of boundary points.\n"
            "\nMesh generation unsuccessful.  mshInitAllQuads() returned error status.\n"
            "\nMesh generation unsuccessful.  msh_CreateInternalPts() returned error status.\n");
  std::vector<std::pair<int, std::string>> want = {{0, "Error occurred in MeshSurface"},
                                                   {1, "Mesh generation unsuccessful"},
                                                   {1, "Mesh generation unsuccessful"}};
  EXPECT_EQ(shown, want);
  msh_Free(&mesh);  // already freed by the report: nothing happens
  msh_Free(&mesh);
}

TEST(MshSurfaceTexts, UnusedInteriorPointFailsTheOutput) {
  Capture cap;
  msh_Init(ALL_TRIS, &kCentres, &kMerge, &kQuiet, mshFalse, nullptr);
  kt::add_region(kt::square_region(1.0f, 1));
  mshPt far = P(5.0f, 0.5f, 0);  // never the best vertex of any edge
  msh_AddInteriorPts(mshTrue, &far, 1);
  mshMesh mesh{};
  EXPECT_EQ(msh_CreateMesh(&mesh), mshFalse);
  EXPECT_EQ(cap.text(),
            "\nError occurred in MeshSurface file, routine: mshBuildOutput().\n"
            "\tFailing message: Number of mesh vertices inconsistent.\n"
            "\nMesh generation unsuccessful.  mshBuildOutput() returned error status.\n"
            "\nMesh generation unsuccessful.  msh_CreateElements() returned error status.\n");
  EXPECT_EQ(mesh.nodal_coord, nullptr);
  msh_Free(&mesh);
}

TEST(MshSurfaceTexts, RefinementFactorBelowOneHundredthFailsTheInteriorPoints) {
  // Such a factor (the finest retries reach 3e-8) would divide cells until
  // memory runs out.
  Capture cap;
  mshQtreeParams tiny{2.98e-8f, 0.2f, 0};
  msh_Init(ALL_TRIS, &tiny, &kMerge, &kQuiet, mshFalse, nullptr);
  kt::add_region(kt::square_region(1.0f, 4));
  mshMesh mesh{};
  EXPECT_EQ(msh_CreateMesh(&mesh), mshFalse);
  EXPECT_EQ(cap.text(), "\nMesh generation unsuccessful.  msh_CreateInternalPts() returned error status.\n");
  std::vector<std::pair<int, std::string>> want = {{1, "Mesh generation unsuccessful"}};
  EXPECT_EQ(shown, want);
  msh_Free(&mesh);
}

TEST(MshSurfaceTexts, UserPointsOnlyAreTheInteriorPoints) {
  msh_Init(ALL_TRIS, &kCentres, &kMerge, &kQuiet, mshFalse, nullptr);
  kt::add_region(kt::square_region(1.0f, 4));
  mshPt inner[2] = {P(0.3f, 0.5f, 0), P(0.7f, 0.5f, 0)};
  msh_AddInteriorPts(mshTrue, inner, 2);
  mshMesh mesh{};
  ASSERT_EQ(msh_CreateMesh(&mesh), mshTrue);
  EXPECT_EQ(mesh.num_nodes, 18);
  msh_Free(&mesh);
  msh_Free(&mesh);
}

// One free caller point inside a four-sided region and no other interior
// point: smoothing moves it to the mean of the four corners, unless that
// turns an element inside out, when the smoothing is undone. In the
// arrowhead the corners' mean lies above the notch, outside the region.
TEST(MshSurfaceSmoothing, FreePointMovesToItsNeighboursMeanUnlessAnElementTurns) {
  struct Case {
    const char* name;
    std::vector<mshPt> loop;  // counter-clockwise
    mshPt inner;
    float u, v;  // where the point ends
  } cases[] = {
      {"square", {P(0, 0), P(1, 0), P(1, 1), P(0, 1)}, P(0.4f, 0.45f, 0), 0.5f, 0.5f},
      {"arrowhead", {P(0, -1), P(3, 3), P(0, 0.5f), P(-3, 3)}, P(0, 0, 0), 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int plain : {0, 1}) {
      mgmSetPlainScans(plain);
      msh_Init(ALL_TRIS, &kCentres, &kMerge, &kQuiet, mshFalse, nullptr);
      kt::Region2d region;
      region.loops.push_back(c.loop);
      kt::add_region(region);
      mshPt inner = c.inner;
      msh_AddInteriorPts(mshTrue, &inner, 1);
      mshMesh mesh{};
      ASSERT_EQ(msh_CreateMesh(&mesh), mshTrue);
      mgmSetPlainScans(0);
      ASSERT_EQ(mesh.num_nodes, 5);
      ASSERT_EQ(mesh.num_elems, 4);
      int found = 0;
      for (int i = 0; i < mesh.num_nodes; ++i)
        if (mesh.nodal_coord[i].m_type_msh == 0) {
          ++found;
          EXPECT_FLOAT_EQ(mesh.nodal_coord[i].u, c.u);
          EXPECT_FLOAT_EQ(mesh.nodal_coord[i].v, c.v);
        }
      EXPECT_EQ(found, 1);
      msh_Free(&mesh);
    }
  }
}

TEST(MshSurfaceTexts, MajorStepsDumpTheInputThenWait) {
  mshDisplayParams loud{mshTrue, mshTrue, mshTrue};
  msh_Init(ALL_TRIS, &kCentres, &kMerge, &loud, mshFalse, nullptr);
  kt::add_region(kt::square_region(1.0f, 1));
  testing::internal::CaptureStdout();
  FILE* in = std::freopen("/dev/null", "r", stdin);
  mshMesh mesh{};
  mshBoolean ok = msh_CreateMesh(&mesh);
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(ok, mshTrue);
  EXPECT_EQ(out,
            "DUMP of INPUT INFO. FOLLOWS.\n"
            "   4 total vertices.  (4 on boundary)  (0 in interior)\n"
            "   4 total boundary edges.\n"
            "Boundary Vertices.\n"
            "\tvert[0] : (0.000000,0.000000)\n"
            "\tvert[1] : (1.000000,0.000000)\n"
            "\tvert[2] : (1.000000,1.000000)\n"
            "\tvert[3] : (0.000000,1.000000)\n"
            "Interior Vertices.\n"
            "\tThere are 4 edges, which follow:\n"
            "edge: 0  (0,1)\n"
            "edge: 1  (1,2)\n"
            "edge: 2  (2,3)\n"
            "edge: 3  (3,0)\n"
            "\nmshPause():  Type <return> to continue. . .\n\n");
  msh_Free(&mesh);
}

// The mesher's smoothing against the database's own, on random grids of
// triangles with some merged into larger faces and some removed: classes
// mixed, the bucket count small so that the database's order strides
// through the keys, a point missing, and a class outside 0..3 that stops
// the smoothing part way through its first pass.
TEST(MshSurfaceSmoothing, MesherSmoothingMovesPointsAsTheDatabaseDoes) {
  struct Case {
    const char* name;
    unsigned seed;
    int side;     // points per grid row
    int buckets;
    int merges, removals;
    bool missing_point, stopping_class;
  } cases[] = {
      {"triangles", 1, 9, 5, 0, 0, false, false},
      {"merged and removed", 2, 12, 7, 40, 10, false, false},
      {"one bucket", 3, 8, 1, 15, 3, false, false},
      {"missing point", 4, 10, 3, 20, 5, true, false},
      {"stopping class", 5, 11, 6, 25, 4, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 rng(c.seed);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    tblHandle pts = nullptr;
    tblINIT(&pts, sizeof(mshVtTBEntry), 16);
    const int n = c.side;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        bool edge = i == 0 || j == 0 || i == n - 1 || j == n - 1;
        const int free_or_not[] = {0, 0, 0, 0, 2, 3};
        mshVtTBEntry e{P(i + 0.3f * (rng() % 1000) / 1000.0f, j + 0.3f * (rng() % 1000) / 1000.0f,
                         edge ? 1 : free_or_not[pick(6)])};
        tblKey key;
        tblADD(pts, &e, &key);
      }
    mdbMesh mesh = nullptr;
    mdbNewMesh(&mesh, 8, c.buckets);
    for (int j = 0; j + 1 < n; ++j)
      for (int i = 0; i + 1 < n; ++i) {
        int a = j * n + i, b = a + 1, d = a + n, e = d + 1;
        mdbFace f;
        if (pick(2)) {
          int t1[3] = {a, b, e}, t2[3] = {a, e, d};
          ASSERT_TRUE(mdbAddFace(mesh, 3, t1, &f));
          ASSERT_TRUE(mdbAddFace(mesh, 3, t2, &f));
        } else {
          int t1[3] = {a, b, d}, t2[3] = {b, e, d};
          ASSERT_TRUE(mdbAddFace(mesh, 3, t1, &f));
          ASSERT_TRUE(mdbAddFace(mesh, 3, t2, &f));
        }
      }
    auto random_face = [&](mdbFace* out) {
      for (int tries = 0; tries < 1000; ++tries) {
        int f = pick(mesh->faceTB->cur_alloc);
        if (mdbNumVtsOnFace(mesh, f) > 0) {
          *out = f;
          return true;
        }
      }
      return false;
    };
    for (int m = 0; m < c.merges; ++m) {
      mdbFace f, merged;
      if (!random_face(&f)) break;
      int nv = 0;
      const mdbFaceStruct* corners = mdbFaceCorners(mesh, f, &nv);
      mdbFace g = corners[pick(nv)].rt_face;
      if (g == -1) continue;
      ASSERT_TRUE(mdbMerge2Faces(mesh, f, g, &merged));
    }
    for (int r = 0; r < c.removals; ++r) {
      mdbFace f;
      if (random_face(&f)) mdbDeleteFace(mesh, f);
    }
    const int centre = (n / 2) * n + n / 2;
    if (c.missing_point) tblDELETE(pts, centre + 1);
    if (c.stopping_class) {
      tblPtr data;
      ASSERT_TRUE(tblGET(pts, centre, &data));
      static_cast<mshVtTBEntry*>(data)->vt.m_type_msh = 7;
    }
    tblHandle want = nullptr, before = nullptr;
    tblCOPY(pts, &want);
    tblCOPY(pts, &before);
    mdbCentroidSmooth(mesh, want, 0);
    msh_centroid_smooth(mesh, pts);
    int moved = 0;
    for (int k = 0; k < n * n; ++k) {
      ASSERT_EQ(tblVALIDKEY(pts, k), tblVALIDKEY(want, k)) << k;
      if (!tblVALIDKEY(pts, k)) continue;
      tblPtr got_data, want_data;
      tblGET(pts, k, &got_data);
      tblGET(want, k, &want_data);
      const mshPt& got = static_cast<mshVtTBEntry*>(got_data)->vt;
      const mshPt& exp = static_cast<mshVtTBEntry*>(want_data)->vt;
      EXPECT_EQ(got.u, exp.u) << k;
      EXPECT_EQ(got.v, exp.v) << k;
      tblPtr old_data;
      tblGET(before, k, &old_data);
      moved += got.u != static_cast<mshVtTBEntry*>(old_data)->vt.u;
    }
    EXPECT_GT(moved, 0);
    tblFREE(&want);
    tblFREE(&before);
    tblFREE(&pts);
    mdbFreeMesh(&mesh);
  }
}

}  // namespace
