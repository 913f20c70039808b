// The unstructured surface mesher in a projection plane of a model face:
// the 3D point of every key comes from the face, and a point that does not
// project onto the face fails the generation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Msh/msh2d.h"
#include "Msh/msh_face.h"
#include "msh_face_testing.h"
#include "support/msh2d_regions.h"
#include "support/msh_models.h"

namespace {

const std::vector<GeoPoint> kRect = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}};
const mshQtreeParams kQt{1.0f, 0.5f, 0};
const mshMergeParams kMerge{1.6f, 1.8f};
const mshDisplayParams kQuiet{mshFalse, mshFalse, mshFalse};

class MshPlanar : public MshFaceTest {};

// The face's own plane frame: plane coordinates are x and y.
GeoNormPlane xy_plane() {
  GeoNormPlane p{};
  p.a = {0, 0, 0};
  p.u = {1, 0, 0};
  p.v = {0, 1, 0};
  p.n = {0, 0, 1};
  return p;
}

// Meshes the same rectangle twice, once in the plane and once through the face. The face's frame
// is the identity on x and y, so both runs must give the same nodes.
TEST_F(MshPlanar, FlatFaceInItsOwnFrameMeshesAsThePlane) {
  kt::MshFace f = kt::msh_plane_face(kRect, {8, 4, 8, 4});
  ASSERT_TRUE(f.ok);
  msh_set_face_context(f.srg);
  kt::Region2d rect;
  rect.loops.push_back({});
  // Each side starts at its corner and stops one step of 0.5 short of the next, so no corner is
  // stored twice. The sides give 8 + 4 + 8 + 4 = 24 points, counter-clockwise.
  for (int i = 0; i < 8; ++i) rect.loops[0].push_back({0.5f * i, 0, nullptr, 1});
  for (int i = 0; i < 4; ++i) rect.loops[0].push_back({4, 0.5f * i, nullptr, 1});
  for (int i = 0; i < 8; ++i) rect.loops[0].push_back({4 - 0.5f * i, 2, nullptr, 1});
  for (int i = 0; i < 4; ++i) rect.loops[0].push_back({0, 2 - 0.5f * i, nullptr, 1});
  rect.area = 8;

  // The reference run takes the same factors as the run on the face; other factors would place
  // other interior points.
  kt::Mesh2dRun plane = kt::run_mesher(rect, ALL_TRIS, &kQt, &kMerge);
  ASSERT_TRUE(plane.ok);

  msh_Init(ALL_TRIS, &kQt, &kMerge, &kQuiet, mshFalse, nullptr);
  kt::add_region(rect);
  GeoNormPlane pl = xy_plane();
  mshMesh mesh{};
  int n_int = -1;
  ASSERT_EQ(msh_CreateMesh_PlanarUV(f.srg, &mesh, &pl, 0, nullptr, nullptr, nullptr, &n_int, mshFalse),
            mshTrue);
  // The count returned covers interior points only, so the 24 boundary points are taken off the
  // plane's total.
  EXPECT_EQ(n_int, static_cast<int>(plane.nodes.size()) - 24);
  ASSERT_EQ(mesh.num_nodes, static_cast<int>(plane.nodes.size()));
  ASSERT_EQ(mesh.num_elems, static_cast<int>(plane.elems.size()));
  kt::Mesh2dStats s = kt::mesh2d_stats(mesh, rect);
  EXPECT_LT(s.area_error, 1e-5);
  EXPECT_EQ(s.inverted, 0);
  EXPECT_EQ(s.bad_edges, 0);
  for (int i = 0; i < mesh.num_nodes; ++i) {
    // Compared exactly, not within a tolerance: node i must carry the same floats in both runs,
    // which also fixes the node order.
    EXPECT_EQ(mesh.nodal_coord[i].u, plane.nodes[i].u);
    EXPECT_EQ(mesh.nodal_coord[i].v, plane.nodes[i].v);
  }
  msh_Free(&mesh);
}

TEST_F(MshPlanar, PointOffTheFaceFailsTheGeneration) {
  kt::MshFace f = kt::msh_plane_face(kRect, {1, 1, 1, 1});
  ASSERT_TRUE(f.ok);
  msh_set_face_context(f.srg);
  msh_Init(ALL_TRIS, &kQt, &kMerge, &kQuiet, mshFalse, nullptr);
  // The square from 0 to 2 lies within the 4 by 2 face, so the added point at u = 9 is the one
  // that cannot project.
  kt::add_region(kt::square_region(2.0f, 2));
  mshPt off{9.0f, 1.0f, nullptr, 0};
  msh_AddInteriorPts(mshFalse, &off, 1);
  GeoNormPlane pl = xy_plane();
  mshMesh mesh{};
  int n_int = -1;
  // SetUp() turns the echo on with no echo file, so the report goes to stdout, where printed()
  // collects it.
  std::string out = printed([&] {
    EXPECT_EQ(msh_CreateMesh_PlanarUV(f.srg, &mesh, &pl, 0, nullptr, nullptr, nullptr, &n_int, mshFalse),
              mshFalse);
  });
  EXPECT_EQ(out, "\nMesh generation unsuccessful.  msh_CreateMesh_PlanarUV() returned error status.\n");
  EXPECT_EQ(mesh.nodal_coord, nullptr);
  msh_Free(&mesh);
}

}  // namespace
