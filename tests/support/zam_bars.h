#pragma once
// Bars for the solver command file: the box [0, 1] x [0, 1] x [0, 2] read
// through the geometry file reader (one mesh face per patch, the side
// faces in two patches each, below and above z = 1), of one region or cut
// at z = 1 by an interior face into two regions, each region with its own
// isotropic material, held by symmetry planes at x = 0, y = 0 and z = 0 and
// pulled by a uniform traction on z = 2.
#include <string>

namespace kt {

struct ZamBar {
  bool two_regions = true;  // cut at z = 1 into a lower and an upper region
  // The lower and upper materials. With nu / E alike in both the bar
  // narrows alike above and below and the stress is uniaxial throughout;
  // otherwise the interface holds the two halves' narrowing together.
  float e_lower = 70000.0f, nu_lower = 0.1f;
  float e_upper = 210000.0f, nu_upper = 0.3f;
  float sigma = 10.0f;  // the pull on z = 2
};

// The geometry file of the bar.
std::string zam_bar_geometry(const ZamBar& bar);
// Reads the bar into the empty program (after gbl_kalvinit) and gives it
// its materials and conditions; false when a step fails.
bool zam_bar_build(const ZamBar& bar);

}  // namespace kt
