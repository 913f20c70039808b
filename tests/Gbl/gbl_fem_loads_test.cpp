// Constraints, forces and surface loads of the FE export from the
// boundary conditions of the geometry of a unit cube: contributions that
// add, local face conditions that give normals, coordinate systems, sampled
// response records, and the DBC, FBC and PBC sections they become.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_testing.h"
#include "Trn/trn.h"
#include "Trn/trn_ansys_convert.h"
#include "fem_reader.h"
#include "fem_tables.h"
#include "support/echo_state.h"
#include "support/mrp_query_form.h"
#include "support/tmpdir.h"

namespace {

// Condition layers: force flags and values per component.
struct Comp {
  bool force[6];
  float val[6];
};

class FemLoads : public kt::GblTest {
 protected:
  void SetUp() override {
    kt::GblTest::SetUp();
    gbl_kalvreset();
    cube = kt::geo_cube({0, 0, 0}, {1, 1, 1});
    ASSERT_TRUE(cube.ok);
    mpInit(&steel);
    t.mat("steel", steel, {1});
  }
  void TearDown() override {
    t.uninstall();
    mpFree(steel);
    kt::GblTest::TearDown();
  }
  int face_bc(const Comp& c, int local = 0, int mrp = -1, int cs = 0) {
    int n = -1;
    gas_NewFaceBCs("f", 1, &n);
    gasFaceBCs bc{};
    bc.local = local;
    bc.cs_num = cs;
    bc.mrp_num = mrp;
    for (int i = 0; i < 6; ++i) {
      bc.force[i] = c.force[i];
      bc.unif_val[i] = c.val[i];
    }
    gas_SetFaceBCs(n, 0, &bc);
    return n;
  }
  int edge_bc(const Comp& c, int mrp = -1) {
    int n = -1;
    gas_NewEdgeBCs("e", 1, &n);
    gasEdgeBCs bc{};
    bc.mrp_num = mrp;
    for (int i = 0; i < 6; ++i) {
      bc.force[i] = c.force[i];
      bc.unif_val[i] = c.val[i];
    }
    gas_SetEdgeBCs(n, 0, &bc);
    return n;
  }
  int vt_bc(const Comp& c, int local = 0, int cs = 0) {
    int n = -1;
    gas_NewVertBCs("v", 1, &n);
    gasVtBCs bc{};
    bc.local = local;
    bc.cs_num = cs;
    for (int i = 0; i < 6; ++i) {
      bc.force[i] = c.force[i];
      bc.unif_val[i] = c.val[i];
    }
    gas_SetVtBCs(n, 0, &bc);
    return n;
  }
  // A response record over [0, 2]^3 with three node values of a field,
  // under the given response codes.
  int response(const qform::Field& field, std::vector<int> codes) {
    elcHandle* m = qform::grid(1, 2.0, 9, static_cast<int>(codes.size()), field);
    for (size_t j = 0; j < codes.size(); ++j) m->node_resp_code[j] = codes[j];
    int n = -1;
    gas_AddMRP("loads", m, &n);
    return n;
  }
  std::string write() {
    t.install();
    const std::string path = dir.file("loads.fem");
    FILE* fp = std::fopen(path.c_str(), "w");
    EXPECT_NE(fp, nullptr);
    EXPECT_EQ(gbl_write_femFmt(fp, "loads", 1, 0, nullptr, 0, nullptr), 1);
    std::fclose(fp);
    const std::string text = kt::read_file(path);
    EXPECT_EQ(kt::fem_parse(text, &file), "") << text;
    return text;
  }
  // A B20 element whose first face lies on cube face f (the nodes at the
  // given points).
  int quad_face(int geo_face, int local, const std::vector<std::array<float, 3>>& pts, int bc,
                int type = 10) {
    std::vector<int> ns;
    for (const auto& p : pts) ns.push_back(t.node(p[0], p[1], p[2]));
    std::vector<int> en = ns;
    while (en.size() < (type == 10 ? 20u : 8u)) en.push_back(ns[0]);
    const int e = t.elem(type, 1, en);
    t.face(e, local, ns, cube.f[geo_face], bc);
    return e;
  }

