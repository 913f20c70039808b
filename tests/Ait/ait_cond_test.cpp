// Boundary conditions of the analysis model on the unit cube read through
// the geometry file reader: fixities and kinematic flags gathered from the
// geometry vertex, edges and faces about a node, point and uniform
// conditions, re-expressed fixity masks, and the stored response tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Gas/gas.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Pos/resp_codes.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "support/ait_models.h"

namespace {

using AitCond = kt::AitTest;

bool near(GeoPoint a, GeoPoint b) {
  return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f &&
         std::fabs(a.z - b.z) < 1e-5f;
}

// The node record of the mesh vertex at p (as the table build makes it).
aitNodeMapping vertex_node(GeoPoint p) {
  aitNodeMapping n{};
  for (Vertex* v : kt::ait_mesh_vertices())
    if (near(kt::ait_xyz(v), p)) n.top.v = v;
  n.type = VERTEX;
  n.num_layers = 1;
  return n;
}

// The node record of the mesh edge from a to b.
aitNodeMapping edge_node(GeoPoint a, GeoPoint b) {
  aitNodeMapping n{};
  for (Edge* e : kt::ait_mesh_edges()) {
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    if ((near(kt::ait_xyz(v0), a) && near(kt::ait_xyz(v1), b)) ||
        (near(kt::ait_xyz(v0), b) && near(kt::ait_xyz(v1), a)))
      n.top.e = e;
  }
  n.type = EDGE;
  n.num_layers = 1;
  return n;
}

// The geometry parents of mesh entities.
Vertex* geo_vertex(GeoPoint p) {
  sasTopEntity t{};
  sas_GetMshVtParentEntity(vertex_node(p).top.v, GEO, &t);
  return t.type == VERTEX ? t.top.v : nullptr;
}
Edge* geo_edge(GeoPoint a, GeoPoint b) {
  sasTopEntity t{};
  sas_GetMshEdgeParentEntity(edge_node(a, b).top.e, GEO, &t);
  return t.type == EDGE ? t.top.e : nullptr;
}
// The geometry face of the cube in the plane coordinate axis = value.
Face* geo_face(int axis, float value) {
  for (Face* f : kt::ait_mesh_faces()) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex*> vs(n);
    red_g_vflist(f, vs.data(), n);
    bool all = n > 0;
    for (Vertex* v : vs) {
      const GeoPoint p = kt::ait_xyz(v);
      const float c = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
      all = all && std::fabs(c - value) < 1e-5f;
    }
    if (!all) continue;
    sasTopEntity t{};
    sas_GetMshFaceParentEntity(f, GEO, &t);
    if (t.type == FACE) return t.top.f;
  }
  return nullptr;
}

// A one-layer condition with prescribed motions where force is 0.
template <class L>
L layer(std::vector<int> force, std::vector<float> val, int local = 0) {
  L l{};
  l.local = local;
  l.cs_num = -1;
  for (int k = 0; k < 6; ++k) {
    l.force[k] = force[k] ? 1u : 0u;
    l.unif_val[k] = val[k];
  }
  return l;
}

void face_condition(Face* f, gasFaceBCs l) {
  l.mrp_num = -1;
  int num = -1;
  gas_NewFaceBCs("face", 1, &num);
  gas_SetFaceBCs(num, 0, &l);
  sas_geo_face(ADD_BC, sas_w(f->a_ptr), num);
}
void edge_condition(Edge* e, gasEdgeBCs l) {
  l.mrp_num = -1;
  int num = -1;
  gas_NewEdgeBCs("edge", 1, &num);
  gas_SetEdgeBCs(num, 0, &l);
  sas_geo_edge(ADD_BC, sas_w(e->a_ptr), num);
}
void vertex_condition(Vertex* v, gasVtBCs l) {
  int num = -1;
  gas_NewVertBCs("vertex", 1, &num);
  gas_SetVtBCs(num, 0, &l);
  sas_geo_vertex(ADD_BC, sas_w(v->a_ptr), num);
}

const std::vector<int> all_force = {1, 1, 1, 1, 1, 1};
const std::vector<float> zeros = {0, 0, 0, 0, 0, 0};

std::vector<int> fixity(const aitNodeMapping& n, int* result = nullptr) {
  std::vector<int> f(6, -1);
  const int r = AitGetNodalFixity(&n, f.data());
  if (result != nullptr) *result = r;
  return f;
}

