// The choice of a STAGS response file: the "*.rsp.*.cplr" files of the
// working directory in a selector whose last entry is "cancel".
#include <string>

#include "Ugn/ugn_collect.h"
#include "Utl/utlfile.h"

bool gbl_choose_stags_response(std::string* name);

bool gbl_choose_stags_response(std::string* name) {
  int num = 0;
  char** names = UtlFileListNew("*.rsp.*", "cplr", &num);
  if (!names || num <= 1) return false;
  const int pick = BlockingSelector(names);
  if (pick < 0 || pick >= num - 1) return false;
  *name = names[pick];
  return true;
}
