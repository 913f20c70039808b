// Batch modes. The model files, the solver runs and the growth loop they
// drive are not part of this build yet: each mode says so and the program
// ends with status 1.
#include "Gbl/gbl_batch.h"

#include <cstdio>
#include <cstdlib>

#include "Utl/utl_echo.h"

namespace {

[[noreturn]] void batch_not_built(const char* keyword) {
  batch_run = 1;
  std::fprintf(stderr, "kalvern: the batch mode %s is not built yet\n", keyword);
  std::exit(1);
}

}  // namespace

void gbl_kalv_batch_ZAM(int, char**) { batch_not_built("-ZAM"); }
void gbl_kalv_batch_FEM(int, char**) { batch_not_built("-FEM"); }
void gbl_kalv_batch_VESTRO(int, char**) { batch_not_built("-vestro"); }
void gbl_kalv_batch_read_write(int, char**) { batch_not_built("-in"); }
void gbl_kalv_batch_compute_sifs(int, char**) { batch_not_built("-sifs"); }