  static constexpr bool F = false, T = true;
  kt::GeoSolid cube;
  mpHandle* steel = nullptr;
  kt::FemTables t;
  kt::TempDir dir;
  kt::FemFile file;
};

TEST_F(FemLoads, FaceAndVertexDisplacementsAdd) {
  const int n = t.node(1, 0.5f, 0.5f);
  t.elem(10, 1, std::vector<int>(20, n));
  t.face(0, 0, {n, n, n, n}, cube.f[1], face_bc({{F, T, T, T, T, T}, {0.5f}}));
  t.nodes[n].bc_num = vt_bc({{F, T, T, T, T, T}, {0.25f}});
  const int m = t.node(1, 1, 1);
  t.elem(10, 1, std::vector<int>(20, m));
  t.edge(1, 0, {m, m}, edge_bc({{T, F, T, T, T, T}, {0, 0.125f}}));
  t.install();

  KinBC kin;
  gbl_fem_kinbc_clear(&kin);
  EXPECT_EQ(gbl_fem_node_kinbc(n, &kin, 0), 1);
  EXPECT_EQ(kin.comp[0], 1);
  EXPECT_EQ(kin.comp[1], -1);
  EXPECT_FLOAT_EQ(kin.disp[0], 0.75f);
  EXPECT_EQ(kin.local, 0);

  const std::string text = write();
  EXPECT_NE(text.find("#DBC----------------------------------#\nD 2\n0 x 0.750000\n1 y 0.125000\n"),
            std::string::npos)
      << text;
}

TEST_F(FemLoads, LocalFaceConditionsGiveOneNormalPerDirection) {
  const Comp fix_normal{{F, T, T, T, T, T}, {0}};
  // A corner of three faces, and a node on one plane reached through two
  // conditions: three normals and one.
  const int corner = t.node(1, 1, 1);
  const int side = t.node(1, 0.5f, 0.5f);
  const int plain = t.node(0.5f, 0.5f, 0);
  for (int i = 0; i < 3; ++i) t.elem(10, 1, std::vector<int>(20, corner));
  t.face(0, 0, {corner, side}, cube.f[1], face_bc(fix_normal, 1));
  t.face(1, 0, {corner}, cube.f[3], face_bc(fix_normal, 1));
  t.face(2, 0, {corner}, cube.f[5], face_bc(fix_normal, 1));
  t.face(2, 1, {side}, cube.f[1], face_bc(fix_normal, 1));
  t.face(2, 2, {plain}, cube.f[4], face_bc({{T, T, F, T, T, T}, {0, 0, -0.5f}}));
  t.install();

  KinBC kin;
  gbl_fem_kinbc_clear(&kin);
  gbl_fem_node_kinbc(corner, &kin, 0);
  ASSERT_EQ(kin.num_normal, 3);
  EXPECT_EQ(kin.local, 1);
  float sum[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 3; ++i) sum[i] += std::fabs(kin.normal[k][i]);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(sum[i], 1.0f, 1e-5f);
  gbl_fem_kinbc_clear(&kin);
  gbl_fem_node_kinbc(side, &kin, 0);
  EXPECT_EQ(kin.num_normal, 1);
  EXPECT_NEAR(std::fabs(kin.normal[0][0]), 1.0f, 1e-5f);

  write();
  std::string order;
  for (const kt::FemDbcRec& d : file.dbc) order += std::to_string(d.node) + d.dir + " ";
  // Component entries come before every normal entry.
  EXPECT_EQ(order, "2z 0n 0n 0n 1n ");
  for (const kt::FemDbcRec& d : file.dbc) {
    if (d.dir != 'n') continue;
    EXPECT_NEAR(std::hypot(d.normal[0], d.normal[1], d.normal[2]), 1.0, 1e-5);
    EXPECT_NEAR(std::hypot(d.fvec[0], d.fvec[1], d.fvec[2]), 1.0, 1e-5);
    EXPECT_NEAR(d.normal[0] * d.fvec[0] + d.normal[1] * d.fvec[1] + d.normal[2] * d.fvec[2], 0,
                1e-5);
  }
  EXPECT_DOUBLE_EQ(file.dbc[0].value, -0.5);
}

TEST_F(FemLoads, SampledDisplacementsComeFromTheRecordsDisplacementCodes) {
  // x displacement 2 + 0.1 x on one record; only tractions on another.
  const int disp = response([](double x, double, double, int j) { return j == 0 ? 2 + 0.1 * x : 7; },
                            {1, 5});
  const int tract = response([](double, double, double, int) { return 3; }, {7, 8, 9});
  const int a = t.node(1, 0.5f, 0.5f);
  const int b = t.node(1, 0.25f, 0.25f);
  t.elem(10, 1, std::vector<int>(20, a));
  t.face(0, 0, {a}, cube.f[1], face_bc({{F, T, T, T, T, T}, {9}}, 0, disp));
  t.face(0, 1, {b}, cube.f[1], face_bc({{F, T, T, T, T, T}, {9}}, 0, tract));
  t.install();

  KinBC kin;
  gbl_fem_kinbc_clear(&kin);
  EXPECT_EQ(gbl_fem_node_kinbc(a, &kin, 0), 1);
  EXPECT_NEAR(kin.disp[0], 2.1f, 1e-5f);
  // A record without displacement codes marks the component, adds nothing
  // and leaves the node undefined.
  gbl_fem_kinbc_clear(&kin);
  EXPECT_EQ(gbl_fem_node_kinbc(b, &kin, 0), 0);
  EXPECT_EQ(kin.comp[0], 1);
  EXPECT_EQ(kin.disp[0], 0.0f);
  // A record that does not exist: the contribution fails.
  gasFaceBCs bc{};
  bc.mrp_num = 4711;
  const float pt[3] = {1, 0.5f, 0.5f};
  sgCoordSys triad{};
  EXPECT_EQ(gbl_fem_face_kinbc(pt, bc, &kin, &triad), 0);

  write();
  ASSERT_EQ(file.dbc.size(), 1u);
  EXPECT_EQ(file.dbc[0].node, a);
  EXPECT_NEAR(file.dbc[0].value, 2.1, 1e-5);
}

TEST_F(FemLoads, ForcesInUserCoordinateSystems) {
  struct Case {
    int type;
    float T[9];
    int local;
    float in[3];
    float out[3];
    float angles[3];
  } cases[] = {
      // radius 10 at 90 degrees about the global axes
      {1, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1, {10, 90, 0}, {0, 10, 0}, {0, 0, 0}},
      {1, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1, {4, 180, 2}, {-4, 0, 2}, {0, 0, 0}},
      // axes turned 90 degrees about z: local x is global y
      {0, {0, -1, 0, 1, 0, 0, 0, 0, 1}, 1, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}},
      // not local: the values stay global
      {0, {0, -1, 0, 1, 0, 0, 0, 0, 1}, 0, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}},
      // given by angles (zero matrix): 90 degrees about z, then about x
      {0, {0}, 1, {1, 0, 0}, {0, 1, 0}, {0, 0, 90}},
      {0, {0}, 1, {0, 1, 0}, {0, 0, 1}, {90, 0, 0}},
      {1, {0}, 1, {2, 90, 0}, {-2, 0, 0}, {0, 0, 90}},
  };
  for (const Case& c : cases) {
    t.uninstall();
    t.cs.clear();
    t.nodes.clear();
    FemCoordSys cs{};
    cs.num = 3;
    cs.type = c.type;
    for (int i = 0; i < 9; ++i) cs.T[i] = c.T[i];
    cs.a = c.angles[0];
    cs.b = c.angles[1];
    cs.c = c.angles[2];
    t.cs.push_back(cs);
    const int n = t.node(0, 0, 0);
    t.nodes[n].bc_num = vt_bc({{T, T, T, T, T, T}, {c.in[0], c.in[1], c.in[2]}}, c.local, 3);
    t.install();
    NodeForceBC f;
    gbl_fem_force_clear(&f);
    EXPECT_EQ(gbl_fem_node_force(n, &f, 0), 1);
    for (int d = 0; d < 3; ++d) EXPECT_NEAR(f.force[d], c.out[d], 1e-5f) << c.in[1] << " " << d;
  }
  // The first case written: y carries 10; z had no force value.
  t.uninstall();
  t.cs[0].type = 1;
  for (int i = 0; i < 9; ++i) t.cs[0].T[i] = i % 4 == 0 ? 1.0f : 0.0f;
  t.nodes[0].bc_num = vt_bc({{T, T, T, F, T, T}, {10, 90, 0, 0}}, 1, 3);
  const std::string text = write();
  EXPECT_NE(text.find("0  y  " + std::string(10, ' ') + "10\n"), std::string::npos) << text.substr(text.find("#FBC"));
  double y = 0, z = 0;
  int zs = 0;
  for (const kt::FemFbcRec& r : file.fbc) {
    if (r.axis == "y") y += r.force;
    if (r.axis == "z") {
      ++zs;
      z += r.force;
    }
    if (r.axis == "x") {
      EXPECT_NEAR(r.force, 0, 1e-5);
    }
  }
  EXPECT_NEAR(y, 10, 1e-5);
  EXPECT_EQ(zs, 0);
  EXPECT_EQ(z, 0.0);

  // A system that is not in the table changes nothing.
  unsigned flags[6] = {0, 0, 0, 0, 0, 0};
  float vals[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(gbl_fem_transform(flags, vals, 99), 0);
  EXPECT_EQ(vals[1], 2.0f);
  EXPECT_EQ(flags[0], 0u);
}

