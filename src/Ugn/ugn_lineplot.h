#pragma once
// The surface line plot: a graphics window with an XY plot of one response
// of the current analysis results against the normalised distance along
// lines picked on the model's faces, the mesh edges with the lines
// highlighted in its drawing area, and a "Data" pulldown choosing the
// response.
// (Declared without the X headers, whose Region would clash with the
// topology's.)
#include "Pos/resp_codes.h"

struct _gblPtCollection;
struct _map_pnt;
struct _WidgetRec;

// Most plot points of one window.
constexpr int UGN_LP_MAX_POINTS = 100;

// Opens one line-plot window of the picked lines (line k from point 2k to
// point 2k + 1) for a shell layer (0 the first). Nothing in a batch run or
// without a real-estate manager.
void UgnCreateNLinePlotWidget(struct _gblPtCollection* lines, int layer);

// The plot data of num_pts picked points: each line gets
// trunc(100 * its length / the total length) points (a line that gets one
// point gives its value at its start), at most 100 in all. length[i] is
// the normalised distance of point i along the lines, resp[s][i] the value
// of slot s there, resp_codes the slots' codes (untouched when no line got
// a point). *computed becomes 1 once a line was computed. The number of
// points.
int UgnLinePlotPoints(int num_pts, const struct _map_pnt* pts, int layer, float* length,
                      float resp[POS_NUM_RECORD_VALUES][UGN_LP_MAX_POINTS], int* resp_codes,
                      int* computed);

// How many line-plot windows were asked for (batch runs included), and the
// latest window still open (null when none).
int UgnLinePlotRequests();
struct _WidgetRec* UgnLastLinePlot();
