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
