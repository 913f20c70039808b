#pragma once

// Fixtures and helpers shared by the solver tests.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "cd_input.h"
#include "domain.h"
#include "element.h"
#include "errors.h"
#include "field.h"
#include "flex.h"
#include "itab.h"
#include "material_param.h"
#include "near_field.h"
#include "tol.h"
#include "zam_build.h"

namespace zt {

// A test with standard output captured from start to end and no errors
// counted at the start. GoogleTest prints its failure reports to standard
// output too, so when the test failed all that was captured goes to
// standard error.
class QuietTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::internal::CaptureStdout();
    error_counts.error_count = 0;
  }
  void TearDown() override {
    std::string out = testing::internal::GetCapturedStdout();
    if (HasFailure()) std::fputs(out.c_str(), stderr);
  }
  // What was printed since the last call; the capture goes on.
  static std::string printed() {
    std::string text = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    return text;
  }
};

// Whether text holds part.
inline bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Runs f with standard output captured and returns what it printed.
template <class F>
std::string quiet(F f) {
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

// Makes the dense part use the storage, solver and default buffer size of b.
template <class Build>
void use_build(const Build& b) {
  zam_build.storage = b.storage;
  zam_build.solver = b.solver;
  zam_build.default_buffer_bytes = b.default_buffer;
}

// An empty domain with the default materials and quarter-point elements,
// and no nodal values (they outlive a cleared domain).
inline void fresh_domain() {
  cd_init_properties();
  set_quarter_point_flag(1, 0.3, 0.25);
  cd_clear_domain(0);
  std::memset(field_real.element_u, 0, sizeof field_real.element_u);
  std::memset(field_real.element_p, 0, sizeof field_real.element_p);
  std::memset(&field_laplace_real, 0, sizeof field_laplace_real);
}

// A test on an empty domain (see fresh_domain), printing quietly.
class FreshDomainTest : public QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    fresh_domain();
  }
};

// An empty domain to read a command file into: no reader state, default
// materials, no element regions, collocation counts or flexibility sets.
inline void domain_for_reading() {
  zam_reader = {};
  cd_init_properties();
  cd_clear_domain(0);
  std::memset(field_int2.element_regions, 0, sizeof field_int2.element_regions);
  std::memset(field_int1.element_colloc_count, 0, sizeof field_int1.element_colloc_count);
  fs_init();
}

// Defines node n at (x, y, z).
inline void node(int n, double x, double y, double z) {
  double p[3] = {x, y, z};
  cd_define_node(n, p);
}

// Ready to integrate over elements of unit size: material 1 with props
// (E, nu, rho, alpha), quarter-point elements, 24-point rules, the
// integration tables and no nested integration under way.
inline void unit_integration(const double* props) {
  integrator_depths = IntegratorDepths{0, 0, 0, 0};
  prop_block_data();
  cd_install_props(1, props);
  set_quarter_point_flag(1, 0.3, 0.25);
  cd_define_1d_integration(24);
  double largest = 1.0, tol;
  cd_setup_geometric_tol(largest, tol);
  itab_define();
}

// Reads the command file `name` of the test data, which must read without
// errors.
inline void load_fixture(const char* name) {
  std::string path = std::string(ZAM_TEST_DATA) + "/" + name;
  FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr) << path;
  read_zam_file(f);
  std::fclose(f);
  ASSERT_EQ(error_counts.error_count, 0);
}

}  // namespace zt
