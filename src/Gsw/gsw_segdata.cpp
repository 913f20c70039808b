// Segment records of the model display on the modelling window's context.
#include "Gsw/gsw_local.h"
#include "Tdg/tdg.h"

TdgContext* ctx = nullptr;

namespace gsw_local {

int OpenSeg(gswSegData* seg) {
  // A record without a segment passes null and gets a new one; otherwise the old segment is
  // reopened emptied. On failure the record stays as it was.
  TdgSegment h = TdgOpenSegment(ctx, seg->initialized ? seg->handle : nullptr);
  if (!h) return 0;
  seg->handle = h;
  seg->initialized = 1;
  // Marks the segment as off, so that the next SegOn does not skip it.
  seg->on = 0;
  return 1;
}

void CloseSeg() { TdgCloseSegment(ctx); }

void MakeEmptySeg(gswSegData* seg) {
  if (OpenSeg(seg)) CloseSeg();
}

void SegOn(gswSegData* seg) {
  if (!seg->initialized || seg->on) return;
  TdgOnSegment(ctx, seg->handle);
  seg->on = 1;
}

void SegOff(gswSegData* seg) {
  if (!seg->initialized || !seg->on) return;
  TdgOffSegment(ctx, seg->handle);
  seg->on = 0;
}

}  // namespace gsw_local
