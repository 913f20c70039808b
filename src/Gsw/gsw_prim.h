#pragma once
// Display primitives of the model display: a vector buffer that collects
// segments and point markers and hands them to the renderer in blocks,
// polygons drawn at once, and the marker size. Every drawing sequence sets
// a colour mode (gsw_color.h), opens the buffer on a context whose segment
// is open, adds vectors, markers and polygons, and closes the buffer.
#include "Gsw/gsw_tdgfwd.h"

typedef enum { DEFAULT_POLYGON = 0, CURVED_POLYGON = 1 } gswPolyMode;
// MDMD_VECTOR: the points come in pairs, one segment each; MDDD_VECTOR: the
// points form a polyline.
typedef enum { MDMD_VECTOR = 0, MDDD_VECTOR = 1 } gswVectMode;

// Points the buffer holds before it grows for one large call.
enum { GSW_VECBUFF_SIZE = 1100 };

// Marker size as a fraction of the view's characteristic size (starts at
// 0.01); it takes effect at the next gsw_open_vecbuff.
extern float RATIO_MARKER_SIZE;

// Starts a new buffer on the context (points of a buffer still open are
// dropped, not drawn) and sizes the markers for its view.
void gsw_open_vecbuff(TdgContext* ctx);
// Hands the buffered points to the renderer in the colour of the current
// mode and discards the buffer. Nothing happens without an open buffer.
void gsw_close_vecbuff();
// Adds n points of the given vector mode; flushes to the renderer as the
// buffer fills, so that no segment is split between two blocks.
void gsw_vectors(int mode, int n, const TdgVertex* pts);
// Draws one polygon on the context at once. CURVED_POLYGON attaches the
// normals (one per vertex); CRKFACES_COLOR and HILITE_POLYGON colour it.
void gsw_polygon(TdgContext* ctx, int mode, int n, TdgVertex* verts, TdgVertex* normals);
// Adds a marker at the point {x, y, z}: the twelve edges of a cube of half
// edge 0.2 times the marker size.
void gsw_point(const float* p);
// Double and halve RATIO_MARKER_SIZE.
void gsw_increase_marker_size();
void gsw_decrease_marker_size();
// The marker size of the open (or last opened) buffer, in world units.
float gsw_marker_size();

// One segment from a to b in the colour rgb, drawn at once into the open
// segment of the modelling window's context (nothing in batch runs).
void gsw_DisplayLine(const float a[3], const float b[3], const float rgb[3]);
