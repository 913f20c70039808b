/*
 * Checks the small matrix, vector and tensor routines on inputs whose results can be worked out by
 * hand, or against the general multiply mmult. The cases share no state, and together they pin
 * down the storage order that callers rely on: the first index runs fastest.
 */
#include <gtest/gtest.h>

#include "algebra.h"

namespace {

TEST(ZamAlgebra, MatricesAreStoredByColumns) {
  double a[9] = {1, 4, 7, 2, 5, 8, 3, 6, 9};  // A(1,2) = 2
  double x[3] = {1, 0, 0}, y[3];
  // With x the first unit vector, A x is the first column (1, 4, 7) and A'x the first row (1, 2,
  // 3), so a mixed-up storage order shows at once.
  m3_ax(a, x, y);
  EXPECT_EQ(y[0], 1);
  EXPECT_EQ(y[1], 4);
  EXPECT_EQ(y[2], 7);
  m3_atx(a, x, y);
  EXPECT_EQ(y[0], 1);
  EXPECT_EQ(y[1], 2);
  EXPECT_EQ(y[2], 3);
  double b[9];
  m3_copy_col_to_row(a, 2, b, 3);  // row 3 of b = column 2 of a = (2,5,8)
  EXPECT_EQ(b[2], 2);
  EXPECT_EQ(b[5], 5);
  EXPECT_EQ(b[8], 8);
}

TEST(ZamAlgebra, ProductsAgreeWithGeneralMultiply) {
  double a[9] = {1, 2, 0, -1, 3, 4, 2, 0, 5};
  double b[9] = {0, 1, 2, 3, -2, 1, 1, 1, 1};
  double c[9], d[9], bt[9], e[9];
  m3_ab(a, b, c);
  mmult(a, b, d, 3, 3, 3);
  for (int k = 0; k < 9; ++k) EXPECT_DOUBLE_EQ(c[k], d[k]);
  m3_abt(a, b, c);
  m3_transpose(b, bt);
  mmult(a, bt, d, 3, 3, 3);
  for (int k = 0; k < 9; ++k) EXPECT_DOUBLE_EQ(c[k], d[k]);
  m_abt(a, b, e, 3, 3, 3, 3, 3, 3);
  for (int k = 0; k < 9; ++k) EXPECT_DOUBLE_EQ(c[k], e[k]);
  m3_ab(a, a, c);  // output may alias an input
  mmult(a, a, d, 3, 3, 3);
  m3_ab(a, a, a);
  for (int k = 0; k < 9; ++k) EXPECT_DOUBLE_EQ(a[k], d[k]);
  double z[4] = {9, 9, 9, 9};
  // With an inner dimension of 0 each sum is empty, so the nines must be overwritten with zeros.
  mmult(a, b, z, 2, 2, 0);
  for (double v : z) EXPECT_EQ(v, 0.0);
}

TEST(ZamAlgebra, VectorEdgeCases) {
  double zero[3] = {0, 0, 0}, u[3] = {1, 1, 1};
  v3_unit(zero, u);
  EXPECT_EQ(u[0], 0.0);
  EXPECT_EQ(u[1], 0.0);
  EXPECT_EQ(u[2], 0.0);
  double a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, p[3] = {5, 1, 0}, q[3], t = -1;
  // The foot of p lies at x = 5, beyond b, so t is held at 1; p2 gives 0.5 / 2 = 0.25.
  project_point_to_line_segment(p, a, b, q, t);
  EXPECT_EQ(t, 1.0);
  EXPECT_EQ(q[0], 2.0);
  double p2[3] = {0.5, 3, 0};
  project_point_to_line_segment(p2, a, b, q, t);
  EXPECT_DOUBLE_EQ(t, 0.25);
  double x[3] = {1, 0, 0}, y[3] = {0, 2, 0}, z[3], len;
  v3_cross_len(x, y, z, len);
  EXPECT_EQ(z[2], 2.0);
  EXPECT_EQ(len, 2.0);
  double m = 0.5, w[3] = {-3, 1, 2};
  v3_update_abs_range(w, m);
  EXPECT_EQ(m, 3.0);
}

TEST(ZamAlgebra, TensorsInTheIdentityFrameAreUnchanged) {
  double s[54], t[54], q[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int k = 0; k < 54; ++k) s[k] = k * 0.5 - 3;
  m3_nsijkq(2, s, q, t);
  for (int k = 0; k < 54; ++k) EXPECT_DOUBLE_EQ(t[k], s[k]);
  // new axes (0,-1,0), (1,0,0), (0,0,1): the old x axis is the new y axis
  double r[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};  // columns: new axes in old coordinates
  double one[27] = {};
  one[0] = 1.0;
  double out[27];
  m3_nsijkq(1, one, r, out);
  // All three indices turn with the frame, so the entry at (1,1,1) moves to (2,2,2), offset 1 + 3
  // + 9 = 13.
  EXPECT_DOUBLE_EQ(out[1 + 3 + 9], 1.0);
  EXPECT_DOUBLE_EQ(out[0], 0.0);
  double mat[9], x[3] = {0, 1, 0};
  m3_sijkxj(s, x, mat);  // M(i,k) = S(i,2,k)
  EXPECT_DOUBLE_EQ(mat[2 + 3 * 1], s[2 + 3 * 1 + 9 * 1]);
}

}  // namespace
