// Surface meshing settings, the parameter record and its dialog,
// automatic meshing with and without its question, the quality measures,
// statistics and highlights of the surface mesh, and the correction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Dgb/dgb.h"
#include "Dgb/dgb_arbmesh.h"
#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_message.h"
#include "Gbl/gbl_map.h"
#include "Gbl/gbl_menurec.h"
#include "Gbl/gbl_meshparm.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_mshsurf.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_testing.h"
#include "Men/uik_frames.h"
#include "Msh/msh_face.h"
#include "Msh/msh_surf.h"
#include "Red/red_addmanif.h"
#include "Red/red_delmanif.h"
#include "Red/red_ops.h"
#include "Red/red_subdiv.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Ugn/ugn_filebox.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "support/crack_blocks_ait.h"
#include "support/echo_state.h"
#include "support/mesh_check.h"
#include "support/msh_models.h"
#include "support/red_fixtures.h"
#include "support/red_meshbuild.h"
#include "support/tmpdir.h"

namespace {

int state(int msg) { return gbl_kalvcurr(msg, 0, 0); }

std::vector<std::string> lines_now() {
  std::vector<std::string> out;
  for (const char* const* l = gbl_msh_status_lines(); *l != nullptr; ++l) out.emplace_back(*l);
  return out;
}

// The sub-region faces whose subdivision face is meshed.
int msh_face_count() {
  redPushModel();
  red_setmodel(SRG_MODEL);
  int n = 0;
  if (curr_model != nullptr && curr_model->mf_ptr != nullptr) {
    Face* f = curr_model->mf_ptr;
    do {
      auto* sdv = reinterpret_cast<Face*>(sas_srg_face(GET_S_V_PTR, sas_w(f->a_ptr)));
      if (sdv != nullptr && sas_sdv_face(TST_MESH_FLAG, sas_w(sdv->a_ptr)) != 0) ++n;
      f = f->f_next;
    } while (f != nullptr && f != curr_model->mf_ptr);
  }
  redPopModel();
  return n;
}

// ---------------------------------------------------------------------------
// Settings and the parameter record on a fresh program

using MeshSettings = kt::GblTest;

TEST_F(MeshSettings, ElementTypeAndDiagonalChoicesAndTheirStatusLines) {
  EXPECT_EQ(state(GET_ELEM_TYPE), 3);  // the reset's quadrilaterals
  EXPECT_EQ(lines_now(), (std::vector<std::string>{"Element type for surface meshing:",
                                                   "   4-noded quads    ", "   ", "   ", "   "}));
  gbl_set_elemtype(0);
  EXPECT_EQ(state(GET_ELEM_TYPE), 2);
  const struct {
    int choice;
    int stored;
    const char* line;
  } diag[] = {{0, 1, "   Right"}, {1, 2, "   Left"}, {2, 3, "   Union Jack"}, {3, 4, "   Optimum"}};
  for (const auto& c : diag) {
    SCOPED_TRACE(c.choice);
    gbl_set_diagopt(c.choice);
    EXPECT_EQ(state(GET_DIAG_OPT), c.stored);
    EXPECT_EQ(lines_now(),
              (std::vector<std::string>{"Element type for surface meshing:",
                                        "   3-noded triangles", "Diagonal option for bi-linear ",
                                        "mapping with triangular elements:", c.line}));
  }
  // Out-of-range choices (the sub-lists' Cancel) change nothing.
  gbl_set_diagopt(2);
  gbl_set_elemtype(2);
  gbl_set_diagopt(4);
  gbl_set_diagopt(-1);
  EXPECT_EQ(state(GET_ELEM_TYPE), 2);
  EXPECT_EQ(state(GET_DIAG_OPT), 3);
  EXPECT_EQ(gbl_get_elemtype(), 0);
  gbl_set_elemtype(1);
  EXPECT_EQ(gbl_get_elemtype(), 1);
  EXPECT_EQ(lines_now()[1], "   4-noded quads    ");
}

struct FreshParams : kt::GblTest {
  void SetUp() override {
    kt::GblTest::SetUp();
    gbl_mesh_params_reset();
  }
  void TearDown() override {
    gbl_mesh_params_reset();
    DgbAnswerClear();
    kt::GblTest::TearDown();
  }
  void read_box() {
    UgnSetFileBoxName(dir.write("box.dat", kt::box_geometry(1, 1, 1)).c_str());
    ASSERT_EQ(gbl_read_geom(), 1);
  }
  static int get_layers() { return GblMeshParamSet().layers; }
  kt::TempDir dir;
};

TEST_F(FreshParams, ClosedSolidTakesTheSolidDefaultsOnFirstRead) {
  read_box();
  gbl_kalvcurr(SET_SHELL_TOPOLOGY, 0, 0);  // as an open model would have left it
  EXPECT_EQ(gblGetMeshSpace(), 0);
  get_layers();
  EXPECT_EQ(state(TST_SHELL_TOPOLOGY), 0);
  EXPECT_EQ(gblGetMeshSpace(), 1);
  const DgbArbMesh* p = gbl_arb_mesh();
  EXPECT_EQ(p->all_tris, 1);
  EXPECT_FLOAT_EQ(p->ref_factor, 1.25f);
  EXPECT_EQ(p->tip_templates, 0);
  for (auto [set, handed] : {std::pair{0, 1}, {5, 3}}) {
    gbl_arb_mesh()->template_layers = set;
    EXPECT_EQ(get_layers(), handed);
    EXPECT_EQ(gbl_arb_mesh()->template_layers, handed);  // stored back
  }
}

TEST_F(FreshParams, SettersApplyOnAFreshRecordAndTheSpaceIsStored) {
  gblSetMeshParams(1, 1.3, 0.8, 0, 1);
  get_layers();
  EXPECT_FLOAT_EQ(gbl_arb_mesh()->ref_factor, 1.3f);
  EXPECT_FLOAT_EQ(gbl_arb_mesh()->bdry_factor, 0.8f);
  EXPECT_EQ(gbl_auto_mesh_flag(), 1);
  gblSetMeshSpace(0);
  EXPECT_EQ(gblGetMeshSpace(), 0);
  gblSetMeshSpace(7);
  EXPECT_EQ(gblGetMeshSpace(), 1);
  gblSetMeshSurfSize(12);
  EXPECT_EQ(gblGetMeshSurfSize(), 12);
}

TEST_F(FreshParams, ParameterDialogStoresOnAcceptAndKeepsTheRecordOnCancel) {
  batch_run = 0;
  DgbArbMesh want{0, 2.5f, 0.5f, 0, 1.25f, 1.75f, 0, 1, 2, 0, 0};
  DgbSetArbMeshAnswer(1, &want);
  EXPECT_EQ(gbl_msh_DgbSetParams(), 1);
  const DgbArbMesh* p = gbl_arb_mesh();
  EXPECT_EQ(p->all_tris, 0);
  EXPECT_FLOAT_EQ(p->ref_factor, 2.5f);
  EXPECT_FLOAT_EQ(p->bdry_factor, 0.5f);
  EXPECT_EQ(p->at_corners, 0);
  EXPECT_FLOAT_EQ(p->quad_cutoff, 1.25f);
  EXPECT_FLOAT_EQ(p->polygon_cutoff, 1.75f);
  EXPECT_EQ(p->angle_in_cart, 0);
  EXPECT_EQ(p->tip_templates, 1);
  EXPECT_EQ(p->template_layers, 2);
  EXPECT_EQ(p->planar_space, 0);
  DgbArbMesh other{1, 9.0f, 9.0f, 1, 9.0f, 9.0f, 1, 0, 3, 1, 0};
  DgbSetArbMeshAnswer(0, &other);
  EXPECT_EQ(gbl_msh_DgbSetParams(), 0);
  EXPECT_FLOAT_EQ(gbl_arb_mesh()->ref_factor, 2.5f);
  EXPECT_EQ(gbl_arb_mesh()->template_layers, 2);
}

// ---------------------------------------------------------------------------
// Automatic meshing

TEST_F(FreshParams, AutomaticMeshingAsksOutsideBatchRunsUntilTheFlagIsSet) {
  read_box();
  const int unmeshed = msh_face_count();  // the box's own faces
  const int asked = DgbMessageCount();
  gbl_msh_auto();  // batch run: no question
  EXPECT_EQ(DgbMessageCount(), asked);
  const int meshed = msh_face_count();
  EXPECT_GT(meshed, unmeshed);

  // Interactive: Cancel meshes nothing; Ok meshes (already meshed here).
  batch_run = 0;
  DgbSetMessageAnswer(1);
  gbl_msh_automatic(0);
  EXPECT_EQ(DgbMessageCount(), asked + 1);
  EXPECT_STREQ(DgbMessageLastText(), " Automatically Mesh All UnMeshed Faces ?");
  EXPECT_EQ(msh_face_count(), meshed);

  // After a setter with the flag no question is asked any more.
  gblSetMeshParams(1, 1.25, 0.75, 1, 1);
  gbl_msh_auto_retain();
  EXPECT_EQ(DgbMessageCount(), asked + 1);
  EXPECT_EQ(msh_face_count(), meshed);
}

TEST_F(FreshParams, CancelledQuestionLeavesTheModelUnmeshed) {
  read_box();
  const int unmeshed = msh_face_count();
  batch_run = 0;
  DgbSetMessageAnswer(1);
  gbl_msh_auto();
  EXPECT_EQ(msh_face_count(), unmeshed);
  DgbSetMessageAnswer(0);
  gbl_msh_auto();
  EXPECT_GT(msh_face_count(), unmeshed);
}

// ---------------------------------------------------------------------------
// Measures on hand-built meshes

// A regular hexagon of unit side on every level, its mesh six equilateral
// triangles around the centre (mesh point 6).
kt::MbModel hexagon_mesh() {
  kt::MbPiecePlan hex;
  for (int k = 0; k < 6; ++k)
    hex.pts.push_back({float(std::cos(M_PI / 3 * k)), float(std::sin(M_PI / 3 * k)), 0});
  hex.faces = {{0, 1, 2, 3, 4, 5}};
  kt::MbPiecePlan mesh = hex;
  mesh.pts.push_back({0, 0, 0});
  mesh.faces.clear();
  for (int k = 0; k < 6; ++k) mesh.faces.push_back({6, k, (k + 1) % 6});
  return kt::mb_build({{{hex}, {hex}, {hex}, {hex}, {mesh}}});
}

void move(Vertex* v, float x, float y, float z) {
  float xyz[3] = {x, y, z};
  red_sas_vertex(SET_XYZ, v->a_ptr, xyz);
}

struct MeshQuality : kt::GblModelTest {
  void TearDown() override {
    OffHilighting();
    kt::GblModelTest::TearDown();
  }
  static std::string quality_output(int display_flag) {
    kt::EchoState keep;
    print_echo = 0;
    utl_free(utl_malloc(8));
    print_echo = 1;
    testing::internal::CaptureStdout();
    gbl_msh_quality(display_flag, 80.0f);
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(MeshQuality, StatisticsUseTheSampleDeviationAndRefuseFewerThanTwoValues) {
  float avg = -1, sd = -1, rsd = -1, mn = -1, mx = -1;
  const float one[] = {3.0f};
  EXPECT_EQ(gbl_msh_stats(one, 1, &avg, &sd, &rsd, &mn, &mx), 0);
  EXPECT_EQ(avg, -1.0f);
  EXPECT_EQ(mx, -1.0f);
  const float four[] = {1.0f, 2.0f, 3.0f, 6.0f};
  ASSERT_EQ(gbl_msh_stats(four, 4, &avg, &sd, &rsd, &mn, &mx), 1);
  EXPECT_FLOAT_EQ(avg, 3.0f);
  EXPECT_FLOAT_EQ(sd, std::sqrt(14.0f / 3.0f));  // n - 1
  EXPECT_FLOAT_EQ(rsd, std::sqrt(14.0f / 3.0f) / 3.0f * 100.0f);
  EXPECT_FLOAT_EQ(mn, 1.0f);
  EXPECT_FLOAT_EQ(mx, 6.0f);
}

TEST_F(MeshQuality, TriangleMeasuresOfEquilateralRightAndQuadrilateralFaces) {
  ASSERT_TRUE(kt::mb_quads2x2().ok);
  red_setmodel(MSH_MODEL);
  Face* quad = curr_model->mf_ptr;
  int n = 0;
  red_g_nvf(quad, &n);
  ASSERT_EQ(n, 4);
  std::vector<Vertex*> vs(4);
  red_g_vflist(quad, vs.data(), 4);
  const struct {
    int nv;
    float aspect;
  } cases[] = {{3, float(1.0 + std::sqrt(2.0))}, {4, 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nv);
    float len[4] = {}, area = 0, aspect = 0;
    EXPECT_EQ(gbl_msh_tri_area(vs.data(), c.nv, len, &area, &aspect), 1);
    EXPECT_FLOAT_EQ(area, 1.0f);  // twice the half square
    EXPECT_NEAR(aspect, c.aspect, 1e-5);
    EXPECT_FLOAT_EQ(len[0], 1.0f);
    EXPECT_FLOAT_EQ(len[c.nv - 1], c.nv == 3 ? float(std::sqrt(2.0)) : 1.0f);
  }
}

TEST_F(MeshQuality, EquilateralMeshPrintsItsStatisticsAndHighlightsNothing) {
  ASSERT_TRUE(hexagon_mesh().ok);
  Vertex* any = curr_model->mv_ptr;
  float len[3], area = 0, aspect = 0;
  Face* f = nullptr;
  red_g_fv(any, FIRST, &f);
  std::vector<Vertex*> vs(3);
  red_g_vflist(f, vs.data(), 3);
  gbl_msh_tri_area(vs.data(), 3, len, &area, &aspect);
  EXPECT_NEAR(aspect, 2.0f, 1e-5);

  char a[32];
  std::snprintf(a, sizeof a, "%f", area);
  const std::string want = std::string("\nSurface Mesh Statistics:\n\n") +
                            "minimum mesh edge length = 1.000000 \n"
                            "maximum mesh edge length = 1.000000 \n"
                            "avgerage mesh edge length = 1.000000 \n"
                            "standard deviation = 0.000000 \n"
                            "relative standard deviation = 0.000000 \n\n" +
                            "minimum triangle face area = " + a + " \n" +
                            "maximum triangle face area = " + a + " \n" +
                            "avgerage triangle face area = " + a + " \n" +
                            "standard deviation = 0.000000 \n"
                            "relative standard deviation = 0.000000 \n\n"
                            "minimum triangle face aspect ratio = 2.000000 \n"
                            "maximum triangle face aspect ratio = 2.000000 \n"
                            "avgerage triangle face aspect ratio = 2.000000 \n"
                            "standard deviation = 0.000000 \n"
                            "relative standard deviation = 0.000000 \n\n";
  EXPECT_EQ(quality_output(1), want);
  EXPECT_TRUE(gbl_msh_poor_vertices().empty());
  EXPECT_EQ(quality_output(0), "");  // statistics only when displayed
}

TEST_F(MeshQuality, FoldInsideAFaceIsPoorOnlyWithTheFoldTest) {
  kt::MbModel m = hexagon_mesh();
  ASSERT_TRUE(m.ok);
  Vertex* centre = m.lv[4].pieces[0].v[6];
  Face* srg = m.lv[2].pieces[0].f[0];
  red_setmodel(MSH_MODEL);
  move(centre, 0, 0, 0.35f);  // neighbouring triangles fold by about 21 degrees

  int nf = -1;
  Face** faces = nullptr;
  EXPECT_EQ(gbl_msh_quality_about_vt(80.0f, centre, &nf, &faces, srg), 1);
  EXPECT_EQ(nf, 6);
  utl_free(faces);
  EXPECT_EQ(gbl_msh_quality_about_vt(80.0f, centre, &nf, &faces, nullptr), 0);
  EXPECT_EQ(nf, 0);
  ASSERT_NE(faces, nullptr);  // the faces around are handed out either way
  EXPECT_NE(faces[5], nullptr);
  utl_free(faces);

  quality_output(1);
  EXPECT_TRUE(gbl_msh_poor_vertices().empty());  // no fold test in the whole-model run
  VtxPnt pick{centre, MSH, 0, 0, 0.35f};
  EXPECT_EQ(gbl_msh_quality_at_vt(&pick), 1);
  EXPECT_EQ(gbl_msh_poor_vertices(), std::vector<Vertex*>{centre});
}

TEST_F(MeshQuality, UnevenFacesMakeAVertexPoorAndGiveCorrectionPoints) {
  kt::MbModel m = hexagon_mesh();
  ASSERT_TRUE(m.ok);
  Vertex* centre = m.lv[4].pieces[0].v[6];
  Face* srg = m.lv[2].pieces[0].f[0];
  red_setmodel(MSH_MODEL);
  move(centre, 0.8f, 0.1f, 0);  // some triangles shrink to slivers

  int nf = 0;
  Face** faces = nullptr;
  EXPECT_EQ(gbl_msh_quality_about_vt(20.0f, centre, &nf, &faces, srg), 0);
  ASSERT_EQ(nf, 6);
  int np = 0;
  Map_pnt* pts = nullptr;
  gbl_msh_pt_on_face(srg, nf, faces, &np, &pts);
  EXPECT_GE(np, 1);
  for (int i = 0; i < np; ++i) EXPECT_EQ(pts[i].face, nullptr);
  utl_free(pts);
  gbl_msh_pts_on_faces(srg, nf, faces, &np, &pts);
  EXPECT_EQ(np, 24);
  EXPECT_EQ(pts[0].face, faces[0]);
  utl_free(pts);
  std::vector<Map_pnt> all(static_cast<size_t>(nf));
  EXPECT_EQ(gbl_msh_pt_all_face(srg, nf, faces, all.data()), 1);
  for (const Map_pnt& p : all) EXPECT_NE(p.face, nullptr);
  // Faces of another sub-region face give nothing.
  gbl_msh_pt_on_face(nullptr, nf, faces, &np, &pts);
  EXPECT_EQ(np, 0);
  utl_free(pts);
  utl_free(faces);

  quality_output(0);
  EXPECT_FALSE(gbl_msh_poor_vertices().empty());
}

TEST_F(MeshQuality, VertexListsOfAFace) {
  kt::MbModel m = hexagon_mesh();
  ASSERT_TRUE(m.ok);
  Face* srg = m.lv[2].pieces[0].f[0];
  int n = 0;
  Vertex** vts = nullptr;
  gbl_msh_interior_vts_on_face(srg, &n, &vts);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(vts[0], m.lv[4].pieces[0].v[6]);
  utl_free(vts);
  gbl_msh_bdry_vts_on_face(srg, &n, &vts);
  EXPECT_EQ(n, 6);
  utl_free(vts);
  EXPECT_FLOAT_EQ(gbl_msh_quality_one_face(srg), 0.0f);
  gbl_msh_interior_vts_on_face(nullptr, &n, &vts);
  EXPECT_EQ(n, 0);
  utl_free(vts);
}

TEST_F(MeshQuality, AutomaticCorrectionAsksNothingAndTheQuestionCanCancel) {
  ASSERT_TRUE(hexagon_mesh().ok);
  const int asked = DgbMessageCount();
  EXPECT_EQ(gbl_msh_correct(1), 1);
  EXPECT_EQ(DgbMessageCount(), asked);
  batch_run = 0;
  DgbSetMessageAnswer(1);
  EXPECT_EQ(gbl_msh_auto_correct(), 0);
  EXPECT_STREQ(DgbMessageLastText(), " Automatically Adjust Mesh Quality ?");
  batch_run = 1;
}

// An unstructured mesh of the unit square with one interior vertex pulled
// almost onto another: the correction remeshes the face, keeping it meshed as
// an unstructured face, either with the new points or through the old
// interior vertices less the first (the face point).
TEST_F(MeshQuality, CorrectionRemeshesAPoorUnstructuredFace) {
  kt::MshFace sq = kt::msh_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {6, 6, 6, 6});
  ASSERT_TRUE(sq.ok);
  red_setmodel(SRG_MODEL);
  msh_set_face_context(sq.srg);
  ASSERT_EQ(msh_auto_arbitrary(sq.srg, c_tol), 1);
  ASSERT_EQ(sas_srg_face(GET_MESH_CLASS, sas_w(sq.srg->a_ptr)), 5);
  int n0 = 0;
  Vertex** vts = nullptr;
  gbl_msh_interior_vts_on_face(sq.srg, &n0, &vts);
  ASSERT_GE(n0, 2);
  GeoPoint a{}, b{};
  red_setmodel(MSH_MODEL);
  red_vertex_xyz(vts[0], &a);
  red_vertex_xyz(vts[1], &b);
  move(vts[0], a.x + 0.97f * (b.x - a.x), a.y + 0.97f * (b.y - a.y), 0);
  int nf = 0;
  Face** around = nullptr;
  gbl_msh_quality_about_vt(gbl_msh_rsd_cutoff(), vts[0], &nf, &around, sq.srg);
  utl_free(around);
  ASSERT_GT(nf, 0);  // the pulled vertex is poor
  utl_free(vts);

  const float before_ref = gbl_arb_mesh()->ref_factor;
  gbl_msh_correct_one(sq.srg);
  EXPECT_FLOAT_EQ(gbl_arb_mesh()->ref_factor, before_ref);  // put back
  EXPECT_EQ(sas_srg_face(GET_MESH_CLASS, sas_w(sq.srg->a_ptr)), 5);
  int n1 = 0;
  gbl_msh_interior_vts_on_face(sq.srg, &n1, &vts);
  utl_free(vts);
  EXPECT_GT(n1, 0);
  EXPECT_NE(n1, n0);  // new points, or the old ones less the face point
  gbl_msh_correct(1);
  EXPECT_FLOAT_EQ(gbl_arb_mesh()->ref_factor, before_ref);
}

// ---------------------------------------------------------------------------
// The correction's outcomes

// The number of interior mesh vertices of a sub-region face.
int interior_count(Face* f_srg) {
  int n = 0;
  Vertex** vts = nullptr;
  gbl_msh_interior_vts_on_face(f_srg, &n, &vts);
  utl_free(vts);
  return n;
}

// Stores a relative standard deviation cutoff through its dialog (the
// statistics it prints are dropped, its highlight removed).
void set_cutoff(float value) {
  const int keep = batch_run;
  batch_run = 0;
  DgbSetFloatValueAnswer(1, value);
  {
    kt::EchoState echo;
    print_echo = 0;
    utl_free(utl_malloc(8));
    print_echo = 1;
    testing::internal::CaptureStdout();
    gbl_msh_hilite_quality();
    testing::internal::GetCapturedStdout();
  }
  OffHilighting();
  batch_run = keep;
}

// A cutoff below every deviation: every vertex with a face around it is poor.
constexpr float kEveryVertexPoor = -1.0f;

struct MeshCorrection : MeshQuality {
  void SetUp() override {
    MeshQuality::SetUp();
    gbl_mesh_params_reset();
  }
  void TearDown() override {
    set_cutoff(80.0f);
    gbl_mesh_params_reset();
    DgbAnswerClear();
    MeshQuality::TearDown();
  }
};

// The unit square cut into 4 x 4 equal squares, the grid's nine inner
// points its only interior points. With every vertex poor the boundary
// faces gain their centroids, which leaves a mesh of uneven triangles,
// worse than the grid's; the correction then meshes the
// face again through the old interior vertices, the first of them serving
// only to pick the face.
TEST_F(MeshCorrection, WorseningRemeshEndsWithTheOldInteriorVerticesLessTheFirst) {
  kt::MshFace sq = kt::msh_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {4, 4, 4, 4});
  ASSERT_TRUE(sq.ok);
  gblSetMeshParams(1, 1.25, 0.75, 1, 1);
  gblSetMeshSpace(0);
  std::vector<Map_pnt> pts(1);
  ASSERT_EQ(gbl_mappt_face(SRG, sq.srg, &pts[0]), 1);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      GeoPoint at{0.25f * float(i), 0.25f * float(j), 0.0f};
      float tol = 1e-3f;
      Map_pnt m{};
      ASSERT_EQ(gbl_i_clstpt_face(SRG, &tol, sq.srg, &at, &m, 0), 1);
      pts.push_back(m);
    }
  gblPtCollection grid{int(pts.size()), pts.data()};
  ASSERT_EQ(gbl_msh_useronly_ArbReg(&grid), 1);
  ASSERT_EQ(interior_count(sq.srg), 9);

