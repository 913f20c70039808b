// Remeshing after growth: the grown penny remeshed into valid boundary
// elements, and the sizing rules of the crack-end and crack edges.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "Att/cs_mp.h"
#include "CrkObj/crk_crack.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_auto.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_meshcmd.h"
#include "Gbl/gbl_meshparm.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_remesh.h"
#include "Gbl/gbl_remesh_local.h"
#include "Gbl/gbl_state.h"
#include "Red/red.h"
#include "Red/red_chk.h"
#include "Red/red_index.h"
#include "Red/red_ops.h"
#include "Red/red_subdiv.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_msg.h"
#include "Utl/lst.h"
#include "support/crack_blocks_ait.h"
#include "support/crack_tube.h"
#include "support/mesh_check.h"
#include "support/tmpdir.h"

namespace {

// Sizes at the two ends of a crack-end edge: the ratio is the crack end's
// size over the far end's (as seen from the edge's start), limited to
// 0.05 .. 20, and the count is two more than the sizes of the geometric
// sequence from the larger size down to the smaller one.
TEST(CrackEndEdges, SizesGiveRatioAndCount) {
  struct Case {
    double h_c, h_f, len;
    int at_start;
    float ratio;
  };
  for (const Case& c : {Case{0.01, 1.0, 5.0, 1, 0.05f}, Case{0.01, 1.0, 5.0, 0, 20.0f},
                        Case{1.0, 0.01, 5.0, 1, 20.0f}, Case{0.2, 0.4, 3.0, 1, 0.5f},
                        Case{0.4, 0.2, 3.0, 0, 0.5f}}) {
    int count = 0;
    float ratio = 0;
    ASSERT_EQ(gbl_auto_EdgeSdvFromSizes(c.h_c, c.h_f, c.len, c.at_start, &count, &ratio), 1);
    EXPECT_FLOAT_EQ(ratio, c.ratio) << c.h_c << " " << c.h_f;
    // The sequence s0 = h_max, s_j = h_max + q (s_0 + ... + s_j-1).
    const double hmax = std::max(c.h_c, c.h_f), hmin = std::min(c.h_c, c.h_f);
    const double q = (hmin - hmax) / (c.len - hmin);
    int n = 0;
    double sum = 0, s = hmax;
    while (s >= hmin) {
      ++n;
      sum += s;
      s = hmax + q * sum;
    }
    EXPECT_EQ(count, n + 2) << c.h_c << " " << c.h_f;
    EXPECT_GT(count, 2);
  }
}

TEST(CrackEndEdges, SizesAtLeastTheEdgeGiveOneSegment) {
  int count = 0;
  float ratio = 0;
  ASSERT_EQ(gbl_auto_EdgeSdvFromSizes(0.5, 2.0, 0.5, 1, &count, &ratio), 1);
  EXPECT_EQ(count, 1);
  EXPECT_FLOAT_EQ(ratio, 1.0f);
  // No size at one end: the preset stands.
  EXPECT_EQ(gbl_auto_EdgeSdvFromSizes(0.0, 2.0, 5.0, 1, &count, &ratio), 0);
  EXPECT_EQ(count, 4);
  EXPECT_FLOAT_EQ(ratio, 1.0f);
  // Equal sizes: even segments of that size.
  ASSERT_EQ(gbl_auto_EdgeSdvFromSizes(0.5, 0.5, 2.0, 1, &count, &ratio), 1);
  EXPECT_EQ(count, 4);
}

TEST(CrackEdges, TransitionScalesTheCount) {
  struct Case {
    double len, target, t;
    int want;
  };
  for (const Case& c : {Case{3.0, 1.0, 0.5, 2}, Case{0.0, 1.0, 0.5, 1}, Case{3.0, 1.0, 1.0, 4},
                        Case{3.0, 0.0, 1.0, 1}, Case{10.0, 1.0, 2.0, 22}})
    EXPECT_EQ(gbl_auto_CrackEdgeCount(c.len, c.target, c.t), c.want) << c.len << " " << c.t;
}

TEST(FaceOrder, ClassGroupsKeepTheirOrder) {
  Face* f[9];
  for (int i = 0; i < 9; ++i) f[i] = reinterpret_cast<Face*>(static_cast<intptr_t>(16 * (i + 1)));
  int classes[9] = {0, 2, 5, 1, 7, 6, 4, 3, 4};
  float len[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(gbl_auto_OrderFaceByClass(f, classes, len, 9), 1);
  const int want_classes[9] = {5, 7, 4, 4, 2, 6, 3, 0, 1};
  const float want_len[9] = {2, 4, 6, 8, 1, 5, 7, 0, 3};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(classes[i], want_classes[i]) << i;
    EXPECT_FLOAT_EQ(len[i], want_len[i]) << i;
  }
}

// The program state of a batch run with a penny block; its crack grown
// one step from closed-form openings.
class Remesh : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::crk_program_init();
    auto_prop = DgbAutoProp();
    auto_prop.poly_order = 0;
    model_selected = 1;
    cur_step = 1;
    compute_MInt = 0;
    gbl_auto_layer = GblAutoLayer();
  }
  void TearDown() override {
    model_selected = 0;
    kt::crk_program_clear();
    err_reset();
  }
  static void material(const kt::CrkPennyLoad& load) { kt::crk_penny_material(load); }
  // Grows the crack one step; false when it could not.
  bool grow(const kt::CrkBlockCrack& c) {
    const kt::CrkPennyLoad load;
    material(load);
    if (kt::crk_penny_responses(c, load) <= 0) return false;
    gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
    int type = 0;
    gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
    gbl_kalvcurr(SET_AIT_VALID, 0, 0);
    return gbl_auto_PropagateAllCrks(dir.file("penny_STEP_1").c_str(), 0) == 1;
  }

  // Every mesh face and its edge count; the faults of the SDV faces'
  // meshes.
  struct MeshSummary {
    int faces = 0, bad = 0;
    std::vector<std::string> faults;
  };
  static MeshSummary summary() {
    MeshSummary s;
    red_setmodel(MSH_MODEL);
    Face* first = curr_model->mf_ptr;
    for (Face* f = first; f != nullptr;) {
      int n = 0;
      red_g_nef(f, &n);
      ++s.faces;
      if (n < 3 || n > 5) ++s.bad;
      f = f->f_next;
      if (f == first) break;
    }
    red_setmodel(SDV_MODEL);
    first = curr_model->mf_ptr;
    std::vector<Face*> sdv;
    for (Face* f = first; f != nullptr;) {
      sdv.push_back(f);
      f = f->f_next;
      if (f == first) break;
    }
    for (Face* f : sdv) {
      const std::string fault = kt::mesh_check_face(f);
      if (!fault.empty()) s.faults.push_back(fault);
    }
    return s;
  }

  kt::TempDir dir;
};

