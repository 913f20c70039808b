// The material at a crack-front edge: the crack face at the edge, the
// region inside it, the region's material (evaluated at the temperature of
// the finite-element results when the material has temperature records),
// and the mean of two materials for a crack on an interface.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Att/mrp_query.h"
#include "CrkObj/crk_local.h"
#include "Gas/gas.h"
#include "Gbl/gbl_femio.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_msg.h"
#include "Utl/utl_echo.h"

namespace {

// The nine constants and the toughness of one material record.
struct MatConst {
  float e[3];
  float nu[3];
  float g[3];
  float kic;
  float ref_temp;
};

MatConst mat_const(const mpHandle& m) {
  return MatConst{{m.E11, m.E22, m.E33}, {m.v12, m.v23, m.v13}, {m.G12, m.G23, m.G31}, m.kIc1,
                  m.ref_temp};
}

MatConst lerp(const MatConst& a, const MatConst& b, float t) {
  MatConst out = a;
  for (int i = 0; i < 3; ++i) {
    out.e[i] = a.e[i] + t * (b.e[i] - a.e[i]);
    out.nu[i] = a.nu[i] + t * (b.nu[i] - a.nu[i]);
    out.g[i] = a.g[i] + t * (b.g[i] - a.g[i]);
  }
  out.kic = a.kic + t * (b.kic - a.kic);
  return out;
}

MatConst mean(const MatConst& a, const MatConst& b) { return lerp(a, b, 0.5f); }

// Restores the caller's model selection on every exit.
struct ModelScope {
  ModelScope() {
    redPushModel();
    red_setmodel(GEO_MODEL);
  }
  ~ModelScope() { redPopModel(); }
  ModelScope(const ModelScope&) = delete;
  ModelScope& operator=(const ModelScope&) = delete;
};

// The crack face at the edge and the regions on its two sides: r_main the
// region the face-region list records for the face (its inside region),
// r_other the region behind its mate on the other side.
struct EdgeRegions {
  Face* face = nullptr;
  Region* r_main = nullptr;
  Region* r_other = nullptr;
  bool symmetry = false;
};

bool edge_regions(OdcObject crack, Edge* edge, EdgeRegions* out) {
  if (!edge) return false;
  int n = 0;
  red_g_nfe_unique(edge, &n);
  std::vector<Face*> faces(static_cast<std::size_t>(n > 0 ? n : 0));
  if (n > 0) red_g_f_on_e(edge, faces.data(), n);
  for (Face* f : faces) {
    if (!f || !sas_FaceIsPartOfCrkObj(f, crack)) continue;
    const int side = sas_GetDSface(f);
    if (side != sMain && side != sSymm) continue;
    out->face = f;
    out->symmetry = side == sSymm;
    break;
  }
  if (!out->face) return false;
  // The face-region list records each main- or symmetry-side face with its
  // inside region; the face's entry is found without building the list.
  GetInsideRegion(out->face, &out->r_main);
  // The other side: a region of the face's mate that does not bound the
  // face itself (a crack inside one region has the same two regions on
  // both sides; one on an interface has the other material's region).
  out->r_other = out->r_main;
  if (Face* mate = sas_GetMateFace(out->face)) {
    Region* m1 = nullptr;
    Region* m2 = nullptr;
    Region* o1 = nullptr;
    Region* o2 = nullptr;
    red_g_rf(out->face, &m1, &m2);
    red_g_rf(mate, &o1, &o2);
    for (Region* r : {o1, o2})
      if (r && r != m1 && r != m2) {
        out->r_other = r;
        break;
      }
  }
  return true;
}

bool region_material(Region* r, gasMatProps* mat) {
  if (!r || !r->a_ptr) return false;
  const int num = static_cast<int>(sas_geo_region(GET_MATNUM, sas_w(r->a_ptr)));
  return gas_GetMPs(num, mat) && mat->mp_handle;
}

// The temperature records sharing the material's name, by ascending
// reference temperature (equal temperatures keep their table order; a
// repeated temperature is kept once, as it can bracket nothing).
std::vector<MatConst> temperature_table(const gasMatProps& mat) {
  std::vector<MatConst> table;
  int total = 0;
  gas_GetNumMPsTotal(&total);
  int num = 0;
  gas_GetFirstMP(&num);
  for (int i = 0; i < total; ++i) {
    gasMatProps m{};
    if (gas_GetMPs(num, &m) && m.mp_handle && m.mp_handle->ref_mat == 1 &&
        std::strncmp(m.name, mat.name, sizeof m.name) == 0)
      table.push_back(mat_const(*m.mp_handle));
    gas_GetNextMP(&num);
  }
  std::stable_sort(table.begin(), table.end(),
                   [](const MatConst& a, const MatConst& b) { return a.ref_temp < b.ref_temp; });
  table.erase(std::unique(table.begin(), table.end(),
                          [](const MatConst& a, const MatConst& b) {
                            return a.ref_temp == b.ref_temp;
                          }),
              table.end());
  return table;
}

// The material's constants at the point: from its temperature records at the
// temperature of the finite-element results, else its own. false when the
// result query fails.
bool constants_at(const gasMatProps& mat, GeoPoint pt, MatConst* out, float* temp) {
  *out = mat_const(*mat.mp_handle);
  const std::vector<MatConst> table = temperature_table(mat);
  elcHandle* mrp = nullptr;
  if (table.empty() || !gbl_fem_get_mrp(&mrp) || !mrp) return true;
  const float tol = mrp->tol > 0.0f ? mrp->tol : 0.01f;
  float values[MRP_MAX_QUERY_VALUES] = {};
  Elc3DVect p{pt.x, pt.y, pt.z};
  if (!mrpQuery(mrp, p, &tol, values, 0, 1)) return false;
  int codes[2 * MRP_MAX_NODE_VALUES + 8] = {};
  const int n_codes = mrpRespCodes(mrp, codes);
  int at = -1;
  for (int i = 0; i < n_codes && i < MRP_MAX_QUERY_VALUES; ++i)
    if (codes[i] == 200) {
      at = i;
      break;
    }
  *out = table.front();
  if (at < 0) return true;
  const float t = values[at];
  *temp = t;
  if (t < table.front().ref_temp) {
    *out = table.front();
  } else if (t > table.back().ref_temp) {
    *out = table.back();
  } else {
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
      const MatConst& a = table[i];
      const MatConst& b = table[i + 1];
      if (a.ref_temp <= t && t <= b.ref_temp)
        *out = lerp(a, b, (t - a.ref_temp) / (b.ref_temp - a.ref_temp));
    }
  }
  return true;
}

