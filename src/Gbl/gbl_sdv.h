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

// The requests of a command, in pick order.
typedef struct _GblSbdvCol {
  int num_edges;
  SbdvData* sbdv_data;
} GblSbdvCol;

// The parameter range of the edge's curve: 0 to 1 for a line; for a
// B-spline curve its last knot u[n] and its first knot of the domain
// (u[2] for the free-end condition, else u[0]). 0 for other geometry.
int gbl_sdv_edge_range(Edge* e, float* u0, float* u1);

// The n_seg - 1 interior points of a subdivision of the edge into n_seg
// segments: par gets their parameters (ascending along the curve), par0
// and par1 the edge's range, coords their positions (arrays of n_seg
// entries). 0 for an edge whose geometry is neither a line nor a B-spline
// curve.
//
// Centre bias: an odd n_seg counts as n_seg + 1; each half of the range is
// graded so that its first segment is ratio times its last, the second
// half mirrored, so that with ratio > 1 the segments are smallest at the
// middle (ratio 1 gives equal segments).
int gbl_sdv_center_bias(Edge* e, int n_seg, double ratio, float* par, float* par0, float* par1,
                        GeoPoint* coords);
// ANSYS bias: geometric growth, the last segment ratio times the first.
// Nothing for n_seg <= 1 (result 1); 0 for a negative ratio.
int gbl_sdv_ansys_bias(Edge* e, int n_seg, double ratio, float* par, float* par0, float* par1,
                       GeoPoint* coords);
