// Stress values and derived responses of boundary-element results.
#include "Pos/pos_bem.h"

#include <cmath>
#include <utility>
#include <vector>

#include "Ait/Ait.h"
#include "Pos/resp_codes.h"
#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Red/red_region_incl.h"
#include "Sas/sas.h"
#include "Sas/sas_bem.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"

using ait::elem_table;

const posRespIndex posBEMRespIndex[] = {
    {DISPL_X, 0},         {DISPL_Y, 1},    {DISPL_Z, 2},   {TRACT_X, 0},   {TRACT_Y, 1},
    {TRACT_Z, 2},         {SIGMA_XX, 3},   {SIGMA_YY, 4},  {SIGMA_ZZ, 5},  {SIGMA_XY, 6},
    {SIGMA_XZ, 7},        {SIGMA_YZ, 8},   {SIGMA_1, 9},   {SIGMA_2, 10},  {SIGMA_3, 11},
    {STR_ENGY_DNSTY, 12}, {TAU_MAX, 13},   {VON_MISES, 14}, {TRACT_NORM, 15}, {COD, 16},
    {100, 17},            {101, 18},       {102, 19},      {USUM, 20},
};
const int posBEMRespIndexCount = sizeof(posBEMRespIndex) / sizeof(posBEMRespIndex[0]);

int pos_BEMRespPosition(int resp_code) {
  for (int i = 0; i < posBEMRespIndexCount; ++i)
    if (posBEMRespIndex[i].resp_code == resp_code) return posBEMRespIndex[i].index;
  return -1;
}

void pos_PrincipalStress(const float s[6], float p[3]) {
  // Jacobi rotations on the symmetric tensor, in double.
  double a[3][3] = {{s[0], s[3], s[4]}, {s[3], s[1], s[5]}, {s[4], s[5], s[2]}};
  for (int sweep = 0; sweep < 50; ++sweep) {
    const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
    const double diag = a[0][0] * a[0][0] + a[1][1] * a[1][1] + a[2][2] * a[2][2];
    if (off <= 1e-30 * diag || off == 0.0) break;
    for (int i = 0; i < 2; ++i) {
      for (int j = i + 1; j < 3; ++j) {
        if (a[i][j] == 0.0) continue;
        const double theta = (a[j][j] - a[i][i]) / (2.0 * a[i][j]);
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0);
        const double sn = t * c;
        for (int k = 0; k < 3; ++k) {  // columns i, j
          const double aki = a[k][i], akj = a[k][j];
          a[k][i] = c * aki - sn * akj;
          a[k][j] = sn * aki + c * akj;
        }
        for (int k = 0; k < 3; ++k) {  // rows i, j
          const double aik = a[i][k], ajk = a[j][k];
          a[i][k] = c * aik - sn * ajk;
          a[j][k] = sn * aik + c * ajk;
        }
      }
    }
  }
  double e[3] = {a[0][0], a[1][1], a[2][2]};
  for (int i = 0; i < 2; ++i)
    for (int j = i + 1; j < 3; ++j)
      if (e[j] < e[i]) std::swap(e[i], e[j]);
  for (int i = 0; i < 3; ++i) p[i] = static_cast<float>(e[i]);
}

void pos_StrainEnergyDensity(const float s[6], const float* E, const float* nu, float* sed) {
  const double xx = s[0], yy = s[1], zz = s[2], xy = s[3], xz = s[4], yz = s[5];
  const double v = *nu;
  const double w = xx * (xx - v * (yy + zz)) + yy * (yy - v * (xx + zz)) +
                   zz * (zz - v * (xx + yy)) + (2.0 * v + 2.0) * (xy * xy + xz * xz + yz * yz);
  *sed = *E != 0.0f ? static_cast<float>(w / (2.0 * *E)) : 0.0f;
}

void pos_TauMax(const float p[3], float* tau) { *tau = (p[2] - p[0]) / 2.0f; }

void pos_vonMisesStress(const float s[6], float* vm) {
  const double xx = s[0], yy = s[1], zz = s[2], xy = s[3], xz = s[4], yz = s[5];
  const double q = (xx - yy) * (xx - yy) + (yy - zz) * (yy - zz) + (zz - xx) * (zz - xx) +
                   6.0 * (xy * xy + xz * xz + yz * yz);
  *vm = static_cast<float>(std::sqrt(q) * 0.7071067811865475);
}

