// Load cases into traction response files: the deck's nodal forces
// divided by the tributary areas of the boundary nodes.
#include "Trn/trn.h"

int trn_load_case_mrp(int num_lc, LoadCaseData*, const char* prefix) {
  trn_layer.calls.push_back("trn_load_case_mrp " + std::to_string(num_lc) + " " +
                            (prefix ? prefix : ""));
  return 1;
}
