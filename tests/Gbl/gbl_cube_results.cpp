// The cube under tension, solved.
#include "Gbl/gbl_cube_results.h"

#include <gtest/gtest.h>

#include <vector>

#include "Gbl/gbl_zam.h"
#include "Gbl/gbl_zam_testing.h"
#include "Sas/sas_surfgeom.h"
#include "support/ait_models.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace kzam {

// Builds a unit cube, puts symmetry planes on its three faces at coordinate 0, loads the top,
// writes the command file, runs the solver on it and reads the results back. Each step needs the
// one before, so the first that fails is recorded as a test failure and ends the function with
// false. face_point then gives tests a picked point on a face of that model.
bool solved_cube(const kt::TempDir& dir, const char* solver) {
  if (!kt::ait_read_geom(geometry(box_faces(0, 1, false, false), false))) {
    ADD_FAILURE() << "the cube was not read";
    return false;
  }
  set_material(0, kCubeE, kCubeNu);
  for (int axis = 0; axis < 3; ++axis)
    for (Face* f : geo_faces_in_plane(axis, 0.0f)) symmetry_plane(f);
  for (Face* top : geo_faces_in_plane(2, 1.0f)) face_traction(top, 0, 0, kCubeLoad);
  int rc = -1;
  const std::string text = write_zam(0, &rc);
  if (rc != 1) {
    ADD_FAILURE() << "no command file";
    return false;
  }
  dir.write("cube.zam", text);
  kt::RunOptions opt;
  opt.cwd = dir.path();
  opt.env_set = {"OPENBLAS_NUM_THREADS=1", "ZAM_NUM_THREADS=1"};
  const kt::RunResult run = kt::run_program({solver, "-file", "cube.zam"}, opt);
  if (run.exit_code != 0) {
    ADD_FAILURE() << run.out << run.err;
    return false;
  }
  const std::string base = dir.file("cube");
  if (gbl_input_zam_withname(base.c_str()) != 1) {
    ADD_FAILURE() << "the results were not read";
    return false;
  }
  return true;
}

Map_pnt face_point(Face* face, float x, float y, float z) {
  Map_pnt p{};
  p.face = face;
  p.x = x, p.y = y, p.z = z;
  float pt[3] = {x, y, z};
  GeoSurfPar par{};
  float tol = 1e-4f;
  // A null face stops the test before the projection; the failure is recorded, but the point is
  // still returned.
  EXPECT_TRUE(face && sgClstParToPt(face, pt, &par, &tol)) << x << " " << y << " " << z;
  p.u = par.u;
  p.v = par.v;
  return p;
}

}  // namespace kzam
