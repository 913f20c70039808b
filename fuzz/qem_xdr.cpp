// Binary model files: decoded into a fresh model, which then writes itself
// back as a binary model file.
#include <cstdint>
#include <cstdio>

#include "Utl/utl_echo.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Gobj/qemxdr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  print_echo = 0;
  std::FILE* in = fmemopen(const_cast<std::uint8_t*>(data), size ? size : 1, "rb");
  if (!in) return 0;
  if (size == 0) std::fgetc(in);  // an empty input: the stream at its end
  OdcObject model = static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new"));
  std::FILE* sink = std::fopen("/dev/null", "wb");
  if (qem_xdr_input(model, in) && sink) qem_xdr_output(model, sink);
  if (sink) std::fclose(sink);
  std::fclose(in);
  OdcSendMsg(model, "free");
  return 0;
}
