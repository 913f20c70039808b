/*
 * Runs a table of small models through determine_traction_scale and then unscale_properties,
 * checking the return value, the printed line, the error count and the region constants. The
 * solver state lives in globals, so each case resets the properties, domain, scale and error count
 * before building its own. Regions, nodes and one element must be in place and the domain finished
 * before the scale is computed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dense_coffs.h"
#include "domain.h"
#include "element.h"
#include "errors.h"
#include "field.h"
#include "material_param.h"

namespace {

struct Region {
  int number;
  double E, rho;
};

// A result of 1 means a scale was found. A result of 0 goes with one counted error and a scale of
// 1, which leaves the constants unchanged.
struct ScaleCase {
  const char* name;
  std::vector<Region> regions;
  std::vector<std::vector<double>> nodes;
  int result;
  double scale;
  std::string printed;  // the distance and the mean modulus
};

// Largest node distance over the harmonic mean of the defined moduli; the
// regions hold scaled moduli and densities until unscale_properties.
TEST(ZamTractionScale, ScaleAndRegionConstants) {
  // Nodes (0,0,0) and (6,8,0) are 10 apart, so the first scale is 10 / 200000 = 5e-5. Moduli 100
  // and 300 have the harmonic mean 2 / (1/100 + 1/300) = 150, giving 3 / 150 = 0.02; the unused
  // region number 2 does not count.
  ScaleCase cases[] = {
      {"one region", {{1, 200000.0, 2.0}}, {{0, 0, 0}, {6, 8, 0}, {3, 4, 0}}, 1, 5e-5,
       " 10 200000"},
      {"two regions", {{1, 100.0, 1.0}, {3, 300.0, 0.0}}, {{0, 0, 0}, {0, 0, 3}}, 1, 0.02,
       " 3 150"},
      {"no region", {}, {{0, 0, 0}, {1, 0, 0}}, 0, 1.0, " 1 0"},
      {"zero modulus", {{1, 0.0, 1.0}, {2, 50.0, 1.0}}, {{0, 0, 0}, {1, 0, 0}}, 0, 1.0, " 1 0"},
      {"a single node", {{1, 100.0, 1.0}}, {{1, 1, 1}}, 0, 1.0, " 0 100"},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStdout();
    error_counts.error_count = 0;
    cd_init_properties();
    set_quarter_point_flag(1, 0.3, 0.25);
    for (const Region& r : c.regions) {
      cd_region_properties(r.number, r.E, 0.25);
      cd_region_rho(r.number, r.rho);
    }
    cd_clear_domain(0);
    field_real.traction_scale = 1.0;
    for (size_t i = 0; i < c.nodes.size(); ++i)
      cd_define_node(static_cast<int>(i + 1), c.nodes[i].data());
    std::vector<int> list{1, 1, 1};
    // With fewer than three nodes the last one is repeated to fill the element.
    if (c.nodes.size() >= 3) list = {1, 2, 3};
    else if (c.nodes.size() == 2) list = {1, 2, 2};
    cd_define_element(1, 3, list.data());
    int errors = 0;
    cd_finish_domain(errors);
    // Drops the setup output, so that the next capture holds only what the scale computation
    // prints.
    testing::internal::GetCapturedStdout();

    testing::internal::CaptureStdout();
    EXPECT_EQ(determine_traction_scale(), c.result);
    std::string out = testing::internal::GetCapturedStdout();
    // The newline pins the end of the number: 1500 would not pass for 150.
    EXPECT_NE(out.find(c.printed + "\n"), std::string::npos) << out;
    EXPECT_NEAR(field_real.traction_scale, c.scale, 1e-15);
    EXPECT_EQ(error_counts.error_count, c.result ? 0 : 1);
    for (const Region& r : c.regions) {
      EXPECT_DOUBLE_EQ(region_real.region_E[r.number - 1], r.E * c.scale);
      EXPECT_DOUBLE_EQ(region_real.region_rho[r.number - 1], r.rho * c.scale);
    }
    if (!c.regions.empty()) {
      // the last defined region is installed with its scaled constants
      EXPECT_EQ(current_domain.current_region, c.regions.back().number);
      EXPECT_DOUBLE_EQ(current_domain.cur_E, c.regions.back().E * c.scale);
    }
    testing::internal::CaptureStdout();
    unscale_properties();
    testing::internal::GetCapturedStdout();
    for (const Region& r : c.regions) {
      EXPECT_DOUBLE_EQ(region_real.region_E[r.number - 1], r.E);
      EXPECT_DOUBLE_EQ(region_real.region_rho[r.number - 1], r.rho);
    }
    if (!c.regions.empty()) {
      EXPECT_DOUBLE_EQ(current_domain.cur_E, c.regions.back().E);
    }
    // Unscaling restores the constants but keeps the scale itself.
    EXPECT_NEAR(field_real.traction_scale, c.scale, 1e-15);
  }
}

}  // namespace
