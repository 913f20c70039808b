/*
 * Puts closed-form displacements on the crack faces of the analysis model. A shared walk builds
 * that model, visits the mesh faces that belong to a crack and evaluates a displacement field at
 * each usable element node. One consumer stores the values as node responses, once per node; the
 * other collects them per element and writes a result file. The walk leaves GEO selected when it
 * succeeds, and both consumers report 0 when the model cannot be built.
 */
#include "support/crack_blocks_ait.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Ait/Ait.h"
#include "Att/cs_mp.h"
#include "Ait/ait_cond.h"
#include "Ait/ait_query.h"
#include "CrkObj/crk_crack.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_msg.h"
#include "Utl/utl_echo.h"
#include "support/crack_models.h"
#include "support/geo_models.h"

namespace kt {

void crk_program_init() {
  // Set ahead of gbl_kalvinit so that the flag is already in place while the program initialises.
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

void crk_penny_material(const CrkPennyLoad& load) {
  gasMatProps m{};
  mpInit(&m.mp_handle);
  gas_CopyName(m.name, "penny");
  m.mp_handle->E11 = m.mp_handle->E22 = m.mp_handle->E33 = load.young;
  m.mp_handle->v12 = m.mp_handle->v23 = m.mp_handle->v13 = load.poisson;
  // The isotropic relation G = E / (2 (1 + nu)) keeps the shear moduli consistent with the other
  // constants; the default load gives 1000 / 2.6, about 384.6.
  const float G = load.young / (2.0f * (1.0f + load.poisson));
  m.mp_handle->G12 = m.mp_handle->G23 = m.mp_handle->G31 = G;
  int num = 0;
  gas_AddMPs(&m, 0, nullptr, &num);
  red_setmodel(GEO_MODEL);
  // The region list is circular, so the loop ends when the next region is the head again. Regions
  // without an attribute pointer get no material number.
  for (Region* r = curr_model->mr_ptr; r; r = r->mr_next) {
    if (r->a_ptr) sas_geo_region(SET_MATNUM, sas_w(r->a_ptr), num);
    if (r->mr_next == curr_model->mr_ptr) break;
  }
}

double crk_penny_half_opening(const CrkPennyLoad& l, double a, double rho) {
  // Also keeps the square root's argument positive. With the default load and a = 0.2, the centre
  // value is 4 * 0.91 / (1000 pi) * 0.2, about 2.32e-4.
  if (rho >= a) return 0.0;
  const double pi = 3.14159265358979;
  return 4.0 * (1.0 - l.poisson * l.poisson) * l.sigma / (pi * l.young) * std::sqrt(a * a - rho * rho);
}

namespace {

// Calls give(elem, position, node, u) for every node of every crack-face
// element of the analysis model (built first), u = field(node position,
// the element's normal at the node); false when the model could not be
// built.
template <typename Give>
bool face_node_displacements(const CrkFaceField& field, Give give) {
  // The validity flag is cleared before initialising so that an analysis model left from an
  // earlier block is not taken as current.
  gbl_kalvcurr(CLR_AIT_VALID, 0, 0);
  if (AitInitialize(aitSET) != AIT_OK) return false;
  red_setmodel(MSH_MODEL);
  for (Face* f = curr_model->mf_ptr; f; f = f->f_next) {
    if (sas_FaceIsPartOfCrk(f)) {
      const int elem = static_cast<int>(sas_msh_face(GET_BEMELEM_NUM, sas_w(f->a_ptr)));
      int n = 0;
      int conn[32] = {};
      // Faces without a positive element number are skipped, and the loop below reads at most the
      // 32 entries conn has room for.
      if (elem > 0 && AitGetConnectivity(elem, &n, conn) == AIT_OK)
        for (int i = 0; i < n && i < 32; ++i) {
          const int node = conn[i];
          Ait3DVect c{0, 0, 0};
          Ait3DVect nrm{0, 0, 0};
          // The range test comes first because the node number is used later as an index into an
          // array of ait_num_nodes + 1 entries. A node that fails is skipped without giving up the
          // element.
          if (node <= 0 || node > ait_num_nodes || AitGetCoord(node, &c) != AIT_OK ||
              AitGetElemNormal(elem, node, &nrm) != AIT_OK)
            continue;
          float u[3] = {0, 0, 0};
          field(GeoPoint{float(c.x), float(c.y), float(c.z)},
                GeoPoint{float(nrm.x), float(nrm.y), float(nrm.z)}, u);
          give(elem, i, node, u);
        }
    }
    if (f->f_next == curr_model->mf_ptr) break;
  }
  red_setmodel(GEO_MODEL);
  return true;
}

// The penny's half opening against the element's normal.
CrkFaceField penny_field(const CrkBlockCrack& penny, const CrkPennyLoad& load) {
  // The penny and the load are captured by value, so the returned function does not depend on the
  // caller's objects. The minus sign moves each face against its outward normal: normal (1, 0, 0)
  // at the centre gives u = (-w, 0, 0).
  return [penny, load](const GeoPoint& c, const GeoPoint& nrm, float u[3]) {
    const double dx = c.x - penny.centre.x, dy = c.y - penny.centre.y, dz = c.z - penny.centre.z;
    const double rho = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double w = crk_penny_half_opening(load, penny.radius, rho);
    u[0] = static_cast<float>(-w * nrm.x);
    u[1] = static_cast<float>(-w * nrm.y);
    u[2] = static_cast<float>(-w * nrm.z);
  };
}

}  // namespace

int crk_face_responses(const CrkFaceField& field) {
  std::vector<bool> done;
  int given = 0;
  const bool built = face_node_displacements(field, [&](int, int, int node, const float* u) {
    // Sized on the first visit because ait_num_nodes is known only once the walk has built the
    // model. The extra entry lets node numbers from 1 index it directly.
    if (done.empty()) done.assign(static_cast<std::size_t>(ait_num_nodes + 1), false);
    if (done[static_cast<std::size_t>(node)]) return;
    const int idx[3] = {0, 1, 2};
    // A node shared by several elements keeps the value from the first one that stores it,
    // including that element's normal. A refused store leaves the node open for the next element.
    if (AitDefineNodeResponse(node, 3, idx, u) == AIT_OK) {
      done[static_cast<std::size_t>(node)] = true;
      ++given;
    }
  });
  return built ? given : 0;
}

int crk_penny_responses(const CrkBlockCrack& penny, const CrkPennyLoad& load) {
  if (!penny.ok) return 0;
  return crk_face_responses(penny_field(penny, load));
}

int crk_penny_write_zamout(const CrkBlockCrack& penny, const CrkPennyLoad& load,
                           const std::string& path) {
  if (!penny.ok) return 0;
  // The element's displacements in the order the solver writes its nodes.
  std::map<int, std::vector<std::array<float, 3>>> elems;
  const auto give = [&](int elem, int i, int, const float* u) {
    int n = 0;
    int conn[32] = {};
    AitGetConnectivity(elem, &n, conn);
    // An element whose node count has no row is left out of the file and of the returned count.
    const int row = gbl_zam_row(n);
    if (row < 0) return;
    auto& v = elems[elem];
    // New entries are zero, so a node the walk skipped is written as a zero displacement and the
    // record keeps its length.
    v.resize(static_cast<std::size_t>(n));
    v[static_cast<std::size_t>(stagger[row][i])] = {u[0], u[1], u[2]};
  };
  const bool built = face_node_displacements(penny_field(penny, load), give);
  if (!built) return 0;
  FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return 0;
  for (const auto& e : elems) {
    std::fprintf(f, "UES %d %d\n", e.first, static_cast<int>(e.second.size()));
    // Nine significant digits are enough to read each float back unchanged.
    for (const auto& u : e.second) std::fprintf(f, " %.9g %.9g %.9g\n", u[0], u[1], u[2]);
  }
  std::fprintf(f, "quit\n");
  // The error flag has to be read before fclose ends the stream. The close comes first in the
  // return expression, so the file is closed after a write error too.
  const bool bad = std::ferror(f) != 0;
  return std::fclose(f) == 0 && !bad ? static_cast<int>(elems.size()) : 0;
}

}  // namespace kt
