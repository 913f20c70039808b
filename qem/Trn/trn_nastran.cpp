// The NASTRAN bulk data translator: not built yet, it translates nothing.
#include "qem/Trn/qemtrn.h"

int Trn_NastranToConn(FILE*, FILE*, const char*) {
  std::printf("Trn_NastranToConn is not built yet\n");
  return 0;
}
