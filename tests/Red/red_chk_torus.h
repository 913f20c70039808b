#pragma once
// A closed torus of n x m quadrilateral faces built descriptor by
// descriptor (no make primitive, so that meshes of a million faces build
// in linear time): the free region holds the outer face-uses, a second
// region the inner ones. Vertex (i, j) lies at angle 2 pi i / n about the
// z axis and 2 pi j / m about the tube's centre line; with positions set
// every vertex gets a schema block holding them.
#include <cmath>
#include <vector>

#include "Red/red.h"
#include "Red/red_ring.h"
#include "Sas/sas.h"

namespace tor {

template <class T>
void append(T*& head, T* x, T* T::*next, T* T::*last) {
  T* kept = head;
  red_ring_push(head, x, next, last);
  if (kept != nullptr) head = kept;
}

template <class T>
T* make(Desc_type kind) {
  return static_cast<T*>(red_make(kind));
}

struct Torus {
  Model* m;
  Region *free_region, *solid;
  std::vector<Vertex*> v;  // (i, j) at i * m + j
  std::vector<Face*> f;
};

// The position of vertex (i, j).
inline GeoPoint torus_point(int n, int m, int i, int j) {
  const double two_pi = 6.283185307179586;
  double a = two_pi * i / n, b = two_pi * j / m;
  double rr = 3.0 + std::cos(b);
  return {static_cast<float>(rr * std::cos(a)), static_cast<float>(rr * std::sin(a)),
          static_cast<float>(std::sin(b))};
}

// Builds the torus as a new model of that level (the attribute schema must
// be installed).
inline Torus torus(int n, int m, M_sub_type level, bool positions) {
  Torus t;
  t.m = make<Model>(MODEL);
  t.m->a_ptr = sas_b_instance(MODEL, t.m);
  sas_model(MAKE_GEO_MODEL + static_cast<int>(level) - 1, sas_w(t.m->a_ptr));
  Region* regions[2];
  Shell* shells[2];
  for (int k = 0; k < 2; ++k) {
    Region* r = regions[k] = make<Region>(REGION);
    r->rm_ptr = t.m;
    append(t.m->mr_ptr, r, &Region::mr_next, &Region::mr_last);
    Shell* s = shells[k] = make<Shell>(SHELL);
    s->sr_ptr = r;
    s->downptr = FACEUSE;
    append(r->rs_ptr, s, &Shell::rs_next, &Shell::rs_last);
  }
  t.free_region = regions[0];
  t.solid = regions[1];

  auto id = [&](int i, int j) { return ((i % n + n) % n) * m + (j % m + m) % m; };
  t.v.resize(static_cast<size_t>(n) * m);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j) {
      Vertex* v = t.v[static_cast<size_t>(id(i, j))] = make<Vertex>(VERTEX);
      if (positions) {
        v->a_ptr = sas_b_instance(VERTEX, v);
        GeoPoint p = torus_point(n, m, i, j);
        sas_vertex(SET_XYZ, sas_w(v->a_ptr), sas_w(&p));
      }
    }
  // Edge (i, j) along i and along j.
  std::vector<Edge*> along_i(t.v.size()), along_j(t.v.size());
  for (auto* list : {&along_i, &along_j})
    for (Edge*& e : *list) e = make<Edge>(EDGE);

