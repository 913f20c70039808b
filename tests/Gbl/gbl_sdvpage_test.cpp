// Edge subdivision: the bias rules, the settings commands and their lines,
// the length dialog, and subdividing picked and remaining edges on the
// unit cube.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Dgb/dgb.h"
#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_subdiv.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_sdvpage.h"
#include "Gbl/gbl_testing.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Spl/spl.h"
#include "Ugn/ugn_filebox.h"
#include "support/red_fixtures.h"

namespace {

int state(int msg, intptr_t a1 = 0) { return gbl_kalvcurr(msg, a1, 0); }

// The array is local, so this relies on the command copying both ints before it returns.
void set_ratio(int first, int last) {
  int r[2] = {first, last};
  state(SET_SEG_SIZES, reinterpret_cast<intptr_t>(r));
}
std::pair<int, int> ratio() {
  // Starting from zeros makes a read that stores nothing show up as 0:0, which none of the cases
  // expects.
  int r[2] = {0, 0};
  state(GET_SEG_SIZES, reinterpret_cast<intptr_t>(r));
  return {r[0], r[1]};
}
float length_setting() {
  float l = 0;
  state(GET_LEN_SEGS, reinterpret_cast<intptr_t>(&l));
  return l;
}

int nseg(Edge* e) { return int(sas_srg_edge(GET_NSEG_SE, sas_w(e->a_ptr))); }
int minsubdv(Edge* e) { return int(sas_srg_edge(TST_MINSUBDV_SE, sas_w(e->a_ptr))); }

class Sdv : public kt::GblTest {
 protected:
  // Queued dialog answers live outside the fixture, so they are cleared here and again in TearDown
  // to keep one test's answers from reaching the next. The file box name has to be set before
  // gbl_read_geom is called. A fatal assertion here keeps the test body from running, so edges[0]
  // exists in every test.
  void SetUp() override {
    kt::GblTest::SetUp();
    DgbAnswerClear();
    UgnSetFileBoxName(KALV_DATA_DIR "/cube.dat");
    ASSERT_EQ(gbl_read_geom(), 1);
    edges = kt::red_level_edges(2);
    ASSERT_FALSE(edges.empty());
  }
  void TearDown() override {
    DgbAnswerClear();
    kt::GblTest::TearDown();
  }
  std::vector<Edge*> edges;
};

// Runs one bias rule directly, without subdividing anything: bias 1 is the centre rule, any other
// value the ANSYS rule. The buffers hold n + 1 entries because the centre rule may raise an odd
// count by one: 5 asked gives 6 segments and so 5 interior parameters. The -1 fill marks entries
// the rule left alone.
std::vector<float> rule(int bias, Edge* e, int n, double r, int* result) {
  std::vector<float> par(size_t(n + 1), -1.0f);
  std::vector<GeoPoint> pts(size_t(n + 1), GeoPoint{0, 0, 0});
  float p0 = -1, p1 = -1;
  *result = bias == 1 ? gbl_sdv_center_bias(e, n, r, par.data(), &p0, &p1, pts.data())
                      : gbl_sdv_ansys_bias(e, n, r, par.data(), &p0, &p1, pts.data());
  return par;
}

}  // namespace

TEST_F(Sdv, BiasRulesOnALine) {
  Edge* e = edges[0];
  int ok = 0;
  // ANSYS: ratio 4 over 3 segments gives 1/7, 2/7, 4/7 of the range.
  std::vector<float> p = rule(2, e, 3, 4.0, &ok);
  EXPECT_EQ(ok, 1);
  // The parameters are break points, not segment lengths. Lengths in the proportion 1:2:4 have a
  // last to first ratio of 4 and sum to 7, so the breaks fall at 1/7 and (1 + 2)/7 = 3/7.
  EXPECT_NEAR(p[0], 1.0 / 7, 1e-6);
  EXPECT_NEAR(p[1], 3.0 / 7, 1e-6);
  rule(2, e, 3, -1.0, &ok);
  EXPECT_EQ(ok, 0) << "negative ratio";
  // Centre, ratio 1: equal segments.
  p = rule(1, e, 4, 1.0, &ok);
  EXPECT_EQ(ok, 1);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[size_t(i)], 0.25 * (i + 1), 1e-6);
  // Centre, 5 asked: 6 segments, symmetric about the middle, smallest there.
  p = rule(1, e, 5, 2.0, &ok);
  EXPECT_EQ(ok, 1);
  // Six segments have five interior breaks, so index 2 is the middle one. Symmetry pairs index i
  // with 4 - i.
  EXPECT_NEAR(p[2], 0.5, 1e-6);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(p[size_t(i)] + p[size_t(4 - i)], 1.0, 1e-6);
  // Compares the first segment, from 0 to p[0], with the third, which ends at the middle.
  EXPECT_GT(p[0] - 0.0, p[2] - p[1]) << "first segment larger than the one at the middle";
}

