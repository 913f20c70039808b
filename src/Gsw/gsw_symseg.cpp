// Symbol segments of the modelling window.
#include "Gsw/gsw_symseg.h"

#include "Gsw/gsw_seg.h"
#include "Tdg/tdg.h"
#include "Utl/utl_echo.h"

TdgSegment gsw_OpenSymbolSeg(TdgSegment seg) {
  if (batch_run || !ctx) return nullptr;
  return TdgOpenSegment(ctx, seg);
}

void gsw_ShowSymbolSeg(TdgSegment seg) {
  if (batch_run || !ctx || !seg) return;
  // The segment closed is the one open on the context, so seg should be the one gsw_OpenSymbolSeg
  // has just returned.
  TdgCloseSegment(ctx);
  TdgOnSegment(ctx, seg);
}

void gsw_FreeSymbolSeg(TdgSegment seg) {
  if (!ctx || !seg) return;
  TdgOffSegment(ctx, seg);
  TdgFreeSegment(ctx, seg);
}
