#pragma once
// Contour fill: each patch (one element's outline with a value at every
// vertex) is cut into one polygon per band of values and drawn in the band
// colours; the levels and colours go to the result window's contour key.
// The header stays free of X and renderer headers so that model code
// (whose Region clashes with X's) can build patches.
#include "Geo/geo.h"

typedef struct _WidgetRec* Widget;
typedef struct _TdgContext TdgContext;
typedef GeoPoint TdgVertex;

// Patches hold at most eight vertices; larger elements are left out by the
// builders of the patches.
enum { CON_MAX_VERTS = 8, CON_MAX_LEVELS = 11, CON_NUM_COLORS = 10 };

typedef struct {
  unsigned vcnt;
  TdgVertex vert[CON_MAX_VERTS];
  float value[CON_MAX_VERTS];
} ConPatch;

// Called once per non-empty band with the band's points in walking order.
typedef void (*ConPolyFunc)(void* data, int num_pts, TdgVertex* pts, int band);

// Cuts the polygon of n vertices (3 to 8) with values f at the ncon
// ascending levels (1 to 11) into ncon + 1 bands: band 0 below levels[0],
// band b from levels[b-1] up to but not including levels[b], band ncon from
// the last level up. Polygons or level counts out of range draw nothing.
void ConTdContour(int n, const TdgVertex* v, const float* f, int ncon, const float* levels,
                  ConPolyFunc func, void* data);

// Draws one band polygon in the band's colour and shade (bands 0 to 9).
void ConPoly(TdgContext* ctx, int num_pts, TdgVertex* pts, int band);

// The levels of a value range: min equal to max gives the one level max and
// 2 key colours; otherwise 10 key colours and levels evenly spaced from min
// to max inclusive, 11 of them for a computed (automatic) range and 9 for a
// given one. Returns the number of levels.
int ConLevels(const float range[2], int automatic, float levels[CON_MAX_LEVELS], int* num_colors);

// Packs each colour (r, g, b floats 0 to 1, three per colour) as 0xRRGGBB,
// each channel (int)(c * 255).
void ConvertFloatToPixel(int n, const float* rgb, int* packed);

// Draws the bands of all patches into the graphics window's context (the
// caller has a segment open there) and hands levels and colours to its
// contour key. With an automatic range the extreme values lie inside the
// open-ended outer bands.
void ConProcessPatches(Widget w, const ConPatch* patches, int num_patches, const float range[2],
                       int automatic);
