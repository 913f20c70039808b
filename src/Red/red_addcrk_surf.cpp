// A surface crack face: opened along a run of existing edges (the
// crack-edge line) and closed by a new front through the body, on one
// level and through the five levels.
#include <cstdint>
#include <vector>

#include "Err/err.h"
#include "Red/red_addcrk.h"
#include "Red/red_addcrk_local.h"
#include "Red/red_box.h"
#include "Red/red_chk.h"
#include "Red/red_editops.h"
#include "Red/red_glue.h"
#include "Red/red_levelface.h"
#include "Red/red_ops.h"
#include "Red/red_squeeze.h"
#include "Red/red_subdiv.h"
#include "Red/red_supcrk.h"
#include "Red/red_supcrk_local.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"
#include "Utl/utl_mem.h"

namespace crk = red_crk;

namespace {

// Default for the hook below: reports that the edge belongs to no crack object.
int no_edge_crack_obj(Edge*, OdcObject* obj) {
  *obj = 0;
  return 0;
}

}  // namespace

// Replaceable hook that starts with the default, so it can be called before another function is
// installed.
int (*red_edge_crack_obj)(Edge* e, OdcObject* obj) = no_edge_crack_obj;

using namespace red_addcrk;

// Builds the crack face on the level currently selected. coords holds n_crke + n_frne points in
// ring order: v_begin, the inner line vertices, v_end, then the inner front vertices back towards
// v_begin. e_frnt receives n_frne edges and v_frnt n_frne - 1 vertices. The refusals come before
// the first change to the topology.
int red_a_gensurfcrk(int n_crke, int n_frne, Edge** e_crk, Vertex* v_begin, Vertex* v_end,
                     Map_pnt* coords, Edge** e_frnt, Vertex** v_frnt, Face** f_crk) {
  *f_crk = nullptr;
  if (n_crke < 1 || n_frne < 1) return 0;
  // The line may continue an adjacent crack only through its front, with
  // the same orientation.
  std::vector<int> was_front(static_cast<size_t>(n_crke), 0);
  // cur follows the line from v_begin, so left and right of each edge are judged in the direction
  // of travel.
  Vertex* cur = v_begin;
  for (int i = 0; i < n_crke; ++i) {
    const int cat = crk::category(EDGE, e_crk[i]);
    if (cat == kOpenBdry || cat == kSurf || cat == kBranch) {
      raise("NO_CRK_INTERACTION");
      return 0;
    }
    if (cat == kFrntBdry) {
      Face *right = nullptr, *left = nullptr;
      Loop *rl = nullptr, *ll = nullptr;
      red_g_fmanife(e_crk[i], OUTSIDE, cur, &right, &left, &rl, &ll);
      if (left == nullptr || crk::side(FACE, left) != crk::kSMain) {
        raise("DIFF_ADJCRK_ORIENT");
        return 0;
      }
      // Remembered now because the edge's word is overwritten further down, where this flag
      // chooses between kSurf and kOpenBdry.
      was_front[i] = 1;
    }
    cur = other_end(e_crk[i], cur);
  }
  std::vector<Vertex*> line_v(static_cast<size_t>(n_crke), nullptr);
  std::vector<int> v_was_front(static_cast<size_t>(n_crke), 0);
  cur = v_begin;
  // Slot i is the vertex between edges i and i + 1. Its category is read before the tear for the
  // same reason as the edge flags.
  for (int i = 0; i + 1 < n_crke; ++i) {
    cur = other_end(e_crk[i], cur);
    v_was_front[i] = crk::category(VERTEX, cur) == kFrntBdry;
  }

  std::vector<Edge*> twins(static_cast<size_t>(n_crke), nullptr);
  std::vector<Vertex*> twin_v(static_cast<size_t>(n_crke), nullptr);
  Face* f = nullptr;
  Loop* l = nullptr;
  // Opens the line: each line edge gets a twin, each inner vertex a twin vertex, and f is the face
  // between them.
  if (!red_temfl(n_crke, e_crk, v_begin, v_end, twins.data(), line_v.data(), twin_v.data(), OUTSIDE,
                 &f, &l))
    return 0;
  Edge* front = nullptr;
  Face* mf = nullptr;
  Loop* ml = nullptr;
  // The front is first made as one edge joining v_end to v_begin, which gives the second face mf.
  // It runs between the ends of the twins, so it needs the tear before it.
  if (!red_mm_e(v_end, twins[n_crke - 1], CW, v_begin, twins[0], CCW, f, OUTSIDE, &front, &mf, &ml))
    return 0;
  e_frnt[0] = front;
  // Each pass splits the piece made last. Three front edges take two splits, filling e_frnt[0] to
  // e_frnt[2] and v_frnt[0] and v_frnt[1].
  for (int i = 1; i < n_frne; ++i) {
    Edge* ne = nullptr;
    Vertex* nv = nullptr;
    if (!red_esplit(e_frnt[i - 1], v_begin, &ne, &nv)) return 0;
    e_frnt[i] = ne;
    v_frnt[i - 1] = nv;
  }
  *f_crk = f;

  // Both loops are set to begin at v_begin, the vertex that the parameter coordinates below are
  // counted from.
  red_setfirst_vl(v_begin, l);
  red_setfirst_vl(v_begin, ml);
  // Tips: a front vertex where the line continues an adjacent crack's front.
  if (was_front[0])
    crk::set_word(VERTEX, v_begin, kFrntBdry);
  else
    crk::set_category(VERTEX, v_begin, kMixedBdry);
  // v_end follows the last line edge as v_begin follows the first; with a single line edge both
  // take the same branch.
  if (was_front[n_crke - 1])
    crk::set_word(VERTEX, v_end, kFrntBdry);
  else
    crk::set_category(VERTEX, v_end, kMixedBdry);
  for (int i = 0; i + 1 < n_crke; ++i) {
    copy_xyz(line_v[i], twin_v[i]);
    // A vertex that lay on the adjacent crack's front now lies inside the joined crack surface, so
    // it becomes kSurf; others are open boundary. The old vertex is main and its twin the other
    // side.
    const int base = v_was_front[i] ? kSurf : kOpenBdry;
    crk::set_word(VERTEX, line_v[i], base | crk::kMainByte);
    crk::set_word(VERTEX, twin_v[i], base | crk::kOtherByte);
    mate_pair(VERTEX, line_v[i], twin_v[i]);
  }
  for (int i = 0; i < n_crke; ++i) {
    const int base = was_front[i] ? kSurf : kOpenBdry;
    crk::set_word(EDGE, e_crk[i], base | crk::kMainByte);
    crk::set_word(EDGE, twins[i], base | crk::kOtherByte);
    mate_pair(EDGE, e_crk[i], twins[i]);
  }
  for (int i = 0; i < n_frne; ++i) crk::set_word(EDGE, e_frnt[i], kFrntBdry);
  for (int i = 0; i + 1 < n_frne; ++i) {
    // coords[n_crke] belongs to v_end, so the front starts one further on. With 2 line and 3 front
    // edges the two front vertices take coords[3] and coords[4].
    set_xyz(v_frnt[i], coords[n_crke + 1 + i]);
    crk::set_word(VERTEX, v_frnt[i], kFrntBdry);
  }
  crk::set_word(FACE, f, 0x0101);
  crk::set_word(FACE, mf, 0x1001);
  crk::link_mates(FACE, f, mf);

  const int n = n_crke + n_frne;
  // Both faces take the same points from the same start vertex, f on its OUTSIDE and mf on its
  // INSIDE, so the two crack sides coincide.
  if (!red_set_fparcoords(f, OUTSIDE, v_begin, n, coords)) return 0;
  if (!red_set_fparcoords(mf, INSIDE, v_begin, n, coords)) return 0;
  red_store_face_box(f);
  return 1;
}

