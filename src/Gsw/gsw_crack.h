#pragma once
// Sketch segments and the drawings of a shell crack tip: its coordinate
// system and a growth vector. A sketch segment records what was drawn into
// it and whether it is switched on (it is not a display-list segment);
// drawing goes to the sketch that is open.
#include <vector>

#include "Geo/geo.h"
#include "Red/red.h"

struct GswSketchSeg {
  bool open = false;
  bool on = false;
  // The drawings: a tip system (axes e1, e2, e3 of the given length at the
  // tip), a vector from the tip to a point, or a triad (lines from at to
  // axes[0] green, axes[1] blue, axes[2] red).
  struct Drawing {
    int kind;  // 0 tip system, 1 growth vector, 2 triad
    GeoPoint at;
    GeoPoint axes[3];
    float size;
    GeoPoint to;
  };
  std::vector<Drawing> drawings;
};

// A new segment (or seg reopened and emptied when it is not null), open
// for drawing.
GswSketchSeg* TdgOpenSegment(void* ctx, GswSketchSeg* seg);
void TdgCloseSegment(GswSketchSeg* seg);
void TdgSegmentOn(GswSketchSeg* seg);
void TdgSegmentOff(GswSketchSeg* seg);
// Frees the segment (null is ignored).
void TdgFreeSegment(GswSketchSeg* seg);
// The number of segments alive.
int TdgSegmentsAlive();
// The segment open for drawing, null when none is.
GswSketchSeg* TdgCurrentSegment();

// Draws the tip system of the shell crack that owns the GEO tip vertex:
// sends "tipCoordSys" and "tipMetric" to the crack.
void gsw_dsp_CrackTipSys(Vertex* tip);
// Draws the vector from the tip to the point.
void gsw_dsp_CrackTipGrowVec(Vertex* tip, const float point[3]);
