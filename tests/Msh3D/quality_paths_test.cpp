// The quality passes' compact paths against the plain ones: smoothing
// over per-node element arrays and bare coordinates against smoothing read
// straight from the nodes' element lists, and the face records a lookup
// hands back against the keys it hands back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "Msh3D/vmx_hash.h"
#include "jittered_cube.h"
#include "msh3d_fixture.h"

namespace {

using Msh3DQualityPaths = kt::Msh3DState;

// Smoothing as its steps read, on the node table: the element lists of the
// nodes (newest first), four passes over the free nodes, each node moved
// to the mean of its neighbours seen through its elements, the move kept
// when no element around it inverts or flattens and its worst shape does
// not fall; places taken up at the end of each pass.
void smooth_by_steps(int nn, int bdr, int ne, const int* el, int* kept, int* undone) {
  using msh3d::node_list;
  std::vector<std::vector<int>> around(static_cast<size_t>(nn));
  for (int i = 0; i < ne; ++i) {
    if (el[4 * i] == -1) continue;
    for (int k = 0; k < 4; ++k) {
      std::vector<int>& a = around[static_cast<size_t>(el[4 * i + k])];
      a.insert(a.begin(), i);
    }
  }
  auto shape = [](const double* const* p, double* s) {
    double v = 0.0;
    return Msh3DTetShapeMeasure(p[0], p[1], p[2], p[3], &v, s);
  };
  std::vector<std::array<double, 3>> work(static_cast<size_t>(nn));
  for (int j = 0; j < nn; ++j) std::memcpy(work[j].data(), node_list[j].coord, sizeof work[j]);
  for (int pass = 0; pass < 4; ++pass) {
    for (int j = bdr; j < nn; ++j) {
      double old_min = 1.0, new_min = 1.0, sum[3] = {0, 0, 0};
      int count = 0;
      for (int e : around[static_cast<size_t>(j)]) {
        const int* t = el + 4 * e;
        for (int k = 0; k < 4; ++k) {
          if (t[k] == j) continue;
          for (int c = 0; c < 3; ++c) sum[c] += node_list[t[k]].coord[c] - node_list[j].coord[c];
          ++count;
        }
        const double* p[4] = {node_list[t[0]].coord, node_list[t[1]].coord, node_list[t[2]].coord,
                              node_list[t[3]].coord};
        double s = 0.0;
        old_min = std::min(old_min, shape(p, &s) ? s : 0.0);
      }
      if (count == 0) continue;
      for (int c = 0; c < 3; ++c) work[j][c] = node_list[j].coord[c] + sum[c] / count;
      bool undo = false;
      for (int e : around[static_cast<size_t>(j)]) {
        const int* t = el + 4 * e;
        const double* p[4] = {work[t[0]].data(), work[t[1]].data(), work[t[2]].data(), work[t[3]].data()};
        double s = 0.0;
        Msh3DBdryNodeRec w[4] = {};
        for (int k = 0; k < 4; ++k) std::memcpy(w[k].coord, p[k], sizeof w[k].coord);
        if (!Msh3DConsi(w, 0, 1, 2, 3) || !shape(p, &s)) {
          undo = true;
          break;
        }
        new_min = std::min(new_min, s);
      }
      if (undo || old_min > new_min) {
        std::memcpy(work[j].data(), node_list[j].coord, sizeof work[j]);
        ++*undone;
      } else {
        ++*kept;
      }
    }
    for (int j = 0; j < nn; ++j) std::memcpy(node_list[j].coord, work[j].data(), sizeof work[j]);
  }
}

struct SmoothCase {
  const char* what;
  int cells;
  double jitter;
  unsigned seed;
  int fixed;     // free nodes from here on; -1: the cube's boundary nodes
  int dropped;   // every dropped-th element removed (-1 in its first node); 0: none
  int repeats;   // calls in a row, each from the places the last one left
};

// Every node place, bit for bit, and every node's element list after
// smoothing, as the plain steps give them (every shape measured afresh,
// every element in list order).
TEST_F(Msh3DQualityPaths, SmoothingGivesWhatItsStepsGive) {
  const SmoothCase cases[] = {
      {"jittered cube", 5, 0.45, 3, -1, 0, 1},
      {"mildly jittered, called three times", 4, 0.25, 11, -1, 0, 3},
      {"every node free", 4, 0.45, 2, 0, 0, 1},
      {"no node free", 3, 0.45, 7, 1 << 20, 0, 1},
      {"every seventh element removed", 5, 0.45, 9, -1, 7, 2},
      {"a free run among the boundary nodes", 4, 0.4, 5, 20, 0, 1},
      {"a larger cube, every seventh element removed", 6, 0.35, 11, -1, 7, 1},
      {"a larger cube, strongly jittered", 6, 0.45, 29, -1, 0, 1},
      {"a small cube, every fifth element removed", 3, 0.45, 5, -1, 5, 1},
  };
  int kept = 0, undone = 0;
  for (const SmoothCase& c : cases) {
    SCOPED_TRACE(c.what);
    kt::TetMesh m = kt::jittered_cube(c.cells, c.jitter, c.seed);
    const int nn = static_cast<int>(m.pts.size());
    const int ne = static_cast<int>(m.elems.size() / 4);
    const int bdr = c.fixed < 0 ? m.bdr : std::min(c.fixed, nn);
    if (c.dropped)
      for (int e = 0; e < ne; e += c.dropped) m.elems[4 * static_cast<size_t>(e)] = -1;

    int* el = kt::load(m);
    for (int r = 0; r < c.repeats; ++r) smooth_by_steps(nn, bdr, ne, el, &kept, &undone);
    std::vector<std::array<double, 3>> want(static_cast<size_t>(nn));
    for (int j = 0; j < nn; ++j) std::memcpy(want[j].data(), msh3d::node_list[j].coord, sizeof want[j]);
    utl_free(el);
    reset();

    el = kt::load(m);
    for (int r = 0; r < c.repeats; ++r) Msh3DSmooth(nn, bdr, ne, el);
    int moved = 0;
    for (int j = 0; j < nn; ++j) {
      for (int k = 0; k < 3; ++k) ASSERT_EQ(msh3d::node_list[j].coord[k], want[j][k]) << "node " << j;
      moved += msh3d::node_list[j].coord[0] != m.pts[j][0];
    }
    if (bdr < nn) {
      EXPECT_GT(moved, 0);
    }
    for (int j = 0; j < nn; ++j) {
      std::vector<int> listed, expected;
      for (Msh3DAdjElem a = msh3d::node_list[j].elems; a; a = a->next) {
        listed.push_back(a->elem);
        ASSERT_EQ(0, std::memcmp(a->verts, el + 4 * a->elem, sizeof a->verts));
      }
      for (int e = ne - 1; e >= 0; --e)
        if (el[4 * e] != -1)
          for (int k = 3; k >= 0; --k)
            if (el[4 * e + k] == j) expected.push_back(e);
      ASSERT_EQ(listed, expected) << "node " << j;
    }
    utl_free(el);
    reset();
  }
  // Moves kept and moves undone were both met (the smoothing keeps the
  // shapes it measured from visit to visit, and an undone move must leave
  // them as they were).
  EXPECT_GT(kept, 0);
  EXPECT_GT(undone, 0);
}

// Two flat elements on the two sides of the face 0, 1, 2 (apexes 3 and 4)
// and a third element: the face is swapped unless a live element already
// joins the two apexes.
TEST_F(Msh3DQualityPaths, FaceSwapLeavesFacesWhoseApexesAreJoined) {
  const struct {
    const char* what;
    int third[4];
    bool swapped;
  } cases[] = {
      {"apexes not joined", {5, 6, 7, 8}, true},
      {"apexes joined by the third element", {3, 4, 5, 6}, false},
      {"joined the other way round", {5, 4, 6, 3}, false},
      {"the third element holds one apex", {3, 5, 6, 7}, true},
      {"the joining element removed", {-1, 3, 4, 5}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    nodes({{0, 0, 0}, {1, 0, 0}, {0.5, 0.8660254, 0}, {0.5, 0.2886751, 0.1}, {0.5, 0.2886751, -0.1},
           {5, 5, 5}, {6, 5, 5}, {5, 6, 5}, {5, 5, 6}});
    int ne = 3;
    auto* el = static_cast<int*>(utl_malloc(12 * sizeof(int)));
    const int two[8] = {0, 1, 2, 3, 1, 0, 2, 4};
    std::copy(two, two + 8, el);
    std::copy(c.third, c.third + 4, el + 8);
    auto* shape = static_cast<double*>(utl_calloc(3, sizeof(double)));
    Msh3DTetShape(ne, el, shape, 0);
    VmxHashFaceTable none = VmxNewHashFaceTable();
    Msh3DTetFaceSwap(msh3d::node_list, none, &ne, &el, &shape);
    EXPECT_EQ(ne, c.swapped ? 4 : 3);
    EXPECT_TRUE(std::equal(c.third, c.third + 4, el + 8));
    VmxHashFaceFree(none);
    utl_free(el);
    utl_free(shape);
    reset();
  }
}

// Record indices from the lookup: newest first, the records' keys those
// the key lookup gives, and at most two (3 and nothing written beyond).
TEST(Msh3DQualityPathsHash, FaceRecordsMatchTheirKeys) {
  VmxHashFaceTable t = VmxNewHashFaceTable();
  std::mt19937 rng(4);
  std::uniform_int_distribution<int> node(0, 9), key(0, 99);
  std::vector<std::array<int, 3>> faces;
  for (int i = 0; i < 300; ++i) {
    std::array<int, 3> f = {node(rng), node(rng), node(rng)};
    faces.push_back(f);
    VmxHashFaceInsert(t, key(rng), f[0], f[1], f[2]);
  }
  for (const auto& f : faces) {
    std::array<int, 3> s = f;
    std::sort(s.begin(), s.end());
    std::vector<int> same;  // records with the node set, newest first
    for (int i = t->cur_num - 1; i >= 0; --i)
      if (std::equal(s.begin(), s.end(), t->recs[i].key_array)) same.push_back(i);
    int recs[2] = {-7, -7}, keys[2] = {-7, -7};
    const int n = VmxHashFaceRetrieveRecs(t, recs, f[2], f[0], f[1]);
    ASSERT_EQ(n, std::min<int>(static_cast<int>(same.size()), 3));
    ASSERT_EQ(VmxHashFaceRetrieve(t, keys, f[1], f[2], f[0]), n);
    for (int i = 0; i < 2; ++i) {
      if (i < n && n <= 2) {
        ASSERT_EQ(recs[i], same[static_cast<size_t>(i)]);
        ASSERT_EQ(keys[i], t->recs[recs[i]].key);
      } else {
        ASSERT_EQ(recs[i], -7);
      }
    }
  }
  int recs[2] = {-7, -7};
  EXPECT_EQ(VmxHashFaceRetrieveRecs(t, recs, 50, 51, 52), 0);
  EXPECT_EQ(VmxHashFaceRetrieveRecs(t, recs, -9, 1, 2), 0);
  EXPECT_EQ(recs[0], -7);
  VmxHashFaceFree(t);
}

}  // namespace
