// Isoparametric mapping: interpolation, Jacobians, the inverse mapping of a
// point to natural coordinates and the natural coordinates of a node.
#include <cmath>

#include "Elc/elc.h"

// Maps between the natural coordinates r, s, t of an element and real space. Node rows weighted by
// shape functions give a value; coordinates weighted by shape derivatives give the Jacobian, whose
// determinant and inverse drive the Newton iteration in Natural. The inverse divides by a
// determinant computed beforehand, so a caller takes the determinant first and rules out zero.
// Element shapes come from the class that elc_class_of finds for a type code.
void elc_Interpolate(int n_nodes, const double (*node_values)[ELC_MAX_VALUES],
                     const double* shape, int n_values, double* value) {
  for (int j = 0; j < n_values; ++j) value[j] = 0;
  for (int i = 0; i < n_nodes; ++i)
    for (int j = 0; j < n_values; ++j) value[j] += shape[i] * node_values[i][j];
}

// Row i holds the derivatives of x, y, z by natural direction i (r, s, t) and column j is the real
// axis; the inverse and the surface factor rely on this layout.
void elc_Jacobian(int n_nodes, const double (*node_coords)[3], const double* dr,
                  const double* ds, const double* dt, double jacob[3][3]) {
  for (int j = 0; j < 3; ++j) {
    double a = 0, b = 0, c = 0;
    for (int i = 0; i < n_nodes; ++i) {
      a += dr[i] * node_coords[i][j];
      b += ds[i] * node_coords[i][j];
      c += dt[i] * node_coords[i][j];
    }
    jacob[0][j] = a;
    jacob[1][j] = b;
    jacob[2][j] = c;
  }
}

void elc_DET_Jacobian(const double j[3][3], double* jac_det) {
  *jac_det = j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) -
             j[0][1] * (j[1][0] * j[2][2] - j[1][2] * j[2][0]) +
             j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
}

// Adjugate divided by det. inv[j][k] is the derivative of natural coordinate k by real axis j,
// which is why Natural sums over the first index.
void elc_INV_Jacobian(const double j[3][3], double det, double inv[3][3]) {
  inv[0][0] = (j[1][1] * j[2][2] - j[1][2] * j[2][1]) / det;
  inv[0][1] = (j[0][2] * j[2][1] - j[0][1] * j[2][2]) / det;
  inv[0][2] = (j[0][1] * j[1][2] - j[0][2] * j[1][1]) / det;
  inv[1][0] = (j[1][2] * j[2][0] - j[1][0] * j[2][2]) / det;
  inv[1][1] = (j[0][0] * j[2][2] - j[0][2] * j[2][0]) / det;
  inv[1][2] = (j[0][2] * j[1][0] - j[0][0] * j[1][2]) / det;
  inv[2][0] = (j[1][0] * j[2][1] - j[1][1] * j[2][0]) / det;
  inv[2][1] = (j[0][1] * j[2][0] - j[0][0] * j[2][1]) / det;
  inv[2][2] = (j[0][0] * j[1][1] - j[0][1] * j[1][0]) / det;
}

// Length of the cross product of the r and s rows; the t row is not read. Rows (2, 0, 0) and (0,
// 3, 0) give cz = 6 and a factor of 6.
void elc_SurfaceJacobianFactor(const double j[3][3], double* factor) {
  double cx = j[0][1] * j[1][2] - j[0][2] * j[1][1];
  double cy = j[0][2] * j[1][0] - j[0][0] * j[1][2];
  double cz = j[0][0] * j[1][1] - j[0][1] * j[1][0];
  *factor = std::sqrt(cx * cx + cy * cy + cz * cz);
}

double DotProd(const DblCoord* a, const DblCoord* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z;
}

void DiffVec(const DblCoord* in0, const DblCoord* in1, DblCoord* out) {
  out->x = in0->x - in1->x;
  out->y = in0->y - in1->y;
  out->z = in0->z - in1->z;
}

// b is cleared before a is read, so the two must be separate arrays. {2, 1, 1, 1} has det 1 and
// gives {1, -1, -1, 2}; a zero det returns 0 with b all zero.
int Invert2x2(const double a[4], double b[4]) {
  for (int k = 0; k < 4; ++k) b[k] = 0;
  double det = a[0] * a[3] - a[1] * a[2];
  if (det == 0) return 0;
  b[0] = a[3] / det;
  b[1] = -a[1] / det;
  b[2] = -a[2] / det;
  b[3] = a[0] / det;
  return 1;
}

void Natural(elcElemInfo element, const double (*coords)[3], double x, double y, double z,
             double* r, double* s, double* t, const double* tol, GeoPoint* clspt) {
  constexpr int MAX_ITERS = 40;
  const double TOLER = *tol * 0.00001;
  double cur[3] = {0.3333, 0.3333, 0.0};
  double X[3] = {0, 0, 0};
  const ElementClass* cls = elc_class_of(element.elem_type);
  int n = element.num_nodes;
  // A missing class or a node count that disagrees with it skips the iteration; the results are
  // then the starting guess and the point (0, 0, 0).
  if (cls && n == cls->num_nodes() && n <= ELC_MAX_ELEM_NODES) {
    const double P[3] = {x, y, z};
    for (int iter = 0; iter < MAX_ITERS; ++iter) {
      double N[ELC_MAX_ELEM_NODES], dr[ELC_MAX_ELEM_NODES], ds[ELC_MAX_ELEM_NODES],
          dt[ELC_MAX_ELEM_NODES];
      cls->shape_func(cur[0], cur[1], cur[2], N);
      cls->shape_func_deriv(cur[0], cur[1], cur[2], dr, ds, dt);
      for (int j = 0; j < 3; ++j) {
        X[j] = 0;
        for (int i = 0; i < n; ++i) X[j] += N[i] * coords[i][j];
      }
      double J[3][3], det, Ji[3][3];
      elc_Jacobian(n, coords, dr, ds, dt, J);
      elc_DET_Jacobian(J, &det);
      // Written negated so that NaN stops the loop too, before the division by det.
      if (!(det > 0)) break;
      elc_INV_Jacobian(J, det, Ji);
      double nw[3];
      bool converged = true;
      for (int k = 0; k < 3; ++k) {
        double step = 0;
        for (int j = 0; j < 3; ++j) step += (X[j] - P[j]) * Ji[j][k];
        nw[k] = cur[k] - step;
        if (!(std::fabs(nw[k] - cur[k]) <= TOLER)) converged = false;
      }
      for (int k = 0; k < 3; ++k) cur[k] = nw[k];
      // The last step is kept, while X still belongs to the point before it. With an affine map
      // the first step lands on the solution and the second pass confirms it.
      if (converged) break;
    }
  }
  *r = cur[0];
  *s = cur[1];
  *t = cur[2];
  clspt->x = static_cast<float>(X[0]);
  clspt->y = static_cast<float>(X[1]);
  clspt->z = static_cast<float>(X[2]);
}

int NaturalAtNode(elcElemInfo element, int node_idx, NatCoord* natclst) {
  const ElementClass* cls = elc_class_of(element.elem_type);
  if (!cls) return 0;
  double r, s, t;
  if (!cls->nat_coord_at_node(node_idx, &r, &s, &t)) return 0;
  natclst->r = static_cast<float>(r);
  natclst->s = static_cast<float>(s);
  natclst->t = static_cast<float>(t);
  return 1;
}
