// Copying a source face's mesh onto a target face: node for node on a
// translated copy, the target sides subdivided as the source's, the
// dialog about a meshed target, and the refusals.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Dgb/dgb_message.h"
#include "Msh/msh3d.h"
#include "Msh/msh3d_local.h"
#include "Msh/msh_face.h"
#include "Red/red_subdiv.h"
#include "Uik/uikglobal.h"
#include "msh3d_testing.h"

namespace {

Face* sdm_face(Face* srg) { return sas_p<Face>(sas_srg_face(GET_S_D_PTR, sas_w(srg->a_ptr))); }
Edge* sdm_edge(Edge* srg) { return sas_p<Edge>(sas_srg_edge(GET_S_D_PTR, sas_w(srg->a_ptr))); }
Vertex* sdm_vertex(Vertex* srg) { return sas_p<Vertex>(sas_srg_vertex(GET_S_D_PTR, sas_w(srg->a_ptr))); }

int nseg(Edge* srg) { return int(sas_srg_edge(GET_NSEG_SE, sas_w(srg->a_ptr))); }
float ratio(Edge* srg) { return *sas_p<float>(sas_srg_edge(GET_RATIO_SE, sas_w(srg->a_ptr))); }

// The MSH faces under an SDV face as sorted lists of rounded corner
// positions, shifted by -dz.
std::set<std::vector<long>> quads_under(Face* sdv, float dz) {
  std::set<std::vector<long>> out;
  red_setmodel(MSH_MODEL);
  for (Face* f : kt::red_level_faces(4)) {
    if (sas_p<Face>(sas_msh_face(GET_M_V_PTR, sas_w(f->a_ptr))) != sdv) continue;
    std::vector<long> key;
    std::vector<std::vector<long>> corners;
    for (Vertex* v : kt::red_loop_vertices(f)) {
      GeoPoint p = kt::red_xyz(v);
      corners.push_back({std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround((p.z - dz) * 1e4)});
    }
    std::sort(corners.begin(), corners.end());
    for (auto& c : corners) key.insert(key.end(), c.begin(), c.end());
    out.insert(key);
  }
  return out;
}

class Duplicate : public VolumeMeshTest {
 protected:
  std::vector<std::string> shown_;
  static Duplicate* self_;
  void SetUp() override {
    VolumeMeshTest::SetUp();
    self_ = this;
    uikglobal.gbl_message = [](int, const char* text) { self_->shown_.push_back(text); };
  }
  void TearDown() override {
    uikglobal.gbl_message = UikNoMessage;
    VolumeMeshTest::TearDown();
  }
  // A box with every side but its top meshed.
  kt::MshBox b;
  void box() {
    b = kt::msh_box({0, 0, 0}, {1, 1, 1.5f}, {2, 2, 3});
    ASSERT_TRUE(b.ok);
    for (int i = 0; i < 5; ++i) {
      Map_pnt rec = kt::msh_face_record(b.srg[i]);
      int given = 0, type = 4, opt = 0;
      Vertex* corners[4] = {};
      ASSERT_EQ(msh_srg_bimap(&rec, &given, &type, &opt, corners), 1) << i;
    }
  }
  int dup(Vertex* sv, Vertex* sv1, Vertex* tv, Vertex* tv1, std::string* echoed) {
    int r = -1;
    *echoed = printed([&] {
      r = msh_swp_dup_src(sdm_face(b.srg[4]), sdm_face(b.srg[5]), sdm_edge(kt::msh_srg_edge(sv, sv1)),
                          sdm_edge(kt::msh_srg_edge(tv, tv1)), sdm_vertex(sv), sdm_vertex(tv));
    });
    return r;
  }
};
Duplicate* Duplicate::self_ = nullptr;

// The top of the box gets the bottom's mesh moved up, node for node, on
// the top's own boundary vertices; it is flagged meshed.
TEST_F(Duplicate, TranslatedTargetGetsTheSourceMeshMoved) {
  box();
  std::string echoed;
  ASSERT_EQ(dup(b.corner[0], b.corner[1], b.corner[4], b.corner[5], &echoed), 1) << echoed;
  const auto bottom = quads_under(b.sdv[4], 0), top = quads_under(b.sdv[5], 1.5f);
  EXPECT_EQ(bottom.size(), 4u);
  EXPECT_EQ(top, bottom);
  EXPECT_EQ(sas_sdv_face(TST_MESH_FLAG, sas_w(b.sdv[5]->a_ptr)), 1);
  // The top's vertices: its 8 boundary vertices and one new inner one.
  int on_top = 0;
  for (Vertex* v : kt::red_level_vertices(4))
    if (std::fabs(kt::red_xyz(v).z - 1.5f) < 1e-5f) ++on_top;
  EXPECT_EQ(on_top, 9);
  EXPECT_MODEL_SOUND();
}

// The walk may start from any corner in either direction on each face,
// as long as the two starts match.
TEST_F(Duplicate, MatchingStartsAnywhereGiveTheSameCopy) {
  const int starts[][2] = {{1, 3}, {3, 2}, {2, 0}};
  for (const auto& s : starts) {
    SCOPED_TRACE(s[0]);
    gas_InitMSH();
    kt::geo_clear();
    kt::geo_init();
    box();
    std::string echoed;
    ASSERT_EQ(dup(b.corner[s[0]], b.corner[s[1]], b.corner[s[0] + 4], b.corner[s[1] + 4], &echoed), 1) << echoed;
    EXPECT_EQ(quads_under(b.sdv[5], 1.5f), quads_under(b.sdv[4], 0));
  }
}

// A meshed target asks first: "Cancel" (or no answer) keeps everything and
// succeeds; "Ok" clears the target and copies.
TEST_F(Duplicate, MeshedTargetAsksBeforeClearing) {
  box();
  Map_pnt rec = kt::msh_face_record(b.srg[5]);
  int given = 0, type = 3, opt = 0;
  Vertex* corners[4] = {};
  ASSERT_EQ(msh_srg_bimap(&rec, &given, &type, &opt, corners), 1);
  const auto triangles = quads_under(b.sdv[5], 1.5f);
  ASSERT_EQ(triangles.size(), 8u);
  std::string echoed;
  DgbSetMessageAnswer(1);
  EXPECT_EQ(dup(b.corner[0], b.corner[1], b.corner[4], b.corner[5], &echoed), 1);
  EXPECT_EQ(std::string(DgbMessageLastText()), " Target surface already meshed - clear it?");
  EXPECT_EQ(quads_under(b.sdv[5], 1.5f), triangles);
  EXPECT_EQ(echoed, "");
  DgbSetMessageAnswer(0);
  EXPECT_EQ(dup(b.corner[0], b.corner[1], b.corner[4], b.corner[5], &echoed), 1);
  EXPECT_EQ(echoed, "Any mesh on target face is deleted.\nThis will delete the volume mesh.\n");
  EXPECT_EQ(quads_under(b.sdv[5], 1.5f), quads_under(b.sdv[4], 0));
}

// Refusals: each shown and echoed, the target left unmeshed.
TEST_F(Duplicate, MismatchesAreRefusedWithTheirTexts) {
  box();
  std::string echoed;
  int r = -1;
  // Start vertex not an end of the source edge.
  echoed = printed([&] {
    r = msh_swp_dup_src(sdm_face(b.srg[4]), sdm_face(b.srg[5]), sdm_edge(kt::msh_srg_edge(b.corner[0], b.corner[1])),
                        sdm_edge(kt::msh_srg_edge(b.corner[4], b.corner[5])), sdm_vertex(b.corner[2]),
                        sdm_vertex(b.corner[4]));
  });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(echoed, "Vertex and edge on source face not adjacent\n");
  EXPECT_EQ(shown_, std::vector<std::string>{"Vertex and edge on source face not adjacent"});
  // Start edge not on the target face.
  shown_.clear();
  echoed = printed([&] {
    r = msh_swp_dup_src(sdm_face(b.srg[4]), sdm_face(b.srg[5]), sdm_edge(kt::msh_srg_edge(b.corner[0], b.corner[1])),
                        sdm_edge(kt::msh_srg_edge(b.corner[0], b.corner[4])), sdm_vertex(b.corner[0]),
                        sdm_vertex(b.corner[4]));
  });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(echoed, "Edge not on target face\n");
  EXPECT_EQ(shown_, std::vector<std::string>{"Edge not on target face"});
  // An unmeshed source.
  shown_.clear();
  echoed = printed([&] {
    r = msh_swp_dup_src(sdm_face(b.srg[5]), sdm_face(b.srg[4]), sdm_edge(kt::msh_srg_edge(b.corner[4], b.corner[5])),
                        sdm_edge(kt::msh_srg_edge(b.corner[0], b.corner[1])), sdm_vertex(b.corner[4]),
                        sdm_vertex(b.corner[0]));
  });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(echoed, "First face is not meshed.\n");
  EXPECT_TRUE(shown_.empty());
  EXPECT_NE(sas_sdv_face(TST_MESH_FLAG, sas_w(b.sdv[5]->a_ptr)), 1);
}

// A source "mesh" of one eight-node face (the face flagged meshed while it
// holds only its own boundary) is refused before anything changes: the
// target keeps its subdivision and stays unmeshed.
TEST_F(Duplicate, SourceFaceOfMoreThanFourNodesIsRefusedUntouched) {
  b = kt::msh_box({0, 0, 0}, {1, 1, 1.5f}, {2, 2, 3});
  ASSERT_TRUE(b.ok);
  sas_sdv_face(SET_MESH_FLAG, sas_w(b.sdv[4]->a_ptr));
  red_setmodel(SRG_MODEL);
  Edge* top_side = kt::msh_srg_edge(b.corner[4], b.corner[5]);
  float one = 1.0f;
  ASSERT_EQ(red_sdv_ve(top_side, 3, &one, 0), 1);
  const auto before = quads_under(b.sdv[5], 1.5f);
  std::string echoed;
  EXPECT_EQ(dup(b.corner[0], b.corner[1], b.corner[4], b.corner[5], &echoed), 0);
  EXPECT_EQ(echoed, "");
  EXPECT_EQ(nseg(top_side), 3);
  EXPECT_EQ(quads_under(b.sdv[5], 1.5f), before);
  EXPECT_NE(sas_sdv_face(TST_MESH_FLAG, sas_w(b.sdv[5]->a_ptr)), 1);
}

// Target sides take the source side's count and spacing: a ratio that
// runs the other way along a reversed target edge is the same spacing and
// stays; a different count is re-subdivided with the spacing kept. A
// reversed target edge whose ratio equals the source's (2 and 2) runs the
// spacing the other way: it is subdivided again to the inverse, else the
// copy would be the source's mirror, its quadrilaterals no longer those
// of the source (the last check).
TEST_F(Duplicate, TargetSidesTakeTheSourceSpacing) {
  struct Case {
    int target_segs;
    float target_ratio;
    int want_segs;
    float want_ratio;
  } cases[] = {{4, 0.5f, 4, 0.5f}, {3, 0.5f, 4, 0.5f}, {4, 2.0f, 4, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target_segs);
    gas_InitMSH();
    kt::geo_clear();
    kt::geo_init();
    // Source side 0 runs corner 0 -> corner 1; the target is listed the
    // other way round, so its side from corner 0 to corner 1 runs 1 -> 0.
    kt::MshFace s = kt::msh_plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {4, 1, 4, 1});
    kt::MshFace t = kt::msh_plane_face({{0, 0, 2}, {0, 1, 2}, {1, 1, 2}, {1, 0, 2}}, {1, 4, 1, 4});
    ASSERT_TRUE(s.ok && t.ok);
    float two = 2.0f, tr = c.target_ratio;
    red_setmodel(SRG_MODEL);
    ASSERT_EQ(red_sdv_ve(s.side[0], 4, &two, 0), 1);
    ASSERT_EQ(red_sdv_ve(t.side[3], c.target_segs, &tr, 0), 1);
    Map_pnt rec = kt::msh_face_record(s.srg);
    int given = 0, type = 4, opt = 0;
    Vertex* corners[4] = {};
    ASSERT_EQ(msh_srg_bimap(&rec, &given, &type, &opt, corners), 1);
    DuplMesh dm{};
    dm.face1.face = s.srg;
    dm.face2.face = t.srg;
    dm.vert1.vertex = s.corner[0];
    dm.edge1.edge = s.side[0];
    dm.vert2.vertex = t.corner[0];
    dm.edge2.edge = t.side[3];
    msh_get_tolerance(s.srg, &dm.face1.c_tol);
    dm.face1.mu_tol = dm.face1.mv_tol = dm.face1.c_tol;
    std::string echoed;
    int r = -1;
    echoed = printed([&] { r = msh3d_duplicate_surfmesh(&dm); });
    ASSERT_EQ(r, 1) << echoed;
    EXPECT_EQ(nseg(t.side[3]), c.want_segs);
    EXPECT_NEAR(ratio(t.side[3]), c.want_ratio, 1e-5);
    EXPECT_EQ(quads_under(t.sdv, 2.0f), quads_under(s.sdv, 0));
  }
}

}  // namespace
