#pragma once
// Shared by the stress-intensity tests: the program set up as a batch run,
// materials for the crack blocks' regions, and front lookups.
#include <gtest/gtest.h>

#include <cstring>

#include "Att/cs_mp.h"
#include "CrkObj/crk_crack.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Red/red.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_msg.h"
#include "support/crack_blocks_ait.h"
#include "support/crack_blocks_resp.h"

namespace crk_sif_test {

class CrkSifProgram : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::crk_program_init();
  }
  void TearDown() override {
    kt::crk_fe_openings_done();
    kt::crk_program_clear();
    err_reset();
  }
};

struct MatSpec {
  int type = 0;  // 2: orthotropic
  float E[3] = {200000.0f, 200000.0f, 200000.0f};
  float nu[3] = {0.3f, 0.3f, 0.3f};
  float G[3] = {76923.08f, 76923.08f, 76923.08f};
  float kic = 50.0f;
  int ref_mat = 0;
  float ref_temp = 0.0f;
  int cs_num = 0;
};

// A new material record (the table takes over its property record).
inline int add_material(const char* name, const MatSpec& s) {
  gasMatProps m{};
  mpInit(&m.mp_handle);
  gas_CopyName(m.name, name);
  mpHandle& h = *m.mp_handle;
  h.mat_type = s.type;
  h.E11 = s.E[0], h.E22 = s.E[1], h.E33 = s.E[2];
  h.v12 = s.nu[0], h.v23 = s.nu[1], h.v13 = s.nu[2];
  h.G12 = s.G[0], h.G23 = s.G[1], h.G31 = s.G[2];
  h.kIc1 = s.kic;
  h.ref_mat = s.ref_mat;
  h.ref_temp = s.ref_temp;
  h.cs_num = s.cs_num;
  int num = -1;
  gas_AddMPs(&m, 0, nullptr, &num);
  return num;
}

// Every region of the GEO model takes the material.
inline void set_all_regions(int mat_num) {
  red_setmodel(GEO_MODEL);
  for (Region* r = curr_model->mr_ptr; r; r = r->mr_next) {
    if (r->a_ptr) sas_geo_region(SET_MATNUM, sas_w(r->a_ptr), mat_num);
    if (r->mr_next == curr_model->mr_ptr) break;
  }
}

inline ThreeDCrkRec* rec(OdcObject crack) { return crk_3d(crack); }

// The first GEO edge of a front.
inline Edge* front_edge(OdcObject crack, int f = 0) {
  ThreeDCrkRec* c = crk_3d(crack);
  if (!c || f >= c->num_fronts || !c->fronts[f].elst) return nullptr;
  lstPtr x = nullptr;
  lstRETRIEVE(c->fronts[f].elst, lstNUM(c->fronts[f].elst, 1), &x);
  return *static_cast<Edge**>(x);
}

}  // namespace crk_sif_test
