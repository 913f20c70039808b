// Point location in a result mesh: candidates by bounding box (crack
// elements, k-d tree or scan), the closest point in each, and the choice by
// distance and inside classification; a line fallback for shell models.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "Elc/elc.h"
#include "Gbl/gbl_messages.h"
#include "Att/mrp_query.h"
#include "Geo/kdtree.h"
#include "Utl/utl_clib.h"
#include "Utl/utl_mem.h"

namespace {

int no_dispatcher(int, intptr_t, intptr_t) { return 0; }
int no_mates(elcElemInfo*, int*, elcElemInfo*, int*) { return 0; }

// An array of the location index that every query reads at scattered
// places: from 2 MB on it lies on huge pages, so that a query reaching a
// fresh part of a large mesh does not wait for a page walk in each array.
template <class T>
using IndexArray = std::vector<T, UtlBlockAlloc<T, kUtlHugePage>>;

// Whether box e (anything with min and max corners) holds p within tol.
template <class Box>
bool in_box(const Box& e, GeoPoint p, float tol) {
  return p.x >= e.min.x - tol && p.x <= e.max.x + tol && p.y >= e.min.y - tol &&
         p.y <= e.max.y + tol && p.z >= e.min.z - tol && p.z <= e.max.z + tol;
}

// The position of element number id: slot id, slot id - 1, else a search.
bool elem_position(elcHandle* elc, int id, int* idx) {
  if (id >= 0 && id < elc->num_elems && elc->elem_info[id].elem_num == id) {
    *idx = id;
    return true;
  }
  if (id >= 1 && id - 1 < elc->num_elems && elc->elem_info[id - 1].elem_num == id) {
    *idx = id - 1;
    return true;
  }
  return mrpElemIndex(elc, id, idx) != 0;
}

// Whether candidate c replaces the current choice b.
bool replaces(const FndElem& c, const FndElem& b) {
  if (!(c.dist <= b.dist)) return false;
  switch (c.in_elem) {
    case 4:
    case 1:
      return true;
    case 2:
      return b.in_elem != 1 && b.in_elem != 4;
    case 3:
      return b.in_elem == 3;
    default:
      return false;
  }
}

// Bounds below the squared distance (as measured on the found closest
// point) from p to a three-node triangle or four-node quadrilateral. The
// closest-point search of these elements starts inside, takes steps of at
// most 0.15 in natural coordinates and stops at most one step outside the
// element (whose natural bounds carry a small tolerance), so its point is
// the mapping at natural coordinates within 0.16 of the element's. There
// the shape functions sum to 1 and their negative parts sum to at most
// 0.4 (0.39 at a triangle's corner, 0.18 at a quadrilateral's): along any
// unit direction u the point lies within 0.4 of the nodes' spread along u
// beyond their extent. Other elements get 0: no candidate of theirs is
// passed over.
constexpr double kReach = 0.4;

bool bounded_class(const ElementClass* cls, int num_nodes) {
  return (cls == &elem_class[2] || cls == &elem_class[3]) &&
         cls->point_in_element == ClosestPointOnElement && num_nodes == cls->num_nodes();
}

// The bound along the three axes together, from the element's node box
// (min, max) and node count.
double least_distance(const Elc3DVect& min, const Elc3DVect& max, int num_nodes,
                      const ElementClass* cls, GeoPoint p) {
  if (!bounded_class(cls, num_nodes)) return 0.0;
  const double lo[3] = {min.x, min.y, min.z}, hi[3] = {max.x, max.y, max.z};
  const double q[3] = {p.x, p.y, p.z};
  double size = 0.0;
  for (int k = 0; k < 3; ++k) {
    if (!(hi[k] >= lo[k])) return 0.0;
    size += std::fabs(lo[k]) + std::fabs(hi[k]) + std::fabs(q[k]);
  }
  const double slack = 1e-5 * size;
  double d2 = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double gap = std::max({lo[k] - q[k], q[k] - hi[k], 0.0}) - kReach * (hi[k] - lo[k]) - slack;
    if (gap > 0) d2 += gap * gap;
  }
  // Float rounding of the measured distance.
  return std::isfinite(d2) ? d2 * (1.0 - 1e-5) : 0.0;
}

// The bound along the in-plane normals of the element's sides and its
// normal, one by one; at least the axes' bound. It stops at the first
// direction that puts the element farther than limit. node(i) gives the
// coordinates of the element's node i (of n).
template <class NodeAt>
double least_distance_across(int n, NodeAt node, const ElementClass* cls, GeoPoint p, double axes,
                             double limit) {
  if (!bounded_class(cls, n)) return axes;
  double x[4][3];
  double size = 0.0;
  const double q[3] = {p.x, p.y, p.z};
  for (int i = 0; i < n; ++i) {
    const Elc3DVect& c = node(i);
    x[i][0] = c.x, x[i][1] = c.y, x[i][2] = c.z;
    for (int k = 0; k < 3; ++k) size += 2.0 * std::fabs(x[i][k]);
  }
  for (int k = 0; k < 3; ++k) size += std::fabs(q[k]);
  if (!std::isfinite(size)) return axes;
  const double slack = 1e-5 * size;
  double best = 0.0;
  constexpr double kRounding = 1.0 - 1e-5;  // float rounding of the measured distance
  auto cross = [](const double a[3], const double b[3], double c[3]) {
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
  };
  // Whether the bound along u puts the element beyond limit.
  auto along = [&](double u[3]) {
    const double len = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    if (!(len > 1e-30) || !std::isfinite(len)) return false;
    for (int k = 0; k < 3; ++k) u[k] /= len;
    double lo = 0.0, hi = 0.0;
    for (int i = 0; i < n; ++i) {
      const double a = u[0] * x[i][0] + u[1] * x[i][1] + u[2] * x[i][2];
      if (i == 0 || a < lo) lo = a;
      if (i == 0 || a > hi) hi = a;
    }
    const double at = u[0] * q[0] + u[1] * q[1] + u[2] * q[2];
    const double gap = std::max(lo - at, at - hi) - kReach * (hi - lo) - slack;
    if (gap > 0 && std::isfinite(gap)) best = std::max(best, gap * gap * kRounding);
    return best > limit;
  };
  // The normal: from the diagonals of a quadrilateral, two sides of a
  // triangle.
  const int a1 = n == 4 ? 2 : 1, b0 = n == 4 ? 1 : 0, b1 = n == 4 ? 3 : 2;
  const double d1[3] = {x[a1][0] - x[0][0], x[a1][1] - x[0][1], x[a1][2] - x[0][2]};
  const double d2[3] = {x[b1][0] - x[b0][0], x[b1][1] - x[b0][1], x[b1][2] - x[b0][2]};
  double nrm[3];
  cross(d1, d2, nrm);
  for (int i = 0; i < n; ++i) {
    const double* s0 = x[i];
    const double* s1 = x[(i + 1) % n];
    const double side[3] = {s1[0] - s0[0], s1[1] - s0[1], s1[2] - s0[2]};
    double u[3];
    cross(side, nrm, u);
    if (along(u)) return std::max(axes, best);
  }
  along(nrm);
  return std::max(axes, best);
}

