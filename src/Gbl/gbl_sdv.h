#pragma once
// Edge subdivision requests and their point rules.
#include "Geo/geo.h"
#include "Red/red.h"

// One edge's subdivision request: sdv_opt 0 asks for n_seg segments graded
// by ratio_seg[0] / ratio_seg[1], otherwise for segments of about len_seg;
// bias 0 graded from one end, 1 about the centre, 2 as ANSYS grades.
typedef struct _SbdvData {
  Edge* edge;
  int sdv_opt;
  int bias;
  float len_seg;
  int n_seg;
  int ratio_seg[2];
} SbdvData;

// The n_seg - 1 interior points of a subdivision of the edge into n_seg
// segments: par gets their parameters, par0 and par1 the edge's range,
// coords their positions (arrays of n_seg entries). 1 on success, 0 for an
// edge without a geometry or n_seg below 2. This build places the points
// evenly whatever the ratio.
int gbl_sdv_center_bias(Edge* e, int n_seg, double ratio, float* par, float* par0, float* par1,
                        GeoPoint* coords);
int gbl_sdv_ansys_bias(Edge* e, int n_seg, double ratio, float* par, float* par0, float* par1,
                       GeoPoint* coords);
