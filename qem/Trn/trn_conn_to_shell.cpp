// The conversion of a neutral mesh into a model of its boundary faces: not built yet, it converts nothing.
#include "qem/Trn/qemtrn.h"

int Trn_ConnToShell(FILE*, FILE*) {
  std::printf("Trn_ConnToShell is not built yet\n");
  return 0;
}
