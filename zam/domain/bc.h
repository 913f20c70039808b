// Boundary conditions of the element slots as linear rows A u + B t = r in
// the slot's displacement and traction unknowns, their entry into the
// global system with the body-load shifts, and the rank test that decides
// whether the conditions met at a node allow collocation at the node.
//
// 3 x 3 matrices are stored by columns, (i,j) at i + 3 j (0-based).
#pragma once

// Kind codes of one component.
enum BcKind {
  BC_DISPLACEMENT = 3,
  BC_TRACTION = 4,
  BC_TRACTION_5 = 5,
  BC_TRACTION_FREE_OF_FLEX = 6,
  BC_SYMMETRY = 8,
  BC_SPRING = 9
};

using BcFilter = bool (*)(int kind);
bool bc_null_filter(int kind);

void bc_coefficients(int element, int slot, const int* kinds, const double* values, double* A,
                     double* B, double* r);
void bc_install(int element, int slot, BcFilter filter, const int* kinds, const int* equations,
                const int* u_dofs, const int* p_dofs, const double* values);
void bc_pass_matrix_coefficients(const int* kinds, BcFilter filter, const double* M,
                                 const int* equations, const int* dofs);
void bc_pass_rhs_coefficients(const int* kinds, BcFilter filter, const double* r,
                              const int* equations);
void cd_pass_filtered_bc_equations(BcFilter filter);

// Two uses with these unit normals carry the same condition.
bool bc_same_bc(int use_a, const double* normal_a, int use_b, const double* normal_b);
bool same_user_real8(double a, double b);

// Body-load particular solutions at a slot / at a point of the current
// element with frame Q, and the shift of the rows' right-hand side.
void gravity_field(int element, int slot, double* u_p, double* t_p);
void rotate_field(const double* uv, const double* Q, double* u_p, double* t_p);
// The rotation particular displacement and traction at a slot, with the
// unit sum of the normals of the slot's traction sector as the normal.
void rotate_post(double* u_p, double* t_p, int slot, int element);
void rotate_bc(const double* A, const double* B, const double* u_p, const double* t_p,
               double* r);

// The rank test of one node's boundary conditions.
void cd_evaluate_bc_rank(int node, int& nr, int& nc, int& rank, int show);

// The constraint table of the rank test.
constexpr int BCT_SIZE = 50;
struct BcTable {
  double D[BCT_SIZE * BCT_SIZE];  // by columns, leading dimension 50
  int rows, cols;
  double c[BCT_SIZE];
  int pivot[BCT_SIZE];
  double qraux[BCT_SIZE], work[BCT_SIZE];
};
extern BcTable bct;
void bct_init();
void bct_add_3_constraints(const double* A, const double* B, const double* r);
void bct_show();
void bct_evaluate_rank(int& nr, int& nc, int& rank);

// Householder QR with column pivoting of the n x p matrix x (by columns,
// leading dimension ldx); job != 0 pivots (jpvt > 0 initial, 0 free, < 0
// final columns). R is left in the upper triangle of x.
void dqrdc(double* x, int ldx, int n, int p, double* qraux, int* jpvt, double* work, int job);
