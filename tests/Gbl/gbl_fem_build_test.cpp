// FE export data of meshed box models: the mesh lists of the materials,
// the cohesive surfaces and the whole build with its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Gas/gas.h"
#include "Gbl/gbl_femio.h"
#include "Red/red_geo_testing.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_hierarchy.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_mem.h"
#include "support/fem_models.h"

namespace {

// Runs the FE export steps on box models, singly and as a whole build, and checks the global
// tables they fill. The fixture resets the attribute tables around a test and diverts the message
// hook into one shared list of "level:text" strings, which the failure tests search. A model is
// made first, then given materials, a cohesive surface or boundary conditions, then exported, and
// gbl_fem_done empties the tables between builds. Attributes sit on the geometry while the export
// walks the mesh, so helpers lead from a mesh region or face to its geometry parent.
std::vector<std::string>& hook_messages() {
  static std::vector<std::string> m;
  return m;
}

class FemBuild : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    gas_init();
    gas_InitMSH();
    hook_messages().clear();
    // The hook is global, so the one in place is kept for TearDown to put back. The replacement
    // captures nothing and reaches the list through hook_messages().
    saved_hook_ = uikglobal.gbl_message;
    uikglobal.gbl_message = [](int level, const char* text) {
      hook_messages().push_back(std::to_string(level) + ":" + text);
    };
  }
  void TearDown() override {
    uikglobal.gbl_message = saved_hook_;
    // The export data is released before the attribute tables and the model it was built from are
    // reset.
    gbl_fem_done();
    gas_InitMSH();
    gas_init();
    GeoTest::TearDown();
  }

  // The GEO region a sub-domain region lies in.
  static Region* geo_region(Region* sdm) {
    // Presetting the type to MODEL means that a lookup that finds no parent region ends in null
    // below.
    sasTopEntity top = {};
    top.type = MODEL;
    sas_GetSdmRegionParentEntity(sdm, 0, &top);
    return top.type == REGION ? top.top.r : nullptr;
  }

  // The GEO face whose MSH faces all lie in the plane x = x0.
  static Face* geo_face_at_x(float x0) {
    // The walk needs the mesh model to be current. Push and pop give the caller its own model
    // back, so the loop must be left by break or by its condition and not by a return.
    redPushModel();
    red_setmodel(MSH_MODEL);
    Face* found = nullptr;
    void* first = red_g_b(FIRST, FACE);
    // red_g_b walks a ring: after the last face it can hand out the first again, so the loop also
    // stops when p is back at first.
    for (void* p = first; p && !found;) {
      auto* f = static_cast<Face*>(p);
      int nv = 0;
      red_g_nvf(f, &nv);
      // One slot at least, so that data() is usable for a face without vertices; such a face is
      // then ruled out by nv > 0.
      std::vector<Vertex*> vs(std::size_t(nv > 0 ? nv : 1));
      red_g_vflist(f, vs.data(), nv);
      bool on = nv > 0;
      for (int i = 0; i < nv; ++i) {
        float xyz[3] = {0, 0, 0};
        sas_vertex(GET_XYZ, sas_w(vs[std::size_t(i)]->a_ptr), sas_w(xyz));
        // One vertex off the plane is enough to reject the face, so a face that merely touches x =
        // x0 along an edge does not count.
        if (std::fabs(xyz[0] - x0) > 1e-6f) on = false;
      }
      if (on) {
        sasTopEntity top = {};
        top.type = MODEL;
        sas_GetMshFaceParentEntity(f, 0, &top);
        // A mesh face whose parent is not a geometry face is passed over and the walk goes on.
        if (top.type == FACE) found = top.top.f;
      }
      p = red_g_b(NEXT, FACE);
      if (p == first) break;
    }
    redPopModel();
    return found;
  }

  // Registers the surface first and then fills in the record the table holds, so the faces and the
  // material data need no second call. Returns the surface's number, or -1 when the table refuses
  // it.
  static int add_cohesive(const char* name, std::vector<Face*> faces) {
    gasCohSurf c = {};
    int num = -1;
    if (!gas_NewCohSurf(name, &c, &num)) return -1;
    cohsurfHandle* h = c.cohsurf_handle;  // the table's own record
    h->num_face = int(faces.size());
    // The record keeps this array after the call, so it cannot point into the vector passed by
    // value.
    h->faces = static_cast<Face**>(utl_calloc(unsigned(faces.size()), sizeof(Face*)));
    for (std::size_t i = 0; i < faces.size(); ++i) h->faces[i] = faces[i];
    h->mat.mat_id = 4;
    h->mat.sigma_crit = 12.5f;
    return num;
  }

  UikMessageHook saved_hook_ = nullptr;
};

