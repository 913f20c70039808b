// The automatic surface-meshing driver: mapped faces, the closing
// messages, the retries with their parameter changes, and the choice of a
// loop's start.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Gbl/gbl_meshparm.h"
#include "Gbl/gbl_messages.h"
#include "Msh/msh_surf.h"
#include "Red/red_addvert.h"
#include "Sas/sas.h"
#include "Sas/sas_hierarchy.h"
#include "Uik/uikglobal.h"
#include "msh_face_testing.h"
#include "support/echo_state.h"
#include "support/mesh_check.h"
#include "support/msh_models.h"

namespace {

std::vector<std::string> g_msgs;
void record_msg(int level, const char* text) {
  g_msgs.push_back(std::to_string(level) + ":" + text);
}

struct SetCall {
  int all_tris;
  double ref, bdry;
  int cart, autom;
};
std::vector<SetCall> g_sets;
void record_set(int all_tris, double ref, double bdry, int cart, int autom) {
  g_sets.push_back({all_tris, ref, bdry, cart, autom});
}

// The fixture's dispatcher, with the shell-topology question answered
// "solid" (a lone plane face would otherwise count as a shell model).
Red_state_dispatcher g_inner = nullptr;
int solid_dispatcher(int message, intptr_t a1, intptr_t a2) {
  if (message == TST_SHELL_TOPOLOGY) return 0;
  return g_inner != nullptr ? g_inner(message, a1, a2) : 0;
}

class MshAuto : public MshFaceTest {
 protected:
  UikMessageHook saved_hook = nullptr;
  void SetUp() override {
    MshFaceTest::SetUp();
    saved_hook = uikglobal.gbl_message;
    g_inner = red_kalvcurr;
    uikglobal.gbl_message = record_msg;
    g_msgs.clear();
    g_sets.clear();
    gbl_mesh_params_reset();
    gbl_mesh_set_params_observer(record_set);
  }
  void TearDown() override {
    gbl_mesh_set_params_observer(nullptr);
    gbl_mesh_params_reset();
    uikglobal.gbl_message = saved_hook;
    red_kalvcurr = g_inner;
    MshFaceTest::TearDown();
  }
  // What msh_automatic wrote to the echo file.
  static std::string echoed(int elem_type, int include_retained) {
    kt::EchoState keep;
    std::FILE* f = std::tmpfile();
    echo_file = f;
    print_echo = 1;
    int et = elem_type, diag = 1;
    msh_automatic(&et, &diag, include_retained);
    std::fflush(f);
    std::rewind(f);
    std::string out;
    char buf[256];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
  }
};

TEST_F(MshAuto, CubeWithFourSegmentsPerEdgeIsMeshedMappedWithBothSuccessTexts) {
  kt::MshBox b = kt::msh_box({0, 0, 0}, {1, 1, 1}, {4, 4, 4});
  ASSERT_TRUE(b.ok);
  const std::string echo = echoed(4, 1);
  int quads = 0;
  for (Face* s : b.sdv) {
    EXPECT_EQ(kt::mesh_check_face(s), "");
    const kt::FaceMesh m = kt::face_mesh(s);
    EXPECT_EQ(m.quads, 16);
    EXPECT_EQ(m.tris, 0);
    quads += m.quads;
  }
  EXPECT_EQ(quads, 96);
  EXPECT_EQ(g_msgs, std::vector<std::string>{"0:All surfaces meshed successfully"});
  EXPECT_NE(echo.find("\nAll surfaces meshed successfully\n"), std::string::npos);
  EXPECT_TRUE(g_sets.empty());
  // The mapped meshing leaves the faces' class alone.
  red_setmodel(SRG_MODEL);
  for (Face* f : b.srg) EXPECT_EQ(sas_srg_face(GET_MESH_CLASS, sas_w(f->a_ptr)), 0);
  // Everything meshed: a second run skips every face and reports success.
  g_msgs.clear();
  echoed(4, 1);
  EXPECT_EQ(g_msgs, std::vector<std::string>{"0:All surfaces meshed successfully"});
  int again = 0;
  for (Face* s : b.sdv) again += static_cast<int>(kt::face_mesh(s).elems.size());
  EXPECT_EQ(again, 96);
  EXPECT_MODEL_SOUND();
}

// A face that every attempt refuses (an odd subdivision rules out the
// maps, and its subdivided face has lost the mesh face to split): with the solid defaults the retries go coarser five times,
// restore, go finer five times, restore; one failure is reported.
TEST_F(MshAuto, FaceFailingEveryTryWalksTheRetryFactorsAndIsReported) {
  kt::MshFace f = kt::msh_plane_face({{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 2, 0}, {-1, 1, 0}},
                                     {1, 1, 1, 1, 3});
  ASSERT_TRUE(f.ok);
  red_kalvcurr = solid_dispatcher;
  red_setmodel(SDV_MODEL);
  const Sas_word mesh_face = sas_sdv_face(GET_V_M_PTR, sas_w(f.sdv->a_ptr));
  sas_sdv_face(SET_V_M_PTR, sas_w(f.sdv->a_ptr), Sas_word{0});
  echoed(3, 1);
  red_setmodel(SDV_MODEL);
  sas_sdv_face(SET_V_M_PTR, sas_w(f.sdv->a_ptr), mesh_face);

  const double want[][2] = {{1.45, 0.85}, {1.65, 0.95}, {1.85, 1.05}, {2.05, 1.15}, {2.25, 1.25},
                            {1.25, 0.75}, {1.05, 0.65}, {0.85, 0.55}, {0.65, 0.45}, {0.45, 0.35},
                            {0.25, 0.25}, {1.25, 0.75}};
  ASSERT_EQ(g_sets.size(), std::size(want));
  for (size_t i = 0; i < g_sets.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(g_sets[i].ref, want[i][0], 1e-6);
    EXPECT_NEAR(g_sets[i].bdry, want[i][1], 1e-6);
    EXPECT_EQ(g_sets[i].all_tris, 1);
    EXPECT_EQ(g_sets[i].cart, 0);
    EXPECT_EQ(g_sets[i].autom, 1);
  }
  EXPECT_EQ(g_msgs, std::vector<std::string>{"0:Mesh generation failed for 1 SRG faces."});
  // The settings the retries leave: all triangles, no Cartesian angle, the
  // saved factors.
  const DgbArbMesh* p = gbl_arb_mesh();
  EXPECT_EQ(p->all_tris, 1);
  EXPECT_EQ(p->angle_in_cart, 0);
  EXPECT_EQ(p->auto_mesh, 1);
  EXPECT_FLOAT_EQ(p->ref_factor, 1.25f);
  EXPECT_FLOAT_EQ(p->bdry_factor, 0.75f);
  red_setmodel(SDV_MODEL);
  EXPECT_EQ(sas_sdv_face(TST_MESH_FLAG, sas_w(f.sdv->a_ptr)), 0);
}

TEST_F(MshAuto, SkippedFacesAreNeitherMeshedNorCounted) {
  // A retained geometry face is skipped unless retained faces are asked
  // for; a face on the second side of a crack is never meshed here.
  kt::MshFace f = kt::msh_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {2, 2, 2, 2});
  ASSERT_TRUE(f.ok);
  red_setmodel(GEO_MODEL);
  sas_geo_face(SET_RETAIN, sas_w(f.geo->a_ptr), 1);
  echoed(4, 0);
  EXPECT_EQ(kt::face_mesh(f.sdv).quads, 0);
  red_setmodel(SDV_MODEL);
  EXPECT_EQ(sas_sdv_face(TST_MESH_FLAG, sas_w(f.sdv->a_ptr)), 0);
  EXPECT_EQ(g_msgs, std::vector<std::string>{"0:All surfaces meshed successfully"});
  echoed(4, 1);
  EXPECT_EQ(kt::face_mesh(f.sdv).quads, 4);
}

