// Advancing-front triangulation of the unstructured surface mesher: the
// front of directed edges (region still to mesh on their left) is worked
// as a queue; each base edge takes the candidate vertex that sees it under
// the largest angle, guarded by crossing tests against the front.
//
// The candidates (first vertices of front edges in front order, then the
// unused interior points in key order) and the front edges are indexed in
// uniform grids. A best-vertex search looks only at the candidates whose
// angle lies within a window below the best one, a window closed by a gap
// wider than the near-tie tolerance, and walks them in the plain order, so
// it makes the choices a scan of every candidate makes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Msh/msh2d.h"
#include "Utl/utl_echo.h"

namespace {

constexpr double TIE_TOL = 0.00035;
constexpr double TWO_PI_M = 6.283185308;
constexpr double HALF_PI_M = 1.570796327;

// ---------------------------------------------------------------------------
// Module state

tblHandle vtTB = nullptr;
int vtTB_reserved_offset = 0;
int num_int_pts = 0;
std::vector<mshPt3d> vt3dTB;
bool have_vt3d = false;
lstHandle rgn_bdry = nullptr;
bool map_func = false;
mshIntFunc CartesianPtFunc = nullptr;
float quad_cutoff = 0.0f;
float polygon_cutoff = 0.0f;
bool display_alg = false;
bool plain_scans = false;

// Copies of the point coordinates for the running triangulation.
// One record per key, so that the tests on a candidate read one place.
struct Coords {
  double u, v;     // meshing plane
  double x, y, z;  // angle space: the 3D image or (u, v, 0)
};
std::vector<Coords> coords;

struct FrontEdge {
  int nd0, nd1;
  bool alive;
};

// Uniform grid of items over a box of the angle space or the plane. The
// order of the items in a cell carries no meaning: the searches sort what
// they find or only ask whether anything qualifies. A cell keeps its first
// Room items in one block of its own, so that reading a cell costs about
// one cache line; the rare items beyond go to a side table.
template <typename Item, int Room>
struct Grid {
  double ox = 0, oy = 0, oz = 0, cell = 1;
  int nx = 1, ny = 1, nz = 1;
  std::vector<int> count;              // items per cell
  std::unique_ptr<Item[]> slots;       // Room per cell, filled from the front
  std::unordered_map<std::size_t, std::vector<Item>> beyond;  // items past Room

  void setup(double x0, double y0, double z0, double x1, double y1, double z1, std::size_t n) {
    double ex = std::max(x1 - x0, 0.0), ey = std::max(y1 - y0, 0.0), ez = std::max(z1 - z0, 0.0);
    double e[3] = {ex, ey, ez};
    std::sort(e, e + 3);
    double area = e[2] * std::max(e[1], e[2] * 1e-3);
    if (n < 1) n = 1;
    cell = std::sqrt(area / static_cast<double>(n));
    if (!(cell > 0)) cell = std::max(e[2], 1.0);
    auto dim = [&](double ext) {
      double d = std::floor(ext / cell) + 1;
      return static_cast<int>(std::min(d, 4096.0));
    };
    nx = dim(ex);
    ny = dim(ey);
    nz = dim(ez);
    while (static_cast<double>(nx) * ny * nz > 4.0 * static_cast<double>(n) + 64) {
      cell *= 1.5;
      nx = dim(ex);
      ny = dim(ey);
      nz = dim(ez);
    }
    ox = x0;
    oy = y0;
    oz = z0;
    const std::size_t cells = static_cast<std::size_t>(nx) * ny * nz;
    count.assign(cells, 0);
    // Left unset: a slot is read only after it is written.
    slots.reset(new Item[cells * Room]);
    beyond.clear();
  }
  void release() {
    count.clear();
    count.shrink_to_fit();
    slots.reset();
    beyond.clear();
  }
  int ix(double x) const { return std::clamp(static_cast<int>(std::floor((x - ox) / cell)), 0, nx - 1); }
  int iy(double y) const { return std::clamp(static_cast<int>(std::floor((y - oy) / cell)), 0, ny - 1); }
  int iz(double z) const { return std::clamp(static_cast<int>(std::floor((z - oz) / cell)), 0, nz - 1); }
  std::size_t at(int i, int j, int k) const { return (static_cast<std::size_t>(k) * ny + j) * nx + i; }
  Item& item(std::size_t c, int q) {
    return q < Room ? slots[c * Room + q] : beyond[c][static_cast<std::size_t>(q - Room)];
  }
  void push(std::size_t c, const Item& it) {
    if (count[c] < Room)
      slots[c * Room + count[c]] = it;
    else
      beyond[c].push_back(it);
    ++count[c];
  }
  void insert_point(const Item& it, double x, double y, double z) { push(at(ix(x), iy(y), iz(z)), it); }
  void insert_box(const Item& it, double x0, double y0, double x1, double y1) {
    for (int j = iy(y0); j <= iy(y1); ++j)
      for (int i = ix(x0); i <= ix(x1); ++i) push(at(i, j, 0), it);
  }
  // Drops the q-th item of cell c; the cell's last item takes its place.
  void drop(std::size_t c, int q) {
    const int last = count[c] - 1;
    item(c, q) = item(c, last);
    if (last >= Room) {
      auto it = beyond.find(c);
      it->second.pop_back();
      if (it->second.empty()) beyond.erase(it);
    }
    count[c] = last;
  }
  // Calls f(item) for the items of every cell meeting the box that keep(item)
  // accepts, dropping the others from their cells for good; stops when f
  // returns false. Items that are no longer wanted are left in their cells
  // until a search meets them, when their cells are at hand anyway.
  template <typename Keep, typename F>
  bool visit(double x0, double y0, double z0, double x1, double y1, double z1, Keep keep, F f) {
    int i0 = ix(x0), i1 = ix(x1), j0 = iy(y0), j1 = iy(y1), k0 = iz(z0), k1 = iz(z1);
    for (int k = k0; k <= k1; ++k)
      for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
          const std::size_t c = at(i, j, k);
          for (int q = 0; q < count[c];) {
            const Item& it = item(c, q);
            if (!keep(it)) {
              drop(c, q);
              continue;
            }
            if (!f(it)) return false;
            ++q;
          }
        }
    return true;
  }
};

