// The growth-control file ("Crack_Growth_Model_Parameters"), strictly as
// the batch runs read it or leniently as the dialog's Import does (bit 0 of
// the first byte). A read either fails naming the file or gives a record
// whose file, written again, reads back in the same mode.
#include <cstdlib>
#include <string>

#include "Dgb/dgb_parmfile.h"
#include "path_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int mode = size > 0 && (data[0] & 1) ? DGB_PARM_IMPORT : DGB_PARM_BATCH;
  kf::InputFile in(size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0, ".txt");
  DgbAutoProp rec;
  std::string err;
  if (!DgbReadCrkGrowthFile(in.path(), mode, &rec, &err)) {
    if (err.find(in.path()) == std::string::npos) std::abort();
    return 0;
  }
  const kf::InputFile out(nullptr, 0, ".txt");
  if (!DgbWriteCrkGrowthFile(out.path(), &rec, &err)) std::abort();
  DgbAutoProp again;
  if (!DgbReadCrkGrowthFile(out.path(), mode, &again, &err)) std::abort();
  return 0;
}
