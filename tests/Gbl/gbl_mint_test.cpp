// M-integral factors along a generated straight crack front: eight
// quarter-point 15-node wedges and eight 20-node bricks about every front
// edge, displacements of the Williams near-tip field read into the FE
// results response set.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_ffr.h"
#include "Gbl/gbl_mint.h"
#include "Utl/utl_mem.h"
#include "support/williams_field.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double E = 200000, NU = 0.3;

// The mesh: corner planes z = i h (i = 0..n), middle planes between them;
// rays k = 0..8 at theta = -pi + k pi / 4 (ray 0 the first crack face,
// ray 8 the second, distinct nodes at the same place).
struct FrontMesh {
  int n = 0;
  std::vector<double> r, theta, z;  // per node
  std::vector<int> F, M;            // front nodes, front-edge middle nodes
  std::vector<std::set<int>> first_side;  // per edge: its middle node on ray 0
  FemMintFront front;

  int add(double rr, double th, double zz) {
    r.push_back(rr);
    theta.push_back(th);
    z.push_back(zz);
    return int(r.size()) - 1;
  }
};

// Generates the mesh of n front edges of length h (rings r1, r2) into the
// FE tables, and the field K(z) into the response set.
void make_front(FrontMesh& fm, int n, double h, double r1, double r2,
                const std::function<void(double z, double K[3])>& K) {
  fm = FrontMesh{};
  fm.n = n;
  const auto ray = [](int k) { return -kPi + k * kPi / 4; };
  const auto hoop = [](int k) { return -kPi + (k + 0.5) * kPi / 4; };
  std::vector<std::array<int, 9>> a(n + 1), b(n + 1), c(n + 1), d(n + 1), e(n), g(n);
  std::vector<std::array<int, 8>> h1(n + 1), h2(n + 1);
  for (int i = 0; i <= n; ++i) {
    const double zz = i * h;
    fm.F.push_back(fm.add(0, 0, zz));
    for (int k = 0; k <= 8; ++k) {
      a[i][k] = fm.add(r1 / 4, ray(k), zz);
      b[i][k] = fm.add(r1, ray(k), zz);
      c[i][k] = fm.add((r1 + r2) / 2, ray(k), zz);
      d[i][k] = fm.add(r2, ray(k), zz);
      if (k < 8) {
        h1[i][k] = fm.add(r1, hoop(k), zz);
        h2[i][k] = fm.add(r2, hoop(k), zz);
      }
    }
  }
  for (int i = 0; i < n; ++i) {
    const double zz = (i + 0.5) * h;
    fm.M.push_back(fm.add(0, 0, zz));
    for (int k = 0; k <= 8; ++k) {
      e[i][k] = fm.add(r1, ray(k), zz);
      g[i][k] = fm.add(r2, ray(k), zz);
    }
  }
  const int nn = int(fm.r.size());
  num_global_nodes = nn;
  global_nodes = static_cast<FemNode*>(utl_calloc(unsigned(nn), sizeof(FemNode)));
  for (int i = 0; i < nn; ++i) {
    FemNode& nd = global_nodes[i];
    nd.index = i;
    nd.x = float(fm.r[i] * std::cos(fm.theta[i]));
    nd.y = float(fm.r[i] * std::sin(fm.theta[i]));
    nd.z = float(fm.z[i]);
    nd.ent_id = -1;
    nd.parent_type = -1;
  }
  num_elems = 16 * n;
  elem_table = static_cast<FemElem*>(utl_calloc(unsigned(num_elems), sizeof(FemElem)));
  for (int i = 0; i < n; ++i) {
    FemFrontEdge fe;
    fe.nodes[0] = fm.F[i];
    fe.nodes[1] = fm.F[i + 1];
    fe.nodes[2] = fm.M[i];
    std::set<int> side;
    for (int k = 0; k < 8; ++k) {
      const int w = 16 * i + k, br = w + 8;
      FemElem& W = elem_table[w];
      W.type = 13;
      W.num_nodes = 15;
      const int wn[15] = {fm.F[i],     a[i][k],     b[i][k],     h1[i][k],     b[i][k + 1],
                          a[i][k + 1], fm.M[i],     e[i][k],     e[i][k + 1],  fm.F[i + 1],
                          a[i + 1][k], b[i + 1][k], h1[i + 1][k], b[i + 1][k + 1], a[i + 1][k + 1]};
      std::copy(wn, wn + 15, W.nodes);
      FemElem& B = elem_table[br];
      B.type = 10;
      B.num_nodes = 20;
      const int bn[20] = {b[i][k],     c[i][k],     d[i][k],         h2[i][k],     d[i][k + 1],
                          c[i][k + 1], b[i][k + 1], h1[i][k],        e[i][k],      g[i][k],
                          g[i][k + 1], e[i][k + 1], b[i + 1][k],     c[i + 1][k],  d[i + 1][k],
                          h2[i + 1][k], d[i + 1][k + 1], c[i + 1][k + 1], b[i + 1][k + 1], h1[i + 1][k]};
      std::copy(bn, bn + 20, B.nodes);
      fe.elems.push_back(w);
    }
    side.insert(e[i][0]);
    fm.first_side.push_back(side);
    fm.front.edges.push_back(fe);
  }
  for (int el = 0; el < num_elems; ++el)
    for (int p = 0; p < elem_table[el].num_nodes; ++p)
      gbl_fem_node_add_elem(&global_nodes[elem_table[el].nodes[p]], el, p);
  // A wedge face is on the first side when it holds the ray-0 node of its
  // edge's middle plane.
  fm.front.first_side = [&fm](int, const int face[8]) {
    for (int i = 0; i < 8; ++i)
      for (const std::set<int>& s : fm.first_side)
        if (s.count(face[i])) return 1;
    return 0;
  };
  fm.front.start_node = fm.F[0];
  fm.front.mat = {1, E, E, E, NU, NU, NU, E / (2 * (1 + NU)), E / (2 * (1 + NU)), E / (2 * (1 + NU)), 0, 0, 0};
  std::vector<FemNodeResultRec> t(std::size_t(nn), FemNodeResultRec{});
  for (int i = 0; i < nn; ++i) {
    double k[3], u[3] = {0, 0, 0};
    K(fm.z[i], k);
    if (fm.r[i] > 0) kt::williams_displacement(E, NU, k, fm.r[i], fm.theta[i], u);
    t[std::size_t(i)].dx = float(u[0]);
    t[std::size_t(i)].dy = float(u[1]);
    t[std::size_t(i)].dz = float(u[2]);
  }
  ASSERT_EQ(gbl_fem_dsp_mrp(t.data(), 0), 1);
}

