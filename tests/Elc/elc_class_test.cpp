// The element classes: the class table, node orders, face maps, shape
// functions and their derivatives, Gauss rules and inside tests.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Elc/elc.h"

namespace {

// Selects the natural domain that random_point samples. The five-corner solids 15 and 16 are
// listed as BRICK because their natural coordinates also fill the cube from -1 to 1.
enum Family { LINE, TRIANGLE, QUAD, TET, WEDGE, BRICK };

// The expected answers of one class. type is the index into elem_class, etype_table and
// etype_nnodes alike.
struct ClassRow {
  int type;
  int nodes, corners, faces;
  Family family;
  int dim;  // natural coordinates the class uses
};

// The type numbers have gaps; the numbers left out below 19 are checked separately as types
// without a class.
const ClassRow classes[] = {
    {1, 2, 2, 0, LINE, 1},      {2, 3, 3, 1, TRIANGLE, 2}, {3, 4, 4, 1, QUAD, 2},
    {4, 6, 3, 1, TRIANGLE, 2},  {5, 8, 4, 1, QUAD, 2},     {8, 5, 5, 1, QUAD, 2},
    {9, 8, 8, 6, BRICK, 3},     {10, 20, 8, 6, BRICK, 3},  {12, 6, 6, 5, WEDGE, 3},
    {13, 15, 6, 5, WEDGE, 3},   {15, 5, 5, 5, BRICK, 3},   {16, 13, 5, 5, BRICK, 3},
    {18, 4, 4, 4, TET, 3},      {19, 10, 4, 4, TET, 3},
};

std::string name(int type) { return etype_table[type].type; }

// The table is filled once for the suite, before a test reads elem_class; without elc_Init the
// function pointers could not be relied on.
class ElcClasses : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { elc_Init(); }
};

// A random point strictly inside the natural domain of a family.
void random_point(Family f, std::mt19937& rng, double p[3]) {
  // The margins keep points far enough from the boundary that a difference step of 1e-5 stays
  // inside the domain.
  std::uniform_real_distribution<double> sym(-0.95, 0.95), unit(0.02, 0.96);
  p[0] = p[1] = p[2] = 0;
  switch (f) {
    case LINE:
      p[0] = unit(rng);
      break;
    case TRIANGLE:
    case WEDGE:
      // Draws again until the point lies inside the slanted side. For example, 0.7 and 0.5 add up
      // to 1.2 and are rejected, and the dependent coordinate 1 - r - s stays at least about 0.03.
      do {
        p[0] = unit(rng);
        p[1] = unit(rng);
      } while (p[0] + p[1] > 0.97);
      if (f == WEDGE) p[2] = sym(rng);
      break;
    case TET:
      do {
        p[0] = unit(rng);
        p[1] = unit(rng);
        p[2] = unit(rng);
      } while (p[0] + p[1] + p[2] > 0.97);
      break;
    case QUAD:
    case BRICK:
      p[0] = sym(rng);
      p[1] = sym(rng);
      if (f == BRICK) p[2] = sym(rng);
      break;
  }
}

TEST_F(ElcClasses, TableRowsAnswerTheirCountsAndTypesWithoutAClassHoldNothing) {
  EXPECT_EQ(elem_class[10].num_nodes(), 20);
  EXPECT_EQ(elem_class[8].num_corners(), 5);
  for (const ClassRow& c : classes) {
    const ElementClass& e = elem_class[c.type];
    ASSERT_NE(e.num_nodes, nullptr) << name(c.type);
    EXPECT_EQ(e.num_nodes(), c.nodes) << name(c.type);
    // The node count is held in two tables, which must agree.
    EXPECT_EQ(e.num_nodes(), etype_nnodes[c.type].num_nodes) << name(c.type);
    EXPECT_EQ(e.num_corners(), c.corners) << name(c.type);
    EXPECT_EQ(e.num_faces(), c.faces) << name(c.type);
    EXPECT_EQ(e.get_data(nullptr, 0, nullptr), 1);
    // The lookup returns the address of the table row itself, not a copy.
    EXPECT_EQ(elc_class_of(c.type), &e);
  }
  // A type without a class has a row of null pointers, so callers should use elc_class_of, which
  // answers null for it, before calling through a slot.
  for (int type : {0, 6, 7, 11, 14, 17}) {
    const ElementClass& e = elem_class[type];
    const void* const slots[] = {
        reinterpret_cast<const void*>(e.num_nodes),  reinterpret_cast<const void*>(e.num_corners),
        reinterpret_cast<const void*>(e.num_faces),  reinterpret_cast<const void*>(e.face_map),
        reinterpret_cast<const void*>(e.shape_func), reinterpret_cast<const void*>(e.gauss_vals),
        reinterpret_cast<const void*>(e.point_in_element),
        reinterpret_cast<const void*>(e.nat_coord_at_node)};
    for (const void* s : slots) EXPECT_EQ(s, nullptr) << name(type);
    EXPECT_EQ(elc_class_of(type), nullptr);
  }
  // Both ends of the index range are checked: one below the first type and one past the last.
  EXPECT_EQ(elc_class_of(-1), nullptr);
  EXPECT_EQ(elc_class_of(ELC_NUM_TYPES), nullptr);
}

