// The collectors of new edges and faces on the unit cube: the points of a
// new edge (picked at vertices, keyed in, read from a file, checked against
// the region), the edges and corners of a new face, and the boundary
// vertices and corners of an interface face.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Col/col_picks.h"
#include "Dgb/dgb_hook.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_newgeom.h"
#include "Red/red_box.h"
#include "Red/red_ops.h"
#include "Ugn/ugn_filebox.h"
#include "Col/picks/col_pick_fixture.h"
#include "support/geo_models.h"
#include "support/tmpdir.h"

namespace {

GeoPoint P(float x, float y, float z) { return GeoPoint{x, y, z}; }

// A ray that meets p first, coming from outside the cube along the line
// from the cube's centre through p.
TdgPickVector At(GeoPoint p) {
  const GeoPoint c{0.5f, 0.5f, 0.5f};
  const GeoPoint d{p.x - c.x, p.y - c.y, p.z - c.z};
  return kt::Ray({p.x + 4 * d.x, p.y + 4 * d.y, p.z + 4 * d.z},
                 {p.x - 4 * d.x, p.y - 4 * d.y, p.z - 4 * d.z});
}
// A ray that passes no vertex of the cube.
TdgPickVector Nowhere() { return kt::Down(0.3f, 0.4f); }

// The answers of the coordinate dialog.
void KeyIn(float x, float y, float z, bool accept = true) {
  DgbAnswerItem(2, std::to_string(x).c_str());
  DgbAnswerItem(4, std::to_string(y).c_str());
  DgbAnswerItem(6, std::to_string(z).c_str());
  DgbAnswerButton(accept ? "Accept" : "Cancel");
}

const char* const kRegion = "       Specify Region       ";
const char* const kKeyIn = "    Key In Coordinates    ";
const char* const kFile = "      Points From File      ";
const char* const kFaceRegion = "       Specify Region      ";

// The model's box is known (the point tolerance is a thousandth of its
// half size).
void KnowModelBox() {
  float centre[3], half = 0;
  red_chk_modelbndbox(centre, &half);
}

class ColCreate : public kt::ColCubeTest {
 protected:
  void SetUp() override {
    kt::ColCubeTest::SetUp();
    KnowModelBox();
  }
  void TearDown() override {
    UgnClearFileBoxNames();
    kt::ColCubeTest::TearDown();
  }
  CreateEdgeDsc* EdgeDsc() const { return Value<CreateEdgeDsc>(); }
  static std::vector<GeoPoint> Points(const CreateEdgeDsc* d) {
    std::vector<GeoPoint> out;
    for (int i = 0; i < d->n_points; ++i) out.push_back({d->pts[i].x, d->pts[i].y, d->pts[i].z});
    return out;
  }
};

void ExpectPoints(const std::vector<GeoPoint>& got, const std::vector<GeoPoint>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << i;
    EXPECT_NEAR(got[i].z, want[i].z, 1e-5f) << i;
  }
}

TEST_F(ColCreate, EdgeFinishWithoutPointsStartsOver) {
  Start(CreateEdge);
  EXPECT_EQ(Shown("Specify Region before adding the edge.  Hit a point in the model"), 1);
  Press(COL_FINISH_LABEL);
  EXPECT_EQ(got_.times, 0);
  EXPECT_EQ(Shown("All points are NOT in same region. "), 1);
  EXPECT_EQ(Shown("Quit or Rubout to start over. "), 1);
  // A new FINISH, and picking goes on.
  EXPECT_TRUE(ColButtonShown(COL_FINISH_LABEL));
  EXPECT_TRUE(ColPickArmed());
  Pick(At(P(0, 0, 1)));
  Pick(At(P(1, 1, 1)));
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  ExpectPoints(Points(EdgeDsc()), {P(0, 0, 1), P(1, 1, 1)});
}

