// The solver parameter file of the "-ZAM" batch mode, read in both the
// batch and the dialog-import modes: a read either succeeds or fails with
// its message, and a record read whole holds only yes/no choices.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Dgb/dgb_parmfile.h"
#include "path_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kf::InputFile in(data, size, ".txt");
  for (int mode : {DGB_PARM_BATCH, DGB_PARM_IMPORT}) {
    DgbRunZAM z{nullptr, 0, 0, 0, 0, 0, 0};
    std::string err;
    if (DgbReadZAMFile(in.path(), mode, &z, &err)) {
      for (int v : {z.solv, z.core, z.quad_t, z.flex, z.conform, z.stress_out})
        if (v < 0 || v > 1) std::abort();
    } else if (err.empty()) {
      std::abort();
    }
  }
  return 0;
}