// What point location reads of one element boxed in a k-d tree: its
// position (-1 when the box's id names no usable element), type, node
// count, box (the tree's box when there is no element) and whether its
// node coordinates were copied (surface elements measured by
// ClosestPointOnElement: slot k's from k * stride in the copy). Its class
// follows from the type. 32 bytes on a 32-byte boundary, two records a
// cache line: a leaf's four records take two lines, where records of 48
// bytes took three or four, and the array a third less (32 MB at 10^6
// elements). A usable element's type has a class (below ELC_NUM_TYPES) and
// its node count is its class's (at most ELC_MAX_ELEM_NODES), so both fit a
// byte.
struct alignas(32) LocRecord {
  int idx = -1;
  std::uint8_t elem_type = 0;
  std::uint8_t num_nodes = 0;
  bool copied = false;  // false: measured on the mesh itself
  Elc3DVect min{}, max{};
};
static_assert(sizeof(LocRecord) == 32, "two records per cache line");
static_assert(ELC_NUM_TYPES <= 256 && ELC_MAX_ELEM_NODES <= 255, "type and node count fit a byte");

// Where a k-d tree's point walk ends, found without walking it. The walk
// enters a child when the point lies in the child's bound, so it reaches a
// leaf exactly when the point lies in every bound on the way down: in the
// leaf's region, the intersection of those bounds (a closed box, exact in
// floats; a bound with a NaN is never entered, and neither is anything
// below it). The regions of the leaves, with their runs of box slots, are
// listed in depth-first order in every cell of a grid their region
// touches; a point reads the list of its one cell. The cell of a value is
// an increasing function of it, so a region holding the point touches the
// point's cell. Lists of a few leaves each, 32 bytes a leaf: a point's
// leaves are found in two or three cache lines however large the tree,
// where the walk reads a node a level, one after another. Each cell has
// the same number of places (a whole number of cache lines, enough for
// nearly every cell's list), so that where a point's list lies follows
// from its cell alone and is asked for at once, not after a read of where
// it starts. A shorter list ends with an end mark; a longer one keeps its
// first leaves in place and goes on, after a link in its last place, in
// the overflow past the cells' places, closed by an end mark. Not made
// (the walk is kept) for a tree that is a single leaf or whose regions
// would fill too many cells.
struct LeafRun {
  float lo[3], hi[3];  // the leaf's region
  int first, end;      // its box slots; first < 0 for a mark (below)
};
static_assert(sizeof(LeafRun) == 32, "two runs per cache line");

// Marks in a cell's list: its end, and a link whose end is where the list
// goes on.
constexpr int kRunsEnd = -1;
constexpr int kRunsGoOn = -2;

// The cell of a value along one axis of the grid: the cells cut the span
// from `least` into n equal parts; values below (and NaN) fall into the
// first, values above into the last.
struct GridAxis {
  float least = 0.0f;
  float scale = 1.0f;  // cells per unit, > 0 and finite
  int n = 1;

  int cell(float x) const {
    const float t = (x - least) * scale;
    if (!(t > 0.0f)) return 0;
    return t < static_cast<float>(n) ? std::min(static_cast<int>(t), n - 1) : n - 1;
  }
};

struct LeafGrid {
  bool made = false;
  GridAxis axis[3];
  int places = 0;  // per cell, from cell * places in runs (an even number)
  std::vector<LeafRun, UtlBlockAlloc<LeafRun, kUtlHugePage, 64>> runs;

  void build(const KDTreeEntry* root, const KDTreeData* boxes);

  int cell_of(GeoPoint p) const {
    return (axis[2].cell(p.z) * axis[1].n + axis[1].cell(p.y)) * axis[0].n + axis[0].cell(p.x);
  }

  // The box slots whose boxes hold p within tol, in the walk's order;
  // box(i) gives slot i's box (anything with min and max corners), and
  // taken(first, end) is told of each run of slots whose boxes are tested
  // before they are.
  template <class BoxAt, class Taken>
  void slots(GeoPoint p, float tol, BoxAt box, Taken taken, std::vector<int>* out) const {
    out->clear();
    const LeafRun* run = runs.data() + std::size_t(cell_of(p)) * std::size_t(places);
    const LeafRun* last = run + places;
    UtlPrefetchBytes(run, std::size_t(places) * sizeof(LeafRun));
    for (; run != last; ++run) {
      if (run->first < 0) {
        if (run->first == kRunsEnd) break;
        run = runs.data() + run->end;
        last = runs.data() + runs.size();
        if (run->first < 0) break;
      }
      if (!(run->lo[0] <= p.x && p.x <= run->hi[0] && run->lo[1] <= p.y && p.y <= run->hi[1] &&
            run->lo[2] <= p.z && p.z <= run->hi[2]))
        continue;
      taken(run->first, run->end);
      for (int i = run->first; i < run->end; ++i)
        if (in_box(box(i), p, tol)) out->push_back(i);
    }
  }
};

