// The solver's command file: every record read into the domain, the domain
// finished where the file says so, and the check that the run may go on.
#include <cstring>

#include "ZamMain.h"
#include "cd_input.h"
#include "domain.h"
#include "errors.h"
#include "field.h"
#include "flex.h"
#include "fuzz_input.h"
#include "material_param.h"
#include "zam_build.h"

// The start-up of a cge_zam run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zam_build = {"cge_zam", ZAM_IN_MEMORY, ZAM_LU, 3e-8, 20.0, 10.0, 0.0, 0,
               true, " mmf Error: Attempt to zeo a null array "};
  initialize_zam();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // an empty domain and regions, as a new run has them
  error_counts.error_count = 0;
  zam_reader = {};
  cd_init_properties();
  cd_clear_domain(0);
  std::memset(field_int2.element_regions, 0, sizeof field_int2.element_regions);
  fs_init();

  FILE* fp = kf::open_bytes(data, size);
  read_zam_file(fp);
  std::fclose(fp);
  cd_domain_usable();
  return 0;
}
