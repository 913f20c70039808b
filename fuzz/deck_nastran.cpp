// qem's NASTRAN bulk data translator with its stress listing and, when it
// translated, the conversion of the neutral mesh it wrote. The input is
// the deck, then, after a line "%%str", the listing beside it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "deck_target.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kf::quiet_console();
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
  kf::deck_then_conn(std::fopen("fuzz.bdf", "r"), Trn_NastranToConn, "fuzz.bdf");
  return 0;
}