void LeafGrid::build(const KDTreeEntry* root, const KDTreeData* boxes) {
  made = false;
  places = 0;
  runs.clear();
  if (root == nullptr || root->lchild == nullptr || boxes == nullptr) return;
  // The leaves' regions in depth-first order, left before right.
  struct Step {
    const KDTreeEntry* entry;
    LeafRun region;
  };
  LeafRun everywhere{};
  for (int k = 0; k < 3; ++k) everywhere.lo[k] = -HUGE_VALF, everywhere.hi[k] = HUGE_VALF;
  std::vector<LeafRun> leaves;
  std::vector<Step> stack{{root, everywhere}};
  while (!stack.empty()) {
    const Step s = stack.back();
    stack.pop_back();
    if (s.entry->lchild == nullptr) {
      if (s.entry->num_pnts <= 0) continue;
      LeafRun r = s.region;
      r.first = static_cast<int>(s.entry->pnts - boxes);
      r.end = r.first + s.entry->num_pnts;
      leaves.push_back(r);
      continue;
    }
    if (s.entry->rchild == nullptr) return;
    for (const KDTreeEntry* child : {s.entry->rchild, s.entry->lchild}) {
      const GeoPoint& lo = child->leaf_bnd[0];
      const GeoPoint& hi = child->leaf_bnd[1];
      const float clo[3] = {lo.x, lo.y, lo.z}, chi[3] = {hi.x, hi.y, hi.z};
      Step next{child, s.region};
      bool empty = false;
      for (int k = 0; k < 3; ++k) {
        if (std::isnan(clo[k]) || std::isnan(chi[k])) empty = true;
        if (clo[k] > next.region.lo[k]) next.region.lo[k] = clo[k];
        if (chi[k] < next.region.hi[k]) next.region.hi[k] = chi[k];
        if (!(next.region.lo[k] <= next.region.hi[k])) empty = true;
      }
      if (!empty) stack.push_back(next);
    }
  }
  if (leaves.empty()) return;
  // Cells about as many as the leaves, cubes over the axes along which the
  // regions spread (a flat axis gets one cell).
  float least[3], most[3];
  for (int k = 0; k < 3; ++k) {
    least[k] = HUGE_VALF, most[k] = -HUGE_VALF;
    for (const LeafRun& r : leaves) {
      if (std::isfinite(r.lo[k])) least[k] = std::min(least[k], r.lo[k]);
      if (std::isfinite(r.hi[k])) most[k] = std::max(most[k], r.hi[k]);
    }
  }
  double span[3];
  bool spread[3];
  for (int k = 0; k < 3; ++k) {
    span[k] = least[k] < most[k] ? double(most[k]) - double(least[k]) : 0.0;
    spread[k] = span[k] > 0.0 && std::isfinite(span[k]);
  }
  const double wanted = static_cast<double>(leaves.size());
  double side = 0.0;
  for (int round = 0; round < 3; ++round) {
    double volume = 1.0;
    int dims = 0;
    for (int k = 0; k < 3; ++k)
      if (spread[k]) volume *= span[k], ++dims;
    if (dims == 0) break;
    side = std::pow(volume / wanted, 1.0 / dims);
    bool thin = false;
    for (int k = 0; k < 3; ++k)
      if (spread[k] && span[k] < side) spread[k] = false, thin = true;
    if (!thin) break;
  }
  long cells = 1;
  for (int k = 0; k < 3; ++k) {
    GridAxis& a = axis[k];
    a = GridAxis{};
    if (!spread[k] || !(side > 0.0)) continue;
    a.n = static_cast<int>(std::clamp(std::ceil(span[k] / side), 1.0, double(1 << 20)));
    a.least = least[k];
    a.scale = static_cast<float>(std::clamp(a.n / span[k], double(FLT_MIN), double(FLT_MAX)));
    cells *= a.n;
  }
  if (cells > 4 * static_cast<long>(leaves.size()) + 64) return;
  // Each leaf in every cell its region touches: counted, then placed.
  const std::size_t limit = 16 * leaves.size() + 4096;
  std::size_t total = 0;
  auto each_cell = [&](const LeafRun& r, auto fn) {
    const int c0[3] = {axis[0].cell(r.lo[0]), axis[1].cell(r.lo[1]), axis[2].cell(r.lo[2])};
    const int c1[3] = {axis[0].cell(r.hi[0]), axis[1].cell(r.hi[1]), axis[2].cell(r.hi[2])};
    for (int z = c0[2]; z <= c1[2]; ++z)
      for (int y = c0[1]; y <= c1[1]; ++y)
        for (int x = c0[0]; x <= c1[0]; ++x) fn((z * axis[1].n + y) * axis[0].n + x);
  };
  std::vector<int> count(static_cast<std::size_t>(cells), 0);
  for (const LeafRun& r : leaves) {
    long touched = 1;
    for (int k = 0; k < 3; ++k) touched *= axis[k].cell(r.hi[k]) - axis[k].cell(r.lo[k]) + 1;
    total += static_cast<std::size_t>(touched);
    if (total > limit) return;
    each_cell(r, [&](int c) { ++count[std::size_t(c)]; });
  }
  // Places for the lists of 19 cells in 20 at least, in whole cache lines
  // of two; the places of a cell whose list is longer keep its first
  // leaves and a link on.
  constexpr int kMostPlaces = 16;
  std::vector<long> cells_of_length(kMostPlaces + 1, 0);
  for (int n : count) ++cells_of_length[std::size_t(std::min(n, kMostPlaces))];
  long fitting = 0;
  for (int n = 0; n <= kMostPlaces; ++n) {
    fitting += cells_of_length[std::size_t(n)];
    if (20 * fitting >= 19 * cells) {
      places = std::max(2, n + (n & 1));
      break;
    }
  }
  // Where each list goes on past its cell's places (0: it does not), and
  // the overflow's size: the rest of the list and its end mark.
  std::size_t extra = 0;
  std::vector<std::size_t> more(static_cast<std::size_t>(cells), 0);
  const std::size_t in_place = std::size_t(cells) * std::size_t(places);
  for (std::size_t c = 0; c < count.size(); ++c) {
    if (count[c] <= places) continue;
    more[c] = in_place + extra;
    extra += std::size_t(count[c] - (places - 1)) + 1;
  }
  // Not made when the places would take far more than the lists.
  if (in_place + extra > 2 * limit || in_place + extra > std::size_t(INT32_MAX)) return;
  LeafRun end_mark{};
  for (int k = 0; k < 3; ++k) end_mark.lo[k] = HUGE_VALF, end_mark.hi[k] = -HUGE_VALF;
  end_mark.first = end_mark.end = kRunsEnd;
  runs.assign(in_place + extra, end_mark);
  // The next place of each cell's list.
  std::vector<std::size_t> fill(static_cast<std::size_t>(cells));
  for (std::size_t c = 0; c < fill.size(); ++c) fill[c] = c * std::size_t(places);
  for (const LeafRun& r : leaves)
    each_cell(r, [&](int cell) {
      const std::size_t c = std::size_t(cell);
      std::size_t& at = fill[c];
      if (count[c] > places && at == (c + 1) * std::size_t(places) - 1) {
        LeafRun link = end_mark;
        link.first = kRunsGoOn;
        link.end = static_cast<int>(more[c]);
        runs[at] = link;
        at = more[c];
      }
      runs[at++] = r;
    });
  made = true;
}

