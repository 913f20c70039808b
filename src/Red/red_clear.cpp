// Clearing the subdomain area of a GEO face and the subregion area of an
// SDM face: the interior edges of the lower level are deleted (with what
// lies below them) until one lower-level face covers the face again; the
// local variants clear only what touches one edge of the face.
#include <deque>
#include <unordered_set>

#include "Red/red_clear.h"
#include "Red/red_clear_levels.h"
#include "Red/red_deledge.h"
#include "Red/red_delmanif.h"
#include "Red/red_gensplit.h"
#include "Red/red_intf.h"

using namespace red_clr;

// ---------------------------------------------------------------------------
// The area below a face

Red_area red_area_below(Face* parent, M_sub_type parent_level, Face* also) {
  Red_area out;
  const Level& L = parent_level == GEO_MODEL ? sdm_level() : srg_level();
  Face* seed = down_of(L, parent);
  if (!alive(seed)) return out;
  std::unordered_set<void*> seen;
  std::deque<Face*> todo{seed};
  seen.insert(seed);
  auto crossable = [&](Edge* e) {
    return inside(L, EDGE, e, parent) || (also != nullptr && inside(L, EDGE, e, also));
  };
  auto take_vertex = [&](Vertex* v) {
    if (seen.insert(v).second) out.vertices.push_back(v);
  };
  while (!todo.empty()) {
    Face* f = todo.front();
    todo.pop_front();
    out.faces.push_back(f);
    Faceuse* fu = f->ffu_ptr;
    Loopuse* first = fu != nullptr ? fu->fulu_ptr : nullptr;
    for (Loopuse* lu = first; lu != nullptr;) {
      if (lu->downptr == VERTEXUSE) {
        take_vertex(lu->dwn.luvu_ptr->vuv_ptr);
      } else {
        Edgeuse* eu0 = lu->dwn.lueu_ptr;
        for (Edgeuse* eu = eu0; eu != nullptr;) {
          take_vertex(eu->euvu_ptr->vuv_ptr);
          Edge* e = eu->eue_ptr;
          if (seen.insert(e).second) {
            out.edges.push_back(e);
            if (crossable(e))
              for (Face* g : faces_on(e))
                if (seen.insert(g).second) todo.push_back(g);
          }
          eu = eu->fwd.lueu_cw;
          if (eu == eu0) break;
        }
      }
      lu = lu->fulu_next;
      if (lu == first) break;
    }
  }
  return out;
}