std::vector<FrontEdge> front;
std::vector<char> live;  // per front position: its edge is still on the front
std::size_t front_head = 0;
std::size_t front_alive = 0;
// The live front edges leaving each vertex, in position order: a chain
// from from_head[vertex] through from_next[position]; from_tail ends it.
std::vector<int> from_head, from_tail, from_next;
std::vector<char> iv_alive;                          // per interior key from the offset
// The candidates: front positions (number >= 0) and interior points
// (number -1 - key), under the key of the candidate vertex. Those used up
// stay until a search meets them.
struct CandItem {
  int number;
  int key;
};
// The front edges by their boxes in the plane, likewise.
struct SegItem {
  int number;  // front position
  int nd0, nd1;
};
Grid<CandItem, 8> cand_grid;
Grid<SegItem, 5> seg_grid;
double domain_diag = 1.0;
std::unordered_map<int, int> bdry_ending, bdry_starting;  // vertex -> boundary edge index
std::vector<mshEdge> bdry_edges;

// ---------------------------------------------------------------------------
// Points

const mshPt* table_point(int key) {
  tblPtr data;
  if (!tblGET(vtTB, key, &data)) return nullptr;
  return &static_cast<mshVtTBEntry*>(data)->vt;
}

void load_points() {
  int n = tblSIZE(vtTB);
  coords.assign(n, Coords{0.0, 0.0, 0.0, 0.0, 0.0});
  tblPtr data;
  tblKey key;
  for (tblBoolean more = tblFIRST(vtTB, &data, &key); more; more = tblNEXT(vtTB, &data, &key)) {
    if (key >= n) break;
    const mshPt& p = static_cast<mshVtTBEntry*>(data)->vt;
    coords[key].u = p.u;
    coords[key].v = p.v;
    if (map_func && key < static_cast<int>(vt3dTB.size())) {
      coords[key].x = vt3dTB[key].x;
      coords[key].y = vt3dTB[key].y;
      coords[key].z = vt3dTB[key].z;
    } else {
      coords[key].x = p.u;
      coords[key].y = p.v;
    }
  }
}

bool left_of(int p, int a, int b) {
  double cr = (coords[b].u - coords[a].u) * (coords[p].v - coords[a].v) - (coords[b].v - coords[a].v) * (coords[p].u - coords[a].u);
  return cr > 0.0;
}

bool same_pos(int a, int b) {
  return std::fabs(coords[a].u - coords[b].u) < 1e-05 && std::fabs(coords[a].v - coords[b].v) < 1e-05;
}

