// The table of response codes, their labels and the per-analysis-type
// record orders, stored values and slots.
#include "Pos/resp_codes.h"

#include <cstdio>

// Constant tables tie each response code to its name, its label and its place in a value array,
// and three linear searches read them. A caller picks a descriptor row by analysis type, then
// walks its names and codes in parallel up to the row's count. The record lists give the order of
// a whole record, while the node and element lists split the same values by where they are stored,
// and the index tables turn a code into a slot within those stored arrays. The lists must
// therefore change together: moving one value means moving its name, code, count and slot. The
// tables are never written, and the only changing state is the text buffer of pos_RespString.
const PosRespCodeTable resp_code_table[] = {
    {"NO_RESP", NO_RESP},
    {"ALL_RESP", ALL_RESP},
    {"DISPL_X", DISPL_X},
    {"DISPL_Y", DISPL_Y},
    {"DISPL_Z", DISPL_Z},
    {"ROT_X", ROT_X},
    {"ROT_Y", ROT_Y},
    {"ROT_Z", ROT_Z},
    {"TRACT_X", TRACT_X},
    {"TRACT_Y", TRACT_Y},
    {"TRACT_Z", TRACT_Z},
    {"FORCE_X", FORCE_X},
    {"FORCE_Y", FORCE_Y},
    {"FORCE_Z", FORCE_Z},
    {"MOMENT_X", MOMENT_X},
    {"MOMENT_Y", MOMENT_Y},
    {"MOMENT_Z", MOMENT_Z},
    {"SIGMA_XX", SIGMA_XX},
    {"SIGMA_YY", SIGMA_YY},
    {"SIGMA_ZZ", SIGMA_ZZ},
    {"SIGMA_XY", SIGMA_XY},
    {"SIGMA_XZ", SIGMA_XZ},
    {"SIGMA_YZ", SIGMA_YZ},
    {"SIGMA_1", SIGMA_1},
    {"SIGMA_2", SIGMA_2},
    {"SIGMA_3", SIGMA_3},
    {"TRACT_NORM", TRACT_NORM},
    {"TRACT_SHEAR_PARL", TRACT_SHEAR_PARL},
    {"TRACT_SHEAR_PERP", TRACT_SHEAR_PERP},
    {"STR_ENGY_DNSTY", STR_ENGY_DNSTY},
    {"TAU_MAX", TAU_MAX},
    {"VON_MISES", VON_MISES},
    {"RES_NUU", RES_NUU},
    {"RES_NVV", RES_NVV},
    {"RES_NUV", RES_NUV},
    {"RES_MUU", RES_MUU},
    {"RES_MVV", RES_MVV},
    {"RES_MUV", RES_MUV},
    {"RES_QU", RES_QU},
    {"RES_QV", RES_QV},
    {"EFF_SR", EFF_SR},
    {"SIGMA_UU_TOP", SIGMA_UU_TOP},
    {"SIGMA_UU_BTM", SIGMA_UU_BTM},
    {"SIGMA_VV_TOP", SIGMA_VV_TOP},
    {"SIGMA_VV_BTM", SIGMA_VV_BTM},
    {"EPSILON_XX", EPSILON_XX},
    {"EPSILON_YY", EPSILON_YY},
    {"EPSILON_ZZ", EPSILON_ZZ},
    {"EPSILON_XY", EPSILON_XY},
    {"EPSILON_XZ", EPSILON_XZ},
    {"EPSILON_YZ", EPSILON_YZ},
    {"EPSILON_1", EPSILON_1},
    {"EPSILON_2", EPSILON_2},
    {"EPSILON_3", EPSILON_3},
    {"COD", COD},
    {"CSD", CSD},
    {"CTD", CTD},
    {"X_COORD", X_COORD},
    {"Y_COORD", Y_COORD},
    {"Z_COORD", Z_COORD},
    {"USUM", USUM},
    {"TEMPERATURE", TEMPERATURE},
};

