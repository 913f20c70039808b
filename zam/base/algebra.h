// Small vector and matrix algebra of the solver.
//
// 3 x 3 matrices are 9 doubles stored by columns: (i,j) at i + 3 j (0-based).
// Third-order tensors are 27 doubles, first index fastest. Lists of n
// matrices or tensors lie one after another. Nothing here allocates.
#pragma once

// 3-vectors
void v3_zero(double* x);
// The source comes first and the destination last, the reverse of memcpy.
void v3_copy(const double* x, double* y);
void i3_copy(const int* a, int* b);
void v3_sum(const double* x, const double* y, double* z);
// Gives z = x - y; the tent test finds the apex as the field point minus the tent vector.
void v3_sub(const double* x, const double* y, double* z);
void v3_sub_length(const double* x, const double* y, double* d, double& len, double& len2);
void v3_dot(const double* x, const double* y, double& s);
void v3_length(const double* x, double& s);
// Returns the distance itself through s, not its square: (0,0,0) and (6,8,0) give 10.
void v3_dist(const double* x, const double* y, double& s);
void v3_dist2(const double* x, const double* y, double& s);
void v3_absdiff(const double* x, const double* y, double* z);
// x and y may be the same array; the quadrature test scales its normal in place.
void v3_scale(double s, const double* x, double* y);
void v3_sx_plus_ty(double s, const double* x, double t, const double* y, double* z);
void v3_accumulate_sx(double s, const double* x, double* y);
void v3_lincomb(const double* vectors, const double* coefficients, int n, double* z);
// z is left unnormalised and len is its length. For two edges of a triangle len is twice the area:
// (2,0,0) and (0,3,0) give z = (0,0,6), len = 6 and area 3. A caller that divides by len must rule
// out parallel edges, where it is zero.
void v3_cross_len(const double* x, const double* y, double* z, double& len);
void v3_cross_unit(const double* x, const double* y, double* z);
void v3_unit(const double* x, double* y);
void v3_update_abs_range(const double* x, double& m);
void v3_update_extrema(const double* x, double* lo, double* hi);
void project_point_to_line_segment(const double* p, const double* a, const double* b,
                                   double* q, double& t);

// 3 x 3 matrices
void m3_zero(double* a);
void m3_zero_n(double* a, int n);
void m3_transpose(const double* a, double* b);
// Unlike the 0-based storage formula, j and i count from 1. Column 2 into row 3 takes a[3], a[4],
// a[5] to b[2], b[5], b[8].
void m3_copy_col_to_row(const double* a, int j, double* b, int i);  // j, i in 1..3
void m3_ax(const double* a, const double* x, double* y);
// Columns are contiguous, so entry i of the product with the transpose uses a[3i] to a[3i+2],
// while the plain product uses a[i], a[i+3], a[i+6].
void m3_atx(const double* a, const double* x, double* y);
void m3_a_xmy(const double* a, const double* x, const double* y, double* z);
void m3_x_plus_aty(const double* x, const double* a, const double* y, double* z);
void m3_x_plus_say(const double* x, double s, const double* a, const double* y, double* z);
void m3_ab(const double* a, const double* b, double* c);
void m3_abt(const double* a, const double* b, double* c);
void m3_abat(const double* a, const double* b, double* c);
void m3_acc_si(double s, double* a);
void m3_acc_sa(double s, const double* a, double* b);
void m3_accumulate_sa(double s, const double* a, double* b);
void m3_accumulate_nsa(int n, double s, const double* a, double* b);
void m3_scale(double s, const double* a, double* b);
void m3_scale_over(double s, double* a);
// Overwrites b, so callers may pass it uninitialised; a must hold 9 n values.
void m3_sum_n(const double* a, int n, double* b);
void m3_2norm(const double* a, double& s);

// third-order tensors
void m3_sijkxj(const double* s, const double* x, double* m);
// Entry (i,j,k) of tensor number m lies at 27 m + i + 3 j + 9 k, all 0-based; entry (2,0,1) of the
// second tensor is at 27 + 2 + 9 = 38.
void m3_nsijkq(int n, const double* s, const double* q, double* t);
void m3_sijk_zeron(double* t, int n);
void m3_sijkl_sa(int n, double s, const double* a, double* b);
void m3_sijkl_sa_plus_tb(int n, double s, const double* a, double t, const double* b,
                         double* c);
void m3_accumulate_nssijk(int n, double s, const double* a, double* b);
void m3_sum_sijkl(int n, const double* a, double* s);

// 2-vectors
void v2_zero(double* x);
void v2_copy(const double* x, double* y);
void v2_sub(const double* x, const double* y, double* z);
void v2_cross(const double* x, const double* y, double& s);
void v2_sx_plus_ty(double s, const double* x, double t, const double* y, double* z);
void v2_x_plus_sy(const double* x, double s, const double* y, double* z);
void v2_dsq(const double* x, const double* y, double& s);

// arrays and general matrices (stored by columns)
void fclr(double* a, int n);
void iclr(int* a, int n);
void mmult(const double* a, const double* b, double* c, int m, int n, int k);
void m_abt(const double* a, const double* b, double* c, int lda, int ldb, int ldc, int m,
           int k, int n);
