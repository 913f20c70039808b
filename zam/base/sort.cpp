// Shell sort of integer arrays.
#include <cmath>
#include <utility>

#include "sparse.h"

// floor(log2 n) passes; the gap starts at n and is halved before each pass,
// so the last pass has gap 1.
void sh_srt(int n, int* a) {
  if (n < 1) return;
  const int passes = static_cast<int>(std::floor(std::log(static_cast<double>(n)) * 1.442695 + 0.00001));
  int gap = n;
  for (int pass = 0; pass < passes; ++pass) {
    gap /= 2;
    for (int i = 1; i <= n - gap; ++i)
      for (int j = i; j > 0 && a[j - 1 + gap] < a[j - 1]; j -= gap) std::swap(a[j - 1 + gap], a[j - 1]);
  }
}
