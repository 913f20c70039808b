// Locating the topology at a position: vertices near points or mapped
// points, the edges and the face two vertices share, the face and the
// boundary edge at a mapped point, the region holding a point. Positions
// on a crack resolve to the main-side copy or to the first vertex of a
// branch ring.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Err/err.h"
#include "Red/red_chk.h"
#include "Red/red_index.h"
#include "Red/red_link.h"
#include "Red/red_loopsegs.h"
#include "Red/red_region_incl.h"

namespace {

void raise(const char* mnemonic) { err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM); }

// The copy of a vertex that look-ups return.
Vertex* crack_resolved(Vertex* v) {
  if (red_vertex_crack_side(v) == RED_SOTHER) return red_vertex_crack_mate(v);
  if (Vertex* first = red_vertex_branch_first(v)) return first;
  return v;
}

bool same_surface(Face* f, Fgeomdesc_attr* surface) {
  return surface != nullptr && red_face_geomdesc(f) == surface;
}

// (u, v) in f's parameter box widened by the point's tolerances.
bool in_widened_box(Face* f, const Map_pnt* c) {
  float box[4];
  red_face_box(f, box);
  return c->u + c->mu_tol >= box[0] && c->u - c->mu_tol <= box[1] && c->v + c->mv_tol >= box[2] &&
         c->v - c->mv_tol <= box[3];
}

bool in_box(Face* f, const Map_pnt* c) {
  float box[4];
  red_face_box(f, box);
  return c->u >= box[0] && c->u <= box[1] && c->v >= box[2] && c->v <= box[3];
}

// The loop-use a vertex-use lies in; null for a use of a wire edge or a
// lone vertex.
Loopuse* loopuse_of(Vertexuse* vu) {
  if (vu->upptr == LOOPUSE) return vu->up.vulu_ptr;
  if (vu->upptr == EDGEUSE && vu->up.vueu_ptr->upptr == LOOPUSE) return vu->up.vueu_ptr->up.eulu_ptr;
  return nullptr;
}

// Calls fn for every entity of a kind of the current model until it
// answers true.
template <class T, class Fn>
void walk(Desc_type kind, Fn fn) {
  void* first = red_g_b(FIRST, kind);
  for (void* x = first; x != nullptr;) {
    if (fn(static_cast<T*>(x))) return;
    x = red_g_b(NEXT, kind);
    if (x == first) return;
  }
}

// The walk answers nothing (with a warning) on a model of no level, and
// says so when the ring is empty: the indexes are asked only otherwise.
bool indexed_walk_ok(void* ring_head) {
  int level = red_model_level(curr_model);
  return ring_head != nullptr && level >= GEO_MODEL && level <= MSH_MODEL;
}

// Calls fn for the faces of the current model whose box may hold c widened
// by its tolerances, in ring order, until it answers true: the candidates
// of the face index, or every face.
template <class Fn>
void walk_faces_near(const Map_pnt* c, Fn fn) {
  std::vector<Face*> near;
  if (indexed_walk_ok(curr_model->mf_ptr) && red_index_faces(c, &near)) {
    for (Face* f : near)
      if (fn(f)) return;
    return;
  }
  walk<Face>(FACE, fn);
}

// Open points sorted into cubic cells of a grid, so that a vertex is
// compared only with the points of the 27 cells around it.
class PointGrid {
 public:
  PointGrid(float tol, int n, const GeoPoint* pts) : cell_(2.0 * tol) {
    if (!(cell_ > 0.0) || !std::isfinite(cell_)) cell_ = 1.0;
    for (int i = 0; i < n; ++i) {
      int64_t k[3];
      if (key(pts[i], k)) cells_[pack(k[0], k[1], k[2])].push_back(i);
    }
  }
  // Calls fn (i) for each open point of the cells around p; fn answers
  // whether point i was taken, which removes it.
  template <class Fn>
  void near(const GeoPoint& p, Fn fn) {
    int64_t k[3];
    if (!key(p, k)) return;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          auto it = cells_.find(pack(k[0] + dx, k[1] + dy, k[2] + dz));
          if (it == cells_.end()) continue;
          std::vector<int>& list = it->second;
          for (size_t j = 0; j < list.size();) {
            if (fn(list[j])) {
              list[j] = list.back();
              list.pop_back();
            } else {
              ++j;
            }
          }
        }
  }

 private:
  double cell_;
  std::unordered_map<uint64_t, std::vector<int>> cells_;

  bool key(const GeoPoint& p, int64_t k[3]) const {
    const float c[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i) {
      double q = std::floor(static_cast<double>(c[i]) / cell_);
      if (!std::isfinite(q)) return false;
      if (q > 1.0e6) q = 1.0e6;  // far cells share the border cell
      if (q < -1.0e6) q = -1.0e6;
      k[i] = static_cast<int64_t>(q);
    }
    return true;
  }
  static uint64_t pack(int64_t x, int64_t y, int64_t z) {
    auto part = [](int64_t a) { return static_cast<uint64_t>(a + (1 << 21)) & 0x1fffff; };
    return part(x) << 42 | part(y) << 21 | part(z);
  }
};

}  // namespace

