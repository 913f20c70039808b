// Assembly of the boundary integral equations into the equation system,
// the traction scale, and the retrieval of a solved case into the domain.
//
// While the system is assembled and solved every defined region's Young's
// modulus and density are multiplied by traction_scale (the largest node
// distance over the harmonic mean of the moduli), so the traction unknowns
// carry tractions times the scale and their columns are of the size of the
// displacement columns. The first retrieval of the load case undoes it.
#pragma once

// Sets traction_scale and scales the regions. Returns 0 (scale left at 1,
// an error counted) when the scale is undefined: no defined region, a
// modulus of zero, or fewer than two distinct nodes.
int determine_traction_scale();
void unscale_properties();
// The largest distance between two nodes in use (0 with fewer than two).
double cd_largest_node_distance();

// Displacement equations of every type-0 point; tent_flag is the free-term
// flag of the integrators.
void cd_build_dense_part(int tent_flag);
// Traction equations of every type-1 point.
void cd_build_dense_tract();
// The integrals of the in-memory dense part go straight into their rows
// (DM.h quiet additions) where that writes no message; false sends every
// one through gm_add_to_coff and gm_add_to_rhs on the main thread, which
// builds the same system (tests compare the two).
extern bool cd_quiet_additions;

// Adds scale K (3 x 3 by columns) to the three equations at the displacement
// (kind 'S') or traction (kind 'D') unknowns of slot m of element e.
void cd_insert_coffs(char kind, double scale, const double* K, int e, int m,
                     const int* equations);
// Rigid-body free term of the points of a type without tent treatment.
void cd_add_body_sums(int type);
// Minus the interpolated unknown at every point of a type (type 1: the
// traction, oriented to the point's side).
void cd_add_weighted_dof(int type);
void cd_add_thermal_u_terms();
void new_add_thermal_p_parts(int tent_flag);
void cd_add_thermal_left_term();

// Solves and retrieves case 1. Each returns 0 when the domain now holds the
// solution, otherwise the failure status of the dense solve (nothing is
// retrieved then). cd_solve calls factored, when given, between the
// factorization and the back-substitution.
int cd_solve(void (*factored)() = nullptr);
int cd_iterative_solve(int method);
int cd_factor();
int cd_backsub();
// Copies the unknowns of the case into element_u and element_p (tractions
// in physical units). The first retrieval of case 1 adds the particular
// solutions of the body loads (rotate_post, gravity_field) and unscales the
// regions.
int cd_retrieve(int rhs_case);
