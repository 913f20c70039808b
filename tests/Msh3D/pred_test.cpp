// Intersection predicates of the mesher, beside the geometry kernel's
// functions of the same names (both linked into this test).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Geo/geo.h"
#include "msh3d_fixture.h"

namespace {

using kt::Msh3DState;
using Msh3DPredicates = Msh3DState;

TEST_F(Msh3DPredicates, GeoNormThresholdFollowsVersion) {
  for (int version : {0, 1}) {
    msh3d::vomex_version = version;
    double v[3] = {5e-8, 0, 0};
    double len = msh3d::GeoNorm(v);
    EXPECT_DOUBLE_EQ(len, 5e-8);
    EXPECT_DOUBLE_EQ(v[0], version == 0 ? 5e-8 : 1.0) << "version " << version;
  }
  // The kernel's function keeps its own fixed bound whatever the version.
  msh3d::vomex_version = 1;
  double w[3] = {5e-8, 0, 0};
  ::GeoNorm(w);
  EXPECT_DOUBLE_EQ(w[0], 5e-8);
  double u[3] = {3, 0, 4};
  EXPECT_DOUBLE_EQ(msh3d::GeoNorm(u), 5.0);
  EXPECT_DOUBLE_EQ(u[2], 0.8);
}

TEST_F(Msh3DPredicates, SegmentAgainstTriangle) {
  const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0}, n[3] = {0, 0, 1};
  msh3d::tol_inters = 1e-3;
  struct Case {
    const char* what;
    double u[3], v[3];
    int want;
  } cases[] = {
      {"crosses the inside", {0.2, 0.2, -1}, {0.2, 0.2, 1}, 0},
      {"one end in the plane, other beyond", {0.2, 0.2, 0}, {0.2, 0.2, 1}, 1},
      {"passes outside", {2, 2, -1}, {2, 2, 1}, 1},
      {"through a node", {0, 0, -1}, {0, 0, 1}, 1},
      {"in plane, end inside", {0.2, 0.2, 0}, {2, 2, 0}, 0},
      {"in plane, end at a node within tolerance", {0.0005, 0.0005, 0}, {-1, -1, 0}, 1},
      {"in plane across two edges", {-0.5, 0.3, 0}, {0.8, -0.2, 0}, 0},
      {"in plane, collinear with an edge", {-1, 0, 0}, {2, 0, 0}, 1},
  };
  for (const Case& t : cases)
    EXPECT_EQ(msh3d::GeoTriSegIntersect(n, a, b, c, t.u, t.v), t.want) << t.what;
}

TEST_F(Msh3DPredicates, SegmentsAndTrianglePairs) {
  msh3d::tol_inters = 1e-3;
  double p[3];
  const double o[3] = {0, 0, 0}, x[3] = {2, 0, 0}, y0[3] = {1, -1, 0}, y1[3] = {1, 1, 0};
  EXPECT_EQ(msh3d::GeoSegSegIntersect(o, x, y0, y1, p), 1);
  EXPECT_NEAR(p[0], 1.0, 1e-12);
  const double x2[3] = {1, 0, 0}, x3[3] = {3, 0, 0};
  EXPECT_EQ(msh3d::GeoSegSegIntersect(o, x, x2, x3, p), 0) << "collinear overlap counts as parallel";
  const double z0[3] = {3, -1, 0}, z1[3] = {3, 1, 0};
  EXPECT_EQ(msh3d::GeoSegSegIntersect(o, x, z0, z1, p), 0) << "beyond the first segment";

  const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
  double n1[3];
  msh3d::GeoCrossNorm(a, b, c, n1);
  // Sharing the edge a-b, folded up.
  const double d[3] = {0.5, -0.5, 0.7};
  double n2[3];
  msh3d::GeoCrossNorm(b, a, d, n2);
  EXPECT_EQ(msh3d::GeoTriIntersect(n1, a, b, c, 0, 0, 0, n2, b, a, d, 0, 0, 0), 1);
  // Sharing only the node c.
  const double e[3] = {-1, 2, 1}, f[3] = {-1, 2, -1};
  double n3[3];
  msh3d::GeoCrossNorm(c, e, f, n3);
  EXPECT_EQ(msh3d::GeoTriIntersect(n1, a, b, c, 0, 0, 0, n3, c, e, f, 0, 0, 0), 1);
  // Piercing: an edge of the second goes through the first's inside.
  const double g[3] = {0.2, 0.2, -1}, h[3] = {0.2, 0.2, 1}, k[3] = {3, 3, 0};
  double n4[3];
  msh3d::GeoCrossNorm(g, h, k, n4);
  EXPECT_EQ(msh3d::GeoTriIntersect(n1, a, b, c, 0, 0, 0, n4, g, h, k, 0, 0, 0), 0);
  EXPECT_EQ(Msh3DTmp7(n1, a, b, c, 0, 0, 0, n4, g, h, k, 0, 0, 0), 0);
  EXPECT_EQ(msh3d::GeoTriIntersect(n1, a, b, c, 1, 1, 1, n4, g, h, k, 1, 1, 1), 1)
      << "every edge exempted";
}

// The segment and triangle tests as first written: every normal, direction
// and distance computed where it is used. The mesher's tests share
// directions, distances and inside answers between segments and ask the
// cheap node test first; their answers must be these.
namespace plain {

void sub(const double a[3], const double b[3], double o[3]) {
  for (int k = 0; k < 3; ++k) o[k] = a[k] - b[k];
}
void cross(const double a[3], const double b[3], double o[3]) {
  o[0] = a[1] * b[2] - a[2] * b[1];
  o[1] = a[2] * b[0] - a[0] * b[2];
  o[2] = a[0] * b[1] - a[1] * b[0];
}
double dot(const double u[3], const double v[3]) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }
bool at_node(const double h[3], const double a[3], const double b[3], const double c[3]) {
  const double t = msh3d::tol_inters;
  for (const double* k : {a, b, c})
    if (std::fabs(h[0] - k[0]) < t && std::fabs(h[1] - k[1]) < t && std::fabs(h[2] - k[2]) < t)
      return true;
  return false;
}
int seg_seg(const double p1[3], const double q1[3], const double p2[3], const double q2[3],
            double p[3]) {
  double w1[3], w2[3], c[3], d[3], t1[3];
  sub(q1, p1, w1);
  sub(q2, p2, w2);
  double l1 = msh3d::GeoNorm(w1);
  double l2 = msh3d::GeoNorm(w2);
  cross(w1, w2, c);
  double cc = dot(c, c);
  if (cc < msh3d::tol_inters) return 0;
  sub(p2, p1, d);
  cross(w1, c, t1);
  double t = dot(d, t1) / cc;
  if (t < 0.0 || t > l2) return 0;
  cross(w2, c, t1);
  double s = dot(d, t1) / cc;
  if (s < 0.0 || s > l1) return 0;
  for (int k = 0; k < 3; ++k) p[k] = p1[k] + s * w1[k];
  return 1;
}
int tri_seg(const double n[3], const double a[3], const double b[3], const double c[3],
            const double u[3], const double v[3]) {
  const double tol = msh3d::tol_inters;
  double D = -dot(n, a);
  double su = dot(n, u) + D;
  double sv = dot(n, v) + D;
  double t[3];
  auto inside = [&](const double h[3], double bound, bool strict) {
    double d0 = dot(n, msh3d::GeoCrossNorm(h, a, b, t));
    double d1 = dot(n, msh3d::GeoCrossNorm(h, b, c, t));
    double d2 = dot(n, msh3d::GeoCrossNorm(h, c, a, t));
    if (strict) return d0 > bound && d1 > bound && d2 > bound;
    return d0 >= bound && d1 >= bound && d2 >= bound;
  };
  bool crosses = false;
  if (std::fabs(su) < tol && std::fabs(sv) < tol) {
    if (inside(u, 0.0, true) && !at_node(u, a, b, c)) crosses = true;
    else if (inside(v, 0.0, true) && !at_node(v, a, b, c)) crosses = true;
    else {
      const double* ends[3][2] = {{a, b}, {b, c}, {c, a}};
      for (auto& e : ends) {
        double h[3];
        if (seg_seg(e[0], e[1], u, v, h) && !at_node(h, a, b, c)) {
          crosses = true;
          break;
        }
      }
    }
  } else if (su * sv < 0.0) {
    double h[3];
    double f = su / (su - sv);
    for (int k = 0; k < 3; ++k) h[k] = u[k] + f * (v[k] - u[k]);
    if (inside(h, -tol, false) && !at_node(h, a, b, c)) crosses = true;
  }
  return crosses ? 0 : 1;
}
int tri_tri(const double n1[3], const double a[3], const double b[3], const double c[3],
            const double n2[3], const double u[3], const double v[3], const double w[3]) {
  return tri_seg(n1, a, b, c, u, v) && tri_seg(n1, a, b, c, v, w) && tri_seg(n1, a, b, c, w, u) &&
                 tri_seg(n2, u, v, w, a, b) && tri_seg(n2, u, v, w, b, c) &&
                 tri_seg(n2, u, v, w, c, a)
             ? 1
             : 0;
}

}  // namespace plain

