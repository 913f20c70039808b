// Load spectrum files (".fsf"): read, count, expand, evaluate and write back.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Ftg/ftg_spect.h"
#include "Utl/utl_echo.h"
#include "path_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  print_echo = 0;
  kf::InputFile in(data, size, ".fsf");
  _FtgSpectrum* s = nullptr;
  if (FtgReadSpectrumFile(in.path(), &s)) {
    int n = FtgSpectCountCycles(s);
    // The lower bound keeps a negative count from becoming a huge size_t; the upper one limits
    // memory and time per input.
    if (n > 0 && n <= 100000) {
      // Two values per cycle: n = 3 gives six floats in x and six in y.
      std::vector<float> x(2 * (size_t)n), y(2 * (size_t)n);
      FtgSpectrumCycles(s, x.data(), y.data());
    }
    for (int b = 0; b <= s->num_blocks && b < 50; ++b) {
      int m = FtgBlockCountCycles(s, b);
      if (m > 0 && m <= 100000) {
        std::vector<float> x(2 * (size_t)m), y(2 * (size_t)m);
        FtgBlockCycles(s, b, x.data(), y.data());
      }
    }
    _FtgSpectEvalHandle* h = FtgSpectEvalInit(s);
    float lo, hi;
    _FtgEvalFlags f;
    // The step count is fixed and independent of n, so a spectrum too long to expand is still
    // evaluated.
    for (int i = 0; i < 1000; ++i) FtgSpectEvalNextCycle(h, &lo, &hi, &f);
    FtgSpectEvalFree(h);
    FILE* out = std::fopen("/dev/null", "w");
    if (out) {
      FtgWriteSpectrum(out, s);
      std::fclose(out);
    }
    // Freed last, since the evaluation handle was made from s and the writer reads it.
    FtgFreeSpectrum(s);
  }
  return 0;
}