// The records of a mesh's k-d tree in the tree's box order, so that the
// candidates of one leaf (and of neighbouring leaves), their node
// coordinates and node positions lie together in memory. A copy of the
// mesh, made again when the tree differs (by address or by its root's
// serial number, which no other tree in the process shares: a mesh freed
// and made anew, even at the same addresses, comes with a new tree) or the
// mesh's arrays or counts differ. The element records (numbers, types,
// connectivity) and node coordinates are taken as fixed while the tree
// stands, as the element boxes in the tree are.
struct LocStore {
  const KDTreeEntry* tree = nullptr;
  int serial = -1;
  const elcElemInfo* info = nullptr;
  const elcNodeInfo* nodes = nullptr;
  int num_elems = 0;
  int num_nodes = 0;
  IndexArray<LocRecord> recs;
  // The copied node coordinates: stride entries a slot, slot k's from
  // k * stride, so that where a slot's coordinates lie is known with the
  // slot, before its record is read.
  IndexArray<Elc3DVect> coords;
  IndexArray<int> conn;  // node positions, beside coords
  int stride = 0;
  const KDTreeData* boxes = nullptr;  // the tree's box block
  bool boxes_in_recs = false;  // every record's box is its slot's box, to the bit
  LeafGrid grid;

  // The tree's box slots holding p within tol, in the walk's order. The
  // boxes are read from the records when they are the same (the records
  // are read next for the candidates). The copied coordinates of a leaf's
  // slots are asked for as its run is taken, so that they come in together
  // with the records its boxes are tested on rather than after them.
  void slots(GeoPoint p, float tol, std::vector<int>* out) const {
    auto taken = [&](int first, int end) { fetch_coords_ahead(first, end); };
    if (!grid.made)
      kdtree_point_query_slots(tree, p, &tol, out);
    else if (boxes_in_recs)
      grid.slots(
          p, tol, [&](int i) -> const LocRecord& { return recs[std::size_t(i)]; }, taken, out);
    else
      grid.slots(p, tol, [&](int i) -> const KDTreeData& { return boxes[i]; }, taken, out);
  }

  // Where slot k's copied coordinates (and node positions) start.
  std::size_t first_coord(int k) const { return std::size_t(k) * std::size_t(stride); }

  // A hint for the copied coordinates of slots first .. end (always
  // inlined: see fetch_entries_ahead).
  [[gnu::always_inline]] void fetch_coords_ahead(int first, int end) const {
    if (stride <= 0 || first < 0 || end <= first || first_coord(end) > coords.size())
      return;
    UtlPrefetchBytes(coords.data() + first_coord(first),
                     std::size_t(end - first) * stride * sizeof(coords[0]));
  }

  bool current(const elcHandle* elc) const {
    return tree != nullptr && tree == elc->kdtree && serial == elc->kdtree->leaf_id &&
           info == elc->elem_info && nodes == elc->node_info && num_elems == elc->num_elems &&
           num_nodes == elc->num_nodes;
  }

  void build(elcHandle* elc);
};

// The stores of the two meshes queried last (so that queries taking turns
// between two meshes do not remake them).
LocStore& loc_store(elcHandle* elc) {
  static LocStore stores[2];
  static int next = 0;
  for (LocStore& st : stores)
    if (st.current(elc)) return st;
  LocStore& st = stores[next];
  next = (next + 1) % 2;
  st.build(elc);
  return st;
}

void LocStore::build(elcHandle* elc) {
  tree = elc->kdtree;
  serial = tree->leaf_id;
  info = elc->elem_info;
  nodes = elc->node_info;
  num_elems = elc->num_elems;
  num_nodes = elc->num_nodes;
  recs.clear();
  coords.clear();
  conn.clear();
  int n = 0;
  kdtree_boxes(tree, &n, &boxes);
  grid.build(tree, boxes);
  recs.resize(static_cast<std::size_t>(n));
  boxes_in_recs = true;
  // Positions first (-1: no usable element), and the most nodes of an
  // element whose coordinates are copied: the copy's stride (slots of
  // fewer nodes, or none, leave the rest of theirs unused).
  std::vector<int> position(static_cast<std::size_t>(n), -1);
  stride = 0;
  for (int k = 0; k < n; ++k) {
    int idx = 0;
    if (!elem_position(elc, boxes[k].id, &idx) || !elc_elem_usable(elc, idx)) continue;
    position[std::size_t(k)] = idx;
    const elcElemInfo& e = elc->elem_info[idx];
    if (elc_class_of(e.elem_type)->point_in_element == ClosestPointOnElement && e.num_nodes <= 8)
      stride = std::max(stride, e.num_nodes);
  }
  coords.assign(std::size_t(n) * std::size_t(stride), Elc3DVect{});
  conn.assign(std::size_t(n) * std::size_t(stride), -1);
  for (int k = 0; k < n; ++k) {
    const int idx = position[std::size_t(k)];
    LocRecord& r = recs[static_cast<std::size_t>(k)];
    const KDTreeData& b = boxes[k];
    if (idx < 0) {
      r.min = {b.min.x, b.min.y, b.min.z};
      r.max = {b.max.x, b.max.y, b.max.z};
      continue;
    }
    const elcElemInfo& e = elc->elem_info[idx];
    r.idx = idx;
    r.elem_type = static_cast<std::uint8_t>(e.elem_type);
    r.num_nodes = static_cast<std::uint8_t>(e.num_nodes);
    const ElementClass* cls = elc_class_of(e.elem_type);
    r.min = e.min;
    r.max = e.max;
    const float rec_box[6] = {e.min.x, e.min.y, e.min.z, e.max.x, e.max.y, e.max.z};
    const float tree_box[6] = {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z};
    if (std::memcmp(rec_box, tree_box, sizeof rec_box) != 0) boxes_in_recs = false;
    if (cls->point_in_element != ClosestPointOnElement || e.num_nodes > 8) continue;
    r.copied = true;
    const std::size_t first = first_coord(k);
    for (int i = 0; i < e.num_nodes; ++i) {
      coords[first + std::size_t(i)] = elc->node_info[e.connectivity[i]].coords;
      conn[first + std::size_t(i)] = e.connectivity[i];
    }
  }
}

