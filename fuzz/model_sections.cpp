// The topology section and the attribute section of a model file, binary
// or ASCII (bit 0 of the first byte), read through the attribute schema's
// checked read and written back.
#include "Att/att.h"
#include "Red/red.h"
#include "Sas/sas.h"
#include "Utl/utl_echo.h"
#include "fuzz_input.h"
#include "records.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  print_echo = 0;
  sas_init();
  red_read_memory_limit(kf::topology_slot_bytes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int ascii = kf::form_ascii(data, size);
  FILE* fp = size > 0 ? kf::open_bytes(data + 1, size - 1) : kf::open_bytes(data, 0);
  if (red_mem_read(fp, ascii) && sas_read_section(fp, ascii)) {
    att_mark();
    FILE* out = kf::open_sink();
    if (red_mem_write(out, ascii)) att_write(out, ascii);
    std::fclose(out);
  }
  std::fclose(fp);
  red_mm_delete();
  att_mm_delete();
  return 0;
}
