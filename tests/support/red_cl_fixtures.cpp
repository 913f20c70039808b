/*
 * Describes flat test models as lists of points and faces given by point indices, one plan per
 * level from GEO to MSH, and hands them to mb_build. Two fixtures then adjust the built result:
 * the crossed square renames the child pieces of subdivided edges, and the two squares can be put
 * on one surface. Both leave a model whose ok is false as it is, so callers should test ok before
 * use.
 */
#include "support/red_cl_fixtures.h"

#include <map>

#include "Sas/sas.h"
#include "Sas/sas_msg.h"
#include "support/geo_models.h"
#include "support/red_fixtures.h"

namespace kt {

namespace {

MbPiecePlan square2() { return {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{0, 1, 2, 3}}, 0}; }

// The grid of (n + 1)² points of spacing 2 / n over [0, 2]², its n² cells
// as faces; points i + (n + 1) j.
MbPiecePlan grid(int n) {
  MbPiecePlan g;
  const float h = 2.0f / static_cast<float>(n);
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) g.pts.push_back({h * static_cast<float>(i), h * static_cast<float>(j), 0});
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // The corners run anticlockwise from the lower left: for n = 2 the first cell is 0, 1, 4, 3.
      int a = i + (n + 1) * j;
      g.faces.push_back({a, a + 1, a + n + 2, a + n + 1});
    }
  return g;
}

// A subdivided SRG edge names as its child the SDV piece at the far end of
// its first use (the one a subdivision keeps); the builder named the first
// piece it made.
void link_last_pieces() {
  std::vector<Edge*> sdv_edges = red_level_edges(3);
  for (Edge* e : red_level_edges(2)) {
    // The first use of the edge ends where its mate starts, which gives the far vertex.
    Vertex* far = e->eeu_ptr->eueu_mate_ptr->euvu_ptr->vuv_ptr;
    auto* far_sdv = reinterpret_cast<Vertex*>(red_lv(VERTEX, SRG_MODEL, GET_S_V_PTR, far->a_ptr));
    for (Edge* x : sdv_edges) {
      // Only pieces whose parent is this SRG edge count, as other edges meet at the far vertex
      // too.
      if (red_lv(EDGE, SDV_MODEL, GET_V_S_PTR, x->a_ptr) != sas_w(e)) continue;
      Vertex* a = x->eeu_ptr->euvu_ptr->vuv_ptr;
      Vertex* b = x->eeu_ptr->eueu_mate_ptr->euvu_ptr->vuv_ptr;
      if (a == far_sdv || b == far_sdv) red_lv(EDGE, SRG_MODEL, SET_S_V_PTR, e->a_ptr, sas_w(x));
    }
  }
}

}  // namespace

MbModel cl_crossed_square(bool sdm_crossed) {
  // SDV: the 5 × 5 points of spacing 0.5 but the centres of the quarters.
  MbPiecePlan sdv;
  // Maps lattice positions to point indices, which have gaps because the four odd-odd positions
  // are skipped, leaving 21 of 25 points.
  std::map<std::pair<int, int>, int> at;
  for (int j = 0; j <= 4; ++j)
    for (int i = 0; i <= 4; ++i) {
      if (i % 2 == 1 && j % 2 == 1) continue;
      at[{i, j}] = static_cast<int>(sdv.pts.size());
      sdv.pts.push_back({0.5f * static_cast<float>(i), 0.5f * static_cast<float>(j), 0});
    }
  for (int qj = 0; qj < 2; ++qj)
    for (int qi = 0; qi < 2; ++qi) {
      const int i = 2 * qi, j = 2 * qj;
      // Eight corners, anticlockwise, with side midpoints between the quarter's corners;
      // neighbours share the midpoint on their common side.
      sdv.faces.push_back({at[{i, j}], at[{i + 1, j}], at[{i + 2, j}], at[{i + 2, j + 1}],
                           at[{i + 2, j + 2}], at[{i + 1, j + 2}], at[{i, j + 2}], at[{i, j + 1}]});
    }
  MbModel M = mb_build(
      {{{square2()}, {sdm_crossed ? grid(2) : square2()}, {grid(2)}, {sdv}, {grid(4)}}});
  if (M.ok) link_last_pieces();
  return M;
}

MbModel cl_corner_cuts() {
  MbPiecePlan cut{{{0, 0, 0}, {0.5f, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {0, 2, 0},
                   {0, 0.5f, 0}},
                  {{0, 1, 7}, {3, 4, 5}, {1, 2, 3, 5, 6, 7}},
                  0};
  return mb_build({{{square2()}, {cut}, {cut}, {cut}, {cut}}});
}

MbModel cl_slit_square() {
  MbPiecePlan slit{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 2, 0}, {0, 2, 0}, {1, 1, 0}},
                   {{0, 1, 6, 4, 5}, {1, 2, 3, 4, 6}},
                   0};
  return mb_build({{{square2()}, {slit}, {slit}, {slit}, {slit}}});
}

MbModel cl_two_squares(bool one_surface) {
  MbPiecePlan two{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}},
                  {{0, 1, 4, 3}, {1, 2, 5, 4}},
                  0};
  MbPiecePlan cut = two;
  // The added points get indices 6 to 9 in this order, which the face lists below rely on.
  cut.pts.push_back({1.5f, 0, 0});
  cut.pts.push_back({1.5f, 1, 0});
  cut.pts.push_back({0.5f, 0, 0});
  cut.pts.push_back({0.5f, 1, 0});
  cut.faces = {{0, 8, 9, 3}, {8, 1, 4, 9}, {1, 6, 7, 4}, {6, 2, 5, 7}};
  MbModel M = mb_build({{{two}, {cut}, {cut}, {cut}, {cut}}});
  if (!M.ok || !one_surface) return M;
  Face* left = M.lv[0].pieces[0].f[0];
  Face* right = M.lv[0].pieces[0].f[1];
  // Read before anything is copied, because the right face is itself among those moved and loses
  // this descriptor.
  const Sas_word old_desc = sas_face(GET_F_GEOMDESC, sas_w(right->a_ptr));
  std::vector<Face*> moved;
  for (int k = 0; k < 5; ++k)
    for (Face* f : red_level_faces(k))
      if (sas_face(GET_F_GEOMDESC, sas_w(f->a_ptr)) == old_desc) moved.push_back(f);
  for (Face* f : moved) {
    sas_face(CPY_F_GEOTYPE, sas_w(f->a_ptr), sas_w(left->a_ptr));
    // Runs after the copy so that it works with the new surface; a result other than 1 makes the
    // whole model not ok.
    if (geo_face_uv(f) != 1) M.ok = false;
  }
  return M;
}

MbModel cl_two_triangles() {
  MbPiecePlan sq{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}}, 0};
  MbPiecePlan tris = sq;
  // Both triangles share the diagonal from point 0 to point 2 and keep the square's anticlockwise
  // sense.
  tris.faces = {{0, 1, 2}, {0, 2, 3}};
  return mb_build({{{sq}, {sq}, {sq}, {sq}, {tris}}});
}

}  // namespace kt