bool cross_pts(double s0x, double s0y, double s1x, double s1y, double t0x, double t0y, double t1x,
               double t1y) {
  if (!(std::max(s0x, s1x) > std::min(t0x, t1x) && std::max(t0x, t1x) > std::min(s0x, s1x)))
    return false;
  if (!(std::max(s0y, s1y) > std::min(t0y, t1y) && std::max(t0y, t1y) > std::min(s0y, s1y)))
    return false;
  double sx = s1x - s0x, sy = s1y - s0y;
  double c1 = sx * (t1y - s0y) - sy * (t1x - s0x);
  double c0 = sx * (t0y - s0y) - sy * (t0x - s0x);
  if (c1 * c0 >= 0.0) return false;
  double tx = t1x - t0x, ty = t1y - t0y;
  double d1 = tx * (s1y - t0y) - ty * (s1x - t0x);
  double d0 = tx * (s0y - t0y) - ty * (s0x - t0x);
  if (d1 * d0 >= 0.0) return false;
  return true;
}

bool cross_keys(int s0, int s1, int t0, int t1) {
  return cross_pts(coords[s0].u, coords[s0].v, coords[s1].u, coords[s1].v, coords[t0].u, coords[t0].v, coords[t1].u, coords[t1].v);
}

// Included angle at c between the directions to a and b, in [0, pi].
float angle_between(const double* c, const double* a, const double* b) {
  double v1x = a[0] - c[0], v1y = a[1] - c[1], v1z = a[2] - c[2];
  double v2x = b[0] - c[0], v2y = b[1] - c[1], v2z = b[2] - c[2];
  double l1 = std::sqrt(v1x * v1x + v1y * v1y + v1z * v1z);
  double l2 = std::sqrt(v2x * v2x + v2y * v2y + v2z * v2z);
  if (l1 <= 0.0 || l2 <= 0.0) return 0.0f;
  double dot = v1x * v2x + v1y * v2y + v1z * v2z;
  double prod = l1 * l2;
  double cs = prod == 0.0 ? (dot > 0.0 ? 1.0 : -1.0) : dot / prod;
  cs = std::clamp(cs, -1.0, 1.0);
  return static_cast<float>(std::acos(cs));
}

// Included angle at c for the edge (a, b).
float inc_angle(int c, int a, int b) {
  double pc[3] = {coords[c].x, coords[c].y, coords[c].z}, pa[3] = {coords[a].x, coords[a].y, coords[a].z}, pb[3] = {coords[b].x, coords[b].y, coords[b].z};
  return angle_between(pc, pa, pb);
}

// ---------------------------------------------------------------------------
// Front

void front_append(int a, int b) {
  int pos = static_cast<int>(front.size());
  front.push_back({a, b, true});
  live.push_back(1);
  from_next.push_back(-1);
  ++front_alive;
  if (from_tail[a] == -1)
    from_head[a] = pos;
  else
    from_next[from_tail[a]] = pos;
  from_tail[a] = pos;
  if (!plain_scans) {
    cand_grid.insert_point({pos, a}, coords[a].x, coords[a].y, coords[a].z);
    seg_grid.insert_box({pos, a, b}, std::min(coords[a].u, coords[b].u), std::min(coords[a].v, coords[b].v), std::max(coords[a].u, coords[b].u),
                        std::max(coords[a].v, coords[b].v));
  }
}

// The first front position holding the directed edge, -1 when none.
int front_find(int a, int b) {
  if (plain_scans) {
    for (std::size_t p = front_head; p < front.size(); ++p)
      if (front[p].alive && front[p].nd0 == a && front[p].nd1 == b) return static_cast<int>(p);
    return -1;
  }
  for (int q = from_head[a]; q != -1; q = from_next[q])
    if (front[q].nd1 == b) return q;
  return -1;
}

// Removes the first occurrence of the directed edge at pos.
void front_remove(int pos) {
  FrontEdge& e = front[pos];
  e.alive = false;
  --front_alive;
  const int a = e.nd0;
  live[pos] = 0;
  int prev = -1, q = from_head[a];
  for (; q != -1 && q != pos; q = from_next[q]) prev = q;
  if (q != pos) return;
  if (prev == -1)
    from_head[a] = from_next[pos];
  else
    from_next[prev] = from_next[pos];
  if (from_tail[a] == pos) from_tail[a] = prev;
  from_next[pos] = -1;
}

bool part_of_front(int a, int b) { return front_find(a, b) >= 0; }

