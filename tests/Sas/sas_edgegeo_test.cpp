// The edge tables: straight and B-spline edges reached through their
// blocks with the real attribute schema.
#include <cmath>
#include <vector>

#include "Red/red_edge.h"
#include "Utl/utl_mem.h"
#include "sas_testing.h"

namespace {

using st::b;

// A new edge from p0 to p1 (red_g_ve order) in a model of its own.
Edge* line(GeoPoint p0, GeoPoint p1, Vertex** first = nullptr, Vertex** second = nullptr) {
  // Each call builds a separate model, so edges made by different calls share no vertices.
  Model* m;
  Region* r;
  EXPECT_EQ(red_m_mr(&m, &r), 1);
  Shell* s;
  Vertex* a;
  EXPECT_EQ(red_m_sv(r, &s, &a), 1);
  Edge* e;
  Vertex* z;
  EXPECT_EQ(red_m_ev(a, r, &e, &z), 1);
  Vertex *v0, *v1;
  // The positions are given in the edge's own order. This puts p0 at ratio 0 and p1 at ratio 1,
  // whichever way red_m_ev laid the edge.
  red_g_ve(e, &v0, &v1);
  sas_vertex(SET_XYZ, b(v0), sas_w(&p0));
  sas_vertex(SET_XYZ, b(v1), sas_w(&p1));
  // A line needs no points of its own, as its shape comes from the two vertices; a spline passes
  // its points with this message.
  sas_edge(SET_E_GEOTYPE, b(e), LINE_EDGE, 0);
  if (first) *first = v0;
  if (second) *second = v1;
  return e;
}

// A spline edge through the points.
Edge* spline(std::vector<GeoPoint> pts) {
  Edge* e = st::edge();
  // The first number counts spans, one less than the points, and the coordinates are read as a
  // flat run of floats from the first point. The list must not be empty.
  Intrp_pts ip{static_cast<int>(pts.size()) - 1, 0, &pts[0].x};
  sas_edge(SET_E_GEOTYPE, b(e), BSPL_EDGE, sas_w(&ip));
  return e;
}

std::vector<GeoPoint> arc(int n_pts, float radius) {
  std::vector<GeoPoint> p;
  for (int i = 0; i < n_pts; ++i) {
    // The points are spread evenly over 1.5 radians. With 10 points there are 9 spans of 1/6
    // radian each. At least two points are needed, or the division is by zero.
    float a = 1.5f * static_cast<float>(i) / static_cast<float>(n_pts - 1);
    p.push_back({radius * std::cos(a), radius * std::sin(a), 0.0f});
  }
  return p;
}

// The edge must already have its geometry, because the table is reached through geo_ptr.
const edgegeomfunc& table(Edge* e) { return *st::ea(e)->geo_ptr->geo_func; }

float radius_of(const GeoPoint& p) { return std::sqrt(p.x * p.x + p.y * p.y); }

TEST_F(SasTest, EdgeTablesHoldTheFunctionsOfTheirKind) {
  EXPECT_EQ(lineedge_func.hit_func, red_hittestline);
  EXPECT_EQ(lineedge_func.reverse_func, red_reverseline);
  EXPECT_EQ(bsplineedge_func.subdvd_func, red_subdvdsple);
  EXPECT_EQ(bsplineedge_func.len_func, red_splelen);
  Edge* l = line({0, 0, 0}, {3, 4, 0});
  EXPECT_FLOAT_EQ(table(l).len_func(l->a_ptr), 5.0f);
}

TEST_F(SasTest, LineSubdivisionIsGraded) {
  struct Case {
    int n, tquad;
    double ratio;
    int result;
    std::vector<float> x;
  };
  // The ratio compares the first segment with the last. For 0.5 and three segments over length 9
  // the lengths are 2, 3 and 4, so the cuts fall at 2 and 5. With tquad set, the middle of each
  // segment is added, giving 2n - 1 points instead of n - 1.
  const Case cases[] = {
      {3, 0, 0.5, 1, {2, 5}},               // segments 2/9, 3/9, 4/9
      {3, 0, 1.0, 1, {3, 6}},               // equal
      {1, 0, 1.0, 0, {}},                   // too few
      {1, 1, 1.0, 1, {4.5f}},               // the middle
      {0, 1, 1.0, 0, {}},                   // too few
      {3, 1, 0.5, 1, {1, 2, 3.5f, 5, 7}},  // mid-side points between the cuts
  };
  Edge* e = line({0, 0, 0}, {9, 0, 0});
  for (const Case& c : cases) {
    // The buffer is larger than any case needs and filled with -1, so a point written past the
    // expected ones shows up. For a refused case the very first slot has to stay untouched.
    std::vector<GeoPoint> pts(8, GeoPoint{-1, -1, -1});
    EXPECT_EQ(table(e).subdvd_func(e->a_ptr, c.n, c.tquad, c.ratio, pts.data()), c.result)
        << c.n << " " << c.tquad;
    for (size_t i = 0; i < c.x.size(); ++i) {
      EXPECT_NEAR(pts[i].x, c.x[i], 1e-5f) << c.n << " " << c.tquad << " " << i;
      EXPECT_EQ(pts[i].y, 0.0f);
    }
    EXPECT_EQ(pts[c.x.size()].x, -1.0f);  // nothing beyond
  }
}

TEST_F(SasTest, SplineMidsidePointsLieOnTheCurve) {
  Edge* e = spline(arc(5, 5.0f));
  std::vector<GeoPoint> cuts(2), quad(5);
  // Both calls use the same three segments and ratio, so the plain cuts must come back as entries
  // 1 and 3 of the list with mid-side points.
  ASSERT_EQ(table(e).subdvd_func(e->a_ptr, 3, 0, 0.5, cuts.data()), 1);
  ASSERT_EQ(table(e).subdvd_func(e->a_ptr, 3, 1, 0.5, quad.data()), 1);
  const Spl_crv* crv = st::ea(e)->geo_ptr->data;
  float lo, hi;
  // The usable parameter range is asked from the spline itself, since it depends on its end
  // conditions and need not be 0 to 1.
  spl_domain(&crv->bound_cond, crv->u, &crv->n, &lo, &hi);
  for (int k = 0; k < 5; ++k) {
    // Cuts at 2/9 and 5/9 of the range; mid-side points midway between.
    const double at[] = {1.0 / 9, 2.0 / 9, 3.5 / 9, 5.0 / 9, 7.0 / 9};
    // The grading is applied to the parameter, not to the arc length: each fraction is mapped
    // linearly from lo to hi.
    float u = static_cast<float>(lo + (hi - lo) * at[k]);
    GeoPoint want;
    spl_evl_crv(&crv->bound_cond, &u, crv->u, crv->coords, &crv->n, &want);
    EXPECT_NEAR(quad[k].x, want.x, 1e-5f) << k;
    EXPECT_NEAR(quad[k].y, want.y, 1e-5f) << k;
    // The wider tolerance allows for the spline meeting the circle only at its given points and
    // straying slightly between them.
    EXPECT_NEAR(radius_of(quad[k]), 5.0f, 0.04f) << k;
  }
  // The chord midpoint would lie well inside the arc.
  GeoPoint chord_mid{0.5f * (quad[1].x + quad[3].x), 0.5f * (quad[1].y + quad[3].y), 0};
  // The two cuts lie about 0.5 radian apart, so the middle of their chord has radius near 5 cos
  // 0.25, about 4.84. The limit of 4.9 tells it from a point on the curve.
  EXPECT_LT(radius_of(chord_mid), 4.9f);
  EXPECT_NEAR(cuts[0].x, quad[1].x, 1e-6f);
  EXPECT_NEAR(cuts[1].y, quad[3].y, 1e-6f);
  GeoPoint middle;
  ASSERT_EQ(table(e).subdvd_func(e->a_ptr, 1, 1, 1.0, &middle), 1);
  EXPECT_NEAR(radius_of(middle), 5.0f, 0.04f);
  // One segment without mid-side points has nothing inside it, so the answer is 0, as for a line.
  EXPECT_EQ(table(e).subdvd_func(e->a_ptr, 1, 0, 1.0, &middle), 0);
}

TEST_F(SasTest, LinePickToleratesOnePercentBeyondTheEnds) {
  Edge* e = line({0, 0, 0}, {1, 0, 0});
  struct Case {
    float x, y;
    float tol0, tol1;
    int hit;
  };
  // The view line runs from (x, y, 5) down to (x, y, -5).
  const Case cases[] = {
      {-0.005f, 0, 0.001f, 0.001f, 1}, {-0.02f, 0, 0.001f, 0.001f, 0},
      {1.005f, 0, 0.001f, 0.001f, 1},  {0.5f, 0.002f, 0.001f, 0.001f, 0},
      {0.5f, 0.004f, 0.0f, 0.01f, 1},  // the tolerance grows to 0.005 at the edge
      {0.5f, 0.006f, 0.0f, 0.01f, 0},
  };
  for (const Case& c : cases) {
    // The view line starts at z = 5 and its vector of -10 ends it at z = -5, so it crosses the
    // edge halfway. That is why val is expected to be 0.5.
    GeoLine view{{c.x, c.y, 5}, {0, 0, -10}};
    // The tolerance runs linearly between the two ends of the view line. From 0 to 0.01 it is
    // 0.005 at the edge, so an offset of 0.004 hits and one of 0.006 misses.
    float tol[2] = {c.tol0, c.tol1};
    float val = -1, ratio = -1;
    GeoPoint clst{};
    EXPECT_EQ(table(e).hit_func(e->a_ptr, &view, tol, &val, &clst, &ratio), c.hit) << c.x;
    if (c.hit) {
      // The ratio is not clamped to the edge: a pick at -0.005 reports -0.005 and the closest
      // point lies there too. Callers have to expect values slightly outside 0 to 1.
      EXPECT_NEAR(ratio, c.x, 1e-5f);
      EXPECT_NEAR(clst.x, c.x, 1e-5f);
      EXPECT_NEAR(val, 0.5f, 1e-5f);
    }
  }
}

TEST_F(SasTest, LineProximitySplitAndPlane) {
  Edge* e = line({0, 0, 0}, {0, 4, 0});
  const edgegeomfunc& f = table(e);
  float tol = 0.1f, r = -1;
  GeoPoint pt{0.05f, 1, 0}, tang{};
  // The point is changed in place. It starts 0.05 off the line, within the tolerance of 0.1, and
  // is moved onto it at y = 1, a quarter of the length 4. The tangent comes back with length 1.
  EXPECT_EQ(f.proxmty_func(&tol, e->a_ptr, &pt, &r, &tang), 1);
  EXPECT_FLOAT_EQ(r, 0.25f);
  EXPECT_EQ(pt.x, 0.0f);
  EXPECT_FLOAT_EQ(tang.y, 1.0f);
  pt = {0.0f, 4.05f, 0};  // beyond the end
  // The point is only 0.05 past the end, less than the tolerance, and still refused: unlike the
  // pick, this test gives no slack along the edge.
  EXPECT_EQ(f.proxmty_func(&tol, e->a_ptr, &pt, &r, &tang), 0);
  pt = {0.2f, 2, 0};  // too far
  EXPECT_EQ(f.proxmty_func(&tol, e->a_ptr, &pt, &r, &tang), 0);
  // An edge of no length has no direction to measure along, so even a point exactly on it is
  // refused.
  Edge* z = line({1, 1, 1}, {1, 1, 1});
  pt = {1, 1, 1};
  EXPECT_EQ(table(z).proxmty_func(&tol, z->a_ptr, &pt, &r, &tang), 0);  // never near

  Intrp_pts org{}, made{};
  // The new piece takes the front part, y from 0 to 1, and the original keeps the rest, from 1 to
  // 4. Both run in the edge's direction, and each has one span and so two points.
  EXPECT_EQ(f.split_func(e->a_ptr, 0.25, &org, &made), 1);
  EXPECT_EQ(org.n, 1);
  EXPECT_EQ(made.n, 1);
  EXPECT_EQ(made.points[1 * 3 + 1], 1.0f);
  EXPECT_EQ(made.points[0 * 3 + 1], 0.0f);
  EXPECT_EQ(org.points[0 * 3 + 1], 1.0f);
  EXPECT_EQ(org.points[1 * 3 + 1], 4.0f);
  // The split allocates both arrays, and the caller has to release them with utl_free.
  utl_free(org.points);
  utl_free(made.points);

  // The plane is given by a point and two vectors lying in it, here y = 3. It cuts the edge of
  // length 4 at ratio 0.75, while y = 5 below lies past the end and gives no hit.
  GeoPlane plane{{0, 3, 0}, {1, 0, 0}, {0, 0, 1}};
  GeoPoint hit{};
  EXPECT_EQ(f.intsctplan_func(e->a_ptr, &plane, &hit, &r), 1);
  EXPECT_FLOAT_EQ(r, 0.75f);
  EXPECT_FLOAT_EQ(hit.y, 3.0f);
  plane.a.y = 5;
  EXPECT_EQ(f.intsctplan_func(e->a_ptr, &plane, &hit, &r), 0);
  int n = 0;
  EXPECT_EQ(f.minsubdv_func(e->a_ptr, &n), 1);
  EXPECT_EQ(n, 1);
}

TEST_F(SasTest, LineSqueezeNeedsTheRemovedEdgeToEndWhereTheOtherStarts) {
  Model* m;
  Region* r;
  ASSERT_EQ(red_m_mr(&m, &r), 1);
  Shell* s;
  Vertex* a;
  ASSERT_EQ(red_m_sv(r, &s, &a), 1);
  Edge *e1, *e2;
  Vertex *z, *w;
  // The two edges are joined at z, which gives the shared vertex that a squeeze needs.
  ASSERT_EQ(red_m_ev(a, r, &e1, &z), 1);
  ASSERT_EQ(red_m_ev(z, r, &e2, &w), 1);
  GeoPoint pa{0, 0, 0}, pz{1, 0, 0}, pw{3, 0, 0};
  sas_vertex(SET_XYZ, b(a), sas_w(&pa));
  sas_vertex(SET_XYZ, b(z), sas_w(&pz));
  sas_vertex(SET_XYZ, b(w), sas_w(&pw));
  sas_edge(SET_E_GEOTYPE, b(e1), LINE_EDGE, 0);
  sas_edge(SET_E_GEOTYPE, b(e2), LINE_EDGE, 0);
  Vertex *e1_0, *e1_1, *e2_0, *e2_1;
  red_g_ve(e1, &e1_0, &e1_1);
  red_g_ve(e2, &e2_0, &e2_1);
  // Orient the chain so that e1 ends where e2 starts.
  ASSERT_TRUE((e1_1 == e2_0) || (e2_1 == e1_0));
  // The direction of the chain is left to the topology, so the edges are sorted into first and
  // second, and the outer ends are read from their vertices instead of being assumed to be 0 and
  // 3.
  Edge* first = e1_1 == e2_0 ? e1 : e2;
  Edge* second = first == e1 ? e2 : e1;
  Vertex *f0, *f1, *s0, *s1;
  red_g_ve(first, &f0, &f1);
  red_g_ve(second, &s0, &s1);
  GeoPoint start, end;
  sas_vertex(GET_XYZ, b(f0), sas_w(&start));
  sas_vertex(GET_XYZ, b(s1), sas_w(&end));
  Intrp_pts pts{};
  // The edge that stays is the first argument and the one to be removed the second. The result is
  // a single span from the start of the removed edge to the end of the other.
  ASSERT_EQ(lineedge_func.squeeze_func(second->a_ptr, first->a_ptr, &pts), 1);
  EXPECT_EQ(pts.n, 1);
  EXPECT_EQ(pts.points[0], start.x);
  EXPECT_EQ(pts.points[3], end.x);
  utl_free(pts.points);
  // With the arguments exchanged, the removed edge ends at the far end of the chain and not where
  // the other starts, so the merge is refused.
  EXPECT_EQ(lineedge_func.squeeze_func(first->a_ptr, second->a_ptr, &pts), 0);
}

TEST_F(SasTest, SplineStraightnessLengthPickAndReversal) {
  Edge* straight = spline({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}});
  int n = 0;
  // For points in a row the answer is 1 and one segment is enough. The bent curve below answers 0
  // and asks for 3.
  EXPECT_EQ(table(straight).minsubdv_func(straight->a_ptr, &n), 1);
  EXPECT_EQ(n, 1);
  EXPECT_NEAR(table(straight).len_func(straight->a_ptr), 9.0f, 1e-4f);

