// Surfaces of new interior faces and crack-front curves: face types, grid
// counts and segment shares of B-spline faces, the Coons grid, the
// triangular net, circular and elliptical arcs, front lines inside a penny
// front, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Red/red_chk.h"
#include "Red/red_gensurf.h"
#include "Red/red_ops.h"
#include "Red/red_subdiv.h"
#include "Utl/utl_mem.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/crack_models.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// A circuit of point-list edges (no model entity) through the given corner
// points; edge i is a straight list of `segs` segments unless bulged.
struct Circuit {
  std::vector<GeoPoint> v;
  std::vector<std::vector<GeoPoint>> lists;
  std::vector<Intrp_pts> edg;
  std::vector<Vertex*> verts;
  std::vector<Edge*> edges;
  std::vector<int> fv, fe;

  explicit Circuit(const std::vector<GeoPoint>& corners, int segs = 1) : v(corners) {
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
      const GeoPoint a = v[i], b = v[(i + 1) % n];
      std::vector<GeoPoint> l;
      for (int k = 0; k <= segs; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(segs);
        l.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)});
      }
      lists.push_back(l);
    }
    verts.assign(n, nullptr);
    edges.assign(n, nullptr);
    fv.assign(n, 0);
    fe.assign(n, 0);
    sync();
  }
  // Moves the interior points of list i by d.
  void bulge(size_t i, GeoPoint d) {
    for (size_t k = 1; k + 1 < lists[i].size(); ++k) {
      lists[i][k].x += d.x;
      lists[i][k].y += d.y;
      lists[i][k].z += d.z;
    }
    sync();
  }
  void sync() {
    edg.clear();
    for (auto& l : lists)
      edg.push_back({static_cast<int>(l.size()) - 1, 0, reinterpret_cast<float*>(l.data())});
  }
  int n() const { return static_cast<int>(v.size()); }
};

struct Surface {
  Tplgy_pts vts{0, nullptr};
  Intrp_pts pts{0, 0, nullptr};
  ~Surface() {
    if (vts.points != nullptr) utl_free(vts.points);
    if (pts.points != nullptr) utl_free(pts.points);
  }
  const GeoPoint& at(int i, int j) const {
    return reinterpret_cast<const GeoPoint*>(pts.points)[j * (pts.n + 1) + i];
  }
  const GeoPoint& p(int k) const { return reinterpret_cast<const GeoPoint*>(pts.points)[k]; }
};

int bspl(Circuit& c, std::vector<int> corners, int minsegs, int maxsegs, Surface& s) {
  return red_gen_bsplintrface(c.n(), c.verts.data(), c.edges.data(), c.fv.data(), c.fe.data(),
                              corners.data(), c.edg.data(), minsegs, maxsegs, &s.vts, &s.pts);
}

void expect_near(const GeoPoint& a, const GeoPoint& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class CrkGenSurf : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
  }
};

// ---------------------------------------------------------------------------
// Face types