TEST_F(FemLoads, UniformSurfaceLoadsByElementFaceMap) {
  const std::vector<std::array<float, 3>> q = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}};
  // traction on a B20 face 2 (written 5), a local pressure on a B8 face 5
  // (its B20 form: written 2), a free face, a face without condition.
  quad_face(1, 2, q, face_bc({{T, T, T, T, T, T}, {0, 0, -3}}));
  quad_face(1, 5, q, face_bc({{T, F, F, F, F, F}, {5}}, 1), 9);
  quad_face(1, 1, q, face_bc({{T, T, T, T, T, T}, {0}}));
  quad_face(1, 1, q, -1);
  t.install();

  DistPress dp;
  gbl_fem_press_clear(&dp);
  EXPECT_EQ(gbl_fem_face_press(0, &dp, 0), 1);
  EXPECT_EQ(dp.eflag, 1);
  EXPECT_EQ(dp.type, 2);
  EXPECT_EQ(dp.type_id, 2);
  EXPECT_EQ(dp.element_type, 10);
  EXPECT_EQ(dp.comp[2], 3);
  EXPECT_EQ(dp.press[3][2], -3.0f);
  EXPECT_NEAR(std::fabs(dp.normal[0]), 1.0f, 1e-5f);
  EXPECT_EQ(dp.nodes[1], t.faces[0].nodes[1]);
  gbl_fem_press_clear(&dp);
  EXPECT_EQ(gbl_fem_face_press(3, &dp, 0), 0);

  const std::string text = write();
  EXPECT_NE(text.find("#PBC----------------------------------#\nCP 1\n1 2 5\nCT 1\n0 5 0 0 -3\n#END"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("unhandled"), std::string::npos);
}