TEST_F(Msh3DPredicates, SharedWorkGivesThePlainAnswers) {
  // Nodes on a coarse lattice, some nudged off it: shared nodes and edges,
  // coplanar pairs, touching and piercing pairs all come up often.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> cell(0, 2);
  std::uniform_int_distribution<int> coin(0, 3);
  std::uniform_real_distribution<double> nudge(-1e-4, 1e-4);
  double scale = 1.0;
  auto point = [&](double p[3]) {
    for (int k = 0; k < 3; ++k)
      p[k] = scale * (0.5 * cell(rng) + (coin(rng) == 0 ? nudge(rng) : 0.0));
  };
  int crossing = 0, total = 0, coplanar = 0;
  // The small scale brings normals under GeoNorm's thresholds.
  for (double sc : {1.0, 1e-5})
  for (int version : {0, 1})
    for (double tol : {1e-3, 5e-5, 0.2}) {
      scale = sc;
      msh3d::vomex_version = version;
      msh3d::tol_inters = tol * sc;
      for (int i = 0; i < 10000; ++i) {
        double P[6][3];
        for (auto& p : P) point(p);
        // Often make the second triangle share an edge or a node with the first.
        int share = coin(rng);
        if (share >= 1) std::memcpy(P[3], P[1], sizeof P[3]);
        if (share >= 2) std::memcpy(P[4], P[0], sizeof P[4]);
        if (share == 3) P[5][2] = P[0][2];  // often in the first's plane too
        double n1[3], n2[3];
        msh3d::GeoCrossNorm(P[0], P[1], P[2], n1);
        msh3d::GeoCrossNorm(P[3], P[4], P[5], n2);
        const double *a = P[0], *b = P[1], *c = P[2], *u = P[3], *v = P[4], *w = P[5];
        int want = plain::tri_tri(n1, a, b, c, n2, u, v, w);
        const double D1 = -msh3d::GeoDot(n1, a), D2 = -msh3d::GeoDot(n2, u);
        const double du[3] = {msh3d::GeoDot(n1, u) + D1, msh3d::GeoDot(n1, v) + D1,
                              msh3d::GeoDot(n1, w) + D1};
        const double da[3] = {msh3d::GeoDot(n2, a) + D2, msh3d::GeoDot(n2, b) + D2,
                              msh3d::GeoDot(n2, c) + D2};
        ASSERT_EQ(msh3d::GeoTriIntersectDist(n1, a, b, c, n2, u, v, w, du, da), want)
            << "scale " << sc << " version " << version << " tol " << tol << " pair " << i;
        ASSERT_EQ(msh3d::GeoTriIntersect(n1, a, b, c, 0, 0, 0, n2, u, v, w, 0, 0, 0), want);
        ASSERT_EQ(msh3d::GeoTriSegIntersect(n1, a, b, c, u, v), plain::tri_seg(n1, a, b, c, u, v));
        ASSERT_EQ(msh3d::GeoTriSegIntersect(n2, u, v, w, c, a), plain::tri_seg(n2, u, v, w, c, a));
        double h1[3] = {0, 0, 0}, h2[3] = {0, 0, 0};
        int s1 = msh3d::GeoSegSegIntersect(a, b, u, w, h1);
        ASSERT_EQ(s1, plain::seg_seg(a, b, u, w, h2));
        if (s1) {
          ASSERT_EQ(std::memcmp(h1, h2, sizeof h1), 0);
        }
        crossing += want == 0;
        coplanar += std::fabs(du[0]) < tol * sc && std::fabs(du[1]) < tol * sc;
        ++total;
      }
    }
  // The draw must reach every branch: some pairs cross, many do not, many
  // segments lie in the other triangle's plane.
  EXPECT_GT(crossing, total / 20);
  EXPECT_LT(crossing, total - total / 20);
  EXPECT_GT(coplanar, total / 10);
}

// Segments piercing a tilted triangle's plane ever closer to an edge's
// line, inside and outside, between its nodes and beyond them: the inside
// test's sign decisions near zero must be those of the normalised products.
TEST_F(Msh3DPredicates, PiercingsNearAnEdgeLineGiveThePlainAnswers) {
  const double a[3] = {0.1, 0.2, 0.3}, b[3] = {1.3, 0.7, 0.1}, c[3] = {0.4, 1.1, 0.9};
  double n[3];
  msh3d::GeoCrossNorm(a, b, c, n);
  // In-plane direction across the edge a-b, towards c's side.
  double e[3], m[3];
  for (int k = 0; k < 3; ++k) e[k] = b[k] - a[k];
  plain::cross(n, e, m);
  double ml = std::sqrt(plain::dot(m, m));
  for (double& x : m) x /= ml;
  int crossing = 0, total = 0;
  for (int version : {0, 1})
    for (double tol : {0.0, 1e-3, 0.2})
      for (double along : {-0.5, 0.0, 0.3, 1.0, 1.7})
        for (int p = 1; p <= 18; ++p)
          for (double side : {-1.0, 1.0}) {
            msh3d::vomex_version = version;
            msh3d::tol_inters = tol;
            double h[3], u[3], v[3];
            for (int k = 0; k < 3; ++k) {
              h[k] = a[k] + along * e[k] + side * std::pow(10.0, -p) * m[k];
              u[k] = h[k] - 0.3 * n[k] + 0.01 * m[k];
              v[k] = h[k] + 0.3 * n[k] - 0.01 * m[k];
            }
            int got = msh3d::GeoTriSegIntersect(n, a, b, c, u, v);
            ASSERT_EQ(got, plain::tri_seg(n, a, b, c, u, v))
                << "version " << version << " tol " << tol << " along " << along << " 1e-" << p
                << " side " << side;
            crossing += got == 0;
            ++total;
          }
  EXPECT_GT(crossing, 0);
  EXPECT_LT(crossing, total);
}

