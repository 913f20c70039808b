// Shell cracks: a thin-shell model opened along a chain of GEO edges on all
// five levels, the ends that stay joined made crack tips and the two crack
// sides named consistently along the whole crack.
#include <algorithm>
#include <vector>

#include "Red/red_addcrk.h"
#include "Red/red_ops.h"
#include "Red/red_squeeze.h"
#include "Red/red_supcrk.h"
#include "Red/red_supcrk_links.h"
#include "Red/red_supcrk_local.h"
#include "Red/red_supcrk_tear.h"
#include "Red/red_tear.h"
#include "Red/red_upkeep.h"

namespace {

using red_crk::kMainByte;
using red_crk::kOtherByte;

constexpr int kEOpenBdry = 2;
constexpr int kVOpenBdry = 2;
constexpr int kVMixedBdry = 4;

// Counts first, then fills a list of exactly that size; a vertex without edges gives an empty list
// and the fill call is skipped.
std::vector<Edge*> edges_at(Vertex* v) {
  int n = 0;
  red_g_nev(v, &n);
  std::vector<Edge*> out(static_cast<size_t>(n), nullptr);
  if (n > 0) red_g_evlist(v, out.data(), n);
  return out;
}

// The list call works from one end of the edge, so the ends are fetched first. It also fills a
// loop for each face, which is dropped here.
std::vector<Face*> faces_of(Edge* e) {
  int n = 0;
  red_g_nfe_unique(e, &n);
  std::vector<Face*> out(static_cast<size_t>(n), nullptr);
  std::vector<Loop*> loops(static_cast<size_t>(n), nullptr);
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(e, &a, &b);
  if (n > 0) red_g_felist(e, a, out.data(), loops.data(), n);
  return out;
}

bool listed(Face* f, int n_faces, Face** f_list) {
  return std::find(f_list, f_list + n_faces, f) != f_list + n_faces;
}

// The vertex and its children, GEO .. MSH (null past a missing one).
std::vector<Vertex*> vertex_levels(Vertex* v) {
  // Each step asks the vertex of the level above for its child, so once one is null all later
  // slots stay null and callers can stop at the first gap.
  std::vector<Vertex*> out(5, nullptr);
  const M_sub_type level[4] = {GEO_MODEL, SDM_MODEL, SRG_MODEL, SDV_MODEL};
  out[0] = v;
  for (int k = 0; k < 4 && out[static_cast<size_t>(k)] != nullptr; ++k)
    out[static_cast<size_t>(k) + 1] =
        static_cast<Vertex*>(red_child_of(VERTEX, out[static_cast<size_t>(k)], level[k]));
  return out;
}

// Index k here matches slot k of vertex_levels, so one counter walks both.
const M_sub_type kLevels[5] = {GEO_MODEL, SDM_MODEL, SRG_MODEL, SDV_MODEL, MSH_MODEL};

// The side of the first crack edge at v with a side: sMain or sOther, 0
// for none.
int crack_side_at(Vertex* v, OdcObject crk_obj) {
  // Relies on the edge sides being set already: the edge loop of red_ncl_shellcrk writes them on
  // GEO before a vertex is torn.
  for (Edge* e : edges_at(v)) {
    if (!red_edge_in_crack_obj(e, crk_obj)) continue;
    const int s = red_crk::side(EDGE, e);
    if (s == red_crk::kSMain || s == red_crk::kSOther) return s;
  }
  return 0;
}

// A pair of old and new vertices on every level: mates, vOpenBdry, the
// old one on side `old_side`.
void pair_vertex(Vertex* v, Vertex* newv, int old_side) {
  const std::vector<Vertex*> a = vertex_levels(v);
  const std::vector<Vertex*> b = vertex_levels(newv);
  // The two bytes are complementary. With old_side kSOther the old vertex takes kOtherByte and the
  // new one kMainByte; for any other value the old vertex is main.
  const int old_byte = old_side == red_crk::kSOther ? kOtherByte : kMainByte;
  const int new_byte = old_side == red_crk::kSOther ? kMainByte : kOtherByte;
  for (int k = 0; k < 5; ++k) {
    Vertex* x = a[static_cast<size_t>(k)];
    Vertex* y = b[static_cast<size_t>(k)];
    // A gap in either chain ends the pairing, since vertex_levels leaves nothing below it.
    if (x == nullptr || y == nullptr) break;
    red_setmodel(kLevels[k]);
    red_crk::set_word(VERTEX, x, old_byte | kVOpenBdry);
    red_crk::set_word(VERTEX, y, new_byte | kVOpenBdry);
    red_crk::msg(VERTEX, x, SET_CRK_MATE, reinterpret_cast<intptr_t>(y));
    red_crk::msg(VERTEX, y, SET_CRK_MATE, reinterpret_cast<intptr_t>(x));
  }
  red_setmodel(GEO_MODEL);
}

// A chain end left joined becomes a tip on every level.
OdcBool make_tip(Vertex* v) {
  // A mate means the vertex has been torn, so it is no longer a joined end. This test works only
  // after the vertex tears have set the mates; run earlier, it would turn an end that is about to
  // open into a tip.
  if (v == nullptr || red_crk::mate(VERTEX, v) != nullptr ||
      red_crk::branch_first(VERTEX, v) != nullptr)
    return 0;
  const std::vector<Vertex*> x = vertex_levels(v);
  for (int k = 0; k < 5 && x[static_cast<size_t>(k)] != nullptr; ++k) {
    red_setmodel(kLevels[k]);
    red_crk::set_category(VERTEX, x[static_cast<size_t>(k)], kVMixedBdry);
  }
  red_setmodel(GEO_MODEL);
  return 1;
}

Vertex* other_end(Edge* e, Vertex* v) {
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(e, &a, &b);
  return a == v ? b : a;
}

// Names the main side along the crack from a tip: every crack edge met
// after the first that is not on the main side is turned round and moved
// to it, its mate to the other side.
void orient_main_side(OdcObject crk_obj, Vertex* v_begin, Vertex* v_end, OdcBool tip0) {
  red_setmodel(GEO_MODEL);
  int n_edges = 0;
  int n_tips = 0;
  red_NumCrackEdges(crk_obj, &n_edges);
  red_NumCrackTips(crk_obj, &n_tips);
  Vertex* t[2] = {nullptr, nullptr};
  red_GetTipVertices(crk_obj, &t[0], &t[1]);
  // With two tips the walk starts at the one that is not v_begin. With a single tip it starts at
  // v_begin if that end became the tip, else at v_end. Without tips it starts at v_begin.
  Vertex* start = v_begin;
  if (n_tips == 2)
    start = t[0] != v_begin ? t[0] : t[1];
  else if (n_tips == 1 && !tip0)
    start = v_end;
  red_setmodel(GEO_MODEL);
  Edge* cur = nullptr;
  for (Edge* e : edges_at(start))
    if (cur == nullptr && red_edge_in_crack_obj(e, crk_obj) &&
        red_crk::side(EDGE, e) == red_crk::kSMain)
      cur = e;
  Vertex* v = start;
  // The step count is bounded by the number of crack edges, so a closed crack cannot keep the walk
  // going. If the start has no main-side edge, cur is null and nothing is changed.
  for (int i = 1; i < n_edges && cur != nullptr; ++i) {
    v = other_end(cur, v);
    Edge* next = nullptr;
    for (Edge* e : edges_at(v))
      if (next == nullptr && e != cur && red_edge_in_crack_obj(e, crk_obj)) next = e;
    if (next == nullptr) break;
    // The edge and its mate change sides together, so a pair keeps opposite sides. GEO is selected
    // again because the sides are to be written on GEO, whatever level the reversal left current.
    if (red_crk::side(EDGE, next) != red_crk::kSMain) {
      red_rev_edge(next);
      red_setmodel(GEO_MODEL);
      red_crk::set_side(EDGE, next, red_crk::kSMain);
      if (Edge* m = red_crk::mate(EDGE, next)) red_crk::set_side(EDGE, m, red_crk::kSOther);
    }
    cur = next;
  }
}

}  // namespace

