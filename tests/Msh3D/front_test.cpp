// The front and its insertion rules, the candidate heap, the measures of a
// tetrahedron, the node creators and the tie-break between coincident
// nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "msh3d_fixture.h"

namespace {

using Msh3DFront = kt::Msh3DState;
using Msh3DMeasures = kt::Msh3DState;
using Msh3DCandidates = kt::Msh3DState;

// Node triples (0,0,0), (A,0,0), (0,2,0): a face of area A each.
std::vector<std::vector<double>> area_triples(const std::vector<double>& areas) {
  std::vector<std::vector<double>> p;
  for (double a : areas) {
    p.push_back({0, 0, 0});
    p.push_back({a, 0, 0});
    p.push_back({0, 2, 0});
  }
  return p;
}

std::vector<Msh3DBdryFace> front_order() {
  std::vector<Msh3DBdryFace> v;
  for (Msh3DBdryFace f = msh3d::bdry_stack; f; f = f->next) v.push_back(f);
  return v;
}

TEST_F(Msh3DFront, HeapGivesSmallestFirst) {
  Msh3DHeapInit(4);
  for (double v : {5.0, -2.0, 7.0, -2.0}) Msh3DHeapInsert(v, static_cast<int>(v * 10));
  double got[4];
  for (double& g : got) ASSERT_GE(Msh3DHeapExtract(&g), -20);
  EXPECT_EQ(got[0], -2.0);
  EXPECT_EQ(got[1], -2.0);
  EXPECT_EQ(got[2], 5.0);
  EXPECT_EQ(got[3], 7.0);
  double v = 99;
  EXPECT_EQ(Msh3DHeapExtract(&v), -1);
  // A larger batch after reuse comes out sorted as well.
  Msh3DHeapInit(200);
  unsigned x = 1;
  for (int i = 0; i < 200; ++i) {
    x = x * 1664525u + 1013904223u;
    Msh3DHeapInsert(static_cast<double>(x % 50), i);
  }
  double last = -1;
  for (int i = 0; i < 200; ++i) {
    double w;
    ASSERT_GE(Msh3DHeapExtract(&w), 0);
    ASSERT_GE(w, last);
    last = w;
  }
}

TEST_F(Msh3DFront, SortedInsertionByArea) {
  nodes(area_triples({3, 1, 2, 2, 3}));
  msh3d::push_version = 0;
  Msh3DBdryFace f3 = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  Msh3DBdryFace f1 = Msh3DPushBdryFace(msh3d::node_list, 3, 4, 5, 0, 0);
  Msh3DBdryFace f2 = Msh3DPushBdryFace(msh3d::node_list, 6, 7, 8, 0, 0);
  EXPECT_EQ(front_order(), (std::vector<Msh3DBdryFace>{f1, f2, f3}));
  Msh3DBdryFace f2b = Msh3DPushBdryFace(msh3d::node_list, 9, 10, 11, 0, 0);
  EXPECT_EQ(front_order(), (std::vector<Msh3DBdryFace>{f1, f2b, f2, f3})) << "before its equal";
  Msh3DBdryFace f3b = Msh3DPushBdryFace(msh3d::node_list, 12, 13, 14, 0, 0);
  EXPECT_EQ(front_order(), (std::vector<Msh3DBdryFace>{f1, f2b, f2, f3, f3b}))
      << "equal to the tail: after it";
  EXPECT_DOUBLE_EQ(f2->key, 2.0);
  EXPECT_EQ(msh3d::bdry_tail, f3b);
}

// The set-up's bulk insertion gives the order of one-by-one sorted
// insertion, near-ties within 1e-12 included (such ties break the sorted
// order, and chains of them reverse it).
TEST_F(Msh3DFront, BulkSortedInsertionKeepsTheOneByOneOrder) {
  const double t = 1e-12;
  std::vector<std::vector<double>> tables = {
      {3, 1, 2, 2, 3},
      {5, 4, 3, 2, 1},
      {1, 2, 3, 4, 5},
      {2, 2, 2, 2, 2, 2},
      {1, 1 + 0.9 * t, 1 + 1.8 * t, 1 + 2.7 * t, 1 - 0.9 * t, 1 + 0.5 * t, 1, 1 + 3.6 * t},
      {2, 1, 1 + 0.6 * t, 3, 1 + 1.2 * t, 2 - 0.6 * t, 1 + 1.8 * t, 2 + 0.6 * t, 1, 3 - 0.9 * t},
      {1e-13, 5e-13, 2e-12, 0.5e-12, 1e-12, 3e-12, 1.5e-12},
  };
  // Pseudo-random keys from a few levels with near-ties.
  unsigned x = 12345;
  for (int n : {50, 400}) {
    std::vector<double> k;
    for (int i = 0; i < n; ++i) {
      x = x * 1103515245u + 12345u;
      double level = 1.0 + (x >> 16) % 7;
      x = x * 1103515245u + 12345u;
      k.push_back(level + ((x >> 16) % 5 - 2.0) * 0.4 * t);
    }
    tables.push_back(k);
  }
  for (const auto& keys : tables) {
    SCOPED_TRACE(keys.size());
    // One triangle per key; its area is set to the key.
    std::vector<std::vector<double>> pts;
    for (size_t i = 0; i < keys.size(); ++i) {
      pts.push_back({0, 0, 0});
      pts.push_back({1, 0, 0});
      pts.push_back({0, 1, 0});
    }
    nodes(pts);
    msh3d::push_version = 0;
    auto make = [&](std::vector<Msh3DBdryFace>& out) {
      for (size_t i = 0; i < keys.size(); ++i) {
        int b = static_cast<int>(3 * i);
        Msh3DBdryFace f = Msh3DMakeBdryFace(msh3d::node_list, b, b + 1, b + 2, 0, 0);
        f->area = keys[i];
        out.push_back(f);
      }
    };
    std::vector<Msh3DBdryFace> one, bulk;
    make(one);
    for (Msh3DBdryFace f : one) Msh3DBdryPushSmall(f);
    std::vector<size_t> want;
    for (Msh3DBdryFace f : front_order())
      want.push_back(static_cast<size_t>(std::find(one.begin(), one.end(), f) - one.begin()));
    Msh3DFaceFreeAll();
    make(bulk);
    Msh3DBdryPushSmallAll(bulk.data(), static_cast<int>(bulk.size()));
    std::vector<size_t> got;
    for (Msh3DBdryFace f : front_order())
      got.push_back(static_cast<size_t>(std::find(bulk.begin(), bulk.end(), f) - bulk.begin()));
    EXPECT_EQ(got, want);
    EXPECT_EQ(msh3d::bdry_tail, bulk[want.back()]);
    EXPECT_EQ(msh3d::bdry_stack->prev, nullptr);
    Msh3DFaceFreeAll();
    Msh3DNodeFreeAll();
  }
}

TEST_F(Msh3DFront, VersionZeroMarkerKeepsWaitingFacesAhead) {
  nodes(area_triples({1, 2, 3, 0.5}));
  msh3d::push_version = 0;
  msh3d::vomex_version = 0;
  Msh3DBdryFace a = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  Msh3DBdryFace b = Msh3DPushBdryFace(msh3d::node_list, 3, 4, 5, 0, 0);
  Msh3DBdryFace c = Msh3DPushBdryFace(msh3d::node_list, 6, 7, 8, 0, 0);
  msh3d::bdry_last = b;
  Msh3DBdryFace small = Msh3DPushBdryFace(msh3d::node_list, 9, 10, 11, 0, 1);
  EXPECT_EQ(front_order(), (std::vector<Msh3DBdryFace>{a, b, small, c}));
}

TEST_F(Msh3DFront, DeletingTheVersionZeroMarkerFaceLeavesNoDanglingMarker) {
  nodes(area_triples({1, 2, 3, 0.5}));
  msh3d::push_version = 0;
  msh3d::vomex_version = 0;
  Msh3DBdryFace a = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  Msh3DBdryFace b = Msh3DPushBdryFace(msh3d::node_list, 3, 4, 5, 0, 0);
  Msh3DBdryFace c = Msh3DPushBdryFace(msh3d::node_list, 6, 7, 8, 0, 0);
  msh3d::bdry_last = b;
  // The marker face closes: the faces before it are still the waiting ones.
  Msh3DBdryDelete(b);
  EXPECT_EQ(msh3d::bdry_last, a);
  Msh3DBdryFace small = Msh3DPushBdryFace(msh3d::node_list, 9, 10, 11, 0, 1);
  EXPECT_EQ(front_order(), (std::vector<Msh3DBdryFace>{a, small, c}));
  Msh3DBdryDelete(a);
  EXPECT_EQ(msh3d::bdry_last, nullptr);
}

TEST_F(Msh3DFront, LevelInsertionAndMarkers) {
  nodes(area_triples({1, 1, 1, 1, 1, 1}));
  msh3d::push_version = 1;
  Msh3DBdryFace a = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  Msh3DBdryFace u1 = Msh3DPushBdryFace(msh3d::node_list, 3, 4, 5, 1, 1);
  Msh3DBdryFace u1b = Msh3DPushBdryFace(msh3d::node_list, 6, 7, 8, 1, 1);
  msh3d::bdry_use1 = u1;
  EXPECT_EQ(front_order(), (std::vector<Msh3DBdryFace>{a, u1, u1b}));
  Msh3DBdryFace n0 = Msh3DPushBdryFace(msh3d::node_list, 9, 10, 11, 0, 1);
  EXPECT_EQ(front_order(), (std::vector<Msh3DBdryFace>{a, n0, u1, u1b})) << "before bdry_use1";
  // Popping down to the marker moves it to the next face of level 1.
  EXPECT_EQ(Msh3DBdryPop(), a);
  EXPECT_EQ(Msh3DBdryPop(), n0);
  EXPECT_EQ(Msh3DBdryPop(), u1);
  EXPECT_EQ(msh3d::bdry_use1, u1b);
  // A marker at the tail: a new level-0 face goes after it.
  Msh3DBdryFace n1 = Msh3DPushBdryFace(msh3d::node_list, 12, 13, 14, 0, 1);
  EXPECT_EQ(front_order(), (std::vector<Msh3DBdryFace>{u1b, n1}));
  EXPECT_EQ(Msh3DBdryPop(), u1b);
  EXPECT_EQ(msh3d::bdry_use1, nullptr) << "no level-1 face further down";
  EXPECT_EQ(Msh3DBdryPop(), n1);
  EXPECT_EQ(msh3d::bdry_tail, nullptr);
  EXPECT_EQ(Msh3DBdryPop(), nullptr);
  // Deleting a marked face moves its marker on as well.
  Msh3DBdryFace m1 = Msh3DPushBdryFace(msh3d::node_list, 15, 16, 17, 2, 1);
  Msh3DBdryFace m2 = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 2, 1);
  msh3d::bdry_use2 = m1;
  Msh3DBdryDelete(m1);
  EXPECT_EQ(msh3d::bdry_use2, m2);
  EXPECT_EQ(front_order(), std::vector<Msh3DBdryFace>{m2});
}

