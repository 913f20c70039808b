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
    {"COD", COD},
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
