// The modeller's curve and patch editing, its inquiries and its sweeps,
// translations and mirrors, chosen through their pages on the private X
// server.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <string>
#include <vector>

#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_message.h"
#include "Uik/uikglobal.h"
#include "qem/Gobj/bzapatch.h"
#include "qem/Gobj/line.h"
#include "qem/Gobj/plnpatch.h"
#include "qem/Gobj/point.h"
#include "qem/Gobj/splcrv.h"
#include "qem/Main/qemclassify.h"
#include "qem/Main/qemmodify.h"
#include "qem_gui_fixture.h"
#include "qem_kalvern_read.h"
#include "qem/qem_kalvern_mesh.h"

namespace {

using namespace qem_gui;

// Drives the modeller through its menu pages and checks the model's objects, the selection, the
// dirty flag, printed text and message boxes. The fixture gives each test a new model, and its
// helpers put objects there by messages to the model. Dialog answers and file names are queued
// first, because the dialogs take them while the chosen option runs; answers left over fail the
// test in teardown. A recording subclass placed under the model's class shows what the axis
// commands ask of it. The last two tests build whole solids and hand the written files to kalvern.
const char kBadMerge[] = "Invalid collection of edges to merge./n";

// An aggregate, so a braced list such as {1, 0, 0} can be passed straight to the helpers below.
struct P {
  float x, y, z;
};

// Dialogs and acknowledge boxes left unanswered are recorded, not shown.
std::vector<std::string> unanswered;
// A plain function, since the hook has no room for a fixture pointer; that is why the list it
// fills is global and has to be cleared in SetUp.
void note_unanswered(const char* title) { unanswered.push_back(title); }

// Holds the model under test and its slot in mod_tbl. Both stay on that model even when a test
// makes another one and the focus moves, so the helpers keep reading and changing the first.
class QemModify : public QemProgram {
protected:
  // The base class has to come first, as it starts the program the rest relies on. The new model
  // is the last entry of mod_tbl, hence num_mods - 1, and the selection is bound to that slot
  // before a test adds anything to it.
  void SetUp() override {
    QemProgram::SetUp();
    unanswered.clear();
    DgbSetUnansweredHook(note_unanswered);
    QemNewModel();
    slot = num_mods - 1;
    model = mod_tbl[slot].geom;
    QemSelectSetModel(select_info, slot);
  }
  // Adds the point by messages to the model, not through a page. Objects made this way leave the
  // dirty flag at 0, so a test that later finds it at 1 sees the work of the menu command.
  OdcObject point(P at) {
    GeoCoord c = {at.x, at.y, at.z};
    const char* name = OdcPtrResult<const char>(OdcSendMsg(model, "uniquePointName"));
    auto pt = OdcObject(OdcSendFactoryMsg(PointClass, "new", OdcPtrArg(&c), OdcPtrArg(name)));
    OdcSendMsg(model, "addPoint", pt);
    return pt;
  }
  // Makes a straight curve from a to b, running that way: parameter 0 is at a and 1 at b. No
  // points are added at its ends, so the points a test counts are those it made itself or those
  // the command made.
  OdcObject line(P a, P b) {
    GeoCoord p = {a.x, a.y, a.z}, q = {b.x, b.y, b.z};
    const char* name = OdcPtrResult<const char>(OdcSendMsg(model, "uniqueCurveName"));
    auto c = OdcObject(
        OdcSendFactoryMsg(LineClass, "new", OdcPtrArg(&p), OdcPtrArg(&q), OdcPtrArg(name)));
    EXPECT_TRUE(OdcSendMsg(model, "addCurve", c));
    return c;
  }
  // A planar patch alone (no curves or points of its own in the model).
  OdcObject square(float x0, float y0, float x1, float y1) {
    // With x0 < x1 and y0 < y1 the corners run counter-clockwise seen from +z, and the whole patch
    // lies in z = 0.
    GeoCoord v[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    const char* name = OdcPtrResult<const char>(OdcSendMsg(model, "uniqueSurfaceName"));
    auto p = OdcObject(OdcSendFactoryMsg(PlnPatchClass, "new", 4, OdcPtrArg(v), OdcPtrArg(name)));
    OdcSendMsg(model, "addSurface", p);
    return p;
  }
  // Replaces the selection, adding in the order given. The order matters to some commands: the
  // angle inquiry, for one, takes the first point as the vertex.
  void select(std::initializer_list<OdcObject> objs) {
    QemSelectClear(select_info);
    for (OdcObject o : objs) QemSelectAdd(select_info, o);
  }
  // The model's objects of one kind, in the order of its list: 1 for points, 2 for curves, 3 for
  // patches. The result holds handles only, so it does not keep an object alive that a later
  // command frees.
  std::vector<OdcObject> items(int kind) {
    std::vector<OdcObject> out;
    auto* list = OdcPtrResult<OdcObject>(OdcSendMsg(model, "itemList"));
    // The list ends with a null object and carries no count; a null list gives an empty result.
    // The array belongs to the caller and is released once the handles are copied out.
    for (OdcObject* p = list; p && *p; ++p)
      if (QemClassify(*p) == kind) out.push_back(*p);
    utl_free(list);
    return out;
  }
  // A copy in selection order, so it can be compared after a later command has changed the
  // selection itself.
  std::vector<OdcObject> selected() {
    return std::vector<OdcObject>(select_info->selected,
                                  select_info->selected + select_info->num_selected);
  }
  // Runs the option and answers what it printed.
  std::string printed(const char* page, int option, int popup = 0) {
    // Only one capture of stdout can be active at a time, so a test that captures for itself has
    // to call choose directly.
    testing::internal::CaptureStdout();
    choose(page, option, popup);
    return testing::internal::GetCapturedStdout();
  }
  // The hook goes first, so nothing is recorded after the test. Answers still queued mean that an
  // expected dialog never opened or took fewer than planned; they are reported and then dropped,
  // so that they cannot answer a dialog of the next test.
  void TearDown() override {
    DgbSetUnansweredHook(nullptr);
    EXPECT_EQ(DgbAnswersLeft(), 0);
    DgbAnswerClear();
  }
  // Answers the coordinates dialog with the vector, accepted.
  static void answer_vector(const char* x, const char* y, const char* z) {
    // The dialog's fields for x, y and z are items 2, 4 and 6. The call only queues the answers,
    // so it has to come before the option is chosen.
    DgbAnswerItem(2, x);
    DgbAnswerItem(4, y);
    DgbAnswerItem(6, z);
    DgbAnswerButton("Accept");
  }
  int slot = -1;
  OdcObject model = 0;
};

GeoCoord at(OdcObject pt) { return qem_location(pt); }
GeoCoord eval(OdcObject crv, float u) { return qem_curve_at(crv, u); }

// The curve's own record if it is a spline, else null, so callers test for null before reading
// control points. The pointer leads into the object and is good only while the object lives.
const SplCrvRec* spline(OdcObject crv) {
  return OdcSendMsg(crv, "isKindOf", OdcPtrArg(SplCrvClass)) ? reinterpret_cast<const SplCrvRec*>(OdcObjectAddress(crv))
                                                              : nullptr;
}

// Compares each coordinate by itself, not the distance. A tolerance of 0 asks for exact values, as
// the axis test does.
void expect_at(const GeoCoord& c, P p, float tol = 1e-4f) {
  EXPECT_NEAR(c.x, p.x, tol);
  EXPECT_NEAR(c.y, p.y, tol);
  EXPECT_NEAR(c.z, p.z, tol);
}

// ---- Curve editing

TEST_F(QemModify, MergeCurvesMakesOneSplineThroughTheChain) {
  OdcObject a = line({0, 0, 0}, {1, 0, 0});
  // Drawn backwards, from 2 to 1, so the merge has to turn it round to join the chain. The
  // result's control points are then 0, 1, 2 and 3 along x.
  OdcObject b = line({2, 0, 0}, {1, 0, 0});
  OdcObject c = line({2, 0, 0}, {3, 0, 0});
  select({a, b, c});
  EXPECT_EQ(printed("Modify Menu", 2), "");
  std::vector<OdcObject> crv = items(2);
  ASSERT_EQ(crv.size(), 1u);
  const SplCrvRec* s = spline(crv[0]);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->scrv.num_coord, 4);
  for (int k = 0; k < 4; ++k) expect_at(s->scrv.coord_list[k], {float(k), 0, 0});
  EXPECT_EQ(select_info->num_selected, 0);
  EXPECT_EQ(mod_tbl[slot].dirty, 1);
}

TEST_F(QemModify, MergeCurvesRefusesWhatIsNoSingleOpenChain) {
  // Each case breaks one condition: no free end, a gap of 0.002 between 1 and 1.002, a branch with
  // three ends at (1, 0, 0), and an open chain from 0 to 2 with a separate triangle beside it.
  struct Case {
    const char* what;
    std::vector<std::pair<P, P>> lines;
    std::string out;
  } cases[] = {
      {"closed loop", {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 0}}}, kBadMerge},
      {"ends 0.002 apart", {{{0, 0, 0}, {1, 0, 0}}, {{1.002f, 0, 0}, {2, 0, 0}}}, kBadMerge},
      {"three at a point", {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}}, {{1, 0, 0}, {1, 1, 0}}}, kBadMerge},
      {"chain with a loop beside",
       {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}},
        {{5, 0, 0}, {6, 0, 0}}, {{6, 0, 0}, {5, 1, 0}}, {{5, 1, 0}, {5, 0, 0}}},
       kBadMerge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The selection is emptied before the last case's curves are freed, so it never holds freed
    // objects. Each curve is taken out of the model first and freed after that.
    QemSelectClear(select_info);
    for (OdcObject o : items(2)) {
      OdcSendMsg(model, "delete", o);
      OdcSendMsg(o, "free");
    }
    std::vector<OdcObject> made;
    for (const auto& l : c.lines) made.push_back(line(l.first, l.second));
    for (OdcObject o : made) QemSelectAdd(select_info, o);
    EXPECT_EQ(printed("Modify Menu", 2), c.out);
    std::vector<OdcObject> now = items(2);
    // The model may list its curves in any order, so both sides are sorted. The selection is
    // compared unsorted: a refused merge has to leave its order as it was too.
    std::sort(now.begin(), now.end());
    std::vector<OdcObject> sorted = made;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(now, sorted);
    EXPECT_EQ(selected(), made);
  }
}

