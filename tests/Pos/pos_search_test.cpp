// Point values found through the result mesh's search index against a
// plain scan of every element, on a plate whose node and element-node
// values are unrelated random numbers (so only the right element gives the
// right answer).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "Ait/Ait.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Pos/pos_elemresp.h"
#include "support/ait_models.h"
#include "support/ait_results.h"

namespace {

// A repeatable pseudo-random number in [-1, 1) of a key and a position.
float noise(int key, float x, float y) {
  std::seed_seq seq{key, int(std::lround(x * 4096.0f)), int(std::lround(y * 4096.0f))};
  std::mt19937 rng(seq);
  return std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng);
}

// Stores unrelated random numbers as every node's and element node's
// values (keyed by position, and by element number for the latter).
bool store_noise() {
  return kt::ait_store_results(
      [](const Ait3DVect& c, float u[3]) {
        for (int k = 0; k < 3; ++k) u[k] = noise(k, c.x, c.y);
      },
      [](const Ait3DVect& c, int e, float v[18]) {
        for (int k = 0; k < 18; ++k) v[k] = noise(1000 * e + k, c.x, c.y);
      });
}

class PosSearch : public kt::AitTest {
 protected:
  static constexpr int kCells = 24;
  void SetUp() override {
    kt::AitTest::SetUp();
    gbl_kalvcurr(SET_INTERP_ORDER, 0, 0);
    ASSERT_TRUE(kt::ait_plate(kCells, kCells).ok);
    ASSERT_TRUE(store_noise());
  }

  // The record at p by testing every element: the quadrilateral whose node
  // box holds p, its node values weighted bilinearly.
  static bool scanned(const float p[3], float want[21]) {
    for (int e = 1; e <= ait_num_elements; ++e) {
      int num = 0, connec[20];
      if (AitGetConnectivity(e, &num, connec) != AIT_OK || num != 4) continue;
      Ait3DVect c[4];
      float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
      for (int j = 0; j < 4; ++j) {
        AitGetCoord(connec[j], &c[j]);
        lo[0] = std::fmin(lo[0], c[j].x), hi[0] = std::fmax(hi[0], c[j].x);
        lo[1] = std::fmin(lo[1], c[j].y), hi[1] = std::fmax(hi[1], c[j].y);
      }
      if (p[0] < lo[0] || p[0] > hi[0] || p[1] < lo[1] || p[1] > hi[1]) continue;
      for (int k = 0; k < 21; ++k) want[k] = 0.0f;
      for (int j = 0; j < 4; ++j) {
        const float w = (1.0f - std::fabs(p[0] - c[j].x) / (hi[0] - lo[0])) *
                        (1.0f - std::fabs(p[1] - c[j].y) / (hi[1] - lo[1]));
        for (int k = 0; k < 3; ++k) want[k] += w * noise(k, c[j].x, c[j].y);
        for (int k = 0; k < 17; ++k) want[3 + k] += w * noise(1000 * e + k, c[j].x, c[j].y);
      }
      want[20] = std::sqrt(want[0] * want[0] + want[1] * want[1] + want[2] * want[2]);
      return true;
    }
    return false;
  }
};

TEST_F(PosSearch, PointValuesEqualAScanOfEveryElement) {
  std::mt19937 rng(61);
  std::uniform_int_distribution<int> cell(0, kCells - 1);
  std::uniform_real_distribution<float> in(0.05f, 0.95f);
  const float h = 1.0f / kCells;
  for (int q = 0; q < 300; ++q) {
    const float p[3] = {(float(cell(rng)) + in(rng)) * h, (float(cell(rng)) + in(rng)) * h, 0.0f};
    float want[21];
    ASSERT_TRUE(scanned(p, want));
    float val[25];
    int codes[25];
    ASSERT_EQ(pos_InterpPtVal(0, p, nullptr, val, codes, 0), 1) << p[0] << " " << p[1];
    for (int k = 0; k < 21; ++k)
      EXPECT_NEAR(val[k], want[k], 1e-4f) << "slot " << k << " at " << p[0] << " " << p[1];
  }
}

}  // namespace