TEST_F(ColCreate, EdgePointsComeFromVerticesAndTheCoordinateDialog) {
  Start(CreateEdge);
  // A vertex is taken as it is; the first pick takes the region button away.
  Pick(At(P(1, 0, 0)));
  EXPECT_FALSE(ColButtonShown(kRegion));
  // Off every vertex the dialog offers the last point (z kept from it);
  // accepted, it counts.
  DgbAnswerItem(2, "0.5");
  DgbAnswerItem(4, "0.25");
  DgbAnswerButton("Accept");
  Pick(Nowhere());
  // Cancelled, nothing is added.
  KeyIn(9, 9, 9, false);
  Pick(Nowhere());
  EXPECT_EQ(Shown("Hit Finish if done or Quit/Rubout to start over."), 1);
  // Key-in on a vertex replaces its coordinates, once.
  Press(kKeyIn);
  EXPECT_EQ(Shown("First specify a point in the model.  Then key in exact coordinates."), 1);
  KeyIn(0.5f, 0.75f, 0.5f);
  Pick(At(P(0, 1, 1)));
  Pick(At(P(0, 1, 1)));
  EXPECT_EQ(DgbAnswersLeft(), 0);
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  CreateEdgeDsc* d = EdgeDsc();
  ExpectPoints(Points(d), {P(1, 0, 0), P(0.5f, 0.25f, 0), P(0.5f, 0.75f, 0.5f), P(0, 1, 1)});
  EXPECT_EQ(d->reg.region, nullptr);  // none chosen
  EXPECT_EQ(d->reg.r_type, GEO);
  for (int i = 0; i < d->n_points; ++i) {
    EXPECT_EQ(d->pts[i].face, nullptr);
    EXPECT_EQ(d->pts[i].f_type, GEO);
    EXPECT_FLOAT_EQ(d->pts[i].mu_tol, d->pts[i].mv_tol);
    EXPECT_GT(d->pts[i].mu_tol, 0.0f);
  }
  // FINISH took the buttons it owns away.
  EXPECT_FALSE(ColButtonShown(COL_FINISH_LABEL));
  EXPECT_FALSE(ColButtonShown(kKeyIn));
}

// With the cube's region chosen, points on its boundary count as inside
// it (at a vertex, or keyed in on a face); one outside refuses the edge.
TEST_F(ColCreate, EdgePointsMustLieInTheChosenRegion) {
  struct Case {
    std::vector<GeoPoint> keyed;
    bool delivered;
  } cases[] = {
      {{P(0.5f, 0.5f, 0.5f), P(0.5f, 0.5f, 1)}, true},  // inside, then on the top face
      {{P(0.5f, 0.5f, 0.5f), P(3, 3, 3)}, false},       // the second point outside
  };
  for (const Case& c : cases) {
    kt::Messages().clear();
    got_ = kt::Delivered{};
    Start(CreateEdge);
    Press(kRegion);
    EXPECT_EQ(Shown("Only one region exists, it has been selected automatically."), 1);
    EXPECT_EQ(Shown("Select points in the modeling window,"), 1);
    Pick(At(P(1, 1, 0)));
    for (const GeoPoint& p : c.keyed) {
      KeyIn(p.x, p.y, p.z);
      Pick(Nowhere());
    }
    Press(COL_FINISH_LABEL);
    ASSERT_EQ(got_.times, c.delivered ? 1 : 0);
    if (c.delivered) {
      EXPECT_EQ(EdgeDsc()->reg.region, cube.inside);
      EXPECT_EQ(EdgeDsc()->n_points, 3);
    } else {
      EXPECT_EQ(Shown("All points are NOT in same region. "), 1);
    }
    if (ColActive(col_))
      ColInterpDisarm(col_);
    else
      ColInterpDestroy(col_, nullptr);
    col_ = nullptr;
  }
}

// Two regions: the region collector runs below the edge collector, and
// the points must lie in the region it hands over.
TEST_F(ColCreate, EdgeRegionFromTheRegionCollector) {
  kt::GeoSolid other = kt::geo_cube(P(3, 0, 0), P(4, 1, 1), cube.outside);
  ASSERT_TRUE(other.ok);
  KnowModelBox();
  Start(CreateEdge);
  Press(kRegion);
  ASSERT_EQ(Children(col_).size(), 1u);
  EXPECT_FALSE(ColPickArmed());
  RegData chosen{other.inside, GEO};
  ColDeliver(Children(col_)[0], &chosen);
  EXPECT_EQ(Shown("Select points in the modeling window,"), 1);
  EXPECT_EQ(Shown("hit Finish when done, or read points from a file."), 1);
  KeyIn(0.5f, 0.5f, 0.5f);  // in the cube, not in the chosen region
  Pick(Nowhere());
  Press(COL_FINISH_LABEL);
  EXPECT_EQ(got_.times, 0);
  EXPECT_EQ(Shown("All points are NOT in same region. "), 1);
  KeyIn(3.5f, 0.5f, 0.5f);
  Pick(Nowhere());
  Pick(At(P(0, 0, 0)));  // a vertex of the cube only
  Press(COL_FINISH_LABEL);
  EXPECT_EQ(got_.times, 0);
  EXPECT_EQ(Shown("All points are NOT in same region. "), 2);
  KeyIn(3.5f, 0.5f, 0.5f);
  Pick(Nowhere());
  KeyIn(4, 1, 1);  // a corner of the chosen box
  Pick(Nowhere());
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  EXPECT_EQ(EdgeDsc()->reg.region, other.inside);
  EXPECT_EQ(EdgeDsc()->n_points, 2);
}

