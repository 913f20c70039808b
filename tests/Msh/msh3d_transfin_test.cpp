// Transfinite interpolation of a block from its edge and face nets.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "Msh/msh3d.h"
#include "Utl/utl_mem.h"

namespace {

// A trilinear map of the unit cube that is not affine (a twisted, tapered
// block): the interpolation must reproduce it.
std::array<float, 3> F(double s, double t, double u) {
  static const double c[8][3] = {{0, 0, 0},     {2, 0.1, 0},   {-0.2, 1.5, 0.1}, {2.3, 1.8, -0.2},
                                 {0.1, 0.2, 1}, {1.7, 0, 1.4}, {0, 1.2, 1.1},    {2.5, 2.0, 1.6}};
  double r[3] = {0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    double w = ((i & 1) ? s : 1 - s) * ((i & 2) ? t : 1 - t) * ((i & 4) ? u : 1 - u);
    for (int k = 0; k < 3; ++k) r[k] += w * c[i][k];
  }
  return {float(r[0]), float(r[1]), float(r[2])};
}

struct Block {
  NumGPts n;
  Matrix2_xyz S, T, U;
  Matrix3_xyz SF, TF, UF;
  std::vector<Pt_xyz> nodes;

  // The node given for grid position (gs, gt, gu): the map's point and the
  // id 1 + its node-array index (plus `bias`, to tell where a node came
  // from).
  Pt_xyz at(int gs, int gt, int gu, int bias = 0) {
    GrdPt g{gs, gt, gu};
    auto p = F(double(gs) / (n.ns - 1), double(gt) / (n.nt - 1), double(gu) / (n.nu - 1));
    return {1 + tf_os(&g, &n) + bias, p[0], p[1], p[2]};
  }

  explicit Block(NumGPts g) : n(g) {
    const int ns = n.ns, nt = n.nt, nu = n.nu;
    S = msh3d_alloc_edge(ns);
    T = msh3d_alloc_edge(nt);
    U = msh3d_alloc_edge(nu);
    const int sr[4][2] = {{0, 0}, {nt - 1, 0}, {nt - 1, nu - 1}, {0, nu - 1}};
    const int tr[4][2] = {{0, 0}, {0, nu - 1}, {ns - 1, nu - 1}, {ns - 1, 0}};
    const int ur[4][2] = {{0, 0}, {ns - 1, 0}, {ns - 1, nt - 1}, {0, nt - 1}};
    // Corners on the s and u edges carry other ids than on the t edges.
    for (int k = 0; k < 4; ++k) {
      for (int i = 0; i < ns; ++i) S[k][i] = at(i, sr[k][0], sr[k][1], (i == 0 || i == ns - 1) ? 5000 : 0);
      for (int i = 0; i < nt; ++i) T[k][i] = at(tr[k][0], i, tr[k][1]);
      for (int i = 0; i < nu; ++i) U[k][i] = at(ur[k][0], ur[k][1], i, (i == 0 || i == nu - 1) ? 7000 : 0);
    }
    SF = msh3d_alloc_surf(nt, nu);
    TF = msh3d_alloc_surf(nu, ns);
    UF = msh3d_alloc_surf(ns, nt);
    for (int k = 0; k < 2; ++k) {
      for (int a = 1; a < nt - 1; ++a)
        for (int b = 1; b < nu - 1; ++b) SF[k][a - 1][b - 1] = at(k ? ns - 1 : 0, a, b);
      for (int a = 1; a < nu - 1; ++a)
        for (int b = 1; b < ns - 1; ++b) TF[k][a - 1][b - 1] = at(b, k ? nt - 1 : 0, a);
      for (int a = 1; a < ns - 1; ++a)
        for (int b = 1; b < nt - 1; ++b) UF[k][a - 1][b - 1] = at(a, b, k ? nu - 1 : 0);
    }
    nodes.assign(size_t(ns) * nt * nu, Pt_xyz{-99, 0, 0, 0});
  }
  void free_surfs() {
    msh3d_free_surf(SF, n.nt);
    msh3d_free_surf(TF, n.nu);
    msh3d_free_surf(UF, n.ns);
  }
  ~Block() {
    msh3d_free_edge(S);
    msh3d_free_edge(T);
    msh3d_free_edge(U);
  }
};

TEST(Msh3dTransfin, NodeIndexRunsTFastestThenUThenS) {
  NumGPts n{4, 3, 5};
  const int cases[][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 3}, {1, 0, 0, 15}, {3, 2, 4, 59}};
  for (const auto& c : cases) {
    GrdPt g{c[0], c[1], c[2]};
    EXPECT_EQ(tf_os(&g, &n), c[3]) << c[0] << "," << c[1] << "," << c[2];
  }
}

