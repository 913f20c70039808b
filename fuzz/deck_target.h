#pragma once
// The body of the qem deck translators' targets: the input translated as a
// deck and, when it was, the neutral mesh written converted to a model.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "qem/Trn/qemtrn.h"
#include "scratch_dir.h"

namespace kf {

using DeckTranslator = int (*)(FILE*, FILE*, const char*);

// The translators print a line per element: the console is not wanted.
inline void quiet_console() {
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
}

// An open deck (closed here) translated under name and its neutral mesh
// converted.
inline void deck_then_conn(FILE* in, DeckTranslator translate, const char* name) {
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

// The input as the deck, in a scratch folder of its own.
inline int deck_then_conn(const std::uint8_t* data, std::size_t size, DeckTranslator translate, const char* name) {
  ScratchCwd here;
  deck_then_conn(open_bytes(data, size), translate, name);
  return 0;
}

}  // namespace kf