TEST_F(QemModify, SplitInEqualSegments) {
  OdcObject c = line({0, 0, 0}, {3, 0, 0});
  // Something copied before: the curves the split removes are freed
  // without it.
  select({point({9, 9, 9})});
  // Puts the point at (9, 9, 9) into the cut buffer. It is looked up again after the split, to
  // show that freeing the split curve leaves the buffer's content alone.
  QemCopy();
  select({c});
  // Fewer than one segment is refused and changes nothing.
  struct Refused {
    // The number typed in and a part of the message expected for it. The cases cover zero, a
    // negative number and one far beyond the upper limit of 100000.
    const char* n;
    const char* says;
  } refused[] = {{"0", "at least 1"}, {"-2", "at least 1"}, {"2000000000", "at most 100000"}};
  for (const Refused& r : refused) {
    DgbAnswerItem(2, r.n);
    DgbAnswerButton("Accept");
    std::string out = printed("Modify Menu", 3, 1);
    EXPECT_NE(out.find(r.says), std::string::npos) << out;
    EXPECT_EQ(items(2), std::vector<OdcObject>{c});
    EXPECT_EQ(selected(), std::vector<OdcObject>{c});
  }
  DgbAnswerItem(2, "3");
  DgbAnswerButton("Accept");
  choose("Modify Menu", 3, 1);
  std::vector<OdcObject> crv = items(2);
  ASSERT_EQ(crv.size(), 3u);
  // Orders the pieces by the x of their start, because the model's list order is not part of what
  // is tested. The line from 0 to 3 in three segments gives starts at 0, 1 and 2.
  auto by_start = [](OdcObject a, OdcObject b) { return eval(a, 0).x < eval(b, 0).x; };
  std::sort(crv.begin(), crv.end(), by_start);
  for (size_t i = 0; i < crv.size(); ++i) {
    const SplCrvRec* s = spline(crv[i]);
    ASSERT_NE(s, nullptr);
    // Each piece is a spline of five control points, the first and the last lying on the piece's
    // ends; piece i runs from x = i to x = i + 1.
    EXPECT_EQ(s->scrv.num_coord, 5);
    expect_at(s->scrv.coord_list[0], {float(i), 0, 0});
    expect_at(s->scrv.coord_list[4], {float(i + 1), 0, 0});
  }
  std::vector<OdcObject> pts = items(1);
  // The two joints at x = 1 and x = 2, and the point made for the copy, which sorts last with x =
  // 9. The ends of the original line get no points.
  ASSERT_EQ(pts.size(), 3u);
  std::sort(pts.begin(), pts.end(), [](OdcObject a, OdcObject b) { return at(a).x < at(b).x; });
  expect_at(at(pts[0]), {1, 0, 0});
  expect_at(at(pts[1]), {2, 0, 0});
  EXPECT_EQ(select_info->num_selected, 0);
  OdcObject* held = nullptr;
  ASSERT_EQ(QemCutGet(cut_info, &held), 1);
  expect_at(at(held[0]), {9, 9, 9});
  // The dialog offers the number last entered.
  select({crv[0]});
  // Emptied so that the search below finds only what this dialog shows. The last accepted number
  // was 3; the cancel leaves the three curves as they are.
  DgbJournalClear();
  DgbAnswerButton("Cancel");
  choose("Modify Menu", 3, 1);
  EXPECT_NE(DgbJournal().find("[2] 3\n"), std::string::npos) << DgbJournal();
  EXPECT_EQ(items(2).size(), 3u);
}