// Segments through a triangle's plane, each after another whose point lay
// elsewhere: the edge a point lay outside of is asked first for the next
// point, which must not change an answer, whichever edge or edges (or none)
// the next point lies outside of.
TEST_F(Msh3DPredicates, PiercingsAfterOthersOutsideAnyEdgeGiveThePlainAnswers) {
  const double a[3] = {0.1, 0.2, 0.3}, b[3] = {1.3, 0.7, 0.1}, c[3] = {0.4, 1.1, 0.9};
  double n[3];
  msh3d::GeoCrossNorm(a, b, c, n);
  // Where the segment meets the plane, by weights of a, b and c: outside
  // the edge opposite the negative weight, inside, or near a node.
  struct Where {
    const char* what;
    double w[3];
    int want;  // 0 crosses, 1 does not
  } where[] = {
      {"outside a-b", {0.6, 0.6, -0.2}, 1},
      {"outside b-c", {-0.2, 0.6, 0.6}, 1},
      {"outside c-a", {0.6, -0.2, 0.6}, 1},
      {"beyond a", {1.4, -0.2, -0.2}, 1},
      {"beyond b", {-0.2, 1.4, -0.2}, 1},
      {"beyond c", {-0.2, -0.2, 1.4}, 1},
      {"inside", {0.3, 0.3, 0.4}, 0},
      {"just inside c-a", {0.5, 1e-4, 0.5 - 1e-4}, 0},
      {"at b", {0.0, 1.0, 0.0}, 1},
  };
  msh3d::tol_inters = 1e-3;
  for (int version : {0, 1}) {
    msh3d::vomex_version = version;
    for (const Where& first : where)
      for (const Where& then : where) {
        double uv[2][2][3];
        const Where* both[2] = {&first, &then};
        for (int i = 0; i < 2; ++i)
          for (int k = 0; k < 3; ++k) {
            const double h = both[i]->w[0] * a[k] + both[i]->w[1] * b[k] + both[i]->w[2] * c[k];
            uv[i][0][k] = h - 0.4 * n[k];
            uv[i][1][k] = h + 0.3 * n[k];
          }
        SCOPED_TRACE(std::string(first.what) + ", then " + then.what + ", version " +
                     std::to_string(version));
        ASSERT_EQ(msh3d::GeoTriSegIntersect(n, a, b, c, uv[0][0], uv[0][1]), first.want);
        ASSERT_EQ(msh3d::GeoTriSegIntersect(n, a, b, c, uv[1][0], uv[1][1]), then.want);
        ASSERT_EQ(then.want, plain::tri_seg(n, a, b, c, uv[1][0], uv[1][1]));
      }
  }
}

// Segments in a triangle's plane starting at one of its nodes, as at a node
// two faces share: the edge leaving that node is not put through the
// segment-segment test, which must not change an answer, nor where the
// directions are unnormalised or not finite.
TEST_F(Msh3DPredicates, SegmentsFromATriangleNodeGiveThePlainAnswers) {
  const double big = 1.5e308, nz = -0.0;
  struct Case {
    const char* what;
    int version;
    double tol;
    double a[3], b[3], c[3], v[3];
    int want;  // -1: whatever the plain test says
  } cases[] = {
      {"leaving outside", 1, 1e-3, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, -0.5, 0}, 1},
      {"ending inside", 1, 1e-3, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.3, 0.3, 0}, 0},
      {"through the opposite edge", 1, 1e-3, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 2, 0}, 0},
      {"along the leaving edge", 1, 1e-3, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, 0, 0}, 1},
      {"along the arriving edge", 1, 1e-3, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0.5, 0}, 1},
      {"the leaving edge itself", 1, 1e-3, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1},
      {"away from the triangle", 1, 1e-3, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, -1, 0}, 1},
      {"negative zeros", 1, 1e-3, {nz, nz, nz}, {1, 0, 0}, {0, 1, 0}, {2, 2, 0}, 0},
      {"tiny, unnormalised", 0, 1e-12, {0, 0, 0}, {1e-8, 0, 0}, {0, 1e-8, 0}, {2e-8, 2e-8, 0}, -1},
      {"tiny, leaving outside", 0, 1e-12, {0, 0, 0}, {1e-8, 0, 0}, {0, 1e-8, 0}, {5e-9, -5e-9, 0}, -1},
      {"leaving edge overflows", 1, 1e-3, {-big, 0, 0}, {big, 0, 0}, {0, 1, 0}, {-big, -1, 0}, -1},
      {"segment overflows", 1, 1e-3, {-big, 0, 0}, {0, 0, 0}, {0, 1, 0}, {big, -1, 0}, -1},
  };
  const double n[3] = {0, 0, 1};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    msh3d::vomex_version = t.version;
    msh3d::tol_inters = t.tol;
    const int want = plain::tri_seg(n, t.a, t.b, t.c, t.a, t.v);
    if (t.want >= 0) {
      EXPECT_EQ(want, t.want);
    }
    EXPECT_EQ(msh3d::GeoTriSegIntersect(n, t.a, t.b, t.c, t.a, t.v), want);
    // The same segment as an edge of a second triangle in the plane.
    const double w[3] = {t.v[0], t.v[1] + 1e-3 * t.tol, 0};
    double n2[3];
    msh3d::GeoCrossNorm(t.a, t.v, w, n2);
    const int pair = plain::tri_tri(n, t.a, t.b, t.c, n2, t.a, t.v, w);
    const double D = -msh3d::GeoDot(n, t.a), D2 = -msh3d::GeoDot(n2, t.a);
    const double du[3] = {msh3d::GeoDot(n, t.a) + D, msh3d::GeoDot(n, t.v) + D,
                          msh3d::GeoDot(n, w) + D};
    const double da[3] = {msh3d::GeoDot(n2, t.a) + D2, msh3d::GeoDot(n2, t.b) + D2,
                          msh3d::GeoDot(n2, t.c) + D2};
    EXPECT_EQ(msh3d::GeoTriIntersectDist(n, t.a, t.b, t.c, n2, t.a, t.v, w, du, da), pair);
  }
}

