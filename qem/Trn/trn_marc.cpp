// The MARC deck translator: not built yet, it translates nothing.
#include "qem/Trn/qemtrn.h"

int Trn_MarcToConn(FILE*, FILE*) {
  std::printf("Trn_MarcToConn is not built yet\n");
  return 0;
}
