// The ANSYS archive deck translator: not built yet, it translates nothing.
#include "qem/Trn/qemtrn.h"

int Trn_AnsysToConn(FILE*, FILE*, const char*) {
  std::printf("Trn_AnsysToConn is not built yet\n");
  return 0;
}
