// Stand-ins of the solver commands for builds without the solver file
// code: weak, so that the real commands replace them.
#include "Gbl/gbl_zam.h"
#include "Utl/utl_echo.h"

__attribute__((weak)) int gbl_output_zam(int) {
  utl_echo("Write ZAM file: not built yet\n");
  return 0;
}
__attribute__((weak)) int gbl_input_zam() {
  utl_echo("Read ZAM file: not built yet\n");
  return 0;
}
__attribute__((weak)) int gbl_run_zam() {
  utl_echo("Run ZAM analysis: not built yet\n");
  return 0;
}