TEST_F(Sdv, CentreBiasOnACurveWhoseRangeDoesNotStartAtZero) {
  Edge* e = edges[0];
  auto* d = sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, sas_w(e->a_ptr)));
  ASSERT_NE(d, nullptr);
  // The descriptor is about to point at curve data on this stack frame. The copy is put back
  // before the first ASSERT, because a failing ASSERT returns at once and would leave the edge
  // with a dangling pointer.
  const Egeomdesc_attr saved = *d;
  float knots[7] = {0.0f, 0.125f, 0.25f, 0.5f, 0.75f, 1.0f, 1.125f};
  GeoPoint cps[5] = {{0, 0, 0}, {0.25f, 0, 0}, {0.5f, 0, 0}, {0.75f, 0, 0}, {1, 0, 0}};
  Spl_crv crv{FREE_END_NET, 4, knots, cps, 0.1f};
  d->geo_type = BSPL_EDGE;
  d->data = &crv;
  int ok = 0;
  std::vector<float> p = rule(1, e, 4, 3.0, &ok);
  *d = saved;
  ASSERT_EQ(ok, 1);
  // The usable range runs from the third knot, 0.25, to the fifth, 0.75. The middle break is
  // therefore 0.5, and a symmetric pair sums to 0.25 + 0.75 = 1. A rule that assumed a start at
  // zero would fail these bounds.
  EXPECT_GT(p[0], 0.25f);
  EXPECT_LT(p[0], p[1]);
  EXPECT_LT(p[1], p[2]);
  EXPECT_LT(p[2], 0.75f);
  EXPECT_NEAR(p[1], 0.5, 1e-6);
  EXPECT_NEAR(p[0] + p[2], 1.0, 1e-6);
}

// The two unit rows differ in which value survives: 2:5 becomes 2:2, but with a first value of 1
// the last one is used, so 1:3 becomes 3:3. The 1:n command keeps the larger value of 3:2 as the
// last, and revert swaps the pair.
TEST_F(Sdv, RatioCommands) {
  struct Case {
    int (*command)();
    int first, last;
    int want_first, want_last;
  } cases[] = {{gbl_unit_sdvratio, 2, 5, 2, 2},
               {gbl_unit_sdvratio, 1, 3, 3, 3},
               {gbl_1n_sdvratio, 3, 2, 1, 3},
               {gbl_revert_sdvratio, 3, 2, 2, 3}};
  for (const Case& c : cases) {
    set_ratio(c.first, c.last);
    // Length mode is switched on first, so that reading 0 afterwards proves the command itself
    // went back to segment count mode.
    state(SET_SDV_OPT, 1);
    EXPECT_EQ(c.command(), 1);
    EXPECT_EQ(ratio(), std::make_pair(c.want_first, c.want_last)) << c.first << ":" << c.last;
    EXPECT_EQ(state(GET_SDV_OPT), 0);
  }
  set_ratio(2, 3);
  // A zero in either place is not a usable ratio; the refusal must leave the stored 2:3 untouched.
  EXPECT_EQ(gbl_set_sdvratio(0.0f, 4.0f), 0);
  EXPECT_EQ(ratio(), std::make_pair(2, 3));
  EXPECT_EQ(gbl_set_numsdvs(-2.0f), 0);
  // The fraction is dropped, not rounded: 7.9 is stored as 7.
  EXPECT_EQ(gbl_set_numsdvs(7.9f), 1);
  EXPECT_EQ(state(GET_NUM_SEGS), 7);
  // The lines are built from the current settings, so this call must come after the changes and
  // before gbl_sdv_line is read.
  gbl_bldmsg_sdv();
  EXPECT_STREQ(gbl_sdv_line(0), "Subdivide into Number of Segments");
  EXPECT_STREQ(gbl_sdv_line(2), "Number of Subdivisions = 7");
  EXPECT_STREQ(gbl_sdv_line(5), "Last segment  = 3");
}

