// The geometric tolerance of zero-distance tests.
#pragma once

extern double geometric_tol;

// Sets geometric_tol from the largest absolute node coordinate (a value not
// above 1e-12 is an error and is replaced by 1) and returns it in tol.
void cd_setup_geometric_tol(double& largest, double& tol);
bool cd_same_point(const double* a, const double* b);
bool cd_zero_distance(double d);
void cd_scale_size_to_tol(double size, double& ratio);
