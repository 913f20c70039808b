// Conditions, stored responses and renumbering on built analysis models:
// the unit cube of the data directory and meshed plates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Gas/gas.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Pos/resp_codes.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_surfgeom.h"
#include "support/ait_models.h"
#include "support/geo_models.h"
#include "support/mrp_query_form.h"
#include "support/tmpdir.h"

using ait::elem_table;

namespace {

using AitCondModel = kt::AitTest;

// Compares coordinate by coordinate with an absolute tolerance of 1e-5, which suits models whose
// sides are about one unit long.
bool near(GeoPoint a, GeoPoint b) {
  return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f &&
         std::fabs(a.z - b.z) < 1e-5f;
}

// Scans the mesh vertices in order and gives the first one within the tolerance of near, or null
// when the point is no mesh vertex.
Vertex* mesh_vertex(GeoPoint p) {
  for (Vertex* v : kt::ait_mesh_vertices())
    if (near(kt::ait_xyz(v), p)) return v;
  return nullptr;
}

// Node numbers start at 1, so 0 stands for "no vertex here"; the tests also pass 0 on purpose as a
// bad node number.
int node_at(GeoPoint p) {
  Vertex* v = mesh_vertex(p);
  return v != nullptr ? kt::ait_vertex_node(v) : 0;
}

// Asks for the vertex count first, because the list call fills an array the caller has already
// sized.
std::vector<GeoPoint> face_points(Face* f) {
  int n = 0;
  red_g_nvf(f, &n);
  std::vector<Vertex*> vs(n);
  red_g_vflist(f, vs.data(), n);
  std::vector<GeoPoint> out;
  for (Vertex* v : vs) out.push_back(kt::ait_xyz(v));
  return out;
}

// The mesh face of the cube in the plane axis = value.
Face* cube_face(int axis, float value) {
  // A face counts only if all its vertices lie in the plane. A side face that merely touches the
  // plane with one edge has other vertices off it and is passed over.
  for (Face* f : kt::ait_mesh_faces()) {
    bool all = true;
    for (GeoPoint p : face_points(f)) {
      const float c = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
      all = all && std::fabs(c - value) < 1e-5f;
    }
    if (all) return f;
  }
  return nullptr;
}

// The parent comes back as a type plus a union-like member, so the type is tested before the face
// pointer is read. A mesh face whose parent is something else gives null.
Face* geo_parent(Face* mesh) {
  sasTopEntity t{};
  sas_GetMshFaceParentEntity(mesh, GEO, &t);
  return t.type == FACE ? t.top.f : nullptr;
}

// Same lookup for edges. A mesh edge inside a geometry face has no geometry edge as its parent and
// gives null.
Edge* geo_parent(Edge* mesh) {
  sasTopEntity t{};
  sas_GetMshEdgeParentEntity(mesh, GEO, &t);
  return t.type == EDGE ? t.top.e : nullptr;
}

Edge* mesh_edge(GeoPoint a, GeoPoint b) {
  // Both directions are tried, since the order in which an edge stores its two vertices is not
  // known to the caller.
  for (Edge* e : kt::ait_mesh_edges()) {
    Vertex *v0 = nullptr, *v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    if ((near(kt::ait_xyz(v0), a) && near(kt::ait_xyz(v1), b)) ||
        (near(kt::ait_xyz(v0), b) && near(kt::ait_xyz(v1), a)))
      return e;
  }
  return nullptr;
}

// A response record over the box [-1, 3]^3 (one brick) whose node values
// are the given constants, under the given codes; its table number.
int constant_record(const std::vector<int>& codes, const std::vector<float>& values) {
  const int n = static_cast<int>(codes.size());
  // The value function ignores the position and looks only at the value index j, so interpolation
  // at any point inside the brick gives values[j] back.
  elcHandle* m = qform::grid(1, 4.0, 9, n, [&](double, double, double, int j) { return values[j]; });
  // Moves the brick by -1 along each axis, so that the unit cube lies well inside it and no
  // sampled point falls on its boundary.
  for (int i = 0; i < m->num_nodes; ++i) {
    m->node_info[i].coords.x -= 1.0f;
    m->node_info[i].coords.y -= 1.0f;
    m->node_info[i].coords.z -= 1.0f;
  }
  // The element bounds must follow the moved nodes; they reach 0.001 beyond the brick on each
  // side.
  for (int e = 0; e < m->num_elems; ++e) {
    m->elem_info[e].min = {-1.001f, -1.001f, -1.001f};
    m->elem_info[e].max = {3.001f, 3.001f, 3.001f};
  }
  for (int j = 0; j < n; ++j) m->node_resp_code[j] = codes[j];
  // The nodes have moved, so the record is marked as having no search tree yet.
  m->kdtree_created = 0;
  int num = -1;
  gas_AddMRP("sampled", m, &num);
  return num;
}

// Puts a one-layer condition on a geometry face whose values come from the record mrp_num. The six
// force flags start at 1, meaning traction or moment; a sampled motion code has to turn its flag
// to 0.
void face_condition_sampled(Face* geo, int mrp_num) {
  gasFaceBCs l{};
  l.cs_num = -1;
  for (int k = 0; k < 6; ++k) l.force[k] = 1u;
  l.mrp_num = mrp_num;
  int num = -1;
  gas_NewFaceBCs("sampled face", 1, &num);
  gas_SetFaceBCs(num, 0, &l);
  sas_geo_face(ADD_BC, sas_w(geo->a_ptr), num);
}

// Stores the given layer as a new one-layer set and attaches that set to the geometry edge. The
// condition belongs to the geometry, and the mesh edges find it through their parent.
void edge_condition(Edge* geo, gasEdgeBCs l) {
  int num = -1;
  gas_NewEdgeBCs("edge", 1, &num);
  gas_SetEdgeBCs(num, 0, &l);
  sas_geo_edge(ADD_BC, sas_w(geo->a_ptr), num);
}

// The outcome of one surface query. The result starts at -1, which is neither of the values the
// tests expect (0 and 1), so a query that never ran cannot pass.
struct Sampled {
  int result = -1;
  aitBC bc{};
  std::string out;
};

// The condition of the cube's face z = 0 at its corner (1, 1, 0).
Sampled sample_bottom() {
  // Element and node numbers are looked up on each call, and only the query itself runs under the
  // capture, so that out holds its messages and nothing else.
  Sampled s;
  Face* f = cube_face(2, 0.0f);
  const int elem = kt::ait_face_elem(f);
  const int node = node_at({1, 1, 0});
  testing::internal::CaptureStdout();
  s.result = AitGetSurfaceBC(elem, node, &s.bc);
  s.out = testing::internal::GetCapturedStdout();
  return s;
}

// Fixity has seven slots: slot 0 tells whether anything is held, and slot k + 1 belongs to
// component k. Holding z (component 2) therefore sets slots 0 and 3.
TEST_F(AitCondModel, FixityByNodeNumber) {
  ASSERT_TRUE(kt::ait_read_cube());
  ASSERT_EQ(AitInitialize(aitGET), 1);
  const int n = node_at({0, 0, 0});
  ASSERT_GE(n, 1);
  // Filled with -1 to show that the call writes all seven slots, also when nothing is held.
  int fixity[7] = {-1, -1, -1, -1, -1, -1, -1};
  EXPECT_EQ(AitGetFixity(n, fixity), 1);
  EXPECT_EQ(std::vector<int>(fixity, fixity + 7), std::vector<int>(7, 0));
  gasFaceBCs l{};
  l.cs_num = -1;
  l.mrp_num = -1;
  // A force flag of 0 makes the component a prescribed motion. Its value stays 0 from the zeroed
  // layer, so the motion is held.
  for (int k = 0; k < 6; ++k) l.force[k] = k == 2 ? 0u : 1u;
  int num = -1;
  gas_NewFaceBCs("z fixed", 1, &num);
  gas_SetFaceBCs(num, 0, &l);
  sas_geo_face(ADD_BC, sas_w(geo_parent(cube_face(2, 0.0f))->a_ptr), num);
  EXPECT_EQ(AitGetFixity(n, fixity), 1);
  EXPECT_EQ(std::vector<int>(fixity, fixity + 7), (std::vector<int>{1, 0, 0, 1, 0, 0, 0}));
  // The node above, at z = 1, does not lie on the conditioned face and stays free.
  EXPECT_EQ(AitGetFixity(node_at({0, 0, 1}), fixity), 1);
  EXPECT_EQ(fixity[0], 0);
  int fixed = -1;
  EXPECT_EQ(AitGetNumFixedNodes(&fixed), 1);
  // The four corner nodes of the face z = 0.
  EXPECT_EQ(fixed, 4);
  // Valid node numbers run from 1 to ait_num_nodes; the numbers just outside either end give 8.
  EXPECT_EQ(AitGetFixity(0, fixity), 8);
  EXPECT_EQ(AitGetFixity(ait_num_nodes + 1, fixity), 8);
  aitBoolean kin[3];
  EXPECT_EQ(AitPtHasKinBC(n, kin), 1);
  EXPECT_EQ(kin[2], aitTrue);
  EXPECT_EQ(AitPtHasKinBC(0, kin), 8);
  aitBC bc{};
  EXPECT_EQ(AitGetPointBC(n, &bc), 1);
  EXPECT_EQ(bc.num_comp, 6);
  EXPECT_EQ(AitGetPointBC(ait_num_nodes + 1, &bc), 8);
  // Bad element numbers give 9, and so does a local edge number the element does not have, such as
  // 5 on element 1.
  EXPECT_EQ(AitFaceHasKinBC(0, kin), 9);
  int ekin[3];
  EXPECT_EQ(AitEdgeHasKinBC(1, 5, ekin), 9);
  EXPECT_EQ(AitEdgeHasKinBC(ait_num_elements + 1, 0, ekin), 9);
}

// A sampled normal traction makes the condition local and goes into component 0 with its sign
// reversed: 5 in the record becomes -5. The other components stay zero.
TEST_F(AitCondModel, SampledNormalTraction) {
  ASSERT_TRUE(kt::ait_read_cube());
  ASSERT_EQ(AitInitialize(aitGET), 1);
  face_condition_sampled(geo_parent(cube_face(2, 0.0f)), constant_record({TRACT_NORM}, {5.0f}));
  const Sampled s = sample_bottom();
  EXPECT_EQ(s.result, 1);
  EXPECT_EQ(s.bc.local, 1);
  EXPECT_EQ(s.bc.force[0], aitTrue);
  EXPECT_FLOAT_EQ(s.bc.bc_val[0], -5.0f);
  EXPECT_EQ(s.bc.non_zero[0], aitTrue);
  for (int k = 1; k < 6; ++k) EXPECT_EQ(s.bc.non_zero[k], aitFalse);
}

TEST_F(AitCondModel, SampledCodesSetTheirComponents) {
  ASSERT_TRUE(kt::ait_read_cube());
  ASSERT_EQ(AitInitialize(aitGET), 1);
  // One record and what it should produce. In force, 1 is a traction or moment and 0 a prescribed
  // motion. DISPL_X 2 followed by TRACT_X 3 both address component 0, and the later one leaves
  // value 3 with flag 1. ROT_Y lands in component 4, as rotations and moments follow the three
  // translations.
  struct Case {
    const char* name;
    std::vector<int> codes;
    std::vector<float> values;
    std::vector<int> force;      // per component
    std::vector<float> expect;   // per component
  } cases[] = {
      {"force ignored", {FORCE_X, FORCE_Y}, {7, 8}, {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}},
      {"later code wins", {DISPL_X, TRACT_X}, {2, 3}, {1, 1, 1, 1, 1, 1}, {3, 0, 0, 0, 0, 0}},
      {"motions", {DISPL_Z, ROT_Y}, {0.5f, -0.25f}, {1, 1, 0, 1, 0, 1}, {0, 0, 0.5f, 0, -0.25f, 0}},
      {"moments", {MOMENT_X, MOMENT_Z, TRACT_Y}, {1, 2, 4}, {1, 1, 1, 1, 1, 1}, {0, 4, 0, 1, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Face* g = geo_parent(cube_face(2, 0.0f));
    // Removes the condition of the case before, so that the face carries just the record of this
    // one.
    sas_geo_face(CLEAR_BC, sas_w(g->a_ptr));
    face_condition_sampled(g, constant_record(c.codes, c.values));
    const Sampled s = sample_bottom();
    EXPECT_EQ(s.result, 1);
    EXPECT_EQ(s.bc.local, 0);
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(s.bc.force[k], c.force[k]) << k;
      EXPECT_FLOAT_EQ(s.bc.bc_val[k], c.expect[k]) << k;
      // The non_zero flag follows the value alone, for motions as well as for tractions.
      EXPECT_EQ(s.bc.non_zero[k], c.expect[k] != 0.0f ? aitTrue : aitFalse) << k;
    }
  }
}

TEST_F(AitCondModel, SampledStressesBecomeTractionsReversedOnTheOtherCrackSide) {
  ASSERT_TRUE(kt::ait_read_cube());
  ASSERT_EQ(AitInitialize(aitGET), 1);
  // Stored in the order xx, yy, zz, xy, xz, yz, which the record's codes below repeat and the
  // products for t rely on.
  const float s6[6] = {1.0f, 2.0f, 3.0f, 0.5f, 0.25f, 0.125f};
  face_condition_sampled(
      geo_parent(cube_face(2, 0.0f)),
      constant_record({SIGMA_XX, SIGMA_YY, SIGMA_ZZ, SIGMA_XY, SIGMA_XZ, SIGMA_YZ, DISPL_X},
                      {s6[0], s6[1], s6[2], s6[3], s6[4], s6[5], 9.0f}));
  // The normal is the geometry face's unit triad at the node.
  sgCoordSys triad{};
  float at[3] = {1, 1, 0};
  // The triad is taken at the same corner at which sample_bottom asks, and its third axis is the
  // face normal.
  ASSERT_TRUE(sgUnitTriadAtPt(geo_parent(cube_face(2, 0.0f)), at, &triad));
  const float n[3] = {triad.n3.x, triad.n3.y, triad.n3.z};
  // Only the size is tested, because the normal may point up or down depending on how the face is
  // oriented.
  EXPECT_NEAR(std::fabs(n[2]), 1.0f, 1e-5f);
  // Traction is the stress tensor times the normal. For a normal of (0, 0, 1) this gives t =
  // (0.25, 0.125, 3), the third column of the tensor.
  const float t[3] = {s6[0] * n[0] + s6[3] * n[1] + s6[4] * n[2],
                      s6[3] * n[0] + s6[1] * n[1] + s6[5] * n[2],
                      s6[4] * n[0] + s6[5] * n[1] + s6[2] * n[2]};
  // The record also holds DISPL_X 9. It must not show: component 0 has to stay a traction with the
  // value from the stresses.
  Sampled s = sample_bottom();
  EXPECT_EQ(s.result, 1);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(s.bc.force[k], aitTrue) << k;
    EXPECT_NEAR(s.bc.bc_val[k], -t[k], 1e-5f) << k;
  }
  // The other side of a crack: the normal and so the traction reversed.
  sas_SetDSface(cube_face(2, 0.0f), sOther);
  // The condition and the record are untouched; just the side of the mesh face has changed, so the
  // result goes from -t to t.
  s = sample_bottom();
  EXPECT_EQ(s.result, 1);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(s.bc.bc_val[k], t[k], 1e-5f) << k;
}

TEST_F(AitCondModel, ManyCodesInOneRecord) {
  // Fifteen values in one record: all dispatched, the traction kept.
  ASSERT_TRUE(kt::ait_read_cube());
  ASSERT_EQ(AitInitialize(aitGET), 1);
  std::vector<int> codes;
  std::vector<float> values;
  // Fourteen codes that set no component come first, so the one that counts is reached only by
  // walking the list to its end.
  for (int i = 0; i < 14; ++i) {
    codes.push_back(FORCE_X);
    values.push_back(1.0f);
  }
  codes.push_back(TRACT_Z);
  values.push_back(6.0f);
  face_condition_sampled(geo_parent(cube_face(2, 0.0f)), constant_record(codes, values));
  const Sampled s = sample_bottom();
  EXPECT_EQ(s.result, 1);
  // A traction given by axis keeps its sign, unlike the normal traction, which comes back
  // reversed.
  EXPECT_FLOAT_EQ(s.bc.bc_val[2], 6.0f);
}

TEST_F(AitCondModel, MissingRecordOrFailedQuery) {
  ASSERT_TRUE(kt::ait_read_cube());
  ASSERT_EQ(AitInitialize(aitGET), 1);
  Face* g = geo_parent(cube_face(2, 0.0f));
  face_condition_sampled(g, 77);  // no such record
  Sampled s = sample_bottom();
  EXPECT_EQ(s.result, 0);
  // A record that holds no point of the cube: the query fails.
  sas_geo_face(CLEAR_BC, sas_w(g->a_ptr));
  // The record is built in the usual place and then moved through the pointer the table hands out,
  // so the stored record itself changes.
  const int far = constant_record({TRACT_X}, {1.0f});
  elcHandle* m = nullptr;
  ASSERT_TRUE(gas_GetMRP(far, &m));
  // Nodes and element bounds move together by 100, so that the brick covers x from 99 to 103 and
  // the corner (1, 1, 0) lies far outside it.
  for (int i = 0; i < m->num_nodes; ++i) m->node_info[i].coords.x += 100.0f;
  m->elem_info[0].min.x += 100.0f;
  m->elem_info[0].max.x += 100.0f;
  face_condition_sampled(g, far);
  // The record exists this time, so the query is made and its failure is both printed and passed
  // on as 0.
  s = sample_bottom();
  EXPECT_EQ(s.result, 0);
  EXPECT_EQ(s.out, "mrpQuery returned FALSE.\n");
  aitBC bc;
  // Element numbers outside 1 to ait_num_elements give 0 here, not the 9 of the kinematic queries.
  EXPECT_EQ(AitGetSurfaceBC(0, 1, &bc), 0);
  EXPECT_EQ(AitGetSurfaceBC(ait_num_elements + 1, 1, &bc), 0);
}

// An edge has no single normal, so a stress tensor cannot be turned into a traction on it. The
// stress is reported and skipped, while the rest of the record still takes effect.
TEST_F(AitCondModel, SampledEdgeStressesAreRefusedWithAMessage) {
  ASSERT_TRUE(kt::ait_read_cube());
  ASSERT_EQ(AitInitialize(aitGET), 1);
  gasEdgeBCs l{};
  l.cs_num = -1;
  for (int k = 0; k < 6; ++k) l.force[k] = 1u;
  // One code that is refused and, after it, one that is accepted, to show that the refusal does
  // not end the mapping.
  l.mrp_num = constant_record({SIGMA_XX, TRACT_Y}, {4.0f, 2.0f});
  edge_condition(geo_parent(mesh_edge({1, 1, 0}, {1, 0, 0})), l);
  aitBC bc{};
  testing::internal::CaptureStdout();
  const int r = AitGetEdgeBC(aitEdge{node_at({1, 1, 0}), node_at({1, 0, 0})}, &bc);
  const std::string out = testing::internal::GetCapturedStdout();
  // The refusal is no failure of the call: component 0 stays a zero traction and component 1
  // receives the 2.0 of TRACT_Y.
  EXPECT_EQ(r, 1);
  EXPECT_EQ(out, "MapGasToAitBCEdge: cannot map stresses onto an edge \n");
  EXPECT_EQ(bc.force[0], aitTrue);
  EXPECT_FLOAT_EQ(bc.bc_val[0], 0.0f);
  EXPECT_FLOAT_EQ(bc.bc_val[1], 2.0f);
  // Bad nodes give 0; two nodes without a common edge give 3.
  EXPECT_EQ(AitGetEdgeBC(aitEdge{0, node_at({1, 0, 0})}, &bc), 0);
  // Opposite corners of the cube are both valid nodes, but no edge joins them.
  EXPECT_EQ(AitGetEdgeBC(aitEdge{node_at({0, 0, 0}), node_at({1, 1, 1})}, &bc), 3);
}

// A local condition on an edge follows the direction of the geometry edge, while an element wants
// values that follow its connectivity. The test turns the geometry edge both ways and checks the
// sign changes for either case.
TEST_F(AitCondModel, LocalEdgeValuesTurnedIntoTheElementDirection) {
  kt::MshFace plate = kt::ait_plate(3, 1, 3.0f, 1.0f);
  ASSERT_TRUE(plate.ok);
  ASSERT_EQ(AitInitialize(aitGET), 1);
  // The plate's edge y = 0, with a local condition of values 1 .. 6.
  Edge* mesh = mesh_edge({0, 0, 0}, {1, 0, 0});
  ASSERT_NE(mesh, nullptr);
  Edge* geo = geo_parent(mesh);
  ASSERT_NE(geo, nullptr);
  gasEdgeBCs l{};
  l.local = 1;
  l.cs_num = -1;
  l.mrp_num = -1;
  for (int k = 0; k < 6; ++k) {
    l.force[k] = 1u;
    // Six different values, so that any exchange or change of sign in the result can be told from
    // the numbers.
    l.unif_val[k] = float(k + 1);
  }
  edge_condition(geo, l);
  const int a = node_at({0, 0, 0}), b = node_at({1, 0, 0});
  int elem = 0;
  // The element may run through the edge in either direction, so both are tried; elem stays 0 if
  // no element has the edge.
  for (int e = 1; e <= ait_num_elements; ++e)
    if (EdgeAlignedWithConnec(aitEdge{a, b}, e) || EdgeAlignedWithConnec(aitEdge{b, a}, e))
      elem = e;
  ASSERT_GE(elem, 1);
  // The same two nodes, put in the order in which the element passes them.
  const aitEdge along_conn = EdgeAlignedWithConnec(aitEdge{a, b}, elem) ? aitEdge{a, b} : aitEdge{b, a};
  // d runs from the first to the second node in connectivity order.
  const GeoPoint p0 = kt::ait_xyz(mesh_vertex(along_conn.nd0 == a ? GeoPoint{0, 0, 0} : GeoPoint{1, 0, 0}));
  const GeoPoint p1 = kt::ait_xyz(mesh_vertex(along_conn.nd0 == a ? GeoPoint{1, 0, 0} : GeoPoint{0, 0, 0}));
  // Components 0 and 1 make a quarter turn, and so do 3 and 4, while 2 and 5 are unchanged. From 1
  // to 6, the opposed case gives (2, -1, 3) and the aligned case (-2, 1, 3), and likewise for the
  // last three.
  const std::vector<float> against = {2, -1, 3, 5, -4, 6}, along = {-2, 1, 3, -5, 4, 6};
  int seen_against = 0, seen_along = 0;
  for (int opposite : {0, 1}) {
    SCOPED_TRACE(opposite);
    sas_geo_edge(SET_OPPOSITE, sas_w(geo->a_ptr), opposite);
    // The middle of the mesh edge from x = 0 to x = 1; the geometry edge's local system is
    // evaluated there.
    float mid[3] = {0.5f, 0, 0};
    GeoPointPar par = 0;
    ASSERT_TRUE(segClstParToPt(geo, mid, &par));
    sgCoordSys sys{};
    segLocalSys(geo, &par, &sys);
    // The component of d along the edge's tangent. Only its sign matters: negative means that
    // geometry edge and connectivity run in opposite directions.
    const float dt = (p1.x - p0.x) * sys.n1.x + (p1.y - p0.y) * sys.n1.y + (p1.z - p0.z) * sys.n1.z;
    ASSERT_NE(dt, 0.0f);
    // Asked with the nodes in both orders: the answer depends on the element's connectivity and
    // not on the order in the request.
    for (aitEdge asked : {along_conn, aitEdge{along_conn.nd1, along_conn.nd0}}) {
      aitBC bc{};
      ASSERT_EQ(AitGetElemEdgeBC(elem, asked, &bc), 1);
      const std::vector<float>& want = dt < 0 ? against : along;
      EXPECT_EQ(std::vector<float>(bc.bc_val, bc.bc_val + 6), want);
    }
    (dt < 0 ? seen_against : seen_along)++;
  }
  // Each direction must have come up once; otherwise one of the two expected lists would never
  // have been compared.
  EXPECT_EQ(seen_against, 1);
  EXPECT_EQ(seen_along, 1);
  // A global condition comes back unchanged; an interior edge gives 0.
  sas_geo_edge(CLEAR_BC, sas_w(geo->a_ptr));
  l.local = 0;
  edge_condition(geo, l);
  aitBC bc{};
  ASSERT_EQ(AitGetElemEdgeBC(elem, along_conn, &bc), 1);
  EXPECT_EQ(std::vector<float>(bc.bc_val, bc.bc_val + 6), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  const int c = node_at({1, 1, 0});
  // The edge at x = 1 lies between the first two elements of the strip, not on the plate's
  // boundary, and has no condition to return.
  EXPECT_EQ(AitGetElemEdgeBC(elem, aitEdge{b, c}, &bc), 0);
}

// An edge is aligned when its second node directly follows its first in the connectivity, with the
// last node followed by the first.
TEST_F(AitCondModel, EdgeAlignmentIsCyclic) {
  kt::MshFace plate = kt::ait_plate(1, 1);
  ASSERT_TRUE(plate.ok);
  ASSERT_EQ(AitInitialize(aitGET), 1);
  const elcElemInfo& el = ait_elems[1];
  // The index 3 used below needs four nodes.
  ASSERT_EQ(el.num_nodes, 4);
  const int* c = el.connectivity;
  EXPECT_EQ(EdgeAlignedWithConnec(aitEdge{c[0], c[1]}, 1), 1);
  // The step from the last node back to the first counts as aligned too.
  EXPECT_EQ(EdgeAlignedWithConnec(aitEdge{c[3], c[0]}, 1), 1);
  EXPECT_EQ(EdgeAlignedWithConnec(aitEdge{c[1], c[0]}, 1), 0);
  // The diagonal joins two nodes of the element that are not neighbours in the connectivity.
  EXPECT_EQ(EdgeAlignedWithConnec(aitEdge{c[0], c[2]}, 1), 0);
}

// The setting is handed over by address, cast to an integer. The address is that of the parameter,
// so it is valid only during the call.
void set_anal_type(int t) { gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&t), 0); }

