#include "support/crack_blocks_ait.h"

#include <cmath>
#include <vector>

#include "Ait/Ait.h"
#include "Ait/ait_cond.h"
#include "Ait/ait_query.h"
#include "CrkObj/crk_crack.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"
#include "support/crack_models.h"
#include "support/geo_models.h"

namespace kt {

void crk_program_init() {
  batch_run = 1;
  gbl_kalvinit();
  red_set_qlevel(0);
  crk_RegisterClasses();
}

void crk_program_clear() {
  crk_free_cracks();
  ait_Reset();
  geo_clear();
  gas_init();
}

double crk_penny_half_opening(const CrkPennyLoad& l, double a, double rho) {
  if (rho >= a) return 0.0;
  const double pi = 3.14159265358979;
  return 4.0 * (1.0 - l.poisson * l.poisson) * l.sigma / (pi * l.young) * std::sqrt(a * a - rho * rho);
}

int crk_penny_responses(const CrkBlockCrack& penny, const CrkPennyLoad& load) {
  if (!penny.ok) return 0;
  gbl_kalvcurr(CLR_AIT_VALID, 0, 0);
  if (AitInitialize(aitSET) != AIT_OK) return 0;
  red_setmodel(MSH_MODEL);
  std::vector<bool> done(static_cast<std::size_t>(ait_num_nodes + 1), false);
  int given = 0;
  for (Face* f = curr_model->mf_ptr; f; f = f->f_next) {
    if (sas_FaceIsPartOfCrk(f)) {
      const int elem = static_cast<int>(sas_msh_face(GET_BEMELEM_NUM, sas_w(f->a_ptr)));
      int n = 0;
      int conn[32] = {};
      if (elem > 0 && AitGetConnectivity(elem, &n, conn) == AIT_OK)
        for (int i = 0; i < n && i < 32; ++i) {
          const int node = conn[i];
          if (node <= 0 || node > ait_num_nodes || done[static_cast<std::size_t>(node)]) continue;
          Ait3DVect c{0, 0, 0};
          Ait3DVect nrm{0, 0, 0};
          if (AitGetCoord(node, &c) != AIT_OK || AitGetElemNormal(elem, node, &nrm) != AIT_OK) continue;
          const double dx = c.x - penny.centre.x, dy = c.y - penny.centre.y, dz = c.z - penny.centre.z;
          const double rho = std::sqrt(dx * dx + dy * dy + dz * dz);
          const double w = crk_penny_half_opening(load, penny.radius, rho);
          const int idx[3] = {0, 1, 2};
          const float u[3] = {static_cast<float>(-w * nrm.x), static_cast<float>(-w * nrm.y),
                              static_cast<float>(-w * nrm.z)};
          if (AitDefineNodeResponse(node, 3, idx, u) == AIT_OK) {
            done[static_cast<std::size_t>(node)] = true;
            ++given;
          }
        }
    }
    if (f->f_next == curr_model->mf_ptr) break;
  }
  red_setmodel(GEO_MODEL);
  return given;
}

}  // namespace kt
