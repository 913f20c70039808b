#pragma once
// A real modelling window for the collectors' screen tests: a 3D graphics
// area on the tests' X server whose context is the model display's ctx,
// clicks on it through XTest and pixels read back with XGetImage. Declared
// without the X headers, so that tests walking the topology can use it.
#include <functional>

#include "Geo/geo.h"

namespace ct {

class PickWindow {
public:
  PickWindow();
  ~PickWindow();
  PickWindow(const PickWindow&) = delete;
  PickWindow& operator=(const PickWindow&) = delete;
  // A left click where the world point shows.
  void ClickAt(const GeoPoint& p);
  // Pixels within r of where the world point shows that are red (the
  // highlight colour of picked vertices).
  int RedNear(const GeoPoint& p, int r);
  // The same for green pixels (the marker of chosen corners).
  int GreenNear(const GeoPoint& p, int r);
  // Handles events until the condition holds; false after the time limit.
  bool WaitFor(const std::function<bool()>& cond);
};

}  // namespace ct
