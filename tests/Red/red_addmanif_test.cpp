// Faces made on the five levels at once, and the mesh-level edge and
// element-face operators.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Red/red_addmanif.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"

#define EXPECT_LEVELS_SOUND()                           \
  do {                                                  \
    EXPECT_EQ(kt::red_check_invariants(), "");          \
    EXPECT_EQ(kt::red_check_level_links(), "");         \
  } while (0)

namespace {

using AddFaces = GeoTest;

std::vector<float> region_box(Region* r) {
  std::vector<float> b(6);
  sas_region(GET_REGION_BOX, sas_w(r->a_ptr), sas_w(b.data()));
  return b;
}

TEST_F(AddFaces, UnitCubeOnEveryLevel) {
  auto faces = kt::red_unit_cube_faces();
  for (size_t i = 0; i < faces.size(); ++i) {
    Face* f = nullptr;
    ASSERT_EQ(kt::red_plane_face(faces[i], &f), 1) << "face " << i;
    ASSERT_NE(f, nullptr);
    EXPECT_LEVELS_SOUND();
  }
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    kt::RedCounts c = kt::red_counts(k);
    EXPECT_EQ(c.faces, 6);
    EXPECT_EQ(c.edges, 12);
    EXPECT_EQ(c.vertices, 8);
    EXPECT_EQ(c.regions, 2);
    Model* m = kt::red_level_model(k);
    Region* solid = m->mr_ptr->mr_next;
    EXPECT_EQ(region_box(solid), (std::vector<float>{0, 1, 0, 1, 0, 1}));
  }
}

}  // namespace
