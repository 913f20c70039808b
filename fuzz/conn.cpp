// The neutral mesh reader and the model it makes. Bit 0 of the first byte
// picks the shell reader instead of the volume reader. The run takes place
// in a scratch folder, where the volume reader leaves its ASCII model.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "qem/Trn/qemtrn.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The readers report on standard output.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kf::ScratchCwd here;
  FILE* in = size > 0 ? kf::open_bytes(data + 1, size - 1) : kf::open_bytes(data, 0);
  FILE* out = kf::open_sink();
  if (size > 0 && (data[0] & 1)) Trn_Conn2DToShell(in, out, "fuzz.conn");
  else Trn_ConnToShell(in, out, "fuzz.conn");
  std::fclose(in);
  std::fclose(out);
  return 0;
}
