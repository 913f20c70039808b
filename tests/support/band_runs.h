#pragma once
// Reading contour bands back from pixels: the runs of one colour along a
// row of the screen or of a rendered page, and their hues.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/rgb8.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace kt {

// The program's ten contour band colours (its fallback resources), from
// blue (lowest) to red (highest), for tests that set them whatever other
// tests set.
inline const char* const* program_band_colors() {
  static const char* bands[] = {"rgbi:0.000/0.000/1.000", "rgbi:0.000/0.333/1.000",
                                "rgbi:0.000/0.667/1.000", "rgbi:0.000/1.000/1.000",
                                "rgbi:0.000/0.800/0.333", "rgbi:0.333/0.800/0.000",
                                "rgbi:1.000/1.000/0.000", "rgbi:1.000/0.667/0.000",
                                "rgbi:1.000/0.333/0.000", "rgbi:1.000/0.000/0.000"};
  return bands;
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

// A page rendered by ghostscript: 612 x 792 pixels (72 dpi, letter).
struct Page {
  int width = 0, height = 0;
  std::vector<Rgb8> px;
  Rgb8 at(int x, int y) const { return px[(size_t)y * width + x]; }
  std::vector<Rgb8> row(int y) const {
    std::vector<Rgb8> r;
    for (int x = 0; x < width; ++x) r.push_back(at(x, y));
    return r;
  }
  // Bottom to top.
  std::vector<Rgb8> column_up(int x) const {
    std::vector<Rgb8> c;
    for (int y = height - 1; y >= 0; --y) c.push_back(at(x, y));
    return c;
  }
};

// Renders a PostScript file with ghostscript to a raw PPM; false with the
// reason in *err.
inline bool render_ps(const std::string& ps, const std::string& ppm, Page* page,
                      std::string* err) {
  RunResult r = run_program({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=ppmraw",
                             "-sPAPERSIZE=letter", "-dFIXEDMEDIA", "-r72",
                             "-sOutputFile=" + ppm, ps});
  if (r.exit_code != 0) {
    *err = r.err;
    return false;
  }
  std::string img = read_file(ppm);
  const size_t w = 612, h = 792;
  if (img.size() < w * h * 3) {
    *err = "short image";
    return false;
  }
  page->width = (int)w;
  page->height = (int)h;
  page->px.clear();
  const size_t at = img.size() - w * h * 3;
  for (size_t i = 0; i < w * h; ++i)
    page->px.push_back({(uint8_t)img[at + 3 * i], (uint8_t)img[at + 3 * i + 1],
                        (uint8_t)img[at + 3 * i + 2]});
  return true;
}

// Where a window point of a colour hard copy lands on the page: x to
// 72 + x * 468 / width points, y from the top of the picture area.
inline void page_point(int width, int height, int x, int y, int* px, int* py) {
  const double scale = 468.0 / width;
  const double top = (1584 + (height * 4.0 * 1872 / (width * 4.0)) / 2) / 4;
  *px = (int)(72 + x * scale);
  *py = 792 - (int)(top - y * scale);
}

}  // namespace kt
