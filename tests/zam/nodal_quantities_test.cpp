/*
 * Builds small element models by hand, gives them nodal displacements, tractions, potentials and
 * fluxes, and compares the stresses, averages, reports and kernel sums made from them with values
 * worked out independently. The tests define nodes, then elements, then call finish(), and set
 * nodal values after that. Values belong to a slot of an element, not to a node, so a node shared
 * by several elements can carry a different value on each. The cd_ routines count elements and
 * slots from 1, while the field arrays read directly count from 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "domain.h"
#include "element.h"
#include "errors.h"
#include "material_param.h"
#include "nodal_quantities.h"
#include "zam_testing.h"

namespace {

using zt::node;

class ZamNodal : public zt::FreshDomainTest {
protected:
  // The trailing printed() drops what the set-up wrote, so a later printed() returns just the text
  // of the routine under test. The error count from cd_finish_domain is not examined here.
  void finish() {
    int errors = 0;
    cd_finish_domain(errors);
    printed();
  }
  void element(int e, std::vector<int> nodes) {
    cd_define_element(e, static_cast<int>(nodes.size()), nodes.data());
  }
  // A failed ASSERT_EQ leaves this helper but not the test that called it, which goes on with the
  // slot as it was.
  void set_u(int e, int slot, double x, double y, double z) {
    double u[3] = {x, y, z};
    ASSERT_EQ(cd_define_displacement(e, slot, u), 1);
  }
};

// Hooke's law: stress of the displacement gradient g (g[i][l] = du_i/dx_l).
void hooke(double E, double nu, const double g[3][3], double s[3][3]) {
  // For E = 1000 and nu = 0.25 both mu and lam are 400. nu must stay below 0.5, where the divisor
  // of lam becomes zero.
  double mu = E / (2 * (1 + nu)), lam = 2 * mu * nu / (1 - 2 * nu);
  double tr = g[0][0] + g[1][1] + g[2][2];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) s[i][j] = mu * (g[i][j] + g[j][i]) + (i == j ? lam * tr : 0.0);
}

struct ShapeCase {
  const char* name;
  std::vector<std::vector<double>> points;
  std::vector<int> nodes;  // local order, numbers into points (1-based)
};

// Flat and curved elements of every family: a tilted flat Q4 and T3, a Q8
// on a cylinder of radius 2 and a T6 on a sphere of radius 3.
std::vector<ShapeCase> stress_cases() {
  // Arguments are the angle in radians and the height. Mid-side nodes are taken at half the angle,
  // so they lie on the cylinder and not on the chord between the corners.
  auto cyl = [](double a, double z) {
    return std::vector<double>{2 * std::cos(a), 2 * std::sin(a), z};
  };
  // Takes x and y and lifts the point onto the upper half of the sphere, so x * x + y * y must not
  // exceed 9.
  auto sph = [](double x, double y) {
    return std::vector<double>{x, y, std::sqrt(9 - x * x - y * y)};
  };
  return {
      {"flat Q4", {{0, 0, 0}, {1, 0, 0.5}, {1.2, 1, 0.7}, {0.1, 1.1, 0.2}}, {1, 2, 3, 4}},
      {"flat T3", {{0.2, 0, 0}, {1, 0.3, 0.4}, {0.1, 1, 0.8}}, {1, 2, 3}},
      {"cylinder Q8",
       {cyl(0, 0), cyl(0.6, 0), cyl(0.6, 1), cyl(0, 1), cyl(0.3, 0), cyl(0.6, 0.5),
        cyl(0.3, 1), cyl(0, 0.5)},
       {1, 2, 3, 4, 5, 6, 7, 8}},
      {"sphere T6",
       {sph(0, 0), sph(1, 0), sph(0, 1), sph(0.5, 0), sph(0.5, 0.5), sph(0, 0.5)},
       {1, 2, 3, 4, 5, 6}},
  };
}

// Nodal values u = A x are reproduced at every point of an element that interpolates position and
// displacement with the same shapes, curved or not. The displacement gradient is then A itself,
// and the recovered stress can be held to rounding error instead of a mesh error.
TEST_F(ZamNodal, LinearFieldRecoversExactStressOnFlatAndCurvedElements) {
  const double A[3][3] = {{1e-3, 2e-4, -3e-4}, {5e-4, -2e-3, 1e-4}, {-4e-4, 3e-4, 7e-4}};
  // Set once ahead of the loop, so the later cases depend on cd_clear_domain(0) keeping the region
  // properties.
  cd_region_properties(1, 1000.0, 0.25);
  cd_region_properties(2, 200.0, 0.3);
  for (const ShapeCase& c : stress_cases()) {
    SCOPED_TRACE(c.name);
    cd_clear_domain(0);
    for (size_t i = 0; i < c.points.size(); ++i)
      node(static_cast<int>(i + 1), c.points[i][0], c.points[i][1], c.points[i][2]);
    element(1, c.nodes);
    // The element is given regions 2 and 0, yet stress is asked for with regions 1 and 2 below:
    // the material constants must follow the region argument of cd_nodal_stress.
    cd_element_regions(1, 2, 0);
    finish();
    for (int region : {1, 2}) {
      double E = region == 1 ? 1000.0 : 200.0, nu = region == 1 ? 0.25 : 0.3, s[3][3];
      hooke(E, nu, A, s);
      for (size_t k = 0; k < c.nodes.size(); ++k) {
        const std::vector<double>& x = c.points[c.nodes[k] - 1];
        double u[3], t[3], n[3], uv[2], p[3], jacobian = 0;
        // ce_uv_of_node and ce_uv_to_cartesian take no element number and work on the current
        // element, so it has to be chosen first.
        cd_choose_element(1);
        ce_uv_of_node(static_cast<int>(k + 1), uv);
        ce_uv_to_cartesian(uv, p, n, jacobian);  // the surface normal at the node
        for (int i = 0; i < 3; ++i) {
          u[i] = A[i][0] * x[0] + A[i][1] * x[1] + A[i][2] * x[2];
          // The traction uses the normal of the interpolated surface. The normal of the true
          // cylinder or sphere differs slightly from it and would not fit the element's own
          // geometry.
          t[i] = s[i][0] * n[0] + s[i][1] * n[1] + s[i][2] * n[2];
        }
        cd_define_displacement(1, static_cast<int>(k + 1), u);
        cd_define_traction(1, static_cast<int>(k + 1), t);
      }
      int count = 0;
      // Room for eight nodes, the largest element used here: 3 coordinates and 9 stress components
      // per node.
      double xyz[24], stress[72];
      cd_nodal_stress(1, region, count, xyz, stress);
      ASSERT_EQ(count, static_cast<int>(c.nodes.size()));
      for (int a = 0; a < count; ++a)
        for (int i = 0; i < 3; ++i) {
          EXPECT_NEAR(xyz[3 * a + i], c.points[c.nodes[a] - 1][i], 1e-12);
          // Components are stored column by column: for the second node (a = 1), i = 0 and j = 2
          // give entry 15. The tolerance grows with E because the stresses do.
          for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(stress[9 * a + i + 3 * j], s[i][j], 1e-9 * E)
                << "node " << a + 1 << " region " << region << " (" << i << "," << j << ")";
        }
    }
  }
  EXPECT_EQ(error_counts.error_count, 0);
}

// The displacement is alpha * T = 4e-4 times the position, exactly the free expansion. If the
// thermal strain were not subtracted, this surface strain with zero traction would leave a
// tangential stress of 1000 * 4e-4 / 0.7, about 0.57.
TEST_F(ZamNodal, FreeThermalExpansionIsStressFree) {
  const double alpha = 1e-5, T = 40.0;
  cd_region_properties(1, 1000.0, 0.3);
  cd_region_alpha(1, alpha);
  const double p[8][3] = {{2, 0, 0},     {1.2, 1.6, 0},  {1.2, 1.6, 1}, {2, 0, 1},
                          {1.8, 0.87, 0}, {1.2, 1.6, 0.5}, {1.8, 0.87, 1}, {2, 0, 0.5}};
  for (int i = 0; i < 8; ++i) node(i + 1, p[i][0], p[i][1], p[i][2]);
  element(1, {1, 2, 3, 4, 5, 6, 7, 8});
  cd_element_regions(1, 1, 0);
  finish();
  cd_fix_phi(T);
  const double zero[3] = {0, 0, 0};
  for (int k = 0; k < 8; ++k) {
    set_u(1, k + 1, alpha * T * p[k][0], alpha * T * p[k][1], alpha * T * p[k][2]);
    cd_define_traction(1, k + 1, zero);
  }
  int count = 0;
  double xyz[24], stress[72];
  cd_nodal_stress(1, 1, count, xyz, stress);
  for (int k = 0; k < 9 * count; ++k) EXPECT_NEAR(stress[k], 0.0, 1e-9) << k;
}

TEST_F(ZamNodal, AveragingPrefersCrackUsesAtCrackNodes) {
  // Element 1 plain; 2 and 3 a coincident crack pair sharing nodes 2 and 3
  // with element 1. Node 1 has one use, node 5 two crack uses.
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(3, 1, 1, 0);
  node(4, 0, 1, 0);
  node(5, 2, 0, 0);
  node(6, 2, 1, 0);
  element(1, {1, 2, 3, 4});
  element(2, {2, 5, 6, 3});
  element(3, {2, 3, 6, 5});
  finish();
  // The averaging can prefer crack uses just when the coincident pair is recognised, so this is
  // settled before any average is checked.
  ASSERT_TRUE(crack_element(2));
  ASSERT_FALSE(crack_element(1));
  for (int crack_only : {1, 0}) {
    SCOPED_TRACE(crack_only);
    // Averaging overwrites element_u, so the second pass has to enter the starting values again.
    set_u(1, 1, 7, 0, 0);
    set_u(1, 2, 1, 0, 3);   // node 2 on element 1
    set_u(2, 1, 2, 0, 6);   // node 2 on element 2
    set_u(3, 1, 4, 0, 9);   // node 2 on element 3
    set_u(2, 2, 5, 1, 0);   // node 5
    set_u(3, 4, 3, 1, 0);
    double t[3] = {1, 2, 3};
    cd_define_traction(1, 2, t);
    printed();
    cd_average_nodal_u(crack_only);
    std::string text = printed();
    // Node 2 has first components 1, 2 and 4. The crack uses alone give (2 + 4) / 2 = 3, all three
    // give 7/3; the third component gives (6 + 9) / 2 = 7.5 or 18 / 3 = 6.
    const double expect2[3] = {crack_only ? 3.0 : 7.0 / 3, 0, crack_only ? 7.5 : 6.0};
    for (auto [e, s] : {std::pair{1, 2}, {2, 1}, {3, 1}})
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(field_real.element_u[e - 1][s - 1][c], expect2[c], 1e-12);
    EXPECT_EQ(field_real.element_u[0][0][0], 7.0);  // single use unchanged
    // Both uses of node 5 are crack uses, so 5 and 3 average to 4 in either mode.
    EXPECT_EQ(field_real.element_u[1][1][0], 4.0);
    EXPECT_EQ(field_real.element_u[2][3][0], 4.0);
    EXPECT_EQ(field_real.element_p[0][1][2], 3.0);  // tractions stay
    // largest change: component 1 at node 2 (1 -> 3 or 7/3), component 3 (3 -> 7.5 or 6)
    std::string want = crack_only ? "     2.000000000     0.000000000     4.500000000"
                                  : "     1.666666667     0.000000000     3.000000000";
    // When all uses count, the largest first-component change is on element 3, from 4 to 7/3,
    // printed as 1.666666667.
    EXPECT_NE(text.find(" Max u adjustment " + want), std::string::npos) << text;
    EXPECT_NE(text.find("node= 1\nelement= 1\n7\n"), std::string::npos) << text;
  }
}

TEST_F(ZamNodal, RangeReportKeepsFirstElementOnTies) {
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(3, 1, 1, 0);
  element(1, {1, 2, 3});
  element(2, {1, 3, 2});
  finish();
  for (int e = 1; e <= 2; ++e)
    for (int s = 1; s <= 3; ++s) set_u(e, s, 0.5, 0.5, 0.5);
  // One slot of element 2 gets a traction and the rest stay zero. Component 1 therefore has its
  // minimum -2 on element 2, but its maximum 0 is a tie that goes to element 1.
  double t[3] = {-2, 0, 1};
  cd_define_traction(2, 3, t);
  cd_dump_dof_range();
  std::string text = printed();
  // A umin of 0.5 also shows that the unused slots past the third node, which hold zeros, stay out
  // of the range.
  EXPECT_EQ(text,
            "     DISPLACEMENT AND TRACTION RANGE   \n"
            "   xyz   e          umin   e          umax   e          pmin   e          pmax\n"
            "    1   1    5.00000E-01   1    5.00000E-01   2   -2.00000E+00   1    0.00000E+00\n"
            "    2   1    5.00000E-01   1    5.00000E-01   1    0.00000E+00   1    0.00000E+00\n"
            "    3   1    5.00000E-01   1    5.00000E-01   1    0.00000E+00   2    1.00000E+00\n");
}

TEST_F(ZamNodal, DefinitionsCheckElementAndSlot) {
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(3, 1, 1, 0);
  element(1, {1, 2, 3});
  finish();
  double v[3] = {1, 2, 3};
  // Slots run from 1 to 8, so 9 is refused; the next call fails because element 2 does not exist.
  // Each adds one to the error count.
  EXPECT_EQ(cd_define_traction(1, 9, v), 0);
  EXPECT_EQ(cd_define_displacement(2, 1, v), 0);
  EXPECT_EQ(error_counts.error_count, 2);
  std::string text = printed();
  EXPECT_NE(text.find("cd_define_traction"), std::string::npos) << text;
  EXPECT_NE(text.find("shape"), std::string::npos) << text;
  // The refused slot 9 must not have been written into the last valid slot, index 7.
  EXPECT_EQ(field_real.element_p[0][7][0], 0.0);
  EXPECT_EQ(cd_define_traction(1, 8, v), 1);  // a slot past the node count is a slot
  EXPECT_EQ(field_real.element_p[0][7][2], 3.0);
}

// A fixed potential reaches every slot of every element, inactive ones
// too, and no slot past an element's node count.
TEST_F(ZamNodal, FixedPotentialOnEveryElement) {
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(3, 1, 1, 0);
  node(4, 0, 1, 0);
  element(1, {1, 2, 3});
  element(2, {1, 3, 4});
  finish();
  // Index 1 is element 2; it must still receive the potential below.
  field_int1.element_active[1] = 0;
  cd_fix_phi(2.5);
  for (int e = 0; e < 2; ++e) {
    for (int k = 0; k < 3; ++k) EXPECT_EQ(field_laplace_real.use_phi[e][k], 2.5) << e << k;
    EXPECT_EQ(field_laplace_real.use_phi[e][3], 0.0) << e;
  }
}

TEST_F(ZamNodal, LinearPotentialField) {
  node(1, 0, 0, 1);
  node(2, 1, 0, 1);
  node(3, 1, 1, 1);
  node(4, 0, 1, 1);
  element(1, {1, 2, 3, 4});  // normal +z
  finish();
  double dir[3] = {1, 2, 3};
  cd_linear_phi_field(0.5, 2.0, dir);
  std::string text = printed();
  // phi = 0.5 + 2 (dir . x) with dir used unnormalised: node 3 at (1, 1, 1) gives 0.5 + 2 * 6 =
  // 12.5. The flux is the gradient (2, 4, 6) along the normal +z, hence 6.
  const double expect[4] = {6.5, 8.5, 12.5, 10.5};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(field_laplace_real.use_phi[0][k], expect[k], 1e-12);
    EXPECT_NEAR(field_laplace_real.use_flux[0][k], 6.0, 1e-12);
  }
  EXPECT_NE(text.find(" ************************************ \n"
                      "   All nodal potentials set to linear variation \n"
                      "      phi(x,y,z) =        0.500 +        2.000*x +       4.000*y +"
                      "       6.000*z\n"),
            std::string::npos)
      << text;
}

TEST_F(ZamNodal, KernelBlocksContractWithNodalValues) {
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  node(3, 1, 1, 0);
  element(1, {1, 2, 3});
  finish();
  // blocks of slot k, component c: D = (c + 1) (k + 1) at entry (c + 3k) mod 9, S = 1 there
  double D[81] = {}, S[81] = {}, G[9], H[9];
  for (int k = 0; k < 3; ++k) {
    for (int c = 0; c < 3; ++c) {
      // c + 3k runs from 0 to 8, so block c + 3k feeds just the result entry of the same number,
      // and a mixed-up slot or component shows as a wrong entry.
      D[9 * (c + 3 * k) + (c + 3 * k) % 9] = (c + 1) * (k + 1);
      S[9 * (c + 3 * k) + (c + 3 * k) % 9] = 1.0;
      G[c + 3 * k] = c + 1;
      H[c + 3 * k] = 10 * (k + 1);
    }
    set_u(1, k + 1, 1, 2, 3);
    double p[3] = {1, 1, 1};
    cd_define_traction(1, k + 1, p);
    field_laplace_real.use_flux[0][k] = k + 1;
    field_laplace_real.use_phi[0][k] = 0.5;
  }
  double sum[9], grad[3];
  // The result is D times traction minus S times displacement. For k = 1, c = 2 that is 6 * 1 - 1
  // * 3 = 3 in entry 5.
  cd_dijkpk_sijkuk(1, D, S, sum);
  for (int k = 0; k < 3; ++k)
    for (int c = 0; c < 3; ++c)
      EXPECT_DOUBLE_EQ(sum[c + 3 * k], (c + 1) * (k + 1) - (c + 1.0)) << c << " " << k;
  cd_del_gp_hu(1, G, H, grad);
  // The G terms sum to (i + 1)(1 + 2 + 3) over the fluxes, and the H terms subtract 0.5 (10 + 20 +
  // 30) = 30.
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(grad[i], 6.0 * (i + 1) - 30.0);
}

}  // namespace
