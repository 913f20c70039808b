// The attribute section, binary or ASCII (bit 0), read with the schema of
// version 2 or 1 (bit 1), and written back when it was read.
#include "Att/att.h"
#include "fuzz_input.h"
#include "records.h"
#include "support/fake_schema.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int ascii = kf::form_ascii(data, size);
  kt::fake_schema_install(kf::form_variant(data, size) ? 1 : 2);
  att_mm_delete();
  FILE* fp = size > 0 ? kf::open_bytes(data + 1, size - 1) : kf::open_bytes(data, 0);
  if (att_read(fp, ascii)) {
    att_mark();
    FILE* out = kf::open_sink();
    att_write(out, ascii);
    std::fclose(out);
  }
  std::fclose(fp);
  att_mm_delete();
  return 0;
}
