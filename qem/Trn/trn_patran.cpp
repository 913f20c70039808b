// The PATRAN neutral file translator: not built yet, it translates nothing.
#include "qem/Trn/qemtrn.h"

int Trn_PatranToConn(FILE*, FILE*) {
  std::printf("Trn_PatranToConn is not built yet\n");
  return 0;
}
