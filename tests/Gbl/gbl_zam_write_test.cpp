// The solver command file written from the analysis model: record layout,
// materials, element node orders, sides and boundary-condition codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam.h"
#include "Gbl/gbl_zam_testing.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Ugn/ugn_filebox.h"
#include "support/ait_models.h"
#include "support/tmpdir.h"

namespace {

using ZamWrite = kt::AitTest;
using kzam::Record;

// The tests load a small model, let kzam::write_zam turn it into text and decode the records back
// into numbers. The decoders take record texts and know nothing of the model, so most checks find
// an element by the written coordinates of its nodes and not by an assumed number. Material and
// conditions must be set between loading and writing. The last two tests go through the file box
// instead, with its answer prepared beforehand. A test that loads several models resets the
// program between them.
std::vector<int> ints(const std::string& s) {
  std::istringstream in(s);
  std::vector<int> v;
  int x;
  while (in >> x) v.push_back(x);
  return v;
}

// One "cd_simple_bc" record.
struct Bc {
  // pos counts from 1 within the element's written node list, so the node is nodes[pos - 1]. axis
  // runs from 1 to 3.
  int elem, pos, axis;
  char code;
  double value;
};

// Reads the fields in their written order. The code is read as a single character after the
// blanks, so it compares with '4' and not with the number 4.
std::vector<Bc> bcs(const std::vector<Record>& recs) {
  std::vector<Bc> out;
  for (const auto& r : kzam::with_key(recs, "cd_simple_bc")) {
    Bc b{};
    std::istringstream in(r.values);
    in >> b.elem >> b.pos >> b.axis >> b.code >> b.value;
    out.push_back(b);
  }
  return out;
}

// The written node list of each element (element number -> nodes).
std::map<int, std::vector<int>> elements(const std::vector<Record>& recs) {
  std::map<int, std::vector<int>> out;
  for (const auto& r : kzam::with_key(recs, "cd_define_element")) {
    std::vector<int> v = ints(r.values);
    // The first field is the element number and the second is skipped; the node numbers follow.
    out[v[0]] = std::vector<int>(v.begin() + 2, v.end());
  }
  return out;
}

// Keeps the coordinates as floats, so that tests can compare the plain values 0 and 1 exactly.
std::map<int, std::vector<float>> node_coords(const std::vector<Record>& recs) {
  std::map<int, std::vector<float>> out;
  for (const auto& r : kzam::with_key(recs, "cd_define_node")) {
    std::istringstream in(r.values);
    int id;
    float x, y, z;
    in >> id >> x >> y >> z;
    out[id] = {x, y, z};
  }
  return out;
}

TEST_F(ZamWrite, CubeOfOneMaterial) {
  ASSERT_TRUE(kt::ait_read_cube());
  kzam::set_material(0, 200000.0f, 0.3f);
  for (int order : {0, 1}) {
    int rc = -1;
    const std::string text = kzam::write_zam(order, &rc);
    ASSERT_EQ(rc, 1);
    // rfind with position 0 matches only at the start of the text. The region record holds region
    // number 1, then E and nu.
    EXPECT_EQ(text.rfind("cd_clear_domain\n 0\ncd_region_properties\n 1 200000 0.3\n", 0), 0u)
        << text.substr(0, 80);
    // The keyword and its newline are 17 characters, so this compares the very end of the text.
    EXPECT_EQ(text.substr(text.size() - 17), "cd_finish_domain\n");
    const auto recs = kzam::records(text);
    // The model neither rotates nor has a density, so the records for these are left out and not
    // written as zeros.
    EXPECT_TRUE(kzam::with_key(recs, "cd_define_omega").empty());
    EXPECT_TRUE(kzam::with_key(recs, "cd_region_rho").empty());
    EXPECT_EQ(kzam::with_key(recs, "cd_define_node").size(), order ? 20u : 8u);
    const auto els = elements(recs);
    ASSERT_EQ(els.size(), 6u);
    int id = 0;
    // The map runs in rising order, so comparing with a counter shows that the elements are
    // numbered 1 to 6 without gaps.
    for (const auto& [num, nodes] : els) {
      EXPECT_EQ(num, ++id);
      EXPECT_EQ(nodes.size(), order ? 8u : 4u);
    }
    // A free cube: code 4 and 0 on every axis of every element node.
    const auto b = bcs(recs);
    // Six elements times 8 nodes times 3 axes make 144, and with 4 nodes 72.
    EXPECT_EQ(b.size(), order ? 144u : 72u);
    for (const Bc& x : b) {
      EXPECT_EQ(x.code, '4');
      EXPECT_EQ(x.value, 0.0);
    }
    // Each element: its regions record follows its element record.
    for (size_t i = 0; i + 1 < recs.size(); ++i) {
      if (recs[i].key == "cd_define_element") {
        EXPECT_EQ(recs[i + 1].key, "cd_element_regions");
      }
    }
  }
}

// The written corner order of every element of a closed cube gives a
// normal pointing out of the side-1 region (the material) whatever the
// winding of the geometry file.
TEST_F(ZamWrite, SidesFollowTheWrittenNormal) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "outward");
    ASSERT_TRUE(kt::ait_read_geom(kzam::geometry(kzam::box_faces(0, 1, false, false), reversed)));
    kzam::set_material(0, 1000.0f, 0.25f);
    int rc = -1;
    const auto recs = kzam::records(kzam::write_zam(0, &rc));
    ASSERT_EQ(rc, 1);
    const auto xyz = node_coords(recs);
    const auto els = elements(recs);
    const auto regs = kzam::with_key(recs, "cd_element_regions");
    ASSERT_EQ(regs.size(), els.size());
    for (const auto& r : regs) {
      const std::vector<int> v = ints(r.values);
      const std::vector<int>& nodes = els.at(v[0]);
      // Newell normal against the direction from the centre of the cube.
      double n[3] = {0, 0, 0}, c[3] = {0, 0, 0};
      // Sums over the four sides of the element, the last joining corner 4 to corner 1, while c
      // gathers the centre of the corners. The top face taken counter-clockwise gives n = (0, 0,
      // 2), twice its area along z.
      for (size_t i = 0; i < 4; ++i) {
        const auto& a = xyz.at(nodes[i]);
        const auto& b = xyz.at(nodes[(i + 1) % 4]);
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
        for (int k = 0; k < 3; ++k) c[k] += a[k] / 4;
      }
      // The sign tells whether the written normal points away from the centre of the cube at (0.5,
      // 0.5, 0.5). For the top face it is 2 * (1 - 0.5) = 1, so the record must name region 1
      // first and the outside, 0, second; a normal pointing inwards swaps them.
      const double out = n[0] * (c[0] - 0.5) + n[1] * (c[1] - 0.5) + n[2] * (c[2] - 0.5);
      if (out > 0)
        EXPECT_EQ(std::make_pair(v[1], v[2]), std::make_pair(1, 0)) << r.values;
      else
        EXPECT_EQ(std::make_pair(v[1], v[2]), std::make_pair(0, 1)) << r.values;
    }
    // Clears the loaded cube so that the next pass starts from an empty model.
    gbl_kalvreset();
  }
}

