// Parameter segments kept for large loops.
//
// Each kept loop-use holds its edge-uses' segments as last read, binned by
// v-band (segments with a non-finite v end, or spanning many bands, are
// looked at by every look-up; horizontal ones never count and are left
// out) and by the (u, v) cell of their start (a start that is not finite
// is never near a finite point). Every key a segment was read through (its
// start and end vertex-uses and their parameter blocks) names it, so that
// a write through a block or a vertex-use marks it for reading again; an
// edge-use whose owner, start or mate changes is marked itself. Marked
// edge-uses are read again (or leave, when no longer owned) before a
// look-up.
#include "Red/red_loopsegs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Red/red_geom.h"
#include "Red/red_index.h"
#include "Red/red_link.h"
#include "Red/red_loopbox.h"

namespace {

constexpr double kClamp = 1.0e6;  // far bands and cells share the border one
constexpr int64_t kMaxBands = 64;  // bands one segment is binned in
constexpr int kMaxCells = 64;      // cells one look-up may visit
constexpr size_t kMaxKept = 8;

struct Seg {
  float u0, v0, u1, v1;
  Vertexuse* vu;
  const void* keys[4];  // start and end vertex-uses, their blocks
  int64_t band0, band1;  // bands binned in; band0 > band1: in `wide`
  uint64_t cell;
  bool in_cell;
};

struct Kept {
  Loop* l;
  Loopuse* lu;
  Red_sas_accessor source;
  double h;  // band and cell side
  std::unordered_map<Edgeuse*, Seg> segs;
  std::unordered_map<int64_t, std::vector<Edgeuse*>> bands;
  std::unordered_map<uint64_t, std::vector<Edgeuse*>> cells;
  std::unordered_set<Edgeuse*> wide;
};

std::vector<Kept> kept;
std::unordered_set<Edgeuse*> marked;
// Keys (vertex-uses, blocks) -> edge-uses of kept loops read through them.
std::unordered_map<const void*, std::vector<Edgeuse*>> readers;

int64_t slot(double x, double h) {
  double q = std::floor(x / h);
  q = std::clamp(q, -kClamp, kClamp);
  return static_cast<int64_t>(q);
}

uint64_t cell_key(int64_t a, int64_t b) {
  return static_cast<uint64_t>(a + (int64_t{1} << 31)) << 32 |
         (static_cast<uint64_t>(b + (int64_t{1} << 31)) & 0xffffffffULL);
}

template <class K>
void erase_one(std::unordered_map<K, std::vector<Edgeuse*>>& map, const K& key, Edgeuse* eu) {
  auto it = map.find(key);
  if (it == map.end()) return;
  std::vector<Edgeuse*>& list = it->second;
  auto at = std::find(list.begin(), list.end(), eu);
  if (at != list.end()) {
    *at = list.back();
    list.pop_back();
  }
  if (list.empty()) map.erase(it);
}

void unbin(Kept& k, Edgeuse* eu, const Seg& s) {
  if (s.band0 > s.band1) k.wide.erase(eu);
  for (int64_t b = s.band0; b <= s.band1; ++b) erase_one(k.bands, b, eu);
  if (s.in_cell) erase_one(k.cells, s.cell, eu);
  for (const void* key : s.keys)
    if (key != nullptr) erase_one(readers, key, eu);
}

void remove(Kept& k, Edgeuse* eu) {
  auto it = k.segs.find(eu);
  if (it == k.segs.end()) return;
  unbin(k, eu, it->second);
  k.segs.erase(it);
}

// Files eu's segment (read from its start and its mate's start) in k.
void insert(Kept& k, Edgeuse* eu, float u0, float v0, float u1, float v1) {
  Seg s{u0, v0, u1, v1, eu->euvu_ptr, {}, 1, 0, 0, false};
  Vertexuse* end = eu->eueu_mate_ptr->euvu_ptr;
  s.keys[0] = eu->euvu_ptr;
  s.keys[1] = eu->euvu_ptr->a_ptr;
  s.keys[2] = end;
  s.keys[3] = end->a_ptr;
  // Each key names the segment once.
  for (int i = 1; i < 4; ++i)
    for (int j = 0; j < i; ++j)
      if (s.keys[i] == s.keys[j]) s.keys[i] = nullptr;
  if (!(v0 == v1)) {
    if (std::isfinite(v0) && std::isfinite(v1)) {
      int64_t a = slot(std::min(v0, v1), k.h), b = slot(std::max(v0, v1), k.h);
      if (b - a < kMaxBands) {
        s.band0 = a;
        s.band1 = b;
      }
    }
    if (s.band0 > s.band1) k.wide.insert(eu);
    for (int64_t b = s.band0; b <= s.band1; ++b) k.bands[b].push_back(eu);
  }
  if (std::isfinite(u0) && std::isfinite(v0)) {
    s.cell = cell_key(slot(u0, k.h), slot(v0, k.h));
    s.in_cell = true;
    k.cells[s.cell].push_back(eu);
  }
  for (const void* key : s.keys)
    if (key != nullptr) readers[key].push_back(eu);
  k.segs[eu] = s;
}

bool readable(Edgeuse* eu) {
  return eu->euvu_ptr != nullptr && eu->eueu_mate_ptr != nullptr &&
         eu->eueu_mate_ptr->euvu_ptr != nullptr;
}

void drop(size_t i) {
  Kept& k = kept[i];
  for (auto& [eu, s] : k.segs)
    for (const void* key : s.keys)
      if (key != nullptr) erase_one(readers, key, eu);
  kept[i] = std::move(kept.back());
  kept.pop_back();
  if (kept.empty()) {
    marked.clear();
    readers.clear();
  }
}

// Reads the marked edge-uses again (a kept loop with one that cannot be
// read goes).
void flush() {
  if (marked.empty()) return;
  std::vector<Edgeuse*> list(marked.begin(), marked.end());
  marked.clear();
  for (size_t i = kept.size(); i-- > 0;) {
    Kept& k = kept[i];
    bool ok = true;
    for (Edgeuse* eu : list) {
      remove(k, eu);
      if (eu->upptr != LOOPUSE || eu->up.eulu_ptr != k.lu) continue;
      if (!readable(eu)) {
        ok = false;
        break;
      }
      float u0, v0, u1, v1;
      red_vu_uv(eu->euvu_ptr, &u0, &v0);
      red_vu_uv(eu->eueu_mate_ptr->euvu_ptr, &u1, &v1);
      insert(k, eu, u0, v0, u1, v1);
    }
    if (!ok) drop(i);
  }
}

Kept* build(Loop* l) {
  Loopuse* lu = l->llu_ptr;
  Kept fresh{l, lu, red_sas_vertexuse, 1.0, {}, {}, {}, {}};
  struct Read {
    Edgeuse* eu;
    float u0, v0, u1, v1;
  };
  std::vector<Read> reads;
  bool ok = true;
  double length = 0.0;
  size_t lengths = 0;
  red_each_eu_uv_of_loop(l, [&](Edgeuse* eu, float u0, float v0, float u1, float v1) {
    if (eu->up.eulu_ptr != lu || eu->upptr != LOOPUSE || !readable(eu)) ok = false;
    reads.push_back({eu, u0, v0, u1, v1});
    double d = std::fabs(static_cast<double>(u1) - u0) + std::fabs(static_cast<double>(v1) - v0);
    if (std::isfinite(d) && d > 0.0) {
      length += d;
      ++lengths;
    }
  });
  if (!ok || reads.size() < static_cast<size_t>(red_lbox_min_uses)) return nullptr;
  // Bands and cells about one segment long.
  if (lengths > 0 && std::isfinite(length / lengths) && length / lengths > 0.0)
    fresh.h = length / lengths;
  if (kept.size() == kMaxKept) drop(0);
  kept.push_back(std::move(fresh));
  Kept& k = kept.back();
  for (const Read& r : reads)
    if (!k.segs.count(r.eu)) insert(k, r.eu, r.u0, r.v0, r.u1, r.v1);
  return &k;
}

void mark(Edgeuse* eu) {
  if (!kept.empty() && eu != nullptr) marked.insert(eu);
}

}  // namespace