TEST_F(AitCond, FixityGathersTheVertexItsEdgesAndFaces) {
  ASSERT_TRUE(kt::ait_read_cube());
  const aitNodeMapping origin = vertex_node({0, 0, 0});
  const aitNodeMapping top = vertex_node({0, 0, 1});
  ASSERT_NE(origin.top.v, nullptr);
  int r = -1;
  EXPECT_EQ(fixity(origin, &r), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(r, 1);

  // The face z = 0 holds z at zero: its corners are fixed in z, the
  // vertices above it are not; a free vertex condition changes nothing.
  face_condition(geo_face(2, 0.0f), layer<gasFaceBCs>({1, 1, 0, 1, 1, 1}, zeros));
  vertex_condition(geo_vertex({0, 0, 0}), layer<gasVtBCs>(all_force, zeros));
  EXPECT_EQ(fixity(origin), (std::vector<int>{0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(fixity(top), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  // A mid-side node of an edge of that face: the edge's faces count.
  EXPECT_EQ(fixity(edge_node({0, 0, 0}, {1, 0, 0})), (std::vector<int>{0, 0, 1, 0, 0, 0}));
  // A vertical edge from that face's corner is not on the face.
  EXPECT_EQ(fixity(edge_node({0, 0, 0}, {0, 0, 1})), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(fixity(edge_node({0, 0, 1}, {1, 0, 1})), (std::vector<int>{0, 0, 0, 0, 0, 0}));

  // An edge condition at the top: rotations x held (a zero rotation).
  edge_condition(geo_edge({0, 0, 1}, {1, 0, 1}),
                 layer<gasEdgeBCs>({1, 1, 1, 0, 1, 1}, zeros));
  EXPECT_EQ(fixity(top), (std::vector<int>{0, 0, 0, 1, 0, 0}));

  // A record that is neither a corner nor a mid-side node: 0, untouched.
  aitNodeMapping bad = origin;
  bad.type = FACE;
  EXPECT_EQ(fixity(bad, &r), (std::vector<int>{-1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(r, 0);
}

TEST_F(AitCond, SmallPrescribedValuesCountAsFixed) {
  ASSERT_TRUE(kt::ait_read_cube());
  struct Case {
    float value;
    int fixed;
  } cases[] = {{1e-7f, 1}, {-1e-7f, 1}, {0.0f, 1}, {1e-6f, 0}, {-1e-6f, 0}, {0.5f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    aitNodeMapping n = vertex_node({1, 1, 1});
    Vertex* g = geo_vertex({1, 1, 1});
    sas_geo_vertex(CLEAR_BC, sas_w(g->a_ptr));
    vertex_condition(g, layer<gasVtBCs>({0, 1, 1, 1, 1, 1}, {c.value, 0, 0, 0, 0, 0}));
    EXPECT_EQ(fixity(n)[0], c.fixed);
    // The kinematic flag marks the prescribed motion whatever its value.
    aitBoolean kin[3] = {aitFalse, aitTrue, aitTrue};
    EXPECT_EQ(AitPtHasKinematicBC(&n, kin), 1);
    EXPECT_EQ(kin[0], aitTrue);
    EXPECT_EQ(kin[1], aitFalse);
    EXPECT_EQ(kin[2], aitFalse);
  }
}

TEST_F(AitCond, PointConditionCopiedFromTheGeometryVertex) {
  ASSERT_TRUE(kt::ait_read_cube());
  gasVtBCs l = layer<gasVtBCs>({1, 0, 1, 1, 1, 0}, {5.0f, 0.0f, 1e-7f, 0, 0, -2.5f}, 1);
  l.cs_num = 4;
  vertex_condition(geo_vertex({1, 0, 0}), l);
  aitBC bc{};
  const aitNodeMapping corner = vertex_node({1, 0, 0});
  EXPECT_EQ(AitGetNodalPtBC(&corner, &bc), aitTrue);
  EXPECT_EQ(bc.num_comp, 6);
  EXPECT_EQ(bc.local, 1);
  EXPECT_EQ(bc.cs_num, 4);
  const aitBoolean force[6] = {aitTrue, aitFalse, aitTrue, aitTrue, aitTrue, aitFalse};
  const aitBoolean nz[6] = {aitTrue, aitFalse, aitFalse, aitFalse, aitFalse, aitTrue};
  const float val[6] = {5.0f, 0.0f, 1e-7f, 0, 0, -2.5f};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(bc.force[k], force[k]) << k;
    EXPECT_EQ(bc.non_zero[k], nz[k]) << k;
    EXPECT_FLOAT_EQ(bc.bc_val[k], val[k]) << k;
  }
  // A vertex without a condition reads as free; a mid-side node lies on
  // no geometry vertex.
  const aitNodeMapping free_corner = vertex_node({0, 1, 0});
  EXPECT_EQ(AitGetNodalPtBC(&free_corner, &bc), aitTrue);
  EXPECT_EQ(bc.cs_num, -1);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(bc.force[k], aitTrue);
  const aitNodeMapping mid = edge_node({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(AitGetNodalPtBC(&mid, &bc), aitFalse);
}

TEST_F(AitCond, EdgeConditionByLayerAndUniformValues) {
  ASSERT_TRUE(kt::ait_read_cube());
  Edge* g = geo_edge({0, 0, 0}, {1, 0, 0});
  int num = -1;
  gas_NewEdgeBCs("two layers", 2, &num);
  gasEdgeBCs l0 = layer<gasEdgeBCs>({0, 0, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 0});
  gasEdgeBCs l1 = layer<gasEdgeBCs>({1, 1, 1, 1, 1, 1}, {3, 0, 0, 0, 0, 0});
  l0.mrp_num = l1.mrp_num = -1;
  gas_SetEdgeBCs(num, 0, &l0);
  gas_SetEdgeBCs(num, 1, &l1);
  sas_geo_edge(ADD_BC, sas_w(g->a_ptr), num);
  Edge* mesh = edge_node({0, 0, 0}, {1, 0, 0}).top.e;
  aitBC bc{};
  EXPECT_EQ(AitGetNodalEdgeBC(mesh, 1, 1, 0, &bc), aitTrue);
  EXPECT_FLOAT_EQ(bc.bc_val[0], 3.0f);
  EXPECT_EQ(bc.non_zero[0], aitTrue);
  EXPECT_EQ(AitGetNodalEdgeBC(mesh, 1, 0, 0, &bc), aitTrue);
  EXPECT_EQ(bc.force[0], aitFalse);
  // A layer equal to the number of layers, and a negative one: 0.
  EXPECT_EQ(AitGetNodalEdgeBC(mesh, 1, 2, 0, &bc), aitFalse);
  EXPECT_EQ(AitGetNodalEdgeBC(mesh, 1, -1, 0, &bc), aitFalse);
  // An edge without a condition has one (free) layer.
  Edge* other = edge_node({0, 1, 0}, {1, 1, 0}).top.e;
  EXPECT_EQ(AitGetNodalEdgeBC(other, 1, 0, 0, &bc), aitTrue);
  EXPECT_EQ(AitGetNodalEdgeBC(other, 1, 1, 0, &bc), aitFalse);
}

TEST_F(AitCond, FaceKinematicFlagsFromTheParentFaceOnly) {
  ASSERT_TRUE(kt::ait_read_cube());
  Face* g = geo_face(0, 1.0f);
  face_condition(g, layer<gasFaceBCs>({0, 1, 0, 1, 1, 1}, {0.25f, 0, 0, 0, 0, 0}));
  for (Face* f : kt::ait_mesh_faces()) {
    sasTopEntity t{};
    sas_GetMshFaceParentEntity(f, GEO, &t);
    aitElemMapping el{};
    el.top.f = f;
    el.type = FACE;
    aitBoolean kin[3] = {aitTrue, aitTrue, aitTrue};
    EXPECT_EQ(AitFaceHasKinematicBC(&el, kin), 1);
    const bool on = t.top.f == g;
    EXPECT_EQ(kin[0], on ? aitTrue : aitFalse);
    EXPECT_EQ(kin[1], aitFalse);
    EXPECT_EQ(kin[2], on ? aitTrue : aitFalse);
  }
  aitElemMapping region{};
  region.type = REGION;
  aitBoolean kin[3];
  EXPECT_EQ(AitFaceHasKinematicBC(&region, kin), 0);
}

TEST_F(AitCond, EdgeKinematicFlagsPerEdgeOfTheElement) {
  ASSERT_TRUE(kt::ait_read_cube());
  // The edge x = 1, y = 0 prescribes y; of the faces of the cube two use it.
  edge_condition(geo_edge({1, 0, 0}, {1, 0, 1}), layer<gasEdgeBCs>({1, 0, 1, 1, 1, 1}, zeros));
  int with_flag = 0;
  for (Face* f : kt::ait_mesh_faces()) {
    aitElemMapping el{};
    el.top.f = f;
    el.type = FACE;
    aitBoolean rows[5][3];
    for (auto& row : rows)
      for (auto& x : row) x = aitTrue;
    ASSERT_EQ(AitEdgeHasKinematicBC(&el, rows), 1);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(rows[i][0], aitFalse);
      EXPECT_EQ(rows[i][2], aitFalse);
      if (rows[i][1] == aitTrue) ++with_flag;
    }
    EXPECT_EQ(rows[4][0], aitTrue);  // a quadrilateral has four rows
  }
  EXPECT_EQ(with_flag, 2);
}

aitCoordSys sys_of(std::vector<float> a) {
  aitCoordSys s;
  for (int i = 0; i < 3; ++i) {
    s.n1[i] = a[i];
    s.n2[i] = a[3 + i];
    s.n3[i] = a[6 + i];
  }
  return s;
}

TEST(AitCondMask, FixityMaskReExpressedInABaseSystem) {
  const aitCoordSys global = sys_of({1, 0, 0, 0, 1, 0, 0, 0, 1});
  const float c = std::sqrt(0.5f);
  struct Case {
    const char* name;
    aitCoordSys base;
    fixMASK in, out;
    bool message;
  } cases[] = {
      {"same", global, 0x15, 0x15, false},
      {"same all", global, 0x3f, 0x3f, false},
      // n1 = y, n2 = -x: x and y swap, for translations and rotations.
      {"90 about z", sys_of({0, 1, 0, -1, 0, 0, 0, 0, 1}), 0x01, 0x02, false},
      {"90 about z rot", sys_of({0, 1, 0, -1, 0, 0, 0, 0, 1}), 0x0a, 0x11, false},
      {"90 about z z kept", sys_of({0, 1, 0, -1, 0, 0, 0, 0, 1}), 0x24, 0x24, false},
      // Axes permuted: n1 = z, n2 = x, n3 = y.
      {"permuted", sys_of({0, 0, 1, 1, 0, 0, 0, 1, 0}), 0x04 | 0x08, 0x01 | 0x10, false},
      {"45 about z", sys_of({c, c, 0, -c, c, 0, 0, 0, 1}), 0x03, 0x03, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    testing::internal::CaptureStdout();
    const fixMASK got = MapFixityToBaseSys(&k.base, &global, k.in);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(got, k.out);
    EXPECT_EQ(out, k.message
                       ? std::string("AitUtl.MapfixityToBaseSys(): 2 local systems not orthogonal.\n")
                       : std::string());
  }
}

TEST(AitCondMask, ZeroTestAndIdentity) {
  EXPECT_EQ(ZeroVal(9.9e-5), aitTrue);
  EXPECT_EQ(ZeroVal(-9.9e-5), aitTrue);
  EXPECT_EQ(ZeroVal(1e-4), aitFalse);
  const float v[3] = {0.5f, -1e-5f, -0.7f};
  int ident[3];
  EXPECT_EQ(MapToIdent(v, ident), 1);
  EXPECT_EQ(ident[0], 1);
  EXPECT_EQ(ident[1], 0);
  EXPECT_EQ(ident[2], -1);
  gasEdgeBCs l = layer<gasEdgeBCs>(all_force, zeros);
  EXPECT_EQ(AllForceBC(l), aitTrue);
  l.force[5] = 0;
  EXPECT_EQ(AllForceBC(l), aitFalse);
}

TEST_F(AitCond, ResponseCountsAndCodesByAnalysisType) {
  struct Case {
    int type, node_count, elem_count;
    std::vector<int> node_codes, elem_codes;
  } cases[] = {
      {0, 3, 18, {1, 2, 3},
       {7, 8, 9, 20, 21, 22, 23, 24, 25, 30, 31, 32, 45, 46, 47, 40, 90, -1}},
      {1, 18, 0, {1, 2, 3, 10, 11, 12, 20, 21, 22, 23, 24, 25, 30, 31, 32, 200, 105, -1}, {}},
      {2, 6, 14, {1, 2, 3, 4, 5, 6},
       {50, 51, 52, 53, 54, 55, 56, 57, 60, 61, 62, 63, 64, -1}},
      {3, 12, 0, {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15}, {}},
      {4, 12, 0, {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    int t = c.type;
    gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&t), 0);
    EXPECT_EQ(AitGetLengthNodeFvals(), c.node_count);
    EXPECT_EQ(AitGetLengthElemFvals(), c.elem_count);
    EXPECT_EQ(AitDefineNodeRespCode(), 1);
    EXPECT_EQ(AitDefineElemRespCode(), 1);
    ASSERT_EQ(c.node_codes.size(), size_t(c.node_count));
    ASSERT_EQ(c.elem_codes.size(), size_t(c.elem_count));
    EXPECT_EQ(std::vector<int>(ait_node_resp_code, ait_node_resp_code + c.node_count),
              c.node_codes);
    if (c.elem_count > 0) {
      EXPECT_EQ(std::vector<int>(ait_elem_resp_code, ait_elem_resp_code + c.elem_count),
                c.elem_codes);
    }
    // Every listed code has a name in the table.
    for (int code : c.node_codes) EXPECT_NE(pos_RespCodeName(code), nullptr) << code;
    for (int code : c.elem_codes) EXPECT_NE(pos_RespCodeName(code), nullptr) << code;
  }
  EXPECT_STREQ(pos_RespCodeName(TRACT_NORM), "TRACT_NORM");
  EXPECT_STREQ(pos_RespCodeName(STR_ENGY_DNSTY), "STR_ENGY_DNSTY");
  EXPECT_EQ(pos_RespCodeName(12345), nullptr);
}

}  // namespace