TEST_F(Msh3DFront, SortedInsertionTakesTheLevelMarker) {
  nodes(area_triples({1, 2, 5}));
  msh3d::push_version = 0;
  Msh3DBdryFace a = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  Msh3DBdryFace u = Msh3DPushBdryFace(msh3d::node_list, 6, 7, 8, 1, 1);
  msh3d::bdry_use1 = u;
  // A level-1 face of use 1 inserted just before the marker becomes it.
  Msh3DBdryFace v = Msh3DPushBdryFace(msh3d::node_list, 3, 4, 5, 1, 1);
  EXPECT_EQ(front_order(), (std::vector<Msh3DBdryFace>{a, v, u}));
  EXPECT_EQ(msh3d::bdry_use1, v);
}

// The face count kept with the front follows every way in and out of the
// list, and so does the front's array (the same faces, each knowing its
// place): sorted, level and tail insertion, the bulk insertion, pops,
// deletion, and the release of all faces.
TEST_F(Msh3DFront, FaceCountAndArrayFollowTheList) {
  nodes(area_triples({3, 1, 2, 2, 5, 4}));
  auto counted = [] {
    std::vector<Msh3DBdryFace> listed = front_order();
    int n = -1;
    Msh3DBdryFace const* arr = Msh3DFrontFaces(&n);
    std::vector<Msh3DBdryFace> held(arr, arr + n);
    for (int i = 0; i < n; ++i)
      if (arr[i]->front_place != i + 1) return -1;
    std::sort(listed.begin(), listed.end());
    std::sort(held.begin(), held.end());
    return listed == held ? static_cast<int>(listed.size()) : -2;
  };
  EXPECT_EQ(msh3d::bdry_count, 0);
  msh3d::push_version = 0;
  Msh3DBdryFace a = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  Msh3DBdryFace b = Msh3DPushBdryFace(msh3d::node_list, 3, 4, 5, 0, 0);
  msh3d::push_version = 1;
  Msh3DBdryFace c = Msh3DPushBdryFace(msh3d::node_list, 6, 7, 8, 1, 1);
  Msh3DBdryFace d = Msh3DMakeBdryFace(msh3d::node_list, 9, 10, 11, 0, 0);
  Msh3DBdryPush(d);
  EXPECT_EQ(msh3d::bdry_count, 4);
  EXPECT_EQ(msh3d::bdry_count, counted());
  EXPECT_EQ(Msh3DBdryPopCorre(c), c);
  EXPECT_EQ(msh3d::bdry_count, 3);
  EXPECT_EQ(msh3d::bdry_count, counted());
  EXPECT_EQ(c->front_place, 0);
  Msh3DBdryPush(c);
  Msh3DBdryDelete(a);
  EXPECT_EQ(Msh3DBdryPop(), b);
  EXPECT_EQ(msh3d::bdry_count, 2);
  EXPECT_EQ(msh3d::bdry_count, counted());
  Msh3DBdryPop();
  Msh3DBdryPop();
  EXPECT_EQ(Msh3DBdryPop(), nullptr);
  EXPECT_EQ(msh3d::bdry_count, 0);
  EXPECT_EQ(counted(), 0);
  Msh3DFaceFreeAll();
  // The bulk insertion of the set-up into an empty front.
  msh3d::push_version = 0;
  std::vector<Msh3DBdryFace> made;
  for (int i = 0; i < 6; ++i)
    made.push_back(Msh3DMakeBdryFace(msh3d::node_list, 3 * i, 3 * i + 1, 3 * i + 2, 0, 0));
  Msh3DBdryPushSmallAll(made.data(), 6);
  EXPECT_EQ(msh3d::bdry_count, 6);
  EXPECT_EQ(msh3d::bdry_count, counted());
  Msh3DBdryDelete(made[2]);
  Msh3DBdryPopCorre(made[5]);
  EXPECT_EQ(msh3d::bdry_count, 4);
  EXPECT_EQ(msh3d::bdry_count, counted());
  Msh3DFaceFreeAll();
  EXPECT_EQ(msh3d::bdry_count, 0);
  EXPECT_EQ(counted(), 0);
}

