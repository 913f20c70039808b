// Opening a chain of edges into a new face: the chain is torn into the old
// edges and a copy sharing only the end vertices, and a face with one loop
// running along the old chain and back along the copy is put between them.
#include <vector>

#include "Red/red_glue.h"
#include "Red/red_link.h"
#include "Red/red_ops.h"

namespace {

// The uses made and moved for one edge of the chain.
struct ChainEdge {
  Edge* e = nullptr;
  Edge* ne = nullptr;
  bool against = false;  // the edge runs against the chain
  // Entries 0 and 1 lie on the newf_orient side, 2 and 3 on the other. Entries 0 and 2 start at
  // the edge's near vertex along the chain, 1 and 3 at its far one. After the opening, 1 and 2
  // remain on e while 0 and 3 belong to ne.
  Edgeuse* eu[4] = {};   // eu1 .. eu4
  // Entries 0 and 3 run on e, 1 and 2 on ne; 0 and 1 form newlu1, 2 and 3 form newlu2. Even
  // entries again start at the near vertex.
  Edgeuse* neu[4] = {};  // neweu1 .. neweu4
};

// Reads the union as a loop-use, so the edge-use must belong to a loop and not be a wire.
Faceuse* fu_of(Edgeuse* eu) { return eu->up.eulu_ptr->lufu_ptr; }

// Joins a use to a vertex: the only use of an empty ring, else next to the
// uses of its edge.
void join(Vertexuse* vu, Vertex* v, Edge* e) {
  vu->vuv_ptr = v;
  if (v->vvu_ptr == nullptr) {
    vu->vu_next = vu->vu_last = vu;
    v->vvu_ptr = vu;
    return;
  }
  link_vu(vu, v, EDGEUSE, e, nullptr);
}

// Rebuilds the use ring of v from the fan of faces walked from start.
void rebuild_fan(Vertex* v, Edgeuse* start) {
  // Uses in the fan that are not on the chain still carry links of the old ring; starting from an
  // empty ring lets the joins overwrite them.
  v->vvu_ptr = nullptr;
  Edgeuse* cur = start;
  do {
    Vertexuse* a = cur->euvu_ptr;
    // The radial use starts at the other end of the edge, so its mate starts at v again: a and b
    // are the uses of v on the two sides. Going back one edge-use in the loop and across it gives
    // the next edge around v.
    Vertexuse* b = cur->eueu_radial_ptr->eueu_mate_ptr->euvu_ptr;
    join(a, v, cur->eue_ptr);
    join(b, v, cur->eue_ptr);
    cur = cur->bck.lueu_ccw->eueu_radial_ptr;
  } while (cur != start);
}

}  // namespace