TEST_F(ZamWrite, SixNodeTrianglesCornersFirstConditionsClockwise) {
  // A tetrahedron of four plane triangles, written quadratic.
  const std::string tet =
      "0.001\nb 1\n3\n0 0 0\n0 1 0\n1 0 0\nf 1\n3\n0 0 0\n1 0 0\n0 0 1\n"
      "l 1\n3\n0 0 0\n0 0 1\n0 1 0\nd 1\n3\n1 0 0\n0 1 0\n0 0 1\nEND -1\n";
  ASSERT_TRUE(kt::ait_read_geom(tet));
  kzam::set_material(0, 1000.0f, 0.25f);
  int rc = -1;
  const auto recs = kzam::records(kzam::write_zam(1, &rc));
  ASSERT_EQ(rc, 1);
  const auto els = elements(recs);
  ASSERT_EQ(els.size(), 4u);
  for (const auto& [num, nodes] : els) {
    int n = 0, conn[20];
    ASSERT_EQ(AitGetConnectivity(num, &n, conn), 1);
    ASSERT_EQ(n, 6);
    // Connectivity 11 12 13 14 15 16 is written 11 13 15 12 14 16.
    EXPECT_EQ(nodes, (std::vector<int>{conn[0], conn[2], conn[4], conn[1], conn[3], conn[5]}));
    std::vector<int> positions;
    // Taking one axis leaves one record per node, in the order in which they were written.
    for (const Bc& b : bcs(recs))
      if (b.elem == num && b.axis == 1) positions.push_back(b.pos);
    // In the written list, position 4 lies between corners 1 and 2, 5 between 2 and 3, and 6
    // between 3 and 1. The sequence 1 6 3 5 2 4 therefore goes round the edge of the triangle
    // against the order of its corners.
    EXPECT_EQ(positions, (std::vector<int>{1, 6, 3, 5, 2, 4}));
  }
}

