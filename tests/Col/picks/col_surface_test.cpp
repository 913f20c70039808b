// The surface point and line collectors on the unit cube: a point on a
// face (with a construction face and keyed-in points), points on one face
// (UnSelect, a point file), one point per face (Select All, Select All
// Visible, un-picks), a point on an edge, one line and several lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Col/col_picks.h"
#include "Col/col_picks_msh.h"
#include "Dgb/dgb_hook.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_map.h"
#include "Red/red_ops.h"
#include "Ugn/ugn_filebox.h"
#include "Col/picks/col_pick_fixture.h"
#include "support/crack_blocks.h"
#include "support/geo_models.h"
#include "support/tmpdir.h"

namespace {

GeoPoint P(float x, float y, float z) { return GeoPoint{x, y, z}; }

// Through the face x = 0 (and x = 1) at (y, z), missing the top.
TdgPickVector Side(float y, float z) { return kt::Ray({-1, y, z}, {2, y, z}); }
// A ray that meets p first, coming from outside the cube along the line
// from its centre through p.
TdgPickVector At(GeoPoint p) {
  const GeoPoint d{p.x - 0.5f, p.y - 0.5f, p.z - 0.5f};
  return kt::Ray({p.x + 4 * d.x, p.y + 4 * d.y, p.z + 4 * d.z},
                 {p.x - 4 * d.x, p.y - 4 * d.y, p.z - 4 * d.z});
}

void KeyIn(GeoPoint p, bool accept = true) {
  DgbAnswerItem(2, std::to_string(p.x).c_str());
  DgbAnswerItem(4, std::to_string(p.y).c_str());
  DgbAnswerItem(6, std::to_string(p.z).c_str());
  DgbAnswerButton(accept ? "Accept" : "Cancel");
}

void ExpectAt(const Map_pnt& m, GeoPoint p) {
  EXPECT_NEAR(m.x, p.x, 1e-4f);
  EXPECT_NEAR(m.y, p.y, 1e-4f);
  EXPECT_NEAR(m.z, p.z, 1e-4f);
}

class ColSurface : public kt::ColCubeTest {
 protected:
  void TearDown() override {
    UgnClearFileBoxNames();
    kt::ColCubeTest::TearDown();
  }
  Face* top() const { return cube.f[5]; }
  Face* bottom() const { return cube.f[4]; }
  Face* x0() const { return cube.f[0]; }
  void Restart(ColObjRec& proto) {
    if (col_) {
      if (ColActive(col_))
        ColInterpDisarm(col_);
      else
        ColInterpDestroy(col_, nullptr);
    }
    col_ = nullptr;
    got_ = kt::Delivered{};
    kt::Messages().clear();
    Start(proto);
  }
};

// ---------------------------------------------------------------------------
// TdMapPoint

TEST_F(ColSurface, MapPointOnTheConstructionFaceOnly) {
  Start(TdMapPoint);
  Press("Indicate Face First");
  EXPECT_EQ(Shown("Indicate the surface for construction."), 1);
  Pick(kt::Down(5, 5));
  EXPECT_EQ(Shown("Hit a point on a surface. Select face again."), 1);
  Pick(kt::Down(0.5f, 0.5f));
  EXPECT_EQ(Shown("Pick point on this surface."), 1);
  // Another face is no longer chosen: the pick must hit the top.
  Pick(Side(0.5f, 0.5f));
  EXPECT_EQ(Shown("Hit a point on a surface.  Try again or Quit"), 1);
  EXPECT_EQ(got_.times, 0);
  Pick(kt::Down(0.2f, 0.3f));
  ASSERT_EQ(got_.times, 1);
  auto* m = Value<Map_pnt>();
  EXPECT_EQ(m->face, top());
  ExpectAt(*m, P(0.2f, 0.3f, 1));
}

TEST_F(ColSurface, MapPointKeyInIsProjectedOrRefused) {
  struct Case {
    GeoPoint keyed;
    bool accept;
    bool taken;
  } cases[] = {
      {P(0.7f, 0.6f, 1.004f), true, true},   // within the pick tolerance
      {P(0.7f, 0.6f, 1.5f), true, false},    // far off the face
      {P(0.7f, 0.6f, 1.0f), false, false},   // cancelled
  };
  for (const Case& c : cases) {
    Restart(TdMapPoint);
    Press("Key In Coordinates");
    EXPECT_EQ(Shown("First hit a point on a surface.  Then key in coordinates."), 1);
    KeyIn(c.keyed, c.accept);
    Pick(kt::Down(0.2f, 0.3f));
    if (c.taken) {
      ASSERT_EQ(got_.times, 1);
      EXPECT_EQ(Value<Map_pnt>()->face, top());
      ExpectAt(*Value<Map_pnt>(), P(0.7f, 0.6f, 1));
      continue;
    }
    EXPECT_EQ(got_.times, 0);
    EXPECT_EQ(Shown("Hit a point on a surface.  Try again, Rubout or Quit"), 1);
    // The key-in is over: the next pick is taken as picked.
    Pick(kt::Down(0.2f, 0.3f));
    ASSERT_EQ(got_.times, 1);
    ExpectAt(*Value<Map_pnt>(), P(0.2f, 0.3f, 1));
  }
}

// ---------------------------------------------------------------------------
// HitEdge

// A box of the given length along x: its top edge at y = 0 is picked in
// the middle and a point keyed in off it by `off` across.
TEST_F(ColSurface, EdgeKeyInWithinAFiftiethOfTheEdgeLength) {
  struct Case {
    float length, off;
    bool taken;
  } cases[] = {{1, 0.01f, true}, {1, 0.03f, false}, {4, 0.03f, true}, {4, 0.1f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " " << c.off);
    if (col_) ColInterpDestroy(col_, nullptr);
    col_ = nullptr;
    kt::geo_clear();
    kt::geo_init();
    kt::GeoSolid box = kt::geo_cube(P(0, 0, 0), P(c.length, 1, 1));
    ASSERT_TRUE(box.ok);
    Restart(HitEdge);
    Pick(kt::Down(0.5f * c.length, 0.5f));
    EXPECT_EQ(Shown("Hit a point on an edge on the screen. Try again or Quit"), 1);
    Press("Key In Coordinates");
    EXPECT_EQ(Shown("First hit a point on an edge.  Then key in coordinates"), 1);
    KeyIn(P(0.25f * c.length, c.off, 1));
    Pick(kt::Down(0.5f * c.length, 0));
    if (!c.taken) {
      EXPECT_EQ(got_.times, 0);
      EXPECT_EQ(Shown("Hit a point on an edge on the screen. Try again or Quit"), 2);
      continue;
    }
    ASSERT_EQ(got_.times, 1);
    auto* e = Value<EdgPnt>();
    EXPECT_EQ(e->edge, box.e(4, 5));
    EXPECT_NEAR(e->x, 0.25f * c.length, 1e-4f);
    EXPECT_NEAR(e->y, 0.0f, 1e-4f);
    EXPECT_NEAR(e->z, 1.0f, 1e-4f);
  }
}

// ---------------------------------------------------------------------------
// MapNPts

TEST_F(ColSurface, PointsUnselectNeverDropsTheFacePick) {
  Start(MapNPts);
  Pick(kt::Down(5, 5));
  EXPECT_EQ(Shown("Hit a point on a surface.  Try again or Quit"), 1);
  Pick(kt::Down(0.5f, 0.5f));
  Pick(Side(0.5f, 0.5f));
  EXPECT_EQ(Shown("Hit a point on the same surface.  Try again or quit"), 1);
  Pick(kt::Down(0.2f, 0.2f));
  Press(COL_UNSELECT_LABEL);
  EXPECT_EQ(Shown("Previously added point removed from list."), 1);
  Press(COL_UNSELECT_LABEL);
  EXPECT_EQ(Shown("No points to remove from list."), 1);
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  auto* c = Value<gblPtCollection>();
  ASSERT_EQ(c->num_pts, 1);
  EXPECT_EQ(c->pt_data[0].face, top());
  ExpectAt(c->pt_data[0], P(0.5f, 0.5f, 1));
  for (const char* b : {COL_FINISH_LABEL, COL_UNSELECT_LABEL, " Points From File "})
    EXPECT_FALSE(ColButtonShown(b)) << b;
}

TEST_F(ColSurface, PointsFromAFileLandOnTheFaceOrAreSkipped) {
  kt::TempDir dir;
  Start(MapNPts);
  UgnSetFileBoxName(dir.write("pts", "0.1 0.1 1\n"
                                     "0.5 0.5 3\n"        // off the face: skipped
                                     "0.9 0.8 1.004\n"    // projected onto it
                                     "oops\n"
                                     "0.4 0.4 1\n")
                        .c_str());
  Press(" Points From File ");
  EXPECT_EQ(Shown("Enter file name for points"), 1);
  EXPECT_EQ(Shown("Pick face to add points"), 1);
  EXPECT_EQ(got_.times, 0);
  Pick(kt::Down(0.5f, 0.5f));  // the face; then the file's points
  EXPECT_EQ(kt::Said("Error reading points from the file", UIK_MSG_CAUTION), 1);
  ASSERT_EQ(got_.times, 1);
  auto* c = Value<gblPtCollection>();
  ASSERT_EQ(c->num_pts, 3);
  ExpectAt(c->pt_data[1], P(0.1f, 0.1f, 1));
  ExpectAt(c->pt_data[2], P(0.9f, 0.8f, 1));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c->pt_data[i].face, top());
}

