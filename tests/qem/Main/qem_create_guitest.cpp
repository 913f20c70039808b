// The "Create Menu" commands and the ellipse of "Generate Curve", chosen
// from the menus of the program on the private X server: points typed in
// and read from files, curves, line segments and arcs through the
// selection, and patches from corners, curves and curves with corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_message.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_mem.h"
#include "qem/Gobj/line.h"
#include "qem/Gobj/point.h"
#include "qem/Gobj/splcrv.h"
#include "qem/Main/qemclassify.h"
#include "qem/Main/qemcreate.h"

#include "qem_gui_fixture.h"

namespace {

using namespace qem_gui;

// Menu options of "Create Menu".
enum { TYPE_IN = 1, FROM_FILE, CURVE, ARC, SEGMENTS, BY_CORNERS, BY_CURVES, CURVES_CORNERS, PLANAR };

std::vector<std::string> unanswered;
void note_unanswered(const char* title) { unanswered.push_back(title); }

bool same(const GeoCoord& a, const GeoCoord& b) {
  return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f && std::abs(a.z - b.z) < 1e-5f;
}

std::string text(const GeoCoord& c) {
  return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z) + ")";
}

GeoCoord at(OdcObject curve, float u) {
  GeoCoord c = {0, 0, 0};
  OdcSendMsg(curve, "evaluate", OdcPtrArg(&u), OdcPtrArg(&c));
  return c;
}

GeoCoord where(OdcObject point) {
  GeoCoord c = {0, 0, 0};
  OdcSendMsg(point, "location", OdcPtrArg(&c));
  return c;
}

std::vector<OdcObject> items(int slot) {
  auto* list = OdcPtrResult<OdcObject>(OdcSendMsg(mod_tbl[slot].geom, "itemList"));
  std::vector<OdcObject> out;
  for (OdcObject* p = list; p && *p; ++p) out.push_back(*p);
  utl_free(list);
  return out;
}

// The model's items of a kind that are not in the earlier list.
std::vector<OdcObject> added(int slot, const std::vector<OdcObject>& before, int kind) {
  std::vector<OdcObject> out;
  for (OdcObject o : items(slot))
    if (QemClassify(o) == kind && std::find(before.begin(), before.end(), o) == before.end())
      out.push_back(o);
  return out;
}

class QemCreate : public QemProgram {
protected:
  void SetUp() override {
    QemProgram::SetUp();
    unanswered.clear();
    DgbSetUnansweredHook(note_unanswered);
    fresh_model();
  }
  // A new empty model, the focus model and the selection's.
  void fresh_model() {
    QemNewModel();
    slot = num_mods - 1;
    QemSelectSetModel(select_info, slot);
    mod_tbl[slot].dirty = 0;
  }
  void TearDown() override {
    EXPECT_EQ(DgbAnswersLeft(), 0);
    DgbSetUnansweredHook(nullptr);
    DgbAnswerClear();
  }
  OdcObject point(GeoCoord c) {
    std::string name = OdcPtrResult<const char>(OdcSendMsg(mod_tbl[slot].geom, "uniquePointName"));
    auto p = OdcObject(OdcSendFactoryMsg(PointClass, "new", OdcPtrArg(&c), OdcPtrArg(name.c_str())));
    OdcSendMsg(mod_tbl[slot].geom, "addPoint", p);
    return p;
  }
  OdcObject line(GeoCoord a, GeoCoord b) {
    std::string name = OdcPtrResult<const char>(OdcSendMsg(mod_tbl[slot].geom, "uniqueCurveName"));
    auto l = OdcObject(OdcSendFactoryMsg(LineClass, "new", OdcPtrArg(&a), OdcPtrArg(&b),
                                         OdcPtrArg(name.c_str())));
    OdcSendMsg(mod_tbl[slot].geom, "addCurve", l);
    return l;
  }
  void select(const std::vector<OdcObject>& objs) {
    QemSelectClear(select_info);
    for (OdcObject o : objs) QemSelectAdd(select_info, o);
    UikAvailCheck();
    pump();
  }
  std::vector<OdcObject> select_points(const std::vector<GeoCoord>& cs) {
    std::vector<OdcObject> pts;
    for (const GeoCoord& c : cs) pts.push_back(point(c));
    select(pts);
    return pts;
  }
  // The messages shown by the command, joined.
  template <typename F>
  std::string message_of(F command) {
    int before = DgbMessageCount();
    command();
    return DgbMessageCount() == before ? "" : DgbMessageLastText();
  }
  int slot = -1;
};

