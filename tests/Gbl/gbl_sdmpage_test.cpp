// The region subdivision page (subdomain level): availability and records,
// the vertex tolerance, adding and deleting vertices, edges across faces,
// interior faces from a chain of edges, splitting and leaving the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_geopage.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_sdmpage.h"
#include "Gbl/gbl_testing.h"
#include "Red/red_ops.h"
#include "Red/red_ring.h"
#include "Ugn/ugn_filebox.h"
#include "Uik/uikglobal.h"
#include "support/echo_state.h"
#include "support/red_fixtures.h"
#include "support/tmpdir.h"

namespace {

// Sends one message to the database state with both arguments zero. Depending on msg, the same
// call sets a value, clears a flag or returns one, so the tests below use it for all three.
int state(int msg) { return gbl_kalvcurr(msg, 0, 0); }

std::vector<std::string>& shown() { return kt::gbl_shown(); }

// The helpers from here on pass level 1, the subdomain level. They look entities up by position,
// so a test can ask for one again after an edit without keeping an old pointer.
int sdm_vertices() { return int(kt::red_level_vertices(1).size()); }
Vertex* sdm_vertex_at(GeoPoint p) { return kt::gbl_level_vertex_at(1, p); }
Edge* sdm_edge(GeoPoint p, GeoPoint q) { return kt::gbl_level_edge(1, p, q); }
Face* sdm_face_at_zero(int axis) { return kt::gbl_level_face_at_zero(1, axis); }

// Builds a pick as the page would receive it. The record is zeroed first, so fields not set here
// are 0, and a c_tol of 0 means the point brings no tolerance of its own.
Map_pnt on_face(Face* f, float x, float y, float z, float c_tol = 0) {
  Map_pnt p{};
  p.face = f;
  p.f_type = SDM;
  p.c_tol = c_tol;
  p.x = x;
  p.y = y;
  p.z = z;
  return p;
}

class SdmPages : public kt::GblPageTest {
 protected:
  // A subdomain vertex in the middle of the bottom face of a unit box.
  Vertex* add_middle_vertex(float x = 0.5f, float y = 0.5f) {
    // Axis 2 selects the face at z = 0, which is why z is passed as 0. EXPECT is used because
    // ASSERT cannot return from a function with a result; callers check the returned pointer
    // instead.
    Map_pnt p = on_face(sdm_face_at_zero(2), x, y, 0);
    EXPECT_EQ(gbl_add_dv(&p), 1);
    return sdm_vertex_at({x, y, 0});
  }
};

// The type tag is tested before the cast, so a binding of another kind gives null rather than a
// misread record. The object itself must not be null.
const UikCommand* command_of(UikObject b) {
  return b->type == Command ? reinterpret_cast<const UikCommand*>(b) : nullptr;
}

}  // namespace

TEST_F(SdmPages, AnEmptyDatabaseLeavesEverythingOff) {
  EXPECT_EQ(gbl_avail_sdmpage(), 0);
  EXPECT_EQ(gbl_avail_geopage(), 0);
  // Sets the active page to 0 before the build-up, so the 0 read back afterwards shows that a
  // build-up on an empty database did not make the page active.
  state(SET_ACTIVE_PAGE);
  EXPECT_NE(gbl_bldup_sdmpage(), 0);
  EXPECT_EQ(state(GET_ACTIVE_PAGE), 0);
  EXPECT_EQ(gbl_trdwn_sdmpage(), 1);
  EXPECT_TRUE(kt::gbl_reports().empty());
}

