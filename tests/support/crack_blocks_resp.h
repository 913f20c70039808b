#pragma once
// Finite-element results of a crack block with crack openings given in
// closed form: one element per mesh-level crack face (main side flagged 3,
// other side 4, as the crack-side searches of the point queries expect),
// each with nodes of its own carrying the displacement of its side. The
// jump of the faces (other side minus main side) is a function of the
// position on the crack; each side moves half of it.
//
// Usage: crk_program_init() (support/crack_blocks_ait.h), a crack block,
// then crk_fe_openings(); crk_fe_openings_done() when done.
#include <functional>
#include <vector>

#include "support/crack_blocks.h"

namespace kt {

using CrkJump = std::function<GeoPoint(GeoPoint p)>;
// A jump that depends on the element as well: node p of an element with
// these corners (in order around it).
using CrkElemJump = std::function<GeoPoint(GeoPoint p, const std::vector<GeoPoint>& corners)>;

// The unit normal of the crack's main-side geometry faces (the e2 the
// front bases take); zero when the crack has no face.
GeoPoint crk_main_normal(const CrkBlockCrack& c);

// Builds the record, holds it as the finite-element results and makes the
// analysis type finite element; the number of elements (0: none built).
int crk_fe_openings(const CrkBlockCrack& c, const CrkJump& jump);
int crk_fe_openings(const CrkBlockCrack& c, const CrkElemJump& jump);
// The same for a plane crack face given as a rectangle: origin + s a + t b
// for s in s_nodes and t in t_nodes (a, b unit and orthogonal), one
// quadrilateral per cell on each side; cells whose centre keep refuses
// are left out (no results there).
int crk_fe_grid_openings(GeoPoint origin, GeoPoint a, GeoPoint b, const std::vector<float>& s_nodes,
                         const std::vector<float>& t_nodes, const CrkJump& jump,
                         const std::function<bool(GeoPoint)>& keep = nullptr);
// Drops the held results and restores the boundary-element analysis type.
void crk_fe_openings_done();

// Closed-form jumps. n the main normal, e1 the growth direction at p.
// The penny under remote tension sigma (radius a): 8 (1 - nu^2) sigma /
// (pi E) sqrt(a^2 - rho^2) along n.
double crk_penny_opening(double sigma, double E, double nu, double a, double rho);
// A crack of half-length a under remote stress s with the point at
// distance x from its centre: the mode I and II jump 4 (1 - nu^2) s / E
// sqrt(a^2 - x^2), the mode III jump 4 (1 + nu) s / E sqrt(a^2 - x^2).
double crk_griffith_jump_in_plane(double s, double E, double nu, double a, double x);
double crk_griffith_jump_tearing(double s, double E, double nu, double a, double x);

}  // namespace kt