// How many values are stored per node and per element node depends on the analysis type when the
// model is built. The loop therefore builds the model anew for each type and compares counts and
// codes with the type's table.
TEST_F(AitCondModel, ResponseStoragePerAnalysisType) {
  struct Case {
    int type, node_values, elem_values;
  } cases[] = {{0, 3, 18}, {1, 18, 0}, {2, 6, 14}, {4, 12, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Analysis model, geometry and conditions are emptied before the cube is read again, so that
    // nothing of the case before remains.
    ait_Reset();
    kt::geo_clear();
    gas_init();
    ASSERT_TRUE(kt::ait_read_cube());
    set_anal_type(c.type);
    // The type has changed since any earlier build, so the model is marked not valid before it is
    // built with storage.
    gbl_kalvcurr(CLR_AIT_VALID, 0, 0);
    ASSERT_EQ(AitInitialize(aitSET), 1);
    float* resp = nullptr;
    int* code = nullptr;
    ASSERT_EQ(AitGetNodeResponse(1, &resp, &code), 1);
    EXPECT_EQ(ait_num_node_resp, c.node_values);
    // The codes must be those of the type's table in the same order, since callers address values
    // by position.
    EXPECT_EQ(std::vector<int>(code, code + c.node_values),
              std::vector<int>(posNodeRespData[c.type].resp_code,
                               posNodeRespData[c.type].resp_code + c.node_values));
    EXPECT_EQ(ait_num_elem_resp, c.elem_values);
    // Types 1 and 4 keep no element values, so there is nothing to fetch for them.
    if (c.elem_values > 0) {
      ASSERT_EQ(AitGetElemResponse(1, 3, &resp, &code), 1);
      EXPECT_EQ(code[0], posElemRespData[c.type].resp_code[0]);
    }
  }
}

TEST_F(AitCondModel, ResponsesStoredByPositionAndRefusedOutOfRange) {
  ASSERT_TRUE(kt::ait_read_cube());
  set_anal_type(0);
  float* resp = nullptr;
  int* code = nullptr;
  // Built for reading, which sets up no room for responses; the calls that follow must refuse with
  // 3 rather than write.
  ASSERT_EQ(AitInitialize(aitGET), 1);
  // No storage after a mode-0 build.
  EXPECT_EQ(AitGetNodeResponse(1, &resp, &code), 3);
  EXPECT_EQ(AitGetElemResponse(1, 0, &resp, &code), 3);
  // Positions and values go in pairs and need not be sorted: 7.5 goes to position 2 and -1 to
  // position 0.
  const int idx2[2] = {2, 0};
  const float val2[2] = {7.5f, -1.0f};
  EXPECT_EQ(AitDefineNodeResponse(1, 2, idx2, val2), 3);
  // The present model has no storage. Marking it not valid makes the next call build it again,
  // this time for writing.
  gbl_kalvcurr(CLR_AIT_VALID, 0, 0);
  ASSERT_EQ(AitInitialize(aitSET), 1);

  EXPECT_EQ(AitDefineNodeResponse(2, 2, idx2, val2), 1);
  ASSERT_EQ(AitGetNodeResponse(2, &resp, &code), 1);
  // Position 1 was not named and keeps its initial 0.
  EXPECT_EQ(std::vector<float>(resp, resp + 3), (std::vector<float>{-1.0f, 0.0f, 7.5f}));
  EXPECT_EQ(std::vector<int>(code, code + 3), (std::vector<int>{1, 2, 3}));

  // Out of range: node numbers 8, positions 3, nothing written.
  const int bad_idx[2] = {1, 3};
  const int neg_idx[1] = {-1};
  EXPECT_EQ(AitDefineNodeResponse(0, 2, idx2, val2), 8);
  EXPECT_EQ(AitDefineNodeResponse(ait_num_nodes + 1, 2, idx2, val2), 8);
  // Position 1 is good, but 3 is one past the three values. The call is refused as a whole, so
  // position 1 must still read 0 below and not 7.5.
  EXPECT_EQ(AitDefineNodeResponse(2, 2, bad_idx, val2), 3);
  EXPECT_EQ(AitDefineNodeResponse(2, 1, neg_idx, val2), 3);
  ASSERT_EQ(AitGetNodeResponse(2, &resp, &code), 1);
  EXPECT_EQ(std::vector<float>(resp, resp + 3), (std::vector<float>{-1.0f, 0.0f, 7.5f}));
  EXPECT_EQ(AitGetNodeResponse(ait_num_nodes + 1, &resp, &code), 8);

  // Type 0 keeps 18 values per element node, so 17 is the last position and 18, used below, the
  // first bad one.
  const int eidx[2] = {17, 15};
  const float eval[2] = {0.5f, 2.0f};
  EXPECT_EQ(AitDefineElemResponse(3, 3, 2, eidx, eval), 1);
  ASSERT_EQ(AitGetElemResponse(3, 3, &resp, &code), 1);
  EXPECT_FLOAT_EQ(resp[17], 0.5f);
  EXPECT_FLOAT_EQ(resp[15], 2.0f);
  EXPECT_EQ(code[15], TRACT_NORM);
  const int ebad[1] = {18};
  EXPECT_EQ(AitDefineElemResponse(3, 3, 1, ebad, eval), 3);
  EXPECT_EQ(AitDefineElemResponse(3, 4, 2, eidx, eval), 3);   // 4 nodes: 0 .. 3
  EXPECT_EQ(AitDefineElemResponse(3, -1, 2, eidx, eval), 3);
  // Here too a bad element number gives 9, while a bad node position or value position gives 3.
  EXPECT_EQ(AitDefineElemResponse(0, 0, 2, eidx, eval), 9);
  EXPECT_EQ(AitDefineElemResponse(ait_num_elements + 1, 0, 2, eidx, eval), 9);
  EXPECT_EQ(AitGetElemResponse(3, 4, &resp, &code), 3);
  EXPECT_EQ(AitGetElemResponse(0, 0, &resp, &code), 9);
}

// The centre x of each element of a plate.
std::vector<float> centre_x() {
  // The list counts from 0 and the elements from 1, so element e is found at e - 1.
  std::vector<float> xs;
  for (int e = 1; e <= ait_num_elements; ++e) {
    float sum = 0;
    for (int i = 0; i < ait_elems[e].num_nodes; ++i)
      sum += ait_nodes[ait_elems[e].connectivity[i]].coords.x;
    xs.push_back(sum / float(ait_elems[e].num_nodes));
  }
  return xs;
}

// Three elements in a row have just two sensible numberings, from either end. Both methods must
// find one of them, and the reverse ordering must be the mirror of the other.
TEST_F(AitCondModel, ChainOfThreeElementsNumberedAlongIt) {
  kt::MshFace plate = kt::ait_plate(3, 1, 3.0f, 1.0f);
  ASSERT_TRUE(plate.ok);
  ASSERT_EQ(AitInitialize(aitGET), 1);
  ASSERT_EQ(ait_num_elements, 3);
  const std::vector<float> xs = centre_x();
  testing::internal::CaptureStdout();
  // The result holds new numbers: cm[k] is the number that element k + 1 is to get. The model
  // itself is not renumbered, so xs stays valid.
  const std::vector<int> cm = reorder_elems(aitCM);
  const std::vector<int> rcm = reorder_elems(aitRCM);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(cm.size(), 3u);
  // Ordered by the new numbers, the centres run from one end to the other.
  std::vector<float> by_number(3);
  // With centres 0.5, 1.5, 2.5 and cm = {3, 2, 1} this gives {2.5, 1.5, 0.5}, which is sorted
  // backwards and is accepted as well.
  for (int k = 0; k < 3; ++k) by_number[cm[k] - 1] = xs[k];
  EXPECT_TRUE(std::is_sorted(by_number.begin(), by_number.end()) ||
              std::is_sorted(by_number.rbegin(), by_number.rend()));
  // For three elements the reversed number is 4 - n: 1 and 3 change places and 2 stays.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(rcm[k], 4 - cm[k]);
  // The node graph of the chain: 8 nodes, each joined to its element mates.
  const std::vector<std::vector<int>> g = ait_node_graph();
  ASSERT_EQ(g.size(), 8u);
  // The four nodes at the ends belong to one element and have 3 mates. The four in between belong
  // to two elements, which share 6 nodes, so they have 5.
  for (const auto& nb : g) EXPECT_TRUE(nb.size() == 3u || nb.size() == 5u);
}

// Runs the full renumbering once, checks that the tables and the file agree with it, and then asks
// for an ordering again. The second answer must be the identity, since a strip numbered along its
// length cannot be improved.
TEST_F(AitCondModel, SloanKeepsAnOptimalNumberingAndWritesReorderFile) {
  kt::MshFace plate = kt::ait_plate(4, 1, 4.0f, 1.0f);
  ASSERT_TRUE(plate.ok);
  ASSERT_EQ(AitInitialize(aitGET), 1);
  ASSERT_EQ(ait_num_elements, 4);
  // Renumbered by Sloan's ordering, then asked again: nothing to improve.
  kt::TempDir dir;
  {
    // The file reorder.dat is written to the current directory, so the call runs inside the
    // temporary one. The inner block ends before the file is read through its full path.
    kt::ScopedChdir in(dir.path());
    testing::internal::CaptureStdout();
    AitReorderElements();
    const std::string out = testing::internal::GetCapturedStdout();
    int oldp = -1, newp = -2;
    ASSERT_EQ(std::sscanf(out.c_str(), "Old profile: %d    New profile: %d", &oldp, &newp), 2) << out;
    // The new profile may equal the old one but must not be larger.
    EXPECT_LE(newp, oldp);
  }
  const std::string text = kt::read_file(dir.file("reorder.dat"));
  // One line for each of the four elements.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
  // Now the numbering runs along the strip: Sloan keeps it.
  const std::vector<float> xs = centre_x();
  EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()) || std::is_sorted(xs.rbegin(), xs.rend()));
  // A record must carry the number of its own place in the table, and the mesh face listed there
  // must lead back to the same number.
  for (int e = 1; e <= 4; ++e) {
    EXPECT_EQ(ait_elems[e].elem_num, e);
    EXPECT_EQ(kt::ait_face_elem(elem_table[e].top.f), e);
  }
  testing::internal::CaptureStdout();
  const std::vector<int> again = reorder_elems_Sloan();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(again, (std::vector<int>{1, 2, 3, 4}));
  int oldp = -1, newp = -2;
  ASSERT_EQ(std::sscanf(out.c_str(), "Old profile: %d    New profile: %d", &oldp, &newp), 2);
  // Where nothing is gained, the old numbering is kept and the two profiles are equal.
  EXPECT_EQ(oldp, newp);
}