TEST_F(FemLoads, SampledSurfaceLoadsAreWrittenAsTheCornerMean) {
  // z traction equal to x: the face's corners at x = 0, 1, 1, 0.
  const int rec = response([](double x, double, double, int j) { return j == 2 ? x : 0.0; },
                           {7, 8, 9});
  const int no_traction = response([](double, double, double, int) { return 1.0; }, {1, 2, 3});
  const std::vector<std::array<float, 3>> q = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  quad_face(4, 0, q, face_bc({{T, T, T, T, T, T}, {0}}, 0, rec), 9);
  quad_face(4, 0, q, face_bc({{T, T, T, T, T, T}, {0}}, 0, no_traction), 9);
  t.install();

  DistPress dp;
  gbl_fem_press_clear(&dp);
  EXPECT_EQ(gbl_fem_face_press(0, &dp, 0), 1);
  EXPECT_EQ(dp.eflag, 2);
  EXPECT_EQ(dp.num_nodes, 4);
  EXPECT_NEAR(dp.press[0][2], 0.0f, 1e-5f);
  EXPECT_NEAR(dp.press[1][2], 1.0f, 1e-5f);
  gbl_fem_press_clear(&dp);
  EXPECT_EQ(gbl_fem_face_press(1, &dp, 0), 0);

  write();
  ASSERT_EQ(file.pbc.size(), 1u);
  EXPECT_TRUE(file.pbc[0].traction);
  EXPECT_EQ(file.pbc[0].elem, 0);
  EXPECT_EQ(file.pbc[0].face, 0);
  EXPECT_NEAR(file.pbc[0].v[2], 0.5, 1e-5);
}