TEST_F(Remesh, GrownPennyRemeshesIntoBoundaryElements) {
  const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(c.ok);
  ASSERT_TRUE(grow(c));
  float a = 0.0f, b = 0.0f;
  ASSERT_EQ(gbl_auto_Remesh_ZAM(0, 0, &a, &b, 0), 1);
  // The subregion model stays current.
  Model* m = nullptr;
  red_getcurrmodel(&m);
  red_setmodel(SRG_MODEL);
  Model* srg = nullptr;
  red_getcurrmodel(&srg);
  EXPECT_EQ(m, srg);
  EXPECT_EQ(gbl_auto_ChkFREEFace(), 1);
  const MeshSummary s = summary();
  EXPECT_GT(s.faces, 24);
  EXPECT_EQ(s.bad, 0);
  EXPECT_TRUE(s.faults.empty()) << s.faults.front();
}

// The look-ups of the mesher through the face index (where the cube's
// faces and the fine crack-face elements are far apart in size) meet the
// faces the walk over every face meets: the remeshed crack comes out the
// same, face for face and node for node.
TEST_F(Remesh, IndexedRemeshingMeshesAsTheWalk) {
  struct Mesh {
    int faces = 0;
    std::vector<std::array<float, 3>> nodes;
  };
  auto remesh = [&](int walk_only) {
    Mesh m;
    kt::crk_program_clear();
    SetUp();
    const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
    if (!c.ok || !grow(c)) return m;
    float a = 0.0f, b = 0.0f;
    red_index_walk_only = walk_only;
    const int ok = gbl_auto_Remesh_ZAM(0, 0, &a, &b, 0);
    red_index_walk_only = 0;
    if (ok != 1) return m;
    m.faces = summary().faces;
    red_setmodel(MSH_MODEL);
    Vertex* first = curr_model->mv_ptr;
    for (Vertex* v = first; v != nullptr;) {
      GeoPoint p{};
      red_vertex_xyz(v, &p);
      m.nodes.push_back({p.x, p.y, p.z});
      v = v->v_next;
      if (v == first) break;
    }
    return m;
  };
  const Mesh walked = remesh(1);
  const Mesh indexed = remesh(0);
  ASSERT_GT(walked.faces, 24);
  EXPECT_EQ(indexed.faces, walked.faces);
  EXPECT_EQ(indexed.nodes, walked.nodes);
}

}  // namespace