TEST_F(QemModify, SplitAtDefinedPoint) {
  OdcObject a = line({0, 0, 0}, {3, 0, 0});
  OdcObject b = line({0, 1, 0}, {3, 1, 0});
  select({a, b});
  // With two curves selected the command stops before it opens a dialog, so no answer is queued
  // here. It clears the selection but keeps both curves.
  EXPECT_EQ(printed("Modify Menu", 3, 0), "Only one edge can be split at a point.\n");
  EXPECT_EQ(select_info->num_selected, 0);
  EXPECT_EQ(items(2).size(), 2u);

  select({a});
  answer_vector("1", "0", "0");
  choose("Modify Menu", 3, 0);
  std::vector<OdcObject> crv = items(2);
  ASSERT_EQ(crv.size(), 3u);  // b and the two pieces of a
  ASSERT_EQ(select_info->num_selected, 1);
  OdcObject pt = select_info->selected[0];
  EXPECT_EQ(QemClassify(pt), 1);
  expect_at(at(pt), {1, 0, 0}, 1e-3f);
  // The pieces, by where they start: 0 to 1 and 1 to 3.
  std::vector<OdcObject> pieces;
  for (OdcObject c : crv)
    if (c != b) pieces.push_back(c);
  ASSERT_EQ(pieces.size(), 2u);
  // The starts are at x = 0 and x = 1, so 0.5 tells them apart; after the swap the first piece is
  // the one from 0 to 1.
  if (eval(pieces[0], 0).x > 0.5f) std::swap(pieces[0], pieces[1]);
  expect_at(eval(pieces[0], 0), {0, 0, 0}, 1e-3f);
  expect_at(eval(pieces[0], 1), {1, 0, 0}, 1e-3f);
  expect_at(eval(pieces[1], 0), {1, 0, 0}, 1e-3f);
  expect_at(eval(pieces[1], 1), {3, 0, 0}, 1e-3f);

  // A point at an end of the curve splits nothing.
  select({b});
  // (0, 1, 0) is the start of b. The counts stay at three curves and the one point from the first
  // split, so neither a piece of zero length nor a second point is made.
  answer_vector("0", "1", "0");
  choose("Modify Menu", 3, 0);
  EXPECT_EQ(items(2).size(), 3u);
  EXPECT_EQ(items(1).size(), 1u);
}

TEST_F(QemModify, CutCurveWithPlane) {
  OdcObject c = line({0, 0, 0}, {2, 0, 0});
  select({c});
  // Empties the table first, so that only the cells set here count. The rows are (1, 0, 0), (1, 1,
  // 0) and (1, 0, 1), three points of the plane x = 1, which cuts the line from 0 to 2 in its
  // middle.
  DgbAnswerButton("Clear");
  DgbAnswerCell(1, 1, 1, "1");
  DgbAnswerCell(1, 1, 2, "0");
  DgbAnswerCell(1, 1, 3, "0");
  DgbAnswerCell(1, 2, 1, "1");
  DgbAnswerCell(1, 2, 2, "1");
  DgbAnswerCell(1, 2, 3, "0");
  DgbAnswerCell(1, 3, 1, "1");
  DgbAnswerCell(1, 3, 2, "0");
  DgbAnswerCell(1, 3, 3, "1");
  DgbAnswerButton("Accept");
  std::string out = printed("Modify Menu", 6);
  // A result of 0 from rfind with start 0 means that the text begins with this line; more output
  // may follow it.
  EXPECT_EQ(out.rfind("Intersection point is  1.000000  0.000000  0.000000\n", 0), 0u) << out;
  EXPECT_EQ(items(2).size(), 2u);
  ASSERT_EQ(select_info->num_selected, 1);
  expect_at(at(select_info->selected[0]), {1, 0, 0}, 1e-3f);
}

TEST_F(QemModify, EvaluateCurveToFile) {
  OdcObject c = line({0, 0, 0}, {2, 4, 6});
  select({c});
  // Two segments give three points, at parameters 0, 0.5 and 1: (0, 0, 0), (1, 2, 3) and (2, 4,
  // 6), each coordinate in a field of 16 characters.
  DgbAnswerItem(2, "2");
  DgbAnswerButton("Accept");
  UgnSetFileBoxName(dir.file("eval.txt").c_str());
  choose("Info Menu", 4, 0);
  std::ifstream in(dir.file("eval.txt"));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  char want[3][80];
  std::snprintf(want[0], 80, "%16.9g %16.9g %16.9g", 0.0, 0.0, 0.0);
  std::snprintf(want[1], 80, "%16.9g %16.9g %16.9g", 1.0, 2.0, 3.0);
  std::snprintf(want[2], 80, "%16.9g %16.9g %16.9g", 2.0, 4.0, 6.0);
  EXPECT_EQ(lines, (std::vector<std::string>{want[0], want[1], want[2]}));

  // No segment: refused before the chooser, nothing written.
  DgbAnswerItem(2, "0");
  DgbAnswerButton("Accept");
  UgnSetFileBoxName(dir.file("none.txt").c_str());
  choose("Info Menu", 4, 0);
  EXPECT_FALSE(std::ifstream(dir.file("none.txt")).good());
  // The refused run never reached the chooser, so its file name is still queued. It has to go, or
  // the next file chooser would take it.
  UgnClearFileBoxNames();
}

