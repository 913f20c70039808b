// Shape functions of the element families T3, Q4, T6 and Q8 and of T6c, the
// six-node triangle collapsed onto the square (the Q8 functions with the edge
// u = -1 merged into node 1).
//
// Triangles use (u,v) with w = 1 - u - v; quadrilaterals (u,v) in
// [-1,1] x [-1,1]. Node order and natural coordinates are those of the
// element tables (element.h).
#pragma once

// Point routines: one point (u,v). level 0 gives N; level >= 1 also dN/du
// and dN/dv; level >= 2 also the second derivatives listed. Arrays not asked
// for may be null. The triangle routines take w (callers pass 1 - u - v).
// T3: all second derivatives 0.
void shape_3_lin(double u, double v, double w, double* N, int level, double* dNu, double* dNv,
                 double* dNuu, double* dNvv, double* dNuv);
// Q4: dNuu = dNvv = 0, dNuv = (0.25, -0.25, 0.25, -0.25).
void shape_4_lin(double u, double v, double* N, int level, double* dNu, double* dNv, double* dNuu,
                 double* dNvv, double* dNuv);
// T6 and Q8 give d2/du2 and d2/dv2 only; their mixed derivative comes from
// ddeval_t6 / ddeval_q8.
void shape_6_qua(double u, double v, double w, double* N, int level, double* dNu, double* dNv,
                 double* dNuu, double* dNvv);
void shape_8_qua(double u, double v, double* N, int level, double* dNu, double* dNv, double* dNuu,
                 double* dNvv);

// Vector routines over n points: point i is (points[ldc i], points[ldc i + 1]);
// node k's value at point i goes to out[ldn i + k] (k 0-based).
void eval_t3(int n, int ldc, int ldn, const double* points, double* N);
void deval_t3(int n, int ldc, int ldn, const double* points, double* dNu, double* dNv);
void eval_q4(int n, int ldc, int ldn, const double* points, double* N);
void deval_q4(int n, int ldc, int ldn, const double* points, double* dNu, double* dNv);
void eval_t6(int n, int ldc, int ldn, const double* points, double* N);
void deval_t6(int n, int ldc, int ldn, const double* points, double* dNu, double* dNv);
void ddeval_t6(int n, int ldc, int ldn, const double* points, double* dNuu, double* dNvv,
               double* dNuv);
void eval_t6c(int n, int ldc, int ldn, const double* points, double* N);
void deval_t6c(int n, int ldc, int ldn, const double* points, double* dNu, double* dNv);
void eval_q8(int n, int ldc, int ldn, const double* points, double* N);
void deval_q8(int n, int ldc, int ldn, const double* points, double* dNu, double* dNv);
void ddeval_q8(int n, int ldc, int ldn, const double* points, double* dNuu, double* dNvv,
               double* dNuv);

// Values of the family's functions (T6 in its plain triangle form) at n
// points, and positions = sum N_k x_k (3 per point). xyz holds the node
// coordinates, 3 per node.
void vec_eval_element(int family, int n, int ldc, int ldn, const double* points, const double* xyz,
                      double* N, double* positions);
// Unit normals (3 per point) and |x_u x x_v| at n points, in blocks of at
// most 1000 points (T6 in its plain form). The fourth argument is unused.
void vec_eval_element_tangents(int family, int n, int ldc, int unused, const double* points,
                               const double* xyz, double* normals, double* lengths);
// out(:,i) = sum over k < count of values[ldn i + k] node k, i < n.
void vec_v3_lincomb(int n, const double* xyz, const double* values, int ldn, int count,
                    double* out);
// Per point c = a x b, length = |c|, unit = c / length (no guard for 0).
void vec_v3_cross_unit_len(int n, const double* a, const double* b, double* unit, double* length);