TEST_F(ZamWrite, SymmetryPlaneAndTraction) {
  ASSERT_TRUE(kt::ait_read_cube());
  kzam::set_material(0, 1000.0f, 0.25f);
  // Holds z = 0 and pulls x = 1. The two faces meet in an edge whose nodes carry both conditions,
  // which is what the codes below depend on.
  kzam::symmetry_plane(kzam::geo_face_in_plane(2, 0.0f));
  kzam::face_traction(kzam::geo_face_in_plane(0, 1.0f), 7.0f, 0.0f, 0.0f);
  int rc = -1;
  const auto recs = kzam::records(kzam::write_zam(0, &rc));
  ASSERT_EQ(rc, 1);
  const auto xyz = node_coords(recs);
  const auto els = elements(recs);
  int symmetric = 0, loaded = 0;
  for (const auto& [num, nodes] : els) {
    // An element counts as lying in a plane only when all its nodes do; the neighbours share just
    // an edge with it.
    bool in_z0 = true, in_x1 = true;
    for (int n : nodes) {
      in_z0 = in_z0 && xyz.at(n)[2] == 0.0f;
      in_x1 = in_x1 && xyz.at(n)[0] == 1.0f;
    }
    for (const Bc& b : bcs(recs)) {
      if (b.elem != num) continue;
      if (in_z0) {
        ++symmetric;
        // Axis 1 carries the held normal, code 8, and the other two stay free with code 4 and
        // value 0.
        EXPECT_EQ(b.code, b.axis == 1 ? '8' : '4') << b.pos << " " << b.axis;
        EXPECT_EQ(b.value, 0.0);
      }
      if (in_x1 && b.axis == 1) {
        ++loaded;
        // The traction along x acting on the material, as sigma.n along
        // the written normal; kept (code 5) at the nodes the symmetry
        // plane also holds.
        const int node = els.at(num)[b.pos - 1];
        EXPECT_EQ(b.code, xyz.at(node)[2] == 0.0f ? '5' : '4');
        // Only the size is compared, since the sign depends on the direction of the written
        // normal.
        EXPECT_EQ(std::abs(b.value), 7.0);
      }
    }
  }
  // One element with 4 nodes and 3 axes gives 12 records. The loaded face is counted on axis 1
  // alone, so it gives 4, two of them at the nodes shared with z = 0.
  EXPECT_EQ(symmetric, 12);
  EXPECT_EQ(loaded, 4);
}

TEST_F(ZamWrite, PrescribedEdgeAtARightAngle) {
  ASSERT_TRUE(kt::ait_read_cube());
  kzam::set_material(0, 1000.0f, 0.25f);
  const float a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
  Edge* edge = kzam::geo_edge_between(a, b);
  ASSERT_NE(edge, nullptr);
  // Only the third component is prescribed, at 0.5; the other five are zero loads. The condition
  // uses global axes, so the displacement is along z.
  const int force[6] = {1, 1, 0, 1, 1, 1};
  const float values[6] = {0, 0, 0.5f, 0, 0, 0};
  kzam::edge_condition(edge, force, values, 0);
  int rc = -1;
  const auto recs = kzam::records(kzam::write_zam(0, &rc));
  ASSERT_EQ(rc, 1);
  const auto xyz = node_coords(recs);
  const auto els = elements(recs);
  // The two elements along the edge: y = 0 and z = 0.
  std::vector<int> along;
  for (const auto& [num, nodes] : els) {
    int on_edge = 0;
    for (int n : nodes) on_edge += xyz.at(n)[1] == 0.0f && xyz.at(n)[2] == 0.0f;
    // A four-node element with two nodes on the line has the edge as one of its sides. An element
    // that only touches one end of the edge counts 1 and is left out.
    if (on_edge == 2) along.push_back(num);
  }
  ASSERT_EQ(along.size(), 2u);
  std::map<int, std::vector<std::pair<char, double>>> codes;  // element -> z codes at edge nodes
  for (const Bc& x : bcs(recs)) {
    const int node = els.at(x.elem)[x.pos - 1];
    // Keeps the z records at the nodes of the edge; the other nodes of the two elements do not
    // matter here.
    if (x.axis != 3 || xyz.at(node)[1] != 0.0f || xyz.at(node)[2] != 0.0f) continue;
    codes[x.elem].push_back({x.code, x.value});
  }
  // The elements were gathered in rising number, so the lower one carries the prescribed value,
  // code 3 with 0.5, at both nodes. The other one gets code 5 with 0 at the same nodes, so the
  // displacement is written only once per node.
  EXPECT_EQ(codes[along[0]], (std::vector<std::pair<char, double>>{{'3', 0.5}, {'3', 0.5}}));
  EXPECT_EQ(codes[along[1]], (std::vector<std::pair<char, double>>{{'5', 0.0}, {'5', 0.0}}));
}

