#pragma once
// The model side of the line-plot window (picked points, plot data, the
// drawing of the lines and the model's view), declared without the X and
// topology headers so that the window side can use it.
#include "Pos/resp_codes.h"
#include "Ugn/ugn_lineplot.h"

struct _gblPtCollection;
struct _TdgContext;

// A private copy of picked points.
typedef struct _UgnLpPoints UgnLpPoints;

UgnLpPoints* ugn_lp_copy(const struct _gblPtCollection* lines);
void ugn_lp_free(UgnLpPoints* pts);
int ugn_lp_count(const UgnLpPoints* pts);
// UgnLinePlotPoints over the copy.
int ugn_lp_data(const UgnLpPoints* pts, int layer, float* length,
                float resp[POS_NUM_RECORD_VALUES][UGN_LP_MAX_POINTS], int* resp_codes,
                int* computed);
// Each line mapped onto its face and drawn highlighted, then a marker at
// the first point, into the open segment of the context.
void ugn_lp_draw_lines(struct _TdgContext* c, const UgnLpPoints* pts);
// Centre and half size of the model's bounding box.
void ugn_lp_model_box(float center[3], float* half_size);