TEST_F(ElcClasses, FaceMapsListCornersOnOneSideOfTheNaturalDomainFacingOut) {
  const ElcFaceDesc* faces = nullptr;
  ASSERT_EQ(elem_class[2].face_map(&faces), 1);
  EXPECT_EQ(faces[0].nnode, 3);
  EXPECT_EQ(faces[0].nodes[0], 0);
  EXPECT_EQ(faces[0].nodes[1], 1);
  EXPECT_EQ(faces[0].nodes[2], 2);
  // The line class has no faces. It answers 0 and must leave the caller's pointer as it was.
  const ElcFaceDesc* untouched = faces;
  EXPECT_EQ(elem_class[1].face_map(&untouched), 0);
  EXPECT_EQ(untouched, faces);

  for (const ClassRow& c : classes) {
    if (c.family == LINE) continue;
    const ElementClass& e = elem_class[c.type];
    ASSERT_EQ(e.face_map(&faces), 1);
    // The mean of the nodes' natural coordinates serves as an interior point from which outward is
    // judged.
    double centre[3] = {0, 0, 0};
    for (int i = 0; i < c.nodes; ++i) {
      double p[3];
      e.nat_coord_at_node(i, &p[0], &p[1], &p[2]);
      for (int k = 0; k < 3; ++k) centre[k] += p[k] / c.nodes;
    }
    for (int f = 0; f < c.faces; ++f) {
      const ElcFaceDesc& fd = faces[f];
      // Faces list corners alone, so even the classes with mid-edge nodes give three or four nodes
      // per face.
      ASSERT_TRUE(fd.nnode == 3 || fd.nnode == 4);
      double p[4][3], fc[3] = {0, 0, 0};
      for (int k = 0; k < fd.nnode; ++k) {
        ASSERT_LT(fd.nodes[k], c.nodes);
        e.nat_coord_at_node(fd.nodes[k], &p[k][0], &p[k][1], &p[k][2]);
        for (int j = 0; j < 3; ++j) fc[j] += p[k][j] / fd.nnode;
      }
      // A surface class has a single face and no inside to point away from, so just its node
      // numbers are checked.
      if (c.dim < 3) continue;
      // Two successive edges of the face; their cross product is the normal by the right-hand
      // rule. Corners (-1,-1,1), (1,-1,1), (1,1,1) give a = (2,0,0), b = (0,2,0) and n = (0,0,4).
      double a[3], b[3];
      for (int j = 0; j < 3; ++j) {
        a[j] = p[1][j] - p[0][j];
        b[j] = p[2][j] - p[1][j];
      }
      double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                     a[0] * b[1] - a[1] * b[0]};
      double out = 0;
      // Positive when the normal points from the element centre towards the face. With n = (0,0,4)
      // and an offset of (0,0,1) the sum is 4; the reverse corner order would give -4.
      for (int j = 0; j < 3; ++j) out += n[j] * (fc[j] - centre[j]);
      EXPECT_GT(out, 0) << name(c.type) << " face " << f;
      // Runs for four-corner faces: the fourth corner must lie in the plane of the first three.
      for (int k = 3; k < fd.nnode; ++k) {
        double off = 0;
        for (int j = 0; j < 3; ++j) off += n[j] * (p[k][j] - p[0][j]);
        EXPECT_NEAR(off, 0, 1e-12) << name(c.type) << " face " << f;
      }
    }
  }
}

