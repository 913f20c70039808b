#pragma once
// The body of the qem deck translators' targets: the input translated as a
// deck and, when it was, the neutral mesh written converted to a model.
#include <cstdio>
#include <cstdlib>

#include "fuzz_input.h"
#include "qem/Trn/qemtrn.h"
#include "scratch_dir.h"

namespace kf {

// The translators print a line per element: the console is not wanted.
inline void quiet_console() {
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
}

template <typename Translate>
int deck_then_conn(const std::uint8_t* data, std::size_t size, Translate translate, const char* name) {
  ScratchCwd here;
  FILE* in = open_bytes(data, size);
  FILE* conn = std::tmpfile();
  if (!conn) std::abort();
  if (translate(in, conn, name)) {
    std::rewind(conn);
    FILE* out = open_sink();
    Trn_ConnToShell(conn, out, "fuzz.conn");
    std::fclose(out);
  }
  std::fclose(in);
  std::fclose(conn);
  return 0;
}

}  // namespace kf