// Whether the midpoint of the base lies strictly left of both boundary
// edges that end at and start at c.
bool edge_left_of_bdry_thru_vt(const FrontEdge& base, int c) {
  int in = -1, out = -1;
  if (plain_scans) {
    for (std::size_t i = 0; i < bdry_edges.size(); ++i) {
      if (in < 0 && bdry_edges[i].nd1 == c) in = static_cast<int>(i);
      if (out < 0 && bdry_edges[i].nd0 == c) out = static_cast<int>(i);
    }
  } else {
    auto i1 = bdry_ending.find(c), i2 = bdry_starting.find(c);
    if (i1 != bdry_ending.end()) in = i1->second;
    if (i2 != bdry_starting.end()) out = i2->second;
  }
  if (in < 0 || out < 0) return false;
  double mx = 0.5 * (coords[base.nd0].u + coords[base.nd1].u), my = 0.5 * (coords[base.nd0].v + coords[base.nd1].v);
  auto left = [&](const mshEdge& e) {
    double cr = (coords[e.nd1].u - coords[e.nd0].u) * (my - coords[e.nd0].v) - (coords[e.nd1].v - coords[e.nd0].v) * (mx - coords[e.nd0].u);
    return cr > 0.0;
  };
  return left(bdry_edges[in]) && left(bdry_edges[out]);
}

// Whether the triangle (base, c) crosses no front edge.
bool no_cross_bdry(int c, const FrontEdge& base) {
  bool side_a = part_of_front(c, base.nd0);
  bool side_b = part_of_front(base.nd1, c);
  if (side_a && side_b) return true;
  auto crosses = [&](const FrontEdge& e) {
    if (!side_a && cross_keys(e.nd0, e.nd1, c, base.nd0)) return true;
    if (!side_b && cross_keys(e.nd0, e.nd1, c, base.nd1)) return true;
    return false;
  };
  if (plain_scans) {
    for (std::size_t p = front_head; p < front.size(); ++p)
      if (front[p].alive && crosses(front[p])) return false;
    return true;
  }
  double x0 = std::min({coords[c].u, coords[base.nd0].u, coords[base.nd1].u});
  double x1 = std::max({coords[c].u, coords[base.nd0].u, coords[base.nd1].u});
  double y0 = std::min({coords[c].v, coords[base.nd0].v, coords[base.nd1].v});
  double y1 = std::max({coords[c].v, coords[base.nd0].v, coords[base.nd1].v});
  return seg_grid.visit(x0, y0, 0, x1, y1, 0, [](const SegItem& e) { return live[e.number] != 0; },
                        [&](const SegItem& e) {
    return !crosses(FrontEdge{e.nd0, e.nd1, true});
  });
}

// ---------------------------------------------------------------------------
// Best vertex

struct Search {
  int found = -1;
  float best = 0.0f;
};

// One candidate of the best-vertex search, in the plain order.
void consider(Search& s, const FrontEdge& base, int c, float angle, bool robust) {
  if (std::fabs(static_cast<double>(angle) - s.best) < TIE_TOL) {
    if (s.found < 0) return;
    if (same_pos(c, s.found)) {
      if (edge_left_of_bdry_thru_vt(base, c)) s.found = c;
    } else if (no_cross_bdry(c, base)) {
      s.found = c;
      s.best = angle;
    }
  } else if (angle > s.best) {
    if (!robust || no_cross_bdry(c, base)) {
      s.found = c;
      s.best = angle;
    }
  }
}

bool candidate_ok(const FrontEdge& base, int c) {
  if (c == base.nd0 || c == base.nd1) return false;
  if (same_pos(c, base.nd0) || same_pos(c, base.nd1)) return false;
  return left_of(c, base.nd0, base.nd1);
}

int find_best_plain(const FrontEdge& base, bool robust) {
  Search s;
  for (std::size_t p = front_head; p < front.size(); ++p) {
    if (!front[p].alive) continue;
    int c = front[p].nd0;
    if (!candidate_ok(base, c)) continue;
    consider(s, base, c, inc_angle(c, base.nd0, base.nd1), robust);
  }
  for (int i = 0; i < num_int_pts; ++i) {
    if (!iv_alive[i]) continue;
    int c = vtTB_reserved_offset + i;
    if (!candidate_ok(base, c)) continue;
    consider(s, base, c, inc_angle(c, base.nd0, base.nd1), robust);
  }
  return s.found;
}

struct Cand {
  int order;  // front position, or front size + interior index
  int key;
  float angle;
};

// Buffers of the windowed search, kept between calls.
std::vector<Cand> cands;
std::vector<float> angles;

