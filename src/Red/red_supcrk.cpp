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

// The code with its side replaced and its category set to dc_type (a
// category outside 0-6 leaves the category as it was).
int coded(int code, int side, int dc_type) {
  const int category = dc_type >= 0 && dc_type <= 6 ? dc_type : (code & 0xff);
  return side | category;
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
  vmsg(v, SET_FRAC_CODE, coded(static_cast<int>(vmsg(v, GET_FRAC_CODE)), kMainSide, dc_type));
  vmsg(mv, SET_FRAC_CODE, coded(static_cast<int>(vmsg(mv, GET_FRAC_CODE)), kOtherSide, dc_type));
  vmsg(v, SET_MATE, reinterpret_cast<intptr_t>(mv));
  vmsg(mv, SET_MATE, reinterpret_cast<intptr_t>(v));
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
