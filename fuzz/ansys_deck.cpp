// The ANSYS deck reader with its side files, then the boundary shell and
// the load-case records of what it read. Bit 0 of the first byte names a
// component to keep ("SKIN") instead of the default one.
#include <cstdio>
#include <string>
#include <vector>

#include "Elc/elc.h"
#include "Trn/trn.h"
#include "Utl/utl_echo.h"
#include "fuzz_input.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  print_echo = 0;
  elc_Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kf::ScratchDir dir;
  FILE* fp = size > 0 ? kf::open_bytes(data + 1, size - 1) : kf::open_bytes(data, 0);
  char skin[] = "SKIN";
  char* names[] = {skin};
  const bool named = size > 0 && (data[0] & 1);
  std::vector<LoadCaseData> lc = {LoadCaseData{1, 2, {NodeForceData{1, 0, {0, 0, 1}},
                                                     NodeForceData{7, 0, {1, 0, 0}}}}};
  FEMData d;
  const std::string prefix = dir.file("out");
  const int ok = Trn_ReadAnsysCdb(fp, dir.file("deck.cdb").c_str(), &d, named ? 1 : 0,
                                  named ? names : nullptr, 1, lc.data(), prefix.c_str());
  std::fclose(fp);
  if (ok) {
    Trn_ConnToShell(&d, dir.file("out.dat").c_str());
    trn_load_case_mrp(1, lc.data(), prefix.c_str());
  }
  trn_layer.calls.clear();
  return 0;
}
