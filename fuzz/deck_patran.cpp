// qem's PATRAN neutral file translator and, when it translated, the
// conversion of the neutral mesh it wrote.
#include <cstdio>
#include <cstdlib>

#include "deck_convert.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kf::ScratchCwd here;
  kf::deck_then_conn(kf::open_bytes(data, size), Trn_PatranToConn, "fuzz.pat");
  return 0;
}
