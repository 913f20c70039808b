// The region collector: the only region taken unasked, a region chosen by
// its id, a region found by a point in it, the free region refused, and a
// model with no region but the free one.
#include <gtest/gtest.h>

#include "Col/picks/col_pick_fixture.h"
#include "Col/col_picks.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_newgeom.h"
#include "support/geo_models.h"

namespace {

// Exercises the region collector from start to delivery or abort, on models that SetUp and the
// test bodies build before the collector starts. What the collector does depends on the model it
// finds: it may deliver or give up during the start itself, or show two buttons and wait. The
// button for a point runs a point collector as its child, and the tests hand points straight to
// that child instead of picking on a screen. Results arrive in got_, and col_ is the collector
// under test.
class ColRegion : public kt::ColPickTest {
 protected:
  void SetUp() override {
    ColPickTest::SetUp();
    SetLevel(GEO);
  }
  // The point collector the region collector runs now.
  ColObj PointChild() const {
    const ColDynEntry* e = ColEntry(col_);
    // Finished point collectors stay in the list, so the last child is the one asking now. The
    // result is null while no point has been asked for.
    return e->num_children > 0 ? e->children[e->num_children - 1] : nullptr;
  }
};

TEST_F(ColRegion, TheOnlyRegionIsDeliveredUnasked) {
  kt::GeoSolid cube = kt::geo_cube({0, 0, 0}, {1, 1, 1});
  ASSERT_TRUE(cube.ok);
  Start(TdRegion);
  ASSERT_EQ(got_.times, 1);
  EXPECT_EQ(Shown("Only region in model automatically selected."), 1);
  EXPECT_EQ(Value<RegData>()->region, cube.inside);
  EXPECT_EQ(Value<RegData>()->r_type, GEO);
  EXPECT_FALSE(ColButtonShown(" Pick Region ID "));
  EXPECT_FALSE(ColButtonShown("Pick Region Point"));
}

TEST_F(ColRegion, WithOnlyTheFreeRegionTheCommandIsQuit) {
  kt::GeoSolid sheet = kt::geo_lamina({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  ASSERT_TRUE(sheet.ok);
  ColObj col = ColInterp(&TdRegion, nullptr, kt::KeepDelivered, &got_, nullptr);
  EXPECT_EQ(collector_status, -1);
  EXPECT_EQ(Shown("Only the free region exists."), 1);
  // The return of 0 goes with a command that has collected nothing.
  EXPECT_EQ(ColInterpDisarm(col), 0);
  EXPECT_EQ(got_.times, 0);
}

class ColTwoRegions : public ColRegion {
 protected:
  void SetUp() override {
    ColRegion::SetUp();
    a = kt::geo_cube({0, 0, 0}, {1, 1, 1});
    ASSERT_TRUE(a.ok);
    // Building b inside a.outside puts both cubes in one free region, with a gap between x = 1 and
    // x = 2.
    b = kt::geo_cube({2, 0, 0}, {3, 1, 1}, a.outside);
    ASSERT_TRUE(b.ok);
  }
  kt::GeoSolid a, b;
};

TEST_F(ColTwoRegions, ARegionIsChosenByItsId) {
  Start(TdRegion);
  EXPECT_EQ(got_.times, 0);
  EXPECT_EQ(ColPickArmedFor(col_->arg_data), 0);  // only the two buttons wait
  // The answers are queued before the press because the dialog reads them while the press is
  // handled. Next moves from the first region to the second, and Accept takes it.
  DgbAnswerButton("Next");
  DgbAnswerButton("Accept");
  Press(" Pick Region ID ");
  EXPECT_EQ(Shown("Multiple regions exist. Choose desired region."), 1);
  EXPECT_NE(DgbJournal().find("REGION ID"), std::string::npos);
  ASSERT_EQ(got_.times, 1);
  // The second region of the level's list.
  Region* list[2] = {nullptr, nullptr};
  ASSERT_EQ(gbl_chk_GetReg(2, list), 1);
  // The expected region comes from the list and not from b, so the test does not depend on the
  // order in which regions are listed.
  EXPECT_EQ(Value<RegData>()->region, list[1]);
  EXPECT_NE(list[0], list[1]);
  EXPECT_FALSE(ColButtonShown("Pick Region Point"));
}

TEST_F(ColTwoRegions, CancellingTheIdDialogAsksForAPoint) {
  Start(TdRegion);
  DgbAnswerButton("Cancel");
  Press(" Pick Region ID ");
  EXPECT_EQ(got_.times, 0);
  ASSERT_NE(PointChild(), nullptr);
  EXPECT_STREQ(PointChild()->print_name, TdPoint.print_name);
  GeoPoint in_b{2.5f, 0.5f, 0.5f};
  ColDeliver(PointChild(), &in_b);
  ASSERT_EQ(got_.times, 1);
  EXPECT_EQ(Value<RegData>()->region, b.inside);
}

TEST_F(ColTwoRegions, APointInTheFreeRegionIsRefusedAndAnotherAskedFor) {
  Start(TdRegion);
  Press("Pick Region Point");
  EXPECT_FALSE(ColButtonShown(" Pick Region ID "));
  ASSERT_EQ(Children(col_).size(), 1u);
  // x = 1.5 lies in the gap between the cubes, so the point belongs to the free region.
  GeoPoint outside{1.5f, 0.5f, 0.5f};
  kt::Messages().clear();
  ColDeliver(PointChild(), &outside);
  EXPECT_EQ(got_.times, 0);
  EXPECT_EQ(Shown("The external, free region cannot be selected."), 1);
  EXPECT_EQ(Shown("Please specify another region or Quit "), 1);
  EXPECT_EQ(Shown("Select region other than external free region"), 1);
  // The finished point collector stays; a new one asks again.
  ASSERT_EQ(Children(col_).size(), 2u);
  EXPECT_FALSE(ColActive(Children(col_)[0]));
  GeoPoint in_a{0.5f, 0.5f, 0.5f};
  // PointChild now gives the second child, the one started after the refusal.
  ColDeliver(PointChild(), &in_a);
  ASSERT_EQ(got_.times, 1);
  EXPECT_EQ(Value<RegData>()->region, a.inside);
  EXPECT_EQ(Value<RegData>()->r_type, GEO);
}

TEST_F(ColTwoRegions, AbortingWhileThePointIsAskedForFreesEverything) {
  Start(TdRegion);
  Press("Pick Region Point");
  EXPECT_EQ(ColInterpDisarm(col_), 0);
  col_ = nullptr;
  EXPECT_FALSE(ColButtonShown(" Pick Region ID "));
  EXPECT_EQ(got_.times, 0);
}

}  // namespace
