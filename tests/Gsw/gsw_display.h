#pragma once
// A window-less modelling-window context for the model display tests, and
// what its display list holds. Declared without the X headers, so that
// tests walking the topology can use it.
#include <cstddef>
#include <vector>

#include "Gsw/gsw_tdgfwd.h"

namespace gt {

// One vector node (its points and colour) or one polygon node.
struct Drawn {
  std::vector<TdgVertex> pts;
  float rgb[3];
};

// Sets the global ctx to a fresh window-less context (renderer redraws
// off, not a batch run) and frees it again; segments made on it are freed
// with it, and batch_run gets back the value it had.
class DisplayScope {
public:
  DisplayScope();
  ~DisplayScope();
  DisplayScope(const DisplayScope&) = delete;
  DisplayScope& operator=(const DisplayScope&) = delete;
};

// Frees the model display's segments (core, feature and default segments)
// on ctx, closing an open segment first; the records are reset at the
// next gsw_Init.
void FreeGswSegments();

// The vector and polygon nodes of a segment, in drawing order.
std::vector<Drawn> SegVectors(TdgSegment seg);
std::vector<Drawn> SegPolygons(TdgSegment seg);
// Whether the segment is switched on.
bool SegIsOn(TdgSegment seg);
// Opens and closes a fresh segment of ctx (for the primitives tests).
TdgSegment OpenFresh();
void CloseOpen();
// The renderer's default vector colour.
void DefaultVectorColor(float rgb[3]);
// The number of segments in ctx's display list (its default structures
// count as one).
size_t SegmentCount();
// Total points over nodes.
size_t PointCount(const std::vector<Drawn>& nodes);

}  // namespace gt
