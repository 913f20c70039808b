// FE nodes, elements, faces, edges, incidence and groups built from the
// volume meshes of boxes: merging through mesh vertices and edges, the
// mid-side nodes, the export's node order, crack-front wedges with their
// quarter points, nodes split across a cohesive surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Gas/gas.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_testing.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "support/fem_models.h"
#include "support/red_fixtures.h"

namespace {

struct P3 {
  float x, y, z;
};

class FemMesh : public kt::GblModelTest {
 protected:
  void SetUp() override {
    GblModelTest::SetUp();
    print_echo = 1;
    echo_file = nullptr;
  }
  void TearDown() override {
    gbl_fem_done();
    GblModelTest::TearDown();
  }

  static P3 at(int node) { return {global_nodes[node].x, global_nodes[node].y, global_nodes[node].z}; }
  static void expect_at(int node, P3 p, const char* what = "") {
    EXPECT_NEAR(global_nodes[node].x, p.x, 1e-6) << what << " node " << node;
    EXPECT_NEAR(global_nodes[node].y, p.y, 1e-6) << what << " node " << node;
    EXPECT_NEAR(global_nodes[node].z, p.z, 1e-6) << what << " node " << node;
  }
  template <typename F>
  static std::string printed(F f) {
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
  static P3 mid(P3 a, P3 b) { return {0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.5f * (a.z + b.z)}; }

  // The MSH edge between the vertices at two positions.
  static Edge* msh_edge(GeoPoint a, GeoPoint b) {
    Vertex* va = kt::red_msh_vertex_at(a);
    Vertex* vb = kt::red_msh_vertex_at(b);
    for (Edge* e : kt::red_level_edges(4)) {
      Vertex *x = nullptr, *y = nullptr;
      red_g_ve(e, &x, &y);
      if ((x == va && y == vb) || (x == vb && y == va)) return e;
    }
    return nullptr;
  }
};

// Corners and mid-side nodes of the quadratic types in the export's order:
// position -> (corner a, corner b) of the source element, a == b for a
// corner; and the source corner of each corner of a linear element. Bricks
// and wedges have their bottom and top turned about corner 0 (the element
// classes' sense), tetrahedra keep the mesh's order.
struct OrderCase {
  kt::FemSolid kind;
  int per_brick, linear_type, quad_type, nodes;
  std::vector<std::pair<int, int>> order;
  std::vector<int> corner;
};

const std::vector<OrderCase>& order_cases() {
  static const std::vector<OrderCase> cases = {
      {kt::FemSolid::Brick, 1, 9, 10, 20,
       {{0, 0}, {0, 3}, {3, 3}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 0}, {0, 4}, {3, 7},
        {2, 6}, {1, 5}, {4, 4}, {4, 7}, {7, 7}, {7, 6}, {6, 6}, {6, 5}, {5, 5}, {5, 4}},
       {0, 3, 2, 1, 4, 7, 6, 5}},
      {kt::FemSolid::Wedge, 2, 12, 13, 15,
       {{0, 0}, {0, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 0}, {0, 3}, {2, 5}, {1, 4}, {3, 3}, {3, 5}, {5, 5}, {5, 4},
        {4, 4}, {4, 3}},
       {0, 2, 1, 3, 5, 4}},
      {kt::FemSolid::Tet, 6, 18, 19, 10,
       {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}, {3, 3}},
       {0, 1, 2, 3}},
  };
  return cases;
}