TEST_F(QemModify, EvaluateCurveToTheDialogAddsUniquePoints) {
  OdcObject c = line({0, 0, 0}, {2, 0, 0});
  for (int round = 0; round < 2; ++round) {
    select({c});
    // The first Accept closes the dialog that asks for the number of segments, the second the one
    // that lists the points.
    DgbAnswerItem(2, "2");
    DgbAnswerButton("Accept");
    DgbAnswerButton("Accept");  // the points as evaluated
    choose("Info Menu", 4, 1);
    // The second time every point lies on one already there.
    std::vector<OdcObject> pts = items(1);
    ASSERT_EQ(pts.size(), 3u) << round;
    std::sort(pts.begin(), pts.end(), [](OdcObject a, OdcObject b) { return at(a).x < at(b).x; });
    for (int k = 0; k < 3; ++k) expect_at(at(pts[k]), {float(k), 0, 0});
  }
  EXPECT_EQ(mod_tbl[slot].dirty, 1);
}

TEST_F(QemModify, BoundingCurvesOfAFourSidedPatch) {
  OdcObject p = square(0, 0, 1, 1);
  select({p});
  choose("Sweep Menu", 5);
  std::vector<OdcObject> crv = items(2);
  EXPECT_EQ(crv.size(), 4u);
  // The patch stays first in the selection and the new curves follow in the order of the model's
  // list, so the two are compared without sorting.
  std::vector<OdcObject> want = {p};
  want.insert(want.end(), crv.begin(), crv.end());
  EXPECT_EQ(selected(), want);
}

// A flat triangular patch: the node (u, v) at (u, v, 0).
OdcObject triangle(OdcObject model) {
  const float third = 1.0f / 3;
  GeoCoord nodes[10];
  int k = 0;
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; i + j <= 3; ++j) nodes[k++] = {float(i) * third, float(j) * third, 0};
  auto p = OdcObject(OdcSendFactoryMsg(BzaPatchClass, "new", OdcPtrArg(nodes), OdcPtrArg("T")));
  OdcSendMsg(model, "addSurface", p);
  return p;
}

TEST_F(QemModify, OverlayCurveOnATriangularPatch) {
  OdcObject patch = triangle(model);
  // Both points lie inside the triangle, where x + y is at most 1: the sums are 0.2 and 0.8. The
  // overlay curve can therefore start and end right at them.
  OdcObject a = point({0.1f, 0.1f, 0});
  OdcObject b = point({0.5f, 0.3f, 0});
  select({patch, a, b});
  choose("Sweep Menu", 6);
  std::vector<OdcObject> crv = items(2);
  ASSERT_EQ(crv.size(), 1u);
  expect_at(eval(crv[0], 0), {0.1f, 0.1f, 0}, 1e-3f);
  expect_at(eval(crv[0], 1), {0.5f, 0.3f, 0}, 1e-3f);
  std::vector<OdcObject> sel = selected();
  ASSERT_GE(sel.size(), 5u);
  EXPECT_EQ(sel.back(), crv[0]);
  // Every point selected is one of the model's.
  std::vector<OdcObject> pts = items(1);
  // The command may select points besides the two given. Looking each one up in the model's list
  // catches a selected point that was never added to the model.
  for (OdcObject o : sel) {
    if (QemClassify(o) != 1) continue;
    EXPECT_NE(std::find(pts.begin(), pts.end(), o), pts.end());
  }
  EXPECT_EQ(mod_tbl[slot].dirty, 1);
}

TEST_F(QemModify, OverlayCurveWithoutAClosestPointMakesNothing) {
  OdcObject patch = triangle(model);
  // Comparisons with NaN are false, so no place on the patch can count as closest to this point.
  // The command has to give up with the two input points, no curve and the selection of three
  // unchanged.
  const float nan = std::nanf("");
  select({patch, point({0.1f, 0.1f, 0}), point({nan, nan, nan})});
  choose("Sweep Menu", 6);
  EXPECT_EQ(items(2).size(), 0u);
  EXPECT_EQ(items(1).size(), 2u);
  EXPECT_EQ(select_info->num_selected, 3);
}

// ---- Patch editing and inquiries

TEST_F(QemModify, MergeSurfacesOfTwoSquaresSideBySide) {
  OdcObject a = square(0, 0, 1, 1);
  OdcObject b = square(1, 0, 2, 1);
  // Points at both ends of the side x = 1 that the two squares share; they are where the long
  // sides of the merged patch have their joints.
  point({1, 0, 0});
  point({1, 1, 0});
  select({a, b});
  choose("Modify Menu", 1);
  std::vector<OdcObject> patches = items(3);
  // The merge adds a patch and keeps both originals, so there are three afterwards and the new one
  // is alone in the selection.
  ASSERT_EQ(patches.size(), 3u);
  ASSERT_EQ(select_info->num_selected, 1);
  OdcObject merged = select_info->selected[0];
  EXPECT_NE(merged, a);
  EXPECT_NE(merged, b);
  EXPECT_NE(std::find(patches.begin(), patches.end(), merged), patches.end());
  int n = 0;
  GeoCoord corners[4];
  OdcSendMsg(merged, "corners", OdcPtrArg(&n), OdcPtrArg(corners));
  ASSERT_EQ(n, 4);
  std::vector<std::pair<float, float>> got;
  // Rounded to thousandths so that the corners can be sorted and compared exactly, whichever
  // corner the merged patch starts with.
  for (const GeoCoord& c : corners) got.push_back({std::round(c.x * 1000) / 1000, std::round(c.y * 1000) / 1000});
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::pair<float, float>>{{0, 0}, {0, 1}, {2, 0}, {2, 1}}));
  // The two long sides are of two curves each: their joints are the
  // patch's two extra points.
  int extra = 0;
  int* pairs = nullptr;
  OdcSendMsg(merged, "returnExtraPoints", OdcPtrArg(&extra), OdcPtrArg(&pairs));
  EXPECT_EQ(extra, 2);
  EXPECT_EQ(mod_tbl[slot].dirty, 1);
}

