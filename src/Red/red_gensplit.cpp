// The generic edge split and edge merge, with their wire-edge paths: the
// split places a new vertex on an edge and gives its uses parameters
// interpolated between the edge's ends; the merge removes a vertex between
// two edges, keeping the parameters of the vertex that survives.

#include "Red/red_chk.h"
#include "Red/red_gensplit.h"
#include "Red/red_upkeep.h"
#include "Red/red_variant.h"
#include "Sas/sas_msg.h"

namespace {

Vertex* tail(Edgeuse* eu) { return eu->euvu_ptr->vuv_ptr; }

bool is_wire(Edge* e) { return e->eeu_ptr->upptr == SHELL; }

void uv_of(Vertexuse* vu, float uv[2]) { red_vu_uv(vu, &uv[0], &uv[1]); }

// (1 - r) a + r b in u and v.
void interpolate(const float a[2], const float b[2], float r, float out[2]) {
  out[0] = (1.0f - r) * a[0] + r * b[0];
  out[1] = (1.0f - r) * a[1] + r * b[1];
}

int frac_code(Edge* e) {
  return static_cast<int>(red_sas_edge(GET_FRAC_CODE, e->a_ptr, 0, 0));
}

void set_frac_code(Edge* e, int code) { red_sas_edge(SET_FRAC_CODE, e->a_ptr, code, 0); }

void set_xyz(Vertex* v, PtCoord p) {
  float xyz[3] = {p.x, p.y, p.z};
  red_sas_vertex(SET_XYZ, v->a_ptr, xyz);
}

// The parameter of the new vertex in the loop of x, a use of the split edge
// starting at the new vertex: the use before it belongs to the new edge and
// starts at v, x's mate starts at the far end.
void split_par(Edgeuse* x, float r, float par[2]) {
  float pv[2], pw[2];
  uv_of(x->bck.lueu_ccw->euvu_ptr, pv);
  uv_of(x->eueu_mate_ptr->euvu_ptr, pw);
  interpolate(pv, pw, r, par);
}

// The split proper, without the crack dispatch.
int split_in_faces(Edge* e, Vertex* v, PtCoord v_coord, double ratio_uv, Edge** newe,
                   Vertex** newv, bool per_face = false) {
  const int code = frac_code(e);
  if (red_esplit(e, v, newe, newv) != 1) return 0;
  set_xyz(*newv, v_coord);
  if (code == 1 || code == 2 || code == 3) {
    set_frac_code(*newe, code);
    red_sas_vertex(SET_FRAC_CODE, (*newv)->a_ptr, reinterpret_cast<void*>(intptr_t{code}));
  }
  const float r = static_cast<float>(ratio_uv);
  Edgeuse* start = e->eeu_ptr;
  if (tail(start) != *newv) start = start->eueu_mate_ptr;
  Face *f0 = nullptr, *f1 = nullptr;
  if (!per_face && red_i_manife(e, &f0, &f1) && f0 != f1 &&
      red_face_geomdesc(f0) == red_face_geomdesc(f1)) {
    // One surface: one block for every use of the new vertex.
    float par[2];
    split_par(start, r, par);
    Vertexuse* vu = start->euvu_ptr;
    red_vu_fresh_uv(vu, par);
    for (Vertexuse* x = vu->vu_next; x != vu; x = x->vu_next) red_vu_share_uv(x, vu);
    return 1;
  }
  // Face by face: the uses of the new vertex on the two sides of a face
  // share that face's block.
  Edgeuse* c = start;
  do {
    float par[2];
    split_par(c, r, par);
    red_vu_fresh_uv(c->euvu_ptr, par);
    red_vu_share_uv(c->eueu_mate_ptr->fwd.lueu_cw->euvu_ptr, c->euvu_ptr);
    c = c->eueu_mate_ptr->eueu_radial_ptr;
  } while (c != nullptr && c != start && tail(c) == *newv);
  return 1;
}

}  // namespace

int red_genesplit(Edge* e, Vertex* v, PtCoord v_coord, double ratio_uv, Edge** newe,
                  Vertex** newv) {
  if (is_wire(e)) {
    if (red_nm_genesplit(e, v, v_coord, ratio_uv, newe, newv) == 1) return 1;
    red_wire_failed(RED_WIRE_SPLIT);
    return 0;
  }
  if (red_edge_crack_side(e) == RED_SMAIN)
    return red_gencrkesplit(e, v, v_coord, ratio_uv, newe, newv);
  if (red_edge_branch_first(e) != nullptr)
    return red_genbranchesplit(e, v, v_coord, ratio_uv, newe, newv);
  return split_in_faces(e, v, v_coord, ratio_uv, newe, newv);
}