// n³ elements of each kind: linear elements keep the mesh's corners (in
// the order above), quadratic ones get one node per distinct element
// edge, in the export's node order at the edge midpoints; node and
// element counts follow
// (n+1)³ + edges. For bricks that is (n+1)³ + 3n(n+1)², 81 for n = 2.
TEST_F(FemMesh, BoxesGiveTheExpectedNodesAndElements) {
  for (const OrderCase& c : order_cases())
    for (int n : {1, 2, 3}) {
      SCOPED_TRACE("kind " + std::to_string(c.linear_type) + " n " + std::to_string(n));
      const kt::FemBoxPlan box{{0, 0, 0}, {1, 2, 3}, {n, n, n}};
      for (int mode : {0, 1}) {
        kt::geo_clear();
        kt::geo_init();
        gas_InitMSH();
        kt::FemModel F = kt::fem_meshed_boxes({box}, c.kind);
        ASSERT_TRUE(F.ok);
        mshMesh3dHandle m = nullptr;
        ASSERT_TRUE(gas_GetMSH(F.mesh[0], &m));
        ASSERT_EQ(gbl_fem_initialize(mode, 0), 1);
        const int corners = (n + 1) * (n + 1) * (n + 1);
        ASSERT_EQ(num_elems, c.per_brick * n * n * n);
        if (mode == 0) {
          EXPECT_EQ(num_global_nodes, corners);
        } else {
          std::set<std::pair<int, int>> edges;
          for (int e = 0; e < m->num_elems; ++e)
            for (const auto& [a, b] : c.order)
              if (a != b) {
                int la = m->con_elems[e].vec_nodes[a], lb = m->con_elems[e].vec_nodes[b];
                edges.insert({std::min(la, lb), std::max(la, lb)});
              }
          EXPECT_EQ(num_global_nodes, corners + static_cast<int>(edges.size()));
          if (c.kind == kt::FemSolid::Brick) {
            EXPECT_EQ(num_global_nodes, corners + 3 * n * (n + 1) * (n + 1));
          }
        }
        for (int e = 0; e < num_elems; ++e) {
          const FemElem& el = elem_table[e];
          const _mshEl3d& src = m->con_elems[e];
          EXPECT_EQ(el.msh_num, F.mesh[0]);
          EXPECT_EQ(el.type, mode == 0 ? c.linear_type : c.quad_type);
          ASSERT_EQ(el.num_nodes, mode == 0 ? src.num_nodes : c.nodes);
          for (int j = 0; j < el.num_nodes; ++j) {
            const int k = c.corner[static_cast<size_t>(j < int(c.corner.size()) ? j : 0)];
            auto [a, b] = mode == 0 ? std::pair<int, int>{k, k} : c.order[static_cast<size_t>(j)];
            const _mshMesh3dPt& pa = m->coo_nodes[src.vec_nodes[a]];
            const _mshMesh3dPt& pb = m->coo_nodes[src.vec_nodes[b]];
            expect_at(el.nodes[j], mid({pa.x, pa.y, pa.z}, {pb.x, pb.y, pb.z}));
            EXPECT_EQ(global_nodes[el.nodes[j]].kind, a == b ? 0 : 1);
          }
          for (int j = el.num_nodes; j < 20; ++j) EXPECT_EQ(el.nodes[j], 0);
        }
        if (::testing::Test::HasFailure()) return;
        gbl_fem_done();
      }
    }
}

