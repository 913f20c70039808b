// The default display segment.
#include "Gsw/gsw_defseg.h"

namespace {
TdgSegment defseg;
int clears = 0;
}  // namespace

TdgSegment* gsw_defseg() {
  defseg.open = true;
  return &defseg;
}

void gsw_clr_defseg() {
  defseg.drawings.clear();
  defseg.on = false;
  ++clears;
}

int gsw_defseg_clears() { return clears; }

void gsw_ResetDefaultSegment() { defseg.drawings.clear(); }

void gsw_open_defseg() { defseg.open = true; }

void gsw_close_defseg() { defseg.open = false; }

int gsw_tst_defsegopen() { return defseg.open ? 1 : 0; }