// ---------------------------------------------------------------------------
// TdMapNFacePoints

class ColFacePoints : public ColSurface {
 protected:
  std::vector<Face*> Faces() const {
    auto* c = Value<gblPtCollection>();
    std::vector<Face*> f;
    for (int i = 0; i < c->num_pts; ++i) f.push_back(c->pt_data[i].face);
    return f;
  }
  static void View(float x0, float y0, float x1, float y1) {
    TdgPickVector c[4] = {kt::Down(x0, y0), kt::Down(x1, y0), kt::Down(x1, y1),
                          kt::Down(x0, y1)};
    ColSetViewCorners(c);
  }
};

TEST_F(ColFacePoints, SelectAllReplacesWhatWasPicked) {
  Start(TdMapNFacePoints);
  EXPECT_STREQ(ColCountListLine(), "0 faces");
  Press(COL_UNSELECT_LABEL);
  EXPECT_EQ(Shown("No surfaces to remove from list."), 1);
  Pick(kt::Down(0.5f, 0.5f));
  Pick(kt::Down(0.3f, 0.3f));  // the same face again
  EXPECT_STREQ(ColCountListLine(), "1 faces");
  Press(COL_SELECTALL_LABEL);
  EXPECT_STREQ(ColCountListLine(), "6 faces");
  EXPECT_EQ(Shown("All faces collected. Hit FINISH when done."), 1);
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  std::vector<Face*> faces = Faces();
  ASSERT_EQ(faces.size(), 6u);
  for (Face* f : cube.f) EXPECT_EQ(std::count(faces.begin(), faces.end(), f), 1);
  // Each face's point is a vertex of the face.
  auto* c = Value<gblPtCollection>();
  for (int i = 0; i < c->num_pts; ++i) {
    const Map_pnt& m = c->pt_data[i];
    for (float v : {m.x, m.y, m.z}) EXPECT_TRUE(v == 0.0f || v == 1.0f) << i;
  }
  EXPECT_STREQ(ColCountListLine(), "");
}