TEST_F(QemModify, MergeSurfacesRefusals) {
  struct Case {
    const char* what;
    std::vector<GeoCoord> second;
    // How many message boxes the refusal brings up. The patch that meets the square only at (1, 1)
    // gets one, while the three-sided patch is passed over without a word.
    int messages;
  } cases[] = {
      {"touching at a corner", {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}}, 1},
      {"three-sided", {{1, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdcObject a = square(0, 0, 1, 1);
    const char* name = OdcPtrResult<const char>(OdcSendMsg(model, "uniqueSurfaceName"));
    auto b = OdcObject(OdcSendFactoryMsg(PlnPatchClass, "new", int(c.second.size()),
                                         OdcPtrArg(c.second.data()), OdcPtrArg(name)));
    OdcSendMsg(model, "addSurface", b);
    select({a, b});
    // Counted anew in each round, because the patches of the round before stay in the model. The
    // message count also runs on, so only its growth is checked.
    size_t before = items(3).size();
    int asked = DgbMessageCount();
    choose("Modify Menu", 1);
    EXPECT_EQ(DgbMessageCount(), asked + c.messages);
    if (c.messages) {
      EXPECT_EQ(std::string(DgbMessageLastText()), "Patches cannot be merged.");
    }
    EXPECT_EQ(items(3).size(), before);
    EXPECT_EQ(selected(), (std::vector<OdcObject>{a, b}));
  }
}

TEST_F(QemModify, InteriorExteriorAndReverseOfTheSelectedPatches) {
  OdcObject a = square(0, 0, 1, 1);
  OdcObject b = square(1, 0, 2, 1);
  OdcObject c = square(5, 0, 6, 1);
  struct Case {
    int option, popup;
    int interior;  // the flag of the selected patches afterwards
  } cases[] = {{8, 0, 1}, {8, 1, 0}, {8, 0, 1}};
  // The rounds build on each other: the flag goes to 1, back to 0 and to 1 again, which shows that
  // both choices set it. The third patch is never selected and has to keep 0.
  for (const Case& k : cases) {
    select({a, b});
    choose("Modify Menu", k.option, k.popup);
    EXPECT_EQ(OdcSendMsg(a, "getInteriorFlag"), k.interior);
    EXPECT_EQ(OdcSendMsg(b, "getInteriorFlag"), k.interior);
  }
  EXPECT_EQ(OdcSendMsg(c, "getInteriorFlag"), 0);
  EXPECT_EQ(mod_tbl[slot].dirty, 1);
  // "Reverse Patch Geometry" walks the corners the other way round.
  auto corners = [](OdcObject p) {
    int n = 0;
    GeoCoord q[4];
    OdcSendMsg(p, "corners", OdcPtrArg(&n), OdcPtrArg(q));
    std::vector<std::pair<float, float>> out;
    for (int i = 0; i < n; ++i) out.push_back({q[i].x, q[i].y});
    return out;
  };
  auto before = corners(a);
  select({a});
  choose("Modify Menu", 7);
  auto after = corners(a);
  ASSERT_EQ(after.size(), before.size());
  // the same corners, the turn of the walk reversed
  auto area = [](const std::vector<std::pair<float, float>>& v) {
    float s = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      const auto& p = v[i];
      const auto& q = v[(i + 1) % v.size()];
      s += p.first * q.second - q.first * p.second;
    }
    return s;
  };
  EXPECT_NEAR(area(after), -area(before), 1e-5);
  EXPECT_EQ(selected(), std::vector<OdcObject>{a});
}

TEST_F(QemModify, CongruentEdgesMeetAtThePoint) {
  // This line ends 0.01 short of the point and 0.01 off to the side, and the next starts 0.02
  // beyond it. Only these near ends may move to (1, 0, 0); the far ends at 0 and 2 stay.
  OdcObject a = line({0, 0, 0}, {0.99f, 0.01f, 0});
  OdcObject b = line({1.02f, 0, 0}, {2, 0, 0});
  OdcObject p = point({1, 0, 0});
  select({a, p, b});
  choose("Modify Menu", 5);
  expect_at(eval(a, 1), {1, 0, 0});
  expect_at(eval(a, 0), {0, 0, 0});
  expect_at(eval(b, 0), {1, 0, 0});
  expect_at(eval(b, 1), {2, 0, 0});
  EXPECT_EQ(select_info->num_selected, 0);
  EXPECT_EQ(mod_tbl[slot].dirty, 1);
}

TEST_F(QemModify, NearestNodesThenDeleteDuplicatesOffersTheDistance) {
  OdcObject a = point({0, 0, 0});
  OdcObject b = point({0.5f, 0, 0});
  // Lies 2.5 and 3 from the other two, so the pair 0.5 apart is the only closest one.
  point({3, 0, 0});
  choose("Modify Menu", 4, 0);
  char line[80];
  std::snprintf(line, sizeof line, "Closest pair of nodes is : %16.9g", 0.5);
  EXPECT_EQ(std::string(DgbMessageLastText()),
            std::string(line) + "\nClosest nodes will be hilighted.");
  std::vector<OdcObject> sel = selected();
  ASSERT_EQ(sel.size(), 2u);
  EXPECT_TRUE((sel[0] == a && sel[1] == b) || (sel[0] == b && sel[1] == a));

  DgbJournalClear();
  DgbAnswerButton("Accept");
  choose("Modify Menu", 4, 1);
  std::string journal = DgbJournal();
  size_t value = journal.find("  [2] ");
  ASSERT_NE(value, std::string::npos) << journal;
  // The six characters skipped are the label just searched for. The distance offered is a little
  // over the 0.5 found, so that accepting it as it stands makes the pair count as equal; one of
  // the two points goes and two remain.
  EXPECT_FLOAT_EQ(std::stof(journal.substr(value + 6)), 0.501f) << journal;
  EXPECT_EQ(items(1).size(), 2u);
  EXPECT_EQ(std::string(DgbMessageLastText()),
            "Curves attached to 'equal' nodes are hilighted.\n"
            "Patches using these curves might need to be recreated.");
}

TEST_F(QemModify, AngleBetweenPointsAtTheFirstSelected) {
  // The vertex is selected first. In the second case the arms from (1, 0, 0) are (-1, 0, 0) and
  // (-1, 1, 0), which enclose 45 degrees.
  struct Case {
    P vertex, a, b;
    double degrees;
  } cases[] = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 90}, {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 45}};
  for (const Case& c : cases) {
    select({point(c.vertex), point(c.a), point(c.b)});
    choose("Info Menu", 3);
    std::string text = DgbMessageLastText();
    ASSERT_EQ(text.rfind("Angle is : ", 0), 0u) << text;
    double got = 0;
    // Skips the 11 characters of "Angle is : ". The length check below then fixes the number's
    // field at 16 characters, whatever the last digits are.
    ASSERT_EQ(std::sscanf(text.c_str() + 11, "%lf", &got), 1);
    EXPECT_NEAR(got, c.degrees, 1e-4);
    EXPECT_EQ(text.size(), std::string("Angle is : ").size() + 16 + std::string(" degrees").size());
  }
}