// One brick in mode 1: 8 corners on the mesh vertices, 12 mid-side nodes on
// the mesh edges, each with one instance (mesh, (a, b)); the six faces and
// twelve edges lie on the mesh model with their mesh entities and parents.
TEST_F(FemMesh, OneBrickQuadratic) {
  kt::FemModel F = kt::fem_meshed_boxes({{{0, 0, 0}, {1, 1, 1}, {1, 1, 1}}}, kt::FemSolid::Brick);
  ASSERT_TRUE(F.ok);
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  ASSERT_EQ(num_global_nodes, 20);
  ASSERT_EQ(num_elems, 1);
  EXPECT_EQ(elem_table[0].type, 10);
  for (int i = 0; i < 20; ++i) {
    const FemNode& nd = global_nodes[i];
    EXPECT_EQ(nd.index, i);
    ASSERT_EQ(nd.num_inst, 1);
    EXPECT_EQ(nd.inst_msh[0], F.mesh[0]);
    ASSERT_NE(nd.ent, nullptr) << i;
    if (i < 8) {
      EXPECT_EQ(nd.kind, 0);
      EXPECT_EQ(nd.inst_local[0], i);
      EXPECT_EQ(nd.inst_local[1], -1);
      EXPECT_EQ(nd.ent_id, static_cast<Vertex*>(nd.ent)->cnt);
      EXPECT_EQ(static_cast<Vertex*>(nd.ent), kt::red_msh_vertex_at({nd.x, nd.y, nd.z}));
      EXPECT_EQ(nd.parent_type, VERTEX);
    } else {
      EXPECT_EQ(nd.kind, 1);
      Vertex *a = nullptr, *b = nullptr;
      red_g_ve(static_cast<Edge*>(nd.ent), &a, &b);
      GeoPoint pa = kt::red_xyz(a), pb = kt::red_xyz(b);
      expect_at(i, mid({pa.x, pa.y, pa.z}, {pb.x, pb.y, pb.z}));
      EXPECT_EQ(nd.parent_type, EDGE);
    }
  }
  EXPECT_EQ(num_faces, 6);
  EXPECT_EQ(num_edges, 12);
  for (int i = 0; i < num_faces; ++i) {
    EXPECT_EQ(face_table[i].local_face, i);
    EXPECT_EQ(face_table[i].num_nodes, 8);
    EXPECT_NE(face_table[i].mesh_face, nullptr);
    EXPECT_EQ(face_table[i].parent_type, FACE);
    EXPECT_EQ(face_table[i].solid, 1);
  }
  for (int i = 0; i < num_edges; ++i) {
    EXPECT_EQ(edge_table[i].num_nodes, 3);
    EXPECT_NE(edge_table[i].mesh_edge, nullptr);
    EXPECT_EQ(edge_table[i].parent_type, EDGE);
    // The middle node lies halfway between the ends.
    P3 a = at(edge_table[i].nodes[0]), b = at(edge_table[i].nodes[1]);
    expect_at(edge_table[i].nodes[2], mid(a, b), "edge middle");
  }
  // The B20 face map: face 2 is the bottom 6 7 0 1 2 3 4 5 at z = 0.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(global_nodes[face_table[2].nodes[k]].z, 0.0f);
}

// Incidence lists agree with the tables, and faces or edges touching an
// inner node are left out.
TEST_F(FemMesh, IncidenceListsMatchTheTables) {
  kt::FemModel F = kt::fem_meshed_boxes({{{0, 0, 0}, {2, 2, 2}, {2, 2, 2}}}, kt::FemSolid::Brick);
  ASSERT_TRUE(F.ok);
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  EXPECT_EQ(num_faces, 24);  // 4 per side of the box
  EXPECT_EQ(num_edges, 8 * 9);  // each brick: its 12 edges but the 3 at the centre
  std::map<int, std::multiset<std::pair<int, int>>> uses;
  for (int e = 0; e < num_elems; ++e)
    for (int j = 0; j < elem_table[e].num_nodes; ++j) uses[elem_table[e].nodes[j]].insert({e, j});
  std::map<int, std::multiset<int>> faces_of, edges_of;
  for (int f = 0; f < num_faces; ++f)
    for (int k = 0; k < face_table[f].num_nodes; ++k) faces_of[face_table[f].nodes[k]].insert(f);
  for (int d = 0; d < num_edges; ++d)
    for (int k = 0; k < edge_table[d].num_nodes; ++k) edges_of[edge_table[d].nodes[k]].insert(d);
  for (int n = 0; n < num_global_nodes; ++n) {
    const FemNode& nd = global_nodes[n];
    std::multiset<std::pair<int, int>> got;
    for (int i = 0; i < nd.num_elems; ++i) got.insert({nd.elems[2 * i], nd.elems[2 * i + 1]});
    EXPECT_EQ(got, uses[n]) << n;
    EXPECT_EQ(std::multiset<int>(nd.faces, nd.faces + nd.num_faces), faces_of[n]) << n;
    EXPECT_EQ(std::multiset<int>(nd.edges, nd.edges + nd.num_edges), edges_of[n]) << n;
    if (nd.ent_id == -1) {
      EXPECT_EQ(nd.num_faces, 0);
      EXPECT_EQ(nd.num_edges, 0);
      EXPECT_EQ(nd.parent_type, -1);
    }
  }
  // The corner node at the origin: one brick, three faces, three edges.
  const FemNode& o = global_nodes[elem_table[0].nodes[0]];
  EXPECT_EQ(o.num_elems, 1);
  EXPECT_EQ(o.num_faces, 3);
  EXPECT_EQ(o.num_edges, 3);
  // The centre is an inner node, in all eight bricks.
  int centre = -1;
  for (int n = 0; n < num_global_nodes; ++n)
    if (at(n).x == 1 && at(n).y == 1 && at(n).z == 1) centre = n;
  ASSERT_NE(centre, -1);
  EXPECT_EQ(global_nodes[centre].ent_id, -1);
  EXPECT_EQ(global_nodes[centre].num_elems, 8);
}

