// Growth direction, extension and new point of every point of a front.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "CrkObj/crk_grow.h"
#include "CrkObj/crk_intern.h"
#include "CrkObj/crk_sif.h"
#include "Gsw/gsw_hilite.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace {

DgbCrkModel growth_model{0, 0};

// The front holding the edge and its record; null when the edge lies on
// no front of the crack.
SifResp* front_record(OdcObject self, OdcArg edge, int* front) {
  int f = -1;
  if (!OdcSendMsg(self, "getFrontFromEdge", edge, OdcPtrArg(&f))) return nullptr;
  ThreeDCrkRec* c = crk_3d(self);
  if (!c || f < 0 || f >= c->num_fronts || f >= c->alloc_fronts) return nullptr;
  if (front) *front = f;
  return &c->sif_resp[f];
}

int count_of(const SifResp* r) { return r->n_sdv + 1; }

void new_point(SifResp* r, int i) {
  r->new_pts[i].x = r->pt_list[i].x + r->ext[i] * r->dir[i].x;
  r->new_pts[i].y = r->pt_list[i].y + r->ext[i] * r->dir[i].y;
  r->new_pts[i].z = r->pt_list[i].z + r->ext[i] * r->dir[i].z;
}

// The closed-front copy, the highlight and the flags of a store.
void finish_store(OdcObject self, int front, SifResp* r, bool hilite) {
  const int n = count_of(r);
  if (OdcSendMsg(self, "closedFront", front)) r->new_pts[0] = r->new_pts[n - 1];
  r->ext_avail = CrkTrue;
  r->fit_avail = CrkFalse;
  if (hilite) gsw_hilite_pts(n, &r->new_pts[0].x);
}

void fail(const char* message, const char* echo) {
  uikglobal.gbl_message(UIK_MSG_INFO, message);
  utl_echo("%s", echo);
}

bool record_ready(const SifResp* r) { return r && r->n_sdv > 0 && r->pt_list && r->ext; }

}  // namespace

DgbCrkModel* Crk_GrowthModel() { return &growth_model; }

ODC_METHOD(crk_m_getExtDir) {
  int front = -1;
  SifResp* r = front_record(self, a1, &front);
  if (!r) return 0;
  const float* max_ext = OdcPtrResult<float>(a2);
  const float* k_max = OdcPtrResult<float>(a3);
  const float max_e = max_ext ? *max_ext : 0.0f;
  const float k_ref = k_max ? *k_max : 0.0f;
  if (max_e > 0.0f && !(k_ref > 0.0f)) {
    fail("Reference K_I is not positive\n",
         "ThreeDCrk:GetExtDir -> reference K_I is not positive\n");
    return 0;
  }
  if (!r->sif_avail) {
    if (!OdcSendMsg(self, "getSifs", a1)) return 0;
    r = front_record(self, a1, &front);
    if (!r || !r->sif_avail) return 0;
  }
  if (!record_ready(r)) return 0;
  const float tol = crk_3d(self)->tolerance / 10.0f;
  if (!DgbBlockingCrkModel(&growth_model)) return 0;
  const int n = count_of(r);
  if (!GetCrkDirection(growth_model.dir_model, self, n, r->pt_list, r->edge_list, r->ki, r->kii,
                       r->kiii, r->loc_triad, r->dir, r->angle)) {
    fail("Propagation direction not calculated\n",
         "ThreeDCrk:GetExtDir -> propagation direction not calculated\n");
    return 0;
  }
  if (!GetCrkExtension(growth_model.ext_model, self, n, r->pt_list, r->edge_list, r->ki, r->kii,
                       r->kiii, r->loc_triad, r->ext)) {
    fail("Propagation extension not calculated\n",
         "ThreeDCrk:GetExtDir -> propagation extension not calculated\n");
    return 0;
  }
  if (max_e > 0.0f)
    for (int i = 0; i < n; ++i) r->ext[i] = max_e * r->ki[i] / k_ref;
  for (int i = 0; i < n; ++i) {
    if (i == 0 || i == n - 1) {
      if (r->ext[i] < tol) r->ext[i] = 0.0f;
    } else if (r->ext[i - 1] < tol && r->ext[i + 1] < tol) {
      r->ext[i] = 0.0f;
    }
    new_point(r, i);
  }
  finish_store(self, front, r, true);
  return 1;
}

ODC_METHOD(crk_m_getExtDirAuto) {
  int front = -1;
  SifResp* r = front_record(self, a1, &front);
  const int* dir_model = OdcPtrResult<int>(a2);
  const float* params = OdcPtrResult<float>(a3);
  if (!r || !dir_model || !params || !record_ready(r)) return 0;
  const int n = count_of(r);
  if (!GetCrkDirection(*dir_model, self, n, r->pt_list, r->edge_list, r->ki, r->kii, r->kiii,
                       r->loc_triad, r->dir, r->angle)) {
    fail("Propagation direction not calculated\n",
         "ThreeDCrk:GetExtDir -> propagation direction not calculated\n");
    return 0;
  }
  const float power = params[1];
  const float min_extension = params[2];
  for (int i = 0; i < n; ++i) {
    if (r->ki[i] > 0.0f) {
      r->ext[i] = std::pow(std::fabs(r->ki[i]), power);
    } else {
      if (min_extension < 0.0f) return 0;
      r->ext[i] = min_extension;
    }
  }
  r->ext_avail = CrkTrue;
  r->fit_avail = CrkFalse;
  return 1;
}