namespace {

// The records that point queries may give at p on the plate: one per
// element whose cell holds p's nearest plate point, up to rounding (two on
// a shared edge, four at a shared node).
std::vector<std::vector<float>> records_about(const float p[3]) {
  std::vector<std::vector<float>> out;
  const float c[3] = {std::fmin(std::fmax(p[0], 0.0f), 1.0f), std::fmin(std::fmax(p[1], 0.0f), 1.0f),
                      0.0f};
  for (int e = 1; e <= ait_num_elements; ++e) {
    int num = 0, connec[20];
    if (AitGetConnectivity(e, &num, connec) != AIT_OK || num != 4) continue;
    Ait3DVect n[4];
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int j = 0; j < 4; ++j) {
      AitGetCoord(connec[j], &n[j]);
      lo[0] = std::fmin(lo[0], n[j].x), hi[0] = std::fmax(hi[0], n[j].x);
      lo[1] = std::fmin(lo[1], n[j].y), hi[1] = std::fmax(hi[1], n[j].y);
    }
    const float slack = 1e-5f;  // the nodes' rounding
    if (c[0] < lo[0] - slack || c[0] > hi[0] + slack || c[1] < lo[1] - slack ||
        c[1] > hi[1] + slack)
      continue;
    std::vector<float> want(21, 0.0f);
    for (int j = 0; j < 4; ++j) {
      const float w = (1.0f - std::fabs(c[0] - n[j].x) / (hi[0] - lo[0])) *
                      (1.0f - std::fabs(c[1] - n[j].y) / (hi[1] - lo[1]));
      for (int k = 0; k < 3; ++k) want[k] += w * noise(k, n[j].x, n[j].y);
      for (int k = 0; k < 17; ++k) want[3 + k] += w * noise(1000 * e + k, n[j].x, n[j].y);
    }
    want[20] = std::sqrt(want[0] * want[0] + want[1] * want[1] + want[2] * want[2]);
    out.push_back(want);
  }
  return out;
}

bool same_record(const float* val, const std::vector<float>& want) {
  for (int k = 0; k < 21; ++k)
    if (!(std::fabs(val[k] - want[k]) <= 1e-4f)) return false;
  return true;
}

}  // namespace

// Points where more than one element could answer, or none: on shared
// edges and nodes, on the plate's rim, and well outside it. A found point
// gives the record of one of the elements about it, the same one again
// when the search index is made anew.
TEST_F(PosSearch, TiesAndPointsOnOrOffTheRim) {
  const float h = 1.0f / kCells;
  struct Case {
    const char* what;
    float x, y;
    size_t elements;  // elements about the point; 0: not found
  };
  const Case cases[] = {
      {"shared edge", 7 * h, 3.5f * h, 2},
      {"shared edge across", 11.25f * h, 12 * h, 2},
      {"shared node", 5 * h, 9 * h, 4},
      {"plate corner", 0.0f, 0.0f, 1},
      {"rim between corners", 1.0f, 6.5f * h, 1},
      {"node on the rim", 4 * h, 0.0f, 2},
      {"far outside", 0.5f, -0.05f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float p[3] = {c.x, c.y, 0.0f};
    float val[25];
    int codes[25];
    const int found = pos_InterpPtVal(0, p, nullptr, val, codes, 0);
    if (c.elements == 0) {
      EXPECT_EQ(found, 0);
      continue;
    }
    ASSERT_EQ(found, 1);
    const std::vector<std::vector<float>> about = records_about(p);
    ASSERT_EQ(about.size(), c.elements);
    size_t matches = 0;
    for (const std::vector<float>& want : about) matches += same_record(val, want) ? 1 : 0;
    EXPECT_EQ(matches, 1u);
    // The index made again chooses the same element.
    aitElc->kdtree_created = 0;
    float again[25];
    ASSERT_EQ(pos_InterpPtVal(0, p, nullptr, again, codes, 0), 1);
    for (int k = 0; k < 25; ++k) EXPECT_EQ(again[k], val[k]) << "slot " << k;
  }
}

namespace {

// The point values at p, read through the search index's value block (on)
// or the plain way.
struct Record {
  int found = 0;
  float val[25] = {};
  int codes[25] = {};
};

Record record_at(const float p[3], bool block) {
  Record r;
  const int was = pos_SetInterpValueBlock(block ? 1 : 0);
  r.found = pos_InterpPtVal(0, p, nullptr, r.val, r.codes, 0);
  pos_SetInterpValueBlock(was);
  return r;
}

// Scattered points inside the plate's cells, on its shared edges and
// nodes, on its rim and outside it.
std::vector<std::array<float, 3>> probe_points(int cells) {
  const float h = 1.0f / float(cells);
  std::vector<std::array<float, 3>> pts = {{7 * h, 3.5f * h, 0.0f}, {5 * h, 9 * h, 0.0f},
                                           {0.0f, 0.0f, 0.0f},     {1.0f, 6.5f * h, 0.0f},
                                           {4 * h, 0.0f, 0.0f},    {0.5f, -0.05f, 0.0f}};
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-0.01f, 1.01f);
  for (int q = 0; q < 400; ++q) pts.push_back({u(rng), u(rng), 0.0f});
  return pts;
}

// Every point's record read through the value block equals, bit for bit,
// the one read the plain way; the count of points found.
int expect_block_reads_plain(const std::vector<std::array<float, 3>>& pts) {
  int found = 0;
  for (const auto& p : pts) {
    const Record plain = record_at(p.data(), false), block = record_at(p.data(), true);
    EXPECT_EQ(block.found, plain.found) << p[0] << " " << p[1];
    found += plain.found;
    for (int k = 0; k < 25; ++k) {
      EXPECT_EQ(std::memcmp(&block.val[k], &plain.val[k], sizeof(float)), 0)
          << "slot " << k << " at " << p[0] << " " << p[1] << ": " << block.val[k] << " against "
          << plain.val[k];
      EXPECT_EQ(block.codes[k], plain.codes[k]) << "slot " << k;
    }
  }
  return found;
}

// Stores fresh random values (keyed by round) on every node and element
// node, over the arrays there are.
void rewrite_values(int round) {
  const int first3[3] = {0, 1, 2};
  for (int n = 1; n <= ait_num_nodes; ++n) {
    float u[3];
    for (int k = 0; k < 3; ++k) u[k] = noise(50 + 3 * round + k, float(n), 0.5f);
    ASSERT_EQ(AitDefineNodeResponse(n, 3, first3, u), AIT_OK);
  }
  int slots[18];
  for (int k = 0; k < 18; ++k) slots[k] = k;
  for (int e = 1; e <= ait_num_elements; ++e) {
    int num = 0, connec[20];
    ASSERT_EQ(AitGetConnectivity(e, &num, connec), AIT_OK);
    for (int j = 0; j < num; ++j) {
      float v[18];
      for (int k = 0; k < 18; ++k) v[k] = noise(7000 * round + 100 * j + k, float(e), 0.25f);
      ASSERT_EQ(AitDefineElemResponse(e, j, 18, slots, v), AIT_OK);
    }
  }
}

}  // namespace

