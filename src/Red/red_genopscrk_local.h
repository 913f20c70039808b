#pragma once
// Shared steps of the crack variants of the generic operators: the mate of
// a vertex or a wing edge on the other crack sheet, the codes and mate
// links of new pairs, and the small topology look-ups they need.
#include <vector>

#include "Red/red_chk.h"
#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Red/red_supcrk_local.h"

namespace red_gcrk {

// Vertex categories.
enum { kVSurf = 1, kVOpenBdry = 2, kVFrntBdry = 3, kVMixedBdry = 4, kVBranch = 5, kVBranchBdry = 6 };
// Edge categories.
enum { kESurf = 1, kEOpenBdry = 2, kEFrntBdry = 3, kEBranch = 4 };

inline int vcat(Vertex* v) { return red_crk::category(VERTEX, v); }
inline int ecat(Edge* e) { return red_crk::category(EDGE, e); }

// v has a use on f.
inline bool on_face(Vertex* v, Face* f) {
  Vertexuse* vu = nullptr;
  return v != nullptr && f != nullptr && red_chk_vuonface(v, f, &vu) == 1;
}
// e has a use on f.
inline bool on_face(Edge* e, Face* f) {
  Edgeuse* eu = nullptr;
  Loopuse* lu = nullptr;
  Faceuse* fu = nullptr;
  return e != nullptr && f != nullptr && red_i_ef(e, f, &eu, &lu, &fu) == 1;
}

// The vertex and its crack mate and the members of its branch ring, each
// once.
inline std::vector<Vertex*> vertex_mates(Vertex* v) {
  return red_crk::branch_list(VERTEX, v, static_cast<Vertex*>(nullptr));
}
inline std::vector<Edge*> edge_mates(Edge* e) {
  return red_crk::branch_list(EDGE, e, static_cast<Edge*>(nullptr));
}

// The mate on the face fm of a vertex of the face f: the vertex itself at
// a front or a tip; on a branch line the ring member on fm (*v becomes
// the member on f); else its crack mate; else the first ring member on fm.
// Null when no rule places it.
Vertex* vertex_mate(Vertex** v, Face* f, Face* fm);
// The mate on fm of a wing edge: itself on a front, its crack mate, else
// the first ring member on fm. *ok is false when a wing has no mate.
Edge* wing_mate(Edge* w, Face* fm, bool* ok);

inline Direction reversed(Direction d) { return d == CCW ? CW : d == CW ? CCW : d; }
inline Orient first_orient(Face* f) { return f->ffu_ptr->orientation; }
// The direction on the mate sheet's face-use of orientation o_m of a walk
// in direction d on the face-use of orientation o: the two sheets' loops
// run opposite ways in face-uses of the same orientation, alike in
// face-uses of opposite ones (a mate whose first face-use is the other).
inline Direction mate_dir(Direction d, Orient o, Orient o_m) { return o == o_m ? reversed(d) : d; }
inline Vertex* start_of(Edge* e) { return e->eeu_ptr->euvu_ptr->vuv_ptr; }

void set_xyz(Vertex* v, float x, float y, float z);
// Words category|main and category|other, then crack mates both ways.
void pair_codes(Desc_type kind, void* main, void* other, int category);
// The end parameters of an edge from a (existing when a_found) to b.
void edge_params(Edge* e, Vertex* a, int a_found, Map_pnt* ca, int b_found, Map_pnt* cb);
// Removes a vertex left alone in a vertex loop.
void kill_alone(Vertex* v);

}  // namespace red_gcrk
