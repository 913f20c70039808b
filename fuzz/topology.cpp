// The topology section of the model file with the attribute section after
// it, binary or ASCII (bit 0), as a model file holds them; a database read
// is written back.
#include "Att/att.h"
#include "Red/red.h"
#include "fuzz_input.h"
#include "records.h"
#include "support/red_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kt::red_fake_install();
  red_read_memory_limit(kf::topology_slot_bytes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int ascii = kf::form_ascii(data, size);
  FILE* fp = size > 0 ? kf::open_bytes(data + 1, size - 1) : kf::open_bytes(data, 0);
  if (red_mem_read(fp, ascii) && att_read(fp, ascii)) {
    red_set_atts();
    att_mark();
    FILE* out = kf::open_sink();
    if (red_mem_write(out, ascii)) att_write(out, ascii);
    std::fclose(out);
  }
  std::fclose(fp);
  kt::red_fake_clear();
  return 0;
}
