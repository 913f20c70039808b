// Crack codes of a torn crack on all five levels, and of a new vertex pair
// on the two faces of a crack.
#include "Red/red_supcrk_links.h"

#include <cstdlib>
#include <vector>

#include "Red/red_glue.h"
#include "Red/red_ops.h"
#include "Red/red_supcrk_local.h"

using namespace red_crk;


namespace {

// Gives a crack's faces, edges and vertices their fracture-code words, crack mates and branch
// rings. The links made as each entity is torn feed red_SetAllCrackCodes, which settles every code
// at GEO and then copies the result down the child links to SDM, SRG, SDV and MSH. At GEO the
// order is faces, edges, vertices, because an edge category is read off the faces around the edge
// and a vertex category off the edges at the vertex. The model walks read the current model, which
// several functions switch.
enum { kFSurf = 1 };
enum { kESurf = 1, kEOpenBdry = 2, kEFrntBdry = 3, kEBranch = 4 };
enum { kVSurf = 1, kVOpenBdry = 2, kVFrntBdry = 3, kVMixedBdry = 4, kVBranch = 5, kVBranchBdry = 6 };

constexpr M_sub_type kLevels[] = {GEO_MODEL, SDM_MODEL, SRG_MODEL, SDV_MODEL, MSH_MODEL};

void set_crknum(Face* f, OdcObject obj) {
  if (f != nullptr && f->a_ptr != nullptr) red_face_set_crack_obj(f, obj);
}
void set_crknum(Edge* e, OdcObject obj) {
  if (e != nullptr && e->a_ptr != nullptr) red_edge_set_crack_obj(e, obj);
}

template <class D>
D* child(Desc_type k, D* x, int level) {
  return static_cast<D*>(red_child_of(k, x, level));
}

// The edges of every loop of a face, in loop order, without repeats.
std::vector<Edge*> face_edges(Face* f) {
  std::vector<Edge*> out;
  if (f == nullptr || f->ffu_ptr == nullptr) return out;
  // Loops are read from the first face-use alone. A loop without edge-uses adds nothing, and an
  // edge met twice is listed once.
  Loopuse* first = f->ffu_ptr->fulu_ptr;
  for (Loopuse* lu = first; lu != nullptr;) {
    if (lu->downptr == EDGEUSE && lu->dwn.lueu_ptr != nullptr) {
      Edgeuse* e0 = lu->dwn.lueu_ptr;
      for (Edgeuse* eu = e0; eu != nullptr;) {
        bool seen = false;
        for (Edge* x : out) seen = seen || x == eu->eue_ptr;
        if (!seen) out.push_back(eu->eue_ptr);
        eu = eu->fwd.lueu_cw;
        if (eu == e0) break;
      }
    }
    lu = lu->fulu_next;
    if (lu == first) break;
  }
  return out;
}

// The distinct edges at a vertex.
std::vector<Edge*> vertex_edges(Vertex* v) {
  std::vector<Edge*> out;
  Vertexuse* first = v != nullptr ? v->vvu_ptr : nullptr;
  for (Vertexuse* vu = first; vu != nullptr;) {
    if (vu->upptr == EDGEUSE && vu->up.vueu_ptr != nullptr) {
      Edge* e = vu->up.vueu_ptr->eue_ptr;
      bool seen = false;
      for (Edge* x : out) seen = seen || x == e;
      if (!seen) out.push_back(e);
    }
    vu = vu->vu_next;
    if (vu == first) break;
  }
  return out;
}

template <class D>
bool in_ring(Desc_type k, D* x) {
  return branch_first(k, x) != nullptr;
}

// The level step shared by edges and vertices: pair or ring, then the
// category; `both` are the categories given to the entity and the first
// mate, `alone` those given to the entity only, `ring_dc` the ring one.
template <class D>
void set_codes(Desc_type k, D* x, int n_mates, D** mates, int dc, bool both, bool alone, int ring_dc) {
  if (n_mates == 1) {
    set_side(k, x, kSMain);
    set_side(k, mates[0], kSOther);
    link_mates(k, x, mates[0]);
  } else if (n_mates > 1) {
    // The ring is built from mates alone. A caller that wants x in it must list x too, as
    // carry_down does through branch_list, which puts x first.
    set_branch_ring(k, std::vector<D*>(mates, mates + n_mates));
  }
  // Each setter keeps the other's byte of the word, so an eSurf pair ends with 0x101 on x and
  // 0x1001 on its mate. For ring_dc the side is cleared again on the mates, and x gets the
  // category only if it is among them.
  if (dc == ring_dc) {
    for (int i = 0; i < n_mates; ++i) {
      set_side(k, mates[i], kSNot);
      set_category(k, mates[i], ring_dc);
    }
  } else if (both) {
    set_category(k, x, dc);
    if (n_mates > 0) set_category(k, mates[0], dc);
  } else if (alone) {
    set_category(k, x, dc);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Links right after tearing

void red_SetGeoFaceCrkNum(Face* f, Face* newf, OdcObject crk_obj) {
  red_setmodel(GEO_MODEL);
  msg(FACE, f, SET_CRK_SURF);
  set_crknum(f, crk_obj);
  set_crknum(newf, crk_obj);
  link_mates(FACE, f, newf);
  set_category(FACE, f, kFSurf);
  set_category(FACE, newf, kFSurf);
  set_side(FACE, f, kSMain);
  set_side(FACE, newf, kSOther);
}

void red_SetGeoEdgeCrkNum(Edge* e, Edge* newe, OdcObject crk_obj) {
  red_setmodel(GEO_MODEL);
  // An edge that already has a mate or a ring is being torn again. The list must be read before
  // set_branch_ring runs, because that clears the members' mates. With mate m the list is e, newe,
  // m, and each word becomes 0x0004.
  if (mate(EDGE, e) != nullptr || in_ring(EDGE, e)) {
    std::vector<Edge*> list = branch_list(EDGE, e, newe);
    set_branch_ring(EDGE, list);
    for (Edge* x : list) {
      set_crknum(x, crk_obj);
      set_side(EDGE, x, kSNot);
      set_category(EDGE, x, kEBranch);
    }
    return;
  }
  // A first tear writes no side; red_SetGeoEdgeCodes adds it from the main-side faces. eSurf is
  // provisional too: it lets collect_group cross the edge and may become eOpenBdry.
  link_mates(EDGE, e, newe);
  set_crknum(e, crk_obj);
  set_crknum(newe, crk_obj);
  set_category(EDGE, e, kESurf);
  set_category(EDGE, newe, kESurf);
}

void red_SetGeoVtCrkNum(Vertex* v, Vertex* newv, OdcObject) {
  red_setmodel(GEO_MODEL);
  if (mate(VERTEX, v) != nullptr || in_ring(VERTEX, v)) {
    std::vector<Vertex*> list = branch_list(VERTEX, v, newv);
    set_branch_ring(VERTEX, list);
    for (Vertex* x : list) {
      set_side(VERTEX, x, kSNot);
      set_category(VERTEX, x, kVBranch);
    }
    return;
  }
  link_mates(VERTEX, v, newv);
}

// ---------------------------------------------------------------------------
// One level

void red_SetFaceCodes(Face* f, Face* newf) {
  if (newf == nullptr) return;
  link_mates(FACE, f, newf);
  set_side(FACE, f, kSMain);
  set_side(FACE, newf, kSOther);
  set_category(FACE, f, kFSurf);
  set_category(FACE, newf, kFSurf);
}

void red_SetEdgeCodes(Edge* e, int n_mates, Edge** mate_list, int dc_type) {
  // eFrntBdry goes to e alone, so a front edge needs no mate: with n_mates 0 and dc_type 3 only
  // the low byte of e changes.
  bool both = dc_type == kESurf || dc_type == kEOpenBdry;
  set_codes(EDGE, e, n_mates, mate_list, dc_type, both, dc_type == kEFrntBdry, kEBranch);
}

void red_SetVertexCodes(Vertex* v, int n_mates, Vertex** mate_list, int dc_type) {
  bool both = dc_type == kVSurf || dc_type == kVOpenBdry || dc_type == kVBranchBdry;
  bool alone = dc_type == kVFrntBdry || dc_type == kVMixedBdry;
  set_codes(VERTEX, v, n_mates, mate_list, dc_type, both, alone, kVBranch);
}

// ---------------------------------------------------------------------------
// A new vertex pair

void red_SetVertMateCode(Vertex* v, Vertex* mv, int dc_type) {
  if (v == nullptr || mv == nullptr || v->a_ptr == nullptr || mv->a_ptr == nullptr) return;
  red_SetVertexCodes(v, 1, &mv, dc_type);
}

void red_SetGeoHeirVertCode(Vertex* v_geo, Vertex* mv_geo, int dc_type) {
  Vertex* v = v_geo;
  Vertex* mv = mv_geo;
  // The level values must run consecutively from GEO to MSH for this count to work. The break
  // keeps MSH from being asked for a child.
  for (int level = GEO_MODEL; level <= MSH_MODEL && v != nullptr && mv != nullptr; ++level) {
    red_SetVertMateCode(v, mv, dc_type);
    if (level == MSH_MODEL) break;
    v = child(VERTEX, v, level);
    mv = child(VERTEX, mv, level);
  }
}

// ---------------------------------------------------------------------------
// All codes of a crack

void red_GetsMainCrkObjGeoFaces(OdcObject crk_obj, int* n_faces, Face*** f_list) {
  // The side bytes must already be set when this runs. The list comes from malloc with one spare
  // slot, so an empty result still requests a non-zero size; the caller releases it with free.
  red_setmodel(GEO_MODEL);
  std::vector<Face*> out;
  for (Face* f : model_faces()) {
    if (!red_face_in_crack_obj(f, crk_obj) || side(FACE, f) != kSMain) continue;
    bool seen = false;
    for (Face* g : out) seen = seen || g == f;
    if (!seen) out.push_back(f);
  }
  *n_faces = static_cast<int>(out.size());
  *f_list = static_cast<Face**>(std::malloc((out.size() + 1) * sizeof(Face*)));
  for (size_t i = 0; i < out.size(); ++i) (*f_list)[i] = out[i];
}

namespace {

void collect_group(Edge* e, Face* from, std::vector<Face*>& remaining, std::vector<Face*>& group) {
  struct Item {
    Face* f;
    Edge* via;
  };
  std::vector<Item> stack;
  auto join_from = [&](Edge* edge, std::vector<Item>& st) {
    std::vector<Face*> faces = faces_on_edge(edge);
    // Pushed in reverse so that the first face on the edge is searched first.
    for (size_t i = faces.size(); i-- > 0;) {
      Face* f = faces[i];
      bool rem = false, in = false;
      for (Face* g : remaining) rem = rem || g == f;
      for (Face* g : group) in = in || g == f;
      if (rem && !in) st.push_back({f, edge});
    }
  };
  (void)from;
  join_from(e, stack);
  while (!stack.empty()) {
    Item it = stack.back();
    stack.pop_back();
    // A face can be pushed from several edges before it is popped, so membership is tested again
    // to keep it from being listed twice.
    bool in = false;
    for (Face* g : group) in = in || g == it.f;
    if (in) continue;
    group.push_back(it.f);
    std::vector<Edge*> edges = face_edges(it.f);
    // Only eSurf edges are crossed, so open boundaries, fronts and branches bound the group. The
    // faces on the edge of entry were offered already, so it is skipped.
    for (size_t i = edges.size(); i-- > 0;)
      if (edges[i] != it.via && category(EDGE, edges[i]) == kESurf) join_from(edges[i], stack);
  }
}

Edge* group_start_edge(Face* f) {
  std::vector<Edge*> edges = first_loop_edges(f);
  for (Edge* e : edges) {
    int dc = category(EDGE, e);
    if (dc != kEBranch && dc != kEFrntBdry) return e;
  }
  return edges.empty() ? nullptr : edges.back();
}

}  // namespace

// *group may be null when *n_group is 0; otherwise it must come from malloc, since realloc may
// move it. Faces already in it stay in front and are not added again.
void red_GetAdjGeoCrkFaces(Edge* e, int n_faces, Face** f_list, int* n_group, Face*** group) {
  std::vector<Face*> remaining(f_list, f_list + n_faces);
  std::vector<Face*> g(*group, *group + *n_group);
  collect_group(e, nullptr, remaining, g);
  *group = static_cast<Face**>(std::realloc(*group, (g.size() + 1) * sizeof(Face*)));
  for (size_t i = 0; i < g.size(); ++i) (*group)[i] = g[i];
  *n_group = static_cast<int>(g.size());
}

// A face counts when its code word is non-zero, whichever crack it belongs to. red_SetGeoEdgeCodes
// needs no count beyond 2.
int red_CrkFaceAdjToEdge(Edge* e) {
  int n = 0;
  for (Face* f : faces_on_edge(e))
    if (word(FACE, f) != 0 && ++n == 2) break;
  return n;
}

void red_SetGeoEdgeCodes(Face* f) {
  for (Edge* e : face_edges(f)) {
    Edge* m = mate(EDGE, e);
    // Ring members lost their mates in set_branch_ring, so they stop here and keep eBranch with no
    // side.
    if (m == nullptr) continue;
    set_side(EDGE, e, kSMain);
    set_side(EDGE, m, kSOther);
    int n = red_CrkFaceAdjToEdge(e);
    // Two coded faces mean the crack surface goes on across the edge, one means it ends there: the
    // pair's words become 0x101 and 0x1001, or 0x102 and 0x1002. With none, the sides just written
    // stay and the category is left alone.
    int dc = n == 2 ? kESurf : n == 1 ? kEOpenBdry : -1;
    if (dc < 0) continue;
    set_category(EDGE, e, dc);
    set_category(EDGE, m, dc);
  }
}

void red_SetGeoFaceCodes(int n_faces, Face** f_list) {
  for (int i = 0; i < n_faces; ++i) {
    Face* f = f_list[i];
    set_side(FACE, f, kSMain);
    if (Face* m = mate(FACE, f)) set_side(FACE, m, kSOther);
    red_SetGeoEdgeCodes(f);
  }
}

void red_GetVertexCrackCode(Vertex* vt, OdcObject crk_obj, int* dc_type) {
  int mouth = 0, front = 0, branch = 0;
  for (Edge* e : vertex_edges(vt)) {
    if (!red_edge_in_crack_obj(e, crk_obj)) continue;
    int dc = category(EDGE, e);
    if (dc == kEOpenBdry && side(EDGE, e) == kSMain) ++mouth;
    else if (dc == kEFrntBdry) ++front;
    else if (dc == kEBranch) ++branch;
  }
  // The order of the tests decides combined cases. An open and a front edge give vMixedBdry even
  // beside a branch edge. Three front edges give vMixedBdry too, but with a branch edge and no
  // open one they give vBranchBdry. Two front edges alone give vFrntBdry.
  if (mouth > 0 && front > 0) *dc_type = kVMixedBdry;
  else if (branch > 0 && front > 0) *dc_type = kVBranchBdry;
  else if (front > 2) *dc_type = kVMixedBdry;
  else if (branch > 0) *dc_type = kVBranch;
  else if (mouth > 0) *dc_type = kVOpenBdry;
  else if (front > 0) *dc_type = kVFrntBdry;
  else *dc_type = kVSurf;
}

void red_SetGeoVertCodes(OdcObject crk_obj, Edge* e) {
  Vertex* ends[2] = {nullptr, nullptr};
  red_g_ve(e, &ends[0], &ends[1]);
  for (Vertex* v : ends) {
    if (v == nullptr) continue;
    int dc = 0;
    red_GetVertexCrackCode(v, crk_obj, &dc);
    // A pair shares one category and v becomes its main side. An unpaired vertex gets the category
    // alone, and a ring member keeps the vBranch it received when torn.
    if (Vertex* m = mate(VERTEX, v)) {
      set_category(VERTEX, v, dc);
      set_category(VERTEX, m, dc);
      set_side(VERTEX, v, kSMain);
      set_side(VERTEX, m, kSOther);
    } else if (!in_ring(VERTEX, v)) {
      set_category(VERTEX, v, dc);
    }
  }
}

void red_SetAdjGeoFaceCrkCodes(OdcObject crk_obj, int n_faces, Face** f_list) {
  std::vector<Face*> remaining(f_list, f_list + n_faces);
  while (!remaining.empty()) {
    std::vector<Face*> group;
    Edge* start = group_start_edge(remaining.front());
    if (start != nullptr) collect_group(start, nullptr, remaining, group);
    // A face the search cannot reach from its own edge still forms a group.
    if (group.empty()) group.push_back(remaining.front());
    // The group is never empty and is drawn from remaining, so each pass shortens the list and the
    // loop ends.
    std::vector<Face*> rest;
    for (Face* f : remaining) {
      bool in = false;
      for (Face* g : group) in = in || g == f;
      if (!in) rest.push_back(f);
    }
    remaining.swap(rest);
    red_SetGeoFaceCodes(static_cast<int>(group.size()), group.data());
  }
  // Vertices wait until every group is done, since they need the final edge categories. An
  // unpaired front edge gets no side here, so it is admitted by its category, which must be set
  // beforehand. GEO must be current for model_edges.
  for (Edge* e : model_edges())
    if (red_edge_in_crack_obj(e, crk_obj) &&
        (side(EDGE, e) == kSMain || category(EDGE, e) == kEFrntBdry))
      red_SetGeoVertCodes(crk_obj, e);
}

void red_SetHierFaceCodes(OdcObject crk_obj) {
  red_setmodel(GEO_MODEL);
  // The faces are gathered first because the descent switches the current model, which model_faces
  // reads.
  std::vector<Face*> faces;
  for (Face* f : model_faces())
    if (red_face_in_crack_obj(f, crk_obj) && side(FACE, f) == kSMain) faces.push_back(f);
  for (Face* g : faces) {
    Face* f = g;
    Face* m = mate(FACE, g);
    for (int i = 1; i < 5; ++i) {
      f = child(FACE, f, kLevels[i - 1]);
      m = child(FACE, m, kLevels[i - 1]);
      if (f == nullptr) break;
      red_setmodel(kLevels[i]);
      red_SetFaceCodes(f, m);
    }
    red_setmodel(GEO_MODEL);
  }
}

namespace {

// Carries the GEO codes of the listed entities down the four lower levels.
template <class D>
void carry_down(Desc_type k, const std::vector<D*>& geo, void (*step)(D*, int, D**, int)) {
  for (D* g : geo) {
    red_setmodel(GEO_MODEL);
    // Category, mate and ring are read at GEO and only written below it. A pair gives a list of
    // one. A ring gives all its members, g included, so a ring of three reaches step with n_mates
    // 3 and is linked as a ring again.
    int dc = category(k, g);
    std::vector<D*> list;
    if (D* m = mate(k, g)) list.push_back(m);
    else if (in_ring(k, g)) list = branch_list(k, g, static_cast<D*>(nullptr));
    D* x = g;
    for (int i = 1; i < 5 && x != nullptr; ++i) {
      x = child(k, x, kLevels[i - 1]);
      std::vector<D*> below;
      for (D* y : list)
        if (D* c = child(k, y, kLevels[i - 1])) below.push_back(c);
      list.swap(below);
      if (x == nullptr) break;
      red_setmodel(kLevels[i]);
      step(x, static_cast<int>(list.size()), list.data(), dc);
    }
  }
  red_setmodel(GEO_MODEL);
}

}  // namespace

void red_SetHierEdgeCodes(OdcObject crk_obj) {
  red_setmodel(GEO_MODEL);
  std::vector<Edge*> edges;
  // One edge stands for each pair or ring: the main-side edge or the ring's first member. Front
  // edges come in by category, as they may have no side.
  for (Edge* e : model_edges())
    if (red_edge_in_crack_obj(e, crk_obj) &&
        (side(EDGE, e) == kSMain || category(EDGE, e) == kEFrntBdry ||
         (in_ring(EDGE, e) && branch_first(EDGE, e) == e)))
      edges.push_back(e);
  carry_down<Edge>(EDGE, edges, red_SetEdgeCodes);
}

void red_SetHierVertexCodes(OdcObject crk_obj) {
  red_setmodel(GEO_MODEL);
  std::vector<Vertex*> verts;
  for (Vertex* v : model_vertices()) {
    if (!red_vertex_in_crack_obj(v, crk_obj)) continue;
    int dc = category(VERTEX, v);
    // Front and mixed vertices are taken by category, since red_SetGeoVertCodes gives a vertex
    // without a mate no side.
    if (side(VERTEX, v) == kSMain || dc == kVFrntBdry || dc == kVMixedBdry ||
        (in_ring(VERTEX, v) && branch_first(VERTEX, v) == v))
      verts.push_back(v);
  }
  carry_down<Vertex>(VERTEX, verts, red_SetVertexCodes);
}

int red_SetAllCrackCodes(OdcObject crk_obj) {
  int n = 0;
  Face** faces = nullptr;
  red_GetsMainCrkObjGeoFaces(crk_obj, &n, &faces);
  red_SetAdjGeoFaceCrkCodes(crk_obj, n, faces);
  std::free(faces);
  red_SetHierFaceCodes(crk_obj);
  red_SetHierEdgeCodes(crk_obj);
  red_SetHierVertexCodes(crk_obj);
  red_setmodel(GEO_MODEL);
  return 1;
}
