/*
 * Evaluates shape functions and their derivatives, and builds positions and unit normals from
 * them. A forms_ function per element kind fills a Forms with values, first and second derivatives
 * at one point; point_out and vec_out then copy the requested tables to the caller, for a single
 * point or a strided array of points. vec_eval_element and vec_eval_element_tangents also go
 * through vec_out and combine the result with the node coordinates. Apart from per-thread scratch
 * arrays in the tangent routine, no state is kept between calls.
 */
#include <cmath>

#include "algebra.h"
#include "element.h"
#include "shape.h"

namespace {

// All values of one family's functions at one point; the point and vector
// routines copy out what they are asked for.
struct Forms {
  // Sized for the largest element. Smaller ones leave the tail uninitialised, so copy no more
  // entries than the element has nodes.
  double N[8], du[8], dv[8], uu[8], vv[8], uv[8];
};

void forms_t3(double u, double v, double w, Forms& f) {
  const double N[3] = {u, v, w}, du[3] = {1.0, 0.0, -1.0}, dv[3] = {0.0, 1.0, -1.0};
  for (int k = 0; k < 3; ++k) {
    f.N[k] = N[k];
    f.du[k] = du[k];
    f.dv[k] = dv[k];
    f.uu[k] = f.vv[k] = f.uv[k] = 0.0;
  }
}

// Natural coordinates of the quadrilateral nodes (Q8 order; Q4 uses 1..4).
const double (&quad_uv)[8][2] = et_indexing_double.node_uv[FAMILY_Q8 - 1];

void forms_q4(double u, double v, Forms& f) {
  for (int k = 0; k < 4; ++k) {
    double ui = quad_uv[k][0], vi = quad_uv[k][1];
    // With ui and vi equal to 1 or -1, a factor vanishes at every node but the function's own,
    // where the value is 1. At the centre all four values are 1/4.
    f.N[k] = (1.0 + u * ui) * (1.0 + v * vi) / 4.0;
    f.du[k] = ui * (1.0 + v * vi) / 4.0;
    f.dv[k] = vi * (1.0 + u * ui) / 4.0;
    f.uu[k] = f.vv[k] = 0.0;
    f.uv[k] = ui * vi / 4.0;
  }
}

// Corners first, then mid-side nodes. The derivatives treat w as 1 - u - v, so dw/du = dw/dv = -1:
// the third function w (2w - 1) gives 1 - 4w. Each derivative table sums to 0 over the nodes, a
// useful check after an edit. At u = v = w = 1/3 the corners give -1/9 and the mid-sides 4/9,
// together 1.
void forms_t6(double u, double v, double w, Forms& f) {
  const double N[6] = {u * (2 * u - 1), v * (2 * v - 1), w * (2 * w - 1),
                       4 * u * v,       4 * v * w,       4 * w * u};
  const double du[6] = {4 * u - 1, 0.0, 1 - 4 * w, 4 * v, -4 * v, 4 * w - 4 * u};
  const double dv[6] = {0.0, 4 * v - 1, 1 - 4 * w, 4 * u, 4 * w - 4 * v, -4 * u};
  const double uu[6] = {4, 0, 4, 0, 0, -8}, vv[6] = {0, 4, 4, 0, -8, 0};
  const double uv[6] = {0, 0, 4, 4, -4, -4};
  for (int k = 0; k < 6; ++k) {
    f.N[k] = N[k];
    f.du[k] = du[k];
    f.dv[k] = dv[k];
    f.uu[k] = uu[k];
    f.vv[k] = vv[k];
    f.uv[k] = uv[k];
  }
}

// Serendipity functions: corners, then mid-side nodes on v = -1 or 1
// (ui = 0) and on u = -1 or 1 (vi = 0).
void forms_q8(double u, double v, Forms& f) {
  for (int k = 0; k < 8; ++k) {
    double ui = quad_uv[k][0], vi = quad_uv[k][1];
    double au = 1.0 + u * ui, av = 1.0 + v * vi;
    if (k < 4) {
      f.N[k] = au * av * (u * ui + v * vi - 1.0) / 4.0;
      // The corner derivatives are simplified with ui^2 = vi^2 = 1, so they hold for corner nodes
      // only.
      f.du[k] = ui * av * (2.0 * u * ui + v * vi) / 4.0;
      f.dv[k] = vi * au * (u * ui + 2.0 * v * vi) / 4.0;
      f.uu[k] = av / 2.0;
      f.vv[k] = au / 2.0;
      f.uv[k] = (2.0 * u * vi + 2.0 * v * ui + ui * vi) / 4.0;
    } else if (ui == 0.0) {
      // 1 - u^2 vanishes at both ends of the side, and av / 2 is 1 on the node's own side and 0 on
      // the opposite one.
      f.N[k] = (1.0 - u * u) * av / 2.0;
      f.du[k] = -u * av;
      f.dv[k] = vi * (1.0 - u * u) / 2.0;
      f.uu[k] = -av;
      f.vv[k] = 0.0;
      f.uv[k] = -u * vi;
    } else {
      f.N[k] = au * (1.0 - v * v) / 2.0;
      f.du[k] = ui * (1.0 - v * v) / 2.0;
      f.dv[k] = -v * au;
      f.uu[k] = 0.0;
      f.vv[k] = -au;
      f.uv[k] = -v * ui;
    }
  }
}

// The six-node triangle on the square: the Q8 functions with nodes 1, 4 and
// 8 (the edge u = -1) merged into node 1; T6 nodes 2..6 are Q8 nodes 2, 3,
// 5, 6, 7.
void forms_t6c(double u, double v, Forms& f) {
  Forms q;
  forms_q8(u, v, q);
  // 0-based Q8 indices; the two left out, 3 and 7, are added to entry 0 below.
  static const int from[6] = {0, 1, 2, 4, 5, 6};
  double* const out[6] = {f.N, f.du, f.dv, f.uu, f.vv, f.uv};
  const double* const in[6] = {q.N, q.du, q.dv, q.uu, q.vv, q.uv};
  for (int a = 0; a < 6; ++a) {
    for (int k = 0; k < 6; ++k) out[a][k] = in[a][from[k]];
    // Merging is a plain sum, so the same step serves values and derivatives. On the edge u = -1
    // the merged function is 1 and the others are 0 for every v. The whole edge therefore maps to
    // node 1, and the v-derivatives vanish there.
    out[a][0] += in[a][3] + in[a][7];
  }
}

// The values index kind_nodes, so both must keep the same order. They are not family numbers;
// plain_kind translates those.
enum FormKind { T3, Q4, T6, T6C, Q8 };

void forms(FormKind kind, double u, double v, Forms& f) {
  switch (kind) {
    case T3: forms_t3(u, v, 1.0 - u - v, f); break;
    case Q4: forms_q4(u, v, f); break;
    case T6: forms_t6(u, v, 1.0 - u - v, f); break;
    case T6C: forms_t6c(u, v, f); break;
    case Q8: forms_q8(u, v, f); break;
  }
}

constexpr int kind_nodes[5] = {3, 4, 6, 6, 8};

void copy_n(const double* from, double* to, int n) {
  for (int k = 0; k < n; ++k) to[k] = from[k];
}

// Point routines: the outputs the level asks for.
void point_out(const Forms& f, int n, double* N, int level, double* dNu, double* dNv, double* dNuu,
               double* dNvv, double* dNuv) {
  // Levels are cumulative: level 2 also writes the values and first derivatives, so those pointers
  // must be valid too.
  copy_n(f.N, N, n);
  if (level < 1) return;
  copy_n(f.du, dNu, n);
  copy_n(f.dv, dNv, n);
  if (level < 2) return;
  copy_n(f.uu, dNuu, n);
  copy_n(f.vv, dNvv, n);
  // The T6 and Q8 point routines pass null, having no argument for the mixed derivative.
  if (dNuv) copy_n(f.uv, dNuv, n);
}

// Vector routines: the chosen tables, one column of ldn per point.
void vec_out(FormKind kind, int n, int ldc, int ldn, const double* points, double* a, double* b,
             double* c, int what) {
  const int count = kind_nodes[kind];
  for (int i = 0; i < n; ++i) {
    Forms f;
    // ldc is the stride between points, of which only the first two entries are read.
    forms(kind, points[ldc * i], points[ldc * i + 1], f);
    // Unlike level, what selects one group alone: 0 the values, 1 the first derivatives, anything
    // else the second ones. Only count entries are written per point, so ldn must be at least
    // count or points overwrite each other. For T6 with ldn = 8, point 2 fills entries 16..21 and
    // leaves 22 and 23 untouched.
    switch (what) {
      case 0: copy_n(f.N, a + ldn * i, count); break;
      case 1:
        copy_n(f.du, a + ldn * i, count);
        copy_n(f.dv, b + ldn * i, count);
        break;
      default:
        copy_n(f.uu, a + ldn * i, count);
        copy_n(f.vv, b + ldn * i, count);
        copy_n(f.uv, c + ldn * i, count);
        break;
    }
  }
}

}  // namespace