int red_lsegs_find(Loop* l, const Map_pnt* c, Red_lsegs_hit* hit, int* crossings) {
  if (red_index_walk_only || l == nullptr || l->llu_ptr == nullptr ||
      l->llu_ptr->downptr != EDGEUSE)
    return 0;
  const float tu = c->mu_tol, tv = c->mv_tol;
  if (!(tu >= 0.0f) || !(tv >= 0.0f) || !std::isfinite(tu) || !std::isfinite(tv) ||
      !std::isfinite(c->u) || !std::isfinite(c->v))
    return 0;
  flush();
  Kept* k = nullptr;
  for (size_t i = 0; i < kept.size(); ++i)
    if (kept[i].l == l) {
      if (kept[i].lu == l->llu_ptr && kept[i].source == red_sas_vertexuse) k = &kept[i];
      else drop(i);
      break;
    }
  if (k == nullptr) {
    if (!red_lbox_keeps(l)) return 0;
    k = build(l);
    if (k == nullptr) return 0;
  }
  // The nearest use within the tolerances; a tie goes to the ring order,
  // which the cells do not know.
  const double h = k->h;
  const double su = 1.0e-6 * (std::fabs(c->u) + tu) + 1.0e-30;
  const double sv = 1.0e-6 * (std::fabs(c->v) + tv) + 1.0e-30;
  const int64_t a0 = slot(c->u - static_cast<double>(tu) - su, h);
  const int64_t a1 = slot(c->u + static_cast<double>(tu) + su, h);
  const int64_t b0 = slot(c->v - static_cast<double>(tv) - sv, h);
  const int64_t b1 = slot(c->v + static_cast<double>(tv) + sv, h);
  if ((a1 - a0 + 1) * (b1 - b0 + 1) > kMaxCells) return 0;
  double best = 9.9e31;
  bool tie = false;
  const Seg* pick = nullptr;
  for (int64_t a = a0; a <= a1; ++a)
    for (int64_t b = b0; b <= b1; ++b) {
      auto cell = k->cells.find(cell_key(a, b));
      if (cell == k->cells.end()) continue;
      for (Edgeuse* eu : cell->second) {
        const Seg& s = k->segs.at(eu);
        if (!(std::fabs(s.u0 - c->u) <= tu && std::fabs(s.v0 - c->v) <= tv)) continue;
        double du = s.u0 - c->u, dv = s.v0 - c->v;
        double d = std::sqrt(du * du + dv * dv);
        if (!(d < 9.9e31)) return 0;
        if (d < best) {
          best = d;
          pick = &s;
          tie = false;
        } else if (d == best) {
          tie = true;
        }
      }
    }
  if (tie) return 0;
  hit->vu = pick != nullptr ? pick->vu : nullptr;
  hit->u = pick != nullptr ? pick->u0 : 0.0f;
  hit->v = pick != nullptr ? pick->v0 : 0.0f;
  if (crossings != nullptr) {
    int n = 0;
    auto band = k->bands.find(slot(c->v, h));
    if (band != k->bands.end())
      for (Edgeuse* eu : band->second) {
        const Seg& s = k->segs.at(eu);
        n += red_seg_intrct(s.u0, s.v0, s.u1, s.v1, c);
      }
    for (Edgeuse* eu : k->wide) {
      const Seg& s = k->segs.at(eu);
      n += red_seg_intrct(s.u0, s.v0, s.u1, s.v1, c);
    }
    *crossings = n;
  }
  return 1;
}

void red_lsegs_touch_eu(Edgeuse* eu) { mark(eu); }

void red_lsegs_touch_key(const void* key) {
  if (kept.empty() || key == nullptr) return;
  auto it = readers.find(key);
  if (it == readers.end()) return;
  for (Edgeuse* eu : it->second) marked.insert(eu);
}

void red_lsegs_turned(Loopuse* lu) {
  for (size_t i = kept.size(); i-- > 0;)
    if (kept[i].lu == lu) drop(i);
}

void red_lsegs_killed(Desc_type kind, void* x) {
  if (kept.empty()) return;
  if (kind == EDGEUSE) {
    Edgeuse* eu = static_cast<Edgeuse*>(x);
    marked.erase(eu);
    for (Kept& k : kept) remove(k, eu);
    return;
  }
  if (kind == VERTEXUSE) {
    red_lsegs_touch_key(x);
    return;
  }
  if (kind != LOOP && kind != LOOPUSE) return;
  for (size_t i = kept.size(); i-- > 0;)
    if (kept[i].l == x || kept[i].lu == x) drop(i);
}

void red_lsegs_clear() {
  kept.clear();
  marked.clear();
  readers.clear();
}