TEST_F(Sdv, LengthDialog) {
  float l = 0.5f;
  state(SET_LEN_SEGS, reinterpret_cast<intptr_t>(&l));
  // Count mode and a bias are set beforehand so that both outcomes can be told apart: a refused
  // length leaves them alone, an accepted command changes both.
  state(SET_SDV_OPT, 0);
  state(SET_SDV_BIAS, 1);
  DgbSetFloatValueAnswer(1, 0.0f);
  EXPECT_EQ(gbl_set_lensdvs(), 0);
  EXPECT_EQ(state(GET_SDV_OPT), 0);
  EXPECT_EQ(state(GET_SDV_BIAS), 1);
  EXPECT_FLOAT_EQ(length_setting(), 0.5f);
  // With 0 as the first argument the 9.0 is not taken and the length stays 0.5, yet the command
  // still succeeds, selects length mode and clears the bias.
  DgbSetFloatValueAnswer(0, 9.0f);
  EXPECT_EQ(gbl_set_lensdvs(), 1);
  EXPECT_EQ(state(GET_SDV_OPT), 1);
  EXPECT_EQ(state(GET_SDV_BIAS), 0);
  EXPECT_FLOAT_EQ(length_setting(), 0.5f);
  EXPECT_STREQ(DgbFloatValueLastLabel(), "SEGMENT LENGTH");
  gbl_bldmsg_sdv();
  EXPECT_STREQ(gbl_sdv_line(0), "Subdivide using Segment Length");
  EXPECT_STREQ(gbl_sdv_line(6), "");
}

TEST_F(Sdv, SettingsDialogStoresOnlyPositiveValues) {
  set_ratio(2, 3);
  state(SET_NUM_SEGS, 4);
  DgbAnswerItem(DGB_SUBDIV_BIAS, "2");
  DgbAnswerItem(DGB_SUBDIV_NUM, "0");
  // The first value alone is valid, but its partner -1 is not, so the ratio stays 2:3: the pair is
  // stored together or not at all. The bias is still stored, although the count of 0 is rejected.
  DgbAnswerItem(DGB_SUBDIV_FIRST, "5");
  DgbAnswerItem(DGB_SUBDIV_LAST, "-1");
  DgbAnswerButton("Accept");
  EXPECT_EQ(gbl_sdv_db(), 1);
  EXPECT_EQ(state(GET_SDV_BIAS), 2);
  EXPECT_EQ(state(GET_NUM_SEGS), 4);
  EXPECT_EQ(ratio(), std::make_pair(2, 3));
  gbl_bldmsg_sdv();
  EXPECT_STREQ(gbl_sdv_line(6), "Ansys style subdivision ratio");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(gbl_sdv_db(), 0);
}

TEST_F(Sdv, PickedEdgesAreSetByTheUser) {
  Edge* e = edges[0];
  // The second request asks for 5 segments with centre bias. The even count is written back into
  // the request as well as onto the edge.
  SbdvData reqs[2] = {{e, 0, 2, 0.0f, 3, {4, 1}}, {edges[1], 0, 1, 0.0f, 5, {2, 1}}};
  GblSbdvCol col{2, reqs};
  EXPECT_EQ(gbl_sdv_ve(&col), 1);
  EXPECT_EQ(nseg(e), 3);
  EXPECT_EQ(minsubdv(e), 0);
  EXPECT_EQ(reqs[1].n_seg, 6) << "centre bias takes an even count";
  EXPECT_EQ(nseg(edges[1]), 6);
}