  set_cutoff(kEveryVertexPoor);
  const float ref = gbl_arb_mesh()->ref_factor, bdry = gbl_arb_mesh()->bdry_factor;
  gbl_msh_correct_one(sq.srg);
  EXPECT_EQ(interior_count(sq.srg), 8);
  EXPECT_EQ(sas_srg_face(GET_MESH_CLASS, sas_w(sq.srg->a_ptr)), 5);
  EXPECT_FLOAT_EQ(gbl_arb_mesh()->ref_factor, ref);
  EXPECT_FLOAT_EQ(gbl_arb_mesh()->bdry_factor, bdry);
}

// Three quarters of a cylinder as one B-spline face: its projection onto
// its least-squares plane folds over, so planar meshing fails and the face
// is meshed in its parameter space with points of its own.
TEST_F(MeshCorrection, FoldedProjectionFallsBackToParameterSpace) {
  constexpr int kAround = 8;
  std::vector<GeoPoint> net;
  for (int j = 0; j <= 1; ++j)
    for (int i = 0; i <= kAround; ++i) {
      const double a = (-135.0 + 270.0 * i / kAround) * M_PI / 180.0;
      net.push_back({float(std::cos(a)), float(std::sin(a)), 2.0f * float(j)});
    }
  auto at = [&](int i, int j) { return net[size_t(j * (kAround + 1) + i)]; };
  std::vector<GeoPoint> corners = {at(0, 0), at(0, 1), at(kAround, 1), at(kAround, 0)};
  Tplgy_pts vts{4, &corners[0].x};
  Intrp_pts pts{kAround, 1, &net[0].x};
  Face* geo = nullptr;
  ASSERT_EQ(red_a_gextf(1e-4, BSPL_FACE, &vts, &pts, &geo), 1);
  Face* srg = kt::red_child(kt::red_child(geo, 0), 1);
  ASSERT_NE(srg, nullptr);
  float one = 1.0f;
  for (Edge* e : kt::red_level_edges(SRG)) {
    red_setmodel(SRG_MODEL);
    ASSERT_EQ(red_sdv_ve(e, 8, &one, 0), 1);
  }
  gblSetMeshParams(1, 1.25, 0.75, 1, 1);
  gblSetMeshSpace(1);

  static std::vector<std::string> shown;
  shown.clear();
  const UikMessageHook keep = uikglobal.gbl_message;
  uikglobal.gbl_message = [](int, const char* t) { shown.emplace_back(t); };
  std::vector<Map_pnt> face(1);
  ASSERT_EQ(gbl_mappt_face(SRG, srg, &face[0]), 1);
  gblPtCollection col{1, face.data()};
  std::string out;
  int r = -1;
  {
    kt::EchoState echo;
    print_echo = 0;
    utl_free(utl_malloc(8));
    print_echo = 1;
    testing::internal::CaptureStdout();
    r = gbl_msh_auto_ArbReg(&col);
    out = testing::internal::GetCapturedStdout();
  }
  uikglobal.gbl_message = keep;
  static const char kFailed[] = "Meshing failed in planar space; now using parametric space";
  EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string(kFailed)), 1);
  EXPECT_NE(out.find(std::string(kFailed) + "\n"), std::string::npos) << out;
  EXPECT_EQ(r, 1);
  EXPECT_EQ(sas_srg_face(GET_MESH_CLASS, sas_w(srg->a_ptr)), 5);
  EXPECT_GT(interior_count(srg), 0) << "points generated inside";
}

