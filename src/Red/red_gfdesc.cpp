// A new surface for a GEO face, shared down the levels, with the vertex
// parameters, boxes and edge subdivisions it invalidates made again.
#include "Red/red_gfdesc.h"

#include <cstdint>
#include <vector>

#include "Red/red_box.h"
#include "Red/red_chk.h"
#include "Red/red_clear.h"
#include "Red/red_editops.h"
#include "Red/red_planface.h"
#include "Red/red_splface.h"
#include "Red/red_squeeze.h"
#include "Red/red_subdiv.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

namespace {

template <class T>
intptr_t word(T* p) {
  return reinterpret_cast<intptr_t>(p);
}

constexpr int kDown[] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};

// The child one level down of a face, edge or vertex of the level.
template <class T>
T* child(Desc_type kind, T* x, int level) {
  if (x == nullptr || x->a_ptr == nullptr) return nullptr;
  return reinterpret_cast<T*>(red_sas_msg(kind, level, kDown[level - GEO_MODEL], x->a_ptr, 0, 0, 0));
}

intptr_t fmsg(int message, Face* f, intptr_t a2 = 0, intptr_t a3 = 0, intptr_t a4 = 0) {
  return f != nullptr && f->a_ptr != nullptr ? red_sas_msg(FACE, 0, message, f->a_ptr, a2, a3, a4)
                                             : 0;
}

// The edges of the face's only loop, in the order of its first loop-use.
std::vector<Edge*> loop_edges(Face* f) {
  std::vector<Edge*> edges;
  Loopuse* lu = f->ffu_ptr->fulu_ptr;
  if (lu->downptr != EDGEUSE) return edges;
  Edgeuse* first = lu->dwn.lueu_ptr;
  Edgeuse* eu = first;
  do {
    edges.push_back(eu->eue_ptr);
    eu = eu->fwd.lueu_cw;
  } while (eu != first);
  return edges;
}

// The vertex parameters on the new surface; a kind without a parameter
// function puts every vertex at (0, 0).
int vertex_parameters(Geo_type geo_type, Tplgy_pts* vts, Intrp_pts* pts, Map_pnt* coords) {
  switch (geo_type) {
    case PLAN_FACE: return red_vtxparvalplan(vts, pts, coords);
    case BSPL_FACE: return red_vtxparvalbspl(vts, pts, coords);
    case BZIE_FACE: return red_vtxparvalbzie(vts, pts, coords);
    default: return 1;
  }
}

// The vertex of the mate face that corresponds to v (of the level): its
// crack mate when v is on the main side, the member of its branch ring on
// the mate face when the GEO first vertex has branch mates, else v.
Vertex* mate_first(Vertex* v, Face* mate_face, bool geo_has_branch) {
  if (red_vertex_crack_side(v) == RED_SMAIN) {
    if (Vertex* m = red_vertex_crack_mate(v)) return m;
  }
  if (geo_has_branch) {
    for (Vertex* m : red_vertex_branch_ring(v)) {
      Vertexuse* vu = nullptr;
      if (red_chk_vuonface(m, mate_face, &vu)) return m;
    }
  }
  return v;
}

}  // namespace

int red_set_gfdesc(Face* f_geo, Vertex* v_geofirst, Geo_type geo_type, Tplgy_pts* vts,
                   Intrp_pts* pts) {
  red_setmodel(GEO_MODEL);
  Vertex* dangling = nullptr;
  int n_loops = 0;
  red_g_nlf(f_geo, &n_loops);
  if (n_loops != 1 || !red_i_homogface(f_geo, &dangling)) return 0;

  const std::vector<Edge*> edges = loop_edges(f_geo);
  int n_verts = 0;
  red_g_nvl(f_geo->ffu_ptr->fulu_ptr->lul_ptr, &n_verts);
  // The surface data must give one corner per vertex of the loop.
  if (n_verts < 1 || (vts != nullptr && vts->n_verts != n_verts)) return 0;
  std::vector<Map_pnt> coords(static_cast<size_t>(n_verts), Map_pnt{});
  int status = vertex_parameters(geo_type, vts, pts, coords.data());
  if (status != 1) return status;

  red_d_sdmarea(f_geo);
  for (Edge* e : edges) {
    status = red_sqz_hge(e);
    if (status != 1) return status;
  }

  // The face and its first vertex on every level, and the SRG edges.
  Face* face[5] = {f_geo, nullptr, nullptr, nullptr, nullptr};
  Vertex* first[5] = {v_geofirst, nullptr, nullptr, nullptr, nullptr};
  for (int k = 1; k < 5; ++k) {
    face[k] = child(FACE, face[k - 1], GEO_MODEL + k - 1);
    first[k] = child(VERTEX, first[k - 1], GEO_MODEL + k - 1);
  }
  std::vector<Edge*> srg_edges;
  for (Edge* e : edges)
    if (Edge* s = child(EDGE, child(EDGE, e, GEO_MODEL), SDM_MODEL)) srg_edges.push_back(s);

  fmsg(SET_F_GEOTYPE, f_geo, geo_type, word(pts), word(vts));
  for (int k = 1; k < 5; ++k)
    if (face[k] != nullptr) fmsg(CPY_F_GEOTYPE, face[k], word(f_geo->a_ptr));
  const bool crack = red_face_crack_side(f_geo) == RED_SMAIN;
  if (crack) fmsg(SET_CRK_SURF, f_geo);

  const bool geo_has_branch = red_vertex_branch_first(v_geofirst) != nullptr;
  float box[4] = {0, 0, 0, 0};
  for (int k = 0; k < 5; ++k) {
    Face* f = face[k];
    if (f == nullptr || first[k] == nullptr) continue;
    red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
    red_set_fparcoords(f, f->ffu_ptr->orientation, first[k], n_verts, coords.data());
    if (crack) {
      if (Face* fm = red_face_crack_mate(f)) {
        Orient side = fm->ffu_ptr->orientation;
        red_reverse_orient(&side);
        red_set_fparcoords(fm, side, mate_first(first[k], fm, geo_has_branch), n_verts,
                           coords.data());
      }
    }
    if (k == 0) red_chk_parbndbox(f_geo, box);
    red_sas_face(SET_FACE_BOX, f->a_ptr, box);
  }

  for (Edge* e : srg_edges) {
    int n_seg = 1;
    red_edge_minsubdv(e, &n_seg);
    if (n_seg > 1) {
      float ratio = 1.0f;
      red_sdv_ve(e, n_seg, &ratio, 1);
    }
  }
  return 1;
}