TEST_F(ColFacePoints, VisibleAddsAndUnpickRemoves) {
  Start(TdMapNFacePoints);
  Pick(kt::Down(0.5f, 0.5f));
  // Only the face x = 0 lies wholly in this view.
  View(-0.5f, -0.5f, 0.5f, 1.5f);
  Press("Select All Visible");
  EXPECT_EQ(Shown("Visible faces collected. Hit FINISH if done."), 1);
  EXPECT_STREQ(ColCountListLine(), "2 faces");
  Press("Select All Visible");
  EXPECT_STREQ(ColCountListLine(), "2 faces");
  // Un-pick mode stays through a pick on a face not collected.
  Press("Pick To UnSelect");
  Pick(kt::Up(0.5f, 0.5f));
  EXPECT_STREQ(ColCountListLine(), "2 faces");
  Pick(kt::Down(0.5f, 0.5f));
  EXPECT_STREQ(ColCountListLine(), "1 faces");
  Pick(kt::Down(0.5f, 0.5f));  // picked normally again
  Press(COL_UNSELECT_LABEL);
  EXPECT_EQ(Shown("Previously added surface removed from list."), 1);
  Pick(kt::Up(0.5f, 0.5f));
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  EXPECT_EQ(Faces(), (std::vector<Face*>{x0(), bottom()}));
  EXPECT_EQ(Value<gblPtCollection>()->pt_data[0].f_type, GEO);
}

