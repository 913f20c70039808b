// Validity test of a candidate element and the octree-cube test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Msh3D/vomex_tree.h"
#include "msh3d_fixture.h"

namespace {

struct Msh3DValidity : kt::Msh3DState {
  Msh3DBdryFace base = nullptr;

  // Base face (0, 1, 2) in z = 0 with its normal +z; node 3 the candidate.
  void SetUp() override {
    kt::Msh3DState::SetUp();
    msh3d::push_version = 1;
  }

  // The faces become the front known to the range tree and index table.
  static void front(const std::vector<Msh3DBdryFace>& faces) {
    int n = static_cast<int>(faces.size());
    msh3d::adtreesize = n;
    msh3d::adtreehash =
        static_cast<Msh3DBdryFace*>(utl_calloc(static_cast<unsigned>(n), sizeof(Msh3DBdryFace)));
    std::vector<RangeCoord> lo(n), hi(n);
    std::vector<int> ids(n);
    for (int i = 0; i < n; ++i) {
      faces[i]->adtreeindx = i;
      msh3d::adtreehash[i] = faces[i];
      for (int k = 0; k < 3; ++k) {
        lo[i][k] = faces[i]->min[k];
        hi[i][k] = faces[i]->max[k];
      }
      ids[i] = i;
    }
    InitRangeTree(n, lo.data(), hi.data(), ids.data());
  }
};

std::vector<std::vector<double>> base_and(std::vector<std::vector<double>> more) {
  std::vector<std::vector<double>> p = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  p.insert(p.end(), more.begin(), more.end());
  return p;
}

TEST_F(Msh3DValidity, NodeOnTheCubeFaceIsInside) {
  nodes({{1, 0.5, 0.5}, {1.0000001, 0.5, 0.5}, {0, 0, 0}});
  for (int k = 0; k < 3; ++k) msh3d::gmax[k] = 1;
  EXPECT_EQ(Msh3DCheckInbox(msh3d::node_list, 0), 1);
  EXPECT_EQ(Msh3DCheckInbox(msh3d::node_list, 1), 0);
  EXPECT_EQ(Msh3DCheckInbox(msh3d::node_list, 2), 1);
}

TEST_F(Msh3DValidity, CrossingFaceInvalidatesSharedEdgeDoesNot) {
  nodes(base_and({{0.3, 0.3, 1.0},
                  {0.25, 0.1, 0.3}, {0.25, 0.4, 0.3}, {0.25, 0.25, 2},  // pierces the element
                  {0.5, -0.5, -0.5}}));
  base = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  Msh3DBdryFace shares = Msh3DPushBdryFace(msh3d::node_list, 1, 0, 7, 0, 0);
  Msh3DBdryFace pierce = Msh3DPushBdryFace(msh3d::node_list, 4, 5, 6, 0, 0);
  front({base, shares});
  EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, -1, -1), 1);
  Msh3DRangeFreeAll();
  front({base, shares, pierce});
  EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, -1, -1), 0);
  // A face that left the index table is not tested.
  msh3d::adtreehash[2] = nullptr;
  EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, -1, -1), 1);
}

TEST_F(Msh3DValidity, FaceWhoseBoxOnlyTouchesIsTested) {
  // A large face in the plane x = 0 holding the base face's edge 0-2.
  nodes(base_and({{0.3, 0.3, 1.0}, {0, -1, -1}, {0, 3, -1}, {0, -1, 3}}));
  base = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  Msh3DBdryFace wall = Msh3DPushBdryFace(msh3d::node_list, 4, 5, 6, 0, 0);
  front({base, wall});
  EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, -1, -1), 0);
  Msh3DRangeFreeAll();
  for (int v : {4, 5, 6}) msh3d::node_list[v].coord[0] = -1e-9;
  wall = Msh3DPushBdryFace(msh3d::node_list, 4, 5, 6, 0, 0);
  front({base, wall});
  EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, -1, -1), 1) << "boxes apart";
}