int find_best_indexed(const FrontEdge& base, bool robust) {
  const int a = base.nd0, b = base.nd1;
  double mx = 0.5 * (coords[a].x + coords[b].x), my = 0.5 * (coords[a].y + coords[b].y), mz = 0.5 * (coords[a].z + coords[b].z);
  double dx = coords[b].x - coords[a].x, dy = coords[b].y - coords[a].y, dz = coords[b].z - coords[a].z;
  double h = 0.5 * std::sqrt(dx * dx + dy * dy + dz * dz);
  double r = std::max(3.0 * h, cand_grid.cell);
  const int nfront = static_cast<int>(front.size());
  while (r <= 2.0 * domain_diag + 4.0 * cand_grid.cell) {
    cands.clear();
    auto unused = [](const CandItem& item) {
      return item.number >= 0 ? live[item.number] != 0 : iv_alive[item.key - vtTB_reserved_offset] != 0;
    };
    cand_grid.visit(mx - r, my - r, mz - r, mx + r, my + r, mz + r, unused, [&](const CandItem& item) {
      const int c = item.key;
      const int order = item.number >= 0 ? item.number : nfront + c - vtTB_reserved_offset;
      if (!candidate_ok(base, c)) return true;
      cands.push_back({order, c, inc_angle(c, a, b)});
      return true;
    });
    // Angles of candidates outside the searched ball stay below this.
    double theta_r = 2.0 * std::atan(h / r) * (1.0 + 1e-6) + 1e-6;
    if (!cands.empty()) {
      angles.clear();
      for (const Cand& c : cands) angles.push_back(c.angle);
      std::sort(angles.begin(), angles.end(), std::greater<float>());
      const double gap = 2.0 * TIE_TOL + 1e-5;
      double t = angles[0];
      std::size_t i = 1;
      while (i < angles.size() && angles[i] > t - gap) t = angles[i++];
      // Window: angles >= t; below it a gap down to the next angle.
      double below = i < angles.size() ? angles[i] : -1.0;
      if (t - gap > theta_r && t > 4.0 * TIE_TOL && below < t - gap) {
        std::sort(cands.begin(), cands.end(), [](const Cand& x, const Cand& y) { return x.order < y.order; });
        Search s;
        for (const Cand& c : cands)
          if (c.angle >= t) consider(s, base, c.key, c.angle, robust);
        if (s.found >= 0) return s.found;
        return find_best_plain(base, robust);
      }
    }
    r *= 2.0;
  }
  return find_best_plain(base, robust);
}

int find_best_vertex(const FrontEdge& base, bool robust) {
  return plain_scans ? find_best_plain(base, robust) : find_best_indexed(base, robust);
}

// ---------------------------------------------------------------------------
// Quadrilaterals on the fly and element insertion

void best_adj_triangle(const FrontEdge& base, int apex, int* side_vt, mshSide* side) {
  *side_vt = -1;
  *side = TAIL;
  bool elig0 = !part_of_front(base.nd1, apex);
  bool elig1 = !part_of_front(apex, base.nd0);
  if (!elig0 && !elig1) return;
  int x0 = -1, x1 = -1;
  if (elig0) x0 = find_best_vertex({apex, base.nd1, true}, true);
  if (elig1) x1 = find_best_vertex({base.nd0, apex, true}, true);
  bool ok0 = false, ok1 = false;
  float m0 = 0, m1 = 0;
  if (x0 >= 0) {
    int q[4] = {base.nd0, base.nd1, x0, apex};
    m0 = mgmPolygonShapeMeasure(q, 4);
    ok0 = mgmQuadAcceptable(m0);
  }
  if (x1 >= 0) {
    int q[4] = {base.nd0, base.nd1, apex, x1};
    m1 = mgmPolygonShapeMeasure(q, 4);
    ok1 = mgmQuadAcceptable(m1);
  }
  if (!ok0 && !ok1) return;
  if (ok1 && (!ok0 || m1 <= m0)) {
    *side_vt = x1;
    *side = TAIL;
  } else {
    *side_vt = x0;
    *side = TIP;
  }
}

void iv_remove(int key) {
  int i = key - vtTB_reserved_offset;
  if (i >= 0 && i < num_int_pts) iv_alive[i] = 0;
}

