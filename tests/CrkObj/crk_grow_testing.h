#pragma once
// Shared by the crack-growth tests: crack blocks with a material, front
// points filled on a front with given factors, and front lookups.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "Att/cs_mp.h"
#include "CrkObj/crk_crack.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Red/red.h"
#include "Red/red_addcrk.h"
#include "Sas/sas.h"
#include "Sas/sas_msg.h"
#include "support/crack_blocks.h"

namespace crk_grow_test {

// An isotropic material for every GEO region.
inline void set_material(float E, float nu, float kic) {
  gas_InitMPs();
  gas_InitCS();
  gasMatProps m{};
  mpInit(&m.mp_handle);
  gas_CopyName(m.name, "steel");
  mpHandle& h = *m.mp_handle;
  h.mat_type = 0;
  h.E11 = h.E22 = h.E33 = E;
  h.v12 = h.v23 = h.v13 = nu;
  h.G12 = h.G23 = h.G31 = E / (2 * (1 + nu));
  h.kIc1 = kic;
  int num = -1;
  gas_AddMPs(&m, 0, nullptr, &num);
  red_setmodel(GEO_MODEL);
  for (Region* r = curr_model->mr_ptr; r; r = r->mr_next) {
    if (r->a_ptr) sas_geo_region(SET_MATNUM, sas_w(r->a_ptr), num);
    if (r->mr_next == curr_model->mr_ptr) break;
  }
}

// The first GEO edge of a front.
inline Edge* front_edge(OdcObject crack, int f = 0) {
  ThreeDCrkRec* c = crk_3d(crack);
  if (!c || f >= c->num_fronts || !c->fronts[f].elst) return nullptr;
  lstPtr x = nullptr;
  lstRETRIEVE(c->fronts[f].elst, lstNUM(c->fronts[f].elst, 1), &x);
  return *static_cast<Edge**>(x);
}

// The front's points and bases for about n_sdv subdivisions, and factors
// K(point) with sif_avail set; the record.
inline SifResp* fill_front(OdcObject crack, int front, int n_sdv,
                           const std::function<float(const GeoPoint&)>& ki,
                           const std::function<float(const GeoPoint&)>& kii = nullptr) {
  ThreeDCrkRec* c = crk_3d(crack);
  if (!c) return nullptr;
  c->crk_options->n_sdv = n_sdv;
  int count = 0;
  if (!OdcSendMsg(crack, "fillCrackFrontPoints", front, OdcPtrArg(&count), 0, 0)) return nullptr;
  SifResp* r = &c->sif_resp[front];
  for (int i = 0; i < count; ++i) {
    r->ki[i] = ki(r->pt_list[i]);
    r->kii[i] = kii ? kii(r->pt_list[i]) : 0.0f;
    r->kiii[i] = 0.0f;
    r->csi[i] = float(i) / float(count - 1);
  }
  r->sif_avail = CrkTrue;
  return r;
}

// A second penny in the block of crk_penny_block: plane x = 0.75 about
// (0.75, 0.5, 0.5).
inline OdcObject second_penny(float r) {
  OdcObject crack = kt::crk_new_threed();
  float ctr[3] = {0.75f, 0.5f, 0.5f};
  float pts[12] = {0.75f, 0.5f + r, 0.5f, 0.75f, 0.5f, 0.5f + r,
                   0.75f, 0.5f - r, 0.5f, 0.75f, 0.5f, 0.5f - r};
  red_setmodel(GEO_MODEL);
  if (red_ncl_intrpennycrk(crack, 1e-5, ctr, pts) != 1) return 0;
  OdcSendMsg(crack, "fillFrontLists");
  red_setmodel(GEO_MODEL);
  return crack;
}

inline float dist(const GeoPoint& a, const GeoPoint& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

class CrkGrowBlock : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::crk_blocks_init();
  }
  void TearDown() override {
    kt::crk_blocks_clear();
    err_reset();
  }
};

}  // namespace crk_grow_test