namespace {

// The Newell normal of a loop use's vertices, in the current model.
void loopuse_normal(Loopuse* lu, double n[3]) {
  n[0] = n[1] = n[2] = 0.0;
  if (lu == nullptr || lu->downptr != EDGEUSE) return;
  std::vector<GeoPoint> pts;
  Edgeuse* first = nullptr;
  red_g_eulu(lu, FIRST, &first);
  for (Edgeuse* eu = first; eu != nullptr && eu->euvu_ptr != nullptr;) {
    GeoPoint p{};
    red_vertex_xyz(eu->euvu_ptr->vuv_ptr, &p);
    pts.push_back(p);
    red_g_eulu(lu, NEXT, &eu);
    if (eu == first) break;
  }
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const GeoPoint& a = pts[i];
    const GeoPoint& b = pts[(i + 1) % pts.size()];
    n[0] += (double(a.y) - b.y) * (double(a.z) + b.z);
    n[1] += (double(a.z) - b.z) * (double(a.x) + b.x);
    n[2] += (double(a.x) - b.x) * (double(a.y) + b.y);
  }
}

// A face of a torn crack lies between its region and the opening of the
// crack: one use in a shell of the region, the other in the exterior's.
// The region's use is wound with its normal across the opening, towards
// the mate face, so the material lies behind it. True with that use's
// normal when element e's mesh face is such a face (d1, d2 the domains of
// its two sides, one of them 0).
bool crack_material_normal(int e, int d1, int d2, double n[3]) {
  Face* mf = AitGetMSHFace(e);
  if (mf == nullptr || mf->ffu_ptr == nullptr || (d1 == 0) == (d2 == 0)) return false;
  AitPushModel();
  red_setmodel(MSH_MODEL);
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(mf, &r1, &r2);
  Region* material = d1 != 0 ? r1 : r2;
  Faceuse* use = nullptr;
  for (Faceuse* fu : {mf->ffu_ptr, mf->ffu_ptr->fufu_mate_ptr})
    if (fu != nullptr && fu->fus_ptr != nullptr && fu->fus_ptr->sr_ptr == material) use = fu;
  Loopuse* lu = nullptr;
  if (use != nullptr) red_g_lufu(use, FIRST, &lu);
  loopuse_normal(lu, n);
  AitPopModel();
  return n[0] != 0.0 || n[1] != 0.0 || n[2] != 0.0;
}

}  // namespace

PosElemSides::PosElemSides() = default;

int PosElemSides::domain_of_geo(Region* g) {
  if (!numbered_) {
    numbered_ = true;
    sas_zam_NumbRegions();
    AitPushModel();
    red_setmodel(SDM_MODEL);
    auto* first = static_cast<Region*>(red_g_b(FIRST, REGION));
    for (Region* r = first; r != nullptr;) {
      if (r->a_ptr != nullptr) {
        const int d = static_cast<int>(sas_sdm_region(GET_BEMDOMAIN_NUM, sas_w(r->a_ptr)));
        sasTopEntity top{};
        top.type = static_cast<Desc_type>(-1);
        sas_GetSdmRegionParentEntity(r, GEO, &top);
        if (d > 0 && top.type == REGION && top.top.r != nullptr) domains_[top.top.r] = d;
      }
      r = static_cast<Region*>(red_g_b(NEXT, REGION));
      if (r == first) break;
    }
    AitPopModel();
  }
  auto it = domains_.find(g);
  return it == domains_.end() ? 0 : it->second;
}

