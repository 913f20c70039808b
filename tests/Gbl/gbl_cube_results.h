#pragma once
// Real boundary-element results for result-window tests: the unit cube
// [0, 1]^3 on symmetry planes x = 0, y = 0, z = 0 under a traction of 10 in
// z on its top, E 1000, nu 0.25, solved by the cge_zam program and read
// back (u = (-nu s x, -nu s y, s z) with s = 0.01, sigma_zz = 10).
#include <string>

#include "Red/red.h"
#include "Red/red_geom.h"
#include "support/tmpdir.h"

namespace kzam {

constexpr float kCubeE = 1000.0f, kCubeNu = 0.25f, kCubeLoad = 10.0f;
constexpr float kCubeStrain = kCubeLoad / kCubeE;

// Builds and solves the cube in dir (the solver's files stay there); the
// results file's base name is dir/cube. False with a test failure when a
// step fails.
bool solved_cube(const kt::TempDir& dir, const char* solver);

// A picked point on the geometry face: its position and face parameters.
Map_pnt face_point(Face* face, float x, float y, float z);

}  // namespace kzam
