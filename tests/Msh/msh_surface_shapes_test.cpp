// The unstructured surface mesher on awkward regions: stars, combs and
// holes near the outer boundary, both kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Msh/msh2d.h"
#include "support/msh2d_regions.h"

namespace {

mshPt P(double u, double v) {
  mshPt p{};
  p.u = static_cast<float>(u);
  p.v = static_cast<float>(v);
  p.m_type_msh = 1;
  return p;
}

// Shoelace sum, positive for a counter-clockwise loop; the modulo closes it from the last point to
// the first. Coordinates are widened to double before multiplying, so the products are not rounded
// to float.
double loop_area(const std::vector<mshPt>& l) {
  double a = 0;
  for (std::size_t i = 0; i < l.size(); ++i) {
    const mshPt &p = l[i], &q = l[(i + 1) % l.size()];
    a += static_cast<double>(p.u) * q.v - static_cast<double>(q.u) * p.v;
  }
  return 0.5 * a;
}

// Star of k spikes between radii r0 and r1, m points per flank.
kt::Region2d star(int k, double r0, double r1, int m) {
  kt::Region2d r;
  r.name = "star";
  std::vector<mshPt> loop;
  for (int i = 0; i < 2 * k; ++i) {
    // Corners lie pi / k apart, even ones at r0 and odd ones at r1; with k = 5 that is ten corners
    // 36 degrees apart.
    double a0 = M_PI * i / k, a1 = M_PI * (i + 1) / k;
    double ra = i % 2 ? r1 : r0, rb = i % 2 ? r0 : r1;
    for (int j = 0; j < m; ++j) {
      // t stays below 1 because the next flank begins with this one's end point. star(5, 0.3, 1.0,
      // 6) thus has 2 * 5 * 6 = 60 points.
      double t = static_cast<double>(j) / m;
      double x0 = ra * std::cos(a0), y0 = ra * std::sin(a0), x1 = rb * std::cos(a1), y1 = rb * std::sin(a1);
      loop.push_back(P(x0 + t * (x1 - x0), y0 + t * (y1 - y0)));
    }
  }
  // Taken from the points as stored in float, so the area check compares the mesh with the very
  // polygon it was given.
  r.area = loop_area(loop);
  r.loops.push_back(loop);
  return r;
}

// Comb: a bar [0, 2k] x [0, 1] with k teeth of width 1 and height 3.
kt::Region2d comb(int k, int m) {
  kt::Region2d r;
  r.name = "comb";
  // Along the bottom, then up and down each tooth from the right.
  std::vector<std::pair<double, double>> w = {{0, 0}, {2.0 * k - 1, 0}};
  // For k = 4 the rightmost tooth runs (7,0), (7,4), (6,4), (6,1) and the next starts at (5,1).
  // The first of these repeats the bottom's end, and the last tooth ends on the starting (0,0).
  for (int i = k - 1; i >= 0; --i) {
    w.push_back({2.0 * i + 1, i == k - 1 ? 0.0 : 1.0});
    w.push_back({2.0 * i + 1, 4});
    w.push_back({2.0 * i, 4});
    w.push_back({2.0 * i, i == 0 ? 0.0 : 1.0});
  }
  std::vector<std::pair<double, double>> u;
  // Drops those repeats; as every side emits at least one point, a side of zero length would put
  // the same point into the loop twice.
  for (auto p : w)
    if (u.empty() || u.back() != p) u.push_back(p);
  if (u.size() > 1 && u.back() == u.front()) u.pop_back();
  std::vector<mshPt> loop;
  for (std::size_t i = 0; i < u.size(); ++i) {
    auto [x0, y0] = u[i];
    auto [x1, y1] = u[(i + 1) % u.size()];
    int n = static_cast<int>(std::lround(m * std::hypot(x1 - x0, y1 - y0)));
    n = std::max(n, 1);
    for (int j = 0; j < n; ++j) loop.push_back(P(x0 + (x1 - x0) * j / n, y0 + (y1 - y0) * j / n));
  }
  r.area = loop_area(loop);
  r.loops.push_back(loop);
  return r;
}

TEST(MshSurfaceShapes, StarsCombsAndNearHolesBothKinds) {
  kt::Region2d near = kt::holed_plate_region(2.0f, 1.0f, 0.45f, 0.05f);
  std::vector<kt::Region2d> cases = {star(5, 0.3, 1.0, 6), star(12, 0.5, 1.0, 4), comb(4, 4),
                                     near};
  for (mshGenType kind : {ALL_TRIS, ALL_QUADS})
    for (const kt::Region2d& r : cases) {
      SCOPED_TRACE(r.name + (kind == ALL_QUADS ? " quads" : " triangles"));
      // An all-quadrilateral mesh needs an even number of boundary points, so an odd region is
      // tried with triangles only.
      if (kind == ALL_QUADS && kt::boundary_points(r) % 2) continue;
      kt::Mesh2dRun run = kt::run_mesher(r, kind);
      ASSERT_TRUE(run.ok);
      kt::Mesh2dStats s = kt::run_stats(run, r);
      EXPECT_LT(s.area_error, 1e-5);
      EXPECT_EQ(s.inverted, 0);
      // One for a region without holes, one less for each hole.
      EXPECT_EQ(s.euler, 1 - r.holes);
      EXPECT_EQ(s.bad_edges, 0);
      EXPECT_EQ(s.crossings, 0);
    }
}

}  // namespace