void red_chk_verts(double tol, int num_verts, GeoPoint* coords, Vertex** verts, int* found_verts) {
  if (!red_i_emptydb() && num_verts > 0 && indexed_walk_ok(curr_model->mv_ptr) &&
      red_index_verts(static_cast<float>(tol), num_verts, coords, verts, found_verts))
    return;
  red_chk_verts_walk(tol, num_verts, coords, verts, found_verts);
}

void red_chk_verts_walk(double tol, int num_verts, GeoPoint* coords, Vertex** verts,
                        int* found_verts) {
  float ftol = static_cast<float>(tol);
  for (int i = 0; i < num_verts; ++i) {
    verts[i] = nullptr;
    found_verts[i] = 0;
  }
  if (red_i_emptydb() || curr_model->mv_ptr == nullptr || num_verts <= 0) return;
  PointGrid grid(ftol, num_verts, coords);
  int count = 0;
  walk<Vertex>(VERTEX, [&](Vertex* v) {
    if (red_vertex_crack_side(v) == RED_SOTHER) return false;
    Vertex* first = red_vertex_branch_first(v);
    Vertex* cand = first != nullptr ? first : v;
    GeoPoint p;
    red_vertex_xyz(cand, &p);
    grid.near(p, [&](int i) {
      GeoPoint& c = coords[i];
      if (!(p.x >= c.x - ftol && p.x <= c.x + ftol && p.y >= c.y - ftol && p.y <= c.y + ftol &&
            p.z >= c.z - ftol && p.z <= c.z + ftol))
        return false;
      verts[i] = cand;
      found_verts[i] = 1;
      c = p;
      ++count;
      return true;
    });
    return count == num_verts;
  });
}

void red_chk_mapverts(int num_verts, Map_pnt* coords, Vertex** verts, int* found_verts) {
  red_chk_mapverts_noting(num_verts, coords, verts, found_verts, nullptr);
}

void red_chk_mapverts_noting(int num_verts, Map_pnt* coords, Vertex** verts, int* found_verts,
                             std::vector<Red_incl_note>* incl) {
  if (incl != nullptr) incl->clear();
  for (int i = 0; i < num_verts; ++i) {
    verts[i] = nullptr;
    found_verts[i] = 0;
  }
  if (red_i_emptydb() || curr_model->mv_ptr == nullptr) return;
  struct Candidate {
    float u, v;
    Vertex* vertex;
  };
  std::vector<Candidate> cands;
  cands.reserve(10);
  // Each point takes the first face in ring order with a vertex near it.
  for (int i = 0; i < num_verts; ++i) {
    Map_pnt& c = coords[i];
    walk_faces_near(&c, [&](Face* f) {
      if (red_face_crack_side(f) == RED_SOTHER) return false;
      Fgeomdesc_attr* surface = red_face_geomdesc(f);
      if (surface == nullptr || red_face_geomdesc(c.face) != surface || !in_widened_box(f, &c))
        return false;
      // The crossings of c's ray with the face's loops come with the walk:
      // a face with no vertex near c is thereby known to hold c or not.
      int crossings = 0;
      auto take = [&](Vertexuse* vu, float u, float v) {
        if (std::fabs(u - c.u) <= c.mu_tol && std::fabs(v - c.v) <= c.mv_tol)
          cands.push_back({u, v, crack_resolved(vu->vuv_ptr)});
      };
      Loop* l = nullptr;
      red_g_lf(f, FIRST, &l);
      for (Loop* first = l; l != nullptr && !found_verts[i];) {
        cands.clear();
        Red_lsegs_hit hit{};
        int crossed = 0;
        if (red_lsegs_find(l, &c, &hit, incl != nullptr ? &crossed : nullptr)) {
          // A large loop answers from its kept segments as its walk would.
          if (hit.vu != nullptr) cands.push_back({hit.u, hit.v, crack_resolved(hit.vu->vuv_ptr)});
          crossings += crossed;
        } else if (l->llu_ptr->downptr == VERTEXUSE) {
          red_each_vu_of_loop(l, [&](Vertexuse* vu) {
            float uv[2];
            red_vu_uv(vu, &uv[0], &uv[1]);
            take(vu, uv[0], uv[1]);
            return false;
          });
        } else {
          red_each_eu_uv_of_loop(l, [&](Edgeuse* eu, float u0, float v0, float u1, float v1) {
            take(eu->euvu_ptr, u0, v0);
            if (incl != nullptr) crossings += red_seg_intrct(u0, v0, u1, v1, &c);
          });
        }
        if (!cands.empty()) {
          double best = 9.9e31;
          const Candidate* pick = nullptr;
          for (const Candidate& k : cands) {
            double du = k.u - c.u, dv = k.v - c.v;
            double d = std::sqrt(du * du + dv * dv);
            if (d < best) {
              best = d;
              pick = &k;
            }
          }
          if (pick == nullptr) pick = &cands[0];
          found_verts[i] = 1;
          verts[i] = pick->vertex;
          GeoPoint p;
          red_vertex_xyz(pick->vertex, &p);
          c.x = p.x;
          c.y = p.y;
          c.z = p.z;
          c.u = pick->u;
          c.v = pick->v;
        }
        red_g_lf(f, NEXT, &l);
        if (l == first) break;
      }
      if (incl != nullptr && !found_verts[i]) incl->push_back({f, c.u, c.v, crossings % 2});
      return found_verts[i] != 0;
    });
  }
}

