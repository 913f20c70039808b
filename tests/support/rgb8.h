#pragma once
// A pixel in 8-bit channels and its hue, shared by the tests that read
// pictures back from the screen or from a rendered page.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

// Keeps a picture of w x h pixels (row by row) as a PPM file under the
// name in the folder KALV_PICTURE_DIR names; true when the variable is
// unset or the file is written.
inline bool keep_picture(const std::vector<Rgb8>& px, int w, int h, const char* name) {
  const char* dir = std::getenv("KALV_PICTURE_DIR");
  if (!dir) return true;
  if (w <= 0 || h <= 0 || px.size() != (size_t)w * (size_t)h) return false;
  std::string out = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  for (const Rgb8& p : px) out += {char(p.r), char(p.g), char(p.b)};
  FILE* f = std::fopen((std::string(dir) + "/" + name).c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace kt