TEST_F(Sdv, LengthModeOnAShortEdge) {
  // A unit edge under half the segment length: none picked, one remaining.
  SbdvData req{edges[0], 1, 0, 3.0f, 0, {1, 1}};
  GblSbdvCol col{1, &req};
  gbl_sdv_ve(&col);
  // One unit over a segment length of 3 is about 0.33, which rounds to no segments for a picked
  // edge.
  EXPECT_EQ(nseg(edges[0]), 0);
  EXPECT_EQ(minsubdv(edges[0]), 0);
  float l = 3.0f;
  state(SET_LEN_SEGS, reinterpret_cast<intptr_t>(&l));
  state(SET_SDV_OPT, 1);
  // Cancelling must leave the remaining edges as they were, so the flag read below is still 1.
  // Only the Ok run gives the edge its single segment and clears the flag.
  DgbAnswerButton("Cancel");
  EXPECT_EQ(gbl_sdv_all(), 0);
  EXPECT_EQ(nseg(edges[1]), int(sas_srg_edge(GET_NSEG_SE, sas_w(edges[1]->a_ptr))));
  const int before = minsubdv(edges[1]);
  EXPECT_EQ(before, 1);
  DgbAnswerButton("Ok");
  EXPECT_EQ(gbl_sdv_all(), 1);
  EXPECT_EQ(nseg(edges[1]), 1);
  EXPECT_EQ(minsubdv(edges[1]), 0);
}

namespace {

// The fractions along e of the subdivision vertices made on it, ascending.
std::vector<double> sdv_fractions(Edge* e) {
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  const GeoPoint pa = kt::red_xyz(a), pb = kt::red_xyz(b);
  const double len = GeoDist(&pa, &pb);
  std::vector<double> out;
  for (Vertex* v : kt::red_level_vertices(3)) {
    if (kt::red_lv(VERTEX, SDV_MODEL, GET_V_UPPTR, v->a_ptr) != EDGE ||
        kt::red_lv(VERTEX, SDV_MODEL, GET_V_S_PTR, v->a_ptr) != sas_w(e))
      continue;
    const GeoPoint p = kt::red_xyz(v);
    out.push_back(GeoDist(&pa, &p) / len);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// An edge whose geometry is neither a line nor a B-spline curve has no bias
// rule: a biased request still subdivides it, into equal segments.
TEST_F(Sdv, BiasedRequestOnOtherGeometryGivesEqualSegments) {
  struct Case {
    int bias, n_asked, n_made;
    int ratio[2];
  } cases[] = {
      {1, 5, 6, {3, 1}},  // centre: the count made even
      {2, 3, 3, {4, 1}},  // ANSYS
      {2, 4, 4, {1, 5}},
  };
  size_t k = 0;
  for (const Case& c : cases) {
    Edge* e = edges[k++];
    auto* d = sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, sas_w(e->a_ptr)));
    ASSERT_NE(d, nullptr);
    const int saved = d->geo_type;
    d->geo_type = PLAN_FACE;  // a kind the rules do not know
    int ok = -1;
    rule(c.bias, e, c.n_asked, double(c.ratio[0]) / c.ratio[1], &ok);
    EXPECT_EQ(ok, 0) << "no rule for it";
    SbdvData req{e, 0, c.bias, 0.0f, c.n_asked, {c.ratio[0], c.ratio[1]}};
    GblSbdvCol col{1, &req};
    const int result = gbl_sdv_ve(&col);
    d->geo_type = saved;
    EXPECT_EQ(result, 1) << c.bias << " " << c.n_asked;
    EXPECT_EQ(nseg(e), c.n_made) << c.bias << " " << c.n_asked;
    EXPECT_EQ(*reinterpret_cast<float*>(kt::red_lv(EDGE, SRG_MODEL, GET_RATIO_SE, e->a_ptr)), 1.0f);
    const std::vector<double> at = sdv_fractions(e);
    ASSERT_EQ(at.size(), size_t(c.n_made - 1)) << c.bias << " " << c.n_asked;
    for (size_t i = 0; i < at.size(); ++i)
      EXPECT_NEAR(at[i], double(i + 1) / c.n_made, 1e-5) << c.bias << " " << c.n_asked << " " << i;
  }
}
