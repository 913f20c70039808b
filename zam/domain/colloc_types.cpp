#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <vector>

#include "algebra.h"
#include "domain.h"
#include "errors.h"
#include "f_format.h"
#include "field_dofs.h"
#include "tol.h"

namespace {

FieldInt1& fi = field_int1;
FieldInt2& f2 = field_int2;
FieldReal& fr = field_real;

int point_count(int element) {
  return std::clamp(fi.element_colloc_count[element - 1], 0, MAX_COLLOC);
}

// The sector master of the node's use on the element, or -1.
int master_on(int node, int element) {
  if (element <= 0 || !node_in_use(node)) return -1;
  for (int u = fi.node_first_use[node - 1]; u <= fi.node_last_use[node - 1]; ++u)
    if (fi.use_element[u - 1] == element) return f2.use_sector_master[u - 1];
  return -1;
}

// Gives `type` to every point placed at the node on the elements of the
// node's uses in the sector of `master`; true when `element` is among them.
bool type_sector(int node, int master, int type, int element) {
  bool on_element = false;
  for (int u = fi.node_first_use[node - 1]; u <= fi.node_last_use[node - 1]; ++u) {
    if (f2.use_sector_master[u - 1] != master) continue;
    const int e = fi.use_element[u - 1];
    for (int s = 0; s < point_count(e); ++s)
      if (f2.colloc_node[e - 1][s] == node) f2.colloc_type[e - 1][s] = type;
    if (e == element) on_element = true;
  }
  return on_element;
}

// The collocation points by the cells of a grid twice as wide as the
// geometric tolerance: a point the same as another (cd_same_point, each
// coordinate within the tolerance) lies in that one's cell or in a
// neighbouring one, rounding included. Points with a coordinate that is not
// finite are the same as none; points too far out for the grid are kept
// aside and tried against every point.
class PointCells {
 public:
  struct Point {
    int element, slot;
  };
  void build() {
    h_ = geometric_tol > 0.0 ? 2.0 * geometric_tol : 0.0;
    for (int e = 1; e <= fi.n_elements; ++e)
      for (int s = 0; s < point_count(e); ++s) {
        Cell c;
        const double* xyz = fr.colloc_xyz[e - 1][s];
        if (!finite(xyz)) continue;
        if (cell_of(xyz, c))
          cells_[c].push_back({e, s});
        else
          far_.push_back({e, s});
      }
  }
  // The points of other elements of the element's region that are the same
  // as xyz, in element and slot order.
  template <class F>
  void same_points(int element, const double* xyz, F f) const {
    if (!finite(xyz)) return;
    const int region = region_el(element);
    auto consider = [&](const Point& p) {
      if (p.element != element && region_el(p.element) == region &&
          cd_same_point(xyz, fr.colloc_xyz[p.element - 1][p.slot]))
        found_.push_back(p);
    };
    found_.clear();
    Cell c;
    if (!cell_of(xyz, c)) {
      for (const auto& [cell, points] : cells_)
        for (const Point& p : points) consider(p);
    } else {
      for (long long dx = -1; dx <= 1; ++dx)
        for (long long dy = -1; dy <= 1; ++dy)
          for (long long dz = -1; dz <= 1; ++dz) {
            auto it = cells_.find(Cell{c.x + dx, c.y + dy, c.z + dz});
            if (it == cells_.end()) continue;
            for (const Point& p : it->second) consider(p);
          }
    }
    for (const Point& p : far_) consider(p);
    std::sort(found_.begin(), found_.end(), [](const Point& a, const Point& b) {
      return a.element != b.element ? a.element < b.element : a.slot < b.slot;
    });
    for (const Point& p : found_) f(p);
  }

 private:
  struct Cell {
    long long x, y, z;
    bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
  };
  struct CellHash {
    size_t operator()(const Cell& c) const {
      return std::hash<long long>()(c.x * 73856093LL ^ c.y * 19349663LL ^ c.z * 83492791LL);
    }
  };
  static bool finite(const double* xyz) {
    return std::isfinite(xyz[0]) && std::isfinite(xyz[1]) && std::isfinite(xyz[2]);
  }
  bool cell_of(const double* xyz, Cell& c) const {
    if (!(h_ > 0.0)) return false;
    double q[3];
    for (int k = 0; k < 3; ++k) {
      q[k] = std::floor(xyz[k] / h_);
      if (!(std::fabs(q[k]) < 1e15)) return false;
    }
    c = Cell{static_cast<long long>(q[0]), static_cast<long long>(q[1]),
             static_cast<long long>(q[2])};
    return true;
  }
  double h_ = 0.0;
  std::unordered_map<Cell, std::vector<Point>, CellHash> cells_;
  std::vector<Point> far_;
  mutable std::vector<Point> found_;
};

}  // namespace