TEST(SdmPageRecords, OptionsCommandsAndTheMainMenu) {
  // Fatal on a mismatch, because the loops below index ten options.
  ASSERT_EQ(SdmMenu.num_opts, 10u);
  EXPECT_STREQ(SdmMenu.print_name, "Region Subdivision Menu");
  const char* labels[] = {"SUBDIVIDE REGIONS", "Add Vertex",    "Add Edge",   "Add Face",
                          "Split Edge",        "Unsplit Edge",  "Delete Vertex",
                          "Delete Edge",       "Delete Face",   "return"};
  for (unsigned i = 0; i < 10; ++i) EXPECT_STREQ(SdmMenu.options[i]->print_name, labels[i]);
  EXPECT_EQ(SdmMenu.options[0]->avail, nullptr);
  // Adding a vertex depends on the geometry page's availability test, while the eight editing
  // commands after it share this page's own. The title and the return entry have no test.
  EXPECT_EQ(SdmMenu.options[1]->avail, gbl_avail_geopage);
  for (unsigned i = 2; i < 9; ++i) EXPECT_EQ(SdmMenu.options[i]->avail, gbl_avail_sdmpage);
  EXPECT_EQ(SdmMenu.options[9]->avail, nullptr);
  // "Add Face" binds the two ways of describing the face and "cancel".
  const auto* faces = reinterpret_cast<const UikBindList*>(SdmMenu.options[3]->binding);
  // The cast above is unchecked, so the type must be confirmed before bind_list is read.
  ASSERT_EQ(faces->type, BindList);
  const UikCommand* chain = command_of(faces->bind_list[1]);
  ASSERT_NE(chain, nullptr);
  EXPECT_STREQ(chain->print_name, "Add Subdomain Face Command");
  EXPECT_STREQ(chain->prms[0].prompt, "Select edges in clockwise order. ");
  EXPECT_STREQ(command_of(faces->bind_list[2])->print_name, "Cancel");
  // The main page opens it between the attributes and the face subdivision.
  ASSERT_GE(MainMenu.num_opts, 5u);
  EXPECT_STREQ(MainMenu.options[3]->print_name, "Subdivide Regions");
  EXPECT_EQ(reinterpret_cast<const UikCluster*>(MainMenu.options[3]->binding), &SdmMenu);
  EXPECT_STREQ(MainMenu.options[4]->print_name, "Subdivide Faces");
}

TEST_F(SdmPages, TheVertexToleranceFollowsTheModelSize) {
  read_box(200.0f, 2.0f, 0.005f);
  float center[3], half = 0;
  gbl_chk_modelsize(center, &half);
  // The expected tolerances below hold for this model size: half of the longest side, 200 / 2 =
  // 100.
  ASSERT_FLOAT_EQ(half, 100.0f);
  EXPECT_EQ(gbl_avail_sdmpage(), 1);
  struct Case {
    int axis;  // the face at zero of this axis
    float c_tol, tol;
  } cases[] = {
      {2, 0, 0.02f},        // shortest chord 2.0: a hundredth of it
      {1, 0, 0.005f},       // shortest chord 0.005: not above 0.01, unscaled
      {2, 0.001f, 0.001f},  // the point's own smaller tolerance
      {1, 0.001f, 0.001f},
      {2, 0.5f, 0.02f},     // a larger one is not used
  };
  for (const Case& c : cases) {
    Face* f = sdm_face_at_zero(c.axis);
    ASSERT_NE(f, nullptr);
    // The point (1, 0, 0) lies on the edge shared by the faces y = 0 and z = 0, so the same
    // coordinates are valid for both axes in the table.
    const Map_pnt p = on_face(f, 1, 0, 0, c.c_tol);
    EXPECT_FLOAT_EQ(gbl_sdm_vertex_tol(&p), c.tol) << c.axis << " " << c.c_tol;
  }
}

