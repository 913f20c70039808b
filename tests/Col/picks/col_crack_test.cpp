// The crack definition collectors on the unit block (its sides split at
// x = 0.5): the crack-edge lines are runs of block edges on the face y = 0,
// picked by rays along +y; front files come through the file box.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Col/col_picks.h"
#include "CrkObj/crk_intern.h"
#include "Gas/gas.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_nclcmd.h"
#include "Gbl/gbl_pages.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"  // lineedge_func
#include "Ugn/ugn_filebox.h"
#include "col_pick_fixture.h"
#include "support/crack_models.h"
#include "support/tmpdir.h"

namespace {

using kt::Said;

// A ray along +y through (x, -, z): it meets the face y = 0 first.
TdgPickVector AlongY(float x, float z) { return kt::Ray({x, -1, z}, {x, 2, z}); }
// A ray along +x through (-, y, z).
TdgPickVector AlongX(float y, float z) { return kt::Ray({-1, y, z}, {2, y, z}); }

GeoPoint At(const float* p) { return GeoPoint{p[0], p[1], p[2]}; }
GeoPoint Xyz(const VtxPnt& v) { return GeoPoint{v.x, v.y, v.z}; }
GeoPoint VertexXyz(Vertex* v) {
  GeoPoint p{0, 0, 0};
  gbl_chk_vcoords(v, &p);
  return p;
}
float Dist(const GeoPoint& a, const GeoPoint& b) { return GeoDist(&a, &b); }

std::string PointLines(const std::vector<GeoPoint>& pts) {
  std::string text;
  char line[96];
  for (const GeoPoint& p : pts) {
    std::snprintf(line, sizeof line, "%f %f %f\n", p.x, p.y, p.z);
    text += line;
  }
  return text;
}

// Picks on the block edges of y = 0 (see the file comment), by the points
// of the run they join.
const TdgPickVector kE_x1_low = AlongY(0.75f, 0);    // (1,0,0)-(0.5,0,0)
const TdgPickVector kE_low = AlongY(0.25f, 0);       // (0.5,0,0)-(0,0,0)
const TdgPickVector kE_side = AlongY(0, 0.5f);       // (0,0,0)-(0,0,1)
const TdgPickVector kE_high = AlongY(0.25f, 1);      // (0,0,1)-(0.5,0,1)
const TdgPickVector kE_x1_high = AlongY(0.75f, 1);   // (0.5,0,1)-(1,0,1)

class ColCrack : public kt::ColPickTest {
 protected:
  void SetUp() override {
    kt::ColPickTest::SetUp();
    ASSERT_TRUE(kt::crk_block().ok);
    SetLevel(GEO);
  }
  void TearDown() override {
    UgnSetFileBoxName(nullptr);
    kt::ColPickTest::TearDown();
  }
  void PickAll(const std::vector<TdgPickVector>& picks) {
    for (const TdgPickVector& p : picks) Pick(p);
  }
  // The U of three edges: its two inner vertices are the corners.
  void ThreeEdges() {
    Start(NclPartThruCrk);
    PickAll({kE_low, kE_side, kE_high});
    Press(COL_FINISH_LABEL);
  }
  // The front file chosen next.
  void ChooseFile(const std::string& text) {
    UgnSetFileBoxName(dir.write("front.frt", text).c_str());
  }
  CrkNclDsc* Result() const { return Value<CrkNclDsc>(); }
  kt::TempDir dir;
};

TEST_F(ColCrack, ThreeEdgesTakeTheInnerVerticesAndAcceptTheStraightFront) {
  ThreeEdges();
  EXPECT_EQ(Said("Indicate a point along the crack front line:"), 1);
  EXPECT_EQ(Said("Indicate the third crack surface corner point along the crack edge line "), 0);
  EXPECT_TRUE(ColButtonShown("Key In Coordinates"));
  EXPECT_TRUE(ColButtonShown("Crack Front File"));
  // The straight front x = 0.5 between the tips; the normal line lies in
  // z = 0.5, away from this pick.
  Pick(AlongY(0.5f, 0.3f));
  ASSERT_EQ(got_.times, 1);
  CrkNclDsc* r = Result();
  ASSERT_EQ(r->n_crke, 3);
  const GeoPoint b = Xyz(r->v_begin), e = Xyz(r->v_end);
  EXPECT_FLOAT_EQ(b.x, 0.5f);
  EXPECT_FLOAT_EQ(e.x, 0.5f);
  EXPECT_FLOAT_EQ(std::fabs(b.z - e.z), 1.0f);
  // The corners are the inner vertices, in chain order.
  ASSERT_NE(r->v_corners, nullptr);
  EXPECT_EQ(r->v_corners[0], r->v_list[0]);
  EXPECT_EQ(r->v_corners[1], r->v_list[1]);
  EXPECT_FLOAT_EQ(Dist(VertexXyz(r->v_list[0]), b), 0.5f);
  EXPECT_FLOAT_EQ(VertexXyz(r->v_list[0]).x, 0.0f);
  EXPECT_FLOAT_EQ(VertexXyz(r->v_list[1]).x, 0.0f);
  // One segment from v_end to v_begin.
  EXPECT_EQ(r->n_frntseg, 1);
  EXPECT_FLOAT_EQ(Dist(At(r->frntpts), e), 0.0f);
  EXPECT_FLOAT_EQ(Dist(At(r->frntpts + 3), b), 0.0f);
  // The normal line starts where the middle plane z = 0.5 cuts the line.
  EXPECT_FLOAT_EQ(r->midcrkept[0], 0.0f);
  EXPECT_FLOAT_EQ(r->midcrkept[1], 0.0f);
  EXPECT_FLOAT_EQ(r->midcrkept[2], 0.5f);
  EXPECT_EQ(r->region, nullptr);
  EXPECT_FALSE(ColPickArmed());
}

TEST_F(ColCrack, TwoEdgesAreRefusedAndForgotten) {
  Start(NclPartThruCrk);
  PickAll({kE_low, kE_side});
  Press(COL_FINISH_LABEL);
  EXPECT_EQ(Said("This crack edge line needs at least 3 edges. Collect lines again or Quit."), 1);
  EXPECT_TRUE(ColButtonShown(COL_FINISH_LABEL));
  EXPECT_FALSE(ColButtonShown("Crack Front File"));
  // Nothing kept: the same edges are taken again, not refused as repeats.
  PickAll({kE_low, kE_side, kE_high});
  EXPECT_EQ(Said("This line was already selected.  Try again or Quit"), 0);
  Pick(kE_high);
  EXPECT_EQ(Said("This line was already selected.  Try again or Quit"), 1);
  Press(COL_FINISH_LABEL);
  EXPECT_EQ(Said("Indicate a point along the crack front line:"), 1);
}

TEST_F(ColCrack, EdgesOffOneChainAreInconsistent) {
  Start(NclPartThruCrk);
  PickAll({kE_low, kE_high, AlongY(0.25f, 0.5f)});  // the last one misses
  EXPECT_EQ(Said("An edge was not found at this location.  Try again or Quit"), 1);
  Press(COL_FINISH_LABEL);
  EXPECT_EQ(Said("Crack edge data is not consistent.  Collect lines again or Quit."), 1);
  EXPECT_EQ(got_.times, 0);
}

// Five edges: the corners are asked for; whichever order they are picked
// in, they come out in chain order.
TEST_F(ColCrack, FiveEdgesAskForInnerCornersInChainOrder) {
  const TdgPickVector at_origin = AlongY(0, 0), at_top = AlongY(0, 1);
  std::vector<Vertex*> first_run;
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    kt::Messages().clear();
    got_ = kt::Delivered{};
    Start(NclPartThruCrk);
    PickAll({kE_x1_low, kE_low, kE_side, kE_high, kE_x1_high});
    Press(COL_FINISH_LABEL);
    EXPECT_EQ(Said("Indicate the third crack surface corner point along the crack edge line "), 1);
    Press("Crack Front File");
    EXPECT_EQ(Said("Pick corner points first."), 1);
    // An end of the chain is no corner.
    Pick(AlongY(1, 0));
    EXPECT_EQ(Said("This vertex was not along the crack edge line.  Try again or Quit"), 1);
    Pick(reversed ? at_top : at_origin);
    EXPECT_EQ(Said("Indicate the fourth crack surface corner point along the crack edge line "),
              1);
    Pick(reversed ? at_top : at_origin);
    EXPECT_EQ(Said("This vertex was already selected.  Try again or Quit"), 1);
    Pick(reversed ? at_origin : at_top);
    EXPECT_EQ(Said("Indicate a point along the crack front line:"), 1);
    Pick(AlongY(1, 0.3f));  // the straight front x = 1
    ASSERT_EQ(got_.times, 1);
    CrkNclDsc* r = Result();
    ASSERT_EQ(r->n_crke, 5);
    const Vertex* const* inner = r->v_list;
    int i0 = -1, i1 = -1;
    for (int i = 0; i < 4; ++i) {
      if (inner[i] == r->v_corners[0]) i0 = i;
      if (inner[i] == r->v_corners[1]) i1 = i;
    }
    EXPECT_GE(i0, 0);
    EXPECT_GT(i1, i0);
    if (first_run.empty())
      first_run = {r->v_corners[0], r->v_corners[1]};
    else
      EXPECT_EQ(first_run, (std::vector<Vertex*>{r->v_corners[0], r->v_corners[1]}));
    EndCollector();
  }
}