// Renumbering nodes moves the node records and must rewrite the connectivities to match. Comparing
// corner positions instead of numbers shows that every element still sits on the same points.
TEST_F(AitCondModel, NodeRenumberingKeepsElementsOnTheirNodes) {
  kt::MshFace plate = kt::ait_plate(3, 2);
  ASSERT_TRUE(plate.ok);
  ASSERT_EQ(AitInitialize(aitGET), 1);
  // The corner positions of every element before and after.
  auto corners = [] {
    // Elements in number order, and for each the coordinates of its nodes in connectivity order,
    // so a changed order of corners would show as well.
    std::vector<std::vector<float>> out;
    for (int e = 1; e <= ait_num_elements; ++e) {
      std::vector<float> p;
      for (int i = 0; i < ait_elems[e].num_nodes; ++i) {
        const elcNodeInfo& n = ait_nodes[ait_elems[e].connectivity[i]];
        p.insert(p.end(), {n.coords.x, n.coords.y, n.coords.z});
      }
      out.push_back(p);
    }
    return out;
  };
  const auto before = corners();
  kt::TempDir dir;
  {
    kt::ScopedChdir in(dir.path());
    testing::internal::CaptureStdout();
    AitReorderNodes();
    testing::internal::GetCapturedStdout();
  }
  const std::string text = kt::read_file(dir.file("reorder.dat"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), ait_num_nodes);
  // Exact equality is meant: coordinates are to be moved with their nodes, not computed again.
  EXPECT_EQ(corners(), before);
  // The node record, the node table and the mesh vertex must agree on the new number.
  for (int n = 1; n <= ait_num_nodes; ++n) {
    EXPECT_EQ(ait_nodes[n].node_num, n);
    EXPECT_EQ(kt::ait_vertex_node(node_table[n].top.v), n);
  }
}

