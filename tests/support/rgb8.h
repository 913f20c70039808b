#pragma once
// A pixel in 8-bit channels and its hue, shared by the tests that read
// pictures back from the screen or from a rendered page.
#include <algorithm>

namespace kt {

struct Rgb8 {
  int r, g, b;
  bool operator==(const Rgb8& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Hue in degrees 0 to 360 (-1 for greys).
inline double hue_of(const Rgb8& c) {
  int mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  if (mx - mn < 8) return -1;
  double d = mx - mn, h;
  if (mx == c.r)
    h = 60 * ((c.g - c.b) / d);
  else if (mx == c.g)
    h = 60 * ((c.b - c.r) / d + 2);
  else
    h = 60 * ((c.r - c.g) / d + 4);
  return h < 0 ? h + 360 : h;
}

}  // namespace kt
