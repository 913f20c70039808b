// The mesher run with the octree switch off: no wanted size and no cube, so
// the front cannot keep a node of its own. A run either fails (result 0) or
// the cavity repair meshes the whole front from the boundary nodes; it never
// runs on against a cube left by an earlier run, and it leaves nothing
// behind that changes a later run.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Msh3D/msh3d.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "msh3d_fixture.h"
#include "support/echo_state.h"
#include "support/tet_check.h"

namespace {

struct NoOctree : kt::Msh3DState {
  kt::EchoState keep;
  void SetUp() override {
    Msh3DState::SetUp();
    print_echo = 0;
    echo_file = nullptr;
  }
};

struct Outcome {
  int result = 0;
  std::vector<std::array<double, 3>> pts;  // boundary points, then created ones
  std::vector<std::array<int, 4>> tets;
};

// One run with offset 0 and identity identifiers; the caller's blocks are
// released here.
Outcome run(const kt::TetBoundary& b, int ver, int oct) {
  std::vector<std::array<double, 3>> coords = b.pts;
  std::vector<double*> np;
  for (auto& p : coords) np.push_back(p.data());
  std::vector<std::array<int, 3>> tris = b.tris;
  std::vector<int*> fp;
  for (auto& t : tris) fp.push_back(t.data());
  std::vector<int> tnodes;
  for (size_t i = 0; i < b.pts.size(); ++i) tnodes.push_back(static_cast<int>(i));
  int ngen = 0, nelem = 0;
  double* gen = nullptr;
  int* tgen = nullptr;
  int* elems = nullptr;
  Outcome o;
  o.result = Msh3DGeneration(ver, oct, 0.4, 1e-6, 0, static_cast<int>(b.pts.size()),
                             static_cast<int>(b.tris.size()), np.data(), tnodes.data(),
                             fp.data(), &ngen, &gen, &tgen, &nelem, &elems);
  if (o.result == 1) {
    o.pts = b.pts;
    for (int i = 0; i < ngen; ++i) o.pts.push_back({gen[3 * i], gen[3 * i + 1], gen[3 * i + 2]});
    for (int e = 0; e < nelem; ++e)
      o.tets.push_back({elems[4 * e], elems[4 * e + 1], elems[4 * e + 2], elems[4 * e + 3]});
  }
  if (gen) utl_free(gen);
  if (tgen) utl_free(tgen);
  if (elems) utl_free(elems);
  return o;
}

kt::TetBoundary lone_tetrahedron() {
  kt::TetBoundary b;
  b.pts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  b.tris = {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}};
  return b;
}

struct Case {
  const char* name;
  kt::TetBoundary (*make)();
  int want;  // result with the octree off
};

// The cubes and the lone tetrahedron need a node in front of some face and
// fail; the thin slab's front rejects every node it proposes, so the repair
// meshes it from its boundary nodes.
const Case kCases[] = {
    {"tetrahedron", lone_tetrahedron, 0},
    {"cube1", [] { return kt::tet_cube(1); }, 0},
    {"cube4", [] { return kt::tet_cube(4); }, 0},
    {"slab", [] { return kt::tet_slab(4); }, 1},
};

TEST_F(NoOctree, EndsWithTheSameResultWhateverRanBefore) {
  for (const Case& c : kCases)
    for (int ver : {0, 1}) {
      SCOPED_TRACE(testing::Message() << c.name << " version " << ver);
      kt::TetBoundary b = c.make();
      Outcome fresh = run(b, ver, 0);
      EXPECT_EQ(fresh.result, c.want);
      if (fresh.result == 1) {
        EXPECT_EQ(kt::tet_check_mesh(b, fresh.pts, fresh.tets), "");
        double want = kt::tet_enclosed_volume(b);
        EXPECT_NEAR(kt::tet_mesh_volume(fresh.pts, fresh.tets), want, 1e-9 * want);
      }
      // An earlier run with the octree leaves its cube; a run without the
      // octree must not place nodes inside it (it used to grow the front
      // without end).
      ASSERT_EQ(run(b, ver, 1).result, 1);
      Outcome after = run(b, ver, 0);
      EXPECT_EQ(after.result, fresh.result);
      EXPECT_EQ(after.pts, fresh.pts);
      EXPECT_EQ(after.tets, fresh.tets);
    }
}

TEST_F(NoOctree, LaterRunWithTheOctreeIsUnchanged) {
  for (int ver : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "version " << ver);
    kt::TetBoundary b = kt::tet_cube(2);
    Outcome fresh = run(b, ver, 1);
    ASSERT_EQ(fresh.result, 1);
    run(b, ver, 0);
    Outcome after = run(b, ver, 1);
    ASSERT_EQ(after.result, 1);
    EXPECT_EQ(after.pts, fresh.pts);
    EXPECT_EQ(after.tets, fresh.tets);
    EXPECT_EQ(kt::tet_check_mesh(b, after.pts, after.tets), "");
  }
}

}  // namespace
