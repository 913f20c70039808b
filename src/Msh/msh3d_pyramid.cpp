// Pyramid caps: every quadrilateral of a region's boundary mesh becomes the
// base of a 5-node pyramid whose four side triangles replace it in the
// triangulation handed to the tetrahedral mesher.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Att/mrp.h"
#include "Geo/geo.h"
#include "Msh/msh3d.h"
#include "Utl/utl_echo.h"

namespace {

void to_d(const Elc3DVect& p, double out[3]) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

bool near_node(const Elc3DVect& a, const Elc3DVect& b) {
  return std::fabs(a.x - b.x) < 1e-7f && std::fabs(a.y - b.y) < 1e-7f &&
         std::fabs(a.z - b.z) < 1e-7f;
}

// Tests one side triangle against one boundary face; 1 when they do not
// cross (or the face is skipped).
int face_clear(const _elcElemInfo& t, const _elcNodeInfo* nodes, const _elcElemInfo& f,
               const double a[3], const double b[3], const double c[3]) {
  const int t0 = t.connectivity[0], t1 = t.connectivity[1];
  for (int i = 0; i < f.num_nodes; ++i) {
    const int k = f.connectivity[i];
    if (k == t0 || k == t1 || near_node(nodes[k].coords, nodes[t0].coords) ||
        near_node(nodes[k].coords, nodes[t1].coords))
      return 1;
  }
  double p[4][3];
  if (f.num_nodes == 3) {
    for (int i = 0; i < 3; ++i) to_d(nodes[f.connectivity[i]].coords, p[i]);
    return face_face_intersect(1, a, b, c, p[0], p[1], p[2]);
  }
  if (f.num_nodes == 4) {
    for (int i = 0; i < 4; ++i) to_d(nodes[f.connectivity[i]].coords, p[i]);
    if (face_face_intersect(1, a, b, c, p[0], p[1], p[2]) == 0) return 0;
    return face_face_intersect(1, a, b, c, p[0], p[2], p[3]);
  }
  return 1;
}

// A uniform grid over the bounding boxes of the boundary faces: a side
// triangle is tested only against the faces whose boxes share a cell with
// its own box. Faces with disjoint boxes never cross it, so the answer is
// that of testing every face.
class FaceGrid {
 public:
  FaceGrid(const _elcNodeInfo* nodes, int num_elems, const _elcElemInfo* elems)
      : stamp_(static_cast<size_t>(std::max(num_elems, 0)), 0) {
    double size = 0;
    int n = 0;
    lo_[0] = lo_[1] = lo_[2] = 1e300;
    std::vector<Box> boxes(static_cast<size_t>(std::max(num_elems, 0)));
    for (int e = 0; e < num_elems; ++e) {
      Box& b = boxes[size_t(e)];
      box_of(nodes, elems[e], b);
      if (!b.valid) continue;
      for (int d = 0; d < 3; ++d) lo_[d] = std::min(lo_[d], b.lo[d]);
      size += std::max({b.hi[0] - b.lo[0], b.hi[1] - b.lo[1], b.hi[2] - b.lo[2]});
      ++n;
    }
    cell_ = n > 0 ? size / n : 1.0;
    if (!(cell_ > 0)) cell_ = 1.0;
    // Two passes over the face boxes: count the faces of each cell, then
    // place them, cell by cell, into one array (in face order per cell).
    size_t slots = 16;
    while (slots < 4 * static_cast<size_t>(std::max(n, 1))) slots *= 2;
    table_.assign(slots, Slot{});
    auto each_cell = [&](auto&& visit) {
      for (int e = 0; e < num_elems; ++e) {
        const Box& b = boxes[size_t(e)];
        if (!b.valid) continue;
        int64_t lo[3], hi[3];
        cells(b.lo, b.hi, lo, hi);
        for (int64_t i = lo[0]; i <= hi[0]; ++i)
          for (int64_t j = lo[1]; j <= hi[1]; ++j)
            for (int64_t k = lo[2]; k <= hi[2]; ++k) visit(key(i, j, k), e);
      }
    };
    size_t used = 0;
    each_cell([&](uint64_t c, int) {
      Slot& s = slot(c);
      if (s.count == 0) {
        s.key = c;
        if (++used * 2 > table_.size()) grow();
      }
      ++slot(c).count;
    });
    int total = 0;
    for (Slot& s : table_) {
      s.begin = total;
      total += s.count;
      s.count = 0;
    }
    items_.assign(size_t(total), 0);
    each_cell([&](uint64_t c, int e) {
      Slot& s = slot(c);
      items_[size_t(s.begin + s.count++)] = e;
    });
  }

  // The faces whose cells meet the box lo .. hi, in face order.
  const std::vector<int>& near(const double lo[3], const double hi[3]) {
    ++tick_;
    found_.clear();
    int64_t a[3], b[3];
    cells(lo, hi, a, b);
    for (int64_t i = a[0]; i <= b[0]; ++i)
      for (int64_t j = a[1]; j <= b[1]; ++j)
        for (int64_t k = a[2]; k <= b[2]; ++k) {
          const Slot& s = slot(key(i, j, k));
          for (int m = s.begin; m < s.begin + s.count; ++m) {
            const int e = items_[size_t(m)];
            if (stamp_[size_t(e)] != tick_) {
              stamp_[size_t(e)] = tick_;
              found_.push_back(e);
            }
          }
        }
    std::sort(found_.begin(), found_.end());
    return found_;
  }