TEST_F(CrkGenSurf, FaceTypeByShapeOfCircuit) {
  struct Case {
    const char* name;
    std::vector<GeoPoint> corners;
    int bulged;  // edge list bulged out of the plane by 0.2 (-1: none)
    int result;
    Geo_type type;
    int n_corners;
  };
  const std::vector<Case> cases = {
      {"planar square", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, -1, 1, PLAN_FACE, 4},
      {"planar pentagon", {{0, 0, 0}, {0, 1, 0}, {1, 1.5f, 0}, {2, 1, 0}, {2, 0, 0}}, -1, 1, PLAN_FACE, 5},
      {"square with a bulging edge", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, 1, 1, BSPL_FACE, 4},
      {"twisted quadrilateral", {{0, 0, 0}, {0, 1, 0}, {1, 1, 1}, {1, 0, 0}}, -1, 1, BSPL_FACE, 4},
      {"triangle with a bulging edge", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, 0, 1, BZIE_FACE, 3},
      {"two points", {{0, 0, 0}, {0, 1, 0}}, -1, 0, FREE_GEOT, 0},
      {"collinear points", {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, -1, 0, FREE_GEOT, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Circuit k(c.corners, 4);
    if (c.bulged >= 0) k.bulge(static_cast<size_t>(c.bulged), {0, 0, 0.2f});
    int n_corners = 0;
    Geo_type type = FREE_GEOT;
    EXPECT_EQ(red_get_intrfacetype(k.n(), k.v.data(), k.edges.data(), k.fe.data(), k.edg.data(),
                                   &n_corners, &type),
              c.result);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(n_corners, c.n_corners);
  }
}

TEST_F(CrkGenSurf, SlightBendWithinAFiftiethOfTheChordStaysPlanar) {
  // An in-plane bend keeps every vertex on the plane: 0.04 of the chord
  // passes, 0.06 does not.
  for (float off : {0.04f, 0.06f}) {
    Circuit k({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, 4);
    k.bulge(0, {off, 0, 0});
    int n_corners = 0;
    Geo_type type = FREE_GEOT;
    ASSERT_EQ(red_get_intrfacetype(4, k.v.data(), k.edges.data(), k.fe.data(), k.edg.data(),
                                   &n_corners, &type),
              1);
    EXPECT_EQ(type, off < 0.05f ? PLAN_FACE : BSPL_FACE) << off;
  }
}

// ---------------------------------------------------------------------------
// B-spline grids

TEST_F(CrkGenSurf, GridCountsFromSideRatio) {
  struct Case {
    const char* name;
    float w, h;  // side 0 runs along y (length h), side 1 along x (length w)
    int minsegs, maxsegs, n, m;
  };
  const std::vector<Case> cases = {
      {"square", 1, 1, 2, 8, 8, 8},
      {"sides 0 and 2 four times longer", 1, 4, 2, 8, 2, 8},
      {"sides 0 and 2 twice as long", 1, 2, 2, 8, 4, 8},
      {"sides 1 and 3 twice as long", 2, 1, 2, 8, 8, 4},
      {"sides 1 and 3 sixty times longer", 60, 1, 2, 8, 100, 2},
      {"sides 0 and 2 sixty times longer", 1, 60, 2, 8, 2, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Circuit k({{0, 0, 0}, {0, c.h, 0}, {c.w, c.h, 0}, {c.w, 0, 0}});
    Surface s;
    ASSERT_EQ(bspl(k, {0, 1, 2, 3}, c.minsegs, c.maxsegs, s), 1);
    EXPECT_EQ(s.pts.n, c.n);
    EXPECT_EQ(s.pts.m, c.m);
    ASSERT_EQ(s.vts.n_verts, 4);
    // The grid's corners are the circuit's corners: side 0 up column 0.
    expect_near(s.at(0, 0), k.v[0], 1e-6f);
    expect_near(s.at(0, s.pts.m), k.v[1], 1e-6f);
    expect_near(s.at(s.pts.n, s.pts.m), k.v[2], 1e-6f);
    expect_near(s.at(s.pts.n, 0), k.v[3], 1e-6f);
    // A planar rectangle: every grid point on the regular lattice.
    for (int j = 0; j <= s.pts.m; ++j)
      for (int i = 0; i <= s.pts.n; ++i)
        expect_near(s.at(i, j), {c.w * i / s.pts.n, c.h * j / s.pts.m, 0}, 2e-5f * (c.w + c.h));
  }
}

TEST_F(CrkGenSurf, SideEdgesShareSegmentsByLength) {
  // Side 1 is three edges of lengths 1, 1, 2 in a square of side 4; four
  // segments a side give them 1, 1 and 2: the last row holds the vertices.
  Circuit k({{0, 0, 0}, {0, 4, 0}, {1, 4, 0}, {2, 4, 0}, {4, 4, 0}, {4, 0, 0}});
  Surface s;
  ASSERT_EQ(bspl(k, {0, 1, 4, 5}, 4, 4, s), 1);
  ASSERT_EQ(s.pts.n, 4);
  ASSERT_EQ(s.pts.m, 4);
  for (int i = 0; i <= 4; ++i) expect_near(s.at(i, 4), {static_cast<float>(i), 4, 0}, 1e-5f);
}

TEST_F(CrkGenSurf, ShorterOppositeSideTakesTheDifference) {
  // Side 0: eight unit edges (1 segment each, 8 in all); side 2: edges of
  // 3.2 and 4.8 (2 and 3 of 5 segments). Side 2 takes the 3 more: one
  // each and the rest to its longer edge, so 3 and 5 segments, and the
  // vertex between them is grid row 5 of column n.
  std::vector<GeoPoint> c;
  for (int k = 0; k < 8; ++k) c.push_back({0, static_cast<float>(k), 0});
  c.push_back({0, 8, 0});
  c.push_back({8, 8, 0});
  c.push_back({8, 4.8f, 0});
  c.push_back({8, 0, 0});
  Circuit k(c);
  Surface s;
  ASSERT_EQ(bspl(k, {0, 8, 9, 11}, 5, 5, s), 1);
  EXPECT_EQ(s.pts.m, 8);
  EXPECT_EQ(s.pts.n, 5);
  expect_near(s.at(s.pts.n, 5), {8, 4.8f, 0}, 1e-5f);
  expect_near(s.at(s.pts.n, 6), {8, 8 - 3.2f / 3 * 2, 0}, 1e-4f);
  expect_near(s.at(s.pts.n, 4), {8, 4.8f - 0.96f, 0}, 1e-4f);
  for (int j = 0; j <= 8; ++j) expect_near(s.at(0, j), {0, static_cast<float>(j), 0}, 1e-5f);
}

TEST_F(CrkGenSurf, FirstCornerAnywhereGivesTheSameGrid) {
  const std::vector<GeoPoint> base = {{0, 0, 0}, {0, 2, 0.3f}, {1, 2, 0}, {2, 2, 0.5f}, {2, 0, 0}};
  Circuit a(base);
  Surface sa;
  ASSERT_EQ(bspl(a, {0, 1, 3, 4}, 2, 6, sa), 1);
  // The same circuit renumbered to start at its third vertex.
  std::vector<GeoPoint> rot;
  for (int i = 0; i < 5; ++i) rot.push_back(base[(i + 2) % 5]);
  Circuit b(rot);
  Surface sb;
  ASSERT_EQ(bspl(b, {3, 4, 1, 2}, 2, 6, sb), 1);
  ASSERT_EQ(sa.pts.n, sb.pts.n);
  ASSERT_EQ(sa.pts.m, sb.pts.m);
  for (int k = 0; k < (sa.pts.n + 1) * (sa.pts.m + 1); ++k) expect_near(sa.p(k), sb.p(k), 1e-6f);
}

TEST_F(CrkGenSurf, CoonsGridReproducesABilinearPatch) {
  const GeoPoint P00{0, 0, 0}, P01{0.2f, 1, 0.3f}, P11{1.1f, 1.2f, 1}, P10{1, -0.1f, 0.2f};
  Circuit k({P00, P01, P11, P10}, 6);
  Surface s;
  ASSERT_EQ(bspl(k, {0, 1, 2, 3}, 3, 5, s), 1);
  for (int j = 0; j <= s.pts.m; ++j)
    for (int i = 0; i <= s.pts.n; ++i) {
      const float a = static_cast<float>(i) / s.pts.n, t = static_cast<float>(j) / s.pts.m;
      auto blend = [&](float GeoPoint::*c) {
        return (1 - a) * (1 - t) * P00.*c + (1 - a) * t * P01.*c + a * t * P11.*c + a * (1 - t) * P10.*c;
      };
      expect_near(s.at(i, j), {blend(&GeoPoint::x), blend(&GeoPoint::y), blend(&GeoPoint::z)}, 1e-6f);
    }
}

TEST_F(CrkGenSurf, UnusableCircuitsLeaveNoPointArrays) {
  Circuit k({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  Surface s;
  // Two corners at one position: a side without edges.
  EXPECT_EQ(bspl(k, {0, 0, 2, 3}, 2, 8, s), 0);
  EXPECT_EQ(s.pts.points, nullptr);
  EXPECT_EQ(s.vts.points, nullptr);
  EXPECT_EQ(s.pts.n, 0);
  // A vertex that is not a model vertex while its edge is a model edge.
  k.fe[2] = 1;
  k.edges[2] = nullptr;
  EXPECT_EQ(bspl(k, {0, 1, 2, 3}, 2, 8, s), 0);
  EXPECT_EQ(s.pts.points, nullptr);
  EXPECT_EQ(s.vts.points, nullptr);
  ASSERT_EQ(red_reports().size(), 1u);
  EXPECT_EQ(red_reports()[0],
            red_info_report("RED", "BAD_INTRFC_VERT", "red_gensurf : The list of interface vertices is not consistent",
                            "with the list of interface edges."));
}

// ---------------------------------------------------------------------------
// Triangular nets

TEST_F(CrkGenSurf, BezierNetCentreFromSidePoints) {
  Circuit k({{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, 3);
  k.bulge(0, {0, 0, 0.4f});
  k.bulge(1, {0, 0, 0.2f});
  Surface s;
  ASSERT_EQ(red_gen_bzieintrface(k.verts.data(), 3, k.edges.data(), 3, k.fv.data(), k.fe.data(), 0,
                                 nullptr, k.edg.data(), &s.vts, &s.pts),
            1);
  ASSERT_EQ(s.pts.n, 10);
  ASSERT_EQ(s.vts.n_verts, 3);
  // Net rows by the power of u: corners 0, 3, 9; side points 1, 2, 6, 8, 7, 4.
  expect_near(s.p(0), k.v[0], 1e-6f);
  expect_near(s.p(3), k.v[1], 1e-6f);
  expect_near(s.p(9), k.v[2], 1e-6f);
  // Each list's thirds are its own points (a straight list bulged evenly).
  expect_near(s.p(1), k.lists[0][1], 1e-5f);
  expect_near(s.p(2), k.lists[0][2], 1e-5f);
  expect_near(s.p(6), k.lists[1][1], 1e-5f);
  expect_near(s.p(8), k.lists[1][2], 1e-5f);
  GeoPoint side{0, 0, 0}, corner{0, 0, 0};
  for (int i : {1, 2, 6, 8, 7, 4}) GeoSumVec(&side, &s.p(i), &side);
  for (int i : {0, 3, 9}) GeoSumVec(&corner, &s.p(i), &corner);
  expect_near(s.p(5), {side.x / 4 - corner.x / 6, side.y / 4 - corner.y / 6, side.z / 4 - corner.z / 6},
              1e-6f);
}

class CrkGenSurfModel : public CrkGenSurf {
 protected:
  void SetUp() override {
    CrkGenSurf::SetUp();
    ASSERT_TRUE(kt::crk_block().ok);
    red_setmodel(GEO_MODEL);
    GeoPoint c[3] = {{0, 0, 0}, {0.5f, 0, 0}, {0, 0, 1}};
    int found[3] = {0, 0, 0};
    red_chk_verts(1e-4, 3, c, v_, found);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(found[i], 1) << i;
    int count = 0;
    Face* f = nullptr;
    red_chk_ev(v_[0], v_[1], &e_, &count, &f);
    ASSERT_EQ(count, 1);
    red_catch_reports();
  }
  Vertex* v_[3] = {};
  Edge* e_ = nullptr;
};

// A triangle whose first side is a model edge, the others point lists.
TEST_F(CrkGenSurfModel, BezierSideOnAModelEdgeInEitherDirection) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "edge against the circuit" : "edge along the circuit");
    // Circuit (0,0,0) -> (0.5,0,0) -> (0,0,1), or its mirror starting at
    // (0.5,0,0) so that the model edge runs against the side.
    const int a = reversed ? 1 : 0, b = reversed ? 0 : 1;
    GeoPoint pa, pb;
    red_vertex_xyz(v_[a], &pa);
    red_vertex_xyz(v_[b], &pb);
    Circuit k({pa, pb, {0, 0, 1}}, 3);
    k.verts = {v_[a], v_[b], v_[2]};
    k.fv = {1, 1, 1};
    k.edges[0] = e_;
    k.fe[0] = 1;
    Surface s;
    ASSERT_EQ(red_gen_bzieintrface(k.verts.data(), 3, k.edges.data(), 3, k.fv.data(), k.fe.data(), 3,
                                   k.verts.data(), k.edg.data(), &s.vts, &s.pts),
              1);
    expect_near(s.p(1), k.lists[0][1], 1e-5f);
    expect_near(s.p(2), k.lists[0][2], 1e-5f);
  }
}

TEST_F(CrkGenSurfModel, BezierSideThatCannotBeDividedIsReported) {
  auto saved = red_edge_subdvd;
  red_edge_subdvd = [](Edge*, int, int, double, GeoPoint*) { return 0; };
  Circuit k({{0, 0, 0}, {0.5f, 0, 0}, {0, 0, 1}}, 3);
  k.verts = {v_[0], v_[1], v_[2]};
  k.fv = {1, 1, 1};
  k.edges[0] = e_;
  k.fe[0] = 1;
  Surface s;
  const int r = red_gen_bzieintrface(k.verts.data(), 3, k.edges.data(), 3, k.fv.data(), k.fe.data(), 0,
                                     nullptr, k.edg.data(), &s.vts, &s.pts);
  red_edge_subdvd = saved;
  EXPECT_EQ(r, 0);
  EXPECT_EQ(s.pts.points, nullptr);
  EXPECT_EQ(s.vts.points, nullptr);
  ASSERT_EQ(red_reports().size(), 1u);
  EXPECT_EQ(red_reports()[0],
            red_info_report("RED", "BAD_BZIEINTRFC_E", "red_gensurf : Cannot generate bzier interface: a found boundary",
                            "edge is too curve for this type of surface."));
}

TEST_F(CrkGenSurfModel, BezierCornersTwoEdgesApartAreRefusedSilently) {
  // Four circuit vertices, three corners: the side from the third corner
  // back to the first has two edges.
  Circuit k({{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 1}, {0, 0, 1}}, 2);
  k.verts = {v_[0], v_[1], nullptr, v_[2]};
  k.fv = {1, 1, 0, 1};
  Vertex* corners[3] = {v_[0], v_[1], nullptr};
  corners[2] = v_[1];
  Surface s;
  // Corners 0, 1 and 1 again: no side can be found.
  EXPECT_EQ(red_gen_bzieintrface(k.verts.data(), 4, k.edges.data(), 4, k.fv.data(), k.fe.data(), 3,
                                 corners, k.edg.data(), &s.vts, &s.pts),
            0);
  Vertex* two_apart[3] = {v_[0], v_[1], v_[2]};
  EXPECT_EQ(red_gen_bzieintrface(k.verts.data(), 4, k.edges.data(), 4, k.fv.data(), k.fe.data(), 3,
                                 two_apart, k.edg.data(), &s.vts, &s.pts),
            0);
  EXPECT_EQ(s.pts.points, nullptr);
  EXPECT_TRUE(red_reports().empty());
}

TEST_F(CrkGenSurfModel, CircuitFindsTheEdgesBetweenFoundVertices) {
  Vertex* v[3] = {v_[0], v_[1], v_[2]};
  Edge* e[3] = {nullptr, nullptr, nullptr};
  int fv[3] = {1, 1, 1}, fe[3] = {0, 0, 0};
  int n_found = -1;
  ASSERT_EQ(red_get_ecircuit(3, &n_found, v, e, fv, fe), 1);
  // Two block edges; no edge joins (0.5,0,0) and (0,0,1).
  EXPECT_EQ(n_found, 2);
  EXPECT_EQ(e[0], e_);
  EXPECT_EQ(fe[0], 1);
  EXPECT_EQ(fe[1], 0);
  EXPECT_EQ(e[1], nullptr);
  EXPECT_EQ(fe[2], 1);
  EXPECT_NE(e[2], nullptr);
  EXPECT_EQ(v[0], v_[0]);
}

// ---------------------------------------------------------------------------
// Front curves

TEST_F(CrkGenSurf, AnguIsTheDirectionAngleInZeroToTwoPi) {
  struct Case {
    GeoSurfPar a, b;
    float angle;
  };
  const std::vector<Case> cases = {
      {{0, 0}, {0, -1}, 3 * kPi / 2}, {{0, 0}, {1, 0}, 0},      {{0, 0}, {0, 1}, kPi / 2},
      {{1, 1}, {0, 1}, kPi},          {{2, 2}, {2, 2}, 0},      {{0, 0}, {1, -1}, 7 * kPi / 4},
  };
  for (auto c : cases) EXPECT_NEAR(angu(&c.a, &c.b), c.angle, 1e-6f);
  GeoSurfPar a{0, 0}, b{0, -1};
  EXPECT_NEAR(angu(&a, &b), 4.712389f, 1e-6f);
}

TEST_F(CrkGenSurf, CircularArcSegmentsAndRadius) {
  struct Case {
    float degrees;
    int segs;
  };
  for (Case c : std::vector<Case>{{60, 8}, {89, 8}, {120, 16}, {200, 24}, {300, 32}}) {
    SCOPED_TRACE(c.degrees);
    const float L = 2.0f, half = c.degrees * kPi / 360.0f;
    const float r = L / 2 / std::sin(half), h = r * (1 - std::cos(half));
    // The arc lies in the plane z = 1 with its chord along x; midpt's own
    // abscissa does not matter, only its height over the chord.
    GeoPoint p0{1, 0, 1}, p1{1 + L, 0, 1}, mid{1.3f, h, 1};
    float tol = 1e-4f;
    Intrp_pts arc{0, 0, nullptr};
    ASSERT_EQ(red_gen_circrkfrnt(&p0, &p1, &mid, &tol, &arc), 1);
    EXPECT_EQ(arc.n, c.segs);
    auto* q = reinterpret_cast<GeoPoint*>(arc.points);
    expect_near(q[0], p0, 0);
    expect_near(q[arc.n], p1, 0);
    const float rr = (h * h + L * L / 4) / (2 * h);
    const GeoPoint centre{1 + L / 2, h - rr, 1};
    float top = -1e9f;
    for (int i = 0; i <= arc.n; ++i) {
      EXPECT_NEAR(GeoDist(&q[i], &centre), rr, 1e-5f * std::max(1.0f, rr)) << i;
      EXPECT_NEAR(q[i].z, 1.0f, 1e-6f);
      top = std::max(top, q[i].y);
    }
    EXPECT_NEAR(top, h, 1e-3f);
    // Consecutive points are equally spaced along the arc.
    const float step = GeoDist(&q[0], &q[1]);
    for (int i = 1; i < arc.n; ++i) EXPECT_NEAR(GeoDist(&q[i], &q[i + 1]), step, 1e-4f);
    utl_free(arc.points);
  }
}

TEST_F(CrkGenSurf, CircularArcRefusesShortChordOrLowMidPoint) {
  float tol = 0.01f;
  Intrp_pts arc{7, 7, nullptr};
  GeoPoint p0{0, 0, 0}, near_p1{0.04f, 0, 0}, p1{1, 0, 0}, high{0.5f, 0.5f, 0}, low{0.5f, 0.04f, 0};
  EXPECT_EQ(red_gen_circrkfrnt(&p0, &near_p1, &high, &tol, &arc), 0);
  EXPECT_EQ(red_gen_circrkfrnt(&p0, &p1, &low, &tol, &arc), 0);
  EXPECT_EQ(arc.points, nullptr);
  float neg = -0.01f;  // the tolerance counts by its size
  EXPECT_EQ(red_gen_circrkfrnt(&p0, &p1, &low, &neg, &arc), 0);
}

TEST_F(CrkGenSurf, EllipticalQuarterArc) {
  GeoPoint c{1, 1, 1}, p1{3, 1, 1}, p0{1, 2, 1}, nrm{0, 0, 1};
  float tol = 1e-5f;
  Intrp_pts arc{0, 0, nullptr};
  ASSERT_EQ(red_gen_elpscrkfrnt(&p0, &p1, &c, &nrm, &tol, &arc), 1);
  EXPECT_EQ(arc.n, 8);
  auto* q = reinterpret_cast<GeoPoint*>(arc.points);
  expect_near(q[0], p0, 0);
  expect_near(q[8], p1, 0);
  for (int i = 0; i <= 8; ++i) {
    const float x = q[i].x - 1, y = q[i].y - 1;
    EXPECT_NEAR(x * x / 4 + y * y, 1.0f, 1e-5f) << i;
    EXPECT_NEAR(q[i].z, 1.0f, 1e-6f);
  }
  utl_free(arc.points);
  // A half ellipse: p0 opposite p1, the plane from the given normal.
  GeoPoint opp{-1, 1, 1};
  ASSERT_EQ(red_gen_elpscrkfrnt(&opp, &p1, &c, &nrm, &tol, &arc), 1);
  EXPECT_EQ(arc.n, 16);
  q = reinterpret_cast<GeoPoint*>(arc.points);
  EXPECT_GT(q[8].y, 2.9f);  // passes the top of the half with radius |p0 - c|
  utl_free(arc.points);
  arc = Intrp_pts{0, 0, nullptr};
  EXPECT_EQ(red_gen_elpscrkfrnt(&c, &p1, &c, &nrm, &tol, &arc), 0);
  EXPECT_EQ(red_gen_elpscrkfrnt(&p1, &p1, &c, &nrm, &tol, &arc), 0);
  EXPECT_EQ(arc.points, nullptr);
}

TEST_F(CrkGenSurf, InteriorFrontLinesInsideAnOuterArc) {
  // Outer front: a half circle of radius 2 about the origin, 16 segments.
  GeoPoint c{0, 0, 0}, p0{-2, 0, 0}, p1{2, 0, 0}, top{0, 2, 0};
  float tol = 1e-5f;
  Intrp_pts ext{0, 0, nullptr};
  ASSERT_EQ(red_gen_circrkfrnt(&p0, &p1, &top, &tol, &ext), 1);
  ASSERT_EQ(ext.n, 16);
  GeoPoint i0{-1, 0, 0}, i1{1, 0, 0};
  Intrp_pts lines[3];
  ASSERT_EQ(red_gen_intbziefrntlines(3, &c, &i0, &i1, &ext, lines), 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[i].n, 5);  // 16 / 3 rounded
    auto* q = reinterpret_cast<GeoPoint*>(lines[i].points);
    for (int k = 0; k <= lines[i].n; ++k) EXPECT_NEAR(GeoDist(&q[k], &c), 1.0f, 1e-2f);
  }
  // Patch 0 ends at intp1, the last patch starts at intp0, and patch i
  // starts where patch i - 1 ends... read backwards: patch i ends where
  // patch i - 1 starts.
  expect_near(reinterpret_cast<GeoPoint*>(lines[0].points)[5], i1, 1e-5f);
  expect_near(reinterpret_cast<GeoPoint*>(lines[2].points)[0], i0, 1e-5f);
  for (int i = 1; i < 3; ++i)
    expect_near(reinterpret_cast<GeoPoint*>(lines[i].points)[5],
                reinterpret_cast<GeoPoint*>(lines[i - 1].points)[0], 1e-5f);
  for (auto& l : lines) utl_free(l.points);
  // Interior radii growing towards an end beyond the outer front reach it
  // before the end: refused.
  GeoPoint far{3, 0, 0};
  EXPECT_EQ(red_gen_intbziefrntlines(3, &c, &i0, &far, &ext, lines), 0);
  utl_free(ext.points);
}

}  // namespace
