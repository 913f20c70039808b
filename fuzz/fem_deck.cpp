// A neutral file (".fem") read into the deck translator's tables and the
// deck written from them, materials and coordinate systems included.
#include <cstdio>
#include <string>

#include "Trn/trn_ansys_fem.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The reader's messages go to standard output; keep the run quiet.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FILE* fp = kf::open_bytes(data, size);
  if (fp == nullptr) return 0;
  ans_fem_clear();
  if (ansys_convert_fem_cdb(fp, "fuzz.fem")) {
    std::string deck;
    ans_write_cdb(&deck, 0, 0);
  }
  std::fclose(fp);
  ans_fem_clear();
  return 0;
}