// A candidate element of point location, measured on demand.
struct Candidate {
  int idx = 0;
  const ElementClass* cls = nullptr;
  const Elc3DVect* coords = nullptr;  // copied node coordinates, or null
  const int* nodes = nullptr;         // copied node positions, beside coords
  int elem_type = 0;
  int num_nodes = 0;
  double least = 0.0;  // bound below its measured distance
  int state = 0;       // 0 not yet measured, 1 measured, -1 no closest point
  bool across = false;  // least includes the bound across the element
  FndElem f{};
};

// The bound across candidate c's element, read from the copy or the mesh.
double least_distance_across(const elcHandle* elc, const Candidate& c, GeoPoint p, double limit) {
  if (c.coords)
    return least_distance_across(
        c.num_nodes, [&](int i) -> const Elc3DVect& { return c.coords[i]; }, c.cls, p, c.least,
        limit);
  const elcElemInfo& e = elc->elem_info[c.idx];
  return least_distance_across(
      c.num_nodes, [&](int i) -> const Elc3DVect& { return elc->node_info[e.connectivity[i]].coords; },
      c.cls, p, c.least, limit);
}

bool measure(elcHandle* elc, GeoPoint q, Candidate* c) {
  if (c->state == 0) {
    FndElem& f = c->f;
    const int status =
        c->coords ? elc_closest_on_surface_nodes(c->elem_type, c->num_nodes, c->coords, q,
                                                 &f.clst, &f.clstNat)
                  : c->cls->point_in_element(elc, c->idx, q, &f.clst, &f.clstNat);
    if (status <= 0) {
      c->state = -1;
      return false;
    }
    float dx = f.clst.x - q.x, dy = f.clst.y - q.y, dz = f.clst.z - q.z;
    f.dist = dx * dx + dy * dy + dz * dz;
    f.in_elem =
        status >= 3 ? status : c->cls->nat_coord_inside(f.clstNat.r, f.clstNat.s, f.clstNat.t);
    f.elem_idx = c->idx;
    c->state = 1;
  }
  return c->state == 1;
}

// Whether c's records can be asked for: it has copied node positions and
// a place among the elements.
bool fetchable(const elcHandle* elc, const Candidate& c) {
  return c.nodes != nullptr && c.idx >= 0 && c.idx < elc->num_elems;
}

// Calls fn on the response entry of each of c's nodes.
template <class Fn>
[[gnu::always_inline]] inline void each_node_resp(const elcHandle* elc, const Candidate& c,
                                                  Fn fn) {
  if (!elc->node_resp) return;
  for (int i = 0; i < c.num_nodes; ++i)
    if (c.nodes[i] >= 0 && c.nodes[i] < elc->num_nodes) fn(elc->node_resp[c.nodes[i]]);
}

// What a caller reads of the element a location finds (its record, its
// connectivity, its nodes' and its own response entries and the values they
// point to) lies scattered over the mesh: asked for ahead, in steps (the
// entries while the likeliest candidate is measured, then what they point
// to while the others are, then the element values), it arrives meanwhile.
// Hints only: the answer does not depend on them. Candidates without
// copied node positions are left alone.
// When the caller gave the places of each element's values
// (elem_values), those are asked for instead of the entries; the record
// only when the caller reads it.
// The helpers that ask are always inlined: GCC's mod/ref analysis takes a
// function whose only effect is a prefetch for one without effect and
// drops the calls to it, and location then asks for nothing.
const float* const* given_values(const elcHandle* elc, int idx) {
  if (!elc->elem_values || elc->elem_value_stride <= 0 || idx < 0 || idx >= elc->num_elems)
    return nullptr;
  return elc->elem_values + static_cast<std::size_t>(idx) * std::size_t(elc->elem_value_stride);
}

[[gnu::always_inline]] inline void fetch_entries_ahead(const elcHandle* elc, const Candidate& c,
                                                       bool record_read) {
  if (!fetchable(elc, c)) return;
  if (record_read) __builtin_prefetch(&elc->elem_info[c.idx]);
  if (const float* const* given = given_values(elc, c.idx)) {
    __builtin_prefetch(given);
    return;
  }
  if (elc->elem_resp) __builtin_prefetch(&elc->elem_resp[c.idx]);
  each_node_resp(elc, c, [](const elcNodeResp& r) { __builtin_prefetch(&r); });
}

[[gnu::always_inline]] inline void fetch_values_ahead(const elcHandle* elc, const Candidate& c) {
  if (!fetchable(elc, c)) return;
  if (const float* const* given = given_values(elc, c.idx)) {
    if (given[0] && 2 * c.num_nodes <= elc->elem_value_stride)
      for (int i = 0; i < c.num_nodes; ++i) __builtin_prefetch(given[i]);
    return;
  }
  __builtin_prefetch(elc->elem_info[c.idx].connectivity);
  if (elc->elem_resp && elc->elem_resp[c.idx].resp_value)
    __builtin_prefetch(elc->elem_resp[c.idx].resp_value);
  each_node_resp(elc, c, [](const elcNodeResp& r) {
    if (r.resp_value) __builtin_prefetch(r.resp_value);
  });
}