// Two cubes of side 2 that meet in the plane x = 2. Each is divided 2 x 2 x 2, which gives 8
// bricks when it is meshed.
const std::vector<kt::FemBoxPlan> kTwoBoxes = {{{0, 0, 0}, {2, 2, 2}, {2, 2, 2}},
                                               {{2, 0, 0}, {4, 2, 2}, {2, 2, 2}}};

TEST_F(FemBuild, MaterialsListTheMeshesOfTheirRegions) {
  kt::FemModel F = kt::fem_meshed_boxes(kTwoBoxes, kt::FemSolid::Brick);
  ASSERT_TRUE(F.ok);
  gasMatProps alu = {};
  mpInit(&alu.mp_handle);
  gas_CopyName(alu.name, "alu");
  int alu_num = -1, steel_num = -1;
  ASSERT_TRUE(gas_AddMPs(&alu, 0, nullptr, &alu_num));
  ASSERT_TRUE(gas_GetMPFromName("steel", &steel_num));
  Region* g0 = geo_region(F.sdm[0]);
  Region* g1 = geo_region(F.sdm[1]);
  ASSERT_NE(g0, nullptr);
  ASSERT_NE(g1, nullptr);
  // The two mesh regions must have different parents, or the second SET_MATNUM below would
  // overwrite the first.
  ASSERT_NE(g0, g1);
  sas_geo_region(SET_MATNUM, sas_w(g0->a_ptr), alu_num);
  sas_geo_region(SET_MATNUM, sas_w(g1->a_ptr), steel_num);

  gbl_fem_define_materials();
  ASSERT_EQ(num_mats, 2);
  // The order of the slots is not assumed: steel is found by name and, with exactly two slots, alu
  // has the other one, 1 - 0 = 1 or 1 - 1 = 0.
  int steel_slot = std::string(mat_table[0].mat.name) == "steel" ? 0 : 1;
  int alu_slot = 1 - steel_slot;
  ASSERT_EQ(mat_table[alu_slot].num_msh, 1);
  EXPECT_EQ(mat_table[alu_slot].msh_list[0], F.mesh[0]);
  ASSERT_EQ(mat_table[steel_slot].num_msh, 1);
  EXPECT_EQ(mat_table[steel_slot].msh_list[0], F.mesh[1]);
  int mat = -1;
  ASSERT_EQ(gbl_fem_msh_mat(F.mesh[0], &mat), 1);
  EXPECT_EQ(mat, alu_slot);
  // A mesh number that is in no material's list gives 0.
  EXPECT_EQ(gbl_fem_msh_mat(F.mesh[1] + 100, &mat), 0);
}