// Gives 62, counted from the rows, so a new row is picked up by the search below. Users of the
// header need this count because the array is declared there without a bound.
const int num_resp_code_table = sizeof resp_code_table / sizeof resp_code_table[0];

// Parallel to resp_code_table: entry i is the name in row i, so a code added there needs its name
// at the same position here. The closing null lets a reader stop without the count, which makes
// this array one entry longer than the table.
const char* const resp_code_list[] = {
    "NO_RESP",        "ALL_RESP",         "DISPL_X",          "DISPL_Y",      "DISPL_Z",
    "ROT_X",          "ROT_Y",            "ROT_Z",            "TRACT_X",      "TRACT_Y",
    "TRACT_Z",        "FORCE_X",          "FORCE_Y",          "FORCE_Z",      "MOMENT_X",
    "MOMENT_Y",       "MOMENT_Z",         "SIGMA_XX",         "SIGMA_YY",     "SIGMA_ZZ",
    "SIGMA_XY",       "SIGMA_XZ",         "SIGMA_YZ",         "SIGMA_1",      "SIGMA_2",
    "SIGMA_3",        "TRACT_NORM",       "TRACT_SHEAR_PARL", "TRACT_SHEAR_PERP",
    "STR_ENGY_DNSTY", "TAU_MAX",          "VON_MISES",        "RES_NUU",      "RES_NVV",
    "RES_NUV",        "RES_MUU",          "RES_MVV",          "RES_MUV",      "RES_QU",
    "RES_QV",         "EFF_SR",           "SIGMA_UU_TOP",     "SIGMA_UU_BTM", "SIGMA_VV_TOP",
    "SIGMA_VV_BTM",   "EPSILON_XX",       "EPSILON_YY",       "EPSILON_ZZ",   "EPSILON_XY",
    "EPSILON_XZ",     "EPSILON_YZ",       "EPSILON_1",        "EPSILON_2",    "EPSILON_3",
    "COD",            "CSD",              "CTD",              "X_COORD",      "Y_COORD",
    "Z_COORD",        "USUM",             "TEMPERATURE",      nullptr};

// Codes have gaps (15 is followed by 20), so the code can't serve as a subscript and the rows are
// searched. For example, 20 is found in row 17 and gives "SIGMA_XX", while 16 matches no row.
// NO_RESP and ALL_RESP have rows too, so a non-null name does not prove that the code stands for a
// stored value.
const char* pos_RespCodeName(int resp_code) {
  for (int i = 0; i < num_resp_code_table; ++i)
    if (resp_code_table[i].resp_code == resp_code) return resp_code_table[i].resp;
  return nullptr;
}

// Record orders.
const char* const posBEM[] = {
    "DISPL_X",  "DISPL_Y",  "DISPL_Z",  "TRACT_X",        "TRACT_Y",  "TRACT_Z",
    "SIGMA_XX", "SIGMA_YY", "SIGMA_ZZ", "SIGMA_XY",       "SIGMA_XZ", "SIGMA_YZ",
    "SIGMA_1",  "SIGMA_2",  "SIGMA_3",  "STR_ENGY_DNSTY", "TAU_MAX",  "VON_MISES",
    "TRACT_NORM", "COD",    "USUM",     "NO_RESP",        "X_COORD",  "Y_COORD", "Z_COORD"};
// Must match posBEM entry for entry. NO_RESP sits at position 21, so a count of 22 ends on it and
// a count of 25 goes on through the three coordinates at 22 to 24. One array thus serves both
// lengths, as long as the coordinates stay last.
const posResp posBEM_CODE[] = {DISPL_X,  DISPL_Y,  DISPL_Z,  TRACT_X,        TRACT_Y,  TRACT_Z,
                               SIGMA_XX, SIGMA_YY, SIGMA_ZZ, SIGMA_XY,       SIGMA_XZ, SIGMA_YZ,
                               SIGMA_1,  SIGMA_2,  SIGMA_3,  STR_ENGY_DNSTY, TAU_MAX,  VON_MISES,
                               TRACT_NORM, COD,    USUM,     NO_RESP,        X_COORD,  Y_COORD,
                               Z_COORD};
