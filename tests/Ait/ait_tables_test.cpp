// The analysis model tables: numbering of nodes and elements from the mesh,
// element records, crack records, initial values and reset.
#include <gtest/gtest.h>

#include "Ait/Ait.h"
#include "support/ait_models.h"

namespace {

using AitTables = kt::AitTest;

TEST_F(AitTables, FixturesGiveTheirMeshes) {
  ASSERT_TRUE(kt::ait_read_cube());
  EXPECT_EQ(kt::ait_mesh_vertices().size(), 8u);
  EXPECT_EQ(kt::ait_mesh_faces().size(), 6u);
}

TEST_F(AitTables, PlateFixtureIsMeshedWithQuads) {
  kt::MshFace m = kt::ait_plate(3, 2);
  ASSERT_TRUE(m.ok);
  EXPECT_EQ(kt::ait_mesh_faces().size(), 6u);
  EXPECT_EQ(kt::ait_mesh_vertices().size(), 12u);
}

}  // namespace
