// Crack codes of a new vertex pair on the two faces of a crack, on one
// level and down the five levels.
#include "Red/red_supcrk.h"

#include <cstdint>

#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

namespace {

// The side bits of a fracture code (main side, other side).
constexpr int kMainSide = 0x100;
constexpr int kOtherSide = 0x1000;

intptr_t vmsg(Vertex* v, int message, intptr_t a2 = 0) {
  return v->a_ptr != nullptr ? red_sas_msg(VERTEX, 0, message, v->a_ptr, a2, 0, 0) : 0;
}

// Discontinuity categories of vertices.
enum { kSurf = 1, kOpenBdry = 2, kFrntBdry = 3, kMixedBdry = 4, kBranch = 5, kBranchBdry = 6 };

int with_side(int code, int side) { return (code & 0xff) | side; }
int with_category(int code, int dc) { return (code & 0xff00) | dc; }

void set_code(Vertex* v, int side, int dc) {
  int code = static_cast<int>(vmsg(v, GET_FRAC_CODE));
  if (side >= 0) code = with_side(code, side);
  if (dc >= 0) code = with_category(code, dc);
  vmsg(v, SET_FRAC_CODE, code);
}

// The down links of a vertex of the level (GEO_MODEL .. SDV_MODEL).
Vertex* child_of(Vertex* v, int level) {
  static const int down[] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
  if (v == nullptr || v->a_ptr == nullptr || level < GEO_MODEL || level > SDV_MODEL) return nullptr;
  return reinterpret_cast<Vertex*>(
      red_sas_msg(VERTEX, level, down[level - GEO_MODEL], v->a_ptr, 0, 0, 0));
}

}  // namespace

void red_SetVertMateCode(Vertex* v, Vertex* mv, int dc_type) {
  if (v == nullptr || mv == nullptr || v->a_ptr == nullptr || mv->a_ptr == nullptr) return;
  set_code(v, kMainSide, -1);
  set_code(mv, kOtherSide, -1);
  vmsg(v, SET_MATE, reinterpret_cast<intptr_t>(mv));
  vmsg(mv, SET_MATE, reinterpret_cast<intptr_t>(v));
  switch (dc_type) {
    case kSurf:
    case kOpenBdry:
    case kBranchBdry:
      set_code(v, -1, dc_type);
      set_code(mv, -1, dc_type);
      break;
    case kFrntBdry:
    case kMixedBdry: set_code(v, -1, dc_type); break;
    case kBranch: set_code(mv, 0, kBranch); break;
    default: break;
  }
}

void red_SetGeoHeirVertCode(Vertex* v_geo, Vertex* mv_geo, int dc_type) {
  Vertex* v = v_geo;
  Vertex* mv = mv_geo;
  for (int level = GEO_MODEL; level <= MSH_MODEL && v != nullptr && mv != nullptr; ++level) {
    red_SetVertMateCode(v, mv, dc_type);
    if (level == MSH_MODEL) break;
    v = child_of(v, level);
    mv = child_of(mv, level);
  }
}