void shape_3_lin(double u, double v, double w, double* N, int level, double* dNu, double* dNv,
                 double* dNuu, double* dNvv, double* dNuv) {
  Forms f;
  forms_t3(u, v, w, f);
  point_out(f, 3, N, level, dNu, dNv, dNuu, dNvv, dNuv);
}

void shape_4_lin(double u, double v, double* N, int level, double* dNu, double* dNv, double* dNuu,
                 double* dNvv, double* dNuv) {
  Forms f;
  forms_q4(u, v, f);
  point_out(f, 4, N, level, dNu, dNv, dNuu, dNvv, dNuv);
}

// The values use w as given while the derivatives assume w = 1 - u - v, so a different w makes the
// two inconsistent.
void shape_6_qua(double u, double v, double w, double* N, int level, double* dNu, double* dNv,
                 double* dNuu, double* dNvv) {
  Forms f;
  forms_t6(u, v, w, f);
  point_out(f, 6, N, level, dNu, dNv, dNuu, dNvv, nullptr);
}

void shape_8_qua(double u, double v, double* N, int level, double* dNu, double* dNv, double* dNuu,
                 double* dNvv) {
  Forms f;
  forms_q8(u, v, f);
  point_out(f, 8, N, level, dNu, dNv, dNuu, dNvv, nullptr);
}

