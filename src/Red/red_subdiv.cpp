// Edge subdivision: the spacing law of the subdivision points.
#include <cmath>

#include "Red/red_editops.h"

int red_sdv_ratio_usable(double ratio) { return std::isfinite(ratio) && ratio > 0.0 ? 1 : 0; }

// Segment k of n has length a + 2bk and starts at ka + bk(k-1), with
// a = 2r / ((r+1) n) and b = a (1-r) / (2r (n-1)); each split is made on the
// part still whole, so split i falls at s(i-1) / (1 - x(i-1)) of that part.
// Every term is rounded to float as it is formed.
void red_chk_sdvratios(int n_seg, int tquad, double ratio, float* ratio_uv) {
  (void)tquad;
  if (n_seg < 2) return;
  const float r = static_cast<float>(ratio);
  const float n = static_cast<float>(n_seg);
  const float a = (2.0f * r) / ((r + 1.0f) * n);
  const float b = a * (1.0f - r) / (2.0f * r * (n - 1.0f));
  for (int i = 1; i < n_seg; ++i) {
    const float k = static_cast<float>(i - 1);
    const float s = a + 2.0f * b * k;
    const float x = k * a + b * k * (k - 1.0f);
    ratio_uv[i - 1] = s / (1.0f - x);
  }
}

int red_sdv_parfractions(int n_seg, const float* par, float u0, float u1, float* fractions) {
  float prev = u0;
  for (int i = 0; i + 1 < n_seg; ++i) {
    if (!std::isfinite(par[i]) || !(par[i] > prev) || !(par[i] < u1)) return 0;
    prev = par[i];
  }
  prev = u0;
  for (int i = 0; i + 1 < n_seg; ++i) {
    fractions[i] = (par[i] - prev) / (u1 - prev);
    prev = par[i];
  }
  return 1;
}