// A penny crack in a block, every sub-region edge split in four (the
// edges of the crack's second side through their first-side mates, so
// both sides alike), then meshed without a mapping: the first crack face
// of the first side and every face off the crack.
class CrackCorrection : public testing::Test {
 protected:
  void SetUp() override {
    kt::crk_program_init();
    gbl_mesh_params_reset();
  }
  void TearDown() override {
    set_cutoff(80.0f);
    batch_run = 1;
    gbl_mesh_params_reset();
    DgbAnswerClear();
    kt::crk_program_clear();
  }
  // The coordinates of a face's interior mesh vertices, in mesh order.
  static std::vector<float> interior_xyz(Face* f_srg) {
    int n = 0;
    Vertex** vts = nullptr;
    gbl_msh_interior_vts_on_face(f_srg, &n, &vts);
    std::vector<float> out;
    redPushModel();
    red_setmodel(MSH_MODEL);
    for (int i = 0; i < n; ++i) {
      GeoPoint p{};
      red_vertex_xyz(vts[i], &p);
      out.insert(out.end(), {p.x, p.y, p.z});
    }
    redPopModel();
    utl_free(vts);
    return out;
  }
  Face* crack = nullptr;
  std::vector<Face*> plain;
  void build() {
    ASSERT_TRUE(kt::crk_penny_block(0.2f).ok);
    float one = 1.0f;
    for (Edge* e : kt::red_level_edges(SRG)) {
      red_setmodel(SRG_MODEL);
      ASSERT_EQ(red_sdv_ve(e, 4, &one, 0), 1);
    }
    std::vector<Map_pnt> pts;
    for (Face* f : kt::red_level_faces(SRG)) {
      red_setmodel(SRG_MODEL);
      if (sas_GetDCface(f) == fNot) plain.push_back(f);
      else if (crack == nullptr && sas_GetDSface(f) == sMain) crack = f;
      else continue;
      pts.emplace_back();
      ASSERT_EQ(gbl_mappt_face(SRG, f, &pts.back()), 1);
    }
    ASSERT_NE(crack, nullptr);
    ASSERT_FALSE(plain.empty());
    gblPtCollection all{int(pts.size()), pts.data()};
    gbl_msh_auto_ArbReg(&all);
    for (Face* f : plain) ASSERT_EQ(sas_srg_face(GET_MESH_CLASS, sas_w(f->a_ptr)), 5);
    ASSERT_EQ(sas_srg_face(GET_MESH_CLASS, sas_w(crack->a_ptr)), 5);
    ASSERT_GT(interior_count(crack), 0) << "the crack face's mesh has points to move";
  }
};