// Segments in a tilted triangle's plane (or lifted off it within and past
// the tolerance) that share a node with it, either end: the edges that meet
// the segment at that node are not put through the segment-segment test
// when rounding bounds show its point would be taken for the node. Fans of
// directions close in on each edge's line (from 10^-1 to 10^-15 radians),
// and the tolerances include 0 and ones too small for the bound, where the
// test must run and its rounding decides.
TEST_F(Msh3DPredicates, SegmentsMeetingEdgesAtASharedNodeGiveThePlainAnswers) {
  const double a[3] = {0.13, 0.27, 0.31}, b[3] = {1.37, 0.71, 0.11}, c[3] = {0.41, 1.13, 0.93};
  const double* P[3] = {a, b, c};
  double n[3];
  msh3d::GeoCrossNorm(a, b, c, n);
  int crossing = 0, total = 0;
  for (int version : {0, 1})
    for (double tol : {0.0, 1e-20, 1e-12, 1e-6, 1e-3, 0.2})
      for (int at = 0; at < 3; ++at)
        for (int to = 0; to < 3; ++to) {
          if (to == at) continue;
          // Directions from the node about the edge towards node `to`,
          // turned in the plane either way, at lengths short of, at and
          // past that edge's, lifted off the plane by parts of the tolerance.
          const double* X = P[at];
          double e[3], m[3];
          for (int k = 0; k < 3; ++k) e[k] = P[to][k] - X[k];
          plain::cross(n, e, m);
          for (int p = 1; p <= 16; ++p)
            for (double side : {-1.0, 0.0, 1.0})
              for (double reach : {0.5, 1.0, 2.5})
                for (double lift : {0.0, 0.5, 2.0})
                  for (int end : {0, 1}) {
                    if (side == 0.0 && p > 1) continue;
                    msh3d::vomex_version = version;
                    msh3d::tol_inters = tol;
                    double far[3];
                    const double turn = side * std::pow(10.0, -p);
                    for (int k = 0; k < 3; ++k)
                      far[k] = X[k] + reach * (e[k] + turn * m[k]) + lift * tol * n[k];
                    const double* u = end == 0 ? X : far;
                    const double* v = end == 0 ? far : X;
                    const int want = plain::tri_seg(n, a, b, c, u, v);
                    ASSERT_EQ(msh3d::GeoTriSegIntersect(n, a, b, c, u, v), want)
                        << "version " << version << " tol " << tol << " node " << at
                        << " towards " << to << " turn " << turn << " reach " << reach
                        << " lift " << lift << " end " << end;
                    crossing += want == 0;
                    ++total;
                  }
        }
  EXPECT_GT(crossing, total / 20);
  EXPECT_LT(crossing, total - total / 20);
}

// Points inside, outside and on the edge lines of small triangles whose
// cross products straddle GeoNorm's bound (1e-7 for version 0, 1e-12 for
// version 1): as in-plane segment ends and as piercing points, the inside
// test's answers must be those of the normalised products, normalised or
// not.
TEST_F(Msh3DPredicates, InsideTestsAroundGeoNormsBoundGiveThePlainAnswers) {
  int crossing = 0, total = 0;
  for (int version : {0, 1})
    for (double size : {1e-8, 2.5e-7, 3.1e-7, 1e-6, 9.9e-7, 1e-5, 1.0})
      for (double tol : {1e-3, 0.0})
        for (double fx : {-0.5, 0.0, 0.2, 0.5, 1.0})
          for (double fy : {-0.25, 0.0, 0.3, 0.5, 1.0}) {
            msh3d::vomex_version = version;
            msh3d::tol_inters = tol * size;
            const double a[3] = {0.1 * size, 0.2 * size, 0.3 * size};
            const double b[3] = {1.3 * size, 0.7 * size, 0.1 * size};
            const double c[3] = {0.4 * size, 1.1 * size, 0.9 * size};
            double n[3];
            msh3d::GeoCrossNorm(a, b, c, n);
            double h[3], far[3], lo[3], hi[3];
            for (int k = 0; k < 3; ++k) {
              h[k] = a[k] + fx * (b[k] - a[k]) + fy * (c[k] - a[k]);
              far[k] = h[k] + 5.0 * (h[k] - (a[k] + b[k] + c[k]) / 3.0) + 3.0 * size;
              lo[k] = h[k] - 0.3 * size * n[k];
              hi[k] = h[k] + 0.3 * size * n[k];
            }
            // far leaves the plane: put it back in.
            const double off = msh3d::GeoDot(n, far) - msh3d::GeoDot(n, h);
            for (int k = 0; k < 3; ++k) far[k] -= off * n[k];
            for (auto [u, v] : {std::pair{h, far}, std::pair{far, h}, std::pair{lo, hi}}) {
              const int want = plain::tri_seg(n, a, b, c, u, v);
              ASSERT_EQ(msh3d::GeoTriSegIntersect(n, a, b, c, u, v), want)
                  << "version " << version << " size " << size << " tol " << tol << " at ("
                  << fx << ", " << fy << ")";
              crossing += want == 0;
              ++total;
            }
          }
  EXPECT_GT(crossing, total / 10);
  EXPECT_LT(crossing, total - total / 10);
}

