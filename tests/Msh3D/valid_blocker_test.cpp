// The validity test tries the face that last made a candidate invalid before
// walking the range tree. Its answers must be those of the walk alone (the
// remembered face forgotten before every call), over random fronts with
// near-degenerate faces, at small, unit and large scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Msh3D/vomex_tree.h"
#include "msh3d_fixture.h"

namespace {

using Pts = std::vector<std::vector<double>>;

struct Msh3DValidBlocker : kt::Msh3DState {
  void SetUp() override {
    kt::Msh3DState::SetUp();
    msh3d::push_version = 1;
  }

  // The faces become the front known to the range tree and index table, with
  // identifiers from 1 (as the front gives them past its first face).
  static void front(const std::vector<Msh3DBdryFace>& faces) {
    const int n = static_cast<int>(faces.size()) + 1;
    msh3d::adtreesize = n;
    msh3d::adtreehash =
        static_cast<Msh3DBdryFace*>(utl_calloc(static_cast<unsigned>(n), sizeof(Msh3DBdryFace)));
    std::vector<RangeCoord> lo(n - 1), hi(n - 1);
    std::vector<int> ids(n - 1);
    for (int i = 1; i < n; ++i) {
      Msh3DBdryFace f = faces[static_cast<size_t>(i - 1)];
      f->adtreeindx = i;
      msh3d::adtreehash[i] = f;
      for (int k = 0; k < 3; ++k) {
        lo[i - 1][k] = f->min[k];
        hi[i - 1][k] = f->max[k];
      }
      ids[i - 1] = i;
    }
    InitRangeTree(n - 1, lo.data(), hi.data(), ids.data());
  }
};

// Nodes of a random front around the base face (0, 1, 2) in z = 0, scaled
// by s: small triangles anywhere above, triangles in the base plane beside
// the base face, triangles from a base node down, triangles whose box only
// touches the base face's, tiny ones.
// faces receives their node triples.
Pts random_front(std::mt19937& rng, double s, int n_faces, std::vector<std::vector<int>>& faces) {
  std::uniform_real_distribution<double> at(-0.3, 1.3), off(-0.25, 0.25), up(0.0, 1.2);
  Pts p = {{0, 0, 0}, {s, 0, 0}, {0, s, 0}};
  auto add = [&p](double x, double y, double z) {
    p.push_back({x, y, z});
    return static_cast<int>(p.size()) - 1;
  };
  for (int i = 0; i < n_faces; ++i) {
    const int kind = i % 5;
    double cx = s * at(rng), cy = s * at(rng), cz = s * up(rng);
    if (kind == 1) {  // in the base plane, beside the base face
      cx = s * (1.2 + std::fabs(off(rng)));
      cz = 0.0;
    }
    if (kind == 2) cz = -cz;  // below the base plane
    const double e = kind == 4 ? 1e-9 * s : 0.4 * s;  // tiny
    std::vector<int> f;
    if (kind == 2) {
      f.push_back(i % 3);  // on a base node
    } else {
      double x0 = kind == 3 ? s : cx + e * off(rng);  // touches x = s
      f.push_back(add(x0, cy + e * off(rng), kind == 1 ? 0.0 : cz + e * off(rng)));
    }
    for (int k = static_cast<int>(f.size()); k < 3; ++k) {
      double x = cx + e * off(rng);
      if (kind == 3) x = s + std::fabs(e * off(rng));
      f.push_back(add(x, cy + e * off(rng), kind == 1 ? 0.0 : cz + e * off(rng)));
    }
    faces.push_back(f);
  }
  return p;
}

TEST_F(Msh3DValidBlocker, AnswersAreThoseOfTheWalkAlone) {
  std::mt19937 rng(20261217);
  for (double s : {1e-3, 1.0, 1e3}) {
    int valid = 0, invalid = 0;
    for (int round = 0; round < 6; ++round) {
      SCOPED_TRACE("scale " + std::to_string(s) + ", round " + std::to_string(round));
      std::vector<std::vector<int>> fv;
      Pts p = random_front(rng, s, 24, fv);
      // Candidates: random points above the base face, the nodes of the
      // front (shared coordinates) and points just above the base plane.
      std::uniform_real_distribution<double> at(-0.2, 1.2), up(1e-3, 1.2);
      std::vector<int> cand;
      for (int i = 0; i < 40; ++i) {
        p.push_back({s * at(rng), s * at(rng), s * up(rng)});
        cand.push_back(static_cast<int>(p.size()) - 1);
      }
      for (int i = 0; i < 10; ++i) {
        p.push_back({s * at(rng), s * at(rng), 1e-12 * s});
        cand.push_back(static_cast<int>(p.size()) - 1);
      }
      for (int i = 3; i < static_cast<int>(p.size()) && i < 60; i += 3) cand.push_back(i);
      std::shuffle(cand.begin(), cand.end(), rng);
      nodes(p);
      // The segment tests compare unit-free quantities with it too.
      msh3d::tol_inters = 1e-4 * std::min(s, 1.0);
      Msh3DBdryFace base = Msh3DPushBdryFace(msh3d::node_list, 0, 1, 2, 0, 0);
      std::vector<Msh3DBdryFace> faces;
      for (auto& v : fv) faces.push_back(Msh3DPushBdryFace(msh3d::node_list, v[0], v[1], v[2], 0, 0));
      front(faces);
      for (size_t i = 0; i < cand.size(); ++i) {
        const int q = cand[i];
        // Faces leave the index table, and records change identity (as a
        // record taken again from the pool does), between the calls.
        if (i % 7 == 6) msh3d::adtreehash[1 + rng() % faces.size()] = nullptr;
        if (i % 11 == 10) {
          const size_t a = 1 + rng() % faces.size(), b = 1 + rng() % faces.size();
          std::swap(msh3d::adtreehash[a], msh3d::adtreehash[b]);
        }
        const int kept = Msh3DCheckValid(base, msh3d::node_list, q, -1, -1);
        Msh3DCheckValidForget();
        const int alone = Msh3DCheckValid(base, msh3d::node_list, q, -1, -1);
        EXPECT_EQ(kept, alone) << "candidate " << q;
        (alone ? valid : invalid)++;
      }
      Msh3DRangeFreeAll();
      reset();
      msh3d::push_version = 1;
    }
    // Both answers occur: the face remembered from an invalid candidate is
    // tried on the next one, in the way or clear.
    EXPECT_GT(valid, 20);
    EXPECT_GT(invalid, 20);
  }
}

}  // namespace
