// The triad drawing.
#include "Gsw/gsw_triad.h"

void gsw_DisplayTriad(const float origin[3], const float ends[3][3]) {
  GswSketchSeg* seg = TdgCurrentSegment();
  if (seg == nullptr) return;
  GswSketchSeg::Drawing d{};
  d.kind = 2;
  d.at = {origin[0], origin[1], origin[2]};
  for (int i = 0; i < 3; ++i) d.axes[i] = {ends[i][0], ends[i][1], ends[i][2]};
  seg->drawings.push_back(d);
}