namespace {

// Crack side of an entity's fracture code.
bool other_side_edge(Edge* e) { return red_edge_crack_side(e) == RED_SOTHER; }

// The interior edges of the area below `parent` that are not on crack
// side 2, in the order found.
std::vector<Edge*> interior_edges(const Level& L, Face* parent) {
  std::vector<Edge*> out;
  for (Edge* e : red_area_below(parent, L.parent_level).edges)
    if (inside(L, EDGE, e, parent) && !other_side_edge(e)) out.push_back(e);
  return out;
}

std::vector<Edge*> branch_ring(Edge* e) { return red_edge_branch_ring(e); }

// The crack substitutions of a local clearing: a face on side 2 by its
// mate, an edge on side 2 by its mate, else an edge of a branch ring by
// the member bounding the face.
void crack_substitute(Edge** e, Face** f) {
  if (red_face_crack_side(*f) == RED_SOTHER) {
    Face* mate = red_face_crack_mate(*f);
    if (mate != nullptr) *f = mate;
  }
  if (other_side_edge(*e)) {
    Edge* mate = red_edge_crack_mate(*e);
    if (mate != nullptr) *e = mate;
    return;
  }
  for (Edge* x : branch_ring(*e)) {
    Edgeuse* eu = nullptr;
    Loopuse* lu = nullptr;
    Faceuse* fu = nullptr;
    if (red_i_ef(x, *f, &eu, &lu, &fu)) {
      *e = x;
      return;
    }
  }
}

// The region step: the SDM interior faces of the regions on both sides of
// the GEO face that touch it go first. false when that fails.
bool clear_regions(Face* f_geo) {
  red_setmodel(GEO_MODEL);
  Region *r1 = nullptr, *r2 = nullptr;
  red_g_rf(f_geo, &r1, &r2);
  if (r1 != nullptr && !red_d_locsdmregion(f_geo, r1)) return false;
  if (r2 != nullptr && r2 != r1 && !red_d_locsdmregion(f_geo, r2)) return false;
  return true;
}

// Whether the lower-level vertex v lies on the parent-level edge e or at
// one of its ends.
bool vertex_touches(const Level& L, Vertex* v, Edge* e) {
  const intptr_t kind = lv(VERTEX, L.level, L.get_kind, v);
  const intptr_t parent = lv(VERTEX, L.level, L.get_parent, v);
  if (kind == EDGE) return parent == word(e);
  if (kind != VERTEX) return false;
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  return parent == word(a) || parent == word(b);
}

bool edge_touches(const Level& L, Edge* x, Edge* e) {
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(x, &a, &b);
  return vertex_touches(L, a, e) || vertex_touches(L, b, e);
}

// Deletes the lower part of an interior edge (below SDM: red_d_hse; below
// SRG: red_d_hve) with f_surv the face kept.
void delete_below(const Level& L, Edge* e, Face* f_surv) {
  if (L.level == SDM_MODEL)
    red_d_hse(e, f_surv);
  else
    red_d_hve(e, f_surv);
  red_setmodel(L.level);
}

// Deletes one interior edge and its lower part; *surv becomes the kept
// face when two faces merged (whose children the removed face hands over
// at SDM).
void delete_interior(const Level& L, Edge* e, Face** surv) {
  Face *f0 = nullptr, *f1 = nullptr;
  two_faces(e, &f0, &f1);
  delete_below(L, e, f0);
  int f_deleted = 0;
  if (red_d_genev(e, f0, &f_deleted) == 1 && f_deleted == 1) {
    *surv = f0;
    if (L.level == SDM_MODEL && f1 != f0) {
      red_chg_hierptrdelsdmf(f0, f1);
      red_setmodel(L.level);
    }
  }
}

// The split mark of v is cleared when one of its two split edges is e.
void clear_split_mark(const Level& L, Vertex* v, Edge* e) {
  if (!alive(v) || lv(VERTEX, L.level, L.tst_split, v) == 0) return;
  if (lv(VERTEX, L.level, L.get_e0, v) == word(e) || lv(VERTEX, L.level, L.get_e1, v) == word(e))
    lv(VERTEX, L.level, L.clr_split, v);
}

// The survivor of a clearing becomes the one child of the parent face.
void finish(const Level& L, Face* parent, Face* surv) {
  if (surv == nullptr || !alive(surv)) return;
  red_setmodel(L.level);
  store_box(surv);
  link_face(L, parent, surv);
}

// The mesh of the SDV face below the single SRG face of an SDM face.
void clear_single_mesh(Face* f_sdm) {
  Face* f_srg = down_of(srg_level(), f_sdm);
  if (alive(f_srg)) red_d_srgmesh(f_srg);
  red_setmodel(SRG_MODEL);
}

void whole(const Level& L, Face* parent) {
  red_setmodel(L.level);
  std::vector<Edge*> edges = interior_edges(L, parent);
  if (edges.empty()) {
    if (L.level == SRG_MODEL) clear_single_mesh(parent);
    return;
  }
  Face* surv = nullptr;
  for (Edge* e : edges) {
    if (!alive(e)) continue;
    delete_interior(L, e, &surv);
  }
  finish(L, parent, surv);
}

int homog(const Level& L, Face* f, Vertex** v) {
  return L.level == SDM_MODEL ? red_i_homogsdmface(f, v) : red_i_homogsrgface(f, v);
}

// Returns false when no interior edge touched e (nothing was deleted).
bool local(const Level& L, Edge* e, Face* parent, bool* had_interior) {
  red_setmodel(L.level);
  std::vector<Edge*> edges = interior_edges(L, parent);
  *had_interior = !edges.empty();
  if (edges.empty()) return false;
  Face* surv = nullptr;
  bool touched = false;
  for (Edge* x : edges) {
    if (!alive(x) || !edge_touches(L, x, e)) continue;
    touched = true;
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(x, &a, &b);
    delete_interior(L, x, &surv);
    clear_split_mark(L, a, x);
    clear_split_mark(L, b, x);
  }
  if (!touched) return false;
  if (surv != nullptr && alive(surv)) {
    // Edges left dangling inside the survivor go too, tip by tip.
    Vertex* tip = nullptr;
    while (alive(surv) && homog(L, surv, &tip) == 0 && tip != nullptr) {
      Edge* first = nullptr;
      red_g_evlist(tip, &first, 1);
      if (first == nullptr) break;
      delete_below(L, first, surv);
      int f_deleted = 0;
      if (red_d_genev(first, surv, &f_deleted) != 1) break;
    }
    finish(L, parent, surv);
  }
  return true;
}

// Faces of the lower-level edge x that a local clearing below reaches: a
// level block, and parent `parent` when given, not on crack side 2 when
// skip_other.
std::vector<Face*> faces_to_clear(Edge* x, Face* parent, bool skip_other) {
  std::vector<Face*> out;
  for (Face* f : faces_on(x)) {
    if (red_sas_face(GET_HCHYDATADESC, f->a_ptr, nullptr) == 0) continue;
    if (skip_other && red_face_crack_side(f) == RED_SOTHER) continue;
    if (parent != nullptr && !inside(sdm_level(), FACE, f, parent)) continue;
    out.push_back(f);
  }
  return out;
}

}  // namespace

