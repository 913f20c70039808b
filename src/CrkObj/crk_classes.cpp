// Crack objects from geometry: refused until the geometry-file cracks are
// built.
#include "CrkObj/crk_classes.h"

#include <cstdio>

int crk_ThreeDCrk_OldNucleation(double, int, int, const float*, int, int, const float*) {
  std::printf("ThreeDCrk: crack objects are not built yet\n");
  return 0;
}

int crk_InternCrk_InitiatePenny(double, const float*, const float*) {
  std::printf("InternCrk: crack objects are not built yet\n");
  return 0;
}