// The last step for the element found (c): its element values, through the
// entry whose pointers were asked for above.
[[gnu::always_inline]] inline void fetch_elem_values_ahead(const elcHandle* elc,
                                                           const Candidate& c) {
  const int idx = c.idx;
  if (const float* const* given = given_values(elc, idx)) {
    const int n = c.num_nodes;
    if (given[0] && 2 * n <= elc->elem_value_stride)
      for (int i = n; i < 2 * n; ++i)
        if (given[i]) __builtin_prefetch(given[i]);
    return;
  }
  if (!elc->elem_resp || idx < 0 || idx >= elc->num_elems) return;
  const elcElemResp& r = elc->elem_resp[idx];
  if (!r.resp_value) return;
  for (int k = 0; k < r.num_nodes; ++k)
    if (r.resp_value[k]) __builtin_prefetch(r.resp_value[k]);
}

// The choice in list order: the first candidate with a closest point, then
// each later one that replaces the current choice; a later exact node hit
// ends it. The choice only ever moves to a candidate at most as far away,
// so one that cannot come that close is not measured.
const Candidate* choose_in_order(elcHandle* elc, GeoPoint q, std::vector<Candidate>* cands) {
  const Candidate* best = nullptr;
  for (Candidate& c : *cands) {
    if (best && !(c.least <= best->f.dist)) continue;
    if (!measure(elc, q, &c)) continue;
    if (!best) {
      best = &c;
      continue;
    }
    if (!replaces(c.f, best->f)) continue;
    best = &c;
    if (c.f.in_elem == 4 && c.f.dist == 0) break;
  }
  return best;
}

// The same choice, found by measuring the candidates nearest by their bounds
// first. Once the least distance m is known (every candidate not measured
// has a bound above it) and one candidate at m lies in its element (1 or
// 4), that one replaces whatever came before it, and after it only
// candidates at m inside their elements replace: the choice is the last
// such in list order. Exact node hits (a possible early end) and points
// that lie in no element are left to the choice in list order.
const Candidate* choose_nearest(elcHandle* elc, GeoPoint q, std::vector<Candidate>* cands,
                                std::vector<std::size_t>* order, bool record_read) {
  std::vector<std::size_t>& by_bound = *order;
  by_bound.resize(cands->size());
  for (std::size_t k = 0; k < by_bound.size(); ++k) by_bound[k] = k;
  std::stable_sort(by_bound.begin(), by_bound.end(), [&](std::size_t a, std::size_t b) {
    return (*cands)[a].least < (*cands)[b].least;
  });
  bool found = false;
  float m = 0.0f;
  // The candidate nearest by its bound is most often the one chosen.
  const Candidate* likeliest = by_bound.empty() ? nullptr : &(*cands)[by_bound[0]];
  if (likeliest) fetch_entries_ahead(elc, *likeliest, record_read);
  for (std::size_t k : by_bound) {
    Candidate& c = (*cands)[k];
    if (found && !(c.least <= m)) break;
    // A candidate within the axes' bound may still lie surely farther
    // across the element; the sorted order is kept, only its measuring is
    // spared.
    if (found && c.state == 0 && !c.across) {
      c.least = least_distance_across(elc, c, q, m);
      c.across = true;
      if (!(c.least <= m)) continue;
    }
    if (!measure(elc, q, &c)) continue;
    if (&c == likeliest) fetch_values_ahead(elc, c);
    // A distance that is not a number sticks where it is chosen first.
    if (std::isnan(c.f.dist)) return choose_in_order(elc, q, cands);
    if (!found || c.f.dist < m) m = c.f.dist;
    found = true;
  }
  if (!found) return nullptr;
  const Candidate* last_inside = nullptr;
  for (Candidate& c : *cands) {
    if (c.state != 1 || !(c.f.dist == m)) continue;
    if (c.f.in_elem == 4 && c.f.dist == 0) return choose_in_order(elc, q, cands);
    if (c.f.in_elem == 1 || c.f.in_elem == 4) last_inside = &c;
  }
  return last_inside ? last_inside : choose_in_order(elc, q, cands);
}

// The nearest two-node line whose projection parameter lies in
// [-0.05, 1.05].
bool line_fallback(elcHandle* elc, GeoPoint q, ElcFound* out) {
  bool found = false;
  double best = 0;
  for (int i = 0; i < elc->num_elems; ++i) {
    const elcElemInfo& e = elc->elem_info[i];
    if (e.elem_type != 1 || !elc_elem_usable(elc, i)) continue;
    int a = e.connectivity[0], b = e.connectivity[1];
    if (a == b) continue;
    const Elc3DVect& p0 = elc->node_info[a].coords;
    const Elc3DVect& p1 = elc->node_info[b].coords;
    double d[3] = {double(p1.x) - p0.x, double(p1.y) - p0.y, double(p1.z) - p0.z};
    double len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (!(len2 > 0)) continue;
    double w[3] = {double(q.x) - p0.x, double(q.y) - p0.y, double(q.z) - p0.z};
    double par = (w[0] * d[0] + w[1] * d[1] + w[2] * d[2]) / len2;
    if (par < -0.05 || par > 1.05) continue;
    double proj[3] = {p0.x + par * d[0], p0.y + par * d[1], p0.z + par * d[2]};
    double dist = std::sqrt((q.x - proj[0]) * (q.x - proj[0]) + (q.y - proj[1]) * (q.y - proj[1]) +
                            (q.z - proj[2]) * (q.z - proj[2]));
    if (found && !(dist < best)) continue;
    found = true;
    best = dist;
    out->idx = i;
    out->elem_type = e.elem_type;
    out->num_nodes = e.num_nodes;
    out->clst = {static_cast<float>(proj[0]), static_cast<float>(proj[1]),
                 static_cast<float>(proj[2])};
    out->nat = {static_cast<float>(par), 0, 0};
  }
  return found;
}

// The working lists of one point location, kept between queries so that a
// query allocates nothing once they have grown. A location started while
// another is under way (from a hook) uses lists of its own.
struct LocScratch {
  std::vector<int> ids;
  std::vector<int> slots;
  std::vector<int> near;
  std::vector<Candidate> cands;
  std::vector<std::size_t> by_bound;
  bool busy = false;
};

