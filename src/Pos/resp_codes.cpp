// The table of response codes and the values stored per kind of analysis.
#include "Pos/resp_codes.h"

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

const int num_resp_code_table = sizeof resp_code_table / sizeof resp_code_table[0];

const char* pos_RespCodeName(int resp_code) {
  for (int i = 0; i < num_resp_code_table; ++i)
    if (resp_code_table[i].resp_code == resp_code) return resp_code_table[i].resp;
  return nullptr;
}

namespace {

// Boundary-element solver: displacements per node; tractions, stresses and
// the quantities derived from them per element node.
const int bem_node_codes[] = {DISPL_X, DISPL_Y, DISPL_Z};
const char* const bem_node_names[] = {"DISPL_X", "DISPL_Y", "DISPL_Z"};
const int bem_elem_codes[] = {TRACT_X,  TRACT_Y,        TRACT_Z,  SIGMA_XX,  SIGMA_YY, SIGMA_ZZ,
                              SIGMA_XY, SIGMA_XZ,       SIGMA_YZ, SIGMA_1,   SIGMA_2,  SIGMA_3,
                              STR_ENGY_DNSTY, TAU_MAX, VON_MISES, TRACT_NORM, COD,     NO_RESP};
const char* const bem_elem_names[] = {
    "TRACT_X",  "TRACT_Y", "TRACT_Z",        "SIGMA_XX", "SIGMA_YY",  "SIGMA_ZZ",
    "SIGMA_XY", "SIGMA_XZ", "SIGMA_YZ",      "SIGMA_1",  "SIGMA_2",   "SIGMA_3",
    "STR_ENGY_DNSTY", "TAU_MAX", "VON_MISES", "TRACT_NORM", "COD",    "NO_RESP"};

// Finite-element results: everything per node.
const int fem_node_codes[] = {DISPL_X,  DISPL_Y,  DISPL_Z,  FORCE_X,  FORCE_Y,     FORCE_Z,
                              SIGMA_XX, SIGMA_YY, SIGMA_ZZ, SIGMA_XY, SIGMA_XZ,    SIGMA_YZ,
                              SIGMA_1,  SIGMA_2,  SIGMA_3,  TEMPERATURE, USUM,     NO_RESP};
const char* const fem_node_names[] = {
    "DISPL_X",  "DISPL_Y",  "DISPL_Z",  "FORCE_X",  "FORCE_Y",     "FORCE_Z",
    "SIGMA_XX", "SIGMA_YY", "SIGMA_ZZ", "SIGMA_XY", "SIGMA_XZ",    "SIGMA_YZ",
    "SIGMA_1",  "SIGMA_2",  "SIGMA_3",  "TEMPERATURE", "USUM",     "NO_RESP"};

// STAGS: displacements and rotations per node; shell resultants and
// surface stresses per element node.
const int stags_node_codes[] = {DISPL_X, DISPL_Y, DISPL_Z, ROT_X, ROT_Y, ROT_Z};
const char* const stags_node_names[] = {"DISPL_X", "DISPL_Y", "DISPL_Z", "ROT_X", "ROT_Y", "ROT_Z"};
const int stags_elem_codes[] = {RES_NUU, RES_NVV, RES_NUV,      RES_MUU,      RES_MVV,
                                RES_MUV, RES_QU,  RES_QV,       EFF_SR,       SIGMA_UU_TOP,
                                SIGMA_UU_BTM, SIGMA_VV_TOP, SIGMA_VV_BTM, NO_RESP};
const char* const stags_elem_names[] = {
    "RES_NUU", "RES_NVV", "RES_NUV",      "RES_MUU",      "RES_MVV",      "RES_MUV",      "RES_QU",
    "RES_QV",  "EFF_SR",  "SIGMA_UU_TOP", "SIGMA_UU_BTM", "SIGMA_VV_TOP", "SIGMA_VV_BTM", "NO_RESP"};

// ABAQUS: displacements, rotations, forces and moments per node.
const int abaqus_node_codes[] = {DISPL_X, DISPL_Y, DISPL_Z, ROT_X,    ROT_Y,    ROT_Z,
                                 FORCE_X, FORCE_Y, FORCE_Z, MOMENT_X, MOMENT_Y, MOMENT_Z};
const char* const abaqus_node_names[] = {"DISPL_X", "DISPL_Y", "DISPL_Z", "ROT_X",
                                         "ROT_Y",   "ROT_Z",   "FORCE_X", "FORCE_Y",
                                         "FORCE_Z", "MOMENT_X", "MOMENT_Y", "MOMENT_Z"};

template <class T, int N>
constexpr int count(T (&)[N]) {
  return N;
}

}  // namespace

const _posNumResp _posNumNodeResp[POS_NUM_ANAL_TYPES] = {
    {0, count(bem_node_codes)},    {1, count(fem_node_codes)},    {2, count(stags_node_codes)},
    {4, count(abaqus_node_codes)}, {4, count(abaqus_node_codes)},
};

const _posNumResp _posNumElemResp[POS_NUM_ANAL_TYPES] = {
    {0, count(bem_elem_codes)}, {1, 0}, {2, count(stags_elem_codes)}, {4, 0}, {4, 0},
};

const _posRespDesc _posNodeRespData[POS_NUM_ANAL_TYPES] = {
    {0, count(bem_node_codes), bem_node_names, bem_node_codes},
    {1, count(fem_node_codes), fem_node_names, fem_node_codes},
    {2, count(stags_node_codes), stags_node_names, stags_node_codes},
    {4, count(abaqus_node_codes), abaqus_node_names, abaqus_node_codes},
    {4, count(abaqus_node_codes), abaqus_node_names, abaqus_node_codes},
};

const _posRespDesc _posElemRespData[POS_NUM_ANAL_TYPES] = {
    {0, count(bem_elem_codes), bem_elem_names, bem_elem_codes},
    {1, 0, nullptr, nullptr},
    {2, count(stags_elem_codes), stags_elem_names, stags_elem_codes},
    {4, 0, nullptr, nullptr},
    {4, 0, nullptr, nullptr},
};

namespace {

struct RespLabel {
  int code;
  const char* short_name;
  const char* long_text;
};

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

const char* pos_RespString(int resp_code, int long_text) {
  for (const RespLabel& l : resp_labels)
    if (l.code == resp_code) return long_text ? l.long_text : l.short_name;
  return "Bad response code given";
}