void PosElemSides::sides(int e, const int* corners, int n_corners, int* side1, int* side2) {
  int d1 = 0, d2 = 0;
  AitGetFaceRegions(e, &d1, &d2);
  *side1 = d2;
  *side2 = d1;
  if (d1 == d2 || n_corners < 3) return;
  Face* gf = AitGetElemParentFace(e);
  Ait3DVect ne{0, 0, 0};
  if (gf == nullptr || AitGetElemNormal(e, corners[0], &ne) != AIT_OK) return;
  // Corner normal (Newell) and centre of the element.
  double nw[3] = {0, 0, 0}, c[3] = {0, 0, 0}, perim = 0.0;
  for (int i = 0; i < n_corners; ++i) {
    Ait3DVect a{}, b{};
    AitGetCoord(corners[i], &a);
    AitGetCoord(corners[(i + 1) % n_corners], &b);
    nw[0] += (double(a.y) - b.y) * (double(a.z) + b.z);
    nw[1] += (double(a.z) - b.z) * (double(a.x) + b.x);
    nw[2] += (double(a.x) - b.x) * (double(a.y) + b.y);
    c[0] += a.x / double(n_corners);
    c[1] += a.y / double(n_corners);
    c[2] += a.z / double(n_corners);
    perim += std::sqrt((double(a.x) - b.x) * (double(a.x) - b.x) +
                       (double(a.y) - b.y) * (double(a.y) - b.y) +
                       (double(a.z) - b.z) * (double(a.z) - b.z));
  }
  auto it = faces_.find(gf);
  if (it == faces_.end() && crack_faces_.count(gf) == 0) {
    AitPushModel();
    red_setmodel(GEO_MODEL);
    const DSentity ds = sas_GetDSface(gf);
    AitPopModel();
    if (ds == sMain || ds == sOther) crack_faces_.insert(gf);
  }
  if (crack_faces_.count(gf) != 0) {
    // A face of a crack has the material on both sides: a point off it
    // cannot tell the crack's two faces apart, the mesh face's uses can.
    double m[3];
    if (!crack_material_normal(e, d1, d2, m)) return;
    const int dom = d1 != 0 ? d1 : d2;
    const bool along = nw[0] * m[0] + nw[1] * m[1] + nw[2] * m[2] >= 0;
    *side1 = along ? dom : 0;
    *side2 = along ? 0 : dom;
    return;
  }
  if (it == faces_.end()) {
    // Which region lies on the side the face normal points to: a point
    // just off the element's centre along the normal, tested against a
    // region of the face.
    AitPushModel();
    red_setmodel(GEO_MODEL);
    Region *g1 = nullptr, *g2 = nullptr;
    red_g_rf(gf, &g1, &g2);
    const int dom1 = domain_of_geo(g1), dom2 = domain_of_geo(g2);
    red_setmodel(GEO_MODEL);
    const double len = std::sqrt(double(ne.x) * ne.x + double(ne.y) * ne.y + double(ne.z) * ne.z);
    const double eps = 1e-3 * perim / n_corners / (len > 0 ? len : 1.0);
    GeoPoint q{static_cast<float>(c[0] + eps * ne.x), static_cast<float>(c[1] + eps * ne.y),
               static_cast<float>(c[2] + eps * ne.z)};
    Region* probe = dom1 != 0 ? g1 : g2;
    const int probe_dom = dom1 != 0 ? dom1 : dom2;
    const int other_dom = dom1 != 0 ? dom2 : dom1;
    const int inside = probe != nullptr ? red_i_rinclsn(&q, probe) : 0;
    AitPopModel();
    std::pair<int, int> plus_minus =
        inside ? std::make_pair(probe_dom, other_dom) : std::make_pair(other_dom, probe_dom);
    it = faces_.emplace(gf, plus_minus).first;
  }
  const int d_plus = it->second.first, d_minus = it->second.second;
  const bool along = nw[0] * ne.x + nw[1] * ne.y + nw[2] * ne.z >= 0;
  // The corner normal points out of the region behind it.
  *side1 = along ? d_minus : d_plus;
  *side2 = along ? d_plus : d_minus;
}