// Where a loop starts: at a 90-degree corner, not at a mid-side point; a
// loop without such a corner keeps its start.
TEST_F(MshAuto, LoopStartsAtARightAngledCorner) {
  struct Case {
    std::vector<GeoPoint> corners;
    std::vector<int> segs;
    bool right_angle;
  } cases[] = {{{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, {2, 2, 2, 2}, true},
               {{{0, 0, 0}, {2, 0, 0}, {1, 1.5f, 0}}, {2, 2, 2}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corners.size());
    kt::geo_clear();
    kt::geo_init();
    kt::MshFace f = kt::msh_plane_face(c.corners, c.segs);
    ASSERT_TRUE(f.ok);
    red_setmodel(SDV_MODEL);
    Face* m = sas_p<Face>(sas_sdv_face(GET_V_M_PTR, sas_w(f.sdv->a_ptr)));
    ASSERT_NE(m, nullptr);
    red_setmodel(MSH_MODEL);
    Loop* l = msh_face_loops_from_cw(m).front();
    // Start the loop at a mid-side point first.
    std::vector<Vertexuse*> vus = msh_loop_vertexuses(l);
    Vertexuse* mid = nullptr;
    for (Vertexuse* vu : vus) {
      GeoPoint p{};
      red_vertex_xyz(vu->vuv_ptr, &p);
      bool corner = false;
      for (const GeoPoint& q : c.corners)
        corner = corner || (std::fabs(p.x - q.x) < 1e-5 && std::fabs(p.y - q.y) < 1e-5);
      if (!corner) {
        mid = vu;
        break;
      }
    }
    ASSERT_NE(mid, nullptr);
    red_setfirst_vl(mid->vuv_ptr, l);
    MakeLoopStartAtCorner(l, 20.0);
    Vertexuse* first = msh_loop_vertexuses(l).front();
    if (c.right_angle) {
      GeoPoint p{};
      red_vertex_xyz(first->vuv_ptr, &p);
      bool corner = false;
      for (const GeoPoint& q : c.corners)
        corner = corner || (std::fabs(p.x - q.x) < 1e-5 && std::fabs(p.y - q.y) < 1e-5);
      EXPECT_TRUE(corner);
    } else {
      EXPECT_EQ(first->vuv_ptr, mid->vuv_ptr);
    }
  }
}

}  // namespace

