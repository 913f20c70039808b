#pragma once
// Response codes: the number that names each value stored with a result
// (a displacement component, a traction, a stress, ...), and the values
// the analysis model stores per node and per element node for each kind of
// analysis.

enum : int {
  NO_RESP = -1,
  ALL_RESP = 0,
  DISPL_X = 1,
  DISPL_Y = 2,
  DISPL_Z = 3,
  ROT_X = 4,
  ROT_Y = 5,
  ROT_Z = 6,
  TRACT_X = 7,
  TRACT_Y = 8,
  TRACT_Z = 9,
  FORCE_X = 10,
  FORCE_Y = 11,
  FORCE_Z = 12,
  MOMENT_X = 13,
  MOMENT_Y = 14,
  MOMENT_Z = 15,
  SIGMA_XX = 20,
  SIGMA_YY = 21,
  SIGMA_ZZ = 22,
  SIGMA_XY = 23,
  SIGMA_XZ = 24,
  SIGMA_YZ = 25,
  SIGMA_1 = 30,
  SIGMA_2 = 31,
  SIGMA_3 = 32,
  TRACT_NORM = 40,
  STR_ENGY_DNSTY = 45,
  TAU_MAX = 46,
  VON_MISES = 47,
  RES_NUU = 50,
  RES_NVV = 51,
  RES_NUV = 52,
  RES_MUU = 53,
  RES_MVV = 54,
  RES_MUV = 55,
  RES_QU = 56,
  RES_QV = 57,
  EFF_SR = 60,
  SIGMA_UU_TOP = 61,
  SIGMA_UU_BTM = 62,
  SIGMA_VV_TOP = 63,
  SIGMA_VV_BTM = 64,
  COD = 90,
  USUM = 105,
  TEMPERATURE = 200,
  TRACT_SHEAR_PARL = 41,
  TRACT_SHEAR_PERP = 42,
  EPSILON_XX = 70,
  EPSILON_YY = 71,
  EPSILON_ZZ = 72,
  EPSILON_XY = 73,
  EPSILON_XZ = 74,
  EPSILON_YZ = 75,
  EPSILON_1 = 80,
  EPSILON_2 = 81,
  EPSILON_3 = 82,
  CSD = 91,
  CTD = 92,
  X_COORD = 100,
  Y_COORD = 101,
  Z_COORD = 102,
};

struct _PosRespCodeTable {
  const char* resp;  // the code's name, "DISPL_X", ...
  int resp_code;
};
typedef _PosRespCodeTable PosRespCodeTable;

extern const PosRespCodeTable resp_code_table[];
extern const int num_resp_code_table;

// The name of a response code in the table above; null for a code the
// table does not hold.
const char* pos_RespCodeName(int resp_code);

// The label of a response code: its short name (long_text 0; "vonMises"
// for 47, "TEMP" for 200) or its long text; "Bad response code given" for
// a code without labels (0 included).
const char* pos_RespString(int resp_code, int long_text);

// Kinds of analysis results: 0 boundary-element solver, 1 finite-element
// results, 2 STAGS, 3 and 4 ABAQUS.
constexpr int POS_NUM_ANAL_TYPES = 5;

// Values per node or per element node for one kind of analysis.
struct _posNumResp {
  int anal_type;
  int num_resp;
};

// The values stored for one kind of analysis: position k of a node's (or
// element node's) value array holds the value of resp_code[k].
struct _posRespDesc {
  int anal_type;
  int num_responses;
  const char* const* responses;  // names, num_responses of them
  const int* resp_code;          // codes, num_responses of them
};

// Indexed by analysis type 0 .. 4 (index 3 repeats type 4).
extern const _posNumResp _posNumNodeResp[POS_NUM_ANAL_TYPES];
extern const _posNumResp _posNumElemResp[POS_NUM_ANAL_TYPES];
extern const _posRespDesc _posNodeRespData[POS_NUM_ANAL_TYPES];
extern const _posRespDesc _posElemRespData[POS_NUM_ANAL_TYPES];