namespace {

int nseg_of(Edge* e) { return static_cast<int>(sas_srg_edge(GET_NSEG_SE, sas_w(e->a_ptr))); }
int nseg_of(const GblSegment& s) {
  int n = 0;
  for (Edge* e : s.edges) n += nseg_of(e);
  return n;
}

// The crack's first-side SRG faces with a front edge, their corners and
// boundary segments, and the segment holding the front edge.
struct FrontFace {
  Face* face;
  int face_class;
  std::vector<GblSegment> segs;
  int front;
};
// The crack's SRG faces on its first side.
std::vector<Face*> first_side_faces(OdcObject crack) {
  red_setmodel(SRG_MODEL);
  std::vector<Face*> faces;
  Face* first = curr_model->mf_ptr;
  for (Face* f = first; f != nullptr;) {
    if (sas_FaceIsPartOfCrkObj(f, crack) && sas_GetDSface(f) == sMain) faces.push_back(f);
    f = f->f_next;
    if (f == first) break;
  }
  return faces;
}

std::vector<FrontFace> front_faces(OdcObject crack) {
  std::vector<FrontFace> out;
  for (Face* f : first_side_faces(crack)) {
    FrontFace ff{f, 0, {}, -1};
    gbl_auto_ClassifyFace(f, &ff.face_class);
    Vertex* corners[4] = {};
    int n = 0;
    if (!gbl_auto_GetCornerVerts(f, corners, &n)) continue;
    gbl_auto_EdgeSegments(f, corners, n, &ff.segs);
    for (size_t s = 0; s < ff.segs.size(); ++s)
      for (Edge* e : ff.segs[s].edges)
        if (sas_GetDCedge(e) == eFrntBdry) ff.front = static_cast<int>(s);
    if (ff.front >= 0) out.push_back(ff);
  }
  return out;
}

}  // namespace

int srg_edge_count() {
  red_setmodel(SRG_MODEL);
  int n = 0;
  Edge* first = curr_model->me_ptr;
  for (Edge* e = first; e != nullptr;) {
    ++n;
    e = e->e_next;
    if (e == first) break;
  }
  return n;
}

