// Response names, the listed responses and the point services of the
// results page.
#include "Pos/pos_points.h"

#include <string>
#include <vector>

#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace {

void not_built(const char* what) {
  utl_echo("%s is not built yet.\n", what);
  const std::string text = std::string(what) + " is not built yet.";
  uikglobal.gbl_message(UIK_MSG_CAUTION, text.c_str());
}

struct RespList {
  std::vector<const char*> names;
  std::vector<int> codes;
  posRespDesc desc{};
};

const RespList& resp_list(int t) {
  static RespList lists[POS_NUM_ANAL_TYPES];
  static bool made = false;
  if (!made) {
    made = true;
    for (int k = 0; k < POS_NUM_ANAL_TYPES; ++k) {
      RespList& l = lists[k];
      for (const posRespDesc* d : {&posNodeRespData[k], &posElemRespData[k]})
        for (int i = 0; i < d->num_responses; ++i) {
          if (d->resp_code[i] == NO_RESP) continue;
          l.names.push_back(d->responses[i]);
          l.codes.push_back(d->resp_code[i]);
        }
      l.desc = {posNodeRespData[k].anal_type, int(l.codes.size()), l.names.data(),
                l.codes.data()};
    }
  }
  return lists[t];
}

int crk_init_count = 0;
float crk_init_pt[3] = {0, 0, 0};
float crk_init_stress[6] = {0, 0, 0, 0, 0, 0};

}  // namespace

const posRespDesc* pos_RespData(int anal_type) {
  if (anal_type < 0 || anal_type >= POS_NUM_ANAL_TYPES) return nullptr;
  return &resp_list(anal_type).desc;
}

int pos_SurfPointNumLayers(Map_pnt*) { return 1; }
int pos_SurfPointConnOpt(Map_pnt*) { return 0; }
int pos_SurfPointData(Map_pnt*, int, float*, int*, int) {
  not_built("Extracting values at a surface point");
  return 0;
}
int pos_NdNumLayers(Vertex*) { return 1; }
int pos_ElemNdNumLayers(posFaceVertex*) { return 1; }
int pos_AvgNodeData(Vertex*, float*, int*, float*, int*) {
  not_built("Averaging values at a mesh node");
  return 0;
}
int pos_AvgNodeData_STAGS(Vertex*, int, float*, int*, int*, float*, int*) {
  not_built("Averaging values at a mesh node");
  return 0;
}
int pos_ElemNodeData(posFaceVertex*, int, float*, int*, int*, float*, int*) {
  not_built("Extracting values at an element node");
  return 0;
}

void pos_crk_init(const float pt[3], const float stress[6]) {
  ++crk_init_count;
  for (int k = 0; k < 3; ++k) crk_init_pt[k] = pt[k];
  for (int k = 0; k < 6; ++k) crk_init_stress[k] = stress[k];
  not_built("Placing an initial crack");
}

int pos_CrkInitCount() { return crk_init_count; }
void pos_CrkInitLast(float pt[3], float stress[6]) {
  for (int k = 0; k < 3; ++k) pt[k] = crk_init_pt[k];
  for (int k = 0; k < 6; ++k) stress[k] = crk_init_stress[k];
}