// The geometry edges at the cube's geometry vertex at p, in list order.
std::vector<Edge*> geo_edges_at(GeoPoint p) {
  // The parent is used as a vertex without a test of its type, so p must be a corner of the
  // geometry and not just any mesh vertex.
  sasTopEntity t{};
  sas_GetMshVtParentEntity(mesh_vertex(p), GEO, &t);
  int n = 0;
  red_g_nev(t.top.v, &n);
  std::vector<Edge*> list(n);
  red_g_evlist(t.top.v, list.data(), n);
  return list;
}

// A direction of a geometry edge: 0 x, 1 y, 2 z.
int edge_axis(Edge* e) {
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  float pa[3], pb[3];
  sas_vertex(GET_XYZ, sas_w(a->a_ptr), sas_w(pa));
  sas_vertex(GET_XYZ, sas_w(b->a_ptr), sas_w(pb));
  // Edges of the unit cube differ by 1 in a single coordinate, so 0.5 separates that axis clearly
  // from rounding. The result serves as an array index, which -1 must not reach.
  for (int i = 0; i < 3; ++i)
    if (std::fabs(pa[i] - pb[i]) > 0.5f) return i;
  return -1;
}

// A local layer in which one component is a prescribed motion and the others are zero tractions. A
// value of 0 holds the component; any other value moves it.
gasEdgeBCs local_motion(int comp, float value) {
  gasEdgeBCs l{};
  l.local = 1;
  l.cs_num = -1;
  l.mrp_num = -1;
  for (int k = 0; k < 6; ++k) l.force[k] = k == comp ? 0u : 1u;
  l.unif_val[comp] = value;
  return l;
}