// Segments whose crossing lies at an end of either segment, a few roundings
// to either side, at scales from subnormal to near overflow, crossing at
// wide and near-parallel angles: the range tests' answers (and the point)
// must be those of the plain divisions, which any way of settling a range
// test sooner has to keep. Non-finite and zero-length segments come last.
TEST_F(Msh3DPredicates, SegmentCrossingsAtTheEndsGiveThePlainAnswers) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  int found = 0, total = 0;
  auto check = [&](const double p1[3], const double q1[3], const double p2[3],
                   const double q2[3], const char* what) {
    double h1[3] = {0, 0, 0}, h2[3] = {0, 0, 0};
    const int want = plain::seg_seg(p1, q1, p2, q2, h2);
    ASSERT_EQ(msh3d::GeoSegSegIntersect(p1, q1, p2, q2, h1), want) << what;
    if (want) {
      ASSERT_EQ(std::memcmp(h1, h2, sizeof h1), 0) << what;
    }
    found += want;
    ++total;
  };
  const double steps[] = {-1e-9, -1e-14, -4e-16, -1e-16, 0.0, 1e-16, 4e-16, 1e-14, 1e-9};
  // Below GeoNorm's bound the directions stay short and, with tolerance
  // 0, the range tests meet quotients of tiny or underflowing numbers.
  for (int version : {0, 1})
    for (double tol : {1e-6, 0.0})
      for (double scale : {1e-310, 1e-305, 1e-300, 1e-70, 1e-8, 1.0, 1e150, 1e300})
        for (double sine : {0.9, 2e-3})  // the crossing angle's sine
          for (int draw = 0; draw < 8; ++draw) {
            msh3d::vomex_version = version;
            msh3d::tol_inters = tol;
            // Two unit directions at the given angle, from random axes.
            double e1[3], e2[3];
            for (int k = 0; k < 3; ++k) e1[k] = unit(rng), e2[k] = unit(rng);
            msh3d::GeoNorm(e1);
            double o = msh3d::GeoDot(e1, e2);
            for (int k = 0; k < 3; ++k) e2[k] -= o * e1[k];
            msh3d::GeoNorm(e2);
            const double cosine = std::sqrt(1.0 - sine * sine);
            double w[3], x[3];
            for (int k = 0; k < 3; ++k) {
              w[k] = cosine * e1[k] + sine * e2[k];
              x[k] = scale * (0.3 + 0.1 * unit(rng));  // where the lines cross
            }
            for (double step : steps) {
              SCOPED_TRACE("version " + std::to_string(version) + " tol " + std::to_string(tol) +
                           " scale " + std::to_string(scale) + " sine " + std::to_string(sine) +
                           " step " + std::to_string(step));
              // The crossing at the start, then the end, of the first
              // segment, then of the second.
              for (int at = 0; at < 4; ++at) {
                const double* d1 = at < 2 ? e1 : w;
                const double* d2 = at < 2 ? w : e1;
                const double back = (at % 2 == 0 ? step : -1.0 - step) * scale;
                double a[3], b[3], u[3], v[3];
                for (int k = 0; k < 3; ++k) {
                  a[k] = x[k] + back * d1[k];
                  b[k] = a[k] + scale * d1[k];
                  u[k] = x[k] - 0.5 * scale * d2[k];
                  v[k] = x[k] + 0.5 * scale * d2[k];
                }
                if (at < 2) {
                  check(a, b, u, v, "first");
                } else {
                  check(u, v, a, b, "second");
                }
              }
            }
          }
  // Named cases: non-finite, zero-length and parallel segments, tolerance 0.
  const double nan = std::nan(""), inf = HUGE_VAL;
  struct Case {
    const char* what;
    double tol;
    double p1[3], q1[3], p2[3], q2[3];
  } cases[] = {
      {"NaN end", 1e-6, {0, 0, 0}, {1, 0, 0}, {0.5, -1, 0}, {nan, 1, 0}},
      {"infinite end", 1e-6, {0, 0, 0}, {1, 0, 0}, {0.5, -1, 0}, {0.5, inf, 0}},
      {"zero length", 1e-6, {0, 0, 0}, {1, 0, 0}, {0.5, 0, 0}, {0.5, 0, 0}},
      {"parallel, tolerance 0", 0.0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
      {"crossing, tolerance 0", 0.0, {0, 0, 0}, {1, 0, 0}, {0.5, -1, 0}, {0.5, 1, 0}},
      {"beyond the ends, tolerance 0", 0.0, {0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {2, 1, 0}},
      {"tolerance NaN", nan, {0, 0, 0}, {1, 0, 0}, {0.5, -1, 0}, {0.5, 1, 0}},
      {"skew, crossing in projection", 1e-6, {0, 0, 0}, {1, 0, 0}, {0.5, -1, 3}, {0.5, 1, 3}},
      {"huge, crossing", 1e-6, {-1e308, 0, 0}, {1e308, 0, 0}, {0, -1e308, 0}, {0, 1e308, 0}},
  };
  for (const Case& t : cases) {
    msh3d::vomex_version = 1;
    msh3d::tol_inters = t.tol;
    check(t.p1, t.q1, t.p2, t.q2, t.what);
    check(t.p2, t.q2, t.p1, t.q1, t.what);
  }
  // The draw must land on both sides of the segments' ends.
  EXPECT_GT(found, total / 10);
  EXPECT_LT(found, total - total / 10);
}

// A segment with both ends within the tolerance of the triangle's plane
// counts as crossing when the closest points of its line and an edge's line
// lie within both segments, however far apart those points are: a short
// segment standing steeply across the plane, or any segment against a
// triangle whose nodes lie on a line (its normal is then zero, so every
// segment lies "in" its plane), crosses with its box well clear of the
// triangle's. A shortcut that answers "no crossing" for boxes apart must
// keep these answers. The answers are pinned, the pair test must agree.
TEST_F(Msh3DPredicates, InPlaneSegmentsWithBoxesApartCases) {
  struct Case {
    const char* what;
    double a[3], b[3], c[3], u[3], v[3];
    int want;
  } cases[] = {
      {"short, steep, beside an edge", {0, 0, 0}, {1, 0, 0}, {0, 1, 0},
       {0.5, -2, -4e-4}, {0.5, -2, 4e-4}, 0},
      {"short, steep, beside a corner", {0, 0, 0}, {1, 0, 0}, {0, 1, 0},
       {-3, -3, 4e-4}, {-3, -3, -4e-4}, 0},
      {"short, steep, past the edge's end", {0, 0, 0}, {1, 0, 0}, {0, 1, 0},
       {1.5, -2, -4e-4}, {1.5, -2, 4e-4}, 1},
      {"short, lying flat, beside an edge", {0, 0, 0}, {1, 0, 0}, {0, 1, 0},
       {0.5, -2, 0}, {0.5, -2.0008, 0}, 1},
      {"long, in the plane, beside an edge", {0, 0, 0}, {1, 0, 0}, {0, 1, 0},
       {0.5, -2, -4e-4}, {0.5, -3, 4e-4}, 1},
      {"nodes on a line, segment above it", {0, 0, 0}, {1, 0, 0}, {2, 0, 0},
       {0.5, -1, 5}, {0.5, 1, 5}, 0},
      {"nodes on a line, segment beyond its end", {0, 0, 0}, {1, 0, 0}, {2, 0, 0},
       {3, -1, 5}, {3, 1, 5}, 1},
  };
  for (int version : {0, 1})
    for (const Case& t : cases) {
      SCOPED_TRACE(t.what);
      msh3d::vomex_version = version;
      msh3d::tol_inters = 1e-3;
      double n[3];
      msh3d::GeoCrossNorm(t.a, t.b, t.c, n);
      EXPECT_EQ(plain::tri_seg(n, t.a, t.b, t.c, t.u, t.v), t.want);
      EXPECT_EQ(msh3d::GeoTriSegIntersect(n, t.a, t.b, t.c, t.u, t.v), t.want);
      // The segment as an edge of a second triangle standing on it.
      double w[3] = {t.u[0], t.u[1], t.u[2] + 1.0};
      double n2[3];
      msh3d::GeoCrossNorm(t.u, t.v, w, n2);
      const int pair = plain::tri_tri(n, t.a, t.b, t.c, n2, t.u, t.v, w);
      EXPECT_EQ(msh3d::GeoTriIntersect(n, t.a, t.b, t.c, 0, 0, 0, n2, t.u, t.v, w, 0, 0, 0),
                pair);
      const double D = -msh3d::GeoDot(n, t.a), D2 = -msh3d::GeoDot(n2, t.u);
      const double du[3] = {msh3d::GeoDot(n, t.u) + D, msh3d::GeoDot(n, t.v) + D,
                            msh3d::GeoDot(n, w) + D};
      const double da[3] = {msh3d::GeoDot(n2, t.a) + D2, msh3d::GeoDot(n2, t.b) + D2,
                            msh3d::GeoDot(n2, t.c) + D2};
      EXPECT_EQ(msh3d::GeoTriIntersectDist(n, t.a, t.b, t.c, n2, t.u, t.v, w, du, da), pair);
      if (t.want == 0) {
        EXPECT_EQ(pair, 0);
      }
    }
}

// Named cases of a segment sharing a node with the triangle, the plain
// answers pinned where they are certain.
TEST_F(Msh3DPredicates, SharedNodeSegmentCases) {
  const double nan = std::nan(""), big = 1e300;
  struct Case {
    const char* what;
    int version;
    double tol;
    double u[3], v[3];
    int want;  // -1: whatever the plain test says
  } cases[] = {
      {"an edge, forwards", 1, 1e-3, {0, 0, 0}, {1, 0, 0}, 1},
      {"an edge, backwards", 1, 1e-3, {1, 0, 0}, {0, 0, 0}, 1},
      {"the closing edge, backwards", 1, 1e-3, {0, 0, 0}, {0, 1, 0}, 1},
      {"ending at a node from outside", 1, 1e-3, {-1, -0.5, 0}, {0, 0, 0}, 1},
      {"ending at a node from across", 1, 1e-3, {2, 2, 0}, {0, 0, 0}, 0},
      {"ending at a node along its edge", 1, 1e-3, {3, 0, 0}, {1, 0, 0}, 1},
      {"leaving a node along the arriving edge", 1, 1e-3, {1, 0, 0}, {-1, 0, 0}, 1},
      {"leaving a node past the inside", 1, 1e-3, {1, 0, 0}, {-1, 1, 0}, 0},
      {"nearly along an edge, within the parallel test", 1, 1e-3, {2, 1e-5, 0}, {1, 0, 0}, -1},
      {"nearly along an edge, past the parallel test", 1, 1e-3, {2, 0.05, 0}, {1, 0, 0}, 1},
      {"zero tolerance", 1, 0.0, {2, 2, 0}, {1, 0, 0}, -1},
      {"tolerance under the bound", 1, 1e-20, {2, -0.3, 0}, {1, 0, 0}, -1},
      {"unnormalised, version 0", 0, 1e-3, {2e-8, -1e-8, 0}, {1, 0, 0}, -1},
      {"far end not a number", 1, 1e-3, {nan, 0.5, 0}, {1, 0, 0}, -1},
      {"far end huge", 1, 1e-3, {big, -big, 0}, {1, 0, 0}, -1},
      // A short steep segment leaving a node, just outside the triangle:
      // the segment-segment test takes the closest points of two lines, so
      // one heading a hair towards the far edge is found crossing it at
      // its middle; heading a hair away, or lying flat, it is not.
      {"steep stub at a node, a hair towards the far edge", 1, 1e-3, {0, 0, 0},
       {1e-3, -0.999e-3, 9e-4}, 0},
      {"steep stub at a node, a hair away from the far edge", 1, 1e-3, {0, 0, 0},
       {1e-3, -1.001e-3, 9e-4}, 1},
      {"flat stub at a node, a hair towards the far edge", 1, 1e-3, {0, 0, 0},
       {1e-3, -0.999e-3, 0}, 1},
      {"steep stub at a node, version 0", 0, 1e-3, {0, 0, 0}, {1e-3, -0.999e-3, 9e-4}, 0},
      {"steep stub at a node, a tighter tolerance", 1, 1e-6, {0, 0, 0},
       {1e-6, -0.999999e-6, 9e-7}, -1},
      // Leaving a node between its edges, to just short of or just past
      // the far edge next to its end: only the far edge's inside test
      // tells them apart (the crossing is at the end, a node).
      {"from a node to just short of the far edge's end", 1, 1e-3, {0, 0, 0},
       {0.99, 0.005, 0}, 0},
      {"from a node to just past the far edge's end", 1, 1e-3, {0, 0, 0},
       {1.002, 0.0005, 0}, 1},
      {"from a node to just past the far edge's other end", 1, 1e-3, {0, 0, 0},
       {0.0005, 1.002, 0}, 1},
  };
  const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0}, n[3] = {0, 0, 1};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    msh3d::vomex_version = t.version;
    msh3d::tol_inters = t.tol;
    const int want = plain::tri_seg(n, a, b, c, t.u, t.v);
    if (t.want >= 0) {
      EXPECT_EQ(want, t.want);
    }
    EXPECT_EQ(msh3d::GeoTriSegIntersect(n, a, b, c, t.u, t.v), want);
    EXPECT_EQ(msh3d::GeoTriSegIntersect(n, a, b, c, t.v, t.u), plain::tri_seg(n, a, b, c, t.v, t.u));
  }
}