TEST_F(FemLoads, EdgeLoadsAndTheModelTemperature) {
  const int a = t.node(0, 0, 0), b = t.node(1, 0, 0);
  t.elem(10, 1, std::vector<int>(20, a));
  t.edge(0, 8, {a, b}, edge_bc({{T, T, F, T, T, T}, {0.5f, 0, 0.25f}}));
  t.edge(0, 9, {a, b}, -1);
  t.install();
  DistPress dp;
  gbl_fem_press_clear(&dp);
  EXPECT_EQ(gbl_fem_edge_press(0, &dp, 0), 1);
  EXPECT_EQ(dp.type, 1);
  EXPECT_EQ(dp.eflag, 1);
  EXPECT_EQ(dp.element, 0);
  EXPECT_EQ(dp.type_id, 8);
  EXPECT_EQ(dp.comp[0], 3);
  EXPECT_EQ(dp.comp[2], -1);
  EXPECT_EQ(dp.press[0][0], 0.5f);
  EXPECT_EQ(dp.press[1][0], 0.0f);
  gbl_fem_press_clear(&dp);
  EXPECT_EQ(gbl_fem_edge_press(1, &dp, 0), 0);
  // No model condition: no temperatures.
  std::vector<float> temps(2, -1.0f);
  EXPECT_EQ(gbl_fem_model_bc(0, 0, temps.data()), 0);
  EXPECT_EQ(temps[0], -1.0f);
}

// The boundary-condition-set blocks: none with one set; with two, one block
// per set holding the constrained and forced directions and the loaded
// faces (the last loaded traction component of each).
TEST_F(FemLoads, BoundaryConditionSetBlocks) {
  const int n = t.node(1, 0.5f, 0.5f);
  t.elem(10, 1, std::vector<int>(20, n));
  t.face(0, 2, {n, n, n, n}, cube.f[1], face_bc({{T, T, T, T, T, T}, {0, 2, -3}}));
  t.nodes[n].bc_num = vt_bc({{F, T, T, T, T, T}, {0.25f}});
  const int m = t.node(1, 1, 1);
  t.elem(10, 1, std::vector<int>(20, m));
  t.nodes[m].bc_num = vt_bc({{T, T, T, T, T, F}, {0, 0, 7}});
  t.install();
  auto blocks = [&] {
    const std::string path = dir.file("sets.txt");
    FILE* fp = std::fopen(path.c_str(), "w");
    EXPECT_NE(fp, nullptr);
    EXPECT_EQ(gbl_fem_write_bcgroup(fp), 1);
    std::fclose(fp);
    return kt::read_file(path);
  };
  int n_sets = 0;
  gas_GetNumBCSet(&n_sets);
  ASSERT_EQ(n_sets, 1);
  EXPECT_EQ(blocks(), "");

  gasBCSet set{};
  std::snprintf(set.name, sizeof set.name, "%s", "pull");
  int num = -1;
  gas_AddBCSet(&set, &num);
  int first_num = -1;
  gas_GetFirstBCSet(&first_num);
  gasBCSet first_set{};
  ASSERT_TRUE(gas_GetBCSet(first_num, &first_set));
  const std::string first(first_set.name);
  const std::string body = "D  0  0         0.25\nF  1  2            7\nP  0  2           -3\n";
  EXPECT_EQ(blocks(), "L  " + first + " \n" + body + "$L  " + first + " \nL  pull \n" + body +
                          "$L  pull \n");
}