// Two meshes sharing a side: one node per shared vertex and per shared
// edge, listing both (mesh, local) instances; local_global_node maps both.
TEST_F(FemMesh, TwoMeshesShareTheirCommonNodes) {
  const std::vector<kt::FemBoxPlan> boxes = {{{0, 0, 0}, {1, 1, 1}, {1, 1, 1}}, {{1, 0, 0}, {2, 1, 1}, {1, 1, 1}}};
  kt::FemModel F = kt::fem_meshed_boxes(boxes, kt::FemSolid::Brick);
  ASSERT_TRUE(F.ok);
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  EXPECT_EQ(num_global_nodes, 12 + 20);  // corners 8 + 8 - 4, mid-side 12 + 12 - 4
  ASSERT_EQ(num_elems, 2);
  int shared = 0;
  for (int n = 0; n < num_global_nodes; ++n) {
    const FemNode& nd = global_nodes[n];
    bool on_side = std::fabs(nd.x - 1) < 1e-6;
    ASSERT_EQ(nd.num_inst, on_side ? 2 : 1) << n;
    if (!on_side) continue;
    ++shared;
    EXPECT_EQ(nd.inst_msh[0], F.mesh[0]);
    EXPECT_EQ(nd.inst_msh[1], F.mesh[1]);
    if (nd.kind == 0) {
      for (int i = 0; i < 2; ++i)
        EXPECT_EQ(local_global_node[nd.inst_msh[i] * mesh_max_node + nd.inst_local[2 * i]], n);
    }
  }
  EXPECT_EQ(shared, 8);
  std::set<int> common;
  for (int j = 0; j < 20; ++j)
    for (int k = 0; k < 20; ++k)
      if (elem_table[0].nodes[j] == elem_table[1].nodes[k]) common.insert(elem_table[0].nodes[j]);
  EXPECT_EQ(common.size(), 8u);
  EXPECT_EQ(mesh_max_node, 8);
  EXPECT_EQ(num_mesh, std::max(F.mesh[0], F.mesh[1]) + 1);
}

