// Queries over the analysis model: range checks, coordinates and offset
// positions, element areas, the elements and edges about a node, shell
// branches, and the indexes that serve them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "Ait/Ait.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "support/ait_models.h"
#include "support/ait_models_n1b.h"

namespace {

using AitQuery = kt::AitTest;

void build(int order) {
  gbl_kalvcurr(SET_INTERP_ORDER, order, 0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
}

std::vector<int> ints(lstHandle l) {
  std::vector<int> out;
  for (lstPos p = lstFIRST(l); p != lstEND(l); p = lstNEXT(l, p)) {
    lstPtr e;
    lstRETRIEVE(l, p, &e);
    out.push_back(*static_cast<int*>(e));
  }
  return out;
}

std::vector<std::pair<int, int>> edges(lstHandle l) {
  std::vector<std::pair<int, int>> out;
  for (lstPos p = lstFIRST(l); p != lstEND(l); p = lstNEXT(l, p)) {
    lstPtr e;
    lstRETRIEVE(l, p, &e);
    const aitEdge* ed = static_cast<aitEdge*>(e);
    out.push_back({ed->nd0, ed->nd1});
  }
  return out;
}

struct Lst {
  lstHandle h = nullptr;
  explicit Lst(int size) { lstINIT(&h, size); }
  ~Lst() { lstFREE(&h); }
};

// The node whose plain position is p (layer 0), 0 when none.
int node_at(float x, float y, float z = 0.0f) {
  for (int n = 1; n <= ait_num_nodes; ++n) {
    Ait3DVect c{};
    if (AitGetCoord(n, &c) != 1) continue;
    if (node_table[n].layer_num == 0 && std::fabs(c.x - x) < 1e-5f && std::fabs(c.y - y) < 1e-5f &&
        std::fabs(c.z - z) < 1e-5f)
      return n;
  }
  return 0;
}

TEST_F(AitQuery, NumbersOutsideTheTablesAreRefused) {
  ASSERT_TRUE(kt::ait_read_cube());
  build(0);
  const int n = ait_num_nodes, e = ait_num_elements;
  ASSERT_EQ(n, 8);
  struct Case {
    int num;
    AitStatus node_st, elem_st;
  };
  const Case cases[] = {{0, 8, 9}, {-1, 8, 9}, {1, 1, 1}, {e, 1, 1}, {n, 1, 9}, {n + 1, 8, 9}};
  for (const Case& c : cases) {
    int out = -5;
    EXPECT_EQ(AitGetNodeNum(c.num, &out), c.node_st) << c.num;
    EXPECT_EQ(out, c.node_st == 1 ? c.num : -5) << c.num;
    out = -5;
    EXPECT_EQ(AitGetElemNum(c.num, &out), c.elem_st) << c.num;
    EXPECT_EQ(out, c.elem_st == 1 ? c.num : -5) << c.num;
    Ait3DVect v{};
    EXPECT_EQ(AitGetCoord(c.num, &v), c.node_st == 1 ? 1 : 8);
    EXPECT_EQ(AitGetDiscreteCoord(c.num, &v), c.node_st == 1 ? 1 : 8);
    float area = 0;
    if (c.elem_st != 1) {
      EXPECT_EQ(AitQuadElemArea(c.num, &area), 9);
      EXPECT_EQ(AitGetElemNormal(c.num, 1, &v), 9);
    }
  }
  Ait3DVect v{};
  EXPECT_EQ(AitGetElemNormal(1, 0, &v), 8);
  EXPECT_EQ(AitGetElemNormal(1, n + 1, &v), 8);
  int count = 0;
  EXPECT_EQ(AitGetNumNodes(&count), 1);
  EXPECT_EQ(count, 8);
  EXPECT_EQ(AitGetNumElements(&count), 1);
  EXPECT_EQ(count, 6);
  int tris = -1, quads = -1;
  AitGetNumShellElements(&tris, &quads);
  EXPECT_EQ(tris, 0);
  EXPECT_EQ(quads, 6);
}

TEST_F(AitQuery, PositionsOfCornersAndMidSidesWithoutLayersArePlain) {
  ASSERT_TRUE(kt::ait_read_cube());
  build(1);
  ASSERT_EQ(ait_num_nodes, 20);
  for (int n = 1; n <= ait_num_nodes; ++n) {
    Ait3DVect p{}, d{};
    ASSERT_EQ(AitGetCoord(n, &p), 1) << n;
    ASSERT_EQ(AitGetDiscreteCoord(n, &d), 1) << n;
    EXPECT_EQ(d.x, p.x) << n;
    EXPECT_EQ(d.y, p.y) << n;
    EXPECT_EQ(d.z, p.z) << n;
    // Corners of the unit cube lie at 0 or 1; mid-sides have one 0.5.
    const int halves = (p.x == 0.5f) + (p.y == 0.5f) + (p.z == 0.5f);
    EXPECT_EQ(halves, n <= 8 ? 0 : 1) << n;
  }
}

// Three connected layers at offsets 0, 2 and -1 on a plate in z = 0: each
// node's offset position lies its eccentricity along the plate's normal.
TEST_F(AitQuery, OffsetPositionsFollowTheNormalOfTheMostLayeredFace) {
  kt::MshFace m = kt::ait_plate(2, 1);
  ASSERT_TRUE(m.ok);
  kt::ait_layered_gp(m.geo, {{0.0f, 1}, {2.0f, 1}, {-1.0f, 1}});
  build(0);
  ASSERT_EQ(ait_num_nodes, 18);
  Ait3DVect n{};
  ASSERT_EQ(AitGetElemNormal(1, ait_elems[1].connectivity[0], &n), 1);
  EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-5f);
  for (int k = 1; k <= ait_num_nodes; ++k) {
    Ait3DVect p{}, d{};
    ASSERT_EQ(AitGetCoord(k, &p), 1);
    ASSERT_EQ(AitGetDiscreteCoord(k, &d), 1);
    EXPECT_FLOAT_EQ(d.x, p.x);
    EXPECT_FLOAT_EQ(d.y, p.y);
    EXPECT_NEAR(d.z, p.z + node_table[k].eccent * n.z, 1e-5f) << k;
    EXPECT_EQ(AitGetNumNodesAboutNd(k), 3);
  }
  int all[3] = {};
  EXPECT_EQ(AitGetAllNodesAboutNd(4, all), 1);
  EXPECT_EQ(std::vector<int>(all, all + 3), (std::vector<int>{4, 5, 6}));
  // Layer lookups within a stack.
  int child = 0;
  EXPECT_EQ(AitGetChildNodeOnLayer(4, 2, &child), 1);
  EXPECT_EQ(child, 6);
  EXPECT_EQ(AitGetChildNodeOnLayer(6, 0, &child), 1);
  EXPECT_EQ(child, 4);
  EXPECT_EQ(AitGetChildNodeOnLayer(4, 3, &child), 0);
}

// With no layered face about it a node keeps its plain position whatever
// eccentricity its entry carries.
TEST_F(AitQuery, OffsetPositionWithoutALayeredFaceIsThePlainPosition) {
  kt::MshFace m = kt::ait_plate(1, 1);
  ASSERT_TRUE(m.ok);
  int none = -1;
  gas_NewGPs("none", 0, &none);
  sas_geo_face(SET_GPNUM, sas_w(m.geo->a_ptr), none);
  build(0);
  ASSERT_EQ(ait_num_nodes, 4);
  for (int k = 1; k <= 4; ++k) {
    node_table[k].eccent = 5.0f;
    Ait3DVect p{}, d{};
    ASSERT_EQ(AitGetCoord(k, &p), 1);
    ASSERT_EQ(AitGetDiscreteCoord(k, &d), 1);
    EXPECT_EQ(d.x, p.x);
    EXPECT_EQ(d.y, p.y);
    EXPECT_EQ(d.z, p.z);
  }
}

TEST_F(AitQuery, AreasOfAUnitSquareAndARightTriangle) {
  kt::MshFace m = kt::ait_plate(1, 1);
  ASSERT_TRUE(m.ok);
  build(0);
  float area = 0;
  EXPECT_EQ(AitQuadElemArea(1, &area), 1);
  EXPECT_FLOAT_EQ(area, 1.0f);
  AitCoreTopologyType t = aitPENTAGONAL;
  EXPECT_EQ(AitGetCoreTopology(1, &t), 1);
  EXPECT_EQ(t, aitQUADRILATERAL);
}

TEST_F(AitQuery, RightTriangleWithLegsOneHasAreaOneHalf) {
  ASSERT_TRUE(kt::ait_read_geom(kt::ait_patch_text({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})));
  build(0);
  ASSERT_EQ(ait_num_elements, 1);
  float area = 0;
  EXPECT_EQ(AitTriElemArea(1, &area), 1);
  EXPECT_FLOAT_EQ(area, 0.5f);
  AitCoreTopologyType t = aitPENTAGONAL;
  AitGetCoreTopology(1, &t);
  EXPECT_EQ(t, aitTRIANGLE);
}

// A plate of 2 x 2 unit squares: the centre node lies on four elements,
// an edge-midpoint node on two, a corner node on one.
TEST_F(AitQuery, ElementsAndEdgesAboutANode) {
  kt::MshFace m = kt::ait_plate(2, 2, 2.0f, 2.0f);
  ASSERT_TRUE(m.ok);
  build(0);
  ASSERT_EQ(ait_num_elements, 4);
  const int centre = node_at(1, 1), side = node_at(1, 0), corner = node_at(0, 0);
  ASSERT_NE(centre, 0);
  ASSERT_NE(side, 0);
  ASSERT_NE(corner, 0);
  Lst elems(sizeof(int)), others(sizeof(int)), eds(sizeof(aitEdge));
  struct Case {
    int node;
    size_t count;
  };
  for (const Case& c : {Case{centre, 4}, Case{side, 2}, Case{corner, 1}}) {
    EXPECT_EQ(AitGetElemsAboutNodeConn(c.node, elems.h), 1);
    const std::vector<int> by_conn = ints(elems.h);
    EXPECT_EQ(by_conn.size(), c.count);
    EXPECT_TRUE(std::is_sorted(by_conn.begin(), by_conn.end()));
    // Every element listed holds the node; no other does.
    for (int e = 1; e <= ait_num_elements; ++e) {
      const bool holds = AitGetElemNodeNum(e, c.node) >= 0;
      EXPECT_EQ(holds, std::count(by_conn.begin(), by_conn.end(), e) == 1) << e;
    }
    EXPECT_EQ(AitGetElemsAboutNode(c.node, others.h), 1);
    std::vector<int> by_face = ints(others.h);
    std::sort(by_face.begin(), by_face.end());
    EXPECT_EQ(by_face, by_conn);
    EXPECT_EQ(AitGetElemsAboutNodeLy(c.node, others.h), 1);
    by_face = ints(others.h);
    std::sort(by_face.begin(), by_face.end());
    EXPECT_EQ(by_face, by_conn);
    // Edges: to each grid neighbour along the mesh.
    EXPECT_EQ(AitGetEdgesAboutNode(c.node, eds.h), 1);
    const auto es = edges(eds.h);
    EXPECT_EQ(es.size(), c.count == 4 ? 4u : c.count == 2 ? 3u : 2u);
    for (const auto& e : es) {
      EXPECT_EQ(e.first, c.node);
      EXPECT_EQ(AitCheckValidEdge(aitEdge{e.first, e.second}), 1);
      Ait3DVect a{}, b{};
      AitGetCoord(e.first, &a);
      AitGetCoord(e.second, &b);
      EXPECT_NEAR(std::fabs(a.x - b.x) + std::fabs(a.y - b.y), 1.0f, 1e-5f);
    }
  }
  // The diagonal of an element is no mesh edge but both ends share it.
  EXPECT_EQ(AitCheckValidEdge(aitEdge{corner, centre}), 1);
  EXPECT_EQ(AitCheckValidEdge(aitEdge{corner, node_at(2, 2)}), 0);
  EXPECT_EQ(AitGetElemsAboutNode(0, others.h), 8);
  EXPECT_EQ(AitGetElemsAboutNodeConn(ait_num_nodes + 1, others.h), 8);
  EXPECT_EQ(AitGetEdgesAboutNode(0, eds.h), 8);
  // An element's edges run round its connectivity.
  EXPECT_EQ(AitGetEdgesAboutElem(1, eds.h), 1);
  const auto es = edges(eds.h);
  ASSERT_EQ(es.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(es[i].first, ait_elems[1].connectivity[i]);
    EXPECT_EQ(es[i].second, ait_elems[1].connectivity[(i + 1) % 4]);
  }
  int pos[4] = {};
  for (int i = 0; i < 4; ++i) pos[i] = AitGetElemNodeNum(1, ait_elems[1].connectivity[i]);
  EXPECT_EQ(std::vector<int>(pos, pos + 4), (std::vector<int>{0, 1, 2, 3}));
}

// Mid-side nodes of a quadratic plate: one edge pair each, toward the
// node of the edge's first end vertex.
TEST_F(AitQuery, MidSideNodeEdgeRunsToItsEdgesFirstVertex) {
  kt::MshFace m = kt::ait_plate(1, 1);
  ASSERT_TRUE(m.ok);
  build(1);
  ASSERT_EQ(ait_num_nodes, 8);
  Lst eds(sizeof(aitEdge));
  for (int k = 5; k <= 8; ++k) {
    ASSERT_EQ(node_table[k].type, EDGE);
    EXPECT_EQ(AitGetEdgesAboutNode(k, eds.h), 1);
    const auto es = edges(eds.h);
    ASSERT_EQ(es.size(), 1u) << k;
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(node_table[k].top.e, &a, &b);
    EXPECT_EQ(es[0].first, k);
    EXPECT_EQ(es[0].second, kt::ait_vertex_node(a));
  }
}

// At a corner of the cube three faces meet at right angles: a branch of
// one of them holds only itself.
TEST_F(AitQuery, BranchAtACubeCornerHoldsOnlyTheGivenElement) {
  ASSERT_TRUE(kt::ait_read_cube());
  build(0);
  Lst elems(sizeof(int));
  for (int e = 1; e <= ait_num_elements; ++e) {
    const int node = ait_elems[e].connectivity[0];
    EXPECT_EQ(AitGetElemsOnBranch_Node(e, node, elems.h), 1);
    EXPECT_EQ(ints(elems.h), std::vector<int>{e});
    EXPECT_EQ(AitGetElemsOnBranchAboutNode(e, node, elems.h), 1);
    EXPECT_EQ(ints(elems.h), std::vector<int>{e});
  }
}

TEST_F(AitQuery, FlatPlateIsOneBranchAtItsCentre) {
  Lst elems(sizeof(int));
  kt::MshFace m = kt::ait_plate(2, 2, 2.0f, 2.0f);
  ASSERT_TRUE(m.ok);
  build(0);
  const int centre = node_at(1, 1);
  EXPECT_EQ(AitGetElemsOnBranch_Node(1, centre, elems.h), 1);
  EXPECT_EQ(ints(elems.h), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(AitGetElemsOnBranchAboutNode(1, centre, elems.h), 1);
  std::vector<int> walked = ints(elems.h);
  EXPECT_EQ(walked.front(), 1);
  std::sort(walked.begin(), walked.end());
  EXPECT_EQ(walked, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(AitGetElemsOnBranchAboutNode(1, 0, elems.h), 8);
  EXPECT_EQ(AitGetElemsOnBranch_Node(1, 0, elems.h), 8);
  EXPECT_EQ(AitGetElemsOnBranch_Node(0, centre, elems.h), 9);
}

// The answers read from the indexes equal a plain scan of the tables, on
// hand-made tables that change between calls.
TEST(AitQueryIndex, ElementsAboutANodeFollowTheTables) {
  kt::AitFakeTables t;
  int a = 0;
  for (int i = 0; i < 6; ++i) t.add_node(&a, VERTEX, 0.0f);
  t.add_elem({1, 2, 3});
  t.add_elem({3, 4, 5, 3});  // a node twice: listed twice
  t.add_elem({5, 6, 1});
  Lst l(sizeof(int));
  EXPECT_EQ(AitGetElemsAboutNodeConn(3, l.h), 1);
  EXPECT_EQ(ints(l.h), (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(AitGetElemsAboutNodeConn(1, l.h), 1);
  EXPECT_EQ(ints(l.h), (std::vector<int>{1, 3}));
  t.add_elem({2, 1});
  EXPECT_EQ(AitGetElemsAboutNodeConn(1, l.h), 1);
  EXPECT_EQ(ints(l.h), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(AitCheckValidEdge(aitEdge{6, 1}), 1);
  EXPECT_EQ(AitCheckValidEdge(aitEdge{6, 2}), 0);
  t.add_node(&a, VERTEX, 0.0f);
  EXPECT_EQ(AitGetElemsAboutNodeConn(7, l.h), 0);
  EXPECT_TRUE(ints(l.h).empty());
  int trans = -1;
  EXPECT_EQ(AitGetNumTransElements(&trans), 1);
  EXPECT_EQ(trans, 0);
  EXPECT_EQ(AitCheckNodeExist(std::vector<int>{4, 7, 9}.data(), 2, 7), 0);
  EXPECT_EQ(AitCheckNodeExist(std::vector<int>{4, 7, 9}.data(), 2, 9), 1);
}

}  // namespace

namespace {

// Crack records: a side-1 element finds its mate, a side-2 element hands
// itself over as the mate and takes the side-1 element's place.
TEST(AitCrackMates, SideOneDataEndsFirst) {
  kt::AitFakeTables t;
  int a = 0;
  for (int i = 0; i < 4; ++i) t.add_node(&a, VERTEX, 0.0f);
  t.add_elem({1, 2, 3});
  t.add_elem({3, 2, 1});
  t.add_elem({2, 3, 4});
  std::vector<aitCrkElemInfo> info(4);
  info[1] = {1, 1, 2};
  info[2] = {2, 2, 1};
  info[3] = {3, 0, 0};
  aitCrkElem = {3, info.data()};
  struct Case {
    int given;
    int result, fnd, mate;
  };
  for (const Case& c : {Case{1, 1, 1, 2}, Case{2, 1, 1, 2}, Case{3, 1, 3, 0}}) {
    elcElemInfo fnd = ait_elems[c.given], mate{};
    mate.elem_num = -7;
    int fi = c.given, mi = -7;
    EXPECT_EQ(AitGetCrkMateElements(&fnd, &fi, &mate, &mi), c.result) << c.given;
    EXPECT_EQ(fi, c.fnd) << c.given;
    EXPECT_EQ(fnd.elem_num, c.fnd) << c.given;
    EXPECT_EQ(mi, c.mate) << c.given;
    EXPECT_EQ(mate.elem_num, c.mate) << c.given;
  }
  // A mate that has no record.
  info[1].mate = 9;
  elcElemInfo fnd = ait_elems[1], mate{};
  int fi = 1, mi = 0;
  EXPECT_EQ(AitGetCrkMateElements(&fnd, &fi, &mate, &mi), 0);
  aitCrkElem = {0, nullptr};
}

}  // namespace

TEST_F(AitQuery, ElementsOnNoCrackHaveNoMate) {
  ASSERT_TRUE(kt::ait_read_cube());
  build(0);
  elcElemInfo fnd = ait_elems[3], mate{};
  int fi = -1, mi = -1;
  EXPECT_EQ(AitGetMateElements(&fnd, &fi, &mate, &mi), 0);
  EXPECT_EQ(fi, 3);
  fnd.elem_num = ait_num_elements + 1;
  EXPECT_EQ(AitGetMateElements(&fnd, &fi, &mate, &mi), 0);
  EXPECT_EQ(fi, 0);
  int e = 3;
  Face* f = nullptr;
  EXPECT_EQ(AitGetMainMeshFace(&e, &f), 0);
  EXPECT_EQ(e, 3);
}

namespace {

// The elements about every node by a plain scan of the element records.
std::vector<std::vector<int>> scan_elems_about_nodes() {
  std::vector<std::vector<int>> out(static_cast<size_t>(ait_num_nodes) + 1);
  for (int e = 1; e <= ait_num_elements; ++e)
    for (int k = 0; k < ait_elems[e].num_nodes; ++k)
      out[static_cast<size_t>(ait_elems[e].connectivity[k])].push_back(e);
  return out;
}

std::vector<std::vector<int>> query_elems_about_nodes() {
  std::vector<std::vector<int>> out(static_cast<size_t>(ait_num_nodes) + 1);
  Lst l(sizeof(int));
  for (int n = 1; n <= ait_num_nodes; ++n) {
    AitGetElemsAboutNodeConn(n, l.h);
    out[static_cast<size_t>(n)] = ints(l.h);
  }
  return out;
}

// Renumbering moves nodes and elements under the indexes: the answers
// after it are those of the new tables.
TEST_F(AitQuery, AnswersFollowRenumberedTables) {
  kt::MshFace m = kt::ait_plate(3, 2);
  ASSERT_TRUE(m.ok);
  build(0);
  const auto before = query_elems_about_nodes();
  EXPECT_EQ(before, scan_elems_about_nodes());
  kt::ait_renumber();
  const auto after = scan_elems_about_nodes();
  ASSERT_NE(after, before);  // the renumbering changed something
  EXPECT_EQ(query_elems_about_nodes(), after);
}

}  // namespace
