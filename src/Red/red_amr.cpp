// The empty five-level database: a model and its first region on each
// level, with their level blocks and region links. In a file of its own:
// the modeller links its one-level form in its place.
#include "Red/red_editops.h"
#include "Red/red_ops.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

namespace {

// Block messages of a level's model and first region, GEO .. MSH.
constexpr int model_block[5] = {MAKE_GEO_MODEL, MAKE_SDM_MODEL, MAKE_SRG_MODEL, MAKE_SDV_MODEL,
                                MAKE_MSH_MODEL};
constexpr int region_block[5] = {MAKE_GEO_REGION, MAKE_SDM_REGION, MAKE_SRG_REGION, MAKE_SDV_REGION,
                                 MAKE_MSH_REGION};
// Region links per level: down to the next level, up to the one above
// (none where the level has no such link).
constexpr int region_down[5] = {SET_G_D_PTR, SET_D_S_PTR, SET_S_V_PTR, SET_V_M_PTR, 0};
constexpr int region_up[5] = {0, SET_D_G_PTR, SET_S_D_PTR, SET_V_S_PTR, SET_M_V_PTR};

}  // namespace

void red_a_mr() {
  Region* regions[5] = {};
  for (int k = 0; k < 5; ++k) {
    Model* m = nullptr;
    red_m_mr(&m, &regions[k]);
    red_sas_model(model_block[k], m->a_ptr);
    red_sas_region(region_block[k], regions[k]->a_ptr, nullptr);
  }
  for (int k = 0; k < 5; ++k) {
    const int level = GEO_MODEL + k;
    if (region_down[k] != 0)
      red_sas_level(REGION, level, region_down[k], regions[k]->a_ptr,
                    reinterpret_cast<intptr_t>(regions[k + 1]));
    if (region_up[k] != 0)
      red_sas_level(REGION, level, region_up[k], regions[k]->a_ptr,
                    reinterpret_cast<intptr_t>(regions[k - 1]));
  }
}

