// The fourteen element classes: node orders, face maps, shape functions
// with their derivatives, Gauss rules, inside tests and node coordinates.
#include "Elc/elc.h"
#include "Elc/elc_jet.h"

namespace {

using elc_jet::Jet;
using elc_jet::Jet1;
using elc_jet::value;

// How far outside the natural domain a point still counts as inside, and
// the width of the band inside the boundary of a solid that answers 2.
constexpr double natTol = 0.001;
// Both tolerances are absolute in natural units, so their share of the element depends on the
// range: 0.05 is 5 percent of a 0..1 coordinate but 2.5 percent of a -1..1 coordinate.
constexpr double surfTol = 0.05;

// ---------------------------------------------------------------------------
// Node coordinates in local order.
const double L2Nodes[2][3] = {{0, 0, 0}, {1, 0, 0}};
// Row order must agree with the index order of the shape function: row i is the point where entry
// i is 1. The T3 starts at the origin, while the T6 below starts at r = 1 and has the origin as
// node 4, so corner numbers do not carry over between them.
const double T3Nodes[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
const double T6Nodes[6][3] = {{1, 0, 0}, {0.5, 0.5, 0}, {0, 1, 0},
                              {0, 0.5, 0}, {0, 0, 0},     {0.5, 0, 0}};
// These coordinates are also the signs in shapeQ4 and in the hand-written Q4 derivatives, so an
// edit here changes the interpolation as well as the node positions.
const double Q4Nodes[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
// The nodes run round the boundary, with corners at even indices and mid-side nodes at odd ones. A
// zero coordinate marks a mid-side node, and shapeQ8 picks its formula by that zero.
const double Q8Nodes[8][3] = {{-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {1, 0, 0},
                              {1, 1, 0},   {0, 1, 0},  {-1, 1, 0}, {-1, 0, 0}};
// Corners start at (1, -1), not at (-1, -1) as in Q4. Node 4 lies between nodes 3 and 0, the two
// corners whose functions shapeQT5 corrects.
const double QT5Nodes[5][3] = {{1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {0, -1, 0}};
const double T4Nodes[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}};
// Nodes 0 to 5 go round the face t = 0 in T6 order, 6 to 8 are the middles of the edges rising to
// the top corner, and 9 is that corner.
const double T10Nodes[10][3] = {{1, 0, 0},   {0.5, 0.5, 0}, {0, 1, 0},     {0, 0.5, 0},
                                {0, 0, 0},   {0.5, 0, 0},   {0.5, 0, 0.5}, {0, 0.5, 0.5},
                                {0, 0, 0.5}, {0, 0, 1}};
// Here node 2 is the triangle's origin; in the W15 below it is node 0. The shape functions follow
// these two different orders.
const double W6Nodes[6][3] = {{0, 1, -1}, {1, 0, -1}, {0, 0, -1}, {0, 1, 1}, {1, 0, 1}, {0, 0, 1}};
// Three layers: nodes 0 to 5 at t = -1, the mid-height nodes 6 to 8 at t = 0, and nodes 9 to 14 at
// t = 1, each starting from the origin of the triangle.
const double W15Nodes[15][3] = {{0, 0, -1},  {0, 0.5, -1}, {0, 1, -1},  {0.5, 0.5, -1}, {1, 0, -1},
                                {0.5, 0, -1}, {0, 0, 0},    {0, 1, 0},   {1, 0, 0},      {0, 0, 1},
                                {0, 0.5, 1},  {0, 1, 1},    {0.5, 0.5, 1}, {1, 0, 1},    {0.5, 0, 1}};
// Nodes 0 to 3 lie on r = 1 and 4 to 7 on r = -1. shapeP5 depends on this split when it folds
// entries 4 to 7 into the apex.
const double B8Nodes[8][3] = {{1, -1, -1},  {1, 1, -1},  {1, 1, 1},  {1, -1, 1},
                              {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}};
// Nodes 0 to 7 lie on r = 1, 8 to 11 on r = 0 and 12 to 19 on r = -1. shapeP13 depends on that
// grouping, and shapeB20 on the zeros that mark mid-edge nodes.
const double B20Nodes[20][3] = {
    {1, -1, -1},  {1, 0, -1},  {1, 1, -1},  {1, 1, 0},   {1, 1, 1},   {1, 0, 1},  {1, -1, 1},
    {1, -1, 0},   {0, -1, -1}, {0, 1, -1},  {0, 1, 1},   {0, -1, 1},  {-1, -1, -1},
    {-1, 0, -1},  {-1, 1, -1}, {-1, 1, 0},  {-1, 1, 1},  {-1, 0, 1},  {-1, -1, 1},
    {-1, -1, 0}};
// The base rows repeat the first four of B8Nodes, which lets shapeP5 reuse the brick functions
// unchanged for them. The apex is listed at s = t = 0, though with r = -1 any s and t give the
// same point.
const double P5Nodes[5][3] = {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {-1, 0, 0}};
// The first twelve rows equal those of B20Nodes; node 12 is the apex that takes the place of the
// brick's eight nodes at r = -1.
const double P13Nodes[13][3] = {{1, -1, -1}, {1, 0, -1}, {1, 1, -1}, {1, 1, 0},  {1, 1, 1},
                                {1, 0, 1},   {1, -1, 1}, {1, -1, 0}, {0, -1, -1}, {0, 1, -1},
                                {0, 1, 1},   {0, -1, 1}, {-1, 0, 0}};

// ---------------------------------------------------------------------------
// Face maps: corner nodes only.
const ElcFaceDesc T3FaceMap[] = {{3, {0, 1, 2, 0}}};
// Higher-order elements list only their corners, here the even nodes. The fourth number in a
// three-node row is filler; nnode tells how many entries count.
const ElcFaceDesc T6FaceMap[] = {{3, {0, 2, 4, 0}}};
const ElcFaceDesc Q4FaceMap[] = {{4, {0, 1, 2, 3}}};
const ElcFaceDesc QT5FaceMap[] = {{4, {0, 1, 2, 3}}};
const ElcFaceDesc Q8FaceMap[] = {{4, {0, 2, 4, 6}}};
// In the solid tables the corners of a face run so that the cross product of successive edges
// points out of the element in natural coordinates. For {0, 1, 3} the edges (-1, 1, 0) and (-1, 0,
// 1) give (1, 1, 1), away from the origin corner. Keep that direction when editing a row.
const ElcFaceDesc T4FaceMap[] = {
    {3, {0, 1, 3, 0}}, {3, {1, 2, 3, 0}}, {3, {2, 0, 3, 0}}, {3, {0, 2, 1, 0}}};
const ElcFaceDesc T10FaceMap[] = {
    {3, {0, 2, 9, 0}}, {3, {2, 4, 9, 0}}, {3, {4, 0, 9, 0}}, {3, {0, 4, 2, 0}}};
const ElcFaceDesc W6FaceMap[] = {{3, {0, 1, 2, 0}},
                                 {3, {4, 3, 5, 0}},
                                 {4, {1, 4, 5, 2}},
                                 {4, {4, 1, 0, 3}},
                                 {4, {3, 0, 2, 5}}};
// Faces 2 and 3 are in the opposite order to W6: here the slanted face r + s = 1 comes before s =
// 0. A face index therefore cannot be shared between the two wedges.
const ElcFaceDesc W15FaceMap[] = {{3, {0, 2, 4, 0}},
                                  {3, {11, 9, 13, 0}},
                                  {4, {2, 11, 13, 4}},
                                  {4, {9, 0, 4, 13}},
                                  {4, {2, 0, 9, 11}}};
const ElcFaceDesc P5FaceMap[] = {
    {4, {0, 1, 2, 3}}, {3, {0, 4, 1, 0}}, {3, {0, 3, 4, 0}}, {3, {1, 4, 2, 0}}, {3, {2, 4, 3, 0}}};
// Same faces in the same order as P5, with corners 0, 1, 2, 3, 4 renumbered to 0, 2, 4, 6, 12.
const ElcFaceDesc P13FaceMap[] = {{4, {0, 2, 4, 6}},
                                  {3, {0, 12, 2, 0}},
                                  {3, {0, 6, 12, 0}},
                                  {3, {2, 12, 4, 0}},
                                  {3, {4, 12, 6, 0}}};
const ElcFaceDesc B8FaceMap[] = {{4, {0, 1, 2, 3}}, {4, {4, 5, 1, 0}}, {4, {2, 1, 5, 6}},
                                 {4, {3, 2, 6, 7}}, {4, {6, 5, 4, 7}}, {4, {7, 4, 0, 3}}};
// The face order differs from B8: index 0 is s = -1 here but r = 1 there, and r = 1 is index 4.
// Only indices 1 to 3 name the same sides in both.
const ElcFaceDesc B20FaceMap[] = {{4, {18, 12, 0, 6}}, {4, {12, 14, 2, 0}}, {4, {4, 2, 14, 16}},
                                  {4, {6, 4, 16, 18}}, {4, {6, 0, 2, 4}},   {4, {16, 14, 12, 18}}};

// ---------------------------------------------------------------------------
// Shape functions over a scalar type S (double, or Jet for the derivatives).

template <class S>
void shapeL2(const S& r, const S&, const S&, S* n) {
  n[0] = 1.0 - r;
  n[1] = r;
}

template <class S>
void shapeT3(const S& r, const S& s, const S&, S* n) {
  n[0] = 1.0 - r - s;
  n[1] = r;
  n[2] = s;
}

// Quadratic triangle in the coordinates r, s and u = 1 - r - s. A corner function l(2l - 1) is 1
// at l = 1 and 0 at l = 0 and l = 0.5; a mid-side function 4ab is 1 where both are 0.5.
template <class S>
void shapeT6(const S& r, const S& s, const S&, S* n) {
  S u = 1.0 - r - s;
  n[0] = r * (2.0 * r - 1.0);
  n[1] = 4.0 * r * s;
  n[2] = s * (2.0 * s - 1.0);
  n[3] = 4.0 * s * u;
  n[4] = u * (2.0 * u - 1.0);
  n[5] = 4.0 * r * u;
}

template <class S>
void shapeQ4(const S& r, const S& s, const S&, S* n) {
  for (int i = 0; i < 4; ++i) n[i] = 0.25 * (1.0 + Q4Nodes[i][0] * r) * (1.0 + Q4Nodes[i][1] * s);
}

template <class S>
void shapeQ8(const S& r, const S& s, const S&, S* n) {
  for (int i = 0; i < 8; ++i) {
    double ri = Q8Nodes[i][0], si = Q8Nodes[i][1];
    // Comparing with zero exactly is sound because the table holds literal -1, 0 and 1. The last
    // corner factor removes the neighbouring mid-side nodes: for node 4 at (1, 0) it is 1 + 0 - 1
    // = 0, while at its own corner (1, 1) the product is 0.25 * 2 * 2 * 1 = 1.
    if (ri != 0 && si != 0)
      n[i] = 0.25 * (1.0 + ri * r) * (1.0 + si * s) * (ri * r + si * s - 1.0);
    else if (ri == 0)
      n[i] = 0.5 * (1.0 - r * r) * (1.0 + si * s);
    else
      n[i] = 0.5 * (1.0 + ri * r) * (1.0 - s * s);
  }
}

// The mid-side node 4 sits on the edge s = -1; its function is a hat in r
// whose left branch (r <= 0) also holds at r = 0.
template <class S>
void shapeQT5(const S& r, const S& s, const S&, S* n) {
  // The branch looks at the plain value of r, so with a Jet the derivatives belong to the chosen
  // side. The function itself is continuous at r = 0, but its r derivative changes sign there.
  S n4 = value(r) <= 0 ? 0.5 * (1.0 + r) * (1.0 - s) : 0.5 * (1.0 - r) * (1.0 - s);
  n[4] = n4;
  // Each corner of the split edge gives up half of the hat. At node 4, (0, -1), n4 is 1 and this
  // gives 0.25 * 1 * 2 - 0.5 = 0. The two halves cancel n4 in the total, so the five functions
  // still sum to 1.
  n[0] = 0.25 * (1.0 + r) * (1.0 - s) - 0.5 * n4;
  n[1] = 0.25 * (1.0 + r) * (1.0 + s);
  n[2] = 0.25 * (1.0 - r) * (1.0 + s);
  n[3] = 0.25 * (1.0 - r) * (1.0 - s) - 0.5 * n4;
}

template <class S>
void shapeT4(const S& r, const S& s, const S& t, S* n) {
  n[0] = r;
  n[1] = s;
  n[2] = 1.0 - r - s - t;
  n[3] = t;
}

// The T6 pattern with a fourth coordinate, u = 1 - r - s - t: l(2l - 1) at the corners and 4ab on
// the edge joining corners a and b.
template <class S>
void shapeT10(const S& r, const S& s, const S& t, S* n) {
  S u = 1.0 - r - s - t;
  n[0] = r * (2.0 * r - 1.0);
  n[1] = 4.0 * r * s;
  n[2] = s * (2.0 * s - 1.0);
  n[3] = 4.0 * s * u;
  n[4] = u * (2.0 * u - 1.0);
  n[5] = 4.0 * r * u;
  n[6] = 4.0 * r * t;
  n[7] = 4.0 * s * t;
  n[8] = 4.0 * t * u;
  n[9] = t * (2.0 * t - 1.0);
}

template <class S>
void shapeW6(const S& r, const S& s, const S& t, S* n) {
  S u = 1.0 - r - s;
  // Linear blend between the layers: lo is 1 at t = -1 and 0 at t = 1, hi the reverse. Each node
  // takes its triangle coordinate times the blend of its layer.
  S lo = 0.5 * (1.0 - t), hi = 0.5 * (1.0 + t);
  n[0] = s * lo;
  n[1] = r * lo;
  n[2] = u * lo;
  n[3] = s * hi;
  n[4] = r * hi;
  n[5] = u * hi;
}

template <class S>
void shapeW15(const S& r, const S& s, const S& t, S* n) {
  S u = 1.0 - r - s;
  // Zero on both end layers and 1 at t = 0, so it carries the mid-height nodes and is subtracted
  // from the corners.
  S bubble = 1.0 - t * t;
  // Corners: the triangle coordinate of the corner and the layer side.
  const struct {
    int node;
    const S* l;
    double ti;
  } corner[6] = {{0, &u, -1}, {2, &s, -1}, {4, &r, -1}, {9, &u, 1}, {11, &s, 1}, {13, &r, 1}};
  for (const auto& c : corner) {
    const S& l = *c.l;
    // At its own corner this is 0.5 * (1 * 2 - 0) = 1. At the mid-height node on the same edge, l
    // = 1 and t = 0, it is 0.5 * (1 * 1 - 1) = 0; without the bubble term it would be 0.5 there.
    n[c.node] = 0.5 * l * ((2.0 * l - 1.0) * (1.0 + c.ti * t) - bubble);
  }
  // Triangle mid-edge nodes: the two corner coordinates of the edge.
  const struct {
    int node;
    const S* a;
    const S* b;
    double ti;
  } mid[6] = {{1, &s, &u, -1}, {3, &r, &s, -1}, {5, &u, &r, -1},
              {10, &s, &u, 1}, {12, &r, &s, 1}, {14, &u, &r, 1}};
  // At its own node both triangle coordinates are 0.5 and the layer factor is 2, giving 2 * 0.5 *
  // 0.5 * 2 = 1. The layer factor makes it vanish on the opposite layer.
  for (const auto& m : mid) n[m.node] = 2.0 * (*m.a) * (*m.b) * (1.0 + m.ti * t);
  n[6] = u * bubble;
  n[7] = s * bubble;
  n[8] = r * bubble;
}

template <class S>
void shapeB8(const S& r, const S& s, const S& t, S* n) {
  for (int i = 0; i < 8; ++i)
    n[i] = 0.125 * (1.0 + B8Nodes[i][0] * r) * (1.0 + B8Nodes[i][1] * s) *
           (1.0 + B8Nodes[i][2] * t);
}

template <class S>
void shapeB20(const S& r, const S& s, const S& t, S* n) {
  for (int i = 0; i < 20; ++i) {
    double ri = B20Nodes[i][0], si = B20Nodes[i][1], ti = B20Nodes[i][2];
    // Rows with no zero are corners. The other rows have exactly one zero, so the order of the
    // remaining tests does not matter. The corner term -2 clears the adjacent mid-edge nodes: for
    // corner (1, 1, 1) at (1, 1, 0) the last factor is 1 + 1 + 0 - 2 = 0.
    if (ri != 0 && si != 0 && ti != 0)
      n[i] = 0.125 * (1.0 + ri * r) * (1.0 + si * s) * (1.0 + ti * t) *
             (ri * r + si * s + ti * t - 2.0);
    else if (ri == 0)
      n[i] = 0.25 * (1.0 - r * r) * (1.0 + si * s) * (1.0 + ti * t);
    else if (si == 0)
      n[i] = 0.25 * (1.0 + ri * r) * (1.0 - s * s) * (1.0 + ti * t);
    else
      n[i] = 0.25 * (1.0 + ri * r) * (1.0 + si * s) * (1.0 - t * t);
  }
}

// The pyramids are bricks whose face r = -1 is collapsed into the apex: the
// terms of that face are written after the other nodes and their sum is
// stored in the apex entry; the entries after the apex keep the terms.
template <class S>
void shapeP5(const S& r, const S& s, const S& t, S* n) {
  // Writes eight entries although the class has five nodes, so n must hold eight. At r = -1 the
  // base entries carry the factor 1 + r = 0, and the apex sum is 1 whatever s and t are.
  shapeB8(r, s, t, n);
  n[4] = n[4] + n[5] + n[6] + n[7];
}

template <class S>
void shapeP13(const S& r, const S& s, const S& t, S* n) {
  // Needs room for twenty entries, not thirteen. Entries 0 to 11 are final as the brick leaves
  // them; 12 to 19 are the collapsed face, summed into 12.
  shapeB20(r, s, t, n);
  S apex = n[12];
  for (int i = 13; i < 20; ++i) apex = apex + n[i];
  n[12] = apex;
}

// ---------------------------------------------------------------------------
// Gauss rules.

int gauss_none(int, double*, double*, double*, double*) { return 0; }

// Supports only the four-point rule; another order returns 0 and leaves the arrays untouched.
// Success is reported as 1, not as the number of points, unlike gauss_brick.
int gauss_triangle(int order, double* gr, double* gs, double* gt, double* w) {
  if (order != 4) return 0;
  static const double pr[4] = {0.333333333333333, 0.6, 0.2, 0.2};
  static const double ps[4] = {0.333333333333333, 0.2, 0.6, 0.2};
  // The centroid weight is negative, so a sum over the points can cancel. The weights add up to 1
  // and are halved below to match the area 0.5 of the natural triangle.
  static const double pw[4] = {-0.5625, 0.520833333333333, 0.520833333333333, 0.520833333333333};
  for (int k = 0; k < 4; ++k) {
    gr[k] = pr[k];
    gs[k] = ps[k];
    gt[k] = 0;
    w[k] = pw[k] * 0.5;
  }
  return 1;
}

// The 2 by 2 rule, with s varying fastest. The unit weights sum to 4, the area of the natural
// square. As in gauss_triangle, success is 1 and an order other than 4 returns 0.
int gauss_quad(int order, double* gr, double* gs, double* gt, double* w) {
  if (order != 4) return 0;
  const double a = 0.577350269189626;
  static const double sr[4] = {-1, -1, 1, 1};
  static const double ss[4] = {-1, 1, -1, 1};
  for (int k = 0; k < 4; ++k) {
    gr[k] = sr[k] * a;
    gs[k] = ss[k] * a;
    gt[k] = 0;
    w[k] = 1.0;
  }
  return 1;
}

// Returns the number of points written, which the caller must use as its loop bound: order 27
// gives the 3 by 3 by 3 rule, and any other order falls through to the eight-point rule. The
// pyramids share it, since they use the brick's natural domain.
int gauss_brick(int order, double* gr, double* gs, double* gt, double* w) {
  if (order == 27) {
    const double a = 0.774596669241483;
    const double rs[3] = {a, 0, -a};
    const double ts[3] = {-a, 0, a};
    // Weight by the number of coordinates at 0.
    const double weight[4] = {0.17146776406036, 0.27434842249657, 0.43895747599451,
                              0.70233196159122};
    for (int ir = 0; ir < 3; ++ir)
      for (int it = 0; it < 3; ++it)
        for (int is = 0; is < 3; ++is) {
          // The s index runs fastest, then t, then r, and r goes from plus to minus while s and t
          // go from minus to plus. For ir = 1, it = 2, is = 0 this is point 15 at r = 0, t = a, s
          // = -a, with one zero coordinate and so weight[1].
          int k = 9 * ir + 3 * it + is;
          gr[k] = rs[ir];
          gt[k] = ts[it];
          gs[k] = ts[is];
          w[k] = weight[(ir == 1) + (it == 1) + (is == 1)];
        }
    return 27;
  }
  const double b = 0.577350269189626;
  for (int ir = 0; ir < 2; ++ir)
    for (int it = 0; it < 2; ++it)
      for (int is = 0; is < 2; ++is) {
        // Same nesting and directions as the 27-point rule: point 0 is r = b, s = t = -b, and
        // point 1 changes only s. Weights of 1 sum to 8, the volume of the natural cube.
        int k = 4 * ir + 2 * it + is;
        gr[k] = ir == 0 ? b : -b;
        gt[k] = it == 0 ? -b : b;
        gs[k] = is == 0 ? -b : b;
        w[k] = 1.0;
      }
  return 8;
}

// ---------------------------------------------------------------------------
// Inside tests (strict comparisons).

bool within(double x, double lo, double hi) { return x > lo && x < hi; }

int inside_line(double r, double, double) { return within(r, -natTol, 1 + natTol); }

// The limit on r + s also bounds each coordinate from above, so no separate upper test is needed.
// Surface elements answer only 0 or 1; the near-boundary answer 2 exists for solids alone.
int inside_triangle(double r, double s, double) {
  return r > -natTol && s > -natTol && r + s < 1 + natTol;
}

int inside_quad(double r, double s, double) {
  return within(r, -1 - natTol, 1 + natTol) && within(s, -1 - natTol, 1 + natTol);
}

// Applied only after the domain test has passed, so values slightly below 0 or above 1 count as
// near the boundary too.
bool near_unit_bound(double x) { return x < surfTol || x > 1 - surfTol; }
bool near_sym_bound(double x) { return x < -1 + surfTol || x > 1 - surfTol; }

// Tests r, s, t and the dependent fourth coordinate alike, which covers all four faces. The
// centroid, with 0.25 in each, answers 1; lowering one coordinate under 0.05 while staying in the
// domain answers 2.
int inside_tet(double r, double s, double t) {
  const double c[4] = {r, s, t, 1 - r - s - t};
  // This loop must finish before the band is examined. For (0.01, 0.5, 0.6) the fourth coordinate
  // is -0.11 and the answer is 0; a single merged loop would already have returned 2 at r = 0.01.
  for (double x : c)
    if (!within(x, -natTol, 1 + natTol)) return 0;
  for (double x : c)
    if (near_unit_bound(x)) return 2;
  return 1;
}

// The triangle coordinates use the 0..1 limits and t the -1..1 limits, so the two bound helpers
// must not be swapped. As in inside_tet, the outside tests all come first.
int inside_wedge(double r, double s, double t) {
  const double c[3] = {r, s, 1 - r - s};
  for (double x : c)
    if (!within(x, -natTol, 1 + natTol)) return 0;
  if (!within(t, -1 - natTol, 1 + natTol)) return 0;
  for (double x : c)
    if (near_unit_bound(x)) return 2;
  return near_sym_bound(t) ? 2 : 1;
}

// Also serves the pyramids, where a point near the apex has r near -1 and so answers 2. On the r
// axis, 0.9 answers 1 and 0.96 answers 2.
int inside_brick(double r, double s, double t) {
  const double c[3] = {r, s, t};
  for (double x : c)
    if (!within(x, -1 - natTol, 1 + natTol)) return 0;
  for (double x : c)
    if (near_sym_bound(x)) return 2;
  return 1;
}

// Hands out a class's face table; the line element has none.
int face_map_of(const ElcFaceDesc* table, const ElcFaceDesc** faces) {
  // On 0 the caller's pointer is left as it was, so the result must be checked before using it. On
  // 1 it points at a static table that the caller must not free.
  if (!table) return 0;
  *faces = table;
  return 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// The named slot functions of each class. DIM is the number of natural
// coordinates the class uses: the derivative slots write only those arrays.

#define ELC_JET_DERIVS(T, NOUT, DIM)                                                           \
  static int ShapeFuncDeriv##T(double r, double s, double t, double* dr, double* ds,          \
                               double* dt) {                                                  \
    Jet1 n[NOUT];                                                                             \
    shape##T<Jet1>(elc_jet::variable1(r, 0), elc_jet::variable1(s, 1),                        \
                   elc_jet::variable1(t, 2), n);                                              \
    for (int i = 0; i < (NOUT); ++i) {                                                        \
      dr[i] = n[i].g[0];                                                                      \
      if ((DIM) >= 2) ds[i] = n[i].g[1];                                                      \
      if ((DIM) >= 3) dt[i] = n[i].g[2];                                                      \
    }                                                                                         \
    return 1;                                                                                 \
  }                                                                                           \
  static int ShapeFunc2ndDeriv##T(double r, double s, double t, double* drr, double* dss,     \
                                  double* dtt, double* drs, double* drt, double* dst) {       \
    Jet n[NOUT];                                                                              \
    shape##T<Jet>(elc_jet::variable(r, 0), elc_jet::variable(s, 1), elc_jet::variable(t, 2), \
                  n);                                                                         \
    for (int i = 0; i < (NOUT); ++i) {                                                        \
      drr[i] = n[i].h[0];                                                                     \
      if ((DIM) >= 2) {                                                                       \
        dss[i] = n[i].h[1];                                                                   \
        drs[i] = n[i].h[3];                                                                   \
      }                                                                                       \
      if ((DIM) >= 3) {                                                                       \
        dtt[i] = n[i].h[2];                                                                   \
        drt[i] = n[i].h[4];                                                                   \
        dst[i] = n[i].h[5];                                                                   \
      }                                                                                       \
    }                                                                                         \
    return 1;                                                                                 \
  }

// Builds the slots and the table elc_T by pasting T into names, so shapeT and TNodes must already
// exist under that spelling. The initializer is positional and must follow the member order of
// ElementClass; several members share a signature, so a swap could compile unnoticed. NN is also
// the bound for node lookups and must equal the row count of TNodes.
#define ELC_DEFINE_CLASS_SLOTS(T, NN, NC, NF, FACES, GAUSS, INSIDE, PIE, DERIV, DERIV2)         \
  static int NumNodes##T() { return NN; }                                                     \
  static int NumCorners##T() { return NC; }                                                   \
  static int NumFaces##T() { return NF; }                                                     \
  static int FaceMap##T(const ElcFaceDesc** faces) { return face_map_of(FACES, faces); }       \
  static int ShapeFunc##T(double r, double s, double t, double* n) {                          \
    shape##T<double>(r, s, t, n);                                                             \
    return 1;                                                                                 \
  }                                                                                           \
  static int GaussVals##T(int order, double* gr, double* gs, double* gt, double* w) {         \
    return GAUSS(order, gr, gs, gt, w);                                                       \
  }                                                                                           \
  static int NatCoordInside##T(double r, double s, double t) { return INSIDE(r, s, t); }      \
  static int NatCoordAtNode##T(int node, double* r, double* s, double* t) {                   \
    if (node < 0 || node >= (NN)) return 0;                                                   \
    *r = T##Nodes[node][0];                                                                   \
    *s = T##Nodes[node][1];                                                                   \
    *t = T##Nodes[node][2];                                                                   \
    return 1;                                                                                 \
  }                                                                                           \
  static int get_data##T(void*, ElcFlag, ElcDataBlock*) { return 1; }                         \
  static const ElementClass elc_##T = {                                                       \
      NumNodes##T,  NumCorners##T,     NumFaces##T,     FaceMap##T,                           \
      ShapeFunc##T, DERIV,             DERIV2,               GaussVals##T,                    \
      PIE,          NatCoordInside##T, NatCoordAtNode##T, get_data##T};

