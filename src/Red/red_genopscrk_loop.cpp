// The crack variant of the generic loop add: a closed loop of edges drawn
// on a crack face is drawn on both sheets. A loop that cannot be closed is
// taken back on both sheets, the failing step's edges included.
#include <algorithm>
#include <vector>

#include "Err/err.h"
#include "Red/red_box.h"
#include "Red/red_editops.h"
#include "Red/red_genadd_local.h"
#include "Red/red_genadd.h"
#include "Red/red_genopscrk_local.h"

using namespace red_gcrk;

namespace {

// Inserts a polygon of mapped points into a face and into that face's crack mate in lockstep. The
// points are matched to existing vertices and the face to cut is found; from then on verts and vm,
// edges and em, cf and cfm run in parallel, the second of each pair for the mate. The walk starts
// at a known vertex, or at a lone one it makes, and adds a segment at a time on both sides, with
// each edge serving as the wing for the next. What it makes is logged at once, so that undo can
// unwind a failed step.
void no_face() { err_assert_error(ERR_INFORMATION, "NO_AGL_FACEFOUND", nullptr, ERR_NO_PARAM); }

// Finds the use of v in f and makes the loop of that use the first one of v. A null argument, or a
// vertex with no use in f, changes nothing.
void first_use_at(Vertex* v, Face* f) {
  Vertexuse* vu = nullptr;
  Edgeuse* eu = nullptr;
  Loopuse* lu = nullptr;
  Faceuse* fu = nullptr;
  if (v != nullptr && f != nullptr && red_i_vf(v, f, &vu, &eu, &lu, &fu) && lu != nullptr)
    red_setfirst_vl(v, lu->lul_ptr);
}

}  // namespace

