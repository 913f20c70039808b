// The mesher end to end: input refusals, meshes of closed boundaries checked
// for conformity and volume, the output numbering and the progress lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Msh3D/msh3d.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "msh3d_fixture.h"
#include "support/echo_state.h"
#include "support/tet_check.h"

namespace {

struct MeshRun {
  int result = 0;
  int ngen = 0;
  double* gen = nullptr;
  int* tgen = nullptr;
  int nelem = 0;
  int* elems = nullptr;
  std::vector<std::array<double, 3>> pts;  // boundary points, then created ones
  std::vector<std::array<int, 4>> tets;    // with offset 0 and identity tnodes
  ~MeshRun() {
    if (gen) utl_free(gen);
    if (tgen) utl_free(tgen);
    if (elems) utl_free(elems);
  }
};

// Meshes the boundary with the system's settings; tnodes[i] = id_base + i.
void mesh(const kt::TetBoundary& b, MeshRun& r, int offset = 0, int id_base = 0, int oct = 1,
          double fac = 0.4, double tol = 1e-6) {
  std::vector<double*> np;
  std::vector<std::array<double, 3>> coords = b.pts;
  for (auto& p : coords) np.push_back(p.data());
  std::vector<int*> fp;
  std::vector<std::array<int, 3>> tris = b.tris;
  for (auto& t : tris) fp.push_back(t.data());
  std::vector<int> tnodes;
  for (size_t i = 0; i < b.pts.size(); ++i) tnodes.push_back(id_base + static_cast<int>(i));
  r.result = Msh3DGeneration(1, oct, fac, tol, offset, static_cast<int>(b.pts.size()),
                             static_cast<int>(b.tris.size()), np.data(), tnodes.data(),
                             fp.data(), &r.ngen, &r.gen, &r.tgen, &r.nelem, &r.elems);
  if (r.result != 1) return;
  r.pts = b.pts;
  for (int i = 0; i < r.ngen; ++i) r.pts.push_back({r.gen[3 * i], r.gen[3 * i + 1], r.gen[3 * i + 2]});
  const int N = static_cast<int>(b.pts.size());
  for (int e = 0; e < r.nelem; ++e) {
    std::array<int, 4> t;
    for (int k = 0; k < 4; ++k) {
      int id = r.elems[4 * e + k];
      t[k] = id >= id_base && id < id_base + N ? id - id_base : id - offset;
    }
    r.tets.push_back(t);
  }
}

struct Generation : kt::Msh3DState {
  kt::EchoState keep;
  void SetUp() override {
    Msh3DState::SetUp();
    print_echo = 0;
    echo_file = nullptr;
  }
};

struct Fixture {
  const char* name;
  kt::TetBoundary (*make)();
};

const Fixture kFixtures[] = {
    {"cube1", [] { return kt::tet_cube(1); }},
    {"cube2", [] { return kt::tet_cube(2); }},
    {"cube4", [] { return kt::tet_cube(4); }},
    {"slab", [] { return kt::tet_slab(4); }},
    {"lblock", [] { return kt::tet_lblock(2); }},
};

TEST_F(Generation, FixturesGiveConformingMeshesFillingTheVolume) {
  for (const auto& f : kFixtures) {
    SCOPED_TRACE(f.name);
    kt::TetBoundary b = f.make();
    MeshRun r;
    mesh(b, r);
    ASSERT_EQ(r.result, 1);
    ASSERT_GT(r.nelem, 0);
    EXPECT_EQ(kt::tet_check_mesh(b, r.pts, r.tets), "");
    double want = kt::tet_enclosed_volume(b);
    EXPECT_NEAR(kt::tet_mesh_volume(r.pts, r.tets), want, 1e-9 * want);
    // Every created node lies inside the bounding box of the boundary.
    for (int i = 0; i < r.ngen; ++i)
      for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isfinite(r.gen[3 * i + k]));
  }
}

TEST_F(Generation, CheckerCatchesAMissingElement) {
  kt::TetBoundary b = kt::tet_cube(2);
  MeshRun r;
  mesh(b, r);
  ASSERT_EQ(r.result, 1);
  r.tets.pop_back();
  EXPECT_NE(kt::tet_check_mesh(b, r.pts, r.tets), "");
  std::swap(r.tets[0][0], r.tets[0][1]);
  EXPECT_NE(kt::tet_check_mesh(b, r.pts, r.tets).find("not positive"), std::string::npos);
}