// The value block the search index keeps gives the plain path's records,
// also after the values are written anew in place (read through it, not
// copied) and after the response arrays are made anew (the block is made
// again with the index: kept, it would read the freed arrays).
TEST_F(PosSearch, ValueBlockGivesThePlainRecords) {
  const std::vector<std::array<float, 3>> pts = probe_points(kCells);
  EXPECT_GT(expect_block_reads_plain(pts), 300);

  const float p[3] = {0.37f, 0.61f, 0.0f};
  Record last = record_at(p, true);
  struct Change {
    const char* what;
    bool remake;  // the response arrays made anew first
  };
  const Change changes[] = {{"values written in place", false}, {"arrays made anew", true}};
  int round = 0;
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    if (c.remake) {
      ASSERT_EQ(AitInitEquilState(), 1);
    }
    rewrite_values(++round);
    const Record now = record_at(p, true);
    ASSERT_EQ(now.found, 1);
    EXPECT_NE(now.val[0], last.val[0]);
    EXPECT_NE(now.val[5], last.val[5]);
    EXPECT_GT(expect_block_reads_plain(pts), 300);
    last = now;
  }
}

// Renumbering the nodes and the elements moves their records (and their
// values with them) under a search index built before: every point still
// reads the same record as before the renumbering.
class PosRenumber : public kt::AitTest,
                    public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PosRenumber, PointValuesFollowTheNodesAndElementsWhenTheyAreRenumbered) {
  const auto [nx, ny] = GetParam();
  gbl_kalvcurr(SET_INTERP_ORDER, 0, 0);
  ASSERT_TRUE(kt::ait_plate(nx, ny).ok);
  ASSERT_TRUE(store_noise());
  // Points well inside the cells: on a shared edge or node the element
  // found first, and so its element values, follows the numbering.
  std::vector<std::array<float, 3>> pts;
  for (const auto& p : probe_points(12)) {
    const float fx = p[0] * float(nx) - std::floor(p[0] * float(nx));
    const float fy = p[1] * float(ny) - std::floor(p[1] * float(ny));
    if (p[0] > 0.0f && p[0] < 1.0f && p[1] > 0.0f && p[1] < 1.0f && fx > 0.01f && fx < 0.99f &&
        fy > 0.01f && fy < 0.99f)
      pts.push_back(p);
  }
  std::vector<Record> before;
  for (const auto& p : pts) before.push_back(record_at(p.data(), true));
  // Each element's corners, by position.
  auto connectivities = [] {
    std::vector<std::vector<float>> all;
    for (int e = 1; e <= ait_num_elements; ++e) {
      int num = 0, connec[20];
      EXPECT_EQ(AitGetConnectivity(e, &num, connec), AIT_OK);
      std::vector<float>& corners = all.emplace_back();
      for (int j = 0; j < num; ++j) {
        Ait3DVect c;
        EXPECT_EQ(AitGetCoord(connec[j], &c), AIT_OK);
        corners.insert(corners.end(), {c.x, c.y, c.z});
      }
    }
    return all;
  };
  const std::vector<std::vector<float>> old_order = connectivities();
  kt::ait_renumber();
  ASSERT_NE(connectivities(), old_order);  // the elements moved
  for (bool block : {true, false}) {
    SCOPED_TRACE(block ? "through the value block" : "the plain way");
    for (size_t i = 0; i < pts.size(); ++i) {
      const Record now = record_at(pts[i].data(), block);
      ASSERT_EQ(now.found, before[i].found) << pts[i][0] << " " << pts[i][1];
      for (int k = 0; k < 25; ++k) {
        EXPECT_EQ(std::memcmp(&now.val[k], &before[i].val[k], sizeof(float)), 0)
            << "slot " << k << " at " << pts[i][0] << " " << pts[i][1];
        EXPECT_EQ(now.codes[k], before[i].codes[k]) << "slot " << k;
      }
    }
  }
}

