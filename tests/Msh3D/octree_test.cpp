// Boundary octree: the refinement rule of one face, the empty root, the
// mid-plane case, the 2:1 balance and the size query.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "msh3d_fixture.h"

namespace {

using Msh3DOctree = kt::Msh3DState;

double size_at(const double p[3]) {
  double c[3];
  int level = 0;
  return Msh3DOptimalNodes(p, c, &level);
}

TEST_F(Msh3DOctree, LoneFaceEndsInALeafOfItsSize) {
  std::mt19937 rng(2);
  std::uniform_real_distribution<double> u(0.01, 3.99), la(-12, 0);
  const double E = 4.0;
  for (double f : {0.4, 0.8, 1.6}) {
    for (int rep = 0; rep < 200; ++rep) {
      Msh3DOctFreeAll();
      for (int k = 0; k < 3; ++k) {
        msh3d::gmin[k] = 0;
        msh3d::gmax[k] = E;
      }
      double A = E * E * f * std::exp(la(rng));
      double c[3] = {u(rng), u(rng), u(rng)};
      int ml = 0;
      msh3d::root = Msh3DBdryOct(nullptr, nullptr, A, c, msh3d::gmax, msh3d::gmin, f, 1, &ml);
      ASSERT_NE(msh3d::root, nullptr);
      double s = size_at(c);
      ASSERT_LT(s * s * f, A) << "f " << f;
      ASSERT_LE(A, 4 * s * s * f) << "f " << f;
    }
    // Larger than the cube allows: no cell at all; with an empty root the
    // size is E/2 everywhere.
    double c[3] = {1, 1, 1};
    int ml = 0;
    EXPECT_EQ(Msh3DBdryOct(nullptr, nullptr, E * E * f * 1.01, c, msh3d::gmax, msh3d::gmin, f, 1,
                           &ml),
              nullptr);
  }
  // Through the builder: one large face over the cube.
  double n0[3] = {0, 0, 0}, n1[3] = {4, 0, 0}, n2[3] = {0, 4, 4};
  double* nodes[3] = {n0, n1, n2};
  int f0[3] = {0, 1, 2};
  int* faces[1] = {f0};
  msh3d::ref_factor = 0.01;
  EXPECT_EQ(Msh3DInternalNodes(3, 1, nodes, faces, nullptr, nullptr), 1);
  ASSERT_NE(msh3d::root, nullptr);
  for (auto* ch : msh3d::root->child) EXPECT_EQ(ch, nullptr);
  double p[3] = {0.3, 3.9, 1.7};
  EXPECT_DOUBLE_EQ(size_at(p), 2.0);
  EXPECT_DOUBLE_EQ(msh3d::gmin[1], 0.0);
  EXPECT_DOUBLE_EQ(msh3d::gmax[2], 4.0);
}

TEST_F(Msh3DOctree, CentroidOnTheCubeCentreRefinesTwoOppositeOctants) {
  for (int k = 0; k < 3; ++k) {
    msh3d::gmin[k] = 0;
    msh3d::gmax[k] = 4;
  }
  double c[3] = {2, 2, 2};
  int ml = 0;
  Msh3DOctTree t = Msh3DBdryOct(nullptr, nullptr, 1.0, c, msh3d::gmax, msh3d::gmin, 0.4, 1, &ml);
  ASSERT_NE(t, nullptr);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(t->child[i] != nullptr, i == 0 || i == 7) << i;
  msh3d::root = t;
  // A query on the mid planes goes to the lower half: slot 0.
  double tc[3];
  int level = 0;
  double s = Msh3DOptimalNodes(c, tc, &level);
  Msh3DOctTree low = t->child[0];
  ASSERT_NE(low, nullptr);
  // Slot 0 is refined towards its upper corner (2, 2, 2): the leaf there is
  // the corner octant of slot 0, below the centre.
  EXPECT_LT(s, 2.0);
  for (int k = 0; k < 3; ++k) EXPECT_LT(tc[k], 2.0);
  // A flagged slot answers 0.
  t->flags = 1 << 3;
  double q[3] = {3, 3, 1};
  EXPECT_EQ(size_at(q), 0.0);
}

// Boxes and depths of every empty slot below a cell.
struct Leaf {
  double lo[3], hi[3];
};
void leaves(Msh3DOctTree t, const double lo[3], const double hi[3], std::vector<Leaf>& out) {
  for (int i = 0; i < 8; ++i) {
    Leaf l;
    for (int k = 0; k < 3; ++k) {
      double m = (lo[k] + hi[k]) / 2;
      l.lo[k] = (i >> k & 1) ? m : lo[k];
      l.hi[k] = (i >> k & 1) ? hi[k] : m;
    }
    if (t->child[i]) leaves(t->child[i], l.lo, l.hi, out);
    else out.push_back(l);
  }
}

TEST_F(Msh3DOctree, BalancedTreeHasNoLeafNextToOneTwoLevelsCoarser) {
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> u(0, 10), small(0.001, 0.3);
  for (int rep = 0; rep < 6; ++rep) {
    // A few random small triangles inside [0, 10]^3, with the two corners
    // fixing the cube.
    std::vector<std::vector<double>> pts = {{0, 0, 0}, {10, 10, 10}};
    std::vector<std::vector<int>> tris;
    for (int t = 0; t < 12; ++t) {
      double c[3] = {u(rng), u(rng), u(rng)};
      double s = small(rng);
      int b = static_cast<int>(pts.size());
      pts.push_back({c[0], c[1], c[2]});
      pts.push_back({c[0] + s, c[1], c[2]});
      pts.push_back({c[0], c[1] + s, c[2] + s / 2});
      tris.push_back({b, b + 1, b + 2});
    }
    std::vector<double*> np;
    for (auto& p : pts) np.push_back(p.data());
    std::vector<int*> fp;
    for (auto& t : tris) fp.push_back(t.data());
    msh3d::ref_factor = rep % 2 ? 1.6 : 0.4;
    Msh3DInternalNodes(static_cast<int>(pts.size()), static_cast<int>(tris.size()), np.data(),
                       fp.data(), nullptr, nullptr);
    std::vector<Leaf> all;
    leaves(msh3d::root, msh3d::gmin, msh3d::gmax, all);
    ASSERT_GT(all.size(), 8u);
    for (const Leaf& l : all) {
      double s = l.hi[0] - l.lo[0];
      for (int d = 0; d < 6; ++d) {
        int axis = d % 3;
        double p[3];
        for (int k = 0; k < 3; ++k) p[k] = (l.lo[k] + l.hi[k]) / 2;
        p[axis] = d < 3 ? l.hi[axis] + s / 4 : l.lo[axis] - s / 4;
        if (p[axis] < msh3d::gmin[axis] || p[axis] > msh3d::gmax[axis]) continue;
        ASSERT_LE(size_at(p), 2 * s * (1 + 1e-9)) << "rep " << rep;
      }
    }
    // Doubling the factor never makes the leaf at a centroid shallower.
    std::vector<double> before;
    for (auto& t : tris) {
      double c[3];
      for (int k = 0; k < 3; ++k) c[k] = (pts[t[0]][k] + pts[t[1]][k] + pts[t[2]][k]) / 3;
      before.push_back(size_at(c));
    }
    msh3d::ref_factor *= 2;
    Msh3DInternalNodes(static_cast<int>(pts.size()), static_cast<int>(tris.size()), np.data(),
                       fp.data(), nullptr, nullptr);
    for (size_t i = 0; i < tris.size(); ++i) {
      double c[3];
      for (int k = 0; k < 3; ++k)
        c[k] = (pts[tris[i][0]][k] + pts[tris[i][1]][k] + pts[tris[i][2]][k]) / 3;
      EXPECT_LE(size_at(c), before[i]);
    }
  }
}

}  // namespace
