// Builds the bundled penny sample: kalv_penny_sample <data/penny folder>
// writes penny.flaw and block.afys there; kalv_penny_sample --quad-zam
// <folder> reads block.afys there and writes its solver command file with
// quadratic elements, block.zam. kalv_penny_sample --refined <folder>
// <front elements> <radius> [tilt] makes a refined penny (turned by tilt
// degrees about the x axis) the same way in a folder
// holding block.dat and steel.mat: penny.flaw (as many front points as
// front elements), block.afys and the quadratic block.zam. kalv_penny_sample
// --surface <folder> <a> <c> <front elements> [<half width>] makes a pulled
// plate with a semi-elliptical surface crack the same way.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/penny_sample.h"

int main(int argc, char** argv) {
  if ((argc == 6 || argc == 7) && std::string(argv[1]) == "--surface") {
    kt::SurfaceCrackPlate plate;
    plate.a = std::atof(argv[3]);
    plate.c = std::atof(argv[4]);
    const int front = std::atoi(argv[5]);
    if (argc == 7) plate.half_width = std::atof(argv[6]);
    if (front < 3 || !(plate.a > 0.0 && plate.a < plate.thickness) ||
        !(plate.c > 0.0 && plate.c < plate.half_width)) {
      std::fprintf(stderr,
                   "surface crack: front elements 3 or more, a below 5, c below the half width\n");
      return 2;
    }
    std::string err;
    if (!kt::surface_crack_sample(argv[2], plate, front, &err)) {
      std::fprintf(stderr, "surface crack: %s\n", err.c_str());
      return 1;
    }
    return 0;
  }
  if ((argc == 5 || argc == 6) && std::string(argv[1]) == "--refined") {
    const std::string dir = argv[2];
    const int front = std::atoi(argv[3]);
    const double radius = std::atof(argv[4]);
    const double tilt = argc == 6 ? std::atof(argv[5]) : 0.0;
    if (front < 3 || !(radius > 0.0 && radius < 10.0)) {
      std::fprintf(stderr, "penny sample: front elements 3 or more, radius in (0, 10)\n");
      return 2;
    }
    std::string err;
    if (!kt::penny_sample_flaw(dir + "/penny.flaw", radius, front, tilt)) {
      std::fprintf(stderr, "cannot write %s/penny.flaw\n", dir.c_str());
      return 1;
    }
    if (!kt::penny_sample_build(dir, dir + "/block.afys", &err, front) ||
        !kt::penny_sample_quad_zam(dir, &err)) {
      std::fprintf(stderr, "penny sample: %s\n", err.c_str());
      return 1;
    }
    return 0;
  }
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
