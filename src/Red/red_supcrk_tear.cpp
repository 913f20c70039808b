// Tear sets of a crack's edges and vertices and the uses that move, level
// by level.
#include "Red/red_supcrk_tear.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "Gbl/gbl_facecol.h"
#include "Red/red_chk.h"
#include "Red/red_clear.h"
#include "Red/red_ops.h"
#include "Red/red_squeeze.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

namespace {

// Decides which edges and vertices of a crack are to be torn and lists the edge-uses and
// vertex-uses that move, filling the caller's arrays without making copies. The hierarchy
// functions choose their entities at GEO, then follow the child links down to MSH and collect on
// each level. Edges come before vertices, because red_GetVertexToTear and red_GetGeoEdgesOnVertex
// look for edges already flagged TORN. The _Shell variants work from listed faces or edges instead
// of regions and tear flags. Collecting switches the current model.
constexpr int kGetDown[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
constexpr int kFrontCategory = 3;

M_sub_type model_of(int k) { return static_cast<M_sub_type>(GEO_MODEL + k); }

// The child one level down of an entity of level index k (0 .. 3).
template <class T>
T* child(Desc_type kind, int k, T* x) {
  // k is the parent's level and must stay below 4. Null passes through, so once a child is missing
  // the deeper levels give null too.
  if (x == nullptr || x->a_ptr == nullptr) return nullptr;
  return reinterpret_cast<T*>(red_sas_msg(kind, GEO_MODEL + k, kGetDown[k], x->a_ptr, 0, 0, 0));
}

bool in_loop(const Edgeuse* eu) { return eu != nullptr && eu->upptr == LOOPUSE; }
Faceuse* fu_of(const Edgeuse* eu) { return eu->up.eulu_ptr->lufu_ptr; }
Region* region_of(const Faceuse* fu) { return fu->fus_ptr->sr_ptr; }

// Every use of an edge: the closure of one use under mate and radial links.
std::vector<Edgeuse*> uses_of(Edge* e) {
  std::vector<Edgeuse*> out;
  if (e == nullptr || e->eeu_ptr == nullptr) return out;
  std::set<Edgeuse*> seen;
  std::vector<Edgeuse*> stack{e->eeu_ptr};
  while (!stack.empty()) {
    Edgeuse* u = stack.back();
    stack.pop_back();
    if (u == nullptr || !seen.insert(u).second) continue;
    out.push_back(u);
    stack.push_back(u->eueu_mate_ptr);
    stack.push_back(u->eueu_radial_ptr);
  }
  return out;
}

// The faces around an edge in the edge's radial order, each once.
std::vector<Face*> faces_around(Edge* e) {
  std::vector<Face*> out;
  if (e == nullptr || e->eeu_ptr == nullptr) return out;
  Edgeuse* first = e->eeu_ptr;
  Edgeuse* u = first;
  const std::size_t guard = uses_of(e).size() + 1;
  for (std::size_t i = 0; i < guard && u != nullptr; ++i) {
    if (in_loop(u)) {
      Face* f = fu_of(u)->fuf_ptr;
      if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    }
    if (u->eueu_mate_ptr == nullptr) break;
    // The mate is the use on the other side of the same face, and its radial link leads to the
    // next face. With faces A and B the walk goes A, B and is back at the first use.
    u = u->eueu_mate_ptr->eueu_radial_ptr;
    if (u == first || u == first->eueu_mate_ptr) break;
  }
  return out;
}

bool ends_at(Edge* e, Vertex* v) {
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(e, &a, &b);
  return a == v || b == v;
}

// The distinct edges with a use at v.
std::vector<Edge*> edges_at(Vertex* v) {
  std::vector<Edge*> out;
  if (v == nullptr || v->vvu_ptr == nullptr) return out;
  Vertexuse* u = v->vvu_ptr;
  do {
    if (u->upptr == EDGEUSE) {
      Edge* e = u->up.vueu_ptr->eue_ptr;
      if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    }
    u = u->vu_next;
  } while (u != nullptr && u != v->vvu_ptr);
  return out;
}

Edge* crack_mate(Edge* e) { return red_edge_crack_mate != nullptr ? red_edge_crack_mate(e) : nullptr; }

Face* face_mate(Face* f) {
  if (f == nullptr || f->a_ptr == nullptr) return nullptr;
  return reinterpret_cast<Face*>(red_sas_msg(FACE, 0, GET_CRK_MATE, f->a_ptr, 0, 0, 0));
}

bool face_is_crack(Face* f) { return red_face_is_crack != nullptr && red_face_is_crack(f) != 0; }

bool is_front(Edge* e) {
  return red_edge_frac_code != nullptr && (red_edge_frac_code(e) & 0xff) == kFrontCategory;
}

// The edge's use in the loop uses of a face use; null when none.
Edgeuse* use_in(Faceuse* fu, Edge* e) {
  if (fu == nullptr || fu->fulu_ptr == nullptr) return nullptr;
  Loopuse* lu = fu->fulu_ptr;
  do {
    if (lu->downptr == EDGEUSE && lu->dwn.lueu_ptr != nullptr) {
      Edgeuse* x = lu->dwn.lueu_ptr;
      do {
        if (x->eue_ptr == e) return x;
        x = x->fwd.lueu_cw;
      } while (x != nullptr && x != lu->dwn.lueu_ptr);
    }
    lu = lu->fulu_next;
  } while (lu != nullptr && lu != fu->fulu_ptr);
  return nullptr;
}

// The index also addresses newr in red_GetHierEdgeUses, so that array must run parallel to
// face_data.
int collection_index(_gblFaceCollection* faces, Face* f) {
  for (int i = 0; i < faces->num_faces; ++i)
    if (faces->face_data[i].face == f) return i;
  return -1;
}

}  // namespace

std::vector<Face*> red_faces_around_edge(Edge* e) { return faces_around(e); }

int red_GetNumOutFUs(Edge** e_list, TearFlag* tear, int n_edges) {
  std::vector<TearFlag> flags(static_cast<std::size_t>(std::max(n_edges, 0)), NOTEAR);
  for (int i = 0; i < n_edges; ++i) {
    int n_out = 0;
    for (Edgeuse* u : uses_of(e_list[i]))
      if (in_loop(u) && fu_of(u)->orientation == OUTSIDE) ++n_out;
    // Exactly four outside uses mean TEAR, fewer mean NOTEAR. Five or more fail the whole call,
    // and since flags is copied out only at the end, tear is then untouched.
    if (n_out > 4) return 0;
    flags[static_cast<std::size_t>(i)] = n_out == 4 ? TEAR : NOTEAR;
  }
  std::copy(flags.begin(), flags.end(), tear);
  return 1;
}

int red_GetEdgeUses(int level, Edge* edge, Region* r1, Region* r2, Face* f1, Edgeuse** eu_lst,
                    int* n_eu_new) {
  *n_eu_new = 0;
  if (edge == nullptr || f1 == nullptr || f1->ffu_ptr == nullptr) return 0;
  red_setmodel(model_of(level));
  // The walk has to start on the side of f1 that faces r1. When neither face-use lies in r1 the
  // answer is 0, and the edge is looked for in the first loop only.
  Faceuse* fu = f1->ffu_ptr;
  if (region_of(fu) != r1) fu = fu->fufu_mate_ptr;
  if (fu == nullptr || region_of(fu) != r1) return 0;
  Edgeuse* start = nullptr;
  if (fu->fulu_ptr != nullptr && fu->fulu_ptr->downptr == EDGEUSE) {
    Edgeuse* x = fu->fulu_ptr->dwn.lueu_ptr;
    do {
      if (x->eue_ptr == edge) start = x;
      x = x->fwd.lueu_cw;
    } while (start == nullptr && x != nullptr && x != fu->fulu_ptr->dwn.lueu_ptr);
  }
  if (start == nullptr) return 0;
  const std::size_t guard = uses_of(edge).size() + 1;
  Edgeuse* u = start->eueu_radial_ptr;
  for (std::size_t i = 0; i < guard && u != nullptr && !in_loop(u); ++i) u = u->eueu_radial_ptr;
  // When the use next to f1 is already outside r1 the call succeeds with a count of 0.
  if (u == nullptr || region_of(fu_of(u)) != r1) return 1;
  int n = 0;
  for (std::size_t i = 0; i < guard && u != nullptr; ++i) {
    if (in_loop(u)) {
      if (eu_lst != nullptr) eu_lst[n] = u;
      ++n;
      Faceuse* ufu = fu_of(u);
      // The test for r2 waits for the second use, so the first is listed in either case; if the
      // second face borders r2, n ends at 2. Mate uses are stepped over, not listed. With a null
      // eu_lst the uses are only counted.
      if (n > 1 && (region_of(ufu) == r2 ||
                    (ufu->fufu_mate_ptr != nullptr && region_of(ufu->fufu_mate_ptr) == r2)))
        break;
    }
    if (u->eueu_mate_ptr == nullptr) break;
    u = u->eueu_mate_ptr->eueu_radial_ptr;
    if (u == start || u == start->eueu_mate_ptr) break;
  }
  *n_eu_new = n;
  return 1;
}

int red_GetHierEdgeUses(_gblFaceCollection* faces, Region** newr, Face** f_start, Region** r1,
                        Region** r2, Edge* edge, int* n_eu, Edgeuse** geo_eu, Edgeuse** sdm_eu,
                        Edgeuse** srg_eu, Edgeuse** sdv_eu, Edgeuse** msh_eu) {
  red_setmodel(GEO_MODEL);
  if (curr_model == nullptr || faces == nullptr || edge == nullptr) return 0;
  Region* exterior = curr_model->mr_ptr;
  // faces_around returns a separate list, so this loop does not depend on the edge's links while
  // red_d_sdmarea runs. The faces are walked afresh afterwards.
  for (Face* f : faces_around(edge)) {
    red_d_sdmarea(f);
    red_setmodel(GEO_MODEL);
  }
  const std::vector<Face*> around = faces_around(edge);
  Face* f1 = nullptr;
  Region* reg1 = nullptr;
  for (Face* f : around) {
    const int i = collection_index(faces, f);
    if (i >= 0) {
      f1 = f;
      reg1 = newr[i];
      break;
    }
  }
  if (f1 == nullptr) return 0;
  // The end region is, in order of preference, the new region of a second collection face, the
  // region of another crack face, or the model's first region. The crack-face search also passes
  // over f1's mate.
  Region* reg2 = nullptr;
  for (Face* f : around) {
    const int i = collection_index(faces, f);
    if (f != f1 && i >= 0) {
      reg2 = newr[i];
      break;
    }
  }
  if (reg2 == nullptr) {
    Face* mate = face_mate(f1);
    for (Face* f : around)
      if (f != f1 && f != mate && face_is_crack(f) && f->ffu_ptr != nullptr) {
        reg2 = region_of(f->ffu_ptr);
        break;
      }
  }
  if (reg2 == nullptr) reg2 = exterior;
  *f_start = f1;
  *r1 = reg1;
  *r2 = reg2;
  Edgeuse** lists[5] = {geo_eu, sdm_eu, srg_eu, sdv_eu, msh_eu};
  Edge* e = edge;
  Face* f = f1;
  Region* a = reg1;
  Region* b = reg2;
  int n = 0;
  for (int k = 0; k < 5; ++k) {
    if (k > 0) {
      e = child(EDGE, k - 1, e);
      f = child(FACE, k - 1, f);
      a = child(REGION, k - 1, a);
      b = child(REGION, k - 1, b);
    }
    // Each level overwrites n, so *n_eu is the count found at MSH. A 0 from one level returns at
    // once, with earlier lists filled and GEO not made current again.
    if (red_GetEdgeUses(k, e, a, b, f, lists[k], &n) == 0) return 0;
  }
  *n_eu = n;
  red_setmodel(GEO_MODEL);
  return 1;
}

void red_GetVertexToTear(Vertex* v, TearEdge* te_list, int n_edges, int cur_e,
                         TearVertex* tv_list, int* n_verts) {
  for (int i = 0; i < *n_verts; ++i)
    if (tv_list[i].vertex == v) return;
  // The current edge does not count: a vertex comes up only when another listed edge at it is
  // torn. With edge 0 torn and cur_e 1, their common vertex qualifies.
  bool qualifies = false;
  for (Edge* e : edges_at(v))
    for (int i = 0; i < n_edges && !qualifies; ++i)
      qualifies = te_list[i].edge == e && i != cur_e && te_list[i].flag == TORN;
  if (!qualifies) return;
  TearVertex& tv = tv_list[(*n_verts)++];
  tv.vertex = v;
  tv.flag = TEAR;
  // A listed vertex is not necessarily torn: one NOTEAR edge or one front edge at it keeps it
  // whole. The entry stays in the list, so later calls return early for it.
  for (int i = 0; i < n_edges; ++i)
    if (te_list[i].flag == NOTEAR && ends_at(te_list[i].edge, v)) tv.flag = NOTEAR;
  if (tv.flag == TEAR)
    for (Edge* e : edges_at(v))
      if (is_front(e)) tv.flag = NOTEAR;
}

int red_GetAdjEdgeUseOnVertex(Vertex* vertex, Edge* edge, int* n_edges, Edge** e_list) {
  int added = 0;
  for (Edgeuse* u : uses_of(edge)) {
    if (!in_loop(u)) continue;
    const bool starts = u->euvu_ptr != nullptr && u->euvu_ptr->vuv_ptr == vertex;
    // In a loop the other edge at the vertex is the previous one when this use starts there, and
    // the next one when it ends there.
    Edgeuse* nb = starts ? u->bck.lueu_ccw : u->fwd.lueu_cw;
    if (nb == nullptr) continue;
    Edge* ne = nb->eue_ptr;
    if (!ends_at(ne, vertex)) continue;
    Edge* mate = crack_mate(ne);
    Edge** end = e_list + *n_edges;
    if (std::find(e_list, end, ne) != end) continue;
    // Leaving out an edge whose crack mate is listed keeps the walk from taking both sides of a
    // crack.
    if (mate != nullptr && std::find(e_list, end, mate) != end) continue;
    e_list[(*n_edges)++] = ne;
    added = 1;
  }
  return added;
}

void red_GetGeoEdgesOnVertex(Vertex* vertex, TearEdge* t_edges, int n_edges, int* n_geo_e,
                             Edge** geo_elist) {
  Edge* first = nullptr;
  for (int i = 0; i < n_edges && first == nullptr; ++i)
    if (t_edges[i].flag == TORN && ends_at(t_edges[i].edge, vertex)) first = t_edges[i].edge;
  if (first == nullptr) return;
  if (Edge* mate = crack_mate(first)) first = mate;
  // Room for every edge at the vertex, whatever the caller's capacity.
  std::vector<Edge*> list(edges_at(vertex).size() + 1, nullptr);
  list[0] = first;
  int n = 1;
  // n grows inside the inner loop, so new edges are expanded in the same pass, and the passes end
  // when one adds nothing. The vector is not resized, so list.data() stays valid.
  for (bool grew = true; grew;) {
    grew = false;
    for (int i = 0; i < n; ++i)
      if (red_GetAdjEdgeUseOnVertex(vertex, list[static_cast<std::size_t>(i)], &n, list.data()))
        grew = true;
  }
  // *n_geo_e is the capacity on entry and the count on return. A list that does not fit is dropped
  // whole, leaving both outputs as they were.
  if (n > *n_geo_e) return;
  std::copy(list.begin(), list.begin() + n, geo_elist);
  *n_geo_e = n;
}

void red_GetVertexUses(Vertex* vertex, int n_edges, Edge** e_list, int* n_vu, Vertexuse** vu_lst) {
  const int cap = *n_vu;
  int n = 0;
  if (vertex != nullptr && vertex->vvu_ptr != nullptr) {
    Vertexuse* u = vertex->vvu_ptr;
    do {
      if (n >= cap) break;
      if (u->upptr == EDGEUSE && std::find(e_list, e_list + n_edges, u->up.vueu_ptr->eue_ptr) !=
                                     e_list + n_edges)
        vu_lst[n++] = u;
      u = u->vu_next;
    } while (u != nullptr && u != vertex->vvu_ptr);
  }
  *n_vu = n;
}

namespace {

// The vertex uses per level on the listed GEO edges and their children.
void vertex_uses_by_level(Vertex* vertex, std::vector<Edge*> edges, int* n_vu,
                          Vertexuse** lists[5]) {
  Vertex* v = vertex;
  for (int k = 0; k < 5; ++k) {
    if (k > 0) {
      v = child(VERTEX, k - 1, v);
      for (Edge*& e : edges) e = child(EDGE, k - 1, e);
    }
    red_setmodel(model_of(k));
    // The count found on one level is the capacity of the next: with room for 20 and 3 uses at
    // GEO, the lower levels stop at 3. The caller gets the MSH count, and MSH is left current.
    red_GetVertexUses(v, static_cast<int>(edges.size()), edges.data(), n_vu, lists[k]);
  }
}

}  // namespace

int red_GetHierVertexUses(TearEdge* t_edges, int n_edges, Vertex* vertex, int* n_vu,
                          Vertexuse** geo_vu, Vertexuse** sdm_vu, Vertexuse** srg_vu,
                          Vertexuse** sdv_vu, Vertexuse** msh_vu) {
  red_setmodel(GEO_MODEL);
  const std::vector<Edge*> at = edges_at(vertex);
  for (Edge* e : at) {
    red_sqz_hge(e);
    red_setmodel(GEO_MODEL);
  }
  std::vector<Edge*> list(at.size(), nullptr);
  int n = static_cast<int>(list.size());
  red_GetGeoEdgesOnVertex(vertex, t_edges, n_edges, &n, list.data());
  list.resize(static_cast<std::size_t>(n));
  Vertexuse** lists[5] = {geo_vu, sdm_vu, srg_vu, sdv_vu, msh_vu};
  vertex_uses_by_level(vertex, list, n_vu, lists);
  return 1;
}

int red_GetEdgeUses_Shell(int level, Edge* edge, int nf, Face** faces, Face* f_start,
                          Edgeuse** eu_lst, int* neu) {
  (void)nf;
  (void)faces;
  red_setmodel(model_of(level));
  *neu = 0;
  if (edge == nullptr || edge->eeu_ptr == nullptr) return 0;
  // At an edge with one face or none, a use and its mate are the whole answer, so eu_lst needs
  // room for two and f_start may be null.
  if (faces_around(edge).size() <= 1) {
    eu_lst[0] = edge->eeu_ptr;
    eu_lst[1] = edge->eeu_ptr->eueu_mate_ptr;
    *neu = 2;
    return 1;
  }
  if (f_start == nullptr) return 0;
  Edgeuse* start = use_in(f_start->ffu_ptr, edge);
  if (start == nullptr) return 0;
  Edgeuse* stop = start->eueu_mate_ptr;
  const std::size_t guard = uses_of(edge).size();
  Edgeuse* u = start->eueu_radial_ptr;
  bool radial_next = false;  // after a radial step the mate comes next
  int n = 0;
  // Mate and radial steps alternate until the start's mate is met, so both uses of each face other
  // than f_start are listed: 2 with two faces, 4 with three.
  for (std::size_t i = 0; i < guard && u != nullptr && u != stop; ++i) {
    eu_lst[n++] = u;
    u = radial_next ? u->eueu_radial_ptr : u->eueu_mate_ptr;
    radial_next = !radial_next;
  }
  *neu = n;
  return 1;
}

int red_GetHierEdgeUses_Shell(Edge* edge, int n_faces, Face** f_list, Face** f_start, int* n_eu,
                              Edgeuse** geo_eu, Edgeuse** sdm_eu, Edgeuse** srg_eu,
                              Edgeuse** sdv_eu, Edgeuse** msh_eu) {
  red_setmodel(GEO_MODEL);
  for (Face* f : faces_around(edge)) {
    red_d_sdmarea(f);
    red_setmodel(GEO_MODEL);
  }
  Face* first = nullptr;
  std::vector<Face*> tearing;
  // The first listed face in radial order becomes the start. With none listed it is null, which
  // red_GetEdgeUses_Shell accepts only at an edge with at most one face.
  for (Face* f : faces_around(edge))
    if (std::find(f_list, f_list + n_faces, f) != f_list + n_faces) {
      if (first == nullptr) first = f;
      tearing.push_back(f);
    }
  *f_start = first;
  Edgeuse** lists[5] = {geo_eu, sdm_eu, srg_eu, sdv_eu, msh_eu};
  Edge* e = edge;
  Face* f = first;
  for (int k = 0; k < 5; ++k) {
    if (k > 0) {
      e = child(EDGE, k - 1, e);
      f = child(FACE, k - 1, f);
    }
    int n = 0;
    if (red_GetEdgeUses_Shell(k, e, static_cast<int>(tearing.size()), tearing.data(), f,
                              lists[k], &n) == 0)
      return 0;
    // The GEO count is reported here, where red_GetHierEdgeUses reports that of MSH.
    if (k == 0) *n_eu = n;
  }
  red_setmodel(GEO_MODEL);
  return 1;
}

int red_GetEdgesForVertex_Shell(Vertex* vert, int n_edges, Edge** edges, int* ne, Edge** e_list) {
  Edge* start = nullptr;
  for (int i = 0; i < n_edges && start == nullptr; ++i)
    if (ends_at(edges[i], vert)) start = edges[i];
  if (start == nullptr || start->eeu_ptr == nullptr) return 0;
  int n = 0;
  e_list[n++] = start;
  Edge* start_mate = crack_mate(start);
  std::set<Face*> visited;
  Edgeuse* cur = start->eeu_ptr;
  const std::size_t guard = edges_at(vert).size() + 1;
  // Walks the fan of faces round the vertex: from the edge at hand to the other edge at vert in
  // the same loop, then over to a face not yet visited. It ends at a free edge, or when the next
  // edge or its mate is already listed, as after a full turn.
  for (std::size_t step = 0; step < guard && in_loop(cur); ++step) {
    visited.insert(fu_of(cur)->fuf_ptr);
    Edge* next = nullptr;
    for (Edgeuse* nb : {cur->bck.lueu_ccw, cur->fwd.lueu_cw})
      if (next == nullptr && nb != nullptr && nb->eue_ptr != start_mate &&
          ends_at(nb->eue_ptr, vert))
        next = nb->eue_ptr;
    if (next == nullptr) break;
    bool listed = false;
    for (int i = 0; i < n && !listed; ++i)
      listed = e_list[i] == next || crack_mate(e_list[i]) == next || crack_mate(next) == e_list[i];
    if (listed) break;
    e_list[n++] = next;
    Edgeuse* u = next->eeu_ptr;
    Edgeuse* found = nullptr;
    for (std::size_t i = 0; i < uses_of(next).size() + 1 && u != nullptr && found == nullptr; ++i) {
      if (in_loop(u) && visited.count(fu_of(u)->fuf_ptr) == 0) found = u;
      u = u->eueu_radial_ptr != nullptr && u->eueu_radial_ptr != u ? u->eueu_radial_ptr
                                                                     : u->eueu_mate_ptr;
    }
    if (found == nullptr) break;
    cur = found;
  }
  *ne = n;
  return 1;
}

int red_GetHierVertexUses_Shell(Vertex* vert, int n_edges, Edge** edges, int* n_vu,
                                Vertexuse** geo_vu, Vertexuse** sdm_vu, Vertexuse** srg_vu,
                                Vertexuse** sdv_vu, Vertexuse** msh_vu) {
  red_setmodel(GEO_MODEL);
  const std::vector<Edge*> at = edges_at(vert);
  for (Edge* e : at) {
    // Unlike in red_GetHierVertexUses, a 0 from red_sqz_hge ends the call before any use is
    // listed.
    if (red_sqz_hge(e) == 0) return 0;
    red_setmodel(GEO_MODEL);
  }
  std::vector<Edge*> list(at.size() + 1, nullptr);
  int n = 0;
  if (red_GetEdgesForVertex_Shell(vert, n_edges, edges, &n, list.data()) == 0) return 0;
  list.resize(static_cast<std::size_t>(n));
  Vertexuse** lists[5] = {geo_vu, sdm_vu, srg_vu, sdv_vu, msh_vu};
  vertex_uses_by_level(vert, list, n_vu, lists);
  return 1;
}