TEST_F(ColCreate, EdgePointFileEndsTheCollection) {
  kt::TempDir dir;
  struct Case {
    std::string text;
    int picked;  // points picked before the file
    std::vector<GeoPoint> want;
    bool error;
  } cases[] = {
      // A malformed third line: the edge runs through the first two.
      {"0 0 0\n1 1 1\nnot a point\n2 2 2\n", 0, {P(0, 0, 0), P(1, 1, 1)}, true},
      // More points than were picked: the file's points replace them.
      {"0 0 0\n0.5 0.5 0.5\n1 1 1\n", 1, {P(0, 0, 0), P(0.5f, 0.5f, 0.5f), P(1, 1, 1)}, false},
  };
  for (const Case& c : cases) {
    kt::Messages().clear();
    got_ = kt::Delivered{};
    Start(CreateEdge);
    for (int i = 0; i < c.picked; ++i) Pick(At(P(1, 0, 1)));
    UgnSetFileBoxName(dir.write("edge.pts", c.text).c_str());
    Press(kFile);
    EXPECT_EQ(Shown("Enter file name for points defining edge"), 1);
    EXPECT_EQ(kt::Said("Error reading the file", UIK_MSG_CAUTION), c.error ? 1 : 0);
    ASSERT_EQ(got_.times, 1);
    ExpectPoints(Points(EdgeDsc()), c.want);
    ColInterpDestroy(col_, nullptr);
    col_ = nullptr;
  }
}

TEST_F(ColCreate, EdgeFileCancelledOrMissingKeepsPicking) {
  kt::TempDir dir;
  Start(CreateEdge);
  UgnSetFileBoxName(nullptr);
  Press(kFile);
  EXPECT_TRUE(ColPickArmed());
  UgnSetFileBoxName(dir.file("missing.pts").c_str());
  Press(kFile);
  EXPECT_EQ(kt::Said("Could not open selected file ", UIK_MSG_CAUTION), 1);
  EXPECT_TRUE(ColPickArmed());
  Pick(At(P(0, 0, 0)));
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  EXPECT_EQ(EdgeDsc()->n_points, 1);
}

// More points than the first room of twenty.
TEST_F(ColCreate, EdgeTakesManyPoints) {
  Start(CreateEdge);
  for (int i = 0; i < 45; ++i) Pick(At(P(float(i % 2), 0, 0)));
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  ASSERT_EQ(EdgeDsc()->n_points, 45);
  EXPECT_FLOAT_EQ(EdgeDsc()->pts[44].x, 0.0f);
  EXPECT_FLOAT_EQ(EdgeDsc()->pts[43].x, 1.0f);
}

// ---------------------------------------------------------------------------
// CreateFace

// The edges of the cube's face as an edge collection, in the order given.
struct Edges {
  std::vector<EdgeData> data;
  gblEdgeCollection col{0, nullptr};
  Edges(const kt::GeoSolid& s, const std::vector<std::pair<int, int>>& pairs) {
    for (auto [a, b] : pairs) data.push_back(EdgeData{s.e(a, b), GEO});
    col = gblEdgeCollection{static_cast<int>(data.size()), data.data()};
  }
};
struct Vts {
  std::vector<VtData> data;
  gblVtCollection col{0, nullptr};
  Vts(const kt::GeoSolid& s, const std::vector<int>& idx) {
    for (int i : idx) data.push_back(VtData{s.v[size_t(i)], GEO});
    col = gblVtCollection{static_cast<int>(data.size()), data.data()};
  }
};

class ColCreateFace : public ColCreate {
 protected:
  // The last sub-collector started.
  ColObj Last() const { return Children(col_).back(); }
};