namespace {

// The vertex-uses of a face's mesh carry face parameters that evaluate to
// their vertices (within the face tolerance).
void expect_params_on_vertices(Face* srg, Face* sdv) {
  red_setmodel(SRG_MODEL);
  msh_set_face_context(srg);
  const float tol = c_tol;
  const kt::FaceMesh m = kt::face_mesh(sdv);
  red_setmodel(MSH_MODEL);
  for (Face* e : m.elems) {
    for (Loop* l : msh_face_loops_from_cw(e)) {
      for (Vertexuse* vu : msh_loop_vertexuses(l)) {
        float u = 0, v = 0, x = 0, y = 0, z = 0;
        red_vu_uv(vu, &u, &v);
        msh_map_to_3D(&u, &v, &x, &y, &z);
        GeoPoint p{};
        red_vertex_xyz(vu->vuv_ptr, &p);
        EXPECT_LE(std::hypot(x - p.x, y - p.y, z - p.z), tol);
      }
    }
  }
}

double mesh_area_xy(Face* sdv) {
  double a = 0;
  const kt::FaceMesh m = kt::face_mesh(sdv);
  red_setmodel(MSH_MODEL);
  for (Face* e : m.elems) {
    int nv = 0;
    red_g_nvf(e, &nv);
    std::vector<Vertex*> vs(static_cast<size_t>(nv));
    red_g_vflist(e, vs.data(), nv);
    double s = 0;
    for (int i = 0; i < nv; ++i) {
      GeoPoint p{}, q{};
      red_vertex_xyz(vs[static_cast<size_t>(i)], &p);
      red_vertex_xyz(vs[static_cast<size_t>((i + 1) % nv)], &q);
      s += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    a += std::fabs(s) * 0.5;
  }
  return a;
}

// A face the maps cannot take (an odd subdivision) is meshed
// unstructured, in either space, with both kinds of element.
TEST_F(MshAuto, UnmappableFaceIsMeshedUnstructuredInBothSpaces) {
  struct Case {
    int planar, all_tris;
  } cases[] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.planar * 10 + c.all_tris);
    kt::geo_clear();
    kt::geo_init();
    red_kalvcurr = solid_dispatcher;
    gbl_mesh_params_reset();
    gbl_arb_mesh()->planar_space = c.planar;
    gbl_arb_mesh()->all_tris = c.all_tris;
    // A pentagon of 3 x 4 plus a hat; 16 boundary segments in all, so the
    // quadrilateral kind has an even boundary.
    kt::MshFace f = kt::msh_plane_face({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {1.5f, 5, 0}, {0, 4, 0}},
                                       {3, 4, 2, 2, 5});
    ASSERT_TRUE(f.ok);
    g_msgs.clear();
    echoed(c.all_tris ? 3 : 4, 1);
    EXPECT_EQ(g_msgs, std::vector<std::string>{"0:All surfaces meshed successfully"});
    EXPECT_EQ(kt::mesh_check_face(f.sdv), "");
    const kt::FaceMesh m = kt::face_mesh(f.sdv);
    if (c.all_tris) {
      EXPECT_EQ(m.quads, 0);
      EXPECT_GT(m.tris, 16);
    } else {
      EXPECT_EQ(m.tris, 0);
      EXPECT_GT(m.quads, 8);
    }
    EXPECT_NEAR(mesh_area_xy(f.sdv), 12.0 + 1.5, 1e-4);
    red_setmodel(SRG_MODEL);
    EXPECT_EQ(sas_srg_face(GET_MESH_CLASS, sas_w(f.srg->a_ptr)), 5);
    red_setmodel(SDV_MODEL);
    EXPECT_EQ(sas_sdv_face(TST_MESH_FLAG, sas_w(f.sdv->a_ptr)), 1);
    expect_params_on_vertices(f.srg, f.sdv);
    EXPECT_TRUE(g_sets.empty());  // no retries
    EXPECT_MODEL_SOUND();
  }
}

}  // namespace