int red_chk_cmnface(Vertex* v0, Vertex* v1, Face** f) {
  if (v0->vvu_ptr->upptr == SHELL || v1->vvu_ptr->upptr == SHELL) return 0;
  Vertexuse* a = v0->vvu_ptr;
  do {
    if (Loopuse* la = loopuse_of(a)) {
      Face* fa = la->lufu_ptr->fuf_ptr;
      Vertexuse* b = v1->vvu_ptr;
      do {
        Loopuse* lb = loopuse_of(b);
        if (lb != nullptr && lb->lufu_ptr->fuf_ptr == fa) {
          *f = fa;
          return 1;
        }
        b = b->vu_next;
      } while (b != v1->vvu_ptr);
    }
    a = a->vu_next;
  } while (a != v0->vvu_ptr);
  return 0;
}

int red_chk_face(Map_pnt* coords, Face** f) { return red_chk_face_noted(coords, f, {}); }

int red_chk_face_noted(Map_pnt* coords, Face** f, const std::vector<Red_incl_note>& incl) {
  if (red_i_emptydb() || curr_model->mf_ptr == nullptr) {
    *f = nullptr;
    raise("EMPTY_MODEL");
    return 0;
  }
  Fgeomdesc_attr* surface = red_face_geomdesc(coords->face);
  Face* hit = nullptr;
  walk_faces_near(coords, [&](Face* F) {
    if (red_face_crack_side(F) == RED_SOTHER || !same_surface(F, surface) || !in_box(F, coords))
      return false;
    auto note = std::find_if(incl.begin(), incl.end(), [&](const Red_incl_note& k) {
      return k.face == F && k.u == coords->u && k.v == coords->v;
    });
    if (!(note != incl.end() ? note->inside : red_i_finclsn(coords, F))) return false;
    hit = F;
    return true;
  });
  if (hit != nullptr) {
    *f = hit;
    return 1;
  }
  Edge* e = nullptr;
  int found_edge = 0;
  red_chk_ef(coords, &e, &found_edge, f);
  if (found_edge) return 1;
  *f = nullptr;
  raise("NO_FACE_FOUND");
  return 0;
}

void red_chk_ef(Map_pnt* coords, Edge** e, int* found_edge, Face** f) {
  *found_edge = 0;
  *e = nullptr;
  if (red_i_emptydb() || curr_model->me_ptr == nullptr) {
    raise("EMPTY_MODEL");
    return;
  }
  Fgeomdesc_attr* surface = red_face_geomdesc(coords->face);
  Edgeuse* eu = nullptr;
  Face* near_face = nullptr;
  walk_faces_near(coords, [&](Face* F) {
    if (red_face_crack_side(F) == RED_SOTHER || !same_surface(F, surface) ||
        !in_widened_box(F, coords))
      return false;
    if (red_i_finclsn(coords, F)) *f = F;
    *found_edge = red_i_proxfbdry(coords, F, &eu);
    if (*found_edge == 0) return false;
    near_face = F;
    return true;
  });
  if (*found_edge == 0) return;
  *e = eu->eue_ptr;
  *f = near_face;
  GeoPoint normal;
  surface->geo_func->eval_func(surface, coords, 0, &normal);
}

int red_chk_region(float coords[3], Region** r) {
  if (red_i_emptydb() || curr_model->mr_ptr == nullptr) {
    *r = nullptr;
    raise("EMPTY_MODEL");
    return 0;
  }
  Region* free_region = curr_model->mr_ptr;
  for (Region* x = free_region->mr_next; x != nullptr && x != free_region; x = x->mr_next) {
    if (red_chk_cur_region(coords, x)) {
      *r = x;
      return 1;
    }
  }
  *r = free_region;
  return 0;
}

int red_chk_cur_region(float coords[3], Region* r) {
  if (r == nullptr) return 0;
  float box[6];
  red_region_box(r, box);
  if (coords[0] < box[0] || coords[0] > box[1] || coords[1] < box[2] || coords[1] > box[3] ||
      coords[2] < box[4] || coords[2] > box[5])
    return 0;
  GeoPoint pt{coords[0], coords[1], coords[2]};
  return red_i_rinclsn(&pt, r) == 1 ? 1 : 0;
}