// The normal line of the U: from (0, 0, 0.5) on the edge at the origin,
// along the edge's surface normal made level (the middle plane is z =
// 0.5), twice the tip distance (1) long; its point at distance t.
GeoPoint NormalLinePoint(float t) {
  EdgPnt at{};
  at.edge = kt::gbl_level_edge(GEO, {0, 0, 0}, {0, 0, 1});
  at.z = 0.5f;
  at.ratio = 0.5f;
  GeoPoint n{0, 0, 0};
  gbl_chk_enormal(&at, &n);
  const float l = std::sqrt(n.x * n.x + n.y * n.y);
  return GeoPoint{-t * n.x / l, -t * n.y / l, 0.5f};
}

// A point on the normal line makes a circular front through it; a keyed-in
// point closer to the tip line than a tenth of the tip distance gives the
// straight front back.
TEST_F(ColCrack, NormalLinePicksBendOrStraightenTheFront) {
  ThreeEdges();
  const GeoPoint p = NormalLinePoint(0.4f), q = NormalLinePoint(0.6f);
  Pick(kt::Down(p.x, p.y));
  EXPECT_EQ(Said("Indicate a point along the normal to surface, or"), 1);
  EXPECT_EQ(Said("point on the proposed crack front to accept it."), 1);
  Press("Key In Coordinates");
  EXPECT_EQ(Said("First hit a point on the normal line.  Then key in coordinates."), 1);
  DgbAnswerItem(2, "0.5");
  DgbAnswerItem(4, "0.02");
  DgbAnswerItem(6, "0.5");
  DgbAnswerButton("Accept");
  Pick(kt::Down(q.x, q.y));
  EXPECT_EQ(DgbAnswersLeft(), 0);
  EXPECT_EQ(Said("This point was too close to edge, Try again or Quit."), 1);
  Pick(AlongY(0.5f, 0.7f));
  ASSERT_EQ(got_.times, 1);
  EXPECT_EQ(Result()->n_frntseg, 1);
}