TEST_F(ColCreateFace, ThreeEdgesWithoutTheDialogMakeABezierTriangle) {
  kt::geo_clear();
  kt::geo_init();
  kt::GeoSolid tet = kt::geo_polyhedron({P(0, 0, 0), P(1, 0, 0), P(0, 1, 0), P(0, 0, 1)},
                                        {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}});
  ASSERT_TRUE(tet.ok);
  KnowModelBox();
  Start(CreateFace);
  EXPECT_EQ(kt::Said("(Buttons disappear when edge collection begins). ", UIK_MSG_CAUTION), 1);
  // The only region is taken, and the edge collection starts at once.
  Press(kFaceRegion);
  EXPECT_EQ(Shown("Only one region exists, it has been selected automatically."), 1);
  EXPECT_EQ(Shown("Select all the edges for new face. "), 1);
  EXPECT_FALSE(ColButtonShown("Specify Corner Vertices"));
  ASSERT_EQ(Children(col_).size(), 1u);
  Edges e(tet, {{1, 2}, {2, 3}, {1, 3}});
  ColDeliver(Last(), &e.col);
  ASSERT_EQ(got_.times, 1);
  auto* d = Value<CreateFaceDsc>();
  EXPECT_EQ(d->n_edges, 3);
  EXPECT_EQ(d->n_corners, 3);
  EXPECT_EQ(d->face_type, 2);
  EXPECT_EQ(d->reg, tet.inside);
  std::vector<Vertex*> corners;
  for (int i = 0; i < d->n_corners; ++i) corners.push_back(d->corners[i].vt);
  for (int i : {1, 2, 3})
    EXPECT_EQ(std::count(corners.begin(), corners.end(), tet.v[size_t(i)]), 1) << i;
  EXPECT_EQ(d->v_begin, d->corners[0].vt);
}

TEST_F(ColCreateFace, AWrongCornerCountRestartsOnlyTheCorners) {
  Start(CreateFace);
  DgbAnswerButton("Accept");  // the offered b_spline with 4 corners
  Press("Specify Corner Vertices");
  EXPECT_EQ(Shown("Specify Region or start selecting edges in model. "), 1);
  Press(kFaceRegion);
  // The top face's four edges, not in chain order.
  Edges e(cube, {{4, 5}, {6, 7}, {5, 7}, {4, 6}});
  ColDeliver(Last(), &e.col);
  ASSERT_EQ(Children(col_).size(), 2u);  // the corner collection
  Vts three(cube, {4, 5, 7});
  ColDeliver(Last(), &three.col);
  EXPECT_EQ(got_.times, 0);
  ASSERT_EQ(Children(col_).size(), 3u);
  EXPECT_STREQ(Last()->print_name, "A Number of Vertices Collector");
  Vts four(cube, {7, 6, 4, 5});
  ColDeliver(Last(), &four.col);
  ASSERT_EQ(got_.times, 1);
  auto* d = Value<CreateFaceDsc>();
  EXPECT_EQ(d->n_corners, 4);
  EXPECT_EQ(d->face_type, 1);
  // The corners come in chain order from the chain's first vertex.
  EXPECT_EQ(d->corners[0].vt, d->v_begin);
}

TEST_F(ColCreateFace, EdgesThatDoNotCloseAreAskedAgain) {
  Start(CreateFace);
  Pick(kt::Down(5, 5));  // any pick starts the edge collection
  EXPECT_FALSE(ColButtonShown(kFaceRegion));
  ASSERT_EQ(Children(col_).size(), 1u);
  gblEdgeCollection none{0, nullptr};
  ColDeliver(Last(), &none);
  ASSERT_EQ(Children(col_).size(), 2u);
  Edges open(cube, {{4, 5}, {5, 7}});
  ColDeliver(Last(), &open.col);
  ASSERT_EQ(Children(col_).size(), 3u);
  EXPECT_STREQ(Last()->print_name, "A Number of Edges Collector");
  EXPECT_EQ(got_.times, 0);
}

// ---------------------------------------------------------------------------
// IntrFcFromBdy

class ColInterface : public ColCreate {
 protected:
  IntrFcBdyDsc* Dsc() const { return Value<IntrFcBdyDsc>(); }
};

