#include <algorithm>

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
      cd_count_dup_colloc(1, e - 1, e, xyz, before, d_before);
      cd_count_dup_colloc(e + 1, fi.n_elements, e, xyz, after, d_after);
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