// Strips along the front of width L / n, n the caller's count or the
// crack's (below 2 it becomes 24), no wider than the front region's
// radius; the faces along the front then get sides of L / (n + 1)
// segments (below 2: n = 4), the same count on the front side and its
// opposite. Every front face of the penny shares its sides with its
// neighbours: the strips meet at the corners the first ones made.
TEST_F(Remesh, StripsAlongTheFrontMatchTheirSides) {
  struct Case {
    int n_front;
    float radius;
    double width_per_L;  // 0: no strip; negative: minus the width itself
    double target_per_L;
  };
  for (const Case& k : {Case{1, 1.0f, 1.0 / 24, 1.0 / 5}, Case{1, 0.03f, -0.03, 1.0 / 5},
                        Case{0, 1.0f, 1.0 / 24, 1.0 / 5}, Case{1, 0.0f, 0.0, 1.0 / 5},
                        Case{3, 1.0f, 0.0, 1.0 / 4}}) {
    SCOPED_TRACE(k.n_front);
    SCOPED_TRACE(k.radius);
    TearDown();
    SetUp();
    const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
    ASSERT_TRUE(c.ok);
    OdcSendMsg(c.crack, "setFrontRegion", 1, OdcPtrArg(&k.radius));
    float L = 0.0f;
    OdcSendMsg(c.crack, "totalFrontLength", OdcPtrArg(&L));
    ASSERT_GT(L, 0.0f);
    const size_t before = front_faces(c.crack).size();
    ASSERT_GT(before, 0u);
    const int edges_before = srg_edge_count();
    float a = 1.3f, b = 0.8f;
    ASSERT_EQ(gbl_auto_Remesh_ZAM(k.n_front, 0, &a, &b, 0), 1);
    const std::vector<FrontFace> after = front_faces(c.crack);
    ASSERT_EQ(after.size(), before);
    const double w = k.width_per_L < 0 ? -k.width_per_L : k.width_per_L * L;
    if (w == 0.0) {
      EXPECT_EQ(srg_edge_count(), edges_before);
    } else {
      EXPECT_GT(srg_edge_count(), edges_before);
    }
    for (const FrontFace& f : after) {
      ASSERT_EQ(f.face_class, 4);
      ASSERT_EQ(f.segs.size(), 4u);
      const GblSegment& front = f.segs[f.front];
      const GblSegment& opposite = f.segs[(f.front + 2) % 4];
      EXPECT_EQ(nseg_of(front), nseg_of(opposite));
      EXPECT_EQ(nseg_of(front), std::max(nearest_int(front.length, k.target_per_L * L), 1));
      if (w > 0.0) {
        for (int side : {(f.front + 1) % 4, (f.front + 3) % 4})
          EXPECT_NEAR(f.segs[side].length, w, 0.05 * w);
      }
    }
    EXPECT_EQ(gbl_auto_ChkFREEFace(), 1);
    const MeshSummary s = summary();
    EXPECT_EQ(s.bad, 0);
    EXPECT_TRUE(s.faults.empty()) << s.faults.front();
  }
}

namespace {

int mesh_face_count() {
  red_setmodel(MSH_MODEL);
  int n = 0;
  Face* first = curr_model->mf_ptr;
  for (Face* f = first; f != nullptr;) {
    ++n;
    f = f->f_next;
    if (f == first) break;
  }
  return n;
}

bool called(const std::string& what) {
  for (const std::string& c : gbl_meshcmd_calls)
    if (c == what) return true;
  return false;
}

}  // namespace

// A model whose surface mesh is valid already is left as it is.
TEST_F(Remesh, InitialMeshKeepsAValidMesh) {
  const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(c.ok);
  ASSERT_TRUE(grow(c));
  float a = 0.0f, b = 0.0f;
  ASSERT_EQ(gbl_auto_Remesh_ZAM(0, 0, &a, &b, 0), 1);
  const int faces = mesh_face_count();
  gbl_meshcmd_calls.clear();
  EXPECT_EQ(gbl_auto_InitMesh(), 1);
  EXPECT_EQ(mesh_face_count(), faces);
  EXPECT_TRUE(gbl_meshcmd_calls.empty());
}

// Mode -1 only meshes: no front regions are rebuilt (the element type is
// never switched to quadrilaterals); a crack that asks for a front region
// stops any other mode with -1, the element type set back to triangles.
TEST_F(Remesh, FiniteElementRemeshModes) {
  const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(c.ok);
  ASSERT_TRUE(grow(c));
  float q = 1.3f, b = 0.8f, v = 0.45f;
  ASSERT_EQ(gbl_auto_Remesh_ZAM(0, 0, &q, &b, 0), 1);

  gbl_meshcmd_calls.clear();
  int mode = -1;
  EXPECT_EQ(gbl_auto_Remesh_FEM(&mode, 0, &q, &b, &v, 0, 1), 1);
  EXPECT_EQ(mode, -1);
  EXPECT_FALSE(called("gbl_set_elemtype 1"));
  EXPECT_TRUE(called("gbl_msh_auto"));
  EXPECT_EQ(gbl_auto_ChkFREEFace(), 1);
  EXPECT_EQ(gblGetMeshSpace(), 1);

  // A crack without a front region: the regions step passes.
  gbl_meshcmd_calls.clear();
  mode = 0;
  EXPECT_EQ(gbl_auto_Remesh_FEM(&mode, 0, &q, &b, &v, 0, 1), 1);
  EXPECT_TRUE(called("gbl_set_elemtype 1"));
  ASSERT_FALSE(gbl_meshcmd_calls.empty());
  EXPECT_EQ(gbl_auto_ChkFREEFace(), 1);

  const float radius = 0.05f;
  OdcSendMsg(c.crack, "setFrontRegion", 1, OdcPtrArg(&radius));
  gbl_meshcmd_calls.clear();
  mode = 2;
  EXPECT_EQ(gbl_auto_Remesh_FEM(&mode, 0, &q, &b, &v, 0, 1), -1);
  EXPECT_EQ(mode, 2);
  ASSERT_FALSE(gbl_meshcmd_calls.empty());
  EXPECT_EQ(gbl_meshcmd_calls.back(), "gbl_set_elemtype 0");
  EXPECT_FALSE(called("gbl_msh_auto"));
  // Mode -1 still meshes.
  mode = -1;
  EXPECT_EQ(gbl_auto_Remesh_FEM(&mode, 0, &q, &b, &v, 0, 1), 1);
}

