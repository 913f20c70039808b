// The model's duplicate index.
#include "qem/Gobj/qemdupindex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Sorts points into cubic cells of edge h_, kept in a hash map, so that a proximity query visits a
// few cells instead of the whole set. clear fixes the edge and empties the grid, add files an
// entry under the cell that key_of computes or else in aside_, and near gathers the candidates and
// sorts them by table key. The result may hold points beyond the radius, so the caller still has
// to measure each one.
static std::uint64_t mix(std::uint64_t v) {
  v += 0x9e3779b97f4a7c15ull;
  v = (v ^ (v >> 30)) * 0xbf58476d1ce4e5b9ull;
  v = (v ^ (v >> 27)) * 0x94d049bb133111ebull;
  return v ^ (v >> 31);
}

std::size_t QemPointGrid::KeyHash::operator()(const Key& k) const {
  return std::size_t(mix(std::uint64_t(k.x) ^ mix(std::uint64_t(k.y) ^ mix(std::uint64_t(k.z)))));
}

void QemPointGrid::clear(double h) {
  // key_of and near divide by the edge, so a zero, negative, infinite or NaN h becomes 1.
  h_ = h > 0.0 && std::isfinite(h) ? h : 1.0;
  count_ = 0;
  cells_.clear();
  aside_.clear();
}

bool QemPointGrid::key_of(const GeoPoint& p, Key* k) const {
  long long c[3];
  const float v[3] = {p.x, p.y, p.z};
  for (int i = 0; i < 3; ++i) {
    // Rounding goes down, not towards zero: with h_ 0.5, -0.2 falls in cell -1 and 0.2 in cell 0.
    const double q = std::floor(double(v[i]) / h_);
    // Up to 1e15 a double holds whole numbers exactly and the cast below cannot overflow.
    if (!std::isfinite(q) || std::fabs(q) > 1e15) return false;
    c[i] = (long long)q;
  }
  *k = Key{c[0], c[1], c[2]};
  return true;
}

void QemPointGrid::add(const QemGridEntry& e) {
  Key k;
  if (key_of(e.at, &k))
    cells_[k].push_back(e);
  else
    aside_.push_back(e);
  ++count_;
}

void QemPointGrid::near(const GeoPoint& p, float r, std::vector<QemGridEntry>* out) const {
  out->clear();
  // The negated test also turns away a NaN radius.
  if (!(r > 0.0f)) return;
  // a float distance below r may come from coordinate differences a few
  // roundings above it
  const double reach = double(r) * (1.0 + 1e-4);
  long long lo[3], hi[3];
  bool bounded = std::isfinite(reach);
  const float v[3] = {p.x, p.y, p.z};
  double cells = 1.0;
  for (int i = 0; i < 3 && bounded; ++i) {
    const double a = std::floor((double(v[i]) - reach) / h_), b = std::floor((double(v[i]) + reach) / h_);
    if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a) > 1e15 || std::fabs(b) > 1e15) {
      bounded = false;
      break;
    }
    lo[i] = (long long)a;
    hi[i] = (long long)b;
    cells *= double(hi[i] - lo[i] + 1);
  }
  // Visiting more cells than are occupied, or more than 5 x 5 x 5, gives way to a pass over all
  // occupied cells.
  if (!bounded || cells > 125.0 || cells > double(cells_.size())) {
    for (const auto& c : cells_) out->insert(out->end(), c.second.begin(), c.second.end());
  } else {
    for (long long x = lo[0]; x <= hi[0]; ++x)
      for (long long y = lo[1]; y <= hi[1]; ++y)
        for (long long z = lo[2]; z <= hi[2]; ++z) {
          auto it = cells_.find(Key{x, y, z});
          if (it != cells_.end()) out->insert(out->end(), it->second.begin(), it->second.end());
        }
  }
  out->insert(out->end(), aside_.begin(), aside_.end());
  std::sort(out->begin(), out->end(),
            [](const QemGridEntry& a, const QemGridEntry& b) { return a.key < b.key; });
}

tblKey qem_table_next_key(tblHandle table) {
  // free slots are chained from the head; a full table grows from its end
  return table->first_free_slot != -1 ? table->first_free_slot : table->cur_alloc;
}