TEST_F(Msh3DFront, PolyhedronList) {
  nodes(area_triples({1, 1}));
  msh3d::push_version = 1;
  Msh3DBdryFace a = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  Msh3DBdryFace b = Msh3DPushBdryFace(msh3d::node_list, 3, 4, 5, 0, 0);
  Msh3DPushPolyFace(a);
  Msh3DPushPolyFace(b);
  EXPECT_EQ(Msh3DPolyPop()->face, a);
  Msh3DPolyDelete(a);
  Msh3DPolyDelete(a);  // no entry left: nothing happens
  EXPECT_EQ(Msh3DPolyReset()->face, b);
  EXPECT_EQ(Msh3DPolyNext()->face, b);
  EXPECT_EQ(Msh3DPolyNext(), nullptr);
}

TEST_F(Msh3DFront, AdjacentFaceFoundByItsNodesInCyclicOrder) {
  // Faces at node 0, registered in this order (each list then reads newest
  // first): the same cycle twice, its reverse, a face sharing the edge 0-1
  // with another third node, and a face listed at its other nodes only.
  nodes({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {1, 1, 0}});
  msh3d::push_version = 1;
  Msh3DBdryFace older = Msh3DPushBdryFace(msh3d::node_list, 1, 2, 0, 0, 0);
  Msh3DBdryFace newer = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  Msh3DBdryFace reversed = Msh3DPushBdryFace(msh3d::node_list, 0, 3, 1, 0, 0);
  Msh3DBdryFace other = Msh3DPushBdryFace(msh3d::node_list, 4, 0, 1, 0, 0);
  Msh3DBdryFace unlisted = Msh3DPushBdryFace(msh3d::node_list, 0, 5, 3, 0, 0);
  for (Msh3DBdryFace f : {older, newer, reversed, other}) adjacent(f);
  for (int v : {5, 3}) Msh3DAdjAdd(v, unlisted);
  const struct {
    int a, b, n;
    Msh3DBdryFace want;
  } cases[] = {
      {0, 1, 2, newer},     // first of two in node 0's list
      {1, 2, 0, newer},     // node 1's list: also newest first
      {2, 0, 1, newer},     // started at another corner
      {0, 2, 1, nullptr},   // the reverse cycle of both
      {0, 3, 1, reversed},
      {1, 0, 3, reversed},
      {0, 1, 3, nullptr},  // the reverse of the face (0, 3, 1)
      {0, 1, 4, other},
      {1, 4, 0, other},
      {1, 0, 4, nullptr},
      {0, 5, 3, nullptr},  // not in node 0's list
      {5, 3, 0, unlisted},
      {3, 0, 5, unlisted},
      {4, 1, 0, nullptr},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Msh3DAdjFaceFrom(msh3d::node_list, c.a, c.b, c.n), c.want)
        << c.a << " -> " << c.b << " -> " << c.n;
}

