// Chains through picked points and the corners of a picked quadrilateral.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "Utl/utl_mem.h"
#include "qem/Main/qemchain.h"

namespace {

using Pts = std::vector<GeoPoint>;

// Coordinates are compared exactly, without a tolerance: the chains must hold the input points
// themselves, unrounded.
bool same(const GeoPoint& a, const GeoPoint& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// SortCoords answers the length of the chain and hands over an array that the caller frees with
// utl_free. The array is copied into a vector first, so callers have nothing to free.
Pts chain_of(const Pts& in) {
  GeoPoint* out = nullptr;
  int n = SortCoords(int(in.size()), in.data(), &out);
  Pts chain(out, out + n);
  if (out) utl_free(out);
  return chain;
}

// The chain by the plain rule, with the whole table of distances.
Pts chain_by_table(const Pts& p) {
  const int n = int(p.size());
  std::vector<float> d(std::size_t(n) * std::size_t(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      float dx = p[i].x - p[j].x, dy = p[i].y - p[j].y, dz = p[i].z - p[j].z;
      d[std::size_t(i * n + j)] = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
  float far = 0;
  int start = 0;
  // The strict comparison keeps the first of equally distant pairs, and the chain starts at that
  // pair's lower index. For x = 3, 0, 1 the farthest pair is (0, 1), so start is 0 and the chain
  // runs 3, 1, 0.
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (d[std::size_t(i * n + j)] > far) far = d[std::size_t(i * n + j)], start = i;
  std::vector<bool> used(static_cast<std::size_t>(n), false);
  Pts out = {p[std::size_t(start)]};
  used[std::size_t(start)] = true;
  int last = start;
  for (int s = 1; s < n; ++s) {
    // Twice the farthest distance exceeds every entry of the table unless far is 0. Then no
    // distance is below best, next stays -1, and the chain ends with its first point.
    float best = 2 * far;
    int next = -1;
    for (int k = 0; k < n; ++k)
      if (!used[std::size_t(k)] && d[std::size_t(last * n + k)] < best)
        best = d[std::size_t(last * n + k)], next = k;
    if (next < 0) break;  // every point coincides
    used[std::size_t(next)] = true;
    // A twin of the last point is used up but not stored, and last can stay, since both lie at the
    // same place.
    if (best == 0) continue;
    out.push_back(p[std::size_t(next)]);
    last = next;
  }
  return out;
}

TEST(QemSortCoords, ChainsFromTheFarthestPairAndDropsRepeats) {
  struct Case {
    const char* name;
    Pts in, expect;
  } cases[] = {
      {"in order", {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}},
      {"start at the first of the farthest pair",
       {{3, 0, 0}, {0, 0, 0}, {1, 0, 0}},
       {{3, 0, 0}, {1, 0, 0}, {0, 0, 0}}},
      {"two of three coincide", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}},
      {"a nearest tie goes to the lower index, its twin dropped",
       {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 0, 0}},
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
      {"all coincident: the first alone", {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}, {{5, 5, 5}}},
      {"one point", {{1, 2, 3}}, {{1, 2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pts before = c.in;
    Pts got = chain_of(c.in);
    ASSERT_EQ(got.size(), c.expect.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(same(got[i], c.expect[i])) << i;
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(same(before[i], c.in[i]));
  }
  // The pointer starts out non-null, so the null seen afterwards must have been written by
  // SortCoords.
  GeoPoint* out = reinterpret_cast<GeoPoint*>(1);
  EXPECT_EQ(SortCoords(0, nullptr, &out), 0);
  EXPECT_EQ(out, nullptr);
}

TEST(QemSortCoords, SameChainsAsTheWholeTable) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> grid(0, 9);  // repeats and ties happen
  for (int n : {2, 5, 40, 200}) {
    Pts p;
    // There are only 10 * 10 * 3 = 300 places, so 200 points repeat often. Whole-number
    // coordinates keep the sums of squares exact, so equal distances tie exactly.
    for (int i = 0; i < n; ++i) p.push_back({float(grid(gen)), float(grid(gen)), float(grid(gen) % 3)});
    Pts want = chain_by_table(p), got = chain_of(p);
    ASSERT_EQ(got.size(), want.size()) << n;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(same(got[i], want[i])) << n << " at " << i;
  }
}

TEST(QemFindQuadCorners, OrdersASquarePickedInAnyOrder) {
  const GeoPoint v[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // The corner opposite the first pick comes second, third and fourth in turn, which covers each
  // way the diagonal can fall.
  const int picks[][4] = {{0, 2, 1, 3}, {0, 1, 2, 3}, {0, 1, 3, 2}};
  for (const auto& pick : picks) {
    GeoPoint in[4], out[4];
    for (int i = 0; i < 4; ++i) in[i] = v[pick[i]];
    ASSERT_EQ(FindQuadCorners(in, out), 1) << pick[1] << pick[2] << pick[3];
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(same(out[i], v[i])) << i;
  }
}

TEST(QemFindQuadCorners, APointInsideTheOthersTriangleIsNoQuadrilateral) {
  const GeoPoint in[4] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1, 1, 0}};
  // The nines show that a refused pick leaves the output array untouched.
  GeoPoint out[4] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
  EXPECT_EQ(FindQuadCorners(in, out), 0);
  for (const GeoPoint& p : out) EXPECT_TRUE(same(p, {9, 9, 9}));
}

}  // namespace
