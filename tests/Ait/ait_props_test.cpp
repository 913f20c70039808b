// Properties of the analysis model: material slots and values, layers of
// elements, the area an adhesive node stands for, the corner nodes of a
// rivet's pattern, spring counts and the reference node of a spring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_bem.h"
#include "support/ait_models.h"
#include "support/ait_models_n1b.h"

namespace {

using AitProps = kt::AitTest;

void build(int order) {
  gbl_kalvcurr(SET_INTERP_ORDER, order, 0);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
}

// The node of a layer whose plain position is (x, y, z), 0 when none.
int node_at(float x, float y, int layer = 0, float z = 0.0f) {
  for (int n = 1; n <= ait_num_nodes; ++n) {
    Ait3DVect c{};
    if (AitGetCoord(n, &c) != 1) continue;
    if (node_table[n].layer_num == layer && std::fabs(c.x - x) < 1e-5f &&
        std::fabs(c.y - y) < 1e-5f && std::fabs(c.z - z) < 1e-5f)
      return n;
  }
  return 0;
}

TEST_F(AitProps, MaterialSlotsOutsideTheTableAreRefused) {
  gasMatProps mat{};
  gas_DefaultMP(&mat);
  mat.mp_handle->E11 = 7.0e4f;
  mat.mp_handle->v12 = 0.33f;
  mat.mp_handle->density = 2.7f;
  gas_CopyName(mat.name, "alu");
  int key = -1;
  ASSERT_EQ(gas_AddMPs(&mat, 0, nullptr, &key), gasTrue);
  int n = 0;
  EXPECT_EQ(AitGetNumMatPropEntries(&n), 1);
  ASSERT_GE(n, 2);
  int slot = 0;
  gas_GetSlotMPs(key, &slot);
  struct Case {
    int slot;
    AitStatus st;
  };
  for (const Case& c : {Case{0, 11}, Case{-1, 11}, Case{n + 1, 11}, Case{slot, 1}}) {
    float e = -1, nu = -1, ro = -1;
    EXPECT_EQ(AitGetMatProps(c.slot, &e, &nu, &ro), c.st) << c.slot;
    if (c.st == 1) {
      EXPECT_FLOAT_EQ(e, 7.0e4f);
      EXPECT_FLOAT_EQ(nu, 0.33f);
      EXPECT_FLOAT_EQ(ro, 2.7f);
    } else {
      EXPECT_EQ(e, -1.0f);
    }
  }
}

// A face whose property has three layers carries three elements per mesh
// face, in layer order, each on its layer's material and offset.
TEST_F(AitProps, ThreeLayerFaceOfTenMeshFacesGivesThirtyElements) {
  kt::MshFace m = kt::ait_plate(5, 2);
  ASSERT_TRUE(m.ok);
  const int gp = kt::ait_layered_gp(m.geo, {{0.0f, 0}, {2.0f, 0}, {-1.0f, 0}});
  gasLP lp{};
  gas_GetGPs(gp, 1, &lp);
  lp.thickness = 0.25f;
  lp.geo_type = 1;
  gas_SetGPs(gp, 1, &lp);
  build(0);
  EXPECT_EQ(AitNumElements(), 30);
  ASSERT_EQ(ait_num_elements, 30);
  int tris = -1, quads = -1;
  AitGetNumShellElements(&tris, &quads);
  EXPECT_EQ(quads, 30);
  const float ecc[3] = {0.0f, 2.0f, -1.0f};
  for (int e = 1; e <= 30; ++e) {
    const int layer = (e - 1) % 3;
    EXPECT_EQ(AitElemLayer(e), layer);
    float t = 0, off = -9;
    int mat = 0, conn = -1, geo_type = -1;
    EXPECT_EQ(AitGetGeomProps(e, &t, &off, &mat, &conn, &geo_type), 1);
    EXPECT_FLOAT_EQ(off, ecc[layer]);
    EXPECT_EQ(conn, 0);
    EXPECT_EQ(geo_type, layer == 1 ? 1 : 0);
    if (layer == 1) {
      EXPECT_FLOAT_EQ(t, 0.25f);
    }
    float rel = -9;
    EXPECT_EQ(AitElemRelativeEccent(e, &rel), 1);
    EXPECT_FLOAT_EQ(rel, ecc[layer] - 0.0f);
    int child = 0;
    const int first = e - layer;
    EXPECT_EQ(AitGetChildElemOnLayer(e, 2, &child), 1);
    EXPECT_EQ(child, first + 2);
    EXPECT_EQ(AitGetChildElemOnLayer(e, 0, &child), 1);
    EXPECT_EQ(child, first);
    child = -4;
    EXPECT_EQ(AitGetChildElemOnLayer(e, 3, &child), 0);
    EXPECT_EQ(child, -4);
    int slot = 0;
    EXPECT_EQ(AitGetGeomPropNum(e, &slot), 1);
    int key = -1;
    gas_GetGpnumGPs(slot, &key);
    EXPECT_EQ(key, gp);
  }
  EXPECT_EQ(AitGetGeomPropNum(31, nullptr), 9);
  // The plane-strain layer's material is listed once.
  lstHandle psn = nullptr;
  lstINIT(&psn, sizeof(aitPsnMat));
  int num_psn = -1;
  EXPECT_EQ(AitGetNumPSNMatPropEntries(psn, &num_psn), 1);
  EXPECT_EQ(num_psn, 1);
  EXPECT_EQ(lstSIZE(psn), 1);
  lstFREE(&psn);
}

// Four unit squares about a centre node of the upper layer, joined to the
// layer below by rivets plus adhesive: each gives a quarter of its area.
TEST_F(AitProps, AdhesiveAreaOfFourUnitSquaresIsOne) {
  kt::MshFace m = kt::ait_plate(2, 2, 2.0f, 2.0f);
  ASSERT_TRUE(m.ok);
  const int gp = kt::ait_layered_gp(m.geo, {{0.0f, 0}, {1.0f, 2}});
  gasLP lp{};
  gas_GetGPs(gp, 1, &lp);
  lp.low_adh_num = 77;
  gas_SetGPs(gp, 1, &lp);
  build(0);
  const int centre = node_at(1, 1, 1), lower = node_at(1, 1, 0), corner = node_at(0, 0, 1);
  ASSERT_NE(centre, 0);
  ASSERT_NE(lower, 0);
  float area = -1;
  EXPECT_EQ(AitGetAdhEffArea(centre, &area), 1);
  EXPECT_FLOAT_EQ(area, 1.0f);
  EXPECT_EQ(AitGetAdhEffArea(corner, &area), 1);
  EXPECT_FLOAT_EQ(area, 0.25f);
  // The lower layer's elements are not joined by adhesive.
  EXPECT_EQ(AitGetAdhEffArea(lower, &area), 1);
  EXPECT_FLOAT_EQ(area, 0.0f);
  EXPECT_EQ(AitGetAdhEffArea(0, &area), 8);
  // Not at a rivet location: an adhesive spring to the layer below, whose
  // definition is the layer's.
  EXPECT_EQ(AitNodeRivetOpt(centre), 3);
  int adh = 0;
  EXPECT_EQ(AitGetAdhPropNum(centre, &adh), 1);
  EXPECT_EQ(adh, 77);
  EXPECT_EQ(AitGetAdhPropNum(lower, &adh), 3);
  EXPECT_EQ(AitGetAdhPropNum(ait_num_nodes + 1, &adh), 8);
  int springs = -1;
  EXPECT_EQ(AitGetNumSpringElements(&springs), 1);
  EXPECT_EQ(springs, 9);
  int spring_node = 0;
  AitGetSpringConnNode(centre, &spring_node);
  EXPECT_EQ(spring_node, lower);
}

// The geometry text of six triangles about the origin, each of area 0.5.
std::string hexagon_fan() {
  const double r = std::sqrt(1.0 / std::sin(3.14159265358979 / 3.0));
  std::string text = "0.0001\n";
  char buf[200];
  for (int k = 0; k < 6; ++k) {
    const double a0 = k * 3.14159265358979 / 3.0, a1 = (k + 1) * 3.14159265358979 / 3.0;
    std::snprintf(buf, sizeof buf, "t%d 1\n3\n0 0 0\n%.7f %.7f 0\n%.7f %.7f 0\n", k,
                  r * std::cos(a0), r * std::sin(a0), r * std::cos(a1), r * std::sin(a1));
    text += buf;
  }
  return text + "END -1\n";
}

TEST_F(AitProps, AdhesiveAreaOfSixTrianglesCountsAThirdAsPointThreeThree) {
  const bool read = kt::ait_read_geom(hexagon_fan());
  for (const std::string& r : reports()) ADD_FAILURE() << r;
  ASSERT_TRUE(read);
  for (Face* f : kt::ait_mesh_faces()) {
    sasTopEntity top{};
    sas_GetMshFaceParentEntity(f, GEO, &top);
    ASSERT_EQ(top.type, FACE);
    kt::ait_layered_gp(top.top.f, {{0.0f, 0}, {1.0f, 2}});
  }
  build(0);
  ASSERT_EQ(ait_num_elements, 12);
  const int centre = node_at(0, 0, 1);
  ASSERT_NE(centre, 0);
  float area = -1;
  EXPECT_EQ(AitGetAdhEffArea(centre, &area), 1);
  EXPECT_NEAR(area, 0.99f, 1e-4f);
}

// A plate of 2 x 2 unit squares: the centre node's pattern.
TEST_F(AitProps, RivetPatternAtTheCentreOfFourQuadrilaterals) {
  kt::MshFace m = kt::ait_plate(2, 2, 2.0f, 2.0f);
  ASSERT_TRUE(m.ok);
  build(0);
  const int centre = node_at(1, 1);
  ASSERT_NE(centre, 0);
  int pat[16] = {};
  int num = -1;
  EXPECT_EQ(AitGetRivetPatternNds(centre, pat, &num), 1);
  ASSERT_EQ(num, 4);
  std::set<int> far(pat, pat + 4);
  const std::set<int> corners{node_at(0, 0), node_at(2, 0), node_at(0, 2), node_at(2, 2)};
  EXPECT_EQ(far, corners);
  EXPECT_EQ(AitGetRivetPatternLeastSQNds(centre, pat, &num), 1);
  ASSERT_EQ(num, 8);
  std::set<int> ring(pat, pat + 8);
  EXPECT_EQ(ring.size(), 8u);
  EXPECT_EQ(ring.count(centre), 0u);
  for (int n : ring) {
    Ait3DVect p{};
    AitGetCoord(n, &p);
    EXPECT_LE(std::max(std::fabs(p.x - 1), std::fabs(p.y - 1)), 1.0f + 1e-5f);
  }
  // A corner node: one element, its far corner is the centre.
  EXPECT_EQ(AitGetRivetPatternNds(node_at(0, 0), pat, &num), 1);
  ASSERT_EQ(num, 1);
  EXPECT_EQ(pat[0], centre);
  EXPECT_EQ(AitGetRivetPatternNds(0, pat, &num), 8);
}

// A two-layer plate in z = 0: the spring from a node to its upper layer
// runs along z; the first perpendicular neighbour along +x is the
// reference node.
TEST_F(AitProps, ReferenceNodeOfASpringAlongZIsThePlusXNeighbour) {
  kt::MshFace m = kt::ait_plate(2, 2, 2.0f, 2.0f);
  ASSERT_TRUE(m.ok);
  kt::ait_layered_gp(m.geo, {{0.0f, 2}, {1.0f, 0}});
  build(0);
  struct Case {
    float x, y;
    float ref_x, ref_y;
  };
  // From the right-hand column no neighbour lies along +x: the scan of all
  // nodes finds the first perpendicular one along X, which is on the left.
  for (const Case& c : {Case{1, 1, 2, 1}, Case{0, 0, 1, 0}, Case{0, 2, 1, 2}}) {
    const int node = node_at(c.x, c.y, 0), spring = node_at(c.x, c.y, 1);
    ASSERT_NE(node, 0);
    ASSERT_NE(spring, 0);
    int ref = -1;
    EXPECT_EQ(AitGetRefNodeNum(node, spring, &ref), 1);
    EXPECT_EQ(ref, node_at(c.ref_x, c.ref_y, 0)) << c.x << " " << c.y;
  }
  // From the right-hand column the scan of every node takes the first
  // node along the X axis (either way), in number order.
  const int node = node_at(2, 1, 0), spring = node_at(2, 1, 1);
  int ref = -1;
  EXPECT_EQ(AitGetRefNodeNum(node, spring, &ref), 1);
  Ait3DVect p{};
  AitGetCoord(ref, &p);
  EXPECT_FLOAT_EQ(p.y, 1.0f);
  EXPECT_FLOAT_EQ(p.z, 0.0f);
}

// Spring and least-squares counts on hand-made tables: a rivet whose
// lower node is no rivet node counts twice.
TEST(AitSpringCounts, RivetPairsAndSprings) {
  kt::AitFakeTables t;
  int a = 0, b = 0, c = 0;
  const int a0 = t.add_node(&a, VERTEX, 0.0f, 0, 2, 2);
  const int a1 = t.add_node(&a, VERTEX, 1.0f, 1, 2, 0);
  node_table[a0].rivet_node = a1;
  const int b0 = t.add_node(&b, VERTEX, 0.0f, 0, 3, 2);
  const int b1 = t.add_node(&b, VERTEX, 1.0f, 1, 3, 2);
  const int b2 = t.add_node(&b, VERTEX, 2.0f, 2, 3, 0);
  node_table[b0].rivet_node = b1;
  node_table[b1].rivet_node = b2;
  t.add_node(&c, VERTEX, 0.0f, 0, 2, 3);
  t.add_node(&c, VERTEX, 1.0f, 1, 2, 1);
  int n = -1;
  EXPECT_EQ(AitGetNumLeastSquare(&n), 1);
  // a0 (lower not a rivet) 2; b0 (lower b1 a rivet) 1; b1 (lower b2 not) 2.
  EXPECT_EQ(n, 5);
  EXPECT_EQ(AitGetNumSpringElements(&n), 1);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(AitNodeLayer(b2), 2);
  EXPECT_EQ(AitGetNdNumLayers(b2), 3);
  int ref = 0;
  EXPECT_EQ(AitGetRivetPropNum(0, &ref), 8);
  EXPECT_EQ(AitGetRivetPropNum(ait_num_nodes + 1, &ref), 8);
  node_table[a0].rivet_gp_num = -1;
  EXPECT_EQ(AitGetRivetPropNum(a0, &ref), 8);
}

TEST_F(AitProps, RivetPropertyOfALayerWithRivets) {
  kt::AitFakeTables t;
  int a = 0;
  gasLP lp{};
  lp.conn_low_layer = 1;
  lp.low_rp_num = 42;
  int gp = -1;
  gas_NewGPs("riveted", 2, &gp);
  gas_SetGPs(gp, 0, &lp);
  lp.conn_low_layer = 0;
  gas_SetGPs(gp, 1, &lp);
  const int n0 = t.add_node(&a, VERTEX, 0.0f, 0, 2, 2);
  const int n1 = t.add_node(&a, VERTEX, 0.0f, 1, 2, 0);
  node_table[n0].rivet_gp_num = gp;
  node_table[n1].rivet_gp_num = gp;
  int rp = -1;
  // Joined but without a pattern: no rivet.
  EXPECT_EQ(AitGetRivetPropNum(n0, &rp), 3);
  lp.conn_low_layer = 1;
  lp.rivets_each_row = 2;
  lp.num_rivet_rows = 1;
  gas_SetGPs(gp, 0, &lp);
  EXPECT_EQ(AitGetRivetPropNum(n0, &rp), 1);
  EXPECT_EQ(rp, 42);
  EXPECT_EQ(AitGetRivetPropNum(n1, &rp), 3);
}

TEST_F(AitProps, SpringDefinitionsAndSpreadsheets) {
  gasSpdSheet sheet{};
  gas_CopyName(sheet.name, "curve");
  sheet.num_vals = 3;
  for (int i = 0; i < 3; ++i) {
    sheet.stress[i] = 10.0f * (i + 1);
    sheet.strain[i] = 0.01f * (i + 1);
  }
  int spd = -1;
  gas_AddSpdSheets(&sheet, &spd);
  gasSpring s{};
  gas_CopyName(s.name, "rivet");
  s.elem_type = 1;
  s.rg_scale = 1.5f;
  for (int i = 0; i < 6; ++i) {
    s.spring_type[i] = i % 2;
    s.sheet_table[i] = spd;
  }
  int num = -1;
  gas_AddSprings(&s, &num);
  int type = -1;
  EXPECT_EQ(AitGetSpringElemType(num, &type), 1);
  EXPECT_EQ(type, 1);
  float scale = 0;
  EXPECT_EQ(AitGetRGScale(num, &scale), 1);
  EXPECT_FLOAT_EQ(scale, 1.5f);
  int sheets[6] = {};
  EXPECT_EQ(AitGetSpringSpdNum(num, sheets), 1);
  EXPECT_EQ(sheets[5], spd);
  EXPECT_EQ(AitGetSpringType(num, 1, &type), 1);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(AitGetSpringType(num, 0, &type), 1);
  EXPECT_EQ(type, 1);
  int nv = 0;
  float stress[12], strain[12];
  EXPECT_EQ(AitGetSpdProps(spd, &nv, stress, strain), 1);
  ASSERT_EQ(nv, 3);
  EXPECT_FLOAT_EQ(stress[2], 30.0f);
  EXPECT_FLOAT_EQ(strain[1], 0.02f);
  s.elem_type = 2;
  gas_SetSprings(&s, num);
  EXPECT_EQ(AitGetSpringElemType(num, &type), 0);
  EXPECT_EQ(type, 2);
}

}  // namespace