// The faces at a node, head first.
std::vector<Msh3DBdryFace> faces_at(int node) {
  std::vector<Msh3DBdryFace> out;
  for (Msh3DAdjFace e = msh3d::node_list[node].faces; e; e = e->next) out.push_back(e->face);
  return out;
}

TEST_F(Msh3DFront, AdjacencyListsTakeNewFacesFirstAndLoseOneEntryPerRemoval) {
  nodes({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  msh3d::push_version = 1;
  Msh3DBdryFace f = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  Msh3DBdryFace g = Msh3DPushBdryFace(msh3d::node_list, 0, 2, 3, 0, 0);
  Msh3DBdryFace h = Msh3DPushBdryFace(msh3d::node_list, 0, 3, 1, 0, 0);
  // f is listed twice at node 0: a removal takes the entry nearer the head
  // only, and the record it frees is the next one handed out.
  for (Msh3DBdryFace x : {f, g, f, h}) Msh3DAdjAdd(0, x);
  Msh3DAdjAdd(1, g);
  using L = std::vector<Msh3DBdryFace>;
  EXPECT_EQ(faces_at(0), (L{h, f, g, f}));
  Msh3DAdjFace second = msh3d::node_list[0].faces->next;
  Msh3DAdjRemove(0, f);
  EXPECT_EQ(faces_at(0), (L{h, g, f}));
  EXPECT_EQ(faces_at(1), (L{g}));  // other nodes' lists untouched
  Msh3DAdjAdd(2, h);
  EXPECT_EQ(msh3d::node_list[2].faces, second);
  const struct {
    int node;
    Msh3DBdryFace face;
    L left;
  } removals[] = {
      {0, h, {g, f}},  // the head
      {0, f, {g}},     // the tail
      {0, h, {g}},     // no longer listed: nothing changes
      {3, g, {}},      // an empty list stays empty
      {0, g, {}},
  };
  for (const auto& r : removals) {
    Msh3DAdjRemove(r.node, r.face);
    EXPECT_EQ(faces_at(r.node), r.left) << "node " << r.node;
  }
  EXPECT_EQ(faces_at(1), (L{g}));
  EXPECT_EQ(faces_at(2), (L{h}));
}

// ---- Measures ----

const double kS3 = std::sqrt(3.0);

// Regular tetrahedron with unit edges: base (0, 1, 2) counterclockwise
// seen from the apex 3.
std::vector<std::vector<double>> regular() {
  return {{0, 0, 0}, {1, 0, 0}, {0.5, kS3 / 2, 0}, {0.5, kS3 / 6, std::sqrt(2.0 / 3.0)}};
}

TEST_F(Msh3DMeasures, FindNodeHeight) {
  nodes(regular());
  msh3d::push_version = 1;
  Msh3DBdryFace f = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  double p[3];
  Msh3DFindNode(f, 1, p);
  EXPECT_NEAR(p[2], 0.9013878189, 1e-9);
  EXPECT_NEAR(p[0], f->center[0], 1e-15);
  Msh3DFindNode(f, 2, p);
  EXPECT_NEAR(p[2], 0.9013878189 / 2, 1e-9);
}

TEST_F(Msh3DMeasures, VolumesSrmsAndSolidAngle) {
  nodes({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  msh3d::push_version = 1;
  Msh3DBdryFace f = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  EXPECT_NEAR(Msh3DVolumTetra(f, msh3d::node_list, 3), 1.0 / 6, 1e-10);
  EXPECT_NEAR(Msh3DVolum(f, msh3d::node_list, 3), 1.0 / 6, 1e-15);
  Msh3DNodeFreeAll();
  Msh3DFaceFreeAll();

  nodes(regular());
  f = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  EXPECT_NEAR(Msh3DSrms(f, msh3d::node_list, 3), 1.0, 1e-9);
  EXPECT_NEAR(Msh3DHeapSolidAngle(f, msh3d::node_list, 0, 1, 2, 3), 0.5512855984, 1e-8);
}

TEST_F(Msh3DMeasures, SolidAngleKeyZeroNearThePlane) {
  // h = sqrt(13)/4 for the unit equilateral face; h/10 = 0.0901.
  auto pts = regular();
  pts[3] = {0.5, 0.3, 0.09};
  nodes(pts);
  msh3d::push_version = 1;
  Msh3DBdryFace f = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  EXPECT_EQ(Msh3DHeapSolidAngle(f, msh3d::node_list, 0, 1, 2, 3), 0.0);
  msh3d::node_list[3].coord[2] = 0.095;
  EXPECT_GT(Msh3DHeapSolidAngle(f, msh3d::node_list, 0, 1, 2, 3), 0.0);
  msh3d::node_list[3].coord[2] = -0.5;  // behind the face
  EXPECT_LT(Msh3DHeapSolidAngle(f, msh3d::node_list, 0, 1, 2, 3), 0.0);
}

// The solid angle the face's triangle subtends at q (positive on the side
// its normal points to), by the triple product and the edge lengths.
double subtended(const double* const P[3], const double q[3]) {
  double a[3][3], l[3];
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) a[i][k] = P[i][k] - q[k];
    l[i] = std::sqrt(a[i][0] * a[i][0] + a[i][1] * a[i][1] + a[i][2] * a[i][2]);
  }
  auto dot = [](const double* u, const double* v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };
  double bc[3] = {a[1][1] * a[2][2] - a[1][2] * a[2][1], a[1][2] * a[2][0] - a[1][0] * a[2][2],
                  a[1][0] * a[2][1] - a[1][1] * a[2][0]};
  double triple = dot(a[0], bc);
  double den = l[0] * l[1] * l[2] + dot(a[0], a[1]) * l[2] + dot(a[0], a[2]) * l[1] +
               dot(a[1], a[2]) * l[0];
  return -2.0 * std::atan2(triple, den);
}

// One record made for a face serves all its candidates: each key is the
// number Msh3DHeapSolidAngle gives for the candidate alone, and the solid
// angle the face subtends there (0 within a tenth of the ideal height of
// the face's plane); on a slanted uneven face far from the origin, for
// candidates in front, behind, near the plane and off to the side.
TEST_F(Msh3DMeasures, SolidAngleRecordServesEveryCandidate) {
  const double o[3] = {1250.5, -730.25, 88.0};
  std::vector<std::vector<double>> pts = {
      {o[0], o[1], o[2]}, {o[0] + 1.3, o[1] + 0.2, o[2] + 0.1}, {o[0] + 0.4, o[1] + 0.9, o[2] - 0.3}};
  const double q[][3] = {{0.5, 0.4, 0.8},  {0.6, 0.3, 0.05}, {0.5, 0.4, -0.7}, {3.0, -2.0, 0.5},
                         {0.2, 0.2, 0.15}, {-1.0, 4.0, 2.0}, {0.55, 0.37, 0.02}};
  for (const auto& c : q) pts.push_back({o[0] + c[0], o[1] + c[1], o[2] + c[2]});
  nodes(pts);
  msh3d::push_version = 1;
  Msh3DBdryFace f = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  Msh3DSolidAngleFace rec;
  Msh3DSolidAngleFaceMake(&rec, f, msh3d::node_list, 0, 1, 2);
  const double* const P[3] = {msh3d::node_list[0].coord, msh3d::node_list[1].coord,
                              msh3d::node_list[2].coord};
  const double h = std::sqrt(4.0 * f->area / 1.7320508076) * 3.6055512755 / 4.0;
  double nn = std::sqrt(f->r_x_s[0] * f->r_x_s[0] + f->r_x_s[1] * f->r_x_s[1] +
                        f->r_x_s[2] * f->r_x_s[2]);
  int zeros = 0, front = 0, back = 0;
  for (int n = 3; n < static_cast<int>(pts.size()); ++n) {
    SCOPED_TRACE(n);
    const double* pq = msh3d::node_list[n].coord;
    const double key = Msh3DSolidAngleFaceKey(&rec, pq);
    EXPECT_EQ(key, Msh3DHeapSolidAngle(f, msh3d::node_list, 0, 1, 2, n));
    double dist = 0.0;
    for (int k = 0; k < 3; ++k) dist += (pq[k] - f->center[k]) * f->r_x_s[k];
    dist = std::fabs(dist) / nn;
    if (dist <= h / 10.0) {
      EXPECT_EQ(key, 0.0);
      ++zeros;
    } else {
      EXPECT_NEAR(key, subtended(P, pq), 1e-9);
      (key > 0 ? front : back) += 1;
    }
  }
  EXPECT_GT(zeros, 0);
  EXPECT_GT(front, 0);
  EXPECT_GT(back, 0);
}

// The candidate box of a face not yet failed holds every node whose
// distance to P, rounded as the candidate search rounds it, is below d, and
// lies within the box P ± 1.5 d; when d is too small beside P's coordinates
// for its margin, or not a usable number, the box is P ± 1.5 d itself; a
// failed face's box is P ± 3 d.
TEST_F(Msh3DCandidates, CandidateBoxHoldsTheBallItSearches) {
  struct Case {
    double P[3];
    double d;
    bool ball;  // the box is fitted to the ball
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {{0.0, 0.0, 0.0}, 1.0, true},           {{3.5, -2.25, 7.0}, 0.01, true},
      {{1e6, -2e6, 5e5}, 0.37, true},         {{1e6, 1.0, 1.0}, 2e-3, true},
      {{1e6, 1.0, 1.0}, 5e-4, false},         {{0.0, 0.0, 0.0}, 0.0, false},
      {{1.0, 2.0, 3.0}, nan, false},          {{1e-3, -1e-3, 2e-3}, 1e-120, false},
  };
  unsigned long long seed = 12345;
  auto uniform = [&seed]() {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(seed >> 11) / 9007199254740992.0 * 2.0 - 1.0;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.P[0] << " " << c.P[1] << " " << c.P[2] << " d " << c.d);
    for (int use = 0; use <= 2; ++use) {
      double lo[3], hi[3];
      Msh3DCandidateBox(c.P, c.d, use, lo, hi);
      const double f = use == 0 ? 1.5 : 3.0;
      for (int k = 0; k < 3; ++k) {
        if (use > 0 || !c.ball) {
          EXPECT_TRUE(lo[k] == c.P[k] - f * c.d || (std::isnan(lo[k]) && std::isnan(c.d)));
          EXPECT_TRUE(hi[k] == c.P[k] + f * c.d || (std::isnan(hi[k]) && std::isnan(c.d)));
        } else {
          EXPECT_GE(lo[k], c.P[k] - 1.5 * c.d);
          EXPECT_LE(hi[k], c.P[k] + 1.5 * c.d);
          EXPECT_LT(hi[k] - lo[k], 2.1 * c.d);
        }
      }
      if (use > 0 || !c.ball) continue;
      // Points just inside the ball: along the axes and in random
      // directions, at distances a few roundings under d.
      int tried = 0;
      for (int n = 0; n < 3000; ++n) {
        double u[3] = {0, 0, 0};
        if (n < 6) u[n % 3] = n < 3 ? 1.0 : -1.0;
        else
          for (double& x : u) x = uniform();
        double l = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        if (!(l > 0)) continue;
        double t = c.d * (1.0 - static_cast<double>(n % 5) * 1e-16);
        double p[3];
        for (int k = 0; k < 3; ++k) p[k] = c.P[k] + u[k] / l * t;
        double d2 = 0.0;
        for (int k = 0; k < 3; ++k) d2 += (p[k] - c.P[k]) * (p[k] - c.P[k]);
        if (!(std::sqrt(d2) < c.d)) continue;
        ++tried;
        for (int k = 0; k < 3; ++k) {
          ASSERT_LE(lo[k], p[k]) << n;
          ASSERT_GE(hi[k], p[k]) << n;
        }
      }
      EXPECT_GT(tried, 1000);
    }
  }
}

TEST_F(Msh3DMeasures, VolumeTestForFreshFaces) {
  auto pts = regular();
  pts[3] = {0.4, 0.3, 0.05};  // under a tenth of the ideal height
  nodes(pts);
  msh3d::push_version = 1;
  Msh3DBdryFace f = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  EXPECT_EQ(Msh3DCheckVolum(f, msh3d::node_list, 3), 0);
  EXPECT_DOUBLE_EQ(msh3d::node_list[3].coord[2], 0.05) << "position restored";
  msh3d::node_list[3].coord[2] = 0.1;
  EXPECT_EQ(Msh3DCheckVolum(f, msh3d::node_list, 3), 1);
  msh3d::node_list[3].coord[2] = 0.05;
  f->use = 1;
  EXPECT_EQ(Msh3DCheckVolum(f, msh3d::node_list, 3), 1);
}

// The element array grows by 5000 up to 10000 elements, then by half its
// size; every element stays where it was written through each growth.
TEST_F(Msh3DMeasures, ElementArrayGrowsInBlocksThenByHalf) {
  nodes(regular());
  msh3d::push_version = 1;
  Msh3DBdryFace f = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  // Elements written, then the capacity they leave.
  const std::pair<int, int> steps[] = {
      {1, 5000}, {5000, 5000}, {5001, 10000}, {10001, 15000}, {15001, 22500}, {22501, 33750}};
  int n = 0;
  int* el = nullptr;
  for (auto [count, capacity] : steps) {
    while (n < count) Msh3DAddElem(&n, &el, f, n);
    EXPECT_EQ(msh3d::num_elem_alloced, capacity) << count << " elements";
  }
  for (int i = 0; i < n; ++i) ASSERT_EQ(el[4 * i + 3], i);
  EXPECT_EQ(el[4 * (n - 1) + 2], 2);
  utl_free(el);
}

// ---- Candidate nodes ----

TEST_F(Msh3DCandidates, SlotFlagMakesOneNode) {
  nodes(regular(), 0);
  msh3d::node_alloc = 4;
  msh3d::push_version = 1;
  Msh3DBdryFace f = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  int n = 4, slot = 1;
  EXPECT_EQ(Msh3DInsertNewNodesAdj(f, &n, 1, &slot, 0, 0), 1);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(slot, 2);
  EXPECT_EQ(msh3d::nintnode, 1);
  EXPECT_GE(msh3d::node_alloc, 1004) << "grown by the quantum";
  // No neighbours: the face's own point.
  EXPECT_NEAR(msh3d::node_list[4].coord[2], 0.9013878189, 1e-9);
  EXPECT_EQ(Msh3DInsertNewNodesAdj(f, &n, 2, &slot, 0, 0), 1);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(msh3d::nintnode, 1);
  EXPECT_NEAR(msh3d::node_list[4].coord[2], 0.9013878189 / 2, 1e-9);
  EXPECT_EQ(msh3d::node_list[4].real_id, 4);
  EXPECT_EQ(msh3d::node_list[4].active_flag, 1);
}

// A full node table of a few thousand grows by half its size, not by the
// quantum, and keeps every node where it was.
TEST_F(Msh3DCandidates, LargeNodeTableGrowsByHalf) {
  auto pts = regular();
  for (int i = 4; i < 3000; ++i) pts.push_back({10.0 + i, 0.25 * i, -1.0 * i});
  nodes(pts);
  msh3d::push_version = 1;
  Msh3DBdryFace f = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  int n = 3000, slot = 1;
  EXPECT_EQ(Msh3DInsertNewNodesAdj(f, &n, 1, &slot, 0, 0), 1);
  EXPECT_EQ(n, 3001);
  EXPECT_EQ(msh3d::node_alloc, 4500);
  for (int i = 0; i < 3000; ++i)
    for (int k = 0; k < 3; ++k)
      ASSERT_EQ(msh3d::node_list[i].coord[k], pts[static_cast<size_t>(i)][k]) << "node " << i;
  EXPECT_NEAR(msh3d::node_list[3000].coord[2], 0.9013878189, 1e-9);
  EXPECT_EQ(msh3d::node_list[3000].real_id, 3000);
}

TEST_F(Msh3DCandidates, NeighboursBehindTheFaceAreIgnored) {
  // Base face (0,1,2) in z = 0; across each edge a front face whose third
  // node lies below the plane.
  auto pts = regular();
  pts.pop_back();
  pts.push_back({0.5, -0.8, -0.3});
  pts.push_back({1.2, 0.9, -0.3});
  pts.push_back({-0.2, 0.9, -0.3});
  nodes(pts);
  msh3d::push_version = 1;
  Msh3DBdryFace f = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  adjacent(f);
  adjacent(Msh3DPushBdryFace(msh3d::node_list, 1, 0, 3, 0, 0));
  adjacent(Msh3DPushBdryFace(msh3d::node_list, 2, 1, 4, 0, 0));
  adjacent(Msh3DPushBdryFace(msh3d::node_list, 0, 2, 5, 0, 0));
  EXPECT_EQ(Msh3DFindFace(f, 0, 1), nullptr);
  int n = 6, slot = 1;
  Msh3DInsertNewNodesAdj(f, &n, 1, &slot, 0, 0);
  double own[3];
  Msh3DFindNode(f, 1, own);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(msh3d::node_list[6].coord[k], own[k], 1e-12);
  // A neighbour in front counts in the mean.
  msh3d::node_list[3].coord[2] = 0.3;
  Msh3DBdryFace g = Msh3DFindFace(f, 0, 1);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->verts[2], 3);
}