  // Per face the outer uses run (i, j) (i+1, j) (i+1, j+1) (i, j+1); the
  // inner ones the other way, inner use 3 - k being the mate of outer k.
  // uses[edge] collects (outer, inner) of each face on it.
  std::vector<std::vector<Edgeuse*>> outer_of(along_i.size() * 2), inner_of(along_i.size() * 2);
  auto slot = [&](bool j_dir, int i, int j) { return static_cast<size_t>(id(i, j)) * 2 + (j_dir ? 1 : 0); };
  t.f.reserve(t.v.size());
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j) {
      Face* f = make<Face>(FACE);
      t.f.push_back(f);
      Loop* l = make<Loop>(LOOP);
      Faceuse* fu[2];
      Loopuse* lu[2];
      for (int k = 0; k < 2; ++k) {
        fu[k] = make<Faceuse>(FACEUSE);
        lu[k] = make<Loopuse>(LOOPUSE);
        fu[k]->fus_ptr = shells[k];
        fu[k]->fuf_ptr = f;
        fu[k]->fulu_ptr = lu[k];
        fu[k]->orientation = k == 0 ? OUTSIDE : INSIDE;
        append(shells[k]->dwn.sfu_ptr, fu[k], &Faceuse::sfu_next, &Faceuse::sfu_last);
        lu[k]->lufu_ptr = fu[k];
        lu[k]->lul_ptr = l;
        lu[k]->fulu_next = lu[k]->fulu_last = lu[k];
        lu[k]->downptr = EDGEUSE;
      }
      fu[0]->fufu_mate_ptr = fu[1];
      fu[1]->fufu_mate_ptr = fu[0];
      lu[0]->lulu_mate_ptr = lu[1];
      lu[1]->lulu_mate_ptr = lu[0];
      f->ffu_ptr = fu[0];
      l->llu_ptr = lu[0];
      // Outer corners and the edges between them (with the edge's own
      // direction: along_i runs from (i, j) to (i+1, j), along_j from
      // (i, j) to (i, j+1)).
      const int ci[4] = {i, i + 1, i + 1, i}, cj[4] = {j, j, j + 1, j + 1};
      const size_t es[4] = {slot(false, i, j), slot(true, i + 1, j), slot(false, i, j + 1),
                            slot(true, i, j)};
      const bool forward[4] = {true, true, false, false};
      Edgeuse* out[4];
      Edgeuse* in[4];
      for (int k = 0; k < 4; ++k) {
        out[k] = make<Edgeuse>(EDGEUSE);
        in[k] = make<Edgeuse>(EDGEUSE);
      }
      for (int k = 0; k < 4; ++k) {
        Edge* e = (es[k] & 1) ? along_j[es[k] / 2] : along_i[es[k] / 2];
        Edgeuse* o = out[k];
        Edgeuse* x = in[3 - k];
        // o starts at corner k, its mate x at corner k + 1.
        Vertex* start[2] = {t.v[static_cast<size_t>(id(ci[k], cj[k]))],
                            t.v[static_cast<size_t>(id(ci[(k + 1) % 4], cj[(k + 1) % 4]))]};
        Edgeuse* pair[2] = {o, x};
        for (int s = 0; s < 2; ++s) {
          Edgeuse* eu = pair[s];
          eu->eue_ptr = e;
          eu->eueu_mate_ptr = pair[1 - s];
          eu->upptr = LOOPUSE;
          eu->up.eulu_ptr = lu[s];
          eu->orientation = (s == 0) == forward[k] ? SAME : OPPOSITE;
          auto* vu = make<Vertexuse>(VERTEXUSE);
          vu->vuv_ptr = start[s];
          vu->upptr = EDGEUSE;
          vu->up.vueu_ptr = eu;
          append(start[s]->vvu_ptr, vu, &Vertexuse::vu_next, &Vertexuse::vu_last);
          eu->euvu_ptr = vu;
        }
        if (e->eeu_ptr == nullptr) e->eeu_ptr = o;
        outer_of[es[k]].push_back(o);
        inner_of[es[k]].push_back(x);
      }
      for (int k = 0; k < 4; ++k) {
        out[k]->fwd.lueu_cw = out[(k + 1) % 4];
        out[k]->bck.lueu_ccw = out[(k + 3) % 4];
        in[k]->fwd.lueu_cw = in[(k + 1) % 4];
        in[k]->bck.lueu_ccw = in[(k + 3) % 4];
      }
      lu[0]->dwn.lueu_ptr = out[0];
      lu[1]->dwn.lueu_ptr = in[0];
    }
  // Radial pairs: the two outer uses of an edge face each other, and so do
  // the two inner ones.
  for (size_t k = 0; k < outer_of.size(); ++k) {
    outer_of[k][0]->eueu_radial_ptr = outer_of[k][1];
    outer_of[k][1]->eueu_radial_ptr = outer_of[k][0];
    inner_of[k][0]->eueu_radial_ptr = inner_of[k][1];
    inner_of[k][1]->eueu_radial_ptr = inner_of[k][0];
  }
  return t;
}

}  // namespace tor