TEST_F(ColCrack, ACircularFrontThroughANormalLinePointIsAccepted) {
  ThreeEdges();
  Pick(AlongY(3, 3));  // nothing there
  EXPECT_EQ(Said("No line was hit, Try again or Quit."), 1);
  const GeoPoint p = NormalLinePoint(0.4f);
  Pick(kt::Down(p.x, p.y));
  ColFinish(col_);
  ASSERT_EQ(got_.times, 1);
  CrkNclDsc* r = Result();
  ASSERT_GT(r->n_frntseg, 1);
  // From v_end to v_begin, as far from the tip line x = 0.5, y = 0 as the
  // picked point.
  EXPECT_FLOAT_EQ(Dist(At(r->frntpts), Xyz(r->v_end)), 0.0f);
  EXPECT_FLOAT_EQ(Dist(At(r->frntpts + 3 * r->n_frntseg), Xyz(r->v_begin)), 0.0f);
  float farthest = 0;
  for (int i = 0; i <= r->n_frntseg; ++i)
    farthest = std::max(farthest, std::hypot(r->frntpts[3 * i] - 0.5f, r->frntpts[3 * i + 1]));
  EXPECT_NEAR(farthest, std::hypot(p.x - 0.5f, p.y), 0.02f);
}

// Front files: oriented to run from the v_end side to v_begin; read up to
// a bad line; at least two points.
TEST_F(ColCrack, FrontFilesAreOrientedAndReadUpToABadLine) {
  struct Case {
    const char* name;
    bool begin_first;  // the file's first point lies at v_begin
    bool bad_third;    // the third line is no point
    int points;        // points delivered
  };
  const Case cases[] = {{"from v_begin", true, false, 3},
                        {"from v_end", false, false, 3},
                        {"bad third line", false, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::Messages().clear();
    got_ = kt::Delivered{};
    ThreeEdges();
    // The tips are (0.5, 0, 0) and (0.5, 0, 1); the chain picks its own
    // direction, so the file is written from the result's ends.
    Pick(AlongY(0.5f, 0.3f));
    ASSERT_EQ(got_.times, 1);
    const GeoPoint b = Xyz(Result()->v_begin), e = Xyz(Result()->v_end);
    EndCollector();
    got_ = kt::Delivered{};
    ThreeEdges();
    const GeoPoint mid{0.5f, 0.4f, 0.5f};
    std::vector<GeoPoint> pts = c.begin_first ? std::vector<GeoPoint>{b, mid, e}
                                              : std::vector<GeoPoint>{e, mid, b};
    std::string text = PointLines(pts);
    if (c.bad_third) text = PointLines({pts[0], pts[1]}) + "x y z\n" + PointLines({pts[2]});
    ChooseFile(text);
    Press("Crack Front File");
    EXPECT_EQ(Said("Enter file name for crack front points "), 1);
    ASSERT_EQ(got_.times, 1);
    CrkNclDsc* r = Result();
    EXPECT_EQ(r->n_frntseg, c.points - 1);
    EXPECT_EQ(Said("Error reading the file", UIK_MSG_CAUTION), c.bad_third ? 1 : 0);
    // Always from the v_end side.
    EXPECT_FLOAT_EQ(Dist(At(r->frntpts), e), 0.0f);
    EXPECT_FLOAT_EQ(Dist(At(r->frntpts + 3), mid), 0.0f);
    if (c.points == 3) {
      EXPECT_FLOAT_EQ(Dist(At(r->frntpts + 6), b), 0.0f);
    }
    EndCollector();
  }
}

TEST_F(ColCrack, AFrontFileOfOnePointIsRefused) {
  ThreeEdges();
  ChooseFile("0.5 0.2 0.5\n");
  Press("Crack Front File");
  EXPECT_EQ(Said("Error reading the file", UIK_MSG_CAUTION), 1);
  EXPECT_EQ(got_.times, 0);
  // A file that cannot be opened leaves the front step too.
  UgnSetFileBoxName(dir.file("missing.frt").c_str());
  Press("Crack Front File");
  EXPECT_EQ(Said("Could not open the selected file", UIK_MSG_CAUTION), 1);
  EXPECT_EQ(got_.times, 0);
  Pick(AlongY(0.5f, 0.3f));
  EXPECT_EQ(got_.times, 1);
}

// The plate 2 x 1 x 0.2 read from its geometry file: three edges from one
// corner to the opposite one (along x, y and z), FINISH and a pick on the
// straight front, the plate's diagonal, make a part-through crack.
class ColPlate : public kt::ColPickTest {
 protected:
  void SetUp() override {
    kt::ColPickTest::SetUp();
    UgnSetFileBoxName(dir.write("plate.dat", kt::box_geometry(2, 1, 0.2f)).c_str());
    ASSERT_EQ(gbl_read_geom(), 1);
    SetLevel(GEO);
  }
  void TearDown() override {
    EndCollector();
    kt::crk_free_cracks();
    UgnSetFileBoxName(nullptr);
    kt::ColPickTest::TearDown();
  }
  kt::TempDir dir;
};

TEST_F(ColPlate, ThreeEdgesAndTheStraightFrontMakeACrack) {
  Start(NclPartThruCrk);
  Pick(AlongY(1, 0));                          // (0,0,0)-(2,0,0)
  Pick(kt::Ray({3, 0.5f, 0}, {-1, 0.5f, 0}));  // (2,0,0)-(2,1,0)
  Pick(kt::Ray({3, 1, 0.1f}, {-1, 1, 0.1f}));  // (2,1,0)-(2,1,0.2)
  Press(COL_FINISH_LABEL);
  Pick(kt::Down(0.5f, 0.25f));  // a quarter along the diagonal
  ASSERT_EQ(got_.times, 1);
  CrkNclDsc* r = Value<CrkNclDsc>();
  EXPECT_EQ(r->n_frntseg, 1);
  int before = 0, after = 0;
  gas_GetNumCRKs(&before);
  EXPECT_EQ(gbl_ncl_partthrucrk(r), 1);
  gas_GetNumCRKs(&after);
  EXPECT_EQ(after, before + 1);
}

// ---------------------------------------------------------------------------
// Penny-shaped crack

TEST_F(ColCrack, PennyNeedsFourEdgesAndKeepsThem) {
  Start(NclPnySurfCrk);
  EXPECT_EQ(Said("First specify the lines that form the crack edge line."), 1);
  PickAll({kE_low, kE_side, kE_high});
  Press(COL_FINISH_LABEL);
  EXPECT_EQ(Said("Need at least 4 edges."), 1);
  EXPECT_TRUE(ColButtonShown(COL_FINISH_LABEL));
  Pick(AlongY(3, 3));
  EXPECT_EQ(Said("An edge  was not found at this location.  Try again or Quit"), 1);
  Pick(kE_x1_high);
  Press(COL_FINISH_LABEL);
  EXPECT_EQ(Said("Indicate a point along the normal to surface, or"), 1);
  ColFinish(col_);
  ASSERT_EQ(got_.times, 1);
  CrkNclDsc* r = Result();
  EXPECT_EQ(r->n_crke, 4);
  EXPECT_EQ(r->v_corners, nullptr);
  EXPECT_GT(r->n_frntseg, 1);  // the circular front offered at once
}

// Crack edges that no plane cuts, and no model edge near the middle of the
// tips: the normal line starts at the middle crack edge's middle.
TEST_F(ColCrack, PennyWithoutACutStartsAtTheMiddleEdge) {
  struct Uncut {
    decltype(lineedge_func.intsctplan_func) saved = lineedge_func.intsctplan_func;
    Uncut() { lineedge_func.intsctplan_func = nullptr; }
    ~Uncut() { lineedge_func.intsctplan_func = saved; }
  } uncut;
  Start(NclPnySurfCrk);
  PickAll({kE_low, kE_side, kE_high, kE_x1_high});
  Press(COL_FINISH_LABEL);
  ColFinish(col_);
  ASSERT_EQ(got_.times, 1);
  CrkNclDsc* r = Result();
  // The middle of edge n / 2 of the chain.
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(r->e_list[2], &a, &b);
  const GeoPoint pa = VertexXyz(a), pb = VertexXyz(b);
  EXPECT_NEAR(r->midcrkept[0], (pa.x + pb.x) / 2, 1e-6f);
  EXPECT_NEAR(r->midcrkept[1], (pa.y + pb.y) / 2, 1e-6f);
  EXPECT_NEAR(r->midcrkept[2], (pa.z + pb.z) / 2, 1e-6f);
  ASSERT_GT(r->n_frntseg, 1);
  for (int i = 0; i < 3 * (r->n_frntseg + 1); ++i) EXPECT_TRUE(std::isfinite(r->frntpts[i])) << i;
}

// ---------------------------------------------------------------------------
// Surface-loop crack: the loop round the face x = 0.

class ColLoopCrack : public ColCrack {
 protected:
  // The four edges of x = 0, FINISH.
  void Loop() {
    Start(NclSurfLoopCrk);
    PickAll({AlongX(0.5f, 0), AlongX(1, 0.5f), AlongX(0.5f, 1), AlongX(0, 0.5f)});
    Press(COL_FINISH_LABEL);
  }
  // The loop's vertices and proposed front, from a run accepted as offered.
  void Proposed() {
    Loop();
    ColFinish(col_);
    ASSERT_EQ(got_.times, 1);
    CrkNclDsc* r = Result();
    ASSERT_EQ(r->n_crke, 4);
    for (int i = 0; i < 4; ++i) {
      vts.push_back(VertexXyz(r->v_list[i]));
      front.push_back(At(r->frntpts + 3 * i));
    }
    EndCollector();
    got_ = kt::Delivered{};
    kt::Messages().clear();
  }
  std::vector<GeoPoint> vts, front;
};

TEST_F(ColLoopCrack, AClosedLoopHasOneFrontPointPerVertex) {
  Loop();
  EXPECT_EQ(Said("proposed crack front to accept it, or pick vertices on the crack"), 1);
  ColFinish(col_);
  ASSERT_EQ(got_.times, 1);
  CrkNclDsc* r = Result();
  EXPECT_EQ(r->n_crke, 4);
  EXPECT_EQ(r->n_frntseg, 5);
  EXPECT_EQ(r->v_begin.vertex, r->v_end.vertex);
  for (int i = 0; i < 4; ++i) {
    // A tenth of the mean edge length (1) against the vertex normal.
    const GeoPoint v = VertexXyz(r->v_list[i]), f = At(r->frntpts + 3 * i);
    GeoPoint n{0, 0, 0};
    red_chk_vnormal(r->v_list[i], &n);
    const GeoPoint want{v.x - 0.1f * n.x, v.y - 0.1f * n.y, v.z - 0.1f * n.z};
    EXPECT_NEAR(Dist(want, f), 0.0f, 1e-5f) << i;
  }
  // The slots past the loop's points are zero.
  for (int i = 12; i < 18; ++i) EXPECT_EQ(r->frntpts[i], 0.0f) << i;
  EXPECT_EQ(r->v_corners, nullptr);
}

TEST_F(ColLoopCrack, APickOnTheClosingSegmentAcceptsTheFront) {
  Proposed();
  Loop();
  const GeoPoint a = front[3], b = front[0];
  const GeoPoint m{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
  Pick(kt::Ray({m.x - 1, m.y, m.z}, {m.x + 1, m.y + 0.01f, m.z}));
  ASSERT_EQ(got_.times, 1);
  EXPECT_EQ(Result()->n_frntseg, 5);
}

TEST_F(ColLoopCrack, LoopFilesStartAtTheNearestVertexEitherWay) {
  Proposed();
  const GeoPoint off{0.05f, 0, 0};
  auto moved = [&](int i) {
    return GeoPoint{vts[size_t(i)].x + off.x, vts[size_t(i)].y, vts[size_t(i)].z};
  };
  for (int step : {1, -1}) {
    SCOPED_TRACE(step);
    Loop();
    std::vector<GeoPoint> pts;
    for (int k = 0; k < 4; ++k) pts.push_back(moved(((2 + step * k) % 4 + 4) % 4));
    ChooseFile(PointLines(pts));
    Press("Crack Front File");
    ASSERT_EQ(got_.times, 1);
    CrkNclDsc* r = Result();
    EXPECT_EQ(r->n_frntseg, 5);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Dist(At(r->frntpts + 3 * i), moved(i)), 0.0f) << i;
    EndCollector();
    got_ = kt::Delivered{};
  }
}

TEST_F(ColLoopCrack, AFileOfAnotherLengthLeavesTheProposedFront) {
  Proposed();
  Loop();
  ChooseFile(PointLines({vts[0], vts[1], vts[2], vts[3], vts[0]}));
  kt::Messages().clear();
  Press("Crack Front File");
  ASSERT_EQ(got_.times, 1);
  EXPECT_EQ(kt::Messages().size(), size_t(1));  // only the file prompt
  CrkNclDsc* r = Result();
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Dist(At(r->frntpts + 3 * i), front[size_t(i)]), 0.0f);
}