// ---------------------------------------------------------------------------
// TdMapLine

TEST_F(ColSurface, LineSecondPointStaysOnTheFirstPointsFace) {
  Start(TdMapLine);
  Pick(kt::Down(0.2f, 0.2f));
  Press("Indicate Face First");
  EXPECT_EQ(Shown("Surface chosen by first picked point."), 1);
  EXPECT_EQ(Shown("Pick second point or Rubout and try again."), 1);
  Pick(Side(0.5f, 0.5f));
  EXPECT_EQ(Shown("Pick second point on same surface "), 1);
  Pick(kt::Down(0.8f, 0.7f));
  ASSERT_EQ(got_.times, 1);
  auto* l = Value<MapLine>();
  EXPECT_EQ(l->pt0.face, top());
  EXPECT_EQ(l->pt1.face, top());
  ExpectAt(l->pt0, P(0.2f, 0.2f, 1));
  ExpectAt(l->pt1, P(0.8f, 0.7f, 1));
  EXPECT_EQ(l->pt0.vt, nullptr);
  EXPECT_EQ(l->pt1.vt, nullptr);
}

TEST_F(ColSurface, LineVertexModeTakesAVertexOfTheFaceOnce) {
  Start(TdMapLine);
  Press("Pick Vertex as Point");
  EXPECT_EQ(Shown("First indicate the surface.  Then indicate the vertex."), 1);
  Pick(kt::Down(0.5f, 0.5f));
  EXPECT_EQ(Shown("Pick first point on this surface."), 1);
  Pick(At(P(0, 0, 0)));  // not a vertex of the top
  EXPECT_EQ(Shown("Pick first vertex on selected surface "), 1);
  Pick(At(P(1, 1, 1)));
  EXPECT_EQ(Shown("Pick second point on selected surface "), 1);
  // Point mode again: a pick inside the face is the second point.
  Pick(kt::Down(0.25f, 0.5f));
  ASSERT_EQ(got_.times, 1);
  auto* l = Value<MapLine>();
  EXPECT_EQ(l->pt0.vt, cube.v[7]);
  EXPECT_EQ(l->pt0.face, top());
  ExpectAt(l->pt0, P(1, 1, 1));
  EXPECT_EQ(l->pt1.vt, nullptr);
  ExpectAt(l->pt1, P(0.25f, 0.5f, 1));
}

TEST_F(ColSurface, LineKeyInCancelledRefusesThePickOnce) {
  Start(TdMapLine);
  Press(" Key In Coordinates ");
  EXPECT_EQ(Shown("Hit a point on a surface and then key in coordinates"), 1);
  KeyIn(P(0.5f, 0.5f, 1), false);
  Pick(kt::Down(0.2f, 0.2f));
  EXPECT_EQ(Shown("Pick first point on a surface "), 1);
  Pick(kt::Down(0.2f, 0.2f));
  Press(" Key In Coordinates ");
  KeyIn(P(0.6f, 0.4f, 1.002f));
  Pick(kt::Down(0.9f, 0.9f));
  ASSERT_EQ(got_.times, 1);
  ExpectAt(Value<MapLine>()->pt0, P(0.2f, 0.2f, 1));
  ExpectAt(Value<MapLine>()->pt1, P(0.6f, 0.4f, 1));
}