class LocScratchLease {
 public:
  LocScratchLease() {
    static LocScratch shared;
    s_ = shared.busy ? &own_ : &shared;
    s_->busy = true;
    s_->ids.clear();
    s_->slots.clear();
    s_->near.clear();
    s_->cands.clear();
    s_->by_bound.clear();
  }
  ~LocScratchLease() { s_->busy = false; }
  LocScratchLease(const LocScratchLease&) = delete;
  LocScratchLease& operator=(const LocScratchLease&) = delete;
  LocScratch& operator*() const { return *s_; }

 private:
  LocScratch own_;
  LocScratch* s_;
};

// The crack elements' boxes on a grid of cells, each element listed in
// every cell its box touches (an element spanning too many cells is listed
// once, among those tried on every query). Flags are read at each query;
// the index keeps a copy of the element list it was made from and is made
// again when that changes. Element boxes are taken as fixed while a record
// is queried.
struct CrkIndex {
  std::vector<int> elems;
  const elcElemInfo* info = nullptr;
  int num_elems = 0;
  float cell = 1.0f;
  std::unordered_map<std::uint64_t, std::vector<int>> cells;
  std::vector<int> always;

  static constexpr long kMaxCellsPerElem = 512;

  long cell_of(float v) const { return static_cast<long>(std::floor(v / cell)); }
  static std::uint64_t key(long i, long j, long k) {
    return (static_cast<std::uint64_t>(i & 0x1fffff) << 42) |
           (static_cast<std::uint64_t>(j & 0x1fffff) << 21) | static_cast<std::uint64_t>(k & 0x1fffff);
  }

  bool current(const elcHandle* elc) const {
    const std::size_t n = static_cast<std::size_t>(elc->num_crk_elems);
    return info == elc->elem_info && num_elems == elc->num_elems && elems.size() == n &&
           std::equal(elems.begin(), elems.end(), elc->crk_elems);
  }

  void build(const elcHandle* elc) {
    const int n = elc->num_crk_elems;
    elems.assign(elc->crk_elems, elc->crk_elems + n);
    info = elc->elem_info;
    num_elems = elc->num_elems;
    cells.clear();
    always.clear();
    // Cells of the crack elements' mean box extent.
    double sum = 0;
    int counted = 0;
    for (int i = 0; i < n; ++i) {
      const int pos = elems[i];
      if (pos < 0 || pos >= num_elems) continue;
      const elcElemInfo& e = info[pos];
      const float ext = std::max({e.max.x - e.min.x, e.max.y - e.min.y, e.max.z - e.min.z});
      if (std::isfinite(ext) && ext > 0) {
        sum += ext;
        ++counted;
      }
    }
    cell = counted > 0 ? static_cast<float>(sum / counted) : 1.0f;
    if (!(cell > 0) || !std::isfinite(cell)) cell = 1.0f;
    for (int i = 0; i < n; ++i) {
      const int pos = elems[i];
      if (pos < 0 || pos >= num_elems) continue;
      const elcElemInfo& e = info[pos];
      const bool finite = std::isfinite(e.min.x) && std::isfinite(e.min.y) && std::isfinite(e.min.z) &&
                          std::isfinite(e.max.x) && std::isfinite(e.max.y) && std::isfinite(e.max.z);
      if (!finite) {
        always.push_back(i);
        continue;
      }
      const long i0 = cell_of(e.min.x), i1 = cell_of(e.max.x), j0 = cell_of(e.min.y),
                 j1 = cell_of(e.max.y), k0 = cell_of(e.min.z), k1 = cell_of(e.max.z);
      if ((i1 - i0 + 1) * (j1 - j0 + 1) * (k1 - k0 + 1) > kMaxCellsPerElem) {
        always.push_back(i);
        continue;
      }
      for (long a = i0; a <= i1; ++a)
        for (long b = j0; b <= j1; ++b)
          for (long c = k0; c <= k1; ++c) cells[key(a, b, c)].push_back(i);
    }
  }

  // The entries whose boxes may lie within tol of p, in list order; false
  // when the query box spans so many cells that a scan is cheaper.
  bool near(GeoPoint p, float tol, std::vector<int>* out) const {
    out->clear();
    const float pad = tol + 1e-5f * (std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z) + tol + cell);
    if (!std::isfinite(pad) || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      return false;
    const long i0 = cell_of(p.x - pad), i1 = cell_of(p.x + pad), j0 = cell_of(p.y - pad),
               j1 = cell_of(p.y + pad), k0 = cell_of(p.z - pad), k1 = cell_of(p.z + pad);
    if ((i1 - i0 + 1) * (j1 - j0 + 1) * (k1 - k0 + 1) > static_cast<long>(elems.size()) + 27)
      return false;
    for (long a = i0; a <= i1; ++a)
      for (long b = j0; b <= j1; ++b)
        for (long c = k0; c <= k1; ++c) {
          auto it = cells.find(key(a, b, c));
          if (it != cells.end()) out->insert(out->end(), it->second.begin(), it->second.end());
        }
    out->insert(out->end(), always.begin(), always.end());
    std::sort(out->begin(), out->end());
    out->erase(std::unique(out->begin(), out->end()), out->end());
    return true;
  }
};

void free_crk_index(void* index) { delete static_cast<CrkIndex*>(index); }