TEST_F(ElcClasses, ShapeFunctionsAreOneAtTheirNodeZeroElsewhereAndSumToOne) {
  std::mt19937 rng(7);
  for (const ClassRow& c : classes) {
    const ElementClass& e = elem_class[c.type];
    double n[ELC_MAX_ELEM_NODES];
    for (int i = 0; i < c.nodes; ++i) {
      // The 9 lies outside every natural domain, so the zero checks below prove that unused
      // coordinates are written, not skipped.
      double r = 9, s = 9, t = 9;
      ASSERT_EQ(e.nat_coord_at_node(i, &r, &s, &t), 1);
      if (c.dim < 3) {
        EXPECT_EQ(t, 0);
      }
      if (c.dim < 2) {
        EXPECT_EQ(s, 0);
      }
      e.shape_func(r, s, t, n);
      for (int j = 0; j < c.nodes; ++j)
        EXPECT_NEAR(n[j], i == j ? 1.0 : 0.0, 1e-12) << name(c.type) << " node " << i;
    }
    double r = 9, s = 9, t = 9;
    // The first index past the end and -1 are both refused, and r keeps its 9.
    EXPECT_EQ(e.nat_coord_at_node(c.nodes, &r, &s, &t), 0);
    EXPECT_EQ(e.nat_coord_at_node(-1, &r, &s, &t), 0);
    EXPECT_EQ(r, 9);
    // The functions must add up to 1 at interior points too, or a constant field would not be
    // reproduced.
    for (int k = 0; k < 50; ++k) {
      double p[3];
      random_point(c.family, rng, p);
      e.shape_func(p[0], p[1], p[2], n);
      double sum = 0;
      for (int j = 0; j < c.nodes; ++j) sum += n[j];
      EXPECT_NEAR(sum, 1.0, 1e-12) << name(c.type);
    }
  }
  // Pyramid apexes and a mid-edge node.
  double n[ELC_MAX_ELEM_NODES];
  // At r = -1 the apex, node 4, has full weight although s and t are away from the middle of that
  // side.
  elem_class[15].shape_func(-1, 0.4, -0.7, n);
  EXPECT_NEAR(n[4], 1.0, 1e-12);
  elem_class[16].shape_func(0, -1, -1, n);
  EXPECT_NEAR(n[8], 1.0, 1e-12);
  // QT5 mid-side node: the left branch holds at r = 0.
  elem_class[8].shape_func(0, -1, 0, n);
  EXPECT_NEAR(n[4], 1.0, 1e-15);
  EXPECT_NEAR(n[0], 0.0, 1e-15);
  EXPECT_NEAR(n[3], 0.0, 1e-15);
  double dr[8], ds[8], dt[8];
  // Node 4 agrees with (1 + r)(1 - s) / 2 on the left branch. At r = 0 and s = 0.5 this gives dr =
  // 0.5 / 2 = 0.25 and ds = -1 / 2.
  elem_class[8].shape_func_deriv(0, 0.5, 0, dr, ds, dt);
  EXPECT_DOUBLE_EQ(dr[4], 0.25);
  EXPECT_DOUBLE_EQ(ds[4], -0.5);
}