// NO_RESP is the last of the 18 counted entries, so 17 positions name real values.
const char* const posFEM[] = {"DISPL_X",  "DISPL_Y",  "DISPL_Z",  "FORCE_X",     "FORCE_Y",
                              "FORCE_Z",  "SIGMA_XX", "SIGMA_YY", "SIGMA_ZZ",    "SIGMA_XY",
                              "SIGMA_XZ", "SIGMA_YZ", "SIGMA_1",  "SIGMA_2",     "SIGMA_3",
                              "TEMPERATURE", "USUM",  "NO_RESP"};
const posResp posFEM_CODE[] = {DISPL_X,  DISPL_Y,  DISPL_Z,  FORCE_X,     FORCE_Y, FORCE_Z,
                               SIGMA_XX, SIGMA_YY, SIGMA_ZZ, SIGMA_XY,    SIGMA_XZ, SIGMA_YZ,
                               SIGMA_1,  SIGMA_2,  SIGMA_3,  TEMPERATURE, USUM,    NO_RESP};
// The order matters beyond the record: the six nodal values must come first, because the node list
// takes the first 6 entries and the element list starts at entry 6.
const char* const posSTAGS[] = {"DISPL_X",      "DISPL_Y",      "DISPL_Z",      "ROT_X",
                                "ROT_Y",        "ROT_Z",        "RES_NUU",      "RES_NVV",
                                "RES_NUV",      "RES_MUU",      "RES_MVV",      "RES_MUV",
                                "RES_QU",       "RES_QV",       "EFF_SR",       "SIGMA_UU_TOP",
                                "SIGMA_UU_BTM", "SIGMA_VV_TOP", "SIGMA_VV_BTM", "NO_RESP"};
const posResp posSTAGS_CODE[] = {DISPL_X, DISPL_Y, DISPL_Z, ROT_X,   ROT_Y,        ROT_Z,
                                 RES_NUU, RES_NVV, RES_NUV, RES_MUU, RES_MVV,      RES_MUV,
                                 RES_QU,  RES_QV,  EFF_SR,  SIGMA_UU_TOP, SIGMA_UU_BTM,
                                 SIGMA_VV_TOP, SIGMA_VV_BTM, NO_RESP};
// Unlike the other record lists, the NO_RESP entry here lies outside the count: the descriptors
// say 12 and the array holds 13.
const char* const posABAQUS[] = {"DISPL_X", "DISPL_Y",  "DISPL_Z",  "ROT_X",    "ROT_Y",
                                 "ROT_Z",   "FORCE_X",  "FORCE_Y",  "FORCE_Z",  "MOMENT_X",
                                 "MOMENT_Y", "MOMENT_Z", "NO_RESP"};
const posResp posABAQUS_CODE[] = {DISPL_X, DISPL_Y, DISPL_Z,  ROT_X,    ROT_Y,    ROT_Z,   FORCE_X,
                                  FORCE_Y, FORCE_Z, MOMENT_X, MOMENT_Y, MOMENT_Z, NO_RESP};

