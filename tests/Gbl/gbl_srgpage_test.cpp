// The face subdivision page (subregion level): availability, the vertex
// tolerance, splitting near an edge end and leaving the page.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Gbl/gbl_geopage.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_remesh.h"
#include "Gbl/gbl_srgpage.h"
#include "Gbl/gbl_testing.h"
#include "Red/red_ops.h"
#include "Red/red_ring.h"
#include "Ugn/ugn_filebox.h"
#include "Uik/uikglobal.h"
#include "support/red_fixtures.h"
#include "support/tmpdir.h"

namespace {

int state(int msg) { return gbl_kalvcurr(msg, 0, 0); }

std::vector<std::string>& shown() {
  static std::vector<std::string> s;
  return s;
}

GeoPoint at(Vertex* v) {
  GeoPoint p{0, 0, 0};
  red_vertex_xyz(v, &p);
  return p;
}

int srg_vertices() {
  red_setmodel(SRG_MODEL);
  return int(red_ring_list(curr_model->mv_ptr, &Vertex::v_next).size());
}

Edge* srg_edge_from_origin_along_x(float size) {
  for (Edge* e : kt::red_level_edges(2)) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    const GeoPoint pa = at(a), pb = at(b);
    const GeoPoint o{0, 0, 0}, x{size, 0, 0};
    if ((GeoDist(&pa, &o) < 1e-7f && GeoDist(&pb, &x) < 1e-7f) ||
        (GeoDist(&pb, &o) < 1e-7f && GeoDist(&pa, &x) < 1e-7f))
      return e;
  }
  return nullptr;
}

// The face of the level whose vertices all have z = 0.
Face* bottom_face(int level) {
  for (Face* f : kt::red_level_faces(level)) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex*> vs(size_t(n), nullptr);
    red_g_vflist(f, vs.data(), n);
    bool flat = n > 0;
    for (Vertex* v : vs) flat = flat && at(v).z == 0.0f;
    if (flat) return f;
  }
  return nullptr;
}

std::string box(float s) { return kt::box_geometry(s, s, s); }

class SrgPages : public kt::GblTest {
 protected:
  void SetUp() override {
    kt::GblTest::SetUp();
    shown().clear();
    uikglobal.gbl_message = [](int, const char* t) { shown().emplace_back(t); };
  }
  void TearDown() override {
    uikglobal.gbl_message = UikNoMessage;
    UgnSetFileBoxName(nullptr);
    kt::GblTest::TearDown();
  }
  void read_box(float size) {
    UgnSetFileBoxName(dir.write("box.dat", box(size)).c_str());
    ASSERT_EQ(gbl_read_geom(), 1);
    kt::gbl_reports().clear();
  }
  kt::TempDir dir;
};

}  // namespace

TEST_F(SrgPages, AnEmptyDatabaseLeavesEverythingOff) {
  EXPECT_EQ(gbl_avail_srgpage(), 0);
  EXPECT_EQ(gbl_avail_geopage(), 0);
  state(SET_ACTIVE_PAGE);
  EXPECT_NE(gbl_bldup_srgpage(), 0);
  EXPECT_EQ(state(GET_ACTIVE_PAGE), 0);
  EXPECT_EQ(gbl_trdwn_srgpage(), 1);
  ASSERT_EQ(SrgMenu.num_opts, 8u);
  EXPECT_STREQ(SrgMenu.print_name, "Face Subdivision Menu (Subregion Level)");
  EXPECT_EQ(SrgMenu.options[1]->avail, gbl_avail_geopage);
  for (unsigned i = 2; i < 7; ++i) EXPECT_EQ(SrgMenu.options[i]->avail, gbl_avail_srgpage);
}

TEST_F(SrgPages, TheVertexToleranceIsAHundredthOfTheShortestChord) {
  read_box(0.005f);
  EXPECT_EQ(gbl_avail_srgpage(), 1);
  Face* f = bottom_face(2);
  ASSERT_NE(f, nullptr);
  EXPECT_FLOAT_EQ(gbl_face_shortest_chord(f), 0.005f);
  // Within 0.00005 of the corner: the corner; beyond: a new vertex.
  struct Case {
    float x;
    int added;
  } cases[] = {{0.00004f, 0}, {0.0015f, 1}};
  for (const Case& c : cases) {
    shown().clear();
    const int before = srg_vertices();
    Map_pnt p{};
    p.face = f;
    p.x = c.x;
    p.y = c.x;
    EXPECT_EQ(gbl_add_sv(&p), 1);
    EXPECT_EQ(srg_vertices(), before + c.added) << c.x;
    EXPECT_EQ(shown().size() == 1 && shown()[0] == "Vertex already exists. ", c.added == 0);
  }
}

TEST_F(SrgPages, SplittingNearAnEndIsRefusedWhereTheRemeshSplitGoesOn) {
  read_box(1.0f);
  Edge* e = srg_edge_from_origin_along_x(1.0f);
  ASSERT_NE(e, nullptr);
  EdgPnt ep{};
  ep.edge = e;
  ep.e_type = SRG_MODEL;
  ep.x = 0.0009f;
  ep.ratio = 0.0009f;
  const int before = srg_vertices();
  EXPECT_EQ(gbl_spt_se(&ep), 0);
  EXPECT_EQ(reports_with("SPLIT_PT_CLS_V"), 1);
  EXPECT_EQ(srg_vertices(), before);
  Vertex* made = nullptr;
  EXPECT_EQ(GblSptSe(&ep, &made), 1);
  EXPECT_EQ(srg_vertices(), before + 1);
}

TEST_F(SrgPages, LeavingAClosedModelClearsTheFlag) {
  read_box(1.0f);
  state(SET_SRG_DNGEDGES);
  EXPECT_EQ(gbl_trdwn_srgpage(), 1);
  EXPECT_EQ(state(TST_SRG_DNGEDGES), 0);
  EXPECT_TRUE(kt::gbl_reports().empty());
}
