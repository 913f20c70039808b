// Transition test of a candidate element: refused when a side triangle's
// area passes five times the largest front face at the candidate node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "msh3d_fixture.h"

namespace {

struct Msh3DTransition : kt::Msh3DState {};

// The rule read plainly: the largest of all the areas at the node (as
// std::max folds them), then the comparison.
int plain_trans(const std::vector<double>& areas, double side) {
  double front = 0.0;
  for (double a : areas) front = std::max(front, a);
  return 5.0 * front < side ? 0 : 1;
}

double largest_side(const double* q) {
  const double* p[3] = {msh3d::node_list[0].coord, msh3d::node_list[1].coord,
                        msh3d::node_list[2].coord};
  double side = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double* a = p[k];
    const double* b = p[(k + 1) % 3];
    double r[3], s[3];
    for (int i = 0; i < 3; ++i) {
      r[i] = b[i] - a[i];
      s[i] = q[i] - a[i];
    }
    const double n[3] = {r[1] * s[2] - r[2] * s[1], r[2] * s[0] - r[0] * s[2],
                         r[0] * s[1] - r[1] * s[0]};
    side = std::max(side, 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]));
  }
  return side;
}

TEST_F(Msh3DTransition, FirstLargeEnoughFaceSettlesItAsTheWholeListWould) {
  // Base (0, 1, 2) in z = 0, candidate node 3 at height h over (0.3, 0.3).
  // The node's front faces get the areas listed, as multiples of a fifth of
  // the largest side's area, in the order its list holds them.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    double h;
    std::vector<double> areas;
    int want;
  } cases[] = {
      {"no face at the node", 1.0, {}, 0},
      {"one face large enough", 1.0, {1.5}, 1},
      {"one face too small", 1.0, {0.5}, 0},
      {"large enough first, small after", 1.0, {3.0, 0.1, 0.2}, 1},
      {"large enough last", 1.0, {0.1, 0.2, 3.0}, 1},
      {"all too small", 1.0, {0.1, 0.2, 0.3, 0.9}, 0},
      {"just over a fifth", 0.0, {0.5, 1 + 1e-9, 0.1}, 1},
      {"just under a fifth", 0.0, {0.5, 1 - 1e-9, 0.1}, 0},
      {"a NaN area first", 1.0, {nan, 1.5}, 1},
      {"a NaN area after", 1.0, {0.1, nan}, 0},
      {"an infinite area", 1.0, {0.1, inf}, 1},
      {"negative areas", 1.0, {-1.0, -2.0}, 0},
      // A side whose area is not a number does not count: none counts here,
      // the largest is 0 and no face is smaller.
      {"candidate node not a number, no face", nan, {}, 1},
      {"candidate node not a number, faces", nan, {0.1, 0.2}, 1},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    reset();
    const int n = static_cast<int>(t.areas.size());
    std::vector<std::vector<double>> p = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.3, 0.3, t.h}};
    // Far nodes for the node's own faces; their areas are set directly.
    for (int i = 0; i < n; ++i) p.push_back({2.0 + i, 2.0, 1.0});
    p.push_back({3.0, 3.0, 3.0});
    nodes(p);
    Msh3DBdryFace base = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
    const double side = largest_side(msh3d::node_list[3].coord);
    std::vector<double> areas;
    for (double f : t.areas) areas.push_back(std::isfinite(side) ? f * side / 5.0 : f);
    // adjacent() puts a face first in the list: push from the last area on.
    for (int i = n - 1; i >= 0; --i) {
      Msh3DBdryFace f = Msh3DPushBdryFace(msh3d::node_list, 3, 4 + i, 4 + n, 0, 1);
      adjacent(f);
      f->area = areas[static_cast<size_t>(i)];
    }
    size_t listed = 0;
    for (Msh3DAdjFace a = msh3d::node_list[3].faces; a; a = a->next, ++listed) {
      ASSERT_LT(listed, areas.size());
      if (!std::isnan(areas[listed])) {
        ASSERT_EQ(a->face->area, areas[listed]);
      }
    }
    ASSERT_EQ(listed, areas.size());
    EXPECT_EQ(plain_trans(areas, side), t.want);
    EXPECT_EQ(Msh3DCheckTrans(base, msh3d::node_list, 3, 0, -1, 0, nullptr, 0), t.want);
    base->use = 1;
    EXPECT_EQ(Msh3DCheckTrans(base, msh3d::node_list, 3, 0, -1, 0, nullptr, 0), 1)
        << "a face that failed before is not tested";
  }
}

}  // namespace
