// cge_zam: dense part in memory, solved by LU elimination.
#include "ZamMain.h"

int main(int argc, char** argv) {
  static const ZamBuild build = {"cge_zam", ZAM_IN_MEMORY, ZAM_LU, 3e-8, 20.0, 10.0, 0.0, 0,
                                 true, " mmf Error: Attempt to zeo a null array "};
  return zam_main(argc, argv, build);
}
