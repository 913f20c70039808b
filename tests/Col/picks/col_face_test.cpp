// The face and edge collectors on the unit cube: picking, repeated picks
// and un-picks, UNSELECT, SELECT ALL, "Select All Visible", coincident
// faces and misses; and the one-face collector.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Col/col_picks_msh.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_modchk.h"
#include "Gbl/gbl_mshlevel.h"
#include "Col/picks/col_pick_fixture.h"
#include "support/geo_models.h"

namespace {

class ColFaces : public kt::ColCubeTest {
 protected:
  Face* top() const { return cube.f[5]; }
  Face* bottom() const { return cube.f[4]; }
  // Sets the view box: looking down z over x in [x0, x1], y in [y0, y1].
  static void View(float x0, float y0, float x1, float y1) {
    TdgPickVector c[4] = {kt::Down(x0, y0), kt::Down(x1, y0), kt::Down(x1, y1),
                          kt::Down(x0, y1)};
    ColSetViewCorners(c);
  }
  std::vector<Face*> Faces() const {
    return gbl_faces_of(Value<_gblFaceCollection>());
  }
};

TEST_F(ColFaces, PicksRepeatsUnpicksAndUnselectKeepTheListInOrder) {
  Start(HitNFaces);
  EXPECT_STREQ(ColCountListLine(), "0 faces");
  enum Act { kTop, kBottom, kUnpickMode, kUnselect };
  struct Step {
    Act act;
    const char* line;  // the count list afterwards
  } steps[] = {
      {kTop, "1 faces"},        {kTop, "1 faces"},         // a repeat is ignored
      {kUnpickMode, "1 faces"}, {kBottom, "1 faces"},      // not collected: no change
      {kTop, "0 faces"},                                   // removed, un-pick mode ends
      {kTop, "1 faces"},        {kBottom, "2 faces"},      // normal picks again
      {kUnselect, "1 faces"},   {kBottom, "2 faces"},
  };
  for (const Step& s : steps) {
    switch (s.act) {
      case kTop: Pick(kt::Down(0.3f, 0.4f)); break;
      case kBottom: Pick(kt::Up(0.3f, 0.4f)); break;
      case kUnpickMode: Press("Pick To UnSelect"); break;
      case kUnselect: Press(COL_UNSELECT_LABEL); break;
    }
    EXPECT_STREQ(ColCountListLine(), s.line) << "step " << (&s - steps);
  }
  EXPECT_EQ(Shown("Previously added face removed from list."), 1);
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  EXPECT_EQ(Faces(), (std::vector<Face*>{top(), bottom()}));
  EXPECT_EQ(Value<_gblFaceCollection>()->face_data[0].f_type, GEO);
  // FINISH took its buttons and the count list away.
  for (const char* b : {COL_FINISH_LABEL, COL_SELECTALL_LABEL, COL_UNSELECT_LABEL,
                        "Select All Visible", "Pick To UnSelect"})
    EXPECT_FALSE(ColButtonShown(b)) << b;
  EXPECT_STREQ(ColCountListLine(), "");
}

TEST_F(ColFaces, AMissSaysSoAndTheNextPickStillCounts) {
  Start(HitNFaces);
  Pick(kt::Down(5, 5));
  EXPECT_EQ(Shown("A face was not found at this location.  Try again or Quit"), 1);
  EXPECT_EQ(Shown("Hit FINISH when all faces are collected."), 1);
  Pick(kt::Down(0.5f, 0.5f));
  EXPECT_STREQ(ColCountListLine(), "1 faces");
}

TEST_F(ColFaces, FinishWithNothingDeliversAnEmptyCollection) {
  Start(HitNFaces);
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  EXPECT_EQ(Value<_gblFaceCollection>()->num_faces, 0);
  EXPECT_EQ(Value<_gblFaceCollection>()->face_data, nullptr);
}

TEST_F(ColFaces, SelectAllReplacesWhatWasPicked) {
  Start(HitNFaces);
  Pick(kt::Down(0.5f, 0.5f));
  Press(COL_SELECTALL_LABEL);
  EXPECT_STREQ(ColCountListLine(), "6 faces");
  EXPECT_EQ(Shown("All faces collected. Hit FINISH if done."), 1);
  Press(COL_FINISH_LABEL);
  std::vector<Face*> faces = Faces();
  ASSERT_EQ(faces.size(), 6u);
  for (Face* f : cube.f) EXPECT_EQ(std::count(faces.begin(), faces.end(), f), 1);
}

// A released collector leaves the room of its list behind for the next one:
// what the next one collects starts empty all the same, and its SELECT ALL
// takes the faces in the order of the level's face ring.
TEST_F(ColFaces, ACollectorAfterOneThatSelectedAllStartsEmpty) {
  std::vector<Face*> ring;
  for (void* f : gbl_msh_level_all(gblGetModelType(ColCurrentLevel()), FACE))
    ring.push_back(static_cast<Face*>(f));
  ASSERT_EQ(ring.size(), 6u);
  Start(HitNFaces);
  Press(COL_SELECTALL_LABEL);
  EXPECT_STREQ(ColCountListLine(), "6 faces");
  EndCollector();

  Start(HitNFaces);
  EXPECT_STREQ(ColCountListLine(), "0 faces");
  Pick(kt::Down(0.5f, 0.5f));
  EXPECT_STREQ(ColCountListLine(), "1 faces");
  Press(COL_FINISH_LABEL);
  EXPECT_EQ(Faces(), std::vector<Face*>{top()});
  EndCollector();

  Start(HitNFaces);
  Press(COL_SELECTALL_LABEL);
  Press("Pick To UnSelect");
  Pick(kt::Down(0.5f, 0.5f));
  EXPECT_STREQ(ColCountListLine(), "5 faces");
  Pick(kt::Down(0.5f, 0.5f));  // picked again after the un-pick
  EXPECT_STREQ(ColCountListLine(), "6 faces");
  Press(COL_FINISH_LABEL);
  std::vector<Face*> want;
  for (Face* f : ring)
    if (f != top()) want.push_back(f);
  want.push_back(top());
  EXPECT_EQ(Faces(), want);
}

TEST_F(ColFaces, SelectAllVisibleAddsOnlyFacesWhollyInViewAndKeepsTheOthers) {
  Start(HitNFaces);
  Pick(kt::Down(0.5f, 0.5f));  // the top face first
  struct Case {
    float x0, y0, x1, y1;
    std::vector<int> faces;  // cube face indices collected afterwards, in order
  } cases[] = {
      {2, 2, 3, 3, {5}},                   // nothing in view
      {-0.5f, -0.5f, 0.5f, 1.5f, {5, 0}},  // only the x = 0 face lies wholly inside
      {-0.5f, -0.5f, 0.5f, 1.5f, {5, 0}},  // again: nothing twice
      {-1, -1, 2, 2, {5, 0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    View(c.x0, c.y0, c.x1, c.y1);
    Press("Select All Visible");
    char line[32];
    std::snprintf(line, sizeof line, "%d faces", static_cast<int>(c.faces.size()));
    EXPECT_STREQ(ColCountListLine(), line);
  }
  EXPECT_EQ(Shown("Visible faces collected. Hit FINISH if done."), 4);
  Press(COL_FINISH_LABEL);
  std::vector<Face*> want;
  for (int i : cases[3].faces) want.push_back(cube.f[static_cast<size_t>(i)]);
  std::vector<Face*> faces = Faces();
  ASSERT_EQ(faces.size(), 6u);
  EXPECT_EQ(faces[0], top());
  EXPECT_EQ(faces[1], cube.f[0]);
  for (Face* f : want) EXPECT_EQ(std::count(faces.begin(), faces.end(), f), 1);
}

// SELECT ALL, and "Select All Visible" into an empty list, take faces that
// are distinct already; whatever comes after them (picks, repeats, un-picks,
// UNSELECT, more selections) must answer as a plain list of the collected
// faces would. Each script runs on a fresh collector beside that list.
TEST_F(ColFaces, PicksAfterSelectingAllAnswerAsThePlainListWould) {
  enum Act { kTop, kBottom, kUnpickMode, kUnselect, kAll, kVisibleAll, kVisibleX0 };
  const std::vector<std::vector<Act>> scripts = {
      {kAll, kTop, kBottom, kUnpickMode, kTop, kTop, kTop},
      {kVisibleAll, kBottom, kTop, kUnpickMode, kBottom, kBottom, kBottom},
      {kAll, kUnselect, kUnselect, kVisibleAll, kVisibleAll, kTop},
      {kTop, kVisibleX0, kAll, kVisibleAll, kBottom, kUnpickMode, kTop, kTop},
      {kVisibleX0, kVisibleAll, kUnselect, kUnpickMode, kTop, kAll, kUnpickMode, kBottom, kBottom},
      {kAll, kUnpickMode, kTop, kUnselect, kVisibleAll, kTop},
  };
  std::vector<Face*> ring;
  for (void* f : gbl_msh_level_all(gblGetModelType(ColCurrentLevel()), FACE))
    ring.push_back(static_cast<Face*>(f));
  ASSERT_EQ(ring.size(), 6u);
  for (const auto& script : scripts) {
    SCOPED_TRACE(testing::Message() << "script " << (&script - scripts.data()));
    std::vector<Face*> list;  // what the collector should hold, in order
    bool unpick = false;
    auto has = [&](Face* f) { return std::find(list.begin(), list.end(), f) != list.end(); };
    auto add_new = [&](const std::vector<Face*>& faces) {
      for (Face* f : faces)
        if (!has(f)) list.push_back(f);
    };
    Start(HitNFaces);
    for (size_t i = 0; i < script.size(); i++) {
      switch (script[i]) {
        case kTop:
        case kBottom: {
          Face* f = script[i] == kTop ? top() : bottom();
          Pick(script[i] == kTop ? kt::Down(0.3f, 0.4f) : kt::Up(0.3f, 0.4f));
          if (!unpick) {
            add_new({f});
          } else if (has(f)) {
            list.erase(std::find(list.begin(), list.end(), f));
            unpick = false;
          }
          break;
        }
        case kUnpickMode:
          Press("Pick To UnSelect");
          unpick = true;
          break;
        case kUnselect:
          Press(COL_UNSELECT_LABEL);
          if (!list.empty()) list.pop_back();
          break;
        case kAll:
          Press(COL_SELECTALL_LABEL);
          list = ring;
          break;
        case kVisibleAll:
          View(-1, -1, 2, 2);
          Press("Select All Visible");
          add_new(ring);
          break;
        case kVisibleX0:  // only the x = 0 face lies wholly in view
          View(-0.5f, -0.5f, 0.5f, 1.5f);
          Press("Select All Visible");
          add_new({cube.f[0]});
          break;
      }
      char line[32];
      std::snprintf(line, sizeof line, "%d faces", static_cast<int>(list.size()));
      EXPECT_STREQ(ColCountListLine(), line) << "step " << i;
    }
    Press(COL_FINISH_LABEL);
    EXPECT_EQ(Faces(), list);
    EndCollector();
  }
}

TEST_F(ColFaces, TheEdgeCollectorPicksEdgesAndSelectsThemAll) {
  Start(HitNEdges);
  EXPECT_STREQ(ColCountListLine(), "0 edges");
  Pick(kt::Down(0.5f, 0.0f));  // the top edge along x at y = 0
  Pick(kt::Down(0.5f, 0.0f));
  EXPECT_STREQ(ColCountListLine(), "1 edges");
  Pick(kt::Down(0.5f, 0.5f));
  EXPECT_EQ(Shown("An edge was not found at this location.  Try again or Quit"), 1);
  EXPECT_EQ(Shown("Hit FINISH when all edges are collected."), 1);
  Press(COL_FINISH_LABEL);
  auto* edges = Value<gblEdgeCollection>();
  ASSERT_EQ(edges->num_edges, 1);
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(edges->edge_data[0].edge, &a, &b);
  GeoPoint pa{}, pb{};
  red_vertex_xyz(a, &pa);
  red_vertex_xyz(b, &pb);
  EXPECT_FLOAT_EQ(pa.z, 1.0f);
  EXPECT_FLOAT_EQ(pb.z, 1.0f);
  EXPECT_FLOAT_EQ(pa.y, 0.0f);
  EXPECT_FLOAT_EQ(pb.y, 0.0f);
  EXPECT_EQ(edges->edge_data[0].e_type, GEO);
}

TEST_F(ColFaces, TheEdgeCollectorSelectsEveryEdge) {
  Start(HitNEdges);
  Press(COL_SELECTALL_LABEL);
  EXPECT_STREQ(ColCountListLine(), "12 edges");
  EXPECT_EQ(Shown("All edges collected. Hit FINISH when done."), 1);
}

// SELECT ALL on a model with far more faces and edges than the walk over
// the ring reads ahead: every entity once, in the order of the ring, and
// the edge count shown after each edge.
class ColSlab : public kt::ColPickTest {
 protected:
  void SetUp() override {
    ColPickTest::SetUp();
    slab = kt::geo_grid_slab(6, false);
    ASSERT_TRUE(slab.ok);
    SetLevel(GEO);
  }
  kt::GeoSolid slab;
};

TEST_F(ColSlab, SelectAllTakesEveryEntityOnceInRingOrder) {
  struct Case {
    ColObjRec* proto;
    Desc_type kind;
  } cases[] = {{&HitNFaces, FACE}, {&HitNEdges, EDGE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind == FACE ? "faces" : "edges");
    const std::vector<void*> ring = gbl_msh_level_all(gblGetModelType(ColCurrentLevel()), c.kind);
    ASSERT_GT(ring.size(), 40u);
    Start(*c.proto);
    Press(COL_SELECTALL_LABEL);
    Press(COL_FINISH_LABEL);
    std::vector<void*> got;
    if (c.kind == FACE)
      for (Face* f : gbl_faces_of(Value<_gblFaceCollection>())) got.push_back(f);
    else
      for (Edge* e : gbl_edges_of(Value<gblEdgeCollection>())) got.push_back(e);
    EXPECT_EQ(got, ring);
    EndCollector();
  }
}

namespace {
// The count list lines shown while a watch is on.
std::vector<std::string>& CountLines() {
  static std::vector<std::string> lines;
  return lines;
}
void KeepCountLine(const char* line) { CountLines().push_back(line); }
}  // namespace

TEST_F(ColFaces, SelectAllShowsTheEdgeCountAfterEachEdgeAndTheFaceCountOnce) {
  struct Case {
    ColObjRec* proto;
    const char* format;
    int total;
    bool each;
    float x, y;  // a pick down z that hits one entry
  } cases[] = {{&HitNEdges, "%d edges", 12, true, 0.5f, 0.0f},
               {&HitNFaces, "%d faces", 6, false, 0.5f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Start(*c.proto);
    Pick(kt::Down(c.x, c.y));  // one entry before: SELECT ALL starts anew
    char one[32];
    std::snprintf(one, sizeof one, c.format, 1);
    ASSERT_STREQ(ColCountListLine(), one);
    CountLines().clear();
    ColWatchCountList(KeepCountLine);
    Press(COL_SELECTALL_LABEL);
    ColWatchCountList(nullptr);
    std::vector<std::string> want;
    char line[32];
    for (int n = c.each ? 1 : c.total; n <= c.total; n++) {
      std::snprintf(line, sizeof line, c.format, n);
      want.push_back(line);
    }
    std::vector<std::string> got = CountLines();
    // The last count may be shown again once everything is in.
    if (got.size() == want.size() + 1 && got.back() == want.back()) got.pop_back();
    EXPECT_EQ(got, want);
    ColInterpDisarm(col_);
    col_ = nullptr;
  }
}

TEST_F(ColFaces, OneFaceIsDeliveredAtTheFirstHit) {
  Start(HitFace);
  Pick(kt::Down(7, 7));
  EXPECT_EQ(Shown("A face was not found at this location.  Try again or Quit"), 1);
  EXPECT_EQ(got_.times, 0);
  Pick(kt::Up(0.2f, 0.2f));
  ASSERT_EQ(got_.times, 1);
  EXPECT_EQ(got_.value, bottom());
  // Nothing is armed once the face is delivered.
  const TdgPickVector again = kt::Down(0.5f, 0.5f);
  EXPECT_EQ(ColPickDeliver(&again), 0);
}

// Two squares 0.0195 apart along the ray: both come back from one pick.
class ColCoincidentFaces : public kt::ColPickTest {
 protected:
  void SetUp() override {
    ColPickTest::SetUp();
    auto square = [](float z) {
      return std::vector<GeoPoint>{{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}};
    };
    a = kt::geo_lamina(square(1.5f));
    ASSERT_TRUE(a.ok);
    b = kt::geo_lamina(square(1.4805f), a.outside);
    ASSERT_TRUE(b.ok);
    SetLevel(GEO);
  }
  kt::GeoSolid a, b;
};

TEST_F(ColCoincidentFaces, TheFaceIdDialogChoosesAndItsCancelIsAMiss) {
  Start(HitNFaces);
  DgbAnswerButton("Cancel");
  Pick(kt::Down(0.5f, 0.5f));
  EXPECT_EQ(Shown("Multiple faces found; choose desired face."), 1);
  EXPECT_NE(DgbJournal().find("FACE ID"), std::string::npos);
  EXPECT_EQ(Shown("A face was not found at this location.  Try again or Quit"), 1);
  EXPECT_STREQ(ColCountListLine(), "0 faces");

  DgbAnswerButton("Next");
  DgbAnswerButton("Accept");
  Pick(kt::Down(0.5f, 0.5f));
  EXPECT_STREQ(ColCountListLine(), "1 faces");
  Press(COL_FINISH_LABEL);
  std::vector<Face*> faces = gbl_faces_of(Value<_gblFaceCollection>());
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_TRUE(faces[0] == a.f[0] || faces[0] == b.f[0]);
  EXPECT_EQ(DgbAnswersLeft(), 0);
}

}  // namespace
