// The vertex index of the level models: cubic cells of a hash grid holding
// the vertices binned at their positions, a rank per vertex following the
// vertex ring, and the upkeep from make, kill and the schema's position
// stores.
#include "Red/red_index.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Red/red_chk.h"

Red_sas_accessor red_index_xyz_source = nullptr;
int red_index_walk_only = 0;

namespace {

enum State { PENDING, BINNED, LOOSE };

struct Entry {
  Model* model;
  int64_t rank;  // smaller ranks come first in the ring
  State state;
  Attr_ptr a;                  // the block it was binned with
  std::vector<uint64_t> keys;  // its cells while BINNED
};

struct ModelIndex {
  double cell = 1.0;
  size_t built = 0;   // entities when built
  size_t count = 0;   // entities now
  int64_t front = 0;  // the rank the next entity gets (decreasing)
  int levels = 1;     // face levels in use (see place)
  std::vector<void*> pending;
  std::unordered_set<void*> loose;  // looked at by every look-up
  std::unordered_map<uint64_t, std::vector<void*>> cells;
};

// The indexes of one kind (vertices by position, faces by parameter box).
struct Kind {
  Desc_type kind;
  std::unordered_map<Model*, ModelIndex> indexes;
  std::unordered_map<void*, Entry> entries;
  std::unordered_map<Attr_ptr, void*> by_block;
  std::vector<Attr_ptr> moved;  // blocks whose position or box was stored
};

Kind vertices{VERTEX, {}, {}, {}, {}};
Kind faces{FACE, {}, {}, {}, {}};

constexpr double kClamp = 1.0e6;  // far cells share the border cell
constexpr int kMaxCells = 64;     // cells one point may look at
constexpr int kMaxFaceCells = 16;  // cells a face box may cover at its level
constexpr int kFaceLevels = 16;    // face levels, each with cells four times the last one's

bool active() { return red_index_xyz_reported(); }

bool cell_of(double x, double cell, int64_t* k) {
  double q = std::floor(x / cell);
  if (std::isnan(q)) return false;
  q = std::clamp(q, -kClamp, kClamp);
  *k = static_cast<int64_t>(q);
  return true;
}

uint64_t pack(int64_t x, int64_t y, int64_t z) {
  auto part = [](int64_t a) { return static_cast<uint64_t>(a + (int64_t{1} << 20)) & 0x1fffff; };
  return part(x) << 42 | part(y) << 21 | part(z);
}

// The cells of the box [lo, hi] in dims coordinates (a third one is 0);
// false when not finite or more than limit cells.
bool cells_of(int dims, const double lo[3], const double hi[3], double cell, int limit,
              std::vector<uint64_t>* keys) {
  int64_t a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  int64_t n = 1;
  for (int i = 0; i < dims; ++i) {
    if (!std::isfinite(lo[i]) || !std::isfinite(hi[i]) || lo[i] > hi[i]) return false;
    if (!cell_of(lo[i], cell, &a[i]) || !cell_of(hi[i], cell, &b[i])) return false;
    n *= b[i] - a[i] + 1;
    if (n > limit) return false;
  }
  keys->clear();
  for (int64_t x = a[0]; x <= b[0]; ++x)
    for (int64_t y = a[1]; y <= b[1]; ++y)
      for (int64_t z = a[2]; z <= b[2]; ++z) keys->push_back(pack(x, y, z));
  return true;
}

// Faces are binned by parameter box within their surface: the cells of
// one surface are apart from those of another (the third coordinate of a
// face's cell holds bits of its surface), since faces of many surfaces
// share one parameter range. The schema reports a new surface like a new
// box.
uint64_t surface_bits(const void* surface) {
  uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(surface));
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return h & 0x1fffff;
}

// Faces are binned at the first level whose cells (the index's cell times
// 4^level) hold their box in at most kMaxFaceCells cells, so that a face far
// larger than the others is not looked at by every look-up; the level's
// cells are apart from the other levels'.
double level_cell(double cell, int level) { return std::ldexp(cell, 2 * level); }
uint64_t level_bits(int level) {
  return level == 0 ? 0 : static_cast<uint64_t>(level) * 0x9e3779b97f4a7c15ULL;
}

