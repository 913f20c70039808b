// The geometry page: its records, splitting edges, adding and deleting
// vertices, merging faces, the information lines, leaving the page, and
// deleting a crack; on the unit cube and on the through-crack block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Col/col_picks.h"
#include "CrkObj/crk_crack.h"
#include "Dgb/dgb_hook.h"
#include "Gbl/gbl_crk_spy.h"
#include "Gbl/gbl_geopage.h"
#include "Gbl/gbl_groups.h"
#include "Gbl/gbl_modelmenus.h"
#include "Gbl/gbl_nclcmd.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_testing.h"
#include "Men/uik_frames.h"
#include "Red/red_ops.h"
#include "Red/red_ring.h"
#include "Sas/sas_fraccode.h"
#include "Ugn/ugn_filebox.h"
#include "Uik/uikglobal.h"
#include "support/crack_blocks_ait.h"
#include "support/echo_state.h"
#include "support/tmpdir.h"

namespace {

// Sends a message whose two arguments do not matter here, so both go out as 0; a message that
// carries a value, such as SET_HCHY_LEVEL with level 3, is sent through gbl_kalvcurr directly.
int state(int msg) { return gbl_kalvcurr(msg, 0, 0); }

// The message hook is a plain function without a context argument, so it shares this list with the
// tests. The list outlives a single test, which is why both fixtures clear it in SetUp.
std::vector<std::string>& shown() {
  static std::vector<std::string> s;
  return s;
}
// Compares whole strings, so a trailing blank counts: "Vertex already exists. " has to be given
// with its last space.
int shown_count(const std::string& text) {
  int n = 0;
  for (const std::string& s : shown()) n += s == text;
  return n;
}
void record_message(int, const char* text) { shown().emplace_back(text); }

GeoPoint at(Vertex* v) {
  GeoPoint p{0, 0, 0};
  red_vertex_xyz(v, &p);
  return p;
}
// The distance must be below 1e-5. Near 1e7 neighbouring floats are 1 apart, so there this amounts
// to exact equality.
bool same(const GeoPoint& a, const GeoPoint& b) { return GeoDist(&a, &b) < 1e-5f; }

// The GEO edge between the two positions (either way round).
Edge* edge_between(GeoPoint a, GeoPoint b) {
  // curr_model has to be the GEO model before its edge ring is walked, and GEO stays selected
  // after the return.
  red_setmodel(GEO_MODEL);
  for (Edge* e : red_ring_list(curr_model->me_ptr, &Edge::e_next)) {
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    if ((same(at(v0), a) && same(at(v1), b)) || (same(at(v0), b) && same(at(v1), a))) return e;
  }
  return nullptr;
}
// Returns the first vertex within the tolerance of same(), or null. The tests take null as proof
// that a vertex is gone, so the position asked for must be exact.
Vertex* vertex_at(GeoPoint p) {
  red_setmodel(GEO_MODEL);
  for (Vertex* v : red_ring_list(curr_model->mv_ptr, &Vertex::v_next))
    if (same(at(v), p)) return v;
  return nullptr;
}
int count_geo_vertices() {
  red_setmodel(GEO_MODEL);
  return int(red_ring_list(curr_model->mv_ptr, &Vertex::v_next).size());
}
int count_geo_faces() {
  red_setmodel(GEO_MODEL);
  return int(red_ring_list(curr_model->mf_ptr, &Face::f_next).size());
}
int count_geo_edges() {
  red_setmodel(GEO_MODEL);
  return int(red_ring_list(curr_model->me_ptr, &Edge::e_next).size());
}

// Position and ratio are set independently and nothing ties them together. With the default ratio
// a point close to an end still claims to be halfway, which lets a test try the distance limit
// without touching the ratio limit.
EdgPnt edge_point(Edge* e, GeoPoint p, float ratio = 0.5f) {
  EdgPnt ep{};
  ep.edge = e;
  ep.e_type = GEO_MODEL;
  ep.x = p.x;
  ep.y = p.y;
  ep.z = p.z;
  ep.ratio = ratio;
  return ep;
}

// The cube's face at x = 0, GEO selected.
Face* cube_face_x0() {
  red_setmodel(GEO_MODEL);
  return kt::gbl_level_face_at_zero(0, 0);
}

// Fixture for geometry read from a file. Each test starts with no recorded messages and no queued
// dialog answers, then loads its model through read(), which takes the same path as the program by
// presetting the file box name for gbl_read_geom.
class GeoPages : public kt::GblTest {
 protected:
  void SetUp() override {
    kt::GblTest::SetUp();
    shown().clear();
    uikglobal.gbl_message = record_message;
    DgbAnswerClear();
  }
  void TearDown() override {
    // The hook, the answers and the file box name are global, so they are reset here, before the
    // base class tears down; otherwise they would leak into the next test.
    uikglobal.gbl_message = UikNoMessage;
    DgbAnswerClear();
    UgnSetFileBoxName(nullptr);
    kt::GblTest::TearDown();
  }
  static void read(const std::string& path) {
    UgnSetFileBoxName(path.c_str());
    ASSERT_EQ(gbl_read_geom(), 1);
    // Reports made while reading are dropped, so that later counts cover just the step under test.
    kt::gbl_reports().clear();
  }
  static void read_cube() { read(KALV_DATA_DIR "/cube.dat"); }
  kt::TempDir dir;
};

// The type tag tells which record a binding points to, so the cast is made for a cluster alone;
// other bindings give null, which callers use to fall back to command_of.
const UikCluster* page_of(const UikOption* o) {
  return o->binding->type == Cluster ? reinterpret_cast<const UikCluster*>(o->binding) : nullptr;
}
const UikCommand* command_of(UikObject b) {
  return b->type == Command ? reinterpret_cast<const UikCommand*>(b) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Records

TEST(GeoPageRecords, PagesOptionsAndCommands) {
  // The order of the pop-up labels matters: label k is compared with sub_options[k], and the first
  // and last labels also with the commands at the same places in the bind list.
  struct Opt {
    const char* label;
    std::vector<const char*> popups;  // empty: no pop-up
    const char* opens;                // page or command print name (first pop-up entry)
  };
  const std::vector<Opt> want = {
      {" MODIFY GEOMETRY ", {}, " MODIFY GEOMETRY "},
      {"Add Face",
       {"select Vertices for interior face", "select Edges for interior face",
        "select Edges for exterior face", "cancel"},
       "Add Geometry Face Command"},
      {"Delete Face", {"face and edges", "face only", "merge two faces", "cancel"},
       "Delete Geometry Face Command"},
      {"Add Edge", {"to Face", "to Region", "to Face/Region", "cancel"}, "Add Geometry Edge Command"},
      {"Delete Edge", {"from Face", "from Region", "cancel"}, "Delete Geometry Edge Command"},
      {"Add Vertex", {"to an Edge", "to a Face", "N vertex to Face", "to a Region", "cancel"},
       "Add Geometry Vertex Command"},
      {"Delete Vertex", {"from an Edge", "from a Face", "from a Region", "cancel"},
       "Delete Geometry Vertex Command"},
      {"Nucleate/Delete Cracks", {}, "Crack Nucleation Menu"},
      {"Geometric Info", {}, "Geometric Information Page Menu"},
      {"return", {}, nullptr},
  };
  EXPECT_STREQ(GeoMenu.print_name, "MODIFY GEOMETRY");
  ASSERT_EQ(GeoMenu.num_opts, want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const UikOption* o = GeoMenu.options[i];
    SCOPED_TRACE(want[i].label);
    EXPECT_STREQ(o->print_name, want[i].label);
    // The heading at index 0 and "return" at the end have no availability hook; with ten entries,
    // 1 to 8 are the ones that must have one.
    const bool edit = i > 0 && i + 1 < want.size();
    EXPECT_EQ(o->avail != nullptr, edit);
    // A Remove binding leads to neither a page nor a command, so there is no name to compare.
    if (o->binding->type == Remove) continue;
    if (want[i].popups.empty()) {
      EXPECT_EQ(o->sub_options, nullptr);
      const char* name = page_of(o) ? page_of(o)->print_name : command_of(o->binding)->print_name;
      EXPECT_STREQ(name, want[i].opens);
      continue;
    }
    ASSERT_EQ(o->binding->type, BindList);
    const auto* bl = reinterpret_cast<const UikBindList*>(o->binding);
    for (size_t k = 0; k < want[i].popups.size(); ++k) EXPECT_STREQ(o->sub_options[k], want[i].popups[k]);
    // The label list ends with a null pointer: "Delete Edge" has three labels, so slot 3 must be
    // null.
    EXPECT_EQ(o->sub_options[want[i].popups.size()], nullptr);
    EXPECT_STREQ(command_of(bl->bind_list[0])->print_name, want[i].opens);
    EXPECT_STREQ(command_of(bl->bind_list[want[i].popups.size() - 1])->print_name, "Cancel");
  }
  // The merge asks for the edge between the faces.
  const auto* del_face = reinterpret_cast<const UikBindList*>(GeoMenu.options[2]->binding);
  // Index 2 is the third pop-up label of "Delete Face", "merge two faces".
  const UikCommand* merge = command_of(del_face->bind_list[2]);
  EXPECT_STREQ(merge->print_name, "Merge Geometry Faces Command");
  EXPECT_EQ(merge->prms[0].col, &HitEdge);
  EXPECT_STREQ(merge->prms[0].prompt, "Select the edge between the faces to be merged. ");

  const char* info[] = {"GEOMETRIC INFO",          "Vertex Coordinates",
                        "Distance Between Vertices", "Surface Point Coordinates",
                        "Distance Between Points", "Angle Between Edges", "return"};
  ASSERT_EQ(GeoInfoMenu.num_opts, 7u);
  for (unsigned i = 0; i < 7; ++i) EXPECT_STREQ(GeoInfoMenu.options[i]->print_name, info[i]);
  const UikCommand* angle = command_of(GeoInfoMenu.options[5]->binding);
  ASSERT_EQ(angle->num_prms, 2u);
  EXPECT_STREQ(angle->prms[1].prompt, "Select second edge. ");

  // The crack nucleation page deletes a crack through a picked edge.
  const UikOption* del = CrkNclMenu.options[4];
  EXPECT_STREQ(del->print_name, "Delete Crack");
  EXPECT_EQ(del->avail, gbl_avail_geopage);
  EXPECT_STREQ(command_of(del->binding)->prms[0].prompt, "Select an edge on the crack front. ");

  // The main page opens the model pages.
  struct Main {
    const char* label;
    const UikCluster* page;
  } mains[] = {{"Modify Geometry", &GeoMenu}, {"Subdivide Edges", &SdvMenu},
               {"Create Groups", &GroupMenu}};
  for (const Main& m : mains) {
    // Looked up by label, so the main page may be reordered without touching this test.
    bool found = false;
    for (unsigned i = 0; i < MainMenu.num_opts; ++i)
      if (std::string(MainMenu.options[i]->print_name) == m.label) {
        found = true;
        EXPECT_EQ(page_of(MainMenu.options[i]), m.page) << m.label;
      }
    EXPECT_TRUE(found) << m.label;
  }
}

// ---------------------------------------------------------------------------
// Hooks

TEST_F(GeoPages, AvailabilityAndEnteringThePage) {
  EXPECT_EQ(gbl_avail_geopage(), 0) << "empty database";
  state(SET_ACTIVE_PAGE);
  EXPECT_NE(gbl_bldup_geopage(), 0);
  EXPECT_EQ(gbl_trdwn_geopage(), 1);
  read_cube();
  EXPECT_EQ(gbl_avail_geopage(), 1);
  // The flag alone makes the page unavailable, although the cube is still loaded.
  state(SET_OPEN_MODEL);
  EXPECT_EQ(gbl_avail_geopage(), 0);
  state(CLR_OPEN_MODEL);
  // A level other than 0 is set first, so that the 0 read afterwards must come from entering the
  // page.
  gbl_kalvcurr(SET_HCHY_LEVEL, 3, 0);
  gbl_bldup_geopage();
  EXPECT_EQ(state(GET_ACTIVE_PAGE), GeoPage);
  EXPECT_EQ(state(GET_HCHY_LEVEL), 0);
  EXPECT_EQ(gbl_trdwn_geopage(), 1);
  EXPECT_TRUE(kt::gbl_reports().empty());
}

TEST_F(GeoPages, LeavingWithADanglingEdgeReportsAndLeavesSubdomainsUntested) {
  read_cube();
  // Set beforehand as a marker: leaving the page stops at the geometry check, so the subdomain
  // flag must still read 1 at the end.
  state(SET_SDM_DNGEDGES);
  red_setmodel(GEO_MODEL);
  Vertex* v = nullptr;
  Loop* l = nullptr;
  // A lone vertex with its own loop in a cube face is enough for the tear-down to flag a dangling
  // edge.
  ASSERT_EQ(red_m_vl(cube_face_x0(), &v, &l), 1);
  EXPECT_EQ(gbl_trdwn_geopage(), 0);
  EXPECT_EQ(reports_with("NOT_HOMOGFACES"), 1);
  EXPECT_EQ(state(TST_GEO_DNGEDGES), 1);
  EXPECT_EQ(state(TST_SDM_DNGEDGES), 1) << "not looked at";
}

TEST_F(GeoPages, ADanglingFaceOfAShellOnlySetsTheFlag) {
  // A single square encloses no volume, so the reader takes it as a shell; the next line makes
  // sure of that, since the rest of the test depends on it.
  read(dir.write("sq.dat", "0.001\nsq 1\n4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\nEND -1\n"));
  ASSERT_EQ(state(TST_SHELL_TOPOLOGY), 1);
  EXPECT_EQ(gbl_trdwn_geopage(), 1);
  EXPECT_TRUE(kt::gbl_reports().empty());
  // The flag reads as set once the model is no longer taken as a shell.
  state(CLR_SHELL_TOPOLOGY);
  EXPECT_EQ(state(TST_GEO_DNGFACES), 1);
}

// ---------------------------------------------------------------------------
// Splitting edges and adding vertices

TEST_F(GeoPages, SplittingNearAnEndIsRefusedUnlessAtTheTolerance) {
  read_cube();
  const GeoPoint o{0, 0, 0};
  Edge* e = edge_between(o, GeoPoint{1, 0, 0});
  ASSERT_NE(e, nullptr);
  const int vertices = count_geo_vertices();
  // 0.0009 from the end is refused and 0.001 is accepted, so the limit itself is allowed. Both
  // points carry ratio 0.5, which leaves the distance to decide. The refused split must leave the
  // edge whole, because the second attempt uses it again.
  EdgPnt close = edge_point(e, GeoPoint{0.0009f, 0, 0});
  EXPECT_EQ(gbl_add_gve(&close), 0);
  EXPECT_EQ(reports_with("SPLIT_PT_CLS_V"), 1);
  EXPECT_EQ(count_geo_vertices(), vertices);
  EdgPnt exact = edge_point(e, GeoPoint{0.001f, 0, 0});
  EXPECT_EQ(gbl_add_gve(&exact), 1);
  EXPECT_EQ(count_geo_vertices(), vertices + 1);
  EXPECT_NE(vertex_at(GeoPoint{0.001f, 0, 0}), nullptr);
}

TEST_F(GeoPages, SplittingAtARatioKeepsWithinThreePercentOfTheEnds) {
  read_cube();
  // The limits are included: 0.03 and 0.97 pass, 0.0299 and 0.9701 fail. On a unit edge even
  // 0.0299 is far more than 0.001 from the end, so the ratio causes the refusal. Each case has its
  // own edge, as a successful split leaves no whole edge between the two corners.
  struct Case {
    GeoPoint a, b;
    float ratio;
    int result;
  } cases[] = {
      {{0, 0, 0}, {0, 1, 0}, 0.03f, 1},   {{0, 0, 0}, {0, 0, 1}, 0.97f, 1},
      {{1, 0, 0}, {1, 1, 0}, 0.0299f, 0}, {{1, 0, 0}, {1, 0, 1}, 0.9701f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    // The count below is exact, so a report from an earlier case would spoil it.
    kt::gbl_reports().clear();
    Edge* e = edge_between(c.a, c.b);
    ASSERT_NE(e, nullptr);
    // The point is interpolated to agree with the ratio: from (1, 0, 0) to (1, 1, 0) at 0.0299 it
    // is (1, 0.0299, 0).
    const GeoPoint p{c.a.x + (c.b.x - c.a.x) * c.ratio, c.a.y + (c.b.y - c.a.y) * c.ratio,
                     c.a.z + (c.b.z - c.a.z) * c.ratio};
    EdgPnt ep = edge_point(e, p, c.ratio);
    Edge* ne = nullptr;
    Vertex* nv = nullptr;
    EXPECT_EQ(GblSptGe(&ep, &ne, &nv), c.result);
    EXPECT_EQ(reports_with("SPLIT_PT_CLS_V"), c.result ? 0 : 1);
    EXPECT_EQ(nv != nullptr, c.result == 1);
    if (nv) {
      EXPECT_TRUE(same(at(nv), p));
    }
  }
}

TEST_F(GeoPages, AVertexWhereOneExistsIsReturned) {
  read_cube();
  Vertex* corner = vertex_at(GeoPoint{1, 1, 1});
  ASSERT_NE(corner, nullptr);
  Map_pnt p{};
  // Off the corner by 0.00001, well within the tolerance of 0.001, so the corner is found and no
  // vertex is made.
  p.x = 1.00001f;
  p.y = 1.0f;
  p.z = 1.0f;
  float tol = 0.001f;
  Vertex* v = nullptr;
  const int vertices = count_geo_vertices();
  EXPECT_EQ(gbl_add_vertex(&p, &tol, 0, &v), 1);
  EXPECT_EQ(v, corner);
  // The point handed in is moved onto the vertex found. EXPECT_FLOAT_EQ allows four float steps,
  // while 1.00001 is more than eighty steps from 1, so an unmoved point would fail.
  EXPECT_FLOAT_EQ(p.x, 1.0f);
  EXPECT_EQ(shown_count("Vertex already exists. "), 1);
  EXPECT_EQ(count_geo_vertices(), vertices);
}

TEST_F(GeoPages, DeletingVerticesStopsAtTheFirstFailure) {
  read_cube();
  // Two lone vertices on the face x = 0 and a cube corner between them.
  Face* f = cube_face_x0();
  ASSERT_NE(f, nullptr);
  std::vector<Vertex*> made;
  for (float y : {0.3f, 0.6f}) {
    Map_pnt p{};
    p.face = f;
    // x stays 0 from the initialiser, which puts the point on the face.
    p.y = y;
    p.z = 0.5f;
    ASSERT_EQ(gbl_add_gvf(&p), 1);
    made.push_back(vertex_at(GeoPoint{0, y, 0.5f}));
    ASSERT_NE(made.back(), nullptr);
  }
  Vertex* corner = vertex_at(GeoPoint{0, 0, 0});
  // The order is the test: the first pick can go, the corner cannot because cube edges end there,
  // and the third could go but must not be reached.
  VtData picks[3] = {{made[0], GEO}, {corner, GEO}, {made[1], GEO}};
  gblVtCollection col{3, picks};
  const int vertices = count_geo_vertices();
  EXPECT_EQ(gbl_del_gv(&col), 0);
  EXPECT_EQ(shown_count("A vertex could not be deleted. "), 1);
  // One fewer, not the old count: the deletion made before the failure is kept and not rolled
  // back.
  EXPECT_EQ(count_geo_vertices(), vertices - 1);
  EXPECT_EQ(vertex_at(GeoPoint{0, 0.3f, 0.5f}), nullptr);
  EXPECT_NE(vertex_at(GeoPoint{0, 0.6f, 0.5f}), nullptr) << "not tried";
}

// ---------------------------------------------------------------------------
// Information

TEST_F(GeoPages, InformationLinesAreWholeForLargeCoordinates) {
  struct Case {
    // The large base makes the numbers eight digits long, which shows whether the line is cut
    // short. Floats of this size hold whole numbers exactly, so 10000001 to 10000007 come through
    // without rounding.
    float base;
    const char* line;
  } cases[] = {
      {0.0f, "Angle between edges at point (1.000000, 2.000000, 3.000000) is 90.000000\n"},
      {1.0e7f,
       "Angle between edges at point (10000001.000000, 10000002.000000, 10000003.000000) is "
       "90.000000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    const float x = c.base + 1, y = c.base + 2, z = c.base + 3;
    // Room for 72 numbers of at most ten characters, such as 10000007.0, each with a separator:
    // 792 characters plus the short face headers.
    char box[2048];
    // A box of size 4 with a corner at (x, y, z).
    const float X = x + 4, Y = y + 4, Z = z + 4;
    // Each row of arguments is one face with four corners of three coordinates; the six rows must
    // stay in the order of the faces in the format.
    std::snprintf(box, sizeof box,
                  "0.001\nxl 1\n4\n%.1f %.1f %.1f\n%.1f %.1f %.1f\n%.1f %.1f %.1f\n%.1f %.1f %.1f\n"
                  "xh 1\n4\n%.1f %.1f %.1f\n%.1f %.1f %.1f\n%.1f %.1f %.1f\n%.1f %.1f %.1f\n"
                  "yl 1\n4\n%.1f %.1f %.1f\n%.1f %.1f %.1f\n%.1f %.1f %.1f\n%.1f %.1f %.1f\n"
                  "yh 1\n4\n%.1f %.1f %.1f\n%.1f %.1f %.1f\n%.1f %.1f %.1f\n%.1f %.1f %.1f\n"
                  "zl 1\n4\n%.1f %.1f %.1f\n%.1f %.1f %.1f\n%.1f %.1f %.1f\n%.1f %.1f %.1f\n"
                  "zh 1\n4\n%.1f %.1f %.1f\n%.1f %.1f %.1f\n%.1f %.1f %.1f\n%.1f %.1f %.1f\n"
                  "END -1\n",
                  x, y, z, x, y, Z, x, Y, Z, x, Y, z,  //
                  X, y, z, X, Y, z, X, Y, Z, X, y, Z,  //
                  x, y, z, X, y, z, X, y, Z, x, y, Z,  //
                  x, Y, z, x, Y, Z, X, Y, Z, X, Y, z,  //
                  x, y, z, x, Y, z, X, Y, z, X, y, z,  //
                  x, y, Z, X, y, Z, X, Y, Z, x, Y, Z);
    read(dir.write("box.dat", box));
    // One edge runs along x and the other along y from the shared corner, hence the 90 degrees.
    // The second is named from its far end, which edge_between accepts.
    Edge* e0 = edge_between(GeoPoint{x, y, z}, GeoPoint{X, y, z});
    Edge* e1 = edge_between(GeoPoint{x, Y, z}, GeoPoint{x, y, z});
    ASSERT_NE(e0, nullptr);
    ASSERT_NE(e1, nullptr);
    // Both picks are put at the common corner, the point that the angle line prints.
    EdgPnt p0 = edge_point(e0, GeoPoint{x, y, z}), p1 = edge_point(e1, GeoPoint{x, y, z});
    EXPECT_EQ(gbl_geo_info_edges_angle(&p0, &p1), 1);
    EXPECT_STREQ(gbl_geo_info_line(0), c.line);
    VtxPnt v{vertex_at(GeoPoint{x, y, z}), GEO, 0, 0, 0};
    EXPECT_EQ(gbl_geo_info_vt_coord(&v), 1);
    EXPECT_STREQ(gbl_geo_info_line(0), "Vertex coordinates are:\n");
  }
  // Edges without a common vertex show nothing.
  Edge* a = edge_between(GeoPoint{1, 2, 3}, GeoPoint{5, 2, 3});
  Edge* b = edge_between(GeoPoint{1, 6, 7}, GeoPoint{5, 6, 7});
  if (a && b) {
    EdgPnt p0 = edge_point(a, GeoPoint{1, 2, 3}), p1 = edge_point(b, GeoPoint{1, 6, 7});
    EXPECT_EQ(gbl_geo_info_edges_angle(&p0, &p1), 0);
  }
}

TEST_F(GeoPages, DistanceBetweenVertices) {
  read_cube();
  VtxPnt a{vertex_at(GeoPoint{0, 0, 0}), GEO, 0, 0, 0};
  VtxPnt b{vertex_at(GeoPoint{1, 1, 0}), GEO, 0, 0, 0};
  // The points are the ends of a face diagonal, so the distance is the square root of 2, printed
  // as 1.414214.
  ASSERT_EQ(gbl_geo_info_vt_dist(&a, &b), 1);
  EXPECT_STREQ(gbl_geo_info_line(0), "First point is at 0.000000, 0.000000, 0.000000\n");
  EXPECT_STREQ(gbl_geo_info_line(1), "Second point is at 1.000000, 1.000000, 0.000000\n");
  EXPECT_STREQ(gbl_geo_info_line(2), "Distance between points is 1.414214\n");
}

// ---------------------------------------------------------------------------
// Cracks

class GeoPageCrack : public ::testing::Test {
 protected:
  // Starts from the crack program and its through-crack block instead of a file. The front edge is
  // fetched by a message to the crack, and its front label is checked because the tests tell edges
  // apart by that label.
  void SetUp() override {
    kt::crk_program_init();
    shown().clear();
    uikglobal.gbl_message = record_message;
    DgbAnswerClear();
    through = kt::crk_through_block();
    ASSERT_TRUE(through.ok);
    ASSERT_TRUE(OdcSendMsg(through.crack, "getFrontEdge", OdcPtrArg(&front)));
    ASSERT_EQ(sas_GetDCedge(front), eFrntBdry);
  }
  void TearDown() override {
    // Spies are taken off the cracks before the program state is cleared.
    kt::crk_unspy_all();
    uikglobal.gbl_message = UikNoMessage;
    DgbAnswerClear();
    kt::crk_program_clear();
  }
  // An edge of the crack surface that is not on its front.
  Edge* crack_edge() {
    red_setmodel(GEO_MODEL);
    for (Edge* e : red_ring_list(curr_model->me_ptr, &Edge::e_next))
      if (sas_GetDSedge(e) != sNot && sas_GetDCedge(e) != eFrntBdry) return e;
    // Null when each crack surface edge lies on the front, so callers check before use.
    return nullptr;
  }
  kt::CrkBlockCrack through;
  // Belongs to the model, not to the fixture; deleting the crack may remove it, so it is not to be
  // used after that.
  Edge* front = nullptr;
};

TEST_F(GeoPageCrack, MergingOverACrackEdgeIsRefusedBeforeAnyChange) {
  Edge* e = crack_edge();
  ASSERT_NE(e, nullptr);
  const int faces = count_geo_faces(), edges = count_geo_edges();
  EdgPnt ep = edge_point(e, GeoPoint{0, 0, 0});
  // The refusal is given twice: echoed with the function name and a full stop, and sent to the
  // message hook without either.
  std::string out = kt::echoed([&] { EXPECT_EQ(gbl_mrg_gf(&ep), 0); });
  EXPECT_EQ(out, "gbl_mrg_gf: Delete crack before merging faces.\n");
  EXPECT_EQ(shown_count("Delete crack before merging faces"), 1);
  // Unchanged counts show that the refusal comes before anything is deleted.
  EXPECT_EQ(count_geo_faces(), faces);
  EXPECT_EQ(count_geo_edges(), edges);
}

TEST_F(GeoPageCrack, SplittingAFrontEdgeRefillsTheFronts) {
  // The spy has to be in place before the split, or the call would not be counted.
  kt::CrkSpy& spy = kt::crk_spy(through.crack);
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(front, &a, &b);
  const GeoPoint pa = at(a), pb = at(b);
  // The midpoint agrees with the default ratio of 0.5 and keeps the split away from the limits
  // near the ends.
  EdgPnt ep = edge_point(front, GeoPoint{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, (pa.z + pb.z) / 2});
  EXPECT_EQ(gbl_spt_ge(&ep), 1);
  EXPECT_GE(spy.count("fillFrontLists"), 1);
}

TEST_F(GeoPageCrack, DeleteCrackOnAFrontEdgeOnly) {
  // An edge of the block away from the crack: nothing happens.
  red_setmodel(GEO_MODEL);
  Edge* plain = nullptr;
  for (Edge* e : red_ring_list(curr_model->me_ptr, &Edge::e_next))
    if (sas_GetDSedge(e) == sNot && sas_GetDCedge(e) == eNot) plain = e;
  ASSERT_NE(plain, nullptr);
  const int faces = count_geo_faces();
  // An answer is queued although no dialog is expected: if one opened it would use the answer up,
  // and the count of 1 below would fail. It is not cleared, so it remains available to the
  // deletion on the front.
  DgbAnswerButton("Ok");
  EdgPnt ep = edge_point(plain, GeoPoint{0, 0, 0});
  EXPECT_EQ(gbl_del_crk(&ep), 0);
  EXPECT_EQ(DgbAnswersLeft(), 1) << "no dialog";
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(count_geo_faces(), faces);
  EXPECT_EQ(sas_GetDCedge(front), eFrntBdry);

  // On the front: the crack's faces leave the group, the crack the model.
  ASSERT_EQ(gbl_new_group(), 1);
  red_setmodel(GEO_MODEL);
  std::vector<_FaceData> picked;
  // The group receives the GEO faces of the whole block, not just those of the crack, so the check
  // can tell removing the crack's faces from emptying the group.
  for (Face* f : red_ring_list(curr_model->mf_ptr, &Face::f_next)) picked.push_back({f, GEO});
  _gblFaceCollection all{int(picked.size()), picked.data()};
  gbl_add_face_group(&all);
  gasGroup g{};
  ASSERT_TRUE(gas_GetGroup(active_group_num, &g));
  // Kept as a number, because the group is fetched anew after the deletion and its face count will
  // have changed.
  const int before = g.handle->num_face;
  int crack_faces = 0;
  // Counted while the crack and its faces still exist; the collected face pointers must not be
  // followed once the crack is deleted.
  for (const _FaceData& d : picked)
    crack_faces += sas_FaceIsPartOfCrkObj(d.face, through.crack) ? 1 : 0;
  // With no crack face in the group the later comparison would hold even if nothing were removed.
  ASSERT_GT(crack_faces, 0);
  EdgPnt fp = edge_point(front, GeoPoint{0, 0, 0});
  ASSERT_EQ(gbl_del_crk(&fp), 1);
  ASSERT_TRUE(gas_GetGroup(active_group_num, &g));
  EXPECT_EQ(g.handle->num_face, before - crack_faces);
  red_setmodel(GEO_MODEL);
  // No edge may keep a crack surface label, which also covers edges that outlive the crack.
  for (Edge* e : red_ring_list(curr_model->me_ptr, &Edge::e_next))
    EXPECT_EQ(sas_GetDSedge(e), sNot);
  EXPECT_LT(count_geo_faces(), faces);
}

// ---------------------------------------------------------------------------
// Through the menu interpreter: the pop-up choice starts the command, its
// collector waits until the picked record is handed over.

namespace {

// Returns the frame opened from a page's option, or null when the slot is empty or holds something
// other than a command, so the cast is made on a checked type.
CmdFrame* command_frame(ClsterFrame* page, unsigned opt) {
  auto* g = static_cast<GenericFrame*>(*UikClsterSlot(page, opt));
  return g && g->type == Command ? reinterpret_cast<CmdFrame*>(g) : nullptr;
}

}  // namespace

TEST_F(GeoPages, DeleteVerticesThroughTheMenu) {
  read_cube();
  Face* f = cube_face_x0();
  Map_pnt p{};
  p.face = f;
  p.y = 0.4f;
  p.z = 0.4f;
  ASSERT_EQ(gbl_add_gvf(&p), 1);
  Vertex* lone = vertex_at(GeoPoint{0, 0.4f, 0.4f});
  ASSERT_NE(lone, nullptr);
  const int vertices = count_geo_vertices();

  UikInterpClster(&GeoMenu, nullptr, nullptr);
  // The page just started is the last root frame.
  ClsterFrame* page = root_list[num_root - 1];
  EXPECT_EQ(state(GET_ACTIVE_PAGE), GeoPage);
  // Both numbers count from 0: option 6 with the heading as 0, and pop-up entry 1 after "from an
  // Edge".
  UikClsterAction(6, page, 1);  // "Delete Vertex", "from a Face"
  CmdFrame* cmd = command_frame(page, 6);
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(collector_status, 1) << "waits for the picks";
  // The same count as before shows that choosing the entry has not run the command yet.
  EXPECT_EQ(count_geo_vertices(), vertices);
  VtData pick[1] = {{lone, GEO}};
  gblVtCollection col{1, pick};
  // param_cur counts from 1, so the collector in use is one place lower: for the first parameter,
  // index 0. Handing over the picks completes the command within this call, so the results can be
  // checked at once.
  ColDeliver(UikCmdCollectors(cmd)[cmd->param_cur - 1], &col);
  EXPECT_EQ(count_geo_vertices(), vertices - 1);
  EXPECT_EQ(vertex_at(GeoPoint{0, 0.4f, 0.4f}), nullptr);
  while (num_root > 0) UikInterpRmv(root_list[0]);
}
