// The face and edge collectors on the unit cube: picking, repeated picks
// and un-picks, UNSELECT, SELECT ALL, "Select All Visible", coincident
// faces and misses; and the one-face collector.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Col/col_picks_msh.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_modchk.h"
#include "Gbl/gbl_mshcons.h"
#include "Gbl/gbl_mshlevel.h"
#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Red/red_ring.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Col/picks/col_pick_fixture.h"
#include "Red/red_upkeep.h"
#include "Red/red_write_db.h"
#include "support/geo_models.h"
#include "support/red_fixtures.h"
#include "support/red_meshbuild.h"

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

// The faces of the current model wholly in the view over x0 .. x1, y0 .. y1
// (any z), crack side 2 left out, in ring order: each face's vertices
// queried and their positions read one by one.
std::vector<Face*> PlainInView(float x0, float y0, float x1, float y1) {
  Model* m = nullptr;
  red_getcurrmodel(&m);
  std::vector<Face*> out;
  for (Face* f : red_ring_list(m->mf_ptr, &Face::f_next)) {
    std::vector<Vertex*> corners;
    red_g_vfvec(f, &corners);
    const bool in = !corners.empty() && std::all_of(corners.begin(), corners.end(), [&](Vertex* v) {
      GeoPoint p{};
      if (v != nullptr) red_vertex_xyz(v, &p);
      return v != nullptr && p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1;
    });
    if (in && sas_GetDSface(f) != sOther) out.push_back(f);
  }
  return out;
}

// The edge the two faces share (null when none).
Edge* SharedEdge(Face* a, Face* b) {
  std::vector<Vertex*> va, vb;
  red_g_vfvec(a, &va);
  red_g_vfvec(b, &vb);
  auto both = [&](Vertex* v) {
    return std::count(va.begin(), va.end(), v) > 0 && std::count(vb.begin(), vb.end(), v) > 0;
  };
  Model* m = nullptr;
  red_getcurrmodel(&m);
  for (Edge* e : red_ring_list(m->me_ptr, &Edge::e_next)) {
    Vertex *p = nullptr, *q = nullptr;
    red_g_ve(e, &p, &q);
    if (both(p) && both(q)) return e;
  }
  return nullptr;
}

// The vertex of the face's corners at (x, y), null when none.
Vertex* CornerAt(Face* f, float x, float y) {
  std::vector<Vertex*> corners;
  red_g_vfvec(f, &corners);
  for (Vertex* v : corners) {
    GeoPoint p{};
    red_vertex_xyz(v, &p);
    if (p.x == x && p.y == y) return v;
  }
  return nullptr;
}