// The segment test in the plane and the pair test (the segment as an edge
// of a second triangle standing on it, so that the ends' node answers are
// shared between segments) against the plain tests, both ways round.
void expect_in_plane_plain(const double a[3], const double b[3], const double c[3],
                           const double u[3], const double v[3], const std::string& what) {
  SCOPED_TRACE(what);
  double n[3];
  msh3d::GeoCrossNorm(a, b, c, n);
  EXPECT_EQ(msh3d::GeoTriSegIntersect(n, a, b, c, u, v), plain::tri_seg(n, a, b, c, u, v));
  EXPECT_EQ(msh3d::GeoTriSegIntersect(n, a, b, c, v, u), plain::tri_seg(n, a, b, c, v, u));
  const double w[3] = {u[0] + 0.25, u[1] - 0.5, u[2] + 1.0};
  double n2[3];
  msh3d::GeoCrossNorm(u, v, w, n2);
  const double D = -msh3d::GeoDot(n, a), D2 = -msh3d::GeoDot(n2, u);
  const double du[3] = {msh3d::GeoDot(n, u) + D, msh3d::GeoDot(n, v) + D,
                        msh3d::GeoDot(n, w) + D};
  const double da[3] = {msh3d::GeoDot(n2, a) + D2, msh3d::GeoDot(n2, b) + D2,
                        msh3d::GeoDot(n2, c) + D2};
  EXPECT_EQ(msh3d::GeoTriIntersectDist(n, a, b, c, n2, u, v, w, du, da),
            plain::tri_tri(n, a, b, c, n2, u, v, w));
}