void cd_select_up_collocation() { cd_set_collocation_types(0, 1); }

void cd_count_dup_colloc(int from, int to, int element, const double* xyz, int& count,
                         double* direction) {
  count = 0;
  const int region = region_el(element);
  for (int e = std::max(from, 1); e <= to; ++e) {
    if (region_el(e) != region) continue;
    for (int s = 0; s < point_count(e); ++s)
      if (cd_same_point(xyz, fr.colloc_xyz[e - 1][s])) {
        ++count;
        v3_copy(fr.colloc_direction[e - 1][s], direction);
      }
  }
}

void assign_type(int, int element, int node, int mate_node, int first_type, int second_type,
                 int& type_out) {
  if (!node_in_use(node)) return;
  const int mate_element = f2.element_mate[element - 1];
  const int own = master_on(node, element);
  const int other = master_on(node, mate_element);
  if (own > 0 && type_sector(node, own, first_type, element)) type_out = first_type;
  if (other > 0) type_sector(node, other, second_type, 0);
  if (mate_node > 0 && node_in_use(mate_node)) {
    const int own2 = master_on(mate_node, mate_element);
    if (own2 > 0) type_sector(mate_node, own2, second_type, 0);
  }
}

void cd_set_collocation_types(int first_type, int second_type) {
  for (int e = 1; e <= fi.n_elements; ++e)
    if (fi.element_active[e - 1] > 0)
      for (int s = 0; s < point_count(e); ++s) f2.colloc_type[e - 1][s] = -1;

  int total = 0, discrete = 0, largest = 0, first_count = 0, second_count = 0;
  PointCells cells;
  cells.build();
  for (int e = 1; e <= fi.n_elements; ++e) {
    if (fi.element_active[e - 1] <= 0) continue;
    for (int s = 1; s <= point_count(e); ++s) {
      ++total;
      int& type = f2.colloc_type[e - 1][s - 1];
      const double* xyz = fr.colloc_xyz[e - 1][s - 1];
      const double* direction = fr.colloc_direction[e - 1][s - 1];
      const int node = f2.colloc_node[e - 1][s - 1];
      const int mate = cd_node_face_mate(node, e);
      int before = 0, after = 0;
      double d_before[3] = {}, d_after[3] = {};
      // the points of the elements before and after e that are the same,
      // each count's direction that of its last point
      cells.same_points(e, xyz, [&](const PointCells::Point& p) {
        const bool earlier = p.element < e;
        ++(earlier ? before : after);
        v3_copy(fr.colloc_direction[p.element - 1][p.slot], earlier ? d_before : d_after);
      });
      if (before == 0) ++discrete;
      const int h = before + after;
      largest = std::max(largest, h);
      if (h == 0) {
        type = first_type;
        ++first_count;
      } else if (h == 1 && first_type != second_type) {
        if (type == -1) {
          int t = first_type;
          assign_type(s, e, node, mate, first_type, second_type, t);
          type = t;
        }
        if (type == first_type) ++first_count;
        if (type == second_type) ++second_count;
        double dot = 0.0;
        v3_dot(before == 1 ? d_before : d_after, direction, dot);
        if (dot >= 0.0) mark_error_i(" Parallel collocations on orientation error on element ", e);
      } else if (h == 1) {
        type = first_type;
        ++first_count;
      } else {
        mark_error_i(" Too many duplicate collocs on element ", e);
        type = first_type;
        ++first_count;
      }
    }
  }
  (ListLine() << total << " Collocations at " << discrete << " discrete points ").print();
  (ListLine() << " Max collocations at a single point = " << largest + 1).print();
  out_line(" Collocations by type: ");
  out_line("   Type " + fmt_i(first_type, 4) + "   collocations " + fmt_i(first_count, 4));
  out_line("   Type " + fmt_i(second_type, 4) + "   collocations " + fmt_i(second_count, 4));
}
