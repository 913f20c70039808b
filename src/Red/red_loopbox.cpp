// Parameter boxes kept for large loops.
//
// Each kept box holds the bounds of the uses with a parameter block, per
// bound a count that is never more than the number of uses holding it,
// and exactly how many uses have no block (each reads (0, 0)). A use known
// to join or leave the loop-use (its owner or its start use changes, its
// own block is given or let go) moves a count by one; a count at zero
// marks the box stale. A block write moves every use sharing the block,
// in whatever loops: a bound the old value held, or a new value beyond a
// bound, marks the box stale. A bound held by both +0 and -0 depends on
// the ring order; such a loop keeps nothing and is walked every time.
#include "Red/red_loopbox.h"

#include <cstring>
#include <limits>
#include <vector>

#include "Red/red_geom.h"
#include "Red/red_link.h"
#include "Red/red_loopsegs.h"

int red_lbox_min_uses = 64;

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();

struct Kept {
  Loop* l;
  Loopuse* lu;
  Red_sas_accessor source;  // the vertex-use accessor the box was read through
  float b[4];               // u min, u max, v min, v max of the uses with a block
  int n[4];                 // uses holding each bound, at least
  int bare;                 // uses without a block (each reads (0, 0)), exactly
  bool valid;
};

// Few loops of a model are large; a short list is searched.
constexpr size_t max_kept = 32;
std::vector<Kept> kept;
size_t next_evicted = 0;

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Bound k (even: a minimum, odd: a maximum) passed by x.
bool beyond(int k, float x, float b) { return (k & 1) ? b < x : x < b; }

void uv_of(Vertexuse* vu, float x[2]) { red_vu_uv(vu, &x[0], &x[1]); }

// x (u, v) counts as one more use of k's loop-use.
void join(Kept& k, const float x[2]) {
  for (int i = 0; i < 4; ++i) {
    float c = x[i / 2];
    if (beyond(i, c, k.b[i])) {
      k.b[i] = c;
      k.n[i] = 1;
    } else if (c == k.b[i]) {
      if (!same_bits(c, k.b[i])) k.valid = false;
      ++k.n[i];
    }
  }
}

// x counts as one use of k's loop-use fewer (it may not have been one).
void leave(Kept& k, const float x[2]) {
  for (int i = 0; i < 4; ++i)
    if (x[i / 2] == k.b[i] && --k.n[i] <= 0) k.valid = false;
}

// The use vu (no block: one more bare use) counts for k once more / less.
void join_use(Kept& k, Vertexuse* vu) {
  if (vu->a_ptr == nullptr) {
    ++k.bare;
    return;
  }
  float x[2];
  uv_of(vu, x);
  join(k, x);
}

void leave_use(Kept& k, Vertexuse* vu) {
  if (vu->a_ptr == nullptr) {
    if (--k.bare < 0) k.valid = false;
    return;
  }
  float x[2];
  uv_of(vu, x);
  leave(k, x);
}

// A use of some loop took x: the bounds it reaches or passes.
void join_somewhere(Kept& k, const float x[2]) {
  for (int i = 0; i < 4; ++i) {
    float c = x[i / 2];
    if (beyond(i, c, k.b[i]) || (c == k.b[i] && !same_bits(c, k.b[i]))) k.valid = false;
  }
}

// Calls f on every live kept box of loop-use lu (two loops may have held
// lu in turn: each box is of the uses that name lu).
template <class F>
bool each_kept_of(Loopuse* lu, F f) {
  bool any = false;
  if (lu == nullptr) return any;
  for (Kept& k : kept)
    if (k.valid && k.lu == lu) {
      f(k);
      any = true;
    }
  return any;
}

bool any_kept_of(Loopuse* lu) {
  return each_kept_of(lu, [](Kept&) {});
}

