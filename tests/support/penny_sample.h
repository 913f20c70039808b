#pragma once
// The bundled penny sample (data/penny): a steel cube of side 20 about the
// origin with an interior penny crack of radius 1 in the plane z = 0,
// pulled by sigma = 100 normal to z = +-10 and held by three vertex
// supports (3-2-1), meshed for the boundary-element solver.
#include <string>

namespace kt {

// Writes the penny's flaw file (a full ellipse of radius 1 about the
// origin, 24 front points, or the radius and point count given; turned by
// tilt_deg about the x axis) to path; false when it cannot.
bool penny_sample_flaw(const std::string& path, double radius = 1.0, int points = 24,
                       double tilt_deg = 0.0);

// Builds the sample from the inputs in dir (block.dat, penny.flaw,
// steel.mat) in a freshly initialised program and writes it as an ASCII
// model file to out; false with *err saying which step failed. The
// program is left holding the model. The crack is remeshed with
// front_elements elements along its front.
bool penny_sample_build(const std::string& dir, const std::string& out, std::string* err,
                        int front_elements = 24);

// Reads dir/block.afys and writes its solver command file with quadratic
// elements to dir/block.zam; false with *err saying what failed.
bool penny_sample_quad_zam(const std::string& dir, std::string* err);

}  // namespace kt
