// Crack-edge and crack-front chains: the checks before a crack is torn
// along picked edges, the codes of a symmetry crack's edge and front
// lines, and the counts of a crack's edges and tips.
#include <cstdint>
#include <vector>

#include "Err/err.h"
#include "Red/red_chain.h"
#include "Red/red_glue.h"
#include "Red/red_ops.h"
#include "Red/red_supcrk.h"
#include "Red/red_supcrk_local.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

namespace {

constexpr int kOpenBdry = 2;   // edge and vertex category of a crack-edge line
constexpr int kFrntBdry = 3;   // edge and vertex category of a crack front
constexpr int kMixedBdry = 4;  // vertex category of a tip
constexpr int kMainSide = 1;

void raise(const char* mnemonic) { err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM); }

using red_crk::set_word;
using red_crk::word;
using red_crk::all_of;
// A tip keeps its side byte.
void make_tip(Vertex* v) { set_word(VERTEX, v, (word(VERTEX, v) & 0xff00) | kMixedBdry); }

// Codes the chain's edges with `code`, its ends v_begin and v_end as tips
// (unless closed) and every other vertex with `code`.
void code_chain(int n, Edge** e_list, int code, Vertex* v_begin, Vertex* v_end, bool closed) {
  std::vector<Vertex*> done;
  for (int i = 0; i < n; ++i) set_word(EDGE, e_list[i], code);
  for (int i = 0; i < n; ++i) {
    Vertex* ends[2];
    red_g_ve(e_list[i], &ends[0], &ends[1]);
    for (Vertex* v : ends) {
      bool seen = false;
      for (Vertex* d : done) seen = seen || d == v;
      if (seen) continue;
      done.push_back(v);
      if (!closed && (v == v_begin || v == v_end))
        make_tip(v);
      else
        set_word(VERTEX, v, code);
    }
  }
}

bool is_tip(Vertex* v, OdcObject crk_obj) {
  const int w = word(VERTEX, v);
  return red_crk_category(w, 6) == kMixedBdry && red_vertex_in_crack_obj(v, crk_obj);
}

}  // namespace

int red_chk_crkedge(int n, Edge** e_list, Vertex** v_list, Vertex** v_begin, Vertex** v_end) {
  Vertex *vb = nullptr, *ve = nullptr;
  const int kind = red_chk_continchain(n, e_list, &vb, &ve);
  if (kind == 0) return 0;
  if (kind < 0) {
    raise("LOOP_CRKEDGE_CHAIN");
    return 0;
  }
  *v_begin = vb;
  *v_end = ve;
  Shell *s_first = nullptr, *s_other = nullptr;
  return red_i_manifechain(n, e_list, vb, ve, v_list, OUTSIDE, &s_first, &s_other) ? 1 : 0;
}

int red_chk_crkedgeloop(int n, Edge** e_list, Vertex** v_list, Vertex** v_begin,
                        Vertex** v_end, int* loop_state) {
  Vertex *vb = nullptr, *ve = nullptr;
  const int kind = red_chk_continchain(n, e_list, &vb, &ve);
  if (kind == 0) return 0;
  *loop_state = kind < 0 ? 2 : 1;
  *v_begin = vb;
  *v_end = ve;
  Shell *s_first = nullptr, *s_other = nullptr;
  return red_i_closed_manifechain(loop_state, n, e_list, vb, ve, v_list, OUTSIDE, &s_first,
                                  &s_other)
             ? 1
             : 0;
}

int red_set_crkedge(int n, Edge** e_list) {
  Vertex *vb = nullptr, *ve = nullptr;
  const int kind = red_chk_continchain(n, e_list, &vb, &ve);
  if (kind == 0) return 0;
  if (kind < 0) {
    raise("LOOP_CRKEDGE_CHAIN");
    return 0;
  }
  code_chain(n, e_list, kOpenBdry, vb, ve, false);
  return 1;
}

int red_set_crkfront(int n, Edge** e_list) {
  Vertex *vb = nullptr, *ve = nullptr;
  const int kind = red_chk_continchain(n, e_list, &vb, &ve);
  if (kind == 0) return 0;
  code_chain(n, e_list, kFrntBdry, vb, ve, kind < 0);
  return 1;
}

int red_NumCrackEdges(OdcObject crk_obj, int* n_edges) {
  int n = 0;
  for (Edge* e : all_of<Edge>(EDGE))
    if (red_crk_side(word(EDGE, e)) == kMainSide && red_edge_in_crack_obj(e, crk_obj)) ++n;
  *n_edges = n;
  return 1;
}

int red_NumCrackTips(OdcObject crk_obj, int* n_tips) {
  int n = 0;
  for (Vertex* v : all_of<Vertex>(VERTEX))
    if (is_tip(v, crk_obj)) ++n;
  *n_tips = n;
  return 1;
}

int red_GetTipVertices(OdcObject crk_obj, Vertex** v_begin, Vertex** v_end) {
  int n = 0;
  for (Vertex* v : all_of<Vertex>(VERTEX)) {
    if (!is_tip(v, crk_obj)) continue;
    if (n == 0 && v_begin != nullptr) *v_begin = v;
    if (n == 1 && v_end != nullptr) *v_end = v;
    if (++n == 2) break;
  }
  return n;
}
