// ASCII model files: read into a fresh model, which then writes itself as a
// model file and as a boundary-surface file.
#include <cstdint>
#include <cstdio>

#include "Utl/utl_echo.h"
#include "path_input.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Gobj/qemparse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  print_echo = 0;
  kf::InputFile in(data, size, ".mod");
  OdcObject model = static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new"));
  QemModel client = {model, 0, 0, 0};
  QemStartRead(model);
  std::FILE* sink = std::fopen("/dev/null", "w");
  if (ParseFile(in.path(), &client) && sink) {
    OdcSendMsg(model, "script", OdcPtrArg(sink));
    OdcSendMsg(model, "printFSYSFile", OdcPtrArg(sink), 1);
  }
  QemEndRead();
  if (sink) std::fclose(sink);
  OdcSendMsg(model, "free");
  return 0;
}