// A cohesive surface on the common side: its nodes are split; the first
// mesh's node goes into the set without a partner, the second mesh's copy
// names the first as partner.
TEST_F(FemMesh, CohesiveSurfaceSplitsTheCommonNodes) {
  const std::vector<kt::FemBoxPlan> boxes = {{{0, 0, 0}, {1, 1, 1}, {1, 1, 1}}, {{1, 0, 0}, {2, 1, 1}, {1, 1, 1}}};
  kt::FemModel F = kt::fem_meshed_boxes(boxes, kt::FemSolid::Brick);
  ASSERT_TRUE(F.ok);
  Face* side = F.M.lv[0].pieces[0].f[1];  // x-high side of the first box
  gasCohSurf cs{};
  int num = -1;
  ASSERT_TRUE(gas_NewCohSurf("glue", &cs, &num));
  cs.cohsurf_handle->num_face = 1;
  cs.cohsurf_handle->faces = static_cast<face_desc**>(utl_calloc(1, sizeof(face_desc*)));
  cs.cohsurf_handle->faces[0] = side;
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(gbl_fem_initialize(mode, 0), 1);
    const int per_side = mode == 0 ? 4 : 8;
    EXPECT_EQ(num_global_nodes, (mode == 0 ? 16 : 16 + 24));
    ASSERT_EQ(num_cohesive_nodes, 1);
    const FemCohesiveNodeSet& set = cohesive_nodes[0];
    EXPECT_STREQ(set.name, "glue");
    ASSERT_EQ(set.num, 2 * per_side);
    std::map<int, int> partner_of;
    for (int i = 0; i < set.num; ++i) {
      const FemCohesiveNode& r = set.nodes[i];
      EXPECT_NEAR(global_nodes[r.node].x, 1, 1e-6);
      if (r.partner == -1) {
        EXPECT_EQ(r.msh_num, F.mesh[0]);
      } else {
        EXPECT_EQ(r.msh_num, F.mesh[1]);
        EXPECT_GT(r.node, r.partner);
        EXPECT_EQ(global_nodes[r.node].ent_id, global_nodes[r.partner].ent_id);
        EXPECT_EQ(global_nodes[r.node].x, global_nodes[r.partner].x);
        EXPECT_EQ(global_nodes[r.node].y, global_nodes[r.partner].y);
        EXPECT_EQ(global_nodes[r.node].z, global_nodes[r.partner].z);
        partner_of[r.partner] = r.node;
      }
    }
    EXPECT_EQ(partner_of.size(), static_cast<size_t>(per_side));
    // The elements no longer share a node.
    for (int j = 0; j < elem_table[0].num_nodes; ++j)
      for (int k = 0; k < elem_table[1].num_nodes; ++k) EXPECT_NE(elem_table[0].nodes[j], elem_table[1].nodes[k]);
    gbl_fem_done();
  }
}