namespace {

// Stored values: the boundary-element solver keeps the displacements per
// node and the rest per element node; STAGS its displacements and
// rotations per node and its resultants and fibre stresses per element
// node; the others everything per node.
const char* const posBEMNode[] = {"DISPL_X", "DISPL_Y", "DISPL_Z"};
const posResp posBEMNode_CODE[] = {DISPL_X, DISPL_Y, DISPL_Z};
// These are the BEM record entries 3 to 19 in the same order, closed by NO_RESP as the 18th. USUM
// appears in the record but in neither stored list, hence 3 + 18 stored entries against 22 in the
// record.
const char* const posBEMElem[] = {
    "TRACT_X",  "TRACT_Y",  "TRACT_Z",  "SIGMA_XX",       "SIGMA_YY", "SIGMA_ZZ",
    "SIGMA_XY", "SIGMA_XZ", "SIGMA_YZ", "SIGMA_1",        "SIGMA_2",  "SIGMA_3",
    "STR_ENGY_DNSTY", "TAU_MAX", "VON_MISES", "TRACT_NORM", "COD",    "NO_RESP"};
const posResp posBEMElem_CODE[] = {TRACT_X,  TRACT_Y,  TRACT_Z,  SIGMA_XX,   SIGMA_YY, SIGMA_ZZ,
                                   SIGMA_XY, SIGMA_XZ, SIGMA_YZ, SIGMA_1,    SIGMA_2,  SIGMA_3,
                                   STR_ENGY_DNSTY, TAU_MAX, VON_MISES, TRACT_NORM, COD, NO_RESP};
// A placeholder that gives the ABAQUS element rows a valid address although their count is 0.
const char* const posABAQUSElem[] = {"NO_RESP"};
const posResp posABAQUSElem_CODE[] = {NO_RESP};

}  // namespace

// Rows are reached by subscript, and row 3 carries anal_type 4, so the field can't be relied on to
// equal the subscript. Each count includes the closing NO_RESP except for ABAQUS.
const posRespDesc posRespData[POS_NUM_ANAL_TYPES] = {
    {0, 22, posBEM, posBEM_CODE},       {1, 18, posFEM, posFEM_CODE},
    {2, 20, posSTAGS, posSTAGS_CODE},   {4, 12, posABAQUS, posABAQUS_CODE},
    {4, 12, posABAQUS, posABAQUS_CODE},
};
const posRespDesc posRespDefCon[POS_NUM_ANAL_TYPES] = {
    {0, 22, posBEM, posBEM_CODE},       {1, 18, posFEM, posFEM_CODE},
    {2, 20, posSTAGS, posSTAGS_CODE},   {4, 12, posABAQUS, posABAQUS_CODE},
    {4, 12, posABAQUS, posABAQUS_CODE},
};
// Differs from the two tables above only in the first row, where 25 instead of 22 brings in the
// coordinates. That is also the limit set by POS_NUM_RECORD_VALUES, so a longer list needs that
// constant raised.
const posRespDesc posRespLP[POS_NUM_ANAL_TYPES] = {
    {0, 25, posBEM, posBEM_CODE},       {1, 18, posFEM, posFEM_CODE},
    {2, 20, posSTAGS, posSTAGS_CODE},   {4, 12, posABAQUS, posABAQUS_CODE},
    {4, 12, posABAQUS, posABAQUS_CODE},
};

// Must agree with the num_responses fields of _posNodeRespData row by row, since the two tables
// state the same counts separately.
const PosNumResp _posNumNodeResp[POS_NUM_ANAL_TYPES] = {{0, 3}, {1, 18}, {2, 6}, {4, 12}, {4, 12}};
// Must agree with _posElemRespData in the same way. The 18 and 14 include the NO_RESP entry, so
// those element records have one position that names no value.
const PosNumResp _posNumElemResp[POS_NUM_ANAL_TYPES] = {{0, 18}, {1, 0}, {2, 14}, {4, 0}, {4, 0}};

