// Builds the bundled penny sample: kalv_penny_sample <data/penny folder>
// writes penny.flaw and block.afys there; kalv_penny_sample --quad-zam
// <folder> reads block.afys there and writes its solver command file with
// quadratic elements, block.zam.
#include <cstdio>
#include <string>

#include "support/penny_sample.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--quad-zam") {
    std::string err;
    if (!kt::penny_sample_quad_zam(argv[2], &err)) {
      std::fprintf(stderr, "penny sample: %s\n", err.c_str());
      return 1;
    }
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: penny_sample <folder with block.dat and steel.mat>\n");
    return 2;
  }
  const std::string dir = argv[1];
  if (!kt::penny_sample_flaw(dir + "/penny.flaw")) {
    std::fprintf(stderr, "cannot write %s/penny.flaw\n", dir.c_str());
    return 1;
  }
  std::string err;
  if (!kt::penny_sample_build(dir, dir + "/block.afys", &err)) {
    std::fprintf(stderr, "penny sample: %s\n", err.c_str());
    return 1;
  }
  return 0;
}