int add_elem(mdbMesh mesh, const FrontEdge& base, int apex, int side_vt, mshSide side) {
  int vts[4];
  int n;
  if (side_vt == -1) {
    vts[0] = base.nd0; vts[1] = base.nd1; vts[2] = apex; n = 3;
  } else if (side == TAIL) {
    vts[0] = base.nd0; vts[1] = base.nd1; vts[2] = apex; vts[3] = side_vt; n = 4;
  } else {
    vts[0] = base.nd0; vts[1] = base.nd1; vts[2] = side_vt; vts[3] = apex; n = 4;
  }
  mdbFace f;
  msh_tbl_room(mesh->faceTB);
  if (!mdbAddFace(mesh, n, vts, &f)) return 0;
  iv_remove(apex);
  if (side_vt != -1) iv_remove(side_vt);
  for (int i = 1; i < n; ++i) {
    int s0 = vts[i], s1 = vts[(i + 1) % n];
    int pos = front_find(s0, s1);
    if (pos >= 0)
      front_remove(pos);
    else
      front_append(s1, s0);
  }
  return 1;
}

void setup_indexes() {
  int n = static_cast<int>(coords.size());
  double x0 = 1e300, y0 = 1e300, z0 = 1e300, x1 = -1e300, y1 = -1e300, z1 = -1e300;
  double u0 = 1e300, v0 = 1e300, u1 = -1e300, v1 = -1e300;
  for (int k = 0; k < n; ++k) {
    x0 = std::min(x0, coords[k].x); x1 = std::max(x1, coords[k].x);
    y0 = std::min(y0, coords[k].y); y1 = std::max(y1, coords[k].y);
    z0 = std::min(z0, coords[k].z); z1 = std::max(z1, coords[k].z);
    u0 = std::min(u0, coords[k].u); u1 = std::max(u1, coords[k].u);
    v0 = std::min(v0, coords[k].v); v1 = std::max(v1, coords[k].v);
  }
  if (n == 0) x0 = y0 = z0 = x1 = y1 = z1 = u0 = v0 = u1 = v1 = 0;
  domain_diag = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + (z1 - z0) * (z1 - z0));
  cand_grid.setup(x0, y0, z0, x1, y1, z1, static_cast<std::size_t>(n) / 2 + 1);
  seg_grid.setup(u0, v0, 0, u1, v1, 0, static_cast<std::size_t>(n) / 2 + 1);
}

}  // namespace

// ---------------------------------------------------------------------------

int mgmError(const char* failing_routine, const char* warning_msg) {
  utl_echo("\nError occurred in MeshGeom file, routine: %s().\n", failing_routine);
  utl_echo("\tFailing message: %s\n", warning_msg);
  return 0;
}

void mgmSetPlainScans(int on) { plain_scans = on != 0; }
int mgmPlainScans() { return plain_scans ? 1 : 0; }

void mgmInit(tblHandle vert_table, lstHandle bdry, int vtTB_entries, double quad_cut,
             double poly_cut, mshBoolean mapfunc_flag, mshIntFunc func, mshBoolean disp_alg) {
  vtTB = vert_table;
  rgn_bdry = bdry;
  vtTB_reserved_offset = vtTB_entries;
  quad_cutoff = static_cast<float>(quad_cut);
  polygon_cutoff = static_cast<float>(poly_cut);
  map_func = mapfunc_flag == mshTrue;
  CartesianPtFunc = func;
  display_alg = disp_alg == mshTrue;
  num_int_pts = 0;
  vt3dTB.clear();
  have_vt3d = false;
  front.clear();
  live.clear();
  front_head = 0;
  front_alive = 0;
}

int mgmInitAfterIntPts(int number_int_pts) {
  num_int_pts = number_int_pts;
  iv_alive.assign(std::max(number_int_pts, 0), 1);
  if (map_func) {
    vt3dTB.clear();
    have_vt3d = true;
    tblPtr data;
    tblKey key;
    for (tblBoolean more = tblFIRST(vtTB, &data, &key); more; more = tblNEXT(vtTB, &data, &key)) {
      mshPt pt = static_cast<mshVtTBEntry*>(data)->vt;
      mshPt3d xyz{0, 0, 0};
      if (CartesianPtFunc) CartesianPtFunc(&pt, &xyz);
      if (static_cast<int>(vt3dTB.size()) != key)
        return mgmError("mgmInitAfterIntPts", "vtTB not contiguous as expected.");
      vt3dTB.push_back(xyz);
    }
  }
  return 1;
}

