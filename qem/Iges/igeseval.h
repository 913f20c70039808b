#pragma once
// Evaluation of the parsed curve and surface records at parameter values:
// lines, parametric splines (112, 114) and rational B-splines (126, 128).
// The B-spline evaluators clamp the parameter to the record's range and
// compute only the basis functions that do not vanish there.
#include "qem/Iges/igesparse.h"

void IgesLineEval(const IgesLineDataRec* r, double t, double* x, double* y, double* z);
void IgesParamSplCrvEval(const IgesParamSplCrvDataRec* r, double u, double* x, double* y,
                         double* z);
void IgesParamSplSurfEval(const IgesParamSplSurfDataRec* r, double u, double v, double* x,
                          double* y, double* z);
void IgesBSplCrvEval(const IgesBSplCrvDataRec* r, double u, double* x, double* y, double* z);
void IgesBSplSurfEval(const IgesBSplSurfDataRec* r, double u, double v, double* x, double* y,
                      double* z);

// The basis function of order k (degree k - 1) whose knots begin at T, at
// t: T[0..k]. Order 1 is 1 on the closed interval [T[0], T[1]].
void BSplBasis(int k, double t, const double* T, double* N);

// Knot span of t for order k over num_ctrl control points (knots
// T[0 .. num_ctrl + k - 1]): the index s in k - 1 .. num_ctrl - 1 with
// T[s] <= t < T[s + 1], the last non-empty span for t at the end.
int IgesBSplSpan(int k, int num_ctrl, const double* T, double t);
// The k basis functions of order k that may be non-zero in span s, those of
// control points s - k + 1 .. s, into N[0 .. k - 1].
void IgesBSplBasisFuns(int k, int s, double t, const double* T, double* N);