TEST_F(CrackCorrection, AutomaticFlagAsksNothingAndLeavesCrackFacesAlone) {
  build();
  const std::vector<float> crack_before = interior_xyz(crack);
  std::vector<std::vector<float>> plain_before;
  for (Face* f : plain) plain_before.push_back(interior_xyz(f));

  set_cutoff(kEveryVertexPoor);
  batch_run = 0;  // a question would be asked outside batch runs
  const int asked = DgbMessageCount();
  EXPECT_EQ(gbl_msh_correct(1), 1);
  EXPECT_EQ(DgbMessageCount(), asked);
  EXPECT_EQ(interior_xyz(crack), crack_before);
  int changed = 0;
  for (size_t i = 0; i < plain.size(); ++i)
    if (interior_xyz(plain[i]) != plain_before[i]) ++changed;
  EXPECT_EQ(changed, int(plain.size())) << "every face off the crack is corrected";
}

// Asked and answered Ok, the same crack face is corrected: it was left
// alone for the flag, not for its mesh.
TEST_F(CrackCorrection, AskedCorrectionTakesTheFirstSideCrackFace) {
  build();
  const std::vector<float> crack_before = interior_xyz(crack);
  set_cutoff(kEveryVertexPoor);
  batch_run = 0;
  DgbSetMessageAnswer(0);
  const int asked = DgbMessageCount();
  EXPECT_EQ(gbl_msh_correct(0), 1);
  EXPECT_EQ(DgbMessageCount(), asked + 1);
  EXPECT_NE(interior_xyz(crack), crack_before);
}