 private:
  struct Box {
    bool valid = false;
    double lo[3], hi[3];
  };
  static void box_of(const _elcNodeInfo* nodes, const _elcElemInfo& f, Box& b) {
    if (f.num_nodes != 3 && f.num_nodes != 4) return;
    b.valid = true;
    for (int d = 0; d < 3; ++d) {
      b.lo[d] = 1e300;
      b.hi[d] = -1e300;
    }
    for (int i = 0; i < f.num_nodes; ++i) {
      double p[3];
      to_d(nodes[f.connectivity[i]].coords, p);
      for (int d = 0; d < 3; ++d) {
        b.lo[d] = std::min(b.lo[d], p[d]);
        b.hi[d] = std::max(b.hi[d], p[d]);
      }
    }
  }
  // Cell ranges of a box, clamped so that far-off boxes share the edge
  // cells instead of overflowing.
  void cells(const double lo[3], const double hi[3], int64_t a[3], int64_t b[3]) const {
    for (int d = 0; d < 3; ++d) {
      a[d] = cell_index(lo[d] - lo_[d]);
      b[d] = cell_index(hi[d] - lo_[d]);
    }
  }
  int64_t cell_index(double x) const {
    const double c = std::floor(x / cell_);
    return int64_t(std::clamp(c, -1.0, 1048574.0));
  }
  static uint64_t key(int64_t i, int64_t j, int64_t k) {
    return (uint64_t(i + 1) << 42) ^ (uint64_t(j + 1) << 21) ^ uint64_t(k + 1);
  }

  // An open-addressed table of the cells holding faces: a cell's faces
  // are items_[begin .. begin + count). Keys are never 0 (every index is
  // at least 0 after the +1 in key), so key 0 marks a free slot.
  struct Slot {
    uint64_t key = 0;
    int begin = 0, count = 0;
  };
  Slot& slot(uint64_t c) {
    // Neighbours along the last axis take neighbouring slots, so that the
    // cells of one look-up, and of the next face's, share cache lines.
    const size_t mask = table_.size() - 1;
    const uint64_t i = c >> 42, j = (c >> 21) & 0x1FFFFF, k = c & 0x1FFFFF;
    size_t h = size_t(k + j * 0x9E3779B1ull + i * 0x85EBCA77C2B2AE63ull) & mask;
    while (table_[h].key != c && table_[h].key != 0) h = (h + 1) & mask;
    return table_[h];
  }
  // Doubles the table while it is still being counted.
  void grow() {
    std::vector<Slot> old;
    old.swap(table_);
    table_.assign(old.size() * 2, Slot{});
    for (const Slot& s : old)
      if (s.key != 0) slot(s.key) = s;
  }

  double lo_[3];
  double cell_ = 1.0;
  std::vector<Slot> table_;  // a power of two long
  std::vector<int> items_;
  std::vector<unsigned> stamp_;
  unsigned tick_ = 0;
  std::vector<int> found_;
};

// Tests side triangle t against the candidate faces: those near the whole
// pyramid, a superset of those near t; a face whose box misses t's is
// clear of it all the same.
int side_clear(const std::vector<int>& near, const _elcElemInfo& t, const _elcNodeInfo* nodes, int num_elems,
               const _elcElemInfo* elems) {
  double a[3], b[3], c[3];
  to_d(nodes[t.connectivity[0]].coords, a);
  to_d(nodes[t.connectivity[1]].coords, b);
  to_d(nodes[t.connectivity[2]].coords, c);
  for (int e : near)
    if (e < num_elems && face_clear(t, nodes, elems[e], a, b, c) == 0) return 0;
  return 1;
}

}  // namespace

int face_face_intersect(int dir, const double a[3], const double b[3], const double c[3],
                        const double u[3], const double v[3], const double w[3]) {
  for (int d = 0; d < 3; ++d) {
    const double min1 = std::min({a[d], b[d], c[d]}), max1 = std::max({a[d], b[d], c[d]});
    const double min2 = std::min({u[d], v[d], w[d]}), max2 = std::max({u[d], v[d], w[d]});
    if (min1 > max2 || min2 > max1) return 1;
  }
  double n1[3], n2[3];
  GeoCrossNorm(a, b, c, n1);
  GeoCrossNorm(u, v, w, n2);
  if (!GeoTriSegIntersect(dir, n1, a, b, c, u, v) || !GeoTriSegIntersect(dir, n1, a, b, c, v, w) ||
      !GeoTriSegIntersect(dir, n1, a, b, c, w, u))
    return 0;
  if (!GeoTriSegIntersect(-dir, n2, u, v, w, a, b) || !GeoTriSegIntersect(-dir, n2, u, v, w, b, c) ||
      !GeoTriSegIntersect(-dir, n2, u, v, w, c, a))
    return 0;
  return 1;
}

