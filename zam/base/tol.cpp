/*
 * Sets one global length tolerance from the model size and tests distances against it, so the
 * setup must run before the tests.
 */
#include "tol.h"

#include <cmath>

#include "errors.h"
#include "zam_build.h"

double geometric_tol;

void cd_setup_geometric_tol(double& largest, double& tol) {
  // The negated comparison sends a NaN down the error path too.
  if (!(largest > 1e-12)) {
    mark_error_d(" Max node coordinate ", largest);
    largest = 1.0;
  }
  geometric_tol = zam_build.tol_factor * largest;
  tol = geometric_tol;
}

// Sums the three coordinate differences: offsets of 0.6 tolerances along two axes give 1.2 and
// fail.
bool cd_same_point(const double* a, const double* b) {
  return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]) <=
         geometric_tol;
}

bool cd_zero_distance(double d) { return std::fabs(d) <= geometric_tol; }

void cd_scale_size_to_tol(double size, double& ratio) { ratio = size / geometric_tol; }
