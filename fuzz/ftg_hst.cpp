// Stress-intensity history files (".hst"): read into a fresh fatigue state.
#include <cstdint>

#include "Ftg/ftg_state.h"
#include "Utl/utl_echo.h"
#include "path_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  print_echo = 0;
  kf::InputFile in(data, size, ".hst");
  _FtgData d{};
  FtgInitData(&d);
  FtgReadHistoryFile(in.path(), &d);
  FtgReadHistoryFile(in.path(), &d);  // a second read replaces the first
  FtgFreeData(&d);
  return 0;
}