TEST_F(QemModify, CartesianDistanceAndPointInformation) {
  // The difference (1, 2, 2) has length sqrt(1 + 4 + 4) = 3.
  OdcObject a = point({1, 2, 2});
  OdcObject b = point({0, 0, 0});
  select({a, b});
  choose("Info Menu", 2);
  char line[80];
  std::snprintf(line, sizeof line, "Cartesian Distance is : %16.9g", 3.0);
  EXPECT_EQ(std::string(DgbMessageLastText()), line);
  // Values edited there do not move the point.
  DgbAnswerItem(2, "7");
  DgbAnswerButton("Accept");
  choose("Info Menu", 1);
  expect_at(at(a), {1, 2, 2});
}

// ---- Transforms

TEST_F(QemModify, CartesianSweepOfAPointSelectsTheCopyAndTranslateOffersTheVector) {
  OdcObject p = point({0, 0, 0});
  select({p});
  answer_vector("0", "0", "1");
  choose("Sweep Menu", 1, 0);
  EXPECT_EQ(items(1).size(), 2u);
  ASSERT_EQ(items(2).size(), 1u);
  ASSERT_EQ(select_info->num_selected, 1);
  OdcObject copy = select_info->selected[0];
  EXPECT_NE(copy, p);
  expect_at(at(copy), {0, 0, 1});
  expect_at(at(p), {0, 0, 0});
  EXPECT_EQ(mod_tbl[slot].dirty, 1);
  // Translate opens with the vector of the sweep: accepted as it is, it
  // moves the copy one more unit up.
  DgbAnswerButton("Accept");
  choose("Sweep Menu", 2, 0);
  expect_at(at(copy), {0, 0, 2});
  EXPECT_EQ(items(1).size(), 2u);
  // A second sweep by the same vector goes on from the copy.
  DgbAnswerButton("Accept");
  choose("Sweep Menu", 1, 0);
  ASSERT_EQ(select_info->num_selected, 1);
  expect_at(at(select_info->selected[0]), {0, 0, 3});
  EXPECT_EQ(items(1).size(), 3u);
  EXPECT_EQ(items(2).size(), 2u);
}

TEST_F(QemModify, TransformsReselectInKindOrderAndCancelChangesNothing) {
  OdcObject patch = square(0, 0, 1, 1);
  OdcObject pt = point({5, 5, 5});
  OdcObject crv = line({7, 0, 0}, {8, 0, 0});
  select({patch, pt, crv});
  // "Cancel" of the page's list leaves even the order.
  choose("Sweep Menu", 1, 2);
  // Compared in order: the patch selected first still comes first.
  EXPECT_EQ(selected(), (std::vector<OdcObject>{patch, pt, crv}));
  // A cancelled dialog requests nothing and puts the selection in kind order.
  DgbAnswerButton("Cancel");
  choose("Sweep Menu", 2, 0);
  EXPECT_EQ(selected(), (std::vector<OdcObject>{pt, crv, patch}));
  expect_at(at(pt), {5, 5, 5});
  EXPECT_EQ(mod_tbl[slot].dirty, 0);
}

TEST_F(QemModify, TransformsLeaveASelectionOfAnotherModelAlone) {
  OdcObject p = point({1, 0, 0});
  select({p});
  QemNewModel();  // the focus moves on; the selection stays with its model
  ASSERT_NE(focus_model, slot);
  // Called directly: the page offers none of them then.
  for (void (*command)(long) : {QemSweep, QemTranslate, QemMirror}) {
    answer_vector("0", "0", "1");
    command(0);
    EXPECT_GT(DgbAnswersLeft(), 0);  // no dialog was opened
    DgbAnswerClear();
  }
  EXPECT_EQ(items(1).size(), 1u);
  expect_at(at(p), {1, 0, 0});
  EXPECT_EQ(selected(), std::vector<OdcObject>{p});
}

// What the model is asked to do by a sweep or translation about an axis:
// the model's class is put under a subclass whose methods for the two
// selectors note their arguments and go on to the model's own.
struct AxisCall {
  std::string selector;
  std::vector<OdcObject> objects;
  GeoPoint from, to;  // the axis line's ends
  float angle;
};
std::vector<AxisCall> axis_calls;
OdcClassRec axis_spy_class;

// The arguments are the number of objects, the array of them, the axis as a curve and a pointer to
// the angle. The axis is read at parameters 0 and 1. The return value of the model's own method is
// passed back, so the command works as it would without the spy.
ODC_METHOD(note_axis_call) {
  const auto* objs = OdcPtrResult<const OdcObject>(a2);
  AxisCall call = {msg, std::vector<OdcObject>(objs, objs + a1), qem_curve_at(OdcObject(a3), 0),
                   qem_curve_at(OdcObject(a3), 1), *OdcPtrResult<const float>(a4)};
  axis_calls.push_back(call);
  return OdcSendSuper(self, &axis_spy_class, msg, a1, a2, a3, a4, a5);
}