// The box pick keeps what it reads of the faces between picks: whatever the
// model went through since the last pick (faces deleted, two squares merged
// into one face, a face added, a face turned, a corner moved by each route
// a position is stored by, a face put on the crack's other side and back by
// each route a crack code is stored by, the saved model read back),
// "Select All Visible" takes what a plain walk of the faces' corners takes,
// and SELECT ALL the faces of the ring as it is now.
TEST_F(ColSlab, SelectionsAfterModelEditsAnswerAsAPlainWalk) {
  const int k = 6;
  auto square = [&](int i, int j) { return slab.f[static_cast<size_t>(i * k + j)]; };
  const std::string saved = write_db(0);
  struct Edit {
    const char* name;
    std::function<bool()> apply;
  } edits[] = {
      {"nothing", [] { return true; }},
      {"square (2, 2) deleted", [&] { return red_k_f(square(2, 2), SAME) == 1; }},
      {"squares (1, 1) and (1, 2) merged",
       [&] {
         Edge* e = SharedEdge(square(1, 1), square(1, 2));
         Loop* l = nullptr;
         Shell* sh = nullptr;
         return e != nullptr && red_k_e(e, nullptr, square(1, 1), &l, &sh) == 1;
       }},
      {"a face added over squares (3, 3) .. (4, 4)",
       [&] {
         return kt::geo_lamina({GeoPoint{3, 3, 0.5f}, GeoPoint{5, 3, 0.5f}, GeoPoint{5, 5, 0.5f}, GeoPoint{3, 5, 0.5f}},
                               slab.outside)
             .ok;
       }},
      {"square (4, 1) turned", [&] { return red_reverse_fu(square(4, 1)) == 1; }},
      {"the corner (4, 1) moved out of view",
       [&] {
         std::vector<Vertex*> corners;
         red_g_vfvec(square(4, 1), &corners);
         for (Vertex* v : corners) {
           GeoPoint p{};
           red_vertex_xyz(v, &p);
           if (p.x != 4 || p.y != 1) continue;
           GeoPoint far{-3, 1, p.z};
           sas_vertex(SET_XYZ, sas_w(v->a_ptr), sas_w(&far));
           return true;
         }
         return false;
       }},
      {"the corner (3, 1) moved out of view as the topology's operators store it",
       [&] {
         Vertex* v = CornerAt(square(3, 1), 3, 1);
         float far[3] = {3, -3, 0};
         return v != nullptr && red_sas_vertex(SET_XYZ, v->a_ptr, far) != 0;
       }},
      {"the corner (3, 1) moved back into view by its messages",
       [&] {
         Vertex* v = CornerAt(square(3, 1), 3, -3);
         float back[3] = {3, 1, 0};
         return v != nullptr && red_sas_msg(VERTEX, 0, SET_XYZ, v->a_ptr,
                                            reinterpret_cast<intptr_t>(back), 0, 0) != 0;
       }},
      {"square (2, 4) put on the other crack side",
       [&] {
         sas_SetDSface(square(2, 4), sOther);
         return sas_GetDSface(square(2, 4)) == sOther;
       }},
      {"square (2, 4) back on the main side",
       [&] {
         sas_SetDSface(square(2, 4), sMain);
         return sas_GetDSface(square(2, 4)) == sMain;
       }},
      {"square (5, 2) given the other side's crack code by its messages",
       [&] {
         red_sas_msg(FACE, 0, SET_FRAC_CODE, square(5, 2)->a_ptr, 0x1001, 0, 0);
         return sas_GetDSface(square(5, 2)) == sOther;
       }},
      {"square (5, 2) given no crack code",
       [&] {
         sas_face(SET_FRAC_CODE, sas_w(square(5, 2)->a_ptr), 0);
         return sas_GetDSface(square(5, 2)) == sNot;
       }},
      {"the slab as it was at the start read back",  // last: the squares go
       [&] {
         kt::geo_clear();
         FILE* in = std::tmpfile();
         std::fwrite(saved.data(), 1, saved.size(), in);
         std::rewind(in);
         const bool ok = red_mem_read(in, 0) == 1 && sas_read_section(in, 0) == 1;
         std::fclose(in);
         return ok;
       }},
  };
  struct View {
    float x0, y0, x1, y1;
  } views[] = {{-1, -1, k + 1.0f, k + 1.0f}, {0.5f, 0.5f, 5.5f, 4.5f}, {-0.5f, -0.5f, 3.5f, 2.5f}};
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    ASSERT_TRUE(edit.apply());
    SetLevel(GEO);
    for (const View& v : views) {
      SCOPED_TRACE(v.x1);
      auto down = [](float x, float y) { return TdgPickVector{{x, y, 5}, {x, y, -5}, 0.01f, 0.01f}; };
      TdgPickVector corners[4] = {down(v.x0, v.y0), down(v.x1, v.y0), down(v.x1, v.y1),
                                  down(v.x0, v.y1)};
      ColSetViewCorners(corners);
      const std::vector<Face*> want = PlainInView(v.x0, v.y0, v.x1, v.y1);
      Start(HitNFaces);
      Press("Select All Visible");
      Press(COL_FINISH_LABEL);
      EXPECT_EQ(gbl_faces_of(Value<_gblFaceCollection>()), want);
      EndCollector();
    }
    ColSetViewCorners(nullptr);
    Start(HitNFaces);
    Press(COL_SELECTALL_LABEL);
    Press(COL_FINISH_LABEL);
    std::vector<void*> got;
    for (Face* f : gbl_faces_of(Value<_gblFaceCollection>())) got.push_back(f);
    EXPECT_EQ(got, gbl_msh_level_all(gblGetModelType(GEO), FACE));
    EndCollector();
  }
}

// A mesh vertex moved along its face by the mesh editing command and moved
// back: "Select All Visible" on the mesh level after each move takes the
// faces as a plain walk does, with the vertex where it went.
using ColQuads = kt::ColPickTest;

TEST_F(ColQuads, AMovedMeshVertexIsSelectedWhereItWent) {
  kt::geo_clear();
  kt::geo_init();
  kt::MbModel M = kt::mb_quads2x2();
  ASSERT_TRUE(M.ok);
  Face* quad = M.lv[4].pieces[0].f[0];
  SetLevel(MSH);
  struct Step {
    const char* name;
    GeoPoint from, to;  // the centre vertex's move (none when equal)
    size_t in_right;    // faces in the view of x > 0.9
  } steps[] = {{"as built", {1, 1, 0}, {1, 1, 0}, 2},
               {"centre moved left", {1, 1, 0}, {0.8f, 0.8f, 0}, 0},
               {"centre moved back", {0.8f, 0.8f, 0}, {1, 1, 0}, 2}};
  struct View {
    float x0, y0, x1, y1;
  } views[] = {{0.9f, -1, 3, 3}, {-1, -1, 3, 3}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.from.x != step.to.x) {
      Map_pnt from = kt::red_plane_point_at(quad, step.from, 1e-3f);
      Map_pnt to = kt::red_plane_point_at(quad, step.to, 1e-3f);
      ASSERT_EQ(gbl_move_mv(&from, &to), 1);
    }
    SetLevel(MSH);
    for (const View& v : views) {
      SCOPED_TRACE(v.x1);
      TdgPickVector corners[4] = {kt::Down(v.x0, v.y0), kt::Down(v.x1, v.y0),
                                  kt::Down(v.x1, v.y1), kt::Down(v.x0, v.y1)};
      ColSetViewCorners(corners);
      const std::vector<Face*> want = PlainInView(v.x0, v.y0, v.x1, v.y1);
      if (v.x0 > 0) {
        EXPECT_EQ(want.size(), step.in_right);
      }
      Start(HitNFaces);
      Press("Select All Visible");
      Press(COL_FINISH_LABEL);
      EXPECT_EQ(gbl_faces_of(Value<_gblFaceCollection>()), want);
      EndCollector();
    }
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