void eval_t3(int n, int ldc, int ldn, const double* p, double* N) {
  vec_out(T3, n, ldc, ldn, p, N, nullptr, nullptr, 0);
}
void deval_t3(int n, int ldc, int ldn, const double* p, double* dNu, double* dNv) {
  vec_out(T3, n, ldc, ldn, p, dNu, dNv, nullptr, 1);
}
void eval_q4(int n, int ldc, int ldn, const double* p, double* N) {
  vec_out(Q4, n, ldc, ldn, p, N, nullptr, nullptr, 0);
}
void deval_q4(int n, int ldc, int ldn, const double* p, double* dNu, double* dNv) {
  vec_out(Q4, n, ldc, ldn, p, dNu, dNv, nullptr, 1);
}
void eval_t6(int n, int ldc, int ldn, const double* p, double* N) {
  vec_out(T6, n, ldc, ldn, p, N, nullptr, nullptr, 0);
}
void deval_t6(int n, int ldc, int ldn, const double* p, double* dNu, double* dNv) {
  vec_out(T6, n, ldc, ldn, p, dNu, dNv, nullptr, 1);
}
void ddeval_t6(int n, int ldc, int ldn, const double* p, double* dNuu, double* dNvv, double* dNuv) {
  vec_out(T6, n, ldc, ldn, p, dNuu, dNvv, dNuv, 2);
}
void eval_t6c(int n, int ldc, int ldn, const double* p, double* N) {
  vec_out(T6C, n, ldc, ldn, p, N, nullptr, nullptr, 0);
}
void deval_t6c(int n, int ldc, int ldn, const double* p, double* dNu, double* dNv) {
  vec_out(T6C, n, ldc, ldn, p, dNu, dNv, nullptr, 1);
}
void eval_q8(int n, int ldc, int ldn, const double* p, double* N) {
  vec_out(Q8, n, ldc, ldn, p, N, nullptr, nullptr, 0);
}
void deval_q8(int n, int ldc, int ldn, const double* p, double* dNu, double* dNv) {
  vec_out(Q8, n, ldc, ldn, p, dNu, dNv, nullptr, 1);
}
void ddeval_q8(int n, int ldc, int ldn, const double* p, double* dNuu, double* dNvv, double* dNuv) {
  vec_out(Q8, n, ldc, ldn, p, dNuu, dNvv, dNuv, 2);
}

