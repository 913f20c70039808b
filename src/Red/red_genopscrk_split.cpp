// The crack variants of the generic edge split and edge merge: a crack
// edge is split or merged together with its crack mate, a branch edge with
// every member of its branch ring.
#include <vector>

#include "Red/red_genopscrk_local.h"
#include "Red/red_gensplit.h"

using namespace red_gcrk;

namespace {

bool is_end(Vertex* v, Edge* e) {
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(e, &a, &b);
  return v == a || v == b;
}

// The mate of v, an end of e, at the matching end of e's crack mate em.
Vertex* end_mate(Vertex* v, Edge* em) {
  const int dc = vcat(v);
  if (dc == kVFrntBdry || dc == kVMixedBdry) return v;
  if (red_crk::branch_first(VERTEX, v) != nullptr) {
    for (Vertex* y : vertex_mates(v))
      if (is_end(y, em)) return y;
    return nullptr;
  }
  return red_crk::mate(VERTEX, v);
}

// The vertex mate of v for each member of a branch list; empty when the
// ring sizes differ or a member has no such end.
std::vector<Vertex*> ring_vertex_mates(Vertex* v, const std::vector<Edge*>& members) {
  std::vector<Vertex*> out;
  if (red_crk::branch_first(VERTEX, v) != nullptr) {
    std::vector<Vertex*> vs = vertex_mates(v);
    if (vs.size() != members.size()) return {};
    for (Edge* e : members) {
      Vertex* hit = nullptr;
      for (Vertex* y : vs)
        if (hit == nullptr && is_end(y, e)) hit = y;
      if (hit == nullptr) return {};
      out.push_back(hit);
    }
    return out;
  }
  Vertex* m = red_crk::mate(VERTEX, v);
  for (Edge* e : members) {
    Vertex* x = is_end(v, e) || m == nullptr ? v : m;
    if (!is_end(x, e)) return {};
    out.push_back(x);
  }
  return out;
}

// The end of e_del other than v_surv has exactly two edges.
bool mergeable(Edge* e_del, Vertex* v_surv) {
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(e_del, &a, &b);
  if (v_surv != a && v_surv != b) return false;
  Vertex* gone = v_surv == a ? b : a;
  Edge* e0 = nullptr;
  Edge* e1 = nullptr;
  return gone != v_surv && red_i_homogvert(gone, &e0, &e1) == 1;
}

}  // namespace

int red_gencrkesplit(Edge* e, Vertex* v, PtCoord v_coord, double ratio_uv, Edge** newe,
                     Vertex** newv) {
  *newe = nullptr;
  *newv = nullptr;
  Edge* em = red_crk::mate(EDGE, e);
  if (em == nullptr) return 0;
  Vertex* vm = end_mate(v, em);
  if (vm == nullptr || !is_end(vm, em)) return 0;
  const int dc = ecat(e);
  Edge* newe_m = nullptr;
  Vertex* newv_m = nullptr;
  if (red_genesplit_in_faces(e, v, v_coord, ratio_uv, 0, newe, newv) != 1) return 0;
  if (red_genesplit_in_faces(em, vm, v_coord, ratio_uv, 0, &newe_m, &newv_m) != 1) return 0;
  if (dc == kESurf || dc == kEOpenBdry) {
    pair_codes(EDGE, *newe, newe_m, dc);
    pair_codes(VERTEX, *newv, newv_m, dc);
  } else {
    red_crk::msg(EDGE, *newe, SET_CRK_MATE, reinterpret_cast<intptr_t>(newe_m));
    red_crk::msg(EDGE, newe_m, SET_CRK_MATE, reinterpret_cast<intptr_t>(*newe));
    red_crk::msg(VERTEX, *newv, SET_CRK_MATE, reinterpret_cast<intptr_t>(newv_m));
    red_crk::msg(VERTEX, newv_m, SET_CRK_MATE, reinterpret_cast<intptr_t>(*newv));
  }
  return 1;
}

int red_genbranchesplit(Edge* e, Vertex* v, PtCoord v_coord, double ratio_uv, Edge** newe,
                        Vertex** newv) {
  *newe = nullptr;
  *newv = nullptr;
  const std::vector<Edge*> members = edge_mates(e);
  const std::vector<Vertex*> at = ring_vertex_mates(v, members);
  if (at.size() != members.size()) return 0;
  std::vector<Edge*> new_edges;
  std::vector<Vertex*> new_verts;
  for (size_t i = 0; i < members.size(); ++i) {
    Edge* ne = nullptr;
    Vertex* nv = nullptr;
    if (red_genesplit_in_faces(members[i], at[i], v_coord, ratio_uv, 1, &ne, &nv) != 1) return 0;
    red_crk::set_word(EDGE, ne, kEBranch);
    red_crk::set_word(VERTEX, nv, kVBranch);
    new_edges.push_back(ne);
    new_verts.push_back(nv);
  }
  red_crk::set_branch_ring(EDGE, new_edges);
  red_crk::set_branch_ring(VERTEX, new_verts);
  *newe = new_edges.front();
  *newv = new_verts.front();
  return 1;
}

int red_gencrkemerge(Edge* e_del, Vertex* v_surv) {
  Edge* em = red_crk::mate(EDGE, e_del);
  if (em == nullptr) return 0;
  Vertex* vm = end_mate(v_surv, em);
  if (vm == nullptr || !mergeable(e_del, v_surv) || !mergeable(em, vm)) return 0;
  if (red_genemergeNoCrk(e_del, v_surv) != 1) return 0;
  return red_genemergeNoCrk(em, vm) == 1 ? 1 : 0;
}

int red_genbranchemerge(Edge* e_del, Vertex* v_surv) {
  const std::vector<Edge*> members = edge_mates(e_del);
  const std::vector<Vertex*> at = ring_vertex_mates(v_surv, members);
  if (at.size() != members.size()) return 0;
  for (size_t i = 0; i < members.size(); ++i)
    if (!mergeable(members[i], at[i])) return 0;
  for (size_t i = 0; i < members.size(); ++i)
    if (red_genemergeNoCrk(members[i], at[i]) != 1) return 0;
  return 1;
}
