// A coordinate-system record followed by a material record, binary or
// ASCII (bit 0); bit 1 reads the material record alone. What was read is
// written back.
#include "Att/cs_mp.h"
#include "fuzz_input.h"
#include "records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int ascii = kf::form_ascii(data, size);
  FILE* fp = size > 0 ? kf::open_bytes(data + 1, size - 1) : kf::open_bytes(data, 0);
  FILE* out = kf::open_sink();
  bool go_on = true;
  if (!kf::form_variant(data, size)) {
    csHandle* cs = nullptr;
    go_on = csRead(fp, ascii, &cs) == 1;
    if (go_on) {
      csWrite(out, ascii, cs);
      csFree(cs);
    }
  }
  mpHandle* mp = nullptr;
  if (go_on && mpRead(fp, ascii, &mp) == 1) {
    mpWrite(out, ascii, mp);
    mpFree(mp);
  }
  std::fclose(out);
  std::fclose(fp);
  return 0;
}
