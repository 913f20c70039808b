// Stored responses of the analysis model: value counts and codes by
// analysis type, and the values per node and per element node.
#include <cstdint>
#include <cstring>

#include "Ait/Ait.h"
#include "Gbl/gbl_messages.h"
#include "Pos/resp_codes.h"
#include "Utl/utl_mem.h"

namespace {

// The analysis type held by the program state; types outside 0 .. 4 count
// as the boundary-element solver's.
int anal_type() {
  // The query receives the address of type as an integer, so type starts at 0 to hold a defined
  // value whatever the query does. The range test keeps the result usable as an index into the
  // per-type response tables.
  int type = 0;
  red_kalvcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  return type >= 0 && type < POS_NUM_ANAL_TYPES ? type : 0;
}

// A copy of a code list in a new heap array (null for an empty list).
int* copy_codes(const posRespDesc& d) {
  if (d.num_responses <= 0) return nullptr;
  auto* codes = static_cast<int*>(utl_calloc(static_cast<unsigned>(d.num_responses), sizeof(int)));
  std::memcpy(codes, d.resp_code, static_cast<size_t>(d.num_responses) * sizeof(int));
  return codes;
}

}  // namespace

int AitGetLengthNodeFvals() { return posNumNodeResp[anal_type()].num_resp; }
int AitGetLengthElemFvals() { return posNumElemResp[anal_type()].num_resp; }

int AitDefineNodeRespCode() {
  // The previous list is freed before the new one is copied, so a code pointer handed out earlier
  // by AitGetNodeResponse must not be used after this call. A type without codes leaves the global
  // null, which this test accepts on the next call.
  if (ait_node_resp_code != nullptr) utl_free(ait_node_resp_code);
  ait_node_resp_code = copy_codes(posNodeRespData[anal_type()]);
  return 1;
}

int AitDefineElemRespCode() {
  if (ait_elem_resp_code != nullptr) utl_free(ait_elem_resp_code);
  ait_elem_resp_code = copy_codes(posElemRespData[anal_type()]);
  return 1;
}

AitStatus AitDefineNodeResponse(int n, int num, const int* index, const float* resp) {
  if (n < 1 || n > ait_num_nodes) return AIT_BAD_NODE;
  if (ait_node_resp == nullptr || ait_node_resp[n].resp_value == nullptr) return AIT_INVALID;
  // The indices are checked before the first value is stored, so a call with one bad index changes
  // nothing. They are 0-based positions, while node numbers run from 1.
  for (int i = 0; i < num; ++i)
    if (index[i] < 0 || index[i] >= ait_num_node_resp) return AIT_INVALID;
  for (int i = 0; i < num; ++i) ait_node_resp[n].resp_value[index[i]] = resp[i];
  return AIT_OK;
}

// Hands out the stored array itself, not a copy: writes through *resp change the model's response,
// and *code is the one list shared by the nodes. On an error status neither output is set.
AitStatus AitGetNodeResponse(int n, float** resp, int** code) {
  if (n < 1 || n > ait_num_nodes) return AIT_BAD_NODE;
  if (ait_node_resp == nullptr) return AIT_INVALID;
  *resp = ait_node_resp[n].resp_value;
  *code = ait_node_resp_code;
  return AIT_OK;
}

AitStatus AitDefineElemResponse(int e, int elem_node_num, int num, const int* index,
                                const float* resp) {
  if (e < 1 || e > ait_num_elements) return AIT_BAD_ELEM;
  if (ait_elem_resp == nullptr || ait_elem_resp[e].resp_value == nullptr) return AIT_INVALID;
  // Elements count from 1 but elem_node_num counts from 0: with num_nodes 4 it may be 0 to 3.
  if (elem_node_num < 0 || elem_node_num >= ait_elem_resp[e].num_nodes) return AIT_INVALID;
  float* values = ait_elem_resp[e].resp_value[elem_node_num];
  for (int i = 0; i < num; ++i)
    if (index[i] < 0 || index[i] >= ait_num_elem_resp) return AIT_INVALID;
  for (int i = 0; i < num; ++i) values[index[i]] = resp[i];
  return AIT_OK;
}

AitStatus AitGetElemResponse(int e, int elem_node_num, float** resp, int** code) {
  if (e < 1 || e > ait_num_elements) return AIT_BAD_ELEM;
  if (ait_elem_resp == nullptr || ait_elem_resp[e].resp_value == nullptr) return AIT_INVALID;
  if (elem_node_num < 0 || elem_node_num >= ait_elem_resp[e].num_nodes) return AIT_INVALID;
  *resp = ait_elem_resp[e].resp_value[elem_node_num];
  *code = ait_elem_resp_code;
  return AIT_OK;
}