TEST_F(ColLoopCrack, AFileOfTheRightLengthWithABadLineIsRefused) {
  Proposed();
  Loop();
  ChooseFile(PointLines({vts[0], vts[1]}) + "1 2\n" + PointLines({vts[3]}));
  Press("Crack Front File");
  EXPECT_EQ(Said("Error reading the file", UIK_MSG_CAUTION), 1);
  EXPECT_EQ(got_.times, 0);
  EXPECT_TRUE(ColPickArmed());
}

// A chain vertex picked with keyed-in coordinates moves its front point.
TEST_F(ColLoopCrack, AKeyedInVertexPickMovesItsFrontPoint) {
  Proposed();
  Loop();
  Press("Key In Coordinates");
  EXPECT_EQ(Said("First hit a vertex on the set of crack edges."), 1);
  DgbAnswerItem(2, "0.2");
  DgbAnswerItem(4, "0.5");
  DgbAnswerItem(6, "0.5");
  DgbAnswerButton("Accept");
  // Vertex 2 from outside the block, along -x.
  Pick(kt::Ray({-1, vts[2].y, vts[2].z}, {2, vts[2].y, vts[2].z}));
  EXPECT_EQ(DgbAnswersLeft(), 0);
  EXPECT_EQ(Said("crack edge or a point on the proposed crack front to accept it."), 1);
  ColFinish(col_);
  ASSERT_EQ(got_.times, 1);
  EXPECT_FLOAT_EQ(Dist(At(Result()->frntpts + 6), GeoPoint{0.2f, 0.5f, 0.5f}), 0.0f);
  EXPECT_FLOAT_EQ(Dist(At(Result()->frntpts), front[0]), 0.0f);
}

// A pick on the normal line sets every front point to the picked depth,
// the point moved before included.
TEST_F(ColLoopCrack, ANormalLinePickSetsTheDepthOfTheWholeFront) {
  Proposed();
  Loop();
  Press("Key In Coordinates");
  DgbAnswerItem(2, "0.2");
  DgbAnswerButton("Accept");
  Pick(kt::Ray({-1, vts[2].y, vts[2].z}, {2, vts[2].y, vts[2].z}));
  // The normal line runs from vertex 0 along the direction of its front
  // point; its point at depth 0.2:
  const GeoPoint v = vts[0], f = front[0];
  const GeoPoint p{v.x + 2 * (f.x - v.x), v.y + 2 * (f.y - v.y), v.z + 2 * (f.z - v.z)};
  Pick(kt::Ray({p.x, p.y - 1, p.z + 0.001f}, {p.x, p.y + 1, p.z}));
  ColFinish(col_);
  ASSERT_EQ(got_.times, 1);
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(Dist(At(Result()->frntpts + 3 * i), vts[size_t(i)]), 0.2f, 1e-3f) << i;
}
}  // namespace