// The crack elements of this flag whose boxes lie within tol of p, by
// element number, in the order of the record's crack list.
void crack_candidates(elcHandle* elc, GeoPoint p, float tol, int crk_flag, std::vector<int>* ids,
                      std::vector<int>* near_scratch) {
  if (elc->num_crk_elems <= 0 || !elc->crk_elems || !elc->crk_elem_flags) return;
  auto try_entry = [&](int i) {
    const int pos = elc->crk_elems[i];
    if (elc->crk_elem_flags[i] != crk_flag || pos < 0 || pos >= elc->num_elems) return;
    if (in_box(elc->elem_info[pos], p, tol)) ids->push_back(elc->elem_info[pos].elem_num);
  };
  auto* index = static_cast<CrkIndex*>(elc->crk_index);
  if (index && elc->crk_index_free != free_crk_index) index = nullptr;
  if (!index) {
    if (elc->crk_index && elc->crk_index_free) elc->crk_index_free(elc->crk_index);
    index = new CrkIndex;
    elc->crk_index = index;
    elc->crk_index_free = free_crk_index;
    index->build(elc);
  } else if (!index->current(elc)) {
    index->build(elc);
  }
  std::vector<int>& near = *near_scratch;
  if (index->near(p, tol, &near)) {
    for (int i : near) try_entry(i);
  } else {
    for (int i = 0; i < elc->num_crk_elems; ++i) try_entry(i);
  }
}

}  // namespace

Elc_state_dispatcher elc_kalvcurr = no_dispatcher;
Elc_mate_elements elc_mate_elements = no_mates;

void elc_install_hooks(Elc_state_dispatcher kalvcurr, Elc_mate_elements mates) {
  elc_kalvcurr = kalvcurr ? kalvcurr : no_dispatcher;
  elc_mate_elements = mates ? mates : no_mates;
}

void elc_tree_slots(elcHandle* elc, GeoPoint p, float tol, std::vector<int>* slots) {
  slots->clear();
  if (elc == nullptr || elc->kdtree == nullptr || elc->elem_info == nullptr) return;
  loc_store(elc).slots(p, tol, slots);
}

namespace {

// Point location (see elc_locate_point); record_read: the caller goes on
// to read the found element's record.
int locate(GeoPoint query_pt, elcHandle* elc, const float* toler, int crk_flag, int search_flag,
           bool record_read, ElcFound* found) {
  if (!elc || !elc->elem_info || elc->num_elems <= 0) return 0;
  const float tol = *toler;
  LocScratchLease lease;
  LocScratch& scratch = *lease;
  std::vector<int>& ids = scratch.ids;

  if (crk_flag == 2 || crk_flag == 3 || crk_flag == 4)
    crack_candidates(elc, query_pt, tol, crk_flag, &ids, &scratch.near);
  std::vector<Candidate>& cands = scratch.cands;
  // Whether the tree gave boxes read from the mesh's copy (the candidates
  // are then in cands, in the tree's order).
  bool tree_boxes = false;
  if (ids.empty() && elc->kdtree_created == 1 && search_flag == 1) {
    if (crk_flag != 2 && elc->kdtree) {
      const LocStore& st = loc_store(elc);
      std::vector<int>& slots = scratch.slots;
      st.slots(query_pt, tol, &slots);
      tree_boxes = !slots.empty();
      cands.reserve(slots.size());
      for (int k : slots) {
        const LocRecord& r = st.recs[static_cast<std::size_t>(k)];
        if (r.idx < 0) continue;
        Candidate c;
        c.idx = r.idx;
        c.cls = &elem_class[r.elem_type];  // a usable element's type has a class
        c.elem_type = r.elem_type;
        c.num_nodes = r.num_nodes;
        if (r.copied) {
          const std::size_t first = st.first_coord(k);
          c.coords = &st.coords[first];
          c.nodes = &st.conn[first];
        }
        c.least = least_distance(r.min, r.max, c.num_nodes, c.cls, query_pt);
        cands.push_back(c);
      }
    } else {
      int n = 0;
      KDTreeData* found = nullptr;
      kdtree_point_query(elc->kdtree, query_pt, &tol, &n, &found);
      for (int k = 0; k < n; ++k) ids.push_back(found[k].id);
      if (found) utl_free(found);
    }
  }
  // No box from the crack list or the tree: every element's box is tried.
  if (ids.empty() && !tree_boxes)
    for (int i = 0; i < elc->num_elems; ++i)
      if (in_box(elc->elem_info[i], query_pt, tol)) ids.push_back(elc->elem_info[i].elem_num);

  cands.reserve(cands.size() + ids.size());
  for (int id : ids) {
    int idx;
    if (!elem_position(elc, id, &idx)) continue;
    if (!elc_elem_usable(elc, idx)) continue;
    if (crk_flag == 2) {
      elcElemInfo side1 = elc->elem_info[idx], side2 = side1;
      int idx1 = idx, idx2 = idx;
      if (!elc_mate_elements(&side1, &idx1, &side2, &idx2)) continue;
      if (!elc_elem_usable(elc, idx1)) continue;
      idx = idx1;
    }
    const elcElemInfo& e = elc->elem_info[idx];
    Candidate c;
    c.idx = idx;
    c.cls = elc_class_of(e.elem_type);
    c.elem_type = e.elem_type;
    c.num_nodes = e.num_nodes;
    c.least = least_distance(e.min, e.max, e.num_nodes, c.cls, query_pt);
    cands.push_back(c);
  }

  const Candidate* best = choose_nearest(elc, query_pt, &cands, &scratch.by_bound, record_read);
  if (best) {
    fetch_elem_values_ahead(elc, *best);
    found->idx = best->idx;
    found->elem_type = best->elem_type;
    found->num_nodes = best->num_nodes;
    found->clst = best->f.clst;
    found->nat = best->f.clstNat;
    return 1;
  }
  if (elc_kalvcurr(TST_SHELL_TOPOLOGY, 0, 0) != 1) return 0;
  return line_fallback(elc, query_pt, found) ? 1 : 0;
}

}  // namespace

int elc_locate_point(GeoPoint query_pt, elcHandle* elc, const float* toler, int crk_flag,
                     int search_flag, ElcFound* found) {
  return locate(query_pt, elc, toler, crk_flag, search_flag, false, found);
}

int elc_find_element(GeoPoint query_pt, elcHandle* elc, elcElemInfo* fnd_elem, int* fnd_indx,
                     GeoPoint* clst, NatCoord* clstNat, const float* toler, int crk_flag,
                     int search_flag) {
  ElcFound found{};
  if (!locate(query_pt, elc, toler, crk_flag, search_flag, true, &found)) return 0;
  *fnd_elem = elc->elem_info[found.idx];
  *fnd_indx = found.idx;
  *clst = found.clst;
  *clstNat = found.nat;
  return 1;
}
