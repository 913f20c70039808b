// cocit_zam: dense part out of core in the column file, solved iteratively
// (CGS by default).
#include "ZamMain.h"

int main(int argc, char** argv) {
  static const ZamBuild build = {"cocit_zam", ZAM_OUT_OF_CORE, ZAM_ITERATIVE, 3e-7, 12.0,
                                 100.0, 16000000.0, 3, false,
                                 " mmf Error: Attempt to zeo a null array "};
  return zam_main(argc, argv, build);
}
