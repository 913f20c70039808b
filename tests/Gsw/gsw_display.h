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
// off) and frees it again; segments made on it are freed with it.
class DisplayScope {
public:
  DisplayScope();
  ~DisplayScope();
  DisplayScope(const DisplayScope&) = delete;
  DisplayScope& operator=(const DisplayScope&) = delete;
};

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
// Total points over nodes.
size_t PointCount(const std::vector<Drawn>& nodes);

}  // namespace gt
