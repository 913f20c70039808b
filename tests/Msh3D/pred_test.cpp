// Intersection predicates of the mesher, beside the geometry kernel's
// functions of the same names (both linked into this test).
#include <gtest/gtest.h>

#include <cmath>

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
