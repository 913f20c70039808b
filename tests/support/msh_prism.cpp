/*
 * Extrudes a base polygon into a closed set of faces, subdivides the SRG edges and finds the SDM
 * region inside. All faces are made before any lookup, because the corner, edge and region queries
 * search the finished model. A refused face or subdivision records a test failure and returns
 * early, with ok false and sdm null.
 */
#include "support/msh_prism.h"

#include <gtest/gtest.h>

#include "Red/red_subdiv.h"
#include "Sas/sas.h"
#include "support/msh_models.h"
#include "support/red_fixtures.h"

namespace kt {

MshPrism msh_prism(const std::vector<GeoPoint>& base, float h, int base_segs, int layers) {
  MshPrism p;
  const size_t n = base.size();
  std::vector<GeoPoint> top;
  for (const GeoPoint& b : base) top.push_back({b.x, b.y, b.z + h});
  std::vector<std::vector<GeoPoint>> faces;
  faces.push_back(std::vector<GeoPoint>(base.rbegin(), base.rend()));  // seen from below
  faces.push_back(top);
  // For a base counterclockwise from above, this loop is counterclockwise seen from outside. The
  // modulo closes the ring: on a square, side 3 joins corners 3 and 0.
  for (size_t i = 0; i < n; ++i) faces.push_back({base[i], base[(i + 1) % n], top[(i + 1) % n], top[i]});
  for (size_t i = 0; i < faces.size(); ++i) {
    Face* f = nullptr;
    if (red_plane_face(faces[i], &f) != 1) {
      ADD_FAILURE() << "msh_prism: face " << i << " refused";
      return p;
    }
    p.geo.push_back(f);
  }
  for (Face* f : p.geo) {
    p.srg.push_back(red_child(red_child(f, 0), 1));
    p.sdv.push_back(red_child(p.srg.back(), 2));
  }
  for (size_t i = 0; i < n; ++i) {
    p.bottom.push_back(msh_srg_vertex_at(base[i]));
    p.top.push_back(msh_srg_vertex_at(top[i]));
  }
  auto subdivide = [](Edge* e, int segs) {
    float one = 1.0f;
    // One segment means the edge stays whole, so no operator is called.
    if (segs <= 1) return true;
    if (e == nullptr || red_sdv_ve(e, segs, &one, 0) != 1) {
      ADD_FAILURE() << "msh_prism: an SRG edge was not subdivided into " << segs;
      return false;
    }
    return true;
  };
  // Each pass handles the base edge and the top edge leaving corner i and the vertical at i, so a
  // triangular base gives nine edges, none of them twice.
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    if (!subdivide(msh_srg_edge(p.bottom[i], p.bottom[j]), base_segs) ||
        !subdivide(msh_srg_edge(p.top[i], p.top[j]), base_segs) ||
        !subdivide(msh_srg_edge(p.bottom[i], p.top[i]), layers))
      return p;
  }
  Region *r1 = nullptr, *r2 = nullptr;
  red_setmodel(SRG_MODEL);
  red_g_rf(p.srg[0], &r1, &r2);
  Model* m = red_level_model(2);
  // Of the two regions beside the bottom face, the one that is not mr_ptr is the inside.
  Region* r = (m != nullptr && r1 == m->mr_ptr) ? r2 : r1;
  if (r != nullptr) p.sdm = sas_p<Region>(sas_srg_region(GET_S_D_PTR, sas_w(r->a_ptr)));
  p.ok = p.sdm != nullptr;
  return p;
}

}  // namespace kt
