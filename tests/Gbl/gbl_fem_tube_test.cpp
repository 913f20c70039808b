// A straight crack front inside a tube of wedges (first ring) and bricks
// (second ring), two front segments long: the export makes the quadratic
// elements, turns the wedges to the front and moves their mid-side nodes
// to the quarter points; gathered into the 197-node ring template, the
// Williams field at the nodes gives back its stress intensity factors
// through the M-integral.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CrkObj/IsoMIntegral.h"
#include "CrkObj/MIntegral.h"
#include "Gas/gas.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_testing.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "support/fem_models.h"
#include "support/red_fixtures.h"
#include "support/red_meshbuild.h"
#include "support/ring_template.h"
#include "support/williams_field.h"

namespace {

constexpr double kE = 200000.0, kNu = 0.3;
constexpr double kK[3] = {1.0, 0.5, 0.3};
constexpr double kL = 2.0, kR1 = 1.0, kR2 = 2.0;
constexpr int kRays = 9;        // rays 0 .. 8, 0 and 8 on the two crack faces
constexpr int kPlaneNodes = 19;  // front, 9 at r1, 9 at r2

int front(int c) { return c * kPlaneNodes; }
int ring1(int c, int j) { return c * kPlaneNodes + 1 + j; }
int ring2(int c, int j) { return c * kPlaneNodes + 1 + kRays + j; }

// The tube's volume mesh: nodes on three planes z = 0, L, 2L; the front
// nodes stand on the MSH vertices of the front wire.
mshMesh3dHandle tube_mesh() {
  mshMesh3dHandle m = mshNewRep(3 * kPlaneNodes, 2 * 8 * 2);
  for (int c = 0; c < 3; ++c) {
    const float z = static_cast<float>(kL * c);
    _mshMesh3dPt& f = m->coo_nodes[front(c)];
    f = {0, kt::red_msh_vertex_at({0, 0, z})->cnt, 0, 0, z};
    for (int j = 0; j < kRays; ++j) {
      const double th = -M_PI + j * M_PI / 4;
      m->coo_nodes[ring1(c, j)] = {0, -1, static_cast<float>(kR1 * std::cos(th)),
                                   static_cast<float>(kR1 * std::sin(th)), z};
      m->coo_nodes[ring2(c, j)] = {0, -1, static_cast<float>(kR2 * std::cos(th)),
                                   static_cast<float>(kR2 * std::sin(th)), z};
    }
  }
  int e = 0;
  for (int s = 0; s < 2; ++s)
    for (int j = 0; j < 8; ++j) {
      _mshEl3d& w = m->con_elems[e++];
      w.num_nodes = 6;
      const int wn[6] = {front(s), ring1(s, j), ring1(s, j + 1), front(s + 1), ring1(s + 1, j), ring1(s + 1, j + 1)};
      for (int i = 0; i < 6; ++i) w.vec_nodes[i] = wn[i];
      _mshEl3d& b = m->con_elems[e++];
      b.num_nodes = 8;
      const int bn[8] = {ring1(s, j),     ring2(s, j),     ring2(s, j + 1),     ring1(s, j + 1),
                         ring1(s + 1, j), ring2(s + 1, j), ring2(s + 1, j + 1), ring1(s + 1, j + 1)};
      for (int i = 0; i < 8; ++i) b.vec_nodes[i] = bn[i];
    }
  return m;
}

class FemTube : public kt::GblModelTest {
 protected:
  void TearDown() override {
    gbl_fem_done();
    GblModelTest::TearDown();
  }
};

TEST_F(FemTube, WilliamsFieldGivesBackItsFactors) {
  // A box holding the front as a wire on every level; the front's MSH
  // edges are crack-front edges.
  kt::MbPiecePlan box = kt::mb_box({-3, -3, -1}, {3, 3, 5}, 0);
  kt::MbPiecePlan wire{{{0, 0, 0}, {0, 0, static_cast<float>(kL)}, {0, 0, static_cast<float>(2 * kL)}}, {}, 1, {{0, 1, 2}}};
  kt::MbModel M = kt::mb_build({{{box, wire}, {box, wire}, {box, wire}, {box, wire}, {box, wire}}});
  ASSERT_TRUE(M.ok);
  ASSERT_EQ(M.lv[1].regions.size(), 2u);
  red_setmodel(MSH_MODEL);
  int marked = 0;
  for (Edge* e : kt::red_level_edges(4)) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    GeoPoint pa = kt::red_xyz(a), pb = kt::red_xyz(b);
    if (pa.x == 0 && pa.y == 0 && pb.x == 0 && pb.y == 0) {
      sas_SetDCedge(e, eFrntBdry);
      ++marked;
    }
  }
  ASSERT_EQ(marked, 2);
  const int mesh = kt::fem_store_mesh(M.lv[1].regions[1], tube_mesh());
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  ASSERT_EQ(num_elems, 32);
  ASSERT_EQ(num_global_nodes, kt::kTemplateNodes);

