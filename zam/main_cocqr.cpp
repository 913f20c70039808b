// cocqr_zam: dense part out of core in the column file, solved by blocked QR.
#include "ZamMain.h"

int main(int argc, char** argv) {
  static const ZamBuild build = {"cocqr_zam", ZAM_OUT_OF_CORE, ZAM_BLOCKED_QR, 3e-8, 20.0,
                                 10.0, 33600000.0, 0, true,
                                 " mmf Error: Attempt to zero a null array "};
  return zam_main(argc, argv, build);
}