void clear3(float v[3]) {
  if (v) v[0] = v[1] = v[2] = 0.0f;
}

int no_face() {
  utl_echo("Crk_MatProps -> no crack face adjacent to edge\n");
  return 0;
}

}  // namespace

int Crk_OrthoMatProps(OdcObject crack, Edge* edge, GeoPoint pt, int* mtype, float emod[3],
                      float nu[3], float gmod[3], float angles[3], float* temp) {
  ModelScope scope;
  clear3(emod), clear3(nu), clear3(gmod), clear3(angles);
  *temp = 0.0f;
  EdgeRegions er;
  if (!edge_regions(crack, edge, &er)) return no_face();
  MatConst c{};
  if (er.r_main == er.r_other || er.symmetry) {
    gasMatProps mat{};
    if (!region_material(er.r_main, &mat)) return 0;
    gasCoordSys cs{};
    if (mat.mp_handle->cs_num != 0 && gas_GetCS(mat.mp_handle->cs_num, &cs) && cs.cs_handle)
      for (int i = 0; i < 3; ++i) angles[i] = cs.cs_handle->rot[i];
    *mtype = CRK_MAT_ORTHO;
    if (!constants_at(mat, pt, &c, temp)) return 0;
  } else {
    gasMatProps a{}, b{};
    if (!region_material(er.r_main, &a) || !region_material(er.r_other, &b)) return 0;
    c = mean(mat_const(*a.mp_handle), mat_const(*b.mp_handle));
  }
  for (int i = 0; i < 3; ++i) {
    emod[i] = c.e[i];
    nu[i] = c.nu[i];
    gmod[i] = c.g[i];
  }
  return 1;
}

int Crk_MatProps(OdcObject crack, Edge* edge, GeoPoint pt, int* mtype, float emod[3], float nu[3],
                 float gmod[3], float kic[3], float angles[3], float* temp) {
  ModelScope scope;
  clear3(emod), clear3(nu), clear3(gmod), clear3(kic), clear3(angles);
  *temp = 0.0f;
  EdgeRegions er;
  if (!edge_regions(crack, edge, &er)) return no_face();
  MatConst c{};
  *mtype = CRK_MAT_ISO;
  if (er.r_main == er.r_other || er.symmetry) {
    gasMatProps mat{};
    if (!region_material(er.r_main, &mat)) return 0;
    const int type = mat.mp_handle->mat_type;
    if (type == 2 || type == 3)
      return Crk_OrthoMatProps(crack, edge, pt, mtype, emod, nu, gmod, angles, temp);
    if (!constants_at(mat, pt, &c, temp)) return 0;
  } else {
    gasMatProps a{}, b{};
    if (!region_material(er.r_main, &a) || !region_material(er.r_other, &b)) return 0;
    c = mean(mat_const(*a.mp_handle), mat_const(*b.mp_handle));
  }
  emod[0] = c.e[0];
  nu[0] = c.nu[0];
  kic[0] = c.kic;
  return 1;
}