  // The template's slots from the mesh's corners and element edges.
  auto corner = [&](int l) { return local_global_node[mesh * mesh_max_node + l]; };
  auto midside = [&](int a, int b) { return HashMidNodeRetrieve(local_midnode_hash, mesh, a, b); };
  std::vector<int> slot(kt::kTemplateNodes, -1);
  std::vector<bool> lower_face(kt::kTemplateNodes, false), arc(kt::kTemplateNodes, false);
  for (int c = 0; c < 3; ++c) {
    const int P = 72 * c;
    slot[P] = corner(front(c));
    for (int j = 0; j < kRays; ++j) {
      slot[P + 1 + 6 * j] = midside(front(c), ring1(c, j));
      slot[P + 2 + 6 * j] = corner(ring1(c, j));
      slot[P + 3 + 6 * j] = midside(ring1(c, j), ring2(c, j));
      slot[P + 4 + 6 * j] = corner(ring2(c, j));
      if (j == 0)
        for (int k = 1; k <= 4; ++k) lower_face[P + k] = true;
      if (j < 8) {
        slot[P + 5 + 6 * j] = midside(ring1(c, j), ring1(c, j + 1));
        slot[P + 6 + 6 * j] = midside(ring2(c, j), ring2(c, j + 1));
        arc[P + 5 + 6 * j] = arc[P + 6 + 6 * j] = true;
      }
    }
  }
  for (int m = 0; m < 2; ++m) {
    const int Mf = 53 + 72 * m;
    slot[Mf] = midside(front(m), front(m + 1));
    for (int j = 0; j < kRays; ++j) {
      slot[Mf + 1 + 2 * j] = midside(ring1(m, j), ring1(m + 1, j));
      slot[Mf + 2 + 2 * j] = midside(ring2(m, j), ring2(m + 1, j));
      if (j == 0) lower_face[Mf + 1] = lower_face[Mf + 2] = true;
    }
  }
  kt::RingTemplate t;
  kt::ring_template(kL, kR1, kR2, &t);
  double coords[kRingNodes][3], disp[kRingNodes][3];
  std::vector<bool> used(static_cast<size_t>(num_global_nodes), false);
  for (int n = 0; n < kt::kTemplateNodes; ++n) {
    ASSERT_GE(slot[n], 0) << n;
    ASSERT_LT(slot[n], num_global_nodes) << n;
    EXPECT_FALSE(used[static_cast<size_t>(slot[n])]) << n;
    used[static_cast<size_t>(slot[n])] = true;
    const FemNode& nd = global_nodes[slot[n]];
    coords[n][0] = nd.x;
    coords[n][1] = nd.y;
    coords[n][2] = nd.z;
    // Every node but the arc middles (chord midpoints here) sits where the
    // template puts it: the quarter points at r1 / 4.
    if (!arc[n]) {
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(coords[n][i], t.coords[n][i], 1e-5) << "slot " << n;
    }
    const double r = std::hypot(coords[n][0], coords[n][1]);
    double theta = std::atan2(coords[n][1], coords[n][0]);
    if (lower_face[n]) theta = -M_PI;
    kt::williams_displacement(kE, kNu, kK, r, theta, disp[n]);
  }
  // The wedges were turned: the front runs from position 4 to 13.
  for (int e = 0; e < num_elems; ++e) {
    if (elem_table[e].type != 13) continue;
    EXPECT_EQ(global_nodes[elem_table[e].nodes[4]].x, 0.0f);
    EXPECT_EQ(global_nodes[elem_table[e].nodes[13]].x, 0.0f);
    EXPECT_EQ(global_nodes[elem_table[e].nodes[4]].y, 0.0f);
  }

  const double G = kE / (2 * (1 + kNu));
  const double Kc[6] = {1, 1, 1, 1, 1, 1};
  for (int rings : {1, 2}) {
    SCOPED_TRACE("rings " + std::to_string(rings));
    double K[3], J, orig[3], xv[3], yv[3], zv[3], angle;
    MIntegral(rings, 0, kE, kE, kE, kNu, kNu, kNu, G, G, G, 0, 0, 0, Kc, coords, disp, K, &J, orig, xv, yv, zv,
              &angle);
    double Kiso[3];
    IsoMIntegral(rings, 0, kE, kNu, coords, disp, Kiso);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(K[k] / kK[k], 1.0, 0.01) << "K" << k;
      EXPECT_NEAR(Kiso[k] / kK[k], 1.0, 0.01) << "iso K" << k;
    }
    EXPECT_NEAR(orig[2], kL, 1e-6);
  }
}

}  // namespace