namespace {

// The GEO region inside the cube: the model's first region is the free
// region around the part.
Region* cube_geo_region() {
  red_setmodel(GEO_MODEL);
  red_g_b(FIRST, REGION);
  return static_cast<Region*>(red_g_b(NEXT, REGION));
}

}  // namespace

// The cube's six elements each separate its one region from the outside;
// that region's material comes back by its domain number and by element,
// the in-plane vector is a unit vector in each face, and no edge of an
// uncracked cube carries a fracture code.
TEST_F(AitProps, CubeElementsNameTheirRegionMaterialPlaneAndCodes) {
  ASSERT_TRUE(kt::ait_read_cube());
  gasMatProps alu = {};
  mpInit(&alu.mp_handle);
  gas_CopyName(alu.name, "alu");
  int alu_num = -1;
  ASSERT_TRUE(gas_AddMPs(&alu, 0, nullptr, &alu_num));
  Region* geo = cube_geo_region();
  ASSERT_NE(geo, nullptr);
  sas_geo_region(SET_MATNUM, sas_w(geo->a_ptr), alu_num);
  ASSERT_EQ(AitInitialize(aitGET), AIT_OK);
  ASSERT_EQ(sas_zam_NumbRegions(), 1);
  ASSERT_EQ(ait_num_elements, 6);
  int slot = -1;
  gas_GetSlotMPs(alu_num, &slot);
  std::set<int> domains;
  for (int e = 1; e <= ait_num_elements; ++e) {
    SCOPED_TRACE(e);
    int r1 = -1, r2 = -1;
    ASSERT_EQ(AitGetFaceRegions(e, &r1, &r2), 1);
    EXPECT_TRUE((r1 == 0) != (r2 == 0)) << r1 << " " << r2;
    domains.insert(r1 != 0 ? r1 : r2);

    int mat = -1;
    ASSERT_EQ(AitGetZamMatPropNum(e, &mat), 1);
    EXPECT_EQ(mat, slot);

    Ait3DVect u{}, n{};
    ASSERT_EQ(AitGetElemUVec(e, &u), 1);
    int num = 0, connec[20];
    ASSERT_EQ(AitGetConnectivity(e, &num, connec), 1);
    ASSERT_EQ(AitGetElemNormal(e, connec[0], &n), 1);
    EXPECT_NEAR(std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z), 1.0, 1e-5);
    EXPECT_NEAR(u.x * n.x + u.y * n.y + u.z * n.z, 0.0, 1e-5);

    int codes[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    DSentity side = sOther;
    ASSERT_EQ(AitGetElemFracCode(e, codes, &side), 1);
    EXPECT_EQ(side, sNot);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(codes[k], 0) << k;
  }
  ASSERT_EQ(domains.size(), 1u);
  int mat = -7;
  ASSERT_EQ(AitGetZamRegMatProp(*domains.begin(), &mat), 1);
  EXPECT_EQ(mat, alu_num);
  // A domain of no region leaves the answer as it was.
  mat = -7;
  EXPECT_EQ(AitGetZamRegMatProp(*domains.begin() + 10, &mat), 1);
  EXPECT_EQ(mat, -7);

  for (int bad : {0, ait_num_elements + 1}) {
    int a = -1, b = -1;
    Ait3DVect u{};
    DSentity side = sNot;
    int codes[8];
    EXPECT_EQ(AitGetFaceRegions(bad, &a, &b), 9);
    EXPECT_EQ(AitGetZamMatPropNum(bad, &a), 9);
    EXPECT_EQ(AitGetElemUVec(bad, &u), 9);
    EXPECT_EQ(AitGetElemFracCode(bad, codes, &side), 9);
  }
}