const posRespDesc _posNodeRespData[POS_NUM_ANAL_TYPES] = {
    {0, 3, posBEMNode, posBEMNode_CODE}, {1, 18, posFEM, posFEM_CODE},
    {2, 6, posSTAGS, posSTAGS_CODE},     {4, 12, posABAQUS, posABAQUS_CODE},
    {4, 12, posABAQUS, posABAQUS_CODE},
};
// The finite-element row has null lists, so the count must be checked before either pointer is
// read. STAGS reuses the tail of its record list: starting at entry 6 (RES_NUU) leaves 20 - 6 = 14
// entries.
const posRespDesc _posElemRespData[POS_NUM_ANAL_TYPES] = {
    {0, 18, posBEMElem, posBEMElem_CODE}, {1, 0, nullptr, nullptr},
    {2, 14, posSTAGS + 6, posSTAGS_CODE + 6}, {4, 0, posABAQUSElem, posABAQUSElem_CODE},
    {4, 0, posABAQUSElem, posABAQUSElem_CODE},
};

// Slots start again at 0 with TRACT_X because displacements are in the node array and tractions
// and stresses in the element array. DISPL_X and TRACT_X both give 0, so a slot means nothing
// until the code has decided which array to use.
const PosRespCodeIndex posBEMRespIndex[] = {
    {DISPL_X, 0},   {DISPL_Y, 1},   {DISPL_Z, 2},   {TRACT_X, 0},   {TRACT_Y, 1},
    {TRACT_Z, 2},   {SIGMA_XX, 3},  {SIGMA_YY, 4},  {SIGMA_ZZ, 5},  {SIGMA_XY, 6},
    {SIGMA_XZ, 7},  {SIGMA_YZ, 8},  {SIGMA_1, 9},   {SIGMA_2, 10},  {SIGMA_3, 11},
    {STR_ENGY_DNSTY, 12}, {TAU_MAX, 13}, {VON_MISES, 14}, {TRACT_NORM, 15}, {COD, 16},
    {X_COORD, 17},  {Y_COORD, 18},  {Z_COORD, 19},  {USUM, 20},
};
const int posBEMRespIndexCount = sizeof posBEMRespIndex / sizeof posBEMRespIndex[0];
// One run of slots without a restart, since everything is stored per node; each slot equals the
// position in posFEM. NO_RESP has no row.
const PosRespCodeIndex posFEMRespIndex[] = {
    {DISPL_X, 0},   {DISPL_Y, 1},   {DISPL_Z, 2},   {FORCE_X, 3},  {FORCE_Y, 4},  {FORCE_Z, 5},
    {SIGMA_XX, 6},  {SIGMA_YY, 7},  {SIGMA_ZZ, 8},  {SIGMA_XY, 9}, {SIGMA_XZ, 10},
    {SIGMA_YZ, 11}, {SIGMA_1, 12},  {SIGMA_2, 13},  {SIGMA_3, 14}, {TEMPERATURE, 15}, {USUM, 16},
};
// The slot restarts at RES_NUU, where the element values begin. An element slot is the posSTAGS
// position minus 6: EFF_SR is entry 14 there and gets slot 8.
const PosRespCodeIndex posSTAGSRespIndex[] = {
    {DISPL_X, 0}, {DISPL_Y, 1}, {DISPL_Z, 2}, {ROT_X, 3},   {ROT_Y, 4},   {ROT_Z, 5},
    {RES_NUU, 0}, {RES_NVV, 1}, {RES_NUV, 2}, {RES_MUU, 3}, {RES_MVV, 4}, {RES_MUV, 5},
    {RES_QU, 6},  {RES_QV, 7},  {EFF_SR, 8},  {SIGMA_UU_TOP, 9}, {SIGMA_UU_BTM, 10},
    {SIGMA_VV_TOP, 11}, {SIGMA_VV_BTM, 12},
};
const PosRespCodeIndex posABAQUSRespIndex[] = {
    {DISPL_X, 0}, {DISPL_Y, 1}, {DISPL_Z, 2},  {ROT_X, 3},    {ROT_Y, 4},     {ROT_Z, 5},
    {FORCE_X, 6}, {FORCE_Y, 7}, {FORCE_Z, 8},  {MOMENT_X, 9}, {MOMENT_Y, 10}, {MOMENT_Z, 11},
};
// The row counts are taken here, where the array bounds are known. Despite the table's name, the
// BEM and STAGS rows also lead to element-node slots.
const PosRespIndex posNodeRespIndex[POS_NUM_ANAL_TYPES] = {
    {0, posBEMRespIndex, posBEMRespIndexCount},
    {1, posFEMRespIndex, sizeof posFEMRespIndex / sizeof posFEMRespIndex[0]},
    {2, posSTAGSRespIndex, sizeof posSTAGSRespIndex / sizeof posSTAGSRespIndex[0]},
    {4, posABAQUSRespIndex, sizeof posABAQUSRespIndex / sizeof posABAQUSRespIndex[0]},
    {4, posABAQUSRespIndex, sizeof posABAQUSRespIndex / sizeof posABAQUSRespIndex[0]},
};