// Entry i of the edge arrays stands for the segment from point i to point i + 1, the last one
// running back to point 0. constf can need num_verts entries, since each new edge that ends at a
// vertex already there adds one.
int red_acrk_genloop(int num_verts, Map_pnt* coords, Vertex** bdry_vts, Edge** edges,
                     int* found_edges, Vertex** verts, int* found_verts, Face** constf,
                     int* num_constf, Face** newf) {
  *newf = nullptr;
  if (num_verts < 3) {
    err_assert_error(ERR_WARNING, "LESS_AGL_3_EDGES", nullptr, ERR_NO_PARAM);
    *num_constf = 0;
    return 0;
  }
  const int n = num_verts;
  for (int i = 0; i < n; ++i) {
    verts[i] = nullptr;
    found_verts[i] = 0;
    edges[i] = nullptr;
    found_edges[i] = 0;
  }
  red_chk_mapverts(n, coords, verts, found_verts);
  // Boundary vertices handed in by the caller override what the coordinate lookup found, so this
  // has to come after it.
  for (int i = 0; i < n; ++i)
    if (bdry_vts[i] != nullptr) {
      verts[i] = bdry_vts[i];
      found_verts[i] = 1;
    }
  // Vertices on the other side are swapped for their mates, so the walk starts from main-side
  // vertices; one without a mate stays as it is.
  for (int i = 0; i < n; ++i)
    if (found_verts[i] && red_crk::side(VERTEX, verts[i]) == red_crk::kSOther &&
        red_crk::mate(VERTEX, verts[i]) != nullptr)
      verts[i] = red_crk::mate(VERTEX, verts[i]);

  // The face to cut.
  Face* cf = nullptr;
  // A point that has no vertex yet names the face to cut through its own mapping. When every point
  // has a vertex, the face must be worked out from the vertices.
  int first_new = -1;
  for (int i = 0; i < n && first_new < 0; ++i)
    if (!found_verts[i]) first_new = i;
  if (first_new >= 0) {
    if (!red_chk_face(&coords[first_new], &cf) || cf == nullptr) {
      *num_constf = 0;
      return 0;
    }
  } else {
    if (!red_ga_open_side_face(n, coords, verts, &cf)) {
      *num_constf = 0;
      return 0;
    }
    // The lookup can succeed and still leave cf null. Then the edge between the first two vertices
    // decides, together with the surface of point 0 taken on the main side.
    if (cf == nullptr) {
      Edge* e = nullptr;
      int k = 0;
      Face* f = nullptr;
      red_chk_ev(verts[0], verts[1], &e, &k, &f);
      Face* left = nullptr;
      Loop* rl = nullptr;
      Loop* ll = nullptr;
      Face* surface = coords[0].face;
      if (red_crk::side(FACE, surface) == red_crk::kSOther &&
          red_crk::mate(FACE, surface) != nullptr)
        surface = red_crk::mate(FACE, surface);
      if (e == nullptr ||
          !red_chk_surffe(e, surface, first_orient(surface), verts[0], &cf, &left, &rl, &ll) ||
          cf == nullptr) {
        no_face();
        *num_constf = 0;
        return 0;
      }
    }
  }
  // The face gets the same swap before its mate is taken. A face without a mate ends the call
  // while nothing has been drawn.
  if (red_crk::side(FACE, cf) == red_crk::kSOther && red_crk::mate(FACE, cf) != nullptr)
    cf = red_crk::mate(FACE, cf);
  Face* cfm = red_crk::mate(FACE, cf);
  if (cfm == nullptr) {
    no_face();
    *num_constf = 0;
    return 0;
  }
  // The sheets have an orientation each; mate_dir needs both to turn a main-side direction into
  // the one for the mate.
  const Orient orient = first_orient(cf);
  const Orient orient_m = first_orient(cfm);

  // An entry stays null for a point without a vertex until the walk makes one there.
  std::vector<Vertex*> vm(static_cast<size_t>(n), nullptr);
  for (int i = 0; i < n; ++i) {
    if (!found_verts[i]) continue;
    vm[i] = vertex_mate(&verts[i], cf, cfm);
    if (vm[i] == nullptr || !on_face(verts[i], cf) || !on_face(vm[i], cfm)) {
      no_face();
      *num_constf = 0;
      return 0;
    }
  }
  // Every consecutive pair of found vertices: the edge that joins them.
  std::vector<Edge*> em(static_cast<size_t>(n), nullptr);
  bool all_joined = true;
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    if (!found_verts[i] || !found_verts[j]) {
      all_joined = false;
      continue;
    }
    Edge* e = nullptr;
    int k = 0;
    Face* f = nullptr;
    red_chk_ev(verts[i], verts[j], &e, &k, &f);
    // With two or more edges between the same vertices the choice is open, so the call gives up
    // without a message.
    if (k > 1) {
      *num_constf = 0;
      return 0;
    }
    if (k == 0) {
      all_joined = false;
      continue;
    }
    bool ok = true;
    // Failure is read from ok, not from a null edge.
    em[i] = wing_mate(e, cfm, &ok);
    if (!ok) {
      no_face();
      *num_constf = 0;
      return 0;
    }
    edges[i] = e;
    found_edges[i] = 1;
  }
  // The whole loop exists already: nothing is drawn, and cf is reported both as the cut face and
  // as the new one.
  if (all_joined) {
    constf[0] = cf;
    *num_constf = 1;
    *newf = cf;
    first_use_at(verts[0], cf);
    first_use_at(vm[0], cfm);
    for (int i = 0; i < n; ++i) bdry_vts[i] = verts[i];
    return 1;
  }

  // Everything the walk makes, to take back when a step fails.
  struct Made {
    Edge* e;
    Edge* e_m;
    // The faces the edge was drawn in, which are the ones to keep when it is removed again.
    Face* in;
    Face* in_m;
    int seg;
  };
  std::vector<Made> made;
  std::vector<Vertex*> made_verts;  // main-side and mate vertices
  // Goes through the log from the newest edge to the oldest, so the surviving faces end up as
  // those the first edge was drawn in. With an empty log the arguments stand. A null e_m means
  // that only the main half of the step was made.
  auto undo = [&](Face* surv, Face* surv_m) {
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
      Loop* l = nullptr;
      Shell* s = nullptr;
      if (it->e_m != nullptr) red_k_e(it->e_m, nullptr, it->in_m, &l, &s);
      if (it->e != nullptr) red_k_e(it->e, nullptr, it->in, &l, &s);
      surv = it->in;
      surv_m = it->in_m;
      edges[it->seg] = nullptr;
    }
    // Vertices go after the edges that end at them. Their entries in verts are then cleared, or
    // the caller would keep pointers to removed vertices.
    for (auto it = made_verts.rbegin(); it != made_verts.rend(); ++it) kill_alone(*it);
    for (int i = 0; i < n; ++i)
      if (!found_verts[i]) verts[i] = nullptr;
    red_store_face_box(surv);
    red_store_face_box(surv_m);
    constf[0] = surv;
    *num_constf = 1;
    *newf = nullptr;
  };

  int s = -1;
  for (int i = 0; i < n && s < 0; ++i)
    if (found_verts[i]) s = i;
  // No point touches the existing model, so a lone vertex is made in each sheet to start from. If
  // the second one fails, the first is taken back here.
  if (s < 0) {
    Loop* l = nullptr;
    Loop* lm = nullptr;
    if (!red_m_vl(cf, &verts[0], &l)) {
      *num_constf = 0;
      return 0;
    }
    if (!red_m_vl(cfm, &vm[0], &lm)) {
      kill_alone(verts[0]);
      verts[0] = nullptr;
      *num_constf = 0;
      return 0;
    }
    made_verts.push_back(verts[0]);
    made_verts.push_back(vm[0]);
    set_xyz(verts[0], coords[0].x, coords[0].y, coords[0].z);
    set_xyz(vm[0], coords[0].x, coords[0].y, coords[0].z);
    red_set_lpvt_parcoords(verts[0], GeoSurfPar{coords[0].u, coords[0].v});
    red_set_lpvt_parcoords(vm[0], GeoSurfPar{coords[0].u, coords[0].v});
    pair_codes(VERTEX, verts[0], vm[0], kVSurf);
    s = 0;
  }

  Edge* wing = nullptr;
  Loop* cl = nullptr;
  {
    Edgeuse* eu = nullptr;
    // The midpoint of the first segment tells the lookup which way the new edge leaves the vertex,
    // and so which edge it goes next to.
    Map_pnt mid = red_ga_midpoint(coords[s], coords[(s + 1) % n]);
    if (!red_chk_ewing(verts[s], cf, orient, CCW, &mid, &wing, &eu, &cl)) {
      undo(cf, cfm);
      return 0;
    }
  }
  // Without a wing, as at a lone vertex, there is no side to name.
  Direction dir = wing != nullptr ? CCW : UNSP;
  Edge* wing_m = nullptr;
  {
    bool ok = true;
    wing_m = wing_mate(wing, cfm, &ok);
    if (!ok) {
      no_face();
      undo(cf, cfm);
      return 0;
    }
  }
  int nc = 0;
  // With n = 4 and s = 2 the segments are taken in the order 2, 3, 0, 1. The last one ends at the
  // start vertex, which closes the loop.
  for (int k = 0; k < n; ++k) {
    const int i = (s + k) % n;
    const int j = (i + 1) % n;
    // An existing edge is not drawn again but becomes the wing for the next segment.
    if (found_edges[i]) {
      wing = edges[i];
      wing_m = em[i];
      dir = CCW;
      continue;
    }
    Edge* e = nullptr;
    Edge* e_m = nullptr;
    if (verts[j] == nullptr) {
      Vertex* nv = nullptr;
      Vertex* nvm = nullptr;
      if (!red_mm_ev(verts[i], wing, dir, cf, orient, &e, &nv)) {
        undo(cf, cfm);
        return 0;
      }
      // Logged before the mate half is tried, so that undo finds the main edge if that half fails.
      made.push_back({e, nullptr, cf, cfm, i});
      made_verts.push_back(nv);
      if (!red_mm_ev(vm[i], wing_m, mate_dir(dir, orient, orient_m), cfm, orient_m, &e_m, &nvm)) {
        undo(cf, cfm);
        return 0;
      }
      made.back().e_m = e_m;
      made_verts.push_back(nvm);
      verts[j] = nv;
      vm[j] = nvm;
      set_xyz(nv, coords[j].x, coords[j].y, coords[j].z);
      set_xyz(nvm, coords[j].x, coords[j].y, coords[j].z);
      pair_codes(VERTEX, nv, nvm, kVSurf);
      red_set_eparcoords(e, 1, &coords[i], 0, &coords[j]);
      red_set_eparcoords(e_m, 1, &coords[i], 0, &coords[j]);
    } else {
      Edge* w2 = nullptr;
      Edgeuse* eu2 = nullptr;
      Loop* l2 = nullptr;
      // The far end needs a wing too, seen in the opposite direction and aimed back at point i.
      if (!red_chk_ewing(verts[j], cf, orient, CW, &coords[i], &w2, &eu2, &l2)) {
        undo(cf, cfm);
        return 0;
      }
      bool ok = true;
      Edge* w2m = wing_mate(w2, cfm, &ok);
      if (!ok) {
        no_face();
        undo(cf, cfm);
        return 0;
      }
      Face* in = cf;
      Face* in_m = cfm;
      Face* nf = nullptr;
      Face* nfm = nullptr;
      Loop* nl = nullptr;
      Loop* nlm = nullptr;
      const Direction d2 = w2 != nullptr ? CW : UNSP;
      if (!red_mm_e(verts[i], wing, dir, verts[j], w2, d2, cf, orient, &e, &nf, &nl)) {
        undo(cf, cfm);
        return 0;
      }
      made.push_back({e, nullptr, in, in_m, i});
      if (!red_mm_e(vm[i], wing_m, mate_dir(dir, orient, orient_m), vm[j], w2m,
                    mate_dir(d2, orient, orient_m), cfm, orient_m, &e_m,
                    &nfm, &nlm)) {
        undo(cf, cfm);
        return 0;
      }
      made.back().e_m = e_m;
      // Either both sheets were divided by this edge or neither was; otherwise cf and cfm would no
      // longer match.
      if ((nf == nullptr) != (nfm == nullptr)) {
        undo(cf, cfm);
        return 0;
      }
      // The same face can be entered more than once, as cf stays the same when an edge makes no
      // new face.
      constf[nc++] = in;
      edge_params(e, verts[i], 1, &coords[i], 1, &coords[j]);
      edge_params(e_m, vm[i], 1, &coords[i], 1, &coords[j]);
      if (nf != nullptr) {
        pair_codes(FACE, nf, nfm, 1);
        pair_codes(FACE, in, in_m, 1);
        red_chgcrklkloops(in, nf, l2 != nullptr ? l2 : cl, nl, in_m, nfm);
        red_store_face_box(in);
        red_store_face_box(nf);
        red_store_face_box(in_m);
        red_store_face_box(nfm);
        // The walk goes on in the new face, so *newf ends as the last face made, or as the
        // starting face if none was.
        cf = nf;
        cfm = nfm;
        cl = nl;
      }
    }
    pair_codes(EDGE, e, e_m, kESurf);
    edges[i] = e;
    // Zero tells the caller that the edge was made here and not found.
    found_edges[i] = 0;
    wing = e;
    wing_m = e_m;
    dir = CCW;
  }
  *num_constf = nc;
  *newf = cf;
  first_use_at(verts[0], cf);
  first_use_at(vm[0], cfm);
  // The caller's boundary list is overwritten with the main-side vertices, the new ones included.
  for (int i = 0; i < n; ++i) bdry_vts[i] = verts[i];
  return 1;
}