int red_genesplit_in_faces(Edge* e, Vertex* v, PtCoord v_coord, double ratio_uv, int per_face,
                           Edge** newe, Vertex** newv) {
  return split_in_faces(e, v, v_coord, ratio_uv, newe, newv, per_face != 0);
}

int red_genesplitNoCrk(Edge* e, Vertex* v, PtCoord v_coord, double ratio_uv, Edge** newe,
                       Vertex** newv) {
  const int code = frac_code(e);
  set_frac_code(e, 0);
  const int ok = red_genesplit(e, v, v_coord, ratio_uv, newe, newv);
  set_frac_code(e, code);
  return ok;
}

int red_nm_genesplit(Edge* e, Vertex* v, PtCoord v_coord, double ratio_uv, Edge** newe,
                     Vertex** newv) {
  Edgeuse* eu = e->eeu_ptr;
  if (tail(eu) != v) eu = eu->eueu_mate_ptr;
  float pv[2] = {0, 0}, pw[2] = {0, 0}, par[2];
  uv_of(eu->euvu_ptr, pv);
  uv_of(eu->eueu_mate_ptr->euvu_ptr, pw);
  interpolate(pv, pw, static_cast<float>(ratio_uv), par);
  if (red_esplit(e, v, newe, newv) != 1) {
    red_wire_failed(RED_WIRE_NM_SPLIT);
    return 0;
  }
  set_xyz(*newv, v_coord);
  // e's use that started at v now starts at the new vertex.
  Vertexuse* on_e = eu->euvu_ptr;
  red_vu_fresh_uv(on_e, par);
  for (Vertexuse* x = on_e->vu_next; x != on_e; x = x->vu_next) red_vu_share_uv(x, on_e);
  return 1;
}

int red_genemerge(Edge* e_del, Vertex* v_surv) {
  if (is_wire(e_del)) {
    if (red_nm_genemerge(e_del, v_surv) == 1) return 1;
    red_wire_failed(RED_WIRE_MERGE);
    return 0;
  }
  if (red_sas_edge(TST_MAIN_CRKSIDE, e_del->a_ptr, 0, 0) == 1)
    return red_gencrkemerge(e_del, v_surv);
  if (red_edge_branch_first(e_del) != nullptr) return red_genbranchemerge(e_del, v_surv);
  return red_genemergeNoCrk(e_del, v_surv);
}

int red_genemergeNoCrk(Edge* e_del, Vertex* v_surv) {
  Vertex *a, *b;
  red_g_ve(e_del, &a, &b);
  if (v_surv != a && v_surv != b) return 0;
  Vertex* v_del = v_surv == a ? b : a;
  Edge *e0, *e1;
  if (v_del == v_surv || !red_i_homogvert(v_del, &e0, &e1)) return 0;
  Edge* other = e0 == e_del ? e1 : e0;
  // In each loop the other edge's use leaving v_del follows e_del's use
  // leaving v_surv; it takes that use's parameters.
  Edgeuse* first = other->eeu_ptr;
  Edgeuse* o = first;
  do {
    if (o->upptr == LOOPUSE && tail(o) == v_del) {
      Edgeuse* d = o->bck.lueu_ccw;
      if (d->eue_ptr == e_del && tail(d) == v_surv) red_vu_share_uv(o->euvu_ptr, d->euvu_ptr);
    }
    Edgeuse* m = o->eueu_mate_ptr;
    if (m->upptr == LOOPUSE && tail(m) == v_del) {
      Edgeuse* d = m->bck.lueu_ccw;
      if (d->eue_ptr == e_del && tail(d) == v_surv) red_vu_share_uv(m->euvu_ptr, d->euvu_ptr);
    }
    o = m->eueu_radial_ptr;
  } while (o != nullptr && o != first);
  Vertex* survivor = nullptr;
  return red_esqueeze(e_del, v_surv, &survivor) == 1 ? 1 : 0;
}

int red_nm_genemerge(Edge* e_del, Vertex* v_surv) {
  Edgeuse* at_surv = e_del->eeu_ptr;
  if (tail(at_surv) != v_surv) at_surv = at_surv->eueu_mate_ptr;
  if (tail(at_surv) != v_surv) return 0;
  red_vu_share_uv(at_surv->eueu_mate_ptr->euvu_ptr, at_surv->euvu_ptr);
  Vertex* survivor = nullptr;
  if (red_esqueeze(e_del, v_surv, &survivor) == 1) return 1;
  red_wire_failed(RED_WIRE_NM_MERGE);
  return 0;
}