// Each crack face of the first side meshed alone, its edges split in two:
// the mesh is drawn on both sheets, every element of each running the way
// its face's loop runs (the penny has a face whose mate's first face-use
// is the other one, which the mirrored walk has to follow).
TEST_F(CrackCorrection, EveryFirstSideCrackFaceMeshesOnBothSheets) {
  ASSERT_TRUE(kt::crk_penny_block(0.2f).ok);
  float one = 1.0f;
  for (Edge* e : kt::red_level_edges(SRG)) {
    red_setmodel(SRG_MODEL);
    ASSERT_EQ(red_sdv_ve(e, 2, &one, 0), 1);
  }
  auto sdv_of = [](Face* f) {
    red_setmodel(SRG_MODEL);
    return reinterpret_cast<Face*>(sas_srg_face(GET_S_V_PTR, sas_w(f->a_ptr)));
  };
  int meshed = 0;
  for (Face* f : kt::red_level_faces(SRG)) {
    red_setmodel(SRG_MODEL);
    if (sas_GetDCface(f) == fNot || sas_GetDSface(f) != sMain) continue;
    SCOPED_TRACE(meshed);
    Face* mate = sas_GetMateFace(f);
    ASSERT_NE(mate, nullptr);
    Map_pnt p{};
    ASSERT_EQ(gbl_mappt_face(SRG, f, &p), 1);
    gblPtCollection col{1, &p};
    ASSERT_EQ(gbl_msh_auto_ArbReg(&col), 1);
    const size_t n = kt::face_mesh(sdv_of(f)).elems.size();
    EXPECT_GT(n, 0u);
    EXPECT_EQ(kt::face_mesh(sdv_of(mate)).elems.size(), n);
    EXPECT_EQ(kt::mesh_check_face(sdv_of(f)), "");
    EXPECT_EQ(kt::mesh_check_face(sdv_of(mate)), "");
    ++meshed;
  }
  EXPECT_EQ(meshed, 8);
}

