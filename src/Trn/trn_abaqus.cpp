// ABAQUS results translation. The ".fil" reader is not built yet: the
// conversion says so, closes the results file and converts nothing.
#include "Trn/trn_abaqus.h"

#include "Utl/utl_echo.h"

int abaqus_convert_fil(FILE* fp, const char* fil_name, const char* ffr_name, int num_nodes) {
  (void)ffr_name;
  (void)num_nodes;
  utl_echo("abaqus_convert_fil: not built yet (%s)\n", fil_name ? fil_name : "");
  if (fp != nullptr) std::fclose(fp);
  return 0;
}
