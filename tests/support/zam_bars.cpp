/*
 * Builds a bar of unit-square cross-section from layers of height 1 stacked along z, and prepares
 * it as a loaded model. The geometry is first written as text and read by ait_read_geom; materials
 * are then given to regions by testing layer centres, and boundary conditions to faces by the
 * plane they lie in. Nothing links the text's face names to the later steps, so these rely on the
 * coordinates alone.
 */
#include "support/zam_bars.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "Gas/gas.h"
#include "Red/red_each.h"
#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Red/red_region_incl.h"
#include "Sas/sas.h"
#include "Sas/sas_msg.h"
#include "support/ait_models.h"

namespace kt {

namespace {

struct Quad {
  float p[4][3];
};

// The faces of the box [0, 1] x [0, 1] x [z0, z1], outward
// counter-clockwise; the bottom and the top left out when asked.
void box(float z0, float z1, bool bottom, bool top, std::vector<Quad>* out) {
  out->push_back({{{0, 0, z0}, {0, 0, z1}, {0, 1, z1}, {0, 1, z0}}});
  out->push_back({{{1, 0, z0}, {1, 1, z0}, {1, 1, z1}, {1, 0, z1}}});
  out->push_back({{{0, 0, z0}, {1, 0, z0}, {1, 0, z1}, {0, 0, z1}}});
  out->push_back({{{0, 1, z0}, {0, 1, z1}, {1, 1, z1}, {1, 1, z0}}});
  if (bottom) out->push_back({{{0, 0, z0}, {0, 1, z0}, {1, 1, z0}, {1, 0, z0}}});
  if (top) out->push_back({{{0, 0, z1}, {1, 0, z1}, {1, 1, z1}, {0, 1, z1}}});
}

// Gathers the items into a vector first, so that callers change attributes outside the red_each
// traversal.
template <class T>
std::vector<T*> geo_all(Desc_type type) {
  std::vector<T*> out;
  red_each<T>(type, [&out](T* x) { out.push_back(x); });
  return out;
}

// The geometry faces whose vertices all lie in the plane axis = value.
std::vector<Face*> faces_in_plane(int axis, float value) {
  std::vector<Face*> found;
  for (Face* f : geo_all<Face>(FACE)) {
    int n = 0;
    red_g_nvf(f, &n);
    std::vector<Vertex*> vs(static_cast<size_t>(n));
    if (n > 0) red_g_vflist(f, vs.data(), n);
    // A face without vertices never matches. A side face of the top layer has vertices at both n -
    // 1 and n, so it fails the test for z = n and just the cap remains.
    bool all = n > 0;
    for (Vertex* v : vs) {
      GeoPoint p{};
      red_vertex_xyz(v, &p);
      const float c = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
      all = all && std::fabs(c - value) < 1e-5f;
    }
    if (all) found.push_back(f);
  }
  return found;
}

// Makes a new one-entry condition set for each call and attaches its number to the face's
// attributes; faces given the same name still get separate sets.
void face_bc(Face* f, const char* name, int local, const int force[6], const float values[6]) {
  gasFaceBCs l{};
  l.local = local;
  l.cs_num = -1;
  l.mrp_num = -1;
  for (int k = 0; k < 6; ++k) {
    l.force[k] = static_cast<gasFaceBdryCond>(force[k]);
    l.unif_val[k] = values[k];
  }
  int num = -1;
  gas_NewFaceBCs(name, 1, &num);
  gas_SetFaceBCs(num, 0, &l);
  sas_geo_face(ADD_BC, sas_w(f->a_ptr), num);
}

int material(const char* name, float E, float nu) {
  gasMatProps m{};
  mpInit(&m.mp_handle);
  m.mp_handle->mat_type = 0;
  m.mp_handle->E11 = m.mp_handle->E22 = m.mp_handle->E33 = E;
  m.mp_handle->v12 = m.mp_handle->v23 = m.mp_handle->v13 = nu;
  m.mp_handle->G12 = m.mp_handle->G23 = m.mp_handle->G31 = E / (2.0f * (1.0f + nu));
  gas_CopyName(m.name, name);
  int num = -1;
  gas_AddMPs(&m, 0, nullptr, &num);
  return num;
}

}  // namespace

std::string zam_bar_geometry(const ZamBar& bar) {
  const int n = static_cast<int>(bar.layers.size());
  std::vector<Quad> faces, interior;
  for (int i = 0; i < n; ++i) {
    const float z0 = static_cast<float>(i), z1 = static_cast<float>(i + 1);
    // Only the first layer gets a bottom and only the last a top, so no outer face lies between
    // layers. Three layers give 12 sides and 2 caps, plus 2 interior faces when interfaces are on.
    box(z0, z1, i == 0, i == n - 1, &faces);
    if (i > 0 && bar.interfaces) interior.push_back({{{0, 0, z0}, {1, 0, z0}, {1, 1, z0}, {0, 1, z0}}});
  }
  std::ostringstream t;
  t << "0.001\n";
  int k = 0;
  auto put = [&](const Quad& q, int type) {
    t << "f" << ++k << " " << type << "\n4\n";
    for (const auto& p : q.p) t << p[0] << " " << p[1] << " " << p[2] << "\n";
  };
  for (const Quad& q : faces) put(q, 1);
  for (const Quad& q : interior) put(q, 4);
  t << "END -1\n";
  return t.str();
}

bool zam_bar_build(const ZamBar& bar) {
  const int n = static_cast<int>(bar.layers.size());
  // Failing here comes before redPushModel, so the pushes and pops stay paired.
  if (n == 0 || !ait_read_geom(zam_bar_geometry(bar))) return false;
  redPushModel();
  red_setmodel(GEO_MODEL);
  std::vector<int> mats;
  for (int i = 0; i < n; ++i)
    mats.push_back(material(("layer" + std::to_string(i + 1)).c_str(), bar.layers[i].e,
                            bar.layers[i].nu));
  int given = 0;
  for (Region* r : geo_all<Region>(REGION)) {
    const Shell* s = r->rs_ptr;
    if (s && s->downptr == FACEUSE && s->dwn.sfu_ptr && s->dwn.sfu_ptr->orientation == OUTSIDE)
      continue;  // the outer region
    for (int i = 0; i < n; ++i) {
      GeoPoint inside{0.5f, 0.5f, static_cast<float>(i) + 0.5f};
      // A region takes the material of the first layer whose centre it contains. Without
      // interfaces the single region contains every centre and so gets the first layer's material.
      if (red_i_rinclsn(&inside, r)) {
        sas_geo_region(SET_MATNUM, sas_w(r->a_ptr), mats[static_cast<size_t>(i)]);
        ++given;
        break;
      }
    }
  }
  // Symmetry planes: a local zero normal displacement.
  const int held[6] = {0, 1, 1, 1, 1, 1};
  const float zero[6] = {0, 0, 0, 0, 0, 0};
  // The planes x = 0, y = 0 and z = 0 are held along their normals, while the sides at x = 1 and y
  // = 1 get no condition and can move as the bar is pulled.
  for (int axis = 0; axis < 3; ++axis)
    for (Face* f : faces_in_plane(axis, 0.0f)) face_bc(f, "symmetry", 1, held, zero);
  const int pulled[6] = {1, 1, 1, 1, 1, 1};
  // Given in global axes (local is 0): the top's outward normal is +z, so a positive sigma is
  // tension.
  const float pull[6] = {0, 0, bar.sigma, 0, 0, 0};
  const std::vector<Face*> top = faces_in_plane(2, static_cast<float>(n));
  for (Face* f : top) face_bc(f, "pull", 0, pulled, pull);
  redPopModel();
  // The break above counts a region at most once, so with interfaces three layers need three
  // regions matched; a count that differs, or a top that is not one face, reports failure.
  return given == (bar.interfaces ? n : 1) && top.size() == 1;
}

}  // namespace kt