// The cases run in order on one box, and vertices added by one remain for the next. With c_tol 0
// the tolerance is a hundredth of the unit chord, 0.01, so (0.004, 0.004), about 0.0057 from the
// corner, snaps to it and still returns 1. With c_tol 0.0001 the corner at 0.0009 is out of reach,
// but the edge at 0.00005 is not, so the edge is split instead.
TEST_F(SdmPages, AddingAVertexSnapsSplitsOrAdds) {
  read_box(1, 1, 1);
  gbl_bldup_sdmpage();
  EXPECT_EQ(state(GET_ACTIVE_PAGE), SdmPage);
  struct Case {
    const char* what;
    GeoPoint p;
    float c_tol;
    int result, added;
    std::vector<std::string> messages;
    int too_close;
  } cases[] = {
      {"at a corner", {0.004f, 0.004f, 0}, 0, 1, 0, {"Vertex already exists. "}, 0},
      {"inside the face", {0.3f, 0.6f, 0}, 0, 1, 1, {}, 0},
      {"on an edge near its end", {0.0009f, 0.00005f, 0}, 0.0001f, 0, 0,
       {"Splitting edge to add vertex. "}, 1},
      {"on an edge away from its ends", {0.002f, 0.00005f, 0}, 0.0001f, 1, 1,
       {"Splitting edge to add vertex. "}, 0},
  };
  for (const Case& c : cases) {
    // Messages and reports accumulate across calls, so both are emptied to leave just this case's
    // output.
    shown().clear();
    kt::gbl_reports().clear();
    const int before = sdm_vertices();
    Map_pnt p = on_face(sdm_face_at_zero(2), c.p.x, c.p.y, c.p.z, c.c_tol);
    EXPECT_EQ(gbl_add_dv(&p), c.result) << c.what;
    EXPECT_EQ(sdm_vertices(), before + c.added) << c.what;
    EXPECT_EQ(shown(), c.messages) << c.what;
    EXPECT_EQ(reports_with("SPLIT_PT_CLS_V"), c.too_close) << c.what;
  }
  // The pick was at y = 0.00005; finding the vertex at y = 0 shows it was projected.
  EXPECT_NE(sdm_vertex_at({0.002f, 0, 0}), nullptr) << "the split point moved onto the edge";
}

TEST_F(SdmPages, AddingNVerticesSkipsTheFacePick) {
  read_box(1, 1, 1);
  Face* f = sdm_face_at_zero(2);
  // The first entry serves as the face pick and is not added, so four points give three new
  // vertices. The collection points into this vector, which must outlive the call.
  std::vector<Map_pnt> pts = {on_face(f, 0.5f, 0.5f, 0), on_face(f, 0.2f, 0.3f, 0),
                              on_face(f, 0.7f, 0.3f, 0), on_face(f, 0.4f, 0.8f, 0)};
  gblPtCollection col{int(pts.size()), pts.data()};
  const int before = sdm_vertices();
  EXPECT_EQ(gbl_add_ndv(&col), 1);
  EXPECT_EQ(sdm_vertices(), before + 3);
  EXPECT_EQ(sdm_vertex_at({0.5f, 0.5f, 0}), nullptr);
}

TEST_F(SdmPages, DeletingVerticesStopsAtTheFirstFailure) {
  read_box(1, 1, 1);
  Vertex* a = add_middle_vertex(0.3f, 0.3f);
  Vertex* b = add_middle_vertex(0.7f, 0.7f);
  ASSERT_TRUE(a && b);
  Vertex* corner = sdm_vertex_at({0, 0, 0});  // made by the geometry level: refused
  ASSERT_NE(corner, nullptr);
  // The refused corner sits between two deletable vertices, so the result shows both sides of the
  // failure: the deletion before it is kept, not rolled back, and the one after it does not
  // happen.
  std::vector<VtData> picks = {{a, SDM}, {corner, SDM}, {b, SDM}};
  gblVtCollection col{int(picks.size()), picks.data()};
  shown().clear();
  EXPECT_EQ(gbl_del_dv(&col), 0);
  EXPECT_EQ(sdm_vertex_at({0.3f, 0.3f, 0}), nullptr);
  EXPECT_NE(sdm_vertex_at({0.7f, 0.7f, 0}), nullptr) << "the third is not attempted";
  EXPECT_NE(sdm_vertex_at({0, 0, 0}), nullptr);
  EXPECT_EQ(shown(), std::vector<std::string>{"A vertex could not be deleted. "});
}

