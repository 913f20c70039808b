// cit_zam: dense part in memory, solved iteratively (CGS by default).
#include "ZamMain.h"

int main(int argc, char** argv) {
  static const ZamBuild build = {"cit_zam", ZAM_IN_MEMORY, ZAM_ITERATIVE, 3e-7, 12.0, 100.0,
                                 0.0, 3, false, " mmf Error: Attempt to zeo a null array "};
  return zam_main(argc, argv, build);
}