// In-plane segments whose ends have a node's coordinates where the node test
// and the coordinates could tell different stories: triangles with two
// nodes the same or within the tolerance of each other (an end lies at the
// first and equals the second), ends near a node without equalling it,
// infinite coordinates equal to a node's, tolerances 0, negative and NaN,
// and each edge of the triangle as the segment, either way round.
TEST_F(Msh3DPredicates, InPlaneSegmentsAtNodesGiveThePlainAnswers) {
  const double inf = HUGE_VAL, nan = std::nan("");
  struct Case {
    const char* what;
    double tol;
    double a[3], b[3], c[3], u[3], v[3];
  } cases[] = {
      {"edge a-b", 1e-3, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}},
      {"edge b-c", 1e-3, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
      {"edge c-a", 1e-3, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 0}},
      {"from a node across", 1e-3, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {2, 2, 0}},
      {"from a node away", 1e-3, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, -1, 0}},
      {"near a node, not equal", 1e-3, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5e-4, 0, 0}, {-1, 1, 0}},
      {"near one node, equal to the next", 1e-3, {0, 0, 0}, {5e-4, 0, 0}, {0, 1, 0},
       {5e-4, 0, 0}, {2, 2, 0}},
      {"near one node, equal to the next, outwards", 1e-3, {0, 0, 0}, {5e-4, 0, 0}, {0, 1, 0},
       {5e-4, 0, 0}, {1, -1, 0}},
      {"equal to the first, near the next", 1e-3, {0, 0, 0}, {5e-4, 0, 0}, {0, 1, 0},
       {0, 0, 0}, {0.5, 0.5, 0}},
      {"two nodes the same, from them", 1e-3, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0},
       {0.5, 0.5, 0}},
      {"two nodes the same, the edge between", 1e-3, {0, 0, 0}, {0, 0, 0}, {1, 0, 0},
       {0, 0, 0}, {1, 0, 0}},
      {"two nodes the same, the segment between them", 1e-3, {1, 0, 0}, {0, 1, 0}, {1, 0, 0},
       {1, 0, 0}, {1, 0, 0}},
      {"all three nodes the same", 1e-3, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 0}},
      {"all three nodes the same, a segment of no length at them", 1e-3, {0, 0, 0}, {0, 0, 0},
       {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"tolerance 0, an edge", 0.0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}},
      {"tolerance 0, from a node across", 0.0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0},
       {2, 2, 0}},
      {"negative tolerance, an edge", -1e-3, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0},
       {0, 1, 0}},
      {"tolerance NaN, an edge", nan, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 0}},
      {"infinite node, the edge to it", 1e-3, {inf, 0, 0}, {1, 0, 0}, {0, 1, 0}, {inf, 0, 0},
       {1, 0, 0}},
      {"infinite node, from it", 1e-3, {inf, 0, 0}, {1, 0, 0}, {0, 1, 0}, {inf, 0, 0},
       {0, 0.5, 0}},
      {"a node not a number, the edge from it", 1e-3, {0, 0, nan}, {1, 0, 0}, {0, 1, 0},
       {0, 0, nan}, {1, 0, 0}},
  };
  for (int version : {0, 1})
    for (const Case& t : cases) {
      msh3d::vomex_version = version;
      msh3d::tol_inters = t.tol;
      expect_in_plane_plain(t.a, t.b, t.c, t.u, t.v,
                            std::string(t.what) + ", version " + std::to_string(version));
    }
}

