// Stand-ins of the generic split and merge and of the mesh deletion that
// edge subdivision calls, until the operators themselves are built: the
// split places the new vertex, interpolates its parameters per face side
// and copies fracture codes 1 to 3; the merge passes the parameters of the
// surviving vertex on and squeezes; no face is meshed.
#include <vector>

#include "Red/red_chk.h"
#include "Red/red_delmanif.h"
#include "Red/red_gensplit.h"
#include "Red/red_ops.h"
#include "Red/red_upkeep.h"

namespace {

Edgeuse* use_starting_at(Edge* e, Vertex* v) {
  Edgeuse* eu = e->eeu_ptr;
  return eu->euvu_ptr->vuv_ptr == v ? eu : eu->eueu_mate_ptr;
}

}  // namespace

int red_genesplit(Edge* e, Vertex* v, PtCoord v_coord, double ratio_uv, Edge** newe,
                  Vertex** newv) {
  const int code = red_edge_frac_code(e);
  if (red_esplit(e, v, newe, newv) != 1) return 0;
  float xyz[3] = {v_coord.x, v_coord.y, v_coord.z};
  red_sas_vertex(SET_XYZ, (*newv)->a_ptr, xyz);
  if (code >= 1 && code <= 3) {
    red_sas_edge(SET_FRAC_CODE, (*newe)->a_ptr, code, 0);
    red_sas_vertex(SET_FRAC_CODE, (*newv)->a_ptr, reinterpret_cast<void*>(static_cast<intptr_t>(code)));
  }
  const float r = static_cast<float>(ratio_uv);
  std::vector<Edgeuse*> uses;
  Edgeuse* eu = nullptr;
  red_g_eue(e, FIRST, &eu);
  for (Edgeuse* first = eu; eu != nullptr;) {
    uses.push_back(eu);
    red_g_eue(e, NEXT, &eu);
    if (eu == first) break;
  }
  for (Edgeuse* x : uses) {
    if (x->euvu_ptr->vuv_ptr != *newv) continue;
    // x runs from the new vertex to the far end; its companion on newe
    // runs from v to the new vertex.
    Edgeuse* nx = x->upptr == LOOPUSE ? x->bck.lueu_ccw
                                      : use_starting_at(*newe, *newv)->eueu_mate_ptr;
    float u0, v0, u1, v1;
    red_vu_uv(nx->euvu_ptr, &u0, &v0);
    red_vu_uv(x->eueu_mate_ptr->euvu_ptr, &u1, &v1);
    Vertexuse* a = x->euvu_ptr;
    a->a_ptr = reinterpret_cast<Attr_ptr>(red_sas_vertexuse(INSTANCE, nullptr, nullptr));
    float uv[2] = {(1.0f - r) * u0 + r * u1, (1.0f - r) * v0 + r * v1};
    if (a->a_ptr != nullptr) red_sas_vertexuse(SET_UV, a->a_ptr, uv);
    red_sas_vertexuse(CPY_VU_ATTR, nx->eueu_mate_ptr->euvu_ptr, a);
  }
  return 1;
}

int red_genemerge(Edge* e_del, Vertex* v_surv) {
  // The use of the other edge at the vertex that goes takes the parameters
  // of e_del's use at v_surv in the same loop.
  if (e_del->eeu_ptr->upptr == LOOPUSE) {
    Edgeuse* eu = nullptr;
    red_g_eue(e_del, FIRST, &eu);
    for (Edgeuse* first = eu; eu != nullptr;) {
      if (eu->euvu_ptr->vuv_ptr == v_surv)
        red_sas_vertexuse(CPY_VU_ATTR, eu->fwd.lueu_cw->euvu_ptr, eu->euvu_ptr);
      red_g_eue(e_del, NEXT, &eu);
      if (eu == first) break;
    }
  }
  Vertex* surv = nullptr;
  return red_esqueeze(e_del, v_surv, &surv) == 1 && surv == v_surv ? 1 : 0;
}

int red_d_mesharea(Face*) { return 0; }
