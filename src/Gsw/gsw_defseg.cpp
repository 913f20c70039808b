// The default display segment of the modelling window.
#include "Gsw/gsw_defseg.h"

#include "Gsw/gsw_local.h"
#include "Tdg/tdg.h"
#include "Utl/utl_echo.h"

namespace {
gswSegData defaultSeg = {0, 0, nullptr};
int defSegOpen = 0;
}  // namespace

void gsw_InitDefaultSegment() {
  defaultSeg = gswSegData{0, 0, nullptr};
  defSegOpen = 0;
}

void gsw_ResetDefaultSegment() {
  if (batch_run || !ctx) return;
  if (defaultSeg.initialized) {
    if (defSegOpen) {
      // Freed while open: close it first so the context is not left with
      // an open segment that no longer exists.
      TdgCloseSegment(ctx);
      defSegOpen = 0;
    }
    if (defaultSeg.on) TdgOffSegment(ctx, defaultSeg.handle);
    TdgFreeSegment(ctx, defaultSeg.handle);
  }
  defaultSeg = gswSegData{0, 0, nullptr};
}

void gsw_open_defseg() {
  if (batch_run || !ctx) return;
  if (defSegOpen) TdgCloseSegment(ctx);
  TdgSegment h = TdgOpenSegment(ctx, defaultSeg.initialized ? defaultSeg.handle : nullptr);
  if (!h) {
    // Another segment of the context is open: close it and open again.
    TdgCloseSegment(ctx);
    h = TdgOpenSegment(ctx, defaultSeg.initialized ? defaultSeg.handle : nullptr);
  }
  if (!h) return;
  defaultSeg.handle = h;
  defaultSeg.initialized = 1;
  defSegOpen = 1;
}

void gsw_close_defseg() {
  if (batch_run || !ctx || !defaultSeg.initialized) return;
  if (defSegOpen) TdgCloseSegment(ctx);
  TdgOnSegment(ctx, defaultSeg.handle);
  defaultSeg.on = 1;
  defSegOpen = 0;
}

void gsw_clr_defseg() {
  if (batch_run || !ctx) return;
  gsw_local::SegOff(&defaultSeg);
}

void gsw_flush_defseg() {
  if (batch_run || !ctx || !defaultSeg.initialized) return;
  if (defSegOpen) TdgCloseSegment(ctx);
  TdgOnSegment(ctx, defaultSeg.handle);
  TdgXFlush(ctx);
  // Switching on above draws it; the record keeps the state it had.
  if (!defaultSeg.on) TdgXOffSegment(defaultSeg.handle->vect_ref, defaultSeg.handle->poly_ref);
  TdgSegment h = TdgOpenSegment(ctx, defaultSeg.handle);
  if (h) defSegOpen = 1;
  else defSegOpen = 0;
}

int gsw_tst_defsegopen() { return batch_run ? 0 : defSegOpen; }

const gswSegData* gsw_DefaultSegment() { return &defaultSeg; }
