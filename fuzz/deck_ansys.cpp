// qem's ANSYS deck translator and, when it translated, the conversion of
// the neutral mesh it wrote.
#include "deck_target.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kf::quiet_console();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kf::deck_then_conn(data, size, Trn_AnsysToConn, "fuzz.cdb");
}
