// The modeller's split of a geometry edge: the curve is split at the
// ratio, the topology at the point, both edges take their parts of the
// curve, and the new vertex records the two edges it joins.
#include "Err/err.h"
#include "Red/red_gensplit.h"
#include "Red/red_split.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"
#include "Utl/utl_mem.h"

namespace {

// Splits an edge in two at a ratio and gives each half its part of the curve. The curve is split
// first, so a refusal there comes before red_genesplit is asked to change the topology. The old
// edge then takes org_pts and the new one new_pts, both under the old edge's type, before geometry
// is made for the new edge and vertex. The two point buffers are released on every way out.
void release(Intrp_pts* p) {
  if (p->points != nullptr) utl_free(p->points);
  p->points = nullptr;
}

template <class T>
intptr_t word(T* p) {
  return reinterpret_cast<intptr_t>(p);
}

}  // namespace

int red_spt_ge(EdgPnt* edge_pt, Edge** edge, Vertex** vsplit) {
  Edge* e = edge_pt->edge;
  // Taken before the split, because this end vertex is both an argument of red_genesplit and the
  // one whose record may need mending afterwards.
  Vertex* v = e->eeu_ptr->euvu_ptr->vuv_ptr;
  Intrp_pts org_pts{0, 0, nullptr}, new_pts{0, 0, nullptr};
  const double ratio = edge_pt->ratio;
  if (red_edge_split(e, ratio, &org_pts, &new_pts) != 1) {
    release(&org_pts);
    release(&new_pts);
    err_assert_error(ERR_INFORMATION, "CANNOT_SPLIT_E", nullptr, ERR_NO_PARAM);
    return 0;
  }
  const PtCoord point{edge_pt->x, edge_pt->y, edge_pt->z};
  Edge* newe = nullptr;
  Vertex* newv = nullptr;
  const int result = red_genesplit(e, v, point, ratio, &newe, &newv);
  if (result == 0) {
    release(&org_pts);
    release(&new_pts);
    return 0;
  }
  *edge = newe;
  if (vsplit != nullptr) *vsplit = newv;
  const intptr_t type = red_sas_edge(GET_E_GEOTYPE, e->a_ptr, 0, 0);
  red_sas_edge(SET_E_GEOTYPE, e->a_ptr, type, word(&org_pts));
  red_sas_edge(SET_E_GEOTYPE, newe->a_ptr, type, word(&new_pts));
  red_sas_edge(MAKE_GEO_EDGE, newe->a_ptr, 0, 0);
  red_sas_msg(VERTEX, 0, MAKE_GEO_VERTEX, newv->a_ptr, 0, 0, 0);
  red_sas_msg(VERTEX, GEO_MODEL, SET_SPLIT_GV, newv->a_ptr, word(e), word(newe), 0);
  // If v came from an earlier split, it records the two edges it joins. An entry naming e is
  // changed to newe, or the record would go on naming the wrong half.
  if (v->a_ptr != nullptr && red_sas_msg(VERTEX, GEO_MODEL, TST_SPLIT_GV, v->a_ptr, 0, 0, 0) == 1) {
    if (red_sas_msg(VERTEX, GEO_MODEL, GET_GV_GE0, v->a_ptr, 0, 0, 0) == word(e))
      red_sas_msg(VERTEX, GEO_MODEL, SET_GV_GE0, v->a_ptr, word(newe), 0, 0);
    else if (red_sas_msg(VERTEX, GEO_MODEL, GET_GV_GE1, v->a_ptr, 0, 0, 0) == word(e))
      red_sas_msg(VERTEX, GEO_MODEL, SET_GV_GE1, v->a_ptr, word(newe), 0, 0);
  }
  release(&org_pts);
  release(&new_pts);
  return result;
}
