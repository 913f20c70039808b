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

// A plate of width 2 half_width (x), thickness (y from 0) and height
// 2 half_height (z) with a semi-elliptical surface crack of depth a (along
// y) and half-length c (along x) in the plane z = 0, its mouth on y = 0,
// pulled by sigma normal to z = +-half_height and held at three corners of
// z = -half_height (3-2-1).
struct SurfaceCrackPlate {
  double a = 1.0, c = 1.0;
  double half_width = 15.0, thickness = 5.0, half_height = 20.0;
  double sigma = 50.0, modulus = 70000.0, poisson = 0.33;
};

// Writes block.dat, crack.flaw (the half-ellipse template with the face and
// point counts its dialog gives), mat.mat, the meshed model block.afys with
// front_elements elements along the front and its quadratic solver command
// file block.zam into dir; false with *err saying which step failed.
bool surface_crack_sample(const std::string& dir, const SurfaceCrackPlate& plate,
                          int front_elements,
                          std::string* err);

// K_I of the Newman-Raju (1981) equation for the plate's crack at the
// parametric angle phi (radians; 0 on the surface, pi/2 at the deepest
// point), a <= c.
double newman_raju_surface_k(const SurfaceCrackPlate& plate, double phi);

}  // namespace kt