int pyramid_face_intersect(_elcElemInfo test_pyramid, _elcNodeInfo* pyramid_nodes, int num_elems,
                           _elcElemInfo* elems) {
  double a[3], b[3], c[3];
  to_d(pyramid_nodes[test_pyramid.connectivity[0]].coords, a);
  to_d(pyramid_nodes[test_pyramid.connectivity[1]].coords, b);
  to_d(pyramid_nodes[test_pyramid.connectivity[2]].coords, c);
  for (int e = 0; e < num_elems; ++e)
    if (face_clear(test_pyramid, pyramid_nodes, elems[e], a, b, c) == 0) return 0;
  return 1;
}

int msh3d_pyramids(int num_nodes, int num_elems, _elcNodeInfo* nodes, _elcElemInfo* elems,
                   _elcNodeInfo* pyramid_nodes, _elcElemInfo* pyramid_elems,
                   _elcElemInfo* pyr_tri_face, int* face_to_replace, int* num_pyr_node,
                   int* num_pyr_elem, int* num_pyr_face, int /*pyr_flag*/) {
  static const float kHeights[4] = {-0.1f, -0.03f, -0.01f, -0.001f};
  // Which nodes lie on a triangle of the boundary.
  std::vector<char> on_tri(static_cast<size_t>(std::max(num_nodes, 0)), 0);
  for (int e = 0; e < num_elems; ++e)
    if (elems[e].num_nodes == 3)
      for (int i = 0; i < 3; ++i) on_tri[size_t(elems[e].connectivity[i])] = 1;
  for (int i = 0; i < num_nodes; ++i) pyramid_nodes[i] = nodes[i];
  *num_pyr_node = num_nodes;
  *num_pyr_elem = 0;
  *num_pyr_face = 0;
  FaceGrid grid(pyramid_nodes, num_elems, elems);
  int result = 1;
  for (int e = 0; e < num_elems; ++e) {
    const _elcElemInfo& f = elems[e];
    if (f.num_nodes != 4) continue;
    const int* q = f.connectivity;
    face_to_replace[*num_pyr_elem] = e;
    const bool touches = on_tri[size_t(q[0])] || on_tri[size_t(q[1])] || on_tri[size_t(q[2])] ||
                         on_tri[size_t(q[3])];
    GeoPoint corner[4];
    for (int i = 0; i < 4; ++i) {
      const Elc3DVect& c = nodes[q[i]].coords;
      corner[i] = {c.x, c.y, c.z};
    }
    const int four = 4;
    GeoPoint centre, normal, diag;
    GeoCentroid(&four, corner, &centre);
    GeoPolyNormal(&four, corner, &normal);
    GeoDiffVec(&corner[0], &corner[2], &diag);
    const float diag_len = GeoVecLen(&diag);
    const int apex = *num_pyr_node;
    int tri_nodes[4][3];
    for (int s = 0; s < 4; ++s) {
      tri_nodes[s][0] = q[s];
      tri_nodes[s][1] = q[(s + 1) % 4];
      tri_nodes[s][2] = apex;
    }
    bool placed = false;
    for (int h = touches ? 1 : 0; h < 4 && !placed; ++h) {
      const float height = kHeights[h] * diag_len;
      _elcNodeInfo& a = pyramid_nodes[apex];
      a.node_num = apex;
      a.coords.x = centre.x + height * normal.x;
      a.coords.y = centre.y + height * normal.y;
      a.coords.z = centre.z + height * normal.z;
      placed = true;
      // One look-up for the four sides: the faces near the pyramid.
      double lo[3], hi[3];
      to_d(a.coords, lo);
      to_d(a.coords, hi);
      for (int i = 0; i < 4; ++i) {
        double p[3];
        to_d(nodes[q[i]].coords, p);
        for (int d = 0; d < 3; ++d) {
          lo[d] = std::min(lo[d], p[d]);
          hi[d] = std::max(hi[d], p[d]);
        }
      }
      const std::vector<int>& near = grid.near(lo, hi);
      for (int s = 0; s < 4 && placed; ++s) {
        _elcElemInfo t{};
        t.num_nodes = 3;
        t.connectivity = tri_nodes[s];
        result = side_clear(near, t, pyramid_nodes, num_elems, elems);
        placed = result == 1;
      }
    }
    if (!placed) {
      utl_echo("pyramid intersects other mesh faces\n");
      break;
    }
    for (int s = 0; s < 4; ++s) {
      _elcElemInfo& t = pyr_tri_face[*num_pyr_face];
      t.num_nodes = 3;
      for (int i = 0; i < 3; ++i) t.connectivity[i] = tri_nodes[s][i];
      ++*num_pyr_face;
    }
    _elcElemInfo& p = pyramid_elems[*num_pyr_elem];
    p.num_nodes = 5;
    p.connectivity[0] = q[0];
    p.connectivity[1] = q[3];
    p.connectivity[2] = q[2];
    p.connectivity[3] = q[1];
    p.connectivity[4] = apex;
    ++*num_pyr_elem;
    ++*num_pyr_node;
  }
  return result;
}
