// The material file reader: a read either refuses the text, leaving its
// output as it was, or gives a material of 1 to 20 rows whose written text
// reads back to the same text.
#include <cstdlib>
#include <string>

#include "Dgb/dgb_material_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  DgbMaterialData mat;
  mat.name = "untouched";
  std::string err;
  if (!DgbParseMaterialText(text, "fuzz.mat", &mat, &err)) {
    if (mat.name != "untouched" || err.empty()) std::abort();
    return 0;
  }
  if (mat.rows() < 1 || mat.rows() > DGB_MAX_TEMP_ROWS) std::abort();
  if (mat.mat_type < 0 || mat.mat_type > 3) std::abort();
  DgbMP rec = mat.record();
  std::string written;
  if (!DgbMaterialFileText(&rec, &written, &err)) {
    // Only a name the writer cannot put in one word is refused.
    if (mat.name.find_first_of(" \t\r\n\v\f") == std::string::npos && !mat.name.empty())
      std::abort();
    return 0;
  }
  DgbMaterialData again;
  if (!DgbParseMaterialText(written, "fuzz.mat", &again, &err)) std::abort();
  DgbMP rec2 = again.record();
  std::string rewritten;
  if (!DgbMaterialFileText(&rec2, &rewritten, &err) || rewritten != written) std::abort();
  return 0;
}
