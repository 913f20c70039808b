/*
 * Builds the linked topology records of one plane face from lists of points, so that display code
 * can walk it like a modelled face. Each loop gets its vertices first, then its edges, then its
 * ring links; the loops are finally joined in a ring under the face-use. The records point at each
 * other, so they are kept in deques, where adding at the end leaves earlier addresses valid.
 */
#include "Gsw/gsw_faces.h"

#include "Gsw/gsw_dsp.h"

namespace gt {

HandFace::HandFace(const std::vector<std::vector<GeoPoint>>& loops, Orient orient) {
  fa_.geo_type = PLAN_FACE;
  fa_.f_ptr = &f_;
  fa_.dsp_func = gsw_dsp_planarface;
  f_.a_ptr = &fa_;
  f_.ffu_ptr = &fu_;
  fu_.orientation = orient;
  fu_.fuf_ptr = &f_;
  std::vector<Loopuse*> lu_ring;
  for (const std::vector<GeoPoint>& pts : loops) {
    const size_t n = pts.size();
    Loop& l = loops_.emplace_back();
    Loopuse& lu = lus_.emplace_back();
    l.llu_ptr = &lu;
    lu.lul_ptr = &l;
    lu.lufu_ptr = &fu_;
    lu.downptr = EDGEUSE;
    std::vector<Edgeuse*> ring;
    std::vector<Vertexuse*> vus;
    for (size_t i = 0; i < n; ++i) {
      V_attrib& va = vas_.emplace_back();
      va.x_coord = pts[i].x;
      va.y_coord = pts[i].y;
      va.z_coord = pts[i].z;
      Vertex& v = vs_.emplace_back();
      v.a_ptr = &va;
      va.v_ptr = &v;
      Vertexuse& vu = vus_.emplace_back();
      vu.vuv_ptr = &v;
      v.vvu_ptr = &vu;
      vus.push_back(&vu);
    }
    for (size_t i = 0; i < n; ++i) {
      Edgeuse& eu = eus_.emplace_back();
      Edgeuse& mate = mates_.emplace_back();
      Edge& e = es_.emplace_back();
      eu.euvu_ptr = vus[i];
      vus[i]->upptr = EDGEUSE;
      vus[i]->up.vueu_ptr = &eu;
      // The mate starts at the edge's other end; in a loop of four, the mate of edge-use 3 starts
      // at vertex 0.
      mate.euvu_ptr = vus[(i + 1) % n];
      eu.eueu_mate_ptr = &mate;
      mate.eueu_mate_ptr = &eu;
      eu.eue_ptr = mate.eue_ptr = &e;
      eu.upptr = LOOPUSE;
      eu.up.eulu_ptr = &lu;
      e.eeu_ptr = &eu;
      ring.push_back(&eu);
      edge_list_.push_back(&e);
    }
    for (size_t i = 0; i < n; ++i) {
      ring[i]->fwd.lueu_cw = ring[(i + 1) % n];
      // Adding n before subtracting keeps the unsigned index from wrapping below zero: for i = 0
      // and n = 4 it gives 3.
      ring[i]->bck.lueu_ccw = ring[(i + n - 1) % n];
    }
    lu.dwn.lueu_ptr = ring[0];
    lu_ring.push_back(&lu);
  }
  const size_t m = lu_ring.size();
  for (size_t i = 0; i < m; ++i) {
    // A single loop links to itself.
    lu_ring[i]->fulu_next = lu_ring[(i + 1) % m];
    lu_ring[i]->fulu_last = lu_ring[(i + m - 1) % m];
  }
  fu_.fulu_ptr = m ? lu_ring[0] : nullptr;
}

}  // namespace gt
