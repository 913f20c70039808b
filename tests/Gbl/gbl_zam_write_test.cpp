// The solver command file written from the analysis model.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Gbl/gbl_zam.h"
#include "Gbl/gbl_zam_testing.h"
#include "support/ait_models.h"

namespace {

using ZamWrite = kt::AitTest;

TEST_F(ZamWrite, Explore) {
  ASSERT_TRUE(kt::ait_read_cube());
  kzam::set_material(0, 200000.0f, 0.3f);
  int rc = -1;
  const std::string text = kzam::write_zam(0, &rc);
  std::printf("%s", text.c_str());
  EXPECT_EQ(rc, 1);
}

}  // namespace