int mgmInitWithIntPts(int number_int_pts, const mshPt3d* xyz_coords, int num_xyz) {
  num_int_pts = number_int_pts;
  iv_alive.assign(std::max(number_int_pts, 0), 1);
  vt3dTB.assign(xyz_coords, xyz_coords + std::max(num_xyz, 0));
  have_vt3d = true;
  return 1;
}

void mgmResetVtTB(tblHandle vert_table) { vtTB = vert_table; }

void mgmFree() {
  front.clear();
  front.shrink_to_fit();
  live.clear();
  live.shrink_to_fit();
  for (auto* v : {&from_head, &from_tail, &from_next}) {
    v->clear();
    v->shrink_to_fit();
  }
  iv_alive.clear();
  iv_alive.shrink_to_fit();
  vt3dTB.clear();
  vt3dTB.shrink_to_fit();
  have_vt3d = false;
  cand_grid.release();
  seg_grid.release();
  cands.clear();
  cands.shrink_to_fit();
  angles.clear();
  angles.shrink_to_fit();
  coords.clear();
  coords.shrink_to_fit();
}

int mgmTriangulate(mdbMesh mesh, int robust_mode, int make_quads) {
  load_points();
  front.clear();
  live.clear();
  from_next.clear();
  front_head = 0;
  front_alive = 0;
  bdry_edges.clear();
  bdry_ending.clear();
  bdry_starting.clear();
  const int npts = static_cast<int>(coords.size());
  from_head.assign(npts, -1);
  from_tail.assign(npts, -1);
  for (lstPos p = lstFIRST(rgn_bdry); p != lstEND(rgn_bdry); p = lstNEXT(rgn_bdry, p)) {
    lstPtr e;
    lstRETRIEVE(rgn_bdry, p, &e);
    mshEdge edge = *static_cast<mshEdge*>(e);
    if (edge.nd0 < 0 || edge.nd0 >= npts || edge.nd1 < 0 || edge.nd1 >= npts)
      return mgmError("mgmTriangulate", "Could not find a vert for base edge.");
    bdry_edges.push_back(edge);
  }
  for (std::size_t i = 0; i < bdry_edges.size(); ++i) {
    bdry_ending.try_emplace(bdry_edges[i].nd1, static_cast<int>(i));
    bdry_starting.try_emplace(bdry_edges[i].nd0, static_cast<int>(i));
  }
  if (vtTB_reserved_offset + num_int_pts > npts) num_int_pts = std::max(npts - vtTB_reserved_offset, 0);
  iv_alive.assign(std::max(num_int_pts, 0), 1);
  if (!plain_scans) {
    setup_indexes();
    for (int i = 0; i < num_int_pts; ++i) {
      int k = vtTB_reserved_offset + i;
      cand_grid.insert_point({-1 - k, k}, coords[k].x, coords[k].y, coords[k].z);
    }
  }
  // Every edge of the mesh enters the front once (a shared edge from its
  // first element): about three per point, and the boundary.
  const std::size_t edges = bdry_edges.size() + 3 * static_cast<std::size_t>(npts);
  front.reserve(edges);
  live.reserve(edges);
  from_next.reserve(edges);
  for (const mshEdge& e : bdry_edges) front_append(e.nd0, e.nd1);
  // A triangulation of the points has fewer than twice as many triangles;
  // quadrilaterals made on the fly take the place of two of them.
  msh_tbl_expect(mesh->faceTB, make_quads ? npts : 2 * npts);
  mdbClearMesh(mesh);
  mdbExpectVts(mesh, npts);

  while (front_alive > 0) {
    while (!front[front_head].alive) ++front_head;
    int pos = static_cast<int>(front_head);
    FrontEdge base = front[pos];
    front_remove(pos);
    ++front_head;
    int apex = find_best_vertex(base, robust_mode != 0);
    if (apex < 0) return mgmError("mgmTriangulate", "Could not find a vert for base edge.");
    int side_vt = -1;
    mshSide side = TAIL;
    if (make_quads) best_adj_triangle(base, apex, &side_vt, &side);
    if (!add_elem(mesh, base, apex, side_vt, side))
      return mgmError("mgmTriangulate", "Unsuccessful attempt to add an element.");
  }
  return 1;
}

int mgmTriangulation(mdbMesh mesh, int make_quads) {
  if (mgmTriangulate(mesh, 0, make_quads)) return 1;
  if (mgmTriangulate(mesh, 1, make_quads)) return 1;
  return mgmError("mgmTriangulation", "The more robust algorithm failed.");
}

