#pragma once
// Reading contour bands back from pixels: the runs of one colour along a
// row of the screen or of a rendered page, and their hues.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/tmpdir.h"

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

// The colours of the runs of at least min_len equal coloured (not grey)
// pixels along a row, in order.
inline std::vector<Rgb8> color_runs(const std::vector<Rgb8>& row, int min_len = 3) {
  std::vector<Rgb8> out;
  size_t i = 0;
  while (i < row.size()) {
    size_t j = i;
    while (j < row.size() && row[j] == row[i]) ++j;
    if ((int)(j - i) >= min_len && hue_of(row[i]) >= 0 && (out.empty() || !(out.back() == row[i])))
      out.push_back(row[i]);
    i = j;
  }
  return out;
}

// Renders a PostScript file with ghostscript to a raw PPM at 72 dpi on a
// letter page and returns the pixels of row y (from the top); empty on a
// failure, with the reason in *err.
inline std::vector<Rgb8> ps_row(const std::string& ps, const std::string& ppm, int y,
                                std::string* err) {
  RunResult r = run_program({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=ppmraw",
                             "-sPAPERSIZE=letter", "-dFIXEDMEDIA", "-r72",
                             "-sOutputFile=" + ppm, ps});
  std::vector<Rgb8> row;
  if (r.exit_code != 0) {
    *err = r.err;
    return row;
  }
  std::string img = read_file(ppm);
  const size_t w = 612, h = 792;
  if (img.size() < w * h * 3 || y < 0 || (size_t)y >= h) {
    *err = "short image";
    return row;
  }
  const size_t at = img.size() - w * h * 3 + (size_t)y * w * 3;
  for (size_t x = 0; x < w; ++x)
    row.push_back({(uint8_t)img[at + 3 * x], (uint8_t)img[at + 3 * x + 1],
                   (uint8_t)img[at + 3 * x + 2]});
  return row;
}

}  // namespace kt