TEST_F(FemBuild, CohesiveSurfaceHoldsTheMeshEntitiesOfItsFacesEdgesOnlyWhenQuadratic) {
  kt::FemModel F = kt::fem_meshed_boxes(kTwoBoxes, kt::FemSolid::Brick);
  ASSERT_TRUE(F.ok);
  Face* shared = geo_face_at_x(2);
  ASSERT_NE(shared, nullptr);
  add_cohesive("glue", {shared});
  // Each side of the plane x = 2 is meshed with 2 x 2 quadrilaterals: 4
  // faces, 9 vertices and 12 edges per copy of the side in the MSH model.
  struct Case {
    // A side of 2 x 2 quadrilaterals has 3 x 3 = 9 vertices and 2 x (2 x 3) = 12 edges. Edges are
    // expected in the quadratic mode 1 and not in the linear mode 0.
    int mode, vt, et, ft;
  } cases[] = {{1, 9, 12, 4}, {0, 9, 0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Drops the surfaces of the previous round, so that the count of 1 below belongs to this mode.
    gbl_fem_done();
    gbl_fem_define_cohesive(c.mode);
    ASSERT_EQ(num_cohesive_surface, 1);
    const FemCohesiveSurface& s = cohesive_surface[0];
    EXPECT_STREQ(s.name, "glue");
    EXPECT_EQ(s.mat.mat_id, 4);
    EXPECT_EQ(s.mat.sigma_crit, 12.5f);
    ASSERT_GT(s.num_ft, 0);
    ASSERT_EQ(s.num_ft % c.ft, 0);
    // The number of copies is derived from the faces, and vertices and edges must then scale
    // alike: 8 faces would mean 2 copies, hence 18 vertices and, in mode 1, 24 edges.
    int copies = s.num_ft / c.ft;
    EXPECT_EQ(s.num_vt, c.vt * copies);
    EXPECT_EQ(s.num_et, c.et * copies);
    // Every vertex of the surface lies in the plane.
    for (int b = 0; b < s.vt_table->num_buckets; ++b)
      for (_HashPtrRec* r = s.vt_table->table[b]; r; r = r->next) {
        auto* v = static_cast<Vertex*>(r->ptr);
        // The table is keyed by the vertex's own cnt, so a record's key and the vertex it points
        // to must agree.
        ASSERT_EQ(v->cnt, r->cnt);
        float xyz[3] = {0, 0, 0};
        sas_vertex(GET_XYZ, sas_w(v->a_ptr), sas_w(xyz));
        EXPECT_FLOAT_EQ(xyz[0], 2.0f);
      }
    // The normal of the plane x = 2, either way round.
    EXPECT_NEAR(std::fabs(s.normal[0]), 1.0, 1e-5);
    EXPECT_NEAR(s.normal[1], 0.0, 1e-5);
    EXPECT_NEAR(s.normal[2], 0.0, 1e-5);
  }
}

TEST_F(FemBuild, NoCohesiveSurfacesLeaveTheTableEmpty) {
  kt::FemModel F = kt::fem_meshed_boxes(kTwoBoxes, kt::FemSolid::Brick);
  ASSERT_TRUE(F.ok);
  gbl_fem_define_cohesive(1);
  EXPECT_EQ(num_cohesive_surface, 0);
  EXPECT_EQ(cohesive_surface, nullptr);
}

// ---------------------------------------------------------------------------
// The whole build

TEST_F(FemBuild, NoVolumeMeshAndNoShellFlagFailsInTheNodeStep) {
  kt::FemModel F = kt::fem_boxes({kTwoBoxes[0]});
  ASSERT_TRUE(F.ok);
  int result = -1;
  std::string out = printed([&] { result = gbl_fem_initialize(1, 0); });
  EXPECT_EQ(result, 0);
  EXPECT_NE(out.find("gbl_fem_initialize:  Invalid nodes.\n"), std::string::npos) << out;
  // The failure is reported twice: as a printed line with the function's name, and through the
  // hook at level 0 without it.
  EXPECT_NE(std::find(hook_messages().begin(), hook_messages().end(), "0:Invalid nodes"),
            hook_messages().end());
  // Nothing half-built outlives the failure.
  EXPECT_EQ(gbl_fem_initialized, -1);
  EXPECT_EQ(global_nodes, nullptr);
  EXPECT_EQ(mat_table, nullptr);
  EXPECT_EQ(vt_hash, nullptr);
  EXPECT_EQ(local_global_node, nullptr);
  // Releasing again after a failed build, even twice, must leave the state at -1.
  gbl_fem_done();
  gbl_fem_done();
  EXPECT_EQ(gbl_fem_initialized, -1);
}

TEST_F(FemBuild, TheEchoLineGoesToTheEchoFileOrNowhere) {
  kt::FemModel F = kt::fem_boxes({kTwoBoxes[0]});
  ASSERT_TRUE(F.ok);
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  echo_file = f;
  std::string out = printed([&] { EXPECT_EQ(gbl_fem_initialize(1, 0), 0); });
  // Must be cleared before the file is closed, or the next build would write to a closed stream.
  echo_file = nullptr;
  std::rewind(f);
  std::string file;
  for (int ch; (ch = std::fgetc(f)) != EOF;) file += char(ch);
  std::fclose(f);
  EXPECT_NE(file.find("gbl_fem_initialize:  Invalid nodes.\n"), std::string::npos) << file;
  EXPECT_EQ(out.find("Invalid nodes"), std::string::npos) << out;

  // With no echo file the line would go to the captured output; print_echo at 0 silences it there
  // too. The flag is global, so it is set back to 1 straight after the call.
  print_echo = 0;
  out = printed([&] { EXPECT_EQ(gbl_fem_initialize(1, 0), 0); });
  print_echo = 1;
  EXPECT_EQ(out.find("Invalid nodes"), std::string::npos) << out;
}

TEST_F(FemBuild, TwoUnmeshedRegionsWithTheShellFlagAreRefused) {
  kt::FemModel F = kt::fem_boxes(kTwoBoxes);
  ASSERT_TRUE(F.ok);
  int result = -1;
  // The second argument is the shell flag. It lets a region without a volume mesh be exported as a
  // shell, but only one such region can be handled.
  std::string out = printed([&] { result = gbl_fem_initialize(1, 1); });
  EXPECT_EQ(result, 0);
  EXPECT_NE(out.find("gbl_fem_initialize: more than one shell region.\n"), std::string::npos)
      << out;
  EXPECT_NE(std::find(hook_messages().begin(), hook_messages().end(),
                      "0:Not able to handle more than one shell region"),
            hook_messages().end());
  EXPECT_EQ(gbl_fem_initialized, -1);
  EXPECT_EQ(shell_nodes, nullptr);
}

TEST_F(FemBuild, ABuildNumbersTheMeshModelAndIsReplacedByTheNext) {
  kt::FemModel F = kt::fem_meshed_boxes({{{0, 0, 0}, {2, 2, 2}, {2, 2, 2}}}, kt::FemSolid::Brick);
  ASSERT_TRUE(F.ok);
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  EXPECT_EQ(gbl_fem_initialized, 1);
  // The 2 x 2 x 2 grid has 3 x 3 x 3 = 27 vertices and 3 x (2 x 3 x 3) = 54 edges. The quadratic
  // build puts a node on each of them, 81 in all, while the linear build further down has just the
  // 27.
  EXPECT_EQ(gbl_fem_num_nodes(), 81);
  EXPECT_EQ(num_elems, 8);
  EXPECT_EQ(num_mats, 1);
  int mat = -1;
  EXPECT_EQ(gbl_fem_msh_mat(F.mesh[0], &mat), 1);
  EXPECT_EQ(mat, 0);

  // Vertices are numbered 0, 1, ... in walking order, then the edges.
  redPushModel();
  red_setmodel(MSH_MODEL);
  int nv = 0, ne = 0, nf = 0;
  // Filled in walking order, so index i is the i-th entity visited, which the numbering checks
  // below rely on.
  std::vector<int> vnums, enums, fnums;
  void* first = red_g_b(FIRST, VERTEX);
  for (void* p = first; p;) {
    vnums.push_back(int(sas_msh_vertex(GET_NODE_NUM, sas_w(static_cast<Vertex*>(p)->a_ptr))));
    ++nv;
    p = red_g_b(NEXT, VERTEX);
    if (p == first) break;
  }
  first = red_g_b(FIRST, EDGE);
  for (void* p = first; p;) {
    enums.push_back(int(sas_msh_edge(GET_NODE_NUM, sas_w(static_cast<Edge*>(p)->a_ptr))));
    ++ne;
    p = red_g_b(NEXT, EDGE);
    if (p == first) break;
  }
  first = red_g_b(FIRST, FACE);
  for (void* p = first; p;) {
    fnums.push_back(int(sas_msh_face(GET_BEMELEM_NUM, sas_w(static_cast<Face*>(p)->a_ptr))));
    ++nf;
    p = red_g_b(NEXT, FACE);
    if (p == first) break;
  }
  redPopModel();
  ASSERT_GT(nv, 0);
  for (int i = 0; i < nv; ++i) EXPECT_EQ(vnums[std::size_t(i)], i);
  // Edges go on where the vertices stop, so the first edge has number nv. Faces have a separate
  // count that starts at 0.
  for (int i = 0; i < ne; ++i) EXPECT_EQ(enums[std::size_t(i)], nv + i);
  for (int i = 0; i < nf; ++i) EXPECT_EQ(fnums[std::size_t(i)], i);
  EXPECT_EQ(vt_hash->cur_num, nv);
  EXPECT_EQ(et_hash->cur_num, ne);

  // Linear now: the earlier build goes first.
  ASSERT_EQ(gbl_fem_initialize(0, 0), 1);
  // 0 here means that a linear build is present; the state without a build is -1.
  EXPECT_EQ(gbl_fem_initialized, 0);
  EXPECT_EQ(gbl_fem_num_nodes(), 27);
  gbl_fem_done();
  EXPECT_EQ(gbl_fem_num_nodes(), 0);
  EXPECT_EQ(elem_table, nullptr);
  EXPECT_EQ(face_table, nullptr);
  EXPECT_EQ(edge_table, nullptr);
  gbl_fem_done();
}

TEST_F(FemBuild, BoundaryConditionNumbersComeFromTheGeometryParents) {
  kt::FemModel F = kt::fem_meshed_boxes({{{0, 0, 0}, {2, 2, 2}, {2, 2, 2}}}, kt::FemSolid::Brick);
  ASSERT_TRUE(F.ok);
  Face* side = geo_face_at_x(2);
  ASSERT_NE(side, nullptr);
  sas_geo_face(ADD_BC, sas_w(side->a_ptr), 6);
  sas_geo_face(ADD_BC, sas_w(side->a_ptr), 8);
  struct Case {
    // The side carries two conditions, 6 and 8. Mode 1 is expected to report 6 on its faces, and
    // mode 3 to report none of them, which is -1.
    int mode, want_bc;
  } cases[] = {{1, 6}, {3, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(gbl_fem_initialize(c.mode, 0), 1);
    int on_side = 0;
    for (int i = 0; i < num_faces; ++i) {
      const FemFace& f = face_table[i];
      if (f.parent == side) {
        ++on_side;
        EXPECT_EQ(f.bc_num, c.want_bc);
      } else if (c.mode == 1) {
        EXPECT_EQ(f.bc_num, -1);
      }
    }
    // The side is meshed 2 x 2, so four faces must name it as parent. Without this count the loop
    // would also pass if it had met none.
    EXPECT_EQ(on_side, 4);
    for (int i = 0; i < num_global_nodes; ++i)
      if (c.mode == 1) {
        // The conditions were put on the face alone, so they must not spread to its nodes.
        EXPECT_EQ(global_nodes[i].bc_num, -1);
      }
  }
}


TEST_F(FemBuild, OneUnmeshedRegionWithTheShellFlagBuildsAShellOnlyDataSet) {
  kt::FemModel F = kt::fem_boxes({kTwoBoxes[0]});
  ASSERT_TRUE(F.ok);
  int result = -1;
  std::string out = printed([&] { result = gbl_fem_initialize(1, 1); });
  ASSERT_EQ(result, 1) << out;
  EXPECT_EQ(gbl_fem_initialized, 1);
  EXPECT_GT(num_shell_nodes, 0);
  EXPECT_EQ(num_shell_elems, 24);  // the box's six sides, 2 x 2 each
  // With no volume mesh the shell nodes are the whole node table.
  EXPECT_EQ(num_global_nodes, num_shell_nodes);
  EXPECT_EQ(num_elems, 0);
  for (int i = 0; i < num_shell_elems; ++i) EXPECT_EQ(shell_elems[i].type, 6);  // SurfQuad2I
  gbl_fem_done();
  EXPECT_EQ(shell_nodes, nullptr);
  EXPECT_EQ(shell_elems, nullptr);
}


TEST_F(FemBuild, AnElementOfNoKnownShapeFailsInTheElementStep) {
  kt::FemModel F = kt::fem_meshed_boxes({{{0, 0, 0}, {2, 2, 2}, {2, 2, 2}}}, kt::FemSolid::Brick);
  ASSERT_TRUE(F.ok);
  mshMesh3dHandle mesh = nullptr;
  ASSERT_TRUE(gas_GetMSH(F.mesh[0], &mesh));
  // The handle leads to the mesh the build reads, so this breaks one brick in place. The node step
  // still succeeds and the element step fails, which is why the node table is checked for release
  // as well.
  mesh->con_elems[3].num_nodes = 7;
  int result = -1;
  std::string out = printed([&] { result = gbl_fem_initialize(0, 0); });
  EXPECT_EQ(result, 0);
  EXPECT_NE(out.find("gbl_fem_initialize:  Invalid elements.\n"), std::string::npos) << out;
  EXPECT_NE(std::find(hook_messages().begin(), hook_messages().end(), "0:Invalid elements"),
            hook_messages().end());
  EXPECT_EQ(gbl_fem_initialized, -1);
  EXPECT_EQ(global_nodes, nullptr);
  EXPECT_EQ(elem_table, nullptr);
  // Mended, the same model builds.
  mesh->con_elems[3].num_nodes = 8;
  EXPECT_EQ(gbl_fem_initialize(0, 0), 1);
  EXPECT_EQ(num_elems, 8);
}

}  // namespace