// Works in phases: check, squeeze all edges, tear all edges, tear the vertices, make tips, then
// orient. Returns 1 on success. A 0 from the first check comes before any change; after a later 0
// this function undoes nothing.
int red_ncl_shellcrk(OdcObject crk_obj, int n_edges, Edge** e_list, int n_faces, Face** f_list,
                     Vertex* v_begin, Vertex* v_end, OdcBool* is_tip0, OdcBool* is_tip1) {
  *is_tip0 = 0;
  *is_tip1 = 0;
  red_setmodel(GEO_MODEL);
  // Every edge is checked before anything is squeezed or torn.
  for (int i = 0; i < n_edges; ++i) {
    // An edge with more than two faces needs at least one of them in f_list to decide how the
    // faces part. With faces A, B and C, a list holding A passes and a list holding only D returns
    // 0; one or two faces pass with any list.
    const std::vector<Face*> faces = faces_of(e_list[i]);
    if (faces.size() <= 2) continue;
    bool any = false;
    for (Face* f : faces) any = any || listed(f, n_faces, f_list);
    if (!any) return 0;
  }
  for (int i = 0; i < n_edges; ++i) {
    if (red_sqz_hge(e_list[i]) != 1) return 0;
    red_setmodel(GEO_MODEL);
  }
  auto* outer = static_cast<Region*>(red_g_b(FIRST, REGION));

  for (int i = 0; i < n_edges; ++i) {
    Edge* e = e_list[i];
    red_setmodel(GEO_MODEL);
    // The caller's faces decide the split if one of them meets this edge. Otherwise the edge's
    // first face does, which suffices for the edges with at most two faces that the check let
    // through unlisted.
    std::vector<Face*> deciding;
    bool in_list = false;
    for (Face* f : faces_of(e)) in_list = in_list || listed(f, n_faces, f_list);
    if (in_list) {
      deciding.assign(f_list, f_list + n_faces);
    } else {
      Vertex* a = nullptr;
      Vertex* b = nullptr;
      red_g_ve(e, &a, &b);
      Face* first = nullptr;
      red_g_fefirst(e, a, &first);
      if (first != nullptr) deciding.push_back(first);
    }
    int n_uses = 0;
    red_g_neue(e, &n_uses);
    // Room for the uses on each level, well above the GEO count: 4 uses give 16 slots. n_eu then
    // tells how many the tear reads.
    const size_t cap = static_cast<size_t>(n_uses) * 2 + 8;
    std::vector<std::vector<Edgeuse*>> lists(5, std::vector<Edgeuse*>(cap, nullptr));
    Face* f_start = nullptr;
    int n_eu = 0;
    if (red_GetHierEdgeUses_Shell(e, static_cast<int>(deciding.size()), deciding.data(), &f_start,
                                  &n_eu, lists[0].data(), lists[1].data(), lists[2].data(),
                                  lists[3].data(), lists[4].data()) != 1)
      return 0;
    Edge* newe = nullptr;
    int rkill = 0;
    if (red_tear_ge(e, f_start, outer, outer, n_eu, lists[0].data(), lists[1].data(),
                    lists[2].data(), lists[3].data(), lists[4].data(), &newe, &rkill) != 1)
      return 0;
    red_setmodel(GEO_MODEL);
    // Both edges join the crack object and point at each other. The given edge stays main and the
    // new one becomes the other side; crack_side_at reads these sides later.
    red_edge_set_crack_obj(e, crk_obj);
    red_edge_set_crack_obj(newe, crk_obj);
    red_crk::msg(EDGE, e, SET_CRK_MATE, reinterpret_cast<intptr_t>(newe));
    red_crk::msg(EDGE, newe, SET_CRK_MATE, reinterpret_cast<intptr_t>(e));
    red_crk::set_word(EDGE, e, kMainByte | kEOpenBdry);
    red_crk::set_word(EDGE, newe, kOtherByte | kEOpenBdry);
  }
  red_SetHierEdgeCodes(crk_obj);
  red_setmodel(GEO_MODEL);

  // The ends are gathered before the first vertex tear, and each vertex once, because neighbouring
  // edges share one. For edges v0-v1 and v1-v2 with v0 and v2 as crack ends, v1 is torn once.
  std::vector<Vertex*> to_tear;
  for (int i = 0; i < n_edges; ++i) {
    Vertex* ends[2] = {nullptr, nullptr};
    red_g_ve(e_list[i], &ends[0], &ends[1]);
    for (Vertex* v : ends) {
      if (std::find(to_tear.begin(), to_tear.end(), v) != to_tear.end()) continue;
      // A crack end stays joined unless it already has the mixed category or red_i_v2bdry_nm
      // reports nonzero for it; then it is torn like an inner vertex.
      if ((v == v_begin || v == v_end) && red_crk::category(VERTEX, v) != kVMixedBdry &&
          red_i_v2bdry_nm(v) == 0)
        continue;
      to_tear.push_back(v);
    }
  }
  for (Vertex* v : to_tear) {
    red_setmodel(GEO_MODEL);
    int n_vu = 0;
    red_g_nvuv(v, &n_vu);
    // Goes in as the room in each list, 3 uses giving 14, and is afterwards used as the number of
    // uses to tear.
    n_vu = n_vu * 2 + 8;
    std::vector<std::vector<Vertexuse*>> lists(5, std::vector<Vertexuse*>(static_cast<size_t>(n_vu)));
    if (red_GetHierVertexUses_Shell(v, n_edges, e_list, &n_vu, lists[0].data(), lists[1].data(),
                                    lists[2].data(), lists[3].data(), lists[4].data()) != 1)
      return 0;
    Vertex* newv = nullptr;
    if (red_tear_gv(v, n_vu, lists[0].data(), lists[1].data(), lists[2].data(), lists[3].data(),
                    lists[4].data(), &newv) != 1)
      return 0;
    red_setmodel(GEO_MODEL);
    pair_vertex(v, newv, crack_side_at(v, crk_obj) == red_crk::kSOther ? red_crk::kSOther
                                                                        : red_crk::kSMain);
  }
  *is_tip0 = make_tip(v_begin);
  *is_tip1 = make_tip(v_end);
  // Follows make_tip, because the starting point depends on the tip count and on is_tip0.
  orient_main_side(crk_obj, v_begin, v_end, *is_tip0);
  // Needed a second time: the walk may have swapped sides on GEO since the first call.
  red_SetHierEdgeCodes(crk_obj);
  red_setmodel(GEO_MODEL);
  return 1;
}
