// The ANSYS translators of the growth loops, until they are built: each
// says so and fails, so a loop stops at the step that needs it.
#include "Trn/trn_ansys_convert.h"

#include "Utl/utl_echo.h"

int ans_convert_fem_cdb(int, const char* fem, int, const char*, int, const char* cdb, int, int) {
  utl_echo("ans_convert_fem_cdb: the translation of %s into the ANSYS deck %s is not built\n",
           fem ? fem : "", cdb ? cdb : "");
  return 0;
}

int ans_convert_results(int, const char* dsp, int, const char*, int, const char*, int,
                        const char* ffr) {
  utl_echo("ans_convert_results: the translation of %s into %s is not built\n", dsp ? dsp : "",
           ffr ? ffr : "");
  return 0;
}