// SIGMA_XX, for instance, is found in row 6 but returns 3, its slot in the element array, so the
// row number and the result must not be confused.
int pos_BEMRespPosition(int resp_code) {
  for (int i = 0; i < posBEMRespIndexCount; ++i)
    if (posBEMRespIndex[i].resp_code == resp_code) return posBEMRespIndex[i].index;
  // Codes the solver has no row for, such as FORCE_X or NO_RESP, end here; callers must test for
  // -1 before using the result as a subscript.
  return -1;
}

namespace {

struct RespLabel {
  int code;
  const char* short_name;
  const char* long_text;
};

// Searched by code, so row order is free. ALL_RESP is left out on purpose of the lookup's fallback
// text, and the short names differ from resp_code_table for VON_MISES and TEMPERATURE, so a short
// label can't always be matched against the names there.
const RespLabel resp_labels[] = {
    {NO_RESP, "NO_RESP", "No response code given"},
    {DISPL_X, "DISPL_X", "Displacement in the X-direction"},
    {DISPL_Y, "DISPL_Y", "Displacement in the Y-direction"},
    {DISPL_Z, "DISPL_Z", "Displacement in the Z-direction"},
    {ROT_X, "ROT_X", "Rotation in the X-direction"},
    {ROT_Y, "ROT_Y", "Rotation in the Y-direction"},
    {ROT_Z, "ROT_Z", "Rotation in the Z-direction"},
    {TRACT_X, "TRACT_X", "Surface traction in the X-direction"},
    {TRACT_Y, "TRACT_Y", "Surface traction in the Y-direction"},
    {TRACT_Z, "TRACT_Z", "Surface traction in the Z-direction"},
    {FORCE_X, "FORCE_X", "Force in the X-direction"},
    {FORCE_Y, "FORCE_Y", "Force in the Y-direction"},
    {FORCE_Z, "FORCE_Z", "Force in the Z-direction"},
    {MOMENT_X, "MOMENT_X", "Moment in the X-direction"},
    {MOMENT_Y, "MOMENT_Y", "Moment in the Y-direction"},
    {MOMENT_Z, "MOMENT_Z", "Moment in the Z-direction"},
    {SIGMA_XX, "SIGMA_XX", "Stress Sigma_XX"},
    {SIGMA_YY, "SIGMA_YY", "Stress Sigma_YY"},
    {SIGMA_ZZ, "SIGMA_ZZ", "Stress Sigma_ZZ"},
    {SIGMA_XY, "SIGMA_XY", "Stress Sigma_XY"},
    {SIGMA_XZ, "SIGMA_XZ", "Stress Sigma_XZ"},
    {SIGMA_YZ, "SIGMA_YZ", "Stress Sigma_YZ"},
    {SIGMA_1, "SIGMA_1", "Maximum Principal Stress"},
    {SIGMA_2, "SIGMA_2", "Intermediate Principal Stress"},
    {SIGMA_3, "SIGMA_3", "Minimum Principal Stress"},
    {TRACT_NORM, "TRACT_NORM", "Component of surface traction normal to surface"},
    {TRACT_SHEAR_PARL, "TRACT_SHEAR_PARL", "Component of surface traction parallel with line"},
    {TRACT_SHEAR_PERP, "TRACT_SHEAR_PERP", "Component of surface traction perpendicular to line"},
    {STR_ENGY_DNSTY, "STR_ENGY_DNSTY", "Strain Energy Density"},
    {TAU_MAX, "TAU_MAX", "Maximum Shear Stress"},
    {VON_MISES, "vonMises", "von Mises Stress"},
    {RES_NUU, "RES_NUU", "Stress resultant Nuu"},
    {RES_NVV, "RES_NVV", "Stress resultant Nvv"},
    {RES_NUV, "RES_NUV", "Stress resultant Nuv"},
    {RES_MUU, "RES_MUU", "Stress resultant Muu"},
    {RES_MVV, "RES_MVV", "Stress resultant Mvv"},
    {RES_MUV, "RES_MUV", "Stress resultant Muv"},
    {RES_QU, "RES_QU", "Stress resultant Qu"},
    {RES_QV, "RES_QV", "Stress resultant Qv"},
    {EFF_SR, "EFF_SR", "Effective Stress "},
    {SIGMA_UU_TOP, "SIGMA_UU_TOP", "Stress Sigma_UU on Top Fiber"},
    {SIGMA_UU_BTM, "SIGMA_UU_BTM", "Stress Sigma_UU on Bottom Fiber"},
    {SIGMA_VV_TOP, "SIGMA_VV_TOP", "Stress Sigma_VV on Top Fiber"},
    {SIGMA_VV_BTM, "SIGMA_VV_BTM", "Stress Sigma_VV on Bottom Fiber"},
    {EPSILON_XX, "EPSILON_XX", "Strain Epsilon_XX"},
    {EPSILON_YY, "EPSILON_YY", "Strain Epsilon_YY"},
    {EPSILON_ZZ, "EPSILON_ZZ", "Strain Epsilon_ZZ"},
    {EPSILON_XY, "EPSILON_XY", "Strain Epsilon_XY"},
    {EPSILON_XZ, "EPSILON_XZ", "Strain Epsilon_XZ"},
    {EPSILON_YZ, "EPSILON_YZ", "Strain Epsilon_YZ"},
    {EPSILON_1, "EPSILON_1", "Maximum Principal Strain"},
    {EPSILON_2, "EPSILON_2", "Intermediate Principal Strain"},
    {EPSILON_3, "EPSILON_3", "Minimum Principal Strain"},
    {COD, "COD", "Normal displacement on crack surface"},
    {CSD, "CSD", "Sliding displacement on crack surface"},
    {CTD, "CTD", "Tearing displacement on crack surface"},
    {X_COORD, "X_COORD", "X coordinate"},
    {Y_COORD, "Y_COORD", "Y coordinate"},
    {Z_COORD, "Z_COORD", "Z coordinate"},
    {USUM, "USUM", "Sum of Displacement"},
    {TEMPERATURE, "TEMP", "Temperature"},
};

}  // namespace

// Any nonzero long_str selects the long text. Code 47 gives "vonMises" with 0 and "von Mises
// Stress" with 1, whereas pos_RespCodeName gives "VON_MISES". The result is never null.
const char* pos_RespString(posResp resp_code, int long_str) {
  // Static so that the returned pointer stays valid after the return. A caller that needs two
  // labels at once must copy the first before asking for the second.
  static char resp_text[80];
  const char* text = "Bad response code given";
  // The search runs through all rows without stopping, so if a code were listed twice the last row
  // would win. With no match, text keeps the message set above.
  for (const RespLabel& l : resp_labels)
    if (l.code == resp_code) text = long_str ? l.long_text : l.short_name;
  // The copy is bounded by the buffer and always terminated; a label of 80 characters or more
  // would be cut to 79.
  std::snprintf(resp_text, sizeof resp_text, "%s", text);
  return resp_text;
}