// Directions count with their sign, so a system with a reversed axis is a different one.
bool same_sys(const aitCoordSys& a, const aitCoordSys& b) {
  for (int i = 0; i < 3; ++i)
    if (std::fabs(a.n1[i] - b.n1[i]) > 1e-5f || std::fabs(a.n2[i] - b.n2[i]) > 1e-5f ||
        std::fabs(a.n3[i] - b.n3[i]) > 1e-5f)
      return false;
  return true;
}

// Three edges meet at the corner, and their conditions may each bring a local system. As long as
// the prescribed motions are zero, the first edge in list order decides; a non-zero motion takes
// precedence over it.
TEST_F(AitCondModel, LocalSystemsAtAVertexWhereEdgeConditionsMeet) {
  ASSERT_TRUE(kt::ait_read_cube());
  ASSERT_EQ(AitInitialize(aitGET), 1);
  const int n = node_at({0, 0, 0});
  const std::vector<Edge*> edges = geo_edges_at({0, 0, 0});
  ASSERT_EQ(edges.size(), 3u);
  const float origin[3] = {0, 0, 0};
  const Ait3DVect o{0, 0, 0};
  aitCoordSys sys0, sys1;
  // Two local conditions holding their tangent motion: both zero.
  edge_condition(edges[0], local_motion(0, 0.0f));
  edge_condition(edges[1], local_motion(0, 0.0f));
  ASSERT_EQ(EdgeLocalSys(edges[0], o, &sys0), aitTrue);
  ASSERT_EQ(EdgeLocalSys(edges[1], o, &sys1), aitTrue);
  EXPECT_EQ(EdgeLocalSys(edges[2], o, &sys1), aitFalse);  // no local condition
  // Filled again, because the refused call just before was given sys1 as its output.
  EdgeLocalSys(edges[1], o, &sys1);
  aitCoordSys got;
  // An arbitrary start value, to show that the flag is left alone when no motion is non-zero.
  int flag = 7;
  EXPECT_EQ(AitCheckNodeSys(&node_table[n], origin, &got, &flag), aitTrue);
  EXPECT_TRUE(same_sys(got, sys0));
  EXPECT_EQ(flag, 7);
  // Each edge's tangent is its own direction: held along it, so the
  // global fixity has that edge's axis.
  const aitCoordSys global = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  int fix[6];
  // The base system here is the global one, and the six slots belong directly to the six
  // components, without the leading summary slot.
  EXPECT_EQ(AitGetLocalNodalFixity(&node_table[n], origin, &global, fix), aitTrue);
  std::vector<int> want(6, 0);
  want[edge_axis(edges[0])] = 1;
  want[edge_axis(edges[1])] = 1;
  EXPECT_EQ(std::vector<int>(fix, fix + 6), want);
  // Through the node number: the node's own system (the first edge's)
  // replaces the base system, in which its tangent is held.
  aitCoordSys base = global;
  int fixity[7];
  // The system goes in and out: it holds the global axes before the call and the node's own
  // afterwards, and the fixity refers to the latter.
  EXPECT_EQ(AitGetLocalFixity(n, &base, fixity), 1);
  EXPECT_TRUE(same_sys(base, sys0));
  EXPECT_EQ(fixity[0], 1);
  EXPECT_EQ(fixity[1], 1);

  // The second edge prescribes a non-zero motion: its system, flag set,
  // and no fixity left.
  sas_geo_edge(CLEAR_BC, sas_w(edges[1]->a_ptr));
  edge_condition(edges[1], local_motion(0, 0.5f));
  flag = 0;
  EXPECT_EQ(AitCheckNodeSys(&node_table[n], origin, &got, &flag), aitTrue);
  // The second edge now decides although it comes later in the list.
  EXPECT_TRUE(same_sys(got, sys1));
  EXPECT_EQ(flag, 1);
  base = global;
  EXPECT_EQ(AitGetLocalFixity(n, &base, fixity), 1);
  EXPECT_TRUE(same_sys(base, sys1));
  EXPECT_EQ(std::vector<int>(fixity, fixity + 7), std::vector<int>(7, 0));
  // The node system: the first edge in list order with a local system.
  aitBoolean local = aitFalse;
  // This query goes by list order alone, so it still gives the first edge's system where
  // AitCheckNodeSys gives the second's.
  EXPECT_EQ(AitGetNodeSys(&node_table[n], origin, &local, &got), aitTrue);
  EXPECT_EQ(local, aitTrue);
  EXPECT_TRUE(same_sys(got, sys0));
  EXPECT_EQ(AitGetLocalFixity(0, &base, fixity), 8);
}