TEST_F(ZamWrite, RotatingTwoRegionsAndTheirInterface) {
  ASSERT_TRUE(kt::ait_read_geom(kzam::two_cubes_text()));
  ASSERT_EQ(kzam::geo_regions().size(), 2u);
  kzam::set_material(0, 1000.0f, 0.25f, 7.5f);
  int bc_num = -1;
  // The condition is created first for its number, then filled, and at the end attached to the
  // geometry model.
  gas_NewModelBCs("spin", &bc_num);
  gasModelBCs spin{};
  spin.model_bc = 1;
  spin.rotation[2] = 3.0f;
  spin.mrp_num = -1;
  gas_SetModelBCs(bc_num, 0, &spin);
  // The geometry model has to be current while its pointer is fetched. The pointer is used after
  // the pop, when the earlier model is current again.
  redPushModel();
  red_setmodel(GEO_MODEL);
  Model* geo = nullptr;
  red_getcurrmodel(&geo);
  redPopModel();
  sas_geo_model(ADD_BC, sas_w(geo->a_ptr), bc_num);
  int rc = -1;
  const std::string text = kzam::write_zam(0, &rc);
  ASSERT_EQ(rc, 1);
  // Fixes the order of the opening records: rotation first, then for each region its density
  // followed by its elastic constants, and only then the nodes.
  EXPECT_NE(text.find("cd_clear_domain\n 0\ncd_define_omega\n 0 0 3\ncd_region_rho\n 1 7.5\n"
                      "cd_region_properties\n 1 1000 0.25\ncd_region_rho\n 2 7.5\n"
                      "cd_region_properties\n 2 1000 0.25\ncd_define_node"),
            std::string::npos)
      << text.substr(0, 300);
  const auto recs = kzam::records(text);
  EXPECT_EQ(kzam::with_key(recs, "cd_define_omega").size(), 1u);
  int interfaces = 0;
  for (const auto& r : kzam::with_key(recs, "cd_element_regions")) {
    const std::vector<int> v = ints(r.values);
    // A zero on either side means that the element borders the outside. What remains lies between
    // the two regions.
    if (v[1] == 0 || v[2] == 0) continue;
    ++interfaces;
    EXPECT_EQ(std::min(v[1], v[2]), 1);
    EXPECT_EQ(std::max(v[1], v[2]), 2);
    // An element between two regions gets no boundary conditions, as neither of its sides is free.
    for (const Bc& b : bcs(recs)) EXPECT_NE(b.elem, v[0]);
  }
  EXPECT_EQ(interfaces, 1);
  // Ten boundary elements, five from each cube, with 4 nodes and 3 axes each.
  EXPECT_EQ(bcs(recs).size(), 10u * 12u);
}

TEST_F(ZamWrite, MaterialKinds) {
  struct Case {
    int kind;
    const char* key;
  };
  // Kinds 0 and 1 share the isotropic record, 2 and 3 the orthotropic one.
  for (const Case& c : {Case{0, "cd_region_properties"}, Case{1, "cd_region_properties"},
                        Case{2, "cd_orthotropic_properties"},
                        Case{3, "cd_orthotropic_properties"}}) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(kt::ait_read_cube());
    kzam::set_material(c.kind, 1000.0f, 0.25f);
    int rc = -1;
    const auto recs = kzam::records(kzam::write_zam(0, &rc));
    ASSERT_EQ(rc, 1);
    ASSERT_EQ(kzam::with_key(recs, c.key).size(), 1u);
    if (c.kind >= 2) {
      // S11 S22 S33 S12 S23 S13, then S44 S55 S66 and three angles.
      std::istringstream in(kzam::with_key(recs, c.key)[0].values);
      // The region number, nine compliances and three angles make 13 values.
      double v[13];
      for (double& x : v) in >> x;
      EXPECT_EQ(v[0], 1);
      // With E = 1000, nu = 0.25 and so G = 400, the compliances are 1 / E = 0.001, -nu / E =
      // -0.00025 and 1 / G = 0.0025. The angles are zero.
      EXPECT_DOUBLE_EQ(v[1], 1e-3);
      EXPECT_DOUBLE_EQ(v[4], -2.5e-4);
      EXPECT_DOUBLE_EQ(v[7], 1.0 / 400);
      EXPECT_EQ(v[10], 0.0);
    }
    gbl_kalvreset();
  }
}

