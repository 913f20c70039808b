// Edge chains: continuity and closure, face edges through crack mates,
// edges of one region, the patch kind and the point next to a chain vertex.
#include <algorithm>
#include <vector>

#include "Err/err.h"
#include "Red/red_chain.h"
#include "Red/red_ops.h"
#include "Red/red_upkeep.h"

namespace {

void raise(const char* mnemonic) { err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM); }

// For an edge that starts and ends at v the answer is v itself, so a chain of one closed edge is
// complete without a step.
Vertex* other_end(Edge* e, Vertex* v) {
  Vertex *a, *b;
  red_g_ve(e, &a, &b);
  return a == v ? b : a;
}

bool any_mate(int n, Edge** e_list) {
  for (int i = 0; i < n; ++i)
    if (red_edge_crack_mate(e_list[i]) != nullptr) return true;
  return false;
}

// Gives 0 so that callers can return it directly. It stays quiet when a mate exists because
// red_chk_face_edges may still close the loop with the mates.
int broken(int n, Edge** e_list) {
  if (!any_mate(n, e_list)) raise("DISCONT_CRKE_CHAIN");
  return 0;
}

Region* fu_region(Faceuse* fu) { return fu->fus_ptr->sr_ptr; }

// Whether e lies in region r (a wire edge through its shell, another edge
// through the face-use of one of its uses).
bool in_region(Edge* e, Region* r) {
  Edgeuse* eu0 = e->eeu_ptr;
  if (eu0->upptr == SHELL) return eu0->up.eus_ptr->sr_ptr == r;
  Edgeuse* first = nullptr;
  red_g_eue(e, FIRST, &first);
  for (Edgeuse* eu = first; eu != nullptr;) {
    if (eu->upptr == LOOPUSE && fu_region(eu->up.eulu_ptr->lufu_ptr) == r) return true;
    red_g_eue(e, NEXT, &eu);
    if (eu == first) break;
  }
  return false;
}

}  // namespace

// Notes up to two edges per vertex, tells open from closed by counting vertices, then walks the
// edges into order. An edge closed on itself fills both slots of its vertex. The list needs at
// least one edge.
int red_chk_continchain(int n, Edge** e_list, Vertex** v_begin, Vertex** v_end) {
  std::vector<ChainVert> table;
  table.reserve(static_cast<size_t>(2 * n));
  for (int i = 0; i < n; ++i) {
    Vertex* ends[2];
    red_g_ve(e_list[i], &ends[0], &ends[1]);
    for (Vertex* v : ends) {
      auto it = std::find_if(table.begin(), table.end(), [&](const ChainVert& c) { return c.v == v; });
      if (it == table.end()) {
        table.push_back({v, e_list[i], nullptr});
      } else if (it->e1 != nullptr) {
        raise("CROSS_CRKE_CHAIN");
        return 0;
      } else {
        it->e1 = e_list[i];
      }
    }
  }
  const int m = static_cast<int>(table.size());
  // With at most two edges at a vertex, vertices minus edges is the number of open pieces; closed
  // loops add nothing. AB, BC, DE have 5 vertices and 3 edges, hence two pieces.
  if (m > n + 1) return broken(n, e_list);
  int result;
  Vertex *begin = nullptr, *end = nullptr;
  std::vector<Edge*> order;
  order.reserve(static_cast<size_t>(n));
  if (m == n + 1) {
    result = 1;
    // The table keeps the order of first sight, so the chain begins at the free end met first in
    // the caller's list.
    for (const ChainVert& c : table) {
      if (c.e1 != nullptr) continue;
      if (begin == nullptr) {
        begin = c.v;
        order.push_back(c.e0);
      } else {
        end = c.v;
        break;
      }
    }
  } else {
    result = -1;
    Vertex* b;
    red_g_ve(e_list[0], &begin, &b);
    end = begin;
    order.push_back(e_list[0]);
  }
  // Along the chain from the begin vertex.
  Edge* cur = order[0];
  Vertex* v = other_end(cur, begin);
  // For AB, BC, CA the begin and end are both A: the walk starts at B, adds BC and CA, and stops
  // back at A with three edges. Two separate triangles would stop here with three of six.
  while (v != end && static_cast<int>(order.size()) < n) {
    auto it = std::find_if(table.begin(), table.end(), [&](const ChainVert& c) { return c.v == v; });
    Edge* next = it->e0 == cur ? it->e1 : it->e0;
    if (next == nullptr) break;
    order.push_back(next);
    cur = next;
    v = other_end(cur, v);
  }
  // A walk that misses edges leaves pieces (loops apart from the chain).
  if (static_cast<int>(order.size()) < n || v != end) return broken(n, e_list);
  // The caller's list is written only now. After a failure it still has its old order, which the
  // second try in red_chk_face_edges builds on.
  std::copy(order.begin(), order.end(), e_list);
  *v_begin = begin;
  *v_end = end;
  return result;
}