// The cells an entity lies in, from its current position or box.
bool place(Desc_type kind, void* x, ModelIndex& ix, std::vector<uint64_t>* keys) {
  if (kind == VERTEX) {
    GeoPoint p;
    red_vertex_xyz(static_cast<Vertex*>(x), &p);
    const double at[3] = {p.x, p.y, p.z};
    return cells_of(3, at, at, ix.cell, 1, keys);
  }
  float box[4];
  red_face_box(static_cast<Face*>(x), box);
  const double lo[3] = {box[0], box[2], 0.0}, hi[3] = {box[1], box[3], 0.0};
  for (int level = 0; level < kFaceLevels; ++level) {
    if (!cells_of(2, lo, hi, level_cell(ix.cell, level), kMaxFaceCells, keys)) continue;
    const uint64_t s = surface_bits(red_face_geomdesc(static_cast<Face*>(x))) ^ level_bits(level);
    for (uint64_t& key : *keys) key ^= s;
    ix.levels = std::max(ix.levels, level + 1);
    return true;
  }
  return false;
}

void unbin(Kind& k, ModelIndex& ix, void* x, Entry& e) {
  if (e.state == BINNED) {
    for (uint64_t key : e.keys) {
      auto it = ix.cells.find(key);
      if (it == ix.cells.end()) continue;
      std::vector<void*>& list = it->second;
      auto at = std::find(list.begin(), list.end(), x);
      if (at != list.end()) {
        *at = list.back();
        list.pop_back();
      }
      if (list.empty()) ix.cells.erase(it);
    }
    e.keys.clear();
  } else if (e.state == LOOSE) {
    ix.loose.erase(x);
  }
  auto b = k.by_block.find(e.a);
  if (b != k.by_block.end() && b->second == x) k.by_block.erase(b);
  e.state = PENDING;
}

void bin(Kind& k, ModelIndex& ix, void* x, Entry& e) {
  e.a = red_attr_of(k.kind, x);
  if (e.a != nullptr) {
    k.by_block[e.a] = x;
    if (place(k.kind, x, ix, &e.keys)) {
      e.state = BINNED;
      for (uint64_t key : e.keys) ix.cells[key].push_back(x);
      return;
    }
  }
  e.keys.clear();
  e.state = LOOSE;
  ix.loose.insert(x);
}

void drop(Kind& k, Model* m) {
  auto it = k.indexes.find(m);
  if (it == k.indexes.end()) return;
  for (auto e = k.entries.begin(); e != k.entries.end();) {
    if (e->second.model == m) {
      auto b = k.by_block.find(e->second.a);
      if (b != k.by_block.end() && b->second == e->first) k.by_block.erase(b);
      e = k.entries.erase(e);
    } else {
      ++e;
    }
  }
  k.indexes.erase(it);
}

void clear(Kind& k) {
  k.indexes.clear();
  k.entries.clear();
  k.by_block.clear();
  k.moved.clear();
}

template <class T>
void ring_of(T* first, T* T::*next, std::vector<void*>* out) {
  if (T* x = first) {
    do {
      out->push_back(x);
      x = x->*next;
    } while (x != nullptr && x != first);
  }
}

ModelIndex& build(Kind& k, Model* m) {
  drop(k, m);
  ModelIndex& ix = k.indexes[m];
  std::vector<void*> ring;
  if (k.kind == VERTEX) ring_of(m->mv_ptr, &Vertex::v_next, &ring);
  else ring_of(m->mf_ptr, &Face::f_next, &ring);
  // Cells of about one entity each over the extent of the model.
  const int dims = k.kind == VERTEX ? 3 : 2;
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  bool any = false;
  for (void* x : ring) {
    if (red_attr_of(k.kind, x) == nullptr) continue;
    double a[3], b[3];
    if (k.kind == VERTEX) {
      GeoPoint p;
      red_vertex_xyz(static_cast<Vertex*>(x), &p);
      a[0] = b[0] = p.x;
      a[1] = b[1] = p.y;
      a[2] = b[2] = p.z;
    } else {
      float box[4];
      red_face_box(static_cast<Face*>(x), box);
      a[0] = box[0];
      b[0] = box[1];
      a[1] = box[2];
      b[1] = box[3];
    }
    bool ok = true;
    for (int i = 0; i < dims; ++i) ok = ok && std::isfinite(a[i]) && std::isfinite(b[i]);
    if (!ok) continue;
    for (int i = 0; i < dims; ++i) {
      lo[i] = any ? std::min(lo[i], a[i]) : a[i];
      hi[i] = any ? std::max(hi[i], b[i]) : b[i];
    }
    any = true;
  }
  double extent = 0.0;
  for (int i = 0; i < dims; ++i) extent = std::max(extent, hi[i] - lo[i]);
  const double n = static_cast<double>(std::max<size_t>(ring.size(), 1));
  double cell = extent / (dims == 3 ? std::cbrt(n) : std::sqrt(n));
  if (k.kind == FACE) {
    // Faces of different surfaces share parameter ranges, so the model's
    // extent says little: cells the size of a middling face box.
    std::vector<double> sides;
    for (void* x : ring) {
      if (red_attr_of(k.kind, x) == nullptr) continue;
      float box[4];
      red_face_box(static_cast<Face*>(x), box);
      double side = std::max(static_cast<double>(box[1]) - box[0], static_cast<double>(box[3]) - box[2]);
      if (std::isfinite(side) && side > 0.0) sides.push_back(side);
    }
    if (!sides.empty()) {
      std::nth_element(sides.begin(), sides.begin() + sides.size() / 2, sides.end());
      cell = sides[sides.size() / 2];
    }
  }
  ix.cell = cell > 0.0 && std::isfinite(cell) ? cell : 1.0;
  ix.built = ix.count = ring.size();
  for (size_t i = 0; i < ring.size(); ++i) {
    Entry& e = k.entries[ring[i]];
    e = Entry{m, static_cast<int64_t>(i), PENDING, nullptr, {}};
    bin(k, ix, ring[i], e);
  }
  ix.front = -1;
  return ix;
}

