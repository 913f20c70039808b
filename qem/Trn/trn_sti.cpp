// The STI GEOM3D deck translator: not built yet, it translates nothing.
#include "qem/Trn/qemtrn.h"

int Trn_StiToConn(FILE*, FILE*) {
  std::printf("Trn_StiToConn is not built yet\n");
  return 0;
}