// ---------------------------------------------------------------------------
// The commands run from a menu page

UikCommand AutoCmd = gbl_menu_cmd("Automatic Meshing Command", UikApplFunc(gbl_menu_call<gbl_msh_auto>));
UikCommand ParamsCmd =
    gbl_menu_cmd("Set Meshing Parameters Command", UikApplFunc(gbl_menu_call<gbl_msh_DgbSetParams>));
UikCommand HiliteCmd =
    gbl_menu_cmd("Hilight Mesh Quality Command", UikApplFunc(gbl_menu_call<gbl_msh_hilite_quality>));
UikCommand CorrectCmd =
    gbl_menu_cmd("Auto Correct Mesh Command", UikApplFunc(gbl_menu_call<gbl_msh_auto_correct>));
UikOption auto_opt = gbl_menu_opt(UikObj(&AutoCmd), "mesh all unretained");
UikOption params_opt = gbl_menu_opt(UikObj(&ParamsCmd), "set meshing paramaters");
UikOption hilite_opt = gbl_menu_opt(UikObj(&HiliteCmd), "low quality mesh");
UikOption correct_opt = gbl_menu_opt(UikObj(&CorrectCmd), "auto correct all");
UikOption* const mesh_opts[] = {&auto_opt, &params_opt, &hilite_opt, &correct_opt};
UikCluster MeshTestMenu = {Cluster,     4,       nullptr, nullptr, MenuRealize, MenuDestroy,
                           nullptr,     nullptr, "Mesh Test Menu", nullptr, mesh_opts};

