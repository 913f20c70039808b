#pragma once
// PolyCrv: the curve P(u) = sum c_k u^k, k = 0 ... order, u in 0..1. Its
// GeoObject coordinates are order + 1 zero points that only carry the count.
//   "tolerance" (float*)  |P(0.005) - P(0)|; "getNumSegments" -> order
//   "evaluate" (float* u, GeoPoint* out)
//   "report"    "POLY CURVE\t<order>" and the coefficients on standard output
//   "display" (window)  "addVectors" (1, 4 (order + 1), points)
//   "duplicate" (name); "script" (FILE*)  "define poly NAME = {" block
//   "hitTest"   the pick test of the two end points
//   "uniformParam"  refits the polynomial through points evenly spaced
//       along the curve (all coefficients 0 when the fit is singular)
//   "free"
// Factory: "newFromCoefs" (int order, GeoPoint* coefs, char* name).
#include <vector>

#include "qem/Gobj/gobj.h"

typedef struct _PolyCrvPart {
  int order;
  GeoPoint* coefs;  // order + 1 coefficient vectors
} PolyCrvPart;

typedef struct _PolyCrvRec {
  OdcObjectRec core;
  GeoObjectPart gobj;
  PolyCrvPart pcrv;
} PolyCrvRec;

extern OdcClassRec PolyCrvClassRec;
extern OdcClassRec _PolyCrvClassRec;
extern OdcClassRec* PolyCrvClass;

// Least-squares fit of the polynomial of degree m through n >= m + 1 points
// at the parameters i / (n - 1): the m + 1 coefficients, all zero when the
// normal equations are singular; 0 then, else 1.
int qem_poly_fit(int m, const std::vector<GeoPoint>& pts, std::vector<GeoPoint>* coefs);