namespace {

// Element responses exist and hold the derived positions.
bool elem_store_ready() {
  return ait_elem_resp != nullptr && AitGetLengthElemFvals() > 16;
}

// -1 when the element normal points into the material of an element on
// the outer boundary, else 1.
int outward_sign(PosElemSides& cache, int e, int n, const int* conn) {
  const int n_corner = (n == 6 || n == 8) ? n / 2 : n;
  if (n_corner < 3 || conn == nullptr) return 1;
  int corners[4];
  const int step = n_corner == n ? 1 : 2;
  for (int i = 0; i < n_corner; ++i) corners[i] = conn[i * step];
  int side1 = 0, side2 = 0;
  cache.sides(e, corners, n_corner, &side1, &side2);
  if ((side1 == 0) == (side2 == 0)) return 1;
  // Newell normal of the corners against the element normal at corner 0.
  double nw[3] = {0, 0, 0};
  for (int i = 0; i < n_corner; ++i) {
    Ait3DVect a{}, b{};
    AitGetCoord(corners[i], &a);
    AitGetCoord(corners[(i + 1) % n_corner], &b);
    nw[0] += (double(a.y) - b.y) * (double(a.z) + b.z);
    nw[1] += (double(a.z) - b.z) * (double(a.x) + b.x);
    nw[2] += (double(a.x) - b.x) * (double(a.y) + b.y);
  }
  Ait3DVect ne{};
  if (AitGetElemNormal(e, corners[0], &ne) != AIT_OK) return 1;
  const bool along = nw[0] * ne.x + nw[1] * ne.y + nw[2] * ne.z >= 0;
  // The corner normal points out of side 1.
  const bool corner_out = side1 != 0;
  return along == corner_out ? 1 : -1;
}

}  // namespace

void pos_ComputeNormalTraction() {
  if (!elem_store_ready()) return;
  int n_elems = 0;
  AitGetNumElements(&n_elems);
  const int pos = pos_BEMRespPosition(TRACT_NORM);
  PosElemSides cache;
  for (int e = 1; e <= n_elems; ++e) {
    int n = 0;
    int conn[20];
    if (AitGetConnectivity(e, &n, conn) != AIT_OK) continue;
    const float out = static_cast<float>(outward_sign(cache, e, n, conn));
    for (int p = 0; p < n; ++p) {
      float* values = nullptr;
      int* codes = nullptr;
      if (AitGetElemResponse(e, p, &values, &codes) != AIT_OK) continue;
      Ait3DVect nv{0, 0, 0};
      if (AitGetElemNormal(e, conn[p], &nv) != AIT_OK) continue;
      const float tn = out * (values[0] * nv.x + values[1] * nv.y + values[2] * nv.z);
      AitDefineElemResponse(e, p, 1, &pos, &tn);
    }
  }
}

void pos_ComputeCOD() {
  if (!elem_store_ready() || ait_node_resp == nullptr) return;
  int n_elems = 0;
  AitGetNumElements(&n_elems);
  const int pos = pos_BEMRespPosition(COD);
  for (int e = 1; e <= n_elems; ++e) {
    int n = 0;
    int conn[20];
    if (AitGetConnectivity(e, &n, conn) != AIT_OK) continue;
    int mate = 0;
    if (aitCrkElem.elem_info != nullptr && e <= aitCrkElem.num_elems) {
      const aitCrkElemInfo& info = aitCrkElem.elem_info[e];
      if (info.crk == 1 || info.crk == 2) mate = info.mate;
    }
    int mn = 0;
    int mconn[20];
    if (mate > 0 && AitGetConnectivity(mate, &mn, mconn) != AIT_OK) mate = 0;
    for (int p = 0; p < n; ++p) {
      float cod = 0.0f;
      if (mate > 0) {
        Ait3DVect x{0, 0, 0};
        AitGetCoord(conn[p], &x);
        // The mate's node at the same place.
        int best = 0;
        double best_d = 0.0;
        for (int q = 0; q < mn; ++q) {
          Ait3DVect y{0, 0, 0};
          AitGetCoord(mconn[q], &y);
          const double d = (x.x - y.x) * (x.x - y.x) + (x.y - y.y) * (x.y - y.y) +
                           (x.z - y.z) * (x.z - y.z);
          if (best == 0 || d < best_d) {
            best = mconn[q];
            best_d = d;
          }
        }
        float* u = nullptr;
        float* um = nullptr;
        int* codes = nullptr;
        Ait3DVect nv{0, 0, 0};
        if (best > 0 && AitGetNodeResponse(conn[p], &u, &codes) == AIT_OK &&
            AitGetNodeResponse(best, &um, &codes) == AIT_OK &&
            AitGetElemNormal(e, conn[p], &nv) == AIT_OK) {
          cod = (um[0] - u[0]) * nv.x + (um[1] - u[1]) * nv.y + (um[2] - u[2]) * nv.z;
        }
      }
      AitDefineElemResponse(e, p, 1, &pos, &cod);
    }
  }
}
