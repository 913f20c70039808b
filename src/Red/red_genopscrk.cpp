// The crack variants of the generic manifold-edge add, and the mate rules
// the crack variants share: an edge drawn across a crack face is drawn on
// both sheets, each new entity paired with its mate.
#include <vector>

#include "Err/err.h"
#include "Red/red_box.h"
#include "Red/red_genadd_local.h"
#include "Red/red_editops.h"
#include "Red/red_genadd.h"
#include "Red/red_genopscrk_local.h"

namespace red_gcrk {

using red_crk::branch_first;
using red_crk::branch_next;
using red_crk::mate;

Vertex* vertex_mate(Vertex** v, Face* f, Face* fm) {
  // The caller's pointer is replaced only in the branch-line case, so a caller must go on with *v,
  // not with its own copy, once this returns.
  Vertex* x = *v;
  const int dc = vcat(x);
  if (dc == kVFrntBdry || dc == kVMixedBdry) return x;
  if (dc == kVBranchBdry || dc == kVBranch) {
    Vertex* on_f = nullptr;
    Vertex* on_fm = nullptr;
    // A branch ring can hold more than two vertices at one point, so a plain crack mate may lie on
    // neither face; both members are chosen by the face they have a use on.
    for (Vertex* y : vertex_mates(x)) {
      if (on_f == nullptr && on_face(y, f)) on_f = y;
      if (on_fm == nullptr && on_face(y, fm)) on_fm = y;
    }
    if (on_f == nullptr || on_fm == nullptr) return nullptr;
    *v = on_f;
    return on_fm;
  }
  if (Vertex* m = mate(VERTEX, x)) return m;
  if (branch_first(VERTEX, x) != nullptr)
    for (Vertex* y : vertex_mates(x))
      if (y != x && on_face(y, fm)) return y;
  return nullptr;
}

Edge* wing_mate(Edge* w, Face* fm, bool* ok) {
  *ok = true;
  // An end without a wing is no error: ok stays true and the mate end has no wing either.
  if (w == nullptr) return nullptr;
  if (ecat(w) == kEFrntBdry) return w;
  if (Edge* m = mate(EDGE, w)) return m;
  if (branch_first(EDGE, w) != nullptr)
    for (Edge* y : edge_mates(w))
      if (y != w && on_face(y, fm)) return y;
  *ok = false;
  return nullptr;
}

void set_xyz(Vertex* v, float x, float y, float z) {
  float xyz[3] = {x, y, z};
  red_crk::msg(VERTEX, v, SET_XYZ, reinterpret_cast<intptr_t>(xyz));
}

void pair_codes(Desc_type kind, void* main, void* other, int category) {
  red_crk::set_word(kind, main, red_crk::kMainByte | category);
  red_crk::set_word(kind, other, red_crk::kOtherByte | category);
  red_crk::msg(kind, main, SET_CRK_MATE, reinterpret_cast<intptr_t>(other));
  red_crk::msg(kind, other, SET_CRK_MATE, reinterpret_cast<intptr_t>(main));
}

void edge_params(Edge* e, Vertex* a, int a_found, Map_pnt* ca, int b_found, Map_pnt* cb) {
  // red_set_eparcoords takes its first pair for the vertex where the edge's first use starts. If
  // the primitive started the edge at b, the pairs are swapped so that each end keeps its own
  // found flag and coordinates.
  if (start_of(e) == a)
    red_set_eparcoords(e, a_found, ca, b_found, cb);
  else
    red_set_eparcoords(e, b_found, cb, a_found, ca);
}

void kill_alone(Vertex* v) {
  // A vertex whose first use hangs under an edge-use is still in use and stays.
  if (v == nullptr || v->vvu_ptr == nullptr || v->vvu_ptr->upptr == EDGEUSE) return;
  Face* f = nullptr;
  red_k_v(v, &f);
}

}  // namespace red_gcrk

using namespace red_gcrk;

