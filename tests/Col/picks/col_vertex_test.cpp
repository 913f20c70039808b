// The vertex collectors driven without a display: picks handed to the armed
// pick as rays through the vertices of small box models, buttons pressed by
// their labels, key-in dialogs answered through the dialog answer queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Col/col_picks.h"
#include "Col/col_picks_msh.h"
#include "Dgb/dgb_hook.h"
#include "Gbl/gbl_anlpage.h"
#include "Gbl/gbl_modchk.h"
#include "Gbl/gbl_mshvol.h"
#include "Gbl/gbl_testing.h"
#include "Red/red_geom.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_mem.h"
#include "Col/picks/col_pick_fixture.h"
#include "support/crack_blocks.h"
#include "support/geo_models.h"

namespace {


// Runs each vertex collector through its whole life: start() launches it with got as the receiver,
// pick() and pick_miss() feed rays to whichever pick is armed, and the delivered record is then
// compared with the vertices of the model. The model has to exist before picking starts. Records
// are read before the collector is destroyed, since a record the collector made itself goes with
// it. A test that ends a collector sets col to null, because TearDown destroys whatever col still
// holds and then checks that no pick is left armed.
GeoPoint P(float x, float y, float z) { return GeoPoint{x, y, z}; }

// A pick ray that meets p first: it comes from outside the box centred at
// c along the line from p through c.
TdgPickVector ray_at(GeoPoint p, GeoPoint c = P(0.5f, 0.5f, 0.5f), float tol = 0.01f) {
  // The offset d leads from the centre to p, and the ray runs from p + 4d to p - 4d. For p = (1,
  // 1, 1) and the unit cube, d is (0.5, 0.5, 0.5), so the ray goes from (3, 3, 3) to (-1, -1, -1).
  // It also passes the opposite corner (0, 0, 0), which is why the direction matters: p has to
  // come first. If p equals c the ray has no length.
  const GeoPoint d{p.x - c.x, p.y - c.y, p.z - c.z};
  TdgPickVector v{};
  v.p0 = GeoPoint{p.x + 4 * d.x, p.y + 4 * d.y, p.z + 4 * d.z};
  v.p1 = GeoPoint{p.x - 4 * d.x, p.y - 4 * d.y, p.z - 4 * d.z};
  v.t0 = v.t1 = tol;
  return v;
}
// A ray that passes no vertex.
TdgPickVector miss_ray() {
  TdgPickVector v{};
  // The ray runs parallel to z. On the unit cube the nearest corners are those at x = 0, y = 0, at
  // a distance of sqrt(0.09 + 0.16) = 0.5, far beyond the tolerance of 0.01.
  v.p0 = P(0.3f, 0.4f, 5);
  v.p1 = P(0.3f, 0.4f, -5);
  v.t0 = v.t1 = 0.01f;
  return v;
}

bool pick(GeoPoint p, GeoPoint c = P(0.5f, 0.5f, 0.5f)) {
  TdgPickVector v = ray_at(p, c);
  // A true result means that an armed pick took the ray, not that a vertex was hit: pick_miss
  // expects the same 1. Whether a vertex was found shows only in the messages and in got.
  return ColPickDeliver(&v) == 1;
}
bool pick_miss() {
  TdgPickVector v = miss_ray();
  return ColPickDeliver(&v) == 1;
}

class ColVertex : public kt::ColPickTest {
 protected:
  void TearDown() override {
    // The collector has to go before the check below, since a waiting collector keeps its pick
    // armed, and before the base class takes down what the collector may still use.
    if (col) ColInterpDestroy(col, nullptr);
    col = nullptr;
    EXPECT_EQ(ColPickArmed(), 0);
    kt::ColPickTest::TearDown();
  }
  void start(ColObjRec* proto) {
    // Nothing here ends an earlier collector or resets got. Tests that start several in a loop do
    // both themselves.
    col = ColInterp(proto, nullptr, kt::KeepDelivered, &got, nullptr);
  }
  kt::GeoSolid unit_cube() {
    kt::GeoSolid s = kt::geo_cube(P(0, 0, 0), P(1, 1, 1));
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns one.
    EXPECT_TRUE(s.ok);
    return s;
  }

