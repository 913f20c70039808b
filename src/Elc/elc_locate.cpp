// Point location in a result mesh: candidates by bounding box (crack
// elements, k-d tree or scan), the closest point in each, and the choice by
// distance and inside classification; a line fallback for shell models.
#include <cmath>
#include <vector>

#include "Elc/elc.h"
#include "Gbl/gbl_messages.h"
#include "Att/mrp_query.h"
#include "Geo/kdtree.h"
#include "Utl/utl_mem.h"

namespace {

int no_dispatcher(int, intptr_t, intptr_t) { return 0; }
int no_mates(elcElemInfo*, int*, elcElemInfo*, int*) { return 0; }

bool in_box(const elcElemInfo& e, GeoPoint p, float tol) {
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

// The nearest two-node line whose projection parameter lies in
// [-0.05, 1.05].
bool line_fallback(elcHandle* elc, GeoPoint q, elcElemInfo* fnd_elem, int* fnd_indx,
                   GeoPoint* clst, NatCoord* clstNat) {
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
    *fnd_elem = e;
    *fnd_indx = i;
    *clst = {static_cast<float>(proj[0]), static_cast<float>(proj[1]), static_cast<float>(proj[2])};
    *clstNat = {static_cast<float>(par), 0, 0};
  }
  return found;
}

}  // namespace

Elc_state_dispatcher elc_kalvcurr = no_dispatcher;
Elc_mate_elements elc_mate_elements = no_mates;

void elc_install_hooks(Elc_state_dispatcher kalvcurr, Elc_mate_elements mates) {
  elc_kalvcurr = kalvcurr ? kalvcurr : no_dispatcher;
  elc_mate_elements = mates ? mates : no_mates;
}

int elc_find_element(GeoPoint query_pt, elcHandle* elc, elcElemInfo* fnd_elem, int* fnd_indx,
                     GeoPoint* clst, NatCoord* clstNat, const float* toler, int crk_flag,
                     int search_flag) {
  if (!elc || !elc->elem_info || elc->num_elems <= 0) return 0;
  const float tol = *toler;
  std::vector<int> ids;

  if (crk_flag == 2 || crk_flag == 3 || crk_flag == 4) {
    for (int i = 0; i < elc->num_crk_elems && elc->crk_elems && elc->crk_elem_flags; ++i) {
      int pos = elc->crk_elems[i];
      if (elc->crk_elem_flags[i] != crk_flag || pos < 0 || pos >= elc->num_elems) continue;
      if (in_box(elc->elem_info[pos], query_pt, tol)) ids.push_back(elc->elem_info[pos].elem_num);
    }
  }
  if (ids.empty() && elc->kdtree_created == 1 && search_flag == 1) {
    int n = 0;
    KDTreeData* found = nullptr;
    kdtree_point_query(elc->kdtree, query_pt, &tol, &n, &found);
    for (int k = 0; k < n; ++k) ids.push_back(found[k].id);
    if (found) utl_free(found);
  }
  if (ids.empty())
    for (int i = 0; i < elc->num_elems; ++i)
      if (in_box(elc->elem_info[i], query_pt, tol)) ids.push_back(elc->elem_info[i].elem_num);

  std::vector<FndElem> cands;
  cands.reserve(ids.size());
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
    const ElementClass* cls = elc_class_of(elc->elem_info[idx].elem_type);
    FndElem f;
    int status = cls->point_in_element(elc, idx, query_pt, &f.clst, &f.clstNat);
    if (status <= 0) continue;
    float dx = f.clst.x - query_pt.x, dy = f.clst.y - query_pt.y, dz = f.clst.z - query_pt.z;
    f.dist = dx * dx + dy * dy + dz * dz;
    f.in_elem = status >= 3 ? status : cls->nat_coord_inside(f.clstNat.r, f.clstNat.s, f.clstNat.t);
    f.elem = elc->elem_info[idx];
    f.elem_idx = idx;
    cands.push_back(f);
  }

  if (!cands.empty()) {
    std::size_t best = 0;
    for (std::size_t k = 1; k < cands.size(); ++k) {
      if (!replaces(cands[k], cands[best])) continue;
      best = k;
      if (cands[k].in_elem == 4 && cands[k].dist == 0) break;
    }
    const FndElem& b = cands[best];
    *fnd_elem = b.elem;
    *fnd_indx = b.elem_idx;
    *clst = b.clst;
    *clstNat = b.clstNat;
    return 1;
  }
  if (elc_kalvcurr(TST_SHELL_TOPOLOGY, 0, 0) != 1) return 0;
  return line_fallback(elc, query_pt, fnd_elem, fnd_indx, clst, clstNat) ? 1 : 0;
}
