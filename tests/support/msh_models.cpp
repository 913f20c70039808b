/*
 * Builds plane faces and boxes with the editing operators, then looks up their SRG vertices by
 * position and their SRG edges by end vertices so that those edges can be subdivided. The order is
 * fixed: faces first, lookups next, subdivision after that, since each step searches what the one
 * before put in the database. The searches run over the whole SRG level, so a model left over from
 * earlier could be matched by mistake. A refused face or subdivision records a test failure and
 * returns with ok still false.
 */
#include "support/msh_models.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Msh/msh_face.h"
#include "Red/red_ops.h"
#include "Red/red_subdiv.h"
#include "Sas/sas.h"
#include "support/red_fixtures.h"

namespace kt {

namespace {

bool near(GeoPoint p, GeoPoint q) {
  return std::fabs(p.x - q.x) <= 1e-5f && std::fabs(p.y - q.y) <= 1e-5f && std::fabs(p.z - q.z) <= 1e-5f;
}

bool subdivide(Edge* e, int n) {
  float ratio = 1.0f;
  if (e == nullptr || red_sdv_ve(e, n, &ratio, 0) != 1) {
    ADD_FAILURE() << "msh_models: an SRG edge was not subdivided into " << n;
    return false;
  }
  return true;
}

}  // namespace

Vertex* msh_srg_vertex_at(GeoPoint p) {
  for (Vertex* v : red_level_vertices(2))
    if (near(red_xyz(v), p)) return v;
  return nullptr;
}

Edge* msh_srg_edge(Vertex* a, Vertex* b) {
  for (Edge* e : red_level_edges(2)) {
    Vertex *p = nullptr, *q = nullptr;
    red_g_ve(e, &p, &q);
    // Either direction matches, so callers may name the end vertices in any order.
    if ((p == a && q == b) || (p == b && q == a)) return e;
  }
  return nullptr;
}

MshFace msh_plane_face(const std::vector<GeoPoint>& corners, const std::vector<int>& segs) {
  MshFace m;
  if (segs.size() != corners.size() || red_plane_face(corners, &m.geo) != 1) {
    ADD_FAILURE() << "msh_plane_face: the face was refused";
    return m;
  }
  // The second argument of red_child follows the level being left: 0 from GEO, 1 from SDM, 2 from
  // SRG.
  m.srg = red_child(red_child(m.geo, 0), 1);
  m.sdv = red_child(m.srg, 2);
  for (const GeoPoint& c : corners) m.corner.push_back(msh_srg_vertex_at(c));
  for (size_t i = 0; i < corners.size(); ++i) {
    Edge* e = msh_srg_edge(m.corner[i], m.corner[(i + 1) % corners.size()]);
    m.side.push_back(e);
    if (segs[i] > 1 && !subdivide(e, segs[i])) return m;
  }
  for (Vertex* v : m.corner)
    if (v == nullptr) return m;
  m.ok = m.srg != nullptr && m.sdv != nullptr;
  return m;
}

MshBox msh_box(GeoPoint lo, GeoPoint hi, std::array<int, 3> n) {
  MshBox b;
  auto faces = red_unit_cube_faces();
  for (size_t i = 0; i < faces.size(); ++i) {
    // Scaling the unit cube's corners keeps its face order and loop directions: with lo.x = 2 and
    // hi.x = 5, x = 1 becomes 5.
    for (GeoPoint& p : faces[i])
      p = {lo.x + p.x * (hi.x - lo.x), lo.y + p.y * (hi.y - lo.y), lo.z + p.z * (hi.z - lo.z)};
    if (red_plane_face(faces[i], &b.geo[i]) != 1) {
      ADD_FAILURE() << "msh_box: face " << i << " refused";
      return b;
    }
  }
  for (int i = 0; i < 6; ++i) {
    b.srg[i] = red_child(red_child(b.geo[i], 0), 1);
    b.sdv[i] = red_child(b.srg[i], 2);
  }
  for (int k = 0; k < 8; ++k)
    b.corner[k] = msh_srg_vertex_at({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z});
  for (int k = 0; k < 8; ++k)
    for (int d = 0; d < 3; ++d) {
      // Setting bit d steps to the neighbour along axis d. If the bit is already set, j equals k
      // and the pair is skipped, so each of the twelve edges comes up once; k = 1, d = 1 gives j =
      // 3.
      int j = k | (1 << d);
      if (j == k || n[static_cast<size_t>(d)] <= 1) continue;
      if (!subdivide(msh_srg_edge(b.corner[k], b.corner[j]), n[static_cast<size_t>(d)])) return b;
    }
  Region* r1 = nullptr;
  Region* r2 = nullptr;
  red_setmodel(SRG_MODEL);
  red_g_rf(b.srg[0], &r1, &r2);
  Model* m = red_level_model(2);
  // The face lies between two regions, and the one that is not the model's mr_ptr is taken as the
  // inside.
  b.srg_region = (m != nullptr && r1 == m->mr_ptr) ? r2 : r1;
  if (b.srg_region != nullptr)
    b.sdm = sas_p<Region>(sas_srg_region(GET_S_D_PTR, sas_w(b.srg_region->a_ptr)));
  b.ok = b.sdm != nullptr;
  return b;
}

bool msh_box_quads(const MshBox& b) {
  for (int i = 0; i < 6; ++i) {
    Map_pnt rec = msh_face_record(b.srg[i]);
    int given = 0, type = 4, opt = 0;
    Vertex* corners[4] = {};
    if (msh_srg_bimap(&rec, &given, &type, &opt, corners) != 1) {
      ADD_FAILURE() << "msh_box_quads: face " << i << " not meshed";
      return false;
    }
  }
  return true;
}

Map_pnt msh_face_record(Face* srg, float tol) {
  Map_pnt r{};
  r.face = srg;
  r.f_type = 2;
  r.c_tol = r.mu_tol = r.mv_tol = tol;
  std::vector<Vertex*> loop = red_loop_vertices(srg);
  // With an empty loop the position stays at the zeros set by the initialisation.
  if (!loop.empty()) {
    GeoPoint p = red_xyz(loop[0]);
    r.x = p.x;
    r.y = p.y;
    r.z = p.z;
  }
  return r;
}

}  // namespace kt