namespace {

// A vertex inside the face (a loop of one vertex) becomes a fixed node of
// the mesh: it stays where it is and elements meet at it.
TEST_F(MshAuto, LoneVertexInsideTheFaceIsAFixedNode) {
  for (int planar : {0, 1}) {
    SCOPED_TRACE(planar);
    kt::geo_clear();
    kt::geo_init();
    red_kalvcurr = solid_dispatcher;
    gbl_mesh_params_reset();
    gbl_arb_mesh()->planar_space = planar;
    kt::MshFace f = kt::msh_plane_face({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}, {4, 3, 4, 2});
    ASSERT_TRUE(f.ok);
    Map_pnt pt{};
    pt.x = 1.3f;
    pt.y = 1.7f;
    pt.z = 0.0f;
    pt.c_tol = 1e-3f;
    Vertex* v = nullptr;
    red_setmodel(SRG_MODEL);
    ASSERT_EQ(red_a_sv(FACE, 2, &pt, &v, f.srg), 1);
    red_setmodel(SRG_MODEL);
    msh_set_face_context(f.srg);
    ASSERT_EQ(msh_auto_arbitrary(f.srg, c_tol), 1);
    EXPECT_EQ(kt::mesh_check_face(f.sdv), "");
    // Some element has a corner at the lone vertex's place.
    const kt::FaceMesh m = kt::face_mesh(f.sdv);
    int at = 0;
    red_setmodel(MSH_MODEL);
    for (Face* e : m.elems) {
      int nv = 0;
      red_g_nvf(e, &nv);
      std::vector<Vertex*> vs(static_cast<size_t>(nv));
      red_g_vflist(e, vs.data(), nv);
      for (Vertex* x : vs) {
        GeoPoint p{};
        red_vertex_xyz(x, &p);
        if (std::fabs(p.x - 1.3f) < 1e-4f && std::fabs(p.y - 1.7f) < 1e-4f) ++at;
      }
    }
    EXPECT_GE(at, 3);
    EXPECT_MODEL_SOUND();
  }
}

}  // namespace
