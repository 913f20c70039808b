#pragma once
// The analysis model of a crack block with closed-form crack openings:
// the program initialised as a batch mode does it, the block and its crack
// made (support/crack_blocks.h), the analysis model built with response
// storage, and every node of the crack's faces given the displacement of
// the penny under remote tension sigma normal to its plane:
//   u = -w(rho) n,  w(rho) = 4 (1 - nu^2) sigma / (pi E) sqrt(a^2 - rho^2)
// with n the element's normal at the node and rho the distance from the
// penny's centre (w = 0 beyond a): each face moves w away from the other,
// the opening is 2 w. Other nodes get no displacement.
//
// Usage: crk_program_init() in place of crk_blocks_init(), then a penny
// block, then crk_penny_responses(); crk_program_clear() when done.
#include <functional>
#include <string>

#include "support/crack_blocks.h"

namespace kt {

void crk_program_init();
void crk_program_clear();

struct CrkPennyLoad {
  float sigma = 1.0f;
  float young = 1000.0f;
  float poisson = 0.3f;
};
// Gives every region of the geometry an isotropic material of the load's
// constants ("penny").
void crk_penny_material(const CrkPennyLoad& load);
// The half opening w at rho of a penny of radius a.
double crk_penny_half_opening(const CrkPennyLoad& load, double a, double rho);
// Builds the analysis model and stores the displacements; the number of
// crack nodes given one (0 when the model could not be built).
int crk_penny_responses(const CrkBlockCrack& penny, const CrkPennyLoad& load);
// Builds the analysis model and gives every node of its crack-face
// elements the displacement field(node position, the element's normal at
// the node) puts in u; the number of nodes given one (0 when the model
// could not be built). The normal points out of the material, away from
// the element's side of the crack.
using CrkFaceField = std::function<void(const GeoPoint& p, const GeoPoint& normal, float u[3])>;
int crk_face_responses(const CrkFaceField& field);
// Writes the same displacements as the solver's result file (".l.zamout":
// one "UES" record per crack-face element, its nodes in the solver's
// order, then "quit"); the number of records (0 on failure).
int crk_penny_write_zamout(const CrkBlockCrack& penny, const CrkPennyLoad& load,
                           const std::string& path);

}  // namespace kt