TEST_F(QemCreate, LineSegmentsChainThePointsAndLeaveTheLinesSelected) {
  struct Case {
    std::vector<GeoCoord> picked;
    std::vector<GeoCoord> chain;
  } cases[] = {
      {{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}},
      {{{3, 0, 0}, {0, 0, 0}, {1, 0, 0}}, {{3, 0, 0}, {1, 0, 0}, {0, 0, 0}}},
      {{{0, 5, 0}, {0, 5, 0}, {1, 5, 0}}, {{0, 5, 0}, {1, 5, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text(c.picked[0]));
    fresh_model();  // the lines of one case would coincide with another's
    std::vector<OdcObject> before = items(slot);
    select_points(c.picked);
    click_option("Create Menu", SEGMENTS);
    // Exactly the new lines are selected, in chain order.
    std::vector<OdcObject> made = added(slot, before, 2);
    ASSERT_EQ(made.size(), c.chain.size() - 1);
    ASSERT_EQ(select_info->num_selected, int(made.size()));
    EXPECT_EQ(select_info->num_curve, int(made.size()));
    std::vector<OdcObject> lines(select_info->selected, select_info->selected + made.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
      EXPECT_NE(std::find(made.begin(), made.end(), lines[k]), made.end());
      EXPECT_TRUE(same(at(lines[k], 0), c.chain[k])) << k << " " << text(at(lines[k], 0));
      EXPECT_TRUE(same(at(lines[k], 1), c.chain[k + 1])) << k << " " << text(at(lines[k], 1));
    }
    EXPECT_EQ(mod_tbl[slot].dirty, 1);
  }
  // Two point objects at one place chain to one point: nothing is made and
  // the selection stays.
  std::vector<OdcObject> before = items(slot);
  std::vector<OdcObject> twins = select_points({{7, 7, 7}, {7, 7, 7}});
  choose("Create Menu", SEGMENTS);
  EXPECT_TRUE(added(slot, before, 2).empty());
  ASSERT_EQ(select_info->num_selected, 2);
  EXPECT_EQ(select_info->selected[1], twins[1]);
}

TEST_F(QemCreate, CurveThroughTheSelectedPoints) {
  // Two points: a line in selection order.
  std::vector<OdcObject> before = items(slot);
  select_points({{2, 0, 0}, {0, 0, 0}});
  choose("Create Menu", CURVE);
  std::vector<OdcObject> made = added(slot, before, 2);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(OdcSendMsg(made[0], "isKindOf", OdcPtrArg(LineClass)));
  EXPECT_TRUE(same(at(made[0], 0), {2, 0, 0}));
  EXPECT_EQ(select_info->num_selected, 2);  // the selection stays
  // Three points: a spline through the chain, from the farthest pair's
  // first point.
  before = items(slot);
  select_points({{3, 1, 0}, {0, 1, 0}, {1, 1.5f, 0}});
  click_option("Create Menu", CURVE);
  made = added(slot, before, 2);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(OdcSendMsg(made[0], "isKindOf", OdcPtrArg(SplCrvClass)));
  EXPECT_TRUE(same(at(made[0], 0), {3, 1, 0})) << text(at(made[0], 0));
  EXPECT_TRUE(same(at(made[0], 1), {0, 1, 0})) << text(at(made[0], 1));
  EXPECT_EQ(mod_tbl[slot].dirty, 1);
}

TEST_F(QemCreate, ArcThroughThreePoints) {
  const char* mult = "There are not three unique points in the selection.";
  const char* colinear = "The first three points in the selection are colinear.  These";
  struct Case {
    std::vector<GeoCoord> picked;
    const char* message;  // a line of the refusal, or null
    GeoCoord start, end, centre;
  } cases[] = {
      {{{1, 0, 0}, {0, 0, 0}, {0, 1, 0}}, nullptr, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}},
      {{{1, 0, 0}, {0, 0, 0}, {-1, 0, 0}}, colinear, {}, {}, {}},
      {{{1, 0, 0}, {1, 0, 0}, {0, 1, 0}}, mult, {}, {}, {}},
      {{{3, 0, 0}, {0, 0, 0}, {1, 0, 0}}, "should be the same distance from the third, which is used",
       {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text(c.picked[2]));
    std::vector<OdcObject> before = items(slot);
    select_points(c.picked);
    std::string shown = message_of([] { click_option("Create Menu", ARC); });
    std::vector<OdcObject> made = added(slot, before, 2);
    if (c.message) {
      EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
      EXPECT_NE(shown.find("This is not a valid selection for creating a circular arc."),
                std::string::npos);
      EXPECT_TRUE(made.empty());
      continue;
    }
    EXPECT_EQ(shown, "");
    ASSERT_EQ(made.size(), 1u);
    auto* arc = reinterpret_cast<ArcCrvRec*>(OdcObjectAddress(made[0]));
    EXPECT_TRUE(same(at(made[0], 0), c.start)) << text(at(made[0], 0));
    EXPECT_TRUE(same(at(made[0], 1), c.end)) << text(at(made[0], 1));
    EXPECT_TRUE(same(arc->acrv.center, c.centre)) << text(arc->acrv.center);
  }
}

TEST_F(QemCreate, EquidistantPointsAskWhichIsTheCentre) {
  // d0 = 1.0, d1 = 1.01, d2 = 1.015: within 2 % of the shortest.
  const GeoCoord p0 = {0, 0, 0}, p1 = {1, 0, 0}, p2 = {0.5050625f, 0.8804186f, 0};
  std::vector<OdcObject> before = items(slot);
  select_points({p0, p1, p2});
  choose("Create Menu", ARC);
  ASSERT_EQ(unanswered.size(), 1u);
  EXPECT_EQ(unanswered[0], "Equal Center");
  EXPECT_TRUE(added(slot, before, 2).empty());  // cancelled: nothing
  // The second point as the centre: from the third to the first.
  DgbAnswerItem(6, "1");
  DgbAnswerButton("Accept");
  choose("Create Menu", ARC);
  std::vector<OdcObject> made = added(slot, before, 2);
  ASSERT_EQ(made.size(), 1u);
  auto* arc = reinterpret_cast<ArcCrvRec*>(OdcObjectAddress(made[0]));
  EXPECT_TRUE(same(arc->acrv.center, p1));
  EXPECT_TRUE(same(at(made[0], 0), p2)) << text(at(made[0], 0));
}

TEST_F(QemCreate, PointsFromAFile) {
  struct Case {
    std::string file;
    int points;
    std::string out;
    int dirty;
  } cases[] = {
      {dir.write("good.txt", "0 0 0\n1 2 3 the rest is ignored\n"), 2, "", 1},
      {dir.write("blank.txt", "0 0 0\n1 0 0\n\n"), 2,
       "error reading the vertex file " + dir.file("blank.txt") + "\n", 0},
      {dir.file("missing.txt"), 0, "Could not open the vertex file " + dir.file("missing.txt") + "\n",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    mod_tbl[slot].dirty = 0;
    std::vector<OdcObject> before = items(slot);
    UgnSetFileBoxName(c.file.c_str());
    testing::internal::CaptureStdout();
    choose("Create Menu", FROM_FILE);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(int(added(slot, before, 1).size()), c.points);
    EXPECT_EQ(mod_tbl[slot].dirty, c.dirty);
  }
}

TEST_F(QemCreate, TypedPointsAndEllipsePoints) {
  std::vector<OdcObject> before = items(slot);
  DgbAnswerButton("Cancel");
  choose("Create Menu", TYPE_IN);
  EXPECT_EQ(items(slot).size(), before.size());
  EXPECT_EQ(mod_tbl[slot].dirty, 0);
  // Two rows, two points even at one place.
  DgbAnswerButton("Clear");
  for (int row : {1, 2})
    for (int col : {1, 2, 3}) DgbAnswerCell(1, row, col, col == 1 ? "4" : "0");
  DgbAnswerButton("Accept");
  choose("Create Menu", TYPE_IN);
  std::vector<OdcObject> typed = added(slot, before, 1);
  ASSERT_EQ(typed.size(), 2u);
  EXPECT_TRUE(same(where(typed[1]), {4, 0, 0}));
  EXPECT_EQ(mod_tbl[slot].dirty, 1);

  // "Generate Curve" / "Ellipse...": the model's points; the model is not
  // marked changed.
  mod_tbl[slot].dirty = 0;
  before = items(slot);
  DgbAnswerItem(2, "4");
  DgbAnswerButton("Accept");
  choose("Sweep Menu", 4, 0);
  EXPECT_GE(added(slot, before, 1).size(), 4u);
  EXPECT_EQ(mod_tbl[slot].dirty, 0);
  before = items(slot);
  DgbAnswerButton("Cancel");
  choose("Sweep Menu", 4, 0);
  choose("Sweep Menu", 4, 1);  // "Cancel" entry: no dialog
  EXPECT_EQ(items(slot).size(), before.size());
}

TEST_F(QemCreate, PatchByCornersInAnyPickOrder) {
  const GeoCoord v[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const int picks[][4] = {{0, 2, 1, 3}, {0, 1, 2, 3}, {0, 1, 3, 2}};
  for (const auto& pick : picks) {
    SCOPED_TRACE(std::to_string(pick[1]) + std::to_string(pick[2]) + std::to_string(pick[3]));
    fresh_model();
    std::vector<GeoCoord> picked;
    for (int i : pick) picked.push_back(v[i]);
    select_points(picked);
    std::string shown = message_of([] { click_option("Create Menu", BY_CORNERS); });
    EXPECT_EQ(shown, "");
    std::vector<OdcObject> patches = added(slot, {}, 3);
    ASSERT_EQ(patches.size(), 1u);
    // The sides are the square's: four lines between neighbouring corners.
    std::vector<OdcObject> sides = added(slot, {}, 2);
    ASSERT_EQ(sides.size(), 4u);
    for (OdcObject s : sides) {
      GeoCoord a = at(s, 0), b = at(s, 1);
      EXPECT_NEAR(GeoDist(&a, &b), 1.0f, 1e-5f);
    }
    EXPECT_EQ(select_info->num_selected, 4);  // the selection stays
  }
  // A second patch on the same corners coincides with the first.
  std::string shown = message_of([] { choose("Create Menu", BY_CORNERS); });
  EXPECT_EQ(shown, "No patch was added because the new patch would have\n"
                   "been coincident with an already existing patch.");
}

TEST_F(QemCreate, CornersThatMakeNoPatch) {
  const std::string bad =
      "This is not a valid selection for creating a surface patch.\n"
      "To be valid, the selection must contain 3 or 4 unique\n"
      "points, and if there are 4 points, they must define a\n"
      "convex quadrilateral.";
  struct Case {
    const char* name;
    std::vector<GeoCoord> picked;
  } cases[] = {
      {"a point inside the others' triangle", {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1, 1, 0}}},
      {"three points, two at one place", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<OdcObject> before = items(slot);
    select_points(c.picked);
    EXPECT_EQ(message_of([] { choose("Create Menu", BY_CORNERS); }), bad);
    EXPECT_TRUE(added(slot, before, 3).empty());
    EXPECT_TRUE(added(slot, before, 2).empty());
  }
}

TEST_F(QemCreate, PatchByCurvesPutsThemInBoundaryOrder) {
  OdcObject bottom = line({0, 0, 0}, {1, 0, 0}), top = line({0, 1, 0}, {1, 1, 0});
  OdcObject left = line({0, 0, 0}, {0, 1, 0}), right = line({1, 0, 0}, {1, 1, 0});
  OdcObject curves[4] = {bottom, top, left, right};
  OdcObject patch = 0;
  EXPECT_EQ(message_of([&] { Qem_PatchByCurves(4, curves, &patch, 1); }), "");
  EXPECT_NE(patch, 0u);
  const OdcObject order[4] = {bottom, right, top, left};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(curves[i], order[i]) << i;
  // None reversed.
  EXPECT_TRUE(same(at(top, 0), {0, 1, 0}));
  EXPECT_TRUE(same(at(left, 0), {0, 0, 0}));
  EXPECT_EQ(mod_tbl[slot].dirty, 1);

  // A gap wider than the curves' tolerance: refused, the patch untouched.
  OdcObject high = line({0, 1.1f, 0}, {1, 1.1f, 0});
  OdcObject open[4] = {bottom, high, left, right};
  OdcObject kept = 12345;
  EXPECT_EQ(message_of([&] { Qem_PatchByCurves(4, open, &kept, 0); }),
            "This is not a valid selection for creating a surface patch.\n"
            "The selected curves do not form a 3 or 4 sided closed region.");
  EXPECT_EQ(kept, 12345u);

  // Through the menu: three curves of a triangle.
  std::vector<OdcObject> before = items(slot);
  select({line({3, 0, 0}, {4, 0, 0}), line({3, 1, 0}, {3, 0, 0}), line({4, 0, 0}, {3, 1, 0})});
  click_option("Create Menu", BY_CURVES);
  EXPECT_EQ(added(slot, before, 3).size(), 1u);
}

TEST_F(QemCreate, PatchByCurvesAndCorners) {
  // A unit square whose bottom side is two curves meeting at (0.5, 0).
  OdcObject b1 = line({0, 0, 0}, {0.5f, 0, 0}), b2 = line({1, 0, 0}, {0.5f, 0, 0});
  OdcObject right = line({1, 0, 0}, {1, 1, 0}), top = line({1, 1, 0}, {0, 1, 0});
  OdcObject left = line({0, 0, 0}, {0, 1, 0});
  std::vector<OdcObject> corners = {point({0, 0, 0}), point({1, 0, 0}), point({1, 1, 0}),
                                    point({0, 1, 0})};
  const std::string mismatch =
      "This is not a valid selection for creating a surface patch.\n"
      "The selected curves and corners do not match.";
  std::vector<OdcObject> curves = {top, b1, left, right, b2};
  // Without a model point at the joint the side cannot be walked.
  OdcObject patch = 0;
  EXPECT_EQ(message_of([&] { Qem_PatchByCurvesCorners(5, curves.data(), 4, corners.data(), &patch, 1); }),
            mismatch);
  EXPECT_EQ(patch, 0u);
  EXPECT_TRUE(added(slot, {}, 3).empty());
  // With it, through the menu.
  point({0.5f, 0, 0});
  std::vector<OdcObject> picked = curves;
  picked.insert(picked.end(), corners.begin(), corners.end());
  select(picked);
  EXPECT_EQ(message_of([] { click_option("Create Menu", CURVES_CORNERS); }), "");
  std::vector<OdcObject> patches = added(slot, {}, 3);
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(select_info->num_selected, 9);
  // The side of two curves: their joint is the patch's one extra point.
  int extra = 0;
  int* pairs = nullptr;
  OdcSendMsg(patches[0], "returnExtraPoints", OdcPtrArg(&extra), OdcPtrArg(&pairs));
  EXPECT_EQ(extra, 1);
}

TEST_F(QemCreate, CurvesAndCornersRefuseAFifthSide) {
  // The square's four sides and a second bottom: the walk closes at the
  // first corner and would go on into a fifth side.
  OdcObject bottom = line({0, 0, 0}, {1, 0, 0}), right = line({1, 0, 0}, {1, 1, 0});
  OdcObject top = line({1, 1, 0}, {0, 1, 0}), left = line({0, 1, 0}, {0, 0, 0});
  GeoCoord a = {0, 0, 0}, b = {1, 0, 0};
  auto again = OdcObject(OdcSendFactoryMsg(LineClass, "new", OdcPtrArg(&a), OdcPtrArg(&b),
                                           OdcPtrArg("again")));
  std::vector<OdcObject> corners = {point({0, 0, 0}), point({1, 0, 0}), point({1, 1, 0}),
                                    point({0, 1, 0})};
  OdcObject curves[5] = {bottom, right, top, left, again};
  OdcObject patch = 0;
  EXPECT_EQ(message_of([&] { Qem_PatchByCurvesCorners(5, curves, 4, corners.data(), &patch, 1); }),
            "This is not a valid selection for creating a surface patch.\n"
            "The selected curves and corners do not match.");
  EXPECT_EQ(patch, 0u);
  EXPECT_TRUE(added(slot, {}, 3).empty());
  OdcSendMsg(again, "free");
  // The four sides alone make the patch.
  EXPECT_EQ(message_of([&] { Qem_PatchByCurvesCorners(4, curves, 4, corners.data(), &patch, 0); }), "");
  EXPECT_NE(patch, 0u);
}

TEST_F(QemCreate, PlanarPolygonThroughTheDistinctPoints) {
  std::vector<OdcObject> before = items(slot);
  select_points({{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}});
  EXPECT_EQ(message_of([] { click_option("Create Menu", PLANAR); }), "");
  EXPECT_EQ(added(slot, before, 3).size(), 1u);
  EXPECT_EQ(mod_tbl[slot].dirty, 1);
  // Two distinct places: nothing, silently.
  before = items(slot);
  select_points({{5, 0, 0}, {6, 0, 0}, {6, 0, 0}});
  EXPECT_EQ(message_of([] { choose("Create Menu", PLANAR); }), "");
  EXPECT_TRUE(added(slot, before, 3).empty());
}

TEST_F(QemCreate, RefreshRedrawsTheModelOfTheFocusWindow) {
  int a = open(kSamples + "/block_hole.mod");
  int b = open(kSamples + "/block_hole.mod");
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  const float wire[3] = {0.0f, 0.5f, 0.8f};  // the patches' wireframe colour
  auto drawn = [&](int s) {
    if (!area_on_screen(s)) return -1;
    OdcSendMsg(mod_tbl[s].window, "forceUpdate");
    return pixels_of(s, wire[0], wire[1], wire[2]);
  };
  for (int s : {a, b}) {
    EXPECT_GT(drawn(s), 50) << s;
    OdcSendMsg(mod_tbl[s].geom, "setDisplayType", 1);  // points alone, not yet drawn
  }
  // The first window holds the view focus (once both are up, since a new
  // window takes it), the second is the focus model.
  ASSERT_TRUE(wait_until([&] {
    OdcSendMsg(mod_tbl[a].window, "grabFocus");
    return OdcSendMsg(gbl_win_mgr, "getFocusData") == a;
  }));
  focus_model = b;
  ASSERT_EQ(QemViewFocusModel(), a);
  // Chosen as the menu reports it: a pointer crossing the windows on its
  // way to the button would move the view focus.
  choose("QEM Main Menu", 6);  // "Refresh the Display"
  EXPECT_EQ(drawn(a), 0);
  EXPECT_GT(drawn(b), 50);
}

}  // namespace
