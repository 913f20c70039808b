// The ABAQUS deck translator: not built yet, it translates nothing.
#include "qem/Trn/qemtrn.h"

int Trn_AbaqusToConn(FILE*, FILE*) {
  std::printf("Trn_AbaqusToConn is not built yet\n");
  return 0;
}
