// The solver's displacement and traction file (".l.zamout") read into the
// analysis model of a small shell strip (a quadrilateral, a triangle and a
// five-node patch) as the "-sifs" batch mode and the growth loop read it:
// a read either succeeds or fails with its message; anything else is a
// finding.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "Err/err.h"
#include "Gbl/gbl_readgeom.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam.h"
#include "Utl/utl_echo.h"
#include "fuzz_input.h"

namespace {

void quiet(const char*) {}

char dir[] = "/tmp/kalv_zamout_XXXXXX";

void remove_dir() {
  std::remove("strip.l.zamout");
  if (chdir("/") == 0) rmdir(dir);
}

const char kStrip[] =
    "0.001\n"
    "quad 1\n4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
    "tri 1\n3\n2 0 0\n3 0 0\n2 1 0\n"
    "penta 1\n5\n4 0 0\n5 0 0\n6 0 0\n6 1 0\n4 1 0\n"
    "END -1\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  print_echo = 0;
  batch_run = 1;
  gbl_kalvinit();
  err_user_action_routine(quiet);
  FILE* geom = kf::open_bytes(reinterpret_cast<const std::uint8_t*>(kStrip), sizeof kStrip - 1);
  const int read = gbl_readgeom(geom, "strip.dat");
  std::fclose(geom);
  if (read != 1) std::abort();
  gbl_kalvcurr(SET_SHELL_TOPOLOGY, 0, 0);
  gbl_kalvcurr(SET_INTERP_ORDER, 0, 0);
  // The reader looks for the stress file beside the results: each input
  // is a file of its own directory, without one.
  if (!mkdtemp(dir) || chdir(dir) != 0) std::abort();
  std::atexit(remove_dir);
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FILE* fp = std::fopen("strip.l.zamout", "wb");
  if (!fp) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, fp) != size) std::abort();
  std::fclose(fp);
  fp = std::fopen("strip.l.zamout", "r");
  if (!fp) std::abort();
  gbl_input_zam_file("strip.l.zamout", fp);
  std::fclose(fp);
  return 0;
}
