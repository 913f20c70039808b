// Singular parts of the kernels Pik, Vik and Sijk for a field point on the
// current element, by integrals over a tent of flat triangles that closes
// the element. The entry routines of near_field.h add these results.
#pragma once

// Pik tent, 9 values per node.
void ce_oriented_piks_tent_integrals(const double* uvx, const double* x, const double* approach,
                                     double* result, int free_term, int tent_mode, int mode2);
// Vik tent, 9 values per node.
void ce_oriented_viks_tent_integrals(const double* uvx, const double* x, const double* approach,
                                     double* result, int unused, int tent_mode);
// Dkij and Skij tents, 27 values per node each.
void ce_oriented_tent_integrals(const double* uvx, const double* direction, double* Dijk,
                                double* Sijk);
