// Shell layers of the analysis model: layer counts of parent entities and
// the face that stands for them, rivet patterns and their match with
// vertices, the node of a layer stack at an eccentricity, parallel faces
// and the element kinds of mesh faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Ait/Ait.h"
#include "Gas/gas.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Sas/sas_fraccode.h"
#include "support/ait_models.h"
#include "support/ait_models_n1b.h"
#include "support/geo_models.h"

namespace {

class AitLayers : public ::testing::Test {
 protected:
  void SetUp() override {
    kt::geo_init();
    gas_init();
  }
  void TearDown() override {
    kt::geo_clear();
    gas_init();
  }
};

gasLP layer_of(float offset, int conn) {
  gasLP lp{};
  lp.thickness = 0.1f;
  lp.offset = offset;
  lp.conn_low_layer = conn;
  return lp;
}

int make_gp(const std::vector<gasLP>& layers) {
  int gp = -1;
  gas_NewGPs("layers", static_cast<int>(layers.size()), &gp);
  for (size_t i = 0; i < layers.size(); ++i) {
    gasLP lp = layers[i];
    gas_SetGPs(gp, static_cast<int>(i), &lp);
  }
  return gp;
}

// A rivet orientation with P1 at p1, P0 - P1 along x and P2 - P1 along y.
int make_ort(GeoPoint p1, int ort = 1) {
  gasRivet_ort r{};
  gas_CopyName(r.name, "ort");
  r.rivet_ort = ort;
  const float ref[9] = {p1.x + 1, p1.y, p1.z, p1.x, p1.y, p1.z, p1.x, p1.y + 1, p1.z};
  std::copy(ref, ref + 9, r.rivet_ref);
  int num = -1;
  gas_AddRivet_orts(&r, &num);
  return num;
}

void set_face(Face* f, int gp, int ort = -1) {
  sas_geo_face(SET_GPNUM, sas_w(f->a_ptr), gp);
  sas_geo_face(SET_RIVET_ORTNUM, sas_w(f->a_ptr), ort);
}

sasTopEntity entity(Face* f) {
  sasTopEntity t{};
  t.top.f = f;
  t.type = FACE;
  return t;
}

sasTopEntity entity(Vertex* v) {
  sasTopEntity t{};
  t.top.v = v;
  t.type = VERTEX;
  return t;
}

const kt::GeoSolid unit_square() {
  return kt::geo_lamina({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
}

TEST_F(AitLayers, RegionsAndOtherKindsAnswerTheirStartingValues) {
  struct Case {
    Desc_type type;
    aitBoolean result;
    int layers;
    float eccent;
    int conn;
  };
  const Case cases[] = {{REGION, aitTrue, 1, 0.0f, 0}, {SHELL, aitFalse, 1, 0.0f, 1},
                        {LOOP, aitFalse, 1, 0.0f, 1}};
  for (const Case& c : cases) {
    sasTopEntity t{};
    t.type = c.type;
    int nl = -7, conn = -7;
    float ecc = -7.0f;
    EXPECT_EQ(NumLayersOfParent(t, &nl), c.result) << c.type;
    EXPECT_EQ(nl, c.layers) << c.type;
    EXPECT_EQ(EccentOfParent(t, 0, &ecc), c.result) << c.type;
    EXPECT_EQ(ecc, c.eccent) << c.type;
    EXPECT_EQ(AitGetParentConnOpt(t, 0, &conn), c.result) << c.type;
    EXPECT_EQ(conn, c.conn) << c.type;
    EXPECT_EQ(AitCheckParentConnect(t), aitFalse) << c.type;
  }
}

// Vertex 0 of a cube lies on faces 0 (x-low), 2 (y-low) and 4 (z-low).
TEST_F(AitLayers, RepresentativeFaceHasMostLayersThenLargestOptionThenComesFirst) {
  const kt::GeoSolid cube = kt::geo_cube({0, 0, 0}, {1, 1, 1});
  ASSERT_TRUE(cube.ok);
  Vertex* v0 = cube.v[0];
  std::vector<Face*> around(3);
  red_g_fvlist(v0, around.data(), 3);
  // Faces 2 and 4 in the order the topology lists them.
  std::vector<int> order;
  for (Face* f : around)
    for (int k : {2, 4})
      if (f == cube.f[k]) order.push_back(k);
  ASSERT_EQ(order.size(), 2u);

  const int two = make_gp({layer_of(0, 1), layer_of(1, 0)});
  const int three_a = make_gp({layer_of(0.5f, 0), layer_of(1.5f, 0), layer_of(2.5f, 0)});
  const int three_b = make_gp({layer_of(0.0f, 0), layer_of(-1.0f, 1), layer_of(2.0f, 0)});
  struct Case {
    int gp2, gp4;
    int want_face;
  };
  const Case cases[] = {
      {three_a, three_b, 4},   // equal layers: the larger connection option
      {three_b, three_a, 2},   // likewise, the other way round
      {three_a, three_a, order[0]},  // all equal: the first listed
  };
  for (const Case& c : cases) {
    set_face(cube.f[0], two);
    set_face(cube.f[2], c.gp2);
    set_face(cube.f[4], c.gp4);
    int gp = -1;
    Face* f = nullptr;
    EXPECT_EQ(AitGetGpNumFaceMaxLy(entity(v0), &gp, &f), aitTrue);
    EXPECT_EQ(f, cube.f[c.want_face]);
    EXPECT_EQ(gp, c.want_face == 2 ? c.gp2 : c.gp4);
    int nl = 0;
    EXPECT_EQ(NumLayersOfParent(entity(v0), &nl), aitTrue);
    EXPECT_EQ(nl, 3);
    float ecc = 0;
    EXPECT_EQ(EccentOfParent(entity(v0), 1, &ecc), aitTrue);
    const float want_ecc = gp == three_b ? -1.0f : 1.5f;
    EXPECT_EQ(ecc, want_ecc);
    int conn = -1;
    EXPECT_EQ(AitGetParentConnOpt(entity(v0), 1, &conn), aitTrue);
    EXPECT_EQ(conn, gp == three_b ? 1 : 0);
  }
}

TEST_F(AitLayers, LayersWithNodesOfTheirOwnOnlyWhenSomeLayerIsNotShared) {
  const kt::GeoSolid cube = kt::geo_cube({0, 0, 0}, {1, 1, 1});
  ASSERT_TRUE(cube.ok);
  const int shared = make_gp({layer_of(0, 0), layer_of(1, 0), layer_of(2, 0)});
  const int riveted = make_gp({layer_of(0, 0), layer_of(1, 2)});
  for (Face* f : cube.f) set_face(f, shared);
  EXPECT_EQ(AitCheckParentConnect(entity(cube.v[0])), aitFalse);
  EXPECT_EQ(AitCheckParentConnect(entity(cube.f[0])), aitFalse);
  int nl = 0;
  EXPECT_EQ(AitGetFaceConnOpt(cube.f[0], &nl), 0);
  EXPECT_EQ(nl, 3);
  // Vertex 7 (the far corner) does not touch face 0.
  set_face(cube.f[0], riveted);
  EXPECT_EQ(AitCheckParentConnect(entity(cube.v[0])), aitTrue);
  EXPECT_EQ(AitCheckParentConnect(entity(cube.v[7])), aitFalse);
  EXPECT_EQ(AitGetFaceConnOpt(cube.f[0], &nl), 2);
  EXPECT_EQ(nl, 2);
  EXPECT_EQ(AitGetFaceLayerConnOpt(cube.f[0], 0), 0);
  EXPECT_EQ(AitGetFaceLayerConnOpt(cube.f[0], 1), 2);
}

TEST_F(AitLayers, RivetGridRunsAlongRowsThenAcrossThem) {
  const kt::GeoSolid sq = unit_square();
  ASSERT_TRUE(sq.ok);
  gasLP lp = layer_of(0, 1);
  lp.rivets_each_row = 3;
  lp.num_rivet_rows = 2;
  lp.dist_perpen = 0.1f;   // along P0 - P1 (x)
  lp.dist_paral = 0.2f;    // along P2 - P1 (y)
  lp.space_column = 0.3f;  // between the rivets of a row
  lp.space_row = 0.25f;    // between rows
  const int gp = make_gp({lp});
  set_face(sq.f[0], gp, make_ort({0, 0, 0}));
  std::vector<Ait3DVect> pts(6, Ait3DVect{-9, -9, -9});
  AitFillFaceRivetLoc(sq.f[0], 0, 0, pts.data());
  const int ij[6][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(pts[k].x, 0.1f + 0.3f * ij[k][0], 1e-6) << k;
    EXPECT_NEAR(pts[k].y, 0.2f + 0.25f * ij[k][1], 1e-6) << k;
    EXPECT_NEAR(pts[k].z, 0.0f, 1e-6) << k;
  }
}

TEST_F(AitLayers, RivetMatchesAVertexWithinOneHundredthInEachCoordinate) {
  const kt::GeoSolid sq = unit_square();
  ASSERT_TRUE(sq.ok);
  Vertex* origin = sq.v[0];
  struct Case {
    float dx;     // rivet (0, 0) at (dx, 0, 0)
    int conn;     // conn_low_layer
    int rivets;   // rivets per row and rows
    int ort;      // rivet_ort of the orientation record
    bool match;
  };
  const Case cases[] = {
      {0.009f, 1, 1, 1, true},   {0.011f, 1, 1, 1, false}, {-0.009f, 2, 1, 1, true},
      {0.0f, 0, 1, 1, false},    // not joined to the layer below
      {0.0f, 2, 0, 1, false},    // no rivets on the layer
      {0.0f, 1, 1, 0, false},    // orientation switched off
  };
  for (const Case& c : cases) {
    gasLP lp = layer_of(0, c.conn);
    lp.rivets_each_row = c.rivets;
    lp.num_rivet_rows = c.rivets;
    const int gp = make_gp({lp});
    set_face(sq.f[0], gp, make_ort({c.dx, 0, 0}, c.ort));
    if (c.ort != 0) {
      // The search lays the pattern out whatever joins the layer.
      const bool at = c.rivets != 0 && std::fabs(c.dx) < 0.01f;
      EXPECT_EQ(AitSearchFaceRivet(sq.f[0], origin, gp, 0), at ? aitTrue : aitFalse) << c.dx;
    }
    int got_gp = -5;
    EXPECT_EQ(AitMatchRivetLoc(entity(origin), 0, origin, &got_gp), c.match ? aitTrue : aitFalse)
        << c.dx << " " << c.conn;
    EXPECT_EQ(got_gp, c.match ? gp : -5);
    int got_face_gp = -5;
    EXPECT_EQ(AitMatchRivetLoc(entity(sq.f[0]), 0, origin, &got_face_gp),
              c.match ? aitTrue : aitFalse);
  }
}

// A stack of three nodes of one vertex at eccentricities 0, 1 and 2 in
// table order, and a node of another vertex in between.
TEST(AitLayerStack, ClosestNodeIsTheLastCloserOneOnlyForJoinedLayers) {
  kt::AitFakeTables t;
  int a = 0, b = 0;  // two stand-in entities
  const int n0 = t.add_node(&a, VERTEX, 0.0f, 0, 3, 1);
  t.add_node(&b, VERTEX, 1.2f, 0, 1, 0);
  const int n1 = t.add_node(&a, VERTEX, 1.0f, 1, 3, 1);
  const int n2 = t.add_node(&a, VERTEX, 2.0f, 2, 3, 0);
  struct Case {
    int given;
    float wanted;
    int child;
  };
  const Case cases[] = {
      {n0, 1.2f, n2},   // 1 and 2 are both closer than 0; the later wins
      {n0, 0.0f, n0},   // nothing closer than the node itself
      {n0, 0.9f, n1},   // 2 (1.1 away) is not closer than the node itself (0.9)
      {n1, 1.9f, n2},
      {n2, 0.0f, n2},   // rivet_opt 0: the given node
  };
  for (const Case& c : cases) {
    float w = c.wanted;
    int child = -1;
    EXPECT_EQ(AitFindClosetNode(node_table, c.given, &w, &child), aitTrue);
    EXPECT_EQ(child, c.child) << c.given << " " << c.wanted;
  }
  node_table[n0].rivet_opt = 0;
  float w = 1.2f;
  int child = -1;
  AitFindClosetNode(node_table, n0, &w, &child);
  EXPECT_EQ(child, n0);
}

TEST(AitLayerStack, NodeOnEccentricityWithinOneTenThousandth) {
  kt::AitFakeTables t;
  int a = 0, b = 0;
  t.add_node(&b, VERTEX, 2.0f);  // another entity at the same offset
  const int n0 = t.add_node(&a, VERTEX, 0.0f, 0, 3);
  const int n1 = t.add_node(&a, VERTEX, 2.0f, 1, 3);
  const int n2 = t.add_node(&a, VERTEX, 2.0f, 2, 3);
  (void)n2;
  struct Case {
    float wanted;
    aitBoolean found;
    int child;
  };
  const Case cases[] = {{2.0f, aitTrue, n1},      {2.00005f, aitTrue, n1},
                        {1.99995f, aitTrue, n1}, {2.0002f, aitFalse, -1},
                        {0.0f, aitTrue, n0},     {1.0f, aitFalse, -1}};
  for (const Case& c : cases) {
    float w = c.wanted;
    int child = -1;
    EXPECT_EQ(AitGetChildNodeOnEccent(node_table, n0, &w, &child), c.found) << c.wanted;
    EXPECT_EQ(child, c.child) << c.wanted;
  }
  EXPECT_EQ(AitNodeEccent(node_table, n1), 2.0f);
}

// The table changes under a stack after the first query: the answer
// follows the table.
TEST(AitLayerStack, AnswersFollowTheTableWhenEntriesMove) {
  kt::AitFakeTables t;
  int a = 0, b = 0;
  const int n0 = t.add_node(&a, VERTEX, 0.0f, 0, 2);
  const int n1 = t.add_node(&a, VERTEX, 1.0f, 1, 2);
  const int m0 = t.add_node(&b, VERTEX, 0.0f, 0, 2);
  const int m1 = t.add_node(&b, VERTEX, 1.0f, 1, 2);
  float w = 1.0f;
  int child = 0;
  ASSERT_EQ(AitGetChildNodeOnEccent(node_table, n0, &w, &child), aitTrue);
  EXPECT_EQ(child, n1);
  // Exchange the entities of the two upper entries.
  node_table[n1].top.v = reinterpret_cast<Vertex*>(&b);
  node_table[m1].top.v = reinterpret_cast<Vertex*>(&a);
  EXPECT_EQ(AitGetChildNodeOnEccent(node_table, n0, &w, &child), aitTrue);
  EXPECT_EQ(child, m1);
  EXPECT_EQ(AitGetChildNodeOnEccent(node_table, m0, &w, &child), aitTrue);
  EXPECT_EQ(child, n1);
}

// Two plane faces hinged on the y axis at an angle; their normals at the
// shared corner are that angle apart.
TEST_F(AitLayers, FacesTwoDegreesApartAreParallelTenDegreesApartAreNot) {
  struct Case {
    float degrees;
    aitBoolean parallel;
  };
  const Case cases[] = {{0.0f, aitTrue}, {2.0f, aitTrue}, {10.0f, aitFalse}, {178.0f, aitTrue},
                        {90.0f, aitFalse}};
  for (const Case& c : cases) {
    kt::geo_clear();
    kt::geo_init();
    const kt::GeoSolid a = unit_square();
    ASSERT_TRUE(a.ok);
    const float r = c.degrees * 3.14159265f / 180.0f;
    const float cx = -std::cos(r), sz = std::sin(r);
    const kt::GeoSolid b = kt::geo_lamina({{0, 0, 0}, {cx, 0, sz}, {cx, 1, sz}, {0, 1, 0}}, a.outside);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(AitCheckAdjNormal(a.f[0], b.f[0], a.v[0]->vvu_ptr), c.parallel) << c.degrees;
  }
}

// Two mesh edges of a quadratic plate made crack mates (side 1 the edge
// with the lower mid-side number): the numbers of the pair trade places
// and every layer's entry moves with its edge.
using AitCrackMidside = kt::AitTest;

void mate_pair_case(const std::vector<kt::AitLayer>& layers) {
  kt::MshFace m = kt::ait_plate(2, 1);
  ASSERT_TRUE(m.ok);
  kt::ait_layered_gp(m.geo, layers);
  std::vector<Edge*> es = kt::ait_mesh_edges();
  ASSERT_GE(es.size(), 4u);
  Edge* e = es[0];
  Edge* mate = es[3];
  sas_SetMateEdge(e, mate);
  sas_SetMateEdge(mate, e);
  sas_SetDSedge(e, sMain);
  sas_SetDSedge(mate, sOther);
  gbl_kalvcurr(SET_INTERP_ORDER, 1, 0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  const int nl = static_cast<int>(layers.size());
  const int ne = kt::ait_edge_node(e), nm = kt::ait_edge_node(mate);
  // The side-1 edge ends with the larger number of the pair.
  EXPECT_GT(ne, nm);
  for (auto [edge, first] : {std::pair<Edge*, int>{e, ne}, {mate, nm}}) {
    for (int l = 0; l < nl; ++l) {
      const aitNodeMapping& t = node_table[first + l];
      EXPECT_EQ(t.top.e, edge) << first + l;
      EXPECT_EQ(t.type, EDGE);
      EXPECT_EQ(t.layer_num, l);
      EXPECT_EQ(t.num_layers, nl);
      EXPECT_FLOAT_EQ(t.eccent, layers[static_cast<size_t>(l)].offset);
      int child = 0;
      EXPECT_EQ(AitGetChildNodeOnLayer(first, l, &child), 1);
      EXPECT_EQ(child, first + l);
    }
    // Every node of the table names the entity that carries its number.
    for (int n = 1; n <= ait_num_nodes; ++n) {
      const aitNodeMapping& t = node_table[n];
      const int base = t.type == EDGE ? kt::ait_edge_node(t.top.e) : kt::ait_vertex_node(t.top.v);
      EXPECT_EQ(n - t.layer_num, base) << n;
    }
  }
}

TEST_F(AitCrackMidside, MatePairTradesEveryLayerEntry) {
  mate_pair_case({{0.0f, 1}, {1.0f, 1}, {-1.0f, 1}});
}

TEST_F(AitCrackMidside, MatePairOfOneLayerTradesItsEntry) { mate_pair_case({{0.0f, 0}}); }

}  // namespace

namespace {

using AitFaceKinds = kt::AitTest;

TEST_F(AitFaceKinds, NodeCountAndQuadraticFlagByElementType) {
  ASSERT_TRUE(kt::ait_read_cube());
  Face* f = kt::ait_mesh_faces().at(0);
  struct Case {
    int code;
    int status;
    int nodes;  // -1: output untouched
    int quadratic;
  };
  const Case cases[] = {{0, 6, -1, -1}, {1, 1, -1, -1}, {2, 1, 3, 0}, {3, 1, 4, 0},
                        {4, 1, 6, 1},   {5, 1, 8, 1},   {6, 1, 6, 1}, {7, 1, 8, 1},
                        {8, 1, 5, 0},   {9, 1, -1, -1}};
  for (const Case& c : cases) {
    sas_msh_face(SET_M_F_TYPE, sas_w(f->a_ptr), c.code);
    int nodes = -1, quad = -1;
    EXPECT_EQ(AitGetFaceNumNodes(f, &nodes), c.status) << c.code;
    EXPECT_EQ(nodes, c.nodes) << c.code;
    EXPECT_EQ(AitGetFaceElemType(f, &quad), c.status) << c.code;
    EXPECT_EQ(quad, c.quadratic) << c.code;
  }
}

}  // namespace