TEST_F(Msh3DCandidates, TieBreakBetweenCoincidentCrackNodes) {
  // Two nodes at the origin, one on each face of a crack in the plane
  // y = 0: node 0 belongs to the upper face (normal +y), node 1 to the
  // lower one (normal -y).
  nodes({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0.3, 0.5, 0.3}, {0.3, -0.5, 0.3},
         {1, 0.5, 1}});
  auto ini = [](int node, double ny) {
    Msh3DAdjIniFace e = Msh3DAdjIniFaceAlloc();
    e->verts[0] = node;
    e->r_x_s[1] = ny;
    e->next = msh3d::node_list[node].ifaces;
    msh3d::node_list[node].ifaces = e;
  };
  ini(0, 1.0);
  ini(1, -1.0);
  msh3d::push_version = 1;
  Msh3DBdryFace above = Msh3DPushBdryFace(msh3d::node_list, 2, 3, 4, 0, 1);  // centroid y > 0
  Msh3DBdryFace below = Msh3DPushBdryFace(msh3d::node_list, 2, 3, 5, 0, 1);
  EXPECT_EQ(Msh3DDetNode(above, msh3d::node_list, 1, 0), 0);
  EXPECT_EQ(Msh3DDetNode(below, msh3d::node_list, 0, 1), 1);
  // Neither qualifies: -1. A node with no input faces always qualifies.
  ini(0, -1.0);
  EXPECT_EQ(Msh3DDetNode(above, msh3d::node_list, 0, 1), -1);
  EXPECT_EQ(Msh3DDetNode(above, msh3d::node_list, 1, 6), 6);
}

