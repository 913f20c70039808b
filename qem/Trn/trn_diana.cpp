// The DIANA deck translator: not built yet, it translates nothing.
#include "qem/Trn/qemtrn.h"

int Trn_DianaToConn(FILE*, FILE*) {
  std::printf("Trn_DianaToConn is not built yet\n");
  return 0;
}
