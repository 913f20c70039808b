#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "domain.h"
#include "element.h"
#include "errors.h"
#include "field_dump.h"
#include "material_param.h"
#include "nodal_quantities.h"
#include "support/tmpdir.h"
#include "zam_testing.h"

namespace {

using zt::node;

class ZamResultFiles : public zt::FreshDomainTest {
protected:
  void finish() {
    int errors = 0;
    cd_finish_domain(errors);
    ASSERT_EQ(errors, 0);
  }
  void element(int e, std::vector<int> nodes, int side1, int side2) {
    cd_define_element(e, static_cast<int>(nodes.size()), nodes.data());
    cd_element_regions(e, side1, side2);
  }
  static void set(double* v, double x, double y, double z) {
    v[0] = x;
    v[1] = y;
    v[2] = z;
  }
  std::string path(const char* name) { return dir.path() + "/" + name; }
  std::string write_solution() {
    std::string name = path("s.l.zamout");
    EXPECT_EQ(cd_dump_solution_wrapper(name.c_str(), static_cast<int>(name.size())), 1);
    return kt::read_file(name);
  }
  std::string write_stress() {
    std::string name = path("s.l.con");
    EXPECT_EQ(cd_dump_nodal_stress_wrapper(name.c_str(), static_cast<int>(name.size())), 1);
    return kt::read_file(name);
  }
  kt::TempDir dir;
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::vector<double> numbers_of(const std::string& line) {
  std::vector<double> out;
  std::istringstream in(line);
  for (double v; in >> v;) out.push_back(v);
  return out;
}

// A triangle (element 2) and a quadrilateral (element 4); element 3 is
// defined but switched off.
TEST_F(ZamResultFiles, SolutionRecordsOfActiveElements) {
  cd_region_properties(1, 1000.0, 0.25);
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(3, 1, 1, 0);
  node(4, 0, 1, 0);
  element(2, {2, 3, 1}, 1, 0);
  element(3, {1, 2, 3}, 0, 1);
  element(4, {1, 2, 3, 4}, 1, 0);
  finish();
  field_int1.element_active[2] = 0;
  auto& u = field_real.element_u;
  auto& p = field_real.element_p;
  set(u[1][0], 12.5, -12.5, 0.0);
  set(u[1][1], 1e-20, 2.0, -3e-7);
  set(p[1][2], 0.0, 0.0, 1e-20);  // nonzero length, every component tiny
  set(p[1][0], 1.0, 123456789.0, -0.00099999996);
  set(u[3][3], 0.0, 0.0, 1.0);
  set(u[2][0], 7.0, 7.0, 7.0);  // the inactive element writes nothing
  std::string expected =
      " UES     2  3\n"
      "   0.1250000E+02 -0.1250000E+02  0.0000000E+00\n"
      "   0.0000000E+00  0.2000000E+01 -0.3000000E-06\n"
      " 0 0 0\n"
      " PES     2  3\n"
      "   0.1000000E+01  0.1234568E+09 -0.1000000E-02\n"
      " 0 0 0\n"
      "   0.0000000E+00  0.0000000E+00  0.0000000E+00\n"
      " UES     4  4\n"
      " 0 0 0\n"
      " 0 0 0\n"
      " 0 0 0\n"
      "   0.0000000E+00  0.0000000E+00  0.1000000E+01\n"
      " PES     4  4\n"
      " 0 0 0\n"
      " 0 0 0\n"
      " 0 0 0\n"
      " 0 0 0\n";
  EXPECT_EQ(write_solution(), expected);
  // tiny components are cleared in the domain too, the others stay
  EXPECT_EQ(u[1][1][0], 0.0);
  EXPECT_EQ(u[1][1][2], -3e-7);
  EXPECT_EQ(p[1][2][2], 0.0);
}

TEST_F(ZamResultFiles, SolutionReadsBackToWrittenPrecision) {
  cd_region_properties(1, 1000.0, 0.25);
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(3, 1, 1, 0);
  node(4, 0, 1, 0);
  element(1, {1, 2, 3, 4}, 1, 0);
  element(2, {1, 3, 4}, 1, 0);
  finish();
  std::vector<double> written;
  for (int e = 0; e < 2; ++e)
    for (int k = 0; k < 4; ++k)
      for (int c = 0; c < 3; ++c) {
        field_real.element_u[e][k][c] = std::sin(1.0 + e + 3 * k + c) * std::pow(10.0, c - k);
        field_real.element_p[e][k][c] = -std::cos(2.0 + e + k + c) * 1e3;
      }
  std::string name = path("s.l.zamout");
  ASSERT_EQ(cd_dump_solution_wrapper(name.c_str(), static_cast<int>(name.size())), 1);
  double before_u[2][8][3], before_p[2][8][3];
  std::memcpy(before_u, field_real.element_u, sizeof before_u);
  std::memcpy(before_p, field_real.element_p, sizeof before_p);
  std::memset(field_real.element_u, 0, sizeof before_u);
  std::memset(field_real.element_p, 0, sizeof before_p);
  ASSERT_EQ(read_dts(name.c_str()), 1);
  EXPECT_EQ(error_counts.error_count, 0);
  for (int e = 0; e < 2; ++e)
    for (int k = 0; k < 4; ++k)
      for (int c = 0; c < 3; ++c) {
        double a = before_u[e][k][c], b = before_p[e][k][c];
        if (e == 1 && k == 3) a = b = 0.0;  // the triangle has three slots
        EXPECT_NEAR(field_real.element_u[e][k][c], a, 5e-7 * std::fabs(a));
        EXPECT_NEAR(field_real.element_p[e][k][c], b, 5e-7 * std::fabs(b));
      }
}

TEST_F(ZamResultFiles, SolutionReaderFaults) {
  cd_region_properties(1, 1000.0, 0.25);
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(3, 1, 1, 0);
  element(1, {1, 2, 3}, 1, 0);
  finish();
  struct Case {
    const char* name;
    const char* text;
    int result;
    int errors;
    double u0;  // x displacement of slot 1 afterwards
  } cases[] = {
      {"good", " UES     1  1\n 1.5 0 0\n", 1, 0, 1.5},
      {"zero line", " UES     1  1\n 0 0 0\n", 1, 0, 0.0},
      {"stops at a line that is no header", " UES     1  1\n 2 0 0\nend\n UES     1  1\n 3 0 0\n",
       1, 0, 2.0},
      {"wrong keyword: one error per line, nothing stored", " XES     1  2\n 4 0 0\n 5 0 0\n", 1,
       2, -1.0},
      {"element out of range counted", " UES     9  1\n 4 0 0\n", 1, 1, -1.0},
      {"file ends inside a record", " UES     1  2\n 6 0 0\n", 0, 0, 6.0},
      {"vector line that does not read", " UES     1  1\n 6 x 0\n", 0, 0, -1.0},
      {"node count beyond the slots", " UES     1 12\n", 0, 0, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    error_counts.error_count = 0;
    field_real.element_u[0][0][0] = -1.0;
    std::string name = path("r.zamout");
    FILE* f = std::fopen(name.c_str(), "w");
    std::fputs(c.text, f);
    std::fclose(f);
    EXPECT_EQ(read_dts(name.c_str()), c.result);
    EXPECT_EQ(error_counts.error_count, c.errors);
    EXPECT_EQ(field_real.element_u[0][0][0], c.u0);
  }
  EXPECT_EQ(read_dts(path("missing.zamout").c_str()), 0);
}

// Uniaxial stress sigma_zz = 10 in every element of a box corner: the
// displacement field u = (-nu s x / E, -nu s y / E, s z / E) and the
// tractions sigma n on each element.
TEST_F(ZamResultFiles, StressFileLayoutAndNodeOrder) {
  const double E = 1000.0, nu = 0.25, s = 10.0;
  cd_region_properties(1, E, nu);
  // z = 1 face as a T3 and an 8-node quadrilateral on x = 0 (normal -x)
  node(1, 0, 0, 1);
  node(2, 2, 0, 1);
  node(3, 0, 3, 1);
  node(11, 0, 0, 0);
  node(12, 0, 0, 2);
  node(13, 0, 2, 2);
  node(14, 0, 2, 0);
  node(15, 0, 0, 1);
  node(16, 0, 1, 2);
  node(17, 0, 2, 1);
  node(18, 0, 1, 0);
  element(1, {2, 3, 1}, 1, 0);
  element(3, {11, 12, 13, 14, 15, 16, 17, 18}, 1, 0);
  finish();
  auto fill = [&](int e, const double* normal) {
    for (int k = 0; k < field_int1.element_node_count[e - 1]; ++k) {
      const double* x = field_real.node_xyz[field_int1.element_nodes[e - 1][k] - 1];
      set(field_real.element_u[e - 1][k], -nu * s * x[0] / E, -nu * s * x[1] / E, s * x[2] / E);
      set(field_real.element_p[e - 1][k], 0.0, 0.0, s * normal[2]);
    }
  };
  double up[3] = {0, 0, 1}, west[3] = {-1, 0, 0};
  fill(1, up);
  fill(3, west);
  std::vector<std::string> lines = lines_of(write_stress());
  ASSERT_EQ(lines.size(), 1u + 1u + 2u * 3u + 1u + 2u * 8u);
  EXPECT_EQ(lines[0], "   2   2   2   9   1   2   3");
  EXPECT_EQ(lines[1], "   1 3");
  // triangle 2 3 1 written in the order of slots 1 3 2
  EXPECT_EQ(lines[2], "   0.200000E+01  0.000000E+00  0.100000E+01");
  EXPECT_EQ(lines[4], "   0.000000E+00  0.000000E+00  0.100000E+01");
  EXPECT_EQ(lines[6], "   0.000000E+00  0.300000E+01  0.100000E+01");
  EXPECT_EQ(lines[8], "   3 8");
  const int q8_order[8] = {1, 8, 4, 7, 3, 6, 2, 5};
  const int q8_nodes[8] = {11, 12, 13, 14, 15, 16, 17, 18};
  for (int i = 0; i < 8; ++i) {
    const double* x = field_real.node_xyz[q8_nodes[q8_order[i] - 1] - 1];
    EXPECT_EQ(numbers_of(lines[9 + 2 * i]), (std::vector<double>{x[0], x[1], x[2]})) << i;
  }
  for (size_t i = 2; i < lines.size(); i += 2) {
    if (i == 8) i = 9;
    ASSERT_EQ(lines[i].size(), 1u + 3u * 14u);
    ASSERT_EQ(lines[i + 1].size(), 3u + 6u * 14u);
    EXPECT_EQ(lines[i + 1].substr(0, 3), "   ");
    std::vector<double> stress = numbers_of(lines[i + 1]);
    ASSERT_EQ(stress.size(), 6u);
    for (int c = 0; c < 6; ++c) EXPECT_NEAR(stress[c], c == 2 ? s : 0.0, 1e-9) << lines[i + 1];
  }
}

// Each element's stress comes from its own material, whatever region was
// installed last and whichever side of the element holds the material.
TEST_F(ZamResultFiles, StressesUseTheElementsOwnRegion) {
  cd_region_properties(1, 1000.0, 0.25);
  cd_region_properties(2, 3000.0, 0.25);
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(3, 1, 1, 0);
  node(4, 0, 1, 0);
  node(5, 0, 0, 5);
  node(6, 1, 0, 5);
  node(7, 1, 1, 5);
  node(8, 0, 1, 5);
  element(1, {1, 2, 3, 4}, 0, 2);  // material on side 2
  element(2, {5, 6, 7, 8}, 1, 0);
  finish();
  cd_choose_region(2);  // installed last, not the one of element 2
  const double strain = 0.01;  // u_x = strain x, free surfaces: plane stress
  for (int e = 0; e < 2; ++e)
    for (int k = 0; k < 4; ++k) {
      double x = field_real.node_xyz[field_int1.element_nodes[e][k] - 1][0];
      set(field_real.element_u[e][k], strain * x, 0.0, 0.0);
    }
  cd_choose_region(1);
  std::vector<std::string> lines = lines_of(write_stress());
  ASSERT_EQ(lines.size(), 1u + 2u * (1u + 8u));
  EXPECT_EQ(error_counts.error_count, 0);
  // sigma_xx = E strain / (1 - nu^2): element 1 of region 2, element 2 of region 1
  std::vector<double> first = numbers_of(lines[3]), second = numbers_of(lines[12]);
  ASSERT_EQ(first.size(), 6u);
  ASSERT_EQ(second.size(), 6u);
  EXPECT_NEAR(first[0], 3000.0 * strain / (1 - 0.0625), 1e-4);
  EXPECT_NEAR(second[0], 1000.0 * strain / (1 - 0.0625), 1e-4);
}

}  // namespace

namespace {

// Quarter-point elements along a crack front (mid-side nodes of the edges
// leaving the front a quarter of the way from it): the mapping has no
// normal at the front, where the stress itself is singular. A uniform
// strain is reproduced exactly by any element, so every node, those on the
// front included, gets its stress, finite and without warnings.
TEST_F(ZamResultFiles, QuarterPointElementsAtAFrontGetFiniteStresses) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> xyz;
    std::vector<int> front;  // the nodes on the front
  };
  const std::vector<Case> cases = {
      // the front along corners 2 and 3
      {"T6 edge", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1.5, 0, 0}, {1, 1, 0}, {0, 1.5, 0}}, {2, 3, 5}},
      // the same with the front's mid-side node a rounding off its chord,
      // as a six-digit model file leaves it
      {"T6 edge rounded",
       {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1.5, 0, 0}, {1.000001, 1.000001, 0}, {0, 1.5, 0}},
       {2, 3, 5}},
      // only corner 1 on the front
      {"T6 corner", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0.5, 0, 0}, {1, 1, 0}, {0, 0.5, 0}}, {1}},
      // the front along corners 1 and 2
      {"Q8 edge",
       {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 0, 0}, {2, 0.5, 0}, {1, 2, 0}, {0, 0.5, 0}},
       {1, 2, 5}},
  };
  const double E = 1000.0, nu = 0.25, strain = 0.01;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zt::fresh_domain();
    cd_region_properties(1, E, nu);
    const std::vector<std::vector<double>>& xyz = c.xyz;
    std::vector<int> nodes;
    for (size_t k = 0; k < xyz.size(); ++k) {
      node(static_cast<int>(k + 1), xyz[k][0], xyz[k][1], xyz[k][2]);
      nodes.push_back(static_cast<int>(k + 1));
    }
    element(1, nodes, 1, 0);
    finish();
    cd_choose_element(1);
    for (int k = 1; k <= static_cast<int>(xyz.size()); ++k) {
      double uv[2];
      ce_uv_of_node(k, uv);
      const bool on_front = std::find(c.front.begin(), c.front.end(), k) != c.front.end();
      EXPECT_EQ(ce_uv_is_regular(uv), !on_front) << "node " << k;
    }
    for (size_t k = 0; k < xyz.size(); ++k)
      set(field_real.element_u[0][k], strain * xyz[k][0], 0.0, 0.0);
    // the set-up's listing goes; failure reports of an earlier case stay
    const std::string before = printed();
    if (HasFailure()) std::fputs(before.c_str(), stderr);
    const std::vector<std::string> lines = lines_of(write_stress());
    const std::string out = printed();
    EXPECT_FALSE(zt::has(out, "Warning")) << out;
    ASSERT_EQ(lines.size(), 2u + 2u * xyz.size());
    // plane stress in the face: sigma_xx = E strain / (1 - nu^2), sigma_yy =
    // nu sigma_xx, written to 6 digits
    const double sxx = E * strain / (1 - nu * nu);
    const std::vector<double> want = {sxx, nu * sxx, 0, 0, 0, 0};
    for (size_t i = 0; i < xyz.size(); ++i) {
      const std::vector<double> stress = numbers_of(lines[3 + 2 * i]);
      ASSERT_EQ(stress.size(), 6u) << lines[3 + 2 * i];
      for (int k = 0; k < 6; ++k) EXPECT_NEAR(stress[k], want[k], 1e-5 * sxx) << lines[3 + 2 * i];
    }
    EXPECT_EQ(error_counts.error_count, 0);
  }
}

}  // namespace