void red_d_sdmarea(Face* geo_face) {
  if (!clear_regions(geo_face)) return;
  red_d_hsdmarea(geo_face);
  whole(sdm_level(), geo_face);
  red_setmodel(SDM_MODEL);
}

void red_d_srgarea(Face* sdm_face) {
  whole(srg_level(), sdm_face);
  red_setmodel(SRG_MODEL);
}

void red_d_hsdmarea(Face* f_geo) {
  red_setmodel(SDM_MODEL);
  std::vector<Face*> faces;
  for (Face* f : red_area_below(f_geo, GEO_MODEL).faces)
    if (inside(sdm_level(), FACE, f, f_geo)) faces.push_back(f);
  for (Face* f : faces) {
    red_d_srgarea(f);
    red_setmodel(SDM_MODEL);
  }
}

void red_d_locsdmarea(Edge* e_geo, Face* f_geo) {
  crack_substitute(&e_geo, &f_geo);
  if (!clear_regions(f_geo)) return;
  bool had_interior = false;
  if (!local(sdm_level(), e_geo, f_geo, &had_interior)) red_d_hlocsdmarea(e_geo, f_geo);
  red_setmodel(SDM_MODEL);
}

void red_d_locsrgarea(Edge* e_sdm, Face* f_sdm) {
  crack_substitute(&e_sdm, &f_sdm);
  bool had_interior = false;
  local(srg_level(), e_sdm, f_sdm, &had_interior);
  if (!had_interior) clear_single_mesh(f_sdm);
  red_setmodel(SRG_MODEL);
}

void red_d_hlocsdmarea(Edge* e_geo, Face* f_geo) {
  red_setmodel(SDM_MODEL);
  Edge* e_sdm = down_of(sdm_level(), e_geo);
  if (!alive(e_sdm)) return;
  auto clear_on = [](Edge* x, const std::vector<Face*>& faces) {
    for (Face* f : faces) {
      red_d_locsrgarea(x, f);
      red_setmodel(SDM_MODEL);
    }
  };
  clear_on(e_sdm, faces_to_clear(e_sdm, f_geo, false));
  const int code = red_edge_frac_code(e_sdm);
  const int category = code & 0xff;
  if (red_edge_crack_side(e_sdm) == RED_SMAIN && category == RED_EOPENBDRY) {
    Edge* mate = red_edge_crack_mate(e_sdm);
    if (alive(mate)) clear_on(mate, faces_to_clear(mate, nullptr, true));
  } else if (category == RED_EBRANCH) {
    for (Edge* x : branch_ring(e_sdm))
      if (x != e_sdm) clear_on(x, faces_to_clear(x, nullptr, true));
  }
  red_setmodel(SDM_MODEL);
}

namespace {

int homog_face(const Level& L, Face* f, Vertex** v) {
  *v = nullptr;
  Faceuse* fu = f->ffu_ptr;
  Loopuse* first = fu != nullptr ? fu->fulu_ptr : nullptr;
  for (Loopuse* lu = first; lu != nullptr;) {
    if (lu->downptr == EDGEUSE) {
      Edgeuse* eu0 = lu->dwn.lueu_ptr;
      for (Edgeuse* eu = eu0; eu != nullptr;) {
        Edgeuse* next = eu->fwd.lueu_cw;
        if (next != eu && next->eue_ptr == eu->eue_ptr &&
            lv(EDGE, L.level, L.get_kind, eu->eue_ptr) == FACE) {
          *v = next->euvu_ptr->vuv_ptr;
          return 0;
        }
        eu = next;
        if (eu == eu0) break;
      }
    }
    lu = lu->fulu_next;
    if (lu == first) break;
  }
  return 1;
}

}  // namespace

int red_i_homogsdmface(Face* f, Vertex** v) { return homog_face(sdm_level(), f, v); }
int red_i_homogsrgface(Face* f, Vertex** v) { return homog_face(srg_level(), f, v); }