// The fold over the uses of l's first loop-use with a block, with the
// counts, and the uses without one; false when a bound is held by both
// zeros. uses: how many edge-uses the ring has. A use of the ring naming
// another owner (an edit under way) also answers false.
bool walk(Loop* l, float b[4], int n[4], int* bare, int* uses) {
  b[0] = b[2] = inf;
  b[1] = b[3] = -inf;
  n[0] = n[1] = n[2] = n[3] = 0;
  *bare = 0;
  bool mixed[4] = {false, false, false, false};
  bool owned = true;
  Loopuse* lu = l->llu_ptr;
  *uses = 0;
  red_each_eu_of_loop(l, [&](Edgeuse* eu) {
    ++*uses;
    if (eu->up.eulu_ptr != lu) owned = false;
    Vertexuse* vu = eu->euvu_ptr;
    if (vu->a_ptr == nullptr) {
      ++*bare;
      return;
    }
    float x[2];
    uv_of(vu, x);
    for (int i = 0; i < 4; ++i) {
      float c = x[i / 2];
      if (beyond(i, c, b[i])) {
        b[i] = c;
        n[i] = 1;
        mixed[i] = false;
      } else if (c == b[i]) {
        if (!same_bits(c, b[i])) mixed[i] = true;
        ++n[i];
      }
    }
  });
  return owned && !(mixed[0] || mixed[1] || mixed[2] || mixed[3]);
}

// The box of all uses, as the walk in ring order folds it: the bare uses'
// (0, 0) against the bounds of the others. False when the order decides
// (a bound of -0 and a bare use's +0).
bool whole_box(const float b[4], int bare, float box[4]) {
  for (int i = 0; i < 4; ++i) {
    box[i] = b[i];
    if (bare == 0) continue;
    const float zero = 0.0f;
    if (beyond(i, zero, b[i])) box[i] = zero;
    else if (zero == b[i] && !same_bits(zero, b[i])) return false;
  }
  return true;
}

void forget(size_t i) {
  kept[i] = kept.back();
  kept.pop_back();
}

}  // namespace

int red_lbox_walk(Loop* l, float box[4]) {
  if (l == nullptr || l->llu_ptr == nullptr || l->llu_ptr->downptr != EDGEUSE) return 0;
  float b[4] = {inf, -inf, inf, -inf};
  red_each_vu_of_loop(l, [&](Vertexuse* vu) {
    float x[2];
    uv_of(vu, x);
    for (int i = 0; i < 4; ++i)
      if (beyond(i, x[i / 2], b[i])) b[i] = x[i / 2];
    return false;
  });
  std::memcpy(box, b, sizeof b);
  return 1;
}

int red_lbox_get(Loop* l, float box[4]) {
  if (l == nullptr || l->llu_ptr == nullptr || l->llu_ptr->downptr != EDGEUSE) return 0;
  Loopuse* lu = l->llu_ptr;
  size_t at = kept.size();
  for (size_t i = 0; i < kept.size(); ++i)
    if (kept[i].l == l) at = i;
  if (at < kept.size()) {
    const Kept& k = kept[at];
    if (k.valid && k.lu == lu && k.source == red_sas_vertexuse && whole_box(k.b, k.bare, box))
      return 1;
  }
  Kept fresh{l, lu, red_sas_vertexuse, {}, {}, 0, true};
  int uses = 0;
  bool orderless = walk(l, fresh.b, fresh.n, &fresh.bare, &uses);
  if (!orderless || !whole_box(fresh.b, fresh.bare, box)) {
    if (at < kept.size()) forget(at);
    return red_lbox_walk(l, box);
  }
  if (uses < red_lbox_min_uses) {
    if (at < kept.size()) forget(at);
    return 1;
  }
  if (at == kept.size()) {
    if (kept.size() < max_kept) {
      kept.push_back(fresh);
      return 1;
    }
    for (size_t i = 0; i < kept.size(); ++i)
      if (!kept[i].valid) at = i;
    if (at == kept.size()) at = next_evicted++ % max_kept;
  }
  kept[at] = fresh;
  return 1;
}

