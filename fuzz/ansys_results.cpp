// An ANSYS displacement, temperature or stress listing (by the first
// byte) read for the FE result file, and the result lines written.
#include <cstdio>
#include <string>

#include "Trn/trn_ansys_convert.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  FILE* fp = kf::open_bytes(data + 1, size - 1);
  if (fp == nullptr) return 0;
  AnsListing l;
  switch (data[0] % 3) {
    case 0: read_ansys_disp(fp, &l); break;
    case 1: read_ansys_temp(fp, &l); break;
    default: read_ansys_stress(fp, &l); break;
  }
  std::fclose(fp);
  std::string text;
  write_fem_results(&text, l, l.nv == 1 ? l : AnsListing(), l.nv == 6 ? l : AnsListing());
  return 0;
}
