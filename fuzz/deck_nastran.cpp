// qem's NASTRAN bulk data translator with its stress listing and, when it
// translated, the conversion of the neutral mesh it wrote. The input is
// the deck, then, after a line "%%str", the listing beside it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "qem/Trn/qemtrn.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

namespace {

void write_file(const char* name, const std::string& text) {
  FILE* f = std::fopen(name, "wb");
  if (!f) std::abort();
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kf::ScratchCwd here;
  const std::string all(reinterpret_cast<const char*>(data), size);
  const size_t mark = all.find("%%str\n");
  write_file("fuzz.bdf", all.substr(0, mark));
  if (mark != std::string::npos) write_file("fuzz.bdf.str", all.substr(mark + 6));
  FILE* in = std::fopen("fuzz.bdf", "r");
  FILE* conn = std::tmpfile();
  if (!in || !conn) std::abort();
  if (Trn_NastranToConn(in, conn, "fuzz.bdf")) {
    std::rewind(conn);
    FILE* out = kf::open_sink();
    Trn_ConnToShell(conn, out, "fuzz.bdf.conn");
    std::fclose(out);
  }
  std::fclose(in);
  std::fclose(conn);
  return 0;
}