TEST_F(Msh3DCandidates, PolyhedronMeanAndItsEmptyList) {
  auto pts = regular();
  nodes(pts);
  msh3d::node_alloc = 4;
  msh3d::push_version = 1;
  Msh3DBdryFace f = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  Msh3DBdryFace g = Msh3DPushBdryFace(msh3d::node_list, 0, 3, 1, 0, 0);
  int n = 4, slot = 1;
  // An empty list has no mean: the face's own point stands.
  EXPECT_EQ(Msh3DInsertNewNodesPol(f, &n, 0, &slot, 0, 0), 1);
  double own[3];
  Msh3DFindNode(f, 1, own);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(msh3d::node_list[4].coord[k], own[k], 1e-15);
  Msh3DPushPolyFace(f);
  Msh3DPushPolyFace(g);
  EXPECT_EQ(Msh3DInsertNewNodesPol(f, &n, 0, &slot, 0, 0), 1);
  EXPECT_EQ(n, 5);
  // Mean of the six vertex positions (0, 1, 2, 0, 3, 1).
  for (int k = 0; k < 3; ++k) {
    double m = (2 * pts[0][k] + 2 * pts[1][k] + pts[2][k] + pts[3][k]) / 6;
    EXPECT_NEAR(msh3d::node_list[4].coord[k], m, 1e-15);
  }
}