TEST_F(Msh3DValidity, OneCrossingFaceAmongManyClearOnesSettlesIt) {
  // A crossing face counts wherever the walk over the faces near the
  // candidate meets it (first, among, last), and a face that left the index
  // table does not, whatever its neighbours. Clear faces: small triangles
  // beside the element (x + y > 1.7), stacked through its box.
  for (int n_clear : {0, 1, 6, 7, 8, 9, 15, 16, 17, 23, 30}) {
    std::vector<std::vector<double>> more = {
        {0.3, 0.3, 1.0}, {0.25, 0.1, 0.3}, {0.25, 0.4, 0.3}, {0.25, 0.25, 2}};
    for (int i = 0; i < n_clear; ++i) {
      const double z = 0.03 * i;
      more.push_back({0.9, 0.9, z});
      more.push_back({0.95, 0.9, z});
      more.push_back({0.9, 0.95, z + 0.01});
    }
    for (int at : {0, n_clear / 2, n_clear}) {
      SCOPED_TRACE("clear faces " + std::to_string(n_clear) + ", crossing one listed at " +
                   std::to_string(at));
      nodes(base_and(more));
      base = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
      std::vector<Msh3DBdryFace> clear;
      for (int i = 0; i < n_clear; ++i)
        clear.push_back(Msh3DPushBdryFace(msh3d::node_list, 7 + 3 * i, 8 + 3 * i, 9 + 3 * i, 0, 0));
      Msh3DBdryFace pierce = Msh3DPushBdryFace(msh3d::node_list, 4, 5, 6, 0, 0);
      std::vector<Msh3DBdryFace> all = {base};
      all.insert(all.end(), clear.begin(), clear.end());
      front(all);
      EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, -1, -1), 1) << "clear faces only";
      Msh3DRangeFreeAll();
      all.insert(all.begin() + 1 + at, pierce);
      front(all);
      EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, -1, -1), 0);
      msh3d::adtreehash[1 + at] = nullptr;
      EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, -1, -1), 1) << "crossing face gone";
      msh3d::adtreehash[1 + at] = pierce;
      if (n_clear > 0) {
        msh3d::adtreehash[at == 0 ? 2 : 1] = nullptr;  // a clear one gone instead
        EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, -1, -1), 0);
      }
      Msh3DRangeFreeAll();
      reset();
      msh3d::push_version = 1;
    }
  }
}

TEST_F(Msh3DValidity, RecordTakenAgainFromThePoolIsTestedWithItsNewShape) {
  // The face tested first keeps its normal and edge directions in its
  // record; once given back, the record taken again for another face is
  // tested with that face's own. The crossing face, in the plane z = 0.5,
  // reaches far beyond the element: only its plane tells that the element's
  // edges pass through it, and the clear face's normal (along x, the clear
  // face standing beside the element) would put all four nodes on one side.
  const std::vector<std::vector<double>> more = {{0.3, 0.3, 1.0},
                                                 {-5, -5, 0.5}, {10, -5, 0.5}, {-5, 10, 0.5},
                                                 {0.9, 0.9, 0.1}, {0.9, 0.95, 0.1}, {0.9, 0.9, 0.3}};
  struct Use {
    const char* what;
    int first_node;
    int valid;
  };
  const Use crossing{"crossing", 4, 0}, clear{"clear", 7, 1};
  for (const auto& order : {std::vector<Use>{clear, crossing}, std::vector<Use>{crossing, clear}}) {
    SCOPED_TRACE(std::string(order[0].what) + " face, then " + order[1].what);
    nodes(base_and(more));
    base = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
    Msh3DBdryFace before = nullptr;
    for (const Use& u : order) {
      const int v = u.first_node;
      Msh3DBdryFace f = Msh3DPushBdryFace(msh3d::node_list, v, v + 1, v + 2, 0, 0);
      if (before) {
        ASSERT_EQ(f, before) << "the record given back is taken again";
      }
      front({base, f});
      Msh3DCheckValidForget();
      EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, -1, -1), u.valid) << u.what;
      EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, -1, -1), u.valid)
          << u.what << ", its geometry kept";
      Msh3DCheckValidForget();
      Msh3DRangeFreeAll();
      Msh3DBdryDelete(f);
      before = f;
    }
    reset();
    msh3d::push_version = 1;
  }
}

TEST_F(Msh3DValidity, EveryMixOfFacesInShortWalks) {
  // The faces a walk hands over are tested a little after they come, and
  // those still waiting when it ends are tested then: walks of one to five
  // faces besides the base face, each face clear, crossing, or crossing but
  // gone from the index table, in every mix. The candidate is invalid
  // exactly when a crossing face is still in the table, whether or not the
  // face that last stood in the way is remembered.
  std::vector<std::vector<double>> more = {
      {0.3, 0.3, 1.0}, {0.25, 0.1, 0.3}, {0.25, 0.4, 0.3}, {0.25, 0.25, 2}};
  for (int i = 0; i < 5; ++i) {
    const double z = 0.2 * i;
    more.push_back({0.9, 0.9, z});
    more.push_back({0.95, 0.9, z});
    more.push_back({0.9, 0.95, z + 0.01});
  }
  for (int n = 1; n <= 5; ++n) {
    int mixes = 1;
    for (int i = 0; i < n; ++i) mixes *= 3;
    for (int mix = 0; mix < mixes; ++mix) {
      nodes(base_and(more));
      base = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
      std::vector<Msh3DBdryFace> all = {base};
      std::vector<int> kind;
      bool blocked = false;
      std::string name;
      for (int i = 0, m = mix; i < n; ++i, m /= 3) {
        kind.push_back(m % 3);  // 0 clear, 1 crossing, 2 crossing and gone
        name += "cxg"[m % 3];
        blocked = blocked || m % 3 == 1;
        all.push_back(m % 3 == 0 ? Msh3DPushBdryFace(msh3d::node_list, 7 + 3 * i, 8 + 3 * i,
                                                     9 + 3 * i, 0, 0)
                                 : Msh3DPushBdryFace(msh3d::node_list, 4, 5, 6, 0, 0));
      }
      front(all);
      for (int i = 0; i < n; ++i)
        if (kind[static_cast<size_t>(i)] == 2) msh3d::adtreehash[1 + i] = nullptr;
      SCOPED_TRACE("faces " + name);
      Msh3DCheckValidForget();
      EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, -1, -1), blocked ? 0 : 1);
      EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, -1, -1), blocked ? 0 : 1)
          << "the face in the way remembered";
      Msh3DCheckValidForget();
      Msh3DRangeFreeAll();
      reset();
      msh3d::push_version = 1;
    }
  }
}

