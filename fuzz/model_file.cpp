// The model file as the program reads it (header, marker, topology,
// attribute blocks, global tables), binary or ASCII (bit 0 of the first
// byte). A read either succeeds or leaves the program empty; anything else
// is a finding.
#include <cstdlib>
#include <string>

#include "Err/err.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_state.h"
#include "Red/red.h"
#include "Utl/utl_echo.h"
#include "fuzz_input.h"

namespace {

void quiet(const char*) {}

// A file of major version 1 ends the program by design; it is not fed on.
bool ends_the_program(const std::string& path) {
  ControlBlock cb;
  cb.fname = path;
  cb.formatted = 0;
  cb.fp = nullptr;
  HeaderBlock hb;
  if (!gbl_open_file(&cb, &hb)) return false;
  bool v1 = cb.header_exists && hb.version[0] == 1;
  gbl_close_file(&cb);
  return v1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  print_echo = 0;
  gbl_kalvinit();
  err_user_action_routine(quiet);
  red_read_memory_limit(kf::topology_slot_bytes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int ascii = size > 0 ? data[0] & 1 : 0;
  FILE* fp = size > 0 ? kf::open_bytes(data + 1, size - 1) : kf::open_bytes(data, 0);
  const std::string path = "/proc/self/fd/" + std::to_string(fileno(fp));
  if (!ends_the_program(path)) {
    int version[2];
    if (!gbl_read_fys(path.c_str(), version, ascii)) {
      if (!red_i_emptydb() || gbl_kalvcurr(TST_EMPTY_DATABASE, 0, 0) != 1) std::abort();
    } else if (ascii == 0 || ascii == 1) {
      Reestablish_Consistency(version);
    }
  }
  std::fclose(fp);
  gbl_kalvreset();
  return 0;
}