TEST_F(Msh3DCandidates, TreeNodeFollowsTheOctreeSize) {
  nodes(regular());
  msh3d::push_version = 1;
  Msh3DBdryFace f = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  double p[3];
  Msh3DTreeNode(f, 1, p);  // no octree: size 0
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(p[k], f->center[k]);
  msh3d::root = Msh3DOctAlloc();  // an empty root over [0, 2]^3: size 1
  for (int k = 0; k < 3; ++k) {
    msh3d::gmin[k] = 0;
    msh3d::gmax[k] = 2;
  }
  Msh3DTreeNode(f, 1, p);
  EXPECT_NEAR(p[2], 1.0, 1e-15);
  Msh3DTreeNode(f, 2, p);
  EXPECT_NEAR(p[2], 0.5, 1e-15);
  int n = 4, slot = 1;
  msh3d::node_alloc = 4;
  EXPECT_EQ(Msh3DInsertNewNodesBar(f, &n, 1, &slot, 0), 1);
  EXPECT_NEAR(msh3d::node_list[4].coord[2], 1.0, 1e-15);
  // A face of zero area gets its centroid, and the node is not in front.
  msh3d::node_list[2].coord[0] = 2;
  msh3d::node_list[2].coord[1] = 0;
  Msh3DBdryFace flat = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  Msh3DTreeNode(flat, 1, p);
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(p[k], flat->center[k]);
  EXPECT_EQ(Msh3DInsertNewNodesBar(flat, &n, 1, &slot, 0), 0);
}

}  // namespace