class Mint : public ::testing::Test {
 protected:
  void TearDown() override { gbl_fem_done(); }
  // Runs the front; the records (empty on failure) and the output.
  std::vector<FemSifRec> run(const FemMintFront& f, int* result = nullptr) {
    int count = -1;
    FemSifRec* recs = nullptr;
    testing::internal::CaptureStdout();
    const int r = gbl_fem_front_Mintegral(f, &count, &recs);
    out = testing::internal::GetCapturedStdout();
    if (result) *result = r;
    std::vector<FemSifRec> v(recs, recs + (r ? count : 0));
    if (recs) utl_free(recs);
    return v;
  }
  FrontMesh fm;
  std::string out;
};

const auto unit_KI = [](double, double K[3]) {
  K[0] = 1;
  K[1] = 0;
  K[2] = 0;
};

TEST_F(Mint, ModeOneAtEveryNodeWithBothKernels) {
  make_front(fm, 4, 0.1, 0.02, 0.05, unit_KI);
  for (int iso : {1, 0}) {
    SCOPED_TRACE(iso);
    fm.front.mat.iso_kernel = iso;
    fm.front.end_option = 0;  // the computed end values are checked too
    int r = 0;
    const auto v = run(fm.front, &r);
    ASSERT_EQ(r, 1) << out;
    ASSERT_EQ(v.size(), 5u);
    for (std::size_t j = 0; j < v.size(); ++j) {
      EXPECT_NEAR(v[j].K1, 1.0, 0.02) << j;
      EXPECT_LT(std::fabs(v[j].K2), 0.02) << j;
      EXPECT_LT(std::fabs(v[j].K3), 0.02) << j;
    }
  }
}

TEST_F(Mint, MixedModeSignsFollowTheFirstSideAndTheChain) {
  make_front(fm, 3, 0.1, 0.02, 0.05, [](double, double K[3]) {
    K[0] = 0.5;
    K[1] = 1.0;
    K[2] = -0.8;
  });
  // The edges handed over shuffled and reversed: the chain still starts at
  // the start node.
  std::swap(fm.front.edges[0], fm.front.edges[2]);
  std::swap(fm.front.edges[1].nodes[0], fm.front.edges[1].nodes[1]);
  fm.front.end_option = 0;
  int r = 0;
  const auto v = run(fm.front, &r);
  ASSERT_EQ(r, 1) << out;
  ASSERT_EQ(v.size(), 4u);
  for (std::size_t j = 0; j < v.size(); ++j) {
    EXPECT_NEAR(v[j].K1, 0.5, 0.02) << j;
    EXPECT_NEAR(v[j].K2, 1.0, 0.02) << j;
    EXPECT_NEAR(v[j].K3, -0.8, 0.02) << j;
  }
}

TEST_F(Mint, OneEdgeGivesTwoRecordsWithoutEndTreatment) {
  make_front(fm, 1, 0.1, 0.02, 0.05, unit_KI);
  fm.front.end_option = 2;
  int r = 0;
  const auto v = run(fm.front, &r);
  ASSERT_EQ(r, 1) << out;
  ASSERT_EQ(v.size(), 2u);
  EXPECT_NEAR(v[0].K1, 1.0, 0.02);
  EXPECT_NEAR(v[1].K1, 1.0, 0.02);
  EXPECT_EQ(out.find("SIFs at ends"), std::string::npos) << out;
}

