#pragma once
// The default display segment of the modelling window: what commands draw
// for the moment (new crack fronts, growth vectors, picked points) goes
// there. It is opened emptied, closed and shown, cleared (switched off) and
// flushed (shown so far and opened again, emptied). Everything but the
// test returns at once in batch runs; the test then answers 0.
#include "Gsw/gsw_seg.h"

void gsw_InitDefaultSegment();
// Switches the segment off and frees it.
void gsw_ResetDefaultSegment();
void gsw_open_defseg();
void gsw_close_defseg();
void gsw_clr_defseg();
void gsw_flush_defseg();
// 1 while the default segment is the open segment of the context.
int gsw_tst_defsegopen();
// The segment record.
const gswSegData* gsw_DefaultSegment();