// NOUT is the number of entries the shape function writes, not the node count. It sizes the local
// Jet arrays and the loops that fill the caller's arrays. The two differ for the pyramids, 8
// against 5 and 20 against 13; using NN there would overrun the Jet arrays.
#define ELC_DEFINE_CLASS(T, NN, NC, NF, NOUT, DIM, FACES, GAUSS, INSIDE, PIE)                  \
  ELC_JET_DERIVS(T, NOUT, DIM)                                                                \
  ELC_DEFINE_CLASS_SLOTS(T, NN, NC, NF, FACES, GAUSS, INSIDE, PIE, ShapeFuncDeriv##T,           \
                         ShapeFunc2ndDeriv##T)

// The faces of solids and the crack faces are searched as T3 and Q4
// elements on every point location: their derivatives, constant or linear,
// are written out (the values the Jet evaluation of shapeT3 and shapeQ4
// gives, zeros included).
static int ShapeFuncDerivT3(double, double, double, double* dr, double* ds, double*) {
  // The gradients of 1 - r - s, r and s, in node order. They do not depend on the point, and dt is
  // left unwritten as for the other surface classes.
  dr[0] = -1, dr[1] = 1, dr[2] = 0;
  ds[0] = -1, ds[1] = 0, ds[2] = 1;
  return 1;
}
static int ShapeFunc2ndDerivT3(double, double, double, double* drr, double* dss, double*,
                               double* drs, double*, double*) {
  for (int i = 0; i < 3; ++i) drr[i] = dss[i] = drs[i] = 0;
  return 1;
}
// Product-rule derivatives of shapeQ4, using the same node table. A change to the formula there
// must be repeated here, because nothing ties the two together.
static int ShapeFuncDerivQ4(double r, double s, double, double* dr, double* ds, double*) {
  for (int i = 0; i < 4; ++i) {
    const double ri = Q4Nodes[i][0], si = Q4Nodes[i][1];
    dr[i] = 0.25 * ri * (1.0 + si * s);
    ds[i] = 0.25 * si * (1.0 + ri * r);
  }
  return 1;
}
// A bilinear function has no pure second derivatives; only the rs term remains. It is 0.25 for
// nodes 0 and 2 and -0.25 for nodes 1 and 3.
static int ShapeFunc2ndDerivQ4(double, double, double, double* drr, double* dss, double*,
                               double* drs, double*, double*) {
  for (int i = 0; i < 4; ++i) {
    drr[i] = dss[i] = 0;
    drs[i] = 0.25 * Q4Nodes[i][0] * Q4Nodes[i][1];
  }
  return 1;
}

// A typed null that fills the face-table argument of the macro, so that face_map_of answers 0 for
// the line, in step with its face count of 0.
static const ElcFaceDesc* const L2FaceMap = nullptr;

// The last argument picks the search by dimension: the edge search for the line,
// ClosestPointOnElement for surfaces and ClosestPointInElement for solids. Classes given
// gauss_none answer 0 to a request for integration points.
ELC_DEFINE_CLASS(L2, 2, 2, 0, 2, 1, L2FaceMap, gauss_none, inside_line, ClosestPointOnEdge)
ELC_DEFINE_CLASS_SLOTS(T3, 3, 3, 1, T3FaceMap, gauss_triangle, inside_triangle,
                       ClosestPointOnElement, ShapeFuncDerivT3, ShapeFunc2ndDerivT3)
ELC_DEFINE_CLASS_SLOTS(Q4, 4, 4, 1, Q4FaceMap, gauss_quad, inside_quad, ClosestPointOnElement,
                       ShapeFuncDerivQ4, ShapeFunc2ndDerivQ4)
ELC_DEFINE_CLASS(T6, 6, 3, 1, 6, 2, T6FaceMap, gauss_none, inside_triangle,
                 ClosestPointOnElement)
ELC_DEFINE_CLASS(Q8, 8, 4, 1, 8, 2, Q8FaceMap, gauss_none, inside_quad, ClosestPointOnElement)
ELC_DEFINE_CLASS(QT5, 5, 5, 1, 5, 2, QT5FaceMap, gauss_none, inside_quad, ClosestPointOnElement)
ELC_DEFINE_CLASS(B8, 8, 8, 6, 8, 3, B8FaceMap, gauss_brick, inside_brick, ClosestPointInElement)
ELC_DEFINE_CLASS(B20, 20, 8, 6, 20, 3, B20FaceMap, gauss_brick, inside_brick,
                 ClosestPointInElement)
ELC_DEFINE_CLASS(W6, 6, 6, 5, 6, 3, W6FaceMap, gauss_none, inside_wedge, ClosestPointInElement)
ELC_DEFINE_CLASS(W15, 15, 6, 5, 15, 3, W15FaceMap, gauss_none, inside_wedge,
                 ClosestPointInElement)
ELC_DEFINE_CLASS(P5, 5, 5, 5, 8, 3, P5FaceMap, gauss_brick, inside_brick, ClosestPointInElement)
ELC_DEFINE_CLASS(P13, 13, 5, 5, 20, 3, P13FaceMap, gauss_brick, inside_brick,
                 ClosestPointInElement)
ELC_DEFINE_CLASS(T4, 4, 4, 4, 4, 3, T4FaceMap, gauss_none, inside_tet, ClosestPointInElement)
ELC_DEFINE_CLASS(T10, 10, 4, 4, 10, 3, T10FaceMap, gauss_none, inside_tet, ClosestPointInElement)

#undef ELC_DEFINE_CLASS

ElementClass elem_class[ELC_NUM_TYPES];

void elc_install_query_services();  // elc_query.cpp

// Must run before the first lookup, since until then the table is all zero. The rows are copies of
// the static class tables. Type codes skipped here, such as 6, 7 and 11, keep null slots, so
// calling through elem_class directly needs a check that elc_class_of already makes.
void elc_Init() {
  elem_class[1] = elc_L2;
  elem_class[2] = elc_T3;
  elem_class[3] = elc_Q4;
  elem_class[4] = elc_T6;
  elem_class[5] = elc_Q8;
  elem_class[8] = elc_QT5;
  elem_class[9] = elc_B8;
  elem_class[10] = elc_B20;
  elem_class[12] = elc_W6;
  elem_class[13] = elc_W15;
  elem_class[15] = elc_P5;
  elem_class[16] = elc_P13;
  elem_class[18] = elc_T4;
  elem_class[19] = elc_T10;
  elc_install_query_services();
}

// The range test comes first because the code is used as an index. The pointer returned refers to
// the shared table, so it stays valid and is not the caller's to free.
const ElementClass* elc_class_of(int elem_type) {
  if (elem_type < 0 || elem_type >= ELC_NUM_TYPES) return nullptr;
  const ElementClass* c = &elem_class[elem_type];
  // num_nodes serves as the mark of a filled row, as each class table sets it. Before elc_Init has
  // run, this yields null for any code in range.
  return c->num_nodes ? c : nullptr;
}