const OdcSelEntry axis_spy_selectors[] = {{"sweepAxis", note_axis_call},
                                          {"translateAxis", note_axis_call}};

// Replaces the model's class pointer for as long as the spy lives and puts the old one back at the
// end. The model has to outlive the spy, and copying is barred because two owners would both
// restore the pointer.
class AxisSpy {
public:
  explicit AxisSpy(OdcObject model) : rec_(OdcObjectAddress(model)), own_(rec_->class_) {
    // The class record is filled once and then kept, its empty superclass marking the first use.
    // It keeps the instance size of the model's class, as the object itself stays as it is. A
    // later spy has to be on a model of the same class, which the check below confirms.
    if (!axis_spy_class.superclass)
      axis_spy_class = {own_->class_, own_, "AxisSpy", own_->instance_size, axis_spy_selectors,
                        unsigned(std::size(axis_spy_selectors)), 0, 0, nullptr};
    EXPECT_EQ(axis_spy_class.superclass, own_);
    rec_->class_ = &axis_spy_class;
    axis_calls.clear();
  }
  ~AxisSpy() { rec_->class_ = own_; }
  AxisSpy(const AxisSpy&) = delete;
  AxisSpy& operator=(const AxisSpy&) = delete;

private:
  // Declared before own_ because members are initialised in this order and own_ is read through
  // rec_.
  OdcObjectRec* rec_;
  OdcClassRec* own_;
};

TEST_F(QemModify, SweepAboutTheYAxisAndTheZeroAngle) {
  AxisSpy spy(model);
  OdcObject p = point({1, 0, 0});
  select({p});
  DgbAnswerItem(2, "90");
  DgbAnswerItem(5, "1");
  DgbAnswerButton("Accept");
  choose("Sweep Menu", 1, 1);
  // The model is sent the point, the y axis through the origin and a
  // quarter turn in radians.
  ASSERT_EQ(axis_calls.size(), 1u);
  EXPECT_EQ(axis_calls[0].selector, "sweepAxis");
  EXPECT_EQ(axis_calls[0].objects, std::vector<OdcObject>{p});
  expect_at(axis_calls[0].from, {0, 0, 0}, 0);
  expect_at(axis_calls[0].to, {0, 1, 0}, 0);
  // Compared exactly: this is 90 * pi / 180 rounded to a float. Nine digits are printed on failure
  // so that a difference in the last bit can be seen.
  EXPECT_EQ(axis_calls[0].angle, 1.5707964f) << std::setprecision(9) << axis_calls[0].angle;
  ASSERT_EQ(select_info->num_selected, 1);
  OdcObject copy = select_info->selected[0];
  GeoCoord c = at(copy);
  // A quarter turn about the y axis: off the x axis onto the z axis.
  EXPECT_NEAR(c.x, 0, 1e-5);
  EXPECT_NEAR(c.y, 0, 1e-5);
  // Either direction of turn passes here, z = 1 or z = -1; the axis and the angle themselves are
  // pinned by the recorded call.
  EXPECT_NEAR(std::fabs(c.z), 1, 1e-5);
  int made = int(items(1).size() + items(2).size());

  // Zero degrees: refused with its message, for translations too.
  for (int option : {1, 2}) {
    // Reset in each round, since the sweep before has set it; a refused command has to leave it at
    // 0.
    mod_tbl[slot].dirty = 0;
    int asked = DgbMessageCount();
    DgbAnswerItem(2, "0");
    DgbAnswerButton("Accept");
    choose("Sweep Menu", option, 1);
    EXPECT_EQ(DgbMessageCount(), asked + 1);
    EXPECT_EQ(std::string(DgbMessageLastText()),
              "This is not a valid specification for a sweep about an\n"
              "axis because an angle of zero was indicated.");
    EXPECT_EQ(int(items(1).size() + items(2).size()), made);
    EXPECT_EQ(axis_calls.size(), 1u);  // nothing more was asked of the model
    EXPECT_EQ(mod_tbl[slot].dirty, 0);
    expect_at(at(copy), {c.x, c.y, c.z});
  }
}

TEST_F(QemModify, MirrorAddsTheCopySelected) {
  OdcObject p = point({1, 2, 0});
  select({p});
  // With both items at 0 the mirror turns x round: (1, 2, 0) is copied to (-1, 2, 0), and the
  // original stays.
  DgbAnswerItem(1, "0");
  DgbAnswerItem(2, "0");
  DgbAnswerButton("Accept");
  choose("Sweep Menu", 3);
  ASSERT_EQ(select_info->num_selected, 1);
  OdcObject copy = select_info->selected[0];
  EXPECT_NE(copy, p);
  expect_at(at(copy), {-1, 2, 0});
  EXPECT_EQ(items(1).size(), 2u);
}

// ---- End to end