// A wedge whose edge at positions (0, 9) lies on a crack front is turned
// to the order 2 3 4 5 0 1 7 8 6 11 12 13 14 9 10, the front then at
// (4, 13), and its four mid-side nodes next to the front go to the quarter
// points; an edge at (2, 11) gives 4 5 0 1 2 3 8 6 7 13 14 9 10 11 12. A
// front on a triangle edge changes nothing.
TEST_F(FemMesh, CrackFrontWedgesGetQuarterPoints) {
  struct Case {
    const char* name;
    GeoPoint a, b;  // the front edge
    std::vector<int> order;  // new position i takes old position order[i]; empty: unchanged
  };
  const std::vector<Case> cases = {
      {"front at (0, 9)", {0, 0, 0}, {0, 0, 1}, {2, 3, 4, 5, 0, 1, 7, 8, 6, 11, 12, 13, 14, 9, 10}},
      {"front at (2, 11)", {1, 1, 0}, {1, 1, 1}, {4, 5, 0, 1, 2, 3, 8, 6, 7, 13, 14, 9, 10, 11, 12}},
      {"front at (4, 13)", {1, 0, 0}, {1, 0, 1}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {"front on a triangle edge", {0, 0, 0}, {1, 0, 0}, {}},
  };
  const kt::FemBoxPlan box{{0, 0, 0}, {1, 1, 1}, {1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::geo_clear();
    kt::geo_init();
    gas_InitMSH();
    kt::FemModel F = kt::fem_meshed_boxes({box}, kt::FemSolid::Wedge);
    ASSERT_TRUE(F.ok);
    ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
    ASSERT_EQ(num_elems, 2);
    const FemElem before = elem_table[0];
    std::vector<P3> pos_before;
    for (int n = 0; n < num_global_nodes; ++n) pos_before.push_back(at(n));
    gbl_fem_done();
    Edge* front = msh_edge(c.a, c.b);
    ASSERT_NE(front, nullptr);
    sas_SetDCedge(front, eFrntBdry);
    ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
    const FemElem& after = elem_table[0];
    EXPECT_EQ(after.type, 13);
    if (c.order.empty()) {
      for (int i = 0; i < 15; ++i) EXPECT_EQ(after.nodes[i], before.nodes[i]);
      for (int n = 0; n < num_global_nodes; ++n) expect_at(n, pos_before[static_cast<size_t>(n)]);
      continue;
    }
    for (int i = 0; i < 15; ++i) EXPECT_EQ(after.nodes[i], before.nodes[c.order[static_cast<size_t>(i)]]) << i;
    const int* N = after.nodes;
    auto q = [&](int tip, int far) {
      P3 p = pos_before[static_cast<size_t>(N[tip])], f = pos_before[static_cast<size_t>(N[far])];
      return P3{p.x + 0.25f * (f.x - p.x), p.y + 0.25f * (f.y - p.y), p.z + 0.25f * (f.z - p.z)};
    };
    expect_at(N[3], q(4, 2), "node 3");
    expect_at(N[5], q(4, 0), "node 5");
    expect_at(N[12], q(13, 11), "node 12");
    expect_at(N[14], q(13, 9), "node 14");
    // The front runs from position 4 to 13.
    P3 f0 = at(N[4]), f1 = at(N[13]);
    EXPECT_EQ((std::set<float>{f0.x, f1.x}), (std::set<float>{c.a.x}));
    EXPECT_EQ(f0.z, 0.0f);
    EXPECT_EQ(f1.z, 1.0f);
    // Every other mid-side node stays in the middle of its edge.
    for (int i : {1, 6, 7, 8, 10}) {
      std::set<int> moved = {N[3], N[5], N[12], N[14]};
      if (moved.count(N[i]) == 0) expect_at(N[i], pos_before[static_cast<size_t>(N[i])], "unmoved");
    }
  }
}

// A region without a volume mesh fails the build without the shell flag:
// "No volume mesh in region <id>" and "Invalid nodes".
TEST_F(FemMesh, RegionWithoutMeshFailsTheNodes) {
  static std::vector<std::string> messages;
  messages.clear();
  const UikMessageHook saved = uikglobal.gbl_message;
  uikglobal.gbl_message = [](int level, const char* text) {
    if (level == UIK_MSG_INFO) messages.push_back(text);
  };
  kt::FemModel F = kt::fem_boxes({{{0, 0, 0}, {1, 1, 1}, {1, 1, 1}}});
  ASSERT_TRUE(F.ok);
  std::string out = printed([] { EXPECT_EQ(gbl_fem_initialize(1, 0), 0); });
  const std::string line = "No volume mesh in region " + std::to_string(F.sdm[0]->cnt) + "\n";
  EXPECT_NE(out.find(line), std::string::npos) << out;
  EXPECT_NE(out.find("gbl_fem_initialize:  Invalid nodes.\n"), std::string::npos) << out;
  EXPECT_EQ(messages, (std::vector<std::string>{"No volume mesh in region", "Invalid nodes"}));
  EXPECT_EQ(gbl_fem_initialized, -1);
  uikglobal.gbl_message = saved;
}

// A model without any region has no volume mesh either: without the
// shell flag the node step fails.
TEST_F(FemMesh, ModelWithoutRegionsFailsTheNodes) {
  kt::MbModel M = kt::mb_quads2x2();
  ASSERT_TRUE(M.ok);
  std::string out = printed([] { EXPECT_EQ(gbl_fem_initialize(1, 0), 0); });
  EXPECT_NE(out.find("gbl_fem_initialize:  Invalid nodes.\n"), std::string::npos) << out;
  EXPECT_EQ(num_global_nodes, 0);
}

// An element of 7 corners fails the element step (the mid-side pass just
// stops there).
TEST_F(FemMesh, ElementOfUnknownShapeFailsTheElements) {
  kt::FemModel F = kt::fem_boxes({{{0, 0, 0}, {1, 1, 1}, {1, 1, 1}}});
  ASSERT_TRUE(F.ok);
  red_setmodel(MSH_MODEL);
  mshMesh3dHandle m = kt::fem_box_mesh({{0, 0, 0}, {1, 1, 1}, {1, 1, 1}}, kt::FemSolid::Brick);
  m->con_elems[0].num_nodes = 7;
  kt::fem_store_mesh(F.sdm[0], m);
  for (int mode : {0, 1}) {
    std::string out = printed([mode] { EXPECT_EQ(gbl_fem_initialize(mode, 0), 0); });
    EXPECT_NE(out.find("gbl_fem_initialize:  Invalid elements.\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Invalid nodes"), std::string::npos) << out;
  }
}

// A group of one geometry face: its node set holds the nodes on that side
// (4 corners, 4 mid-side nodes), in node order; a group of the region
// gets every element; "crack_nodes" comes last.
TEST_F(FemMesh, GroupsGetTheirNodesAndElements) {
  kt::FemModel F = kt::fem_meshed_boxes({{{0, 0, 0}, {1, 1, 1}, {1, 1, 1}}}, kt::FemSolid::Brick);
  ASSERT_TRUE(F.ok);
  gasGroup g{};
  int num = -1;
  ASSERT_TRUE(gas_NewGroup("xlow", &g, &num));
  g.handle->num_face = 1;
  g.handle->faces = static_cast<face_desc**>(utl_calloc(1, sizeof(face_desc*)));
  g.handle->faces[0] = F.M.lv[0].pieces[0].f[0];  // x = 0
  gasGroup r{};
  ASSERT_TRUE(gas_NewGroup("solid", &r, &num));
  r.handle->num_reg = 1;
  r.handle->regions = static_cast<region_desc**>(utl_calloc(1, sizeof(region_desc*)));
  r.handle->regions[0] = F.M.lv[0].regions[1];
  gasGroup v{};
  ASSERT_TRUE(gas_NewGroup("corner", &v, &num));
  v.handle->num_vert = 1;
  v.handle->verts = static_cast<vertex_desc**>(utl_calloc(1, sizeof(vertex_desc*)));
  v.handle->verts[0] = F.M.lv[0].pieces[0].v[7];  // (1, 1, 1)
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  ASSERT_EQ(num_groups, 4);
  // A group of a geometry vertex has that vertex alone; its node set the
  // node there.
  EXPECT_EQ(group[2].num_vt, 1);
  EXPECT_EQ(group[2].num_et + group[2].num_ft + group[2].num_rg, 0);
  ASSERT_EQ(node_group[2].num, 1);
  expect_at(node_group[2].list[0], {1, 1, 1});
  EXPECT_STREQ(group[3].name, "crack_nodes");
  EXPECT_EQ(group[3].num_vt + group[3].num_et + group[3].num_ft, 0);
  EXPECT_STREQ(group[0].name, "xlow");
  EXPECT_EQ(group[0].num_ft, 1);
  EXPECT_EQ(group[0].num_vt, 4);
  EXPECT_EQ(group[0].num_et, 4);
  ASSERT_EQ(num_node_groups, 4);
  EXPECT_STREQ(node_group[0].name, "xlow");
  ASSERT_EQ(node_group[0].num, 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(global_nodes[node_group[0].list[i]].x, 0.0f);
    if (i > 0) {
      EXPECT_LT(node_group[0].list[i - 1], node_group[0].list[i]);
    }
  }
  EXPECT_EQ(node_group[1].num, 0);
  ASSERT_EQ(num_elem_groups, 4);
  EXPECT_STREQ(elem_group[1].name, "solid");
  EXPECT_EQ(elem_group[1].kind, 1);
  ASSERT_EQ(elem_group[1].num, 1);
  EXPECT_EQ(elem_group[1].list[0], 0);
  EXPECT_EQ(elem_group[0].num, 0);
}

}  // namespace

namespace {

// A model whose one region has no volume mesh exports, with the shell
// flag, its surface mesh: one shell node per MSH vertex (and edge when
// quadratic) under its node number, one shell element per MSH face, the
// shell nodes copied first into global_nodes; incidence from the shell
// elements.
TEST_F(FemMesh, ShellRegionGivesTheShellMesh) {
  kt::FemModel F = kt::fem_boxes({{{0, 0, 0}, {2, 1, 1}, {2, 1, 1}}});
  ASSERT_TRUE(F.ok);
  const int nv = static_cast<int>(kt::red_level_vertices(4).size());
  const int ne = static_cast<int>(kt::red_level_edges(4).size());
  const int nf = static_cast<int>(kt::red_level_faces(4).size());
  ASSERT_EQ(nv, 12);
  ASSERT_EQ(nf, 10);
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    std::string out = printed([mode] { EXPECT_EQ(gbl_fem_initialize(mode, 1), 1); });
    const std::string region = std::to_string(F.sdm[0]->cnt);
    EXPECT_EQ(out.find("No volume mesh in region " + region + "\n"), 0u) << out;
    EXPECT_NE(out.find("No mesh in region " + region + "\n"), std::string::npos) << out;
    ASSERT_EQ(gbl_fem_initialized, mode);
    const int nodes = mode == 0 ? nv : nv + ne;
    EXPECT_EQ(num_shell_nodes, nodes);
    EXPECT_EQ(num_global_nodes, nodes);
    EXPECT_EQ(num_elems, 0);
    ASSERT_EQ(num_shell_elems, nf);
    for (int i = 0; i < num_shell_nodes; ++i) {
      const FemNode& s = shell_nodes[i];
      EXPECT_EQ(s.index, i);
      ASSERT_NE(s.ent, nullptr);
      EXPECT_EQ(s.kind, i < nv ? 0 : 1);
      const FemNode& g = global_nodes[i];
      EXPECT_EQ(g.x, s.x);
      EXPECT_EQ(g.ent_id, s.ent_id);
      ASSERT_EQ(g.num_inst, 1);
      EXPECT_EQ(g.inst_msh[0], -1);
      if (s.kind == 0) {
        EXPECT_EQ(static_cast<Vertex*>(s.ent), kt::red_msh_vertex_at({s.x, s.y, s.z}));
      }
    }
    std::set<int> used;
    for (int e = 0; e < num_shell_elems; ++e) {
      const FemElem& el = shell_elems[e];
      EXPECT_EQ(el.type, mode == 0 ? 11 : 6);
      EXPECT_EQ(el.msh_num, 1);
      ASSERT_EQ(el.num_nodes, mode == 0 ? 4 : 8);
      for (int j = 0; j < el.num_nodes; ++j) {
        used.insert(el.nodes[j]);
        EXPECT_EQ(shell_nodes[el.nodes[j]].kind, mode == 0 ? 0 : j % 2);
      }
      if (mode == 1) {
        for (int j = 1; j < 8; j += 2) {
          P3 a{shell_nodes[el.nodes[j - 1]].x, shell_nodes[el.nodes[j - 1]].y, shell_nodes[el.nodes[j - 1]].z};
          const FemNode& b = shell_nodes[el.nodes[(j + 1) % 8]];
          P3 m = mid(a, {b.x, b.y, b.z});
          EXPECT_NEAR(shell_nodes[el.nodes[j]].x, m.x, 1e-6);
          EXPECT_NEAR(shell_nodes[el.nodes[j]].y, m.y, 1e-6);
          EXPECT_NEAR(shell_nodes[el.nodes[j]].z, m.z, 1e-6);
        }
      }
    }
    EXPECT_EQ(static_cast<int>(used.size()), nodes);
    EXPECT_EQ(num_faces, nf);
    EXPECT_EQ(num_edges, nf * 4);
    for (int i = 0; i < num_faces; ++i) {
      EXPECT_EQ(face_table[i].solid, 0);
      EXPECT_NE(face_table[i].mesh_face, nullptr);
    }
    gbl_fem_done();
  }
}

// Two regions without a mesh: the shell mesh is refused.
TEST_F(FemMesh, TwoShellRegionsAreRefused) {
  kt::FemModel F = kt::fem_boxes({{{0, 0, 0}, {1, 1, 1}, {1, 1, 1}}, {{2, 0, 0}, {3, 1, 1}, {1, 1, 1}}});
  ASSERT_TRUE(F.ok);
  std::string out = printed([] { EXPECT_EQ(gbl_fem_initialize(1, 1), 0); });
  EXPECT_NE(out.find("gbl_fem_initialize: more than one shell region.\n"), std::string::npos) << out;
  EXPECT_EQ(num_shell_nodes, 0);
}

}  // namespace
