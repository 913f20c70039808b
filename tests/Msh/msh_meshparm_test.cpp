// The global mesh parameters: the two default sets, storing, the mesh
// space and the records handed to the unstructured mesher.
#include <gtest/gtest.h>

#include "Gbl/gbl_meshparm.h"
#include "Gbl/gbl_messages.h"
#include "Msh/msh_face.h"
#include "Red/red.h"

namespace {

int g_shell = 0;
// Stands in for the kernel dispatcher: it answers the shell question with g_shell and everything
// else with 0, so a test picks the model kind without building a model.
int shell_answer(int message, intptr_t, intptr_t) {
  return message == TST_SHELL_TOPOLOGY ? g_shell : 0;
}

struct ParamsFixture : ::testing::Test {
  // Read when the fixture is constructed, before SetUp() installs shell_answer, so TearDown() can
  // put the real dispatcher back.
  Red_state_dispatcher saved = red_kalvcurr;
  void SetUp() override {
    red_kalvcurr = shell_answer;
    gbl_mesh_params_reset();
  }
  void TearDown() override {
    red_kalvcurr = saved;
    gbl_mesh_params_reset();
    g_shell = 0;
  }
};

// Display flags, cart, fn, templates and layers start at values other than the expected defaults,
// so an output left unwritten shows up as a failure.
struct Got {
  mshQtreeParams qt{};
  mshMergeParams mg{};
  mshDisplayParams dp{mshTrue, mshTrue, mshTrue};
  mshGenType gen = ALL_TRIS;
  mshBoolean cart = mshFalse;
  mshIntFunc fn = nullptr;
  int templates = -1, layers = -1;
};

Got get() {
  Got g;
  gblGetMeshParams(&g.qt, &g.mg, &g.dp, &g.gen, &g.cart, &g.fn, &g.templates, &g.layers);
  return g;
}

using MeshParams = ParamsFixture;

TEST_F(MeshParams, DefaultSetsOfSolidAndShellModels) {
  struct Case {
    int shell;
    mshGenType gen;
    float ref, bdry, poly;
    int templates, space;
  } cases[] = {{0, ALL_TRIS, 1.25f, 0.75f, 2.0f, 0, 1}, {1, ALL_QUADS, 1.0f, 0.7f, 1.8f, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shell);
    g_shell = c.shell;
    gbl_mesh_params_reset();
    // Must come before get(): reading the parameters fills in the default set, and for the solid
    // case the space then goes from 0 to 1.
    EXPECT_EQ(gblGetMeshSpace(), 0);  // never used yet
    const Got g = get();
    EXPECT_EQ(g.gen, c.gen);
    EXPECT_FLOAT_EQ(g.qt.ref_fac, c.ref);
    EXPECT_FLOAT_EQ(g.qt.bdry_fac, c.bdry);
    EXPECT_EQ(g.qt.pts_at_corners, 1);
    EXPECT_FLOAT_EQ(g.mg.quad_cutoff, 1.5f);
    EXPECT_FLOAT_EQ(g.mg.polygon_cutoff, c.poly);
    EXPECT_EQ(g.dp.major_steps, mshFalse);
    EXPECT_EQ(g.dp.qtree_construction, mshFalse);
    EXPECT_EQ(g.dp.bdry_contraction, mshFalse);
    EXPECT_EQ(g.cart, mshTrue);
    EXPECT_EQ(g.fn, &mshSurfPt);
    EXPECT_EQ(g.templates, c.templates);
    EXPECT_EQ(g.layers, 1);
    EXPECT_EQ(gblGetMeshSpace(), c.space);
  }
}

TEST_F(MeshParams, StoredValuesAndClampedLayers) {
  EXPECT_EQ(gblSetMeshParams(0, 2.25, 0.35, 0, 1), 1);
  Got g = get();
  EXPECT_EQ(g.gen, ALL_QUADS);
  EXPECT_FLOAT_EQ(g.qt.ref_fac, 2.25f);
  EXPECT_FLOAT_EQ(g.qt.bdry_fac, 0.35f);
  EXPECT_EQ(g.cart, mshFalse);
  EXPECT_EQ(g.fn, nullptr);
  EXPECT_EQ(gbl_arb_mesh()->auto_mesh, 1);
  EXPECT_EQ(gblGetMeshSpace(), 1);  // the solid defaults around the stored values
  // Each layer count is written straight into the record, so the limit to 1..3 is seen on reading:
  // 0 and -4 come back as 1, 7 as 3, and 2 stays.
  for (auto [set, want] : {std::pair{0, 1}, {2, 2}, {7, 3}, {-4, 1}}) {
    gbl_arb_mesh()->template_layers = set;
    EXPECT_EQ(get().layers, want) << set;
  }
}

}  // namespace