// Works on a copy, so edge_data stays as given unless a loop is found. Mates are tried only when
// the chain is broken or crossed; an open chain is refused at once.
int red_chk_face_edges(int n, EdgeData* edge_data, Vertex** v_begin, Vertex** v_end) {
  std::vector<Edge*> work(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) work[i] = edge_data[i].edge;
  int r = red_chk_continchain(n, work.data(), v_begin, v_end);
  if (r == 0) {
    bool replaced = false;
    for (Edge*& e : work)
      if (Edge* mate = red_edge_crack_mate(e)) {
        e = mate;
        replaced = true;
      }
    if (replaced) r = red_chk_continchain(n, work.data(), v_begin, v_end);
  }
  if (r != -1) return 0;
  // The loop may run against the order of picking. Picks e0, e1, e2, e3 walked as e0, e3, e2, e1
  // are stored backwards as e1, e2, e3, e0, which still starts and ends at v_begin. One edge has
  // no second to compare.
  bool in_order = n == 1 || (work[0] == edge_data[0].edge && work[1] == edge_data[1].edge);
  for (int i = 0; i < n; ++i) edge_data[in_order ? i : n - 1 - i].edge = work[i];
  return 1;
}

// *region is read first, so the caller must set it, to null for a search. It is left alone on
// failure.
int red_chk_reg_edges(int n, EdgeData* edge_data, Region** region) {
  if (n <= 0) return 0;
  if (*region != nullptr) {
    for (int i = 0; i < n; ++i)
      if (!in_region(edge_data[i].edge, *region)) return 0;
    return 1;
  }
  // A wire edge lies in just one region, so the first one found settles the answer: the other
  // edges either share its region or the check fails.
  for (int i = 0; i < n; ++i) {
    Edgeuse* eu = edge_data[i].edge->eeu_ptr;
    if (eu->upptr != SHELL) continue;
    Region* r = eu->up.eus_ptr->sr_ptr;
    for (int k = 0; k < n; ++k)
      if (!in_region(edge_data[k].edge, r)) return 0;
    *region = r;
    return 1;
  }
  Faceuse* fu = edge_data[0].edge->eeu_ptr->up.eulu_ptr->lufu_ptr;
  Region* r = fu_region(fu);
  // Without a wire edge the candidate comes from a face of the first edge. Different regions on
  // its two sides would leave the choice open, so that is refused; the later edges need only one
  // side in the region.
  if (fu_region(fu->fufu_mate_ptr) != r) return 0;
  for (int i = 1; i < n; ++i) {
    Faceuse* x = edge_data[i].edge->eeu_ptr->up.eulu_ptr->lufu_ptr;
    if (fu_region(x) != r && fu_region(x->fufu_mate_ptr) != r) return 0;
  }
  *region = r;
  return 1;
}

int red_chk_patch(int n_edges, EdgeData* edge_data, int n_corners, int* face_type) {
  switch (*face_type) {
    case -1:
      // A side may consist of several edges, so the corners decide: six edges with four corners
      // give 1. Planar is not chosen here, and without a fit the type stays -1.
      if (n_edges > 2 && n_corners == 3) {
        *face_type = 2;
        return 1;
      }
      if (n_edges > 3 && n_corners == 4) {
        *face_type = 1;
        return 1;
      }
      return 0;
    case 0:
      if (n_edges != 3 && n_edges != 4) return 0;
      for (int i = 0; i < n_edges; ++i)
        if (red_sas_edge(GET_E_GEOTYPE, edge_data[i].edge->a_ptr, 0, 0) != LINE_EDGE) return 0;
      return 1;
    case 1: return n_corners == 4 ? 1 : 0;
    case 2: return n_corners == 3 ? 1 : 0;
    default: return 1;
  }
}

int red_chk_GetClosePtCoords(Edge* e, Vertex* vt, GeoPoint* pt) {
  GeoPoint pivot;
  red_vertex_xyz(vt, &pivot);
  float box[2];
  red_edge_parbox(e, box);
  // The ends of the range may come in either order.
  const float lo = std::min(box[0], box[1]), hi = std::max(box[0], box[1]);
  const float len = hi - lo;
  float par;
  if (red_edge_clst_par(e, &pivot, &par) == 0) {
    Edgeuse* eu = e->eeu_ptr;
    Vertex* other = eu->euvu_ptr->vuv_ptr == vt ? eu->eueu_mate_ptr->euvu_ptr->vuv_ptr
                                                 : eu->euvu_ptr->vuv_ptr;
    GeoPoint op;
    red_vertex_xyz(other, &op);
    float q = lo;
    red_edge_clst_par(e, &op, &q);
    // The vertex itself could not be placed on the edge, so the opposite one is: if that lies at
    // the low end, vt belongs to the high end, and the reverse.
    par = q <= lo + len / 100.0f ? hi : lo;
  }
  // On a range of 0 to 2 the step is 0.02: a parameter of 0.01 becomes 0.02, one of 2 becomes
  // 1.98. Anything beyond the first hundredth counts as the high end.
  if (par <= lo + len / 100.0f)
    par = lo + len / 100.0f;
  else
    par = hi - len / 100.0f;
  red_edge_pt_at_par(e, &par, pt);
  return 1;
}