// Boundary nets sampled from a trilinear map give interior nodes on it;
// boundary nodes keep the ids given, interior nodes get -1; nothing of the
// node array is left unset.
TEST(Msh3dTransfin, ReproducesTrilinearMapOverTableOfSizes) {
  const NumGPts sizes[] = {{3, 3, 3}, {3, 4, 5}, {6, 3, 4}, {5, 5, 5}, {4, 3, 2}, {2, 4, 3}, {3, 2, 4}};
  for (NumGPts g : sizes) {
    SCOPED_TRACE(::testing::Message() << g.ns << "x" << g.nt << "x" << g.nu);
    Block b(g);
    msh3d_transfin3d(0, &b.n, b.S, b.T, b.U, b.SF, b.TF, b.UF, b.nodes.data());
    b.free_surfs();
    int interior = 0;
    for (int gs = 0; gs < g.ns; ++gs)
      for (int gt = 0; gt < g.nt; ++gt)
        for (int gu = 0; gu < g.nu; ++gu) {
          GrdPt p{gs, gt, gu};
          const Pt_xyz& q = b.nodes[size_t(tf_os(&p, &g))];
          Pt_xyz want = b.at(gs, gt, gu);
          bool inside = gs > 0 && gs < g.ns - 1 && gt > 0 && gt < g.nt - 1 && gu > 0 && gu < g.nu - 1;
          if (inside) {
            ++interior;
            EXPECT_EQ(q.vt_cnt, -1);
          } else {
            EXPECT_EQ(q.vt_cnt, want.vt_cnt) << gs << "," << gt << "," << gu;
          }
          EXPECT_NEAR(q.x, want.x, 1e-5);
          EXPECT_NEAR(q.y, want.y, 1e-5);
          EXPECT_NEAR(q.z, want.z, 1e-5);
        }
    bool all3 = g.ns > 2 && g.nt > 2 && g.nu > 2;
    EXPECT_EQ(interior, all3 ? (g.ns - 2) * (g.nt - 2) * (g.nu - 2) : 0);
  }
}

// A 2 x 2 x 2 block is its eight corners, taken from the t edges.
TEST(Msh3dTransfin, TwoByTwoByTwoIsCornersFromTEdges) {
  NumGPts g{2, 2, 2};
  Block b(g);
  msh3d_transfin3d(1, &b.n, b.S, b.T, b.U, b.SF, b.TF, b.UF, b.nodes.data());
  for (int i = 0; i < 8; ++i) {
    int gs = (i >> 2) & 1, gu = (i >> 1) & 1, gt = i & 1;
    EXPECT_EQ(b.nodes[size_t(i)].vt_cnt, 1 + i);
    Pt_xyz want = b.at(gs, gt, gu);
    EXPECT_FLOAT_EQ(b.nodes[size_t(i)].x, want.x);
    EXPECT_FLOAT_EQ(b.nodes[size_t(i)].z, want.z);
  }
}

// With gen_surf 1 the face pairs are released by the call (the sanitized
// build reports a leak or a double free otherwise).
TEST(Msh3dTransfin, GenSurfOneReleasesFacePairs) {
  NumGPts g{4, 5, 3};
  Block b(g);
  msh3d_transfin3d(1, &b.n, b.S, b.T, b.U, b.SF, b.TF, b.UF, b.nodes.data());
  GrdPt mid{1, 2, 1};
  EXPECT_EQ(b.nodes[size_t(tf_os(&mid, &g))].vt_cnt, -1);
}

}  // namespace