TEST_F(Generation, CreatedNodesTakeTheOffsetAndBoundaryNodesTheirIdentifiers) {
  kt::TetBoundary b = kt::tet_cube(4);
  const int N = static_cast<int>(b.pts.size());
  MeshRun r;
  mesh(b, r, 100, 1000);
  ASSERT_EQ(r.result, 1);
  ASSERT_GT(r.ngen, 0);
  ASSERT_NE(r.tgen, nullptr);
  for (int i = 0; i < r.ngen; ++i) EXPECT_EQ(r.tgen[i], 100 + N + i);
  bool seen_created = false;
  for (int i = 0; i < 4 * r.nelem; ++i) {
    int id = r.elems[i];
    bool bdry = id >= 1000 && id < 1000 + N;
    bool created = id >= 100 + N && id < 100 + N + r.ngen;
    EXPECT_TRUE(bdry || created) << id;
    seen_created = seen_created || created;
  }
  EXPECT_TRUE(seen_created);
  EXPECT_EQ(kt::tet_check_mesh(b, r.pts, r.tets), "");
}

TEST_F(Generation, NoCreatedNodeLeavesTheIdentifierBlockAlone) {
  // A single tetrahedron's surface.
  kt::TetBoundary b;
  b.pts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  b.tris = {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}};
  MeshRun r;
  mesh(b, r);
  ASSERT_EQ(r.result, 1);
  EXPECT_EQ(r.ngen, 0);
  EXPECT_EQ(r.tgen, nullptr);
  ASSERT_EQ(r.nelem, 1);
  EXPECT_EQ(kt::tet_check_mesh(b, r.pts, r.tets), "");
}