TEST_F(ColInterface, FourCoplanarVerticesMakeAPlaneWithoutCorners) {
  Start(IntrFcFromBdy);
  // The plane y = z through the cube: two cube edges and two face diagonals.
  const std::vector<GeoPoint> pts{P(0, 0, 0), P(1, 0, 0), P(1, 1, 1), P(0, 1, 1)};
  for (const GeoPoint& p : pts) Pick(At(p));
  Pick(At(P(1, 0, 0)));
  EXPECT_EQ(Shown("This point was already selected.  Try again or Quit"), 1);
  Pick(Nowhere());
  EXPECT_EQ(Shown("Hit a vertex on the screen.  Try again or quit"), 1);
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  IntrFcBdyDsc* d = Dsc();
  EXPECT_EQ(d->geo_type, PLAN_FACE);
  EXPECT_EQ(d->n_verts, 4);
  EXPECT_EQ(d->n_corners, 4);
  EXPECT_EQ(d->n_found_v, 4);
  EXPECT_EQ(d->n_found_e, 2);
  EXPECT_EQ(d->f_type, GEO);
  EXPECT_EQ(Shown("Indicate the surface corner points along the surface boundary"), 0);
  // Pieces 0 and 2 are cube edges; the two diagonals are lines of their own.
  const int edge[4] = {1, 0, 1, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(d->found_vert[i], 1);
    EXPECT_EQ(d->found_edge[i], edge[i]) << i;
    if (!edge[i]) {
      ASSERT_GE(d->edpts_list[i].n, 1) << i;
      const float* q = d->edpts_list[i].points;
      const int last = 3 * d->edpts_list[i].n;
      ExpectPoints({P(q[0], q[1], q[2]), P(q[last], q[last + 1], q[last + 2])},
                   {pts[size_t(i)], pts[size_t((i + 1) % 4)]});
    }
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d->v_corners[i].vertex, d->v_list[i]);
}

TEST_F(ColInterface, ASkewHexagonAsksForFourCornersOnItsBoundary) {
  Start(IntrFcFromBdy);
  // The cube's six edges round its "equator": no plane holds them.
  const int ring[6] = {1, 3, 2, 6, 4, 5};
  for (int i : ring) {
    GeoPoint p{};
    red_vertex_xyz(cube.v[size_t(i)], &p);
    Pick(At(p));
  }
  Press(COL_FINISH_LABEL);
  EXPECT_EQ(got_.times, 0);
  EXPECT_EQ(Shown("Indicate the surface corner points along the surface boundary"), 1);
  EXPECT_FALSE(ColButtonShown(COL_FINISH_LABEL));
  // (0, 0, 0) is no boundary vertex; a corner picked twice counts once.
  Pick(At(P(0, 0, 0)));
  EXPECT_EQ(Shown("This vertex was not along the surface boundary.  Try again or Quit"), 1);
  Pick(Nowhere());
  EXPECT_EQ(Shown("A vertex was not found at this location.  Try again or Quit"), 1);
  const int corners[4] = {2, 4, 6, 1};  // cube indices, not in boundary order
  for (int k = 0; k < 4; ++k) {
    GeoPoint p{};
    red_vertex_xyz(cube.v[size_t(corners[k])], &p);
    Pick(At(p));
    if (k == 0) {
      Pick(At(p));
      EXPECT_EQ(Shown("This vertex was already selected.  Try again or Quit"), 1);
    }
  }
  ASSERT_EQ(got_.times, 1);
  IntrFcBdyDsc* d = Dsc();
  EXPECT_EQ(d->geo_type, BSPL_FACE);
  EXPECT_EQ(d->n_verts, 6);
  EXPECT_EQ(d->n_found_e, 6);
  ASSERT_EQ(d->n_corners, 4);
  // Boundary order from the first corner picked: 2, 6, 4, 1 along the ring.
  const int want[4] = {2, 6, 4, 1};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(d->v_corners[k].vertex, cube.v[size_t(want[k])]) << k;
}

TEST_F(ColInterface, TwoVerticesCannotFormAFace) {
  Start(IntrFcFromBdy);
  Pick(At(P(0, 0, 0)));
  Pick(At(P(1, 0, 0)));
  Press(COL_FINISH_LABEL);
  EXPECT_EQ(got_.times, 0);
  EXPECT_EQ(Shown("Circuit of points cannot form a surface.  Collect points again or Quit."), 1);
  // Everything is collected again from the start.
  for (const GeoPoint& p : {P(0, 0, 0), P(1, 0, 0), P(1, 1, 1), P(0, 1, 1)}) Pick(At(p));
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  EXPECT_EQ(Dsc()->n_verts, 4);
}

}  // namespace
