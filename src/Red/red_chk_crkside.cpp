// Which of the coincident copies of a crack vertex or edge an operator
// attaches to: for a vertex on a face by the turn of the loop edges in the
// face's parameter plane, for a mesh vertex by the side of the crack
// surface a point lies on, for an open-boundary crack edge by which copy
// has a face on the wanted side.
#include <cmath>
#include <vector>

#include "Red/red_chk.h"

namespace {

const double two_pi = 2.0 * std::fabs(std::acos(-1.0));

// The counter-clockwise turn from the loop edge arriving at v on f to the
// direction of coords, about the pivot (pu, pv); false without a wing.
bool turn_to(Vertex* v, Face* f, Orient orient, Map_pnt* coords, float pu, float pv,
             double* angle) {
  Edge* e_wing = nullptr;
  Edgeuse* eu_wing = nullptr;
  Loop* l = nullptr;
  if (!red_chk_ewing(v, f, orient, CCW, coords, &e_wing, &eu_wing, &l) || eu_wing == nullptr)
    return false;
  float qu, qv;
  red_vu_uv(eu_wing->euvu_ptr, &qu, &qv);
  double a_line = red_chk_par_angle(pu, pv, coords->u, coords->v);
  double a_wing = red_chk_par_angle(pu, pv, qu, qv);
  *angle = a_line > a_wing ? a_line - a_wing : two_pi - (a_wing - a_line);
  return true;
}

}  // namespace

int red_chk_vcrkside(Vertex** v, Face* f, Map_pnt* coords) {
  Vertexuse* vu = nullptr;
  int on = red_chk_vuonface(*v, f, &vu);
  if (red_vertex_crack_side(*v) == RED_SNOT) return on;
  Vertex* partner = nullptr;
  int mate_on = 0;
  Vertexuse* scratch = nullptr;
  if (Vertex* mate = red_vertex_crack_mate(*v)) {
    partner = mate;
    mate_on = red_chk_vuonface(partner, f, &scratch);
  } else if (Vertex* first = red_vertex_branch_first(*v)) {
    Vertex* x = first;
    do {
      if (x != *v && red_chk_vuonface(x, f, &scratch)) {
        partner = x;
        mate_on = 1;
        break;
      }
      x = red_vertex_branch_next(x);
    } while (x != nullptr && x != first);
  }
  if (on && !mate_on) return 1;
  if (!on && mate_on) {
    *v = partner;
    return 1;
  }
  if (!on) return 0;
  Orient orient = coords->face->ffu_ptr->orientation;
  float pu, pv;
  red_vu_uv(vu, &pu, &pv);
  double angle1, angle2;
  // Without a wing for either copy the given copy stays.
  if (!turn_to(*v, f, orient, coords, pu, pv, &angle1) ||
      !turn_to(partner, f, orient, coords, pu, pv, &angle2))
    return 1;
  if (angle1 > angle2) *v = partner;
  return 1;
}

int red_chk_ecrkside(Edge** e, Face* surface, Orient orient, Vertex** tail_v, Face** right_f,
                     Loop** right_l) {
  Face* left_f = nullptr;
  Loop* left_l = nullptr;
  int category = red_edge_frac_code(*e) & 0xff;
  if (category != RED_EOPENBDRY || red_edge_symm_side(*e) == 1)
    return red_chk_surffe(*e, surface, orient, *tail_v, right_f, &left_f, right_l, &left_l);
  Edge* partner = red_edge_crack_mate(*e);
  if (partner == nullptr) partner = red_edge_branch_first(*e);
  Vertex* partner_tail = red_vertex_crack_mate(*tail_v);
  if (partner_tail == nullptr) partner_tail = red_vertex_branch_first(*tail_v);
  if (partner_tail == nullptr) partner_tail = *tail_v;
  Face* f1 = nullptr;
  Loop* l1 = nullptr;
  red_chk_surffe(*e, surface, orient, *tail_v, &f1, &left_f, &l1, &left_l);
  if (f1 != nullptr) {
    *right_f = f1;
    *right_l = l1;
    return 1;
  }
  if (partner == nullptr) return 0;
  Face* f2 = nullptr;
  Loop* l2 = nullptr;
  red_chk_surffe(partner, surface, orient, partner_tail, &f2, &left_f, &l2, &left_l);
  if (f2 != nullptr) {
    *e = partner;
    *tail_v = partner_tail;
    *right_f = f2;
    *right_l = l2;
    return 1;
  }
  return 0;
}
