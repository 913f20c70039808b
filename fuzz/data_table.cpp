// The data-table file of the auxiliary properties page: a read either
// gives a named table of at most 12 pairs, which is then added and read
// back, or adds nothing.
#include <cstdlib>
#include <cstring>

#include "Gas/gas.h"
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_state.h"
#include "Utl/utl_echo.h"
#include "path_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  print_echo = 0;
  batch_run = 1;
  gbl_kalvinit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kf::InputFile in(data, size, ".txt");
  int before = 0;
  gas_GetNumSpdSheets(&before);
  gasSpdSheet sheet{};
  const int read = gbl_sim_ReadSpdSheetFile(in.path(), &sheet);
  int after = 0;
  gas_GetNumSpdSheets(&after);
  if (after != before || read < 0) std::abort();
  if (read == 1) {
    if (sheet.num_vals < 0 || sheet.num_vals > 12) std::abort();
    if (std::memchr(sheet.name, '\0', sizeof sheet.name) == nullptr || !sheet.name[0]) std::abort();
    if (gas_ReferenceSpdSheetName(sheet.name)) std::abort();
    int key = -1;
    gas_AddSpdSheets(&sheet, &key);
    gasSpdSheet back{};
    if (!gas_GetSpdSheets(key, &back) || back.num_vals != sheet.num_vals ||
        std::strcmp(back.name, sheet.name) != 0)
      std::abort();
    gas_DeleteSpdSheets(key);
  }
  return 0;
}
