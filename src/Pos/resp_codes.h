#pragma once
// Response codes: the number that names each value stored with a result
// (a displacement component, a traction, a stress, ...), and, per kind of
// analysis, the values a record carries, the values the analysis model
// stores per node and per element node, and the slot of each code.
struct face_desc;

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

typedef enum { posFalse = 0, posTrue = 1 } posBoolean;
typedef int posResp;

// A parametric point on a geometry face.
typedef struct _posMapPt {
  float u, v;
  struct face_desc* face;  // the geometry face
} posMapPt;

typedef struct _PosRespCodeTable {
  const char* resp;  // the code's name, "DISPL_X", ...
  int resp_code;
} PosRespCodeTable;

// The slot of a code in a node or element-node value array.
typedef struct _PosRespCodeIndex {
  int resp_code;
  int index;
} PosRespCodeIndex;

// The index table of an analysis type.
typedef struct _PosRespIndex {
  int anal_type;
  const PosRespCodeIndex* resp_index;
  int num_index;  // rows of resp_index
} PosRespIndex;

// A count per analysis type.
typedef struct _PosNumResp {
  int anal_type;
  int num_resp;
} PosNumResp;

// An ordered list of responses of an analysis type: position k of a value
// record holds the value of resp_code[k].
typedef struct _posRespDesc {
  int anal_type;
  int num_responses;
  const char* const* responses;  // names, num_responses of them
  const posResp* resp_code;      // codes, num_responses of them
} posRespDesc;

// The 62 codes with their names, in code order; resp_code_list holds the
// names in the same order followed by a null entry.
extern const PosRespCodeTable resp_code_table[];
extern const int num_resp_code_table;
extern const char* const resp_code_list[];

// The name of a response code in the table above; null for a code the
// table does not hold.
const char* pos_RespCodeName(int resp_code);

// The label of a response code: its short name (long_str 0; "vonMises"
// for 47, "TEMP" for 200) or its long text; "Bad response code given" for
// a code without labels (0 included). The text lives in one static buffer
// that the next call overwrites.
const char* pos_RespString(posResp resp_code, int long_str);

// Kinds of analysis results: 0 boundary-element solver, 1 finite-element
// results, 2 STAGS, 4 ABAQUS. The per-type tables have five rows indexed
// by the type; rows 3 and 4 both carry the ABAQUS data.
constexpr int POS_NUM_ANAL_TYPES = 5;
// Most values of one record.
constexpr int POS_NUM_RECORD_VALUES = 25;

// Record orders: the values of one analysis type as one record (the BEM
// names go on with X_COORD, Y_COORD, Z_COORD past the 22 counted, and the
// ABAQUS names end with NO_RESP past the twelve).
extern const char* const posBEM[];
extern const posResp posBEM_CODE[];
extern const char* const posFEM[];
extern const posResp posFEM_CODE[];
extern const char* const posSTAGS[];
extern const posResp posSTAGS_CODE[];
extern const char* const posABAQUS[];
extern const posResp posABAQUS_CODE[];

extern const posRespDesc posRespData[POS_NUM_ANAL_TYPES];
// The deformation and contour window's list (22 BEM names) and the line
// plot's list (BEM: 25, the query point's coordinates included).
extern const posRespDesc posRespDefCon[POS_NUM_ANAL_TYPES];
extern const posRespDesc posRespLP[POS_NUM_ANAL_TYPES];

// The values the analysis model stores per node and per element node
// (the unprefixed names are the same tables).
extern const PosNumResp _posNumNodeResp[POS_NUM_ANAL_TYPES];
extern const PosNumResp _posNumElemResp[POS_NUM_ANAL_TYPES];
extern const posRespDesc _posNodeRespData[POS_NUM_ANAL_TYPES];
extern const posRespDesc _posElemRespData[POS_NUM_ANAL_TYPES];
inline constexpr const auto& posNumNodeResp = _posNumNodeResp;
inline constexpr const auto& posNumElemResp = _posNumElemResp;
inline constexpr const auto& posNodeRespData = _posNodeRespData;
inline constexpr const auto& posElemRespData = _posElemRespData;

// Slots of the codes in the stored arrays, per analysis type.
extern const PosRespCodeIndex posBEMRespIndex[];
extern const int posBEMRespIndexCount;
extern const PosRespCodeIndex posFEMRespIndex[];
extern const PosRespCodeIndex posSTAGSRespIndex[];
extern const PosRespCodeIndex posABAQUSRespIndex[];
extern const PosRespIndex posNodeRespIndex[POS_NUM_ANAL_TYPES];

// The slot of a code in the boundary-element arrays (the first row that
// names it), -1 when absent.
int pos_BEMRespPosition(int resp_code);
