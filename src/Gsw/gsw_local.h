#pragma once
// Helpers shared by the files of the model display: segment records on the
// modelling window's context. Declared without the X headers, so that the
// files that walk the topology can use them.
#include "Gsw/gsw_seg.h"

namespace gsw_local {

// Opens the segment of the record on ctx, emptied (created when it does
// not exist yet): initialized 1, on 0. 0 when another segment of the
// context is open; the record is then unchanged.
int OpenSeg(gswSegData* seg);
// Closes the open segment of ctx.
void CloseSeg();
// Creates (or empties) the segment: open and close; initialized 1, on 0.
void MakeEmptySeg(gswSegData* seg);
// Switches the segment on (off) when it exists and is off (on).
void SegOn(gswSegData* seg);
void SegOff(gswSegData* seg);

}  // namespace gsw_local
