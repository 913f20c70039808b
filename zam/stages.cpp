#include "stages.h"

#include <cstdio>
#include <cstdlib>

#include "errors.h"
#include "f_format.h"
#include "field.h"
#include "mmf.h"
#include "ZamMain.h"

void zam_not_built(const char* routine) {
  mark_error_s(std::string(routine) + " is not built yet");
}

void zam_stop_not_built(const char* step) {
  out_line(std::string(" *** ") + step + " is not built yet: run ends here");
  std::fflush(stdout);
  std::exit(1);
}

// The output arguments stay untouched; the status 1 is all a caller gets.
int iterative_solution(int, int, double*, double*, double*, double&, double&) {
  zam_not_built("iterative_solution");
  return 1;
}

void cd_flex_cracks(int) { zam_not_built("cd_flex_cracks"); }

void zam_run_stages(ZamArgs&) { zam_stop_not_built("determine_traction_scale"); }
