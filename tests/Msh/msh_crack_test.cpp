// Crack-front templates and rosettes on cracked models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Gas/gas.h"
#include "Gbl/gbl_meshparm.h"
#include "Msh/msh_surf.h"
#include "Red/red_addcrk.h"
#include "Red/red_chk.h"
#include "Red/red_gensurf.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "msh_face_testing.h"
#include "support/crack_models.h"
#include "support/mesh_check.h"
#include "support/msh_models.h"
#include "support/red_fixtures.h"

namespace {

struct Corners {
  std::vector<GeoPoint> p;
  Tplgy_pts vts{0, nullptr};
  Intrp_pts net{0, 0, nullptr};
  explicit Corners(std::vector<GeoPoint> q) : p(std::move(q)) {
    vts = {static_cast<int>(p.size()), &p[0].x};
    net = {static_cast<int>(p.size()) - 1, 0, &p[0].x};
  }
};

class MshCrack : public MshFaceTest {
 protected:
  void SetUp() override {
    MshFaceTest::SetUp();
    gas_InitCRK();
  }
  void TearDown() override {
    kt::crk_free_cracks();
    MshFaceTest::TearDown();
  }
};

// A square plate 8 x 8 with a narrow notch from its left side to the
// centre standing in for a crack: the notch's tip vertex carries the crack
// tip's code and its flank vertices the open-boundary code, so the loop
// turns back at the tip along two flanks of four unit segments.
struct Notch {
  kt::MshFace f;
  Face* mesh = nullptr;  // the MSH face of the plate
  Vertex* tip = nullptr;
};

Notch notch_plate(float eps, bool lower_flank_on_crack = true,
                  std::vector<int> segs = {1, 1, 1, 1, 4, 4, 1}) {
  Notch n;
  n.f = kt::msh_plane_face({{-4, -4, 0}, {4, -4, 0}, {4, 4, 0}, {-4, 4, 0}, {-4, eps, 0},
                            {0, 0, 0}, {-4, -eps, 0}},
                           segs);
  if (!n.f.ok) return n;
  red_setmodel(SDV_MODEL);
  n.mesh = sas_p<Face>(sas_sdv_face(GET_V_M_PTR, sas_w(n.f.sdv->a_ptr)));
  red_setmodel(MSH_MODEL);
  for (Loop* l : msh_face_loops_from_cw(n.mesh)) {
    for (Vertexuse* vu : msh_loop_vertexuses(l)) {
      GeoPoint p{};
      red_vertex_xyz(vu->vuv_ptr, &p);
      if (std::fabs(p.x) < 1e-5f && std::fabs(p.y) < 1e-5f) {
        n.tip = vu->vuv_ptr;
        sas_SetDCvt(vu->vuv_ptr, vMixedBdry);
      } else if (p.x < -1e-3f && p.x > -4.5f && std::fabs(p.y) < 2 * eps &&
                 (lower_flank_on_crack || p.y > 0)) {
        sas_SetDCvt(vu->vuv_ptr, vOpenBdry);
      }
    }
  }
  return n;
}

TEST_F(MshCrack, QuadrilateralTemplateAroundANotchTipReportsItsOuterVertices) {
  Notch n = notch_plate(0.05f);
  ASSERT_TRUE(n.f.ok);
  ASSERT_NE(n.tip, nullptr);
  int found = 0, tips = 0;
  CheckTemplates(n.mesh, &found, &tips);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(tips, 1);
  red_setmodel(SRG_MODEL);
  msh_set_face_context(n.f.srg);
  f_sdv = n.f.sdv;
  std::vector<Vertex*> outer(31, nullptr);
  int count = -1;
  ASSERT_EQ(AddTemplates(n.mesh, 1, 1, tips, outer.data(), &count), 1);
  EXPECT_EQ(count, 15);
  for (int i = 0; i < count; ++i) {
    ASSERT_NE(outer[static_cast<size_t>(i)], nullptr);
    GeoPoint p{};
    red_vertex_xyz(outer[static_cast<size_t>(i)], &p);
    // On the square of half-width 2 around the tip.
    EXPECT_NEAR(std::max(std::fabs(p.x), std::fabs(p.y)), 2.0f, 0.06f) << i;
  }
  const kt::FaceMesh m = kt::face_mesh(n.f.sdv);
  EXPECT_EQ(m.quads, 16);
  EXPECT_MODEL_SOUND();
}

TEST_F(MshCrack, TemplatesRefuseTooFewFlankVerticesOrMoreTipsThanCounted) {
  Notch n = notch_plate(0.05f);
  ASSERT_TRUE(n.f.ok);
  red_setmodel(SRG_MODEL);
  msh_set_face_context(n.f.srg);
  f_sdv = n.f.sdv;
  std::vector<Vertex*> outer(64, nullptr);
  int count = -1;
  // The loop has 4 + 4 + 5 vertices: three layers need 4 on each side
  // besides the tip, which it has; a count of tips that does not match
  // fails before anything is stored.
  EXPECT_EQ(AddTemplates(n.mesh, 1, 3, 2, outer.data(), &count), 0);
  EXPECT_EQ(kt::face_mesh(n.f.sdv).quads, 0);
  EXPECT_EQ(count, 0);
}

TEST_F(MshCrack, TipWithoutEnoughLoopVerticesIsRefusedBeforeAnythingIsStored) {
  // A triangle of three vertices: one layer needs two on each side.
  kt::MshFace f = kt::msh_plane_face({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {1, 1, 1});
  ASSERT_TRUE(f.ok);
  red_setmodel(SDV_MODEL);
  Face* mesh = sas_p<Face>(sas_sdv_face(GET_V_M_PTR, sas_w(f.sdv->a_ptr)));
  red_setmodel(MSH_MODEL);
  sas_SetDCvt(msh_loop_vertexuses(msh_face_loops_from_cw(mesh).front()).front()->vuv_ptr, vMixedBdry);
  red_setmodel(SRG_MODEL);
  msh_set_face_context(f.srg);
  f_sdv = f.sdv;
  std::vector<Vertex*> outer(31, nullptr);
  int count = -1;
  EXPECT_EQ(AddTemplates(mesh, 1, 1, 1, outer.data(), &count), 0);
  EXPECT_EQ(count, 0);
  red_setmodel(SDV_MODEL);
  EXPECT_EQ(sas_sdv_face(TST_MESH_FLAG, sas_w(f.sdv->a_ptr)), 0);
  EXPECT_EQ(kt::face_mesh(f.sdv).tris + kt::face_mesh(f.sdv).quads, 1);  // the face itself
  EXPECT_MODEL_SOUND();
}

// A crack reaching the face's edge: behind the tip the loop runs along the
// crack flank, ahead of it along the face boundary; only the half of the
// template on the face is laid.
TEST_F(MshCrack, TipOnTheFaceEdgeGetsTheHalfTemplate) {
  kt::MshFace f = kt::msh_plane_face({{-4, 0, 0}, {0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {-4, 4, 0}},
                                     {4, 4, 1, 1, 1});
  ASSERT_TRUE(f.ok);
  red_setmodel(SDV_MODEL);
  Face* mesh = sas_p<Face>(sas_sdv_face(GET_V_M_PTR, sas_w(f.sdv->a_ptr)));
  red_setmodel(MSH_MODEL);
  for (Loop* l : msh_face_loops_from_cw(mesh))
    for (Vertexuse* vu : msh_loop_vertexuses(l)) {
      GeoPoint p{};
      red_vertex_xyz(vu->vuv_ptr, &p);
      if (std::fabs(p.y) > 1e-5f || p.x > 1e-5f) continue;
      sas_SetDCvt(vu->vuv_ptr, std::fabs(p.x) < 1e-5f ? vMixedBdry : vOpenBdry);
    }
  red_setmodel(SRG_MODEL);
  msh_set_face_context(f.srg);
  f_sdv = f.sdv;
  std::vector<Vertex*> outer(31, nullptr);
  int count = -1;
  ASSERT_EQ(AddTemplates(mesh, 1, 2, 1, outer.data(), &count), 1);
  const kt::FaceMesh m = kt::face_mesh(f.sdv);
  EXPECT_EQ(m.quads, 8);
  EXPECT_EQ(count, 8);
  for (int i = 0; i < count; ++i) {
    GeoPoint p{};
    red_vertex_xyz(outer[static_cast<size_t>(i)], &p);
    EXPECT_GE(p.y, -1e-5f);
    EXPECT_NEAR(std::max(std::fabs(p.x), p.y), 2.0f, 1e-4f) << i;
  }
  EXPECT_MODEL_SOUND();
}

}  // namespace

namespace {

// The notched plate meshed whole with a template at the tip: quadrilateral
// templates with the all-quadrilateral kind, triangular ones with
// triangles, in parameter space and in the plane.
TEST_F(MshCrack, NotchedPlateMeshedWholeAroundItsTemplate) {
  struct Case {
    int quads, planar, layers;
  } cases[] = {{1, 0, 1}, {1, 0, 3}, {1, 1, 1}, {1, 1, 3}, {0, 0, 1}, {0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quads * 100 + c.planar * 10 + c.layers);
    kt::geo_clear();
    kt::geo_init();
    gbl_mesh_params_reset();
    DgbArbMesh* p = gbl_arb_mesh();
    p->all_tris = c.quads ? 0 : 1;
    p->planar_space = c.planar;
    p->tip_templates = 1;
    p->template_layers = c.layers;
    Notch n = notch_plate(0.05f, true, {8, 8, 8, 4, 8, 8, 4});
    ASSERT_TRUE(n.f.ok);
    red_setmodel(SRG_MODEL);
    msh_set_face_context(n.f.srg);
    if (msh_auto_arbitrary(n.f.srg, c_tol) != 1) {
      ADD_FAILURE() << "not meshed";
      continue;
    }
    EXPECT_EQ(kt::mesh_check_face(n.f.sdv), "");
    const kt::FaceMesh m = kt::face_mesh(n.f.sdv);
    if (c.quads) {
      EXPECT_EQ(m.tris, 0);
      EXPECT_GE(m.quads, c.layers == 1 ? 16 : 64);
    } else {
      EXPECT_EQ(m.quads, 0);
      EXPECT_GE(m.tris, 32);
    }
    red_setmodel(SRG_MODEL);
    EXPECT_EQ(sas_srg_face(GET_MESH_CLASS, sas_w(n.f.srg->a_ptr)), 5);
    EXPECT_MODEL_SOUND();
  }
  gbl_mesh_params_reset();
}

}  // namespace

namespace {

// The faces of a GEO-level face on the SDV level (their meshes are checked
// one by one).
std::vector<Face*> sdv_faces() { return kt::red_level_faces(3); }

// The block with an interior square crack: every face but the crack's
// second side is meshed by the driver, the second side with its mate, and
// every face's mesh passes the checker.
TEST_F(MshCrack, CrackedBlockMeshesWhole) {
  ASSERT_TRUE(kt::crk_block().ok);
  OdcObject crk = kt::crk_new_crack();
  Corners c({{0.25f, 0.3f, 0.3f}, {0.25f, 0.7f, 0.3f}, {0.25f, 0.7f, 0.7f}, {0.25f, 0.3f, 0.7f}});
  ASSERT_EQ(red_a_crk(crk, 1e-4, PLAN_FACE, &c.vts, &c.net), 1);
  gbl_mesh_params_reset();
  int type = 4, diag = 1;
  msh_automatic(&type, &diag, 1);
  int meshed = 0;
  for (Face* s : sdv_faces()) {
    red_setmodel(SDV_MODEL);
    if (sas_GetDSface(s) == sOther) continue;
    EXPECT_EQ(sas_sdv_face(TST_MESH_FLAG, sas_w(s->a_ptr)), 1);
    EXPECT_EQ(kt::mesh_check_face(s), "");
    ++meshed;
  }
  EXPECT_GT(meshed, 6);
  EXPECT_MODEL_SOUND();
  gbl_mesh_params_reset();
}

}  // namespace

namespace {

// The notch tip with its crack edges coded and the first flank vertices
// made crack mates: two rings of eight points at R and 2R (R the first
// flank segment), less those near the flank points behind the tip.
TEST_F(MshCrack, RosetteRingsAroundANotchTip) {
  Notch n = notch_plate(0.05f);
  ASSERT_TRUE(n.f.ok);
  red_setmodel(MSH_MODEL);
  std::vector<Vertexuse*> vus = msh_loop_vertexuses(msh_face_loops_from_cw(n.mesh).front());
  const size_t nv = vus.size();
  size_t t = 0;
  while (t < nv && vus[t]->vuv_ptr != n.tip) ++t;
  ASSERT_LT(t, nv);
  Vertex* before = vus[(t + nv - 1) % nv]->vuv_ptr;
  Vertex* after = vus[(t + 1) % nv]->vuv_ptr;
  sas_SetMateVt(before, after);
  sas_SetMateVt(after, before);
  for (Vertex* e_end : {before, after}) {
    Edge* e = nullptr;
    int ne = 0;
    Face* ef = nullptr;
    red_chk_ev(n.tip, e_end, &e, &ne, &ef);
    ASSERT_NE(e, nullptr);
    sas_SetDCedge(e, eOpenBdry);
  }
  red_setmodel(SRG_MODEL);
  msh_set_face_context(n.f.srg);
  GeoNormPlane plane{};
  // The plate's own frame: plane coordinates are x and y.
  plane.a = {0, 0, 0};
  plane.u = {1, 0, 0};
  plane.v = {0, 1, 0};
  plane.n = {0, 0, 1};
  MshUserPts list{99, nullptr};
  std::vector<mshPt> ros(16);
  Vertex* tips[1] = {n.tip};
  ASSERT_EQ(msh_CrackTipRosette(n.mesh, tips, 1, &plane, &list, ros.data()), 1);
  ASSERT_EQ(list.count, 14);
  for (int i = 0; i < list.count; ++i) {
    const double r = std::hypot(ros[static_cast<size_t>(i)].u, ros[static_cast<size_t>(i)].v);
    EXPECT_TRUE(std::fabs(r - 1.0) < 1e-3 || std::fabs(r - 2.0) < 1e-3) << r;
    EXPECT_FALSE(ros[static_cast<size_t>(i)].u < -0.5 && std::fabs(ros[static_cast<size_t>(i)].v) < 0.2);
    EXPECT_EQ(ros[static_cast<size_t>(i)].vt, nullptr);
    EXPECT_EQ(ros[static_cast<size_t>(i)].m_type_msh, 0);
  }
  // Without a mate on the crack edge's far end there is no rosette.
  red_setmodel(MSH_MODEL);
  sas_SetMateVt(before, nullptr);
  sas_SetMateVt(after, nullptr);
  EXPECT_EQ(msh_CrackTipRosette(n.mesh, tips, 1, &plane, &list, ros.data()), 0);
}

}  // namespace