TEST_F(AitCondModel, UserCoordinateSystemOfTheFirstLocalEdgeCondition) {
  ASSERT_TRUE(kt::ait_read_cube());
  ASSERT_EQ(AitInitialize(aitGET), 1);
  // Two systems (the table owns each), so that one number is above 0.
  const float local[6] = {2, 0, 0, 0, 0, 3};
  int nums[2] = {-1, -1};
  for (int& num : nums) {
    gasCoordSys cs{};
    gas_DefaultCS(&cs);
    // The values are written through the handle that gas_DefaultCS supplies, so that call has to
    // come first.
    for (int i = 0; i < 6; ++i) cs.cs_handle->local[i] = local[i];
    gas_AddCS(&cs, &num);
  }
  // AitGetUserLocal answers 0 for "none", so a system numbered 0 could not be told from no system
  // at all.
  const int use = std::max(nums[0], nums[1]);
  ASSERT_GT(use, 0);
  const int n = node_at({0, 0, 0});
  EXPECT_EQ(AitGetUserLocal(n), 0);
  gasEdgeBCs l = local_motion(0, 0.0f);
  l.cs_num = use;
  // Put on the second edge in the list while the first has no condition, so the search must go
  // past an edge without one.
  edge_condition(geo_edges_at({0, 0, 0})[1], l);
  EXPECT_EQ(AitGetUserLocal(n), use);
  aitCoordSys sys{};
  EXPECT_EQ(AitGetUserLocalSys(n, &sys), 1);
  // The lengths 2 and 3 drop out: the first vector gives the x axis, the second the z axis, and y
  // completes the unit system.
  const aitCoordSys want = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  EXPECT_TRUE(same_sys(sys, want));
  // A node of layer 1 finds no second layer in the one-layer set.
  node_table[n].layer_num = 1;
  EXPECT_EQ(AitGetUserLocal(n), 0);
  // Put back, because the last query below uses the same node.
  node_table[n].layer_num = 0;
  EXPECT_EQ(AitGetUserLocal(0), 8);
  EXPECT_EQ(AitGetUserLocalSys(ait_num_nodes + 1, &sys), 8);
  EXPECT_EQ(AitGetCylinUserLocalSys(n, use, &sys), 1);
}

}  // namespace