  Edge* bent = spline(arc(10, 5.0f));  // 9 spans
  EXPECT_EQ(table(bent).minsubdv_func(bent->a_ptr, &n), 0);
  EXPECT_EQ(n, 3);
  float len = table(bent).len_func(bent->a_ptr);
  EXPECT_NEAR(len, 7.5f, 0.05f);  // 1.5 rad of radius 5

  // A pick through the curve's point at 45 degrees.
  float c = 5.0f * std::cos(0.75f), s = 5.0f * std::sin(0.75f);
  GeoLine view{{c, s, 5}, {0, 0, -10}};
  float tol[2] = {0.05f, 0.05f}, val, ratio;
  GeoPoint clst;
  ASSERT_EQ(table(bent).hit_func(bent->a_ptr, &view, tol, &val, &clst, &ratio), 1);
  // The picked point lies at 0.75 radian, half of the arc's 1.5, and the points are evenly spread,
  // so the ratio is close to 0.5.
  EXPECT_NEAR(ratio, 0.5f, 0.01f);
  EXPECT_NEAR(clst.x, c, 0.01f);
  // The view line now starts at z = 5 and runs upward to z = 10, away from the curve in the plane
  // z = 0, so nothing is hit.
  view.d = {0, 0, 5};
  EXPECT_EQ(table(bent).hit_func(bent->a_ptr, &view, tol, &val, &clst, &ratio), 0);