ODC_METHOD(crk_m_getMaxMinExtension) {
  SifResp* r = front_record(self, a1, nullptr);
  if (!r || !r->ext_avail || !record_ready(r)) return 0;
  double largest = 0.0, smallest = double(FLT_MAX);
  for (int i = 0; i < count_of(r); ++i) {
    if (r->ext[i] > largest) largest = r->ext[i];
    if (r->ext[i] < smallest) smallest = r->ext[i];
  }
  if (double* out = OdcPtrResult<double>(a2)) *out = largest;
  if (double* out = OdcPtrResult<double>(a3)) *out = smallest;
  return 1;
}

ODC_METHOD(crk_m_setExtFrtPts) {
  int front = -1;
  SifResp* r = front_record(self, a1, &front);
  const float* ext = OdcPtrResult<float>(a2);
  if (!r || !ext || !record_ready(r)) return 0;
  for (int i = 0; i < count_of(r); ++i) {
    r->ext[i] = ext[i];
    new_point(r, i);
  }
  finish_store(self, front, r, true);
  return 1;
}

ODC_METHOD(crk_m_setExtFrtPtsAuto) {
  int front = -1;
  SifResp* r = front_record(self, a1, &front);
  const float* params = OdcPtrResult<float>(a2);
  const double* largest_all = OdcPtrResult<double>(a3);
  if (!r || !params || !largest_all || !r->ext_avail || !record_ready(r)) return 0;
  const int n = count_of(r);
  float largest = 0.0f;
  for (int i = 0; i < n; ++i)
    if (r->ext[i] > largest) largest = r->ext[i];
  if (largest < 1e-20f) {
    fail("Extension less than tolerance\n",
         "ThreeDCrk:GetExtDir -> extension less than tolerance\n");
    return 0;
  }
  const float L = float(*largest_all);
  const float step_max = params[0];
  const float min_extension = params[2];
  for (int i = 0; i < n; ++i) {
    r->ext[i] = r->ext[i] * step_max / L;
    if (min_extension >= 0.0f && r->ext[i] < min_extension) r->ext[i] = min_extension;
    new_point(r, i);
  }
  finish_store(self, front, r, true);
  return 1;
}

ODC_METHOD(crk_m_setNewFrtPts) {
  int front = -1;
  SifResp* r = front_record(self, a1, &front);
  const float* ext = OdcPtrResult<float>(a2);
  const float* pts = OdcPtrResult<float>(a3);
  if (!r || !ext || !pts || !record_ready(r)) return 0;
  const int n = count_of(r);
  for (int i = 0; i < n; ++i) {
    r->ext[i] = *ext;
    r->new_pts[i] = GeoPoint{pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]};
  }
  finish_store(self, front, r, true);
  return 1;
}

ODC_METHOD(crk_m_getNewFrtPts) {
  SifResp* r = front_record(self, a1, nullptr);
  float* out = OdcPtrResult<float>(a2);
  if (!r || !out || !r->ext_avail || !record_ready(r)) return 0;
  std::memcpy(out, r->new_pts, sizeof(GeoPoint) * size_t(count_of(r)));
  return 1;
}

ODC_METHOD(crk_m_extAvail) {
  ThreeDCrkRec* c = crk_3d(self);
  const int f = int(a1);
  if (!c || f < 0 || f >= c->num_fronts || f >= c->alloc_fronts) return 0;
  return c->sif_resp[f].ext_avail ? 1 : 0;
}

// The growth directions of a front by the criterion given, without
// extensions: the front of the edge (a1) with the criterion dir_model (a2).
ODC_METHOD(crk_m_getHyFracDir) {
  int front = -1;
  SifResp* r = front_record(self, a1, &front);
  if (!r || r->n_sdv <= 0 || !r->pt_list || !r->edge_list || !r->dir || !r->ki) return 0;
  int mtype = 0;
  float emod[3], nu[3], gmod[3], kic[3], angles[3], temp = 0.0f;
  if (!Crk_MatProps(self, r->edge_list[0], r->pt_list[0], &mtype, emod, nu, gmod, kic, angles,
                    &temp))
    return 0;
  const int n = count_of(r);
  std::vector<float> theta(std::size_t(n), 0.0f);
  if (!GetCrkDirection(static_cast<int>(a2), self, n, r->pt_list, r->edge_list, r->ki, r->kii,
                       r->kiii, r->loc_triad, r->dir, theta.data())) {
    utl_echo("ThreeDCrk:GetDir -> propagation direction not calculated\n");
    return 0;
  }
  return 1;
}