// The neutral file of a unit cube meshed with one brick, tetrahedron or
// wedge, with a material, a constraint, a force, a surface traction and a
// node group, translated into an ANSYS deck and read back by the deck
// reader: the same coordinates, element kinds and corners, and the
// constraint, force, load and component records.
TEST_F(FemLoads, CubesThroughTheAnsysDeckAndBack) {
  using Point = std::array<double, 3>;
  struct Case {
    const char* what;
    int type;                 // FE element type code
    std::vector<Point> pts;   // the element's nodes, FE order
    int kind;                 // the deck reader's element kind
    int face;                 // local face loaded
    std::vector<int> face_nodes;
  };
  const Case cases[] = {
      {"brick", 9,
       {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}},
       8, 0, {0, 1, 5, 4}},
      {"tetrahedron", 18, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 4, 0, {0, 1, 2}},
      {"wedge", 12, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, 6, 0,
       {0, 1, 2}},
  };
  for (const Case& c : cases) {
    t.uninstall();
    t.nodes.clear();
    t.elems.clear();
    t.faces.clear();
    t.ngroups.clear();
    std::vector<int> ns;
    for (const Point& p : c.pts)
      ns.push_back(t.node(float(p[0]), float(p[1]), float(p[2])));
    t.elem(c.type, 1, ns);
    t.nodes[0].bc_num = vt_bc({{F, F, F, T, T, T}, {0, 0, 0}});
    t.nodes[ns.back()].bc_num = vt_bc({{T, T, T, T, T, T}, {0, 0, -10}});
    t.face(0, c.face, c.face_nodes, cube.f[0], face_bc({{T, T, T, T, T, T}, {0, 0, -3}}));
    t.node_group("BASE", {0, 1});
    t.install();

    const std::string base = dir.file(c.what);
    FILE* fp = std::fopen((base + ".fem").c_str(), "w");
    ASSERT_NE(fp, nullptr);
    ASSERT_EQ(gbl_write_femFmt(fp, c.what, 1, 0, nullptr, 0, nullptr), 1);
    std::fclose(fp);
    int r = -1;
    std::string out = kt::echoed([&] {
      r = ans_convert_fem_cdb(1, (base + ".fem").c_str(), 0, nullptr, 1, (base + ".cdb").c_str(),
                              0, -1);
    });
    ASSERT_EQ(r, 1) << c.what << out;
    const std::string deck = kt::read_file(base + ".cdb");
    EXPECT_NE(deck.find("D,       1,UX,               0, 0.0\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find(",FZ,             -10, 0.0\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("SFE,1,"), std::string::npos) << c.what << deck;
    EXPECT_NE(deck.find("MP, EX, 2, "), std::string::npos) << deck;

    FEMData data;
    char name[] = "BASE";
    char* names[] = {name};
    fp = std::fopen((base + ".cdb").c_str(), "r");
    ASSERT_NE(fp, nullptr);
    out = kt::echoed([&] {
      r = Trn_ReadAnsysCdb(fp, (base + ".cdb").c_str(), &data, 1, names, 0, nullptr,
                           (base + "_side").c_str());
    });
    std::fclose(fp);
    ASSERT_EQ(r, 1) << c.what << out << deck;
    ASSERT_EQ(data.num_node, static_cast<int>(c.pts.size())) << c.what;
    const NodeInfo* nodes = trn_nodes(&data);
    for (int i = 0; i < data.num_node; ++i) {
      ASSERT_EQ(nodes[i].node, i + 1) << c.what;
      EXPECT_NEAR(nodes[i].x, c.pts[i][0], 1e-6) << c.what << i;
      EXPECT_NEAR(nodes[i].y, c.pts[i][1], 1e-6) << c.what << i;
      EXPECT_NEAR(nodes[i].z, c.pts[i][2], 1e-6) << c.what << i;
    }
    ASSERT_EQ(data.num_elem, 1) << c.what;
    const ElemInfo& e = trn_elems(&data)[0];
    EXPECT_EQ(e.type, c.kind) << c.what;
    std::vector<Point> corners;
    for (int k = 0; k < e.ncnt; ++k)
      if (e.n[k] >= 0) corners.push_back({nodes[e.n[k]].x, nodes[e.n[k]].y, nodes[e.n[k]].z});
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    std::vector<Point> want = c.pts;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(corners, want) << c.what;
    EXPECT_EQ(data.num_cm, 2) << c.what;
    EXPECT_EQ(std::vector<int>(trn_cm(&data), trn_cm(&data) + data.num_cm), (std::vector<int>{0, 1}));
    for (const char* side : {"_disp_bc.mrp", "_force_bc.mrp", "_sfe.mrp"})
      EXPECT_EQ(::access((base + "_side" + side).c_str(), R_OK), 0) << c.what << side << out;
  }
}

}  // namespace