// Runs red_a_gensurfcrk on each of the five levels, then links the results and gives the GEO parts
// to crkobj. v_geo holds the n_crke - 1 inner line vertices. Returns 1 on success, otherwise 0 or
// the status of the helper that stopped; levels already built are not taken back here.
int red_a_surfcrk(OdcObject crkobj, int n_crke, int n_frne, Edge** e_geo, Vertex** v_geo,
                  Vertex* vtip0_geo, Vertex* vtip1_geo, Geo_type type, Tplgy_pts* vts,
                  Intrp_pts* pts, int tip0_offset, Edge** efrnt_geo, Vertex** vfrnt_geo) {
  const int n = n_crke + n_frne;
  if (n_crke < 1 || n_frne < 1 || vts->n_verts != n) return 0;
  select(0);
  // The crack-edge line may only run along free edges or an adjacent
  // crack's front; the owner of such a front is absorbed once the new
  // face stands.
  OdcObject old_obj = 0;
  if (!line_owner(n_crke, e_geo, &old_obj)) return 0;

  std::vector<Map_pnt> mapped(static_cast<size_t>(n));
  GeoPoint cp{0, 0, 0};
  int status = red_lvf_corners(type, vts, pts, mapped.data(), &cp, nullptr);
  if (status != 1) return status;
  std::vector<Map_pnt> corners(static_cast<size_t>(n));
  // Turns the ring so that corner 0 is the first tip. With 5 points and tip0_offset 3 the order
  // becomes 3, 4, 0, 1, 2.
  for (int i = 0; i < n; ++i) corners[i] = mapped[(tip0_offset + i) % n];

  // Squeezing comes before the children are collected, so the lists below hold the entities that
  // the squeeze leaves.
  for (int i = 0; i < n_crke; ++i) {
    status = red_sqz_hge(e_geo[i]);
    if (status != 1) return status;
  }
  select(0);
  for (int i = 0; i + 1 < n_crke; ++i) send(VERTEX, GEO_MODEL, CLR_SPLIT_GV, v_geo[i]->a_ptr);

  // Each level's line edges, their interior vertices and the tips.
  std::vector<std::vector<Edge*>> le(5, std::vector<Edge*>(static_cast<size_t>(n_crke)));
  // Stored level first, so that one row can be passed as the line of that level. The last vertex
  // slot stays unused, as the line has one inner vertex fewer than edges.
  std::vector<std::vector<Vertex*>> lv(5, std::vector<Vertex*>(static_cast<size_t>(n_crke)));
  Vertex* tips[2][5];
  children(VERTEX, vtip0_geo, tips[0]);
  children(VERTEX, vtip1_geo, tips[1]);
  for (int i = 0; i < n_crke; ++i) {
    Edge* c[5];
    children(EDGE, e_geo[i], c);
    for (int k = 0; k < 5; ++k) le[k][i] = c[k];
  }
  for (int i = 0; i + 1 < n_crke; ++i) {
    Vertex* c[5];
    children(VERTEX, v_geo[i], c);
    for (int k = 0; k < 5; ++k) lv[k][i] = c[k];
  }
  // Tips and line edges must exist on all five levels. Checking this before the first face is made
  // avoids stopping halfway for a missing child.
  for (int k = 0; k < 5; ++k) {
    if (tips[0][k] == nullptr || tips[1][k] == nullptr) return 0;
    for (int i = 0; i < n_crke; ++i)
      if (le[k][i] == nullptr) return 0;
  }

  std::vector<std::vector<Edge*>> fe(5, std::vector<Edge*>(static_cast<size_t>(n_frne)));
  std::vector<std::vector<Vertex*>> fv(5, std::vector<Vertex*>(static_cast<size_t>(n_frne)));
  Face* faces[5] = {};
  for (int k = 0; k < 5; ++k) {
    select(k);
    // A fresh copy for each level, since the callee takes the points through a non-const pointer.
    std::vector<Map_pnt> c = corners;
    status = red_a_gensurfcrk(n_crke, n_frne, le[k].data(), tips[0][k], tips[1][k], c.data(),
                              fe[k].data(), fv[k].data(), &faces[k]);
    if (status != 1) {
      select(0);
      return status;
    }
  }
  select(0);

  // Level blocks and links: the face and its mate, the new front, the line
  // edges and vertices (again) with their twins.
  send(FACE, 0, SET_F_GEOTYPE, faces[0]->a_ptr, type, word(pts), word(vts));
  new_face_chain(faces);
  Face* mates[5];
  // The mates were linked level by level when the faces were made; they need a chain of their own
  // through the levels.
  for (int k = 0; k < 5; ++k) mates[k] = crk::mate(FACE, faces[k]);
  new_face_chain(mates);
  for (int i = 0; i < n_frne; ++i) {
    Edge* e[5] = {fe[0][i], fe[1][i], fe[2][i], fe[3][i], fe[4][i]};
    // The last front edge wraps round to corner 0. With 2 line and 3 front edges the corner pairs
    // are 2-3, 3-4 and 4-0.
    edge_on_face(faces[0], e[0], corners[n_crke + i], corners[(n_crke + i + 1) % n]);
    new_edge_chain(e);
  }
  for (int i = 0; i + 1 < n_frne; ++i) {
    Vertex* v[5] = {fv[0][i], fv[1][i], fv[2][i], fv[3][i], fv[4][i]};
    new_vertex_chain(v);
  }
  for (int i = 0; i < n_crke; ++i) {
    void* e[5] = {le[0][i], le[1][i], le[2][i], le[3][i], le[4][i]};
    link_chain(EDGE, e);
    void* t[5];
    for (int k = 0; k < 5; ++k) {
      // The twins were not returned by red_a_gensurfcrk, so they are reached through the mate link
      // it set on each level.
      Edge* twin = crk::mate(EDGE, le[k][i]);
      t[k] = twin;
    }
    link_chain(EDGE, t);
  }
  for (int i = 0; i + 1 < n_crke; ++i) {
    void* v[5] = {lv[0][i], lv[1][i], lv[2][i], lv[3][i], lv[4][i]};
    link_chain(VERTEX, v);
    void* t[5];
    for (int k = 0; k < 5; ++k) {
      Vertex* twin = crk::mate(VERTEX, lv[k][i]);
      t[k] = twin;
    }
    link_chain(VERTEX, t);
  }
  // Works on row 2 of the level lists, for line and front alike, after the chains through the
  // levels are linked.
  for (int i = 0; i < n_crke; ++i) resubdivide(le[2][i]);
  for (int i = 0; i < n_frne; ++i) resubdivide(fe[2][i]);
  // The adjacent crack whose front was continued is absorbed now that the
  // face stands on every level.
  absorb(old_obj, crkobj);
  select(0);
  own_face(crkobj, faces[0]);
  for (int i = 0; i < n_frne; ++i) {
    own_edge(crkobj, fe[0][i]);
    efrnt_geo[i] = fe[0][i];
  }
  // Ownership is given after the absorb, so the line edges end up with crkobj even where they were
  // the front of the absorbed crack.
  for (int i = 0; i < n_crke; ++i) own_edge(crkobj, e_geo[i]);
  for (int i = 0; i + 1 < n_frne; ++i) vfrnt_geo[i] = fv[0][i];
  return 1;
}
