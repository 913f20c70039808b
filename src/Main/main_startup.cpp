#include "Main/main_startup.h"

#include <cstdio>
#include <cstring>

int kalv_main(int ac, char** av) {
  if (ac > 1) {
    const char* a = av[1];
    if (!std::strcmp(a, "-help") || !std::strcmp(a, "-h")) {
      std::printf("Valid keywords:\n");
      std::printf("-in in_name.(a)fys -out out_name.(a)fys\n");
      std::printf("-ZAM followed by ...\n");
      std::printf("-FEM followed by ...\n");
      std::printf("-Vestro followed by ...\n");
      std::printf("-sifs followed by ...\n");
      return 0;
    }
    std::printf("kalvern.exe -help\n");
    return 1;
  }
  return 1;
}
