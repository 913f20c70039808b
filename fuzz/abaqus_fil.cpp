// An ABAQUS ASCII results file (".fil") converted for a model of as many
// nodes as the first byte says.
#include <cstdio>
#include <string>

#include "Trn/trn_abaqus.h"
#include "fuzz_input.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The converter's messages go to standard output; keep it quiet.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  kf::ScratchDir dir;
  FILE* fp = kf::open_bytes(data + 1, size - 1);
  if (fp == nullptr) return 0;
  abaqus_convert_fil(fp, "fuzz.fil", dir.file("fuzz.ffr").c_str(), data[0] % 64);
  return 0;
}