namespace {

// Family 1..4 to its plain form (T6 as a triangle); T3 for anything else.
FormKind plain_kind(int family) {
  // A lookup is needed because T6C sits before Q8 in the enum: family 4 is Q8, whereas kind 3 is
  // T6C.
  static const FormKind kinds[4] = {T3, Q4, T6, Q8};
  return family >= 1 && family <= 4 ? kinds[family - 1] : T3;
}

}  // namespace

void vec_v3_lincomb(int n, const double* xyz, const double* values, int ldn, int count,
                    double* out) {
  // The same nodes serve all points; only the row of coefficients moves on, by ldn.
  for (int i = 0; i < n; ++i) v3_lincomb(xyz, values + ldn * i, count, out + 3 * i);
}

void vec_v3_cross_unit_len(int n, const double* a, const double* b, double* unit, double* length) {
  for (int i = 0; i < n; ++i) {
    double c[3];
    v3_cross_len(a + 3 * i, b + 3 * i, c, length[i]);
    v3_scale(1.0 / length[i], c, unit + 3 * i);
  }
}

void vec_eval_element(int family, int n, int ldc, int ldn, const double* points, const double* xyz,
                      double* N, double* positions) {
  FormKind kind = plain_kind(family);
  // N is filled first and then read back as the coefficients of the positions, so it must be a
  // real buffer even when only positions are wanted.
  vec_out(kind, n, ldc, ldn, points, N, nullptr, nullptr, 0);
  vec_v3_lincomb(n, xyz, N, ldn, kind_nodes[kind], positions);
}

void vec_eval_element_tangents(int family, int n, int ldc, int, const double* points,
                               const double* xyz, double* normals, double* lengths) {
  constexpr int block = 1000;
  // 22 doubles per point, 176,000 bytes in all, kept off the stack and separate for each thread.
  static thread_local double du[block][8], dv[block][8], xu[block][3], xv[block][3];
  FormKind kind = plain_kind(family);
  for (int first = 0; first < n; first += block) {
    // The last block may be short: n = 2500 runs as 1000, 1000 and 500 points.
    int m = n - first < block ? n - first : block;
    // The stride 8 has to match the row length of du and dv. Elements with fewer nodes leave the
    // rest of a row stale, which does no harm because the sums below stop at kind_nodes.
    vec_out(kind, m, ldc, 8, points + ldc * first, &du[0][0], &dv[0][0], nullptr, 1);
    vec_v3_lincomb(m, xyz, &du[0][0], 8, kind_nodes[kind], &xu[0][0]);
    vec_v3_lincomb(m, xyz, &dv[0][0], 8, kind_nodes[kind], &xv[0][0]);
    // The order x_u, then x_v fixes the side the normal points to; swapping them would flip it.
    vec_v3_cross_unit_len(m, &xu[0][0], &xv[0][0], normals + 3 * first, lengths + first);
  }
}
