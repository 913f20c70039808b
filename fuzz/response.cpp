// The mesh response record, binary or ASCII (bit 0), of the current
// version or of version 2.1 (bit 1), written back when it was read.
#include "Att/mrp.h"
#include "fuzz_input.h"
#include "records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int ascii = kf::form_ascii(data, size);
  FILE* fp = size > 0 ? kf::open_bytes(data + 1, size - 1) : kf::open_bytes(data, 0);
  elcHandle* mrp = nullptr;
  int ok = kf::form_variant(data, size) ? mrpRead_vers_2_1(fp, ascii, &mrp)
                                        : mrpRead(fp, ascii, &mrp);
  if (ok) {
    FILE* out = kf::open_sink();
    mrpWrite(out, ascii, mrp);
    std::fclose(out);
    mrpFreeRep(mrp);
  }
  std::fclose(fp);
  return 0;
}