// Answers queued for an entry stand in for the remeshing (the loops'
// tests), each call recorded.
TEST_F(Remesh, QueuedAnswersStandIn) {
  gbl_auto_layer.answers["gbl_auto_Remesh_ZAM"] = {0, 1};
  gbl_auto_layer.answers["gbl_auto_Remesh_FEM"] = {-1};
  float q = 1.3f, b = 0.8f, v = 0.45f;
  int mode = 2;
  EXPECT_EQ(gbl_auto_Remesh_ZAM(0, 0, &q, &b, 0), 0);
  EXPECT_EQ(gbl_auto_Remesh_ZAM(0, 0, &q, &b, 0), 1);
  EXPECT_EQ(gbl_auto_Remesh_ZAM(0, 0, &q, &b, 0), 1);
  EXPECT_EQ(gbl_auto_Remesh_FEM(&mode, 0, &q, &b, &v, 0, 0), -1);
  EXPECT_EQ(gbl_auto_layer.calls,
            (std::vector<std::string>{"gbl_auto_Remesh_ZAM", "gbl_auto_Remesh_ZAM",
                                      "gbl_auto_Remesh_ZAM", "gbl_auto_Remesh_FEM 2"}));
}

namespace {

std::vector<Edge*> face_edges(const std::vector<Face*>& faces) {
  return gbl_remesh::faces_edges(faces);
}

}  // namespace

// An edge shared by two crack faces takes the count of the face handled
// first; for the second face its list entry is fixed, so the second
// face's much longer target leaves it alone.
TEST_F(Remesh, AnEdgeOnTwoCrackFacesIsSubdividedOnce) {
  const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(c.ok);
  const std::vector<Face*> faces = first_side_faces(c.crack);
  Face* first = nullptr;
  Face* second = nullptr;
  Edge* shared = nullptr;
  for (size_t i = 0; i < faces.size() && shared == nullptr; ++i)
    for (size_t j = i + 1; j < faces.size() && shared == nullptr; ++j)
      for (Edge* a : face_edges({faces[i]}))
        for (Edge* b : face_edges({faces[j]}))
          if (a == b && shared == nullptr) {
            first = faces[i];
            second = faces[j];
            shared = a;
          }
  ASSERT_NE(shared, nullptr) << "no two crack faces share an edge";

  std::vector<Edge*> edges = face_edges({first, second});
  std::vector<int> fixed(edges.size(), 0);
  float one = 1.0f;
  for (Edge* e : edges) {
    red_setmodel(SRG_MODEL);
    red_sdv_ve(e, 4, &one, 1);
  }
  const int n = static_cast<int>(edges.size());
  red_setmodel(SRG_MODEL);
  ASSERT_EQ(gbl_auto_SubdivideEdges(first, 0.01, edges.data(), fixed.data(), n), 1);
  const int after_first = nseg_of(shared);
  EXPECT_GT(after_first, 4);
  size_t at = 0;
  while (edges[at] != shared) ++at;
  EXPECT_EQ(fixed[at], 1);
  red_setmodel(SRG_MODEL);
  ASSERT_EQ(gbl_auto_SubdivideEdges(second, 100.0, edges.data(), fixed.data(), n), 1);
  EXPECT_EQ(nseg_of(shared), after_first);
  // The second face's own edges did follow its target.
  bool coarse = false;
  for (Edge* e : face_edges({second}))
    if (e != shared && nseg_of(e) < after_first) coarse = true;
  EXPECT_TRUE(coarse);
}