// The through-cracked block: the corner (0.5, 0, 0) of the torn face has a
// copy on each side. With the bottom face of either half as construction
// face, the pick of that corner gives the copy the face uses.
TEST_F(ColSurface, LineVertexModeTakesTheCrackMateTheFaceUses) {
  kt::crk_blocks_init();
  const kt::CrkBlockCrack crack = kt::crk_through_block();
  ASSERT_TRUE(crack.ok);
  SetLevel(GEO);
  std::vector<Vertex*> taken;
  for (float x : {0.25f, 0.75f}) {
    SCOPED_TRACE(x);
    Restart(TdMapLine);
    Press("Pick Vertex as Point");
    Pick(kt::Up(x, 0.25f));  // the bottom face of the half
    Pick(kt::Ray({0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}));
    ASSERT_EQ(Shown("Pick second point on selected surface "), 1);
    Pick(kt::Up(x, 0.75f));
    ASSERT_EQ(got_.times, 1);
    const MapLine* l = Value<MapLine>();
    ASSERT_NE(l->pt0.vt, nullptr);
    Vertexuse* vu = nullptr;
    Edgeuse* eu = nullptr;
    Loopuse* lu = nullptr;
    Faceuse* fu = nullptr;
    EXPECT_NE(red_i_vf(l->pt0.vt, l->pt0.face, &vu, &eu, &lu, &fu), 0);
    ExpectAt(l->pt0, P(0.5f, 0, 0));
    taken.push_back(l->pt0.vt);
  }
  ColInterpDestroy(col_, nullptr);
  col_ = nullptr;
  EXPECT_NE(taken[0], taken[1]);
  kt::crk_blocks_clear();
}

// ---------------------------------------------------------------------------
// TdMapNLines

TEST_F(ColSurface, LinesComeInPairsFaceByFace) {
  Start(TdMapNLines);
  Pick(kt::Down(0.1f, 0.1f));
  EXPECT_EQ(Shown("Hit the end point of the line on the indicated face. "), 1);
  Pick(Side(0.5f, 0.5f));
  EXPECT_EQ(Shown("Pick the end point on the same surface.  Try again or quit"), 1);
  Pick(kt::Down(0.9f, 0.9f));
  EXPECT_EQ(Shown("Pick the first point of next line or FINISH. "), 1);
  // Once a line was started directly, "Indicate Face First" does nothing.
  Press("Indicate Face First");
  EXPECT_EQ(Shown("First indicate surface for construction.  Then indicate line."), 0);
  // The second line on the side x = 0.
  Pick(Side(0.2f, 0.2f));
  Pick(Side(0.8f, 0.6f));
  // A start without its end is not delivered.
  Pick(kt::Down(0.5f, 0.5f));
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  auto* c = Value<gblPtCollection>();
  ASSERT_EQ(c->num_pts, 4);
  EXPECT_EQ(c->pt_data[0].face, top());
  EXPECT_EQ(c->pt_data[1].face, top());
  EXPECT_EQ(c->pt_data[2].face, x0());
  EXPECT_EQ(c->pt_data[3].face, x0());
  ExpectAt(c->pt_data[1], P(0.9f, 0.9f, 1));
  ExpectAt(c->pt_data[3], P(0, 0.8f, 0.6f));
  EXPECT_FALSE(ColButtonShown(COL_FINISH_LABEL));
}

TEST_F(ColSurface, LinesIndicateFaceFirstTakesOnlyTheFace) {
  Start(TdMapNLines);
  Press("Indicate Face First");
  EXPECT_EQ(Shown("First indicate surface for construction.  Then indicate line."), 1);
  Pick(kt::Down(0.5f, 0.5f));
  EXPECT_EQ(Shown("Hit the first point of the line on the indicated face. "), 1);
  Pick(Side(0.5f, 0.5f));
  EXPECT_EQ(Shown("Point was not on the indicated face"), 1);
  Pick(kt::Down(0.2f, 0.3f));
  EXPECT_EQ(Shown("Hit the end point of the line. "), 1);
  Pick(kt::Down(0.4f, 0.3f));
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  auto* c = Value<gblPtCollection>();
  ASSERT_EQ(c->num_pts, 2);
  ExpectAt(c->pt_data[0], P(0.2f, 0.3f, 1));
  ExpectAt(c->pt_data[1], P(0.4f, 0.3f, 1));
}

TEST_F(ColSurface, LinesOneOfZeroLengthEmptiesAll) {
  Start(TdMapNLines);
  Pick(kt::Down(0.1f, 0.1f));
  Pick(kt::Down(0.9f, 0.9f));
  Pick(kt::Down(0.3f, 0.3f));
  Pick(kt::Down(0.3f, 0.3f));
  Press(COL_FINISH_LABEL);
  EXPECT_EQ(got_.times, 0);
  EXPECT_EQ(Shown("At least one of the lines has zero length. Try again or Quit"), 1);
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  EXPECT_EQ(Value<gblPtCollection>()->num_pts, 0);
}

}  // namespace