// Plates whose elements the renumbering moves.
INSTANTIATE_TEST_SUITE_P(Shapes, PosRenumber,
                         testing::Values(std::pair{2, 12}, std::pair{12, 2}, std::pair{3, 9},
                                         std::pair{5, 5}));

// A value block of more than 2 MB (64 bytes an element, 40,000 elements)
// starts on a huge-page boundary rather than a line: every run, the last
// elements' among them, is still the one of its element, so points all
// over the plate, its far corner too, read the plain records; and values
// written after the block was made are read through it.
class PosSearchLarge : public kt::AitTest {};

TEST_F(PosSearchLarge, AValueBlockOnHugePagesGivesThePlainRecords) {
  constexpr int kCells = 200;
  gbl_kalvcurr(SET_INTERP_ORDER, 0, 0);
  ASSERT_TRUE(kt::ait_plate(kCells, kCells).ok);
  // Cheap unrelated values: a position's and an element number's hashes.
  auto hashed = [](unsigned key) {
    key = (key ^ 61u) ^ (key >> 16);
    key *= 9u;
    key ^= key >> 4;
    key *= 0x27d4eb2du;
    key ^= key >> 15;
    return float(key % 20011u) / 20011.0f - 0.5f;
  };
  auto at = [](const Ait3DVect& c) {
    return unsigned(std::lround(c.x * 4096.0f)) * 8191u + unsigned(std::lround(c.y * 4096.0f));
  };
  ASSERT_TRUE(kt::ait_store_results(
      [&](const Ait3DVect& c, float u[3]) {
        for (int k = 0; k < 3; ++k) u[k] = hashed(3 * at(c) + unsigned(k));
      },
      [&](const Ait3DVect& c, int e, float v[18]) {
        for (int k = 0; k < 18; ++k) v[k] = hashed(at(c) ^ (unsigned(e) * 31u + unsigned(k)));
      }));
  std::vector<std::array<float, 3>> pts = probe_points(kCells);
  const float h = 1.0f / float(kCells);
  for (float f : {0.5f, 1.5f, 3.25f})
    for (float g : {0.5f, 2.5f, float(kCells) - 0.5f})
      pts.push_back({1.0f - f * h, g * h, 0.0f});
  EXPECT_GT(expect_block_reads_plain(pts), 300);

  // Written in place after the block was made: read through it.
  const float p[3] = {1.0f - 0.4f * h, 1.0f - 0.3f * h, 0.0f};
  const Record before = record_at(p, true);
  ASSERT_EQ(before.found, 1);
  const int first3[3] = {0, 1, 2};
  for (int n = 1; n <= ait_num_nodes; ++n) {
    Ait3DVect c{};
    ASSERT_EQ(AitGetCoord(n, &c), AIT_OK);
    const float u[3] = {c.x + 2.0f, c.y - 3.0f, 0.25f};
    ASSERT_EQ(AitDefineNodeResponse(n, 3, first3, u), AIT_OK);
  }
  const Record after = record_at(p, true);
  ASSERT_EQ(after.found, 1);
  EXPECT_NE(after.val[0], before.val[0]);
  EXPECT_NEAR(after.val[0], p[0] + 2.0f, 1e-5f);
  EXPECT_NEAR(after.val[1], p[1] - 3.0f, 1e-5f);
  EXPECT_GT(expect_block_reads_plain(pts), 300);
}