TEST_F(Msh3DValidity, ClearanceOnlyWhenAsked) {
  // A face just above the apex, its projection holding the apex; the
  // element stays below it.
  nodes(base_and({{0.3, 0.3, 1.0}, {0, 0, 1.03}, {0.8, 0, 1.03}, {0, 0.8, 0.98}}));
  base = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  Msh3DBdryFace roof = Msh3DPushBdryFace(msh3d::node_list, 4, 5, 6, 0, 0);
  front({base, roof});
  EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, -1, -1), 1);
  EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, -1, 1), 0);
  EXPECT_EQ(Msh3DTmp3(roof, msh3d::node_list, 3, 2), 0);
  EXPECT_EQ(Msh3DTmp3(roof, msh3d::node_list, 3, -1), 1);
  msh3d::node_list[3].coord[2] = 0.8;  // farther than a fifth of the ideal height
  EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, -1, 1), 1);
  // Beyond an edge and beyond a vertex of the face, measured in its plane
  // and to the vertex.
  msh3d::node_list[3].coord[0] = 0.9;
  msh3d::node_list[3].coord[1] = 0.3;
  msh3d::node_list[3].coord[2] = 1.0;
  EXPECT_EQ(Msh3DTmp3(roof, msh3d::node_list, 3, 1), 1) << "0.2 beyond the slanted edge";
  msh3d::node_list[3].coord[0] = 0.84;
  msh3d::node_list[3].coord[1] = 0.0;
  EXPECT_EQ(Msh3DTmp3(roof, msh3d::node_list, 3, 1), 0) << "0.04 beyond vertex 5";
}

TEST_F(Msh3DValidity, DegenerateSideIsRejectedWhateverTheScale) {
  nodes(base_and({{2, 0, 0}, {3e-5, 3e-5, 1e-5}}));
  base = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  front({base});
  EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, -1, -1), 0);
  EXPECT_EQ(Msh3DTmp10(base, msh3d::node_list, 3), 0);
  // A well-shaped but tiny element: its sides are below 1e-9 in area.
  for (int v : {0, 1, 2})
    for (int k = 0; k < 3; ++k) msh3d::node_list[v].coord[k] *= 4e-5;
  base = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  EXPECT_EQ(Msh3DTmp10(base, msh3d::node_list, 4), 0);
}

TEST_F(Msh3DValidity, InitialNodesOnlyInVersionZero) {
  nodes(base_and({{0.3, 0.3, 1.0}}));
  base = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  front({base});
  msh3d::vomex_version = 0;
  EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, 4, -1), 0);
  EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, 3, -1), 1) << "the apex is not initial";
  EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, -1, -1), 1);
  base->use = 1;
  EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, 4, -1), 1);
  base->use = 0;
  msh3d::vomex_version = 1;
  EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, 4, -1), 1);
}

TEST_F(Msh3DValidity, NeighbourApex) {
  // Across the edge 0-1 a front face (1, 0, 4) whose far node 4 lies inside
  // the candidate element.
  nodes(base_and({{0.3, 0.3, 1.0}, {0.3, 0.2, 0.3}}));
  base = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
  Msh3DBdryFace nb = Msh3DPushBdryFace(msh3d::node_list, 1, 0, 4, 0, 0);
  adjacent(base);
  adjacent(nb);
  front({base});
  EXPECT_EQ(Msh3DTmp4(base, 3), 0);
  EXPECT_EQ(Msh3DCheckValid(base, msh3d::node_list, 3, -1, -1), 0);
  EXPECT_EQ(Msh3DTmp4(base, 4), 1) << "the far node is the candidate";
  // Exactly at the base's node opposite the edge (a crack's mate): skipped,
  // though it lies on the element.
  for (int k = 0; k < 3; ++k) msh3d::node_list[4].coord[k] = msh3d::node_list[2].coord[k];
  EXPECT_EQ(Msh3DTmp4(base, 3), 1);
  msh3d::node_list[4].coord[0] = 1e-6;  // just off the mate, inside the base face
  msh3d::node_list[4].coord[1] = 1 - 2e-6;
  EXPECT_EQ(Msh3DTmp4(base, 3), 0);
}

}  // namespace