// A subregion model that is not a clean manifold (here a wire edge hangs
// off a vertex) is refused by the remeshing before anything changes.
TEST_F(Remesh, NonManifoldModelIsRefused) {
  const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(c.ok);
  red_setmodel(SRG_MODEL);
  Vertex* v = curr_model->mv_ptr;
  ASSERT_NE(v, nullptr);
  // the wire goes into the first region the vertex bounds
  Edge* wire = nullptr;
  Vertex* end = nullptr;
  bool added = false;
  for (void* r = red_g_b(FIRST, REGION); r != nullptr && !added; r = red_g_b(NEXT, REGION)) {
    added = red_m_ev(v, static_cast<Region*>(r), &wire, &end) == 1;
  }
  ASSERT_TRUE(added);
  const int edges = srg_edge_count();
  const int faces = mesh_face_count();
  float a = 1.3f, b = 0.8f;
  EXPECT_EQ(gbl_auto_Remesh_ZAM(24, 0, &a, &b, 1), 0);
  EXPECT_EQ(srg_edge_count(), edges);
  EXPECT_EQ(mesh_face_count(), faces);
}

namespace {

// The front edges of a crack's first front, in list order.
std::vector<Edge*> first_front_edges(OdcObject crack) {
  lstHandle el = nullptr;
  OdcSendMsg(crack, "getFrontELST", 0, OdcPtrArg(&el));
  std::vector<Edge*> out;
  for (lstPos p = lstFIRST(el); el != nullptr && p != lstEND(el); p = lstNEXT(el, p)) {
    lstPtr x = nullptr;
    lstRETRIEVE(el, p, &x);
    out.push_back(*static_cast<Edge**>(x));
  }
  return out;
}

// A crack asking for a front region gets the real tube rebuilt: the rings
// along the front are the caller's count, or, with none given and a crack
// of at most 3 front elements, 24 (fewer when the front is shorter than
// that many radii). The ends are cut by the remesh mode (2 front points
// each), so the front edge inside the tube holds rings - 1 - 2 * 2
// segments. Ten rings leave no room for that cut (it must fall within the
// first fifth of the points): the remeshing fails with -1 and the crack
// still asks for its region.
TEST_F(Remesh, FrontRegionIsRebuiltWithTheRingCount) {
  struct Case {
    int n_front;
    int result;
    int rings;
  };
  for (const Case& k : {Case{0, 1, 24}, Case{15, 1, 15}, Case{10, -1, 0}}) {
    SCOPED_TRACE(k.n_front);
    TearDown();
    SetUp();
    const kt::CrkBlockCrack c = kt::crk_through_region_block();
    ASSERT_TRUE(c.ok);
    OdcSendMsg(c.crack, "setNumCrkFrntElems");
    ASSERT_LE(static_cast<int>(OdcSendMsg(c.crack, "getNumCrkFrntElems")), 3);
    const float radius = 0.04f;
    OdcSendMsg(c.crack, "setFrontRegion", 1, OdcPtrArg(&radius));
    int mode = 2;
    float q = 1.3f, b = 0.8f, v = 0.45f;
    EXPECT_EQ(gbl_auto_Remesh_FEM(&mode, k.n_front, &q, &b, &v, 0, 1), k.result);
    int flag = 0;
    float r = 0.0f;
    OdcSendMsg(c.crack, "getFrontRegion", OdcPtrArg(&flag), OdcPtrArg(&r));
    EXPECT_EQ(flag, k.result == 1 ? 2 : 1);
    if (k.result != 1) continue;
    Edge* inside = nullptr;
    for (Edge* e : first_front_edges(c.crack)) {
      red_setmodel(GEO_MODEL);
      Region* region = nullptr;
      if (gbl_crkfrt_region(1, &e, &region)) inside = e;
    }
    ASSERT_NE(inside, nullptr);
    Edge* srg = gbl_crkncl_edge_at(inside, 2);
    ASSERT_NE(srg, nullptr);
    EXPECT_EQ(nseg_of(srg), k.rings - 1 - 2 * 2);
  }
}

}  // namespace