// The index of the current model, brought up to date: stored positions or
// boxes, new entities, loose ones that got a block. Null when the index is
// not in use.
ModelIndex* current(Kind& k) {
  if (!active()) {
    clear(k);
    return nullptr;
  }
  Model* m = curr_model;
  if (m == nullptr) return nullptr;
  auto it = k.indexes.find(m);
  ModelIndex* ix = it != k.indexes.end() ? &it->second : nullptr;
  if (ix == nullptr || ix->count > 2 * ix->built + 64) ix = &build(k, m);
  for (Attr_ptr a : k.moved) {
    auto b = k.by_block.find(a);
    if (b == k.by_block.end()) continue;
    void* x = b->second;
    Entry& e = k.entries.at(x);
    ModelIndex& owner = k.indexes.at(e.model);
    unbin(k, owner, x, e);
    bin(k, owner, x, e);
  }
  k.moved.clear();
  for (void* x : ix->pending) {
    auto e = k.entries.find(x);
    if (e != k.entries.end() && e->second.model == m && e->second.state == PENDING)
      bin(k, *ix, x, e->second);
  }
  ix->pending.clear();
  std::vector<void*> waiting;
  for (void* x : ix->loose)
    if (k.entries.at(x).a != red_attr_of(k.kind, x)) waiting.push_back(x);
  for (void* x : waiting) {
    Entry& e = k.entries.at(x);
    unbin(k, *ix, x, e);
    bin(k, *ix, x, e);
  }
  return red_index_walk_only ? nullptr : ix;
}

// The cells within the tolerances around a point; false when too many.
bool near_cells(int dims, const double at[3], const double tol[3], double cell,
                std::vector<uint64_t>* keys) {
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  for (int i = 0; i < dims; ++i) {
    if (!(tol[i] >= 0.0)) return false;
    double slack = 1.0e-6 * (std::fabs(at[i]) + tol[i]) + 1.0e-30;
    lo[i] = at[i] - tol[i] - slack;
    hi[i] = at[i] + tol[i] + slack;
  }
  return cells_of(dims, lo, hi, cell, kMaxCells, keys);
}

bool in_tol(const GeoPoint& p, const GeoPoint& c, float ftol) {
  return p.x >= c.x - ftol && p.x <= c.x + ftol && p.y >= c.y - ftol && p.y <= c.y + ftol &&
         p.z >= c.z - ftol && p.z <= c.z + ftol;
}

void note_moved(Kind& k, Attr_ptr a) {
  if (k.indexes.empty()) return;
  k.moved.push_back(a);
  // Stores no look-up consumes: start again at the next one.
  if (k.moved.size() > 4 * k.entries.size() + 4096) clear(k);
}

}  // namespace

void red_index_xyz_changed(Attr_ptr a) { note_moved(vertices, a); }
void red_index_box_changed(Attr_ptr a) { note_moved(faces, a); }

void red_index_made(Desc_type kind, void* x) {
  Kind* k = kind == VERTEX ? &vertices : kind == FACE ? &faces : nullptr;
  if (k == nullptr || curr_model == nullptr || k->indexes.empty()) return;
  auto it = k->indexes.find(curr_model);
  if (it == k->indexes.end()) return;
  ModelIndex& ix = it->second;
  k->entries[x] = Entry{curr_model, ix.front--, PENDING, nullptr, {}};
  ix.pending.push_back(x);
  ++ix.count;
}