TEST_F(ZamWrite, StreamErrorsAndChoices) {
  ASSERT_TRUE(kt::ait_read_cube());
  kzam::set_material(0, 1000.0f, 0.25f);
  // A stream whose writes fail.
  FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  ZAM_cd_set_file(full);
  EXPECT_EQ(gbl_writezam(0), 0);
  ZAM_cd_set_file(nullptr);
  std::fclose(full);
  // Cancel writes nothing and asks for no file.
  EXPECT_EQ(gbl_output_zam(2), 1);
  // Without a stream nothing is written, and the records write nothing.
  const float xyz[3] = {1, 2, 3};
  // There is nothing to compare here; the call only has to return without a stream to write to.
  ZAM_cd_define_node(1, xyz);
  gbl_kalvreset();
  EXPECT_EQ(gbl_output_zam(0), 0);  // empty database
}

TEST_F(ZamWrite, WriteCommandThroughTheFileBox) {
  ASSERT_TRUE(kt::ait_read_cube());
  // Marks the database as not empty, because gbl_output_zam answers 0 on an empty one.
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  kzam::set_material(0, 1000.0f, 0.25f);
  kt::TempDir dir;
  int rc = -1;
  // The text written to memory serves as the reference. The command below uses the same order, 1,
  // and must put exactly this into its file.
  const std::string expect = kzam::write_zam(1, &rc);
  ASSERT_EQ(rc, 1);
  // The box returns a name without an extension, and the file then appears as plate.zam.
  UgnSetFileBoxName(dir.file("plate").c_str());
  EXPECT_EQ(gbl_output_zam(1), 1);
  EXPECT_EQ(kt::read_file(dir.file("plate.zam")), expect);
  // Cancelled box, and a file that cannot be made.
  UgnSetFileBoxName(nullptr);
  // A null name stands for a cancelled box, which gives 0 like a failed write.
  EXPECT_EQ(gbl_output_zam(0), 0);
  UgnSetFileBoxName(dir.file("no/such/dir/plate").c_str());
  EXPECT_EQ(gbl_output_zam(0), 0);
}

TEST_F(ZamWrite, ReadCommandThroughTheFileBox) {
  ASSERT_TRUE(kt::ait_read_cube());
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  kzam::set_material(0, 1000.0f, 0.25f);
  int rc = -1;
  kzam::write_zam(0, &rc);
  kt::TempDir dir;
  std::string text;
  // Builds results for the six linear elements of the cube: a header with the element number and 4
  // nodes, then three values for each node.
  for (int e = 1; e <= 6; ++e)
    text += " UES " + std::to_string(e) + " 4\n0 0 1\n0 0 1\n0 0 1\n0 0 1\n";
  const std::string path = dir.write("r.l.zamout", text);
  // Starts from 5 so that the -1 after the cancelled box is seen to be a change.
  int t = 5;
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&t), 0);
  UgnSetFileBoxName(nullptr);
  EXPECT_EQ(gbl_input_zam(), 0);
  gbl_kalvcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&t), 0);
  EXPECT_EQ(t, -1);
  UgnSetFileBoxName(path.c_str());
  // Captures what the reader prints only to keep it out of the test log; the text is not checked.
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_input_zam(), 1);
  testing::internal::GetCapturedStdout();
  gbl_kalvcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&t), 0);
  EXPECT_EQ(t, 0);
  // Announces 5 nodes for element 1, which has 4, and gives no values. The read must fail and take
  // the analysis type from the 0 of the good read back to -1.
  dir.write("bad.l.zamout", " UES 1 5\n");
  UgnSetFileBoxName(dir.file("bad.l.zamout").c_str());
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_input_zam(), 0);
  testing::internal::GetCapturedStdout();
  gbl_kalvcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&t), 0);
  EXPECT_EQ(t, -1);
}

}  // namespace
