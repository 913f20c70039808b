// The space point collectors without a display: the view-line test, two
// picks, keyed-in points and point files.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Col/col_picks.h"
#include "Col/col_point.h"
#include "Dgb/dgb_hook.h"
#include "Gbl/gbl_collect.h"
#include "Ugn/ugn_filebox.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Col/picks/col_pick_fixture.h"
#include "support/tmpdir.h"

namespace {


// Exercises the two point collectors, TdPoint and TdNPoint, together with the ray test
// IntscPickVecs behind their two-pick path. The first pick fixes a view line and the second
// chooses where on that line the point lies; the buttons for keyed-in coordinates and point files
// get there without a second pick. Answers for dialogs and the file box are queued before the
// button press that consumes them. Results arrive through kt::KeepDelivered, so a count of zero in
// got means that the collector is still waiting.
TdgPickVector vec(GeoPoint p0, GeoPoint p1, float t0, float t1) { return TdgPickVector{p0, p1, t0, t1}; }

// The first pick: the view line down the z axis from z = 10 to z = -10.
const TdgPickVector kViewLine = vec({0, 0, 10}, {0, 0, -10}, 0.01f, 0.01f);

// The second case shows which tolerance counts. The rays cross halfway along the second one, where
// a tolerance running from 0.001 to 0.05 is about 0.0255, enough for the 0.02 gap; its starting
// 0.001 or the first ray's 0.01 would refuse it. The parallel ray is only 0.001 away, well within
// tolerance, yet is refused because no single crossing point exists.
TEST(ColIntscPickVecs, PointOnTheFirstRayOrNone) {
  struct Case {
    const char* what;
    TdgPickVector b;
    bool found;
    float z;
  } cases[] = {
      {"crossing within the tolerance", vec({-10, 0.005f, 2}, {10, 0.005f, 2}, 0.01f, 0.01f), true,
       2},
      {"tolerance taken at the foot", vec({-10, 0.02f, -3}, {10, 0.02f, -3}, 0.001f, 0.05f), true,
       -3},
      {"too far", vec({-10, 0.02f, 0}, {10, 0.02f, 0}, 0.01f, 0.01f), false, 0},
      {"in front of the near end", vec({-10, 0, 15}, {10, 0, 15}, 0.01f, 0.01f), false, 0},
      {"behind the far end", vec({-10, 0, -12}, {10, 0, -12}, 0.01f, 0.01f), false, 0},
      {"parallel", vec({0.001f, 0, 10}, {0.001f, 0, -10}, 0.01f, 0.01f), false, 0},
  };
  for (const Case& c : cases) {
    // Starting from 9, 9, 9 makes a call that reports success without writing the point fail the
    // checks below.
    GeoPoint pt{9, 9, 9};
    ASSERT_EQ(IntscPickVecs(&kViewLine, &c.b, &pt), c.found ? 1 : 0) << c.what;
    if (!c.found) continue;
    // On the first ray, not on the second.
    EXPECT_FLOAT_EQ(pt.x, 0) << c.what;
    EXPECT_FLOAT_EQ(pt.y, 0) << c.what;
    EXPECT_NEAR(pt.z, c.z, 1e-5f) << c.what;
  }
}

// Keeps its own col and got beside the base's col_ and got_. As start() leaves col_ null, the
// base's EndCollector has nothing to destroy, and TearDown here must do it.
class ColPoint : public kt::ColPickTest {
 protected:
  // The collector goes first, so the checks prove that destroying it disarms picking and removes
  // both buttons. The base TearDown must come last because it disarms picking itself and would
  // hide a leftover.
  void TearDown() override {
    if (col) ColInterpDestroy(col, nullptr);
    col = nullptr;
    EXPECT_EQ(ColPickArmed(), 0);
    EXPECT_EQ(ColButtonShown("Key In Coordinates"), 0);
    EXPECT_EQ(ColButtonShown(" Points From File "), 0);
    UgnClearFileBoxNames();
    kt::ColPickTest::TearDown();
  }
  // Unlike the base's Start, this does not finish a collector whose set-up already found its
  // value.
  void start(ColObjRec* proto) {
    col = ColInterp(proto, nullptr, kt::KeepDelivered, &got, nullptr);
  }
  bool pick(TdgPickVector v) { return ColPickDeliver(&v) == 1; }

