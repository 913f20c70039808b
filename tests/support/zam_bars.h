#pragma once
// Bars for the solver command file: the box [0, 1] x [0, 1] x [0, n] of n
// unit layers read through the geometry file reader (one mesh face per
// patch, the side faces in one patch per layer), of one region or cut
// between the layers by interior faces into n regions, each with its own
// isotropic material, held by symmetry planes at x = 0, y = 0 and z = 0
// and pulled by a uniform traction on z = n.
#include <string>
#include <vector>

namespace kt {

struct ZamBarLayer {
  float e, nu;
};

struct ZamBar {
  // The layers from z = 0 up. With nu / E alike in all the bar narrows
  // alike in every layer and the stress is uniaxial throughout; otherwise
  // the interfaces hold the layers' narrowing together.
  std::vector<ZamBarLayer> layers = {{70000.0f, 0.1f}, {210000.0f, 0.3f}};
  bool interfaces = true;  // interior faces between the layers (else one region)
  float sigma = 10.0f;     // the pull on the top
};

// The geometry file of the bar.
std::string zam_bar_geometry(const ZamBar& bar);
// Reads the bar into the empty program (after gbl_kalvinit) and gives it
// its materials (one region: the lowest layer's) and conditions; false
// when a step fails.
bool zam_bar_build(const ZamBar& bar);

}  // namespace kt