void red_lbox_owner(Edgeuse* eu, Loopuse* from, Loopuse* to) {
  red_topo_changed();
  red_lsegs_touch_eu(eu);
  // Taken out of a ring (to null) it still names its owner: it counts
  // until it names another, or hangs on a shell, or dies.
  if (kept.empty() || from == to || to == nullptr || eu->euvu_ptr == nullptr) return;
  each_kept_of(from, [&](Kept& k) { leave_use(k, eu->euvu_ptr); });
  each_kept_of(to, [&](Kept& k) { join_use(k, eu->euvu_ptr); });
}

void red_lbox_owner_gone(Edgeuse* eu) {
  red_topo_changed();
  red_lsegs_touch_eu(eu);
  if (kept.empty() || eu->euvu_ptr == nullptr) return;
  each_kept_of(eu->up.eulu_ptr, [&](Kept& k) { leave_use(k, eu->euvu_ptr); });
}

void red_lbox_start(Edgeuse* eu, Vertexuse* vu) {
  red_topo_changed();
  // The mate's segment ends at the start given up.
  red_lsegs_touch_eu(eu);
  red_lsegs_touch_key(eu->euvu_ptr);
  if (kept.empty()) return;
  Loopuse* lu = eu->up.eulu_ptr;
  if (!any_kept_of(lu)) return;
  // The use given up may be dying already: its parameters are not read.
  if (eu->euvu_ptr != nullptr) {
    each_kept_of(lu, [](Kept& k) { k.valid = false; });
    return;
  }
  if (vu != nullptr) each_kept_of(lu, [&](Kept& k) { join_use(k, vu); });
}

namespace {
// vu's own block changes: before (joins false) its use leaves, after it
// joins, in the loop of the edge-use it starts when that is known.
void block_move(Vertexuse* vu, bool joins) {
  red_lsegs_touch_key(vu);
  red_lsegs_touch_key(vu->a_ptr);
  if (kept.empty()) return;
  Edgeuse* eu = vu->upptr == EDGEUSE ? vu->up.vueu_ptr : nullptr;
  if (eu != nullptr && eu->euvu_ptr == vu) {
    each_kept_of(eu->up.eulu_ptr, [&](Kept& k) { joins ? join_use(k, vu) : leave_use(k, vu); });
    return;
  }
  // Not known to start an edge-use: no box may count it bare.
  if (vu->a_ptr == nullptr) {
    for (Kept& k : kept) k.valid = false;
    return;
  }
  float x[2];
  uv_of(vu, x);
  red_lbox_moved(joins ? nullptr : x, joins ? x : nullptr);
}
}  // namespace

void red_lbox_block_changing(Vertexuse* vu) { block_move(vu, false); }

void red_lbox_block_changed(Vertexuse* vu) { block_move(vu, true); }

void red_lbox_turned(Loopuse* lu) {
  red_topo_changed();
  red_lsegs_turned(lu);
  each_kept_of(lu, [](Kept& k) { k.valid = false; });
}

void red_lbox_moved(const float from[2], const float to[2]) {
  if (from != nullptr && to != nullptr && same_bits(from[0], to[0]) && same_bits(from[1], to[1]))
    return;
  for (Kept& k : kept) {
    if (!k.valid) continue;
    // How many uses of the box's loop share the block is not known: a
    // bound held by `from` may have lost every use holding it.
    if (from != nullptr)
      for (int i = 0; i < 4; ++i)
        if (from[i / 2] == k.b[i]) k.valid = false;
    if (to != nullptr) join_somewhere(k, to);
  }
}

void red_lbox_killed(Desc_type kind, void* x) {
  red_lsegs_killed(kind, x);
  if (kept.empty()) return;
  if (kind == EDGEUSE) {
    // Its parameters may be gone already: the box is walked again.
    red_lbox_turned(static_cast<Edgeuse*>(x)->up.eulu_ptr);
    return;
  }
  if (kind != LOOP && kind != LOOPUSE) return;
  for (size_t i = kept.size(); i-- > 0;)
    if (kept[i].l == x || kept[i].lu == x) forget(i);
}

void red_lbox_clear() {
  kept.clear();
  red_lsegs_clear();
}

int red_lbox_keeps(Loop* l) {
  for (const Kept& k : kept)
    if (k.l == l && k.lu == l->llu_ptr) return 1;
  return 0;
}