  ColObj col = nullptr;
  kt::Delivered got;
};

TEST_F(ColPoint, TwoPicksGiveThePointOnTheViewLine) {
  for (ColObjRec* proto : {&TdPoint, &TdNPoint}) {
    kt::Messages().clear();
    // Both prototypes run in one test, so the message list and the delivery count are reset for
    // the exact counts below to hold each time round.
    got = kt::Delivered{};
    start(proto);
    EXPECT_EQ(kt::Said("First specify a point in the model."), 1);
    ASSERT_TRUE(pick(kViewLine));
    EXPECT_EQ(ColButtonShown("Key In Coordinates"), 0);
    EXPECT_EQ(ColButtonShown(" Points From File "), 0);
    EXPECT_EQ(kt::Said("Now rotate the model and specify the target point along the view line."), 1);
    // A second ray that misses the view line is refused and asked again.
    ASSERT_TRUE(pick(vec({-10, 1, 0}, {10, 1, 0}, 0.01f, 0.01f)));
    EXPECT_EQ(kt::Said("This point is not along the view line specified in first hit."), 1);
    EXPECT_EQ(kt::Said("Specify the target point along the view line.  Try again or Quit"), 1);
    EXPECT_EQ(got.times, 0);
    // This ray passes 0.004 from the view line, within 0.01. The delivered y is 0, not 0.004,
    // because the point is taken on the first ray.
    ASSERT_TRUE(pick(vec({-10, 0.004f, 4}, {10, 0.004f, 4}, 0.01f, 0.01f)));
    ASSERT_EQ(got.times, 1);
    GeoPoint at{};
    // TdPoint delivers a bare vertex, while TdNPoint wraps even a single picked point in a
    // collection.
    if (proto == &TdPoint) {
      at = *static_cast<TdgVertex*>(got.value);
    } else {
      auto* c = static_cast<gblTdPtCollection*>(got.value);
      ASSERT_EQ(c->num_pts, 1);
      at = c->pt_data[0];
    }
    EXPECT_FLOAT_EQ(at.y, 0);
    EXPECT_NEAR(at.z, 4, 1e-5f);
    ColInterpDestroy(col, nullptr);
    // Cleared so that TearDown does not destroy the same collector again if a later assertion
    // leaves the test early.
    col = nullptr;
  }
}

TEST_F(ColPoint, KeyedInPointOrBackToPicking) {
  start(&TdPoint);
  DgbAnswerButton("Cancel");
  ASSERT_EQ(ColPressButton("Key In Coordinates"), 1);
  EXPECT_EQ(kt::Said("Key in coordinates"), 1);
  EXPECT_EQ(kt::Said("Specify a point in the model, then get a view line perpendicular to it"), 1);
  EXPECT_EQ(kt::Said("or Rubout and try again or Quit."), 1);
  // The button does not come back; picking goes on.
  EXPECT_EQ(ColButtonShown("Key In Coordinates"), 0);
  EXPECT_EQ(ColPickArmed(), 1);
  ColInterpDestroy(col, nullptr);

  start(&TdPoint);
  // Items 2, 4 and 6 supply x, y and z, as the checks on the delivered point show.
  DgbAnswerItem(2, "1.5");
  DgbAnswerItem(4, "-2");
  DgbAnswerItem(6, "3");
  DgbAnswerButton("Accept");
  ASSERT_EQ(ColPressButton("Key In Coordinates"), 1);
  ASSERT_EQ(got.times, 1);
  auto* p = static_cast<TdgVertex*>(got.value);
  EXPECT_FLOAT_EQ(p->x, 1.5f);
  EXPECT_FLOAT_EQ(p->y, -2.0f);
  EXPECT_FLOAT_EQ(p->z, 3.0f);
  EXPECT_EQ(ColPickArmed(), 0);
}

TEST_F(ColPoint, NPointsFromAFileStopAtTheFirstBadLine) {
  kt::TempDir dir;
  // A bad line ends the reading but not the delivery: the two points before it arrive along with a
  // caution, and the good fourth line is dropped. An empty file delivers a collection of zero
  // points without a caution.
  struct Case {
    const char* what;
    std::string text;
    std::vector<float> z;  // the z of each point delivered
    bool bad;
  } cases[] = {
      {"bad third line", "1 2 3\n4 5 6\nnot a point\n7 8 9\n", {3, 6}, true},
      {"all good, long line", "1 1 1.5" + std::string(300, ' ') + "\n2 2 2.5\n", {1.5f, 2.5f},
       false},
      {"empty", "", {}, false},
  };
  for (const Case& c : cases) {
    kt::Messages().clear();
    got = kt::Delivered{};
    const std::string path = dir.write("pts.txt", c.text);
    start(&TdNPoint);
    UgnSetFileBoxName(path.c_str());
    ASSERT_EQ(ColPressButton(" Points From File "), 1);
    EXPECT_EQ(kt::Said("Enter file name for points"), 1) << c.what;
    ASSERT_EQ(got.times, 1) << c.what;
    auto* col_pts = static_cast<gblTdPtCollection*>(got.value);
    ASSERT_EQ(col_pts->num_pts, int(c.z.size())) << c.what;
    for (size_t i = 0; i < c.z.size(); ++i) EXPECT_FLOAT_EQ(col_pts->pt_data[i].z, c.z[i]) << c.what;
    EXPECT_EQ(kt::Said("Error reading points from the file", UIK_MSG_CAUTION), c.bad ? 1 : 0) << c.what;
    ColInterpDestroy(col, nullptr);
    col = nullptr;
  }
}

TEST_F(ColPoint, NPointsFileThatCannotBeReadOrIsNotChosen) {
  kt::TempDir dir;
  start(&TdNPoint);
  UgnSetFileBoxName(dir.file("missing.txt").c_str());
  ASSERT_EQ(ColPressButton(" Points From File "), 1);
  EXPECT_EQ(kt::Said("Could not open selected file ", UIK_MSG_CAUTION), 1);
  EXPECT_EQ(got.times, 0);
  // No file chosen: nothing further, the buttons stay.
  ASSERT_EQ(ColPressButton(" Points From File "), 1);
  EXPECT_EQ(got.times, 0);
  // Neither a missing file nor an empty choice ends the collector, so both ways in remain open.
  EXPECT_EQ(ColButtonShown(" Points From File "), 1);
  EXPECT_EQ(ColButtonShown("Key In Coordinates"), 1);
}

TEST_F(ColPoint, NPointsKeyedIntoTheList) {
  // An accepted empty list counts as cancelled; the file button stays.
  start(&TdNPoint);
  DgbAnswerButton("Cancel");
  ASSERT_EQ(ColPressButton("Key In Coordinates"), 1);
  EXPECT_EQ(kt::Said("No points added from dialog box."), 1);
  EXPECT_EQ(kt::Said("Rubout and try again or Quit."), 1);
  EXPECT_EQ(ColButtonShown(" Points From File "), 1);
  EXPECT_EQ(ColPickArmed(), 1);
  ColInterpDestroy(col, nullptr);

  // More points than the first room of 20.
  start(&TdNPoint);
  // Rows and columns count from 1, so row 23 ends up in pt_data[22].
  for (int row = 1; row <= 23; ++row) {
    DgbAnswerCell(1, row, 1, std::to_string(row).c_str());
    DgbAnswerCell(1, row, 2, "0");
    DgbAnswerCell(1, row, 3, "-1");
  }
  DgbAnswerButton("Accept");
  ASSERT_EQ(ColPressButton("Key In Coordinates"), 1);
  ASSERT_EQ(got.times, 1);
  auto* c = static_cast<gblTdPtCollection*>(got.value);
  ASSERT_EQ(c->num_pts, 23);
  // Each x equals its row number, which shows that order and the early points survive growth past
  // 20.
  for (int i = 0; i < 23; ++i) EXPECT_FLOAT_EQ(c->pt_data[i].x, float(i + 1));
  EXPECT_FLOAT_EQ(c->pt_data[22].z, -1.0f);
}

TEST_F(ColPoint, NPointsKeyInOpensAnEmptyList) {
  // A list accepted by one collection does not come back in the next: only
  // what is typed now counts.
  start(&TdNPoint);
  for (int row = 1; row <= 2; ++row)
    for (int c = 1; c <= 3; ++c) DgbAnswerCell(1, row, c, std::to_string(row * c).c_str());
  DgbAnswerButton("Accept");
  ASSERT_EQ(ColPressButton("Key In Coordinates"), 1);
  ASSERT_EQ(got.times, 1);
  ASSERT_EQ(static_cast<gblTdPtCollection*>(got.value)->num_pts, 2);
  ColInterpDestroy(col, nullptr);
  // Reset so that the zero expected after the next press is not masked by the first delivery.
  got = kt::Delivered{};

  start(&TdNPoint);
  DgbAnswerButton("Accept");
  ASSERT_EQ(ColPressButton("Key In Coordinates"), 1);
  // Unlike an empty file, an accepted empty list delivers nothing and leaves picking armed.
  EXPECT_EQ(got.times, 0);
  EXPECT_EQ(kt::Said("No points added from dialog box."), 1);
  EXPECT_EQ(ColPickArmed(), 1);

  // One point typed into the fresh list is the whole collection.
  ColInterpDestroy(col, nullptr);
  start(&TdNPoint);
  for (int c = 1; c <= 3; ++c) DgbAnswerCell(1, 1, c, "7");
  DgbAnswerButton("Accept");
  ASSERT_EQ(ColPressButton("Key In Coordinates"), 1);
  ASSERT_EQ(got.times, 1);
  auto* one = static_cast<gblTdPtCollection*>(got.value);
  ASSERT_EQ(one->num_pts, 1);
  EXPECT_FLOAT_EQ(one->pt_data[0].y, 7.0f);
}

}  // namespace