float mgmPolygonShapeMeasure(const int* vts, int num_vts) {
  if (num_vts > 10 || num_vts < 1) return 2.0f;
  // Current positions: the plane points of the table and, with the mapping,
  // the 3D images taken at the set-up.
  double u[10], v[10], p3[10][3];
  for (int i = 0; i < num_vts; ++i) {
    const mshPt* p = table_point(vts[i]);
    u[i] = p ? p->u : 0.0;
    v[i] = p ? p->v : 0.0;
    if (map_func && vts[i] >= 0 && vts[i] < static_cast<int>(vt3dTB.size())) {
      p3[i][0] = vt3dTB[vts[i]].x;
      p3[i][1] = vt3dTB[vts[i]].y;
      p3[i][2] = vt3dTB[vts[i]].z;
    } else {
      p3[i][0] = u[i];
      p3[i][1] = v[i];
      p3[i][2] = 0.0;
    }
  }
  double worst = 0.0;
  for (int i = 0; i < num_vts; ++i) {
    int n = (i + 1) % num_vts, pr = (i + num_vts - 1) % num_vts;
    double ang = angle_between(p3[i], p3[n], p3[pr]);
    double cr = (u[pr] - u[n]) * (v[i] - v[n]) - (v[pr] - v[n]) * (u[i] - u[n]);
    if (!(cr > 0.0)) ang = TWO_PI_M - ang;
    worst = std::max(worst, std::fabs(ang - HALF_PI_M));
  }
  return static_cast<float>(1.0 + worst / HALF_PI_M);
}

int mgmQuadAcceptable(double measure) { return quad_cutoff >= static_cast<float>(measure) ? 1 : 0; }
int mgmPolygonAcceptable(double measure) {
  return polygon_cutoff >= static_cast<float>(measure) ? 1 : 0;
}

int mgmNumIntersect(const g2dPt* pt, const g2dSeg* seg) {
  float x0 = seg->p0.x, y0 = seg->p0.y, x1 = seg->p1.x, y1 = seg->p1.y;
  float minX = std::min(x0, x1), maxX = std::max(x0, x1);
  float minY = std::min(y0, y1), maxY = std::max(y0, y1);
  if (minY == maxY) return 0;
  if (minX == maxX) return (pt->x > minX && minY <= pt->y && pt->y < maxY) ? 1 : 0;
  float slope = (y1 - y0) / (x1 - x0);
  float xc = x0 + (pt->y - y0) / slope;
  return (pt->x >= xc && minY <= pt->y && pt->y < maxY) ? 1 : 0;
}

float mgmDistToSeg(const g2dPt* pt, const g2dSeg* seg) {
  float vx = seg->p1.x - seg->p0.x, vy = seg->p1.y - seg->p0.y;
  float len2 = vx * vx + vy * vy;
  auto dist = [&](float x, float y) { return std::sqrt((pt->x - x) * (pt->x - x) + (pt->y - y) * (pt->y - y)); };
  if (len2 > 0.0f) {
    float s = ((pt->x - seg->p0.x) * vx + (pt->y - seg->p0.y) * vy) / len2;
    if (s >= 0.0f && s <= 1.0f) return dist(seg->p0.x + s * vx, seg->p0.y + s * vy);
  }
  return std::min(dist(seg->p0.x, seg->p0.y), dist(seg->p1.x, seg->p1.y));
}

namespace {

g2dSeg edge_seg(const mshEdge& e) {
  const mshPt* a = table_point(e.nd0);
  const mshPt* b = table_point(e.nd1);
  g2dSeg s{{0, 0}, {0, 0}};
  if (a) s.p0 = {a->u, a->v};
  if (b) s.p1 = {b->u, b->v};
  return s;
}

}  // namespace

int mgmInRegion(const g2dPt* pt, float* dist_to_bdry) {
  int crossings = 0;
  bool first = true;
  float dmin = 0.0f;
  for (lstPos p = lstFIRST(rgn_bdry); p != lstEND(rgn_bdry); p = lstNEXT(rgn_bdry, p)) {
    lstPtr e;
    lstRETRIEVE(rgn_bdry, p, &e);
    g2dSeg s = edge_seg(*static_cast<mshEdge*>(e));
    crossings += mgmNumIntersect(pt, &s);
    float d = mgmDistToSeg(pt, &s);
    if (first || d < dmin) dmin = d;
    first = false;
  }
  *dist_to_bdry = dmin;
  return crossings % 2 == 1 ? 1 : 0;
}
