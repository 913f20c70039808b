// Program-wide flags and settings. Only the dispatcher touches them.
#include "Gbl/gbl_state.h"

#include "Ait/ait.h"
#include "Elc/elc.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_sim.h"
#include "Red/red.h"
#include "Sas/sas.h"

namespace {

int shell_topology = 0;
int changes_made = 0;
int ait_valid = 0;
int num_segs = 4;
int anal_type = -1;

}  // namespace

int gbl_kalvcurr(int message, intptr_t a1, intptr_t /*a2*/) {
  switch (message) {
    case TST_SHELL_TOPOLOGY:
      return shell_topology;
    case TST_CHANGES_MADE:
      return changes_made;
    case SET_CHANGES_MADE:
      changes_made = 1;
      ait_valid = 0;
      return 1;
    case CLR_CHANGES_MADE:
      changes_made = 0;
      return 1;
    case TST_AIT_VALID:
      return ait_valid;
    case SET_AIT_VALID:
      ait_valid = 1;
      return 1;
    case CLR_AIT_VALID:
      ait_valid = 0;
      return 1;
    case GET_NUM_SEGS:
      return num_segs;
    case SET_ANALTYPE:
      anal_type = *reinterpret_cast<const int*>(a1);
      return 1;
    default: {
      Param p;
      p.param_i = message;
      err_direct_error(ERR_INFORMATION, "GBL", "INVALID_MESSAGE_ERR",
                       "gbl_kalvcurr : invalid message ", "message: ", &p,
                       ERR_INT_PARAM);
      return 0;
    }
  }
}

void gbl_kalvreset() {
  shell_topology = 0;
  changes_made = 0;
  ait_valid = 0;
  num_segs = 4;
  anal_type = -1;
  gas_init();
  sas_init();
  // The tables' defaults are part of the empty model, not a change to it.
  changes_made = 0;
  ait_valid = 0;
}

void gbl_kalvinit() {
  err_kalv();
  red_kalvcurr = gbl_kalvcurr;
  gbl_sim_install();
  elc_Init();
  elc_install_hooks(gbl_kalvcurr, AitGetMateElements);
  gbl_kalvreset();
}