TEST_F(Mint, EndOptions) {
  // K_I grows along the front so that the ends differ from their neighbours.
  make_front(fm, 4, 0.1, 0.02, 0.05, [](double z, double K[3]) {
    K[0] = 1 + 2 * z;
    K[1] = 0;
    K[2] = 0;
  });
  fm.front.end_option = 0;
  const auto kept = run(fm.front);
  ASSERT_EQ(kept.size(), 5u) << out;
  EXPECT_GT(kept[4].K1, kept[0].K1 + 0.5);
  fm.front.end_option = 2;
  const auto ext = run(fm.front);
  ASSERT_EQ(ext.size(), 5u);
  EXPECT_NE(out.find("Extrapolate SIFs at ends of crack front"), std::string::npos) << out;
  EXPECT_FLOAT_EQ(ext[0].K1, 2 * kept[1].K1 - kept[2].K1);
  EXPECT_FLOAT_EQ(ext[4].K1, 2 * kept[3].K1 - kept[2].K1);
  EXPECT_FLOAT_EQ(ext[0].K2, 2 * kept[1].K2 - kept[2].K2);
  for (int j = 1; j < 4; ++j) EXPECT_FLOAT_EQ(ext[std::size_t(j)].K1, kept[std::size_t(j)].K1);
  fm.front.end_option = 1;
  const auto nb = run(fm.front);
  EXPECT_NE(out.find("Use neighbor SIFs at ends of crack front"), std::string::npos) << out;
  EXPECT_FLOAT_EQ(nb[0].K1, kept[1].K1);
  EXPECT_FLOAT_EQ(nb[4].K3, kept[3].K3);
  // A closed front keeps its computed ends.
  fm.front.closed = 1;
  const auto cl = run(fm.front);
  EXPECT_FLOAT_EQ(cl[0].K1, kept[0].K1);
  EXPECT_EQ(out.find("SIFs at ends"), std::string::npos) << out;
}

TEST_F(Mint, WithoutResultsNothingIsComputed) {
  make_front(fm, 2, 0.1, 0.02, 0.05, unit_KI);
  gbl_fem_dsp_mrp_done();
  int r = -1;
  const auto v = run(fm.front, &r);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(out, "gbl_fem_compute_Mintegral: no FEM mrp results\n");
}

TEST_F(Mint, BadFansAreLeftOutWithTheirMessages) {
  struct Case {
    const char* what;
    std::function<void(FrontMesh&)> spoil;
    const char* msg;
  };
  const Case cases[] = {
      {"a brick at the front", [](FrontMesh& m) { elem_table[m.front.edges[2].elems[3]].type = 10; },
       "gbl_femio: Invalid element type at crack front edge 2"},
      {"a fan of seven", [](FrontMesh& m) { m.front.edges[2].elems.pop_back(); },
       "7 elements about crack front edge 2"},
      {"no first side", [](FrontMesh& m) { m.first_side[2].clear(); },
       "Error finding first face of wedge at edge 2"},
      {"a brick missing", [](FrontMesh&) { elem_table[16 * 2 + 8 + 5].type = 12; },
       "no 20-node brick outside a wedge at crack front edge 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gbl_fem_done();
    make_front(fm, 4, 0.1, 0.02, 0.05, unit_KI);
    c.spoil(fm);
    fm.front.end_option = 0;
    int r = 0;
    const auto v = run(fm.front, &r);
    ASSERT_EQ(r, 1) << out;
    EXPECT_NE(out.find(c.msg), std::string::npos) << out;
    ASSERT_EQ(v.size(), 5u);
    // Nodes 2 and 3 are now ends of the remaining pieces; all stay right.
    for (std::size_t j = 0; j < v.size(); ++j) EXPECT_NEAR(v[j].K1, 1.0, 0.02) << j;
  }
  // Every edge spoilt: nothing computed.
  gbl_fem_done();
  make_front(fm, 1, 0.1, 0.02, 0.05, unit_KI);
  fm.front.edges[0].elems.pop_back();
  int r = -1;
  EXPECT_TRUE(run(fm.front, &r).empty());
  EXPECT_EQ(r, 0);
}

TEST_F(Mint, FrontThatDoesNotChainIsRefused) {
  make_front(fm, 4, 0.1, 0.02, 0.05, unit_KI);
  fm.front.edges.erase(fm.front.edges.begin() + 2);
  int r = -1;
  EXPECT_TRUE(run(fm.front, &r).empty());
  EXPECT_EQ(r, 0);
  EXPECT_NE(out.find("do not form one chain"), std::string::npos) << out;
}

}  // namespace

namespace {

TEST_F(Mint, CrackObjectEntryNeedsResultsAndARegion) {
  int count = -1;
  FemSifRec* recs = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_fem_compute_Mintegral(0, 0, nullptr, 2, 1, &count, &recs), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "gbl_fem_compute_Mintegral: no FEM mrp results\n");
  EXPECT_EQ(count, 0);
  make_front(fm, 2, 0.1, 0.02, 0.05, unit_KI);
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_fem_compute_Mintegral(0, 0, nullptr, 2, 1, &count, &recs), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "gbl_fem_compute_Mintegral: no region found at crack front\n");
  EXPECT_EQ(recs, nullptr);
}

}  // namespace
