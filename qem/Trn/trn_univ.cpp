// The I-DEAS universal file translator: not built yet, it translates nothing.
#include "qem/Trn/qemtrn.h"

int Trn_UnivToConn(FILE*, FILE*) {
  std::printf("Trn_UnivToConn is not built yet\n");
  return 0;
}
