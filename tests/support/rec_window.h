#pragma once
// A window object that records the drawing messages it is sent, in the
// order sent, for tests of the modeller's objects. It answers the 3D window
// selectors that drawing uses: "startBatch", "releaseBatch", "openSeg"
// (-1 gives keys 1, 2, ...), "closeSeg", "onSeg", "offSeg", "freeSeg",
// "setVectorColor", "setPointFactor", "defaultVectorColor", "addPoints",
// "addVectors", "addPolygon", "resetView", "characteristicSize" (the
// size set by the test), "hasFocus", "grabFocus", "forceUpdate".
#include <string>
#include <vector>

#include "Geo/geo.h"
#include "Odcp/odc.h"

namespace kt {

struct WinCall {
  std::string sel;
  std::vector<long> ints;      // integer arguments in order
  std::vector<float> floats;   // floats passed by pointer, in order
  std::vector<GeoPoint> pts;   // point arrays
};

struct RecWindow {
  RecWindow();
  ~RecWindow();
  RecWindow(const RecWindow&) = delete;
  RecWindow& operator=(const RecWindow&) = delete;

  OdcObject handle = 0;
  std::vector<WinCall> calls;
  float char_size = 0.01f;  // answered by "characteristicSize"
  int next_key = 1;

  // The calls of one selector, in order.
  std::vector<WinCall> of(const std::string& sel) const;
  // The selectors of all calls, in order.
  std::vector<std::string> selectors() const;
};

}  // namespace kt
