/*
 * Builds splines from interpolation data or boundary points and checks them by evaluating the
 * result. Small wrappers own the knot and point arrays that the spline structs point into, and the
 * evaluation helpers turn a curve, patch or triangle plus parameters into a point. Most tests
 * either compare the spline with the data it must pass through or start from a known surface and
 * expect it back. The later tests extract the sides of patches and triangles as curves and compare
 * them with the surface along the same path. Arrays are prefilled with 99 so that entries left
 * unwritten show up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "Spl/spl.h"
#include "spl_testing.h"

namespace {

class SplNet : public SplErrors {};

GeoPoint as_point(const float v[3]) { return {v[0], v[1], v[2]}; }

// The parameter is taken by value because the evaluator wants its address and may move it; the
// caller's value stays as it was. A failed evaluation is recorded without stopping the test.
GeoPoint crv_at(const Spl_crv& c, float t) {
  GeoPoint val{};
  EXPECT_EQ(spl_evl_crv(&c.bound_cond, &t, c.u, c.coords, &c.n, &val), 1) << "at " << t;
  return val;
}

GeoPoint qua_at(const Spl_qua& q, float u, float v) {
  float val[3] = {0, 0, 0}, norm[3];
  // Zero asks for the point alone, so norm can stay uninitialised and is not read here.
  int flag = 0;
  EXPECT_EQ(spl_evl_qua(&q.bound_cond, &flag, &u, &v, q.u, q.v, q.coords, &q.n, &q.m, val, norm),
            1)
      << "at " << u << ", " << v;
  return as_point(val);
}

GeoPoint tri_at(const GeoPoint* coords, float u, float v) {
  float val[3] = {0, 0, 0}, norm[3];
  int flag = 0;
  EXPECT_EQ(spl_evl_tri(&flag, &u, &v, coords, val, norm), 1) << "at " << u << ", " << v;
  return as_point(val);
}

// A curve made from an interpolation net, with its arrays.
struct NetCurve {
  std::vector<float> u;
  std::vector<GeoPoint> p;
  Spl_crv crv;
  // The net has one span fewer than it has data points and gains a phantom point at each end. Two
  // data points give np = 1, so 6 knots, 4 control points and a last index n of 3. The crv member
  // points into this object's own vectors, so it is valid only while they live and keep their
  // storage; a copied NetCurve would still point at the source.
  explicit NetCurve(const std::vector<GeoPoint>& data) {
    int np = static_cast<int>(data.size()) - 1;
    u.assign(np + 5, 99.0f);
    p.assign(np + 3, GeoPoint{99, 99, 99});
    spl_get_crv_net(&np, data.data(), u.data(), p.data());
    crv = {FREE_END_NET, np + 2, u.data(), p.data(), 1.0f};
  }
};

// A patch made from an interpolation net, with its arrays.
struct NetPatch {
  std::vector<float> u, v;
  std::vector<GeoPoint> p;
  Spl_qua qua;
  // Here np and mp count spans, so data must hold (np + 1) * (mp + 1) points with u running
  // fastest. The phantoms add a border on every side: np = mp = 1 turns 4 data points into 16
  // control points. As with the curve, qua points into this object's vectors.
  NetPatch(int np, int mp, const std::vector<GeoPoint>& data) {
    u.assign(np + 5, 99.0f);
    v.assign(mp + 5, 99.0f);
    p.assign((np + 3) * (mp + 3), GeoPoint{99, 99, 99});
    spl_get_qua_net(&np, &mp, data.data(), u.data(), v.data(), p.data());
    qua = {FREE_END_NET, np + 2, mp + 2, u.data(), v.data(), p.data(), 1.0f, 1.0f};
  }
};

TEST_F(SplNet, CurveNetOfOneSpanIsTheUniformLine) {
  NetCurve c({{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(c.u, (std::vector<float>{-2, -1, 0, 1, 2, 3}));
  // The outer two are the phantoms, each extending the line by one step: 2 * 0 - 1 = -1 and 2 * 1
  // - 0 = 2.
  const GeoPoint want[] = {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  for (int k = 0; k < 4; ++k) ExpectNear(c.p[k], want[k], 0.0f);
  ExpectNear(crv_at(c.crv, 0.25f), {0.25f, 0, 0}, 1e-6f);
}

TEST_F(SplNet, CurveNetPassesThroughItsPointsWithNaturalEnds) {
  std::mt19937 rng(17);
  for (int np : {1, 2, 3, 4, 7, 12}) {
    SCOPED_TRACE(np);
    std::vector<GeoPoint> data = random_points(rng, np + 1, 10.0f);
    NetCurve c(data);
    // Knots start at -2, which puts data point k at parameter k and makes the domain [0, np].
    for (int j = 0; j < np + 5; ++j) EXPECT_EQ(c.u[j], j - 2.0f);
    for (int k = 0; k <= np; ++k) ExpectNear(crv_at(c.crv, static_cast<float>(k)), data[k], 1e-4f);
    // Zero second derivative at both ends.
    for (float t : {0.0f, static_cast<float>(np)}) {
      GeoPoint val, d1, d2;
      ASSERT_EQ(spl_evl_crv_der(&c.crv.bound_cond, &t, c.u.data(), c.p.data(), &c.crv.n, &val, &d1,
                                &d2),
                1);
      ExpectNear(d2, {0, 0, 0}, 1e-4f);
    }
  }
}

TEST_F(SplNet, CurveNetOfEquallySpacedPointsIsEquallySpaced) {
  const GeoPoint start = {1, -1, 2}, step = {0.5f, 0.25f, -1};
  std::vector<GeoPoint> data;
  for (int k = 0; k <= 6; ++k) data.push_back(lin(1, start, static_cast<float>(k), step));
  NetCurve c(data);
  // Control point k lies at data position k - 1, so the phantoms continue the same spacing. For k
  // = 0 that is start - step = (0.5, -1.25, 3).
  for (int k = 0; k < 9; ++k) ExpectNear(c.p[k], lin(1, start, k - 1.0f, step), 1e-5f);
}

TEST_F(SplNet, PatchNetPassesThroughItsGrid) {
  std::mt19937 rng(23);
  const int sizes[][2] = {{1, 1}, {1, 3}, {3, 1}, {2, 2}, {4, 3}, {6, 5}};
  for (const auto& s : sizes) {
    const int np = s[0], mp = s[1];
    SCOPED_TRACE(testing::Message() << np << " x " << mp);
    std::vector<GeoPoint> data = random_points(rng, (np + 1) * (mp + 1), 5.0f);
    NetPatch p(np, mp, data);
    for (int i = 0; i < np + 5; ++i) EXPECT_EQ(p.u[i], i - 2.0f);
    for (int j = 0; j < mp + 5; ++j) EXPECT_EQ(p.v[j], j - 2.0f);
    for (int j = 0; j <= mp; ++j)
      for (int i = 0; i <= np; ++i)
        ExpectNear(qua_at(p.qua, static_cast<float>(i), static_cast<float>(j)),
                   data[i + (np + 1) * j], 2e-4f);
    // Along each grid line the patch is the curve through that line's data.
    std::vector<GeoPoint> row(data.begin(), data.begin() + np + 1);
    NetCurve first_row(row);
    // Both parameters stay inside the domain even for np = 1, where they are 0.3 and 0.4. They
    // fall between data points, so this checks the shape of the patch there and not just the
    // interpolation.
    for (float t : {0.3f, np - 0.6f}) ExpectNear(qua_at(p.qua, t, 0), crv_at(first_row.crv, t), 2e-4f);
  }
}

// Counts below 1 describe no spline: the caller's arrays stay untouched
// (writing the phantom points would go past them).
TEST_F(SplNet, NetsOfNoSpanWriteNothing) {
  const std::vector<GeoPoint> data(4, GeoPoint{1, 2, 3});
  const int counts[][2] = {{0, 2}, {2, 0}, {-1, 1}, {1, -3}};
  for (const auto& c : counts) {
    std::vector<float> u(8, 99.0f), v(8, 99.0f);
    std::vector<GeoPoint> p(64, GeoPoint{99, 99, 99});
    spl_get_qua_net(&c[0], &c[1], data.data(), u.data(), v.data(), p.data());
    // The curve routine sees only the first count. With {2, 0} or {1, -3} that count is valid and
    // the routine would rightly write a curve, which would break the checks for untouched arrays.
    if (c[0] < 1) spl_get_crv_net(&c[0], data.data(), u.data(), p.data());
    EXPECT_EQ(u, std::vector<float>(8, 99.0f));
    EXPECT_EQ(v, std::vector<float>(8, 99.0f));
    for (const GeoPoint& q : p) ExpectNear(q, {99, 99, 99}, 0.0f);
  }
}

TEST_F(SplNet, PatchNetOfOneSpanEachWayIsBilinear) {
  const std::vector<GeoPoint> data = {{0, 0, 0}, {2, 0, 1}, {0, 3, -1}, {2, 3, 4}};
  NetPatch p(1, 1, data);
  for (float u : {0.0f, 0.3f, 1.0f})
    for (float v : {0.0f, 0.6f, 1.0f}) {
      // With one span each way the natural ends leave a straight line in either direction. At u =
      // 0.3, v = 0.6 the bottom point is (0.6, 0, 0.3), the top one (0.6, 3, 0.5), and the blend
      // is (0.6, 1.8, 0.42).
      GeoPoint bottom = lin(1 - u, data[0], u, data[1]), top = lin(1 - u, data[2], u, data[3]);
      ExpectNear(qua_at(p.qua, u, v), lin(1 - v, bottom, v, top), 1e-5f);
    }
}

TEST_F(SplNet, PatchNetOfAPlanarGridIsPlanar) {
  std::mt19937 rng(29);
  std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
  const int np = 4, mp = 3;
  // Irregular points of the plane z = 2x - y + 1.
  std::vector<GeoPoint> data;
  for (int j = 0; j <= mp; ++j)
    for (int i = 0; i <= np; ++i) {
      float x = i + jitter(rng), y = j + jitter(rng);
      data.push_back({x, y, 2 * x - y + 1});
    }
  NetPatch p(np, mp, data);
  // This covers the phantoms too, all 7 x 6 control points. They stay in the plane because each is
  // a combination of data points whose weights sum to 1.
  for (const GeoPoint& c : p.p) EXPECT_NEAR(c.z, 2 * c.x - c.y + 1, 1e-4f);
}

// The ten lattice points of a triangular net: index, (u, v).
struct Lattice {
  int index;
  float u, v;
};
// The index runs along v first, in rows of 4, 3, 2 and 1 points as u grows by thirds. Index 5 is
// the only interior point; 0, 3 and 9 are the corners.
const Lattice kLattice[10] = {{0, 0, 0},         {1, 0, 1.f / 3},     {2, 0, 2.f / 3},
                              {3, 0, 1},         {4, 1.f / 3, 0},     {5, 1.f / 3, 1.f / 3},
                              {6, 1.f / 3, 2.f / 3}, {7, 2.f / 3, 0}, {8, 2.f / 3, 1.f / 3},
                              {9, 1, 0}};

TEST_F(SplNet, TriangleNetRecoversTheControlPointsOfASampledTriangle) {
  std::mt19937 rng(31);
  for (int trial = 0; trial < 5; ++trial) {
    std::vector<GeoPoint> ctl = random_points(rng, 10, 3.0f);
    GeoPoint data[10], got[10];
    // Ten samples at these places determine a cubic triangle with ten control points uniquely, so
    // the net must give back the points it was sampled from, up to rounding.
    for (const Lattice& l : kLattice) data[l.index] = tri_at(ctl.data(), l.u, l.v);
    spl_get_tri_net(data, got);
    for (int k = 0; k < 10; ++k) ExpectNear(got[k], ctl[k], 1e-4f);
  }
}

TEST_F(SplNet, TriangleNetPassesThroughItsData) {
  std::mt19937 rng(37);
  std::vector<GeoPoint> data = random_points(rng, 10, 3.0f);
  GeoPoint ctl[10];
  spl_get_tri_net(data.data(), ctl);
  for (const Lattice& l : kLattice) ExpectNear(tri_at(ctl, l.u, l.v), data[l.index], 1e-5f);
}

TEST_F(SplNet, TriangleNetOfPlanarDataIsPlanar) {
  std::mt19937 rng(41);
  std::uniform_real_distribution<float> d(-2, 2);
  GeoPoint data[10], ctl[10];
  for (GeoPoint& p : data) {
    float x = d(rng), y = d(rng);
    p = {x, y, 0.5f * x + 3 * y - 2};
  }
  spl_get_tri_net(data, ctl);
  for (const GeoPoint& c : ctl) EXPECT_NEAR(c.z, 0.5f * c.x + 3 * c.y - 2, 1e-4f);
}

// The boundary of an (n + 1) x (m + 1) grid in map order: up the first
// column, along the last row, down the last column, back along the first
// row.
std::vector<GeoPoint> grid_boundary(int n, int m, const std::vector<GeoPoint>& g) {
  auto G = [&](int i, int j) { return g[i + (n + 1) * j]; };
  std::vector<GeoPoint> b;
  // Each loop stops short of its last corner, which the next loop adds, so no corner appears twice
  // and the result has 2 * (n + m) points. For n = 2, m = 1 the grid indices come out as 0, 3, 4,
  // 5, 2, 1.
  for (int j = 0; j < m; ++j) b.push_back(G(0, j));
  for (int i = 0; i < n; ++i) b.push_back(G(i, m));
  for (int j = m; j > 0; --j) b.push_back(G(n, j));
  for (int i = n; i > 0; --i) b.push_back(G(i, 0));
  return b;
}

TEST_F(SplNet, CoonsMapOfARectangleIsItsRegularGrid) {
  const int sizes[][2] = {{1, 1}, {2, 3}, {4, 2}, {5, 5}};
  for (const auto& s : sizes) {
    const int n = s[0], m = s[1];
    SCOPED_TRACE(testing::Message() << n << " x " << m);
    // The rectangle (1, 2, 3) + [0, 4] x [0, 1.5] in the plane z = 3.
    std::vector<GeoPoint> want;
    for (int j = 0; j <= m; ++j)
      for (int i = 0; i <= n; ++i) want.push_back({1 + 4.0f * i / n, 2 + 1.5f * j / m, 3});
    // Only the boundary is handed over; the interior points of want must be rebuilt from it. The 1
    // x 1 grid has no interior and checks the placing of the corners alone.
    std::vector<GeoPoint> bdry = grid_boundary(n, m, want);
    std::vector<GeoPoint> net((n + 1) * (m + 1), GeoPoint{99, 99, 99});
    spl_gen_bimap(&n, &m, bdry.data(), net.data());
    for (size_t k = 0; k < net.size(); ++k) ExpectNear(net[k], want[k], 1e-5f);
  }
}

TEST_F(SplNet, CoonsMapReproducesABilinearSurface) {
  const GeoPoint c00 = {0, 0, 0}, c10 = {3, 0, 2}, c01 = {0, 2, -1}, c11 = {4, 3, 5};
  const int n = 3, m = 4;
  std::vector<GeoPoint> want;
  for (int j = 0; j <= m; ++j)
    for (int i = 0; i <= n; ++i) {
      float a = static_cast<float>(i) / n, b = static_cast<float>(j) / m;
      // Blending straight, evenly divided sides gives the bilinear surface itself, even though
      // these four corners do not lie in one plane.
      want.push_back(lin(1 - b, lin(1 - a, c00, a, c10), b, lin(1 - a, c01, a, c11)));
    }
  std::vector<GeoPoint> bdry = grid_boundary(n, m, want);
  std::vector<GeoPoint> net((n + 1) * (m + 1));
  spl_gen_bimap(&n, &m, bdry.data(), net.data());
  for (size_t k = 0; k < net.size(); ++k) ExpectNear(net[k], want[k], 1e-5f);
}

TEST_F(SplNet, TriangleMapPlacesTheBoundaryAndFillsTheCentroid) {
  // Points at thirds of the straight sides of the triangle a, b, c, in map
  // order: corner 0, toward corner 3, toward corner 9, back to corner 0.
  const GeoPoint a = {0, 0, 1}, b = {3, 0, 2}, c = {1, 4, -2};
  const GeoPoint bdry[9] = {a,
                            lin(2.f / 3, a, 1.f / 3, b),
                            lin(1.f / 3, a, 2.f / 3, b),
                            b,
                            lin(2.f / 3, b, 1.f / 3, c),
                            lin(1.f / 3, b, 2.f / 3, c),
                            c,
                            lin(2.f / 3, c, 1.f / 3, a),
                            lin(1.f / 3, c, 2.f / 3, a)};
  GeoPoint net[10];
  spl_gen_trimap(bdry, net);
  // Boundary point k goes to net index place[k]: up the first row 0 to 3, along the row ends 6, 8,
  // 9, then back through 7 and 4. Index 5 is missing because it is the interior point.
  const int place[9] = {0, 1, 2, 3, 6, 8, 9, 7, 4};
  for (int k = 0; k < 9; ++k) ExpectNear(net[place[k]], bdry[k], 0.0f);
  const float third = 1.0f / 3;
  // The expected value is (a + b + c) / 3 = (4/3, 4/3, 1/3).
  ExpectNear(net[5], lin(third, a, 1, lin(third, b, third, c)), 1e-5f);
}

// A net of (n + 1) x (m + 1) random points with knots for its end condition.
struct Patch {
  std::vector<float> u, v;
  std::vector<GeoPoint> p;
  Spl_qua qua;
  Patch(Spl_bdy_cond bc, int n, int m, std::mt19937& rng) {
    u = test_knots(bc, n, rng);
    v = test_knots(bc, m, rng);
    p = random_points(rng, (n + 1) * (m + 1), 2.0f);
    // The two step sizes differ so that a side curve shows which direction its step came from. The
    // pointers refer to this object's vectors, so later changes must keep the vectors' storage.
    qua = {bc, n, m, u.data(), v.data(), p.data(), 0.25f, 0.5f};
  }
};

// A curve with room for the side of a patch.
struct SideCurve {
  std::vector<float> u = std::vector<float>(40, 99.0f);
  std::vector<GeoPoint> p = std::vector<GeoPoint>(40, GeoPoint{99, 99, 99});
  // The count and step of -1 are markers that a successful extraction overwrites. This member must
  // stay declared after u and p, since its initialiser takes their addresses.
  Spl_crv crv{PSEUDO_END_NET, -1, u.data(), p.data(), -1.0f};
};

TEST_F(SplNet, PatchSidesAreCurvesRunningAroundThePatch) {
  std::mt19937 rng(43);
  for (Spl_bdy_cond bc : {FREE_END_NET, PSEUDO_END_NET, MULTIPLE_END_NET}) {
    const int n = 5, m = 4;
    Patch patch(bc, n, m, rng);
    if (bc == FREE_END_NET) {
      // A free net as the nets above make it, from grid data.
      std::vector<GeoPoint> data = random_points(rng, (n - 1) * (m - 1), 2.0f);
      // The net adds two points per direction, so starting from n - 2 and m - 2 spans fills
      // exactly the 6 x 5 points and the knots that patch already describes.
      int np = n - 2, mp = m - 2;
      spl_get_qua_net(&np, &mp, data.data(), patch.u.data(), patch.v.data(), patch.p.data());
      patch.p.resize((n + 1) * (m + 1));
    }
    float ulo, uhi, vlo, vhi;
    spl_domain(&bc, patch.u.data(), &n, &ulo, &uhi);
    spl_domain(&bc, patch.v.data(), &m, &vlo, &vhi);
    // Patch parameters of side s at curve parameter t.
    auto on_patch = [&](int side, float t, float* pu, float* pv) {
      switch (side) {
        case 0: *pu = ulo, *pv = t; break;
        case 1: *pu = t, *pv = vhi; break;
        case 2: *pu = uhi, *pv = vhi - t; break;
        default: *pu = uhi - t, *pv = vlo; break;
      }
    };
    for (int side = 0; side < 4; ++side) {
      SCOPED_TRACE(testing::Message() << "end condition " << bc << ", side " << side);
      SideCurve s;
      spl_get_qua_bdy(&patch.qua, &side, &s.crv);
      // Even sides follow v and so take the count, knots and step of that direction.
      const bool along_v = side % 2 == 0;
      EXPECT_EQ(s.crv.bound_cond, bc);
      EXPECT_EQ(s.crv.n, along_v ? m : n);
      EXPECT_EQ(s.crv.step_size, along_v ? 0.5f : 0.25f);
      float lo, hi;
      spl_domain(&s.crv.bound_cond, s.crv.u, &s.crv.n, &lo, &hi);
      EXPECT_NEAR(hi - lo, along_v ? vhi - vlo : uhi - ulo, 1e-5f);
      // The reversed sides must start at exactly zero, since on_patch subtracts t from the upper
      // end of the range.
      if (side >= 2) {
        EXPECT_EQ(lo, 0.0f);
      }
      for (float f : {0.0f, 0.2f, 0.5f, 0.9f, 1.0f}) {
        float t = lo + f * (hi - lo), pu, pv;
        on_patch(side, t, &pu, &pv);
        // Multiple ends move end parameters 0.00001 into the patch.
        ExpectNear(crv_at(s.crv, t), qua_at(patch.qua, pu, pv), 2e-4f);
      }
    }
  }
}

TEST_F(SplNet, ReversedSideOfAUniformFreeNetStartsAtTheFarCorner) {
  std::mt19937 rng(47);
  const int np = 3, mp = 2;
  NetPatch p(np, mp, random_points(rng, (np + 1) * (mp + 1)));
  SideCurve s;
  int side = 2;
  spl_get_qua_bdy(&p.qua, &side, &s.crv);
  // Reversal maps v to mp - v. For mp = 2 the knots -2 to 4 map onto themselves in opposite order,
  // so the sorted list is unchanged.
  for (int k = 0; k < mp + 5; ++k) EXPECT_EQ(s.u[k], k - 2.0f);
  ExpectNear(crv_at(s.crv, 0.0f), qua_at(p.qua, np, mp), 1e-5f);
}

TEST_F(SplNet, TriangleSidesAreTheBezierCurvesOfTheSides) {
  std::mt19937 rng(53);
  std::vector<GeoPoint> ctl = random_points(rng, 10, 2.0f);
  Spl_tri tri = {ctl.data(), 1.0f / 3};
  struct Case {
    int side;
    float u0, v0, du, dv;  // the patch at curve parameter t is (u0 + t du, v0 + t dv)
    float step;
  };
  // The curve parameter runs from 0 to 3 over each side, hence the thirds in du and dv. Side 1 at
  // t = 1.5 is the patch point (0.5, 0.5). Side 0 is expected to have step 1, three times the
  // triangle's 1/3, and the other two keep 1/3.
  const Case cases[] = {
      {0, 0, 0, 0, 1.f / 3, 1.0f},
      {1, 0, 1, 1.f / 3, -1.f / 3, 1.f / 3},
      {2, 1, 0, -1.f / 3, 0, 1.f / 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    SideCurve s;
    spl_get_tri_bdy(&tri, &c.side, &s.crv);
    EXPECT_EQ(s.crv.bound_cond, MULTIPLE_END_NET);
    EXPECT_EQ(s.crv.n, 3);
    // Doubled knots at each end with one span between them: four control points over the range [0,
    // 3].
    EXPECT_EQ(std::vector<float>(s.u.begin(), s.u.begin() + 4), (std::vector<float>{0, 0, 3, 3}));
    EXPECT_FLOAT_EQ(s.crv.step_size, c.step);
    for (float t : {0.0f, 0.7f, 1.5f, 2.2f, 3.0f})
      ExpectNear(crv_at(s.crv, t), tri_at(ctl.data(), c.u0 + t * c.du, c.v0 + t * c.dv), 1e-5f);
  }
}

TEST_F(SplNet, OtherSideNumbersLeaveTheCurveUnchanged) {
  std::mt19937 rng(59);
  Patch patch(FREE_END_NET, 4, 4, rng);
  std::vector<GeoPoint> ctl = random_points(rng, 10);
  Spl_tri tri = {ctl.data(), 0.5f};
  for (int side : {-1, 3, 4, 100}) {
    SideCurve s;
    // Side 3 is the fourth side of a patch but no side of a triangle, so it is tried on the
    // triangle only. The other numbers are out of range for both.
    if (side != 3) spl_get_qua_bdy(&patch.qua, &side, &s.crv);
    spl_get_tri_bdy(&tri, &side, &s.crv);
    // All four checks look for the markers set by SideCurve, so a partial write to the count,
    // step, knots or points would fail here.
    EXPECT_EQ(s.crv.n, -1);
    EXPECT_EQ(s.crv.step_size, -1.0f);
    EXPECT_EQ(s.u[0], 99.0f);
    ExpectNear(s.p[0], {99, 99, 99}, 0.0f);
  }
}

}  // namespace