int red_temfl(int n, Edge** e_list, Vertex* v_begin, Vertex* v_end, Edge** newe_list,
              Vertex** v_list, Vertex** newv_list, Orient newf_orient, Face** newf, Loop** newl) {
  Shell* s_first = nullptr;
  Shell* s_other = nullptr;
  // Tested before anything is allocated here; the same call supplies the shells that receive the
  // two face-uses.
  if (red_i_manifechain(n, e_list, v_begin, v_end, v_list, newf_orient, &s_first, &s_other) != 1)
    return 0;

  Face* f = red_new<Face>(FACE);
  Loop* l = red_new<Loop>(LOOP);
  Faceuse* newfu1 = red_new<Faceuse>(FACEUSE);
  Faceuse* newfu2 = red_new<Faceuse>(FACEUSE);
  Loopuse* newlu1 = red_new<Loopuse>(LOOPUSE);
  Loopuse* newlu2 = red_new<Loopuse>(LOOPUSE);
  f->ffu_ptr = newfu1;
  Orient mate_orient = red_pair_orient(newf_orient);
  Orient first_orient = mate_orient == UNSPECIFIED ? UNSPECIFIED : newf_orient;

  newfu1->fus_ptr = s_first;
  newfu1->fufu_mate_ptr = newfu2;
  newfu1->fulu_ptr = newlu1;
  newfu1->orientation = first_orient;
  newfu1->fuf_ptr = f;
  red_ring_push(s_first->dwn.sfu_ptr, newfu1, &Faceuse::sfu_next, &Faceuse::sfu_last);
  newfu2->fus_ptr = s_other;
  newfu2->fufu_mate_ptr = newfu1;
  newfu2->fulu_ptr = newlu2;
  newfu2->orientation = mate_orient;
  newfu2->fuf_ptr = f;
  red_ring_push(s_other->dwn.sfu_ptr, newfu2, &Faceuse::sfu_next, &Faceuse::sfu_last);

  l->llu_ptr = newlu1;
  newlu1->fulu_next = newlu1->fulu_last = newlu1;
  newlu2->fulu_next = newlu2->fulu_last = newlu2;
  newlu1->lufu_ptr = newfu1;
  newlu1->lulu_mate_ptr = newlu2;
  newlu1->lul_ptr = l;
  newlu1->downptr = EDGEUSE;
  newlu2->lufu_ptr = newfu2;
  newlu2->lulu_mate_ptr = newlu1;
  newlu2->lul_ptr = l;
  newlu2->downptr = EDGEUSE;

  std::vector<ChainEdge> ch(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    ChainEdge& c = ch[static_cast<size_t>(i)];
    c.e = e_list[i];
    Vertex* vt = i == 0 ? v_begin : v_list[i - 1];
    c.ne = red_new<Edge>(EDGE);
    newe_list[i] = c.ne;
    if (i < n - 1) newv_list[i] = red_new<Vertex>(VERTEX);

    Edgeuse* E = c.e->eeu_ptr;
    bool on_side = fu_of(E)->orientation == newf_orient;
    Edgeuse* eu1 = nullptr;
    // Whichever use eeu_ptr names, eu1 comes out starting at vt on the newf_orient side. A mate
    // step changes both side and end, a radial step changes the end alone, so a use at vt on the
    // wrong side needs both steps.
    if (E->euvu_ptr->vuv_ptr == vt) {
      eu1 = on_side ? E : E->eueu_mate_ptr->eueu_radial_ptr;
    } else {
      c.against = true;
      eu1 = on_side ? E->eueu_radial_ptr : E->eueu_mate_ptr;
    }
    Edgeuse* eu2 = eu1->eueu_radial_ptr;
    Edgeuse* eu3 = eu2->eueu_mate_ptr;
    Edgeuse* eu4 = eu1->eueu_mate_ptr;
    c.eu[0] = eu1;
    c.eu[1] = eu2;
    c.eu[2] = eu3;
    c.eu[3] = eu4;
    for (Edgeuse* u : c.eu) red_vu_unlink(u->euvu_ptr);

    for (int k = 0; k < 4; ++k) {
      c.neu[k] = red_new<Edgeuse>(EDGEUSE);
      Vertexuse* vu = red_new<Vertexuse>(VERTEXUSE);
      vu->vuv_ptr = nullptr;
      vu->upptr = EDGEUSE;
      vu->up.vueu_ptr = c.neu[k];
      red_eu_set_vu(c.neu[k], vu);
    }
    if (i == 0) {
      red_lu_set_eu(newlu1, c.neu[0]);
      red_lu_set_eu(newlu2, c.neu[3]);
    }
    // The old eeu_ptr may name eu1 or eu4, which leave for the new edge, so both edges are given a
    // use of their own. Both start at the near vertex, which the fan walks below rely on.
    c.e->eeu_ptr = c.neu[0];
    c.ne->eeu_ptr = eu1;
    if (eu1->orientation != UNSPECIFIED) {
      eu1->orientation = SAME;
      eu3->orientation = SAME;
      eu2->orientation = OPPOSITE;
      eu4->orientation = OPPOSITE;
    }
    eu1->eue_ptr = c.ne;
    eu4->eue_ptr = c.ne;

    Edgeuse** ne = c.neu;
    // The new face is spliced into both radial pairs: eu1-eu2 becomes eu1-ne[1] and ne[0]-eu2, and
    // eu4-eu3 becomes eu4-ne[2] and ne[3]-eu3.
    eu1->eueu_radial_ptr = ne[1];
    ne[1]->eueu_radial_ptr = eu1;
    eu2->eueu_radial_ptr = ne[0];
    ne[0]->eueu_radial_ptr = eu2;
    eu3->eueu_radial_ptr = ne[3];
    ne[3]->eueu_radial_ptr = eu3;
    eu4->eueu_radial_ptr = ne[2];
    ne[2]->eueu_radial_ptr = eu4;

    const int mate[4] = {3, 2, 1, 0};
    const Orient orient[4] = {SAME, OPPOSITE, SAME, OPPOSITE};
    Edge* edge[4] = {c.e, c.ne, c.ne, c.e};
    Loopuse* lu[4] = {newlu1, newlu1, newlu2, newlu2};
    for (int k = 0; k < 4; ++k) {
      ne[k]->eueu_mate_ptr = ne[mate[k]];
      ne[k]->eue_ptr = edge[k];
      ne[k]->orientation = orient[k];
      ne[k]->upptr = LOOPUSE;
      red_eu_set_lu(ne[k], lu[k]);
    }
  }

  // newlu1: A(0) .. A(n-1), B(n-1) .. B(0); newlu2: C(0) .. C(n-1),
  // D(n-1) .. D(0).
  auto ring = [&](int ka, int kb) {
    // With n = 2, ring(0, 1) yields A(0), A(1), B(1), B(0), and the modulus closes B(0) onto A(0).
    std::vector<Edgeuse*> order;
    for (int i = 0; i < n; ++i) order.push_back(ch[static_cast<size_t>(i)].neu[ka]);
    for (int i = n - 1; i >= 0; --i) order.push_back(ch[static_cast<size_t>(i)].neu[kb]);
    for (size_t k = 0; k < order.size(); ++k) red_eu_join(order[k], order[(k + 1) % order.size()]);
  };
  ring(0, 1);
  ring(2, 3);

  ChainEdge& c0 = ch.front();
  // The end vertices are shared by the old and new edges, so their rings are kept and just gain
  // the uses unlinked or made above. Inner vertices are split in two and need whole new rings.
  join(c0.neu[0]->euvu_ptr, v_begin, c0.e);
  join(c0.eu[2]->euvu_ptr, v_begin, c0.e);
  join(c0.eu[0]->euvu_ptr, v_begin, c0.ne);
  join(c0.neu[2]->euvu_ptr, v_begin, c0.ne);
  ChainEdge& cn = ch.back();
  join(cn.eu[1]->euvu_ptr, v_end, cn.e);
  join(cn.neu[3]->euvu_ptr, v_end, cn.e);
  join(cn.neu[1]->euvu_ptr, v_end, cn.ne);
  join(cn.eu[3]->euvu_ptr, v_end, cn.ne);

  for (int j = 0; j + 1 < n; ++j) {
    ChainEdge& c = ch[static_cast<size_t>(j)];
    // The radial of eeu_ptr starts at the far vertex of edge j, which is the inner vertex wanted.
    // The walk follows loop and radial links, so it must come after both rings are closed.
    rebuild_fan(v_list[j], c.e->eeu_ptr->eueu_radial_ptr);
    rebuild_fan(newv_list[j], c.ne->eeu_ptr->eueu_radial_ptr);
  }
  for (ChainEdge& c : ch) {
    if (!c.against) continue;
    // Done after the fans, which need eeu_ptr at the near vertex. For an edge against the chain,
    // the radial starts at the end where the edge's old eeu_ptr started.
    c.e->eeu_ptr = c.e->eeu_ptr->eueu_radial_ptr;
    c.ne->eeu_ptr = c.ne->eeu_ptr->eueu_radial_ptr;
  }
  *newf = f;
  *newl = l;
  return 1;
}
