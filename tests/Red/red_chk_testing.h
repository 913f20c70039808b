#pragma once
// Fixtures of the check and look-up tests: models built with the make
// primitives on plane surfaces, crack links and hierarchy links held in
// tables the hooks of Red/red_chk.h answer from, and a recorder of the
// user-interface messages.
#include <map>
#include <string>
#include <vector>

#include "Red/red_chk.h"
#include "Red/red_region_incl.h"
#include "Uik/uikglobal.h"
#include "red_ops_testing.h"

namespace ct {

// Crack sides, mates, branch rings and levels answered by the hooks.
struct CrackTable {
  std::map<void*, int> side;
  std::map<void*, void*> mate;
  std::map<void*, std::vector<void*>> ring;  // member -> ring from its first
  std::map<void*, int> frac;                 // fracture codes of edges
  std::map<void*, int> level;                // levels of vertices
  std::map<void*, void*> child;              // the child one level down
  std::map<std::pair<void*, void*>, GeoPoint> node_normal;  // (mesh vertex, face)
  std::vector<void*> crack_faces;
};
inline CrackTable cracks;

template <class T>
T* lookup(const std::map<void*, void*>& m, void* k) {
  auto it = m.find(k);
  return it == m.end() ? nullptr : static_cast<T*>(it->second);
}

// Installs the hooks of the crack table (after the fixture's set-up).
inline void install_crack_hooks() {
  cracks = CrackTable{};
  red_vertex_crack_side = [](void* v) {
    auto it = cracks.side.find(v);
    return it == cracks.side.end() ? 0 : it->second;
  };
  red_face_crack_side = red_vertex_crack_side;
  red_face_is_crack = [](void* f) {
    for (void* x : cracks.crack_faces)
      if (x == f) return 1;
    return 0;
  };
  red_vertex_crack_mate = [](Vertex* v) { return lookup<Vertex>(cracks.mate, v); };
  red_face_crack_mate = [](Face* f) { return lookup<Face>(cracks.mate, f); };
  red_edge_crack_mate = [](Edge* e) { return lookup<Edge>(cracks.mate, e); };
  red_vertex_branch_first = [](Vertex* v) -> Vertex* {
    auto it = cracks.ring.find(v);
    return it == cracks.ring.end() ? nullptr : static_cast<Vertex*>(it->second.front());
  };
  red_vertex_branch_next = [](Vertex* v) -> Vertex* {
    auto it = cracks.ring.find(v);
    if (it == cracks.ring.end()) return nullptr;
    const auto& r = it->second;
    for (size_t i = 0; i + 1 < r.size(); ++i)
      if (r[i] == v) return static_cast<Vertex*>(r[i + 1]);
    return nullptr;
  };
  red_edge_branch_first = [](Edge* e) -> Edge* {
    auto it = cracks.ring.find(e);
    return it == cracks.ring.end() ? nullptr : static_cast<Edge*>(it->second.front());
  };
  red_edge_frac_code = [](Edge* e) {
    auto it = cracks.frac.find(e);
    return it == cracks.frac.end() ? 0 : it->second;
  };
  red_edge_symm_side = [](Edge*) { return 0; };
  red_vertex_level = [](Vertex* v) {
    auto it = cracks.level.find(v);
    return it == cracks.level.end() ? 0 : it->second;
  };
  red_level_child = [](Desc_type, void* x) { return lookup<void>(cracks.child, x); };
  red_node_normal = [](Vertex* v, Face* f, float n[3]) {
    auto it = cracks.node_normal.find({v, f});
    if (it == cracks.node_normal.end()) return 0;
    n[0] = it->second.x;
    n[1] = it->second.y;
    n[2] = it->second.z;
    return 1;
  };
}

// Messages shown through the user-interface hook.
inline std::vector<std::pair<int, std::string>> shown;
inline void record_messages() {
  shown.clear();
  uikglobal.gbl_message = [](int level, const char* text) { shown.emplace_back(level, text); };
}

// Plane functions with the face normal the face-wing searches ask for.
inline const facegeomfunc* with_facenorm(const facegeomfunc* base) {
  static std::map<const facegeomfunc*, facegeomfunc> tables;
  auto [it, added] = tables.try_emplace(base, *base);
  if (added)
    it->second.facenorm_func = [](Attr_ptr f_att, GeoPoint* n) {
      auto* d = reinterpret_cast<Fgeomdesc_attr*>(red_sas_face(GET_F_GEOMDESC, f_att, nullptr));
      *n = static_cast<const GeoNormPlane*>(d->data)->n;
    };
  return &it->second;
}

// A plane surface through origin with normal n and u axis along u_dir.
inline Fgeomdesc_attr* plane(GeoPoint origin, GeoPoint n, GeoPoint u_dir) {
  Fgeomdesc_attr* d = kt::fake_plane(origin, n, u_dir);
  d->geo_func = with_facenorm(d->geo_func);
  return d;
}

inline Model* new_model(Region** r, M_sub_type level = GEO_MODEL) {
  Model* m;
  red_m_mr(&m, r);
  kt::red_fake_set_level(m, level);
  return m;
}

// Entities of a kind of the current model in walk order.
template <class T>
std::vector<T*> walk_all(Desc_type kind) {
  std::vector<T*> out;
  void* first = red_g_b(FIRST, kind);
  for (void* x = first; x != nullptr;) {
    out.push_back(static_cast<T*>(x));
    x = red_g_b(NEXT, kind);
    if (x == first) break;
  }
  return out;
}

const GeoPoint cube_normal[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
const GeoPoint cube_udir[6] = {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};

// The cube lo .. hi closed in region r, each face on a plane surface whose
// normal points out of the cube; the region it closed off gets its box.
inline ot::Solid cube(Region* r, GeoPoint lo, GeoPoint hi) {
  ot::Solid b = ot::solid(r, ot::box_corners(lo, hi), ot::box_faces);
  auto corners = ot::box_corners(lo, hi);
  for (int i = 0; i < 6; ++i) {
    GeoPoint origin = corners[static_cast<size_t>(ot::box_faces[static_cast<size_t>(i)][0])];
    kt::fake_put_on(b.f[static_cast<size_t>(i)], plane(origin, cube_normal[i], cube_udir[i]));
  }
  if (b.closed != nullptr) {
    float box[6] = {lo.x, hi.x, lo.y, hi.y, lo.z, hi.z};
    kt::fake_set_region_box(b.closed, box);
  }
  return b;
}

inline Map_pnt mapped(Face* on, float u, float v, float tol) {
  Map_pnt p{};
  p.face = on;
  p.u = u;
  p.v = v;
  p.mu_tol = p.mv_tol = tol;
  p.x = p.y = p.z = 99.0f;
  return p;
}

}  // namespace ct
