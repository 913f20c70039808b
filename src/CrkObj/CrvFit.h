#pragma once
// Least-squares curves through crack-front points: one polynomial over the
// whole point set (parametrised by point index), and a C1 piecewise cubic
// Hermite curve over several intervals (parametrised by chord length in each
// interval, optionally closed). Also the dense LU solver these fits use, a
// three-point running-average smoother and fit-quality measures.
//
// Points are single precision; the normal equations and the fitted
// coefficients are double precision, polynomial coefficients are handed back
// as floats. Diagnostics go to the console echo.
#include "Geo/geo.h"

// A dense matrix with row pointers (pivoting swaps pointers, not rows).
typedef struct _Matrix {
  int num_rows;
  int num_cols;
  double** data;
} MatrixRec, *Matrix;

// A zero matrix of rows x cols (both >= 0) from the program heap.
Matrix MatrixAlloc(int rows, int cols);
void MatrixFree(Matrix m);
void MatrixZero(Matrix m);
// LU factors with partial pivoting in place; the row permutation goes into
// pivot (num_rows entries). 0 when the matrix is not square, has no columns
// or is singular.
int MatrixFactor(Matrix m, int* pivot);
// Solves with the factors of MatrixFactor; in is overwritten by the forward
// solution.
void MatrixSolve(Matrix m, const int* pivot, double* in, double* out);

// Polynomial coefficients: coefs[k] holds the u^k coefficients of x, y, z.
typedef struct _PolySegment {
  int n_pts;
  GeoPoint* pts;
} PolySegment;

typedef struct _PolySegCoefs {
  GeoPoint* coefs;
} PolySegCoefs;

// Fits a polynomial of the order through num_coords points, point i at the
// parameter i / (num_coords - 1), into coefs (order + 1 entries).
// An order too high for the points prints a message, leaves coefs and
// returns 1; a singular system prints a message, leaves coefs and returns 0.
int FitPolyToCoords(int order, int num_coords, const GeoPoint* coords, GeoPoint* coefs);
// The fit itself into three double arrays of order + 1; 0 (arrays untouched)
// on a singular system.
int DeterminePolyCoefs(int order, int num_coords, const GeoPoint* coords, double* x_coef,
                       double* y_coef, double* z_coef);
void EvaluatePoly(int order, const GeoPoint* coefs, const float* u, GeoPoint* out);
// The curve at npts evenly spaced parameters from 0 to 1 (one point: u = 0).
void EvaluatePolyAll(int npts, int order, const GeoPoint* coefs, GeoPoint* out);

// One interval of a Hermite fit: its points (first and last are the
// interval's end nodes) and its length (the polygon length of its points).
typedef struct _HermSegment {
  int n_pts;
  float* x;
  float* y;
  float* z;
  float len;
} HermSegment;

// A fitted Hermite curve: entry 2k of a coefficient array is the value at
// node k, entry 2k + 1 the derivative there (with respect to the local
// parameter t in [0, 1]). Open curves have 2 n_intv + 2 entries, closed ones
// two more (the multipliers of the closing conditions).
typedef struct _HermPoly {
  int n_intv;
  double* x_coef;
  double* y_coef;
  double* z_coef;
  float* len;
} HermPoly;

// Allocates poly's arrays (the caller frees them, HermPolyFree) and fits.
// 0 on a singular system (arrays allocated and zero).
int DetermineHermPolyCoefs(int n_intv, const HermSegment* segs, HermPoly* poly, int closed);
// Adds every point's contributions to the normal matrix and right sides.
int HermPolyCoefs(const HermSegment* segs, const HermPoly* poly, Matrix normal, double* rhs_x,
                  double* rhs_y, double* rhs_z);
// The curve in interval intv at the length parameter *par (0 .. len).
void EvaluateHermPolyAtPar(int intv, const HermPoly* poly, const float* par, GeoPoint* out);
// The curve at every input point (shared ends once): sum(n_pts) - n_intv + 1
// points.
void EvaluateHermPoly(int n_intv, const HermSegment* segs, const HermPoly* poly, GeoPoint* out);
void HermPolyFree(HermPoly* poly);

// Three-point running average of eta over csi; needs at least 5 points.
int Linear3PtRunAvg(int n_pts, const float* csi, float* eta);
// Least-squares line y = intercept + slope x; needs at least 2 points.
int LinearFit(const float* x, const float* y, int n_pts, float* intercept, float* slope);
// Coefficient of determination.
float R_Squared(int n_pts, const float* actual, const float* fitted);
// Sum of squared distances of the points.
void EvaluateCrvFit(int n_pts, const GeoPoint* actual, const GeoPoint* fitted, float* error);
// Squared distance of the first points plus that of the last points.
void EvaluateEndFit(int n_pts, const GeoPoint* actual, const GeoPoint* fitted, float* error);