  // Non-null means a collector that TearDown still has to destroy.
  ColObj col = nullptr;
  kt::Delivered got;
};

// ---------------------------------------------------------------------------
// HitNVertex

TEST_F(ColVertex, NVertexCountsARepeatedVertexOnceAndFinishes) {
  kt::GeoSolid cube = unit_cube();
  start(&HitNVertex);
  EXPECT_EQ(kt::Said("Specify a number of vertices on the screen"), 1);
  EXPECT_STREQ(ColCountListLine(), "0 vertices");
  ASSERT_TRUE(pick(P(0, 0, 0)));
  ASSERT_TRUE(pick(P(0, 0, 0)));
  ASSERT_TRUE(pick(P(1, 1, 1)));
  EXPECT_STREQ(ColCountListLine(), "2 vertices");
  // A miss adds nothing and says so.
  ASSERT_TRUE(pick_miss());
  EXPECT_EQ(kt::Said("Hit a vertex on the screen.  Try again or quit"), 1);
  EXPECT_EQ(kt::Said("Hit FINISH when all the vertices are collected."), 1);
  ASSERT_EQ(ColPressButton(COL_FINISH_LABEL), 1);
  ASSERT_EQ(got.times, 1);
  auto* c = static_cast<gblVtCollection*>(got.value);
  ASSERT_EQ(c->num_vts, 2);
  // Corners are numbered x + 2y + 4z on the unit cube, so (0, 0, 0) is v[0], (1, 0, 1) is v[5] and
  // (1, 1, 1) is v[7]. The other tests rely on this numbering too.
  EXPECT_EQ(c->vt_data[0].vt, cube.v[0]);
  EXPECT_EQ(c->vt_data[1].vt, cube.v[7]);
  EXPECT_EQ(c->vt_data[0].v_type, GEO);
  // Everything of the collecting stage is gone.
  EXPECT_EQ(ColPickArmed(), 0);
  EXPECT_EQ(ColButtonShown(COL_FINISH_LABEL), 0);
  EXPECT_EQ(ColButtonShown(COL_SELECTALL_LABEL), 0);
  EXPECT_EQ(ColButtonShown(COL_UNSELECT_LABEL), 0);
  EXPECT_STREQ(ColCountListLine(), "");
}

TEST_F(ColVertex, NVertexFinishWithNothingGivesNoArray) {
  unit_cube();
  start(&HitNVertex);
  ColFinish(col);
  ASSERT_EQ(got.times, 1);
  auto* c = static_cast<gblVtCollection*>(got.value);
  // Finishing empty still delivers a record, so a receiver has to look at the count before it
  // touches the array.
  EXPECT_EQ(c->num_vts, 0);
  EXPECT_EQ(c->vt_data, nullptr);
}

TEST_F(ColVertex, NVertexSelectAllReplacesAndUnselectDropsTheLast) {
  kt::GeoSolid cube = unit_cube();
  start(&HitNVertex);
  // UNSELECT with nothing collected only re-arms.
  ASSERT_EQ(ColPressButton(COL_UNSELECT_LABEL), 1);
  EXPECT_EQ(kt::Said("Previously added vertex removed from list."), 0);
  EXPECT_EQ(ColPickArmed(), 1);
  ASSERT_TRUE(pick(P(1, 0, 0)));
  ASSERT_EQ(ColPressButton(COL_SELECTALL_LABEL), 1);
  // The count is 8 and not 9: the vertex picked before is not kept as an extra entry.
  EXPECT_STREQ(ColCountListLine(), "8 vertices");
  EXPECT_EQ(kt::Said("All vertices collected. Hit FINISH when done."), 1);
  ASSERT_EQ(ColPressButton(COL_UNSELECT_LABEL), 1);
  EXPECT_STREQ(ColCountListLine(), "7 vertices");
  EXPECT_EQ(kt::Said("Previously added vertex removed from list."), 1);
  ASSERT_EQ(ColPressButton(COL_FINISH_LABEL), 1);
  auto* c = static_cast<gblVtCollection*>(got.value);
  ASSERT_EQ(c->num_vts, 7);
  std::vector<Vertex*> all(cube.v.begin(), cube.v.end());
  // The order in which Select All lists the vertices is left open. The loop only asks that the
  // seven left are corners of the cube and that no two are the same.
  for (int i = 0; i < c->num_vts; ++i) {
    EXPECT_NE(std::find(all.begin(), all.end(), c->vt_data[i].vt), all.end());
    for (int j = 0; j < i; ++j) EXPECT_NE(c->vt_data[i].vt, c->vt_data[j].vt);
  }
}

// Three disjoint boxes: 24 vertices, picked one by one; the list grows past
// its first 20 entries.
TEST_F(ColVertex, NVertexGrowsPastTwentyPicks) {
  kt::GeoSolid a = kt::geo_cube(P(0, 0, 0), P(1, 1, 1));
  ASSERT_TRUE(a.ok);
  ASSERT_TRUE(kt::geo_cube(P(3, 0, 0), P(4, 1, 1), a.outside).ok);
  ASSERT_TRUE(kt::geo_cube(P(6, 0, 0), P(7, 1, 1), a.outside).ok);
  start(&HitNVertex);
  std::vector<GeoPoint> picked;
  for (float x0 : {0.0f, 3.0f, 6.0f})
    for (const GeoPoint& p : kt::geo_box_corners(P(x0, 0, 0), P(x0 + 1, 1, 1))) {
      // The centre has to be that of the box being picked. For p = (3, 0, 0) the ray then starts
      // at (1, -2, -2) and reaches p without touching the first box.
      ASSERT_TRUE(pick(p, P(x0 + 0.5f, 0.5f, 0.5f)));
      picked.push_back(p);
    }
  EXPECT_STREQ(ColCountListLine(), "24 vertices");
  ColFinish(col);
  auto* c = static_cast<gblVtCollection*>(got.value);
  ASSERT_EQ(c->num_vts, 24);
  // Entries are compared in the order of picking, so the vertices collected before the list grew
  // must have kept their places.
  for (int i = 0; i < 24; ++i) {
    GeoPoint at{0, 0, 0};
    red_vertex_xyz(c->vt_data[i].vt, &at);
    EXPECT_NEAR(at.x, picked[i].x, 1e-6f) << i;
    EXPECT_NEAR(at.z, picked[i].z, 1e-6f) << i;
  }
}

TEST_F(ColVertex, NVertexAbortReportsWhetherSomethingWasCollected) {
  unit_cube();
  struct Case {
    int picks;
    int expect;
  } cases[] = {{0, 0}, {1, 1}};
  for (const Case& c : cases) {
    start(&HitNVertex);
    for (int i = 0; i < c.picks; ++i) ASSERT_TRUE(pick(P(0, 1, 0)));
    // The result is 0 with nothing collected and 1 after a pick. The call also ends the collector,
    // so col is cleared to keep TearDown from destroying it again.
    EXPECT_EQ(ColInterpDisarm(col), c.expect) << c.picks;
    col = nullptr;
    EXPECT_EQ(ColPickArmed(), 0);
    EXPECT_EQ(ColButtonShown(COL_FINISH_LABEL), 0);
  }
}

// The collectors of 3 and 4 vertices share one help text with their count
// in both places.
TEST(ColFixedVertexHelp, NamesTheCountTwice) {
  // This is the part after the second count. For 3 the whole text starts "The 3 Vertex collector
  // allows you to enter 3 points which correspond".
  const std::string rest =
      " points which correspond\nto vertices on the current model.  Adjust (rotate, "
      "translate, and use \nclipping planes) the object view on the screen so that the "
      "target vertices\nare visible.  Then, hit the points on the screen.\n";
  struct Case {
    const ColObjRec* proto;
    const char* n;
  } cases[] = {{&Hit3Vertex, "3"}, {&Hit4Vertex, "4"}};
  for (const Case& c : cases)
    EXPECT_EQ(std::string(c.proto->help_text), std::string("The ") + c.n +
                                                    " Vertex collector allows you to enter " +
                                                    c.n + rest);
}

// A record handed over from outside is the caller's: destroying the
// collector leaves it alone (ASan would report a bad free).
TEST_F(ColVertex, HandedOverValueIsNotFreedByTheCollector) {
  unit_cube();
  gblVtCollection outside{0, nullptr};
  for (ColObjRec* proto : {&HitNVertex, &HitVertex, &Hit3Vertex, &Hit4Vertex, &TdHit8VtsOnReg}) {
    start(proto);
    // Delivering directly skips the picking stage. One record can serve all five collectors,
    // although some of them normally deliver another type, because only its address is compared.
    ColDeliver(col, &outside);
    EXPECT_EQ(got.value, &outside);
    ColInterpDestroy(col, nullptr);
    col = nullptr;
    EXPECT_EQ(ColPickArmed(), 0) << proto->print_name;
  }
}

// ---------------------------------------------------------------------------
// HitVertex

TEST_F(ColVertex, VertexPickDeliversTheVertexAndMissRearms) {
  kt::GeoSolid cube = unit_cube();
  start(&HitVertex);
  EXPECT_EQ(ColButtonShown("Key In Coordinates"), 1);
  ASSERT_TRUE(pick_miss());
  EXPECT_EQ(kt::Said("Hit a vertex on the screen.  Try again or Quit"), 1);
  EXPECT_EQ(got.times, 0);
  // No restart is needed after the miss: the same collector is armed again and takes this pick.
  ASSERT_TRUE(pick(P(1, 0, 1)));
  ASSERT_EQ(got.times, 1);
  auto* v = static_cast<VtxPnt*>(got.value);
  EXPECT_EQ(v->vertex, cube.v[5]);
  EXPECT_EQ(v->v_type, GEO);
  EXPECT_FLOAT_EQ(v->x, 1.0f);
  EXPECT_FLOAT_EQ(v->z, 1.0f);
  EXPECT_EQ(ColButtonShown("Key In Coordinates"), 0);
}

TEST_F(ColVertex, VertexKeyInFindsAVertexWithinItsTolerance) {
  kt::GeoSolid cube = unit_cube();
  struct Case {
    const char* x;
    bool accept;
    bool found;
  } cases[] = {
      {"1.00005", true, true},  // within 0.0001 of (1, 1, 0)
      {"1.001", true, false},   // too far: back to picking
      {"1", false, false},      // cancelled: back to picking
  };
  for (const Case& c : cases) {
    kt::Messages().clear();
    got = kt::Delivered{};
    start(&HitVertex);
    // Items 2, 4 and 6 take x, y and z. The answers must be queued before the button is pressed,
    // because the dialog uses them during the press. With x = 1.00005 the point is 0.00005 from
    // the corner and is found; with 1.001 it is 0.001 away and is not.
    DgbAnswerItem(2, c.x);
    DgbAnswerItem(4, "1");
    DgbAnswerItem(6, "0");
    DgbAnswerButton(c.accept ? "Accept" : "Cancel");
    ASSERT_EQ(ColPressButton("Key In Coordinates"), 1);
    EXPECT_EQ(kt::Said("Key in coordinates"), 1);
    if (c.found) {
      ASSERT_EQ(got.times, 1) << c.x;
      EXPECT_EQ(static_cast<VtxPnt*>(got.value)->vertex, cube.v[3]);
    } else {
      EXPECT_EQ(got.times, 0) << c.x;
      EXPECT_EQ(kt::Said("Hit a vertex on the screen.  Try again or Quit"), 1) << c.x;
      // Picking goes on as usual.
      ASSERT_TRUE(pick(P(0, 1, 1)));
      // The count is 1 only because got was reset at the top of the loop and the failed key-in
      // delivered nothing.
      ASSERT_EQ(got.times, 1);
      EXPECT_EQ(static_cast<VtxPnt*>(got.value)->vertex, cube.v[6]);
    }
    ColInterpDestroy(col, nullptr);
    col = nullptr;
  }
}

// ---------------------------------------------------------------------------
// Hit3Vertex and Hit4Vertex

TEST_F(ColVertex, FixedCountsTakeRepeatsAndKeepTheirVerticesAfterALastMiss) {
  kt::GeoSolid cube = unit_cube();
  for (ColObjRec* proto : {&Hit3Vertex, &Hit4Vertex}) {
    const int n = proto == &Hit3Vertex ? 3 : 4;
    kt::Messages().clear();
    got = kt::Delivered{};
    start(proto);
    ASSERT_TRUE(pick_miss());
    EXPECT_EQ(kt::Said("Hit a vertex on the screen.  Try again or quit"), 1);
    ASSERT_TRUE(pick(P(0, 0, 0)));
    ASSERT_TRUE(pick(P(0, 0, 0)));  // the same vertex again is taken
    // The extra pick leaves both collectors with exactly one vertex to go, so the next miss brings
    // the message about the last point in either case.
    if (n == 4) {
      ASSERT_TRUE(pick(P(1, 0, 0)));
    }
    ASSERT_TRUE(pick_miss());
    EXPECT_EQ(kt::Said("Hit the last point on a vertex on the screen.  Try again or quit"), 1);
    EXPECT_EQ(got.times, 0);
    ASSERT_TRUE(pick(P(1, 1, 0)));
    ASSERT_EQ(got.times, 1);
    // The value is an array of n records in the order of picking. The miss before the last pick
    // has neither dropped nor shifted the earlier ones.
    auto* v = static_cast<VtxPnt*>(got.value);
    EXPECT_EQ(v[0].vertex, cube.v[0]);
    EXPECT_EQ(v[1].vertex, cube.v[0]);
    if (n == 4) {
      EXPECT_EQ(v[2].vertex, cube.v[1]);
    }
    EXPECT_EQ(v[n - 1].vertex, cube.v[3]);
    ColInterpDestroy(col, nullptr);
    col = nullptr;
  }
}

// ---------------------------------------------------------------------------
// TdHit8VtsOnReg

TEST_F(ColVertex, EightVerticesOnTheOnlyRegion) {
  kt::GeoSolid cube = unit_cube();
  start(&TdHit8VtsOnReg);
  EXPECT_EQ(kt::Said("Specify Region and then collect 8 corner vertices. "), 1);
  EXPECT_EQ(ColButtonShown("       Specify Region       "), 1);
  // The first pick fixes the only region and takes the button away.
  ASSERT_TRUE(pick(P(0, 0, 0)));
  EXPECT_EQ(ColButtonShown("       Specify Region       "), 0);
  // The repeat is refused and uses up no place, so the loop below, starting at corner 1, still
  // brings exactly the seven vertices that are lacking.
  ASSERT_TRUE(pick(P(0, 0, 0)));
  EXPECT_EQ(kt::Said("Vertex has already been chosen."), 1);
  EXPECT_EQ(kt::Said("Hit a vertex on the chosen region.  Try again or quit"), 1);
  const auto corners = kt::geo_box_corners(P(0, 0, 0), P(1, 1, 1));
  for (int i = 1; i < 8; ++i) ASSERT_TRUE(pick(corners[size_t(i)]));
  ASSERT_EQ(got.times, 1);
  auto* r = static_cast<VtsReg*>(got.value);
  EXPECT_EQ(r->reg.region, cube.inside);
  EXPECT_EQ(r->reg.r_type, GEO);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(r->vert[i].vertex, cube.v[size_t(i)]) << i;
}

TEST_F(ColVertex, EightVerticesRefuseAVertexOfAnotherRegion) {
  kt::GeoSolid a = kt::geo_cube(P(0, 0, 0), P(1, 1, 1));
  ASSERT_TRUE(a.ok);
  kt::GeoSolid b = kt::geo_cube(P(3, 0, 0), P(4, 1, 1), a.outside);
  ASSERT_TRUE(b.ok);
  start(&TdHit8VtsOnReg);
  ASSERT_EQ(ColPressButton("       Specify Region       "), 1);
  // Two regions: the region collector runs below this one; it hands over b's.
  ASSERT_EQ(ColEntry(col)->num_children, 1);
  // While the region collector runs, this collector's own pick is not armed. Vertices can be
  // picked only after the region has been handed over.
  EXPECT_EQ(ColPickArmed(), 0);
  RegData chosen{b.inside, GEO};
  ColDeliver(ColEntry(col)->children[0], &chosen);
  EXPECT_EQ(kt::Said("Select 8 corner vertices now"), 1);
  // This is a corner of a, so it is refused and takes no place; all eight corners of b are still
  // needed afterwards.
  ASSERT_TRUE(pick(P(0, 0, 0)));
  EXPECT_EQ(kt::Said("Vertex must lie on chosen region."), 1);
  EXPECT_EQ(kt::Said("Hit a vertex on the chosen region.  Try again or quit"), 1);
  const auto corners = kt::geo_box_corners(P(3, 0, 0), P(4, 1, 1));
  for (const GeoPoint& p : corners) ASSERT_TRUE(pick(p, P(3.5f, 0.5f, 0.5f)));
  ASSERT_EQ(got.times, 1);
  auto* r = static_cast<VtsReg*>(got.value);
  EXPECT_EQ(r->reg.region, b.inside);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(r->vert[i].vertex, b.v[size_t(i)]) << i;
}

// The through-cracked block: the crack face x = 0.5, y <= 0.5 torn, so
// that its corner (0.5, 0, 0) has a copy on each side, one in each half.
// Either half takes the pick of that corner, as the copy on its own side.
TEST_F(ColVertex, EightVerticesTakeTheCrackMateOnTheChosenRegion) {
  kt::crk_blocks_init();
  const kt::CrkBlockCrack crack = kt::crk_through_block();
  ASSERT_TRUE(crack.ok);
  int n_reg = 0;
  Region* only = nullptr;
  gbl_chk_NumReg(&n_reg, &only);
  ASSERT_EQ(n_reg, 2);
  const GeoPoint torn{0.5f, 0, 0};
  std::vector<Vertex*> taken;
  std::vector<Region*> regions;
  for (float x0 : {0.0f, 0.5f}) {
    const GeoPoint centre{x0 + 0.25f, 0.5f, 0.5f};
    // The region of the half: the one holding its centre.
    Region* half = nullptr;
    GeoPoint c = centre;
    // The lookup takes a pointer to a non-const point, hence the copy of centre.
    ASSERT_EQ(gbl_chk_region(GEO, &c, &half), 1);
    regions.push_back(half);
    // Messages and got are cleared for each half, so that the counts below do not include those of
    // the half before.
    kt::Messages().clear();
    got = kt::Delivered{};
    start(&TdHit8VtsOnReg);
    ASSERT_EQ(ColPressButton("       Specify Region       "), 1);
    ASSERT_EQ(ColEntry(col)->num_children, 1);
    RegData chosen{half, GEO};
    ColDeliver(ColEntry(col)->children[0], &chosen);
    // Each ray passes through the centre of its own half. For the low half the torn corner is
    // approached from (1.5, -2, -2), and for the high half from (-0.5, -2, -2).
    for (const GeoPoint& p : kt::geo_box_corners(P(x0, 0, 0), P(x0 + 0.5f, 1, 1)))
      ASSERT_TRUE(pick(p, centre));
    EXPECT_EQ(kt::Said("Vertex must lie on chosen region."), 0) << x0;
    ASSERT_EQ(got.times, 1) << x0;
    auto* r = static_cast<VtsReg*>(got.value);
    // The corner (0.5, 0, 0) is corner 0 of the high half, corner 1 of the low one.
    const VtxPnt& v = r->vert[x0 == 0 ? 1 : 0];
    GeoPoint at{};
    red_vertex_xyz(v.vertex, &at);
    EXPECT_NEAR(at.x, torn.x, 1e-6f);
    EXPECT_NEAR(at.y, torn.y, 1e-6f);
    EXPECT_NEAR(at.z, torn.z, 1e-6f);
    // The vertex belongs to the model, so its pointer can be kept after the collector and its
    // record are gone.
    taken.push_back(v.vertex);
    ColInterpDestroy(col, nullptr);
    col = nullptr;
  }
  EXPECT_NE(regions[0], regions[1]);
  // Both vertices were found at the same coordinates, so only their pointers can show that each
  // half gave its own copy.
  EXPECT_NE(taken[0], taken[1]);
  kt::crk_blocks_clear();
}

}  // namespace
