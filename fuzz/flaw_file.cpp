// Flaw description files: read into the current flaw, which is then
// written back as a description of its own points and edges.
#include <cstdint>

#include "CrkObj/crk_lib.h"
#include "Utl/utl_echo.h"
#include "path_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  print_echo = 0;
  kf::InputFile in(data, size, ".dat");
  crk_lib_ReadFlawFile(1, in.path());
  crk_lib_ClearGlobalData();
  return 0;
}
