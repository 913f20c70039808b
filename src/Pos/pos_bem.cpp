// Stress values and derived responses of boundary-element results.
#include "Pos/pos_bem.h"

#include <cmath>
#include <utility>
#include <vector>

#include "Ait/Ait.h"
#include "Pos/pos_elemresp.h"
#include "Pos/resp_codes.h"
#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Red/red_region_incl.h"
#include "Sas/sas.h"
#include "Sas/sas_bem.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"

using ait::elem_table;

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
  // Six- and eight-node elements alternate corners and mid-sides; the
  // five-node transition quadrilateral lists its four corners first.
  const int n_corner = (n == 6 || n == 8) ? n / 2 : n == 5 ? 4 : n;
  if (n_corner < 3 || n_corner > 4 || conn == nullptr) return 1;
  int corners[4];
  const int step = (n == 6 || n == 8) ? 2 : 1;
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

namespace {

// The element records of the current result mesh, 1 .. count, with their
// own node counts and connectivity (a mesh may mix element kinds, so the
// analysis tables' node lists are not the records' own).
int result_elems(int* n_elems) {
  *n_elems = 0;
  if (aitElc == nullptr || aitElc->elem_info == nullptr) return 0;
  AitGetNumElements(n_elems);
  if (*n_elems > aitElc->num_elems) *n_elems = aitElc->num_elems;
  return 1;
}

bool record_nodes(const elcElemInfo& el) {
  return el.num_nodes > 0 && el.num_nodes <= POS_MAX_ELEM_NODES && el.connectivity != nullptr;
}

}  // namespace

void pos_ComputeNormalTraction() {
  int n_elems = 0;
  if (!elem_store_ready() || !result_elems(&n_elems)) return;
  const int pos = pos_BEMRespPosition(TRACT_NORM);
  PosElemSides cache;
  for (int e = 1; e <= n_elems; ++e) {
    const elcElemInfo& el = aitElc->elem_info[e];
    if (!record_nodes(el)) continue;
    const int n = el.num_nodes;
    const int* conn = el.connectivity;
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
  int n_elems = 0;
  if (!elem_store_ready() || ait_node_resp == nullptr || !result_elems(&n_elems)) return;
  const int pos = pos_BEMRespPosition(COD);
  for (int e = 1; e <= n_elems; ++e) {
    const elcElemInfo& el = aitElc->elem_info[e];
    if (!record_nodes(el)) continue;
    for (int p = 0; p < el.num_nodes; ++p) {
      Ait3DVect x{0, 0, 0};
      AitGetCoord(el.connectivity[p], &x);
      const float pt[3] = {x.x, x.y, x.z};
      float cod = 0.0f;
      pos_InterpCrkDispl(el, e, pt, &cod);
      AitDefineElemResponse(e, p, 1, &pos, &cod);
    }
  }
}