TEST_F(SdmPages, LeavingWithADanglingEdgeFailsWithoutTestingSubregions) {
  read_box(1, 1, 1);
  ASSERT_NE(add_middle_vertex(), nullptr);
  Face* f = sdm_face_at_zero(2);
  // The edge runs from a corner to a vertex inside the face where no other edge ends, so it leaves
  // that end hanging and does not divide the face.
  MapLine line{kt::red_plane_point_at(f, {0, 0, 0}), kt::red_plane_point_at(f, {0.5f, 0.5f, 0})};
  ASSERT_EQ(gbl_add_de(&line), 1);
  EXPECT_NE(sdm_edge({0, 0, 0}, {0.5f, 0.5f, 0}), nullptr);
  EXPECT_EQ(state(TST_SDM_DNGEDGES), 1) << "the edit sets the flag";
  EXPECT_EQ(reports_with("NOT_HOMOGFACES"), 0) << "only the tear-down raises it";
  EXPECT_EQ(gbl_avail_sdmpage(), 1);

  // The edit has already set the subdomain flag. Both flags are cleared so that their values after
  // the tear-down come from the tear-down itself.
  state(CLR_SDM_DNGEDGES);
  state(CLR_SRG_DNGEDGES);
  EXPECT_EQ(gbl_trdwn_sdmpage(), 0);
  EXPECT_EQ(reports_with("NOT_HOMOGFACES"), 1);
  EXPECT_EQ(state(TST_SDM_DNGEDGES), 1);
  EXPECT_EQ(state(TST_SRG_DNGEDGES), 0) << "subregions not tested";

  // Deleting the edge closes the outlines again.
  std::vector<EdgeData> picks = {{sdm_edge({0, 0, 0}, {0.5f, 0.5f, 0}), SDM}};
  gblEdgeCollection edges{1, picks.data()};
  EXPECT_EQ(gbl_del_de(&edges), 1);
  EXPECT_EQ(state(TST_SDM_DNGEDGES), 0);
  // Drops the report of the failed tear-down, so the empty list below speaks for the second one
  // alone.
  kt::gbl_reports().clear();
  EXPECT_EQ(gbl_trdwn_sdmpage(), 1);
  EXPECT_TRUE(kt::gbl_reports().empty());
}

TEST_F(SdmPages, SplittingNearAnEndIsRefused) {
  read_box(1, 1, 1);
  Edge* e = sdm_edge({0, 0, 0}, {1, 0, 0});
  ASSERT_NE(e, nullptr);
  struct Case {
    float x;
    int result, added;
  } cases[] = {{0.0009f, 0, 0}, {0.9991f, 0, 0}, {0.25f, 1, 1}};
  for (const Case& c : cases) {
    kt::gbl_reports().clear();
    EdgPnt ep{};
    ep.edge = e;
    ep.e_type = SDM_MODEL;
    ep.x = c.x;
    // The edge has length 1 and starts at x = 0, so the coordinate is also the ratio along it.
    ep.ratio = c.x;
    const int before = sdm_vertices();
    EXPECT_EQ(gbl_spt_de(&ep), c.result) << c.x;
    EXPECT_EQ(sdm_vertices(), before + c.added) << c.x;
    // A refused split gives result 0 and one report; an accepted one gives 1 and none.
    EXPECT_EQ(reports_with("SPLIT_PT_CLS_V"), 1 - c.result) << c.x;
  }
}

TEST_F(SdmPages, ABrokenChainMakesNoFace) {
  read_box(1, 1, 1);
  Edge* a = sdm_edge({0, 0, 0}, {1, 0, 0});
  Edge* b = sdm_edge({1, 0, 0}, {1, 1, 0});
  // The two edges do meet at (1, 0, 0), so the start vertex alone makes the chain inconsistent.
  Vertex* start = sdm_vertex_at({0, 1, 0});  // on neither end of the first edge
  ASSERT_TRUE(a && b && start);
  std::vector<EdgeData> chain = {{a, SDM}, {b, SDM}};
  Region* r = nullptr;
  CreateFaceDsc dsc{r, 2, chain.data(), start, 0, nullptr, 0};
  const int faces = int(kt::red_level_faces(1).size());
  std::string echo;
  echo = kt::echoed([&] { EXPECT_EQ(gbl_add_dfe(&dsc), 0); });
  // The order matters: the cause is shown first, then the failure of the command as a whole.
  EXPECT_EQ(shown(), (std::vector<std::string>{"Vertex list not consistent",
                                               "Failed creating new face"}));
  EXPECT_NE(echo.find("False status returned from GblSdmCreateNewFace !\n"), std::string::npos);
  // An unchanged face count shows that the failed attempt left no partial face behind.
  EXPECT_EQ(int(kt::red_level_faces(1).size()), faces);
}
