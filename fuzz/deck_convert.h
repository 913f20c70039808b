#pragma once
// A deck translator on an open deck and, when it translated, the
// conversion of the neutral mesh it wrote.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "qem/Trn/qemtrn.h"

namespace kf {

inline void deck_then_conn(FILE* in, int (*translate)(FILE*, FILE*, const char*), const char* name) {
  FILE* conn = std::tmpfile();
  if (!in || !conn) std::abort();
  if (translate(in, conn, name)) {
    std::rewind(conn);
    FILE* out = open_sink();
    Trn_ConnToShell(conn, out, (std::string(name) + ".conn").c_str());
    std::fclose(out);
  }
  std::fclose(in);
  std::fclose(conn);
}

}  // namespace kf
