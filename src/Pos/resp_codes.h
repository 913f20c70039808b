#pragma once
// Response codes: the number that names each value stored with a result
// (a displacement component, a traction, a stress, ...).

enum : int {
  NO_RESP = -1,
  ALL_RESP = 0,
  DISPL_X = 1,
  DISPL_Y = 2,
  DISPL_Z = 3,
};

struct _PosRespCodeTable {
  const char* resp;  // the code's name, "DISPL_X", ...
  int resp_code;
};
typedef _PosRespCodeTable PosRespCodeTable;

extern const PosRespCodeTable resp_code_table[];
extern const int num_resp_code_table;
