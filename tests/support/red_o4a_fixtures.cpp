#include "support/red_o4a_fixtures.h"

#include "Red/red_ops.h"
#include "Red/red_supcrk_links.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "support/red_fixtures.h"

namespace kt {

namespace {

constexpr int kSetDown[4] = {SET_G_D_PTR, SET_D_S_PTR, SET_S_V_PTR, SET_V_M_PTR};

// Makes x (level k) the child of parent (level k - 1) both ways.
template <class T>
void relink(Desc_type kind, int k, T* x, T* parent) {
  red_link_up(kind, k, x->a_ptr, kind, parent);
  red_lv(kind, GEO_MODEL + k - 1, kSetDown[k - 1], parent->a_ptr, sas_w(x));
}

}  // namespace

RedCrackPair red_crack_pair() {
  RedCrackPair P;
  const std::vector<GeoPoint> pts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  MbPiecePlan main_side{pts, {{0, 1, 2}}, 0};
  MbPiecePlan other_side{pts, {{0, 2, 1}}, 0};
  std::vector<MbPiecePlan> level = {main_side, other_side};
  P.model = mb_build({level, level, level, level, level});
  if (!P.model.ok) return P;
  for (int k = 0; k < 5; ++k)
    for (int s = 0; s < 2; ++s) {
      MbPiece& piece = P.model.lv[k].pieces[static_cast<size_t>(s)];
      P.face[s][k] = piece.f[0];
      for (int i = 0; i < 3; ++i) P.vert[s][k][i] = piece.v[static_cast<size_t>(i)];
    }
  // The builder hangs both pieces under the first one above: the second
  // piece is moved under its own twin.
  MbModel& M = P.model;
  for (int k = 1; k < 5; ++k) {
    MbPiece& b = M.lv[k].pieces[1];
    MbPiece& up = M.lv[k - 1].pieces[1];
    for (size_t i = 0; i < b.v.size(); ++i) relink(VERTEX, k, b.v[i], up.v[i]);
    for (auto& [key, e] : b.edges) relink(EDGE, k, e, up.edges.at(key));
    relink(FACE, k, b.f[0], up.f[0]);
    // The first piece's entities name their own children again.
    MbPiece& a = M.lv[k].pieces[0];
    MbPiece& upa = M.lv[k - 1].pieces[0];
    for (size_t i = 0; i < a.v.size(); ++i) relink(VERTEX, k, a.v[i], upa.v[i]);
    for (auto& [key, e] : a.edges) relink(EDGE, k, e, upa.edges.at(key));
    relink(FACE, k, a.f[0], upa.f[0]);
  }
  for (int k = 0; k < 5; ++k) {
    Face* a = P.face[0][k];
    Face* b = P.face[1][k];
    sas_face(SET_FRAC_CODE, sas_w(a->a_ptr), 0x100 | fSurf);
    sas_face(SET_FRAC_CODE, sas_w(b->a_ptr), 0x1000 | fSurf);
    sas_face(SET_MATE, sas_w(a->a_ptr), sas_w(b));
    sas_face(SET_MATE, sas_w(b->a_ptr), sas_w(a));
  }
  // The corners of the two faces are crack mates on every level.
  for (int i = 0; i < 3; ++i) red_SetGeoHeirVertCode(P.vert[0][0][i], P.vert[1][0][i], vSurf);
  P.ok = true;
  return P;
}

Vertex* red_descendant(Vertex* v, int k) {
  for (int j = 0; j < k && v != nullptr; ++j) v = red_child(v, j);
  return v;
}

bool red_vertex_on_face(Vertex* v, Face* f) {
  Vertexuse* vu = nullptr;
  return v != nullptr && red_chk_vuonface(v, f, &vu) != 0;
}

}  // namespace kt
