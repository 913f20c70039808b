#pragma once
// The steps of the NASTRAN bulk data translator, for its tests.
#include "Trn/trn.h"

// A coordinate system: global = trans x local + origin.
struct CoordInfo {
  int type;  // 0 rectangular, 1 cylindrical
  double origin[3];
  double trans[3][3];
};

// trans = transpose of (inverse of base x next); 0 when base is singular
// (trans untouched).
int MakeTransMatrix(const double base[3][3], const double next[3][3], double trans[3][3]);
// The system of a CORD2R or CORD2C entry through its points A (origin),
// B (on the z axis) and C (in the x-z plane); 0 when they are collinear.
int trn_nastran_system(int type, const double a[3], const double b[3], const double c[3], CoordInfo* sys);
// A grid's basic coordinates from its coordinates in the system.
void trn_nastran_place(const CoordInfo& sys, const double x[3], double out[3]);
// The stress listing "<fbase>.str" beside the deck as the response file
// "<fbase>_res_str.mrp" of the deck's mesh (elements as the translator
// stores them, quadratic tetrahedra in ring order; nodes in reading order,
// every grid number once). 1 when the response file was written, 0 when
// the listing or the response file cannot be opened.
int Trn_NastranStress(const char* fbase, int cure, int curn, const ElemInfo* elem_info,
                      const NodeInfo* node_info, int max_node);