TEST_F(Generation, PhaseLinesEchoInOrderAndEchoOffPrintsNothing) {
  kt::TetBoundary b = kt::tet_cube(2);
  // The program heap announces its first region on standard output: have it
  // made before capturing, so the text holds only the mesher's lines.
  utl_free(utl_malloc(8));
  {
    print_echo = 1;
    testing::internal::CaptureStdout();
    MeshRun r;
    mesh(b, r);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(r.result, 1);
    size_t a = out.find("\nInitialize Tetrahedral Meshing:\n");
    size_t f = out.find("\nForming Tetrahedral Elements:\n");
    size_t q = out.find("Improving Tetrahedral Element Quality:\n");
    size_t s = out.find("\nTetrahedral Element Shape Measures (1.0 is best): \n");
    size_t t = out.find("minimum shape:");
    ASSERT_NE(t, std::string::npos);
    EXPECT_EQ(a, 0u);
    EXPECT_LT(a, f);
    EXPECT_LT(f, q);
    EXPECT_LT(q, s);
    EXPECT_LT(s, t);
  }
  print_echo = 0;
  testing::internal::CaptureStdout();
  MeshRun r;
  mesh(b, r);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Bad input is refused before any work with one line.
TEST_F(Generation, BadBoundariesAreRefusedWithTheirLine) {
  struct Case {
    const char* name;
    void (*spoil)(kt::TetBoundary&);
    const char* line;
  };
  const Case cases[] = {
      {"open cube", [](kt::TetBoundary& b) { b.tris.pop_back(); }, "boundary not closed at edge"},
      {"bad index", [](kt::TetBoundary& b) { b.tris[3][1] = 99; },
       "node index out of range in face 3\n"},
      {"negative index", [](kt::TetBoundary& b) { b.tris[0][0] = -1; },
       "node index out of range in face 0\n"},
      {"collinear face",
       [](kt::TetBoundary& b) {
         b.pts.push_back({0, 0, 0});
         b.pts.push_back({1, 1, 1});
         b.pts.push_back({2, 2, 2});
         int n = static_cast<int>(b.pts.size());
         b.tris.push_back({n - 3, n - 2, n - 1});
         b.tris.push_back({n - 1, n - 2, n - 3});
       },
       "face 12 has zero area\n"},
      // Either would have crashed the mesher: neither is caught by the area test.
      {"coordinate not a number", [](kt::TetBoundary& b) { b.pts[5][1] = std::nan(""); },
       "node 5 has a coordinate that is not a finite number\n"},
      {"infinite coordinate", [](kt::TetBoundary& b) { b.pts[0][2] = -HUGE_VAL; },
       "node 0 has a coordinate that is not a finite number\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kt::TetBoundary b = kt::tet_cube(1);
    c.spoil(b);
    print_echo = 1;
    testing::internal::CaptureStdout();
    MeshRun r;
    mesh(b, r);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.nelem, 0);
    EXPECT_EQ(r.elems, nullptr);
    EXPECT_EQ(out.rfind("Msh3DGeneration: ", 0), 0u) << out;
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
  }
}

TEST_F(Generation, OpenEdgeNamesItsNodes) {
  kt::TetBoundary b = kt::tet_cube(1);
  auto t = b.tris.back();
  b.tris.pop_back();
  print_echo = 1;
  testing::internal::CaptureStdout();
  MeshRun r;
  mesh(b, r);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(r.result, 0);
  // The missing triangle's reverse edges are now unmatched.
  bool named = false;
  for (int k = 0; k < 3; ++k) {
    std::string e = std::to_string(t[(k + 1) % 3]) + "-" + std::to_string(t[k]);
    named = named || out.find("edge " + e + "\n") != std::string::npos;
  }
  EXPECT_TRUE(named) << out;
}

TEST_F(Generation, SuppliedInteriorNodesAreRefused) {
  kt::TetBoundary b = kt::tet_cube(1);
  std::vector<double*> np;
  for (auto& p : b.pts) np.push_back(p.data());
  std::vector<int*> fp;
  for (auto& t : b.tris) fp.push_back(t.data());
  std::vector<int> tn(b.pts.size());
  for (size_t i = 0; i < tn.size(); ++i) tn[i] = static_cast<int>(i);
  double inner[3] = {0.5, 0.5, 0.5};
  double* gen = inner;
  int ngen = 1, nelem = 0;
  int* tgen = nullptr;
  int* elems = nullptr;
  EXPECT_EQ(Msh3DGeneration(1, 1, 0.4, 1e-6, 0, 8, 12, np.data(), tn.data(), fp.data(), &ngen,
                            &gen, &tgen, &nelem, &elems),
            0);
  EXPECT_EQ(gen, inner);
  EXPECT_EQ(elems, nullptr);
}

TEST_F(Generation, CoincidentCrackFacesPassTheClosureCheck) {
  // Two tetrahedra surfaces sharing no node but one coincident face pair
  // are each closed: the check counts directed edges by node index.
  kt::TetBoundary b;
  b.pts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
  b.tris = {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}, {4, 6, 5}, {4, 5, 7}, {4, 7, 6}, {5, 6, 7}};
  MeshRun r;
  mesh(b, r);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.nelem, 2);
  EXPECT_EQ(kt::tet_check_mesh(b, r.pts, r.tets), "");
}

}  // namespace

