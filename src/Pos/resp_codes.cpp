// The table of response codes.
#include "Pos/resp_codes.h"

const PosRespCodeTable resp_code_table[] = {
    {"NO_RESP", NO_RESP}, {"ALL_RESP", ALL_RESP}, {"DISPL_X", DISPL_X},
    {"DISPL_Y", DISPL_Y}, {"DISPL_Z", DISPL_Z},
};

const int num_resp_code_table = sizeof resp_code_table / sizeof resp_code_table[0];