TEST_F(QemModify, BoxBuiltBySweepIsWrittenFacingOutAndMeshesToItsVolume) {
  // Four points typed in, a patch by its corners, the patch with its
  // curves and points swept by (0, 0, 1.5): the bottom and the top copy run
  // against the four sides, and the 3D solid is written facing out.
  const P corner[4] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
  DgbAnswerButton("Clear");
  for (int k = 0; k < 4; ++k) {
    const float xyz[3] = {corner[k].x, corner[k].y, corner[k].z};
    for (int col = 1; col <= 3; ++col)
      DgbAnswerCell(1, k + 1, col, std::to_string(xyz[col - 1]).c_str());
  }
  DgbAnswerButton("Accept");
  choose("Create Menu", 1);  // "Type In Points"
  std::vector<OdcObject> pts = items(1);
  ASSERT_EQ(pts.size(), 4u);
  QemSelectClear(select_info);
  for (OdcObject o : pts) QemSelectAdd(select_info, o);
  choose("Create Menu", 6);  // "Create A Patch By Corners"
  ASSERT_EQ(items(3).size(), 1u);
  QemSelectClear(select_info);
  // Points, curves and the patch are all selected so that each is swept: the curves give the four
  // side patches and the patch its top copy, six patches with the bottom.
  for (int kind : {1, 2, 3})
    for (OdcObject o : items(kind)) QemSelectAdd(select_info, o);
  answer_vector("0", "0", "1.5");
  choose("Sweep Menu", 1, 0);
  ASSERT_EQ(items(3).size(), 6u);

  std::vector<std::pair<int, std::string>> shown;
  // gbl_message is a plain function pointer, so the lambda cannot capture the local list and
  // reaches it through this static pointer instead.
  static std::vector<std::pair<int, std::string>>* sink = nullptr;
  sink = &shown;
  auto old = uikglobal.gbl_message;
  uikglobal.gbl_message = [](int level, const char* text) { sink->emplace_back(level, text); };
  UgnSetFileBoxName(dir.file("box").c_str());
  testing::internal::CaptureStdout();
  choose("QEM Main Menu", 4, 0);  // "Write KALVERN File" / "3D Solid ..."
  const std::string out = testing::internal::GetCapturedStdout();
  // Put back before the test ends, because the replacement writes into a list that lives only in
  // this test.
  uikglobal.gbl_message = old;
  int turned = 0;
  for (const auto& [level, text] : shown)
    if (level == UIK_MSG_CAUTION &&
        text.find(" faced into the solid: written turned to face out") != std::string::npos)
      ++turned;
  EXPECT_EQ(turned, 1) << out;

  const qem_test::KalvernMesh k = qem_test::kalvern_mesh_volume(dir.path(), "box.dat");
  ASSERT_TRUE(k.ok) << k.log;
  EXPECT_EQ(k.elements, 6);
  // 2 x 1 x 1.5 = 3, held to one part in a million.
  EXPECT_NEAR(k.volume, 3.0, 3e-6);
}

TEST_F(QemModify, BlockWithAHoleBuiltThroughTheMenusIsReadByKalvern) {
  // The bottom: a 4 x 4 square around a 2 x 2 hole, the points typed in.
  const P outer[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  const P inner[4] = {{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}};
  DgbAnswerButton("Clear");
  int row = 1;
  for (const P* ring : {outer, inner})
    for (int k = 0; k < 4; ++k, ++row) {
      const float xyz[3] = {ring[k].x, ring[k].y, ring[k].z};
      for (int col = 1; col <= 3; ++col)
        DgbAnswerCell(1, row, col, std::to_string(xyz[col - 1]).c_str());
    }
  DgbAnswerButton("Accept");
  choose("Create Menu", 1);  // "Type In Points"
  std::vector<OdcObject> pts = items(1);
  ASSERT_EQ(pts.size(), 8u);
  // Finds the typed-in point by its place, since the model may list the points in another order.
  // When none matches, the failure is recorded and a null object returned.
  auto point_at = [&](P p) {
    for (OdcObject o : pts) {
      GeoCoord c = at(o);
      if (std::fabs(c.x - p.x) + std::fabs(c.y - p.y) + std::fabs(c.z - p.z) < 1e-5f) return o;
    }
    ADD_FAILURE() << "no point at " << p.x << " " << p.y;
    return OdcObject(0);
  };
  // The bottom ring: four patches by their corners, counter-clockwise.
  for (int k = 0; k < 4; ++k) {
    // Wraps round, so the last patch joins corner 3 to corner 0. For k = 0 the patch is (0, 0),
    // (4, 0), (3, 1), (1, 1).
    int n = (k + 1) % 4;
    select({point_at(outer[k]), point_at(outer[n]), point_at(inner[n]), point_at(inner[k])});
    choose("Create Menu", 6);  // "Create A Patch By Corners"
  }
  std::vector<OdcObject> ring = items(3);
  ASSERT_EQ(ring.size(), 4u);
  // Four outer curves, four inner and four between them. The patches have 16 sides together, but
  // neighbours share the curve between them, so it is made once.
  ASSERT_EQ(items(2).size(), 12u);
  // Made counter-clockwise seen from above, the ring faces into the solid
  // it bounds from below: turned to face out (its sides, walked the same
  // way, are swept into walls that face out).
  QemSelectClear(select_info);
  for (OdcObject p : ring) QemSelectAdd(select_info, p);
  choose("Modify Menu", 7);  // "Reverse Patch Geometry"
  // The curves of the outer square and of the hole (not the four between
  // them), the points and the ring, swept up by (0, 0, 1).
  QemSelectClear(select_info);
  for (OdcObject o : pts) QemSelectAdd(select_info, o);
  for (OdcObject c : items(2)) {
    // The distance from the centre (2, 2) is the same at both ends of a ring's curve, about 2.83
    // outside and 1.41 inside. A curve between the rings has one of each and is left out, as
    // sweeping it would put a wall inside the solid.
    auto radius = [](GeoCoord q) { return std::hypot(q.x - 2, q.y - 2); };
    if (std::fabs(radius(eval(c, 0)) - radius(eval(c, 1))) < 1e-4f) QemSelectAdd(select_info, c);
  }
  for (OdcObject p : ring) QemSelectAdd(select_info, p);
  // Eight points, eight curves and four patches.
  ASSERT_EQ(select_info->num_selected, 20);
  answer_vector("0", "0", "1");
  choose("Sweep Menu", 1, 0);
  EXPECT_EQ(items(1).size(), 16u);
  // The ring of four, its copy on top, and eight walls, four outside and four around the hole.
  EXPECT_EQ(items(3).size(), 16u);

  UgnSetFileBoxName(dir.file("block").c_str());
  choose("QEM Main Menu", 4, 0);  // "Write KALVERN File" / "3D Solid ..."
  std::vector<std::string> lines = kalvern_read(dir.file("block.dat"), dir.path());
  ASSERT_FALSE(lines.empty());
  // 16 faces; 32 edges, being 12 below, 12 above and 8 upright; and 16 vertices. 16 - 32 + 16 = 0,
  // as it has to be for a closed surface with one hole through it. The last 1 says that kalvern
  // finds it closed.
  EXPECT_EQ(lines[0], "16 32 16 2 1");
}

}  // namespace