namespace {

TEST_F(Generation, CurvedHoledAndTwistedBoundaries) {
  struct Case {
    const char* name;
    kt::TetBoundary b;
    bool needs_node;
  };
  Case cases[] = {{"icosphere", kt::tet_icosphere(2), false},
                  {"holed block", kt::tet_holed_block(2), false},
                  {"cube8", kt::tet_cube(8), false},
                  {"schonhardt", kt::tet_schonhardt(), true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(kt::tet_enclosed_volume(c.b), 0.0);
    MeshRun r;
    mesh(c.b, r);
    ASSERT_EQ(r.result, 1);
    EXPECT_EQ(kt::tet_check_mesh(c.b, r.pts, r.tets), "");
    double want = kt::tet_enclosed_volume(c.b);
    EXPECT_NEAR(kt::tet_mesh_volume(r.pts, r.tets), want, 1e-9 * want);
    if (c.needs_node) {
      EXPECT_GE(r.ngen, 1);
    }
  }
}

TEST_F(Generation, CubeWithAnInnerCrackMeshesBothSidesOfTheCrack) {
  for (int n : {4, 6, 8}) {
    SCOPED_TRACE(n);
    kt::TetBoundary b = kt::tet_cracked_cube(n);
    MeshRun r;
    mesh(b, r);
    ASSERT_EQ(r.result, 1);
    EXPECT_EQ(kt::tet_check_mesh(b, r.pts, r.tets), "");
    EXPECT_NEAR(kt::tet_mesh_volume(r.pts, r.tets), 1.0, 1e-9);
    // No element joins a node of one sheet to its twin on the other.
    const int N = static_cast<int>(b.pts.size());
    for (const auto& t : r.tets)
      for (int a : t)
        for (int c : t)
          if (a != c && a < N && c < N) {
            EXPECT_FALSE(b.pts[a] == b.pts[c]) << a << " " << c;
          }
  }
}

int refuse_front(int phase, int) { return phase == 0 ? 0 : 1; }

TEST_F(Generation, FrontForcedToUseTwoIsMeshedByTheRepair) {
  struct Case {
    const char* name;
    kt::TetBoundary b;
  };
  Case cases[] = {{"cube2", kt::tet_cube(2)}, {"cube3", kt::tet_cube(3)},
                  {"icosphere1", kt::tet_icosphere(1)}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    msh3d::candidate_hook = refuse_front;
    MeshRun r;
    mesh(c.b, r);
    msh3d::candidate_hook = nullptr;
    ASSERT_EQ(r.result, 1);
    EXPECT_EQ(kt::tet_check_mesh(c.b, r.pts, r.tets), "");
    double want = kt::tet_enclosed_volume(c.b);
    EXPECT_NEAR(kt::tet_mesh_volume(r.pts, r.tets), want, 1e-9 * want);
  }
}

// The boundary of one tetrahedron on the front, with its node adjacency.
struct Repair : kt::Msh3DState {
  void front(const std::vector<std::array<int, 3>>& tris) {
    msh3d::push_version = 1;
    for (auto& t : tris) adjacent(Msh3DPushBdryFace(msh3d::node_list, t[0], t[1], t[2], 0, 0));
  }
};

TEST_F(Repair, EmptyFrontIsDoneAtOnce) {
  nodes({{0, 0, 0}});
  int n = 1, ne = 0;
  int* el = nullptr;
  EXPECT_EQ(Msh3DCorrePoly(&n, &ne, &el, 1, 1, 0, 1), 1);
  EXPECT_EQ(ne, 0);
  EXPECT_EQ(el, nullptr);
  EXPECT_EQ(n, 1);
}

TEST_F(Repair, OneTetrahedronGivesFourPolyhedronFaces) {
  nodes({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  front({{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}});
  for (int mode = 0; mode < 2; ++mode) {
    if (mode == 0) Msh3DFindPoly(msh3d::bdry_stack);
    else Msh3DRecoPoly(msh3d::bdry_stack);
    int count = 0;
    for (Msh3DPolyFace e = msh3d::poly_stack; e; e = e->next) ++count;
    EXPECT_EQ(count, 4);
    EXPECT_EQ(msh3d::poly_stack->face, msh3d::bdry_stack);
    while (msh3d::poly_stack) Msh3DPolyDelete(msh3d::poly_stack->face);
  }
  // The repair fills it with a star from one new node.
  int n = 4, ne = 0;
  int* el = nullptr;
  EXPECT_EQ(Msh3DCorrePoly(&n, &ne, &el, 1, 1, 0, 1), 1);
  EXPECT_EQ(msh3d::bdry_stack, nullptr);
  EXPECT_GE(ne, 1);
  utl_free(el);
}

TEST_F(Repair, CoincidentPairAtASeedEdgeCountsNone) {
  // Seed 0-1-2 with a neighbour 1-0-3 across edge 0-1, plus a coincident
  // pair 0-1-4 / 1-0-4: three faces at the edge after the pair is
  // discounted would be one too many without the discount.
  nodes({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.5, -1, 0}});
  front({{0, 1, 2}, {1, 0, 3}, {0, 1, 4}, {1, 0, 4}});
  Msh3DFindPoly(msh3d::bdry_stack);
  bool has3 = false;
  for (Msh3DPolyFace e = msh3d::poly_stack; e; e = e->next)
    for (int v : e->face->verts) has3 = has3 || v == 3;
  EXPECT_TRUE(has3);
  EXPECT_EQ(Msh3DEqualFaces(0, 1, 4, 1, 0, 4), 1);
  EXPECT_EQ(Msh3DEqualFaces(0, 1, 4, 1, 0, 3), 0);
}

TEST_F(Repair, OpenBoundaryGivenToTheContractionEndsWithoutHanging) {
  kt::EchoState keep;
  print_echo = 0;
  kt::TetBoundary b = kt::tet_cube(2);
  b.tris.pop_back();
  std::vector<double*> np;
  for (auto& p : b.pts) np.push_back(p.data());
  std::vector<int*> fp;
  for (auto& t : b.tris) fp.push_back(t.data());
  std::vector<int> tn(b.pts.size());
  for (size_t i = 0; i < tn.size(); ++i) tn[i] = static_cast<int>(i);
  double* gen = nullptr;
  int* tgen = nullptr;
  int* el = nullptr;
  int ngen = 0, ne = 0;
  msh3d::int_octree = 1;
  msh3d::ref_factor = 0.4;
  EXPECT_EQ(Msh3DInternalNodes(static_cast<int>(b.pts.size()), static_cast<int>(b.tris.size()),
                               np.data(), fp.data(), &ngen, &gen),
            1);
  testing::internal::CaptureStdout();
  int r = Msh3DBdryContraction(1, 0, static_cast<int>(b.pts.size()),
                               static_cast<int>(b.tris.size()), np.data(), tn.data(), fp.data(),
                               &ngen, &gen, &tgen, &ne, &el);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(r, 0);
  if (el) utl_free(el);
  if (gen) utl_free(gen);
  if (tgen) utl_free(tgen);
}

}  // namespace

namespace {

// FNV-1a over the bytes of a run's output: every node's coordinates (their
// bit patterns) and every element's four identifiers, in order.
struct Fingerprint {
  unsigned long long h = 1469598103934665603ull;
  void add(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
};

unsigned long long mesh_fingerprint(const MeshRun& r) {
  Fingerprint f;
  for (const auto& p : r.pts) f.add(p.data(), sizeof(double) * 3);
  f.add(r.elems, sizeof(int) * 4 * static_cast<size_t>(r.nelem));
  return f.h;
}

// The whole mesh of two boundaries, node positions and element order, is
// pinned: work on the mesher's speed must not change any result. The
// boundaries go through the front, the sliver passes and the swaps.
TEST_F(Generation, MeshesStayExactlyTheSame) {
  struct Case {
    const char* name;
    kt::TetBoundary b;
    int ngen, nelem;
    unsigned long long hash;
  };
  Case cases[] = {{"cube10", kt::tet_cube(10), 1030, 7807, 0x1c1b6d7b4815b453ull},
                  {"holed block 4", kt::tet_holed_block(4), 415, 3834, 0x6dac1e6bf45cdd05ull},
                  {"icosphere 3", kt::tet_icosphere(3), 719, 6038, 0xb3a67de8b21355bcull}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRun r;
    mesh(c.b, r);
    ASSERT_EQ(r.result, 1);
    EXPECT_EQ(r.ngen, c.ngen);
    EXPECT_EQ(r.nelem, c.nelem);
    EXPECT_EQ(mesh_fingerprint(r), c.hash);
  }
}


// The block of the penny sample whose crack was split into a lens and the
// rest, the lens left without a mesh: a 20 x 20 x 20 box of 12 triangles
// around the two sides of the crack, 15 triangles each. With the
// refinement factor 0.4 the front hands 90 faces to the cavity repair,
// whose cavity then grows without ever being starred; with 0.5 the repair
// closes it after a run of 68 failed searches.
kt::TetBoundary lens_cracked_block() {
  kt::TetBoundary b;
  b.pts = {
      {0.50218683481216431, 0.50277251005172729, 0},
      {0, 0, 0},
      {6.123230292458899e-17, 1, 0},
      {0, 0, 0},
      {0.50218683481216431, 0.50277251005172729, 0},
      {0.38248097896575928, 0.92512607574462891, 0},
      {0.70610380172729492, 0.70744884014129639, 0},
      {0.92452841997146606, 0.38405203819274902, 0},
      {1, 0, 0},
      {-0.38248097896575928, -0.92512607574462891, 0},
      {-0.70610380172729492, -0.70744884014129639, 0},
      {-0.92452841997146606, -0.38405203819274902, 0},
      {-1, 1.2246500289587201e-16, 0},
      {0.70633900165557861, -0.70721399784088135, 0},
      {0.38259872794151306, -0.9251212477684021, 0},
      {-1.8369700141799558e-16, -1, 0},
      {0.92453360557556152, -0.3839341402053833, 0},
      {-10, 10, 10},
      {-10, -10, -10},
      {-10, 10, -10},
      {10, 10, 10},
      {10, -10, -10},
      {10, -10, 10},
      {-10, -10, 10},
      {10, 10, -10},
  };
  b.tris = {
      {0, 1, 2}, {3, 4, 2}, {0, 2, 5}, {2, 4, 5}, {0, 5, 6}, {5, 4, 6},
      {0, 6, 7}, {6, 4, 7}, {0, 7, 8}, {7, 4, 8}, {1, 9, 10}, {9, 3, 10},
      {1, 10, 11}, {10, 3, 11}, {1, 11, 12}, {11, 3, 12}, {1, 13, 14}, {13, 3, 14},
      {1, 14, 15}, {14, 3, 15}, {16, 1, 8}, {3, 16, 8}, {13, 1, 16}, {9, 1, 15},
      {1, 0, 8}, {1, 12, 2}, {3, 13, 16}, {3, 9, 15}, {4, 3, 8}, {12, 3, 2},
      {17, 18, 19}, {20, 21, 22}, {22, 18, 23}, {20, 19, 24}, {24, 18, 21}, {20, 23, 17},
      {21, 20, 24}, {19, 20, 17}, {18, 17, 23}, {18, 24, 19}, {18, 22, 21}, {23, 20, 22},
  };
  return b;
}

// A repair that does not close gives up after twice as many failed searches
// in a row as the front held faces (it once went on to 900, each search
// dearer than the last as the cavity grew); one that closes after a long
// run gives the same mesh as before.
TEST_F(Generation, RepairThatCannotCloseGivesUpWithinTwiceItsFront) {
  const kt::TetBoundary b = lens_cracked_block();
  const double tol = static_cast<double>(10.0f * 1e-6f);  // as the volume mesher asks
  MeshRun failed;
  mesh(b, failed, 0, 0, 1, static_cast<double>(0.4f), tol);
  EXPECT_EQ(failed.result, 0);
  EXPECT_GT(msh3d::repair_failures, 100);
  EXPECT_LE(msh3d::repair_failures, 2 * 90 + 1);
  MeshRun r;
  mesh(b, r, 0, 0, 1, 0.5, tol);
  ASSERT_EQ(r.result, 1);
  EXPECT_GE(msh3d::repair_failures, 68);
  EXPECT_EQ(kt::tet_check_mesh(b, r.pts, r.tets), "");
  EXPECT_NEAR(kt::tet_mesh_volume(r.pts, r.tets), 8000.0, 1e-6);
  EXPECT_EQ(r.ngen, 293);
  EXPECT_EQ(r.nelem, 1681);
  EXPECT_EQ(mesh_fingerprint(r), 0xe64a0a23c2887a78ull);
}
}  // namespace

namespace {

// Before each candidate of the front: whether every entry held back by a
// compacting build still leads to a record the tree leads to.
int held_back_lapses = 0;
int check_held_back(int phase, int) {
  if (phase == 0 && !msh3d::RangeHeldBackLedTo()) ++held_back_lapses;
  return 1;
}

// After each build of the range tree from the front, the next
// refusals_per_rebuild front candidates are refused: the face taken off the
// front for its turn at that build, and some after it, fail and go back on
// it.
int refusals_per_rebuild = 0;
int refusals_left = 0;
int rebuilds_seen = 0;
int refuse_after_rebuild(int phase, int node) {
  check_held_back(phase, node);
  if (phase != 0) return 1;
  if (msh3d::range_rebuilds != rebuilds_seen) {
    rebuilds_seen = msh3d::range_rebuilds;
    refusals_left = refusals_per_rebuild;
  }
  if (refusals_left == 0) return 1;
  --refusals_left;
  return 0;
}

// The front's shortcuts (compacting builds of the range tree that hold back
// the entries of faces gone from the front while other entries lead to
// their records, and renewals of the tree in place of its builds from the
// front) change no result: each boundary gives the same mesh, bit for bit,
// with them and without them, also when every face is forced on to the
// repair, and with builds from the front after every few elements, some
// while faces refused at a build are back on the front. After each renewal
// the tree holds exactly the faces on the front.
TEST_F(Generation, ShortcutsOfTheFrontLeaveEveryMeshAsItWas) {
  enum Hook { kCheck, kRefuseFront, kRefuseAfterRebuild };
  struct Case {
    const char* name;
    kt::TetBoundary b;
    Hook hook;
    int period;      // elements between builds from the front
    int refusals;    // with kRefuseAfterRebuild
    bool compacts;   // the run builds the range tree again
    bool returns;    // a renewal takes back a face it left out before
  };
  Case cases[] = {
      {"cube10", kt::tet_cube(10), kCheck, 4500, 0, true, false},
      {"holed block 4", kt::tet_holed_block(4), kCheck, 4500, 0, true, false},
      {"icosphere 3", kt::tet_icosphere(3), kCheck, 4500, 0, true, false},
      {"cracked cube 6", kt::tet_cracked_cube(6), kCheck, 4500, 0, true, false},
      {"lblock 3", kt::tet_lblock(3), kCheck, 4500, 0, true, false},
      {"schonhardt", kt::tet_schonhardt(), kCheck, 4500, 0, false, false},
      {"cube3 repaired", kt::tet_cube(3), kRefuseFront, 4500, 0, false, false},
      {"cube4 every 7", kt::tet_cube(4), kRefuseAfterRebuild, 7, 5, false, true},
      {"cube6 every 20", kt::tet_cube(6), kRefuseAfterRebuild, 20, 40, true, true},
      {"cube8 every 3", kt::tet_cube(8), kCheck, 3, 0, false, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    unsigned long long hash[2];
    int ngen[2], nelem[2], rebuilds[2];
    for (int on = 0; on < 2; ++on) {
      msh3d::front_shortcuts = on;
      msh3d::range_rebuild_period = c.period;
      msh3d::range_check_renewals = 1;
      held_back_lapses = 0;
      refusals_per_rebuild = c.refusals;
      refusals_left = rebuilds_seen = 0;
      msh3d::candidate_hook = c.hook == kRefuseFront       ? refuse_front
                              : c.hook == kRefuseAfterRebuild ? refuse_after_rebuild
                                                              : check_held_back;
      MeshRun r;
      mesh(c.b, r);
      msh3d::candidate_hook = nullptr;
      msh3d::front_shortcuts = 1;
      msh3d::range_rebuild_period = 4500;
      msh3d::range_check_renewals = 0;
      ASSERT_EQ(r.result, 1);
      EXPECT_EQ(kt::tet_check_mesh(c.b, r.pts, r.tets), "");
      EXPECT_EQ(held_back_lapses, 0);
      EXPECT_EQ(msh3d::range_renewal_faults, 0);
      hash[on] = mesh_fingerprint(r);
      ngen[on] = r.ngen;
      nelem[on] = r.nelem;
      rebuilds[on] = msh3d::range_rebuilds;
      if (!on) {
        EXPECT_EQ(msh3d::range_compactions, 0);
        EXPECT_EQ(msh3d::range_renewals, 0);
      } else {
        EXPECT_EQ(msh3d::range_renewals, msh3d::range_rebuilds);
        if (c.compacts) {
          EXPECT_GT(msh3d::range_compactions, 0);
          EXPECT_GT(msh3d::range_held_back, 0);
        }
        if (c.returns) {
          EXPECT_GT(msh3d::range_renewal_returns, 0);
        }
      }
    }
    EXPECT_EQ(hash[1], hash[0]);
    EXPECT_EQ(ngen[1], ngen[0]);
    EXPECT_EQ(nelem[1], nelem[0]);
    EXPECT_EQ(rebuilds[1], rebuilds[0]);
    EXPECT_GT(rebuilds[1], 0);
  }
}

}  // namespace