namespace {

void refuse(const char* mnemonic) {
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

}  // namespace

int red_acrk_manife(Map_pnt coords[2], Edge** newe, Orient* edge_dir, int found_verts[2],
                    Vertex* verts[2], Face** const_face, Face** newf) {
  *newe = nullptr;
  *newf = nullptr;
  if (red_map_same_uv(coords[0], coords[1])) {
    refuse("NO_AMNFE_SELFLOOP");
    return 0;
  }
  // The midpoint picks the face, since an end may lie on an edge or vertex that several faces
  // share.
  Map_pnt mid = red_ga_midpoint(coords[0], coords[1]);
  Face* cf = nullptr;
  if (!red_chk_face(&mid, &cf) || cf == nullptr) return 0;
  // From here cf is the main sheet and cfm the other, whichever one the look-up hit; pair_codes
  // below relies on that order.
  if (red_crk::side(FACE, cf) == red_crk::kSOther && red_crk::mate(FACE, cf) != nullptr)
    cf = red_crk::mate(FACE, cf);
  *const_face = cf;
  Face* cfm = red_crk::mate(FACE, cf);
  if (cfm == nullptr) {
    refuse("NOT_AMNFE_SAMEFACE");
    return 0;
  }
  const Orient orient = first_orient(cf);
  const Orient orient_m = first_orient(cfm);

  for (int i = 0; i < 2; ++i) {
    if (!found_verts[i]) red_chk_mapverts(1, &coords[i], &verts[i], &found_verts[i]);
    if (found_verts[i] && red_crk::side(VERTEX, verts[i]) == red_crk::kSOther &&
        red_crk::mate(VERTEX, verts[i]) != nullptr)
      verts[i] = red_crk::mate(VERTEX, verts[i]);
  }
  Vertex* vm[2] = {nullptr, nullptr};
  for (int i = 0; i < 2; ++i) {
    if (!found_verts[i]) continue;
    // This may swap verts[i] for the branch ring member on cf, so it must come before the end
    // checks and the wing look-up. vm[i] stays null for an end still to be made.
    vm[i] = vertex_mate(&verts[i], cf, cfm);
    if (vm[i] == nullptr || !on_face(verts[i], cf) || !on_face(vm[i], cfm)) {
      refuse("NOT_AMNFE_SAMEFACE");
      return 0;
    }
  }
  if (!red_ga_endchecks(coords, found_verts, verts, cf)) return 0;

  Edge* wing[2] = {};
  Edge* wing_m[2] = {};
  Direction dir[2] = {UNSP, UNSP};
  Loop* loop = nullptr;
  bool made0 = false;
  if (!red_ga_endwings(verts, found_verts, cf, orient, &mid, wing, dir, &loop)) return 0;
  // The wings are looked up on cf alone and carried over to cfm, so both sheets are cut at the
  // same corner.
  for (int i = 0; i < 2; ++i) {
    bool ok = true;
    wing_m[i] = wing_mate(wing[i], cfm, &ok);
    if (!ok || (wing_m[i] != nullptr && !on_face(wing_m[i], cfm))) return 0;
  }
  // With no end to start from, each sheet first gets a vertex loop at end 0. found_verts[0] stays
  // 0, so the new pair still receives its coordinates and codes below.
  if (!found_verts[0] && !found_verts[1]) {
    Loop* lm = nullptr;
    if (!red_m_vl(cf, &verts[0], &loop)) return 0;
    if (!red_m_vl(cfm, &vm[0], &lm)) {
      kill_alone(verts[0]);
      verts[0] = nullptr;
      return 0;
    }
    made0 = true;
  }

  // The edge grows from an existing end. Found flags (0, 1) give first = 1 and OPPOSITE; (1, 0),
  // (1, 1) and (0, 0) give first = 0 and SAME.
  const int first = found_verts[0] || !found_verts[1] ? 0 : 1;
  const int other = 1 - first;
  *edge_dir = first == 0 ? SAME : OPPOSITE;
  Edge* newe_m = nullptr;
  Face* newf_m = nullptr;
  Loop* newl = nullptr;
  Loop* newl_m = nullptr;
  int ok;
  if (!found_verts[other]) {
    Vertex* nv = nullptr;
    Vertex* nvm = nullptr;
    ok = red_mm_ev(verts[first], wing[first], dir[first], cf, orient, newe, &nv);
    if (ok) {
      // With dir CCW the mate edge is drawn CW when both first face-uses have the same
      // orientation, and CCW when they differ.
      ok = red_mm_ev(vm[first], wing_m[first], mate_dir(dir[first], orient, orient_m), cfm,
                     orient_m, &newe_m, &nvm);
      if (!ok) {
        Loop* l = nullptr;
        Shell* s = nullptr;
        red_k_e(*newe, nullptr, cf, &l, &s);
        kill_alone(nv);
      } else {
        verts[other] = nv;
        vm[other] = nvm;
      }
    }
  } else {
    ok = red_mm_e(verts[0], wing[0], dir[0], verts[1], wing[1], dir[1], cf, orient, newe, newf,
                  &newl);
    if (ok) {
      ok = red_mm_e(vm[0], wing_m[0], mate_dir(dir[0], orient, orient_m), vm[1], wing_m[1],
                    mate_dir(dir[1], orient, orient_m), cfm,
                    orient_m, &newe_m, &newf_m, &newl_m);
      // Both sheets must split or neither, or a new face would be left without a mate. A mismatch
      // removes the mate edge here and then, as after a plain failure, the edge on cf.
      if (!ok || (*newf == nullptr) != (newf_m == nullptr)) {
        if (ok) {
          Loop* l = nullptr;
          Shell* s = nullptr;
          red_k_e(newe_m, nullptr, cfm, &l, &s);
          ok = 0;
        }
        Loop* l = nullptr;
        Shell* s = nullptr;
        red_k_e(*newe, nullptr, cf, &l, &s);
      }
    }
  }
  if (!ok) {
    // Only vertices made in this call are removed; found ones belong to the model as it was.
    if (made0) {
      kill_alone(verts[0]);
      kill_alone(vm[0]);
      verts[0] = nullptr;
    }
    *newe = nullptr;
    *newf = nullptr;
    return 0;
  }
  // Both sheets get the same point, so the crack starts closed at a new vertex. Found vertices
  // keep their coordinates and codes.
  for (int i = 0; i < 2; ++i) {
    if (found_verts[i]) continue;
    set_xyz(verts[i], coords[i].x, coords[i].y, coords[i].z);
    set_xyz(vm[i], coords[i].x, coords[i].y, coords[i].z);
    pair_codes(VERTEX, verts[i], vm[i], kVSurf);
  }
  edge_params(*newe, verts[0], found_verts[0], &coords[0], found_verts[1], &coords[1]);
  edge_params(newe_m, vm[0], found_verts[0], &coords[0], found_verts[1], &coords[1]);
  pair_codes(EDGE, *newe, newe_m, kESurf);
  // newf is null when the edge split nothing, as when it ends in a new vertex; the faces and their
  // boxes then stay as they are. After a split cf and cfm have shrunk too, so all four boxes are
  // stored again.
  if (*newf != nullptr) {
    pair_codes(FACE, *newf, newf_m, 1);
    pair_codes(FACE, cf, cfm, 1);
    red_chgcrklkloops(cf, *newf, loop, newl, cfm, newf_m);
    red_store_face_box(cf);
    red_store_face_box(*newf);
    red_store_face_box(cfm);
    red_store_face_box(newf_m);
  }
  return 1;
}