void red_index_killed(Desc_type kind, void* x) {
  if (kind == MODEL) {
    drop(vertices, static_cast<Model*>(x));
    drop(faces, static_cast<Model*>(x));
    return;
  }
  Kind* k = kind == VERTEX ? &vertices : kind == FACE ? &faces : nullptr;
  if (k == nullptr || k->indexes.empty()) return;
  auto it = k->entries.find(x);
  if (it == k->entries.end()) return;
  ModelIndex& ix = k->indexes.at(it->second.model);
  unbin(*k, ix, x, it->second);
  --ix.count;
  k->entries.erase(it);
}

void red_index_clear() {
  clear(vertices);
  clear(faces);
}

int red_index_verts(float ftol, int num_verts, GeoPoint* coords, Vertex** verts, int* found_verts) {
  if (num_verts <= 0 || !(ftol >= 0.0f)) return 0;
  ModelIndex* ix = current(vertices);
  if (ix == nullptr) return 0;
  Model* m = curr_model;
  std::vector<Vertex*> pick(static_cast<size_t>(num_verts), nullptr);
  std::vector<uint64_t> keys;
  for (int i = 0; i < num_verts; ++i) {
    const GeoPoint c = coords[i];
    const double at[3] = {c.x, c.y, c.z}, tol[3] = {ftol, ftol, ftol};
    if (!near_cells(3, at, tol, ix->cell, &keys)) return 0;
    int64_t best_rank = std::numeric_limits<int64_t>::max();
    Vertex* best = nullptr;
    bool unranked = false;
    // w is a vertex at the point: it, when it has no branch ring, and the
    // members of its ring that name it first, all answer w.
    auto consider = [&](Vertex* w) {
      GeoPoint p;
      red_vertex_xyz(w, &p);
      if (!in_tol(p, c, ftol)) return;
      auto take = [&](Vertex* x) {
        if (red_vertex_crack_side(x) == RED_SOTHER) return;
        auto e = vertices.entries.find(x);
        if (e == vertices.entries.end() || e->second.model != m) {
          unranked = true;
          return;
        }
        if (e->second.rank < best_rank) {
          best_rank = e->second.rank;
          best = w;
        }
      };
      if (red_vertex_branch_first(w) == nullptr) take(w);
      Vertex* x = w;
      for (int steps = 0; x != nullptr && steps < 1 << 20; ++steps) {
        if (red_vertex_branch_first(x) == w) take(x);
        x = red_vertex_branch_next(x);
        if (x == w) break;
      }
    };
    for (uint64_t key : keys) {
      auto cell = ix->cells.find(key);
      if (cell == ix->cells.end()) continue;
      for (void* w : cell->second) consider(static_cast<Vertex*>(w));
    }
    for (void* w : ix->loose) consider(static_cast<Vertex*>(w));
    if (unranked) return 0;
    pick[i] = best;
  }
  for (int i = 0; i < num_verts; ++i) {
    verts[i] = pick[i];
    found_verts[i] = pick[i] != nullptr ? 1 : 0;
    if (pick[i] != nullptr) red_vertex_xyz(pick[i], &coords[i]);
  }
  return 1;
}

int red_index_faces(const Map_pnt* c, std::vector<Face*>* out) {
  out->clear();
  if (c->face == nullptr) return 0;
  return red_index_surface_faces(red_face_geomdesc(c->face), c, out);
}

int red_index_surface_faces(const Fgeomdesc_attr* surf, const Map_pnt* c, std::vector<Face*>* out) {
  out->clear();
  const double at[3] = {c->u, c->v, 0.0}, tol[3] = {c->mu_tol, c->mv_tol, 0.0};
  if (surf == nullptr) return 0;
  ModelIndex* ix = current(faces);
  if (ix == nullptr) return 0;
  std::vector<uint64_t> keys;
  const uint64_t surface = surface_bits(surf);
  std::vector<std::pair<int64_t, Face*>> found;
  for (int level = 0; level < ix->levels; ++level) {
    if (!near_cells(2, at, tol, level_cell(ix->cell, level), &keys)) return 0;
    const uint64_t s = surface ^ level_bits(level);
    for (uint64_t key : keys) {
      auto cell = ix->cells.find(key ^ s);
      if (cell == ix->cells.end()) continue;
      for (void* f : cell->second) found.emplace_back(faces.entries.at(f).rank, static_cast<Face*>(f));
    }
  }
  for (void* f : ix->loose) found.emplace_back(faces.entries.at(f).rank, static_cast<Face*>(f));
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  for (const auto& [rank, f] : found) out->push_back(f);
  return 1;
}
