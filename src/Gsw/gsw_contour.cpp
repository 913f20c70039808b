/*
 * Turns the analysis model into a list of contour patches, one per element that passes the filter
 * and fits a patch, and hands the list to the contour fill. Each patch takes its corner positions
 * from the displaced or undisplaced nodes, and its values either from the element alone or from a
 * mean over the elements about the node. The range is settled only after all patches are
 * collected, because an automatic range needs every value. The two mesh entry points differ only
 * in the displacement arguments they pass on.
 */
#include "Gsw/gsw_contour.h"

#include <vector>

#include "Ait/Ait.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_filter.h"
#include "Gsw/gsw_nodepos.h"
#include "Pos/pos_elemresp.h"
#include "Utl/lst.h"

namespace {

// The element list of the smoothing, kept for the whole run.
lstHandle about_list = nullptr;

enum { BEM_ANALYSIS = 0, FEM_ANALYSIS = 1, STAGS_ANALYSIS = 2, ABAQUS_ANALYSIS = 4 };

}  // namespace

float ComputePatchValue(int resp_code, int el, int nd, int el_nd) {
  float val[POS_MAX_NODE_VALUES] = {};
  int codes[POS_MAX_NODE_VALUES];
  // Preset so that a slot the extraction does not fill holds no real response code and cannot be
  // taken for a match.
  for (int& c : codes) c = NO_RESP;
  if (!pos_ExtractElemNdVal(el, nd, el_nd, val, codes)) return 0;
  for (int k = 0; k < POS_MAX_NODE_VALUES; ++k)
    if (codes[k] == resp_code) return val[k];
  return 0;
}

// The list is shared by all calls, so its entries are valid only until the next one. An element
// without the response adds 0 but still counts: values 6 and 3 and one missing value give 9 / 3 =
// 3.
float ComputeAvgPatchValue(int resp_code, int el, int nd) {
  int type = -1;
  gbl_kalvcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  if (!about_list) lstINIT(&about_list, sizeof(int));
  AitStatus st;
  switch (type) {
    case BEM_ANALYSIS:
    case FEM_ANALYSIS:
    case ABAQUS_ANALYSIS:
      st = AitGetElemsAboutNode(nd, about_list);
      break;
    case STAGS_ANALYSIS:
      st = AitGetElemsOnBranch_Node(el, nd, about_list);
      break;
    default:
      return 0;
  }
  if (st != AIT_OK || about_list->num_entries == 0) return 0;
  double sum = 0;
  int n = 0;
  for (lstPos p = lstFIRST(about_list); p != lstEND(about_list); p = lstNEXT(about_list, p)) {
    lstPtr entry;
    lstRETRIEVE(about_list, p, &entry);
    int other = *static_cast<int*>(entry);
    // The same node has a different position in each element's connectivity, so the position is
    // looked up again for every element.
    sum += ComputePatchValue(resp_code, other, nd, AitGetElemNodeNum(other, nd));
    ++n;
  }
  return static_cast<float>(sum / n);
}

void BoundsOfPatchList(const ConPatch* patches, int num_patches, float range[2]) {
  bool first = true;
  for (int i = 0; i < num_patches; ++i)
    for (unsigned k = 0; k < patches[i].vcnt; ++k) {
      float v = patches[i].value[k];
      // The first value found seeds both ends, so the range does not depend on what the caller had
      // in it.
      if (first) {
        range[0] = range[1] = v;
        first = false;
      }
      if (v < range[0]) range[0] = v;
      if (v > range[1]) range[1] = v;
    }
}

int gsw_ElementPatch(int e, int smooth, int resp_code, int deformed, float factor,
                     ConPatch* patch) {
  int num = 0, connec[POS_MAX_ELEM_NODES];
  if (AitGetConnectivity(e, &num, connec) != AIT_OK || num < 0) return -1;
  // Has to come before the loop below, which writes one vertex and one value per node into the
  // patch's fixed arrays.
  if (num > CON_MAX_VERTS) return 0;
  patch->vcnt = static_cast<unsigned>(num);
  for (int k = 0; k < num; ++k) {
    if (!gsw_NodePosition(connec[k], deformed, factor, &patch->vert[k])) return -1;
    patch->value[k] = smooth ? ComputeAvgPatchValue(resp_code, e, connec[k])
                             : ComputePatchValue(resp_code, e, connec[k], k);
  }
  return 1;
}

void gsw_Contour(Widget w, int smooth, int use_range, float resp_range[2], int resp_code,
                 int deformed, const float* mag_fac, const uint32_t mp_chk[4],
                 const uint32_t gp_chk[4], const uint32_t ly_chk[4]) {
  int num_elems = 0;
  AitGetNumElements(&num_elems);
  std::vector<ConPatch> patches;
  float factor = mag_fac ? *mag_fac : 0.0f;
  for (int e = 1; e <= num_elems; ++e) {
    if (!gsw_ChkElement(e, mp_chk, gp_chk, ly_chk)) continue;
    ConPatch p = {};
    int got = gsw_ElementPatch(e, smooth, resp_code, deformed, factor, &p);
    // One failing element abandons the whole drawing; the range is still untouched here, since it
    // is computed only after the loop.
    if (got < 0) return;
    if (got > 0) patches.push_back(p);
  }
  if (!use_range) {
    // Only an automatic range stops here; with a given range an empty list still goes on to the
    // contour fill.
    if (patches.empty()) return;
    BoundsOfPatchList(patches.data(), static_cast<int>(patches.size()), resp_range);
  }
  ConProcessPatches(w, patches.data(), static_cast<int>(patches.size()), resp_range, !use_range);
}

void gsw_ContourUndeformMesh(Widget w, int smooth, int use_range, float resp_range[2],
                             int resp_code, const uint32_t mp_chk[4], const uint32_t gp_chk[4],
                             const uint32_t ly_chk[4]) {
  const float none = 0;
  gsw_Contour(w, smooth, use_range, resp_range, resp_code, 0, &none, mp_chk, gp_chk, ly_chk);
}

void gsw_ContourDeformMesh(Widget w, int smooth, int use_range, float resp_range[2],
                           int resp_code, const float* mag_factor, const uint32_t mp_chk[4],
                           const uint32_t gp_chk[4], const uint32_t ly_chk[4]) {
  gsw_Contour(w, smooth, use_range, resp_range, resp_code, 1, mag_factor, mp_chk, gp_chk, ly_chk);
}