  float ptol = 0.1f, pr;
  // One percent outward puts the point at radius 5.05, which is 0.05 off the curve and within
  // ptol. The call moves it back to radius 5.
  GeoPoint p{c * 1.01f, s * 1.01f, 0}, tang;
  ASSERT_EQ(table(bent).proxmty_func(&ptol, bent->a_ptr, &p, &pr, &tang), 1);
  EXPECT_NEAR(radius_of(p), 5.0f, 0.01f);
  EXPECT_NEAR(pr, 0.5f, 0.01f);

  const Spl_crv* crv = st::ea(bent)->geo_ptr->data;
  // The end points are copied before the reversal, because it rewrites the coordinates in place.
  // They run from 0 to n, one more than the spans.
  GeoPoint first = crv->coords[0], last = crv->coords[crv->n];
  // The reversal takes the shared geometry and not the edge's block like the other functions, so
  // every edge holding that geometry sees it turned round.
  EXPECT_EQ(table(bent).reverse_func(st::ea(bent)->geo_ptr), 1);
  EXPECT_EQ(crv->coords[0].x, last.x);
  EXPECT_EQ(crv->coords[crv->n].y, first.y);
}

TEST_F(SasTest, SplineSplitAndSqueezeFollowTheSpans) {
  Edge* e = spline(arc(10, 5.0f));  // 9 spans
  Intrp_pts org{}, made{};
  // A third of 9 spans leaves 3 for the new piece and 6 for the original.
  ASSERT_EQ(table(e).split_func(e->a_ptr, 1.0 / 3, &org, &made), 1);
  EXPECT_EQ(made.n, 3);
  EXPECT_EQ(org.n, 6);
  // The two halves meet at the split point, on the curve.
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(made.points[3 * 3 + k], org.points[k]);
  GeoPoint split{org.points[0], org.points[1], org.points[2]};
  EXPECT_NEAR(radius_of(split), 5.0f, 0.01f);
  // A third of the arc's 1.5 radians is 0.5, so the split point should lie at that angle.
  EXPECT_NEAR(std::atan2(split.y, split.x), 0.5f, 0.02f);

  // Merge the halves back as two curves: the removed one runs first.
  auto as_spline = [](const Intrp_pts& p) {
    // There is one point more than p.n spans. The cast relies on a GeoPoint being three floats in
    // a row, and the vector copies the points, so the arrays stay the caller's to free.
    std::vector<GeoPoint> v(reinterpret_cast<GeoPoint*>(p.points),
                            reinterpret_cast<GeoPoint*>(p.points) + p.n + 1);
    return spline(v);
  };
  Edge* head = as_spline(made);
  Edge* tail = as_spline(org);
  Intrp_pts merged{};
  // The curve that stays comes first and the removed one second, as for lines; head has to end
  // where tail starts.
  ASSERT_EQ(table(tail).squeeze_func(tail->a_ptr, head->a_ptr, &merged), 1);
  // The shared point is kept once: 3 and 6 spans give 9 spans and 10 points.
  EXPECT_EQ(merged.n, 9);
  auto* m = reinterpret_cast<GeoPoint*>(merged.points);
  EXPECT_NEAR(m[0].x, 5.0f, 1e-4f);
  EXPECT_NEAR(std::atan2(m[9].y, m[9].x), 1.5f, 1e-4f);
  for (int i = 0; i <= 9; ++i) EXPECT_NEAR(radius_of(m[i]), 5.0f, 0.02f) << i;
  // All three arrays belong to the caller. The pointer m looks into merged, so they are released
  // only after the last check.
  utl_free(org.points);
  utl_free(made.points);
  utl_free(merged.points);
}

}  // namespace