// In-plane segments whose ends are the triangle's own nodes (the same
// records, not copies): an end that is a node it lies at equals it, and
// an end that is a node it does not lie at (infinite or NaN coordinates,
// a tolerance of 0, negative, NaN) must not be taken for one. Every ordered
// pair of nodes, and each node with a point past the far edge, either way.
TEST_F(Msh3DPredicates, InPlaneSegmentsFromTheNodesThemselvesGiveThePlainAnswers) {
  const double inf = HUGE_VAL, nan = std::nan("");
  struct Case {
    const char* what;
    double a[3], b[3], c[3];
  } cases[] = {
      {"a plain triangle", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
      {"two nodes the same", {0, 0, 0}, {0, 0, 0}, {0, 1, 0}},
      {"two nodes within the tolerance", {0, 0, 0}, {5e-4, 0, 0}, {0, 1, 0}},
      {"an infinite node", {inf, 0, 0}, {1, 0, 0}, {0, 1, 0}},
      {"two infinite nodes the same", {0, inf, 0}, {1, 0, 0}, {0, inf, 0}},
      {"a node not a number", {0, 0, nan}, {1, 0, 0}, {0, 1, 0}},
  };
  for (int version : {0, 1})
    for (double tol : {1e-3, 0.0, -1e-3, nan, inf})
      for (const Case& t : cases) {
        msh3d::vomex_version = version;
        msh3d::tol_inters = tol;
        const double* P[3] = {t.a, t.b, t.c};
        const double far[3] = {2, 2, 0};
        const std::string what = std::string(t.what) + ", tol " + std::to_string(tol) +
                                 ", version " + std::to_string(version);
        for (int i = 0; i < 3; ++i) {
          for (int j = 0; j < 3; ++j)
            if (j != i)
              expect_in_plane_plain(t.a, t.b, t.c, P[i], P[j],
                                    what + ", nodes " + std::to_string(i) + std::to_string(j));
          expect_in_plane_plain(t.a, t.b, t.c, P[i], far, what + ", node " + std::to_string(i));
        }
      }
}

// In-plane segments and triangles drawn from a handful of points in a
// plane, some a part of the tolerance off a lattice point, so that ends and
// nodes coincide, lie near each other, and triangles have repeated nodes.
TEST_F(Msh3DPredicates, InPlaneSegmentsFromFewPointsGiveThePlainAnswers) {
  std::mt19937 rng(1218);
  std::uniform_int_distribution<int> cell(0, 2), coin(0, 3), pick(0, 5);
  std::uniform_real_distribution<double> nudge(-1.0, 1.0);
  int crossing = 0, total = 0;
  for (int version : {0, 1})
    for (double tol : {1e-3, 0.2}) {
      msh3d::vomex_version = version;
      msh3d::tol_inters = tol;
      for (int i = 0; i < 3000; ++i) {
        double P[6][3];
        for (auto& p : P) {
          p[0] = 0.5 * cell(rng) + (coin(rng) == 0 ? 0.6 * tol * nudge(rng) : 0.0);
          p[1] = 0.5 * cell(rng) + (coin(rng) == 0 ? 0.6 * tol * nudge(rng) : 0.0);
          p[2] = 0.1 * p[0] - 0.2 * p[1] + (coin(rng) == 0 ? 0.3 * tol * nudge(rng) : 0.0);
        }
        const double *a = P[pick(rng)], *b = P[pick(rng)], *c = P[pick(rng)];
        const double *u = P[pick(rng)], *v = P[pick(rng)];
        double n[3];
        msh3d::GeoCrossNorm(a, b, c, n);
        const int want = plain::tri_seg(n, a, b, c, u, v);
        ASSERT_EQ(msh3d::GeoTriSegIntersect(n, a, b, c, u, v), want)
            << "version " << version << " tol " << tol << " draw " << i;
        expect_in_plane_plain(a, b, c, u, v, "draw " + std::to_string(i));
        if (HasFailure()) return;
        crossing += want == 0;
        ++total;
      }
    }
  EXPECT_GT(crossing, total / 20);
  EXPECT_LT(crossing, total - total / 20);
}

// The three sides of a candidate element (base nodes 0, 1, 2 and node 3)
// against the face record f, as the validity test asks it, and the plain
// pair test of each side.
struct SidesAnswers {
  int fast, plain;
};
SidesAnswers sides_against(Msh3DBdryFace f) {
  const Msh3DBdryNodeList nl = msh3d::node_list;
  msh3d::SideTris s{};
  msh3d::SegDir dirs[3][3] = {};
  for (int m = 0; m < 4; ++m) s.p[m] = nl[m].coord;
  for (int m = 0; m < 3; ++m) {
    msh3d::GeoCrossNorm(s.p[m], s.p[(m + 1) % 3], s.p[3], s.n[m]);
    s.d[m] = -msh3d::GeoDot(s.n[m], s.p[m]);
    for (int e = 0; e < 3; ++e) s.dir[m][e] = &dirs[m][e];
  }
  const double* a = nl[f->verts[0]].coord;
  const double* b = nl[f->verts[1]].coord;
  const double* c = nl[f->verts[2]].coord;
  const double* nF = msh3d::FaceUnitNormal(f);
  const double DF = -msh3d::GeoDot(nF, a);
  double sF[4];
  for (int i = 0; i < 4; ++i) sF[i] = msh3d::GeoDot(nF, s.p[i]) + DF;
  SidesAnswers r{msh3d::GeoTriIntersectSides(f, nF, a, b, c, s, sF), 1};
  for (int m = 0; m < 3; ++m)
    if (!plain::tri_tri(nF, a, b, c, s.n[m], s.p[m], s.p[(m + 1) % 3], s.p[3])) r.plain = 0;
  return r;
}

TEST_F(Msh3DPredicates, SidesAgainstAFaceGiveThePlainAnswers) {
  // Base (0, 1, 2) in z = 0, candidate node 3; the face's nodes are given
  // by index, 4 on being extra points.
  const double nan = std::nan("");
  struct Case {
    const char* what;
    std::vector<std::vector<double>> more;  // node 3, then nodes 4 on
    int f[3];
    int want;  // -1: whatever the plain test says
  } cases[] = {
      {"all above the element", {{0.3, 0.3, 1}, {0, 0, 2}, {1, 0, 2}, {0, 1, 2}}, {4, 5, 6}, 1},
      {"all below the base", {{0.3, 0.3, 1}, {0, 0, -1}, {1, 0, -1}, {0, 1, -1}}, {4, 5, 6}, 1},
      {"coplanar, overlapping the base",
       {{0.3, 0.3, 1}, {0.2, 0.2, 0}, {2, 0.2, 0}, {0.2, 2, 0}}, {4, 5, 6}, 0},
      {"coplanar, touching at a node", {{0.3, 0.3, 1}, {2, 0, 0}, {2, -1, 0}}, {1, 4, 5}, 1},
      {"sharing a base edge", {{0.3, 0.3, 1}, {0.5, -0.5, -0.5}}, {1, 0, 4}, 1},
      {"sharing a base edge, in the plane", {{0.3, 0.3, 1}, {0.5, -0.5, 0}}, {1, 0, 4}, 1},
      {"piercing the element",
       {{0.3, 0.3, 1}, {0.25, 0.1, 0.3}, {0.25, 0.4, 0.3}, {0.25, 0.25, 2}}, {4, 5, 6}, 0},
      {"near-parallel within the tolerance",
       {{0.3, 0.3, 1}, {0.2, 0.2, 5e-4}, {2, 0.2, 5e-4}, {0.2, 2, 5e-4}}, {4, 5, 6}, -1},
      {"near-parallel past the tolerance",
       {{0.3, 0.3, 1}, {0.2, 0.2, 2e-3}, {2, 0.2, 2e-3}, {0.2, 2, 2e-3}}, {4, 5, 6}, 0},
      {"inside the element", {{0.3, 0.3, 1}, {0.1, 0.1, 0.1}, {0.2, 0.1, 0.1}, {0.1, 0.2, 0.1}},
       {4, 5, 6}, 1},
      {"a side itself", {{0.3, 0.3, 1}}, {2, 1, 3}, -1},
      {"at the candidate node", {{0.3, 0.3, 1}, {1, 1, 1}, {0.5, 1.5, 1}}, {3, 4, 5}, -1},
      {"the candidate node in the face's plane",
       {{0.3, 0.3, 1}, {0.3, -1, -1}, {0.3, 3, -1}, {0.3, -1, 3}}, {4, 5, 6}, 0},
      {"a node not a number", {{0.3, 0.3, 1}, {0.2, 0.2, nan}, {2, 0.2, 0}, {0.2, 2, 0}},
       {4, 5, 6}, -1},
  };
  for (const Case& t : cases)
    for (int version : {0, 1}) {
      SCOPED_TRACE(std::string(t.what) + ", version " + std::to_string(version));
      reset();
      msh3d::vomex_version = version;
      std::vector<std::vector<double>> p = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
      p.insert(p.end(), t.more.begin(), t.more.end());
      nodes(p);
      Msh3DBdryFace f = Msh3DPushBdryFace(msh3d::node_list, t.f[0], t.f[1], t.f[2], 0, 0);
      const SidesAnswers r = sides_against(f);
      if (t.want >= 0) {
        EXPECT_EQ(r.plain, t.want);
      }
      EXPECT_EQ(r.fast, r.plain);
    }
}

TEST_F(Msh3DPredicates, SidesAgainstRandomFacesGiveThePlainAnswers) {
  // Nodes on a coarse lattice, some nudged within or just past the
  // tolerance of a lattice plane: faces sharing the candidate's nodes and
  // edges, lying in a side's plane or the base's, apart from the element.
  std::mt19937 rng(20261217);
  std::uniform_int_distribution<int> cell(0, 2), coin(0, 3), pick(0, 3);
  std::uniform_real_distribution<double> nudge(-2e-3, 2e-3);
  int crossing = 0, total = 0;
  for (double sc : {1.0, 1e-5})
    for (int version : {0, 1})
      for (double tol : {1e-3, 5e-5}) {
        for (int i = 0; i < 1500; ++i) {
          std::vector<std::vector<double>> p(7, std::vector<double>(3));
          for (auto& x : p)
            for (double& c : x) c = sc * (0.5 * cell(rng) + (coin(rng) == 0 ? nudge(rng) : 0.0));
          int f[3] = {4, 5, 6};
          const int share = coin(rng);  // nodes of the candidate the face takes
          for (int k = 0; k < share; ++k) f[k] = pick(rng);
          if (f[0] == f[1] || f[1] == f[2] || f[0] == f[2]) continue;
          reset();
          msh3d::vomex_version = version;
          msh3d::tol_inters = tol * sc;
          nodes(p);
          Msh3DBdryFace face = Msh3DPushBdryFace(msh3d::node_list, f[0], f[1], f[2], 0, 0);
          const SidesAnswers r = sides_against(face);
          ASSERT_EQ(r.fast, r.plain) << "scale " << sc << " version " << version << " tol "
                                     << tol << " draw " << i;
          crossing += r.plain == 0;
          ++total;
        }
      }
  EXPECT_GT(crossing, total / 20);
  EXPECT_LT(crossing, total - total / 20);
}

TEST_F(Msh3DPredicates, PointInsideElementAndHalfPlanes) {
  nodes({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  msh3d::push_version = 1;
  Msh3DBdryFace f = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  struct Case {
    double p[3];
    int want;
  } cases[] = {
      {{0.1, 0.1, 0.1}, 1}, {{0.2, 0.2, 0}, 1},    // on the base face
      {{0, 0.2, 0.2}, 1},   {{0.5, 0.5, 0.0}, 1},  // on a side face; on an edge
      {{0.1, 0.1, -0.01}, 0}, {{0.5, 0.5, 0.5}, 0}, {{-0.1, 0.2, 0.2}, 0},
  };
  for (const Case& t : cases) EXPECT_EQ(msh3d::PtInsideElement(f, 3, t.p), t.want);
  const double n[3] = {0, 0, 2}, above[3] = {0, 0, 1}, below[3] = {0, 0, -1};
  EXPECT_DOUBLE_EQ(msh3d::PtDistPlane(0, n, above), 2.0);
  EXPECT_EQ(msh3d::PtAboveHalfPlane(0, n, above), 1);
  EXPECT_EQ(msh3d::PtBelowHalfPlane(0, n, below), 1);
  EXPECT_EQ(msh3d::PtAboveHalfPlane(1, n, msh3d::node_list[2].coord), 0);
}

}  // namespace
