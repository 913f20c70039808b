// The mesh record, binary or ASCII (bit 0), written back when it was read.
#include "Att/msh_mesh.h"
#include "fuzz_input.h"
#include "records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int ascii = kf::form_ascii(data, size);
  FILE* fp = size > 0 ? kf::open_bytes(data + 1, size - 1) : kf::open_bytes(data, 0);
  mshMesh3dHandle mesh = nullptr;
  if (mshRead(fp, ascii, &mesh)) {
    FILE* out = kf::open_sink();
    mshWrite(out, ascii, mesh);
    std::fclose(out);
    mshFreeRep(mesh);
  }
  std::fclose(fp);
  return 0;
}