TEST_F(ElcClasses, DerivativesMatchCentralDifferencesAndOnlyTheUsedArraysAreWritten) {
  // The error of a central difference shrinks with h squared, while rounding grows as h gets
  // smaller; 1e-5 leaves both well below the tolerance of 1e-6.
  constexpr double h = 1e-5;
  // Fills the output arrays beforehand. An array for an axis the class does not use must still
  // hold it afterwards.
  constexpr double sentinel = 1234.5;
  std::mt19937 rng(11);
  for (const ClassRow& c : classes) {
    const ElementClass& e = elem_class[c.type];
    const int n = c.nodes;
    for (int k = 0; k < 20; ++k) {
      double p[3];
      random_point(c.family, rng, p);
      // A difference taken across r = 0 would mix the slopes of the two branches, so points near
      // it are moved away.
      if (c.type == 8 && std::fabs(p[0]) < 1e-3) p[0] = 0.3;  // the QT5 kink
      std::vector<double> d[3], dd[6];
      for (auto& v : d) v.assign(ELC_MAX_ELEM_NODES, sentinel);
      for (auto& v : dd) v.assign(ELC_MAX_ELEM_NODES, sentinel);
      e.shape_func_deriv(p[0], p[1], p[2], d[0].data(), d[1].data(), d[2].data());
      e.shape_func_2nd_deriv(p[0], p[1], p[2], dd[0].data(), dd[1].data(), dd[2].data(),
                             dd[3].data(), dd[4].data(), dd[5].data());
      // Axis of each first derivative; axes of each second one.
      const int second[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {0, 2}, {1, 2}};
      for (int a = 0; a < 3; ++a) {
        double lo[ELC_MAX_ELEM_NODES], hi[ELC_MAX_ELEM_NODES];
        double pl[3] = {p[0], p[1], p[2]}, ph[3] = {p[0], p[1], p[2]};
        pl[a] -= h;
        ph[a] += h;
        e.shape_func(pl[0], pl[1], pl[2], lo);
        e.shape_func(ph[0], ph[1], ph[2], hi);
        for (int i = 0; i < n; ++i) {
          if (a >= c.dim) {
            EXPECT_EQ(d[a][i], sentinel) << name(c.type);
            continue;
          }
          EXPECT_NEAR(d[a][i], (hi[i] - lo[i]) / (2 * h), 1e-6) << name(c.type) << " d" << a;
        }
      }
      for (int q = 0; q < 6; ++q) {
        // Each pair is stored with a <= b, so testing b covers both axes. For a surface class,
        // entries 2, 4 and 5 involve t and must stay untouched.
        int a = second[q][0], b = second[q][1];
        if (b >= c.dim) {
          for (int i = 0; i < n; ++i) EXPECT_EQ(dd[q][i], sentinel) << name(c.type);
          continue;
        }
        // The derivative along a of the first derivative along b.
        double lo[3][ELC_MAX_ELEM_NODES], hi[3][ELC_MAX_ELEM_NODES];
        double pl[3] = {p[0], p[1], p[2]}, ph[3] = {p[0], p[1], p[2]};
        pl[a] -= h;
        ph[a] += h;
        // Differences the analytic first derivatives, already checked above, since differencing
        // the shape functions twice would divide rounding errors by h squared. Rows of lo and hi
        // beyond the class's dimension are not filled, and not read either.
        e.shape_func_deriv(pl[0], pl[1], pl[2], lo[0], lo[1], lo[2]);
        e.shape_func_deriv(ph[0], ph[1], ph[2], hi[0], hi[1], hi[2]);
        for (int i = 0; i < n; ++i)
          EXPECT_NEAR(dd[q][i], (hi[b][i] - lo[b][i]) / (2 * h), 1e-6)
              << name(c.type) << " second " << q << " node " << i;
      }
    }
  }
  // Constant second derivatives named for W6 and T4.
  double drr[6], dss[6], dtt[6], drs[6], drt[6], dst[6];
  elem_class[12].shape_func_2nd_deriv(0.2, 0.3, 0.1, drr, dss, dtt, drs, drt, dst);
  // These values fix the node order: nodes 0, 1 and 2 go with s, r and 1 - r - s, each times (1 -
  // t) / 2, and nodes 3 to 5 repeat that with (1 + t) / 2. Node 1 is r(1 - t) / 2, so its rt
  // derivative is -0.5.
  const double w6_drt[6] = {0, -0.5, 0.5, 0, 0.5, -0.5};
  const double w6_dst[6] = {-0.5, 0, 0.5, 0.5, 0, -0.5};
  for (int i = 0; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(drt[i], w6_drt[i]);
    EXPECT_DOUBLE_EQ(dst[i], w6_dst[i]);
  }
  double dr[4], ds[4], dt[4];
  elem_class[18].shape_func_deriv(0.1, 0.2, 0.3, dr, ds, dt);
  // The functions are r, s, 1 - r - s - t and t. Node 2 carries the dependent coordinate and
  // therefore has -1 on all three axes.
  const double t4[3][4] = {{1, 0, -1, 0}, {0, 1, -1, 0}, {0, 0, -1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(dr[i], t4[0][i]);
    EXPECT_EQ(ds[i], t4[1][i]);
    EXPECT_EQ(dt[i], t4[2][i]);
  }
}

double power(double x, int a) { return std::pow(x, a); }
double factorial(int n) { return n <= 1 ? 1 : n * factorial(n - 1); }
// Odd powers cancel over the symmetric interval; an even power such as 2 gives 2 / 3.
double line_integral(int a) { return a % 2 ? 0 : 2.0 / (a + 1); }  // over [-1, 1]

TEST_F(ElcClasses, GaussRulesIntegratePolynomialsExactly) {
  // Sized for the largest rule, 27 points.
  double gr[27], gs[27], gt[27], w[27];
  // Triangle: order 4 only.
  EXPECT_EQ(elem_class[2].gauss_vals(3, gr, gs, gt, w), 0);
  ASSERT_EQ(elem_class[2].gauss_vals(4, gr, gs, gt, w), 1);
  double sum = 0;
  for (int k = 0; k < 4; ++k) sum += w[k];
  // The weights add up to the area of the triangle r, s >= 0 with r + s <= 1.
  EXPECT_NEAR(sum, 0.5, 1e-14);
  for (int a = 0; a <= 3; ++a)
    for (int b = 0; a + b <= 3; ++b) {
      double q = 0;
      for (int k = 0; k < 4; ++k) q += w[k] * power(gr[k], a) * power(gs[k], b);
      // The exact integral over that triangle: r alone gives 1 * 1 / 3! = 1/6, and r times s gives
      // 1/4! = 1/24.
      EXPECT_NEAR(q, factorial(a) * factorial(b) / factorial(a + b + 2), 1e-14)
          << "r^" << a << " s^" << b;
    }
  // Quadrilateral: bicubics.
  EXPECT_EQ(elem_class[3].gauss_vals(3, gr, gs, gt, w), 0);
  ASSERT_EQ(elem_class[3].gauss_vals(4, gr, gs, gt, w), 1);
  for (int a = 0; a <= 3; ++a)
    for (int b = 0; b <= 3; ++b) {
      double q = 0;
      for (int k = 0; k < 4; ++k) q += w[k] * power(gr[k], a) * power(gs[k], b);
      // The square is a product of two intervals, so the exact value is the product of two line
      // integrals.
      EXPECT_NEAR(q, line_integral(a) * line_integral(b), 1e-14);
    }
  // Bricks and pyramids: 27 points to degree 5 per variable, else 8.
  for (int type : {9, 10, 15, 16}) {
    // The solid classes return the number of points, while the surface classes above answer 1 for
    // success.
    ASSERT_EQ(elem_class[type].gauss_vals(27, gr, gs, gt, w), 27) << name(type);
    sum = 0;
    for (int k = 0; k < 27; ++k) sum += w[k];
    // The volume of the cube of side 2. The weights of classes 15 and 16 add up to it as well, as
    // their rule is laid over the same cube.
    EXPECT_NEAR(sum, 8.0, 1e-12);
    for (int a = 0; a <= 5; ++a)
      for (int b = 0; b <= 5; ++b)
        for (int c = 0; c <= 5; ++c) {
          double q = 0;
          for (int k = 0; k < 27; ++k)
            q += w[k] * power(gr[k], a) * power(gs[k], b) * power(gt[k], c);
          EXPECT_NEAR(q, line_integral(a) * line_integral(b) * line_integral(c), 1e-12);
        }
    // Point k = 9 ir + 3 it + is: r outermost from +a, s innermost from -a.
    EXPECT_GT(gr[0], 0.77);
    EXPECT_LT(gs[0], -0.77);
    EXPECT_LT(gt[0], -0.77);
    EXPECT_GT(gs[2], 0.77);
    EXPECT_GT(gt[6], 0.77);
    // An order of 5 also selects the eight-point rule, so callers must go by the returned count
    // and not by the order they passed.
    for (int order : {8, 5}) {
      ASSERT_EQ(elem_class[type].gauss_vals(order, gr, gs, gt, w), 8);
      for (int a = 0; a <= 3; ++a)
        for (int c = 0; c <= 3; ++c) {
          double q = 0;
          // s enters as a fixed square, which contributes the factor 2/3. With a = c = 0 the sum
          // must be 2 * 2 * 2/3 = 8/3.
          for (int k = 0; k < 8; ++k) q += w[k] * power(gr[k], a) * power(gt[k], c) * gs[k] * gs[k];
          EXPECT_NEAR(q, line_integral(a) * line_integral(c) * line_integral(2), 1e-14);
        }
      // Two-point positions lie at 1 / sqrt(3), about 0.577. As in the larger rule, r starts on
      // the positive side and s changes fastest.
      EXPECT_GT(gr[0], 0.57);
      EXPECT_LT(gt[0], -0.57);
      EXPECT_LT(gs[0], -0.57);
      EXPECT_GT(gs[1], 0.57);
    }
  }
  for (int type : {1, 4, 5, 8, 12, 13, 18, 19}) {
    // The marker shows that a refused call leaves the weights alone.
    w[0] = 77;
    EXPECT_EQ(elem_class[type].gauss_vals(4, gr, gs, gt, w), 0) << name(type);
    EXPECT_EQ(elem_class[type].gauss_vals(27, gr, gs, gt, w), 0) << name(type);
    EXPECT_EQ(w[0], 77);
  }
}

TEST_F(ElcClasses, InsideTestsWithTheirToleranceAndNearBoundaryBand) {
  // expected is 0 for outside, 1 for inside and 2 for a point of a solid class close to its
  // boundary, on either side.
  struct Case {
    int type;
    double r, s, t;
    int expected;
  };
  // The cases bracket a tolerance of about 0.001: 1.0009 is still accepted and 1.0011 is not. For
  // triangles it applies to the sum as well, so 0.6 + 0.4005 passes and 0.6 + 0.402 fails. In the
  // solids 0.96 and 0.97 already fall in the band, while 0.9 does not.
  const Case cases[] = {
      {18, 0.3, 0.3, 0.3, 1},     {18, 0.02, 0.3, 0.3, 2},   {18, 0.4, 0.4, 0.4, 0},
      {19, -0.0005, 0.3, 0.3, 2}, {19, -0.002, 0.3, 0.3, 0}, {12, 0.6, 0.6, 0, 0},
      {12, 0.3, 0.3, 0.97, 2},    {12, 0.3, 0.3, 0, 1},      {13, 0.3, 0.3, -1.002, 0},
      {10, 1.0005, 0, 0, 2},      {10, 1.002, 0, 0, 0},      {10, 0.5, -0.5, 0.9, 1},
      {9, -0.96, 0, 0, 2},        {15, 0, 0, 1.0009, 2},     {16, 0, -1.0011, 0, 0},
      {3, 1.0005, 0, 0, 1},       {3, 1.002, 0, 0, 0},       {5, -0.999, 0.999, 0, 1},
      {8, 0, -1.0011, 0, 0},      {2, 0.6, 0.4005, 0, 1},    {2, 0.6, 0.402, 0, 0},
      {4, -0.0009, 0.5, 0, 1},    {4, 0.5, -0.0011, 0, 0},   {1, -0.0005, 0, 0, 1},
      {1, 1.0011, 0, 0, 0},       {1, 0.5, 0, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(elem_class[c.type].nat_coord_inside(c.r, c.s, c.t), c.expected)
        << name(c.type) << " (" << c.r << ", " << c.s << ", " << c.t << ")";
  // Surface and line classes never answer the band.
  for (int type : {1, 2, 3, 4, 5, 8}) EXPECT_EQ(elem_class[type].nat_coord_inside(0.001, 0.001, 0), 1);
}

TEST_F(ElcClasses, NodeCoordinatesOfTheNamedNodes) {
  double r, s, t;
  ASSERT_EQ(elem_class[8].nat_coord_at_node(0, &r, &s, &t), 1);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(s, -1);
  EXPECT_EQ(t, 0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(elem_class[5].nat_coord_at_node(i, &r, &s, &t), 1);
  // The last node of this class sits in the middle of the side r = -1.
  ASSERT_EQ(elem_class[16].nat_coord_at_node(12, &r, &s, &t), 1);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(t, 0);
  // Node 19 is the last of 20 and lies halfway along an edge, which is why t is 0.
  ASSERT_EQ(elem_class[10].nat_coord_at_node(19, &r, &s, &t), 1);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(s, -1);
  EXPECT_EQ(t, 0);
}

}  // namespace
