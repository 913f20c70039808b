// qem's PATRAN neutral file translator and, when it translated, the
// conversion of the neutral mesh it wrote.
#include <cstdio>
#include <cstdlib>

#include "fuzz_input.h"
#include "qem/Trn/qemtrn.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kf::ScratchCwd here;
  FILE* in = kf::open_bytes(data, size);
  FILE* conn = std::tmpfile();
  if (!conn) std::abort();
  if (Trn_PatranToConn(in, conn, "fuzz.pat")) {
    std::rewind(conn);
    FILE* out = kf::open_sink();
    Trn_ConnToShell(conn, out, "fuzz.pat.conn");
    std::fclose(out);
  }
  std::fclose(in);
  std::fclose(conn);
  return 0;
}