struct MeshMenu : FreshParams {
  ClsterFrame* page = nullptr;
  void SetUp() override {
    FreshParams::SetUp();
    UikInterpClster(&MeshTestMenu, nullptr, nullptr);
    page = root_list[num_root - 1];
  }
  void TearDown() override {
    batch_run = 1;
    UikInterpRmv(page);
    OffHilighting();
    FreshParams::TearDown();
  }
  std::string run(int option) {
    kt::EchoState keep;
    print_echo = 0;
    utl_free(utl_malloc(8));
    print_echo = 1;
    testing::internal::CaptureStdout();
    UikClsterAction(option, page, 0);
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(MeshMenu, AutomaticMeshingThenTheLowQualityHighlightInAndOutOfBatchRuns) {
  read_box();
  const int unmeshed = msh_face_count();
  for (int batch : {1, 0}) {
    SCOPED_TRACE(batch);
    batch_run = batch;
    red_setmodel(SRG_MODEL);
    for (Face* f = curr_model->mf_ptr; f != nullptr;) {  // start unmeshed
      red_d_srgmesh(f);
      red_setmodel(SRG_MODEL);
      f = f->f_next == curr_model->mf_ptr ? nullptr : f->f_next;
    }
    const int asked = DgbMessageCount();
    if (!batch) DgbSetMessageAnswer(0);  // "Ok"
    run(0);
    EXPECT_EQ(DgbMessageCount(), asked + (batch ? 0 : 1));
    EXPECT_GT(msh_face_count(), unmeshed);
    // The cutoff dialog answers at once in a batch run (cancel): no output.
    if (!batch) DgbSetFloatValueAnswer(1, 80.0f);
    const std::string out = run(2);
    if (batch) {
      EXPECT_EQ(out, "");
    } else {
      EXPECT_EQ(out.rfind("\nSurface Mesh Statistics:\n\nminimum mesh edge length = ", 0), 0u)
          << out;
      // The box's faces are mapped with quadrilaterals (the reset's type).
      EXPECT_NE(out.find("avgerage quad face aspect ratio = "), std::string::npos);
      EXPECT_FLOAT_EQ(gbl_msh_rsd_cutoff(), 80.0f);
    }
  }
}

TEST_F(MeshMenu, ParameterCommandAndCorrectionQuestionFromTheMenu) {
  batch_run = 0;
  DgbArbMesh want = *gbl_arb_mesh();
  want.ref_factor = 1.5f;
  DgbSetArbMeshAnswer(1, &want);
  run(1);
  EXPECT_FLOAT_EQ(gbl_arb_mesh()->ref_factor, 1.5f);
  const int asked = DgbMessageCount();
  DgbSetMessageAnswer(1);
  run(3);
  EXPECT_EQ(DgbMessageCount(), asked + 1);
  EXPECT_STREQ(DgbMessageLastText(), " Automatically Adjust Mesh Quality ?");
}

}  // namespace
